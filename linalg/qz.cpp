// The real generalized eigenproblem A x = lambda B x by the QZ method:
// reduction of the pencil to Hessenberg-triangular form, the QZ iteration to
// quasi-triangular form, the eigenvalues as pairs (alfa, beta) with
// lambda = alfa / beta, and the eigenvectors.
//
// The reduction and the iteration number rows and columns from 1 (their
// views are made with zor::Matrix::from_one); the eigenvalue and
// eigenvector stages number them from 0. All stages work in place. The
// reduction and the iteration keep lists of column transformations in
// scratch space and apply them to bands of rows while those sit in cache
// (see VRotations, PassedRows, DeferredColumns); without the space
// they apply each transformation at once, with the same bits, so nothing
// can fail but the iteration's sweep budget.
//
// Reflections act on pairs or triples of elements, built from scaled
// components: for (x1, x2) with s = |x1| + |x2| > 0, u = x / s, r =
// +-||u|| signed like u1, g = -(u1 + r, u2) / r and w = g2 / g1, a pair
// (y1, y2) becomes t = y1 + w y2, y1 + t g1, y2 + t g2. It is applied even
// when x2 is already 0 (which flips the sign of the kept element's row or
// column); only s = 0 skips it.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/pinned_ops.h"
#include "frame/report.h"
#include "frame/simd.h"
#include "linalg/lsq_norms.h"
#include "linalg/qz_rows.h"
#include "zorvane/f02.h"
#include "zorvane/x02.h"

