// Transforms of many sequences: the factoriser and the trigonometric table,
// the real, Hermitian and complex drivers, the two-dimensional transform and
// the conjugation and conversion of Hermitian sequences. Values are checked
// against direct long double sums, the transforms of one sequence, closed
// forms and round trips.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "fft/many_common.h"
#include "frame/isa.h"
#include "fft_oracle.h"
#include "support/capture.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;
using zor::test::AllocationFailure;
using zor::test::Recorder;

namespace {

// Returns the table for length n, 2n doubles: cosines and the sentinel n in the first half,
// negated sines and a second sentinel in the other. The expected tables here also start from the
// factor list of n, so a change of trial order changes the layout too.
std::vector<double> table(Integer n) {
    std::vector<double> t(2 * static_cast<std::size_t>(n));
    c06gzc(n, t.data(), nullptr);
    return t;
}

// Copies the nfac entries that the factoriser wrote into a plain list. nfac starts at -1, which no
// valid result has; n = 1 is expected to give the list {1}, not an empty one.
std::vector<Integer> factors(Integer n) {
    Integer fac[zor::fft::kMaxManyFactors], nfac = -1;
    zor::fft::c06_factorise(n, &nfac, fac);
    return std::vector<Integer>(fac, fac + nfac);
}

// Lengths that reach every pass and region: each special radix first and
// last, the middle regions of 4 and 6 (n = 12, 16, 24, 48), the general
// pass alone and among others, and odd twiddle counts above 1.
const Integer kLengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12,  13,  14,  15,  16,  18,  20, 24,
                            25, 27, 30, 32, 35, 36, 45, 48, 49, 60, 64, 72, 77, 96, 100, 120, 121, 143, 210, 1009};

// Expected text for the drivers that take one table. It is compared whole, line breaks included;
// c06fuc names trigm and trign instead, so its texts are spelled out where they are needed.
const std::string kNotTrig = "ZE_C06_NOT_TRIG:\n  Value of n and trig array are incompatible\n  or trig array not initialized.";
// Builds the expected message for a size below 1. int_lt("n", -2) ends in "n must not be less than
// 1: n = -2."; the same limit serves for m and n.
std::string int_lt(const char *name, Integer v) {
    return std::string("ZE_INT_ARG_LT:\n  On entry, ") + name + " must not be less than 1: " + name + " = " +
           std::to_string(v) + ".";
}
const std::string kAllocFail = "ZE_ALLOC_FAIL:\n  Memory allocation failed.";

// The lists show the order in which divisors are taken: 6 as often as it divides, then 4, then 2,
// 3, 5 and upwards. So 24 gives 6, 4 and not 4, 6, and 8 gives 4, 2 since 6 does not divide it.
// The large cases sit near the top of a 32-bit Integer: 46337 squared is 2147117569, just below
// 2147483647, so a divisor squared in 32 bits could overflow soon after.
TEST(ManyFactorise, ListsInTrialOrder) {
    const std::pair<Integer, std::vector<Integer>> cases[] = {
        {1, {1}},
        {2, {2}},
        {7, {7}},
        {8, {4, 2}},
        {12, {6, 2}},
        {16, {4, 4}},
        {18, {6, 3}},
        {24, {6, 4}},
        {36, {6, 6}},
        {140, {4, 5, 7}},
        {2 * 9 * 25 * 49, {6, 3, 5, 5, 7, 7}},
        {1024, {4, 4, 4, 4, 4}},
        {25 * 35 * 11, {5, 5, 5, 7, 11}},
        {1000003, {1000003}},
        {2147483647, {2147483647}},
        {46337 * 46337, {46337, 46337}},
        {1 << 30, std::vector<Integer>(15, 4)},
    };
    for (const auto &[n, want] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(factors(n), want);
    }
}

