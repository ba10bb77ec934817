// The building blocks of the nonlinear least-squares iteration.
//
// The decomposition is checked on Jacobians built from known orthogonal
// factors (Householder reflections) and singular values, so the exact
// answer is known in closed form; the grade rules on small tables worked
// out by hand; the augmented system against a direct dense solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "optim/lsq/lsq_blocks.h"
#include "support/capture.h"
#include "zorvane/e04.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// Householder reflection I - 2 h h^T / (h.h) as a dense k x k matrix.
Vec reflection(const Vec &h) {
    const auto k = h.size();
    // The vector h must not be zero, since hh divides each term below. The matrix that results is
    // symmetric and orthogonal, so it is its own inverse.
    double hh = 0.0;
    for (double e : h) hh += e * e;
    Vec q(k * k);
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < k; ++j) q[i * k + j] = (i == j ? 1.0 : 0.0) - 2.0 * h[i] * h[j] / hh;
    return q;
}

// J = Q1[:, :n] diag(sigma) Q2^T, m x n with trailing dimension tdj.
struct Known {
    int m, n, tdj;
    // All matrices are stored by rows: q1 is m x m, q2 is n x n, and j takes m rows of tdj
    // elements. sigma keeps the order the test gave, which need not be descending.
    Vec q1, q2, sigma, j;
};

// Needs m >= n, because the sum below takes the first n columns of the m x m matrix q1.
Known make_known(int m, int n, int tdj, const Vec &sigma) {
    Known k{m, n, tdj, {}, {}, sigma, {}};
    Vec h1(m), h2(n);
    // The first elements, 1.0 here and 0.8 in h2, are non-zero for any size, so neither reflection
    // divides by zero. With n = 1 the second one is the 1 x 1 matrix 1 - 2 * 0.64 / 0.64 = -1.
    for (int i = 0; i < m; ++i) h1[i] = 1.0 + 0.37 * i - 0.05 * i * i;
    for (int i = 0; i < n; ++i) h2[i] = 0.8 - 0.61 * i + 0.1 * i * i;
    k.q1 = reflection(h1);
    k.q2 = reflection(h2);
    // Columns n to tdj - 1 keep -99, so a routine that took padding for data would give visibly
    // wrong singular values.
    k.j.assign(static_cast<std::size_t>(m) * tdj, -99.0);
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < n; ++c) {
            double sum = 0.0;
            // Column l of Q1 is scaled by sigma[l] and multiplied by element (c, l) of Q2, which
            // is element (l, c) of the transpose.
            for (int l = 0; l < n; ++l) sum += k.q1[i * m + l] * sigma[l] * k.q2[c * n + l];
            k.j[i * tdj + c] = sum;
        }
    return k;
}

struct Decomp {
    Vec s, v, u, w;
    int tdv;
    // The start value -1 is neither success nor an error code the tests expect, so a routine that
    // forgot to set ifail would be noticed.
    Integer ifail = -1;
};

Decomp decompose(const Known &k, const Vec &f, int tdv) {
    Decomp d;
    d.tdv = tdv;
    // The outputs start from values of their own, so an element left unwritten shows up in the
    // checks. The fill of v is also what the padding check at the end of MatchesKnownFactors looks
    // for.
    d.s.assign(k.n, -1.0);
    d.v.assign(static_cast<std::size_t>(k.n) * tdv, -7.0);
    d.u.assign(k.m, -5.0);
    // The work array takes n * m + n elements, 18 for the 5 x 3 problem. The tests of e04gdy use
    // the same size.
    d.w.assign(static_cast<std::size_t>(k.n) * k.m + k.n, 0.0);
    e04gdx(&d.ifail, k.m, k.n, k.j.data(), k.tdj, d.v.data(), tdv, f.data(), d.s.data(), 1,
           d.u.data(), d.w.data());
    return d;
}

Vec residuals(int m) {
    Vec f(m);
    for (int i = 0; i < m; ++i) f[i] = std::sin(1.0 + 2.3 * i);
    return f;
}

