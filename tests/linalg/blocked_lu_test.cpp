// Blocked LU and Cholesky factorisations, their solve, the tuning table and
// the solver f04aac. Solutions and Cholesky factors are compared with the
// table of tests/data/blocked_lu_reference.py; the blocked paths with the
// unblocked factors; pivots only between our own paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "blocked_lu_support.h"
#include "factor_fixtures.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane.h"

namespace {

using blocked_test::BlockSize;
using blocked_test::Real;
using factor_test::Outcome;

TEST(TuningTable, ReadsByNameAndIspec) {
    struct Case {
        Integer ispec;
        const char *name;
        Integer want;
    };
    const Case cases[] = {
        {1, "f07adg", 1}, {1, "adg", 1},      {1, "ad", 1},      {2, "aj", 1},
        {2, "f07adg", 0}, {3, "f07md", 0},    {1, "f07tw", 1},   {2, "f07nr", 1},
        {4, "f07adg", -1}, {0, "f07adg", -1}, {1, "f07bj", -2},  {1, "f07xx", -2},
        {1, "F07ADG", -2},  // upper case belongs to the copies' table
        // Names too short to hold a key, and no name at all.
        {1, "f07", -2},   {1, "f07a", -2},    {1, "a", -2},      {1, "", -2},
        {1, nullptr, -2},
    };
    for (const Case &c : cases) {
        Integer v = 99;
        f07zaz(c.ispec, c.name, &v, 0);
        EXPECT_EQ(v, c.want) << c.ispec << " " << (c.name ? c.name : "(null)");
    }
    // Indices: second + 1 + 4 * first, lower case only.
    EXPECT_EQ(f07zay("f07adg"), 1);
    EXPECT_EQ(f07zay("adg"), 1);
    EXPECT_EQ(f07zay("f07bj"), 6);
    EXPECT_EQ(f07zay("f07tw"), 28);
    EXPECT_EQ(f07zay("f07ADG"), 0);
    EXPECT_EQ(f07zay("f07"), 0);
    EXPECT_EQ(f07zay(nullptr), 0);
}

TEST(TuningTable, SetValuesStayAndOnlyReadableSlotsChange) {
    Integer v = 0;
    {
        BlockSize nb(f07zaz, "f07adg", 48);
        f07zaz(1, "adg", &v, 0);
        EXPECT_EQ(v, 48);
        Integer other = 0;
        f07zaz(1, "f07fdc", &other, 0);
        EXPECT_EQ(other, 1);
        f07za1(1, "F07ADG", &other, 0);
        EXPECT_EQ(other, 1);  // the copies' table is another table
    }
    f07zaz(1, "f07adg", &v, 0);
    EXPECT_EQ(v, 1);
    // Setting a slot with no values or an ispec out of range changes nothing.
    v = 7;
    f07zaz(1, "f07bj", &v, 1);
    EXPECT_EQ(v, -2);
    v = 7;
    f07zaz(5, "f07ad", &v, 1);
    EXPECT_EQ(v, -1);
}

// Factors a copy of a (m x n) with the given block size.
struct Lu {
    Real a, piv;
    Integer info = -99;
};
Lu factor(const Real &a, int m, int n, Integer nb) {
    BlockSize guard(f07zaz, "f07adg", nb);
    Lu f{a, Real(static_cast<std::size_t>(m), -1.0)};
    f07adg(m, n, f.a.data(), n, f.piv.data(), &f.info);
    return f;
}

TEST(BlockedLu, BlockedPathGivesTheUnblockedFactors) {
    struct Case {
        int m, n, nb;
    };
    // Square with four panels (32, 32, 32, 4), one panel wider than the
    // matrix, tall and wide shapes.
    const Case cases[] = {{100, 100, 32}, {100, 100, 64}, {40, 40, 64}, {130, 100, 16},
                          {60, 90, 16},   {57, 57, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n) + " nb " + std::to_string(c.nb));
        const Real a = blocked_test::general(c.m, c.n, c.m + c.n);
        const Lu plain = factor(a, c.m, c.n, 1);
        const Lu blocked = factor(a, c.m, c.n, c.nb);
        ASSERT_EQ(plain.info, 0);
        ASSERT_EQ(blocked.info, 0);
        EXPECT_EQ(blocked.piv, plain.piv);  // whole numbers and, for m > n, the same scales
        EXPECT_LT(blocked_test::rel_diff(blocked.a, plain.a), 1e-13);
        EXPECT_LT(blocked_test::lu_residual(a, blocked.a, blocked.piv, c.m, c.n), 1e-14);
    }
}

