// The factors of the working set under additions and deletions, checked by
// identities after every change: Q orthogonal, each row of the working set
// (on the free variables, in the order of kx) times Q equal to its row of
// (0 T) with T upper triangular, gq = Q'g in step with Q, and R'R the
// reduced Hessian Z'HZ where the factor follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "optim/active_set/active_set.h"
#include "support/capture.h"
#include "support/temp_dir.h"
#include "support/worst.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace {

using zor::test::Recorder;

// One working set with its factors, all arrays as the solvers hold them.
struct Engine {
    Integer n, nclin, ngq = 2;
    std::vector<double> a;      // nclin by n, row stride n
    std::vector<double> g;      // ngq gradients by variable (the oracle of gq)
    std::vector<double> q, rt;  // n by n, row stride n
    std::vector<double> gq, wrk, c, s;
    std::vector<Integer> kx, kactiv, state;
    Integer nactiv = 0, nfree, nz, nrz = 0, tfirst = 1;
    Zor_Boolean unitq = TRUE;
    tqsize tq{};
    double rzz = 1.0;

    Engine(Integer n_, Integer nclin_, unsigned seed) : n(n_), nclin(nclin_) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        a.resize(static_cast<std::size_t>(nclin) * n);
        for (double &v : a) v = u(gen);
        g.resize(static_cast<std::size_t>(ngq) * n);
        for (double &v : g) v = u(gen);
        q.assign(static_cast<std::size_t>(n) * n, 7.0);  // not read while unitq
        rt.assign(static_cast<std::size_t>(n) * n, 0.0);
        gq = g;  // kx is the identity at the start
        wrk.assign(n, 0.0);
        c.assign(n, 0.0);
        s.assign(n, 0.0);
        kx.resize(n);
        for (Integer j = 0; j < n; ++j) kx[j] = j + 1;
        kactiv.assign(n, 0);
        state.assign(n + nclin, 0);
        nfree = n;
        nz = n;
        tq.asize = 0.0;
        for (Integer i = 0; i < nclin; ++i) tq.asize = std::max(tq.asize, row_norm(i + 1));
        tq.dtmax = tq.dtmin = 1.0;
    }

    double row_norm(Integer i) const {
        double sum = 0.0;
        for (Integer j = 0; j < n; ++j) sum += A(i, j + 1) * A(i, j + 1);
        return std::sqrt(sum);
    }
    double A(Integer i, Integer j) const { return a[(i - 1) * n + (j - 1)]; }
    double Q(Integer i, Integer j) const {
        if (unitq) return i == j ? 1.0 : 0.0;
        return q[(i - 1) * n + (j - 1)];
    }
    double &RT(Integer i, Integer j) { return rt[(i - 1) * n + (j - 1)]; }
    Integer position(Integer var) const {
        for (Integer k = 0; k < n; ++k)
            if (kx[k] == var) return k + 1;
        return 0;
    }

    Integer add_general(Integer i, double condmx, Zor_Boolean rset = FALSE, ZorError *fail = nullptr) {
        Integer inform = -1;
        e04nfr(&unitq, rset, &inform, 0, i, n + i, &tfirst, nactiv, nz, nfree, nrz, ngq, n, n, n, n,
               n, kx.data(), condmx, &rzz, a.data(), rt.data(), rt.data(), gq.data(), gq.data(),
               q.data(), wrk.data(), c.data(), s.data(), &tq, nullptr, fail);
        if (inform == 0) {
            kactiv[nactiv++] = i;
            --nz;
            if (rset) --nrz;
            state[n + i - 1] = 1;
        }
        return inform;
    }
    Integer add_bound(Integer var, Zor_Boolean rset = FALSE, double condmx = 1e8) {
        Integer inform = -1, tf = tfirst;
        e04nfr(&unitq, rset, &inform, position(var), 0, var, &tf, nactiv, nz, nfree, nrz, ngq, n, n,
               n, n, n, kx.data(), condmx, &rzz, a.data(), rt.data(), rt.data(), gq.data(),
               gq.data(), q.data(), wrk.data(), c.data(), s.data(), &tq, nullptr, nullptr);
        EXPECT_EQ(tf, tfirst);
        --nfree;
        --nz;
        if (rset) --nrz;
        state[var - 1] = 1;
        return inform;
    }
    void delete_general(Integer i) {
        Integer k = 0;
        while (kactiv[k] != i) ++k;
        const Integer kdel = nactiv - k;  // its row of T
        e04nfp(unitq, tfirst, n, &nactiv, &nfree, ngq, &nz, &nrz, n, n, n, n + i, kdel, kactiv.data(),
               kx.data(), a.data(), rt.data(), gq.data(), gq.data(), q.data(), c.data(), s.data(),
               &tq);
        state[n + i - 1] = 0;
    }
    void delete_bound(Integer var) {
        const Integer kdel = position(var) - nz;
        e04nfp(unitq, tfirst, n, &nactiv, &nfree, ngq, &nz, &nrz, n, n, n, var, kdel, kactiv.data(),
               kx.data(), a.data(), rt.data(), gq.data(), gq.data(), q.data(), c.data(), s.data(),
               &tq);
        state[var - 1] = 0;
    }

    // The identities of the factors; returns the largest defect.
    double defect() {
        double worst = 0.0;
        const auto note = [&](double d) { worst = zor::test::worst(worst, std::fabs(d)); };
        EXPECT_EQ(nz, nfree - nactiv);
        // Q orthogonal.
        for (Integer i = 1; i <= nfree; ++i)
            for (Integer j = 1; j <= nfree; ++j) {
                double sum = 0.0;
                for (Integer k = 1; k <= nfree; ++k) sum += Q(k, i) * Q(k, j);
                note(sum - (i == j ? 1.0 : 0.0));
            }
        // Row r of T belongs to kactiv(nactiv + 1 - r).
        for (Integer r = 1; r <= nactiv; ++r) {
            const Integer i = kactiv[nactiv - r];
            for (Integer col = 1; col <= nfree; ++col) {
                double sum = 0.0;
                for (Integer k = 1; k <= nfree; ++k) sum += A(i, kx[k - 1]) * Q(k, col);
                const double want = col >= nz + r ? RT(tfirst + r - 1, col) : 0.0;
                note(sum - want);
            }
        }
        // gq = Q'g on the free part, g itself on the fixed part.
        for (Integer l = 0; l < ngq; ++l) {
            const double *gl = g.data() + l * n;
            for (Integer col = 1; col <= n; ++col) {
                double want = 0.0;
                if (col <= nfree)
                    for (Integer k = 1; k <= nfree; ++k) want += Q(k, col) * gl[kx[k - 1] - 1];
                else
                    want = gl[kx[col - 1] - 1];
                note(gq[l * n + col - 1] - want);
            }
        }
        // The condition sizes are those of the diagonal of T.
        if (nactiv > 0) {
            double dmax = 0.0, dmin = HUGE_VAL;
            for (Integer r = 1; r <= nactiv; ++r) {
                const double d = std::fabs(RT(tfirst + r - 1, nz + r));
                dmax = std::max(dmax, d);
                dmin = std::min(dmin, d);
            }
            // A new general row is measured by the norm of its null-space
            // part, its diagonal element made by rotations: equal to rounding.
            EXPECT_NEAR(tq.dtmax, dmax, 1e-14 * dmax);
            EXPECT_NEAR(tq.dtmin, dmin, 1e-14 * dmin);
        } else {
            EXPECT_EQ(tq.dtmax, 1.0);
            EXPECT_EQ(tq.dtmin, 1.0);
        }
        return worst;
    }
};