// The table against its closed form, block by block, computed here from the
// factor list: entry (j-1) B + q of the block of f is the angle
// 2 pi j q/(f B), or 2 pi j/f for q = 0 when f >= 7 (the angles are formed
// from a product of rounded multiples of 2 pi/n, hence a few ulps).
TEST(TrigTable, MatchesClosedForm) {
    // n = 1 is the degenerate case, with no twiddles and only the two sentinels; 7 and 1009
    // consist of one block with B = 1.
    for (Integer n : {1, 2, 3, 7, 12, 16, 30, 49, 140, 210, 1009, 2310}) {
        SCOPED_TRACE(n);
        Recorder rec;
        // A nonzero code set beforehand proves that success writes 0 rather than leaving the
        // record alone. A successful call is also expected to reach the recorder once, with code
        // 0.
        rec.record().code = 5;
        // 99 is neither a possible cosine or sine nor one of these lengths, so an entry the
        // routine skipped fails its comparison below.
        std::vector<double> t(2 * n, 99.0);
        c06gzc(n, t.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, 0);
        // The last entry of each half holds n itself. The drivers compare it with their own n to
        // recognise a table built for another length.
        EXPECT_EQ(t[n - 1], n);
        EXPECT_EQ(t[2 * n - 1], n);
        // B is the product of the factors still to come and start the first index of the current
        // block. For n = 12 with factors 6 and 2, the block of 6 has B = 2 and fills 0 to 9, and
        // the block of 2 has B = 1 and fills index 10.
        Integer B = n, start = 0;
        const LD two_pi = 6.283185307179586476925286766559L;
        for (Integer f : factors(n)) {
            if (f == 1) break;
            B /= f;
            for (Integer j = 1; j < f; ++j)
                for (Integer q = 0; q < B; ++q) {
                    // Angle 0 would be the regular value for q = 0 at every j. Blocks with f >= 7
                    // keep the f-th roots of unity in those entries instead: for n = 7, B is 1 and
                    // all six entries are of that kind.
                    const LD angle = (f >= 7 && q == 0) ? two_pi * j / f : two_pi * j * q / (static_cast<LD>(f) * B);
                    // The same index serves both halves: the cosine at i and the negated sine at n
                    // + i, which together give exp(-i angle).
                    const Integer i = start + (j - 1) * B + q;
                    EXPECT_NEAR(t[i], static_cast<double>(std::cos(angle)), 4e-15) << i;
                    EXPECT_NEAR(t[n + i], static_cast<double>(-std::sin(angle)), 4e-15) << i;
                }
            start += (f - 1) * B;
        }
        // The block sizes (f - 1) B telescope to n - 1, which leaves exactly the last entry of
        // each half for the sentinel. For 12 the sum is 5 * 2 + 1 * 1 = 11.
        EXPECT_EQ(start, n - 1);
    }
}

TEST(TrigTable, SmallLengthsExactly) {
    auto t1 = table(1);
    EXPECT_EQ(t1, (std::vector<double>{1.0, 1.0}));
    auto t2 = table(2);
    EXPECT_EQ(t2, (std::vector<double>{1.0, 2.0, -0.0, 2.0}));
    // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign of the zero needs its own check. The zero
    // is negative because the stored value is the negated sine of angle 0.
    EXPECT_TRUE(std::signbit(t2[2]));
    auto t12 = table(12);  // (6, 2): the block of 2 is the angle 0 at index 10
    // Index 10 follows the ten entries of the block of 6, and 22 = 12 + 10 is its partner in the
    // sine half.
    EXPECT_EQ(t12[10], 1.0);
    EXPECT_EQ(t12[22], 0.0);
    EXPECT_TRUE(std::signbit(t12[22]));
}

TEST(TrigTable, LengthBelowOneLeavesTableAndIsReported) {
    for (Integer n : {0, -4}) {
        // The array has a fixed size because 2n is no usable size for these lengths; its fill
        // value must survive the refused call.
        std::vector<double> t(4, 3.5);
        Recorder rec;
        rec.record().code = 7;
        c06gzc(n, t.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, int_lt("n", n));
        EXPECT_EQ(rec.calls()[0].routine, "c06gzc");
        EXPECT_EQ(t, std::vector<double>(4, 3.5));
    }
}

// m sequences after one another, and their transforms by direct sums.
struct Many {
    // Sequence s occupies the elements s n to (s + 1) n - 1 of x and of y. The two arrays use
    // different seeds, so swapping real and imaginary parts changes the result.
    Integer m, n;
    std::vector<double> x, y;
    Many(Integer m_, Integer n_, unsigned seed)
        : m(m_), n(n_), x(random_vector(static_cast<std::size_t>(m_) * n_, seed)),
          y(random_vector(static_cast<std::size_t>(m_) * n_, seed + 1000)) {}
    // Copies sequence s out of any array with this layout, results included. With n = 12, s = 2
    // gives the elements 24 to 35.
    std::vector<double> row(const std::vector<double> &a, Integer s) const {
        return std::vector<double>(a.begin() + s * n, a.begin() + (s + 1) * n);
    }
};

// Bound on the relative error, about nine times the double precision epsilon of 2.2e-16. Tests
// that chain two transforms, or compare with absolute differences on larger arrays, use 1e-14
// instead.
constexpr double kTol = 2e-15;

