// The almost-block-diagonal linear solver of the boundary-value solvers:
// factorisation by Gaussian elimination with alternating column and row
// pivoting confined to one block at a time (d02rat), and the solve with its
// factors (d02ras).
//
// The system has np column blocks of n unknowns (one per mesh point) and np
// row blocks of n equations. Row block k touches column block k with all its
// rows, column block k-1 with its first p rows and column block k+1 with its
// last n-p rows; the q mixed-condition rows (rows p+1 .. p+q of the last
// row block) also touch column block 1 and are carried in the border. The
// loops count blocks, rows and columns from 1, as the elimination is
// described; every array is row-major and 0-based in memory. Both routines
// work only in the caller's arrays.
#include <cmath>
#include <cstddef>
#include <utility>

#include "frame/matrix.h"
#include "zorvane/d02.h"

namespace {

using Index = std::ptrdiff_t;

// Blocks of n x n stored one below the other (an np n x n row-major array):
// element (r, c) of block k, all counted from 1.
template <class T>
struct Blocks {
    zor::Matrix<T> a;
    Index n;
    Blocks(T *p, Index n_) : a(zor::Matrix<T>::from_one(p, n_)), n(n_) {}
    T &operator()(Index k, Index r, Index c) const { return a((k - 1) * n + r, c); }
    T *row(Index k, Index r) const { return a.ptr((k - 1) * n + r, 1); }
};

// Entry s of block k of an Integer vector of n entries per block.
inline Integer &entry(Integer *v, Index n, Index k, Index s) { return v[(k - 1) * n + s - 1]; }
inline Integer entry(const Integer *v, Index n, Index k, Index s) { return v[(k - 1) * n + s - 1]; }

// Swaps two columns of rows first .. last of a matrix counted from 1.
void swap_columns(zor::Matrix<double> m, Index first, Index last, Index c1, Index c2) {
    for (Index r = first; r <= last; ++r) std::swap(m(r, c1), m(r, c2));
}

// Eliminates column i of W from rows i+1 .. last: the multiplier replaces the
// eliminated element, the rest of the row loses multiplier times row i.
void eliminate(zor::Matrix<double> W, Index n, Index i, Index last) {
    const double recip = 1.0 / W(i, i);
    for (Index r = i + 1; r <= last; ++r) {
        W(r, i) = W(r, i) * recip;
        const double mult = W(r, i);
        for (Index c = i + 1; c <= n; ++c) W(r, c) = W(r, c) - W(i, c) * mult;
    }
}

// The column among i .. n of row i with the largest magnitude (the lowest
// column wins a tie), or 0 when they are all exactly zero.
Index pivot_column(zor::Matrix<double> W, Index n, Index i) {
    Index best = i;
    double big = std::fabs(W(i, i));
    for (Index c = i + 1; c <= n; ++c) {
        if (std::fabs(W(i, c)) > big) {
            big = std::fabs(W(i, c));
            best = c;
        }
    }
    return big == 0.0 ? 0 : best;
}

// Row vector c (n entries, from 1) times U^-1 and then times L^-1, with L and
// U the factors held in block k: L unit lower triangular below the diagonal,
// U on and above it.
void right_solve(double *c, const Blocks<double> &F, Index k, Index n) {
    for (Index j = 1; j <= n; ++j) {
        double sum = 0.0;
        for (Index i = 1; i < j; ++i) sum = sum + c[i - 1] * F(k, i, j);
        c[j - 1] = (c[j - 1] - sum) / F(k, j, j);
    }
    for (Index j = n - 1; j >= 1; --j) {
        double sum = 0.0;
        for (Index i = j + 1; i <= n; ++i) sum = sum + c[i - 1] * F(k, i, j);
        c[j - 1] = c[j - 1] - sum;
    }
}

// Sum over i = p+1 .. n of c_i times element col of row i of block k.
double coupling_sum(const double *c, const Blocks<double> &C, Index k, Index n, Index p, Index col) {
    double s = 0.0;
    for (Index i = p + 1; i <= n; ++i) s = s + c[i - 1] * C(k, i, col);
    return s;
}

}  // namespace