constexpr double kTol = 1e-13;

TEST(WorkingSetFactors, AdditionsAndDeletionsKeepTheIdentities) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Engine e(7, 5, seed);
        const double condmx = 1.0 / std::sqrt(x02ajc());
        ASSERT_EQ(e.add_bound(3), 0);  // while Q is the identity
        EXPECT_LT(e.defect(), kTol);
        EXPECT_TRUE(e.unitq);
        ASSERT_EQ(e.add_general(2, condmx), 0);
        EXPECT_FALSE(e.unitq);
        EXPECT_LT(e.defect(), kTol) << "seed " << seed;
        ASSERT_EQ(e.add_general(5, condmx), 0);
        EXPECT_LT(e.defect(), kTol);
        ASSERT_EQ(e.add_bound(6), 0);  // a bound with T present
        EXPECT_LT(e.defect(), kTol);
        ASSERT_EQ(e.add_general(1, condmx), 0);
        EXPECT_LT(e.defect(), kTol);
        ASSERT_EQ(e.add_bound(1), 0);
        EXPECT_LT(e.defect(), kTol);
        EXPECT_EQ(e.nactiv, 3);
        EXPECT_EQ(e.nfree, 4);
        // Deletions: a middle row of T, a bound, the last row, the first.
        e.delete_general(5);
        EXPECT_LT(e.defect(), kTol) << "seed " << seed;
        e.delete_bound(6);
        EXPECT_LT(e.defect(), kTol);
        e.delete_general(1);  // the first row of T
        EXPECT_LT(e.defect(), kTol);
        e.delete_bound(3);
        EXPECT_LT(e.defect(), kTol);
        e.delete_general(2);  // the last general constraint
        EXPECT_LT(e.defect(), kTol);
        EXPECT_EQ(e.nactiv, 0);
        EXPECT_EQ(e.nfree, 6);
        for (Integer k = 0; k < e.nfree; ++k) EXPECT_NE(e.kx[k], 1);
    }
}

TEST(WorkingSetFactors, RandomSequencesOfChanges) {
    for (unsigned seed = 100; seed < 110; ++seed) {
        Engine e(8, 6, seed);
        std::mt19937 gen(seed);
        for (int step = 0; step < 60; ++step) {
            const int what = static_cast<int>(gen() % 4);
            if (what == 0 && e.nz > 0) {
                std::vector<Integer> out;
                for (Integer i = 1; i <= e.nclin; ++i)
                    if (e.state[e.n + i - 1] == 0) out.push_back(i);
                if (!out.empty()) e.add_general(out[gen() % out.size()], 1e8);
            } else if (what == 1 && e.nz > 0) {
                e.add_bound(e.kx[gen() % e.nfree]);
            } else if (what == 2 && e.nactiv > 0) {
                e.delete_general(e.kactiv[gen() % e.nactiv]);
            } else if (what == 3 && e.nfree < e.n) {
                e.delete_bound(e.kx[e.nfree + gen() % (e.n - e.nfree)]);
            }
            ASSERT_LT(e.defect(), 1e-12) << "seed " << seed << " step " << step;
        }
    }
    // Bounds only, while Q is the identity.
    Engine u(4, 1, 120);
    u.add_bound(2);
    u.add_bound(4);
    u.delete_bound(2);
    EXPECT_TRUE(u.unitq);
    EXPECT_EQ(u.nfree, 3);
    EXPECT_EQ(u.kx[3], 4);
    EXPECT_LT(u.defect(), kTol);
}

