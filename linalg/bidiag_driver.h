// The bidiagonal QR iteration with its checks, scaling, sign changes and
// sort, for real and for complex vector matrices. The iteration runs on the
// real diagonal d and super-diagonal e alone; the rotations, sign changes
// and exchanges it makes are applied to up to three matrices b, y and z of
// doubles (f02syc) or of Complex elements (f02uyc, where each real rotation
// acts on the real and the imaginary parts alike). Both routines are this
// one template, so they make the same steps on the same data.
//
// Method: the matrix is scaled so that its largest element is 1. The
// leading block 1 .. k is worked on from the bottom: a negligible d_k is
// removed with its super-diagonal element (right rotations up column k),
// a negligible d_l inside the block is cut off by left rotations along row
// l, and a negligible e_l splits the block; the block below the split then
// takes one sweep shifted by the eigenvalue of the trailing 2 x 2 block of
// B B^T nearer d_k^2. A block of order 1 has converged. Only the sweeps
// count against the budget of 50 n. The rotations of each step are
// collected in the workspace and applied to each vector matrix in one
// pass. At the end the values are made non-negative and sorted.
#pragma once

#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "kernels/matrix_utils.h"
#include "linalg/bidiag_steps.h"
#include "zorvane/f06.h"

namespace zor::linalg {

// The larger of two magnitudes; a NaN in a is passed over, so that a NaN
// neighbour never makes an element look negligible.
inline double larger(double a, double b) noexcept { return a > b ? a : b; }

// A rotation sequence, a negation and the interchanges, for either kind of
// vector matrix.
inline void rotate(Integer side, Integer pivot, Integer direct, Integer m, Integer n, Integer k1,
                   Integer k2, const double c[], const double s[], double a[], Integer td) noexcept {
    f06qxc(side, pivot, direct, m, n, k1, k2, c, s, a, td);
}
inline void rotate(Integer side, Integer pivot, Integer direct, Integer m, Integer n, Integer k1,
                   Integer k2, const double c[], const double s[], Complex a[], Integer td) noexcept {
    f06vxc(side, pivot, direct, m, n, k1, k2, c, s, a, td);
}
inline void negate(Integer n, double x[], Integer inc) noexcept { f06fgc(n, x, inc); }
inline void negate(Integer n, Complex x[], Integer inc) noexcept { f06hgc(n, x, inc); }
inline void permute(Integer side, Integer trans, Integer n, const double perm[], Integer m,
                    double a[], Integer td) noexcept {
    f06qkc(side, trans, n, perm, m, a, td);
}
inline void permute(Integer side, Integer trans, Integer n, const double perm[], Integer m,
                    Complex a[], Integer td) noexcept {
    permute_complex_matrix(side, trans, n, perm, m, a, td);
}

// Multiplies d (n) and e (n-1) by v.
inline void scale_both(Integer n, double v, double d[], double e[]) noexcept {
    f06edc(n, v, d, 1);
    f06edc(n - 1, v, e, 1);
}

// Multiplies d (n) and e (n-1) by 2^p; exact unless a value leaves the
// range of doubles.
inline void scale_both_pow2(Integer n, int p, double d[], double e[]) noexcept {
    for (Integer i = 0; i < n; ++i) d[i] = std::ldexp(d[i], p);
    for (Integer i = 0; i + 1 < n; ++i) e[i] = std::ldexp(e[i], p);
}


// How many steps' rotations are held back before the vector matrices take
// them (n/16 of them, at least kFewestQueued and at most kQueuedSteps: a
// longer queue pays at large orders, a shorter one at small), and the
// blocks they take them in: a block of kBlockBytes bytes of each row of b
// and z (left side), of kBlockRows rows of y (right side).
constexpr std::size_t kQueuedSteps = 64;
constexpr std::size_t kFewestQueued = 16;
constexpr std::size_t kBlockBytes = 256;
constexpr Integer kBlockRows = 16;

// The rotations of one step of the iteration: left ones (cl, sl) for b and
// y, right ones (cr, sr) for z, as the step functions store them.
struct RotationStep {
    double *cl, *sl, *cr, *sr;
    Integer pivot, direct, k, k1, k2;
    bool to_left, to_right;
};

// The rotations of up to `slots` (at most kQueuedSteps) steps, held until
// the queue is full or flushed, then applied to b, y and z a block at a
// time: each block takes every held step in the order the steps were made
// before the next block is touched. A rotation from the left changes each
// column by itself and one from the right each row by itself, so every
// element meets the same operations in the same order as when each step is
// applied to the whole matrix at once; only the visiting of the columns
// (rows) changes, and a block stays in cache over the steps. Without z, y
// takes each step at once over all its rows, which measured faster there;
// beside z it is held too.
template <class T>
class RotationQueue {
public:
    // work holds slots x rotations doubles; a slot's left arrays come first
    // (left_len doubles), then the right ones.
    RotationQueue(double *work, std::size_t rotations, std::size_t slots, std::size_t left_len,
                  Integer ncolb, T *b, Integer tdb, Integer nrowy, T *y, Integer tdy, Integer ncolz,
                  T *z, Integer tdz) noexcept
        : ncolb_(ncolb), tdb_(tdb), nrowy_(nrowy), tdy_(tdy), ncolz_(ncolz), tdz_(tdz), b_(b),
          y_(y), z_(z), count_(0), slots_(slots) {
        for (std::size_t i = 0; i < slots && i < kQueuedSteps; ++i) {
            double *const base = work + i * rotations;
            RotationStep &st = steps_[i];
            st.cl = base;
            st.sl = base + left_len / 2;
            st.cr = base + left_len;
            st.sr = st.cr + (rotations - left_len) / 2;
        }
    }