namespace {

// x * y and x + y where, of two NaN operands, x's is the one kept: the
// order the sweeps' column transformations have always had, pinned so that
// moving them to other loops keeps the NaNs' signs (the compiler picks the
// order of commutative operands per loop otherwise).
using zor::pinned::add_first;
using zor::pinned::mul_first;

// Two lanes of doubles (frame/simd.h), taken by mul_first and add_first too.
using Lanes2 = zor::VecOf<2>::type;

inline Lanes2 load2(const double *p) noexcept {
    Lanes2 v;
    zor::load(v, p);
    return v;
}
using zor::store;

struct Pair {
    double g1 = 0.0, g2 = 0.0, w = 0.0;
    bool formed = false;
    Pair(double x1, double x2) noexcept {
        const double s = std::fabs(x1) + std::fabs(x2);
        if (s == 0.0) return;
        const double u1 = x1 / s, u2 = x2 / s;
        double r = std::sqrt(u1 * u1 + u2 * u2);
        if (u1 < 0.0) r = -r;
        g1 = -(u1 + r) / r;
        g2 = -u2 / r;
        w = g2 / g1;
        formed = true;
    }
    void apply(double &y1, double &y2) const noexcept {
        const double t = y1 + w * y2;
        y1 = y1 + t * g1;
        y2 = y2 + t * g2;
    }
    // apply with the operand order pinned (the sweeps' column pairs).
    void apply_pinned(double &y1, double &y2) const noexcept {
        const double t = add_first(mul_first(y2, w), y1);
        y1 = add_first(mul_first(g1, t), y1);
        y2 = add_first(mul_first(t, g2), y2);
    }
    void right_pinned(zor::Matrix<double> m, Integer c1, Integer c2, Integer i0,
                      Integer i1) const noexcept {
        for (Integer i = i0; i <= i1; ++i) apply_pinned(m(i, c1), m(i, c2));
    }
    // Rows r1, r2 of m, columns j0..j1, two columns at a time.
    void left_pinned(zor::Matrix<double> m, Integer r1, Integer r2, Integer j0,
                     Integer j1) const noexcept {
        if (j1 < j0) return;
        double *x = m.ptr(r1, j0), *y = m.ptr(r2, j0);
        const std::ptrdiff_t cnt = j1 - j0 + 1, even = cnt - cnt % 2;
        const Lanes2 w2 = {w, w}, h1 = {g1, g1}, h2 = {g2, g2};
        for (std::ptrdiff_t j = 0; j < even; j += 2) {
            const Lanes2 y1 = load2(x + j), y2 = load2(y + j);
            const Lanes2 t = add_first(mul_first(y2, w2), y1);
            store(x + j, add_first(mul_first(h1, t), y1));
            store(y + j, add_first(mul_first(t, h2), y2));
        }
        for (std::ptrdiff_t j = even; j < cnt; ++j) apply_pinned(x[j], y[j]);
    }
    // The reduction to Hessenberg form pins two more orders: its row pairs
    // of B keep y1 first in y1's sum, its column pairs take w y2 first.
    void apply_row_b(double &y1, double &y2) const noexcept {
        const double t = add_first(mul_first(y2, w), y1);
        y1 = add_first(y1, mul_first(g1, t));
        y2 = add_first(mul_first(t, g2), y2);
    }
    void apply_column(double &y1, double &y2) const noexcept {
        const double t = add_first(mul_first(w, y2), y1);
        y1 = add_first(mul_first(g1, t), y1);
        y2 = add_first(mul_first(t, g2), y2);
    }
    void left_row_b(zor::Matrix<double> m, Integer r1, Integer r2, Integer j0,
                    Integer j1) const noexcept {
        if (j1 < j0) return;
        double *x = m.ptr(r1, j0), *y = m.ptr(r2, j0);
        const std::ptrdiff_t cnt = j1 - j0 + 1, even = cnt - cnt % 2;
        const Lanes2 w2 = {w, w}, h1 = {g1, g1}, h2 = {g2, g2};
        for (std::ptrdiff_t j = 0; j < even; j += 2) {
            const Lanes2 y1 = load2(x + j), y2 = load2(y + j);
            const Lanes2 t = add_first(mul_first(y2, w2), y1);
            store(x + j, add_first(y1, mul_first(h1, t)));
            store(y + j, add_first(mul_first(t, h2), y2));
        }
        for (std::ptrdiff_t j = even; j < cnt; ++j) apply_row_b(x[j], y[j]);
    }
    void right_column(zor::Matrix<double> m, Integer c1, Integer c2, Integer i0,
                      Integer i1) const noexcept {
        for (Integer i = i0; i <= i1; ++i) apply_column(m(i, c1), m(i, c2));
    }
    // Rows r1, r2 of m, columns j0..j1.
    void left(zor::Matrix<double> m, Integer r1, Integer r2, Integer j0,
              Integer j1) const noexcept {
        for (Integer j = j0; j <= j1; ++j) apply(m(r1, j), m(r2, j));
    }
    // Columns c1, c2 of m, rows i0..i1.
    void right(zor::Matrix<double> m, Integer c1, Integer c2, Integer i0,
               Integer i1) const noexcept {
        for (Integer i = i0; i <= i1; ++i) apply(m(i, c1), m(i, c2));
    }
};

struct Triple {
    double g1 = 0.0, g2 = 0.0, g3 = 0.0, w2 = 0.0, w3 = 0.0;
    bool formed = false;
    Triple(double x1, double x2, double x3) noexcept {
        const double s = std::fabs(x1) + std::fabs(x2) + std::fabs(x3);
        if (s == 0.0) return;
        const double u1 = x1 / s, u2 = x2 / s, u3 = x3 / s;
        double r = std::sqrt(u1 * u1 + u2 * u2 + u3 * u3);
        if (u1 < 0.0) r = -r;
        g1 = -(u1 + r) / r;
        g2 = -u2 / r;
        g3 = -u3 / r;
        w2 = g2 / g1;
        w3 = g3 / g1;
        formed = true;
    }
    void apply(double &y1, double &y2, double &y3) const noexcept {
        const double t = y1 + w2 * y2 + w3 * y3;
        y1 = y1 + t * g1;
        y2 = y2 + t * g2;
        y3 = y3 + t * g3;
    }
    // apply with the operand order pinned: the sweeps' column triples of
    // A and V take w y first, those of B y w.
    template <bool WeightFirst>
    void apply_pinned(double &y1, double &y2, double &y3) const noexcept {
        const double p2 = WeightFirst ? mul_first(w2, y2) : mul_first(y2, w2);
        const double p3 = WeightFirst ? mul_first(w3, y3) : mul_first(y3, w3);
        const double t = add_first(add_first(p2, y1), p3);
        y1 = add_first(mul_first(g1, t), y1);
        y2 = add_first(mul_first(g2, t), y2);
        y3 = add_first(mul_first(t, g3), y3);
    }
    template <bool WeightFirst>
    void right_pinned(zor::Matrix<double> m, Integer c1, Integer c2, Integer c3, Integer i0,
                      Integer i1) const noexcept {
        for (Integer i = i0; i <= i1; ++i) apply_pinned<WeightFirst>(m(i, c1), m(i, c2), m(i, c3));
    }
    // Rows r1, r2, r3 of m, columns j0..j1, two columns at a time.
    void left_pinned(zor::Matrix<double> m, Integer r1, Integer r2, Integer r3, Integer j0,
                     Integer j1) const noexcept {
        if (j1 < j0) return;
        double *x = m.ptr(r1, j0), *y = m.ptr(r2, j0), *z = m.ptr(r3, j0);
        const std::ptrdiff_t cnt = j1 - j0 + 1, even = cnt - cnt % 2;
        const Lanes2 v2 = {w2, w2}, v3 = {w3, w3}, h1 = {g1, g1}, h2 = {g2, g2}, h3 = {g3, g3};
        for (std::ptrdiff_t j = 0; j < even; j += 2) {
            const Lanes2 y1 = load2(x + j), y2 = load2(y + j), y3 = load2(z + j);
            const Lanes2 t = add_first(add_first(mul_first(y2, v2), y1), mul_first(y3, v3));
            store(x + j, add_first(mul_first(h1, t), y1));
            store(y + j, add_first(mul_first(h2, t), y2));
            store(z + j, add_first(mul_first(t, h3), y3));
        }
        for (std::ptrdiff_t j = even; j < cnt; ++j) apply_pinned<false>(x[j], y[j], z[j]);
    }
    void left(zor::Matrix<double> m, Integer r1, Integer r2, Integer r3, Integer j0,
              Integer j1) const noexcept {
        for (Integer j = j0; j <= j1; ++j) apply(m(r1, j), m(r2, j), m(r3, j));
    }
    void right(zor::Matrix<double> m, Integer c1, Integer c2, Integer c3, Integer i0,
               Integer i1) const noexcept {
        for (Integer i = i0; i <= i1; ++i) apply(m(i, c1), m(i, c2), m(i, c3));
    }
};

using zor::linalg::ColumnOp;
using zor::linalg::kOpPairColumn;
using zor::linalg::kOpPairSweep;
using zor::linalg::kOpTriple;

ColumnOp op_of(const Pair &p, Integer c, Integer kind) noexcept {
    return ColumnOp{c, kind, p.w, 0.0, p.g1, p.g2, 0.0};
}
ColumnOp op_of(const Triple &t, Integer c) noexcept {
    return ColumnOp{c, kOpTriple, t.w2, t.w3, t.g1, t.g2, t.g3};
}

// One row of a column transformation (linalg/qz_rows.h gives the
// operations); y is the row's element in column op.c.
template <bool WeightFirst>
inline void apply_op_triple(const ColumnOp &op, double *y) noexcept {
    double &y3 = y[0], &y2 = y[1], &y1 = y[2];
    const double p2 = WeightFirst ? mul_first(op.w, y2) : mul_first(y2, op.w);
    const double p3 = WeightFirst ? mul_first(op.w3, y3) : mul_first(y3, op.w3);
    const double t = add_first(add_first(p2, y1), p3);
    y1 = add_first(mul_first(op.g1, t), y1);
    y2 = add_first(mul_first(op.g2, t), y2);
    y3 = add_first(mul_first(t, op.g3), y3);
}
template <bool WeightFirst>
inline void apply_op_pair(const ColumnOp &op, double *y) noexcept {
    double &y2 = y[0], &y1 = y[1];
    const double t = WeightFirst ? add_first(mul_first(op.w, y2), y1)
                                 : add_first(mul_first(y2, op.w), y1);
    y1 = add_first(mul_first(op.g1, t), y1);
    y2 = add_first(mul_first(t, op.g2), y2);
}
inline void apply_op(const ColumnOp &op, double *y, bool weight_first) noexcept {
    if (op.kind == kOpTriple) {
        if (weight_first)
            apply_op_triple<true>(op, y);
        else
            apply_op_triple<false>(op, y);
    } else if (op.kind == kOpPairColumn) {
        apply_op_pair<true>(op, y);
    } else {
        apply_op_pair<false>(op, y);
    }
}

// One column transformation on rows r0..r1 of m, a row at a time.
inline void rows_of_op(zor::Matrix<double> m, const ColumnOp &op, Integer r0, Integer r1,
                       bool weight_first) noexcept {
    const std::ptrdiff_t td = m.td();
    double *y = m.ptr(r0, op.c);
    if (op.kind == kOpTriple) {
        if (weight_first)
            for (Integer i = r0; i <= r1; ++i, y += td) apply_op_triple<true>(op, y);
        else
            for (Integer i = r0; i <= r1; ++i, y += td) apply_op_triple<false>(op, y);
    } else if (op.kind == kOpPairColumn) {
        for (Integer i = r0; i <= r1; ++i, y += td) apply_op_pair<true>(op, y);
    } else {
        for (Integer i = r0; i <= r1; ++i, y += td) apply_op_pair<false>(op, y);
    }
}

// Lists of column transformations applied to bands of rows: through the
// level's band steps (the rows side by side in vector lanes) when the
// space for a band's columns is there and the band is more than a row or
// two, else a row at a time, eight rows interleaved. Either way each
// element takes each transformation in list order.
class Bands {
public:
    explicit Bands(Integer n) noexcept
        : steps_(zor::kQzRowSteps.in_use()),
          buf_(n > 0 ? (static_cast<std::size_t>(n) + 3) * static_cast<std::size_t>(steps_.rows_per_pass)
                     : 0) {}

