// Fits and evaluations on abscissae at the ends of the floating-point range:
// subnormal and huge spacings, huge offsets, and NaN and infinite values
// beside them. Where the true result does not depend on the scale of the
// abscissae it must come out as on unit spacing; what cannot be formed is
// refused with the routine's code for bad data; nothing non-finite comes
// back with code 0.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "zorvane/e01.h"
#include "zorvane/e02.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// a == b to rel relative, with 0 and the infinities matched exactly (a true
// value that underflows or overflows must come out as that 0 or infinity).
::testing::AssertionResult close_to(double got, double want, double rel) {
    if (want == 0.0 || std::isinf(want)) {
        if (got == want) return ::testing::AssertionSuccess();
    } else if (std::fabs(got - want) <= rel * std::fabs(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The point a(1-u) + b u of [a, b] (a and b themselves at u = 0 and 1),
// formed without the overflow of b - a.
double lerp(double a, double b, double u) {
    if (u == 0.0) return a;
    if (u == 1.0) return b;
    return a * (1.0 - u) + b * u;
}

// Where v lies in [a, b], as (v - a)/(b - a): exact differences and one
// rounding, or from halves where b - a overflows.
double unlerp(double a, double b, double v) {
    const double r = b - a;
    if (std::isfinite(r)) return (v - a) / r;
    return (v / 2 - a / 2) / (b / 2 - a / 2);
}

// ---------------------------------------------------------------------------
// e02bcc on one interval [a, b] (four knots at each end) with the
// coefficients 1, 2, 4, 8, in Bernstein form on t = (x-a)/L, L = b-a, u = 1-t:
// s = u^3 + 6tu^2 + 12t^2u + 8t^3, s' = 3(u^2 + 4tu + 4t^2)/L,
// s'' = 6(u + 2t)/L^2, s''' = 6/L^3 (27/8, 27/(4L), 9/L^2 at the midpoint). The
// derivatives are formed from the half length, one division at a time, so
// a true value beyond the double range comes out as 0 or infinity.

struct IntervalCase {
    const char *what;
    double a, b;
};

TEST(ExtremeScale, SplineDerivativesOnOneIntervalOfAnyLength) {
    const double M = DBL_MAX;
    const IntervalCase cases[] = {
        {"unit", 0.0, 1.0},
        {"huge length", 0.0, 1e200},
        {"huge offset and length", 1e300, 2e300},
        {"tiny length", 0.0, 1e-200},
        {"subnormal length", 0.0, 1e-310},
        {"subnormal knots, exact", std::ldexp(3.0, -1070), std::ldexp(7.0, -1070)},
        {"whole range", -M, M},
        {"huge offset, unit length", 0x1p900, 0x1p900 + 0x1p848},
    };
    const double c[4] = {1.0, 2.0, 4.0, 8.0};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        std::vector<double> lamda = {tc.a, tc.a, tc.a, tc.a, tc.b, tc.b, tc.b, tc.b};
        Zor_Spline sp{};
        sp.n = 8;
        sp.lamda = lamda.data();
        sp.c = const_cast<double *>(c);
        const double half = tc.b / 2 - tc.a / 2;  // L/2
        const double x = lerp(tc.a, tc.b, 0.5);
        const double t = unlerp(tc.a, tc.b, x), u = 1 - t;
        const double want[4] = {u * u * u + 6 * t * u * u + 12 * t * t * u + 8 * t * t * t,
                                1.5 * (u * u + 4 * t * u + 4 * t * t) / half, 1.5 * (u + 2 * t) / half / half,
                                0.75 / half / half / half};
        for (Zor_DerivSide side : {Zor_DerivLeft, Zor_DerivRight}) {
            double s[4] = {kNaN, kNaN, kNaN, kNaN};
            ZorError err{};
            e02bcc(side, x, s, &sp, &err);
            ASSERT_EQ(err.code, 0);
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(close_to(s[i], want[i], 1e-14)) << "derivative " << i;
        }
        double v = kNaN;
        ZorError err{};
        e02bbc(x, &v, &sp, &err);
        EXPECT_EQ(err.code, 0);
        EXPECT_TRUE(close_to(v, want[0], 1e-14)) << "e02bbc";
    }
}

TEST(ExtremeScale, SplineEvaluationRefusesANaNPoint) {
    std::vector<double> lamda = {0, 0, 0, 0, 1e-200, 1e-200, 1e-200, 1e-200};
    const double c[4] = {1.0, 2.0, 3.0, 4.0};
    Zor_Spline sp{};
    sp.n = 8;
    sp.lamda = lamda.data();
    sp.c = const_cast<double *>(c);
    double s[4] = {7, 7, 7, 7};
    ZorError err{};
    e02bcc(Zor_DerivRight, kNaN, s, &sp, &err);
    EXPECT_EQ(err.code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
    EXPECT_EQ(s[0], 7.0);
}

// ---------------------------------------------------------------------------
// The interpolating spline (e01bac) and the least-squares fit (e02bac) on
// abscissae spread evenly over a range: B-splines do not depend on the scale
// or the origin of the abscissa, so the coefficients are those on the unit
// range whatever the range.

struct GridCase {
    const char *what;
    double first, last;
};

// m abscissae spread evenly from first to last.
std::vector<double> grid(const GridCase &g, int m) {
    std::vector<double> x(m);
    for (int k = 0; k < m; ++k) x[k] = lerp(g.first, g.last, static_cast<double>(k) / (m - 1));
    return x;
}

// The same abscissae mapped onto [0, 1]: the coefficients on x equal those
// on these to rounding.
std::vector<double> normalised(const std::vector<double> &x) {
    std::vector<double> t(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) t[k] = unlerp(x.front(), x.back(), x[k]);
    return t;
}

const GridCase kGrids[] = {
    {"unit", 0.0, 1.0},
    {"subnormal range 1e-320", 0.0, 1e-320},
    {"subnormal range, exact steps", 0.0, 0x1p-1062},
    {"tiny range 1e-200", 0.0, 1e-200},
    {"tiny range 2^-600", 0.0, 0x1p-600},
    {"huge range 1e300", 0.0, 1e300},
    {"huge range 2^1020", 0.0, 0x1p1020},
    {"huge offset, small range", 0x1p1000, 0x1p1000 + 0x1p998},
    {"whole range", -DBL_MAX, DBL_MAX},
};

// A spline record whose arrays the library allocated.
struct Owned {
    Zor_Spline s{};
    ~Owned() {
        std::free(s.lamda);
        std::free(s.c);
    }
};

TEST(ExtremeScale, InterpolatingSplineCoefficientsDoNotDependOnTheScale) {
    const double y[5] = {1.0, -2.0, 0.5, 3.0, 2.0};
    for (const auto &g : kGrids) {
        SCOPED_TRACE(g.what);
        const std::vector<double> x = grid(g, 5);
        const std::vector<double> t = normalised(x);
        Owned unit, got;
        ZorError err{};
        e01bac(5, t.data(), y, &unit.s, &err);
        ASSERT_EQ(err.code, 0);
        e01bac(5, x.data(), y, &got.s, &err);
        ASSERT_EQ(err.code, 0);
        ASSERT_EQ(got.s.n, 9);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(close_to(got.s.c[i], unit.s.c[i], 1e-12)) << "c " << i;
        // The record holds the caller's abscissae as knots, unscaled.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got.s.lamda[i], x[0]);
            EXPECT_EQ(got.s.lamda[5 + i], x[4]);
        }
        EXPECT_EQ(got.s.lamda[4], x[2]);
    }
}

TEST(ExtremeScale, InterpolatingSplineRefusesWhatItCannotForm) {
    const double y[5] = {1.0, -2.0, 0.5, 3.0, 2.0};
    const double M = DBL_MAX;
    struct Bad {
        const char *what;
        double x[5];
    };
    const Bad cases[] = {
        {"NaN inside", {0, 1, kNaN, 3, 4}},
        {"+Inf at the end", {0, 1, 2, 3, kInf}},
        {"-Inf at the start", {-kInf, 1, 2, 3, 4}},
        {"spacing lost against the range", {-M, 0, 0x1p-1074, 1, M}},
    };
    for (const auto &b : cases) {
        SCOPED_TRACE(b.what);
        Zor_Spline s{};
        ZorError err{};
        e01bac(5, b.x, y, &s, &err);
        EXPECT_EQ(err.code, ZE_NOT_STRICTLY_INCREASING);
        std::free(s.lamda);
        std::free(s.c);
    }
}

TEST(ExtremeScale, LeastSquaresSplineDoesNotDependOnTheScale) {
    // Ten points, interior knots at 3 and 6 (in steps).
    const double y[10] = {0.5, 1.5, 1.0, -0.5, 2.0, 2.5, 1.0, 0.0, -1.0, 0.25};
    const double w[10] = {1, 2, 1, 1, 0.5, 1, 1, 3, 1, 1};
    auto fit = [&](const std::vector<double> &x, std::vector<double> &lamda, std::vector<double> &c, double *rss,
                   Integer *code) {
        lamda.assign(10, 0.0);
        lamda[4] = x[3];
        lamda[5] = x[6];
        Zor_Spline s{};
        s.n = 10;
        s.lamda = lamda.data();
        ZorError err{};
        e02bac(10, x.data(), y, w, rss, &s, &err);
        *code = err.code;
        c.assign(6, kNaN);
        if (s.c) {
            for (int i = 0; i < 6; ++i) c[i] = s.c[i];
            std::free(s.c);
        }
    };
    for (const auto &g : kGrids) {
        SCOPED_TRACE(g.what);
        const std::vector<double> x = grid(g, 10);
        std::vector<double> lu, cu, l, c;
        double rss_unit = kNaN, rss = kNaN;
        Integer code = -1;
        fit(normalised(x), lu, cu, &rss_unit, &code);
        ASSERT_EQ(code, 0);
        fit(x, l, c, &rss, &code);
        ASSERT_EQ(code, 0);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(close_to(c[i], cu[i], 1e-12)) << "c " << i;
        EXPECT_TRUE(close_to(rss, rss_unit, 1e-12));
        EXPECT_EQ(l[0], x[0]);
        EXPECT_EQ(l[4], x[3]);
        EXPECT_EQ(l[9], x[9]);
    }
}

TEST(ExtremeScale, LeastSquaresSplineRefusesAnInfiniteAbscissa) {
    const double x[6] = {0, 1, 2, 3, 4, kInf};
    const double y[6] = {1, 2, 3, 4, 5, 6};
    const double w[6] = {1, 1, 1, 1, 1, 1};
    std::vector<double> lamda(9, 0.0);
    lamda[4] = 2.5;
    Zor_Spline s{};
    s.n = 9;
    s.lamda = lamda.data();
    double rss = 0;
    ZorError err{};
    e02bac(6, x, y, w, &rss, &s, &err);
    EXPECT_EQ(err.code, ZE_SW_COND_FAIL);
    EXPECT_EQ(s.c, nullptr);
    std::free(s.c);
}

// ---------------------------------------------------------------------------
// The smoothing spline (e02bec) on abscissae x 2^k: the B-splines and the
// jumps of the smoothing criterion relative to the knot range do not
// depend on k, so the fit is that of the unit abscissae bit for bit (the
// same n, coefficients and rss, knots 2^k times as large), for every s,
// weights and warm starts alike.

// The records of a smoothing fit; frees what the library attached.
struct Smoothing {
    Zor_Spline sp{};
    Zor_Comm comm{};
    double rss = kNaN;
    Smoothing() = default;
    Smoothing(const Smoothing &) = delete;
    Smoothing &operator=(const Smoothing &) = delete;
    ~Smoothing() { release(); }
    void release() {
        std::free(sp.lamda);
        std::free(sp.c);
        std::free(comm.work);
        std::free(comm.iwork);
        sp = Zor_Spline{};
        comm = Zor_Comm{};
    }
    Integer fit(Zor_StartKind start, const std::vector<double> &x, const std::vector<double> &y,
                const std::vector<double> &w, double s, Integer nest) {
        ZorError err{};
        e02bec(start, static_cast<Integer>(x.size()), x.data(), y.data(), w.data(), s, nest, &rss, &comm, &sp,
               &err);
        return err.code;
    }
};

// Fits the unit data and the scaled data side by side over the values of s
// given, cold at each s and then as a warm sequence from the first, calling
// check(unit, got, start, s) at each step with a trace that names them.
template <class Check>
void over_fit_sequences(const std::string &what, bool unit_weights, std::initializer_list<double> ss,
                        Check check) {
    for (int warm = 0; warm < 2; ++warm) {
        Smoothing unit, got;
        for (double s : ss) {
            SCOPED_TRACE(what + (unit_weights ? ", unit weights" : ", uneven weights") +
                         (warm ? ", warm" : ", cold") + ", s = " + std::to_string(s));
            const Zor_StartKind start = warm && s != *ss.begin() ? Zor_Warm : Zor_Cold;
            if (start == Zor_Cold) {
                unit.release();
                got.release();
            }
            check(unit, got, start, s);
        }
    }
}

TEST(ExtremeScale, SmoothingSplineDoesNotDependOnTheScale) {
    struct ScaleCase {
        const char *what;
        std::vector<double> u;  // unit abscissae, x = u 2^k
        int k;
    };
    const std::vector<double> steps = {1, 2, 3, 4, 5, 6, 7, 8};
    // (i - 3.5)/3.5 2^1023 runs from -2^1023 to 2^1023: the range overflows.
    std::vector<double> around(8);
    for (int i = 0; i < 8; ++i) around[i] = (i - 3.5) / 3.5;
    const ScaleCase cases[] = {
        {"2^600", steps, 600},     {"2^-600", steps, -600},    {"2^1000", steps, 1000},
        {"2^-1000", steps, -1000}, {"subnormal", steps, -1070}, {"range past the largest double", around, 1023},
    };
    const std::vector<double> y = {0.3, 1.1, 0.7, 2, 1.6, 2.9, 3.3, 2.2};
    const std::vector<double> ones(8, 1.0), uneven = {0.5, 1.2, 1.9, 0.5, 1.2, 1.9, 0.5, 1.2};
    for (const auto &c : cases) {
        std::vector<double> x(8);
        for (int i = 0; i < 8; ++i) x[i] = std::ldexp(c.u[i], c.k);
        for (const auto *w : {&ones, &uneven}) {
            // Cold fits over s, then a warm sequence ending in s = 0.
            over_fit_sequences(c.what, w == &ones, {3.0, 0.5, 0.1, 0.01, 0.0},
                               [&](Smoothing &unit, Smoothing &got, Zor_StartKind start, double s) {
                                   const Integer code = unit.fit(start, c.u, y, *w, s, 12);
                                   EXPECT_EQ(code, 0);
                                   ASSERT_EQ(got.fit(start, x, y, *w, s, 12), code);
                                   ASSERT_EQ(got.sp.n, unit.sp.n);
                                   for (Integer i = 0; i < unit.sp.n; ++i)
                                       EXPECT_EQ(got.sp.lamda[i], std::ldexp(unit.sp.lamda[i], c.k)) << "knot " << i;
                                   for (Integer i = 0; i < unit.sp.n - 4; ++i)
                                       EXPECT_EQ(got.sp.c[i], unit.sp.c[i]) << "c " << i;
                                   EXPECT_EQ(got.rss, unit.rss);
                                   EXPECT_TRUE(std::isfinite(got.rss));
                               });
        }
    }
}

TEST(ExtremeScale, SmoothingSplineRefusesWhatItCannotForm) {
    const double M = DBL_MAX;
    const std::vector<double> y = {0.3, 1.1, 0.7, 2, 1.6, 2.9, 3.3, 2.2}, w(8, 1.0);
    struct Bad {
        const char *what;
        std::vector<double> x;
        int r;  // the later index of the pair named
    };
    const Bad cases[] = {
        {"NaN inside", {0, 1, 2, kNaN, 4, 5, 6, 7}, 3},
        {"+Inf at the end", {0, 1, 2, 3, 4, 5, 6, kInf}, 7},
        {"-Inf at the start", {-kInf, 1, 2, 3, 4, 5, 6, 7}, 1},
        {"spacing lost against the range", {-M, -1, 0, 0x1p-1074, 1, 2, 3, M}, 3},
        {"spacing too small against the range", {0, 1e-300, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5}, 1},
    };
    for (const auto &b : cases) {
        SCOPED_TRACE(b.what);
        Smoothing f;
        ZorError err{};
        e02bec(Zor_Cold, 8, b.x.data(), y.data(), w.data(), 0.5, 12, &f.rss, &f.comm, &f.sp, &err);
        EXPECT_EQ(err.code, ZE_NOT_STRICTLY_INCREASING);
        const std::string named = "x[" + std::to_string(b.r - 1) + "] = ";
        EXPECT_NE(std::string(err.message).find(named), std::string::npos) << err.message;
    }
}

// Ordinates y 2^a and weights w 2^b with s 2^(2(a+b)): the fit is linear in
// the ordinates, and its residual sum quadratic in them and in the weights,
// so the fit is the unit one with coefficients 2^a and rss 2^(2(a+b)) times
// as large, the same n and knots, bit for bit; warm starts alike. Before, the
// products of residual sums in the search for p overflowed from about 1e80.
TEST(ExtremeScale, SmoothingSplineDoesNotDependOnTheScaleOfTheData) {
    struct DataScale {
        const char *what;
        int a, b;  // y 2^a, weights 2^b
    };
    const DataScale cases[] = {
        {"ordinates 2^266", 266, 0},
        {"ordinates 2^500", 500, 0},
        {"weights 2^266", 0, 266},
        {"both 2^200", 200, 200},
        {"ordinates 2^-300, weights 2^300", -300, 300},
        {"ordinates 2^400, weights 2^-400", 400, -400},
        {"ordinates 2^-200, weights 2^190", -200, 190},
    };
    // (An s below x02ajc() is taken as 0, so smaller products of ordinates
    // and weights would turn the smaller s into interpolation.)
    std::vector<double> x(8), y(8);
    for (int i = 0; i < 8; ++i) {
        x[i] = i / 7.0;
        y[i] = std::sin(6.0 * x[i]);
    }
    const std::vector<double> ones(8, 1.0), uneven = {0.5, 1.2, 1.9, 0.5, 1.2, 1.9, 0.5, 1.2};
    for (const auto &c : cases) {
        std::vector<double> ys(8);
        for (int i = 0; i < 8; ++i) ys[i] = std::ldexp(y[i], c.a);
        for (const auto *w : {&ones, &uneven}) {
            std::vector<double> ws(8);
            for (int i = 0; i < 8; ++i) ws[i] = std::ldexp((*w)[i], c.b);
            over_fit_sequences(c.what, w == &ones, {3.0, 0.05, 0.01, 1e-4, 0.0},
                               [&](Smoothing &unit, Smoothing &got, Zor_StartKind start, double s) {
                                   const Integer code = unit.fit(start, x, y, *w, s, 12);
                                   EXPECT_EQ(code, 0);
                                   ASSERT_EQ(got.fit(start, x, ys, ws, std::ldexp(s, 2 * (c.a + c.b)), 12), code);
                                   ASSERT_EQ(got.sp.n, unit.sp.n);
                                   for (Integer i = 0; i < unit.sp.n; ++i)
                                       EXPECT_EQ(got.sp.lamda[i], unit.sp.lamda[i]) << "knot " << i;
                                   for (Integer i = 0; i < unit.sp.n - 4; ++i)
                                       EXPECT_EQ(got.sp.c[i], std::ldexp(unit.sp.c[i], c.a)) << "c " << i;
                                   EXPECT_EQ(got.rss, std::ldexp(unit.rss, 2 * (c.a + c.b)));
                               });
        }
    }
    // The example of decimal magnitude: y = 1e80 sin 6x with s = 1e158 is
    // the unit fit with s = 0.01, to rounding.
    Smoothing unit, got;
    ASSERT_EQ(unit.fit(Zor_Cold, x, y, ones, 0.01, 20), 0);
    std::vector<double> big(8);
    for (int i = 0; i < 8; ++i) big[i] = 1e80 * y[i];
    ASSERT_EQ(got.fit(Zor_Cold, x, big, ones, 1e158, 20), 0);
    EXPECT_EQ(got.sp.n, 11);
    ASSERT_EQ(got.sp.n, unit.sp.n);
    for (Integer i = 0; i < unit.sp.n - 4; ++i) EXPECT_TRUE(close_to(got.sp.c[i], 1e80 * unit.sp.c[i], 1e-12)) << i;
    EXPECT_TRUE(close_to(got.rss, 1e160 * unit.rss, 1e-12));
}

// A fit whose spline or residual sum lies beyond the largest double, from
// finite data, is refused naming the ordinate or the weight at fault (it
// named a pair of abscissae).
TEST(ExtremeScale, SmoothingSplineRefusesOrdinatesOrWeightsWhoseFitOverflows) {
    const double M = DBL_MAX;
    std::vector<double> x(8), y(8);
    for (int i = 0; i < 8; ++i) {
        x[i] = i;
        y[i] = std::sin(6.0 * i / 7.0);
    }
    std::vector<double> ybig(8), wbig(8, 1e300);
    for (int i = 0; i < 8; ++i) ybig[i] = 1e300 * y[i];
    const std::vector<double> ones(8, 1.0), swing = {0, M, -M, M, -M, M, -M, 0};
    struct Bad {
        const char *what;
        const std::vector<double> *y, *w;
        double s;
        const char *named;
    };
    const Bad cases[] = {
        // s = +Inf asks for the least-squares cubic, whose residual sum is
        // about 1e600.
        {"ordinates 1e300", &ybig, &ones, kInf, "y["},
        {"weights 1e300", &y, &wbig, kInf, "weights["},
        // The interpolant of a full swing overshoots the largest double.
        {"ordinates swinging over the whole range", &swing, &ones, 0.0, "y["},
    };
    for (const auto &b : cases) {
        SCOPED_TRACE(b.what);
        Smoothing f;
        EXPECT_EQ(f.fit(Zor_Cold, x, *b.y, *b.w, b.s, 12), ZE_REAL_ARRAY_INPUT);
        EXPECT_FALSE(std::isfinite(f.rss));
    }
    for (const auto &b : cases) {
        Smoothing f;
        ZorError err{};
        e02bec(Zor_Cold, 8, x.data(), b.y->data(), b.w->data(), b.s, 12, &f.rss, &f.comm, &f.sp, &err);
        EXPECT_EQ(std::string(err.message).find(b.named), std::string("ZE_REAL_ARRAY_INPUT:\n  On entry ").size())
            << err.message;
    }
}

// ---------------------------------------------------------------------------
// The shape-preserving slopes (e01bec). Linear data f = a + b x give the
// slope b everywhere (equal neighbouring slopes: the weighted harmonic mean
// is b, the three-point end formula is b), whatever the spacing; data of
// a ramp (-1, 0, 1, 2, 3) on x = (-M, 0, 1, 2, M) have the closed form
// worked out beside the case.

// The estimates of e01bec with its code.
Integer slopes(const std::vector<double> &x, const std::vector<double> &f, std::vector<double> &d) {
    d.assign(x.size(), kNaN);
    ZorError err{};
    e01bec(static_cast<Integer>(x.size()), x.data(), f.data(), d.data(), &err);
    return err.code;
}

TEST(ExtremeScale, MonotoneSlopesOfLinearDataOnAnySpacing) {
    struct LinearCase {
        const char *what;
        std::vector<double> x;
        double slope;  // f = slope * x, each value formed exactly
    };
    const LinearCase cases[] = {
        {"unit", {0, 1, 2, 3, 4}, 1.5},
        {"subnormal, exact", {0, 0x1p-1070, 0x1p-1069, 0x3p-1070, 0x1p-1068}, 0x1p60},
        {"uneven subnormal", {0, 0x1p-1070, 0x3p-1070, 0x4p-1070, 0x7p-1070}, 0x1p60},
        {"huge", {0, 0x1p1020, 0x1p1021, 0x3p1020, 0x1p1022}, 0x1p-60},
        {"whole range", {-DBL_MAX, -DBL_MAX / 2, 0, DBL_MAX / 2, DBL_MAX}, 0x1p-60},
        {"whole range, uneven", {-DBL_MAX, -0x1p1000, 0, 0x1p1020, DBL_MAX}, 0x1p-60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> f(c.x.size()), d;
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = c.slope * c.x[i];
        ASSERT_EQ(slopes(c.x, f, d), 0);
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_TRUE(close_to(d[i], c.slope, 1e-14)) << "d " << i;
    }
}

TEST(ExtremeScale, MonotoneSlopesBesideTheLargestAbscissae) {
    const double M = DBL_MAX;
    struct WideCase {
        const char *what;
        std::vector<double> x, f, want;
    };
    const WideCase cases[] = {
        // Slopes 1/M, 1, 1, 1/(M-2). Inside at x = 0: weights
        // (2M+1)/(3(M+1)) and (M+2)/(3(M+1)), so d = (1/M) / ((2/3)/M + 1/3)
        // = 3/(M+2) to rounding, 3/M; at x = 1 the slope 1; at x = 2, 3/M
        // likewise. The end formulas give about -1 against an end slope of
        // 1/M: their sign disagrees and they are set to 0.
        {"one wide interval at each end", {-M, 0, 1, 2, M}, {-1, 0, 1, 2, 3}, {0.0, 3.0 / M, 1.0, 3.0 / M, 0.0}},
        // The unit abscissae (-1, -3/4, 0, 1/4, 1) times M (to rounding),
        // every sum of lengths past the largest double. On the unit
        // abscissae the lengths are 1/4, 3/4, 1/4, 3/4 and the slopes 4, 8/3,
        // 4, 8; the ends 5/4 * 4 - 1/4 * 8/3 = 13/3 and -3/4 * 4 + 7/4 * 8 =
        // 11 (both of the sign of their slope, no turn); inside, with
        // weights 5/12 and 7/12 in one order or the other,
        // (8/3)/(5/12 + (7/12)(2/3)) = 96/29, (8/3)/((7/12)(2/3) + 5/12) =
        // 96/29 and 4/((5/12)(1/2) + 7/12) = 96/19. Here each is that over M.
        {"uneven lengths near the largest double", {-M, -0.75 * M, 0, M / 4, M}, {0, 1, 3, 4, 10},
         {(13.0 / 3.0) / M, (96.0 / 29.0) / M, (96.0 / 29.0) / M, (96.0 / 19.0) / M, 11.0 / M}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> d;
        ASSERT_EQ(slopes(c.x, c.f, d), 0);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(close_to(d[i], c.want[i], 1e-14)) << "d " << i;
    }
}

TEST(ExtremeScale, MonotoneSlopesRefuseNaNAndInfiniteAbscissae) {
    const std::vector<double> f = {0, 1, 2, 3, 4};
    const std::vector<std::vector<double>> bad = {
        {0, 1, kNaN, 3, 4},
        {0, 1, 2, 3, kInf},
        {-kInf, 1, 2, 3, 4},
    };
    for (const auto &x : bad) {
        std::vector<double> d;
        EXPECT_EQ(slopes(x, f, d), ZE_NOT_MONOTONIC);
        EXPECT_TRUE(std::isnan(d[0]));  // untouched
    }
}

// ---------------------------------------------------------------------------
// Bicubic interpolation on a grid (e01dac) and the smoothing grid fit with
// s = 0 (e02dcc, the same interpolant) on grids spread over ranges of any
// size, each direction its own: the coefficients are those of the grids
// mapped onto [0, 1]. Smoothing with s > 0 is scale-free too (residuals and
// the jumps relative to the knot range), so a warm start on a huge grid
// matches the unit one as well.

// The records of a bicubic fit; frees what the library attached.
struct Surface {
    Zor_2dSpline sp{};
    Zor_Comm comm{};
    double rss = kNaN;
    ~Surface() {
        std::free(sp.lamda);
        std::free(sp.mu);
        std::free(sp.c);
        std::free(comm.work);
        std::free(comm.iwork);
    }
};

const Integer kMx = 6, kMy = 5;

// Values on the kMx by kMy grid, f[kMy*i + j]: no polynomial, so every
// coefficient matters.
std::vector<double> surface_values() {
    std::vector<double> f(kMx * kMy);
    for (int i = 0; i < kMx; ++i)
        for (int j = 0; j < kMy; ++j) f[kMy * i + j] = std::sin(1.0 + i * 0.7) * std::cos(0.3 * j * j) + 0.1 * i;
    return f;
}

// c and want agree to rel relative to the largest |want|.
void expect_coefficients(const double *c, const double *want, std::size_t n, double rel) {
    double big = 0.0;
    for (std::size_t i = 0; i < n; ++i) big = std::fmax(big, std::fabs(want[i]));
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(std::fabs(c[i] - want[i]) <= rel * big) << "c " << i << ": " << c[i] << " vs " << want[i];
}

TEST(ExtremeScale, BicubicInterpolantDoesNotDependOnTheScale) {
    const std::vector<double> f = surface_values();
    for (const auto &gx : kGrids) {
        for (const GridCase &gy : {kGrids[0], kGrids[2], kGrids[6]}) {
            SCOPED_TRACE(std::string(gx.what) + " by " + gy.what);
            const std::vector<double> x = grid(gx, kMx), y = grid(gy, kMy);
            const std::vector<double> tx = normalised(x), ty = normalised(y);
            Surface unit, got;
            ZorError err{};
            e01dac(kMx, kMy, tx.data(), ty.data(), f.data(), &unit.sp, &err);
            ASSERT_EQ(err.code, 0);
            e01dac(kMx, kMy, x.data(), y.data(), f.data(), &got.sp, &err);
            ASSERT_EQ(err.code, 0);
            expect_coefficients(got.sp.c, unit.sp.c, kMx * kMy, 1e-12);
            EXPECT_EQ(got.sp.lamda[0], x[0]);
            EXPECT_EQ(got.sp.lamda[4], x[2]);
            EXPECT_EQ(got.sp.lamda[kMx + 3], x[kMx - 1]);
            EXPECT_EQ(got.sp.mu[4], y[2]);

            Surface sm;
            e02dcc(Zor_Cold, kMx, x.data(), kMy, y.data(), f.data(), 0.0, kMx + 4, kMy + 4, &sm.rss, &sm.comm,
                   &sm.sp, &err);
            ASSERT_EQ(err.code, 0);
            ASSERT_EQ(sm.sp.nx, kMx + 4);
            ASSERT_EQ(sm.sp.ny, kMy + 4);
            expect_coefficients(sm.sp.c, unit.sp.c, kMx * kMy, 1e-12);
            EXPECT_EQ(sm.sp.lamda[4], x[2]);
            EXPECT_EQ(sm.sp.mu[kMy + 3], y[kMy - 1]);
        }
    }
}

TEST(ExtremeScale, SmoothingGridFitWithWarmStartsDoesNotDependOnTheScale) {
    const std::vector<double> f = surface_values();
    const GridCase huge{"huge", -0x1p1000, 0x1p1001};
    const GridCase tiny{"subnormal", 0.0, 0x1p-1060};
    const std::vector<double> x = grid(huge, kMx), y = grid(tiny, kMy);
    const std::vector<double> tx = normalised(x), ty = normalised(y);
    Surface unit, got;
    for (double s : {0.5, 0.05, 0.0}) {
        SCOPED_TRACE(s);
        const Zor_StartKind start = s == 0.5 ? Zor_Cold : Zor_Warm;
        ZorError err{};
        e02dcc(start, kMx, tx.data(), kMy, ty.data(), f.data(), s, kMx + 4, kMy + 4, &unit.rss, &unit.comm,
               &unit.sp, &err);
        ASSERT_EQ(err.code, 0);
        e02dcc(start, kMx, x.data(), kMy, y.data(), f.data(), s, kMx + 4, kMy + 4, &got.rss, &got.comm,
               &got.sp, &err);
        ASSERT_EQ(err.code, 0);
        ASSERT_EQ(got.sp.nx, unit.sp.nx);
        ASSERT_EQ(got.sp.ny, unit.sp.ny);
        expect_coefficients(got.sp.c, unit.sp.c, static_cast<std::size_t>((unit.sp.nx - 4) * (unit.sp.ny - 4)),
                            1e-10);
        EXPECT_NEAR(got.rss, unit.rss, 1e-12 + 1e-10 * unit.rss);
        // Knots at grid lines: the caller's values, unscaled.
        for (Integer i = 0; i < got.sp.nx; ++i) {
            bool on_line = false;
            for (double v : x) on_line = on_line || got.sp.lamda[i] == v;
            EXPECT_TRUE(on_line) << "lamda " << i;
        }
        for (Integer j = 0; j < got.sp.ny; ++j) {
            bool on_line = false;
            for (double v : y) on_line = on_line || got.sp.mu[j] == v;
            EXPECT_TRUE(on_line) << "mu " << j;
        }
    }
}

// Values f 2^a with s 2^(2a): the grid fit is the unit one with
// coefficients 2^a and rss 2^(2a) times as large, bit for bit; the values of
// 1e80 ended with ZE_SPLINE_COEFF_CONV and rss about 1e-30 s.
TEST(ExtremeScale, SmoothingGridFitDoesNotDependOnTheScaleOfTheValues) {
    const Integer mx = 10, my = 9;
    std::vector<double> x(mx), y(my), f(mx * my);
    for (Integer i = 0; i < mx; ++i) x[i] = i;
    for (Integer j = 0; j < my; ++j) y[j] = j;
    for (Integer i = 0; i < mx; ++i)
        for (Integer j = 0; j < my; ++j) f[my * i + j] = std::sin(0.7 * i) * std::cos(0.5 * j) + 0.01 * i * j;
    auto fit = [&](Surface &r, Zor_StartKind start, const std::vector<double> &v, double s) {
        ZorError err{};
        e02dcc(start, mx, x.data(), my, y.data(), v.data(), s, mx + 4, my + 4, &r.rss, &r.comm, &r.sp, &err);
        return err.code;
    };
    // (Values far below 1 have every useful s below x02ajc(), which is taken
    // as 0: they are interpolated.)
    for (int a : {266, 500}) {
        std::vector<double> fs(f.size());
        for (std::size_t i = 0; i < f.size(); ++i) fs[i] = std::ldexp(f[i], a);
        Surface unit, got;
        for (double s : {2.0, 0.5, 0.05, 1e-3}) {
            SCOPED_TRACE("2^" + std::to_string(a) + ", s = " + std::to_string(s));
            const Zor_StartKind start = s == 2.0 ? Zor_Cold : Zor_Warm;
            ASSERT_EQ(fit(unit, start, f, s), 0);
            ASSERT_EQ(fit(got, start, fs, std::ldexp(s, 2 * a)), 0);
            ASSERT_EQ(got.sp.nx, unit.sp.nx);
            ASSERT_EQ(got.sp.ny, unit.sp.ny);
            for (Integer i = 0; i < unit.sp.nx; ++i) EXPECT_EQ(got.sp.lamda[i], unit.sp.lamda[i]);
            for (Integer j = 0; j < unit.sp.ny; ++j) EXPECT_EQ(got.sp.mu[j], unit.sp.mu[j]);
            const Integer nc = (unit.sp.nx - 4) * (unit.sp.ny - 4);
            for (Integer i = 0; i < nc; ++i) EXPECT_EQ(got.sp.c[i], std::ldexp(unit.sp.c[i], a)) << "c " << i;
            EXPECT_EQ(got.rss, std::ldexp(unit.rss, 2 * a));
        }
    }
    // The decimal example: f 1e80 with s 0.05e160 is the unit fit to rounding.
    std::vector<double> big(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) big[i] = 1e80 * f[i];
    Surface unit, got;
    ASSERT_EQ(fit(unit, Zor_Cold, f, 0.05), 0);
    ASSERT_EQ(fit(got, Zor_Cold, big, 0.05e160), 0);
    ASSERT_EQ(got.sp.nx, unit.sp.nx);
    ASSERT_EQ(got.sp.ny, unit.sp.ny);
    const Integer nc = (unit.sp.nx - 4) * (unit.sp.ny - 4);
    for (Integer i = 0; i < nc; ++i) EXPECT_TRUE(close_to(got.sp.c[i], 1e80 * unit.sp.c[i], 1e-10)) << "c " << i;
    EXPECT_TRUE(close_to(got.rss, 1e160 * unit.rss, 1e-10));

    // Values of 1e300 with s = +Inf, which asks for the least-squares
    // polynomial: its residual sum of about 1e600 is refused naming the
    // value, where rss came back +Inf with code 0.
    for (std::size_t i = 0; i < f.size(); ++i) big[i] = 1e300 * f[i];
    Surface over;
    ZorError err{};
    e02dcc(Zor_Cold, mx, x.data(), my, y.data(), big.data(), kInf, mx + 4, my + 4, &over.rss, &over.comm,
           &over.sp, &err);
    EXPECT_EQ(err.code, ZE_REAL_ARRAY_INPUT);
    EXPECT_NE(std::string(err.message).find("On entry f["), std::string::npos) << err.message;
    EXPECT_FALSE(std::isfinite(over.rss));
}

// The smoothing spline on scattered data likewise: values f 2^a and weights
// 2^b with s 2^(2(a+b)) give the unit fit bit for bit, warm starts alike;
// values of 1e80 ended with ZE_SPLINE_COEFF_CONV and rss about 20 s.
TEST(ExtremeScale, ScatteredSmoothingFitDoesNotDependOnTheScaleOfTheData) {
    const Integer m = 100;
    std::vector<double> x(m), y(m), f(m), w(m);
    for (Integer i = 0; i < m; ++i) {
        x[i] = (i % 10) / 9.0 + 0.01 * std::sin(i);
        y[i] = (i / 10) / 9.0 + 0.01 * std::cos(i);
        f[i] = std::sin(3.0 * x[i]) * std::cos(2.0 * y[i]);
        w[i] = 0.5 + (i % 3);
    }
    struct ScatteredFit {
        Zor_2dSpline sp{};
        double rss = kNaN, warm = 0.0;
        Integer rank = 0;
        ~ScatteredFit() {
            std::free(sp.lamda);
            std::free(sp.mu);
            std::free(sp.c);
        }
        Integer fit(Zor_StartKind start, const std::vector<double> &x, const std::vector<double> &y,
                    const std::vector<double> &f, const std::vector<double> &w, double s) {
            ZorError err{};
            e02ddc(start, static_cast<Integer>(x.size()), x.data(), y.data(), f.data(), w.data(), s, 15, 15, &rss,
                   &rank, &warm, &sp, &err);
            return err.code;
        }
    };
    const int scales[][2] = {{266, 0}, {500, 0}, {0, 300}, {200, 200}, {-300, 300}};
    for (const auto &sc : scales) {
        const int a = sc[0], b = sc[1];
        std::vector<double> fs(m), ws(m);
        for (Integer i = 0; i < m; ++i) {
            fs[i] = std::ldexp(f[i], a);
            ws[i] = std::ldexp(w[i], b);
        }
        ScatteredFit unit, got;
        for (double s : {0.05, 0.01, 2e-3}) {
            SCOPED_TRACE("2^" + std::to_string(a) + ", weights 2^" + std::to_string(b) + ", s = " + std::to_string(s));
            const Zor_StartKind start = s == 0.05 ? Zor_Cold : Zor_Warm;
            ASSERT_EQ(unit.fit(start, x, y, f, w, s), 0);
            ASSERT_EQ(got.fit(start, x, y, fs, ws, std::ldexp(s, 2 * (a + b))), 0);
            ASSERT_EQ(got.sp.nx, unit.sp.nx);
            ASSERT_EQ(got.sp.ny, unit.sp.ny);
            EXPECT_EQ(got.rank, unit.rank);
            for (Integer i = 0; i < unit.sp.nx; ++i) EXPECT_EQ(got.sp.lamda[i], unit.sp.lamda[i]);
            for (Integer j = 0; j < unit.sp.ny; ++j) EXPECT_EQ(got.sp.mu[j], unit.sp.mu[j]);
            const Integer nc = (unit.sp.nx - 4) * (unit.sp.ny - 4);
            for (Integer i = 0; i < nc; ++i) EXPECT_EQ(got.sp.c[i], std::ldexp(unit.sp.c[i], a)) << "c " << i;
            EXPECT_EQ(got.rss, std::ldexp(unit.rss, 2 * (a + b)));
        }
    }
    // s = +Inf asks for the least-squares polynomial; with values or
    // weights of 1e300 its residual sum of about 1e600 is refused, naming
    // the value or the weight.
    for (int weighted = 0; weighted < 2; ++weighted) {
        std::vector<double> fs(m), ws(m);
        for (Integer i = 0; i < m; ++i) {
            fs[i] = weighted ? f[i] : 1e300 * f[i];
            ws[i] = weighted ? 1e300 : 1.0;
        }
        ScatteredFit over;
        ZorError err{};
        e02ddc(Zor_Cold, m, x.data(), y.data(), fs.data(), ws.data(), kInf, 15, 15, &over.rss, &over.rank,
               &over.warm, &over.sp, &err);
        EXPECT_EQ(err.code, ZE_REAL_ARRAY_INPUT);
        EXPECT_NE(std::string(err.message).find(weighted ? "On entry weights[" : "On entry f["), std::string::npos)
            << err.message;
        EXPECT_FALSE(std::isfinite(over.rss));
    }
}

TEST(ExtremeScale, GridFitsRefuseWhatTheyCannotForm) {
    const std::vector<double> f = surface_values();
    const double M = DBL_MAX;
    struct Bad {
        const char *what;
        std::vector<double> x, y;
        Integer e01dac_code, e02dcc_code;
    };
    const std::vector<double> ux = {0, 1, 2, 3, 4, 5}, uy = {0, 1, 2, 3, 4};
    const Bad cases[] = {
        {"NaN abscissa", {0, 1, kNaN, 3, 4, 5}, uy, ZE_NOT_STRICTLY_INCREASING, ZE_NOT_STRICTLY_INCREASING},
        {"+Inf abscissa", {0, 1, 2, 3, 4, kInf}, uy, ZE_NOT_STRICTLY_INCREASING, ZE_NOT_STRICTLY_INCREASING},
        {"-Inf ordinate", ux, {-kInf, 1, 2, 3, 4}, ZE_NOT_STRICTLY_INCREASING, ZE_NOT_STRICTLY_INCREASING},
        {"spacing lost against the range", {-M, -1, 0, 0x1p-1074, 1, M}, uy, ZE_DATA_ILL_CONDITIONED,
         ZE_NOT_STRICTLY_INCREASING},
    };
    for (const auto &b : cases) {
        SCOPED_TRACE(b.what);
        Surface a, sm;
        ZorError err{};
        e01dac(kMx, kMy, b.x.data(), b.y.data(), f.data(), &a.sp, &err);
        EXPECT_EQ(err.code, b.e01dac_code);
        err = ZorError{};
        e02dcc(Zor_Cold, kMx, b.x.data(), kMy, b.y.data(), f.data(), 0.0, kMx + 4, kMy + 4, &sm.rss, &sm.comm,
               &sm.sp, &err);
        EXPECT_EQ(err.code, b.e02dcc_code);
    }
}


// ---------------------------------------------------------------------------
// The Hermite interpolant's values and slopes (e01bfc, e01bgc) on abscissae
// a + s k: with the derivatives given in the same scale (d/s) the values at
// a + s t are those of the unit interpolant at t, the slopes those times 1/s.

TEST(ExtremeScale, HermiteValuesDoNotDependOnTheScale) {
    const double f[5] = {1, 2, 4, 3, 5}, du[5] = {0.5, 1.5, 0, -0.25, 2};
    const double t[4] = {0.0, 1.5, 3.25, 4.0};
    double want_f[4], want_d[4];
    {
        const double xu[5] = {0, 1, 2, 3, 4};
        ZorError err{};
        e01bgc(5, xu, f, du, 4, t, want_f, want_d, &err);
        ASSERT_EQ(err.code, 0);
    }
    struct ScaleCase {
        const char *what;
        double a, s, fs;  // abscissae a + s k, values f fs
    };
    const ScaleCase cases[] = {
        {"unit", 0, 1, 1},
        {"tiny 1e-200", 0, 1e-200, 1},
        {"tiny 2^-700", 0, 0x1p-700, 1},
        {"subnormal, values scaled to keep the slopes finite", 0, 0x1p-1060, 0x1p-100},
        {"huge 1e300", 0, 1e300, 1},
        {"huge 2^1000", 0, 0x1p1000, 1},
        {"whole range", -DBL_MAX, DBL_MAX / 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        double x[5], fv[5], d[5], px[4], pf[4], pd[4], pf2[4];
        for (int k = 0; k < 5; ++k) {
            x[k] = 2 * (c.a / 2 + (c.s / 2) * k);  // exact for these cases
            fv[k] = f[k] * c.fs;
            d[k] = du[k] * c.fs / c.s;
        }
        for (int i = 0; i < 4; ++i)
            px[i] = 2 * (c.a / 2 + (c.s / 2) * t[i]);
        ZorError err{};
        e01bgc(5, x, fv, d, 4, px, pf, pd, &err);
        ASSERT_EQ(err.code, 0);
        e01bfc(5, x, fv, d, 4, px, pf2, &err);
        ASSERT_EQ(err.code, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(close_to(pf[i] / c.fs, want_f[i], 1e-13)) << "value " << i;
            EXPECT_TRUE(close_to(pf2[i] / c.fs, want_f[i], 1e-13)) << "e01bfc value " << i;
            EXPECT_TRUE(close_to(pd[i] * c.s / c.fs, want_d[i], 1e-13))
                << "slope " << i;
        }
    }
}

TEST(ExtremeScale, MonotoneSlopesRefuseSlopesBeyondTheRange) {
    // Steps of 1 over subnormal spacings: slopes near 1e320, past the
    // largest double.
    const std::vector<double> x = {0, 1e-320, 2e-320, 3e-320, 4e-320};
    std::vector<double> d;
    EXPECT_EQ(slopes(x, {1, 2, 4, 3, 5}, d), ZE_NOT_MONOTONIC);
    EXPECT_TRUE(std::isnan(d[0]));  // untouched
    // The same steps scaled down with the abscissae are fine.
    ASSERT_EQ(slopes(x, {1e-300, 2e-300, 4e-300, 3e-300, 5e-300}, d), 0);
    for (double v : d) EXPECT_TRUE(std::isfinite(v));
}


// ---------------------------------------------------------------------------
// Values of a bicubic spline (e02dec at points, e02dfc on a grid) whose knots
// span ranges of any size: the values are those of the same coefficients
// with knots and points mapped back onto [0, 1].

TEST(ExtremeScale, BicubicValuesDoNotDependOnTheScale) {
    const std::vector<double> ku = {0, 0, 0, 0, 0.375, 1, 1, 1, 1};  // nx = 9, ny = 8 (no interior knot)
    const std::vector<double> kv = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<double> c(5 * 4);
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::cos(0.9 * static_cast<double>(i)) + 0.25;
    const double pu[3] = {0.2, 0.375, 1.0}, pv[2] = {0.0, 0.625};
    auto map = [](const GridCase &g, double u) { return lerp(g.first, g.last, u); };
    auto evaluate = [&](const std::vector<double> &lam, const std::vector<double> &mu, const double *px,
                        const double *py, double *at_points, double *on_grid) {
        Zor_2dSpline sp{};
        sp.nx = 9;
        sp.ny = 8;
        sp.lamda = const_cast<double *>(lam.data());
        sp.mu = const_cast<double *>(mu.data());
        sp.c = c.data();
        double qx[6], qy[6];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) qx[2 * i + j] = px[i], qy[2 * i + j] = py[j];
        ZorError err{};
        e02dec(6, qx, qy, at_points, &sp, &err);
        EXPECT_EQ(err.code, 0);
        e02dfc(3, 2, px, py, on_grid, &sp, &err);
        EXPECT_EQ(err.code, 0);
    };
    // Back onto [0, 1] from the values as rounded (subnormal ranges round
    // them coarsely).
    auto unmap = [](const GridCase &g, double v) { return unlerp(g.first, g.last, v); };
    for (const auto &gx : kGrids) {
        for (const GridCase &gy : {kGrids[0], kGrids[2], kGrids[8]}) {
            SCOPED_TRACE(std::string(gx.what) + " by " + gy.what);
            std::vector<double> lam(9), mu(8);
            for (int i = 0; i < 9; ++i) lam[i] = map(gx, ku[i]);
            for (int j = 0; j < 8; ++j) mu[j] = map(gy, kv[j]);
            double px[3], py[2], got_p[6], got_g[6];
            for (int i = 0; i < 3; ++i) px[i] = map(gx, pu[i]);
            for (int j = 0; j < 2; ++j) py[j] = map(gy, pv[j]);
            evaluate(lam, mu, px, py, got_p, got_g);
            std::vector<double> lam_u(9), mu_u(8);
            double px_u[3], py_u[2], want_p[6], want_g[6];
            for (int i = 0; i < 9; ++i) lam_u[i] = unmap(gx, lam[i]);
            for (int j = 0; j < 8; ++j) mu_u[j] = unmap(gy, mu[j]);
            for (int i = 0; i < 3; ++i) px_u[i] = unmap(gx, px[i]);
            for (int j = 0; j < 2; ++j) py_u[j] = unmap(gy, py[j]);
            evaluate(lam_u, mu_u, px_u, py_u, want_p, want_g);
            for (int i = 0; i < 6; ++i) {
                EXPECT_TRUE(close_to(got_p[i], want_p[i], 1e-12)) << "e02dec " << i;
                EXPECT_TRUE(close_to(got_g[i], want_g[i], 1e-12)) << "e02dfc " << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// NaN and infinite data values (NaN, +Inf and -Inf alike) are carried into
// what they reach, with code 0, in every interpolant of one kind: nothing
// that reads them comes out finite, and everything else is as for finite
// data. The data lie on the line 2x + 1, so the results that do not read
// the bad value are known in closed form.

const double kBadValues[] = {kNaN, kInf, -kInf};

TEST(ExtremeScale, NonFiniteValuesReachTheSplineInterpolants) {
    for (double bad : kBadValues) {
        for (int pos : {0, 3, 7}) {
            SCOPED_TRACE(std::to_string(bad) + " at " + std::to_string(pos));
            std::vector<double> x(8), y(8);
            for (int i = 0; i < 8; ++i) x[i] = i, y[i] = 2.0 * i + 1.0;
            y[pos] = bad;
            Owned got;
            ZorError err{};
            e01bac(8, x.data(), y.data(), &got.s, &err);
            ASSERT_EQ(err.code, 0);
            double v = 0.0;
            e02bbc(x[pos], &v, &got.s, nullptr);
            EXPECT_FALSE(std::isfinite(v));
            // The least-squares fit it is made with, on one interior knot:
            // the residual sum is not finite either.
            std::vector<double> lamda = {0, 0, 0, 0, 3.5, 0, 0, 0, 0}, w(8, 1.0);
            Zor_Spline ls{};
            ls.n = 9;
            ls.lamda = lamda.data();
            double rss = 0.0;
            e02bac(8, x.data(), y.data(), w.data(), &rss, &ls, &err);
            EXPECT_EQ(err.code, 0);
            EXPECT_FALSE(std::isfinite(rss));
            std::free(ls.c);
        }
        for (int pos : {0, 9, 19}) {
            SCOPED_TRACE(std::to_string(bad) + " at grid point " + std::to_string(pos));
            const double gx[5] = {0, 1, 2, 3, 4}, gy[4] = {0, 0.5, 1, 2};
            std::vector<double> f(20);
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 4; ++j) f[4 * i + j] = 2.0 * gx[i] + gy[j];
            f[pos] = bad;
            Surface got;
            ZorError err{};
            e01dac(5, 4, gx, gy, f.data(), &got.sp, &err);
            ASSERT_EQ(err.code, 0);
            double v = 0.0;
            const double px = gx[pos / 4], py = gy[pos % 4];
            e02dec(1, &px, &py, &v, &got.sp, &err);
            EXPECT_FALSE(std::isfinite(v));
        }
    }
}

TEST(ExtremeScale, NonFiniteValuesReachTheHermiteEstimatesAndValues) {
    const std::vector<double> x = {0, 0.5, 1.5, 2, 3, 4.5, 5, 6, 7.25};
    const int n = 9;
    std::vector<double> line(n);
    for (int i = 0; i < n; ++i) line[i] = 2.0 * x[i] + 1.0;
    // Estimates: those that read f[j] (its neighbours, the three nearest at
    // each end) are NaN, the rest the line's slope 2.
    for (double bad : kBadValues) {
        for (int j : {0, 1, 4, 7, 8}) {
            SCOPED_TRACE(std::to_string(bad) + " at " + std::to_string(j));
            std::vector<double> f = line, d;
            f[j] = bad;
            ASSERT_EQ(slopes(x, f, d), 0);
            for (int k = 0; k < n; ++k) {
                const bool reads = std::abs(k - j) <= 1 || (k == 0 && j <= 2) || (k == n - 1 && j >= n - 3);
                if (reads)
                    EXPECT_TRUE(std::isnan(d[k])) << "d " << k << " = " << d[k];
                else
                    EXPECT_TRUE(close_to(d[k], 2.0, 4 * DBL_EPSILON)) << "d " << k;
            }
        }
        std::vector<double> d;
        ASSERT_EQ(slopes({0.0, 1.0}, {1.0, bad}, d), 0);
        EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]));
    }
    // Values, slopes and integrals of the interpolant of the line: a point
    // on a cubic with the bad value or slope at an end gets NaN; the others
    // 2z + 1 and 2.
    std::vector<double> mid(n - 1);
    for (int i = 0; i + 1 < n; ++i) mid[i] = (x[i] + x[i + 1]) / 2;
    for (double bad : kBadValues) {
        for (int of_d = 0; of_d < 2; ++of_d) {
            for (int j : {0, 4, 8}) {
                SCOPED_TRACE(std::string(of_d ? "d" : "f") + "[" + std::to_string(j) + "] = " + std::to_string(bad));
                std::vector<double> f = line, d(n, 2.0), pf(n - 1), pd(n - 1), pf2(n - 1);
                (of_d ? d : f)[j] = bad;
                ZorError err{};
                e01bgc(n, x.data(), f.data(), d.data(), n - 1, mid.data(), pf.data(), pd.data(), &err);
                ASSERT_EQ(err.code, 0);
                e01bfc(n, x.data(), f.data(), d.data(), n - 1, mid.data(), pf2.data(), &err);
                ASSERT_EQ(err.code, 0);
                for (int i = 0; i + 1 < n; ++i) {
                    if (i == j || i + 1 == j) {
                        EXPECT_TRUE(std::isnan(pf[i]) && std::isnan(pd[i]) && std::isnan(pf2[i])) << "point " << i;
                    } else {
                        EXPECT_TRUE(close_to(pf[i], 2.0 * mid[i] + 1.0, 4 * DBL_EPSILON)) << "value " << i;
                        EXPECT_TRUE(close_to(pf2[i], 2.0 * mid[i] + 1.0, 4 * DBL_EPSILON)) << "e01bfc value " << i;
                        EXPECT_TRUE(close_to(pd[i], 2.0, 8 * DBL_EPSILON)) << "slope " << i;
                    }
                }
                // The integral over the whole range reads the bad value; over
                // intervals away from it, x^2 + x between the limits.
                double whole = 0.0, away = kNaN;
                e01bhc(n, x.data(), f.data(), d.data(), x[0], x[n - 1], &whole, &err);
                EXPECT_EQ(err.code, 0);
                EXPECT_FALSE(std::isfinite(whole));
                const double a = j == 0 ? x[2] : x[0], b = j == 0 ? x[n - 1] : x[j - 1];
                e01bhc(n, x.data(), f.data(), d.data(), a, b, &away, &err);
                EXPECT_EQ(err.code, 0);
                EXPECT_TRUE(close_to(away, (b * b + b) - (a * a + a), 8 * DBL_EPSILON));
            }
        }
    }
}

}  // namespace
