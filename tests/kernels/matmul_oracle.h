// The real matrix-matrix kernels written as their defined loops, plainly and
// apart from the library: the oracles the kernels (and the blocked general
// product and solve) must match bit for bit.
#pragma once

#include <vector>

namespace mmtest {

using V = std::vector<double>;
using I = long;

// Row-major element (i, j) with trailing dimension td.
inline double &at(V &x, I td, I i, I j) { return x[i * td + j]; }
// Row i starts at i * td, so with td 5 element (1, 2) is x[7]. td may exceed the row length; the
// loops below stay within their own m, n and k, so the gap between rows is neither read nor
// written.
inline double at(const V &x, I td, I i, I j) { return x[i * td + j]; }

// Nonzero ta or tb means that operand is read transposed. C is built row by row, in one of two
// arithmetic orders chosen by tb: scaled rows of B added in turn, or one inner product per
// element. The two round differently, so a comparison by bits has to take the matching branch.
inline void gemm(int ta, int tb, I m, I n, I k, double alpha, const V &a, I tda, const V &b, I tdb,
                 double beta, V &c, I tdc) {
    if (m == 0 || n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    // A zero alpha with a zero beta stores +0.0. With k == 0 and a nonzero alpha the elements are
    // multiplied even when beta is zero, so a NaN in C survives and -3.0 becomes -0.0.
    if (alpha == 0.0 || k == 0) {
        for (I i = 0; i < m; ++i)
            for (I j = 0; j < n; ++j)
                at(c, tdc, i, j) = (alpha == 0.0 && beta == 0.0) ? 0.0 : at(c, tdc, i, j) * beta;
        return;
    }
    auto opa = [&](I i, I l) { return ta == 0 ? at(a, tda, i, l) : at(a, tda, l, i); };
    for (I i = 0; i < m; ++i) {
        if (tb == 0) {
            for (I j = 0; j < n; ++j) {
                // A zero beta overwrites instead of multiplying, so old NaNs and infinities in C
                // are dropped.
                if (beta == 0.0) at(c, tdc, i, j) = 0.0;
                else if (beta != 1.0) at(c, tdc, i, j) = at(c, tdc, i, j) * beta;
            }
            for (I l = 0; l < k; ++l) {
                const double e = opa(i, l);
                // The test is on the element of A before alpha is applied. A zero there skips row
                // l of B entirely, so an infinity or NaN in that row does not reach C.
                if (e == 0.0) continue;
                const double t = e * alpha;
                for (I j = 0; j < n; ++j) at(c, tdc, i, j) = at(b, tdb, l, j) * t + at(c, tdc, i, j);
            }
        } else {
            // No zero test here: a zero in A against an infinity in B gives NaN. Alpha is applied
            // once to the finished sum, not to each term as in the branch above.
            for (I j = 0; j < n; ++j) {
                double s = 0.0;
                for (I l = 0; l < k; ++l) s = at(b, tdb, j, l) * opa(i, l) + s;
                at(c, tdc, i, j) = beta == 0.0 ? s * alpha : at(c, tdc, i, j) * beta + s * alpha;
            }
        }
    }
}

// side == 0 puts the symmetric matrix on the left (m by m), otherwise on the right (n by n). Only
// the triangle named by uplo is read, the upper one for uplo == 0, and the other half comes from
// mirrored elements.
inline void symm(int side, int uplo, I m, I n, double alpha, const V &a, I tda, const V &b, I tdb,
                 double beta, V &c, I tdc) {
    if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;
    if (alpha == 0.0) {
        for (I i = 0; i < m; ++i)
            for (I j = 0; j < n; ++j)
                at(c, tdc, i, j) = beta == 0.0 ? 0.0 : at(c, tdc, i, j) * beta;
        return;
    }
    for (I i = 0; i < m; ++i) {
        if (side == 0) {
            // The diagonal term goes first and carries the beta scaling, so each element of row i
            // is scaled exactly once and the two loops below only add.
            double t = at(a, tda, i, i) * alpha;
            for (I j = 0; j < n; ++j)
                at(c, tdc, i, j) = beta == 0.0 ? at(b, tdb, i, j) * t
                                               : at(c, tdc, i, j) * beta + at(b, tdb, i, j) * t;
            // With m = 4, i = 2 and the upper triangle, this range reads a(0,2) and a(1,2), and
            // the next one reads a(2,3). Together with the diagonal they make up the full row 2 of
            // the symmetric matrix.
            I lc0 = uplo == 0 ? 0 : i + 1, lc1 = uplo == 0 ? i : m;  // held in column i
            for (I l = lc0; l < lc1; ++l) {
                t = at(a, tda, l, i) * alpha;
                for (I j = 0; j < n; ++j) at(c, tdc, i, j) = at(b, tdb, l, j) * t + at(c, tdc, i, j);
            }
            I lr0 = uplo == 0 ? i + 1 : 0, lr1 = uplo == 0 ? m : i;  // held in row i
            for (I l = lr0; l < lr1; ++l) {
                t = at(a, tda, i, l) * alpha;
                for (I j = 0; j < n; ++j) at(c, tdc, i, j) = at(b, tdb, l, j) * t + at(c, tdc, i, j);
            }
        } else {
            for (I jj = 0; jj < n; ++jj) {
                // Column j is scaled by beta at its own visit and receives additions only from
                // later visits. The upper case therefore runs from the last column down; in the
                // other direction beta would also scale, or with zero erase, sums already added.
                const I j = uplo == 0 ? n - 1 - jj : jj;
                const double t1 = at(b, tdb, i, j) * alpha;
                double t2 = 0.0;
                I l0 = uplo == 0 ? j + 1 : 0, l1 = uplo == 0 ? n : j;
                // Each stored a(j,l) serves twice: as itself it feeds column l of C, and as its
                // mirror image it feeds t2 for column j.
                for (I l = l0; l < l1; ++l) {
                    at(c, tdc, i, l) = at(a, tda, j, l) * t1 + at(c, tdc, i, l);
                    t2 = at(b, tdb, i, l) * at(a, tda, j, l) + t2;
                }
                at(c, tdc, i, j) = beta == 0.0
                                       ? at(a, tda, j, j) * t1 + t2 * alpha
                                       : (at(c, tdc, i, j) * beta + at(a, tda, j, j) * t1) + t2 * alpha;
            }
        }
    }
}

// The order tables of the triangular product and solve, as (forward, K after).
struct Ord {
    // forward visits the outer index upwards. after makes the inner index run from just past the
    // outer one to the end; otherwise it runs from 0 up to, but not including, the outer one.
    bool forward, after;
};
// The product overwrites B, so the order must use each element before it is replaced. On the left
// with an untransposed upper triangle, row i needs rows below it, so going upwards in i finds them
// still unchanged.
inline Ord trmm_order(int side, int uplo, int trans) {
    const bool up = uplo == 0, nt = trans == 0;
    if (side == 0) {
        if (nt) return up ? Ord{true, true} : Ord{false, false};
        return up ? Ord{false, false} : Ord{true, true};
    }
    if (nt) return up ? Ord{false, true} : Ord{true, false};
    return up ? Ord{true, true} : Ord{false, false};
}
// For each case the inner range equals that of trmm_order but the direction is reversed, since a
// solve needs its neighbours already finished. An untransposed upper triangle on the left starts
// at the last row, which has a single unknown.
inline Ord trsm_order(int side, int uplo, int trans) {
    const bool up = uplo == 0, nt = trans == 0;
    if (side == 0) {
        if (nt) return up ? Ord{false, true} : Ord{true, false};
        return up ? Ord{true, false} : Ord{false, true};
    }
    if (nt) return up ? Ord{true, true} : Ord{false, false};
    return up ? Ord{false, true} : Ord{true, false};
}

// Calls f once per index; a count of 3 run backwards gives 2, 1, 0. A return inside the lambda
// passed here only moves on to the next index.
template <class F>
void outer(I count, bool forward, F f) {
    for (I q = 0; q < count; ++q) f(forward ? q : count - 1 - q);
}

// Overwrites B with alpha times its product with the triangle, on the side given by side. The
// diagonal of A is read only when diag == 1; otherwise it counts as ones.
inline void trmm(int side, int uplo, int trans, int diag, I m, I n, double alpha, const V &a, I tda,
                 V &b, I tdb) {
    if (m == 0 || n == 0) return;
    if (alpha == 0.0) {
        for (I i = 0; i < m; ++i)
            for (I j = 0; j < n; ++j) at(b, tdb, i, j) = 0.0;
        return;
    }
    const Ord o = trmm_order(side, uplo, trans);
    if (side == 0) {
        outer(m, o.forward, [&](I i) {
            const double t = diag == 1 ? at(a, tda, i, i) * alpha : alpha;
            if (t != 1.0)
                for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, i, j) * t;
            I l0 = o.after ? i + 1 : 0, l1 = o.after ? m : i;
            for (I l = l0; l < l1; ++l) {
                const double e = trans == 0 ? at(a, tda, i, l) : at(a, tda, l, i);
                if (e == 0.0) continue;
                // Row l has not been visited yet and still lacks alpha, so alpha is applied here
                // for each term.
                const double t2 = e * alpha;
                for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, l, j) * t2 + at(b, tdb, i, j);
            }
        });
        return;
    }
    for (I i = 0; i < m; ++i)
        outer(n, o.forward, [&](I j) {
            I l0 = o.after ? j + 1 : 0, l1 = o.after ? n : j;
            if (trans == 0) {
                if (at(b, tdb, i, j) == 0.0) return;
                // t keeps the old element times alpha, because the next line overwrites the
                // element while the loop after it still needs the old value.
                const double t = at(b, tdb, i, j) * alpha;
                at(b, tdb, i, j) = diag == 1 ? at(a, tda, j, j) * t : t;
                for (I l = l0; l < l1; ++l) at(b, tdb, i, l) = at(a, tda, j, l) * t + at(b, tdb, i, l);
            } else {
                double s = at(b, tdb, i, j);
                if (diag == 1) s = at(a, tda, j, j) * s;
                for (I l = l0; l < l1; ++l) s = at(b, tdb, i, l) * at(a, tda, j, l) + s;
                at(b, tdb, i, j) = s * alpha;
            }
        });
}