    // ops[0..count) to every row i0..i1 of m.
    void apply(zor::Matrix<double> m, Integer i0, Integer i1, const ColumnOp *ops,
               std::size_t count, bool weight_first) noexcept {
        if (count == 0 || i1 < i0) return;
        if (buf_.size() > 0 && i1 - i0 + 1 >= steps_.rows_per_pass / 2 && count >= 4) {
            Integer c0 = ops[0].c, c1 = ops[0].c;
            for (std::size_t s = 0; s < count; ++s) {
                const Integer top = ops[s].c + (ops[s].kind == kOpTriple ? 2 : 1);
                if (ops[s].c < c0) c0 = ops[s].c;
                if (top > c1) c1 = top;
            }
            const zor::linalg::ColumnOpArgs args{m.ptr(i0, c0), m.td(), i1 - i0 + 1, c0, c1,
                                                 ops, count, weight_first, buf_.data()};
            steps_.apply(args);
            return;
        }
        for (Integer r0 = i0; r0 <= i1; r0 += kRows) {
            const Integer r1 = i1 - r0 < kRows ? i1 : r0 + kRows - 1;
            for (std::size_t s = 0; s < count; ++s) rows_of_op(m, ops[s], r0, r1, weight_first);
        }
    }

private:
    static constexpr Integer kRows = 8;
    const zor::linalg::QzRowSteps &steps_;
    zor::Scratch<double> buf_;
};

// The column transformations of one QZ sweep for the rows the bulge has
// passed: row i takes no more row transformations in the sweep once the
// bulge has left it, so the column transformations made after that wait
// and are applied when the sweep ends, a band of rows at a time through the
// sweep's list. Same operations, same order for every element.
class PassedRows {
public:
    PassedRows(zor::Matrix<double> a, zor::Matrix<double> b, Integer n, Bands &bands) noexcept
        : a_(a), b_(b), bands_(bands), log_(n > 0 ? 2 * static_cast<std::size_t>(n) : 0) {}
    bool on() const noexcept { return log_.size() > 0; }

    // The rows from..k of the transformation at bulge position k wait.
    void triple(const Triple &t, Integer k, Integer from) noexcept {
        from_ = from;
        log_[count_++] = op_of(t, k);
    }
    void pair(const Pair &p, Integer k, Integer from) noexcept {
        from_ = from;
        log_[count_++] = op_of(p, k, kOpPairSweep);
    }
    // The end of the sweep: every waiting row brought up to date. Row i
    // takes the transformations at positions k >= i, which come in
    // increasing k: in a band, those with k inside it row by row, then the
    // rest on the whole band.
    void flush() noexcept {
        if (count_ == 0) return;
        const Integer top = log_[count_ - 1].c;
        std::size_t begin = 0;
        for (Integer r0 = from_; r0 <= top; r0 += kBand) {
            const Integer r1 = top - r0 < kBand ? top : r0 + kBand - 1;
            while (begin < count_ && log_[begin].c < r0) ++begin;
            std::size_t mid = begin;
            for (; mid < count_ && log_[mid].c < r1; ++mid) {
                const ColumnOp &op = log_[mid];
                for (Integer i = r0; i <= op.c; ++i) {
                    apply_op(op, a_.ptr(i, op.c), true);
                    apply_op(op, b_.ptr(i, op.c), false);
                }
            }
            bands_.apply(a_, r0, r1, log_.data() + mid, count_ - mid, true);
            bands_.apply(b_, r0, r1, log_.data() + mid, count_ - mid, false);
        }
        count_ = 0;
    }

private:
    static constexpr Integer kBand = 32;
    zor::Matrix<double> a_, b_;
    Bands &bands_;
    zor::Scratch<ColumnOp> log_;
    std::size_t count_ = 0;
    Integer from_ = 1;
};

// The column transformations of the QZ sweeps, kept for the rows that
// nothing reads while the window of the iteration stays where it is: all
// of V, and the rows of A and B above the window. Each such row changes
// by itself under them, so they are applied later, a band of rows at a
// time through the whole list while those rows sit in cache, each element
// taking the same operations in the same order as when applied at once.
// Without the list (no space) every transformation is applied at once.
class DeferredColumns {
public:
    DeferredColumns(zor::Matrix<double> a, zor::Matrix<double> b, zor::Matrix<double> v,
                    Integer n, Bands &bands) noexcept
        : a_(a), b_(b), v_(v), n_(n), bands_(bands), log_(n > 0 ? kCapacity : 0) {}
    bool on() const noexcept { return log_.size() > 0; }

    // The window's top row becomes `window`.
    void move_window(Integer window) noexcept {
        if (window != window_) flush();
        window_ = window;
    }

    // A triple on columns (c + 2, c + 1, c) or a pair on (c + 1, c); the
    // rows of A and B before row `window` take it too.
    void triple(const Triple &t, Integer c, Integer window) noexcept {
        add(window);
        log_[count_++] = op_of(t, c);
    }
    void pair(const Pair &p, Integer c, Integer window) noexcept {
        add(window);
        log_[count_++] = op_of(p, c, kOpPairSweep);
    }

    void flush() noexcept {
        if (count_ == 0) return;
        bands_.apply(v_, 1, n_, log_.data(), count_, true);
        bands_.apply(a_, 1, window_ - 1, log_.data(), count_, true);
        bands_.apply(b_, 1, window_ - 1, log_.data(), count_, false);
        count_ = 0;
    }

private:
    static constexpr std::size_t kCapacity = 4096;

