// Complex rank-one and rank-two updates: values against long double, the
// full and packed Hermitian forms bit for bit, the untouched triangle and
// padding, the diagonal made real, and the row skips.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "complex_level2_support.h"
#include "zorvane/f06.h"

using cl2test::CVec;
using cl2test::kCNaN;
using cl2test::kNaN;
using cl2test::LC;
using cl2test::place;
using cl2test::random_cvec;
using cl2test::same_bits;

namespace {

const Complex kZero{0.0, 0.0};
const Complex kOne{1.0, 0.0};

// The m by n matrix held in a with trailing dimension tda, as a flat vector.
CVec rows_of(const CVec &a, int m, int n, int tda) {
    CVec out;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) out.push_back(a[i * tda + j]);
    return out;
}

}  // namespace

// A := alpha*x*y^T + A and alpha*x*y^H + A against long double; the padding
// past column n is never touched, and rows with x_i = 0 are left bit for bit.
TEST(ComplexRankUpdate, GeneralUpdatesMatchLongDouble) {
    std::mt19937_64 gen(61);
    for (int conj : {0, 1})
        for (int m : {1, 4, 7})
            for (int n : {1, 3, 6})
                for (int inc : {1, -1, 2}) {
                    const int tda = n + 2;
                    CVec a0(static_cast<std::size_t>(m) * tda, kCNaN);
                    const CVec dense = random_cvec(static_cast<std::size_t>(m) * n, gen);
                    for (int i = 0; i < m; ++i)
                        for (int j = 0; j < n; ++j) a0[i * tda + j] = dense[i * n + j];
                    const CVec xv = random_cvec(m, gen, 0.3), yv = random_cvec(n, gen);
                    const auto x = place(xv, inc, kCNaN);
                    const auto y = place(yv, -inc, kCNaN);
                    const Complex alpha{0.75, -1.25};
                    CVec a = a0;
                    (conj ? f06snc : f06smc)(m, n, alpha, x.data(), inc, y.data(), -inc, a.data(),
                                             tda);
                    std::vector<LC> want;
                    std::vector<long double> magn;
                    for (int i = 0; i < m; ++i)
                        for (int j = 0; j < n; ++j) {
                            const LC w = conj ? cl2test::conj(LC(yv[j])) : LC(yv[j]);
                            const LC t = LC(alpha) * LC(xv[i]) * w;
                            want.push_back(LC(dense[i * n + j]) + t);
                            magn.push_back(cl2test::mag(LC(dense[i * n + j])) +
                                           cl2test::mag(LC(alpha)) * cl2test::mag(LC(xv[i])) *
                                               cl2test::mag(w));
                        }
                    const std::string where = "conj " + std::to_string(conj) + " m " +
                                              std::to_string(m) + " n " + std::to_string(n) +
                                              " inc " + std::to_string(inc);
                    EXPECT_TRUE(cl2test::close_to(rows_of(a, m, n, tda), want, magn, 2)) << where;
                    for (int i = 0; i < m; ++i) {
                        EXPECT_TRUE(same_bits(CVec(a.begin() + i * tda + n, a.begin() + (i + 1) * tda),
                                              CVec(2, kCNaN)))
                            << where;
                        if (xv[i].re == 0.0 && xv[i].im == 0.0) {
                            EXPECT_TRUE(same_bits(CVec(a.begin() + i * tda, a.begin() + (i + 1) * tda),
                                                  CVec(a0.begin() + i * tda, a0.begin() + (i + 1) * tda)))
                                << where << " row " << i;
                        }
                    }
                }
}

