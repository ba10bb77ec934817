// BDF coefficient tables and the interpolation of the stiff history:
// tables against their exact rational values, interpolants against known
// polynomials written into a Nordsieck array.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::make_state;

// The tables are flat and orders are 1-based: order q owns the ZOR_STIFF_EL_LEN entries from (q -
// 1) * ZOR_STIFF_EL_LEN on, and i counts from 0 inside that block. Passing q = 0 would index
// before the array.
double el_at(const Zor_StiffState &s, int i, int q) { return s.step.el_table[(q - 1) * ZOR_STIFF_EL_LEN + i]; }
// Three constants per order, so k must stay in 0..2; k = 1 at order 3 is entry 2 * 3 + 1 = 7.
double tt_at(const Zor_StiffState &s, int k, int q) { return s.step.test_table[(q - 1) * 3 + k]; }

// A state whose history came from the BDF step: tag, tables, no Petzold test.
Zor_StiffState bdf_state(Integer neq) {
    Zor_StiffState s = make_state(neq, 1);
    // The literal is seven bytes with its terminator, so ZOR_STIFF_TAG_LEN must not exceed that.
    // Without the tag the corrected interpolant refuses the history, as the Flags test below
    // shows.
    std::memcpy(s.step.tag, "D02NMX", ZOR_STIFF_TAG_LEN);
    // Method code 2 is what fills the tables; the corrected interpolant needs them, and so does
    // the expanded form it is compared with.
    d02nmw(2, s.step.el_table, s.step.test_table);
    return s;
}

TEST(StiffTables, ExactRationalValues) {
    Zor_StiffState s = make_state(1, 1);
    // el_table(0..q, q) as numerator / denominator, and the three test
    // constants, by order.
    struct Row {
        int q;
        // Row q holds the coefficients of (x + 1)(x + 2)...(x + q), lowest power first, divided by
        // the coefficient of x. For q = 2 that is 2 + 3x + x^2 over 3, giving 2/3, 1, 1/3.
        std::vector<std::pair<double, double>> el;
        // t0 is 1 / (q - 1)!, while the other two are (q + 1) / el_0 and (q + 2) / el_0. For q =
        // 3, with el_0 = 6/11, they are 4 * 11/6 = 22/3 and 5 * 11/6 = 55/6.
        double t0, t1n, t1d, t2n, t2d;
    };
    const Row rows[] = {
        {1, {{1, 1}, {1, 1}}, 1.0, 2, 1, 3, 1},
        {2, {{2, 3}, {1, 1}, {1, 3}}, 1.0, 9, 2, 6, 1},
        {3, {{6, 11}, {1, 1}, {6, 11}, {1, 11}}, 0.5, 22, 3, 55, 6},
        {4, {{12, 25}, {1, 1}, {7, 10}, {1, 5}, {1, 50}}, 1.0 / 6.0, 125, 12, 25, 2},
        {5, {{60, 137}, {1, 1}, {225, 274}, {85, 274}, {15, 274}, {1, 274}}, 1.0 / 24.0, 137, 10, 959, 60},
    };
    d02nmw(2, s.step.el_table, s.step.test_table);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.q);
        // Each el entry is one division of two exact integers: correctly rounded.
        for (int i = 0; i <= r.q; ++i) EXPECT_EQ(el_at(s, i, r.q), r.el[i].first / r.el[i].second) << i;
        // Follows from the scaling of each row by its own coefficient of x, which makes the entry
        // exactly one at every order.
        EXPECT_EQ(el_at(s, 1, r.q), 1.0);
        EXPECT_DOUBLE_EQ(tt_at(s, 0, r.q), r.t0);
        EXPECT_DOUBLE_EQ(tt_at(s, 1, r.q), r.t1n / r.t1d);
        EXPECT_DOUBLE_EQ(tt_at(s, 2, r.q), r.t2n / r.t2d);
    }
}