    void add(Integer window) noexcept {
        move_window(window);
        if (count_ == kCapacity) flush();
    }

    zor::Matrix<double> a_, b_, v_;
    Integer n_;
    Bands &bands_;
    zor::Scratch<ColumnOp> log_;
    std::size_t count_ = 0;
    Integer window_ = 1;
};

// The column rotations of the reduction to Hessenberg form for V, kept in
// a list and applied to bands of V's rows (linalg/qz_rows.h) while they sit
// in cache: each row of V changes by itself under them and nothing reads V
// before the reduction ends. Same operations, same order for every element.
class VRotations {
public:
    VRotations(zor::Matrix<double> v, Integer n) noexcept
        : v_(v), n_(n), bands_(n), log_(n > 0 ? kCapacity : 0) {}
    bool on() const noexcept { return log_.size() > 0; }

    // A rotation of columns (c + 1, c).
    void add(const Pair &p, Integer c) noexcept {
        if (count_ == kCapacity) flush();
        log_[count_++] = op_of(p, c, kOpPairColumn);
    }
    void flush() noexcept {
        bands_.apply(v_, 1, n_, log_.data(), count_, true);
        count_ = 0;
    }

private:
    static constexpr std::size_t kCapacity = 8192;
    zor::Matrix<double> v_;
    Integer n_;
    Bands bands_;
    zor::Scratch<ColumnOp> log_;
    std::size_t count_ = 0;
};

// Columns j0..j1 of X (rows l..n) times the reflection I - u u^T / rho, u
// in rows l..n of column l of U: for each column, t = the sum of X(i, j)
// U(i, l) from i = l down the column, t = -t / rho, then X(i, j) + U(i, l) t
// down the column. The columns are independent, so they are taken a block
// at a time and row by row (the sums of a block side by side), each sum
// and each element formed with the same operations in the same order.
void reflect_columns(zor::Matrix<double> X, zor::Matrix<double> U, Integer l, Integer n,
                     double rho, Integer j0, Integer j1) noexcept {
    constexpr Integer kBlock = 64;
    double t[kBlock];
    for (Integer c0 = j0; c0 <= j1; c0 += kBlock) {
        const Integer w = j1 - c0 + 1 < kBlock ? j1 - c0 + 1 : kBlock;
        const Integer w2 = w - w % 2;
        for (Integer c = 0; c < w; ++c) t[c] = 0.0;
        for (Integer i = l; i <= n; ++i) {
            const double *x = X.ptr(i, c0);
            const double u = U(i, l);
            const Lanes2 u2 = {u, u};
            for (Integer c = 0; c < w2; c += 2)
                store(t + c, add_first(load2(t + c), mul_first(load2(x + c), u2)));
            for (Integer c = w2; c < w; ++c) t[c] = add_first(t[c], mul_first(x[c], u));
        }
        for (Integer c = 0; c < w; ++c) t[c] = -t[c] / rho;
        for (Integer i = l; i <= n; ++i) {
            double *x = X.ptr(i, c0);
            const double u = U(i, l);
            const Lanes2 u2 = {u, u};
            for (Integer c = 0; c < w2; c += 2)
                store(x + c, add_first(mul_first(u2, load2(t + c)), load2(x + c)));
            for (Integer c = w2; c < w; ++c) x[c] = add_first(mul_first(u, t[c]), x[c]);
        }
    }
}

// (t1, t2) = (tr, ti) / (dr, di), scaled by the larger part of the divisor.
void complex_divide(double tr, double ti, double dr, double di, double *t1, double *t2) noexcept {
    if (std::fabs(di) > std::fabs(dr)) {
        const double rr = dr / di, d = dr * rr + di;
        *t1 = (tr * rr + ti) / d;
        *t2 = (ti * rr - tr) / d;
    } else {
        const double rr = di / dr, d = dr + di * rr;
        *t1 = (tr + ti * rr) / d;
        *t2 = (ti - tr * rr) / d;
    }
}

// alfa and beta of a 1 x 1 block: the sign of B's diagonal goes into alfa.
inline void real_value(double akk, double bkk, Complex *alfa, double *beta) noexcept {
    *alfa = Complex{bkk < 0.0 ? -akk : akk, 0.0};
    *beta = std::fabs(bkk);
}

}  // namespace

extern "C" ZOR_API void f02bjw(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               Zor_Boolean wantv, double v[], Integer tdv) {
    const auto A = zor::Matrix<double>::from_one(a, tda);
    const auto B = zor::Matrix<double>::from_one(b, tdb);
    const auto V = zor::Matrix<double>::from_one(v, tdv);
    const bool wv = wantv != FALSE;
    if (wv)
        for (Integer i = 1; i <= n; ++i)
            for (Integer j = 1; j <= n; ++j) V(i, j) = i == j ? 1.0 : 0.0;
    if (n == 1) return;

    // B to upper triangular form by Householder reflections from the left.
    for (Integer l = 1; l <= n - 1; ++l) {
        double s = 0.0;
        for (Integer i = l + 1; i <= n; ++i) s += std::fabs(B(i, l));
        if (s == 0.0) continue;
        s += std::fabs(B(l, l));
        double r = 0.0;
        for (Integer i = l; i <= n; ++i) {
            B(i, l) = B(i, l) / s;
            r += B(i, l) * B(i, l);
        }
        r = std::sqrt(r);
        if (B(l, l) < 0.0) r = -r;
        B(l, l) = B(l, l) + r;
        const double rho = r * B(l, l);
        reflect_columns(B, B, l, n, rho, l + 1, n);
        reflect_columns(A, B, l, n, rho, 1, n);
        B(l, l) = -(s * r);
        for (Integer i = l + 1; i <= n; ++i) B(i, l) = 0.0;
    }
    if (n == 2) return;

    // A to upper Hessenberg form, column by column, bottom to top; the fill
    // each left reflection makes below B's diagonal is removed at once from
    // the right.
    // V takes only the column rotations, each row of it by itself: they are
    // kept in a list and applied to bands of V's rows when it is full and at
    // the end (each rotation at once without the space for it). A and B take
    // each rotation at once: their rows are read by the next row rotations.
    VRotations vlist(V, wv ? n : 0);
    for (Integer k = 1; k <= n - 2; ++k) {
        for (Integer l = n - 1; l >= k + 1; --l) {
            const Pair left(A(l, k), A(l + 1, k));
            if (!left.formed) continue;
            left.left_pinned(A, l, l + 1, k, n);
            A(l + 1, k) = 0.0;
            left.left_row_b(B, l, l + 1, l, n);
            const Pair right(B(l + 1, l + 1), B(l + 1, l));
            if (!right.formed) continue;
            right.right_column(B, l + 1, l, 1, l + 1);
            B(l + 1, l) = 0.0;
            right.right_column(A, l + 1, l, 1, n);
            if (!wv) continue;
            if (vlist.on())
                vlist.add(right, l);
            else
                right.right_column(V, l + 1, l, 1, n);
        }
    }
    vlist.flush();
}