TEST(WorkingSetFactors, DeletingTheLastAddedAndTheFirstAddedRows) {
    Engine e(6, 4, 11);
    const double condmx = 1e8;
    for (Integer i = 1; i <= 4; ++i) ASSERT_EQ(e.add_general(i, condmx), 0);
    EXPECT_LT(e.defect(), kTol);
    e.delete_general(4);  // row 1 of T: no rotation needed
    EXPECT_LT(e.defect(), kTol);
    e.delete_general(1);  // the last row of T
    EXPECT_LT(e.defect(), kTol);
    EXPECT_EQ((std::vector<Integer>{e.kactiv[0], e.kactiv[1]}), (std::vector<Integer>{2, 3}));
}

TEST(WorkingSetFactors, DependentConstraints) {
    // A row in the span of the working set has dtnew = 0: the guarded
    // quotient fails, the constraint is refused and nothing changes.
    Engine e(5, 3, 4);
    for (Integer j = 1; j <= 5; ++j) e.a[2 * 5 + j - 1] = 2.0 * e.A(1, j) - 0.5 * e.A(2, j);
    ASSERT_EQ(e.add_general(1, 1e8), 0);
    ASSERT_EQ(e.add_general(2, 1e8), 0);
    const std::vector<double> q0 = e.q, rt0 = e.rt, gq0 = e.gq;
    const std::vector<Integer> kx0 = e.kx;
    const tqsize tq0 = e.tq;
    EXPECT_EQ(e.add_general(3, 1e8), 1);
    EXPECT_EQ(e.q, q0);
    EXPECT_EQ(e.rt, rt0);
    EXPECT_EQ(e.gq, gq0);
    EXPECT_EQ(e.kx, kx0);
    EXPECT_EQ(e.tq.dtmax, tq0.dtmax);
    EXPECT_EQ(e.tq.dtmin, tq0.dtmin);

    // The first constraint of an empty working set is measured against the
    // largest row: asize/dtnew = 1e9 reaches condmx = 1e8, not 1e10.
    Engine f(4, 2, 5);
    for (Integer j = 1; j <= 4; ++j) f.a[4 + j - 1] = 0.0;
    f.a[4] = 1e-9;
    f.tq.asize = 1.0;
    EXPECT_EQ(f.add_general(2, 1e8), 1);
    EXPECT_TRUE(f.unitq);  // refused before Q was made explicit
    EXPECT_EQ(f.add_general(2, 1e10), 0);
    EXPECT_EQ(f.tq.dtmax, 1e-9);
    EXPECT_EQ(f.tq.dtmin, 1e-9);
    EXPECT_LT(f.defect(), kTol);

    // A bound with no general constraint in the working set is never refused.
    Engine b(3, 1, 6);
    EXPECT_EQ(b.add_bound(2, FALSE, 0.0), 0);
    EXPECT_EQ(b.add_bound(1, FALSE, 0.0), 0);
    EXPECT_LT(b.defect(), kTol);

    // A bound that leaves the working set rank-deficient: a_1 = e_1 on the
    // free variables, and x1 fixed. The factors have changed (the caller
    // decides), the sizes are not stored.
    Engine d(3, 1, 7);
    d.a = {1.0, 0.0, 0.0};
    d.tq.asize = 1.0;
    ASSERT_EQ(d.add_general(1, 1e8), 0);
    const tqsize before = d.tq;
    EXPECT_EQ(d.add_bound(1), 1);
    EXPECT_EQ(d.tq.dtmax, before.dtmax);
    EXPECT_EQ(d.tq.dtmin, before.dtmin);
}

TEST(WorkingSetFactors, IllConditioningWarningKeepsTheDriversName) {
    // cond = asize/dtnew = 1e15 passes condmx = 1e300 but reaches eps^-0.9.
    Recorder rec;
    std::snprintf(rec.record().message, sizeof rec.record().message, "%s", "e04mfc");
    Engine e(4, 3, 9);
    e.tq.asize = 1.0;
    for (Integer j = 1; j <= 4; ++j) e.a[j - 1] *= 1e-15 / e.row_norm(1);
    ASSERT_EQ(e.add_general(1, 1e300, FALSE, rec.fail()), 0);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZW_OVERFLOW_WARN);
    EXPECT_EQ(rec.calls()[0].routine, "e04mfc");
    EXPECT_EQ(rec.record().errnum, 4 + 1);
    EXPECT_EQ(std::string(rec.record().message),
              "ZW_OVERFLOW_WARN:\n  Serious ill-conditioning in the working set after adding "
              "constraint 5.\n  Overflow may occur in subsequent iterations.\n");
    // The exported routine names whatever the record's message held on
    // entry: the caller puts the name back before each call.
    std::snprintf(rec.record().message, sizeof rec.record().message, "%s", "e04nfc");
    ASSERT_EQ(e.add_general(2, 1e300, FALSE, rec.fail()), 0);  // dtmax/dtmin with an ordinary row
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[1].routine, "e04nfc");
    EXPECT_EQ(rec.record().errnum, 4 + 2);
    EXPECT_LT(e.defect(), 1e-12);

    // The solvers carry the name down as a constant: every warning of the
    // run is theirs, though the record's message holds the last warning.
    ASSERT_EQ(e.add_general(3, 1e-300, FALSE, rec.fail()), 1);  // refused: no report
    for (int round = 0; round < 2; ++round) {
        Engine f(4, 3, 10);
        f.tq.asize = 1.0;
        for (Integer j = 1; j <= 4; ++j) f.a[j - 1] *= 1e-15 / f.row_norm(1);
        Integer inform = -1;
        zor::optim::add_to_working_set(&f.unitq, FALSE, &inform, 0, 1, 5, &f.tfirst, 0, 4, 4, 0, 2,
                                       4, 4, 4, 4, 4, f.kx.data(), 1e300, &f.rzz, f.a.data(),
                                       f.rt.data(), f.rt.data(), f.gq.data(), f.q.data(),
                                       f.wrk.data(), f.c.data(), f.s.data(), &f.tq, nullptr,
                                       "e04mfc", rec.fail());
        EXPECT_EQ(inform, 0);
    }
    ASSERT_EQ(rec.calls().size(), 4u);
    EXPECT_EQ(rec.calls()[2].routine, "e04mfc");
    EXPECT_EQ(rec.calls()[3].routine, "e04mfc");
}

