// Real matrix-matrix kernels on row-major storage: general, symmetric and
// triangular products, the triangular solve with several right-hand sides,
// and the symmetric rank-k and rank-2k updates.
//
// Each kernel's loop form fixes the order of every floating-point sum. Two
// forms occur: the row update, where a multiplier t = element*alpha is formed
// once per source row and added as (source*t) + target across a row, the step
// skipped when its element compares equal to 0; and the inner product, where
// each element is summed from +0.0 over l in ascending order, nothing
// skipped. The large cases go to blocked forms that keep every bit: the
// general product and the left solves that take the farthest rows first to
// real_gemm_blocked.h, the other solves to real_trsm_blocked.h, the
// triangular product to real_trmm_blocked.h, the transposed rank-2k update
// to real_rank2k_blocked.h and the untransposed rank-k and rank-2k updates
// to real_rankk_blocked.h.
#include <algorithm>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "kernels/real_gemm_blocked.h"
#include "kernels/real_rank2k_blocked.h"
#include "kernels/real_rankk_blocked.h"
#include "kernels/real_trmm_blocked.h"
#include "kernels/real_trsm_blocked.h"
#include "kernels/matrix_operands.h"
#include "kernels/vector_loops.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

// The element (i, l) of op(A): A(i,l) untransposed, A(l,i) otherwise.
inline double op_at(const Matrix<const double> &a, bool notrans, idx i, idx l) {
    return notrans ? a(i, l) : a(l, i);
}

// Row r[j0..j1) := beta*r, or zeros (not reading r) when beta is 0; nothing
// when beta is 1.
void scale_row(double *r, idx j0, idx j1, double beta) {
    if (beta == 0.0) {
        for (idx j = j0; j < j1; ++j) r[j] = 0.0;
    } else if (beta != 1.0) {
        for (idx j = j0; j < j1; ++j) r[j] = r[j] * beta;
    }
}

// The alpha = 0 step on rows [0, m) of C, columns [lo(i), hi(i)).
template <class Lo, class Hi>
void scale_only(idx m, double beta, Matrix<double> c, Lo lo, Hi hi) {
    for (idx i = 0; i < m; ++i) {
        double *r = c.row(i);
        if (beta == 0.0) {
            for (idx j = lo(i); j < hi(i); ++j) r[j] = 0.0;
        } else {
            for (idx j = lo(i); j < hi(i); ++j) r[j] = r[j] * beta;
        }
    }
}

}  // namespace

// The general product in its defined loops (the oracle of the blocked form).
void gemm_plain(bool a_notrans, bool b_notrans, idx m, idx n, idx k, double alpha,
                const double *ap, idx tda, const double *bp, idx tdb, double beta, double *cp,
                idx tdc) {
    const Matrix<const double> a{ap, tda}, b{bp, tdb};
    const Matrix<double> c{cp, tdc};
    if (b_notrans) {
        for (idx i = 0; i < m; ++i) {
            double *ci = c.row(i);
            scale_row(ci, 0, n, beta);
            for (idx l = 0; l < k; ++l) {
                const double e = op_at(a, a_notrans, i, l);
                if (e == 0.0) continue;
                const double t = e * alpha;
                const double *bl = b.row(l);
                for (idx j = 0; j < n; ++j) ci[j] = bl[j] * t + ci[j];
            }
        }
    } else {
        for (idx i = 0; i < m; ++i) {
            double *ci = c.row(i);
            for (idx j = 0; j < n; ++j) {
                const double *bj = b.row(j);
                double s = 0.0;
                for (idx l = 0; l < k; ++l) s = bj[l] * op_at(a, a_notrans, i, l) + s;
                ci[j] = beta == 0.0 ? s * alpha : ci[j] * beta + s * alpha;
            }
        }
    }
}

}  // namespace zor

using zor::idx;
using zor::Matrix;