TEST(BlockedLu, TallMatrixKeepsTheScalesBelowThePivots) {
    // Scales 1, 1/5, 1/2; column 0 keeps row 0; in column 1 the reduced 4 and
    // 2 compete as 4/5 against 2/2, so row 2 is chosen and the scale of row 1
    // (which ends in position 2) stays in piv[2].
    const Real a = {1, 0, 3, 4, 0, 2};
    for (Integer nb : {1, 2}) {
        const Lu f = factor(a, 3, 2, nb);
        ASSERT_EQ(f.info, 0);
        EXPECT_EQ(f.piv[0], 1.0);
        EXPECT_EQ(f.piv[1], 3.0);
        EXPECT_EQ(f.piv[2], 1.0 / std::sqrt(25.0));
        EXPECT_EQ(f.a, (Real{1, 0, 0, 2, 3, 4}));
    }
}

TEST(BlockedLu, FailuresGiveTheRowOrColumnOnBothPaths) {
    // A zero row is found before any factorisation.
    Real a = blocked_test::general(5, 5, 3);
    for (int j = 0; j < 5; ++j) a[3 * 5 + j] = 0.0;
    EXPECT_EQ(factor(a, 5, 5, 1).info, 4);
    // Column 20 a copy of column 3: the pivot of global column 20 vanishes,
    // inside the second panel of 16.
    a = blocked_test::general(40, 40, 5);
    for (int i = 0; i < 40; ++i) a[i * 40 + 20] = a[i * 40 + 3];
    const Lu plain = factor(a, 40, 40, 1);
    const Lu blocked = factor(a, 40, 40, 16);
    EXPECT_EQ(plain.info, 21);
    EXPECT_EQ(blocked.info, 21);
    // The pivots before the failing column agree, and the row chosen at it
    // (among rounding residues, so not the same on both paths) is recorded
    // as a global row number though the step stopped.
    EXPECT_EQ(Real(blocked.piv.begin(), blocked.piv.begin() + 20), Real(plain.piv.begin(), plain.piv.begin() + 20));
    for (const Lu *f : {&plain, &blocked}) {
        EXPECT_GE(f->piv[20], 21.0);
        EXPECT_LE(f->piv[20], 40.0);
        EXPECT_EQ(f->piv[20], std::floor(f->piv[20]));
    }
}

TEST(BlockedLu, RowsWhoseSquaresOverflowKeepTheirScale) {
    // diag(1e200, 1): the plain sum of squares of row 0 is +Inf.
    Lu f = factor({1e200, 0, 0, 1}, 2, 2, 1);
    EXPECT_EQ(f.info, 0);
    Real b = {2e200, 3};
    f07aeg(Zor_NoTrans, 2, 1, f.a.data(), 2, f.piv.data(), b.data(), 1, &f.info);
    EXPECT_EQ(f.info, 0);
    EXPECT_EQ(b, (Real{2, 3}));
    // Three rows between 2^500 and 2^700 against the reference solution.
    Real a = blocked_test::general(6, 6, 9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) a[i * 6 + j] *= std::ldexp(1.0, 700 - 100 * i);
    Real x = blocked_test::general(6, 3, 10);
    ZorError fail{};
    Real c(18);
    f04aac(a.data(), 6, x.data(), 3, 6, 3, c.data(), 3, &fail);
    EXPECT_EQ(fail.code, ZE_NOERROR);
    EXPECT_LT(blocked_test::rel_diff(c, blocked_test::ref("solvehuge6").v), 1e-12);
}