// H (n by n, symmetric positive definite) restricted to the free variables
// in the order of kx, in the basis of the first m columns of Z.
std::vector<double> reduced_hessian(const Engine &e, const std::vector<double> &h, Integer m) {
    std::vector<double> out(static_cast<std::size_t>(m) * m, 0.0);
    for (Integer i = 1; i <= m; ++i)
        for (Integer j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (Integer k = 1; k <= e.nfree; ++k)
                for (Integer l = 1; l <= e.nfree; ++l)
                    sum += e.Q(k, i) * h[(e.kx[k - 1] - 1) * e.n + e.kx[l - 1] - 1] * e.Q(l, j);
            out[(i - 1) * m + j - 1] = sum;
        }
    return out;
}

// Rz := the Cholesky factor of the reduced Hessian of order nz.
void factor_reduced_hessian(Engine &e, const std::vector<double> &h) {
    const Integer m = e.nz;
    std::vector<double> hz = reduced_hessian(e, h, m);
    for (Integer i = 1; i <= m; ++i)
        for (Integer j = 1; j <= m; ++j) e.RT(i, j) = 0.0;
    for (Integer j = 1; j <= m; ++j) {
        double d = hz[(j - 1) * m + j - 1];
        for (Integer k = 1; k < j; ++k) d -= e.RT(k, j) * e.RT(k, j);
        e.RT(j, j) = std::sqrt(d);
        for (Integer i = j + 1; i <= m; ++i) {
            double v = hz[(j - 1) * m + i - 1];
            for (Integer k = 1; k < j; ++k) v -= e.RT(k, j) * e.RT(k, i);
            e.RT(j, i) = v / e.RT(j, j);
        }
    }
    e.nrz = m;
}

// Largest |R'R - Z'HZ| over the leading nrz block.
double factor_defect(Engine &e, const std::vector<double> &h) {
    const Integer m = e.nrz;
    const std::vector<double> hz = reduced_hessian(e, h, m);
    double worst = 0.0;
    for (Integer i = 1; i <= m; ++i)
        for (Integer j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (Integer k = 1; k <= std::min(i, j); ++k) sum += e.RT(k, i) * e.RT(k, j);
            worst = zor::test::worst(worst, std::fabs(sum - hz[(i - 1) * m + j - 1]));
        }
    return worst;
}

std::vector<double> spd_matrix(Integer n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> b(static_cast<std::size_t>(n) * n), h(b.size(), 0.0);
    for (double &v : b) v = u(gen);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            double sum = i == j ? 1.0 : 0.0;
            for (Integer k = 0; k < n; ++k) sum += b[k * n + i] * b[k * n + j];
            h[i * n + j] = sum;
        }
    return h;
}

TEST(WorkingSetFactors, ReducedHessianFactorFollowsEachAddition) {
    const std::vector<double> h = spd_matrix(6, 21);
    Engine e(6, 3, 22);
    // While Q is the identity a bound shifts the factor's columns.
    factor_reduced_hessian(e, h);
    ASSERT_EQ(e.add_bound(2, TRUE), 0);
    EXPECT_EQ(e.nrz, 5);
    EXPECT_LT(factor_defect(e, h), 1e-12);
    EXPECT_LT(e.defect(), kTol);
    // A general constraint with the factor following.
    factor_reduced_hessian(e, h);
    ASSERT_EQ(e.add_general(3, 1e8, TRUE), 0);
    EXPECT_EQ(e.nrz, 4);
    EXPECT_LT(factor_defect(e, h), 1e-12);
    EXPECT_LT(e.defect(), kTol);
    // A bound once Q is stored.
    ASSERT_EQ(e.add_bound(5, TRUE), 0);
    EXPECT_EQ(e.nrz, 3);
    EXPECT_LT(factor_defect(e, h), 1e-12);
    EXPECT_LT(e.defect(), kTol);
    ASSERT_EQ(e.add_general(1, 1e8, TRUE), 0);
    EXPECT_LT(factor_defect(e, h), 1e-12);
    EXPECT_LT(e.defect(), kTol);
    EXPECT_EQ(e.rzz, 1.0);
}