extern "C" ZOR_API void f06yac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n,
                               Integer k, double alpha, const double a[], Integer tda,
                               const double b[], Integer tdb, double beta, double c[],
                               Integer tdc) {
    static const char name[] = "f06yac/dgemm";
    if (zor::bad_trans(transa)) return f06aaz(name, 1);
    if (zor::bad_trans(transb)) return f06aaz(name, 2);
    if (m < 0) return f06aaz(name, 3);
    if (n < 0) return f06aaz(name, 4);
    if (k < 0) return f06aaz(name, 5);
    const bool a_notrans = transa == Zor_NoTrans, b_notrans = transb == Zor_NoTrans;
    if (tda < zor::min_trailing(a_notrans ? k : m)) return f06aaz(name, 8);
    if (tdb < zor::min_trailing(b_notrans ? n : k)) return f06aaz(name, 10);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 13);

    if (m == 0 || n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const Matrix<double> cm{c, tdc};
    if (alpha == 0.0) {
        zor::scale_only(m, beta, cm, [](idx) { return idx{0}; }, [n](idx) { return idx{n}; });
        return;
    }
    if (k == 0) {
        // A product also for beta = 0, so that NaN stays NaN.
        for (idx i = 0; i < m; ++i) {
            double *r = cm.row(i);
            for (idx j = 0; j < n; ++j) r[j] = r[j] * beta;
        }
        return;
    }
    if (zor::gemm_blocked(a_notrans, b_notrans, m, n, k, alpha, a, tda, b, tdb, beta, c, tdc))
        return;
    zor::gemm_plain(a_notrans, b_notrans, m, n, k, alpha, a, tda, b, tdb, beta, c, tdc);
}

extern "C" ZOR_API void f06ycc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n,
                               double alpha, const double a[], Integer tda, const double b[],
                               Integer tdb, double beta, double c[], Integer tdc) {
    static const char name[] = "f06ycc/dsymm";
    if (zor::bad_side(side)) return f06aaz(name, 1);
    if (zor::bad_uplo(uplo)) return f06aaz(name, 2);
    if (m < 0) return f06aaz(name, 3);
    if (n < 0) return f06aaz(name, 4);
    const bool left = side == Zor_LeftSide, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(left ? m : n)) return f06aaz(name, 7);
    if (tdb < zor::min_trailing(n)) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;
    const Matrix<const double> A{a, tda}, B{b, tdb};
    const Matrix<double> C{c, tdc};
    if (alpha == 0.0) {
        zor::scale_only(m, beta, C, [](idx) { return idx{0}; }, [n](idx) { return idx{n}; });
        return;
    }
    // Row update of row i of C by row l of B with multiplier t.
    auto update = [&](idx i, idx l, double t) {
        double *ci = C.row(i);
        const double *bl = B.row(l);
        for (idx j = 0; j < n; ++j) ci[j] = bl[j] * t + ci[j];
    };
    if (left) {
        for (idx i = 0; i < m; ++i) {
            double *ci = C.row(i);
            const double *bi = B.row(i);
            const double t = A(i, i) * alpha;
            if (beta == 0.0) {
                for (idx j = 0; j < n; ++j) ci[j] = bi[j] * t;
            } else {
                for (idx j = 0; j < n; ++j) ci[j] = ci[j] * beta + bi[j] * t;
            }
            if (upper) {
                for (idx l = 0; l < i; ++l) update(i, l, A(l, i) * alpha);
                for (idx l = i + 1; l < m; ++l) update(i, l, A(i, l) * alpha);
            } else {
                for (idx l = i + 1; l < m; ++l) update(i, l, A(l, i) * alpha);
                for (idx l = 0; l < i; ++l) update(i, l, A(i, l) * alpha);
            }
        }
        return;
    }
    for (idx i = 0; i < m; ++i) {
        double *ci = C.row(i);
        const double *bi = B.row(i);
        auto column = [&](idx j, idx l0, idx l1) {
            const double t1 = bi[j] * alpha;
            double t2 = 0.0;
            const double *aj = A.row(j);
            for (idx l = l0; l < l1; ++l) {
                ci[l] = aj[l] * t1 + ci[l];
                t2 = bi[l] * aj[l] + t2;
            }
            ci[j] = beta == 0.0 ? aj[j] * t1 + t2 * alpha
                                : (ci[j] * beta + aj[j] * t1) + t2 * alpha;
        };
        if (upper) {
            for (idx j = n - 1; j >= 0; --j) column(j, j + 1, n);
        } else {
            for (idx j = 0; j < n; ++j) column(j, 0, j);
        }
    }
}

