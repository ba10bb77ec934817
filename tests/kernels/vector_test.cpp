// Real vector kernels: addressing rules, special-value shortcuts, scaled sums
// of squares and norms, and the blocked unit-stride paths.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernels/blas1.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"
#include "support/reference_table.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFlmax = 0x1p1022;

std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Distance in units in the last place between two finite doubles of the
// same sign; the largest distance for a NaN or an infinity against any other
// value and for opposite signs (an infinity is one step above DBL_MAX in the
// bits, and magnitudes alone would let -x pass for x).
std::int64_t ulps(double a, double b) {
    if (a == b) return 0;
    if (!std::isfinite(a) || !std::isfinite(b) || std::signbit(a) != std::signbit(b)) return INT64_MAX;
    const auto ia = static_cast<std::int64_t>(bits(std::fabs(a)));
    const auto ib = static_cast<std::int64_t>(bits(std::fabs(b)));
    return ia > ib ? ia - ib : ib - ia;
}

// ---- Reference table ----------------------------------------------------

struct RefCase {
    std::string kind;
    std::vector<double> x, y;
    double expected;
};

std::vector<RefCase> load_reference() {
    std::vector<RefCase> out;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("real_vector_reference.txt")) {
        RefCase c;
        c.kind = r.text(0);
        const auto n = static_cast<std::size_t>(r.integer(1));
        std::size_t f = 2;
        for (std::size_t i = 0; i < n; ++i) c.x.push_back(r.real(f++));
        if (c.kind == "dot")
            for (std::size_t i = 0; i < n; ++i) c.y.push_back(r.real(f++));
        c.expected = r.real(f);
        out.push_back(c);
    }
    return out;
}

TEST(RealVectorReference, NormSumAndDotAgreeWithHighPrecision) {
    const auto cases = load_reference();
    ASSERT_GE(cases.size(), 30u);
    for (const auto &c : cases) {
        const auto n = static_cast<Integer>(c.x.size());
        SCOPED_TRACE(c.kind + " n=" + std::to_string(n));
        if (c.kind == "norm") {
            EXPECT_LE(ulps(f06ejc(n, c.x.data(), 1), c.expected), 2 + n / 4);
            // The same vector with stride 2, and by the origin rule with
            // stride -1 from its last element read backwards.
            std::vector<double> spaced(2 * c.x.size(), 99.0);
            for (std::size_t i = 0; i < c.x.size(); ++i) spaced[2 * i] = c.x[i];
            EXPECT_EQ(f06ejc(n, spaced.data(), 2), f06ejc(n, c.x.data(), 1));
            std::vector<double> rev(c.x.rbegin(), c.x.rend());
            EXPECT_EQ(f06ejc(n, rev.data() + n - 1, -1), f06ejc(n, c.x.data(), 1));
        } else if (c.kind == "asum") {
            EXPECT_LE(ulps(f06ekc(n, c.x.data(), 1), c.expected), n);
        } else {
            const double got = f06eac(n, c.x.data(), 1, c.y.data(), 1);
            double mag = 0.0;
            for (int i = 0; i < n; ++i) mag += std::fabs(c.x[i] * c.y[i]);
            EXPECT_LE(std::fabs(got - c.expected), n * 0x1p-53 * mag);
        }
    }
}

// ---- Addressing ---------------------------------------------------------

TEST(RealVectorAddressing, OriginRuleAndStartRuleWithNegativeStrides) {
    // Origin rule: x points at element 0, the others lie below it.
    double a[5] = {1, 2, 3, 4, 5};
    f06edc(3, 10.0, a + 4, -2);
    EXPECT_EQ(std::vector<double>(a, a + 5), (std::vector<double>{10, 2, 30, 4, 50}));

    // Start rule: x is the lowest address and element 0 is x[(n-1)*|inc|].
    const double x[5] = {1, 2, 3, 4, 5};
    double y[3] = {0, 0, 0};
    f06efc(3, x, -2, y, 1);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{5, 3, 1}));

    // The dot product's order of additions follows the vectors: forwards
    // 1 + 1e16 loses the 1, backwards the large terms cancel first.
    const double p[3] = {1.0, 1e16, -1e16};
    const double ones[3] = {1.0, 1.0, 1.0};
    EXPECT_EQ(f06eac(3, p, 1, ones, 1), 0.0);
    EXPECT_EQ(f06eac(3, p, -1, ones, -1), 1.0);
    EXPECT_EQ(f06eac(3, p, 1, ones, 0), 0.0);
}