TEST(LsqDecomposition, MatchesKnownFactors) {
    struct Case { int m, n, tdj, tdv; Vec sigma; };
    const Case cases[] = {
        {5, 3, 4, 5, {3.0, 1.0, 0.25}},      // unsorted order below is sorted by the routine
        {6, 4, 4, 4, {0.5, 7.0, 2.0, 1e-3}},
        {4, 4, 6, 4, {2.0, 2.0, 1.0, 0.0}},  // a tie and a zero
        {3, 1, 1, 1, {4.5}},
    };
    for (const Case &c : cases) {
        // The trace packs both sizes into one number: the 5 x 3 case shows as 53.
        SCOPED_TRACE(c.m * 10 + c.n);
        const Known k = make_known(c.m, c.n, c.tdj, c.sigma);
        const Vec jcopy = k.j;
        const Vec f = residuals(c.m);
        const Decomp d = decompose(k, f, c.tdv);
        ASSERT_EQ(d.ifail, 0);
        EXPECT_EQ(k.j, jcopy);
        Vec sorted = c.sigma;
        // Sorting through reverse iterators gives descending order, so {0.5, 7, 2, 1e-3} becomes
        // {7, 2, 0.5, 1e-3}.
        std::sort(sorted.rbegin(), sorted.rend());
        // The error of a computed singular value scales with the largest one, so the tolerance is
        // absolute. In the second case 4 * tol is 2.8e-13, for the value 1e-3 as well as for 7.
        const double tol = 1e-14 * sorted[0];
        for (int i = 0; i < c.n; ++i) EXPECT_NEAR(d.s[i], sorted[i], 4 * tol) << i;
        // Rows of v orthonormal; J v_k = s_k U_k, so s_k u_k = f . (J v_k).
        for (int a = 0; a < c.n; ++a) {
            // v is checked through its properties and not against q2: the sign of a singular
            // vector is free, and for the tied values 2 and 2 any orthonormal basis of their plane
            // is right.
            for (int b = 0; b < c.n; ++b) {
                double dot = 0.0;
                for (int l = 0; l < c.n; ++l) dot += d.v[a * c.tdv + l] * d.v[b * c.tdv + l];
                EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-14);
            }
            Vec jv(c.m, 0.0);
            double fjv = 0.0, jv_sq = 0.0;
            for (int i = 0; i < c.m; ++i) {
                for (int l = 0; l < c.n; ++l) jv[i] += k.j[i * c.tdj + l] * d.v[a * c.tdv + l];
                fjv += f[i] * jv[i];
                jv_sq += jv[i] * jv[i];
            }
            EXPECT_NEAR(std::sqrt(jv_sq), d.s[a], 4 * tol);
            // Comparing the product s * u avoids a division, so the case with a zero singular
            // value needs no branch. Flipping the sign of a vector changes u[a] and J v together,
            // and the equation still holds.
            EXPECT_NEAR(d.s[a] * d.u[a], fjv, 1e-13);
        }
        // The whole of u is an orthogonal image of f.
        double ff = 0.0, uu = 0.0;
        // The sum runs over all m elements. Those from n on carry the part of f that the columns
        // of J cannot reach, and without them the norms would not agree.
        for (int i = 0; i < c.m; ++i) {
            ff += f[i] * f[i];
            uu += d.u[i] * d.u[i];
        }
        EXPECT_NEAR(uu, ff, 1e-13);
        // Beyond the trailing dimension nothing is written.
        for (int a = 0; a < c.n; ++a)
            for (int l = c.n; l < c.tdv; ++l) EXPECT_EQ(d.v[a * c.tdv + l], -7.0);
    }
}

