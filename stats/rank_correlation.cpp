// Rank correlation (g02brc): Kendall's tau and Spearman's coefficient of
// every pair of chosen variables, corrected for ties, and the comparison of
// two doubles the ranking uses (compare, exported).
//
// Each chosen variable is ranked once (m01dsc, then m01zac for the index
// vector that walks it in sorted order); a run of t equal values gets the
// average of its 0-based ranks, and the variable keeps two tie sums:
//   T = nobs (nobs - 1)/2 - sum over runs of t (t - 1)/2  (untied pairs),
//   U = (nobs^3 - nobs)/2 - sum over runs of (t^3 - t)/2  (six times the
//       sum of squared deviations of the ranks from their mean).
// For ranks a and b of two variables, with S the sum over observation pairs
// i < j whose two rank differences are both non-zero of the sign of their
// product (counted in nobs log nobs: the pairs less the tied ones less
// twice the discordant ones, which a merge sort of b in the order of a
// counts), and D the sum of (a_i - b_i)^2:
//   tau-b    = S / sqrt(T_a T_b),
//   Spearman = ((U_a + U_b) - 6 D) / 2 / sqrt(U_a U_b),
// the latter being the product-moment correlation of the average ranks
// (the two ranks have the same mean, so D = Saa + Sbb - 2 Sab).
//
// Comparisons with NaN are all false, so a ranking of data with a NaN is no
// ranking at all: a variable with a NaN among its chosen values is not
// ranked, its sums are NaN, and its coefficients with the others are NaN.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/g02.h"
#include "zorvane/m01.h"

extern "C" ZOR_API Integer compare(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a);
    const double y = *static_cast<const double *>(b);
    if (x < y) return -1;
    if (x == y) return 0;
    return 1;
}