TEST(RealVectorAddressing, TwoVectorRoutinesPairElementsByStartRule) {
    // Each two-vector routine on (x, incx = -1) must act as on x reversed
    // with stride 1; y keeps stride 2 throughout.
    const std::vector<double> x0 = {1.5, -2.0, 3.25, 0.5, -7.0};
    const std::vector<double> y0 = {2.0, 0, 4.0, 0, -1.0, 0, 8.0, 0, 0.25, 0};
    const std::vector<double> xr(x0.rbegin(), x0.rend());
    const Integer n = 5;
    auto run = [&](auto op) {
        std::vector<double> xa = x0, ya = y0, xb = xr, yb = y0;
        op(xa.data(), -1, ya.data());
        op(xb.data(), 1, yb.data());
        std::reverse(xb.begin(), xb.end());
        EXPECT_EQ(xa, xb);
        EXPECT_EQ(ya, yb);
    };
    run([&](double *x, Integer incx, double *y) {
        const double d = f06eac(n, x, incx, y, 2);
        y[1] = d;  // keep the result where the comparison sees it
    });
    run([&](double *x, Integer incx, double *y) { f06ecc(n, 0.5, x, incx, y, 2); });
    run([&](double *x, Integer incx, double *y) { f06efc(n, x, incx, y, 2); });
    run([&](double *x, Integer incx, double *y) { f06egc(n, x, incx, y, 2); });
    run([&](double *x, Integer incx, double *y) { f06epc(n, x, incx, y, 2, 0.6, 0.8); });
    run([&](double *x, Integer incx, double *y) { f06fcc(n, x, incx, y, 2); });
    run([&](double *x, Integer incx, double *y) { f06fdc(n, 3.0, x, incx, y, 2); });
    run([&](double *x, Integer incx, double *y) {
        Integer ix[5], iy[10] = {};
        for (int i = 0; i < 5; ++i) ix[i] = static_cast<Integer>(x[i] * 4);
        f06dfc(n, ix, incx, iy, 2);
        for (int i = 0; i < 10; ++i) y[i] = iy[i];
    });
}

TEST(RealVectorAddressing, ZeroStrideVisitsElementZeroNTimes) {
    // Single-vector routines: n visits of x[0], and nothing else touched.
    double x[2] = {3.0, 7.0};
    f06edc(3, 2.0, x, 0);
    EXPECT_EQ(x[0], 24.0);
    f06fgc(3, x, 0);
    EXPECT_EQ(x[0], -24.0);
    f06fbc(4, 5.0, x, 0);
    EXPECT_EQ(x[0], 5.0);
    EXPECT_EQ(f06ekc(3, x, 0), 15.0);
    EXPECT_EQ(f06jlc(3, x, 0), 1);
    EXPECT_DOUBLE_EQ(f06ejc(2, x, 0), 5.0 * std::sqrt(2.0));
    double hi, lo;
    f06flc(3, x, 0, &hi, &lo);
    EXPECT_EQ(hi, 5.0);
    EXPECT_EQ(lo, 5.0);
    double scale = 0.0, sumsq = 1.0;
    f06fjc(4, x, 0, &scale, &sumsq);
    EXPECT_EQ(scale, 5.0);
    EXPECT_EQ(sumsq, 4.0);
    Integer ix[2] = {0, 9};
    f06dbc(3, 4, ix, 0);
    EXPECT_EQ(ix[0], 4);
    EXPECT_EQ(x[1], 7.0);
    EXPECT_EQ(ix[1], 9);

    // Two-vector routines.
    double y[3] = {1, 2, 3};
    const double c[1] = {10.0};
    f06ecc(3, 2.0, c, 0, y, 1);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{21, 22, 23}));
    double u[1] = {1.0}, v[1] = {2.0};
    f06egc(3, u, 0, v, 0);
    EXPECT_EQ(u[0], 2.0);
    EXPECT_EQ(v[0], 1.0);
    f06egc(2, u, 0, v, 0);
    EXPECT_EQ(u[0], 2.0);
    double w[1] = {3.0};
    const double d2[1] = {2.0};
    f06fcc(3, d2, 0, w, 0);  // incd = incx = 0: x_0 multiplied n times
    EXPECT_EQ(w[0], 24.0);
}