TEST(BlockedLu, SolvesMatchTheReference) {
    struct Case {
        int n;
        Integer nb;
    };
    const Case cases[] = {{3, 1}, {17, 1}, {17, 4}, {100, 1}, {100, 32}, {130, 64}, {130, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " nb " + std::to_string(c.nb));
        const Real a = blocked_test::general(c.n, c.n, c.n == 3 ? 1 : c.n == 17 ? 2 : c.n == 100 ? 3 : 4);
        const Real b = blocked_test::general(c.n, 3, (c.n == 3 ? 1 : c.n == 17 ? 2 : c.n == 100 ? 3 : 4) + 1);
        Lu f = factor(a, c.n, c.n, c.nb);
        ASSERT_EQ(f.info, 0);
        for (Zor_TransType t : {Zor_NoTrans, Zor_Trans, Zor_ConjTrans}) {
            Real x = b;
            Integer info = -1;
            f07aeg(t, c.n, 3, f.a.data(), c.n, f.piv.data(), x.data(), 3, &info);
            EXPECT_EQ(info, 0);
            const std::string name = (t == Zor_NoTrans ? "solve" : "solveT") + std::to_string(c.n);
            EXPECT_LT(blocked_test::rel_diff(x, blocked_test::ref(name).v), 1e-11) << name;
        }
        // The one-call solver, with a wider trailing dimension for c.
        BlockSize guard(f07zaz, "f07adg", c.nb);
        Real a2 = a, out(static_cast<std::size_t>(c.n) * 5, 7.0);
        ZorError fail{};
        fail.code = ZE_SINGULAR;
        f04aac(a2.data(), c.n, b.data(), 3, c.n, 3, out.data(), 5, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR);
        Real x(static_cast<std::size_t>(c.n) * 3);
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < 5; ++j) {
                if (j < 3)
                    x[i * 3 + j] = out[i * 5 + j];
                else
                    EXPECT_EQ(out[i * 5 + j], 7.0);
            }
        EXPECT_LT(blocked_test::rel_diff(x, blocked_test::ref("solve" + std::to_string(c.n)).v), 1e-11);
    }
}