TEST(ManyComplex, MatchesDirectSumsAndOneSequenceTransform) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        const Integer m = 3;
        Many d(m, n, 10u + n);
        // The drivers work in place, so the transforms run on copies and d keeps the input for the
        // reference sums.
        auto x = d.x, y = d.y;
        const auto t = table(n);
        Recorder rec;
        rec.record().code = 77;
        c06frc(m, n, x.data(), y.data(), t.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        ASSERT_EQ(rec.calls().size(), 1u);
        for (Integer s = 0; s < m; ++s) {
            std::vector<LD> zr, zi;
            fft_test::direct_dft(d.row(d.x, s), d.row(d.y, s), zr, zi);
            EXPECT_LT(rel_error(d.row(x, s), zr), kTol) << s;
            EXPECT_LT(rel_error(d.row(y, s), zi), kTol) << s;
            // The one-sequence transform is compared only from n = 2 and without the prime 1009;
            // the lengths that remain have no prime factor above 13. Its own rounding error counts
            // against the same bound.
            if (n >= 2 && n != 1009) {
                auto a = d.row(d.x, s), b = d.row(d.y, s);
                c06ecc(n, a.data(), b.data(), nullptr);
                EXPECT_LT(rel_error(d.row(x, s), a), kTol);
                EXPECT_LT(rel_error(d.row(y, s), b), kTol);
            }
        }
    }
}

// Hermitian storage of the direct transform of real data.
std::vector<LD> hermitian_of(const std::vector<LD> &zr, const std::vector<LD> &zi) {
    // Real parts go to 0 .. n/2 and imaginary parts backwards from the end, so n = 6 is stored as
    // r0 r1 r2 r3 i2 i1 and n = 5 as r0 r1 r2 i2 i1. The parts with no slot, i0 and i(n/2) for
    // even n, are zero when the transformed data is real.
    const std::size_t n = zr.size();
    std::vector<LD> h(n);
    for (std::size_t k = 0; 2 * k <= n; ++k) h[k] = zr[k];
    for (std::size_t k = 1; 2 * k < n; ++k) h[n - k] = zi[k];
    return h;
}

TEST(ManyReal, MatchesDirectSumsInHermitianStorage) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        // Five sequences do not fill groups of 2, 4 or 8 evenly, so a driver that works on such
        // groups is left with a remainder.
        const Integer m = 5;
        Many d(m, n, 20u + n);
        auto x = d.x;
        const auto t = table(n);
        Recorder rec;
        c06fpc(m, n, x.data(), t.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        ASSERT_EQ(rec.calls().size(), 1u);
        for (Integer s = 0; s < m; ++s) {
            std::vector<LD> zr, zi;
            fft_test::direct_dft(d.row(d.x, s), std::vector<double>(n, 0.0), zr, zi);
            EXPECT_LT(rel_error(d.row(x, s), hermitian_of(zr, zi)), kTol) << s;
        }
    }
}