extern "C" ZOR_API void f02bjx(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               double tol, Zor_Boolean wantv, double v[], Integer tdv,
                               Integer iter[], Integer *ierr) {
    const auto A = zor::Matrix<double>::from_one(a, tda);
    const auto B = zor::Matrix<double>::from_one(b, tdb);
    const auto V = zor::Matrix<double>::from_one(v, tdv);
    const bool wv = wantv != FALSE;

    // 1. Set-up: norms, thresholds, budget.
    *ierr = 0;
    double norm_a = 0.0, norm_b = 0.0;
    for (Integer i = 1; i <= n; ++i) {
        iter[i - 1] = 0;
        double ani = i > 1 ? std::fabs(A(i, i - 1)) : 0.0, bni = 0.0;
        for (Integer j = i; j <= n; ++j) {
            ani += std::fabs(A(i, j));
            bni += std::fabs(B(i, j));
        }
        if (ani > norm_a) norm_a = ani;
        if (bni > norm_b) norm_b = bni;
    }
    if (norm_a == 0.0) norm_a = 1.0;
    if (norm_b == 0.0) norm_b = 1.0;
    const double ep = tol > 0.0 ? tol : x02ajc();
    const double tol_a = ep * norm_a, tol_b = ep * norm_b;
    long budget = 30L * n;
    Integer first_row = 1;  // first row of column transformations
    Integer last_col = n;   // last column of row transformations
    Integer en = n, na = 0, l = 1, ld = 1;
    bool single = false;
    double sh = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a11 = 0.0, a21 = 0.0;
    double b22 = 0.0, b33 = 0.0, b44 = 0.0, x33 = 0.0, x34 = 0.0, x43 = 0.0, x44 = 0.0,
           y34 = 0.0;
    // With vectors the column transformations of the sweeps reach every row
    // of V and the rows of A and B above the window: those are kept and
    // applied together (see DeferredColumns) when the space is there.
    Bands bands(n);
    DeferredColumns later(A, B, V, wv ? n : 0, bands);
    const bool deferred = wv && later.on();
    // The rows the bulge has passed take the sweep's column transformations
    // at its end (see PassedRows).
    PassedRows passed(A, B, n, bands);
    const bool waits = passed.on();

new_bottom:  // 2.
    if (en <= 2) goto end;
    if (!wv) last_col = en;
    na = en - 1;

sweep_start:  // 3, 4.
    single = false;
    for (l = en; l >= 2; --l)
        if (std::fabs(A(l, l - 1)) <= tol_a) goto negligible;
    l = 1;
    goto window_top;

negligible:  // 5.
    A(l, l - 1) = 0.0;
    if (l >= na) {
        en = l - 1;
        goto new_bottom;
    }

window_top:  // 6.
    ld = l;
    // Rows above the old window may join the new one: what is kept for
    // them is applied first.
    if (deferred) later.move_window(ld);

top_test:  // 7, 8.
    {
        const double b11 = B(l, l);
        if (std::fabs(b11) <= tol_b) {
            // An infinite eigenvalue at the top: remove A(l+1, l) instead.
            B(l, l) = 0.0;
            const Pair p(A(l, l), A(l + 1, l));
            if (p.formed) {
                p.left_pinned(A, l, l + 1, l, last_col);
                p.left_pinned(B, l, l + 1, l, last_col);
            }
            if (l != 1) A(l, l - 1) = -A(l, l - 1);
            l = l + 1;
            goto negligible;
        }
        a11 = A(l, l) / b11;
        a21 = A(l + 1, l) / b11;
    }
    if (single) goto single_start;

    // 9. Budget.
    if (budget <= 0) {
        *ierr = en;
        goto end;
    }
    // 10. The exceptional shift, on the eleventh sweep of a bottom row.
    if (iter[en - 1] == 10) {
        a1 = 0.0;
        a2 = 1.0;
        a3 = 1.1605;
        goto sweep;
    }
    // 11. Shifts from the trailing 2 x 2 pencil, decided without division.
    b22 = B(l + 1, l + 1);
    if (std::fabs(b22) < tol_b) b22 = tol_b;
    b33 = B(na, na);
    if (std::fabs(b33) < tol_b) b33 = tol_b;
    b44 = B(en, en);
    if (std::fabs(b44) < tol_b) b44 = tol_b;
    x33 = A(na, na);
    x34 = A(na, en);
    x43 = A(en, na);
    x44 = A(en, en);
    y34 = B(na, en);
    {
        const double t = 0.5 * ((y34 * x43 - b44 * x33) - b33 * x44);
        double r = t * t + (x43 * x34 - x44 * x33) * b44 * b33;
        if (r < 0.0) goto double_shift;
        single = true;
        r = std::sqrt(r);
        sh = -t + r;
        const double s = -t - r;
        if (std::fabs(s - b33 * x44) < std::fabs(sh - b33 * x44)) sh = s;
        sh = sh / b33 / b44;
        // Two consecutive small sub-diagonal elements start a shorter sweep.
        for (Integer m = en - 2; m >= ld + 1; --m) {
            double tm = A(m, m);
            if (std::fabs(B(m, m)) > tol_b) tm = tm - sh * B(m, m);
            if (std::fabs(A(m, m - 1)) <= std::fabs(tm / A(m + 1, m)) * tol_a) {
                l = m;
                goto top_test;
            }
        }
        goto single_start;
    }

double_shift:  // 12.
    {
        const double a12 = A(l, l + 1) / b22, a22 = A(l + 1, l + 1) / b22,
                     b12 = B(l, l + 1) / b22;
        const double a33 = x33 / b33, a34 = x34 / b44, a43 = x43 / b33, a44 = x44 / b44,
                     b34 = y34 / b44;
        a1 = (((a44 - a11) * (a33 - a11) - a43 * a34) + b34 * a43 * a11) / a21 + a12 - b12 * a11;
        a2 = ((((a22 - a11) - b12 * a21) - (a33 - a11)) - (a44 - a11)) + b34 * a43;
        a3 = A(l + 2, l + 1) / b22;
        goto sweep;
    }

single_start:  // 13.
    a1 = a11 - sh;
    a2 = a21;
    if (l != ld) A(l, l - 1) = -A(l, l - 1);

sweep:  // 14.
    ++iter[en - 1];
    --budget;
    if (!wv) first_row = ld;
    for (Integer k = l; k <= na; ++k) {
        const Integer k1 = k + 1, k2 = k + 2, km1 = k - 1 > l ? k - 1 : l;
        const Integer reach = k1 + (single ? 1 : 2);
        const Integer last = en < reach ? en : reach;
        if (!single && k < na) {
            if (k > l) {
                a1 = A(k, km1);
                a2 = A(k1, km1);
                a3 = A(k2, km1);
            }
            const Triple lt(a1, a2, a3);
            if (!lt.formed) continue;
            lt.left_pinned(A, k, k1, k2, km1, last_col);
            lt.left_pinned(B, k, k1, k2, km1, last_col);
            if (k > l) {
                A(k1, km1) = 0.0;
                A(k2, km1) = 0.0;
            }
            const Triple rt(B(k2, k2), B(k2, k1), B(k2, k));
            if (rt.formed) {
                const Integer from = deferred ? ld : first_row;
                const Integer now = waits && k + 1 > from ? k + 1 : from;
                rt.right_pinned<true>(A, k2, k1, k, now, last);
                rt.right_pinned<false>(B, k2, k1, k, now, last);
                if (now > from) passed.triple(rt, k, from);
                if (deferred) later.triple(rt, k, ld);
                B(k2, k) = 0.0;
                B(k2, k1) = 0.0;
                if (wv && !deferred) rt.right_pinned<true>(V, k2, k1, k, 1, n);
            }
        } else {
            if (k > l) {
                a1 = A(k, km1);
                a2 = A(k1, km1);
            }
            const Pair lp(a1, a2);
            if (!lp.formed) {  // the sweep is abandoned, still counted
                passed.flush();
                goto sweep_start;
            }
            lp.left_pinned(A, k, k1, km1, last_col);
            lp.left_pinned(B, k, k1, km1, last_col);
            if (k > l) A(k1, km1) = 0.0;
        }
        const Pair rp(B(k1, k1), B(k1, k));
        if (!rp.formed) continue;
        const Integer from = deferred ? ld : first_row;
        const Integer now = waits && k + 1 > from ? k + 1 : from;
        rp.right_pinned(A, k1, k, now, last);
        rp.right_pinned(B, k1, k, now, last);
        if (now > from) passed.pair(rp, k, from);
        if (deferred) later.pair(rp, k, ld);
        B(k1, k) = 0.0;
        if (wv && !deferred) rp.right_pinned(V, k1, k, 1, n);
    }
    passed.flush();
    goto sweep_start;  // 15.

end:  // 16. tolB travels to the next stages in the corner B(n, 1).
    later.flush();
    if (n > 1) B(n, 1) = tol_b;
}