// Solves in place: B enters as the right-hand side and leaves as the solution. A zero alpha clears
// B without reading A.
inline void trsm(int side, int uplo, int trans, int diag, I m, I n, double alpha, const V &a, I tda,
                 V &b, I tdb) {
    if (n == 0) return;
    if (alpha == 0.0) {
        for (I i = 0; i < m; ++i)
            for (I j = 0; j < n; ++j) at(b, tdb, i, j) = 0.0;
        return;
    }
    const Ord o = trsm_order(side, uplo, trans);
    if (side == 0) {
        outer(m, o.forward, [&](I i) {
            if (alpha != 1.0)
                for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, i, j) * alpha;
            // The rows l in this range are already solved and include alpha, so they are
            // subtracted without scaling again.
            I l0 = o.after ? i + 1 : 0, l1 = o.after ? m : i;
            for (I l = l0; l < l1; ++l) {
                const double e = trans == 0 ? at(a, tda, i, l) : at(a, tda, l, i);
                if (e == 0.0) continue;
                for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, i, j) - at(b, tdb, l, j) * e;
            }
            if (diag == 1) {
                // The left side multiplies by a rounded reciprocal, while the right side below
                // divides. The last bit can differ: 49 times the rounded 1/49 falls just below 1,
                // whereas 49 / 49 is exactly 1.
                const double r = 1.0 / at(a, tda, i, i);
                for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, i, j) * r;
            }
        });
        return;
    }
    for (I i = 0; i < m; ++i) {
        // The untransposed solve pushes finished elements into the rest of the row, so the whole
        // row must carry alpha beforehand. The transposed one applies alpha as it picks up each
        // element, and scaling here too would count it twice.
        if (trans == 0 && alpha != 1.0)
            for (I j = 0; j < n; ++j) at(b, tdb, i, j) = at(b, tdb, i, j) * alpha;
        outer(n, o.forward, [&](I j) {
            I l0 = o.after ? j + 1 : 0, l1 = o.after ? n : j;
            if (trans == 0) {
                // A zero needs no elimination, and leaving here also skips the division, so a zero
                // diagonal does not turn it into NaN.
                if (at(b, tdb, i, j) == 0.0) return;
                if (diag == 1) at(b, tdb, i, j) = at(b, tdb, i, j) / at(a, tda, j, j);
                const double t = at(b, tdb, i, j);
                for (I l = l0; l < l1; ++l) at(b, tdb, i, l) = at(b, tdb, i, l) - at(a, tda, j, l) * t;
            } else {
                double s = at(b, tdb, i, j) * alpha;
                for (I l = l0; l < l1; ++l) s = s - at(b, tdb, i, l) * at(a, tda, j, l);
                if (diag == 1) s = s / at(a, tda, j, j);
                at(b, tdb, i, j) = s;
            }
        });
    }
}

