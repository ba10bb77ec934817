// The hybrid method's acceptance of a step whose actual reduction is only a
// small part of the predicted one. A step with ratio actual/predicted of at
// least 1e-4 is taken: x moves, and the Broyden update starts the next model
// from the function values at the new point. The runs below each take a step
// with a ratio in [1e-4, 1e-3) (a badly scaled system, scaled starting
// points, and the automatic scaling of the cores), so a stricter acceptance,
// or an update that keeps the old point's values, changes their counts.
//
// The counts of the forms with difference Jacobians are those of scipy's run
// of the same method and settings (tests/data/c05_hybrid_ratio_band.py);
// the caller's-Jacobian forms pin this solver's own counts. Every final
// point is checked against scipy's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hybrid_problems.h"
#include "support/capture.h"
#include "zorvane/c05.h"

using zor::test::Recorder;

namespace {

const double kXtol = std::sqrt(0x1.004p-53);

// The problem being solved and what the solver asked of it.
const c05test::Problem *g_problem = nullptr;
int g_values = 0, g_jacobians = 0;

void values4(Integer n, const double x[], double fvec[], Integer *userflag) {
    if (*userflag == 0) return;
    ++g_values;
    g_problem->eval(n, x, fvec, nullptr, 0);
}

void values6(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac, Integer *userflag) {
    if (*userflag == 2) {
        ++g_jacobians;
        g_problem->eval(n, x, nullptr, fjac, tdfjac);
    } else if (*userflag == 1) {
        ++g_values;
        g_problem->eval(n, x, fvec, nullptr, 0);
    }
}

struct Peer {
    int nfev = -1;
    std::vector<double> x;
};

// scipy's runs: (name, k, mode) -> evaluations and final point.
std::map<std::tuple<std::string, int, std::string>, Peer> peer_runs() {
    std::map<std::tuple<std::string, int, std::string>, Peer> runs;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/c05_hybrid_ratio_band.txt");
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream is(line);
        std::string name, mode;
        int k, n, status;
        double fnorm;
        Peer p;
        is >> name >> k >> mode >> n >> status >> p.nfev >> fnorm;
        p.x.resize(static_cast<std::size_t>(n));
        for (double &v : p.x) is >> v;
        EXPECT_EQ(status, 1) << name;
        runs[{name, k, mode}] = p;
    }
    return runs;
}

struct Outcome {
    Integer code = -1;
    std::vector<double> x, fvec;
};

// Mode "unit": the drivers (unit scaling). Mode "auto": the cores with the
// scaling by the Jacobian's column norms, factor 100, the drivers' limits.
Outcome solve(const c05test::Problem &p, int k, bool automatic, bool caller_jacobian) {
    g_problem = &p;
    g_values = g_jacobians = 0;
    const int n = p.n;
    Outcome o;
    o.x = p.x0;
    for (double &v : o.x) v *= 0.05 * k;
    o.fvec.assign(static_cast<std::size_t>(n), 0.0);
    std::vector<double> fjac(static_cast<std::size_t>(n * n));
    if (!automatic) {
        Recorder rec;
        if (caller_jacobian)
            c05pbc(n, o.x.data(), o.fvec.data(), fjac.data(), n, values6, kXtol, rec.fail());
        else
            c05nbc(n, o.x.data(), o.fvec.data(), values4, kXtol, rec.fail());
        o.code = rec.record().code;
        return o;
    }
    std::vector<double> xscale(n, 1.0), r(static_cast<std::size_t>(n * (n + 1) / 2)), qtf(n), w1(n), w2(n),
        w3(n), w4(n);
    Integer status = 1, nf = 0, nj = 0;
    if (caller_jacobian)
        c05pcz(values6, n, o.x.data(), o.fvec.data(), fjac.data(), n, kXtol, 100 * (n + 1), xscale.data(), 1,
               100.0, 0, &status, &nf, &nj, r.data(), qtf.data(), w1.data(), w2.data(), w3.data(), w4.data());
    else
        c05ncs(values4, n, o.x.data(), o.fvec.data(), kXtol, 200 * (n + 1), n - 1, n - 1, 0.0, xscale.data(), 1,
               100.0, 0, &status, &nf, fjac.data(), n, r.data(), qtf.data(), w1.data(), w2.data(), w3.data(),
               w4.data());
    o.code = status;
    return o;
}

TEST(HybridSolver, StepsOfSmallRatioAreTakenAndCountedAsTheMethodFixes) {
    struct Pin {
        const char *name;
        int k;  // start: 0.05 k times the standard point
        const char *mode;
        int diff_calls;                 // difference Jacobian: evaluations of f
        int jac_calls, jac_jacobians;  // caller's Jacobian: values and Jacobians
    };
    const Pin pins[] = {
        {"powell_badly_scaled", 30, "unit", 167, 155, 6},
        {"powell_badly_scaled", 117, "auto", 61, 55, 3},
        {"helical_valley", 252, "auto", 75, 48, 9},
        {"trigonometric", 88, "auto", 78, 28, 5},
        {"broyden_tridiagonal", 257, "unit", 55, 35, 2},
        {"broyden_tridiagonal", 257, "auto", 73, 53, 2},
    };
    const auto peers = peer_runs();
    ASSERT_EQ(peers.size(), std::size(pins));
    std::map<std::string, const c05test::Problem *> by_name;
    for (const auto &p : c05test::problems()) by_name[p.name] = &p;
    for (const Pin &pin : pins) {
        SCOPED_TRACE(testing::Message() << pin.name << " from " << 0.05 * pin.k << " x0, scaling " << pin.mode);
        const c05test::Problem &p = *by_name.at(pin.name);
        const Peer &peer = peers.at({pin.name, pin.k, pin.mode});
        const bool automatic = std::string(pin.mode) == "auto";
        const auto same_point = [&](const Outcome &o) {
            double fn = 0.0;
            for (double v : o.fvec) fn += v * v;
            EXPECT_LE(std::sqrt(fn), 1e-7);
            for (int j = 0; j < p.n; ++j)
                EXPECT_NEAR(o.x[j], peer.x[j], 1e-8 * (1.0 + std::fabs(peer.x[j]))) << j;
        };
        {
            const Outcome o = solve(p, pin.k, automatic, false);
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(g_values, pin.diff_calls);
            EXPECT_EQ(g_values, peer.nfev);
            same_point(o);
        }
        {
            const Outcome o = solve(p, pin.k, automatic, true);
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(g_values, pin.jac_calls);
            EXPECT_EQ(g_jacobians, pin.jac_jacobians);
            same_point(o);
        }
    }
}

}  // namespace