namespace {

// The checks shared by the triangular product and solve: the position of the
// first invalid argument, or 0.
Integer check_triangular(Integer side, Integer uplo, Integer transa, Integer diag, Integer m,
                         Integer n, Integer tda, Integer tdb) {
    if (zor::bad_side(side)) return 1;
    if (zor::bad_uplo(uplo)) return 2;
    if (zor::bad_trans(transa)) return 3;
    if (zor::bad_diag(diag)) return 4;
    if (m < 0) return 5;
    if (n < 0) return 6;
    if (tda < zor::min_trailing(side == Zor_LeftSide ? m : n)) return 9;
    if (tdb < zor::min_trailing(n)) return 11;
    return 0;
}

// Sets all of the m by n matrix B to zero.
void zero_matrix(idx m, idx n, Matrix<double> B) {
    for (idx i = 0; i < m; ++i) {
        double *r = B.row(i);
        for (idx j = 0; j < n; ++j) r[j] = 0.0;
    }
}

// Order R or J and range K of a triangular kernel: the outer index runs
// forward (0 up to count-1) or backward; K is [i+1, count) ("after") or
// [0, i) ("before").
struct Order {
    bool forward, after;
};

template <class F>
void run_outer(idx count, bool forward, F &&f) {
    if (forward) {
        for (idx i = 0; i < count; ++i) f(i);
    } else {
        for (idx i = count - 1; i >= 0; --i) f(i);
    }
}

}  // namespace

extern "C" ZOR_API void f06yfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa,
                               Zor_DiagType diag, Integer m, Integer n, double alpha,
                               const double a[], Integer tda, double b[], Integer tdb) {
    static const char name[] = "f06yfc/dtrmm";
    if (Integer pos = check_triangular(side, uplo, transa, diag, m, n, tda, tdb))
        return f06aaz(name, pos);
    if (m == 0 || n == 0) return;
    const Matrix<const double> A{a, tda};
    const Matrix<double> B{b, tdb};
    if (alpha == 0.0) return zero_matrix(m, n, B);
    const bool upper = uplo == Zor_Upper, notrans = transa == Zor_NoTrans;
    const bool nonunit = diag == Zor_NonUnitDiag;
    if (side == Zor_LeftSide) {
        // Upper untransposed and lower transposed run forward over i >= 0 and
        // take l after i; the other two backward, l before i.
        if (zor::trmm_left_blocked(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb)) return;
        const bool forward = upper == notrans;
        run_outer(m, forward, [&](idx i) {
            double *bi = B.row(i);
            const double t = nonunit ? A(i, i) * alpha : alpha;
            if (t != 1.0)
                for (idx j = 0; j < n; ++j) bi[j] = bi[j] * t;
            const idx l0 = forward ? i + 1 : 0, l1 = forward ? idx{m} : i;
            zor::trmm_left_terms(notrans, n, alpha, a, tda, b, tdb, i, l0, l1);
        });
        return;
    }
    if (notrans ? zor::trmm_right_notrans_blocked(upper, nonunit, m, n, alpha, a, tda, b, tdb)
                : zor::trmm_right_trans_blocked(upper, nonunit, m, n, alpha, a, tda, b, tdb))
        return;
    // Right side: untransposed upper and transposed lower run backward.
    const bool forward = upper != notrans;
    const bool after = upper;
    for (idx i = 0; i < m; ++i) {
        double *bi = B.row(i);
        run_outer(n, forward, [&](idx j) {
            const double *aj = A.row(j);
            const idx l0 = after ? j + 1 : 0, l1 = after ? idx{n} : j;
            if (notrans) {
                if (bi[j] == 0.0) return;
                const double t = bi[j] * alpha;
                bi[j] = nonunit ? aj[j] * t : t;
                for (idx l = l0; l < l1; ++l) bi[l] = aj[l] * t + bi[l];
            } else {
                double s = bi[j];
                if (nonunit) s = aj[j] * s;
                for (idx l = l0; l < l1; ++l) s = bi[l] * aj[l] + s;
                bi[j] = s * alpha;
            }
        });
    }
}