namespace zor::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sums of squares of rank differences reach 4 nobs^3 (in quarters,
// below 2^89 for the largest nobs the ranking takes, 2^29 - 1): they are
// kept in 128-bit integers.
__extension__ typedef __int128 Wide;

// Counts the positive elements of a selection vector of len entries; a
// negative element is reported (ZE_INT_ARRAY_1 naming it) and gives -1.
std::int64_t count_selected(const Integer sel[], Integer len, const char *what, const char *range,
                            ZorError *fail, const char *name) {
    std::int64_t count = 0;
    for (Integer i = 0; i < len; ++i) {
        if (sel[i] < 0) {
            zor::report(fail, name, ZE_INT_ARRAY_1, sel[i], what, i, what, range, Integer{0});
            return -1;
        }
        if (sel[i] > 0) ++count;
    }
    return count;
}

// Gives the nobs values in sorted order (index[q]: the position of the
// value of rank q) their ranks, a run of ties its average rank, written to
// rank at each value's position; returns the tie sums T and U, exactly.
void tie_ranks(const double value[], const std::uint32_t index[], std::int64_t nobs, double rank[],
               std::int64_t *t_sum, Wide *u_sum) {
    std::int64_t t_pairs = nobs * (nobs - 1) / 2;
    Wide squares = static_cast<Wide>(nobs + 1) * t_pairs;
    std::int64_t q = 0;
    while (q < nobs - 1) {
        if (value[index[q + 1]] == value[index[q]]) {
            std::int64_t last = q + 1;
            while (last < nobs - 1 && !(value[index[last + 1]] > value[index[last]])) ++last;
            const std::int64_t t = last - q + 1;
            // The average of q .. last, formed exactly.
            const double average = t % 2 == 0 ? static_cast<double>(q + t / 2) - 0.5
                                               : static_cast<double>(q + (t - 1) / 2);
            for (std::int64_t r = q; r <= last; ++r) rank[index[r]] = average;
            t_pairs -= t * (t - 1) / 2;
            squares -= static_cast<Wide>(t + 1) * (t * (t - 1) / 2);
            q = last + 1;
        } else {
            rank[index[q]] = static_cast<double>(q);
            ++q;
        }
    }
    if (q == nobs - 1) rank[index[q]] = static_cast<double>(nobs - 1);
    *t_sum = t_pairs;
    *u_sum = squares;
}

// The pairs i < j whose values are equal, over the runs of equal values
// of v (v sorted, or grouped so that equal values are adjacent), and over
// the runs where w is equal as well.
std::int64_t tied_pairs(const double v[], std::int64_t count) {
    std::int64_t pairs = 0, run = 1;
    for (std::int64_t q = 1; q < count; ++q) {
        if (v[q] == v[q - 1]) {
            ++run;
        } else {
            pairs += run * (run - 1) / 2;
            run = 1;
        }
    }
    return pairs + run * (run - 1) / 2;
}

// Sorts y[0 .. count) ascending by merging runs of doubling length (stable,
// tmp of count doubles beside it) and returns the number of pairs i < j
// with y[i] > y[j] in the order given: each element taken from the right
// half passes over the elements of the left half still waiting, all
// greater than it.
std::int64_t merge_inversions(double y[], double tmp[], std::int64_t count) {
    std::int64_t swaps = 0;
    double *from = y, *to = tmp;
    for (std::int64_t width = 1; width < count; width *= 2) {
        for (std::int64_t lo = 0; lo < count; lo += 2 * width) {
            const std::int64_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
            std::int64_t i = lo, j = mid, o = lo;
            while (i < mid && j < hi) {
                if (from[j] < from[i]) {
                    swaps += mid - i;
                    to[o++] = from[j++];
                } else {
                    to[o++] = from[i++];
                }
            }
            while (i < mid) to[o++] = from[i++];
            while (j < hi) to[o++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != y) std::copy(from, from + count, y);
    return swaps;
}

// Kendall's S for the ranks a and b of nobs observations: the sum over
// pairs i < j untied in both of sign(a_i - a_j) sign(b_i - b_j), counted
// as pairs - ties of a - ties of b + joint ties - 2 discordant pairs.
// order (nobs entries) is sorted by (a, b); the discordant pairs are the
// inversions of b in that order (pairs tied in a stand in b's order and
// count none), found by a merge sort of y, b in that order, with tmp; the
// ties of b are the runs of the sorted y. Every count is exact.
std::int64_t kendall_s(const double a[], const double b[], std::int64_t nobs, std::uint32_t order[], double y[],
                       double tmp[]) {
    for (std::int64_t q = 0; q < nobs; ++q) order[q] = static_cast<std::uint32_t>(q);
    std::sort(order, order + nobs, [&](std::uint32_t i, std::uint32_t j) {
        return a[i] < a[j] || (a[i] == a[j] && b[i] < b[j]);
    });
    std::int64_t tied_a = 0, tied_ab = 0, run_a = 1, run_ab = 1;
    for (std::int64_t q = 1; q < nobs; ++q) {
        const std::uint32_t i = order[q - 1], j = order[q];
        if (a[i] == a[j]) {
            ++run_a;
            if (b[i] == b[j]) {
                ++run_ab;
            } else {
                tied_ab += run_ab * (run_ab - 1) / 2;
                run_ab = 1;
            }
        } else {
            tied_a += run_a * (run_a - 1) / 2;
            tied_ab += run_ab * (run_ab - 1) / 2;
            run_a = run_ab = 1;
        }
    }
    tied_a += run_a * (run_a - 1) / 2;
    tied_ab += run_ab * (run_ab - 1) / 2;
    for (std::int64_t q = 0; q < nobs; ++q) y[q] = b[order[q]];
    const std::int64_t discordant = merge_inversions(y, tmp, nobs);
    const std::int64_t tied_b = tied_pairs(y, nobs);
    return nobs * (nobs - 1) / 2 - tied_a - tied_b + tied_ab - 2 * discordant;
}

}  // namespace
}  // namespace zor::stats

extern "C" ZOR_API void g02brc(Integer n, Integer m, const double x[], Integer tdx, const Integer svar[],
                               const Integer sobs[], double corr[], Integer tdc, ZorError *fail) {
    using namespace zor::stats;
    static const char *const name = "g02brc";
    zor::clear_code(fail);
    if (n < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "2", "n", n);
        return;
    }
    if (m < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "2", "m", m);
        return;
    }
    if (tdx < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdx", tdx, "m", m, "tdx", "m");
        return;
    }
    if (tdc < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", tdc, "m", m, "tdc", "m");
        return;
    }

    const auto un = static_cast<std::size_t>(n);
    const auto um = static_cast<std::size_t>(m);
    // The index vector, the values of one variable, the rank rows (m rows of
    // n), the tie sums T and U per variable: taken in this order.
    zor::Scratch<std::uint32_t> index(un);
    if (!index.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    // (The values take 2n doubles: after the ranking the Kendall counts
    // use the index vector and the two halves.)
    zor::Scratch<double> value(2 * un);
    if (!value.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    std::size_t rank_count;
    zor::Scratch<double> ranks;
    if (zor::size_product(um, un, &rank_count)) ranks.take(rank_count);
    if (!ranks.ok() || ranks.data() == nullptr) return zor::report(fail, name, ZE_ALLOC_FAIL);
    // T is below 2^57 and U below 2^86; a T of -1 marks a variable with a
    // NaN.
    zor::Scratch<std::int64_t> t_sum(um);
    if (!t_sum.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Scratch<Wide> u_sum(um);
    if (!u_sum.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);

    std::int64_t nobs = n;
    if (sobs != nullptr) {
        nobs = count_selected(sobs, n, "sobs", "sobs[i] >=", fail, name);
        if (nobs < 0) return;
        if (nobs < 2) return zor::report(fail, name, ZE_SOBS_LOW);
    }
    std::int64_t p = m;
    if (svar != nullptr) {
        p = count_selected(svar, m, "svar", "svar[i] >=", fail, name);
        if (p < 0) return;
        if (p == 0) return zor::report(fail, name, ZE_SVAR_LOW);
        if (p == 1) {
            corr[0] = 1.0;
            return zor::report_success(fail, name);
        }
    }

    const zor::Matrix<const double> X(x, tdx);
    const zor::Matrix<double> R(ranks.data(), n);
    std::int64_t k = 0;
    for (Integer j = 0; j < m; ++j) {
        if (svar != nullptr && svar[j] <= 0) continue;
        std::int64_t used = 0;
        bool has_nan = false;
        for (Integer i = 0; i < n; ++i) {
            if (sobs != nullptr && sobs[i] <= 0) continue;
            value[used] = X(i, j);
            has_nan = has_nan || std::isnan(value[used]);
            ++used;
        }
        if (has_nan) {
            t_sum[k] = -1;
            u_sum[k] = 0;
        } else {
            ZorError inner = zor::quiet_record();
            const auto count = static_cast<std::uint32_t>(nobs);
            m01dsc(value.data(), count, static_cast<Integer>(sizeof(double)), compare, Zor_SortAscending,
                   index.data(), &inner);
            if (inner.code == ZE_NOERROR) m01zac(index.data(), count, &inner);
            if (inner.code != ZE_NOERROR) return zor::report(fail, name, ZE_INTERNAL_ERROR);
            tie_ranks(value.data(), index.data(), nobs, R.row(k), &t_sum[k], &u_sum[k]);
        }
        ++k;
    }

    const zor::Matrix<double> C(corr, tdc);
    for (k = 0; k < p; ++k) C(k, k) = 1.0;
    for (k = 0; k < p; ++k) {
        for (std::int64_t l = k + 1; l < p; ++l) {
            if (t_sum[k] < 0 || t_sum[l] < 0) {
                C(l, k) = kNaN;
                C(k, l) = kNaN;
                continue;
            }
            const double *a = R.row(k);
            const double *b = R.row(l);
            const std::int64_t s = kendall_s(a, b, nobs, index.data(), value.data(), value.data() + un);
            // D in quarters: the ranks are halves of integers below 2^30,
            // their doubled differences integers whose squares stay below
            // 2^60, summed exactly.
            Wide d4 = 0;
            for (std::int64_t i = 0; i < nobs; ++i) {
                const auto diff2 = static_cast<std::int64_t>(2.0 * (a[i] - b[i]));
                d4 += diff2 * diff2;
            }
            const double tt = static_cast<double>(t_sum[k]) * static_cast<double>(t_sum[l]);
            const double uu = static_cast<double>(u_sum[k]) * static_cast<double>(u_sum[l]);
            // ((U_k + U_l) - 6 D) / 2 = (4 (U_k + U_l) - 6 D4) / 8, rounded
            // once.
            const Wide spearman8 = 4 * (u_sum[k] + u_sum[l]) - 6 * d4;
            C(l, k) = tt > 0.0 ? static_cast<double>(s) / std::sqrt(tt) : 0.0;
            C(k, l) = uu > 0.0 ? static_cast<double>(spearman8) * 0.125 / std::sqrt(uu) : 0.0;
        }
    }
    zor::report_success(fail, name);
}