TEST(ManyHermitian, MatchesDirectSums) {
    for (Integer n : kLengths) {
        SCOPED_TRACE(n);
        const Integer m = 5;
        // Any n reals are valid Hermitian storage, so random data can be used as it is.
        // unpack_hermitian expands it to the full complex sequence for the direct sum.
        Many d(m, n, 30u + n);
        auto x = d.x;
        const auto t = table(n);
        Recorder rec;
        c06fqc(m, n, x.data(), t.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        for (Integer s = 0; s < m; ++s) {
            std::vector<double> zr, zi;
            fft_test::unpack_hermitian(d.row(d.x, s), zr, zi);
            std::vector<LD> wr, wi;
            fft_test::direct_dft(zr, zi, wr, wi);
            // Only the real part is compared: the transform of a Hermitian sequence is real, and
            // wi holds nothing but rounding error.
            EXPECT_LT(rel_error(d.row(x, s), wr), kTol) << s;
        }
    }
}

// Round trips on lengths too long for direct sums, with m = 1 and m > 1
// giving the same values sequence by sequence.
TEST(ManyRealHermitian, RoundTripsAndSequenceIndependence) {
    for (Integer n : {1024, 1000, 6 * 6 * 6 * 5 * 7, 11 * 13 * 4, 2 * 3 * 5 * 7 * 11 * 13, 4099}) {
        SCOPED_TRACE(n);
        const Integer m = 7;
        Many d(m, n, 40u + n);
        const auto t = table(n);
        auto x = d.x;
        c06fpc(m, n, x.data(), t.data(), nullptr);
        // Takes the first, middle and last of the seven sequences (0, 3 and 6). The comparison is
        // exact, so a sequence must get the same values whether it is transformed alone or among
        // others.
        for (Integer s = 0; s < m; s += 3) {
            auto one = d.row(d.x, s);
            c06fpc(1, n, one.data(), t.data(), nullptr);
            EXPECT_EQ(one, d.row(x, s));
        }
        // Conjugating between two forward transforms turns the second into the inverse. No
        // rescaling is needed since each transform carries a factor 1/sqrt(n). back is a copy, so
        // x still holds the unconjugated transform for the next check.
        auto back = x;
        c06gqc(m, n, back.data(), nullptr);
        c06fqc(m, n, back.data(), t.data(), nullptr);
        EXPECT_LT(rel_error(back, d.x), 1e-14);
        // Without the conjugation: the sequences cyclically reversed.
        c06fqc(m, n, x.data(), t.data(), nullptr);
        // Two forward transforms in a row map element j to element -j modulo n. The remainder
        // keeps element 0 in place (n % n = 0), while element 1 comes from n - 1.
        std::vector<double> rev(d.x.size());
        for (Integer s = 0; s < m; ++s)
            for (Integer j = 0; j < n; ++j) rev[s * n + j] = d.x[s * n + (n - j) % n];
        EXPECT_LT(rel_error(x, rev), 1e-14);

        auto xr = d.x, yr = d.y;
        c06frc(m, n, xr.data(), yr.data(), t.data(), nullptr);
        auto one_x = d.row(d.x, m - 1), one_y = d.row(d.y, m - 1);
        c06frc(1, n, one_x.data(), one_y.data(), t.data(), nullptr);
        EXPECT_EQ(one_x, d.row(xr, m - 1));
        EXPECT_EQ(one_y, d.row(yr, m - 1));
    }
}

TEST(ManyTransforms, ClosedForms) {
    for (Integer n : {1, 2, 6, 12, 13, 16}) {
        SCOPED_TRACE(n);
        const auto t = table(n);
        const double rs = 1.0 / std::sqrt(static_cast<double>(n));
        // A unit impulse at 0: 1/sqrt(n) everywhere.
        std::vector<double> x(2 * n, 0.0), y(2 * n, 0.0);
        // Both sequences carry the same impulse, the second at offset n, so a driver that treats
        // only the first one fails.
        x[0] = x[n] = 1.0;
        c06frc(2, n, x.data(), y.data(), t.data(), nullptr);
        for (Integer k = 0; k < 2 * n; ++k) {
            EXPECT_NEAR(x[k], rs, 1e-15);
            // The imaginary parts must be exactly zero, not just small: with zero input and
            // nothing but the element at 0 set, no rounding can produce another value.
            EXPECT_EQ(y[k], 0.0);
        }
        std::vector<double> h(n, 0.0);
        // In Hermitian storage element 0 is the real value at index 0, so this is the same impulse
        // as above.
        h[0] = 1.0;
        c06fqc(1, n, h.data(), t.data(), nullptr);
        for (double v : h) EXPECT_NEAR(v, rs, 1e-15);
        // A constant c: sqrt(n) c at 0, zeros elsewhere.
        std::vector<double> c(n, 0.75);
        c06fpc(1, n, c.data(), t.data(), nullptr);
        // For n = 16 the expected value is 0.75 * 4 = 3. The bounds here are absolute, since the
        // other expected values are zero and allow no relative error.
        EXPECT_NEAR(c[0], 0.75 * std::sqrt(static_cast<double>(n)), 1e-14);
        for (Integer k = 1; k < n; ++k) EXPECT_NEAR(c[k], 0.0, 1e-15);
    }
}

// Direct two-dimensional sum for the 2-D transform.
void direct_2d(Integer m, Integer n, const std::vector<double> &x, const std::vector<double> &y, std::vector<LD> &zr,
               std::vector<LD> &zi) {
    // Every output sums over the whole array, so the cost grows with (m n)^2; 16 by 10 already
    // takes 25600 terms. This is a reference for small shapes only.
    const LD two_pi = 6.283185307179586476925286766559L;
    zr.assign(m * n, 0);
    zi.assign(m * n, 0);
    const LD scale = 1.0L / std::sqrt(static_cast<LD>(m) * n);
    for (Integer k1 = 0; k1 < m; ++k1)
        for (Integer k2 = 0; k2 < n; ++k2) {
            LD ar = 0, ai = 0;
            for (Integer a = 0; a < m; ++a)
                for (Integer b = 0; b < n; ++b) {
                    // Both index products are reduced before the division, which keeps the angle
                    // below 4 pi and the cosine and sine accurate. With m = 16 and a = k1 = 15,
                    // 225 % 16 = 1 gives 1/16 of a turn.
                    const LD ang = two_pi * (static_cast<LD>((a * k1) % m) / m + static_cast<LD>((b * k2) % n) / n);
                    const LD c = std::cos(ang), s = std::sin(ang);
                    ar += x[a * n + b] * c + y[a * n + b] * s;
                    ai += y[a * n + b] * c - x[a * n + b] * s;
                }
            zr[k1 * n + k2] = ar * scale;
            zi[k1 * n + k2] = ai * scale;
        }
}

TEST(TwoDimensional, MatchesDirectSums) {
    const std::pair<Integer, Integer> shapes[] = {{1, 1}, {1, 7}, {6, 1}, {4, 6}, {6, 4}, {7, 12}, {12, 7}, {9, 9}, {16, 10}};
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n));
        auto x = random_vector(m * n, 50u + m), y = random_vector(m * n, 60u + n);
        std::vector<LD> zr, zi;
        direct_2d(m, n, x, y, zr, zi);
        const auto tm = table(m), tn = table(n);
        Recorder rec;
        rec.record().code = 3;
        // For the square shape the same array is passed as both tables, which the routine must
        // accept. Both operands are lvalues of one type, so the conditional copies nothing and the
        // pointer stays valid.
        c06fuc(m, n, x.data(), y.data(), tm.data(), (m == n ? tm : tn).data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_LT(rel_error(x, zr), kTol);
        EXPECT_LT(rel_error(y, zi), kTol);
    }
}

