// The products with a Hermitian (f06zcc) or complex symmetric (f06ztc)
// matrix on row-major storage: C := alpha*A*B + beta*C (left side) or
// alpha*B*A + beta*C (right side), A held in the triangle uplo names.
//
// One loop serves both; they differ only in how the stored triangle stands
// for the other one and for the diagonal:
//   element mirrored from the other triangle   conj(e)      e
//   diagonal element                           Re(e) only   e
// Left side, row i of C: the diagonal term alpha*A(i,i)*B(i,.) first (with
// beta*C(i,.)), then a row update per term held in column i, then per term
// held in row i. Right side, element (i,j): the terms of the triangle beyond
// column j are spread over C(i,.) while their mirror images are summed in
// t2, and C(i,j) is closed last; j runs so that every C(i,l) it updates has
// had its own closing step.
#include "kernels/complex_level3.h"
#include "zorvane/f06.h"

namespace {

using zor::idx;
using zor::cx::kOne;
using zor::kZero;
using zor::Matrix;
namespace cx = zor::cx;

// Hermitian: the diagonal is read as its real part, the other triangle as
// conjugates.
struct HermitianA {
    static Complex diag_times_alpha(Complex aii, Complex alpha) { return cx::scale(alpha, aii.re); }
    static Complex times_diag(Complex t1, Complex ajj) { return cx::scale(t1, ajj.re); }
    static Complex mirrored(Complex e) { return cx::conj(e); }
};

// Complex symmetric: every element as stored.
struct SymmetricA {
    static Complex diag_times_alpha(Complex aii, Complex alpha) { return cx::mul(aii, alpha); }
    static Complex times_diag(Complex t1, Complex ajj) { return cx::mul(t1, ajj); }
    static Complex mirrored(Complex e) { return e; }
};

template <class Kind>
void symmetric_product(const char *name, Zor_SideType side, Zor_UploType uplo, Integer m,
                       Integer n, Complex alpha, const Complex a[], Integer tda, const Complex b[],
                       Integer tdb, Complex beta, Complex c[], Integer tdc) {
    if (zor::bad_side(side)) return f06aaz(name, 1);
    if (zor::bad_uplo(uplo)) return f06aaz(name, 2);
    if (m < 0) return f06aaz(name, 3);
    if (n < 0) return f06aaz(name, 4);
    const bool left = side == Zor_LeftSide, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(left ? m : n)) return f06aaz(name, 7);
    if (tdb < zor::min_trailing(n)) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (m == 0 || n == 0 || (cx::eq(alpha, kZero) && cx::eq(beta, kOne))) return;
    const Matrix<const Complex> A{a, tda}, B{b, tdb};
    const Matrix<Complex> C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < m; ++i) zor::fill_or_scale(C.row(i), 0, n, beta);
        return;
    }
    const bool beta_zero = cx::eq(beta, kZero);
    if (left) {
        // Row i of C += t * row l of B.
        auto update = [&](Complex *ci, idx l, Complex t) {
            const Complex *bl = B.row(l);
            for (idx j = 0; j < n; ++j) ci[j] = cx::add(ci[j], cx::mul(t, bl[j]));
        };
        for (idx i = 0; i < m; ++i) {
            Complex *ci = C.row(i);
            const Complex *bi = B.row(i);
            const Complex t = Kind::diag_times_alpha(A(i, i), alpha);
            if (beta_zero) {
                for (idx j = 0; j < n; ++j) ci[j] = cx::mul(t, bi[j]);
            } else {
                for (idx j = 0; j < n; ++j) ci[j] = cx::add(cx::mul(t, bi[j]), cx::mul(beta, ci[j]));
            }
            // Elements held in column i (mirrored), then those held in row i.
            const idx c0 = upper ? 0 : i + 1, c1 = upper ? i : m;
            const idx r0 = upper ? i + 1 : 0, r1 = upper ? m : i;
            for (idx l = c0; l < c1; ++l) update(ci, l, cx::mul(alpha, Kind::mirrored(A(l, i))));
            for (idx l = r0; l < r1; ++l) update(ci, l, cx::mul(alpha, A(i, l)));
        }
        return;
    }
    for (idx i = 0; i < m; ++i) {
        Complex *ci = C.row(i);
        const Complex *bi = B.row(i);
        // Column j of the result; every C(i,l) it updates has had its own
        // final step already, given the direction of j.
        auto column = [&](idx j, idx l0, idx l1) {
            const Complex t1 = cx::mul(alpha, bi[j]);
            Complex t2 = kZero;
            const Complex *aj = A.row(j);
            for (idx l = l0; l < l1; ++l) {
                ci[l] = cx::add(ci[l], cx::mul(t1, aj[l]));
                t2 = cx::add(t2, cx::mul(bi[l], Kind::mirrored(aj[l])));
            }
            const Complex d = cx::add(Kind::times_diag(t1, aj[j]), cx::mul(t2, alpha));
            ci[j] = beta_zero ? d : cx::add(d, cx::mul(beta, ci[j]));
        };
        if (upper) {
            for (idx j = n - 1; j >= 0; --j) column(j, j + 1, n);
        } else {
            for (idx j = 0; j < n; ++j) column(j, 0, j);
        }
    }
}

}  // namespace

extern "C" ZOR_API void f06zcc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, Complex beta, Complex c[], Integer tdc) {
    symmetric_product<HermitianA>("f06zcc/zhemm", side, uplo, m, n, alpha, a, tda, b, tdb, beta,
                                  c, tdc);
}

extern "C" ZOR_API void f06ztc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, Complex beta, Complex c[], Integer tdc) {
    symmetric_product<SymmetricA>("f06ztc/zsymm", side, uplo, m, n, alpha, a, tda, b, tdb, beta,
                                  c, tdc);
}
