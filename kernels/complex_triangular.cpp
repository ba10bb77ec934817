// Complex triangular matrix-vector products and solves: full, band and
// packed row by row.
//
// Every complex product, sum, difference, quotient, conjugate and zero test
// goes through the library's complex arithmetic (zor::cx). Without transpose
// each element of x is formed from one row of A (dot-product form); with
// Zor_Trans or Zor_ConjTrans one element of x multiplies a row of A and is
// spread over the others (axpy form), and the whole step is skipped when that
// element compares equal to zero. The solves test for zero before they
// divide by the diagonal. Only the matrix element is ever conjugated.
#include <algorithm>

#include "frame/complex.h"
#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

constexpr Complex kZero{0.0, 0.0};

// What the loops need to know of a call: A(i,j) lies at a[pos(i,j)]; k bounds
// the band (n-1 for full and packed matrices).
template <class Pos>
struct Tri {
    bool upper, notrans, conj, nonunit;
    idx n, k;
    const Complex *a;
    Pos pos;
    Complex at(idx i, idx j) const { return a[pos(i, j)]; }
    // op(A(i,j)) of the transposed forms.
    Complex op(idx i, idx j) const { return conj ? cx::conj(at(i, j)) : at(i, j); }
    idx row_first(idx i) const { return std::max<idx>(0, i - k); }  // jmin of a lower row
    idx row_last(idx i) const { return std::min(n - 1, i + k); }    // jmax of an upper row
};

template <class Pos>
Tri<Pos> make_tri(Integer uplo, Integer trans, Integer diag, Integer n, idx k, const Complex *a,
                  Pos pos) {
    return Tri<Pos>{uplo == Zor_Upper, trans == Zor_NoTrans, trans == Zor_ConjTrans,
                    diag == Zor_NonUnitDiag, n, k, a, pos};
}

// x := op(A)*x.
template <class Pos, class X>
void trmv_rows(const Tri<Pos> &A, X x) {
    const idx n = A.n;
    if (A.notrans) {
        // x(i) := x(i)*A(i,i) + A(i,c1)*x(c1) + ..., columns ascending.
        if (A.upper) {
            for (idx i = 0; i < n; ++i) {
                Complex t = x[i];
                if (A.nonunit) t = cx::mul(t, A.at(i, i));
                const idx jmax = A.row_last(i);
                for (idx j = i + 1; j <= jmax; ++j) t = cx::add(t, cx::mul(A.at(i, j), x[j]));
                x[i] = t;
            }
        } else {
            for (idx i = n - 1; i >= 0; --i) {
                Complex t = x[i];
                if (A.nonunit) t = cx::mul(t, A.at(i, i));
                for (idx j = A.row_first(i); j < i; ++j) t = cx::add(t, cx::mul(A.at(i, j), x[j]));
                x[i] = t;
            }
        }
    } else if (A.upper) {
        for (idx i = n - 1; i >= 0; --i) {
            const Complex t = x[i];
            if (!cx::ne(t, kZero)) continue;
            for (idx j = A.row_last(i); j > i; --j) x[j] = cx::add(x[j], cx::mul(A.op(i, j), t));
            if (A.nonunit) x[i] = cx::mul(x[i], A.op(i, i));
        }
    } else {
        for (idx i = 0; i < n; ++i) {
            const Complex t = x[i];
            if (!cx::ne(t, kZero)) continue;
            for (idx j = A.row_first(i); j < i; ++j) x[j] = cx::add(x[j], cx::mul(A.op(i, j), t));
            if (A.nonunit) x[i] = cx::mul(x[i], A.op(i, i));
        }
    }
}

// Solves op(A)*x = b in place.
template <class Pos, class X>
void trsv_rows(const Tri<Pos> &A, X x) {
    const idx n = A.n;
    if (A.notrans) {
        // x(i) = ((b(i) - A(i,c1)*x(c1)) - ...) / A(i,i), columns ascending.
        if (A.upper) {
            for (idx i = n - 1; i >= 0; --i) {
                Complex t = x[i];
                const idx jmax = A.row_last(i);
                for (idx j = i + 1; j <= jmax; ++j) t = cx::sub(t, cx::mul(A.at(i, j), x[j]));
                if (A.nonunit) t = cx::div(t, A.at(i, i));
                x[i] = t;
            }
        } else {
            for (idx i = 0; i < n; ++i) {
                Complex t = x[i];
                for (idx j = A.row_first(i); j < i; ++j) t = cx::sub(t, cx::mul(A.at(i, j), x[j]));
                if (A.nonunit) t = cx::div(t, A.at(i, i));
                x[i] = t;
            }
        }
        return;
    }
    // One step of the axpy form: false when x(i) is zero and the step is
    // skipped; otherwise x(i) is divided by its diagonal and becomes the
    // multiplier.
    auto multiplier = [&](idx i, Complex *t) {
        if (!cx::ne(x[i], kZero)) return false;
        if (A.nonunit) x[i] = cx::div(x[i], A.op(i, i));
        *t = x[i];
        return true;
    };
    Complex t;
    if (A.upper) {
        for (idx i = 0; i < n; ++i) {
            if (!multiplier(i, &t)) continue;
            const idx jmax = A.row_last(i);
            for (idx j = i + 1; j <= jmax; ++j) x[j] = cx::sub(x[j], cx::mul(A.op(i, j), t));
        }
    } else {
        for (idx i = n - 1; i >= 0; --i) {
            if (!multiplier(i, &t)) continue;
            for (idx j = A.row_first(i); j < i; ++j) x[j] = cx::sub(x[j], cx::mul(A.op(i, j), t));
        }
    }
}