TEST(WorkingSetFactors, ReducedHessianSubspaceGrowsByOneColumn) {
    // After a deletion the column of Z with the largest |gq| joins Rz.
    for (unsigned seed = 31; seed <= 36; ++seed) {
        Engine e(5, 2, seed);
        ASSERT_EQ(e.add_general(1, 1e8), 0);
        ASSERT_EQ(e.add_general(2, 1e8), 0);
        e.delete_general(1);
        EXPECT_EQ(e.nrz, 1);
        for (Integer k = 2; k <= e.nz; ++k) EXPECT_GE(std::fabs(e.gq[0]), std::fabs(e.gq[k - 1]));
        EXPECT_LT(e.defect(), kTol);
    }
    // A column named by -jdel, and jdel = 0 takes the next column as it is.
    Engine e(5, 2, 37);
    ASSERT_EQ(e.add_general(1, 1e8), 0);
    std::vector<double> col3(e.nfree);
    for (Integer k = 1; k <= e.nfree; ++k) col3[k - 1] = e.Q(k, 3);
    const double gq3 = e.gq[2];
    const auto grow = [](Engine &x, Integer jdel) {
        e04nfp(x.unitq, x.tfirst, x.n, &x.nactiv, &x.nfree, x.ngq, &x.nz, &x.nrz, x.n, x.n, x.n,
               jdel, 0, x.kactiv.data(), x.kx.data(), x.a.data(), x.rt.data(), x.gq.data(),
               x.gq.data(), x.q.data(), x.c.data(), x.s.data(), &x.tq);
    };
    grow(e, -3);
    EXPECT_EQ(e.nrz, 1);
    EXPECT_EQ(e.gq[0], gq3);
    for (Integer k = 1; k <= e.nfree; ++k) EXPECT_EQ(e.Q(k, 1), col3[k - 1]);
    EXPECT_LT(e.defect(), kTol);
    const std::vector<double> q0 = e.q;
    grow(e, 0);
    EXPECT_EQ(e.nrz, 2);
    EXPECT_EQ(e.q, q0);
    // While Q is the identity the entries of kx move instead.
    Engine u(4, 1, 38);
    grow(u, -3);
    EXPECT_EQ(u.kx, (std::vector<Integer>{3, 2, 1, 4}));
    EXPECT_LT(u.defect(), kTol);
    // Nothing grows past nz.
    Engine v(2, 1, 39);
    grow(v, 0);
    grow(v, 0);
    grow(v, 0);
    EXPECT_EQ(v.nrz, 2);
}

TEST(WorkingSetFactors, BulkAdditionDropsDependentRowsAndFillsTheNullSpace) {
    for (const Zor_Boolean vertex : {FALSE, TRUE}) {
        Engine e(6, 4, 41);
        // Row 3 depends on rows 1 and 2.
        for (Integer j = 1; j <= 6; ++j) e.a[2 * 6 + j - 1] = e.A(1, j) + 3.0 * e.A(2, j);
        for (Integer i = 0; i < 4; ++i) {
            e.tq.asize = std::max(e.tq.asize, e.row_norm(i + 1));
            e.kactiv[i] = i + 1;
            e.state[6 + i] = 1;
        }
        Integer nartif = 0, nrejtd = -1, k2 = 4;
        e.tfirst = k2 + 1;
        e04nfq(&e.unitq, vertex, 1, k2, &e.tfirst, &e.nactiv, &nartif, &e.nz, &e.nfree, &nrejtd,
               e.ngq, e.n, e.n, e.n, e.n, e.state.data(), e.kactiv.data(), e.kx.data(), e.a.data(),
               e.rt.data(), e.gq.data(), e.gq.data(), e.q.data(), e.wrk.data(), e.c.data(),
               e.s.data(), &e.tq, nullptr, nullptr);
        EXPECT_EQ(nrejtd, 1);
        EXPECT_EQ(e.nactiv, 3);
        EXPECT_EQ(e.tfirst, 1);
        EXPECT_EQ(e.state[6 + 2], 0);
        EXPECT_EQ((std::vector<Integer>(e.kactiv.begin(), e.kactiv.begin() + 4)),
                  (std::vector<Integer>{1, 2, 4, -3}));
        EXPECT_LT(e.defect(), kTol);
        if (vertex) {
            EXPECT_EQ(e.nz, 0);
            EXPECT_EQ(nartif, 3);
            EXPECT_EQ(e.nfree, 3);
            for (Integer k = e.nfree + 1; k <= e.n; ++k) EXPECT_EQ(e.state[e.kx[k - 1] - 1], 4);
        } else {
            EXPECT_EQ(e.nz, 3);
            EXPECT_EQ(nartif, 0);
        }
    }
}

TEST(WorkingSetFactors, BulkAdditionStopsWhenTheWorkingSetIsFull) {
    Engine e(2, 3, 51);
    e.kactiv.assign(3, 0);
    e.rt.assign(3 * 2, 0.0);  // T is built upwards from row k2 = 3
    for (Integer i = 0; i < 3; ++i) {
        e.kactiv[i] = i + 1;
        e.state[2 + i] = 2;
    }
    Integer nartif = 0, nrejtd = -1;
    e.tfirst = 4;
    e04nfq(&e.unitq, TRUE, 1, 3, &e.tfirst, &e.nactiv, &nartif, &e.nz, &e.nfree, &nrejtd, e.ngq,
           e.n, e.n, e.n, e.n, e.state.data(), e.kactiv.data(), e.kx.data(), e.a.data(),
           e.rt.data(), e.gq.data(), e.gq.data(), e.q.data(), e.wrk.data(), e.c.data(), e.s.data(),
           &e.tq, nullptr, nullptr);
    EXPECT_EQ(e.nactiv, 2);
    EXPECT_EQ(nrejtd, 1);
    EXPECT_EQ(e.kactiv, (std::vector<Integer>{1, 2, -3}));
    EXPECT_EQ(e.state[4], 0);
    EXPECT_EQ(nartif, 0);
    EXPECT_LT(e.defect(), kTol);
}

// ---- moving x onto the working set ----

struct Move {
    std::vector<double> bl, bu, featol, x, ax, p, work;
    Integer inform = -1, jmax = -1;
    double errmax = -1.0, xnorm = -1.0;
    void run(Engine &e) {
        e04mfj(&inform, e.unitq, e.nclin, e.nactiv, e.nfree, e.nz, e.n, e.n, e.n, e.n,
               e.state.data(), e.kactiv.data(), e.kx.data(), &jmax, &errmax, &xnorm, e.a.data(),
               ax.data(), bl.data(), bu.data(), featol.data(), e.rt.data(), x.data(), e.q.data(),
               p.data(), work.data());
    }
};