TEST(StiffTables, OtherMethodCodesLeaveTablesAlone) {
    // The fill value is negative and the table entries are positive, so any write shows up. The
    // same arrays go through all four codes before code 2 is tried on them.
    std::vector<double> el(ZOR_STIFF_EL_LEN * ZOR_STIFF_MAX_ORDERS, -5.0), tt(3 * ZOR_STIFF_MAX_ORDERS, -5.0);
    for (Integer m : {0, 1, 10, 20}) {
        d02nmw(m, el.data(), tt.data());
        for (double v : el) ASSERT_EQ(v, -5.0);
        for (double v : tt) ASSERT_EQ(v, -5.0);
    }
    // Order 6 and beyond, and entries beyond q, stay untouched by code 2.
    d02nmw(2, el.data(), tt.data());
    // Order 1 uses entries 0 and 1 of its block, so entry 2 is the first one past its
    // coefficients.
    EXPECT_EQ(el[0 * ZOR_STIFF_EL_LEN + 2], -5.0);
    // Orders are 1-based, so block 5 belongs to order 6, one past the highest order that code 2
    // fills.
    EXPECT_EQ(el[5 * ZOR_STIFF_EL_LEN], -5.0);
    EXPECT_EQ(tt[5 * 3], -5.0);
}

// p_i(t) = sum_m a[i][m] (t - t0)^m: two components of degree q, written as
// a Nordsieck array at tcur with step h: column j = h^j p^(j)(tcur) / j!.
struct Poly {
    int q;
    double t0;
    std::vector<std::vector<double>> a;
    // Differentiating k times turns (t - t0)^m into m (m - 1) ... (m - k + 1) (t - t0)^(m - k).
    // For m = 3 and k = 2 the factor is 3 * 2 and one power is left. Terms with m < k vanish, so
    // the sum starts at k and a k beyond q gives 0.
    double deriv(int i, int k, double t) const {
        double v = 0.0;
        for (int m = k; m <= q; ++m) {
            double c = a[i][m];
            for (int r = 0; r < k; ++r) c *= m - r;
            v += c * std::pow(t - t0, m - k);
        }
        return v;
    }
    // Needs ld >= 2, or the second component would land in the next column, and cols >= q + 1, or
    // the last column would be written past the end. Rows and columns beyond those stay zero.
    std::vector<double> nordsieck(double tcur, double h, Integer ld, int cols) const {
        std::vector<double> ys(static_cast<std::size_t>(ld) * cols, 0.0);
        for (int j = 0; j <= q; ++j) {
            double fact = 1.0;
            for (int r = 2; r <= j; ++r) fact *= r;
            // The exponent is a whole number, so a negative h is fine and flips the sign of the
            // odd columns, as a backwards integration requires.
            for (int i = 0; i < 2; ++i) ys[j * ld + i] = std::pow(h, j) * deriv(i, j, tcur) / fact;
        }
        return ys;
    }
};

Poly make_poly(int q) {
    // The centre 0.3 differs from every tcur used in the tests, so each column except the last
    // mixes several coefficients instead of repeating one of them.
    Poly p{q, 0.3, {{}, {}}};
    for (int m = 0; m <= q; ++m) {
        p.a[0].push_back(1.0 + 0.5 * m);
        // No coefficient is zero, so the degree is exactly q. The second component starts 0.4,
        // -0.35, 0.133..., unlike the rising first one, so swapped rows would be noticed.
        p.a[1].push_back((m % 2 ? -0.7 : 0.4) / (m + 1));
    }
    return p;
}

TEST(StiffHistoryPolynomial, DerivativesInsideTheLastStep) {
    const Zor_StiffState s = bdf_state(2);
    // Larger than the two components in use, so code that strides by neq instead of ld reads wrong
    // values.
    const Integer ld = 3;
    for (Integer q = 1; q <= 5; ++q) {
        for (double h : {0.25, -0.125}) {
            SCOPED_TRACE(testing::Message() << "q " << q << " h " << h);
            const Poly p = make_poly(q);
            // The history is scaled by h, but the last step taken was hu. Keeping them different
            // separates the two roles: the scaled distance (t - tcur) / h reaches -0.8, not -1, at
            // the far end of the step.
            const double tcur = 1.5, hu = 0.8 * h;
            const std::vector<double> ys = p.nordsieck(tcur, h, ld, 6);
            for (Integer k = 0; k <= q; ++k) {
                for (double frac : {0.0, 0.3, 1.0}) {
                    // The fraction 1.0 lands on tcur - hu, the far edge of the accepted range,
                    // where rounding alone must not cause a rejection.
                    const double t = tcur - frac * hu;
                    double dky[2] = {-9.0, -9.0};
                    // The flag is read as well as written: zero on entry asks for the range test,
                    // so it is set again before each call.
                    Integer flag = 0;
                    d02xjz(t, k, ys.data(), ld, dky, &flag, 2, &h, &tcur, &hu, &q, &s);
                    ASSERT_EQ(flag, 0);
                    for (int i = 0; i < 2; ++i) {
                        const double want = p.deriv(i, k, t);
                        // A k-th derivative carries a factor h^-k, which magnifies rounding. The
                        // smaller step, 1/8, gives 8^k = 2^(3k), hence the last factor.
                        EXPECT_NEAR(dky[i], want, 1e-12 * (1.0 + std::fabs(want)) * std::pow(2.0, 3 * k));
                    }
                }
            }
        }
    }
}

