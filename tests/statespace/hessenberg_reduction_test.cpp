// Reductions of (a, c) and (a, b) to Hessenberg form: U orthogonal, the
// transformed system equal to U a U^T, c U^T (or U b), and the zero
// patterns of each form exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "dense.h"
#include "zorvane/g13.h"

using namespace zor::test::ss;

namespace {

struct Case {
    int n, k;  // states; outputs (g13ewc) or inputs (g13exc)
    Zor_HessenbergForm form;
};

const Case kCases[] = {
    {1, 1, Zor_UpperHessenberg}, {1, 3, Zor_LowerHessenberg}, {2, 1, Zor_UpperHessenberg},
    {5, 1, Zor_LowerHessenberg}, {5, 1, Zor_UpperHessenberg}, {6, 2, Zor_LowerHessenberg},
    {6, 2, Zor_UpperHessenberg}, {7, 3, Zor_UpperHessenberg}, {7, 3, Zor_LowerHessenberg},
    {4, 3, Zor_UpperHessenberg}, {4, 3, Zor_LowerHessenberg}, {3, 5, Zor_UpperHessenberg},
    {3, 5, Zor_LowerHessenberg}, {9, 4, Zor_LowerHessenberg},
};

constexpr double kTol = 1e-13;

// Whether element (i, k) of the reduced c (p x n) must be zero.
bool c_zero(Zor_HessenbergForm f, int n, int p, int i, int k) {
    return f == Zor_UpperHessenberg ? k < n - p + i : k > i;
}
bool b_zero(Zor_HessenbergForm f, int n, int m, int i, int k) {
    return f == Zor_UpperHessenberg ? i > k : i < n - m + k;
}

}  // namespace

TEST(HessenbergReduction, ObserverFormIsAnOrthogonalSimilarity) {
    std::mt19937 gen(11);
    for (const Case &cs : kCases) {
        const int n = cs.n, p = cs.k, td = n + 2;
        SCOPED_TRACE(testing::Message() << "n " << n << " p " << p << " form " << cs.form);
        const Mat a0 = random(gen, n, n), c0 = random(gen, p, n);
        auto a = strided(a0, td, 7.0), c = strided(c0, td, 7.0), u = strided(identity(n), td, 7.0);
        zor::test::Recorder rec;
        g13ewc(n, p, cs.form, a.data(), td, c.data(), td, u.data(), td, rec.fail());
        ASSERT_EQ(rec.record().code, 0);
        const Mat A = unstrided(a, n, n, td), C = unstrided(c, p, n, td), U = unstrided(u, n, n, td);
        EXPECT_LT(rel_diff(U * tr(U), identity(n)), kTol);
        EXPECT_LT(rel_diff(A, U * a0 * tr(U)), kTol);
        EXPECT_LT(rel_diff(C, c0 * tr(U)), kTol);
        for (int i = 0; i < p; ++i)
            for (int k = 0; k < n; ++k) {
                if (c_zero(cs.form, n, p, i, k)) {
                    EXPECT_EQ(C(i, k), 0.0) << "c " << i << "," << k;
                }
            }
        if (p < n) {
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < n; ++k) {
                    const bool zero = cs.form == Zor_UpperHessenberg ? k < i - p : k > i + p;
                    if (zero) {
                        EXPECT_EQ(A(i, k), 0.0) << "a " << i << "," << k;
                    }
                }
        }
        // The padding past each row is never touched.
        EXPECT_EQ(a[n], 7.0);
        EXPECT_EQ(c[n + 1], 7.0);
        EXPECT_EQ(u[n], 7.0);
    }
}

TEST(HessenbergReduction, ControllerFormIsAnOrthogonalSimilarity) {
    std::mt19937 gen(12);
    for (const Case &cs : kCases) {
        const int n = cs.n, m = cs.k, tda = n + 1, tdb = m + 3;
        SCOPED_TRACE(testing::Message() << "n " << n << " m " << m << " form " << cs.form);
        const Mat a0 = random(gen, n, n), b0 = random(gen, n, m);
        auto a = strided(a0, tda, 0.0), b = strided(b0, tdb, 0.0), u = strided(identity(n), n, 0.0);
        zor::test::Recorder rec;
        g13exc(n, m, cs.form, a.data(), tda, b.data(), tdb, u.data(), n, rec.fail());
        ASSERT_EQ(rec.record().code, 0);
        const Mat A = unstrided(a, n, n, tda), B = unstrided(b, n, m, tdb), U = unstrided(u, n, n, n);
        EXPECT_LT(rel_diff(U * tr(U), identity(n)), kTol);
        EXPECT_LT(rel_diff(A, U * a0 * tr(U)), kTol);
        EXPECT_LT(rel_diff(B, U * b0), kTol);
        EXPECT_LT(rel_diff(tr(U) * B, b0), kTol);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < m; ++k) {
                if (b_zero(cs.form, n, m, i, k)) {
                    EXPECT_EQ(B(i, k), 0.0) << "b " << i << "," << k;
                }
            }
        if (m < n) {
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < n; ++k) {
                    const bool zero = cs.form == Zor_UpperHessenberg ? i > k + m : i < k - m;
                    if (zero) {
                        EXPECT_EQ(A(i, k), 0.0) << "a " << i << "," << k;
                    }
                }
        }
    }
}

