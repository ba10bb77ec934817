// Householder reduction of a real symmetric matrix, given by its lower
// triangle, to a symmetric tridiagonal T = Q^T A Q, working from the last
// row upwards (f01agc without Q, f01ajc with Q formed explicitly).
//
// Method. At the step for row i the i elements left of the diagonal of the
// current reduced matrix sit in d[0 .. i-1]. They are scaled by the
// reciprocal of their largest magnitude (so every scaled element lies in
// [-1, 1] and the sum of squares h in [1, i]), the reflection vector u is
// formed in place with the sign of g chosen against the element next to the
// diagonal (u[i-1] = f - g never cancels), p = A_i u / h comes from the
// symmetric product, q = p - (u^T p / 2h) u, and the leading block is
// updated by the rank-2 kernel, A_i := A_i - u q^T - q u^T, on its lower
// triangle only. That is the definition of every element's operations;
// the passes of linalg/tridiag_loops.h run it with the update of one step
// and the product of the next in one sweep, and form Q a block of columns
// at a time, from the thread's scratch space (3n doubles for the
// reduction, n(n-1)/2 + n + 32 for Q). Without that space the plain loops
// run, with the same results.
//
// The two routines differ in when a step is skipped: f01agc skips only a
// row that is exactly zero, f01ajc a row whose largest element does not
// exceed the safe minimum, and f01ajc never reflects the last step (i = 1),
// so for a non-zero element their e[1] differ in sign.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "linalg/factor_common.h"
#include "linalg/tridiag_loops.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

// The reflection of one step, d[0 .. i-1] already scaled and h their sum
// of squares: on return d holds u, e[i] = T(i, i-1), and the result is
// u^T u / 2.
double form_reflection(Integer i, double h, double scale, double d[], double e[]) {
    const double f = d[i - 1];
    double g = std::sqrt(h);
    if (f >= 0.0) g = -g;
    e[i] = g * scale;
    h = h - f * g;
    d[i - 1] = f - g;
    return h;
}

// e[0 .. i-1] := q = A_i u / h - (u^T p / 2h) u, then A_i := A_i - u q^T -
// q u^T on the lower triangle of the leading i x i block of m. This is the
// definition of a step; the Reducer below runs it in fewer passes when it
// has its work space.
void update_block(Integer i, double h, const double d[], double e[], double m[], Integer tdm) {
    f06pcc(Zor_Lower, i, 1.0 / h, m, tdm, d, 1, 0.0, e, 1);
    double k = 0.0;
    for (Integer j = 0; j < i; ++j) k += e[j] * d[j];
    const double hh = k / (h + h);
    for (Integer j = 0; j < i; ++j) e[j] = e[j] - hh * d[j];
    f06prc(Zor_Lower, i, -1.0, d, 1, e, 1, m, tdm);
}

// The steps of the reduction with the rank-2 update of one step and the
// symmetric product of the next in one pass over the leading block. The
// update of a step is applied at once only to the block's last row (the
// next step's reflection is made from it); its other rows wait, and the
// next step's product updates each of them just before reading it. Every
// element gets the operations of update_block in their order: a row of the
// product reads only its own row, which is final by then, and the rows are
// visited in the plain loops' order. u and q of a waiting update are kept
// in u_ and q_ (the caller's d and e are overwritten meanwhile; q, which
// update_block leaves in e, is no part of the results, since every e[j] is
// written again later). Without work space every step is update_block.
class Reducer {
public:
    Reducer(Integer n, double m[], Integer tdm) : m_(m), tdm_(tdm), w_(3 * zor::linalg::count(n)) {
        if (w_.ok()) {
            u_ = w_.data();
            q_ = u_ + n;
            p_ = q_ + n;
        }
    }