namespace zor {

// The left-side solve in its defined loops, rows [r0, r1) of the order R
// only (the blocked form runs the rest).
void trsm_left_plain(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                     const double *ap, idx tda, double *bp, idx tdb, idx r0, idx r1) {
    const Matrix<const double> A{ap, tda};
    const Matrix<double> B{bp, tdb};
    // Lower untransposed and upper transposed run forward, l before i.
    const bool forward = upper != notrans;
    auto row = [&](idx i) {
        double *bi = B.row(i);
        if (alpha != 1.0)
            for (idx j = 0; j < n; ++j) bi[j] = bi[j] * alpha;
        const idx l0 = forward ? 0 : i + 1, l1 = forward ? i : m;
        for (idx l = l0; l < l1; ++l) {
            const double e = notrans ? A(i, l) : A(l, i);
            if (e == 0.0) continue;
            // bi[j] = bi[j] - bl[j] * e for every j, on the level in force.
            zor::vector_loops().sub_scaled(n, e, B.row(l), bi);
        }
        if (nonunit) {
            const double r = 1.0 / A(i, i);
            for (idx j = 0; j < n; ++j) bi[j] = bi[j] * r;
        }
    };
    if (forward) {
        for (idx i = r0; i < r1; ++i) row(i);
    } else {
        for (idx i = m - 1 - r0; i >= m - r1; --i) row(i);
    }
}

// The right-side solve in its defined loops.
void trsm_right_plain(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                      const double *ap, idx tda, double *bp, idx tdb) {
    const Matrix<const double> A{ap, tda};
    const Matrix<double> B{bp, tdb};
    // Untransposed lower and transposed upper run backward; K is after j for
    // upper, before j for lower.
    const bool forward = upper == notrans;
    const bool after = upper;
    for (idx i = 0; i < m; ++i) {
        double *bi = B.row(i);
        if (notrans && alpha != 1.0)
            for (idx j = 0; j < n; ++j) bi[j] = bi[j] * alpha;
        run_outer(n, forward, [&](idx j) {
            const double *aj = A.row(j);
            const idx l0 = after ? j + 1 : 0, l1 = after ? idx{n} : j;
            if (notrans) {
                if (bi[j] == 0.0) return;
                if (nonunit) bi[j] = bi[j] / aj[j];
                const double t = bi[j];
                for (idx l = l0; l < l1; ++l) bi[l] = bi[l] - aj[l] * t;
            } else {
                double s = bi[j] * alpha;
                for (idx l = l0; l < l1; ++l) s = s - bi[l] * aj[l];
                if (nonunit) s = s / aj[j];
                bi[j] = s;
            }
        });
    }
}

}  // namespace zor

extern "C" ZOR_API void f06yjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa,
                               Zor_DiagType diag, Integer m, Integer n, double alpha,
                               const double a[], Integer tda, double b[], Integer tdb) {
    static const char name[] = "f06yjc/dtrsm";
    if (Integer pos = check_triangular(side, uplo, transa, diag, m, n, tda, tdb))
        return f06aaz(name, pos);
    if (n == 0) return;
    if (alpha == 0.0) return zero_matrix(m, n, Matrix<double>{b, tdb});
    const bool upper = uplo == Zor_Upper, notrans = transa == Zor_NoTrans;
    const bool nonunit = diag == Zor_NonUnitDiag;
    if (side == Zor_LeftSide) {
        if (zor::trsm_left_blocked(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb)) return;
        if (zor::trsm_left_nearest_blocked(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb))
            return;
        zor::trsm_left_plain(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb, 0, m);
        return;
    }
    if (zor::trsm_right_blocked(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb)) return;
    zor::trsm_right_plain(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb);
}

