// The products with Q in variable order, the feasibility measures, the move
// onto the working set and the crash, on hand-made cases and against
// direct sums; the traces text by text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = 1e20;  // bigbnd of these cases

std::string read_file(const char *name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- e04nbw ----

struct Basis {
    Integer n = 6, nfree = 4, nz = 2, ldq = 5;
    std::vector<Integer> kx{5, 2, 6, 1, 3, 4};  // free: 5 2 6 1; fixed: 3 4
    std::vector<double> q;
    Basis() {
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        q.resize(static_cast<std::size_t>(nfree) * ldq);
        for (double &v : q) v = u(gen);
    }
    double Q(Integer i, Integer j) const { return q[(i - 1) * ldq + (j - 1)]; }
};

TEST(BasisProducts, EachModeAgainstExplicitProducts) {
    const Basis b;
    const std::vector<double> v0{0.5, -1.25, 2.0, 3.5, -0.75, 1.5};
    std::vector<double> wrk(b.n);
    for (Integer mode = 1; mode <= 8; ++mode) {
        for (const Zor_Boolean unitq : {FALSE, TRUE}) {
            const auto Qe = [&](Integer i, Integer j) { return unitq ? (i == j ? 1.0 : 0.0) : b.Q(i, j); };
            std::vector<double> v = v0, want = v0;
            if (mode <= 3) {
                const Integer first = mode == 2 ? b.nz + 1 : 1;
                const Integer last = mode == 1 ? b.nz : b.nfree;
                for (Integer k = 1; k <= b.nfree; ++k) {
                    double sum = 0.0;
                    for (Integer j = first; j <= last; ++j) sum += Qe(k, j) * v0[j - 1];
                    want[b.kx[k - 1] - 1] = sum;
                }
                for (Integer k = b.nfree + 1; k <= b.n; ++k)
                    want[b.kx[k - 1] - 1] = mode == 1 ? 0.0 : v0[k - 1];
            } else {
                const Integer first = (mode == 5 || mode == 7) ? b.nz + 1 : 1;
                const Integer last = mode == 4 ? b.nz : b.nfree;
                for (Integer j = first; j <= last; ++j) {
                    double sum = 0.0;
                    for (Integer k = 1; k <= b.nfree; ++k) sum += Qe(k, j) * v0[b.kx[k - 1] - 1];
                    want[j - 1] = sum;
                }
                if (mode == 5 || mode == 6)
                    for (Integer k = b.nfree + 1; k <= b.n; ++k) want[k - 1] = v0[b.kx[k - 1] - 1];
            }
            e04nbw(mode, b.n, b.nz, b.nfree, b.ldq, unitq, b.kx.data(), v.data(), b.q.data(),
                   wrk.data());
            for (Integer i = 0; i < b.n; ++i)
                EXPECT_NEAR(v[i], want[i], 1e-15) << "mode " << mode << " unitq " << unitq << " i " << i;
        }
    }
}

TEST(BasisProducts, NoFreeVariablesOnlyMovesTheFixedComponents) {
    const std::vector<Integer> kx{3, 1, 2};
    const std::vector<double> v0{1.0, 2.0, 3.0};
    std::vector<double> wrk(3), v;
    const double q = 99.0;
    v = v0;
    e04nbw(3, 3, 0, 0, 1, FALSE, kx.data(), v.data(), &q, wrk.data());  // scatter
    EXPECT_EQ(v, (std::vector<double>{2.0, 3.0, 1.0}));
    v = v0;
    e04nbw(6, 3, 0, 0, 1, FALSE, kx.data(), v.data(), &q, wrk.data());  // gather
    EXPECT_EQ(v, (std::vector<double>{3.0, 1.0, 2.0}));
    v = v0;
    e04nbw(1, 3, 0, 0, 1, FALSE, kx.data(), v.data(), &q, wrk.data());
    EXPECT_EQ(v, (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST(ReducedHessianColumn, UnitColumnTimesValue) {
    std::vector<double> rt(4 * 5, 7.0);
    e04mfy(3, 5, rt.data(), 2.5);
    EXPECT_EQ(rt[0 * 5 + 2], 0.0);
    EXPECT_EQ(rt[1 * 5 + 2], 0.0);
    EXPECT_EQ(rt[2 * 5 + 2], 2.5);
    EXPECT_EQ(rt[3 * 5 + 2], 7.0);
    EXPECT_EQ(rt[0 * 5 + 1], 7.0);
    e04mfy(0, 5, rt.data(), 1.0);
    EXPECT_EQ(rt[0], 7.0);
}

// ---- e04mfh and e04mfq ----

// Three variables and two general constraints with finite and infinite
// bounds; x violates some of them.
struct SmallProblem {
    Integer n = 3, nclin = 2;
    std::vector<double> a{1.0, 2.0, -1.0,   // row 1
                          0.5, 0.0, 3.0};   // row 2
    std::vector<double> x{-1.0, 4.0, 0.5};
    std::vector<double> bl{0.0, -kInf, 0.5, 10.0, -kInf};
    std::vector<double> bu{1.0, 3.0, 0.5, kInf, kInf};
    std::vector<double> featol = std::vector<double>(5, 1e-6);
    std::vector<double> weights{1.0, 2.0, 1.0, 0.5, 1.0};
};

TEST(SumOfInfeasibilities, AgainstTheDirectSum) {
    SmallProblem p;
    // a1.x = -1 + 8 - 0.5 = 6.5 < 10: violated below; a2.x = -0.5 + 1.5 = 1 free.
    // x1 = -1 < 0: below; x2 = 4 > 3: above; x3 on its fixed value.
    std::vector<Integer> state{0, -1, 0, -2, 0};
    std::vector<double> grad(3, 9.0);
    Integer numinf = -1;
    double suminf = -1.0;
    e04mfh(p.n, p.nclin, p.n, state.data(), kInf, &numinf, &suminf, p.bl.data(), p.bu.data(),
           p.a.data(), p.featol.data(), grad.data(), p.x.data(), p.weights.data());
    EXPECT_EQ(numinf, 3);
    EXPECT_DOUBLE_EQ(suminf, 1.0 * 1.0 + 2.0 * 1.0 + 0.5 * 3.5);
    EXPECT_EQ(state, (std::vector<Integer>{-2, -1, 0, -2, 0}));
    // -e1 + 2 e2 - 0.5 a1
    EXPECT_EQ(grad, (std::vector<double>{-1.0 - 0.5, 2.0 - 1.0, 0.5}));

    // A violated constraint in the working set is not counted.
    state = {1, 0, 3, 0, 0};
    e04mfh(p.n, p.nclin, p.n, state.data(), kInf, &numinf, &suminf, p.bl.data(), p.bu.data(),
           p.a.data(), p.featol.data(), grad.data(), p.x.data(), p.weights.data());
    EXPECT_EQ(numinf, 2);
    EXPECT_DOUBLE_EQ(suminf, 2.0 * 1.0 + 0.5 * 3.5);
    EXPECT_EQ(state, (std::vector<Integer>{1, -1, 3, -2, 0}));
}

TEST(ViolationCheck, CountsAndLargestViolation) {
    SmallProblem p;
    const std::vector<double> ax{6.5, 1.0};
    std::vector<Integer> state{0, 0, 3, 0, 0};
    Integer nviol = -1, jmax = -1;
    double errmax = -1.0;
    e04mfq(p.n, p.nclin, state.data(), kInf, &nviol, &jmax, &errmax, ax.data(), p.bl.data(),
           p.bu.data(), p.featol.data(), p.x.data(), nullptr);
    EXPECT_EQ(nviol, 3);
    EXPECT_EQ(jmax, 4);
    EXPECT_EQ(errmax, 3.5);
    // Constraints counted as violated are skipped; a working-set constraint
    // off its bound counts its distance.
    state = {1, -1, 3, -2, 0};
    e04mfq(p.n, p.nclin, state.data(), kInf, &nviol, &jmax, &errmax, ax.data(), p.bl.data(),
           p.bu.data(), p.featol.data(), p.x.data(), nullptr);
    EXPECT_EQ(nviol, 1);
    EXPECT_EQ(jmax, 1);
    EXPECT_EQ(errmax, 1.0);
    // Nothing violated: jmax 0; ties keep the first.
    std::vector<double> x{0.5, 0.5, 0.5};
    const std::vector<double> ax2{20.0, 0.0};
    state = {0, 0, 0, 0, 2};
    std::vector<double> bu{1.0, 3.0, 0.5, kInf, 0.0};
    e04mfq(p.n, p.nclin, state.data(), kInf, &nviol, &jmax, &errmax, ax2.data(), p.bl.data(),
           bu.data(), p.featol.data(), x.data(), nullptr);
    EXPECT_EQ(nviol, 0);
    EXPECT_EQ(jmax, 0);
    EXPECT_EQ(errmax, 0.0);
}

// ---- e04mft ----

struct Crash {
    Integer n, nclin;
    std::vector<double> a, bl, bu, x, featol, ax, xcopy, colsum;
    std::vector<Integer> state, kactiv, kx;
    Integer nactiv = -1, nartif = -1, nfree = -1;
    Crash(Integer n_, Integer nclin_, std::vector<double> a_, std::vector<double> bl_,
          std::vector<double> bu_, std::vector<double> x_)
        : n(n_), nclin(nclin_), a(std::move(a_)), bl(std::move(bl_)), bu(std::move(bu_)),
          x(std::move(x_)), featol(n_ + nclin_, 1e-6), ax(nclin_ > 0 ? nclin_ : 1, -7.0),
          xcopy(n_), colsum(n_), state(n_ + nclin_, 0), kactiv(n_, 0), kx(n_, 0) {}
    void run(Integer start, Zor_Boolean vertex, double crash_tol, const debug_ctl *dbg = nullptr) {
        e04mft(start, vertex, nclin, n + nclin, &nactiv, &nartif, &nfree, n, n, state.data(),
               kactiv.data(), kx.data(), kInf, crash_tol, a.data(), ax.data(), bl.data(), bu.data(),
               featol.data(), x.data(), xcopy.data(), colsum.data(), dbg);
    }
};

TEST(Crash, ColdStartWithoutGeneralConstraintsReachesAVertex) {
    // x1 has equal bounds (status 3, x1 = bu); x2 and x3 are far from their
    // bounds, so the vertex fixes both at their values, lowest index first.
    Crash c(3, 0, {}, {0.0, 1.0, -kInf}, {0.0, 5.0, kInf}, {3.0, 3.0, 3.0});
    c.run(Zor_Cold, TRUE, 0.01);
    EXPECT_EQ(c.state, (std::vector<Integer>{3, 4, 4}));
    EXPECT_EQ(c.x, (std::vector<double>{0.0, 3.0, 3.0}));
    EXPECT_EQ(c.nfree, 0);
    EXPECT_EQ(c.nactiv, 0);
    EXPECT_EQ(c.nartif, 2);
    EXPECT_EQ(c.kx, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(c.xcopy, (std::vector<double>{0.0, 3.0, 3.0}));  // after the projection
    // Without the vertex the two stay free.
    Crash d(3, 0, {}, {0.0, 1.0, -kInf}, {0.0, 5.0, kInf}, {3.0, 3.0, 3.0});
    d.run(Zor_Cold, FALSE, 0.01);
    EXPECT_EQ(d.state, (std::vector<Integer>{3, 0, 0}));
    EXPECT_EQ(d.nfree, 2);
    EXPECT_EQ(d.kx, (std::vector<Integer>{2, 3, 1}));
}

TEST(Crash, NearBoundsTheUpperWinsAndTheLastVariableComesFirst) {
    // x1 is near both bounds (upper wins); x2 near its lower bound; x3 below
    // its lower bound by more than featol is first moved onto it.
    Crash c(3, 0, {}, {0.0, 2.0, 1.0}, {1e-3, 9.0, 4.0}, {5e-4, 2.005, 0.5});
    c.run(Zor_Cold, FALSE, 0.01);
    EXPECT_EQ(c.state, (std::vector<Integer>{2, 1, 1}));
    EXPECT_EQ(c.x, (std::vector<double>{1e-3, 2.0, 1.0}));
    EXPECT_EQ(c.nfree, 0);
    // With one general constraint (x1 + x2 + x3 = 3.0, status 3) the
    // working set is full after x3 and x2: x1 stays free.
    Crash d(3, 1, {1.0, 1.0, 1.0}, {0.0, 2.0, 1.0, 3.0}, {1e-3, 9.0, 4.0, 3.0},
            {5e-4, 2.005, 0.5});
    d.run(Zor_Cold, FALSE, 0.01);
    EXPECT_EQ(d.state, (std::vector<Integer>{0, 1, 1, 3}));
    EXPECT_EQ(d.x, (std::vector<double>{5e-4, 2.0, 1.0}));
    EXPECT_EQ(d.nactiv, 1);
    EXPECT_EQ(d.nfree, 1);
    EXPECT_EQ(d.kactiv[0], 1);
    EXPECT_EQ(d.kx, (std::vector<Integer>{1, 2, 3}));
}

TEST(Crash, GeneralConstraintsClosestFirstAndNeverAFreeRow) {
    // Row 1 has no finite bound, row 2 is 0.0476 from its lower bound, row 3
    // 0.0025 from its upper bound, row 4 ties with row 3.
    Crash c(2, 4, {1.0, 1.0, 1.0, -1.0, 1.0, 2.0, 2.0, 4.0},
            {-10.0, -10.0, -kInf, 0.05, -kInf, -kInf},
            {10.0, 10.0, kInf, 10.0, 3.01, 6.02}, {1.0, 1.0});
    c.run(Zor_Cold, TRUE, 0.1);
    EXPECT_EQ(c.nactiv, 2);
    EXPECT_EQ(c.kactiv[0], 3);
    EXPECT_EQ(c.state[2 + 2], 2);
    // Row 4: |6 - 6.02|/7.02 = 0.00285 > row 3's 0.0025 only just; row 2
    // never comes: the working set is full.
    EXPECT_EQ(c.kactiv[1], 4);
    EXPECT_EQ(c.state[2 + 3], 2);
    EXPECT_EQ(c.state[2 + 0], 0);
    EXPECT_EQ(c.state[2 + 1], 0);
    EXPECT_EQ(c.ax, (std::vector<double>{2.0, 0.0, 3.0, 6.0}));
    EXPECT_EQ(c.nartif, 0);
    EXPECT_EQ(c.x, (std::vector<double>{1.0, 1.0}));

    // Exact ties go to the first row; a row with both bounds infinite is
    // never chosen, even at residual "2 crash_tol" beside nothing else.
    Crash t(2, 3, {1.0, 0.0, 0.0, 1.0, 1.0, 1.0}, {-10.0, -10.0, 1.5, 1.5, -kInf},
            {10.0, 10.0, kInf, kInf, kInf}, {1.5, 1.5});
    t.run(Zor_Cold, TRUE, 0.01);
    EXPECT_EQ(t.nactiv, 2);
    EXPECT_EQ(t.kactiv[0], 1);
    EXPECT_EQ(t.kactiv[1], 2);
    EXPECT_EQ(t.state[4], 0);
    Crash f(2, 1, {1.0, 1.0}, {-1e3, -1e3, -kInf}, {1e3, 1e3, kInf}, {1.0, 1.0});
    f.run(Zor_Cold, TRUE, 0.5);
    EXPECT_EQ(f.nactiv, 0);
    EXPECT_EQ(f.nartif, 2);  // the vertex fills the null space instead
}

TEST(Crash, VertexPrefersTheVariablesLeastInTheChosenRows) {
    // Row 1 (x1 + 3 x3 = 2, status 3) is taken; colsum = (1, 0, 3): x2 is
    // fixed first, then x1.
    Crash c(3, 1, {1.0, 0.0, 3.0}, {-5.0, -5.0, -5.0, 2.0}, {5.0, 5.0, 5.0, 2.0},
            {1.0, 1.0, 1.0});
    c.run(Zor_Cold, TRUE, 1e-3);
    EXPECT_EQ(c.state, (std::vector<Integer>{4, 4, 0, 3}));
    EXPECT_EQ(c.nfree, 1);
    EXPECT_EQ(c.nactiv, 1);
    EXPECT_EQ(c.nartif, 2);
    EXPECT_EQ(c.kx, (std::vector<Integer>{3, 1, 2}));
}

TEST(Crash, WarmStartKeepsTheCallersWorkingSet) {
    // -2, -1 and 4 count as 0; the working set fills and a later positive
    // status is cleared; no cold-start selection. The last row's 3 (an
    // equality of an earlier run) on bounds that differ is its lower bound,
    // where x is put.
    Crash c(3, 3, {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 1.0},
            {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}, {4.0, 4.0, 4.0, 9.0, 9.0, 9.0}, {3.0, 0.0, 2.0});
    c.state = {-2, 2, 4, 1, -1, 3};
    c.run(Zor_Warm, FALSE, 10.0);
    EXPECT_EQ(c.state, (std::vector<Integer>{0, 2, 0, 1, 0, 1}));
    EXPECT_EQ(c.x, (std::vector<double>{3.0, 4.0, 2.0}));
    EXPECT_EQ(c.nfree, 2);
    EXPECT_EQ(c.nactiv, 2);
    EXPECT_EQ(c.kactiv[0], 1);
    EXPECT_EQ(c.kactiv[1], 3);
    c.state = {1, 1, 1, 1, 0, 0};
    c.run(Zor_Warm, FALSE, 10.0);
    EXPECT_EQ(c.state, (std::vector<Integer>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(c.nfree, 0);
    EXPECT_EQ(c.nactiv, 0);
}

TEST(Crash, Traces) {
    const zor::test::WorkInTempDir dir("zor_crash");
    debug_ctl dbg{};
    dbg.set_trace = TRUE;
    dbg.set_levels[0] = 1;  // level 1 only
    Crash c(2, 0, {}, {0.0, 0.0}, {1.0, 1.0}, {0.5, 2.0});
    c.run(Zor_Cold, TRUE, 0.01, &dbg);
    const std::string level1 = "\n e04mft:\nstart = Cold  nclin = 0 nctotl = 2\n"
                               "\n e04mft:\n   Working set selected ...\n"
                               "nfixed = 2  *nactiv = 0 *nartif = 1\n";
    EXPECT_EQ(read_file("ZorDebug_file"), level1);
    std::remove("ZorDebug_file");
    dbg.set_levels[1] = 1;  // and the dumps
    Crash d(2, 0, {}, {0.0, 0.0}, {1.0, 1.0}, {0.5, 2.0});
    d.run(Zor_Warm, TRUE, 0.01, &dbg);
    const std::string dumps =
        "\n e04mft:\nstart = Warm  nclin = 0 nctotl = 2\n"
        "\n e04mft\n variables before crash ...      5.00000e-01     1.00000e+00\n"
        "\n e04mft:\n   Working set selected ...\nnfixed = 2  *nactiv = 0 *nartif = 2\n"
        "\n e04mft\n variables after  crash ...      5.00000e-01     1.00000e+00\n";
    EXPECT_EQ(read_file("ZorDebug_file"), dumps);
    std::remove("ZorDebug_file");
    dbg.set_trace = FALSE;
    Crash e(2, 0, {}, {0.0, 0.0}, {1.0, 1.0}, {0.5, 2.0});
    e.run(Zor_Cold, TRUE, 0.01, &dbg);
    EXPECT_FALSE(std::ifstream("ZorDebug_file").good());
}

TEST(VectorDump, TitleAndFiveValuesALine) {
    const zor::test::WorkInTempDir dir("zor_dump");
    e04mfn("e04mfz", "     d", nullptr, 0);
    const std::vector<double> v{1.0, -2.0, 3.0, 4.0, 5.0, 6.0};
    e04mfn("e04mfz", "    Ad", v.data(), 6);
    e04mfn("ab", "five", v.data(), 5);
    EXPECT_EQ(read_file("ZorDebug_file"),
              "\n e04mfz\n      d\n"
              "\n e04mfz\n     Ad ...      1.00000e+00    -2.00000e+00     3.00000e+00     "
              "4.00000e+00     5.00000e+00\n     6.00000e+00\n"
              "\n     ab\n five ...      1.00000e+00    -2.00000e+00     3.00000e+00     "
              "4.00000e+00     5.00000e+00\n");
}

}  // namespace