extern "C" ZOR_API void d02rat(double diagblk[], double coupblk[], double border[], Integer n, Integer *np,
                               Integer p, Integer q, Integer rowperm[], Integer colperm[], Integer *fail,
                               Integer permwk[], double factwk[], Integer *tdc, Integer reserved1,
                               Integer reserved2) {
    (void)reserved1;
    (void)reserved2;
    *fail = 0;
    const Index nn = n;
    const Index nb = *np;
    const Index pp = p;
    const Index qq = q;
    const Blocks<double> D(diagblk, nn);
    const Blocks<double> C(coupblk, nn);
    const auto B = zor::Matrix<double>::from_one(border, *tdc);
    const auto W = zor::Matrix<double>::from_one(factwk, nn);

    for (Index k = 1; k <= nb - 1; ++k) {
        for (Index s = 1; s <= nn; ++s) {
            entry(colperm, nn, k, s) = static_cast<Integer>(s);
            entry(rowperm, nn, k, s) = static_cast<Integer>(s);
        }
        // The window: row block k on column block k, then the first p rows
        // of row block k+1 on column block k.
        for (Index r = 1; r <= nn; ++r) {
            for (Index c = 1; c <= nn; ++c) W(r, c) = D(k, r, c);
        }
        for (Index r = 1; r <= pp; ++r) {
            for (Index c = 1; c <= nn; ++c) W(nn + r, c) = C(k, r, c);
        }

        // Column pivoting on the rows carried into this block.
        for (Index i = 1; i <= pp; ++i) {
            const Index j = pivot_column(W, nn, i);
            if (j == 0) {
                *fail = 1;
                return;
            }
            if (j != i) {
                std::swap(entry(colperm, nn, k, i), entry(colperm, nn, k, j));
                swap_columns(W, 1, nn + pp, i, j);
                if (k > 1) {
                    for (Index r = pp + 1; r <= nn; ++r) std::swap(C(k - 1, r, i), C(k - 1, r, j));
                }
            }
            eliminate(W, nn, i, nn + pp);
        }

        // Row pivoting over the rest of the window.
        for (Index i = pp + 1; i <= nn; ++i) {
            Index best = i;
            double big = std::fabs(W(i, i));
            for (Index r = i + 1; r <= nn + pp; ++r) {
                if (std::fabs(W(r, i)) > big) {
                    big = std::fabs(W(r, i));
                    best = r;
                }
            }
            if (big == 0.0) {
                *fail = 1;
                return;
            }
            if (best != i) {
                std::swap(entry(rowperm, nn, k, i - pp), entry(rowperm, nn, k, best - pp));
                for (Index c = 1; c <= nn; ++c) std::swap(W(i, c), W(best, c));
                // The rest of the two rows: their parts on column block k+1.
                double *other = best <= nn ? C.row(k, best) : D.row(k + 1, best - nn);
                double *mine = C.row(k, i);
                for (Index c = 0; c < nn; ++c) std::swap(mine[c], other[c]);
            }
            if (i < nn) eliminate(W, nn, i, nn + pp);
        }

        // Rows pushed down out of the pivot rows take their coefficients as
        // they stood before this block's elimination; rows that came from
        // row block k+1 still hold theirs.
        for (Index s = nn - pp + 1; s <= nn; ++s) {
            const Index t = entry(rowperm, nn, k, s);
            if (t != s) {
                for (Index c = 1; c <= nn; ++c) C(k, s - (nn - pp), c) = D(k, pp + t, c);
            }
        }
        for (Index r = 1; r <= nn; ++r) {
            for (Index c = 1; c <= nn; ++c) D(k, r, c) = W(r, c);
        }

        // The column interchanges of block k, applied by following the
        // cycles of a copy of colperm, to the handed-on rows and the border.
        for (Index s = 1; s <= nn; ++s) permwk[s - 1] = entry(colperm, nn, k, s);
        for (Index s = 1; s <= nn; ++s) {
            if (permwk[s - 1] == s) continue;
            Index j = s;
            for (;;) {
                const Index t = permwk[j - 1];
                permwk[j - 1] = static_cast<Integer>(j);
                if (t == s) break;
                for (Index r = 1; r <= pp; ++r) std::swap(C(k, r, j), C(k, r, t));
                for (Index l = 1; l <= qq; ++l) std::swap(B(l, (k - 1) * nn + j), B(l, (k - 1) * nn + t));
                j = t;
            }
        }

        // Border rows: multipliers on column block k, fill-in on block k+1.
        for (Index l = 1; l <= qq; ++l) {
            double *c = B.ptr(l, (k - 1) * nn + 1);
            right_solve(c, D, k, nn);
            double *next = B.ptr(l, k * nn + 1);
            for (Index col = 1; col <= nn; ++col) next[col - 1] = -coupling_sum(c, C, k, nn, pp, col);
        }

        // Rows handed on: multipliers, and their reduced part on block k+1.
        for (Index s = 1; s <= pp; ++s) {
            double *c = C.row(k, s);
            right_solve(c, D, k, nn);
            for (Index col = 1; col <= nn; ++col) {
                D(k + 1, s, col) = D(k + 1, s, col) - coupling_sum(c, C, k, nn, pp, col);
            }
        }
    }

    // The last block: the mixed rows join it, then elimination with column
    // pivoting. Its last diagonal element is left to the solve to test.
    const Index k = nb;
    if (k < 1) return;
    for (Index l = 1; l <= qq; ++l) {
        for (Index c = 1; c <= nn; ++c) D(k, pp + l, c) = D(k, pp + l, c) + B(l, (k - 1) * nn + c);
    }
    for (Index s = 1; s <= nn; ++s) entry(colperm, nn, k, s) = static_cast<Integer>(s);
    const auto L = zor::Matrix<double>::from_one(D.row(k, 1), nn);
    for (Index i = 1; i <= nn - 1; ++i) {
        const Index j = pivot_column(L, nn, i);
        if (j == 0) {
            *fail = 1;
            return;
        }
        if (j != i) {
            std::swap(entry(colperm, nn, k, i), entry(colperm, nn, k, j));
            swap_columns(L, 1, nn, i, j);
            if (k > 1) {
                for (Index r = pp + 1; r <= nn; ++r) std::swap(C(k - 1, r, i), C(k - 1, r, j));
            }
        }
        eliminate(L, nn, i, nn);
    }
}

