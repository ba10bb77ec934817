// The blocked products take their packing space from the thread's scratch
// space, which keeps what the previous call left in it: no result may depend
// on that. Each routine runs with every piece filled with zeros and with NaN
// bytes (0xff), after calls of other sizes, and must give the same bits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "frame/alloc.h"
#include "zorvane/f06.h"

namespace {

std::vector<double> random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double &x : v) x = u(gen);
    return v;
}

// out(fill) for fills 0x00 and 0xff, each after a call of another size.
template <class Run>
void expect_same_bits(Run run) {
    std::vector<double> with[2];
    const int fills[2] = {0x00, 0xff};
    for (int f = 0; f < 2; ++f) {
        run(37, nullptr);  // a smaller call first leaves its data behind
        zor::testing::scratch_fill(fills[f]);
        run(0, &with[f]);
        zor::testing::scratch_fill(-1);
    }
    ASSERT_EQ(with[0].size(), with[1].size());
    EXPECT_EQ(std::memcmp(with[0].data(), with[1].data(), with[0].size() * sizeof(double)), 0);
}

}  // namespace

TEST(ScratchUse, ProductsAndSolvesIgnoreWhatScratchHeld) {
    const Integer m = 150, n = 130, k = 170;
    const std::vector<double> a = random_values(m * k, 1), b = random_values(k * n, 2);
    const std::vector<double> c0 = random_values(m * n, 3);
    // A well-conditioned upper triangle for the solves.
    std::vector<double> t = random_values(m * m, 4);
    for (Integer i = 0; i < m; ++i) t[i * m + i] = 4.0 + i % 3;
    expect_same_bits([&](Integer shrink, std::vector<double> *out) {
        const Integer mm = m - shrink;
        std::vector<double> c(c0.begin(), c0.begin() + mm * n);
        f06yac(Zor_NoTrans, Zor_Trans, mm, n, k, 1.25, a.data(), k, b.data(), k, 0.5, c.data(), n);
        if (out) *out = c;
    });
    expect_same_bits([&](Integer shrink, std::vector<double> *out) {
        const Integer mm = m - shrink;
        std::vector<double> c(c0.begin(), c0.begin() + (mm / 2) * (n / 2) * 2);
        const Complex alpha{0.75, -0.5}, beta{0.25, 1.0};
        f06zac(Zor_ConjTrans, Zor_NoTrans, mm / 2, n / 2, k / 2, alpha,
               reinterpret_cast<const Complex *>(a.data()), mm / 2,
               reinterpret_cast<const Complex *>(b.data()), n / 2, beta,
               reinterpret_cast<Complex *>(c.data()), n / 2);
        if (out) *out = c;
    });
    for (Integer side : {Zor_LeftSide, Zor_RightSide})
        for (Integer uplo : {Zor_Upper, Zor_Lower})
            for (Integer trans : {Zor_NoTrans, Zor_Trans})
                expect_same_bits([&](Integer shrink, std::vector<double> *out) {
                    const Integer mm = m - shrink;
                    std::vector<double> x(c0.begin(), c0.begin() + mm * n);
                    // On the left, upper transposed and lower untransposed take
                    // the farthest solved rows first (blocked products), the
                    // other two the nearest first (column panels); the right
                    // side runs panels of rows of B (A of order n < m).
                    f06yjc(side, uplo, trans, Zor_NonUnitDiag, mm, n, 0.5, t.data(), m, x.data(), n);
                    if (out) *out = x;
                });
}

// The complex solves and products in strips: on the left every
// transposition (the transposed ones copy op(A) into scratch), on the right
// the transposed ones, both triangles, with a few zeros in A so that the
// skip flags are read too.
TEST(ScratchUse, ComplexStripSolvesAndProductsIgnoreWhatScratchHeld) {
    const Integer m = 70, n = 45;
    std::vector<double> t = random_values(2 * m * m, 5);
    for (Integer i = 0; i < m; ++i) {
        t[2 * (i * m + i)] = 4.0 + i % 3;
        t[2 * (i * m + (i * 7) % m)] = 0.0;
        t[2 * (i * m + (i * 7) % m) + 1] = 0.0;
    }
    const std::vector<double> b0 = random_values(2 * m * n, 6);
    const Complex alpha{0.5, -0.25};
    for (Integer side : {Zor_LeftSide, Zor_RightSide})
        for (Integer uplo : {Zor_Upper, Zor_Lower})
            for (Integer trans : {Zor_NoTrans, Zor_Trans, Zor_ConjTrans})
                for (const bool solve : {false, true})
                    expect_same_bits([&](Integer shrink, std::vector<double> *out) {
                        const Integer mm = m - shrink;
                        std::vector<double> x(b0.begin(), b0.begin() + 2 * mm * n);
                        (solve ? f06zjc : f06zfc)(side, uplo, trans, Zor_NonUnitDiag, mm, n, alpha,
                                                  reinterpret_cast<const Complex *>(t.data()), m,
                                                  reinterpret_cast<Complex *>(x.data()), n);
                        if (out) *out = x;
                    });
}