TEST(RealVectorAddressing, NonPositiveLengthTouchesNothing) {
    for (Integer n : {0, -3}) {
        double *none = nullptr;
        EXPECT_EQ(f06eac(n, none, 1, none, 1), 0.0);
        EXPECT_EQ(f06ekc(n, none, 1), 0.0);
        EXPECT_EQ(f06ejc(n, none, 1), 0.0);
        EXPECT_EQ(f06jlc(n, none, 1), 0);
        EXPECT_EQ(zor::count_nonnegligible(n, none, 1, 0.1), 0);
        double hi = 9, lo = 9;
        f06flc(n, none, 1, &hi, &lo);
        EXPECT_EQ(hi, 0.0);
        EXPECT_EQ(lo, 0.0);
        double scale = 2.0, sumsq = 3.0;
        f06fjc(n, none, 1, &scale, &sumsq);
        EXPECT_EQ(scale, 2.0);
        EXPECT_EQ(sumsq, 3.0);
        f06ecc(n, 2.0, none, 1, none, 1);
        f06edc(n, 2.0, none, 1);
        f06edc(n, 0.0, none, 1);
        f06efc(n, none, 1, none, 1);
        f06egc(n, none, 1, none, 1);
        f06epc(n, none, 1, none, 1, 0.6, 0.8);
        f06fbc(n, 1.0, none, 1);
        f06fcc(n, none, 1, none, 1);
        f06fdc(n, 2.0, none, 1, none, 1);
        f06fgc(n, none, 1);
        f06dbc(n, 1, nullptr, 1);
        f06dfc(n, nullptr, 1, nullptr, 1);
    }
}

// Offsets of 2^31 elements and more: an address range reserved but never
// backed except on the three pages touched.
class HugeStride : public ::testing::Test {
protected:
    static constexpr Integer kStride = 1 << 30;
    static constexpr std::size_t kBytes = (std::size_t{2} << 30) * sizeof(double) + 4096;
    void SetUp() override {
        void *p = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) GTEST_SKIP() << "cannot reserve 16 GiB of address space";
        base_ = static_cast<double *>(p);
    }
    void TearDown() override {
        if (base_ != nullptr) munmap(base_, kBytes);
    }
    double &at(std::size_t k) { return base_[k * static_cast<std::size_t>(kStride)]; }
    double *base_ = nullptr;
};

TEST_F(HugeStride, OffsetsBeyond32BitsAreFormedInPtrdiff) {
    at(0) = 1.0;
    at(1) = -5.0;
    at(2) = 3.0;
    // Start rule with a negative stride: element 0 is at (n-1)*|inc| = 2^31.
    double y[3];
    f06efc(3, base_, -kStride, y, 1);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{3.0, -5.0, 1.0}));
    EXPECT_EQ(f06eac(3, base_, kStride, base_, -kStride), 3.0 + 25.0 + 3.0);
    // Origin rule, both signs.
    EXPECT_EQ(f06jlc(3, base_, kStride), 2);
    EXPECT_EQ(f06jlc(3, &at(2), -kStride), 2);
    EXPECT_EQ(f06ekc(3, base_, kStride), 9.0);
    f06edc(3, 2.0, &at(2), -kStride);
    EXPECT_EQ(at(0), 2.0);
    EXPECT_EQ(at(2), 6.0);
    EXPECT_DOUBLE_EQ(f06ejc(3, base_, kStride), std::sqrt(4.0 + 100.0 + 36.0));
}

// ---- Special values -------------------------------------------------------