    // The slot the next step stores its rotations in.
    RotationStep &next() noexcept { return steps_[count_]; }

    // Holds the step stored in next(); applies the queue when it is full.
    void push(Integer pivot, Integer direct, Integer k, Integer k1, Integer k2, bool to_left,
              bool to_right) noexcept {
        RotationStep &st = steps_[count_];
        st.pivot = pivot;
        st.direct = direct;
        st.k = k;
        st.k1 = k1;
        st.k2 = k2;
        st.to_left = to_left;
        st.to_right = to_right;
        if (to_left && nrowy_ > 0 && ncolz_ == 0)
            rotate(Zor_RightSide, pivot, direct, nrowy_, k, k1, k2, st.cl, st.sl, y_, tdy_);
        if (++count_ == slots_) flush();
    }

    // Applies every held step to b, y and z.
    void flush() noexcept {
        if (count_ == 0) return;
        from_left(ncolb_, b_, tdb_, false);
        if (nrowy_ > 0 && ncolz_ > 0)
            for (Integer i0 = 0; i0 < nrowy_; i0 += kBlockRows) {
                const Integer r = nrowy_ - i0 < kBlockRows ? nrowy_ - i0 : kBlockRows;
                T *const yb = y_ + static_cast<std::ptrdiff_t>(i0) * tdy_;
                for (std::size_t i = 0; i < count_; ++i) {
                    const RotationStep &st = steps_[i];
                    if (st.to_left)
                        rotate(Zor_RightSide, st.pivot, st.direct, r, st.k, st.k1, st.k2, st.cl,
                               st.sl, yb, tdy_);
                }
            }
        from_left(ncolz_, z_, tdz_, true);
        count_ = 0;
    }

private:
    // The held left (right_set false: b) or right (true: z) rotations from
    // the left on the ncol columns of m, a block of columns at a time.
    void from_left(Integer ncol, T *m, Integer td, bool right_set) noexcept {
        constexpr Integer width = static_cast<Integer>(kBlockBytes / sizeof(T));
        for (Integer j0 = 0; j0 < ncol; j0 += width) {
            const Integer w = ncol - j0 < width ? ncol - j0 : width;
            for (std::size_t i = 0; i < count_; ++i) {
                const RotationStep &st = steps_[i];
                if (right_set ? st.to_right : st.to_left)
                    rotate(Zor_LeftSide, st.pivot, st.direct, st.k, w, st.k1, st.k2,
                           right_set ? st.cr : st.cl, right_set ? st.sr : st.sl, m + j0, td);
            }
        }
    }

