// Real triangular matrix-vector products and solves: full, band and packed
// row by row, and the column-ordered twins (packed by columns; band held one
// diagonal per row).
//
// Two loop forms occur. In the row (column) form one element of x is formed
// from one row (column) of A; in the spread form one element of x multiplies
// a row (column) of A and is spread over the others, and the whole step is
// skipped when that element compares equal to 0. Which form each option
// takes fixes the order of the sums.
#include <algorithm>

#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

// What the loops need to know of a call: A(i,j) lies at a[pos(i,j)]; k bounds
// the band (n-1 for full and packed matrices).
template <class Pos>
struct Tri {
    bool upper, notrans, nonunit;
    idx n, k;
    const double *a;
    Pos pos;
    double at(idx i, idx j) const { return a[pos(i, j)]; }
    idx row_first(idx i) const { return std::max<idx>(0, i - k); }  // jmin of a lower row
    idx row_last(idx i) const { return std::min(n - 1, i + k); }    // jmax of an upper row
};

// x := op(A)*x, rows of A.
template <class Pos, class X>
void trmv_rows(const Tri<Pos> &A, X x) {
    const idx n = A.n;
    if (A.notrans) {
        if (A.upper) {
            for (idx i = 0; i < n; ++i) {
                double t = x[i];
                if (A.nonunit) t = A.at(i, i) * t;
                const idx jmax = A.row_last(i);
                for (idx j = i + 1; j <= jmax; ++j) t = t + A.at(i, j) * x[j];
                x[i] = t;
            }
        } else {
            for (idx i = n - 1; i >= 0; --i) {
                double t = x[i];
                if (A.nonunit) t = A.at(i, i) * t;
                for (idx j = A.row_first(i); j < i; ++j) t = t + A.at(i, j) * x[j];
                x[i] = t;
            }
        }
    } else if (A.upper) {
        for (idx i = n - 1; i >= 0; --i) {
            const double t = x[i];
            if (t == 0.0) continue;
            for (idx j = A.row_last(i); j > i; --j) x[j] = x[j] + A.at(i, j) * t;
            if (A.nonunit) x[i] = A.at(i, i) * x[i];
        }
    } else {
        for (idx i = 0; i < n; ++i) {
            const double t = x[i];
            if (t == 0.0) continue;
            for (idx j = A.row_first(i); j < i; ++j) x[j] = x[j] + A.at(i, j) * t;
            if (A.nonunit) x[i] = A.at(i, i) * x[i];
        }
    }
}

// Solves op(A)*x = b in place, rows of A. In the transposed (spread) form
// divide_first divides by the diagonal before the zero test; otherwise the
// test comes first.
template <class Pos, class X>
void trsv_rows(const Tri<Pos> &A, bool divide_first, X x) {
    const idx n = A.n;
    if (A.notrans) {
        if (A.upper) {
            for (idx i = n - 1; i >= 0; --i) {
                double t = x[i];
                const idx jmax = A.row_last(i);
                for (idx j = i + 1; j <= jmax; ++j) t = t - A.at(i, j) * x[j];
                if (A.nonunit) t = t / A.at(i, i);
                x[i] = t;
            }
        } else {
            for (idx i = 0; i < n; ++i) {
                double t = x[i];
                for (idx j = A.row_first(i); j < i; ++j) t = t - A.at(i, j) * x[j];
                if (A.nonunit) t = t / A.at(i, i);
                x[i] = t;
            }
        }
        return;
    }
    // One step of the spread form: the multiplier x_i, or false when the step
    // is skipped.
    auto multiplier = [&](idx i, double *t) {
        if (divide_first) {
            if (A.nonunit) x[i] = x[i] / A.at(i, i);
            if (x[i] == 0.0) return false;
        } else {
            if (x[i] == 0.0) return false;
            if (A.nonunit) x[i] = x[i] / A.at(i, i);
        }
        *t = x[i];
        return true;
    };
    double t;
    if (A.upper) {
        for (idx i = 0; i < n; ++i) {
            if (!multiplier(i, &t)) continue;
            const idx jmax = A.row_last(i);
            for (idx j = i + 1; j <= jmax; ++j) x[j] = x[j] - A.at(i, j) * t;
        }
    } else {
        for (idx i = n - 1; i >= 0; --i) {
            if (!multiplier(i, &t)) continue;
            for (idx j = A.row_first(i); j < i; ++j) x[j] = x[j] - A.at(i, j) * t;
        }
    }
}