namespace {

// Columns of row i in the triangle of an order-n symmetric matrix.
struct TriCols {
    bool upper;
    idx n;
    idx lo(idx i) const { return upper ? i : 0; }
    idx hi(idx i) const { return upper ? n : i + 1; }
};

}  // namespace

extern "C" ZOR_API void f06ypc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               double alpha, const double a[], Integer tda, double beta,
                               double c[], Integer tdc) {
    static const char name[] = "f06ypc/dsyrk";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (zor::bad_trans(trans)) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans;
    if (tda < zor::min_trailing(notrans ? k : n)) return f06aaz(name, 7);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 10);

    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const Matrix<const double> A{a, tda};
    const Matrix<double> C{c, tdc};
    const TriCols tri{uplo == Zor_Upper, n};
    if (alpha == 0.0) {
        zor::scale_only(n, beta, C, [&](idx i) { return tri.lo(i); }, [&](idx i) { return tri.hi(i); });
        return;
    }
    // Untransposed, A is packed once and only the tiles that meet the
    // triangle run (real_rankk_blocked.h); the halving below is the way when
    // that declines, and the transposed form's.
    if (notrans && k > 0 &&
        zor::rankk_inner_blocked(uplo == Zor_Upper, n, k, alpha, a, tda, nullptr, 0, beta, c, tdc))
        return;
    // The triangle is halved until its diagonal blocks have at most kBlock
    // rows; each halving leaves a rectangle beside the diagonal, run as a
    // general product of the same form (inner products untransposed, row
    // updates otherwise), whose elements are formed exactly as in the loops
    // below. Large rectangles keep the product at its rate and pack each
    // operand a few times rather than once per block row. Every element of C
    // depends on A and itself alone, so the order of the pieces is free.
    constexpr idx kBlock = 64;
    const bool upper = uplo == Zor_Upper;
    // Rows [r0, r1) by columns [c0, c1) of C as a general product.
    auto rectangle = [&](idx r0, idx r1, idx c0, idx c1) {
        // Untransposed: C(i,j) sums A(j,l)*A(i,l), op(A) = rows i, op(B) = A'
        // rows j. Transposed: op(A)(i,l) = A(l,i), op(B)(l,j) = A(l,j).
        const double *arow = notrans ? a + r0 * static_cast<idx>(tda) : a + r0;
        const double *bcol = notrans ? a + c0 * static_cast<idx>(tda) : a + c0;
        double *cblk = c + r0 * static_cast<idx>(tdc) + c0;
        if (!zor::gemm_blocked(notrans, !notrans, r1 - r0, c1 - c0, k, alpha, arow, tda, bcol, tda,
                               beta, cblk, tdc))
            zor::gemm_plain(notrans, !notrans, r1 - r0, c1 - c0, k, alpha, arow, tda, bcol, tda, beta,
                            cblk, tdc);
    };
    // The diagonal block through the same general product, on a copy of C's
    // square block whose triangle alone is written back (the other half of
    // the copy is computed and dropped: a few per cent more flops at the
    // tiles' rate instead of one dependent chain per element). False when
    // the product declines or no scratch space is to be had.
    auto diagonal_blocked = [&](idx i0, idx nb) {
        zor::Scratch<double> sq(static_cast<std::size_t>(nb * nb));
        if (!sq.ok()) return false;
        double *cb = c + i0 * static_cast<idx>(tdc) + i0;
        for (idx i = 0; i < nb; ++i)
            for (idx j = 0; j < nb; ++j) sq[i * nb + j] = cb[i * tdc + j];
        const double *ab = notrans ? a + i0 * static_cast<idx>(tda) : a + i0;
        if (!zor::gemm_blocked(notrans, !notrans, nb, nb, k, alpha, ab, tda, ab, tda, beta, sq.data(), nb))
            return false;
        for (idx i = 0; i < nb; ++i)
            for (idx j = upper ? i : 0; j < (upper ? nb : i + 1); ++j) cb[i * tdc + j] = sq[i * nb + j];
        return true;
    };
    // The diagonal block of rows [i0, i1): the product, or the loops.
    auto diagonal = [&](idx i0, idx i1) {
        if (diagonal_blocked(i0, i1 - i0)) return;
        for (idx i = i0; i < i1; ++i) {
            double *ci = C.row(i);
            const idx j0 = upper ? i : i0, j1 = upper ? i1 : i + 1;
            if (notrans) {
                const double *ai = A.row(i);
                for (idx j = j0; j < j1; ++j) {
                    const double *aj = A.row(j);
                    double s = 0.0;
                    for (idx l = 0; l < k; ++l) s = aj[l] * ai[l] + s;
                    ci[j] = zor::close_syrk_real(s, alpha, beta, ci[j]);
                }
            } else {
                zor::scale_row(ci, j0, j1, beta);
                for (idx l = 0; l < k; ++l) {
                    const double e = A(l, i);
                    if (e == 0.0) continue;
                    const double t = e * alpha;
                    const double *al = A.row(l);
                    for (idx j = j0; j < j1; ++j) ci[j] = al[j] * t + ci[j];
                }
            }
        }
    };
    // The triangle of rows and columns [r0, r1).
    auto triangle = [&](auto &self, idx r0, idx r1) -> void {
        const idx blocks = (r1 - r0 + kBlock - 1) / kBlock;
        if (blocks <= 1) return diagonal(r0, r1);
        const idx h = r0 + (blocks + 1) / 2 * kBlock;
        self(self, r0, h);
        self(self, h, r1);
        if (upper)
            rectangle(r0, h, h, r1);
        else
            rectangle(h, r1, r0, h);
    };
    triangle(triangle, 0, n);
}