extern "C" ZOR_API void d02ras(const double diagblk[], const double coupblk[], const double border[],
                               const double b[], Integer n, const Integer *np, Integer p, Integer q,
                               const Integer rowperm[], const Integer colperm[], double x[],
                               const Integer *tdc, Integer m, double solvewk[], Integer *fail) {
    (void)m;
    *fail = 0;
    const Index nn = n;
    const Index nb = *np;
    const Index pp = p;
    const Index qq = q;
    const Blocks<const double> D(diagblk, nn);
    const Blocks<const double> C(coupblk, nn);
    const auto B = zor::Matrix<const double>::from_one(border, *tdc);
    if (nb < 1 || nn < 1) return;
    // z(i) and bb(i): entry i, counted from 1, of the solve vector and of b.
    auto z = [solvewk](Index i) -> double & { return solvewk[i - 1]; };
    auto bb = [b](Index i) { return b[i - 1]; };
    const Index N = nb * nn;

    // b in pivoted row order; the rows handed on are placed last, so they
    // take the first p positions of every following block.
    for (Index r = 1; r <= pp; ++r) z(r) = bb(r);
    for (Index r = (nb - 1) * nn + 1; r <= N; ++r) z(r) = bb(r);
    for (Index k = 1; k <= nb - 1; ++k) {
        for (Index s = 1; s <= nn; ++s) {
            const Index r = entry(rowperm, nn, k, s);
            z((k - 1) * nn + pp + s) = bb((k - 1) * nn + pp + r);
        }
    }

    // Forward: the rows handed on, then the border rows.
    for (Index k = 2; k <= nb; ++k) {
        for (Index s = 1; s <= pp; ++s) {
            double sum = 0.0;
            for (Index c = 1; c <= nn; ++c) sum = sum + C(k - 1, s, c) * z((k - 2) * nn + c);
            z((k - 1) * nn + s) = z((k - 1) * nn + s) - sum;
        }
    }
    for (Index l = 1; l <= qq; ++l) {
        double sum = 0.0;
        for (Index c = 1; c <= (nb - 1) * nn; ++c) sum = sum + B(l, c) * z(c);
        z((nb - 1) * nn + pp + l) = z((nb - 1) * nn + pp + l) - sum;
    }

    // Back substitution, last block first; zk(i) is entry i of block k.
    for (Index k = nb; k >= 1; --k) {
        const Index base = (k - 1) * nn;
        auto zk = [&z, base](Index i) -> double & { return z(base + i); };
        if (k < nb) {
            for (Index i = pp + 1; i <= nn; ++i) {
                double sum = 0.0;
                for (Index c = 1; c <= nn; ++c) sum = sum + C(k, i, c) * z(base + nn + c);
                zk(i) = zk(i) - sum;
            }
        }
        for (Index r = 2; r <= nn; ++r) {
            double sum = 0.0;
            for (Index c = 1; c < r; ++c) sum = sum + D(k, r, c) * zk(c);
            zk(r) = zk(r) - sum;
        }
        if (D(k, nn, nn) == 0.0) {
            *fail = 1;
            return;
        }
        zk(nn) = zk(nn) / D(k, nn, nn);
        for (Index r = nn - 1; r >= 1; --r) {
            if (D(k, r, r) == 0.0) {
                *fail = 1;
                return;
            }
            double sum = 0.0;
            for (Index c = r + 1; c <= nn; ++c) sum = sum + D(k, r, c) * zk(c);
            zk(r) = (zk(r) - sum) / D(k, r, r);
        }
    }

    for (Index k = 1; k <= nb; ++k) {
        for (Index s = 1; s <= nn; ++s) x[(k - 1) * nn + entry(colperm, nn, k, s) - 1] = z((k - 1) * nn + s);
    }
}