TEST(RealVectorSpecialValues, ScaleShortcuts) {
    // alpha = 0 stores +0.0 whatever the element held.
    double x[4] = {kNaN, -kInf, -0.0, 3.0};
    f06edc(4, 0.0, x, 1);
    for (double v : x) EXPECT_EQ(bits(v), bits(0.0));
    double z[4] = {kNaN, -kInf, -0.0, 3.0};
    f06edc(4, -0.0, z, 1);  // -0.0 compares equal to 0
    for (double v : z) EXPECT_EQ(bits(v), bits(0.0));

    // alpha = 1 leaves every bit alone.
    const double pattern[3] = {-0.0, std::nan("7"), kInf};
    double w[3];
    std::memcpy(w, pattern, sizeof w);
    f06edc(3, 1.0, w, 1);
    EXPECT_EQ(std::memcmp(w, pattern, sizeof w), 0);

    // alpha = -1 changes signs, NaN's included (a multiplication would leave
    // the NaN's sign bit as it is).
    double m[10];
    for (int i = 0; i < 10; ++i) m[i] = i % 2 ? kNaN : i;
    f06edc(10, -1.0, m, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bits(m[i]), bits(i % 2 ? -kNaN : -double(i)));
    // A general alpha multiplies: -0.0 * 2 keeps its sign.
    double g[1] = {-0.0};
    f06edc(1, 2.0, g, 1);
    EXPECT_EQ(bits(g[0]), bits(-0.0));
}

TEST(RealVectorSpecialValues, AxpyAndScaledCopyShortcuts) {
    const double x[3] = {kNaN, kInf, 1.0};
    double y[3] = {1.0, 2.0, 3.0};
    f06ecc(3, 0.0, x, 1, y, 1);
    f06ecc(3, -0.0, x, 1, y, 1);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{1.0, 2.0, 3.0}));

    // Scaled copy with alpha = 0 stores +0.0 without reading x (null here).
    double yz[4] = {kNaN, -0.0, 5.0, 6.0};
    f06fdc(2, 0.0, nullptr, 1, yz, 2);
    EXPECT_EQ(bits(yz[0]), bits(0.0));
    EXPECT_EQ(bits(yz[2]), bits(0.0));
    EXPECT_EQ(bits(yz[1]), bits(-0.0));
    EXPECT_EQ(yz[3], 6.0);
    // With a negative stride the same elements are cleared.
    double yn[4] = {1, 1, 1, 1};
    f06fdc(2, 0.0, nullptr, 1, yn, -2);
    EXPECT_EQ(std::vector<double>(yn, yn + 4), (std::vector<double>{0, 1, 0, 1}));
    const double xs[5] = {1, 2, 3, 4, 5};
    double ys[3];
    f06fdc(3, 2.0, xs, 2, ys, 1);
    EXPECT_EQ(std::vector<double>(ys, ys + 3), (std::vector<double>{2, 6, 10}));

    // Broadcast of -0.0 stores +0.0; other values as they are.
    double b[2];
    f06fbc(2, -0.0, b, 1);
    EXPECT_EQ(bits(b[0]), bits(0.0));
    EXPECT_EQ(bits(b[1]), bits(0.0));
    f06fbc(1, -2.5, b, 1);
    EXPECT_EQ(b[0], -2.5);
}

TEST(RealVectorSpecialValues, ScaledCopyWithZeroIncyMultiplies) {
    const double x[2] = {1.0, kNaN};
    double y[1] = {7.0};
    f06fdc(2, 0.0, x, 1, y, 0);  // y[0] := x_1 * 0 last
    EXPECT_TRUE(std::isnan(y[0]));
}

TEST(RealVectorSpecialValues, DiagonalScaling) {
    // incd = 0: every element scaled by d_0 through the scaling routine, the
    // same elements for either sign of incx, with its shortcuts.
    const double d[1] = {3.0};
    double a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 4};
    f06fcc(2, d, 0, a, 2);
    f06fcc(2, d, 0, b, -2);
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{3, 2, 9, 4}));
    EXPECT_EQ(std::vector<double>(a, a + 4), std::vector<double>(b, b + 4));
    const double zero[1] = {0.0};
    double c[2] = {kNaN, kInf};
    f06fcc(2, zero, 0, c, 1);
    EXPECT_EQ(bits(c[0]), bits(0.0));
    EXPECT_EQ(bits(c[1]), bits(0.0));
    // A full diagonal multiplies element by element.
    const double dd[3] = {2, 0, -1};
    double e[3] = {5, kInf, 4};
    f06fcc(3, dd, 1, e, 1);
    EXPECT_EQ(e[0], 10.0);
    EXPECT_TRUE(std::isnan(e[1]));
    EXPECT_EQ(e[2], -4.0);
}