namespace {

// A Hermitian matrix of order n: dense (real diagonal) and the triangle uplo
// names in full form (tda = n + 1; the other triangle and the padding NaN,
// the diagonal with a stray imaginary part to be cleared) and packed.
struct Hermitian {
    int n, uplo;
    CVec dense, full, packed;
    int tda() const { return n + 1; }
};

Hermitian make_hermitian(int n, int uplo, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Hermitian h{n, uplo, CVec(static_cast<std::size_t>(n) * n), {}, {}};
    h.full.assign(static_cast<std::size_t>(n) * h.tda(), kCNaN);
    for (int i = 0; i < n; ++i) {
        h.dense[i * n + i] = {u(gen), 0.0};
        for (int j = i + 1; j < n; ++j) {
            h.dense[i * n + j] = {u(gen), u(gen)};
            h.dense[j * n + i] = {h.dense[i * n + j].re, -h.dense[i * n + j].im};
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = (uplo == 0 ? i : 0); j <= (uplo == 0 ? n - 1 : i); ++j) {
            Complex e = h.dense[i * n + j];
            if (i == j) e.im = 0.5;
            h.full[i * h.tda() + j] = e;
            h.packed.push_back(e);
        }
    return h;
}

// The named triangle of a full array, row by row, in packed order.
CVec triangle_of(const Hermitian &h, const CVec &full) {
    CVec out;
    for (int i = 0; i < h.n; ++i)
        for (int j = (h.uplo == 0 ? i : 0); j <= (h.uplo == 0 ? h.n - 1 : i); ++j)
            out.push_back(full[i * h.tda() + j]);
    return out;
}

}  // namespace

// The Hermitian updates against long double on the named triangle; the full
// and packed kernels agree bit for bit; nothing outside the triangle is
// written; every diagonal element (skipped rows included) is made real up to
// the rounding of its own update.
TEST(ComplexRankUpdate, HermitianUpdatesMatchLongDoubleAndEachOther) {
    std::mt19937_64 gen(67);
    for (int rank : {1, 2})
        for (int uplo : {0, 1})
            for (int n : {1, 2, 5, 8})
                for (int inc : {1, -1, 3}) {
                    const Hermitian h = make_hermitian(n, uplo, gen);
                    const CVec xv = random_cvec(n, gen, 0.3);
                    CVec yv = random_cvec(n, gen, 0.3);
                    const auto x = place(xv, inc, kCNaN);
                    const int incy = inc == 3 ? -2 : inc;
                    const auto y = place(yv, incy, kCNaN);
                    const Complex alpha{-0.5, 1.5};
                    CVec full = h.full, packed = h.packed;
                    if (rank == 1) {
                        f06spc(uplo, n, alpha.re, x.data(), inc, full.data(), h.tda());
                        f06sqc(uplo, n, alpha.re, x.data(), inc, packed.data());
                    } else {
                        f06src(uplo, n, alpha, x.data(), inc, y.data(), incy, full.data(), h.tda());
                        f06ssc(uplo, n, alpha, x.data(), inc, y.data(), incy, packed.data());
                    }
                    const std::string where = "rank " + std::to_string(rank) + " uplo " +
                                              std::to_string(uplo) + " n " + std::to_string(n) +
                                              " inc " + std::to_string(inc);
                    EXPECT_TRUE(same_bits(triangle_of(h, full), packed)) << where;
                    std::vector<LC> want;
                    std::vector<long double> magn;
                    for (int i = 0; i < n; ++i)
                        for (int j = (uplo == 0 ? i : 0); j <= (uplo == 0 ? n - 1 : i); ++j) {
                            LC t;
                            if (rank == 1) {
                                t = LC{alpha.re, 0.0L} * LC(xv[i]) * cl2test::conj(LC(xv[j]));
                            } else {
                                t = LC(alpha) * LC(xv[i]) * cl2test::conj(LC(yv[j])) +
                                    cl2test::conj(LC(alpha)) * LC(yv[i]) * cl2test::conj(LC(xv[j]));
                            }
                            want.push_back(LC(h.dense[i * n + j]) + t);
                            magn.push_back(cl2test::mag(LC(h.dense[i * n + j])) +
                                           2 * cl2test::mag(LC(alpha)) *
                                               (cl2test::mag(LC(xv[i])) + cl2test::mag(LC(yv[i]))) *
                                               (cl2test::mag(LC(xv[j])) + cl2test::mag(LC(yv[j]))));
                        }
                    EXPECT_TRUE(cl2test::close_to(packed, want, magn, 3)) << where;
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < h.tda(); ++j) {
                            const bool named = j < n && (uplo == 0 ? j >= i : j <= i);
                            if (!named) {
                                EXPECT_TRUE(same_bits({full[i * h.tda() + j]}, {kCNaN})) << where;
                            }
                        }
                }
}