// The 2-D transform equals row transforms followed by column transforms.
TEST(TwoDimensional, EqualsRowsThenColumnsOnALargerArray) {
    const Integer m = 30, n = 77;
    auto x = random_vector(m * n, 70), y = random_vector(m * n, 71);
    const auto tm = table(m), tn = table(n);
    auto rx = x, ry = y;
    // Rows are contiguous, so they are m sequences of length n and use the table for n.
    c06frc(m, n, rx.data(), ry.data(), tn.data(), nullptr);
    std::vector<double> cx(m * n), cy(m * n);
    // The transposition makes each column contiguous: element (a, b) moves to b m + a. The next
    // call can then treat the columns as n sequences of length m, with the table for m.
    for (Integer a = 0; a < m; ++a)
        for (Integer b = 0; b < n; ++b) cx[b * m + a] = rx[a * n + b], cy[b * m + a] = ry[a * n + b];
    c06frc(n, m, cx.data(), cy.data(), tm.data(), nullptr);
    c06fuc(m, n, x.data(), y.data(), tm.data(), tn.data(), nullptr);
    for (Integer a = 0; a < m; ++a)
        for (Integer b = 0; b < n; ++b) {
            EXPECT_NEAR(x[a * n + b], cx[b * m + a], 1e-14);
            EXPECT_NEAR(y[a * n + b], cy[b * m + a], 1e-14);
        }
}