extern "C" ZOR_API void f02bjy(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               Complex alfa[], double beta[], Zor_Boolean wantv, double v[],
                               Integer tdv) {
    const zor::Matrix<double> A(a, tda), B(b, tdb), V(v, tdv);
    const bool wv = wantv != FALSE;
    const double tol_b = B(n - 1, 0);
    Integer k = n - 1;
    while (k >= 0) {
        if (k == 0 || A(k, k - 1) == 0.0) {
            real_value(A(k, k), B(k, k), &alfa[k], &beta[k]);
            --k;
            continue;
        }
        const Integer p = k - 1, q = k;
        double an = 0.0, bn = 0.0, e = 0.0, c = 0.0, d = 0.0, a1 = 0.0, a2 = 0.0;
        double a11 = 0.0, a12 = 0.0, a21 = 0.0, a22 = 0.0, b11 = 0.0, b12 = 0.0, b22 = 0.0;
        if (std::fabs(B(p, p)) <= tol_b) {
            a1 = A(p, p);
            a2 = A(q, p);
            goto step_q;
        }
        if (std::fabs(B(q, q)) <= tol_b) {
            a1 = A(q, q);
            a2 = A(q, p);
            bn = 0.0;
            goto step_z;
        }
        {  // E: the eigenvalues of the scaled block.
            an = std::fabs(A(p, p)) + std::fabs(A(p, q)) + std::fabs(A(q, p)) + std::fabs(A(q, q));
            bn = std::fabs(B(p, p)) + std::fabs(B(p, q)) + std::fabs(B(q, q));
            a11 = A(p, p) / an;
            a12 = A(p, q) / an;
            a21 = A(q, p) / an;
            a22 = A(q, q) / an;
            b11 = B(p, p) / bn;
            b12 = B(p, q) / bn;
            b22 = B(q, q) / bn;
            e = a11 / b11;
            const double ei = a22 / b22;
            const double s = a21 / (b11 * b22);
            double t = (a22 - e * b22) / b22;
            if (std::fabs(e) > std::fabs(ei)) {
                e = ei;
                t = (a11 - e * b11) / b11;
            }
            c = 0.5 * (t - s * b12);
            d = c * c + s * (a12 - e * b12);
            if (d < 0.0) goto step_k;
            e = e + c + std::sqrt(d);
            if (c < 0.0) e = e - 2.0 * std::sqrt(d);
            const double a11p = a11 - e * b11, a12p = a12 - e * b12, a22p = a22 - e * b22;
            if (std::fabs(a11p) + std::fabs(a12p) < std::fabs(a21) + std::fabs(a22p)) {
                a1 = a22p;
                a2 = a21;
            } else {
                a1 = a12p;
                a2 = a11p;
            }
        }
    step_z: {
        const Pair z(a1, a2);
        z.right(A, q, p, 0, q);
        z.right(B, q, p, 0, q);
        if (wv) z.right(V, q, p, 0, n - 1);
        if (bn == 0.0) goto step_f;
        if (an < std::fabs(e) * bn) {
            a1 = A(p, p);
            a2 = A(q, p);
        } else {
            a1 = B(p, p);
            a2 = B(q, p);
        }
    }
    step_q: {
        const Pair qq(a1, a2);
        if (!qq.formed) goto step_f;
        qq.left(A, p, q, p, n - 1);
        qq.left(B, p, q, p, n - 1);
    }
    step_f:
        A(q, p) = 0.0;
        B(q, p) = 0.0;
        real_value(A(p, p), B(p, p), &alfa[p], &beta[p]);
        real_value(A(q, q), B(q, q), &alfa[q], &beta[q]);
        k -= 2;
        continue;

    step_k: {  // A complex pair; A and B stay as they are.
        e = e + c;
        const double ei = std::sqrt(-d);
        const double a11r = a11 - e * b11, a11i = ei * b11;
        const double a12r = a12 - e * b12, a12i = ei * b12;
        const double a22r = a22 - e * b22, a22i = ei * b22;
        double a1i, a2i;
        if (std::fabs(a11r) + std::fabs(a11i) + std::fabs(a12r) + std::fabs(a12i) <
            std::fabs(a21) + std::fabs(a22r) + std::fabs(a22i)) {
            a1 = a22r;
            a1i = a22i;
            a2 = -a21;
            a2i = 0.0;
        } else {
            a1 = a12r;
            a1i = a12i;
            a2 = -a11r;
            a2i = -a11i;
        }
        double cz = std::sqrt(a1 * a1 + a1i * a1i), szr, szi;
        if (cz == 0.0) {
            szr = 1.0;
            szi = 0.0;
        } else {
            szr = (a1 * a2 + a1i * a2i) / cz;
            szi = (a1 * a2i - a1i * a2) / cz;
            const double r = std::sqrt(cz * cz + szr * szr + szi * szi);
            cz = cz / r;
            szr = szr / r;
            szi = szi / r;
        }
        if (an < (std::fabs(e) + ei) * bn) {
            a1 = cz * a11 + szr * a12;
            a1i = szi * a12;
            a2 = cz * a21 + szr * a22;
            a2i = szi * a22;
        } else {
            a1 = cz * b11 + szr * b12;
            a1i = szi * b12;
            a2 = szr * b22;
            a2i = szi * b22;
        }
        double cq = std::sqrt(a1 * a1 + a1i * a1i), sqr, sqi;
        if (cq == 0.0) {
            sqr = 1.0;
            sqi = 0.0;
        } else {
            sqr = (a1 * a2 + a1i * a2i) / cq;
            sqi = (a1 * a2i - a1i * a2) / cq;
            const double r = std::sqrt(cq * cq + sqr * sqr + sqi * sqi);
            cq = cq / r;
            sqr = sqr / r;
            sqi = sqi / r;
        }
        const double ssr = sqr * szr + sqi * szi, ssi = sqr * szi - sqi * szr;
        for (int member = 0; member < 2; ++member) {
            double tr, ti, dr, di;
            if (member == 0) {
                tr = cq * cz * a11 + cq * szr * a12 + sqr * cz * a21 + ssr * a22;
                ti = cq * szi * a12 - sqi * cz * a21 + ssi * a22;
                dr = cq * cz * b11 + cq * szr * b12 + ssr * b22;
                di = cq * szi * b12 + ssi * b22;
            } else {
                tr = ssr * a11 - sqr * cz * a12 - cq * szr * a21 + cq * cz * a22;
                ti = -ssi * a11 - sqi * cz * a12 + cq * szi * a21;
                dr = ssr * b11 - sqr * cz * b12 + cq * cz * b22;
                di = -ssi * b11 - sqi * cz * b12;
            }
            const double t = ti * dr - tr * di;
            const Integer target = t >= 0.0 ? p : q;
            const double r = std::sqrt(dr * dr + di * di);
            beta[target] = bn * r;
            alfa[target] = Complex{an * (tr * dr + ti * di) / r, an * t / r};
        }
        k -= 2;
    }
    }
    if (n > 1) B(n - 1, 0) = tol_b;
}