Move move_case(const Engine &e) {
    Move m;
    const Integer nt = e.n + e.nclin;
    m.bl.resize(nt);
    m.bu.resize(nt);
    for (Integer j = 0; j < nt; ++j) {
        m.bl[j] = -0.5 - 0.1 * j;
        m.bu[j] = 0.75 + 0.1 * j;
    }
    m.featol.assign(nt, 1e-10);
    m.x = {0.3, -0.2, 0.9, 0.4, -0.6};
    m.ax.assign(e.nclin, 0.0);
    m.p.assign(e.n, 0.0);
    m.work.assign(e.n, 0.0);
    return m;
}

TEST(MoveOntoWorkingSet, ResidualsVanishAndFixedVariablesSitOnTheirBounds) {
    Engine e(5, 3, 61);
    ASSERT_EQ(e.add_general(1, 1e8), 0);
    ASSERT_EQ(e.add_general(3, 1e8), 0);
    e.state[5 + 2] = 2;  // row 3 at its upper bound
    ASSERT_EQ(e.add_bound(4), 0);
    e.state[3] = 2;
    ASSERT_EQ(e.add_bound(2), 0);
    e.state[1] = 4;  // a temporary bound keeps its value
    Move m = move_case(e);
    m.run(e);
    EXPECT_EQ(m.inform, 0);
    EXPECT_EQ(m.x[3], m.bu[3]);
    EXPECT_EQ(m.x[1], -0.2);
    const auto dot = [&](Integer i) {
        double sum = 0.0;
        for (Integer j = 1; j <= 5; ++j) sum += e.A(i, j) * m.x[j - 1];
        return sum;
    };
    EXPECT_NEAR(dot(1), m.bl[5], 1e-14);
    EXPECT_NEAR(dot(3), m.bu[7], 1e-14);
    for (Integer i = 1; i <= 3; ++i) EXPECT_NEAR(m.ax[i - 1], dot(i), 1e-15);
    double ss = 0.0;
    for (const double v : m.x) ss += v * v;
    EXPECT_NEAR(m.xnorm, std::sqrt(ss), 1e-15);
    EXPECT_LE(m.errmax, 1e-14);
    EXPECT_GE(m.jmax, 1);
    EXPECT_LE(m.jmax, 2);
}

TEST(MoveOntoWorkingSet, WithoutGeneralConstraintsOnlyTheBounds) {
    Engine e(5, 2, 62);
    ASSERT_EQ(e.add_bound(5), 0);
    e.state[4] = 1;
    Move m = move_case(e);
    m.run(e);
    EXPECT_EQ(m.inform, 0);
    EXPECT_EQ(m.jmax, 1);
    EXPECT_EQ(m.errmax, 0.0);
    EXPECT_EQ(m.x, (std::vector<double>{0.3, -0.2, 0.9, 0.4, m.bl[4]}));
    for (Integer i = 1; i <= 2; ++i) {
        double sum = 0.0;
        for (Integer j = 1; j <= 5; ++j) sum += e.A(i, j) * m.x[j - 1];
        EXPECT_NEAR(m.ax[i - 1], sum, 1e-15);
    }
}

TEST(MoveOntoWorkingSet, ZeroOnTheDiagonalOfTLeavesXAndReports) {
    Engine e(5, 3, 63);
    ASSERT_EQ(e.add_general(1, 1e8), 0);
    ASSERT_EQ(e.add_general(2, 1e8), 0);
    e.RT(1, e.nz + 1) = 0.0;
    Move m = move_case(e);
    const std::vector<double> x0 = m.x;
    m.run(e);
    EXPECT_EQ(m.x, x0);
    EXPECT_EQ(m.inform, 1);
    EXPECT_GT(m.errmax, 1e-3);
}

// ---- traces of the working-set operations ----