// Every vector width, and every split of the sequences into blocks, gives
// the bits of one sequence at a time on the baseline width: the lanes of a
// vector and the sequences of a block never meet. The 2-D transform gives
// the bits of row transforms followed by column transforms.
TEST(ManyTransforms, SameBitsForEveryWidthAndBlock) {
    // The destructor lifts the forced level however the test ends, so later tests do not inherit
    // it.
    struct WidthCap {
        ~WidthCap() { zor::release_simd_level(); }
    } restore;
    // 16 x 8192 and 8 x 65536: long rows whose last group writes them in
    // blocks on some widths and through the separate copy on others.
    const std::pair<Integer, Integer> shapes[] = {{1, 1024}, {2, 12},  {3, 77},   {13, 16}, {37, 1024},
                                                  {17, 5040}, {64, 30}, {9, 1009}, {11, 96}, {24, 2},
                                                  {16, 8192}, {8, 65536}};
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + " x " + std::to_string(n));
        const auto t = table(n), tm = table(m);
        const auto x0 = random_vector(m * n, 90u + n), y0 = random_vector(m * n, 91u + m);
        // References: one sequence at a time on the baseline width.
        zor::force_simd_level(zor::SimdLevel::sse2);
        // rx and ry receive the complex transform, rp the real one, and rq the one that reads the
        // same numbers as Hermitian storage.
        auto rx = x0, ry = y0, rp = x0, rq = x0;
        for (Integer s = 0; s < m; ++s) {
            c06frc(1, n, rx.data() + s * n, ry.data() + s * n, t.data(), nullptr);
            c06fpc(1, n, rp.data() + s * n, t.data(), nullptr);
            c06fqc(1, n, rq.data() + s * n, t.data(), nullptr);
        }
        // Builds the 2-D reference from the row results: transpose, transform each column alone
        // with the table for m, and transpose back into ux and uy so that they have the layout
        // c06fuc returns.
        std::vector<double> cx(m * n), cy(m * n);
        for (Integer a = 0; a < m; ++a)
            for (Integer b = 0; b < n; ++b) cx[b * m + a] = rx[a * n + b], cy[b * m + a] = ry[a * n + b];
        for (Integer b = 0; b < n; ++b) c06frc(1, m, cx.data() + b * m, cy.data() + b * m, tm.data(), nullptr);
        std::vector<double> ux(m * n), uy(m * n);
        for (Integer a = 0; a < m; ++a)
            for (Integer b = 0; b < n; ++b) ux[a * n + b] = cx[b * m + a], uy[a * n + b] = cy[b * m + a];
        // The highest supported level is included. The loop relies on the enumerators being
        // consecutive from 0, because it casts the counter back to a level.
        for (int level = 0; level <= static_cast<int>(zor::simd_level_supported()); ++level) {
            SCOPED_TRACE(level);
            zor::force_simd_level(static_cast<zor::SimdLevel>(level));
            auto x = x0, y = y0;
            c06frc(m, n, x.data(), y.data(), t.data(), nullptr);
            // No tolerance here or below: a different order of operations at some width shows up
            // as a failure even if the result is just as accurate.
            EXPECT_EQ(x, rx);
            EXPECT_EQ(y, ry);
            // Each transform overwrites its input, so the original data is restored before the
            // next one.
            x = x0;
            c06fpc(m, n, x.data(), t.data(), nullptr);
            EXPECT_EQ(x, rp);
            x = x0;
            c06fqc(m, n, x.data(), t.data(), nullptr);
            EXPECT_EQ(x, rq);
            x = x0, y = y0;
            c06fuc(m, n, x.data(), y.data(), tm.data(), t.data(), nullptr);
            EXPECT_EQ(x, ux);
            EXPECT_EQ(y, uy);
        }
    }
}

// Both size failures are reported, n's last; the table is checked only with
// valid sizes; nothing is touched.
TEST(ManyTransforms, SizeAndTableFailures) {
    const auto t8 = table(8);
    // Gives the four drivers one signature so that one loop can test them. The lambdas capture
    // nothing and therefore convert to plain function pointers; those for one-array drivers ignore
    // y, and the one for c06fuc passes t as both tables.
    struct Call {
        const char *name;
        void (*run)(Integer m, Integer n, double *x, double *y, const double *t, ZorError *fail);
    };
    const Call calls[] = {
        {"c06fpc", [](Integer m, Integer n, double *x, double *, const double *t, ZorError *f) { c06fpc(m, n, x, t, f); }},
        {"c06fqc", [](Integer m, Integer n, double *x, double *, const double *t, ZorError *f) { c06fqc(m, n, x, t, f); }},
        {"c06frc", [](Integer m, Integer n, double *x, double *y, const double *t, ZorError *f) { c06frc(m, n, x, y, t, f); }},
        {"c06fuc", [](Integer m, Integer n, double *x, double *y, const double *t, ZorError *f) { c06fuc(m, n, x, y, t, t, f); }},
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(c.name);
        std::vector<double> x(8, 2.5), y(8, -1.0);
        Recorder rec;
        // With m = 0 and n = -2 both sizes are wrong, and the reports must come in the order m, n.
        // The table is valid for 8 only, yet no table failure may follow.
        c.run(0, -2, x.data(), y.data(), t8.data(), rec.fail());
        ASSERT_EQ(rec.calls().size(), 2u);
        EXPECT_EQ(rec.calls()[0].text, int_lt("m", 0));
        EXPECT_EQ(rec.calls()[1].text, int_lt("n", -2));
        EXPECT_EQ(rec.calls()[1].routine, c.name);
        EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);

        Recorder rec2;
        c.run(2, 0, x.data(), y.data(), t8.data(), rec2.fail());
        ASSERT_EQ(rec2.calls().size(), 1u);
        EXPECT_EQ(rec2.calls()[0].text, int_lt("n", 0));

        // A table for 8 passed with 4: trig[3] is a cosine, not 4.
        Recorder rec3;
        // In the table for 8 (factors 4 and 2) entry 3 is the cosine of a quarter turn, about 0
        // where 4 is required. The data has 2 * 4 = 8 elements, so only the table is wrong.
        c.run(2, 4, x.data(), y.data(), t8.data(), rec3.fail());
        EXPECT_EQ(rec3.record().code, ZE_C06_NOT_TRIG);
        const std::string want = std::string(c.name) == "c06fuc"
                                     ? "ZE_C06_NOT_TRIG:\n  Value of n and trign array are incompatible\n  or trign array not initialized."
                                     : kNotTrig;
        // The last report is taken because c06fuc gets the table for 8 as trigm with m = 2 as
        // well. That fails too and is reported before the one for n.
        EXPECT_EQ(rec3.calls().back().text, want);
        EXPECT_EQ(x, std::vector<double>(8, 2.5));
        EXPECT_EQ(y, std::vector<double>(8, -1.0));
    }
    // The second sentinel is checked too.
    auto bad = table(4);
    // Index 7 = 2 * 4 - 1 is the sentinel of the sine half. The one at index 3 is still correct,
    // so a check of the first alone would accept this table.
    bad[7] = 5.0;
    std::vector<double> x(4, 1.0);
    Recorder rec;
    c06fpc(1, 4, x.data(), bad.data(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_C06_NOT_TRIG);
}