// Without u the system is transformed the same way; a system already in the
// form, or n = 1, gives no reflection and is returned bit for bit.
TEST(HessenbergReduction, NullUAndSystemsAlreadyReduced) {
    std::mt19937 gen(13);
    const int n = 6, k = 2;
    for (Zor_HessenbergForm form : {Zor_UpperHessenberg, Zor_LowerHessenberg}) {
        const Mat a0 = random(gen, n, n), c0 = random(gen, k, n), b0 = random(gen, n, k);
        auto a1 = a0.v, c1 = c0.v, u = identity(n).v;
        g13ewc(n, k, form, a1.data(), n, c1.data(), n, u.data(), n, nullptr);
        auto a2 = a0.v, c2 = c0.v;
        g13ewc(n, k, form, a2.data(), n, c2.data(), n, nullptr, 0, nullptr);
        EXPECT_EQ(a1, a2);
        EXPECT_EQ(c1, c2);
        // Again on the reduced system: nothing to annihilate.
        auto a3 = a1, c3 = c1, u3 = identity(n).v;
        zor::test::Recorder rec;
        g13ewc(n, k, form, a3.data(), n, c3.data(), n, u3.data(), n, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(a3, a1);
        EXPECT_EQ(c3, c1);
        EXPECT_EQ(u3, identity(n).v);

        auto ab = a0.v, bb = b0.v, ub = identity(n).v;
        g13exc(n, k, form, ab.data(), n, bb.data(), k, ub.data(), n, nullptr);
        auto ab2 = ab, bb2 = bb, ub2 = identity(n).v;
        g13exc(n, k, form, ab2.data(), n, bb2.data(), k, ub2.data(), n, nullptr);
        EXPECT_EQ(ab2, ab);
        EXPECT_EQ(bb2, bb);
        EXPECT_EQ(ub2, identity(n).v);
    }
    // n = 1: nothing changes, success is reported.
    double a = 0.5, c[2] = {3.0, -4.0}, u = 2.0;
    zor::test::Recorder rec;
    g13ewc(1, 2, Zor_LowerHessenberg, &a, 1, c, 1, &u, 1, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(c[0], 3.0);
    EXPECT_EQ(c[1], -4.0);
    EXPECT_EQ(u, 2.0);
}

// A zero row of c contributes no reflection at its step; the rest of the
// reduction still happens.
TEST(HessenbergReduction, ZeroRowOfCSkipsItsStep) {
    std::mt19937 gen(14);
    const int n = 5, p = 2;
    const Mat a0 = random(gen, n, n);
    Mat c0 = random(gen, p, n);
    for (int k = 0; k < n; ++k) c0(0, k) = 0.0;  // the first row of the lower form's phase 1
    auto a = a0.v, c = c0.v, u = identity(n).v;
    g13ewc(n, p, Zor_LowerHessenberg, a.data(), n, c.data(), n, u.data(), n, nullptr);
    const Mat A = unstrided(a, n, n, n), C = unstrided(c, p, n, n), U = unstrided(u, n, n, n);
    EXPECT_LT(rel_diff(U * tr(U), identity(n)), kTol);
    EXPECT_LT(rel_diff(A, U * a0 * tr(U)), kTol);
    EXPECT_LT(rel_diff(C, c0 * tr(U)), kTol);
    for (int k = 0; k < n; ++k) EXPECT_EQ(C(0, k), 0.0);
    for (int k = 2; k < n; ++k) EXPECT_EQ(C(1, k), 0.0);
}

TEST(HessenbergReduction, CheckOrder) {
    using zor::test::BadArgs;
    zor::test::expect_record_check_order({
        {"g13ewc", 6,
         [](BadArgs b, ZorError *f) {
             static double u[1];
             g13ewc(b[1] ? 0 : 3, b[2] ? 0 : 2, b[0] ? 2 : Zor_LowerHessenberg, nullptr, b[3] ? 2 : 3,
                    nullptr, b[4] ? 1 : 3, u, b[5] ? 2 : 3, f);
         }},
        {"g13exc", 6,
         [](BadArgs b, ZorError *f) {
             static double u[1];
             g13exc(b[1] ? -1 : 3, b[2] ? 0 : 2, b[0] ? -1 : Zor_UpperHessenberg, nullptr, b[3] ? 2 : 3,
                    nullptr, b[4] ? 1 : 2, u, b[5] ? 2 : 3, f);
         }},
    });
}

// Texts of the argument reports, and nothing changed by a failed call.
TEST(HessenbergReduction, ArgumentReports) {
    double a[4] = {1, 2, 3, 4}, c[2] = {5, 6};
    zor::test::Recorder rec;
    g13ewc(2, 1, Zor_UpperHessenberg, a, 2, c, 1, nullptr, 0, rec.fail());
    ASSERT_EQ(rec.record().code, ZE_2_INT_ARG_LT);
    EXPECT_NE(rec.calls()[0].text.find("tdc =  1 while n =  2"), std::string::npos) << rec.calls()[0].text;
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(c[0], 5.0);
    g13exc(2, 1, 7, a, 2, c, 1, nullptr, 0, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
    EXPECT_NE(rec.calls().back().text.find("parameter reduceto"), std::string::npos);
    // u null: its stride is not tested.
    g13exc(2, 1, Zor_UpperHessenberg, a, 2, c, 1, nullptr, 0, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
}

// A NaN or an infinity in any matrix of either reduction is refused with
// ZE_BAD_PARAM naming that matrix, a checked before the second matrix and
// u last, and nothing is changed: a reflection built from or applied to it
// would spread NaN over every element it touches. Each value is tried at
// the first and the last element of each matrix (the last one lies past
// the columns a reduction reads first), in both forms.
TEST(HessenbergReduction, NonFiniteElementsAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double hostile[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf};
    const int n = 4, k = 2, td = 5;  // strides beyond the used columns
    std::mt19937 gen(7);
    // Row-major with stride td; the unused column holds a NaN that must not
    // be read.
    auto strided = [&](int rows, int cols) {
        const Mat m = random(gen, rows, cols);
        std::vector<double> v(static_cast<std::size_t>(rows) * td, std::numeric_limits<double>::quiet_NaN());
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) v[static_cast<std::size_t>(i) * td + j] = m(i, j);
        return v;
    };
    struct Which {
        const char *name;
        int rows, cols;
    };
    for (int routine = 0; routine < 2; ++routine) {
        const bool observer = routine == 0;
        const Which mats[] = {{"a", n, n}, {observer ? "c" : "b", observer ? k : n, observer ? n : k}, {"u", n, n}};
        for (Zor_HessenbergForm form : {Integer{Zor_UpperHessenberg}, Integer{Zor_LowerHessenberg}})
            for (int which = 0; which < 3; ++which)
                for (int at_end = 0; at_end < 2; ++at_end)
                    for (double v : hostile) {
                        SCOPED_TRACE(std::string(observer ? "g13ewc " : "g13exc ") + mats[which].name +
                                     (at_end ? " last " : " first ") + std::to_string(v) + " form " +
                                     std::to_string(form));
                        std::vector<double> m[3] = {strided(n, n), strided(mats[1].rows, mats[1].cols),
                                                    strided(n, n)};
                        const int r = at_end ? mats[which].rows - 1 : 0, c = at_end ? mats[which].cols - 1 : 0;
                        m[which][static_cast<std::size_t>(r) * td + c] = v;
                        const std::vector<double> before[3] = {m[0], m[1], m[2]};
                        zor::test::Recorder rec;
                        if (observer)
                            g13ewc(n, k, form, m[0].data(), td, m[1].data(), td, m[2].data(), td, rec.fail());
                        else
                            g13exc(n, k, form, m[0].data(), td, m[1].data(), td, m[2].data(), td, rec.fail());
                        ASSERT_EQ(rec.record().code, ZE_BAD_PARAM);
                        EXPECT_NE(rec.calls().back().text.find(std::string("parameter ") + mats[which].name + " had"),
                                  std::string::npos)
                            << rec.calls().back().text;
                        for (int j = 0; j < 3; ++j)
                            EXPECT_EQ(std::memcmp(m[j].data(), before[j].data(), m[j].size() * sizeof(double)), 0)
                                << "matrix " << j << " changed";
                    }
    }
    // With u null only a and the second matrix are looked at; the unused
    // columns beyond n (NaN above) are never read, so a finite system
    // reduces as ever.
    std::vector<double> a = strided(n, n), c = strided(k, n);
    zor::test::Recorder rec;
    g13ewc(n, k, Zor_LowerHessenberg, a.data(), td, c.data(), td, nullptr, 0, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    std::vector<double> b = strided(n, k);
    a = strided(n, n);
    g13exc(n, k, Zor_UpperHessenberg, a.data(), td, b.data(), td, nullptr, 0, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
}