    // The step of update_block(i, h, d, e, m, tdm), rows 0 .. i-2 of its
    // update left waiting.
    void step(Integer i, double h, const double d[], double e[]) {
        if (u_ == nullptr) {
            update_block(i, h, d, e, m_, tdm_);
            return;
        }
        const auto &loops = zor::linalg::tridiag_loops();
        for (Integer j = 0; j < i; ++j) p_[j] = 0.0;
        // The waiting rows are those of this block (the last step's rows
        // 0 .. i-1) or none.
        loops.update_product(i, m_, tdm_, waiting_ > 0 ? u_ : nullptr, q_, d, 1.0 / h, p_);
        waiting_ = 0;
        double k = 0.0;
        for (Integer j = 0; j < i; ++j) k += p_[j] * d[j];
        const double hh = k / (h + h);
        for (Integer j = 0; j < i; ++j) {
            q_[j] = p_[j] - hh * d[j];
            u_[j] = d[j];
        }
        loops.update_rows(i - 1, i, m_, tdm_, u_, q_);
        waiting_ = i - 1;
    }

    // Applies the waiting rows of the last update (before a row of the
    // block is read otherwise).
    void flush() {
        if (waiting_ > 0) zor::linalg::tridiag_loops().update_rows(0, waiting_, m_, tdm_, u_, q_);
        waiting_ = 0;
    }

private:
    double *m_;
    Integer tdm_;
    zor::Scratch<double> w_;
    double *u_ = nullptr, *q_ = nullptr, *p_ = nullptr;
    Integer waiting_ = 0;
};

// Q = P_(n-1) ... P_2 built up from the leading block outwards, u_i in
// column i above the diagonal and h_i in d[i]; the last row keeps T's
// diagonal meanwhile. This loop is the definition; d serves as work space.
void form_q_plain(Integer n, double d[], double z[], Integer tdz) {
    const zor::Matrix<double> Z(z, tdz);
    for (Integer i = 1; i < n; ++i) {
        Z(n - 1, i - 1) = Z(i - 1, i - 1);
        Z(i - 1, i - 1) = 1.0;
        const double h = d[i];
        if (h != 0.0) {
            const double *w = z + i;
            f06pac(Zor_Trans, i, i, 1.0 / h, z, tdz, w, tdz, 0.0, d, 1);
            f06pmc(i, i, -1.0, w, tdz, d, 1, z, tdz);
        }
        for (Integer k = 0; k < i; ++k) Z(k, i) = 0.0;
    }
}

// The formation of Q column block by column block: a column's new values
// depend only on itself and the reflections, so each block takes every
// step in order, with the operations form_q_plain gives its elements,
// while it stays in cache. The vectors u_i are packed first (a block
// zeroes column i after its step i, before the blocks on its right have
// used it), and the h_i copied (d is work space of form_q_plain only).
// False, with nothing changed, when the work space cannot be had.
bool form_q_blocked(Integer n, const double d[], double z[], Integer tdz) {
    const std::size_t nn = zor::linalg::count(n);
    zor::Scratch<double> w(nn * (nn - 1) / 2 + nn + zor::linalg::kQColumns);
    if (!w.ok()) return false;
    double *up = w.data();
    double *h = up + nn * (nn - 1) / 2;
    double *work = h + nn;
    const zor::Matrix<double> Z(z, tdz);
    // Columns 64 at a time, rows read along.
    for (Integer i0 = 1; i0 < n; i0 += 64) {
        const Integer i1 = std::min(n, i0 + 64);
        for (Integer k = 0; k < i1 - 1; ++k)
            for (Integer i = std::max(i0, k + 1); i < i1; ++i)
                up[static_cast<std::size_t>(i) * (i - 1) / 2 + k] = Z(k, i);
    }
    for (Integer i = 1; i < n; ++i) h[i] = d[i];
    const auto &loops = zor::linalg::tridiag_loops();
    const Integer width = zor::linalg::kQColumns;
    for (Integer c0 = 0; c0 < n; c0 += width)
        loops.form_q_columns(n, z, tdz, c0, std::min(n, c0 + width), up, h, work);
    return true;
}

}  // namespace

