// Column-ordered twins of the general product and the triangular solve, for
// the column-ordered factorisations: options as texts read by their first
// character, arrays held column by column with leading dimensions, and the
// loop order of the published reference implementation (columns of the
// result from first to last).
#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace {

using zor::idx;

// Column-ordered matrix view: (i, j) at p[j*ld + i].
template <class T>
struct ColMat {
    T *p;
    idx ld;
    T &operator()(idx i, idx j) const { return p[j * ld + i]; }
    T *col(idx j) const { return p + j * ld; }
};

// The first character of an option text, upper-cased.
char option(const char *text) {
    const char c = text[0];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool is_trans_option(char c) { return c == 'N' || c == 'T' || c == 'C'; }

// Column j of m elements := s*column (s = 0 is an ordinary product here).
void scale_col(double *col, idx m, double s) {
    for (idx i = 0; i < m; ++i) col[i] = s * col[i];
}

}  // namespace

extern "C" ZOR_API void f06yaf(const char *transa, const char *transb, Integer m, Integer n,
                               Integer k, double alpha, const double a[], Integer lda,
                               const double b[], Integer ldb, double beta, double c[],
                               Integer ldc) {
    static const char name[] = "f06yaf/dgemm";
    const char ta = option(transa), tb = option(transb);
    if (!is_trans_option(ta)) return f06aaz(name, 1);
    if (!is_trans_option(tb)) return f06aaz(name, 2);
    if (m < 0) return f06aaz(name, 3);
    if (n < 0) return f06aaz(name, 4);
    if (k < 0) return f06aaz(name, 5);
    const bool nota = ta == 'N', notb = tb == 'N';
    if (lda < zor::min_trailing(nota ? m : k)) return f06aaz(name, 8);
    if (ldb < zor::min_trailing(notb ? k : n)) return f06aaz(name, 10);
    if (ldc < zor::min_trailing(m)) return f06aaz(name, 13);

    if (m == 0 || n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const ColMat<const double> A{a, lda}, B{b, ldb};
    const ColMat<double> C{c, ldc};
    if (alpha == 0.0) {
        for (idx j = 0; j < n; ++j) {
            double *cj = C.col(j);
            if (beta == 0.0) {
                for (idx i = 0; i < m; ++i) cj[i] = 0.0;
            } else {
                scale_col(cj, m, beta);
            }
        }
        return;
    }
    for (idx j = 0; j < n; ++j) {
        double *cj = C.col(j);
        if (nota) {
            // Column update: column l of A times alpha*op(B)(l,j), skipped
            // when that element is 0.
            if (beta == 0.0) {
                for (idx i = 0; i < m; ++i) cj[i] = 0.0;
            } else if (beta != 1.0) {
                scale_col(cj, m, beta);
            }
            for (idx l = 0; l < k; ++l) {
                const double blj = notb ? B(l, j) : B(j, l);
                if (blj == 0.0) continue;
                const double temp = alpha * blj;
                const double *al = A.col(l);
                for (idx i = 0; i < m; ++i) cj[i] = cj[i] + temp * al[i];
            }
        } else {
            // Inner products of the columns of A with op(B)(., j).
            for (idx i = 0; i < m; ++i) {
                const double *ai = A.col(i);
                double temp = 0.0;
                if (notb) {
                    const double *bj = B.col(j);
                    for (idx l = 0; l < k; ++l) temp = temp + ai[l] * bj[l];
                } else {
                    for (idx l = 0; l < k; ++l) temp = temp + ai[l] * B(j, l);
                }
                cj[i] = beta == 0.0 ? alpha * temp : alpha * temp + beta * cj[i];
            }
        }
    }
}

extern "C" ZOR_API void f06yjf(const char *side, const char *uplo, const char *transa,
                               const char *diag, Integer m, Integer n, double alpha,
                               const double a[], Integer lda, double b[], Integer ldb) {
    static const char name[] = "f06yjf/dtrsm";
    const char sd = option(side), ul = option(uplo), ta = option(transa), dg = option(diag);
    if (sd != 'L' && sd != 'R') return f06aaz(name, 1);
    if (ul != 'U' && ul != 'L') return f06aaz(name, 2);
    if (!is_trans_option(ta)) return f06aaz(name, 3);
    if (dg != 'U' && dg != 'N') return f06aaz(name, 4);
    if (m < 0) return f06aaz(name, 5);
    if (n < 0) return f06aaz(name, 6);
    const bool left = sd == 'L', upper = ul == 'U', nota = ta == 'N', nounit = dg == 'N';
    if (lda < zor::min_trailing(left ? m : n)) return f06aaz(name, 9);
    if (ldb < zor::min_trailing(m)) return f06aaz(name, 11);

    if (n == 0) return;
    const ColMat<const double> A{a, lda};
    const ColMat<double> B{b, ldb};
    if (alpha == 0.0) {
        for (idx j = 0; j < n; ++j) {
            double *bj = B.col(j);
            for (idx i = 0; i < m; ++i) bj[i] = 0.0;
        }
        return;
    }
    if (left) {
        for (idx j = 0; j < n; ++j) {
            double *bj = B.col(j);
            if (nota) {
                // B := alpha*inv(A)*B, column by column: each solved element
                // (divided by its diagonal) is spread over the rest, skipped
                // when 0.
                if (alpha != 1.0) scale_col(bj, m, alpha);
                if (upper) {
                    for (idx kx = m - 1; kx >= 0; --kx) {
                        if (bj[kx] == 0.0) continue;
                        if (nounit) bj[kx] = bj[kx] / A(kx, kx);
                        const double *ak = A.col(kx);
                        for (idx i = 0; i < kx; ++i) bj[i] = bj[i] - bj[kx] * ak[i];
                    }
                } else {
                    for (idx kx = 0; kx < m; ++kx) {
                        if (bj[kx] == 0.0) continue;
                        if (nounit) bj[kx] = bj[kx] / A(kx, kx);
                        const double *ak = A.col(kx);
                        for (idx i = kx + 1; i < m; ++i) bj[i] = bj[i] - bj[kx] * ak[i];
                    }
                }
            } else {
                // B := alpha*inv(A')*B: inner products with the columns of A.
                auto solve = [&](idx i, idx k0, idx k1) {
                    const double *ai = A.col(i);
                    double temp = alpha * bj[i];
                    for (idx kx = k0; kx < k1; ++kx) temp = temp - ai[kx] * bj[kx];
                    if (nounit) temp = temp / ai[i];
                    bj[i] = temp;
                };
                if (upper) {
                    for (idx i = 0; i < m; ++i) solve(i, 0, i);
                } else {
                    for (idx i = m - 1; i >= 0; --i) solve(i, i + 1, m);
                }
            }
        }
        return;
    }
    // Right side: whole columns of B combine; the diagonal enters as a
    // reciprocal.
    auto sub_col = [&](idx j, double t, idx kx) {
        double *bj = B.col(j);
        const double *bk = B.col(kx);
        for (idx i = 0; i < m; ++i) bj[i] = bj[i] - t * bk[i];
    };
    if (nota) {
        // B := alpha*B*inv(A).
        auto column = [&](idx j, idx k0, idx k1) {
            if (alpha != 1.0) scale_col(B.col(j), m, alpha);
            for (idx kx = k0; kx < k1; ++kx) {
                if (A(kx, j) == 0.0) continue;
                sub_col(j, A(kx, j), kx);
            }
            if (nounit) scale_col(B.col(j), m, 1.0 / A(j, j));
        };
        if (upper) {
            for (idx j = 0; j < n; ++j) column(j, 0, j);
        } else {
            for (idx j = n - 1; j >= 0; --j) column(j, j + 1, n);
        }
        return;
    }
    // B := alpha*B*inv(A'): each solved column is spread over the others,
    // alpha applied last.
    auto column = [&](idx kx, idx j0, idx j1) {
        if (nounit) scale_col(B.col(kx), m, 1.0 / A(kx, kx));
        for (idx j = j0; j < j1; ++j) {
            if (A(j, kx) == 0.0) continue;
            sub_col(j, A(j, kx), kx);
        }
        if (alpha != 1.0) scale_col(B.col(kx), m, alpha);
    };
    if (upper) {
        for (idx kx = n - 1; kx >= 0; --kx) column(kx, 0, kx);
    } else {
        for (idx kx = 0; kx < n; ++kx) column(kx, kx + 1, n);
    }
}