TEST(StiffHistoryPolynomial, ExactValuesAtTheHistoryPoint) {
    const Zor_StiffState s = bdf_state(2);
    const Integer q = 4, ld = 2;
    const double h = 0.5, tcur = 2.0, hu = 0.5;
    std::vector<double> ys(ld * 6);
    // Arbitrary data rather than samples of a polynomial. Column 5 is filled too although q is 4,
    // so reading one column too many would change the results.
    for (std::size_t i = 0; i < ys.size(); ++i) ys[i] = 0.1 * (i + 1) - 0.37;
    double dky[2];
    // t = tcur gives column 0 exactly.
    Integer flag = 0;
    d02xjz(tcur, 0, ys.data(), ld, dky, &flag, 2, &h, &tcur, &hu, &q, &s);
    ASSERT_EQ(flag, 0);
    EXPECT_EQ(dky[0], ys[0]);
    EXPECT_EQ(dky[1], ys[1]);
    // A point a few roundings beyond tcur passes the range test, and its
    // value is the polynomial at the distance represented, not column 0:
    // far from t = 0 such a distance is a sizeable part of a step.
    const double t = tcur + 50.0 * s.consts.eps * tcur, sd = (t - tcur) / h;
    // Makes sure the offset survived rounding; otherwise the checks below would only repeat the
    // case t = tcur.
    ASSERT_GT(sd, 0.0);
    flag = 0;
    d02xjz(t, 0, ys.data(), ld, dky, &flag, 2, &h, &tcur, &hu, &q, &s);
    ASSERT_EQ(flag, 0);
    for (int i = 0; i < 2; ++i) {
        double want = 0.0;
        // Horner's scheme from the highest column down, with the columns taken as coefficients of
        // powers of sd.
        for (Integer j = q; j >= 0; --j) want = want * sd + ys[j * ld + i];
        EXPECT_DOUBLE_EQ(dky[i], want);
        // Column 1 is -0.07 and 0.03 here, so 200 eps times it is many roundings of column 0. A
        // shortcut that returns column 0 for tiny distances would fail.
        EXPECT_NE(dky[i], ys[i]);
    }
    // k = q: q! ysave(., q) h^-q.
    flag = 0;
    // The top derivative of a degree q polynomial is constant, so t only has to pass the range
    // test; 1.8 lies within the step from 1.5 to 2.0.
    d02xjz(tcur - 0.2, q, ys.data(), ld, dky, &flag, 2, &h, &tcur, &hu, &q, &s);
    ASSERT_EQ(flag, 0);
    // 24 is 4! and h^4 is 0.0625, so the last column is multiplied by 384.
    EXPECT_DOUBLE_EQ(dky[0], 24.0 * ys[q * ld] / std::pow(h, q));
    EXPECT_DOUBLE_EQ(dky[1], 24.0 * ys[q * ld + 1] / std::pow(h, q));
}