std::string read_trace() {
    std::ifstream in("ZorDebug_file", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(WorkingSetTraces, AdditionsAndRejections) {
    const zor::test::WorkInTempDir dir("zor_working_set");
    debug_ctl dbg{};
    dbg.set_trace = TRUE;
    dbg.set_levels[0] = 1;
    Engine e(3, 2, 71);
    e.a = {0.0, 0.0, 1.0, 0.0, 0.0, 2.0};  // row 2 depends on row 1
    e.tq.asize = 2.0;
    Integer inform = -1;
    const auto add = [&](Integer i) {
        e04nfr(&e.unitq, FALSE, &inform, 0, i, 3 + i, &e.tfirst, e.nactiv, e.nz, e.nfree, e.nrz,
               e.ngq, e.n, e.n, e.n, e.n, e.n, e.kx.data(), 1e8, &e.rzz, e.a.data(), e.rt.data(),
               e.rt.data(), e.gq.data(), e.gq.data(), e.q.data(), e.wrk.data(), e.c.data(),
               e.s.data(), &e.tq, &dbg, nullptr);
    };
    add(1);
    ASSERT_EQ(inform, 0);
    e.kactiv[0] = 1;
    e.nactiv = 1;
    e.nz = 2;
    add(2);
    ASSERT_EQ(inform, 1);
    Integer tf = e.tfirst;
    e04nfr(&e.unitq, FALSE, &inform, 1, 0, 1, &tf, e.nactiv, e.nz, e.nfree, e.nrz, e.ngq,
           e.n, e.n, e.n, e.n, e.n, e.kx.data(), 1e8, &e.rzz, e.a.data(), e.rt.data(), e.rt.data(),
           e.gq.data(), e.gq.data(), e.q.data(), e.wrk.data(), e.c.data(), e.s.data(), &e.tq, &dbg,
           nullptr);
    EXPECT_EQ(read_trace(),
              "\ne04nfr:\n  General constraint added\n"
              "  nactiv = 0  nrz = 0  nz = 3  nfree = 3  iadd = 1  jadd = 4  unitq = TRUE\n"
              "\ne04nfr:\n  General constraint added\n"
              "  nactiv = 1  nrz = 0  nz = 2  nfree = 3  iadd = 2  jadd = 5  unitq = FALSE\n"
              "e04nfr:\n  Dependent constraint rejected.\n"
              "  asize = 2.00e+00  dtmax = 1.00e+00  dtmin = 1.00e+00  dtnew = 0.00e+00\n"
              "\ne04nfr:\n  Simple bound added\n"
              "  nactiv = 1  nrz = 0  nz = 2  nfree = 3  ifix = 1  jadd = 1  unitq = FALSE\n");
    EXPECT_EQ(inform, 0);
    std::remove("ZorDebug_file");

    // The bulk addition: the dependent row of an empty working set and of
    // a working set with one row.
    Engine b(3, 3, 72);
    b.a = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0};
    b.tq.asize = 2.0;
    b.kactiv = {1, 2, 3};
    b.state = {0, 0, 0, 1, 1, 1};
    Integer nartif = 0, nrejtd = 0;
    b.tfirst = 4;
    std::vector<double> rt(4 * 3, 0.0);
    e04nfq(&b.unitq, FALSE, 1, 3, &b.tfirst, &b.nactiv, &nartif, &b.nz, &b.nfree, &nrejtd, b.ngq,
           b.n, b.n, b.n, b.n, b.state.data(), b.kactiv.data(), b.kx.data(), b.a.data(), rt.data(),
           b.gq.data(), b.gq.data(), b.q.data(), b.wrk.data(), b.c.data(), b.s.data(), &b.tq, &dbg,
           nullptr);
    EXPECT_EQ(nrejtd, 2);
    EXPECT_EQ(b.kactiv, (std::vector<Integer>{2, -1, -3}));
    EXPECT_EQ(read_trace(),
              "\ne04nfq:\n Constraint added\n   *nactiv = 0  *nz = 3  *nfree = 3\niadd = 1  jadd = 4\n"
              "\ne04nfq:\n  Dependent constraint rejected.\n  asize =  2.00e+00  dtnew =  0.00e+00\n"
              "\ne04nfq:\n Constraint added\n   *nactiv = 0  *nz = 3  *nfree = 3\niadd = 2  jadd = 5\n"
              "\ne04nfq:\n Constraint added\n   *nactiv = 1  *nz = 2  *nfree = 3\niadd = 3  jadd = 6\n"
              "\ne04nfq:\n  Dependent constraint rejected.\n  asize =  2.00e+00  dtmax =  1.00e+00"
              "  dtmin =  1.00e+00  dtnew =  0.00e+00\n");
}

// ---- multipliers ----

struct Scan {
    Integer nopt = -1, jsmlst = -1, ksmlst = -1, jtiny = -1, jbigst = -1, kbigst = -1;
    double min_lm = -1.0, smllst, tinyst, biggst, bigmult = -1.0;
    std::vector<double> mult, anorm, weights;
    void run(Engine &e, double tolm, Integer numinf, Integer jinf, const debug_ctl *dbg = nullptr) {
        e04mfm(e.n, e.n, e.n, e.nactiv, e.nfree, e.nz, e.state.data(), e.kactiv.data(), e.kx.data(),
               tolm, &nopt, numinf, &min_lm, &smllst, &jsmlst, &ksmlst, &tinyst, &jtiny, jinf,
               &bigmult, &biggst, &jbigst, &kbigst, e.a.data(), anorm.data(), e.gq.data(),
               mult.data(), e.rt.data(), weights.data(), dbg);
    }
};

// A working set of rows 1 and 2 and bounds on x4 and x1, and a gradient
// that is exactly 2 a1 - 3 a2 - 0.5 e1 + 1.5 e4.
Engine stationary_case() {
    Engine e(5, 3, 81);
    for (Integer j = 1; j <= 5; ++j)
        e.g[j - 1] = 2.0 * e.A(1, j) - 3.0 * e.A(2, j) + (j == 1 ? -0.5 : 0.0) + (j == 4 ? 1.5 : 0.0);
    for (Integer j = 0; j < 5; ++j) e.gq[j] = e.g[j];
    EXPECT_EQ(e.add_general(1, 1e8), 0);
    EXPECT_EQ(e.add_general(2, 1e8), 0);
    EXPECT_EQ(e.add_bound(4), 0);
    EXPECT_EQ(e.add_bound(1), 0);
    return e;
}

TEST(MultiplierScan, MultipliersOfAStationaryPoint) {
    Engine e = stationary_case();
    EXPECT_LT(e.defect(), kTol);
    Scan sc;
    sc.mult.assign(5, 0.0);
    sc.anorm = {e.row_norm(1), e.row_norm(2), e.row_norm(3)};
    sc.weights.assign(8, 1.0);
    sc.smllst = -1e-8;
    sc.tinyst = 1e10;
    sc.biggst = -1e10;
    e.state = {1, 0, 0, 4, 0, 1, 2, 0};
    sc.run(e, -1e-8, 0, 0);
    // Rows of T (constraint 2, then 1), then the fixed variables in kx order.
    EXPECT_EQ(e.kx[3], 1);
    EXPECT_EQ(e.kx[4], 4);
    const std::vector<double> want{-3.0, 2.0, -0.5, 1.5};
    for (Integer k = 0; k < 4; ++k) EXPECT_NEAR(sc.mult[k], want[k], 1e-13) << k;
    // Signed: row 2 at its upper bound +3, row 1 +2, x1 -0.5, x4 (status 4) -1.5.
    EXPECT_EQ(sc.nopt, 2);
    EXPECT_EQ(sc.jsmlst, 4);
    EXPECT_EQ(sc.ksmlst, 4);
    EXPECT_NEAR(sc.min_lm, 1.5, 1e-13);
    EXPECT_NEAR(sc.smllst, -1.5, 1e-13);
    const bool first_smaller = 3.0 * sc.anorm[1] < 2.0 * sc.anorm[0];
    EXPECT_EQ(sc.jtiny, first_smaller ? 7 : 6);
    EXPECT_EQ(sc.jbigst, 7);
    EXPECT_EQ(sc.kbigst, 1);
    EXPECT_NEAR(sc.bigmult, -3.0, 1e-13);
    EXPECT_NEAR(sc.biggst, 3.0, 1e-13);
    // jinf keeps constraints up to it out of the largest; infeasible points
    // count nothing in nopt; weights divide.
    sc.smllst = -1e-8;
    sc.tinyst = 1e10;
    sc.biggst = -1e10;
    sc.weights[5] = 0.5;
    sc.run(e, -1e-8, 2, 0);
    EXPECT_EQ(sc.nopt, 0);
    EXPECT_EQ(sc.jsmlst, 4);
    EXPECT_EQ(sc.jbigst, 6);
    EXPECT_EQ(sc.kbigst, 2);
    EXPECT_NEAR(sc.biggst, 4.0, 1e-13);
    sc.biggst = -1e10;
    sc.run(e, -1e-8, 2, 6);  // row 1 (constraint 6) is not above jinf
    EXPECT_EQ(sc.jbigst, 7);
    EXPECT_NEAR(sc.biggst, 3.0, 1e-13);
    sc.weights[5] = 1.0;
    // Equalities are neither deletion candidates nor tiny.
    e.state = {3, 0, 0, 3, 0, 3, 3, 0};
    sc.smllst = -1e-8;
    sc.tinyst = 1e10;
    sc.biggst = -1e10;
    sc.run(e, -1e-8, 0, 0);
    EXPECT_EQ(sc.jsmlst, 0);
    EXPECT_EQ(sc.jtiny, 0);
    EXPECT_EQ(sc.nopt, 0);
    EXPECT_EQ(sc.jbigst, 7);  // |multiplier| 3 is the largest
}

TEST(MultiplierScan, DirectionsOutsideTheReducedHessian) {
    std::vector<double> gq{9.0, -0.5, 1e-9, 0.25, 7.0};
    Integer nopt = 1, jsmlst = 0, jtiny = 0;
    double min_lm = 0.0, smllst = -1e-8, tinyst = 1e-8;
    e04mfl(1, 4, -1e-8, &nopt, 0, &min_lm, &smllst, &jsmlst, &tinyst, &jtiny, gq.data(), nullptr);
    EXPECT_EQ(nopt, 3);
    EXPECT_EQ(jsmlst, -2);
    EXPECT_EQ(min_lm, -0.5);
    EXPECT_EQ(smllst, -0.5);
    EXPECT_EQ(jtiny, -3);
    EXPECT_EQ(tinyst, -1e-9);
    // Feasibility not reached: no count.
    nopt = 0;
    e04mfl(1, 4, -1e-8, &nopt, 3, &min_lm, &smllst, &jsmlst, &tinyst, &jtiny, gq.data(), nullptr);
    EXPECT_EQ(nopt, 0);
}

TEST(MultiplierScan, Traces) {
    const zor::test::WorkInTempDir dir("zor_multipliers");
    debug_ctl dbg{};
    dbg.iter_trace = TRUE;
    dbg.iter_levels[0] = 1;
    Engine e(2, 0, 91);
    e.gq = {0.5, -0.25, 0.0, 0.0};
    Scan sc;
    sc.mult.assign(2, 0.0);
    sc.weights.assign(2, 1.0);
    sc.smllst = -1e-8;
    sc.tinyst = 1e10;
    sc.biggst = -1e10;
    e.nz = 0;  // both variables fixed, in kx order
    e.nfree = 0;
    e.state = {1, 2};
    sc.run(e, -1e-8, 0, 0, &dbg);
    EXPECT_EQ(sc.jtiny, 2);
    EXPECT_EQ(sc.jbigst, 1);
    std::vector<double> gq{0.0, -3.0};
    Integer nopt = 0, jsmlst = 0, jtiny = 0;
    double min_lm = 0.0, smllst = -1e-8, tinyst = 1.0;
    debug_ctl set{};
    set.set_trace = TRUE;
    set.set_levels[0] = 1;
    e04mfl(0, 2, -1e-8, &nopt, 0, &min_lm, &smllst, &jsmlst, &tinyst, &jtiny, gq.data(), &set);
    EXPECT_EQ(read_trace(),
              "\n e04mfm:\n   jsmlst = 0  smllst =   -1.00e-08     ksmlst (scaled) = 0\n"
              "   jbigst = 1  biggst =    5.00e-01     kbigst (scaled) = 1\n"
              "   jtiny = 2   tinyst =    2.50e-01\n\n"
              "\n e04mfl:\n   jsmlst = -2   smllst = -3.00e+00\n");
}

}  // namespace