// x := op(A)*x, columns of A (the column-ordered packed twin).
template <class Pos, class X>
void trmv_cols(const Tri<Pos> &A, X x) {
    const idx n = A.n;
    if (A.notrans) {
        if (A.upper) {
            for (idx j = 0; j < n; ++j) {
                const double t = x[j];
                if (t == 0.0) continue;
                for (idx i = 0; i < j; ++i) x[i] = x[i] + A.at(i, j) * t;
                if (A.nonunit) x[j] = x[j] * A.at(j, j);
            }
        } else {
            for (idx j = n - 1; j >= 0; --j) {
                const double t = x[j];
                if (t == 0.0) continue;
                for (idx i = n - 1; i > j; --i) x[i] = x[i] + A.at(i, j) * t;
                if (A.nonunit) x[j] = x[j] * A.at(j, j);
            }
        }
    } else if (A.upper) {
        for (idx j = n - 1; j >= 0; --j) {
            double t = x[j];
            if (A.nonunit) t = t * A.at(j, j);
            for (idx i = j - 1; i >= 0; --i) t = t + A.at(i, j) * x[i];
            x[j] = t;
        }
    } else {
        for (idx j = 0; j < n; ++j) {
            double t = x[j];
            if (A.nonunit) t = t * A.at(j, j);
            for (idx i = j + 1; i < n; ++i) t = t + A.at(i, j) * x[i];
            x[j] = t;
        }
    }
}

// Solves op(A)*x = b in place, columns of A (the column-ordered twins); the
// column window of the band runs from max(0, j-k) (upper) to min(n-1, j+k)
// (lower).
template <class Pos, class X>
void trsv_cols(const Tri<Pos> &A, X x) {
    const idx n = A.n;
    if (A.notrans) {
        if (A.upper) {
            for (idx j = n - 1; j >= 0; --j) {
                if (x[j] == 0.0) continue;
                if (A.nonunit) x[j] = x[j] / A.at(j, j);
                const double t = x[j];
                const idx imin = A.row_first(j);
                for (idx i = j - 1; i >= imin; --i) x[i] = x[i] - A.at(i, j) * t;
            }
        } else {
            for (idx j = 0; j < n; ++j) {
                if (x[j] == 0.0) continue;
                if (A.nonunit) x[j] = x[j] / A.at(j, j);
                const double t = x[j];
                const idx imax = A.row_last(j);
                for (idx i = j + 1; i <= imax; ++i) x[i] = x[i] - A.at(i, j) * t;
            }
        }
    } else if (A.upper) {
        for (idx j = 0; j < n; ++j) {
            double t = x[j];
            for (idx i = A.row_first(j); i < j; ++i) t = t - A.at(i, j) * x[i];
            if (A.nonunit) t = t / A.at(j, j);
            x[j] = t;
        }
    } else {
        for (idx j = n - 1; j >= 0; --j) {
            double t = x[j];
            for (idx i = A.row_last(j); i > j; --i) t = t - A.at(i, j) * x[i];
            if (A.nonunit) t = t / A.at(j, j);
            x[j] = t;
        }
    }
}

template <class Pos>
Tri<Pos> make_tri(Integer uplo, Integer trans, Integer diag, Integer n, idx k, const double *a,
                  Pos pos) {
    return Tri<Pos>{uplo == Zor_Upper, trans == Zor_NoTrans, diag == Zor_NonUnitDiag, n, k, a, pos};
}

// Position functions of the column-ordered forms (the row-wise ones are
// shared with the complex kernels).
struct PackedColUpperPos {
    idx operator()(idx i, idx j) const { return packed_lower_row(j) + i; }
};
struct PackedColLowerPos {
    idx n;
    idx operator()(idx i, idx j) const { return packed_upper_row(n, j) + i; }
};
struct ColBandUpperPos {  // diagonal j - i = k - r in row r; main diagonal in row k
    idx lda, k;
    idx operator()(idx i, idx j) const { return (k + i - j) * lda + j; }
};
struct ColBandLowerPos {  // diagonal i - j = r in row r; main diagonal in row 0
    idx lda;
    idx operator()(idx i, idx j) const { return (i - j) * lda + j; }
};

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06pfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double a[], Integer tda, double x[],
                               Integer incx) {
    static const char name[] = "f06pfc/dtrmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (n == 0) return;
    const auto A = zor::make_tri(uplo, trans, diag, n, idx{n} - 1, a, zor::FullPos{tda});
    zor::with_vector(x, n, incx, [&](auto xv) { zor::trmv_rows(A, xv); });
}