TEST(LsqDecomposition, AllocationFailureIsReported) {
    const Known k = make_known(5, 3, 3, {3.0, 1.0, 0.25});
    const Vec f = residuals(5);
    int failures = 0;
    // Counting on to 6 passes the three allocations, so runs in which the call succeeds are
    // covered as well as those that fail.
    for (long n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Decomp d;
        {
            zor::test::AllocationFailure fail_nth(n);
            d = decompose(k, f, 3);
        }
        EXPECT_TRUE(d.ifail == 0 || d.ifail == ZE_ALLOC_FAIL);
        if (d.ifail == ZE_ALLOC_FAIL) ++failures;
        // The step-G wrapper passes the same code on.
        Vec s(3), v(9), u(5), w(18);
        // With grade equal to n, new_j TRUE and retry FALSE, e04gdy has to compute a fresh
        // decomposition and so meets the same allocations as the direct call.
        Integer irank = -1, grade = 3, ifail = -1;
        Zor_Boolean new_j = TRUE;
        {
            zor::test::AllocationFailure fail_nth(n);
            e04gdy(5, 3, &irank, &grade, &ifail, 10.0, x02ajc(), f.data(), k.j.data(), 3,
                   s.data(), v.data(), 3, u.data(), &new_j, FALSE, w.data());
        }
        // Both calls must fail for the same n. If the wrapper allocated once more itself, n = 4
        // would fail here but not in the direct call.
        EXPECT_EQ(ifail, d.ifail == 0 ? 0 : ZE_ALLOC_FAIL);
    }
    // f01qdc, f02sxc and f02syc each allocate once.
    EXPECT_EQ(failures, 3);
}

TEST(LsqDecomposition, TransposeAndProduct) {
    Vec v = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99};
    // The transpose is done in place on the leading 3 x 3 block, and the 99s in the fourth column
    // must stay where they are.
    e04gdv(3, v.data(), 4);
    EXPECT_EQ(v, (Vec{1, 4, 7, 99, 2, 5, 8, 99, 3, 6, 9, 99}));
    Vec one = {3.5, 1.0};
    e04gdv(1, one.data(), 2);
    EXPECT_EQ(one, (Vec{3.5, 1.0}));

    const Vec a = {1, 2, 0, -1, 3, 0};
    Vec y = {10, 20};
    // The product is added to y: the rows (1, 2) and (-1, 3) times (2, -1) give 0 and -5, so {10,
    // 20} becomes {10, 15}. The temporary vector lives until the call has returned.
    e04gdr(2, 2, a.data(), 3, Vec{2, -1}.data(), y.data());
    EXPECT_EQ(y, (Vec{10 + 0, 20 + (-2 - 3)}));
}

// ---- grade rules ----

TEST(LsqGrade, DecadeRule) {
    // The expected grades follow from t, the log10 of s[grade - 1] cut towards zero, and T = 10^(t
    // + 1): the new grade is the number of leading values that reach T. Cutting towards zero
    // matters below 1, where 0.5 has log10 -0.3 and gives t = 0, not -1. A grade of 0 stays 0.
    struct Case { Vec s; Integer grade, want; };
    const Case cases[] = {
        {{5.0}, 0, 0},
        {{5.0}, 1, 0},
        {{100, 20, 0.5}, 3, 2},   // t = 0 for 0.5, so T = 10
        {{100, 5, 0.5}, 3, 1},
        {{3, 2.5, 2}, 3, 0},
        {{1000, 50, 30}, 3, 1},   // T = 100
        {{2e-3, 2e-4, 5e-5}, 3, 1},  // t = -4, T = 1e-3
        {{10, 10, 10, 10}, 4, 0},
        {{200, 150, 100, 5}, 4, 3},
        {{200, 150, 100, 5}, 2, 0},  // T = 1000 from 150
        {{1000, 150, 100, 5}, 2, 1},
    };
    for (const Case &c : cases) {
        Integer g = c.grade;
        e04gdu(c.s.data(), &g);
        EXPECT_EQ(g, c.want) << c.s[0] << " grade " << c.grade;
    }
}