extern "C" ZOR_API void f01agc(Integer n, double a[], Integer tda, double d[], double e[],
                               double e2[]) {
    if (n < 1) return;
    const zor::Matrix<double> A(a, tda);
    // The last row goes to d; a copy of the diagonal takes its place and
    // moves up one row per step, so that a's diagonal is whole at the end.
    for (Integer j = 0; j < n; ++j) {
        d[j] = A(n - 1, j);
        A(n - 1, j) = A(j, j);
    }
    Reducer reducer(n, a, tda);
    for (Integer i = n - 1; i >= 0; --i) {
        if (i == 0) {
            reducer.flush();
            e2[0] = 0.0;
            e[0] = 0.0;
            break;
        }
        const double scale = std::fabs(d[f06jlc(i, d, 1) - 1]);
        if (!(scale > 0.0)) {
            reducer.flush();
            for (Integer j = 0; j < i; ++j) {
                d[j] = A(i - 1, j);
                A(i - 1, j) = A(i, j);
                A(i, j) = 0.0;
            }
            e2[i] = 0.0;
            e[i] = 0.0;
            continue;
        }
        // A scale below 2^-1024 (a subnormal row) has no finite reciprocal:
        // such a row is divided by its scale instead.
        const double rscale = 1.0 / scale;
        if (std::isfinite(rscale)) {
            f06edc(i, rscale, d, 1);
        } else {
            for (Integer j = 0; j < i; ++j) d[j] = d[j] / scale;
        }
        // e2 may be e: its square is written first and then replaced by e[i].
        double h = f06eac(i, d, 1, d, 1);
        e2[i] = h * scale * scale;
        h = form_reflection(i, h, scale, d, e);
        reducer.step(i, h, d, e);
        for (Integer j = 0; j < i; ++j) {
            const double f = d[j];
            d[j] = A(i - 1, j);
            A(i - 1, j) = A(i, j);
            A(i, j) = f * scale;
        }
    }
}

extern "C" ZOR_API void f01ajc(Integer n, const double a[], Integer tda, double d[], double e[],
                               double z[], Integer tdz) {
    if (n < 1) return;
    const double tol = x02amc();
    const zor::Matrix<double> Z(z, tdz);
    const zor::Matrix<const double> A(a, tda);
    // The lower triangle row by row (plain copies: the order of visiting
    // changes nothing).
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i <= j; ++i) Z(j, i) = A(j, i);
    for (Integer i = 0; i < n; ++i) d[i] = A(n - 1, i);
    Reducer reducer(n, z, tdz);
    for (Integer i = n - 1; i >= 1; --i) {
        double scale = 0.0;
        if (i > 1) scale = std::fabs(d[f06jlc(i, d, 1) - 1]);
        double h = 0.0;
        if (i == 1 || !(scale > tol)) {
            // No reflection: the element next to the diagonal is T(i, i-1)
            // with its own sign.
            reducer.flush();
            e[i] = d[i - 1];
            for (Integer j = 0; j < i; ++j) Z(j, i) = 0.0;
            for (Integer j = 0; j < i; ++j) {
                Z(i, j) = 0.0;
                d[j] = Z(i - 1, j);
            }
        } else {
            f06edc(i, 1.0 / scale, d, 1);
            h = form_reflection(i, f06eac(i, d, 1, d, 1), scale, d, e);
            // u is kept in column i above the diagonal for the accumulation.
            for (Integer j = 0; j < i; ++j) Z(j, i) = d[j];
            reducer.step(i, h, d, e);
            for (Integer j = 0; j < i; ++j) {
                d[j] = Z(i - 1, j);
                Z(i, j) = 0.0;
            }
        }
        d[i] = h;
    }
    reducer.flush();
    // Q = P_(n-1) ... P_2 built up from the leading block outwards; the last
    // row keeps T's diagonal meanwhile, since d holds the values of h.
    if (!form_q_blocked(n, d, z, tdz)) form_q_plain(n, d, z, tdz);
    for (Integer j = 0; j < n; ++j) {
        d[j] = Z(n - 1, j);
        Z(n - 1, j) = 0.0;
    }
    Z(n - 1, n - 1) = 1.0;
    e[0] = 0.0;
}