TEST(TwoDimensional, BothTablesReported) {
    const auto t6 = table(6), t8 = table(8);
    std::vector<double> x(24, 1.0), y(24, 2.0);
    Recorder rec;
    // Entry 3 of the table for 6 is 1, not m = 4, and entry 5 of the table for 8 is a negative
    // cosine, not n = 6. The first failure must not stop the check of the second table.
    c06fuc(4, 6, x.data(), y.data(), t6.data(), t8.data(), rec.fail());
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].text,
              "ZE_C06_NOT_TRIG:\n  Value of m and trigm array are incompatible\n  or trigm array not initialized.");
    EXPECT_EQ(rec.calls()[1].text,
              "ZE_C06_NOT_TRIG:\n  Value of n and trign array are incompatible\n  or trign array not initialized.");
    EXPECT_EQ(x, std::vector<double>(24, 1.0));
    EXPECT_EQ(y, std::vector<double>(24, 2.0));
}

// Each allocation of a call fails in turn: ZE_ALLOC_FAIL, no success
// report, data untouched; n = 1 still allocates.
TEST(ManyTransforms, AllocationFailures) {
    for (Integer n : {1, 12}) {
        SCOPED_TRACE(n);
        const auto t = table(n);
        const auto x0 = random_vector(3 * n, 80), y0 = random_vector(3 * n, 81);
        struct Case {
            const char *name;
            // The counts are the allocations each driver makes in one call and bound the loop over
            // k. If a driver gains an allocation, its count has to grow or the new failure path
            // goes untested.
            int allocations;
        } cases[] = {{"c06fpc", 1}, {"c06fqc", 1}, {"c06frc", 2}, {"c06fuc", 2}};
        for (const auto &c : cases) {
            for (int k = 1; k <= c.allocations; ++k) {
                SCOPED_TRACE(std::string(c.name) + " allocation " + std::to_string(k));
                auto x = x0, y = y0;
                Recorder rec;
                {
                    // Counts from 1: k = 2 lets the first allocation succeed and refuses the
                    // second. The enclosing block ends the refusal before the checks below, which
                    // may allocate themselves.
                    AllocationFailure fail_kth(k);
                    const std::string name = c.name;
                    if (name == "c06fpc") c06fpc(3, n, x.data(), t.data(), rec.fail());
                    if (name == "c06fqc") c06fqc(3, n, x.data(), t.data(), rec.fail());
                    if (name == "c06frc") c06frc(3, n, x.data(), y.data(), t.data(), rec.fail());
                    // The temporary table for m = 3 lives until the end of the full expression, so
                    // its pointer is valid throughout the call.
                    if (name == "c06fuc") c06fuc(3, n, x.data(), y.data(), table(3).data(), t.data(), rec.fail());
                }
                ASSERT_EQ(rec.calls().size(), 1u);
                EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
                EXPECT_EQ(rec.calls()[0].text, kAllocFail);
                EXPECT_EQ(x, x0);
                EXPECT_EQ(y, y0);
            }
        }
    }
}