extern "C" ZOR_API void f02bjz(Integer n, const double a[], Integer tda, double b[], Integer tdb,
                               const Complex alfa[], const double beta[], double v[],
                               Integer tdv) {
    const zor::Matrix<const double> A(a, tda);
    const zor::Matrix<double> B(b, tdb), V(v, tdv);
    const double tol_b = B(n - 1, 0);

    // V1: the eigenvectors of the reduced pair, into B's upper triangle.
    for (Integer k = n - 1; k >= 0; --k) {
        bool pending = false;  // the lower row of a 2 x 2 block of A is seen
        double zz = 0.0, z1 = 0.0, r = 0.0, s = 0.0;
        if (alfa[k].im == 0.0) {
            const double alm = alfa[k].re, betm = beta[k];
            B(k, k) = 1.0;
            Integer m = k;
            for (Integer i = k - 1; i >= 0; --i) {
                const double w = betm * A(i, i) - alm * B(i, i);
                double ri = 0.0;
                for (Integer j = m; j <= k; ++j) ri += (betm * A(i, j) - alm * B(i, j)) * B(j, k);
                if (i > 0 && !pending && betm * A(i, i - 1) != 0.0) {
                    zz = w;
                    s = ri;
                    pending = true;
                    continue;
                }
                m = i;
                if (!pending) {
                    B(i, k) = -ri / (w != 0.0 ? w : tol_b);
                    continue;
                }
                const double x = betm * A(i, i + 1) - alm * B(i, i + 1);
                const double y = betm * A(i + 1, i);
                const double g = w * zz - x * y;
                const double t = (x * s - zz * ri) / g;
                B(i, k) = t;
                B(i + 1, k) = std::fabs(x) > std::fabs(zz) ? (-ri - w * t) / x : (-s - y * t) / zz;
                pending = false;
            }
            continue;
        }
        // A complex pair at p = k-1, k: the vector of lambda[p], real parts
        // in column p, imaginary parts in column k.
        const Integer p = k - 1;
        const double almr = alfa[p].re, almi = alfa[p].im, betm = beta[p];
        {
            const double y = betm * A(k, p);
            B(p, p) = -almi * B(k, k) / y;
            B(p, k) = (almr * B(k, k) - betm * A(k, k)) / y;
            B(k, p) = 0.0;
            B(k, k) = 1.0;
        }
        Integer m = p;
        for (Integer i = p - 1; i >= 0; --i) {
            const double w = betm * A(i, i) - almr * B(i, i);
            const double w1 = -almi * B(i, i);
            double ra = 0.0, sa = 0.0;
            for (Integer j = m; j <= k; ++j) {
                const double x = betm * A(i, j) - almr * B(i, j);
                const double x1 = -almi * B(i, j);
                ra = ra + x * B(j, p) - x1 * B(j, k);
                sa = sa + x * B(j, k) + x1 * B(j, p);
            }
            if (i > 0 && !pending && betm * A(i, i - 1) != 0.0) {
                zz = w;
                z1 = w1;
                r = ra;
                s = sa;
                pending = true;
                continue;
            }
            double t1, t2;
            if (!pending) {
                // A zero divisor (A and B both singular at i) is replaced by
                // tolB, as in the real case and the 2 x 2 case below.
                complex_divide(-ra, -sa, w == 0.0 && w1 == 0.0 ? tol_b : w, w1, &t1, &t2);
            } else {
                const double x = betm * A(i, i + 1) - almr * B(i, i + 1);
                const double x1 = -almi * B(i, i + 1);
                const double y = betm * A(i + 1, i);
                const double tr = y * ra - w * r + w1 * s;
                const double ti = y * sa - w * s - w1 * r;
                double dr = w * zz - w1 * z1 - x * y;
                const double di = w * z1 + w1 * zz - x1 * y;
                if (dr == 0.0 && di == 0.0) dr = tol_b;
                complex_divide(tr, ti, dr, di, &t1, &t2);
                B(i + 1, p) = t1;
                B(i + 1, k) = t2;
                pending = false;
                if (std::fabs(y) > std::fabs(w) + std::fabs(w1)) {
                    t1 = (-r - zz * B(i + 1, p) + z1 * B(i + 1, k)) / y;
                    t2 = (-s - zz * B(i + 1, k) - z1 * B(i + 1, p)) / y;
                } else {
                    complex_divide(-ra - x * B(i + 1, p) + x1 * B(i + 1, k),
                                   -sa - x * B(i + 1, k) - x1 * B(i + 1, p), w, w1, &t1, &t2);
                }
            }
            B(i, p) = t1;
            B(i, k) = t2;
            m = i;
        }
        --k;  // position p is settled with k
    }

    // V2: back to the given pencil's coordinates, in place, last column first.
    for (Integer j = n - 1; j >= 0; --j)
        for (Integer i = 0; i < n; ++i) {
            double t = 0.0;
            for (Integer l = 0; l <= j; ++l) t += V(i, l) * B(l, j);
            V(i, j) = t;
        }

    // V3: unit length; a complex vector turned so that its first component
    // of largest modulus is real and positive. Column norms are formed with a
    // stride, in the arithmetic of f04jgw.
    for (Integer j = 0; j < n;) {
        if (alfa[j].im == 0.0) {
            const double nrm = zor::linalg::strided_norm(n, V.ptr(0, j), tdv);
            for (Integer i = 0; i < n; ++i) V(i, j) = V(i, j) / nrm;
            ++j;
            continue;
        }
        Integer l = 0;
        double big = -1.0;
        for (Integer m = 0; m < n; ++m) {
            const double mod = zor::cx::abs(Complex{V(m, j), V(m, j + 1)});
            if (mod > big) {
                big = mod;
                l = m;
            }
        }
        const Complex c{V(l, j), -V(l, j + 1)};
        const double nr = zor::linalg::strided_norm(n, V.ptr(0, j), tdv);
        const double ni = zor::linalg::strided_norm(n, V.ptr(0, j + 1), tdv);
        const double nrm = zor::cx::abs(Complex{nr, ni});
        const double den = zor::cx::abs(c) * nrm;
        for (Integer m = 0; m < n; ++m) {
            const double vr = V(m, j), vi = V(m, j + 1);
            V(m, j) = (vr * c.re - vi * c.im) / den;
            V(m, j + 1) = (vr * c.im + vi * c.re) / den;
        }
        j += 2;
    }
}