// Untransposed A is n by k and the sum is A times its transpose; otherwise A is k by n and the
// transpose comes first. Only one triangle of C is written.
inline void syrk(int uplo, int trans, I n, I k, double alpha, const V &a, I tda, double beta, V &c,
                 I tdc) {
    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    for (I i = 0; i < n; ++i) {
        // Both ranges include the diagonal: for n = 4 and i = 1, upper covers columns 1 to 3 and
        // lower covers 0 to 1.
        const I j0 = uplo == 0 ? i : 0, j1 = uplo == 0 ? n : i + 1;
        // k == 0 is not caught here and falls into the branches below. With beta zero and alpha
        // negative, the untransposed branch then stores -0.0 and the transposed one +0.0.
        if (alpha == 0.0) {
            for (I j = j0; j < j1; ++j) at(c, tdc, i, j) = beta == 0.0 ? 0.0 : at(c, tdc, i, j) * beta;
        } else if (trans == 0) {
            for (I j = j0; j < j1; ++j) {
                double s = 0.0;
                for (I l = 0; l < k; ++l) s = at(a, tda, j, l) * at(a, tda, i, l) + s;
                at(c, tdc, i, j) = beta == 0.0 ? s * alpha : at(c, tdc, i, j) * beta + s * alpha;
            }
        } else {
            for (I j = j0; j < j1; ++j) {
                if (beta == 0.0) at(c, tdc, i, j) = 0.0;
                else if (beta != 1.0) at(c, tdc, i, j) = at(c, tdc, i, j) * beta;
            }
            for (I l = 0; l < k; ++l) {
                const double e = at(a, tda, l, i);
                if (e == 0.0) continue;
                const double t = e * alpha;
                for (I j = j0; j < j1; ++j) at(c, tdc, i, j) = at(a, tda, l, j) * t + at(c, tdc, i, j);
            }
        }
    }
}