// Work arrays whose byte count does not fit a size are refused before any
// access: the drivers report status 51 and touch nothing.
TEST(ManyTransforms, UnrepresentableWorkSizeIsAnAllocationFailure) {
    // Length and count are both 2^31 - 1, so m n doubles would take about 2^65 bytes, more than a
    // 64-bit size can hold. INT_MAX is prime and therefore its own complete factor list.
    const Integer fac[] = {INT_MAX};
    Integer status = 0;
    // With null data and table pointers, any access before the size check would crash the test
    // instead of failing it quietly.
    c06frx(nullptr, nullptr, INT_MAX, INT_MAX, fac, 1, nullptr, &status);
    EXPECT_EQ(status, ZE_ALLOC_FAIL);
    // Reset before each call, as the failure code left by the previous driver would otherwise
    // satisfy the next check.
    status = 0;
    c06fpx(nullptr, INT_MAX, INT_MAX, fac, 1, nullptr, &status);
    EXPECT_EQ(status, ZE_ALLOC_FAIL);
    status = 0;
    c06fqx(nullptr, INT_MAX, INT_MAX, fac, 1, nullptr, &status);
    EXPECT_EQ(status, ZE_ALLOC_FAIL);
}

TEST(HermitianConversion, ConjugateAndFullForm) {
    // x is Hermitian storage, conj its conjugate in the same storage, and u and v the full real
    // and imaginary parts. For n = 5, x holds r0 r1 r2 i2 i1, so v is 0, 5, 4, -4, -5. For n = 6
    // the element at 3 is real: conj keeps its sign and v is 0 there.
    struct Case {
        Integer n;
        std::vector<double> x, conj, u, v;
    } cases[] = {
        {1, {3.0}, {3.0}, {3.0}, {0.0}},
        {2, {1.0, 2.0}, {1.0, 2.0}, {1.0, 2.0}, {0.0, 0.0}},
        {5, {1, 2, 3, 4, 5}, {1, 2, 3, -4, -5}, {1, 2, 3, 3, 2}, {0, 5, 4, -4, -5}},
        {6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, -5, -6}, {1, 2, 3, 4, 3, 2}, {0, 6, 5, 0, -5, -6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        // Two sequences: the case and its negation.
        std::vector<double> x = c.x;
        // Both operations only copy or change signs, so the second sequence must give the exact
        // negative of the first. Wrong offsets between sequences show up as wrong signs. The loop
        // reads c.x and not x, which may reallocate as it grows.
        for (double e : c.x) x.push_back(-e);
        const auto x0 = x;
        // 9 occurs in no expected result, so elements that were not written are noticed.
        std::vector<double> u(x.size(), 9.0), v(x.size(), 9.0);
        Recorder rec;
        rec.record().code = 4;
        c06gsc(2, c.n, x.data(), u.data(), v.data(), rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(x, x0);
        for (Integer k = 0; k < c.n; ++k) {
            EXPECT_EQ(u[k], c.u[k]);
            EXPECT_EQ(v[k], c.v[k]);
            EXPECT_EQ(u[c.n + k], -c.u[k]);
            EXPECT_EQ(v[c.n + k], -c.v[k]);
        }
        c06gqc(2, c.n, x.data(), rec.fail());
        // The recorder still holds the report of c06gsc, so the latest one is taken.
        EXPECT_EQ(rec.calls().back().code, 0);
        for (Integer k = 0; k < c.n; ++k) {
            EXPECT_EQ(x[k], c.conj[k]);
            EXPECT_EQ(x[c.n + k], -c.conj[k]);
        }
        // Conjugation is its own inverse: a second call must restore the input exactly.
        c06gqc(2, c.n, x.data(), nullptr);
        EXPECT_EQ(x, x0);
    }
    for (const char *name : {"c06gqc", "c06gsc"}) {
        std::vector<double> x(4, 1.0), u(4, 0.5), v(4, 0.5);
        Recorder rec;
        // The name selects the call and is also the routine name expected in the report below.
        if (std::string(name) == "c06gqc")
            c06gqc(-1, 0, x.data(), rec.fail());
        else
            c06gsc(-1, 0, x.data(), u.data(), v.data(), rec.fail());
        ASSERT_EQ(rec.calls().size(), 2u);
        EXPECT_EQ(rec.calls()[0].text, int_lt("m", -1));
        EXPECT_EQ(rec.calls()[1].text, int_lt("n", 0));
        EXPECT_EQ(rec.calls()[1].routine, name);
        EXPECT_EQ(x, std::vector<double>(4, 1.0));
        EXPECT_EQ(u, std::vector<double>(4, 0.5));
    }
}

}  // namespace