TEST(RealVectorSpecialValues, RotationShortcuts) {
    struct Case {
        double c, s, x, y, xo, yo;
    };
    // (0, 1) and (0, -1) exchange with a sign change and no arithmetic, so
    // an infinity survives where 0*inf would give NaN.
    const Case cases[] = {
        {0.0, 1.0, 1.0, 2.0, 2.0, -1.0},
        {0.0, 1.0, kInf, 1.0, 1.0, -kInf},
        {0.0, -1.0, 1.0, 2.0, -2.0, 1.0},
        {0.0, -1.0, 1.0, kInf, -kInf, 1.0},
        {-1.0, 0.0, 1.0, 2.0, -1.0, -2.0},  // general formula
        {0.6, 0.8, 3.0, 4.0, 0.6 * 3.0 + 0.8 * 4.0, 0.6 * 4.0 - 0.8 * 3.0},
    };
    for (const auto &t : cases) {
        double x[1] = {t.x}, y[1] = {t.y};
        f06epc(1, x, 1, y, 1, t.c, t.s);
        EXPECT_EQ(x[0], t.xo) << t.c << ' ' << t.s;
        EXPECT_EQ(y[0], t.yo) << t.c << ' ' << t.s;
    }
    // (1, 0) returns at once: a NaN in x does not spread into y.
    double x[1] = {kNaN}, y[1] = {2.0};
    f06epc(1, x, 1, y, 1, 1.0, 0.0);
    EXPECT_EQ(y[0], 2.0);
    // (1, -0.0) is the same shortcut.
    f06epc(1, x, 1, y, 1, 1.0, -0.0);
    EXPECT_EQ(y[0], 2.0);
}

// ---- Blocked unit-stride paths against the element loop -------------------

TEST(RealVectorBlocks, UnitStrideMatchesStridedBitForBit) {
    // The strided call runs the element loop; the unit-stride call may run
    // in blocks. Lengths around the block size, with awkward values.
    for (Integer n : {1, 2, 7, 8, 9, 15, 16, 17, 31, 64, 67}) {
        SCOPED_TRACE(n);
        std::vector<double> x(n), y(n), xs(2 * n, 42.0), ys(2 * n, 42.0);
        for (Integer i = 0; i < n; ++i) {
            x[i] = std::ldexp(1.0 + 0.37 * i, (i * 7) % 61 - 30) * (i % 3 ? 1 : -1);
            y[i] = std::sin(1.0 + i) * 1e3;
            if (i % 11 == 5) x[i] = kNaN;
            if (i % 13 == 6) y[i] = -kInf;
            xs[2 * i] = x[i];
            ys[2 * i] = y[i];
        }
        auto same = [&](const std::vector<double> &a, const std::vector<double> &s) {
            for (Integer i = 0; i < n; ++i) ASSERT_EQ(bits(a[i]), bits(s[2 * i])) << i;
        };
        auto check2 = [&](auto op) {
            auto x1 = x, y1 = y, x2 = xs, y2 = ys;
            op(x1.data(), y1.data(), 1);
            op(x2.data(), y2.data(), 2);
            same(x1, x2);
            same(y1, y2);
        };
        check2([n](double *a, double *b, Integer inc) { f06ecc(n, -0.3, a, inc, b, inc); });
        check2([n](double *a, double *b, Integer inc) { f06efc(n, a, inc, b, inc); });
        check2([n](double *a, double *b, Integer inc) { f06egc(n, a, inc, b, inc); });
        check2([n](double *a, double *b, Integer inc) { f06epc(n, a, inc, b, inc, 0.28, -0.96); });
        check2([n](double *a, double *b, Integer inc) { f06fcc(n, a, inc, b, inc); });
        check2([n](double *a, double *b, Integer inc) { f06fdc(n, 1.7, a, inc, b, inc); });
        check2([n](double *a, double *, Integer inc) { f06edc(n, 2.5, a, inc); });
        check2([n](double *a, double *, Integer inc) { f06edc(n, -1.0, a, inc); });
        check2([n](double *a, double *, Integer inc) { f06fgc(n, a, inc); });
        EXPECT_EQ(f06jlc(n, x.data(), 1), f06jlc(n, xs.data(), 2));
    }
}