inline void syr2k(int uplo, int trans, I n, I k, double alpha, const V &a, I tda, const V &b, I tdb,
                  double beta, V &c, I tdc) {
    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    for (I i = 0; i < n; ++i) {
        const I j0 = uplo == 0 ? i : 0, j1 = uplo == 0 ? n : i + 1;
        if (alpha == 0.0) {
            for (I j = j0; j < j1; ++j) at(c, tdc, i, j) = beta == 0.0 ? 0.0 : at(c, tdc, i, j) * beta;
        } else if (trans == 0) {
            for (I j = j0; j < j1; ++j) {
                double s1 = 0.0, s2 = 0.0;
                for (I l = 0; l < k; ++l) {
                    s1 = at(b, tdb, j, l) * at(a, tda, i, l) + s1;
                    s2 = at(b, tdb, i, l) * at(a, tda, j, l) + s2;
                }
                // s2 is added before s1, and each joins the scaled C separately. Regrouping the
                // sum would change the rounding.
                at(c, tdc, i, j) = beta == 0.0 ? s2 * alpha + s1 * alpha
                                               : (at(c, tdc, i, j) * beta + s2 * alpha) + s1 * alpha;
            }
        } else {
            for (I j = j0; j < j1; ++j) {
                if (beta == 0.0) at(c, tdc, i, j) = 0.0;
                else if (beta != 1.0) at(c, tdc, i, j) = at(c, tdc, i, j) * beta;
            }
            for (I l = 0; l < k; ++l) {
                const double ea = at(a, tda, l, i), eb = at(b, tdb, l, i);
                // The step is skipped only if both elements are zero. With one zero, its product
                // is still formed, so an infinity opposite it yields NaN.
                if (ea == 0.0 && eb == 0.0) continue;
                const double t1 = ea * alpha, t2 = eb * alpha;
                // Here the two products are added together first and then to C, unlike the
                // untransposed branch.
                for (I j = j0; j < j1; ++j)
                    at(c, tdc, i, j) = (at(b, tdb, l, j) * t1 + at(a, tda, l, j) * t2) + at(c, tdc, i, j);
            }
        }
    }
}