TEST(StiffHistoryPolynomial, FlagsAndRangeTest) {
    const Zor_StiffState s = bdf_state(1);
    const Poly p = make_poly(2);
    const Integer q = 2, ld = 2;
    const double h = 0.25, tcur = 1.0, hu = 0.25;
    // Three columns are the minimum for order 2, since columns 0 to q are needed.
    const std::vector<double> ys = p.nordsieck(tcur, h, ld, 3);
    struct Case {
        double t;
        Integer k, flag_in, flag_out;
    };
    // The last step covers 0.75 to 1.0. An entry flag of 0 enforces that range, widened slightly
    // for rounding; the nonzero entry flags, 1 and 7, lift it and come back as 0. The order k is
    // still limited to 0..q.
    const Case cases[] = {
        {0.9, -1, 0, -1},               // negative derivative order
        {0.9, 3, 0, -1},                // beyond the order
        {1.1, 0, 0, -2},                // ahead of tcur, test asked for
        {0.7, 0, 0, -2},                // before the last step
        {tcur - 0.25 * (1 + 50 * s.consts.eps), 0, 0, 0},  // inside the widened step
        {1.1, 0, 1, 0},                 // test skipped: extrapolated
        {0.5, 1, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " k " << c.k << " in " << c.flag_in);
        double dky[1] = {-9.0};
        Integer flag = c.flag_in;
        d02xjz(c.t, c.k, ys.data(), ld, dky, &flag, 1, &h, &tcur, &hu, &q, &s);
        EXPECT_EQ(flag, c.flag_out);
        if (c.flag_out != 0) {
            // A rejected call must leave the output as the caller had it.
            EXPECT_EQ(dky[0], -9.0);
        }
        else EXPECT_NEAR(dky[0], p.deriv(0, c.k, c.t), 1e-12);
    }
}

TEST(StiffHistoryPolynomial, MethodSlotGatesTheCall) {
    const Zor_StiffState s = bdf_state(1);
    const Integer q = 1, ld = 1;
    const double h = 0.5, tcur = 1.0, hu = 0.5;
    const double ys[2] = {3.0, 1.0};
    for (double method : {1.0, 2.0, 3.0}) {
        double dky[1] = {-9.0};
        Integer flag = 5;
        // The entry flag 5 tells the two outcomes apart: a call that evaluates resets it to 0,
        // while method 3 leaves both flag and output as they were.
        d02xjy(0.75, 0, ys, ld, dky, &flag, 1, &h, &tcur, &hu, &q, &method, &s);
        if (method > 2.0) {
            EXPECT_EQ(flag, 5);
            EXPECT_EQ(dky[0], -9.0);
        } else {
            EXPECT_EQ(flag, 0);
            // The scaled distance is (0.75 - 1) / 0.5 = -0.5, so the value is 3 - 0.5 * 1.
            EXPECT_DOUBLE_EQ(dky[0], 2.5);
        }
    }
}

// The corrected interpolant written out term by term.
double corrected(const Zor_StiffState &s, const std::vector<double> &ys, Integer ld, int i, double acor, int q,
                 double sv, double r) {
    // Shifted by one so that c[j] multiplies the power j of sv. c[0] and c[1] stay zero, so the
    // correction changes neither the value nor the slope at tcur.
    std::vector<double> c(q + 3, 0.0);  // c[j + 1] = c_j
    // With r = h / hu the powers of r turn sv into (t - tcur) / hu. At t = tcur - hu that ratio is
    // -1 and the terms cancel: for q = 1 the coefficients are -2 r^2 and -2 r^3, which add -2 and
    // +2. The correction therefore vanishes at both ends of the last step.
    for (int j = 1; j <= q + 1; ++j) c[j + 1] = -el_at(s, j - 1, q) * tt_at(s, 1, q) * std::pow(r, j + 1);
    double v = 0.0;
    for (int j = 0; j <= q; ++j) v += (ys[j * ld + i] + c[j] * acor) * std::pow(sv, j);
    // Powers q + 1 and q + 2 have no history column, so only the correction contributes there.
    return v + c[q + 1] * acor * std::pow(sv, q + 1) + c[q + 2] * acor * std::pow(sv, q + 2);
}

