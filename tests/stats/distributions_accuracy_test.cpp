// The distribution routines against tests/data/g01_distributions_ref.txt
// (mpmath at 40 digits, made by g01_distributions_ref.py), and the
// chi-squared, gamma and F probabilities also against the random sweeps of
// g01_tails_sweep_ref.txt (made by g01_tails_sweep_ref.py). Each family's
// allowance is the routine's documented accuracy: a relative part for the
// value and an absolute floor for the complements and the approximations.
// The largest errors met are printed, which is where the figures in
// include/zorvane/g01.h come from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g01.h"

namespace {

using zor::test::TableRow;

struct Allowance {
    double rel;  // of the reference value
    double abs;  // floor
};

constexpr const char *kTable = "g01_distributions_ref.txt";
// Random sweeps behind the accuracy figures of g01ecc, g01efc and g01edc
// (made by g01_tails_sweep_ref.py).
constexpr const char *kSweep = "g01_tails_sweep_ref.txt";

const std::vector<TableRow> &table_of(const char *file) {
    static std::map<std::string, std::vector<TableRow>> tables;
    auto it = tables.find(file);
    if (it == tables.end()) it = tables.emplace(file, zor::test::read_reference_table(file)).first;
    return it->second;
}

// Checks every row called name in the table file: got(row) against the
// value in field 5, within the row's allowance; prints the largest
// relative and absolute errors.
void check_family(const char *name, const std::function<Allowance(const TableRow &)> &allowance,
                  const std::function<double(const TableRow &)> &got, const char *file = kTable) {
    const std::vector<TableRow> &table = table_of(file);
    zor::test::BoxCapture boxes;  // the calls pass no record: their failure boxes go here
    int count = 0;
    double worst_rel = 0.0, worst_abs = 0.0;
    for (const TableRow &row : table) {
        if (row.text(0) != name) continue;
        ++count;
        const double want = row.real(5);
        const double value = got(row);
        const double err = std::fabs(value - want);
        const Allowance allow = allowance(row);
        EXPECT_LE(err, allow.rel * std::fabs(want) + allow.abs)
            << name << " line " << row.line << ": got " << value << " want " << want;
        if (want != 0.0) worst_rel = zor::test::worst(worst_rel, err / std::fabs(want));
        worst_abs = zor::test::worst(worst_abs, err);
    }
    EXPECT_GT(count, 0) << name;
    std::printf("%-12s %5d rows: largest relative error %.3g, absolute %.3g\n", name, count, worst_rel,
                worst_abs);
}

void check_family(const char *name, Allowance allow, const std::function<double(const TableRow &)> &got,
                  const char *file = kTable) {
    check_family(name, [allow](const TableRow &) { return allow; }, got, file);
}

double arg(const TableRow &r, int i) { return r.real(static_cast<std::size_t>(i)); }
Zor_Tail tail_of(const TableRow &r) { return static_cast<Zor_Tail>(r.integer(1)); }

struct Beta {
    double p = -1.0, q = -1.0, pdf = -1.0;
};

Beta beta(const TableRow &r, double tol = 0.0) {
    Beta b;
    ZorError fail{};
    g01eec(arg(r, 1), arg(r, 2), arg(r, 3), tol, &b.p, &b.q, &b.pdf, &fail);
    // At ten times the machine precision the series may stop short of the
    // tolerance, reported as ZE_RES_NOT_ACC with the outputs set.
    EXPECT_TRUE(fail.code == ZE_NOERROR || fail.code == ZE_RES_NOT_ACC) << "line " << r.line;
    return b;
}

}  // namespace

// The prefactor x^a (1 - x)^(b-1) / B(a, b) is formed from its logarithm,
// whose terms grow as the parameters (ln Gamma(1e6) is 1.3e7), and the
// series runs for up to millions of terms when a small parameter meets a
// large one: both make relative errors that grow with the larger parameter.
Allowance prefactor_limited(const TableRow &r) {
    return {2e-14 + 1e-14 * std::fmax(arg(r, 2), arg(r, 3)), 1e-15};
}

TEST(DistributionAccuracy, BetaProbabilitiesAndDensity) {
    // Each tail is accurate relative to itself where the series computes it
    // and to 1 where it is the complement.
    check_family("beta_p", prefactor_limited, [](const TableRow &r) { return beta(r).p; });
    check_family("beta_q", prefactor_limited, [](const TableRow &r) { return beta(r).q; });
    check_family("beta_pdf", prefactor_limited, [](const TableRow &r) { return beta(r).pdf; });
    // A tolerance of 1e-5 gives about that relative accuracy.
    check_family("beta_p", {2e-5, 1e-15}, [](const TableRow &r) { return beta(r, 1e-5).p; });
    check_family("beta_q", {2e-5, 1e-15}, [](const TableRow &r) { return beta(r, 1e-5).q; });
}

TEST(DistributionAccuracy, BetaAuxiliaries) {
    // ln(x (a + b) / a) times a - 1 carries the rounding of x a: an absolute
    // error growing with the parameters.
    check_family(
        "beta_logpdf", [](const TableRow &r) { return Allowance{0.0, 1e-13 + 2e-15 * (arg(r, 2) + arg(r, 3))}; },
        [](const TableRow &r) {
            double out = 0.0;
            g01bjw(arg(r, 1), arg(r, 2), arg(r, 3), &out);
            return out;
        });
    check_family("log1p", {1e-15, 0.0}, [](const TableRow &r) { return g01bju(arg(r, 1)); });
    // Seven terms of Stirling's series are accurate to about 3e-7 just above
    // z = 2 and to full precision from z = 10 (where g01bjw uses them); near
    // z = 0 the log-gamma term's absolute error stays.
    check_family(
        "stirling",
        [](const TableRow &r) {
            const double z = arg(r, 1);
            return (z > 2.0 && z < 10.0) ? Allowance{1e-6, 0.0} : Allowance{4e-15, 1e-16};
        },
        [](const TableRow &r) { return g01bjv(arg(r, 1)); });
}