TEST(RealVectorBlocks, SumOfSquaresUnitStrideMatchesStrided) {
    // Blocks that leave scale alone, blocks that raise it, zeros, elements
    // equal to scale, NaN and infinity, starting from fresh and used pairs.
    std::vector<std::vector<double>> data;
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) v.push_back(std::ldexp(1.0 + 0.1 * (i % 7), (i * 37) % 41 - 20));
    data.push_back(v);
    std::vector<double> up, down;
    for (int i = 0; i < 40; ++i) up.push_back(0.5 + i), down.push_back(40.0 - i);
    data.push_back(up);
    data.push_back(down);
    std::vector<double> eq(30, -2.0);
    eq[3] = 0.0, eq[12] = -0.0, eq[20] = 1e-300;
    data.push_back(eq);
    auto with = [&](double bad, int at) {
        auto w = v;
        w[at] = bad;
        data.push_back(w);
    };
    with(kNaN, 0), with(kNaN, 17), with(kInf, 9), with(-kInf, 40);
    auto two_inf = v;
    two_inf[5] = kInf, two_inf[30] = -kInf;
    data.push_back(two_inf);
    const double starts[][2] = {{0.0, 1.0}, {3.0, 2.5}, {1e-3, 7.0}};
    for (const auto &d : data) {
        const auto n = static_cast<Integer>(d.size());
        std::vector<double> spaced(2 * d.size(), 5.0);
        for (std::size_t i = 0; i < d.size(); ++i) spaced[2 * i] = d[i];
        for (const auto &st : starts) {
            double s1 = st[0], q1 = st[1], s2 = st[0], q2 = st[1];
            f06fjc(n, d.data(), 1, &s1, &q1);
            f06fjc(n, spaced.data(), 2, &s2, &q2);
            EXPECT_EQ(bits(s1), bits(s2));
            EXPECT_EQ(bits(q1), bits(q2));
        }
        EXPECT_EQ(bits(f06ejc(n, d.data(), 1)), bits(f06ejc(n, spaced.data(), 2)));
    }
}

TEST(RealVectorBlocks, OverlappingVectorsRunElementByElement) {
    // y one element above x: each addition sees the element just updated.
    std::vector<double> v(11, 1.0);
    f06ecc(10, 1.0, v.data(), 1, v.data() + 1, 1);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(v[k], k + 1.0);
    // A copy one element up smears element 0 along the vector.
    std::vector<double> c(20);
    for (int k = 0; k < 20; ++k) c[k] = k;
    f06efc(19, c.data(), 1, c.data() + 1, 1);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(c[k], 0.0);
    // The same vector as both arguments.
    std::vector<double> s(12, 2.0);
    f06ecc(12, 3.0, s.data(), 1, s.data(), 1);
    for (double e : s) EXPECT_EQ(e, 8.0);
}

TEST(RealVectorBlocks, IndexOfLargestFirstWinsAndNaNIgnored) {
    const double small[3] = {1, -3, 3};
    EXPECT_EQ(f06jlc(3, small, 1), 2);
    EXPECT_EQ(f06jlc(1, nullptr, 1), 1);  // n = 1 reads nothing
    for (Integer n : {2, 9, 24, 100}) {
        for (Integer pos = 0; pos < n; pos += 3) {
            std::vector<double> x(n);
            for (Integer i = 0; i < n; ++i) x[i] = (i % 4) - 1.5;
            x[pos] = -10.0;
            if (pos + 5 < n) x[pos + 5] = 10.0;  // a tie later: the first wins
            if (pos + 1 < n) x[pos + 1] = kNaN;  // never compares greater
            EXPECT_EQ(f06jlc(n, x.data(), 1), pos + 1) << n << ' ' << pos;
            std::vector<double> r(x.rbegin(), x.rend());
            EXPECT_EQ(f06jlc(n, r.data() + n - 1, -1), pos + 1);
        }
    }
    // A NaN first element stays the maximum.
    std::vector<double> z(20, 5.0);
    z[0] = kNaN;
    EXPECT_EQ(f06jlc(20, z.data(), 1), 1);
}

// ---- Norms and scaled sums of squares -------------------------------------