TEST(LsqGrade, GapRule) {
    // The grade k minimises s[0] / s[k-1] + s[k] / s[irank-1], the spread within the two groups it
    // separates. For {100, 90, 1e-3, 9e-4} k = 2 gives about 1.11 + 1.11, while k = 1 and k = 3
    // give about 1e5.
    struct Case { Vec s; Integer irank, want; };
    const Case cases[] = {
        {{1.0}, 1, 1},
        {{3.0, 1e-9}, 2, 1},
        {{4.0, 2.0, 1.0}, 3, 1},          // tie: 1 + 2 = 2 + 1, the smaller k
        {{100, 90, 1e-3, 9e-4}, 4, 2},
        {{100, 1, 0.9, 0.8, 0.7}, 5, 1},
        {{1, 1, 1, 1, 1e-6}, 5, 4},
        {{1, 1, 1, 1, 1e-6}, 4, 1},       // irank below the length
    };
    for (const Case &c : cases) {
        Integer g = -1;
        zor::e04gdy_initial_grade(c.irank, c.s.data(), &g);
        EXPECT_EQ(g, c.want) << c.s[0] << " irank " << c.irank;
    }
}

struct GradeRun {
    // grade and new_j have no start value because they are inputs as well as outputs; run_grade
    // sets them before the call.
    Integer irank = -1, grade, ifail = -1;
    Zor_Boolean new_j;
    Vec s, v, u, w;
};

GradeRun run_grade(const Known &k, const Vec &f, double ratio, Integer grade, Zor_Boolean new_j,
                   Zor_Boolean retry, const GradeRun *before = nullptr) {
    GradeRun r;
    r.grade = grade;
    r.new_j = new_j;
    // A retry reuses the decomposition instead of computing it, so s, v, u and irank must come
    // from an earlier run. They are copied, which leaves that run unchanged for the comparisons
    // after it.
    if (before) {
        r.s = before->s;
        r.v = before->v;
        r.u = before->u;
        r.irank = before->irank;
    } else {
        r.s.assign(k.n, 0.0);
        r.v.assign(static_cast<std::size_t>(k.n) * k.n, 0.0);
        r.u.assign(k.m, 0.0);
    }
    r.w.assign(static_cast<std::size_t>(k.n) * k.m + k.n, 0.0);
    e04gdy(k.m, k.n, &r.irank, &r.grade, &r.ifail, ratio, x02ajc(), f.data(), k.j.data(), k.tdj,
           r.s.data(), r.v.data(), k.n, r.u.data(), &r.new_j, retry, r.w.data());
    return r;
}