extern "C" ZOR_API void f06yrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               double alpha, const double a[], Integer tda, const double b[],
                               Integer tdb, double beta, double c[], Integer tdc) {
    static const char name[] = "f06yrc/dsyr2k";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (zor::bad_trans(trans)) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans;
    const Integer bound = zor::min_trailing(notrans ? k : n);
    if (tda < bound) return f06aaz(name, 7);
    if (tdb < bound) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const Matrix<const double> A{a, tda}, B{b, tdb};
    const Matrix<double> C{c, tdc};
    const TriCols tri{uplo == Zor_Upper, n};
    if (alpha == 0.0) {
        zor::scale_only(n, beta, C, [&](idx i) { return tri.lo(i); }, [&](idx i) { return tri.hi(i); });
        return;
    }
    // Untransposed, C(i,j) is (C(i,j)*beta + s2*alpha) + s1*alpha with
    // s2 = sum B(i,l)*A(j,l) and s1 = sum B(j,l)*A(i,l), each summed from
    // l = 0 up: two inner-product general products in turn, the first with
    // beta and the second with beta 1 (C*1 is exact), form it bit for bit.
    // The triangle is halved as in f06ypc until its diagonal blocks have at
    // most kBlock rows; the rectangles run as those two products, and each
    // diagonal block runs them on a copy of C's square block whose triangle
    // alone is written back. Every element depends on A, B and itself alone,
    // so the order of the pieces is free. The transposed form sums the two
    // terms per l before adding them to C: it runs through the pair tiles of
    // real_rank2k_blocked.h. Before all that, the untransposed form packs A
    // and B once and runs only the tiles that meet the triangle
    // (real_rankk_blocked.h); the halving is the way when that declines.
    if (notrans && k > 0 &&
        zor::rankk_inner_blocked(uplo == Zor_Upper, n, k, alpha, a, tda, b, tdb, beta, c, tdc))
        return;
    if (notrans && n > 64 && k > 0) {
        constexpr idx kBlock = 64;
        const bool upper = uplo == Zor_Upper;
        // Rows [r0, r1) by columns [c0, c1) of the block at cp (stride ldc).
        auto both = [&](idx r0, idx r1, idx c0, idx c1, double *cp, idx ldc) {
            const idx mm = r1 - r0, nn = c1 - c0;
            const double *ai = a + r0 * static_cast<idx>(tda), *bi = b + r0 * static_cast<idx>(tdb);
            const double *aj = a + c0 * static_cast<idx>(tda), *bj = b + c0 * static_cast<idx>(tdb);
            if (!zor::gemm_blocked(true, false, mm, nn, k, alpha, bi, tdb, aj, tda, beta, cp, ldc))
                zor::gemm_plain(true, false, mm, nn, k, alpha, bi, tdb, aj, tda, beta, cp, ldc);
            if (!zor::gemm_blocked(true, false, mm, nn, k, alpha, ai, tda, bj, tdb, 1.0, cp, ldc))
                zor::gemm_plain(true, false, mm, nn, k, alpha, ai, tda, bj, tdb, 1.0, cp, ldc);
        };
        auto diagonal = [&](idx i0, idx i1) {
            const idx nb = i1 - i0;
            double *cb = c + i0 * static_cast<idx>(tdc) + i0;
            zor::Scratch<double> sq(static_cast<std::size_t>(nb * nb));
            if (sq.ok()) {
                for (idx i = 0; i < nb; ++i)
                    for (idx j = 0; j < nb; ++j) sq[i * nb + j] = cb[i * tdc + j];
                both(i0, i1, i0, i1, sq.data(), nb);
                for (idx i = 0; i < nb; ++i)
                    for (idx j = upper ? i : 0; j < (upper ? nb : i + 1); ++j) cb[i * tdc + j] = sq[i * nb + j];
                return;
            }
            // No scratch: the element loops on the block's triangle.
            for (idx i = i0; i < i1; ++i) {
                double *ci = C.row(i);
                const double *ai = A.row(i), *bi = B.row(i);
                for (idx j = upper ? i : i0; j < (upper ? i1 : i + 1); ++j) {
                    const double *aj = A.row(j), *bj = B.row(j);
                    double s1 = 0.0, s2 = 0.0;
                    for (idx l = 0; l < k; ++l) {
                        s1 = bj[l] * ai[l] + s1;
                        s2 = bi[l] * aj[l] + s2;
                    }
                    ci[j] = zor::close_syr2k_real(s1, s2, alpha, beta, ci[j]);
                }
            }
        };
        auto triangle = [&](auto &self, idx r0, idx r1) -> void {
            const idx blocks = (r1 - r0 + kBlock - 1) / kBlock;
            if (blocks <= 1) return diagonal(r0, r1);
            const idx h = r0 + (blocks + 1) / 2 * kBlock;
            self(self, r0, h);
            self(self, h, r1);
            if (upper)
                both(r0, h, h, r1, c + r0 * static_cast<idx>(tdc) + h, tdc);
            else
                both(h, r1, r0, h, c + h * static_cast<idx>(tdc) + r0, tdc);
        };
        triangle(triangle, 0, n);
        return;
    }
    if (!notrans && zor::syr2k_trans_blocked(uplo == Zor_Upper, n, k, alpha, a, tda, b, tdb, beta,
                                             c, tdc))
        return;
    for (idx i = 0; i < n; ++i) {
        double *ci = C.row(i);
        const idx j0 = tri.lo(i), j1 = tri.hi(i);
        if (notrans) {
            const double *ai = A.row(i), *bi = B.row(i);
            for (idx j = j0; j < j1; ++j) {
                const double *aj = A.row(j), *bj = B.row(j);
                double s1 = 0.0, s2 = 0.0;
                for (idx l = 0; l < k; ++l) {
                    s1 = bj[l] * ai[l] + s1;
                    s2 = bi[l] * aj[l] + s2;
                }
                ci[j] = zor::close_syr2k_real(s1, s2, alpha, beta, ci[j]);
            }
        } else {
            zor::scale_row(ci, j0, j1, beta);
            for (idx l = 0; l < k; ++l) {
                const double ea = A(l, i), eb = B(l, i);
                if (ea == 0.0 && eb == 0.0) continue;
                const double t1 = ea * alpha, t2 = eb * alpha;
                const double *al = A.row(l), *bl = B.row(l);
                for (idx j = j0; j < j1; ++j) ci[j] = (bl[j] * t1 + al[j] * t2) + ci[j];
            }
        }
    }
}