TEST(RealVectorNorms, NormValuesAndLimits) {
    const double one[1] = {-kInf};
    EXPECT_EQ(f06ejc(1, one, 1), kInf);  // n = 1: the absolute value itself
    const double m[1] = {-2.5};
    EXPECT_EQ(f06ejc(1, m, 1), 2.5);
    const double p[2] = {3, 4};
    EXPECT_EQ(f06ejc(2, p, 1), 5.0);
    const double big[3] = {1e308, -1e308, 1e308};
    EXPECT_EQ(f06ejc(3, big, 1), kFlmax);
    const double tiny[2] = {3e-320, 4e-320};
    EXPECT_LE(ulps(f06ejc(2, tiny, 1), 5e-320), 2);
    const double zeros[3] = {0, -0.0, 0};
    EXPECT_EQ(f06ejc(3, zeros, 1), 0.0);
}

TEST(RealVectorNorms, NaNGivesNaNAndInfinityGivesFlmax) {
    struct Case {
        std::vector<double> x;
        bool nan;
    };
    const Case cases[] = {
        {{kNaN, 1.0, 2.0}, true},  {{1.0, kNaN, 2.0}, true},  {{1.0, 2.0, kNaN}, true},
        {{kNaN, kNaN}, true},      {{0.0, kNaN}, true},       {{kInf, 1.0}, false},
        {{1.0, -kInf}, false},     {{kInf, -kInf, 3.0}, false}, {{kInf, kNaN}, true},
        {{1e308, 1e308, kNaN}, true},
    };
    for (const auto &c : cases) {
        const double r = f06ejc(static_cast<Integer>(c.x.size()), c.x.data(), 1);
        if (c.nan)
            EXPECT_TRUE(std::isnan(r)) << r;
        else
            EXPECT_EQ(r, kFlmax);
    }
    EXPECT_TRUE(std::isnan(f06bmc(kNaN, 1.0)));
    EXPECT_TRUE(std::isnan(f06bmc(1.0, kNaN)));
    EXPECT_EQ(f06bmc(kInf, 1.0), kFlmax);
    EXPECT_EQ(f06bmc(kInf, 0.0), kFlmax);
    EXPECT_EQ(f06bmc(0.0, 1.0), 0.0);
    EXPECT_EQ(f06bmc(5.0, 0.0), 0.0);
    EXPECT_EQ(f06bmc(4.0, 25.0 / 16.0), 5.0);
}