TEST(LsqGrade, ChoiceAfterEachKindOfSearch) {
    // These values split clearly after the second. The gap rule gives 2, and so does the decade
    // rule from grade 4: 9e-4 has t = -3, so T = 0.01, which only 100 and 90 reach.
    const Known k = make_known(6, 4, 4, {100, 90, 1e-3, 9e-4});
    const Known deficient = make_known(6, 4, 4, {5, 2, 0, 0});
    const Known zero = make_known(5, 3, 3, {0, 0, 0});
    // There are six residuals for the problems with m = 6; the zero Jacobian has m = 5 and uses
    // the first five.
    const Vec f = residuals(6);
    struct Case {
        const char *what; const Known *j; double ratio; Integer grade; Zor_Boolean new_j, retry;
        Integer want_grade; Zor_Boolean want_new_j;
    };
    const Case cases[] = {
        {"start", &k, 10.0, 4, TRUE, FALSE, 4, TRUE},
        {"rank below n", &deficient, 10.0, 4, TRUE, FALSE, 2, TRUE},
        {"big reduction sets newJ", &k, 0.5, 1, FALSE, FALSE, 4, TRUE},
        {"ratio 0.1 keeps the kind", &k, 0.1, 3, FALSE, FALSE, 3, FALSE},
        {"middle reduction, newJ", &k, 0.05, 1, TRUE, FALSE, 4, TRUE},
        {"small reduction after a start: gap", &k, 0.01, 4, TRUE, FALSE, 2, FALSE},
        {"small reduction otherwise: decade", &k, 0.005, 4, FALSE, FALSE, 2, FALSE},
        {"zero Jacobian: grade 0", &zero, 0.0, 3, TRUE, FALSE, 0, FALSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const GradeRun r = run_grade(*c.j, f, c.ratio, c.grade, c.new_j, c.retry);
        EXPECT_EQ(r.ifail, 0);
        EXPECT_EQ(r.grade, c.want_grade);
        EXPECT_EQ(r.new_j, c.want_new_j);
    }
    // u is the negated transformed residual vector of the decomposition.
    const GradeRun r = run_grade(k, f, 10.0, 4, TRUE, FALSE);
    const Decomp d = decompose(k, f, 4);
    EXPECT_EQ(r.irank, 4);
    // Exact equality is right here: both runs do the same arithmetic on the same input, and
    // changing a sign does not round.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.u[i], -d.u[i]);
    EXPECT_EQ(r.s, d.s);
    EXPECT_EQ(r.v, d.v);
    // A retry keeps the decomposition and lowers the grade by the decade rule.
    const GradeRun again = run_grade(k, f, 0.0, 4, TRUE, TRUE, &r);
    EXPECT_EQ(again.grade, 2);
    EXPECT_EQ(again.new_j, FALSE);
    EXPECT_EQ(again.u, r.u);
    EXPECT_EQ(again.v, r.v);
    const GradeRun last = run_grade(k, f, 0.0, 2, FALSE, TRUE, &r);
    EXPECT_EQ(last.grade, 1);  // T = 100 from 90, and s[0] = 100 reaches it
}

// ---- the augmented system ----

TEST(LsqAugmented, SolvesTheCorrectionSystem) {
    // grade 1 of n = 4: the system has order 3 over s[1..3], u[1..3].
    const Vec s = {9.0, 2.0, 0.5, 0.1};
    // The first elements, 9 in s and 7 in u, belong to the part covered by grade 1 and must not
    // enter the system.
    const Vec u = {7.0, -1.0, 0.25, 3.0};
    const Vec bmat = {1.0, 0.2, -0.1, 0.2, 0.5, 0.05, -0.1, 0.05, 0.3};  // V2^T B V2
    const Vec bp = {0.4, -0.2, 0.1};                                       // V2^T B p
    // The symmetric matrix is split into its diagonal and the strictly lower triangle packed by
    // rows, the layout that e04gds and f04aqc share.
    Vec d = {bmat[0], bmat[4], bmat[8]};
    Vec l = {bmat[3], bmat[6], bmat[7]};  // (1,0), (2,0), (2,1)
    Vec b = bp;
    Integer krow = -1;
    // e04gds must run first: it overwrites l, d and b with the factors and the right-hand side
    // that f04aqc then solves with. bmat and bp stay as they were for the direct check.
    e04gds(3, 1, x02ajc(), u.data(), s.data(), l.data(), d.data(), b.data(), &krow);
    Vec q(3);
    f04aqc(3, l.data(), d.data(), b.data(), q.data());
    // Direct check: (diag(s^2) + V2^T B V2) q = s u - V2^T B p.
    for (int i = 0; i < 3; ++i) {
        // The first equation has diagonal 2 * 2 + 1 = 5 and right-hand side 2 * (-1) - 0.4 = -2.4.
        double lhs = s[1 + i] * s[1 + i] * q[i];
        for (int c = 0; c < 3; ++c) lhs += bmat[i * 3 + c] * q[c];
        EXPECT_NEAR(lhs, s[1 + i] * u[1 + i] - bp[i], 1e-14) << i;
    }
    EXPECT_EQ(krow, 0);  // positive definite: no pivot raised
    // Order 1 with the single packed element left alone.
    Vec d1 = {0.5}, l1 = {42.0}, b1 = {1.0};
    e04gds(1, 3, x02ajc(), u.data(), s.data(), l1.data(), d1.data(), b1.data(), &krow);
    // With grade 3 of 4 only s[3] = 0.1 and u[3] = 3 are left, so the pivot gains 0.1^2 = 0.01 and
    // the right-hand side is 0.3 - 1 = -0.7.
    EXPECT_DOUBLE_EQ(d1[0], 0.5 + 0.01);
    EXPECT_DOUBLE_EQ(b1[0], 0.1 * 3.0 - 1.0);
    EXPECT_EQ(l1[0], 42.0);
}

// ---- start of the iteration ----

Integer g_calls = 0;

// Residuals f_i = x0 + i x1 - i^2 with the Jacobian rows (1, i).
void line_residuals(Integer m, Integer, const double x[], double fvec[], double fjac[],
                    Integer tdj, Zor_Comm *comm) {
    ++g_calls;
    for (Integer i = 0; i < m; ++i) {
        // A flag of 0 asks for the residuals alone and 1 for the Jacobian alone; any other value,
        // such as 2, fills both.
        if (comm->flag != 1) fvec[i] = x[0] + i * x[1] - double(i) * i;
        if (comm->flag != 0) {
            fjac[i * tdj] = 1.0;
            fjac[i * tdj + 1] = i;
        }
    }
    // A negative flag is how the function asks to stop. It is set after the arrays are filled, and
    // the start point -200 triggers it.
    if (x[0] < -100.0) comm->flag = -3;
}

void plain_wrapper(Integer m, Integer n, Zor_LsqResJacFun fun, double x[], double fvec[],
                   double fjac[], Integer tdj, Zor_Comm *comm) {
    fun(m, n, x, fvec, fjac, tdj, comm);
}

struct Start {
    // The -1 in each scalar marks it as not yet written, which lets the rejection and stop tests
    // see what e04gdz left alone.
    Integer iter = -1, nf = -1, ifail = -1, grade = -1;
    double f = -1, xtol = -1, e23 = -1, fprev = -1, ratio = -1, alpha = -1, pnorm = -1, eps = -1;
    Zor_Boolean new_j = -1, retry = -1;
    Vec x, fvec, fjac, g;
    Zor_Comm comm{};
};

Start start(Integer m, Integer n, Integer max_iter, double eta, double optim_tol, double step_max,
            Integer tdj, Integer tdv, Vec x, Zor_Boolean skip = FALSE) {
    const lsq_evaluator ev{0, nullptr, nullptr, plain_wrapper, line_residuals};
    Start s;
    s.x = std::move(x);
    s.fvec.assign(m, 0.0);
    // The sizes are kept at one or more because the rejection cases pass arguments such as n = 0.
    s.fjac.assign(static_cast<std::size_t>(m) * std::max<Integer>(tdj, 1), 0.0);
    s.g.assign(std::max<Integer>(n, 1), -1.0);
    e04gdz(m, n, &ev, max_iter, eta, optim_tol, step_max, s.x.data(), &s.f, s.fvec.data(),
           s.fjac.data(), tdj, tdv, &s.iter, &s.nf, &s.ifail, &s.xtol, &s.grade, &s.e23,
           s.g.data(), &s.fprev, &s.new_j, &s.ratio, &s.alpha, &s.pnorm, &s.eps, &s.retry, skip,
           &s.comm);
    return s;
}

TEST(LsqStart, EvaluatesAndSetsTheState) {
    g_calls = 0;
    const Start s = start(4, 2, 50, 0.5, 1e-3, 10.0, 3, 2, {1.0, 0.5});
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(s.ifail, 0);
    EXPECT_EQ(s.comm.flag, 2);
    // f = (1, 0.5, -2, -6.5): F = 1 + 0.25 + 4 + 42.25.
    EXPECT_EQ(s.f, 47.5);
    EXPECT_EQ(s.fprev, 47.5);
    // The gradient is 2 J^T f, with columns (1, 1, 1, 1) and (0, 1, 2, 3). The numbers are small
    // multiples of 1/4, exact in binary, so no tolerance is needed.
    EXPECT_EQ(s.g[0], 2.0 * (1 + 0.5 - 2 - 6.5));
    EXPECT_EQ(s.g[1], 2.0 * (0.5 - 4 - 19.5));
    EXPECT_EQ(s.eps, x02ajc());
    EXPECT_EQ(s.xtol, 1e-3);
    EXPECT_EQ(s.e23, std::pow(x02ajc(), 0.6666));
    EXPECT_EQ(s.grade, 2);
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(s.nf, 1);
    EXPECT_EQ(s.new_j, TRUE);
    EXPECT_EQ(s.retry, FALSE);
    // Grade n, ratio 10, new_j TRUE and retry FALSE are the inputs of the "start" row in
    // ChoiceAfterEachKindOfSearch, so the first call of e04gdy takes the full rank as grade.
    EXPECT_EQ(s.ratio, 10.0);
    EXPECT_EQ(s.alpha, 0.0);
    EXPECT_EQ(s.pnorm, 0.0);
    // A tiny optim_tol is raised to 10 eps.
    EXPECT_EQ(start(4, 2, 5, 0.5, 0.0, 10.0, 2, 2, {1.0, 0.5}).xtol, 10.0 * x02ajc());
}

TEST(LsqStart, RejectedArgumentsAndStop) {
    // The rows break one condition each: n below 1, m below n, a negative tolerance, a tolerance
    // above step_max, eta below 0, eta not below 1, a negative max_iter, and tdj or tdv below n.
    struct Case { Integer m, n, max_iter; double eta, optim_tol, step_max; Integer tdj, tdv; };
    const Case bad[] = {
        {4, 0, 5, 0.5, 1e-3, 10, 2, 2}, {1, 2, 5, 0.5, 1e-3, 10, 2, 2},
        {4, 2, 5, 0.5, -1e-3, 10, 2, 2}, {4, 2, 5, 0.5, 20.0, 10, 2, 2},
        {4, 2, 5, -0.1, 1e-3, 10, 2, 2}, {4, 2, 5, 1.0, 1e-3, 10, 2, 2},
        {4, 2, -1, 0.5, 1e-3, 10, 2, 2}, {4, 2, 5, 0.5, 1e-3, 10, 1, 2},
        {4, 2, 5, 0.5, 1e-3, 10, 2, 1},
    };
    for (const Case &c : bad) {
        g_calls = 0;
        const Start s = start(c.m, c.n, c.max_iter, c.eta, c.optim_tol, c.step_max, c.tdj, c.tdv,
                              {1.0, 0.5});
        EXPECT_EQ(s.ifail, 1);
        EXPECT_EQ(g_calls, 0);
        // grade and nf are set to 0 even on rejection, while f keeps its -1.
        EXPECT_EQ(s.grade, 0);
        EXPECT_EQ(s.nf, 0);
        EXPECT_EQ(s.f, -1);
    }
    // A stop request at the first evaluation: counted, nothing else set.
    const Start s = start(4, 2, 5, 0.5, 1e-3, 10, 2, 2, {-200.0, 0.0});
    EXPECT_EQ(s.comm.flag, -3);
    EXPECT_EQ(s.nf, 1);
    EXPECT_EQ(s.f, -1);
    EXPECT_EQ(s.new_j, -1);
    // With the evaluation skipped the values already in fvec and fjac count.
    g_calls = 0;
    const lsq_evaluator ev{0, nullptr, nullptr, plain_wrapper, line_residuals};
    Vec x = {0, 0}, fvec = {1, 2}, fjac = {1, 0, 0, 3}, g(2);
    Start t;
    // From f = (1, 2) and the rows (1, 0) and (0, 3) come F = 1 + 4 = 5 and the gradient 2 * (1,
    // 6). nf is still 1, so the caller's own evaluation is counted.
    e04gdz(2, 2, &ev, 5, 0.5, 1e-3, 10, x.data(), &t.f, fvec.data(), fjac.data(), 2, 2, &t.iter,
           &t.nf, &t.ifail, &t.xtol, &t.grade, &t.e23, g.data(), &t.fprev, &t.new_j, &t.ratio,
           &t.alpha, &t.pnorm, &t.eps, &t.retry, TRUE, &t.comm);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(t.f, 5.0);
    EXPECT_EQ(g, (Vec{2.0, 12.0}));
    EXPECT_EQ(t.nf, 1);
}

}  // namespace