TEST(DistributionAccuracy, Gamma) {
    check_family("gamma", {5e-13, 1e-15},
                 [](const TableRow &r) { return g01efc(tail_of(r), arg(r, 2), arg(r, 3), arg(r, 4), nullptr); });
}

TEST(DistributionAccuracy, GammaSweep) {
    // Outside s14bac's uniform expansion the exponent a ln(g/b) - g/b -
    // ln Gamma(a + 1) is formed from terms that grow with the shape, and
    // its rounding becomes the relative error of the tail.
    check_family(
        "gamma",
        [](const TableRow &r) {
            const double a = arg(r, 3);
            return Allowance{a <= 10.0 ? 2e-13 : a <= 1e3 ? 4e-12 : 5e-11, 1e-300};
        },
        [](const TableRow &r) { return g01efc(tail_of(r), arg(r, 2), arg(r, 3), arg(r, 4), nullptr); }, kSweep);
}

TEST(DistributionAccuracy, ChiSquaredSweep) {
    // Tolerance 5e-6 on the last term; the terms left add up to as much as
    // 2.3 times that (x = 1149.6, df = 1707.2 is 9.1e-6 off).
    check_family("chi2", {1.2e-5, 1e-300},
                 [](const TableRow &r) { return g01ecc(tail_of(r), arg(r, 2), arg(r, 3), nullptr); }, kSweep);
}

TEST(DistributionAccuracy, SnedecorFBesideTheChiSquaredLimits) {
    // One df beyond 1e5: the limit where the term it ignores is within
    // 1e-4 of the smaller tail, the beta route (5.3e-6) where not, up to
    // 2e6; beyond, the term applied: 1e-3 where the tail exceeds 1e-10,
    // and far out only a positive finite value. The limit itself was 30 %
    // off at 1e5 beside 1.5e5 and 100 % in the far tails.
    check_family(
        "f",
        [](const TableRow &r) {
            const double want = r.real(5), small = std::fmin(want, 1.0 - want);
            const bool applied = std::fmax(arg(r, 3), arg(r, 4)) > 2e6;
            if (applied && small <= 1e-10) return Allowance{1.0, 0.0};
            const double part = applied ? 1e-3 : 1e-4;
            return want <= 0.5 ? Allowance{part, 1e-300} : Allowance{0.0, part * small};
        },
        [](const TableRow &r) {
            const double v = g01edc(tail_of(r), arg(r, 2), arg(r, 3), arg(r, 4), nullptr);
            EXPECT_TRUE(v > 0.0 && v <= 1.0) << "line " << r.line << ": " << v;
            return v;
        },
        kSweep);
}

TEST(DistributionAccuracy, ChiSquaredIntegerDegrees) {
    // The exact sum below 120 degrees of freedom; from 120 up the normal
    // approximation, whose error is absolute and largest at 120.
    check_family(
        "chi2_int", [](const TableRow &r) { return r.integer(2) < 120 ? Allowance{5e-13, 1e-300} : Allowance{0.0, 1e-4}; },
        [](const TableRow &r) { return g01bcc(arg(r, 1), static_cast<Integer>(r.integer(2)), nullptr); });
}

TEST(DistributionAccuracy, ChiSquaredRealDegrees) {
    check_family("chi2", {5e-6, 1e-300},
                 [](const TableRow &r) { return g01ecc(tail_of(r), arg(r, 2), arg(r, 3), nullptr); });
}

TEST(DistributionAccuracy, StudentT) {
    // The beta route works to 1e-5; Hill's approximation from 20 degrees of
    // freedom to about 1e-6, and to 1e-3 far in the tails (probabilities
    // below 1e-10).
    check_family(
        "t",
        [](const TableRow &r) {
            if (arg(r, 3) < 20.0) return Allowance{1e-5, 1e-300};
            return r.real(5) > 1e-10 ? Allowance{1e-6, 1e-300} : Allowance{1e-3, 1e-300};
        },
        [](const TableRow &r) { return g01ebc(tail_of(r), arg(r, 2), arg(r, 3), nullptr); });
}

TEST(DistributionAccuracy, SnedecorF) {
    check_family(
        "f",
        [](const TableRow &r) {
            return (arg(r, 3) > 1e5 || arg(r, 4) > 1e5) ? Allowance{0.0, 3e-5} : Allowance{5e-6, 1e-300};
        },
        [](const TableRow &r) { return g01edc(tail_of(r), arg(r, 2), arg(r, 3), arg(r, 4), nullptr); });
}

TEST(DistributionAccuracy, NormalDeviate) {
    // 1e-12 relative for 1e-20 <= p <= 1 - 1e-6 (1e-7 beyond); near p = 1/2
    // the deviate is near 0 and its error absolute.
    check_family(
        "ndtri",
        [](const TableRow &r) {
            const double p = arg(r, 1);
            return (p >= 1e-20 && p <= 1 - 1e-6) ? Allowance{1e-12, 1e-15} : Allowance{1e-7, 1e-15};
        },
        [](const TableRow &r) { return g01cec(arg(r, 1), nullptr); });
}

TEST(DistributionAccuracy, BivariateNormal) {
    check_family("binorm", {0.0, 5e-10},
                 [](const TableRow &r) { return g01hac(arg(r, 1), arg(r, 2), arg(r, 3), nullptr); });
}