TEST(ComplexRankUpdate, SmallCasesAndSkips) {
    // 1 by 1: x = (1, 0), y = (0, 1): zgeru gives (0, 1), zgerc (0, -1).
    const CVec x1 = {{1.0, 0.0}}, yi = {{0.0, 1.0}};
    CVec a = {kZero};
    f06smc(1, 1, kOne, x1.data(), 1, yi.data(), 1, a.data(), 1);
    EXPECT_TRUE(same_bits(a, CVec{{0.0, 1.0}}));
    a = {kZero};
    f06snc(1, 1, kOne, x1.data(), 1, yi.data(), 1, a.data(), 1);
    EXPECT_TRUE(same_bits(a, CVec{{0.0, -1.0}}));

    // zher with n = 1: A = (5, 7), alpha = 2, x = (1, 1) gives (9, 0); with
    // x = 0 the row is skipped but the diagonal is still made real.
    const CVec xa = {{1.0, 1.0}}, x0 = {{0.0, -0.0}};
    a = {{5.0, 7.0}};
    f06spc(0, 1, 2.0, xa.data(), 1, a.data(), 1);
    EXPECT_TRUE(same_bits(a, CVec{{9.0, 0.0}}));
    a = {{5.0, 7.0}};
    f06sqc(1, 1, 2.0, x0.data(), 1, a.data());
    EXPECT_TRUE(same_bits(a, CVec{{5.0, 0.0}}));

    // The diagonal receives the same complex increment as the other elements:
    // alpha = 3, x = (0.1, 0.7) leaves the imaginary part of
    // (x*3)*conj(x) as rounded, not 0.
    const double xr = 0.1, xim = 0.7;
    const double tr = xr * 3.0, ti = xim * 3.0;
    const double residue = xr * ti + (-xim) * tr;
    a = {kZero};
    f06spc(1, 1, 3.0, CVec{{xr, xim}}.data(), 1, a.data(), 1);
    EXPECT_EQ(a[0].im, 0.0 + residue);

    // zher2: a row is skipped only when x_i and y_i are both zero; then only
    // the diagonal's imaginary part is cleared. Upper, n = 2.
    const CVec xz = {{0.0, 0.0}, {0.0, 0.0}}, yz = {{1.0, 0.0}, {0.0, 0.0}};
    CVec h = {{1.0, 4.0}, {2.0, 3.0}, kCNaN, {6.0, 8.0}};
    f06src(0, 2, kOne, xz.data(), 1, yz.data(), 1, h.data(), 2);
    // Row 0: conj(alpha)*y_0 = (1, 0) times conj(x_j) = 0: nothing added.
    EXPECT_TRUE(same_bits(h, CVec{{1.0, 0.0}, {2.0, 3.0}, kCNaN, {6.0, 0.0}}));
    const CVec xo = {{0.0, 0.0}, {0.0, 2.0}};
    CVec hp = {{1.0, 4.0}, {2.0, 3.0}, {6.0, 8.0}};
    f06ssc(0, 2, kOne, xo.data(), 1, yz.data(), 1, hp.data());
    // Row 0 (y_0 = 1): A(0,1) += conj(alpha)*y_0*conj(x_1) = (0, -2).
    EXPECT_TRUE(same_bits(hp, CVec{{1.0, 0.0}, {2.0, 1.0}, {6.0, 0.0}}));

    // alpha zero (of either sign) returns before anything is read or written,
    // the diagonal clearing included.
    CVec keep = {{kNaN, 3.0}};
    f06smc(1, 1, {0.0, -0.0}, nullptr, 1, nullptr, 1, keep.data(), 1);
    f06spc(0, 1, -0.0, nullptr, 1, keep.data(), 1);
    f06sqc(1, 1, 0.0, nullptr, 1, keep.data());
    f06src(0, 1, {-0.0, 0.0}, nullptr, 1, nullptr, 1, keep.data(), 1);
    f06ssc(1, 1, kZero, nullptr, 1, nullptr, 1, keep.data());
    EXPECT_TRUE(same_bits(keep, CVec{{kNaN, 3.0}}));

    // incx = -1: x_0 is x[1], so A(0,1) receives (alpha*x[1])*conj(x[0]).
    const CVec xs = {{1.0, 0.0}, {0.0, 1.0}};  // x_0 = (0, 1), x_1 = (1, 0)
    CVec u = {kZero, kZero, kCNaN, kZero};
    f06spc(0, 2, 2.0, xs.data(), -1, u.data(), 2);
    EXPECT_TRUE(same_bits(u, CVec{{2.0, 0.0}, {0.0, 2.0}, kCNaN, {2.0, 0.0}}));
}
