// Complex rank-one and rank-two updates: general (unconjugated and
// conjugated), Hermitian rank-one and rank-two, full and packed row by row.
//
// Every complex product, conjugate, sum and comparison goes through the
// library's complex arithmetic (zor::cx). The rows of A are taken in
// ascending order and a row whose multiplier is zero (both multipliers in the
// rank-two updates) is skipped without being read. The Hermitian updates
// first make the diagonal element of every row real, skipped rows included;
// that is the only write of a single part.
#include "frame/complex.h"
#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

constexpr Complex kZero{0.0, 0.0};

// A(i,j) := A(i,j) + (alpha*x_i)*w_j with w_j = y_j or conj(y_j), after the
// checks the two general updates share.
template <bool Conj>
void ger(const char *name, Integer m, Integer n, Complex alpha, const Complex *x, Integer incx,
         const Complex *y, Integer incy, Complex *a, Integer tda) {
    if (m < 0) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (tda < min_trailing(n)) return f06aaz(name, 9);
    if (m == 0 || n == 0 || cx::eq(alpha, kZero)) return;
    with_vectors(x, m, incx, y, n, incy, [&](auto xv, auto yv) {
        for (idx i = 0; i < m; ++i) {
            const Complex xi = xv[i];
            if (!cx::ne(xi, kZero)) continue;
            const Complex temp = cx::mul(alpha, xi);
            Complex *r = a + i * idx{tda};
            for (idx j = 0; j < n; ++j) {
                const Complex wj = Conj ? cx::conj(yv[j]) : yv[j];
                r[j] = cx::add(r[j], cx::mul(temp, wj));
            }
        }
    });
}

// The columns of row i inside the named triangle.
inline idx first_col(Integer uplo, idx i) { return uplo == Zor_Upper ? i : 0; }
inline idx last_col(Integer uplo, idx n, idx i) { return uplo == Zor_Upper ? n - 1 : i; }

// A(i,j) := A(i,j) + conj(x_j)*(x_i*alpha) over the named triangle, row i
// starting at a[row(i)] (so A(i,j) is a[row(i) + j]).
template <class Row>
void her_rows(Integer uplo, Integer n, double alpha, const Complex *x, Integer incx, Complex *a,
              Row row) {
    with_vector(x, n, incx, [&](auto xv) {
        for (idx i = 0; i < n; ++i) {
            Complex *r = a + row(i);
            r[i].im = 0.0;
            const Complex xi = xv[i];
            if (!cx::ne(xi, kZero)) continue;
            const Complex temp = cx::scale(xi, alpha);
            const idx jend = last_col(uplo, n, i);
            for (idx j = first_col(uplo, i); j <= jend; ++j)
                r[j] = cx::add(r[j], cx::mul(cx::conj(xv[j]), temp));
        }
    });
}

// A(i,j) := A(i,j) + ((alpha*x_i)*conj(y_j) + (conj(alpha)*y_i)*conj(x_j))
// over the named triangle; a row is skipped only when x_i and y_i are both
// zero.
template <class Row>
void her2_rows(Integer uplo, Integer n, Complex alpha, const Complex *x, Integer incx,
               const Complex *y, Integer incy, Complex *a, Row row) {
    with_vectors(x, n, incx, y, n, incy, [&](auto xv, auto yv) {
        for (idx i = 0; i < n; ++i) {
            Complex *r = a + row(i);
            r[i].im = 0.0;
            const Complex xi = xv[i], yi = yv[i];
            if (!cx::ne(xi, kZero) && !cx::ne(yi, kZero)) continue;
            const Complex temp1 = cx::mul(alpha, xi);
            const Complex temp2 = cx::mul(cx::conj(alpha), yi);
            const idx jend = last_col(uplo, n, i);
            for (idx j = first_col(uplo, i); j <= jend; ++j) {
                const Complex p = cx::add(cx::mul(temp1, cx::conj(yv[j])),
                                          cx::mul(temp2, cx::conj(xv[j])));
                r[j] = cx::add(r[j], p);
            }
        }
    });
}

// Row i of a triangle packed row by row starts at row(i); A(i,j) is at
// row(i) + j.
struct PackedUpperRow {
    idx n;
    idx operator()(idx i) const { return packed_upper_row(n, i); }
};
struct PackedLowerRow {
    idx operator()(idx i) const { return packed_lower_row(i); }
};
struct FullRow {
    idx tda;
    idx operator()(idx i) const { return i * tda; }
};

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06smc(Integer m, Integer n, Complex alpha, const Complex x[],
                               Integer incx, const Complex y[], Integer incy, Complex a[],
                               Integer tda) {
    zor::ger<false>("f06smc/zgeru", m, n, alpha, x, incx, y, incy, a, tda);
}

extern "C" ZOR_API void f06snc(Integer m, Integer n, Complex alpha, const Complex x[],
                               Integer incx, const Complex y[], Integer incy, Complex a[],
                               Integer tda) {
    zor::ger<true>("f06snc/zgerc", m, n, alpha, x, incx, y, incy, a, tda);
}

extern "C" ZOR_API void f06spc(Zor_UploType uplo, Integer n, double alpha, const Complex x[],
                               Integer incx, Complex a[], Integer tda) {
    static const char name[] = "f06spc/zher";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 7);
    if (n == 0 || alpha == 0.0) return;
    zor::her_rows(uplo, n, alpha, x, incx, a, zor::FullRow{tda});
}

extern "C" ZOR_API void f06sqc(Zor_UploType uplo, Integer n, double alpha, const Complex x[],
                               Integer incx, Complex ap[]) {
    static const char name[] = "f06sqc/zhpr";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (n == 0 || alpha == 0.0) return;
    if (uplo == Zor_Upper) {
        zor::her_rows(uplo, n, alpha, x, incx, ap, zor::PackedUpperRow{n});
    } else {
        zor::her_rows(uplo, n, alpha, x, incx, ap, zor::PackedLowerRow{});
    }
}

extern "C" ZOR_API void f06src(Zor_UploType uplo, Integer n, Complex alpha, const Complex x[],
                               Integer incx, const Complex y[], Integer incy, Complex a[],
                               Integer tda) {
    static const char name[] = "f06src/zher2";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 9);
    if (n == 0 || zor::cx::eq(alpha, zor::kZero)) return;
    zor::her2_rows(uplo, n, alpha, x, incx, y, incy, a, zor::FullRow{tda});
}

extern "C" ZOR_API void f06ssc(Zor_UploType uplo, Integer n, Complex alpha, const Complex x[],
                               Integer incx, const Complex y[], Integer incy, Complex ap[]) {
    static const char name[] = "f06ssc/zhpr2";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (n == 0 || zor::cx::eq(alpha, zor::kZero)) return;
    if (uplo == Zor_Upper) {
        zor::her2_rows(uplo, n, alpha, x, incx, y, incy, ap, zor::PackedUpperRow{n});
    } else {
        zor::her2_rows(uplo, n, alpha, x, incx, y, incy, ap, zor::PackedLowerRow{});
    }
}