TEST(StiffCorrectedInterpolant, AgreesWithItsExpandedForm) {
    const Zor_StiffState s = bdf_state(2);
    const Integer ld = 3, neqmax = 2;
    for (Integer q = 1; q <= 5; ++q) {
        // hu = 0.25 makes h / hu equal to 1 and would hide a missing rescaling; hu = 0.2 makes it
        // 1.25.
        for (double hu : {0.25, 0.2}) {
            SCOPED_TRACE(testing::Message() << "q " << q << " hu " << hu);
            const double h = 0.25, tcur = 1.0;
            const Poly p = make_poly(q);
            const std::vector<double> ys = p.nordsieck(tcur, h, ld, 6);
            const double acor[2] = {0.01, -0.003};
            for (double t : {1.0, 0.9, 0.8, 1.05}) {
                double y[2] = {-9.0, -9.0};
                Integer flag = -7;
                d02xkc(t, y, 2, ys.data(), ld, 6, acor, neqmax, tcur, q, hu, h, &flag, &s);
                // Code 3 is a warning, not a failure: the point lies beyond tcur but y is still
                // computed, and the loop below checks it.
                EXPECT_EQ(flag, t > tcur ? 3 : 0);
                const double sv = (t - tcur) / h;
                for (int i = 0; i < 2; ++i) {
                    const double want = corrected(s, ys, ld, i, acor[i], q, sv, h / hu);
                    EXPECT_NEAR(y[i], want, 1e-13 * (1 + std::fabs(want)));
                }
                if (t == tcur) {
                    // At sv = 0 only column 0 is left, so equality is exact and not merely within
                    // tolerance.
                    EXPECT_EQ(y[0], ys[0]);
                    EXPECT_EQ(y[1], ys[1]);
                }
            }
        }
    }
}

TEST(StiffCorrectedInterpolant, DerivativesMatchTheHistoryPolynomialWithoutCorrection) {
    const Zor_StiffState s = bdf_state(2);
    const Integer ld = 2;
    const double zero[2] = {0.0, 0.0};
    for (Integer q = 1; q <= 5; ++q) {
        // A backwards step: the last one ran from 3.4 down to 3.0, so t = 3.3 is inside it and
        // both range tests accept the point.
        const double h = -0.5, tcur = 3.0, hu = -0.4;
        const Poly p = make_poly(q);
        const std::vector<double> ys = p.nordsieck(tcur, h, ld, 6);
        for (Integer k = 0; k <= q; ++k) {
            const double t = tcur + 0.3;
            double a[2], b[2];
            Integer fa = 0, fb = 0;
            // The two routines order their arguments differently, and this one takes h, tcur, hu
            // and q by value where the other takes pointers.
            d02xkz(t, k, ys.data(), ld, a, &fa, 2, zero, h, tcur, hu, q, &s);
            d02xjz(t, k, ys.data(), ld, b, &fb, 2, &h, &tcur, &hu, &q, &s);
            ASSERT_EQ(fa, 0);
            ASSERT_EQ(fb, 0);
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(a[i], b[i], 1e-13 * (1 + std::fabs(b[i])));
        }
    }
}

TEST(StiffCorrectedInterpolant, DerivativeOfTheCorrectionTerms) {
    // With a zero history the interpolant is acor times the polynomial
    // c_0 + c_1 s + ... + c_(q+1) s^(q+2) shifted: its k-th derivative in t
    // is checked against a central difference of the k = 0 value.
    const Zor_StiffState s = bdf_state(1);
    const Integer ld = 1, q = 3;
    const std::vector<double> ys(6, 0.0);
    const double acor[1] = {1.0};
    const double h = 0.5, tcur = 1.0, hu = 0.5, t = 0.8, d = 1e-5;
    double y1[1], yp[1], ym[1];
    // Nonzero on entry skips the range test. Each call returns 0 here, so the flag has to be set
    // to 1 again before the next one.
    Integer f = 1;
    d02xkz(t, 1, ys.data(), ld, y1, &f, 1, acor, h, tcur, hu, q, &s);
    ASSERT_EQ(f, 0);
    f = 1;
    d02xkz(t + d, 0, ys.data(), ld, yp, &f, 1, acor, h, tcur, hu, q, &s);
    f = 1;
    d02xkz(t - d, 0, ys.data(), ld, ym, &f, 1, acor, h, tcur, hu, q, &s);
    // The central difference is off by d^2 / 6 times the third derivative, about -96 at this
    // point, so by roughly 2e-9. The tolerance leaves room for that and for rounding.
    EXPECT_NEAR(y1[0], (yp[0] - ym[0]) / (2 * d), 1e-7);
}