// Column-ordered element (i, j) with leading dimension ld.
inline double &cm(V &x, I ld, I i, I j) { return x[j * ld + i]; }
// Column j starts at j * ld, so with ld 4 element (2, 1) is x[6].
inline double cm(const V &x, I ld, I i, I j) { return x[j * ld + i]; }

// dgemm in the published reference order, columns of C first to last.
inline void gemm_cols(bool nota, bool notb, I m, I n, I k, double alpha, const V &a, I lda,
                      const V &b, I ldb, double beta, V &c, I ldc) {
    if (m == 0 || n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    // Only alpha is tested, so k == 0 goes through the loops with empty sums. Without transposing
    // A, a zero beta then stores +0.0, where gemm above multiplies the old value by zero.
    if (alpha == 0.0) {
        for (I j = 0; j < n; ++j)
            for (I i = 0; i < m; ++i) cm(c, ldc, i, j) = beta == 0.0 ? 0.0 : beta * cm(c, ldc, i, j);
        return;
    }
    auto bel = [&](I l, I j) { return notb ? cm(b, ldb, l, j) : cm(b, ldb, j, l); };
    for (I j = 0; j < n; ++j) {
        if (nota) {
            for (I i = 0; i < m; ++i) {
                if (beta == 0.0) cm(c, ldc, i, j) = 0.0;
                else if (beta != 1.0) cm(c, ldc, i, j) = beta * cm(c, ldc, i, j);
            }
            for (I l = 0; l < k; ++l) {
                // The zero test is on B, while gemm tests A. Reading row-major data as columns
                // transposes the product and swaps its operands, which makes the two tests
                // correspond.
                if (bel(l, j) == 0.0) continue;
                const double temp = alpha * bel(l, j);
                for (I i = 0; i < m; ++i) cm(c, ldc, i, j) = cm(c, ldc, i, j) + temp * cm(a, lda, i, l);
            }
        } else {
            for (I i = 0; i < m; ++i) {
                double temp = 0.0;
                for (I l = 0; l < k; ++l) temp = temp + cm(a, lda, l, i) * bel(l, j);
                cm(c, ldc, i, j) = beta == 0.0 ? alpha * temp : alpha * temp + beta * cm(c, ldc, i, j);
            }
        }
    }
}

// dtrsm in the published reference order on column-ordered arrays.
inline void trsm_cols(bool left, bool upper, bool nota, bool nounit, I m, I n, double alpha,
                      const V &a, I lda, V &b, I ldb) {
    if (n == 0) return;
    if (alpha == 0.0) {
        for (I j = 0; j < n; ++j)
            for (I i = 0; i < m; ++i) cm(b, ldb, i, j) = 0.0;
        return;
    }
    auto scol = [&](I j, double s) {
        for (I i = 0; i < m; ++i) cm(b, ldb, i, j) = s * cm(b, ldb, i, j);
    };
    if (left && nota) {
        for (I j = 0; j < n; ++j) {
            if (alpha != 1.0) scol(j, alpha);
            for (I q = 0; q < m; ++q) {
                // Back substitution for the upper triangle, forward for the lower. With m = 4 and
                // upper, kx runs 3, 2, 1, 0, and each solved element is removed from the rows
                // above it.
                const I kx = upper ? m - 1 - q : q;
                if (cm(b, ldb, kx, j) == 0.0) continue;
                if (nounit) cm(b, ldb, kx, j) = cm(b, ldb, kx, j) / cm(a, lda, kx, kx);
                const I i0 = upper ? 0 : kx + 1, i1 = upper ? kx : m;
                for (I i = i0; i < i1; ++i)
                    cm(b, ldb, i, j) = cm(b, ldb, i, j) - cm(b, ldb, kx, j) * cm(a, lda, i, kx);
            }
        }
    } else if (left) {
        for (I j = 0; j < n; ++j)
            for (I q = 0; q < m; ++q) {
                // Transposing turns the upper triangle into a lower one, so its solve runs from
                // the first row; temp subtracts only rows already solved in this column.
                const I i = upper ? q : m - 1 - q;
                double temp = alpha * cm(b, ldb, i, j);
                const I k0 = upper ? 0 : i + 1, k1 = upper ? i : m;
                for (I kx = k0; kx < k1; ++kx) temp = temp - cm(a, lda, kx, i) * cm(b, ldb, kx, j);
                if (nounit) temp = temp / cm(a, lda, i, i);
                cm(b, ldb, i, j) = temp;
            }
    } else if (nota) {
        for (I q = 0; q < n; ++q) {
            // Column j depends on the columns before it for upper and after it for lower, so those
            // must be finished first.
            const I j = upper ? q : n - 1 - q;
            if (alpha != 1.0) scol(j, alpha);
            const I k0 = upper ? 0 : j + 1, k1 = upper ? j : n;
            for (I kx = k0; kx < k1; ++kx) {
                if (cm(a, lda, kx, j) == 0.0) continue;
                for (I i = 0; i < m; ++i)
                    cm(b, ldb, i, j) = cm(b, ldb, i, j) - cm(a, lda, kx, j) * cm(b, ldb, i, kx);
            }
            if (nounit) scol(j, 1.0 / cm(a, lda, j, j));
        }
    } else {
        for (I q = 0; q < n; ++q) {
            const I kx = upper ? n - 1 - q : q;
            if (nounit) scol(kx, 1.0 / cm(a, lda, kx, kx));
            const I j0 = upper ? 0 : kx + 1, j1 = upper ? kx : n;
            for (I j = j0; j < j1; ++j) {
                if (cm(a, lda, j, kx) == 0.0) continue;
                const double temp = cm(a, lda, j, kx);
                for (I i = 0; i < m; ++i) cm(b, ldb, i, j) = cm(b, ldb, i, j) - temp * cm(b, ldb, i, kx);
            }
            // Alpha comes last because the column was pushed into the others unscaled, and each of
            // those gets alpha at its own turn. Scaling before the loop would apply it twice to
            // the pushed parts.
            if (alpha != 1.0) scol(kx, alpha);
        }
    }
}

}  // namespace mmtest