    Integer ncolb_, tdb_, nrowy_, tdy_, ncolz_, tdz_;
    T *b_, *y_, *z_;
    std::size_t count_, slots_;
    RotationStep steps_[kQueuedSteps];
};

// The whole of f02syc (T = double) or f02uyc (T = Complex), reporting
// under name: b (n x ncolb) becomes Q^T b, y (nrowy x n) y Q, z
// (n x ncolz) P^T z.
template <class T>
void bidiag_svd(const char *name, Integer n, double d[], double e[], Integer ncolb, T b[],
                Integer tdb, Integer nrowy, T y[], Integer tdy, Integer ncolz, T z[], Integer tdz,
                Integer *iter, Integer *failinfo, ZorError *fail) noexcept {
    if (n < 0) {
        report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (ncolb < 0) {
        report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (ncolb > 0 && tdb < ncolb) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (nrowy < 0) {
        report(fail, name, ZE_INT_ARG_LT, "nrowy", "0", "nrowy", nrowy);
        return;
    }
    if (nrowy > 0 && tdy < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "n", n, "tdy", "n");
        return;
    }
    if (ncolz < 0) {
        report(fail, name, ZE_INT_ARG_LT, "ncolz", "0", "ncolz", ncolz);
        return;
    }
    if (ncolz > 0 && tdz < ncolz) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdz", tdz, "ncolz", ncolz, "tdz", "ncolz");
        return;
    }
    if (n == 0) {
        report_success(fail, name);
        return;
    }

    const bool use_b = ncolb > 0, use_y = nrowy > 0, use_z = ncolz > 0;
    const bool left = use_b || use_y;
    const std::size_t len = static_cast<std::size_t>(n) - 1;  // rotations per array
    const std::size_t rotations = (left ? 2 * len : 0) + (use_z ? 2 * len : 0);
    // Room for the rotations of several steps, so that the vector matrices
    // take them together (see RotationQueue).
    std::size_t slots = static_cast<std::size_t>(n) / 16;
    if (slots < kFewestQueued) slots = kFewestQueued;
    if (slots > kQueuedSteps) slots = kQueuedSteps;
    if (rotations == 0) slots = 1;
    std::size_t wlen = 0;
    if (!size_product(rotations, slots, &wlen)) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    if (wlen < static_cast<std::size_t>(n)) wlen = n;
    // The workspace comes first, so that a failure leaves d and e as given.
    Buffer<double> work(wlen);
    if (!work.ok()) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    RotationQueue<T> queue(work.data(), rotations, slots, left ? 2 * len : 0, ncolb, b, tdb, nrowy, y,
                           tdy, ncolz, z, tdz);

    // A NaN or infinite element leaves the values undefined: reported as
    // not converging, as if the budget had run out, before anything is
    // changed.
    for (Integer i = 0; i < n; ++i) {
        if (std::isfinite(d[i]) && (i + 1 == n || std::isfinite(e[i]))) continue;
        *iter = static_cast<Integer>(50LL * n + 1);
        *failinfo = n;
        report(fail, name, ZE_QR_NOT_CONV, *iter);
        return;
    }

    // Scale so that the largest element is 1. Where the reciprocal of the
    // largest element overflows (all elements subnormal) a power of two
    // scales instead, exactly, bringing the largest into [1/2, 1).
    double emax = 0.0;
    for (Integer i = 0; i < n; ++i) emax = larger(std::fabs(d[i]), emax);
    for (Integer i = 0; i + 1 < n; ++i) emax = larger(std::fabs(e[i]), emax);
    const double recip = emax > 0.0 ? 1.0 / emax : 0.0;
    const bool by_pow2 = emax > 0.0 && !std::isfinite(recip);
    const int p = by_pow2 ? std::ilogb(emax) + 1 : 0;
    if (by_pow2)
        scale_both_pow2(n, -p, d, e);
    else if (emax > 0.0)
        scale_both(n, recip, d, e);

    const long long budget = 50LL * n;
    long long sweeps_plus_one = 1;
    Integer k = n;
    while (k > 1 && sweeps_plus_one <= budget) {
        const BidiagSplit split = bidiag_split_test(k, d, e);
        Integer l = split.l;
        if (split.diagonal && l == k) {
            RotationStep &step = queue.next();
            bidiag_zero_last_column(k, d, e, use_z, step.cr, step.sr);
            queue.push(Zor_BottomPivot, Zor_Backward, k, 1, k, false, use_z);
        } else if (split.diagonal) {
            RotationStep &step = queue.next();
            bidiag_zero_row(l, k, d, e, left, step.cl, step.sl);
            queue.push(Zor_TopPivot, Zor_Forward, k, l, k, left, false);
        }
        if (l + 1 >= k) {
            --k;
            continue;
        }
        double c, s;
        bidiag_shift(d[l], e[l], d[k - 2], d[k - 1], e[k - 2], &c, &s);
        RotationStep &step = queue.next();
        bidiag_qr_sweep(l + 1, k, d, e, c, s, left, step.cl, step.sl, use_z, step.cr, step.sr);
        queue.push(Zor_VariablePivot, Zor_Forward, k, l + 1, k, left, use_z);
        ++sweeps_plus_one;
    }
    queue.flush();
    *iter = static_cast<Integer>(sweeps_plus_one);

    if (by_pow2)
        scale_both_pow2(n, p, d, e);
    else if (emax > 0.0)
        scale_both(n, emax, d, e);

    // Signs of the converged values (-0.0 stays as it is).
    for (Integer i = k; i <= n; ++i) {
        if (d[i - 1] < 0.0) {
            d[i - 1] = -d[i - 1];
            if (use_b) negate(ncolb, b + static_cast<std::ptrdiff_t>(i - 1) * tdb, 1);
            if (use_y) negate(nrowy, y + (i - 1), tdy);
        }
    }
    // Selection sort of positions k .. n, descending; the first of equal
    // largest values is taken. The record holds each 1-based position plus
    // 0.25, which the interchanges truncate.
    double *const perm = work.data();
    for (Integer i = 1; i < k; ++i) perm[i - 1] = i + 0.25;
    for (Integer i = k; i <= n; ++i) {
        Integer best = i;
        for (Integer j = i + 1; j <= n; ++j)
            if (d[j - 1] > d[best - 1]) best = j;
        perm[i - 1] = best + 0.25;
        if (best != i) {
            const double t = d[i - 1];
            d[i - 1] = d[best - 1];
            d[best - 1] = t;
        }
    }
    if (use_b) permute(Zor_LeftSide, Zor_Trans, n, perm, ncolb, b, tdb);
    if (use_y) permute(Zor_RightSide, Zor_NoTrans, n, perm, nrowy, y, tdy);
    if (use_z) permute(Zor_LeftSide, Zor_Trans, n, perm, ncolz, z, tdz);

    if (k == 1) {
        report_success(fail, name);
        return;
    }
    *failinfo = k;
    report(fail, name, ZE_QR_NOT_CONV, *iter);
}

}  // namespace zor::linalg