TEST(RealVectorNorms, ScaledSumOfSquares) {
    double scale = 0.0, sumsq = 1.0;
    const double zeros[3] = {0, -0.0, 0};
    f06fjc(3, zeros, 1, &scale, &sumsq);
    EXPECT_EQ(scale, 0.0);
    EXPECT_EQ(sumsq, 1.0);
    const double p[2] = {3, 4};
    f06fjc(2, p, 1, &scale, &sumsq);
    EXPECT_EQ(scale, 4.0);
    EXPECT_EQ(sumsq, 25.0 / 16.0);
    // Accumulating over two calls is one call over the joined vector.
    const double q[4] = {3, 4, -12, 0.5};
    double s1 = 0.0, q1 = 1.0, s2 = 0.0, q2 = 1.0;
    f06fjc(4, q, 1, &s1, &q1);
    f06fjc(2, q, 1, &s2, &q2);
    f06fjc(2, q + 2, 1, &s2, &q2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(q1, q2);
    EXPECT_EQ(s1, 12.0);
    // Origin rule with a negative stride: x points at element 0.
    double s3 = 0.0, q3 = 1.0;
    const double r[4] = {0.5, -12, 4, 3};
    f06fjc(4, r + 3, -1, &s3, &q3);
    EXPECT_EQ(s3, s1);
    EXPECT_EQ(q3, q1);
}

TEST(RealVectorNorms, Hypotenuse) {
    EXPECT_EQ(f06bnc(-3, 4), 5.0);
    EXPECT_EQ(f06bnc(0, -7), 7.0);
    EXPECT_EQ(f06bnc(-7, 0), 7.0);
    EXPECT_EQ(f06bnc(5, -5), 5.0 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(f06bnc(3e300, 4e300), 5e300);
    EXPECT_DOUBLE_EQ(f06bnc(3e-300, -4e-300), 5e-300);
}

// ---- Sums, extremes and counts ----------------------------------------------

TEST(RealVectorOther, SumOfAbsoluteValuesAndExtremes) {
    const double x[4] = {-1.5, 2.0, -0.0, 4.0};
    EXPECT_EQ(f06ekc(4, x, 1), 7.5);
    EXPECT_EQ(f06ekc(2, x + 3, -3), 5.5);
    double hi, lo;
    f06flc(4, x, 1, &hi, &lo);
    EXPECT_EQ(hi, 4.0);
    EXPECT_EQ(lo, 0.0);
    f06flc(2, x + 1, 2, &hi, &lo);
    EXPECT_EQ(hi, 4.0);
    EXPECT_EQ(lo, 2.0);
}

TEST(RealVectorOther, CountOfNonNegligibleElements) {
    struct Case {
        std::vector<double> x;
        double tol;
        Integer expected;
    };
    const Case cases[] = {
        {{10, 5, 0.2, 7}, 0.1, 2},   // 0.2 is not above 0.1 * 10
        {{0, 5, 3}, 0.1, 0},         // a zero x_0 is not above itself
        {{3, 5}, 1.0, 0},            // a factor of 1 stops at x_0
        {{1, 1e-17, 1}, -1.0, 1},    // tol < 0: the machine precision
        {{1, 2e-16, 1}, -1.0, 3},
        {{1, 2, 4, 8}, 0.0, 4},      // tol = 0 keeps every non-zero element
        {{1, 2, 0, 8}, 0.0, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zor::count_nonnegligible(static_cast<Integer>(c.x.size()), c.x.data(), 1, c.tol),
                  c.expected);
    }
    const double x[4] = {7, 0.2, 5, 10};  // origin rule, read backwards
    EXPECT_EQ(zor::count_nonnegligible(4, x + 3, -1, 0.1), 2);
}

TEST(RealVectorOther, IntegerBroadcastAndCopy) {
    Integer x[5] = {9, 9, 9, 9, 9};
    f06dbc(3, -4, x, 2);
    EXPECT_EQ(std::vector<Integer>(x, x + 5), (std::vector<Integer>{-4, 9, -4, 9, -4}));
    f06dbc(2, 0, x, 1);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 0);
    const Integer s[3] = {1, 2, 3};
    Integer d[3] = {};
    f06dfc(3, s, -1, d, 1);
    EXPECT_EQ(std::vector<Integer>(d, d + 3), (std::vector<Integer>{3, 2, 1}));
}

TEST(RealVectorOther, DrotgGeneratesRotationAndReconstructionValue) {
    struct Case {
        double a, b, r, c, s, bout;
    };
    const double rt2 = std::sqrt(2.0);
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0},
        {0, 2, 2, 0, 1, 1},
        {4, -3, 5, 0.8, -0.6, -0.6},
        {-3, 4, 5, -0.6, 0.8, 1.0 / -0.6},
        {2, -2, -2 * rt2, 2 / (-2 * rt2), -2 / (-2 * rt2), 1.0 / (2 / (-2 * rt2))},
        {-5, 0, -5, 1, 0, 0},  // b = 0 leaves a as it is
    };
    for (const auto &t : cases) {
        double a = t.a, b = t.b, c = 9, s = 9;
        f06aac(&a, &b, &c, &s);
        SCOPED_TRACE(std::to_string(t.a) + "," + std::to_string(t.b));
        EXPECT_DOUBLE_EQ(a, t.r);
        EXPECT_DOUBLE_EQ(c, t.c);
        EXPECT_DOUBLE_EQ(s, t.s);
        EXPECT_DOUBLE_EQ(b, t.bout);
        // The rotation maps (a, b) to (r, 0).
        EXPECT_NEAR(c * t.a + s * t.b, a, 1e-15 * std::fabs(t.r));
        EXPECT_NEAR(-s * t.a + c * t.b, 0.0, 1e-15 * std::fabs(t.r));
    }
}

TEST(RealVectorOther, CachedConstantsMatchMachineConstants) {
    EXPECT_EQ(zor::kMachEps, x02ajc());
    EXPECT_EQ(zor::kSafeMin, x02amc());
    EXPECT_EQ(zor::kFlmax, 1.0 / x02amc());
    EXPECT_EQ(zor::kRtEps, std::sqrt(x02ajc()));
    EXPECT_EQ(zor::kRtEpsInv, 1.0 / std::sqrt(x02ajc()));
    EXPECT_NEAR(zor::kRtEps, 1.05418557512311e-08, 1e-21);
    EXPECT_NEAR(zor::kRtEpsInv, 94859958.58776742, 1e-7);
}

}  // namespace