// Runs op (trmv_rows or trsv_rows) on x for the triangle of a full, band or
// packed array.
enum class Form { full, band, packed };

template <class Run>
void dispatch(Form form, Integer uplo, Integer trans, Integer diag, Integer n, Integer k,
              Integer tda, const Complex *a, Complex *x, Integer incx, Run run) {
    const idx last = idx{n} - 1;
    with_vector(x, n, incx, [&](auto xv) {
        switch (form) {
        case Form::full:
            return run(make_tri(uplo, trans, diag, n, last, a, FullPos{tda}), xv);
        case Form::band:
            if (uplo == Zor_Upper) return run(make_tri(uplo, trans, diag, n, k, a, BandUpperPos{tda}), xv);
            return run(make_tri(uplo, trans, diag, n, k, a, BandLowerPos{tda, k}), xv);
        case Form::packed:
            if (uplo == Zor_Upper) return run(make_tri(uplo, trans, diag, n, last, a, PackedRowUpperPos{n}), xv);
            return run(make_tri(uplo, trans, diag, n, last, a, PackedRowLowerPos{}), xv);
        }
    });
}

struct Product {
    template <class Pos, class X>
    void operator()(const Tri<Pos> &A, X x) const { trmv_rows(A, x); }
};
struct Solve {
    template <class Pos, class X>
    void operator()(const Tri<Pos> &A, X x) const { trsv_rows(A, x); }
};

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06sfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const Complex a[], Integer tda, Complex x[],
                               Integer incx) {
    static const char name[] = "f06sfc/ztrmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (n == 0) return;
    zor::dispatch(zor::Form::full, uplo, trans, diag, n, 0, tda, a, x, incx, zor::Product{});
}

extern "C" ZOR_API void f06sgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, Integer k, const Complex a[], Integer tda, Complex x[],
                               Integer incx) {
    static const char name[] = "f06sgc/ztbmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (k < 0) return f06aaz(name, 5);
    if (idx{tda} < idx{k} + 1) return f06aaz(name, 7);
    if (incx == 0) return f06aaz(name, 9);
    if (n == 0) return;
    zor::dispatch(zor::Form::band, uplo, trans, diag, n, k, tda, a, x, incx, zor::Product{});
}

extern "C" ZOR_API void f06shc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const Complex ap[], Complex x[], Integer incx) {
    static const char name[] = "f06shc/ztpmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    zor::dispatch(zor::Form::packed, uplo, trans, diag, n, 0, 0, ap, x, incx, zor::Product{});
}

extern "C" ZOR_API void f06sjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const Complex a[], Integer tda, Complex x[],
                               Integer incx) {
    static const char name[] = "f06sjc/ztrsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (n == 0) return;
    zor::dispatch(zor::Form::full, uplo, trans, diag, n, 0, tda, a, x, incx, zor::Solve{});
}

extern "C" ZOR_API void f06skc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, Integer k, const Complex a[], Integer tda, Complex x[],
                               Integer incx) {
    static const char name[] = "f06skc/ztbsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (k < 0) return f06aaz(name, 5);
    if (idx{tda} < idx{k} + 1) return f06aaz(name, 7);
    if (incx == 0) return f06aaz(name, 9);
    if (n == 0) return;
    zor::dispatch(zor::Form::band, uplo, trans, diag, n, k, tda, a, x, incx, zor::Solve{});
}

extern "C" ZOR_API void f06slc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const Complex ap[], Complex x[], Integer incx) {
    static const char name[] = "f06slc/ztpsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    zor::dispatch(zor::Form::packed, uplo, trans, diag, n, 0, 0, ap, x, incx, zor::Solve{});
}