namespace {

// The steps form products of two elements of A and B (betm A(i, j) and
// alm B(i, j) in the vectors, the first column of the double step), which
// overflow or underflow for a pencil whose elements lie near the ends of
// the range; the iteration then never deflates, or the vectors come out
// not finite. A matrix whose largest element lies outside [2^-256, 2^256]
// is brought to a largest element in [1/2, 1) by a power of 2, which is
// exact; the tolerances are relative, the eigenvectors do not change, and
// alfa and beta are scaled back. Inside that range nothing is scaled.
constexpr int kSafeExponent = 256;

// The exponent e by which the n x n matrix x is divided (2^e), 0 when it
// needs no scaling (or holds no finite non-zero largest element).
int range_exponent(Integer n, const double x[], Integer td) noexcept {
    const zor::Matrix<const double> X(x, td);
    double big = 0.0;
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) big = std::fmax(big, std::fabs(X(i, j)));
    if (!(big > 0.0) || !std::isfinite(big)) return 0;
    int e = 0;
    std::frexp(big, &e);
    return (e < -kSafeExponent || e > kSafeExponent) ? e : 0;
}

// x := 2^e x, every element of the n x n matrix.
void scale_matrix(Integer n, double x[], Integer td, int e) noexcept {
    if (e == 0) return;
    const zor::Matrix<double> X(x, td);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) X(i, j) = std::ldexp(X(i, j), e);
}

}  // namespace

extern "C" ZOR_API void f02bjc(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               double tol, Complex alfa[], double beta[], Zor_Boolean wantv,
                               double v[], Integer tdv, Integer iter[], ZorError *fail) {
    static const char name[] = "f02bjc";
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (tda < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    if (tdb < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "n", n, "tdb", "n");
    if (wantv != FALSE && tdv < n)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdv", tdv, "n", n, "tdv", "n");

    const int ea = range_exponent(n, a, tda), eb = range_exponent(n, b, tdb);
    scale_matrix(n, a, tda, -ea);
    scale_matrix(n, b, tdb, -eb);
    f02bjw(n, a, tda, b, tdb, wantv, v, tdv);
    Integer ierr = 0;
    f02bjx(n, a, tda, b, tdb, tol, wantv, v, tdv, iter, &ierr);
    const bool failed = ierr != 0;
    if (failed) {
        if (fail != nullptr) fail->errnum = ierr;
        zor::report(fail, name, ZE_ITERATIONS_QZ, ierr);
    }
    f02bjy(n, a, tda, b, tdb, alfa, beta, wantv, v, tdv);
    const bool vectors = !failed && wantv != FALSE;
    if (vectors) f02bjz(n, a, tda, b, tdb, alfa, beta, v, tdv);
    // Back to the pencil as given: the reduced A, the reduced B (with tolB
    // in its corner) unless the vector stage has put its work there, and
    // the eigenvalue pairs.
    scale_matrix(n, a, tda, ea);
    if (!vectors) scale_matrix(n, b, tdb, eb);
    for (Integer k = 0; k < n && (ea != 0 || eb != 0); ++k) {
        alfa[k].re = std::ldexp(alfa[k].re, ea);
        alfa[k].im = std::ldexp(alfa[k].im, ea);
        beta[k] = std::ldexp(beta[k], eb);
    }
    if (!failed && fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