TEST(BlockedLu, ArgumentStatusIsSetWithoutABox) {
    zor::test::BoxCapture boxes;
    struct Case {
        Integer want;
        std::function<Integer()> call;
    };
    const Case cases[] = {
        {-1, [] { Integer i = 0; f07adg(-1, -1, nullptr, 0, nullptr, &i); return i; }},
        {-2, [] { Integer i = 0; f07adg(2, -1, nullptr, 0, nullptr, &i); return i; }},
        {-4, [] { Integer i = 0; f07adg(2, 3, nullptr, 2, nullptr, &i); return i; }},
        {-4, [] { Integer i = 0; f07adg(0, 0, nullptr, 0, nullptr, &i); return i; }},
        {-1, [] { Integer i = 0; f07adh(-1, 2, nullptr, 2, nullptr, &i); return i; }},
        {-2, [] { Integer i = 0; f07adh(2, -1, nullptr, 0, nullptr, &i); return i; }},
        {-4, [] { Integer i = 0; f07adh(2, 3, nullptr, 2, nullptr, &i); return i; }},
        {-1, [] { Integer i = 0; f07aeg(3, -1, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {-2, [] { Integer i = 0; f07aeg(0, -1, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {-3, [] { Integer i = 0; f07aeg(1, 2, -1, nullptr, 0, nullptr, nullptr, 0, &i); return i; }},
        {-5, [] { Integer i = 0; f07aeg(2, 3, 2, nullptr, 2, nullptr, nullptr, 0, &i); return i; }},
        {-8, [] { Integer i = 0; f07aeg(0, 3, 2, nullptr, 3, nullptr, nullptr, 1, &i); return i; }},
        // Nothing to do: no array is touched.
        {0, [] { Integer i = 5; f07aeg(0, 0, 2, nullptr, 1, nullptr, nullptr, 2, &i); return i; }},
        {0, [] { Integer i = 5; f07aeg(0, 3, 0, nullptr, 3, nullptr, nullptr, 1, &i); return i; }},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(cases[k].call(), cases[k].want) << k;
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(BlockedLu, InterchangesForwardAndBackUndoEachOther) {
    const Real piv = {3, 3, 4, 4};  // rows 0<->2, 1<->2, 2<->3, then none
    Real rows = {0, 1, 2, 3};
    f07adj(1, rows.data(), 1, 1, 4, piv.data(), 1);
    EXPECT_EQ(rows, (Real{2, 0, 3, 1}));
    f07adj(1, rows.data(), 1, 1, 4, piv.data(), -1);
    EXPECT_EQ(rows, (Real{0, 1, 2, 3}));
    f07adj(1, rows.data(), 1, 1, 4, piv.data(), 0);  // nothing
    f07adj(1, rows.data(), 1, 2, 2, piv.data(), 1);  // row 1 only: 1<->2
    EXPECT_EQ(rows, (Real{0, 2, 1, 3}));
}

// ---- Cholesky ----

struct Chol {
    Real a;
    Integer info = -99;
};
Chol cholesky(Real a, Zor_UploType uplo, int n, Integer nb) {
    BlockSize guard(f07zaz, "f07fdc", nb);
    Chol c{std::move(a)};
    f07fdc(uplo, n, c.a.data(), n, &c.info);
    return c;
}

TEST(BlockedCholesky, ScratchFailureInAFreshThreadNeverEndsTheProcess) {
    // The first, second or third scratch request of a thread made to fail:
    // the per-thread block must not register its release at thread exit in
    // a way that can end the process. The blocked Cholesky and the blocked
    // LU under f04aac give the results of a call without the failure, or
    // (f04aac) report the failure.
    const int n = 40;
    const Real spd = blocked_test::spd(n, 3);
    const Chol want = cholesky(spd, Zor_Lower, n, 16);
    ASSERT_EQ(want.info, 0);
    const Real a = blocked_test::general(n, n, 5), b = blocked_test::general(n, 2, 6);
    Real c_want(static_cast<std::size_t>(n) * 2);
    {
        BlockSize guard(f07zaz, "f07adg", 16);
        Real lu = a;
        ZorError e{};
        f04aac(lu.data(), n, b.data(), 2, n, 2, c_want.data(), 2, &e);
        ASSERT_EQ(e.code, ZE_NOERROR);
    }
    for (long k : {1L, 2L, 3L}) {
        Chol got;
        std::thread([&] {
            zor::test::AllocationFailure arm(k);
            got = cholesky(spd, Zor_Lower, n, 16);
        }).join();
        EXPECT_EQ(got.info, 0) << k;
        EXPECT_EQ(got.a, want.a) << k;
        Real c(c_want.size(), -7.0);
        ZorError e{};
        std::thread([&] {
            BlockSize guard(f07zaz, "f07adg", 16);
            zor::test::AllocationFailure arm(k);
            Real lu = a;
            f04aac(lu.data(), n, b.data(), 2, n, 2, c.data(), 2, &e);
        }).join();
        if (e.code == ZE_NOERROR)
            EXPECT_EQ(c, c_want) << k;
        else
            EXPECT_EQ(e.code, ZE_ALLOC_FAIL) << k;
    }
}

TEST(BlockedCholesky, SmallExamplesAreExact) {
    for (Integer nb : {1, 2}) {
        Chol l = cholesky({4, 2, 2, 5}, Zor_Lower, 2, nb);
        EXPECT_EQ(l.info, 0);
        EXPECT_EQ(l.a, (Real{2, 2, 1, 2}));  // the upper element is not touched
        Chol u = cholesky({4, 2, 2, 5}, Zor_Upper, 2, nb);
        EXPECT_EQ(u.a, (Real{2, 1, 2, 2}));
        Chol bad = cholesky({4, 2, 2, 0}, Zor_Lower, 2, nb);
        EXPECT_EQ(bad.info, 2);
        EXPECT_EQ(bad.a[3], -1.0);
    }
}

TEST(BlockedCholesky, FactorsMatchTheReferenceOnBothPathsAndTriangles) {
    struct Case {
        int n, seed;
        Integer nb;
    };
    const Case cases[] = {{5, 11, 1}, {5, 11, 2}, {60, 12, 1}, {60, 12, 16}, {100, 13, 32}, {100, 13, 64}};
    for (const Case &c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " nb " + std::to_string(c.nb));
        const Real &want = blocked_test::ref("chol" + std::to_string(c.n)).v;
        Real a = blocked_test::spd(c.n, c.seed);
        // Poison the triangle that must not be read.
        Real lower_in = a, upper_in = a;
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) {
                if (j > i) lower_in[i * c.n + j] = NAN;
                if (j < i) upper_in[i * c.n + j] = NAN;
            }
        const Chol l = cholesky(lower_in, Zor_Lower, c.n, c.nb);
        const Chol u = cholesky(upper_in, Zor_Upper, c.n, c.nb);
        ASSERT_EQ(l.info, 0);
        ASSERT_EQ(u.info, 0);
        Real lf(want.size()), uf(want.size());
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) {
                lf[i * c.n + j] = j <= i ? l.a[i * c.n + j] : 0.0;
                uf[j * c.n + i] = j <= i ? u.a[j * c.n + i] : 0.0;
                if (j > i) {
                    EXPECT_TRUE(std::isnan(l.a[i * c.n + j]));
                    EXPECT_TRUE(std::isnan(u.a[j * c.n + i]));
                }
            }
        EXPECT_LT(blocked_test::rel_diff(lf, want), 1e-14);
        EXPECT_LT(blocked_test::rel_diff(blocked_test::transpose(uf, c.n, c.n), want), 1e-14);
    }
}

TEST(BlockedCholesky, FailingMinorIsGlobalOnTheBlockedPath) {
    // A negative diagonal element at 45 makes minor 46 the first that fails.
    Real a = blocked_test::spd(60, 12);
    a[45 * 60 + 45] = -1.0;
    for (Zor_UploType uplo : {Zor_Lower, Zor_Upper}) {
        const Chol plain = cholesky(a, uplo, 60, 1);
        const Chol blocked = cholesky(a, uplo, 60, 16);
        EXPECT_EQ(plain.info, 46);
        EXPECT_EQ(blocked.info, 46);
        EXPECT_LT(plain.a[45 * 60 + 45], 0.0);
        EXPECT_NEAR(blocked.a[45 * 60 + 45], plain.a[45 * 60 + 45], 1e-9 * 60);
    }
}

TEST(BlockedCholesky, ArgumentErrorsAreReportedByPosition) {
    zor::test::BoxCapture boxes;
    struct Case {
        const char *name;
        Integer want;
        std::function<Integer()> call;
    };
    const Case cases[] = {
        {"f07fdc", -1, [] { Integer i = 0; f07fdc(2, -1, nullptr, 0, &i); return i; }},
        {"f07fdc", -2, [] { Integer i = 0; f07fdc(Zor_Lower, -1, nullptr, 0, &i); return i; }},
        {"f07fdc", -4, [] { Integer i = 0; f07fdc(Zor_Upper, 3, nullptr, 2, &i); return i; }},
        {"f07fdc", -4, [] { Integer i = 0; f07fdc(Zor_Upper, 0, nullptr, 0, &i); return i; }},
        {"f07fdz", -1, [] { Integer i = 0; f07fdz(-1, 2, nullptr, 2, &i); return i; }},
        {"f07fdz", -2, [] { Integer i = 0; f07fdz(Zor_Lower, -3, nullptr, 1, &i); return i; }},
        {"f07fdz", -4, [] { Integer i = 0; f07fdz(Zor_Lower, 3, nullptr, 1, &i); return i; }},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(c.call(), c.want) << c.name;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].text, blocked_test::bad_param_box(c.name, -c.want));
    }
    boxes.clear();
    Integer info = 5;
    f07fdc(Zor_Lower, 0, nullptr, 1, &info);  // nothing to factorise
    EXPECT_EQ(info, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- f04aac ----

TEST(BlockedSolver, ThreeByThreeWithOneColumn) {
    Real a = {2, 1, 1, 4, -6, 0, -2, 7, 2};
    const Real b = {5, -2, 9};
    Real c(3, 0.0);
    zor::test::Recorder rec;
    f04aac(a.data(), 3, b.data(), 1, 3, 1, c.data(), 1, rec.fail());
    EXPECT_TRUE(rec.calls().empty());  // success is not reported
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], (Real{1, 1, 2})[i], 1e-15);
}

TEST(BlockedSolver, FailuresAreReportedAndCHoldsB) {
    using factor_test::kSingular;
    const Real b = {1, 2};
    // Singular: c holds B.
    Real a = {1, 2, 2, 4}, c(2, 0.0);
    Outcome o = factor_test::run([&](ZorError *f) { f04aac(a.data(), 2, b.data(), 1, 2, 1, c.data(), 1, f); });
    factor_test::expect_report(o, ZE_SINGULAR, kSingular, "f04aac");
    EXPECT_EQ(c, b);
    // A zero row.
    a = {1, 2, 0, 0};
    o = factor_test::run([&](ZorError *f) { f04aac(a.data(), 2, b.data(), 1, 2, 1, c.data(), 1, f); });
    factor_test::expect_report(o, ZE_SINGULAR, kSingular, "f04aac");
    // n = 0 with tda = 0 is refused by the factorisation.
    o = factor_test::run([&](ZorError *f) { f04aac(nullptr, 0, nullptr, 1, 0, 1, nullptr, 1, f); });
    factor_test::expect_report(o, ZE_SINGULAR, kSingular, "f04aac");
    // n = 0 with tda = 1 and m = 0 solve nothing and report nothing.
    o = factor_test::run([&](ZorError *f) { f04aac(nullptr, 1, nullptr, 1, 0, 1, nullptr, 1, f); });
    EXPECT_EQ(o.calls, 0);
    a = {2, 0, 0, 2};
    {
        zor::test::Recorder rec;
        f04aac(a.data(), 2, nullptr, 0, 2, 0, nullptr, 0, rec.fail());
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
    // The pivot vector not obtained.
    a = {2, 0, 0, 2};
    {
        zor::test::AllocationFailure fail_next(1);
        o = factor_test::run([&](ZorError *f) { f04aac(a.data(), 2, b.data(), 1, 2, 1, c.data(), 1, f); });
    }
    factor_test::expect_report(o, ZE_ALLOC_FAIL, factor_test::kAllocFail, "f04aac");
    EXPECT_EQ(a, (Real{2, 0, 0, 2}));
}

TEST(BlockedSolver, ArgumentChecksInOrder) {
    const Outcome o = factor_test::run([](ZorError *f) { f04aac(nullptr, 1, nullptr, 1, 1, -1, nullptr, 1, f); });
    factor_test::expect_report(o, ZE_INT_ARG_LT,
                               "ZE_INT_ARG_LT:\n  On entry, m must not be less than 0: m = -1.", "f04aac");
    const Outcome tdc = factor_test::run([](ZorError *f) { f04aac(nullptr, 3, nullptr, 2, 3, 2, nullptr, 1, f); });
    factor_test::expect_report(tdc, ZE_2_INT_ARG_LT, factor_test::two_int_lt("tdc", 1, "m", 2), "f04aac");
    using zor::test::BadArgs;
    // m, n, tda, tdb, tdc.
    zor::test::expect_record_check_order({
        {"f04aac", 5, [](BadArgs b, ZorError *f) {
             f04aac(nullptr, b[2] ? -9 : 4, nullptr, b[3] ? -9 : 4, b[1] ? -1 : 3, b[0] ? -1 : 2, nullptr,
                    b[4] ? -9 : 4, f);
         }},
    });
}

}  // namespace