extern "C" ZOR_API void f06pgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, Integer k, const double a[], Integer tda, double x[],
                               Integer incx) {
    static const char name[] = "f06pgc/dtbmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (k < 0) return f06aaz(name, 5);
    if (idx{tda} < idx{k} + 1) return f06aaz(name, 7);
    if (incx == 0) return f06aaz(name, 9);
    if (n == 0) return;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trmv_rows(zor::make_tri(uplo, trans, diag, n, k, a, zor::BandUpperPos{tda}), xv);
        } else {
            zor::trmv_rows(zor::make_tri(uplo, trans, diag, n, k, a, zor::BandLowerPos{tda, k}), xv);
        }
    });
}

extern "C" ZOR_API void f06phc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double ap[], double x[], Integer incx) {
    static const char name[] = "f06phc/dtpmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    const idx last = idx{n} - 1;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trmv_rows(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedRowUpperPos{n}),
                           xv);
        } else {
            zor::trmv_rows(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedRowLowerPos{}),
                           xv);
        }
    });
}

extern "C" ZOR_API void f06phf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double ap[], double x[], Integer incx) {
    static const char name[] = "f06phf/dtpmv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    const idx last = idx{n} - 1;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trmv_cols(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedColUpperPos{}),
                           xv);
        } else {
            zor::trmv_cols(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedColLowerPos{n}),
                           xv);
        }
    });
}

extern "C" ZOR_API void f06pjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double a[], Integer tda, double x[],
                               Integer incx) {
    static const char name[] = "f06pjc/dtrsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (n == 0) return;
    const auto A = zor::make_tri(uplo, trans, diag, n, idx{n} - 1, a, zor::FullPos{tda});
    // The transposed solves divide by the diagonal before the zero test.
    zor::with_vector(x, n, incx, [&](auto xv) { zor::trsv_rows(A, true, xv); });
}

extern "C" ZOR_API void f06pkc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, Integer k, const double a[], Integer tda, double x[],
                               Integer incx) {
    static const char name[] = "f06pkc/dtbsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (k < 0) return f06aaz(name, 5);
    if (idx{tda} < idx{k} + 1) return f06aaz(name, 7);
    if (incx == 0) return f06aaz(name, 9);
    if (n == 0) return;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trsv_rows(zor::make_tri(uplo, trans, diag, n, k, a, zor::BandUpperPos{tda}), false,
                           xv);
        } else {
            zor::trsv_rows(zor::make_tri(uplo, trans, diag, n, k, a, zor::BandLowerPos{tda, k}),
                           false, xv);
        }
    });
}

// The band is held column-ordered: k+1 rows of lda elements, one diagonal
// per row and each element in its own column, so every row must hold n
// columns (lda >= max(1, n)).
extern "C" ZOR_API void f06pkf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, Integer k, const double a[], Integer lda, double x[],
                               Integer incx) {
    static const char name[] = "f06pkf/dtbsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (k < 0) return f06aaz(name, 5);
    if (lda < zor::min_trailing(n)) return f06aaz(name, 7);
    if (incx == 0) return f06aaz(name, 9);
    if (n == 0) return;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trsv_cols(zor::make_tri(uplo, trans, diag, n, k, a, zor::ColBandUpperPos{lda, k}),
                           xv);
        } else {
            zor::trsv_cols(zor::make_tri(uplo, trans, diag, n, k, a, zor::ColBandLowerPos{lda}), xv);
        }
    });
}

extern "C" ZOR_API void f06plc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double ap[], double x[], Integer incx) {
    static const char name[] = "f06plc/dtpsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    const idx last = idx{n} - 1;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trsv_rows(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedRowUpperPos{n}),
                           false, xv);
        } else {
            zor::trsv_rows(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedRowLowerPos{}),
                           false, xv);
        }
    });
}

extern "C" ZOR_API void f06plf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag,
                               Integer n, const double ap[], double x[], Integer incx) {
    static const char name[] = "f06plf/dtpsv";
    if (Integer p = zor::triangular_option_error(uplo, trans, diag, n)) return f06aaz(name, p);
    if (incx == 0) return f06aaz(name, 7);
    if (n == 0) return;
    const idx last = idx{n} - 1;
    zor::with_vector(x, n, incx, [&](auto xv) {
        if (uplo == Zor_Upper) {
            zor::trsv_cols(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedColUpperPos{}),
                           xv);
        } else {
            zor::trsv_cols(zor::make_tri(uplo, trans, diag, n, last, ap, zor::PackedColLowerPos{n}),
                           xv);
        }
    });
}