TEST(StiffCorrectedInterpolant, Flags) {
    const Zor_StiffState good = bdf_state(2);
    Zor_StiffState untagged = good;
    // Clearing the first character is enough to make the tag differ.
    untagged.step.tag[0] = '\0';
    Zor_StiffState petzold = good;
    petzold.step.petzold = 1;
    const std::vector<double> ys(3 * 6, 0.5);
    const double acor[2] = {0.1, 0.2};
    struct Case {
        const char *what;
        const Zor_StiffState *s;
        Integer neq, ld, ny2dim, neqmax, q;
        double hu, h, t;
        Integer flag;
    };
    // Apart from the successes, code 1 means unusable arguments or history, 2 a zero h or hu, and
    // 3 extrapolation with a value. Order 5 needs six columns, so five are refused; the order 12
    // row has 14 columns, so it is not the column count that rejects it.
    const Case cases[] = {
        {"ok", &good, 2, 3, 6, 2, 5, 0.1, 0.1, 0.95, 0},
        {"extrapolated", &good, 2, 3, 6, 2, 5, 0.1, 0.1, 1.5, 3},
        {"extrapolated backwards", &good, 2, 3, 6, 2, 5, -0.1, -0.1, 0.5, 3},
        {"neq 0", &good, 0, 3, 6, 2, 2, 0.1, 0.1, 0.95, 1},
        {"neq > neqmax", &good, 3, 3, 6, 2, 2, 0.1, 0.1, 0.95, 1},
        {"neqmax > ld", &good, 2, 1, 6, 2, 2, 0.1, 0.1, 0.95, 1},
        {"q 0", &good, 2, 3, 6, 2, 0, 0.1, 0.1, 0.95, 1},
        {"q 5 with 5 columns", &good, 2, 3, 5, 2, 5, 0.1, 0.1, 0.95, 1},
        {"q beyond the tables", &good, 2, 3, 14, 2, 12, 0.1, 0.1, 0.95, 1},
        {"no step yet", &good, 2, 3, 6, 2, 2, 0.0, 0.1, 0.95, 2},
        {"h 0", &good, 2, 3, 6, 2, 2, 0.1, 0.0, 0.95, 2},
        {"not from the step", &untagged, 2, 3, 6, 2, 2, 0.1, 0.1, 0.95, 1},
        {"Petzold test", &petzold, 2, 3, 6, 2, 2, 0.1, 0.1, 0.95, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sized for the largest ld times ny2dim in the table, so that every row can share the same
        // shape of array.
        std::vector<double> big(3 * 14, 0.5);
        double y[3] = {-9.0, -9.0, -9.0};
        Integer flag = -7;
        d02xkc(c.t, y, c.neq, big.data(), c.ld, c.ny2dim, acor, c.neqmax, 1.0, c.q, c.hu, c.h, &flag, c.s);
        EXPECT_EQ(flag, c.flag);
        // Codes 1 and 2 return before anything is written to y, unlike code 3.
        if (c.flag == 1 || c.flag == 2) {
            EXPECT_EQ(y[0], -9.0);
        }
        else EXPECT_NE(y[0], -9.0);
    }
    // The core reports its own codes.
    double y[2] = {-9.0, -9.0};
    Integer f = 0;
    // The core uses negative codes: -3 for a history without the tag, -1 for a derivative order
    // outside 0..q, -2 for a point outside the last step.
    d02xkz(1.0, 0, ys.data(), 3, y, &f, 2, acor, 0.1, 1.0, 0.1, 2, &untagged);
    EXPECT_EQ(f, -3);
    f = 0;
    d02xkz(1.0, 3, ys.data(), 3, y, &f, 2, acor, 0.1, 1.0, 0.1, 2, &good);
    EXPECT_EQ(f, -1);
    f = 0;
    // The same t = 1.5 that d02xkc extrapolates with code 3 is refused here, because the entry
    // flag 0 asks for the range test.
    d02xkz(1.5, 0, ys.data(), 3, y, &f, 2, acor, 0.1, 1.0, 0.1, 2, &good);
    EXPECT_EQ(f, -2);
    // Checked once after all three calls, so it covers each of them.
    EXPECT_EQ(y[0], -9.0);
}

}  // namespace
