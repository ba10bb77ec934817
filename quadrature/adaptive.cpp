// Shared machinery of the adaptive integrators: the list ordering (d01ajx),
// the epsilon algorithm (d01ajy), the trim and sort of the returned
// sub-interval list, and the report of a core's status.
#include "quadrature/adaptive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "frame/report.h"
#include "zorvane/m01.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"

namespace zor::quadrature {

// The sign is returned instead of the difference itself, since converting that to an integer would
// lose fractions: 0.25 - 0.5 would become 0 and the two points would count as equal.
Integer compare_left_ends(const void *x, const void *y) noexcept {
    const double d = *static_cast<const double *>(x) - *static_cast<const double *>(y);
    if (d < 0.0) return -1;
    if (d == 0.0) return 0;
    return 1;
}

// n must not be negative, as the conversion to an unsigned size would turn it into a huge count.
bool AdaptiveLists::allocate_arrays(Integer n) noexcept {
    const auto count = static_cast<std::size_t>(n);
    left = Buffer<double>(count);
    if (!left.ok()) return false;
    right = Buffer<double>(count);
    if (!right.ok()) return false;
    error = Buffer<double>(count);
    if (!error.ok()) return false;
    result = Buffer<double>(count);
    return result.ok();
}

bool AdaptiveLists::allocate_order(Integer n) noexcept {
    order = Buffer<Integer>(static_cast<std::size_t>(n));
    return order.ok();
}

// The ordering vector is not handed over; it stays with this object.
void AdaptiveLists::hand_to(Zor_QuadProgress *qp) noexcept {
    qp->sub_int_beg_pts = left.release();
    qp->sub_int_end_pts = right.release();
    qp->sub_int_result = result.release();
    qp->sub_int_error = error.release();
}

bool trim_and_sort(Zor_QuadProgress *qp, Integer max_num_subint, bool release_on_failure) noexcept {
    const Integer used = qp->num_subint;
    for (Integer i = used; i < max_num_subint; ++i) {
        qp->sub_int_beg_pts[i] = 0.0;
        qp->sub_int_end_pts[i] = 0.0;
        qp->sub_int_result[i] = 0.0;
        qp->sub_int_error[i] = 0.0;
    }
    // The sort works with 32-bit unsigned ranks, so num_subint must be non-negative and fit that
    // type.
    const auto n = static_cast<std::uint32_t>(used);
    Buffer<std::uint32_t> rank(n);
    if (!rank.ok()) {
        if (release_on_failure) {
            // The record must not keep addresses of freed arrays: a caller
            // who frees every non-null field would free them twice.
            raw_free(qp->sub_int_beg_pts);
            raw_free(qp->sub_int_end_pts);
            raw_free(qp->sub_int_result);
            raw_free(qp->sub_int_error);
            qp->sub_int_beg_pts = nullptr;
            qp->sub_int_end_pts = nullptr;
            qp->sub_int_result = nullptr;
            qp->sub_int_error = nullptr;
        }
        return false;
    }
    // With these arguments the three calls cannot fail; their record is not
    // inspected.
    ZorError local = quiet_record();
    // The left ends are ranked once, before anything moves, and the same vector then rearranges
    // all four arrays. Sorting each array by itself would separate an interval from its result and
    // error. Left ends 0.5, 0, 0.25 with errors 3, 1, 2 become 0, 0.25, 0.5 with errors 1, 2, 3.
    m01dsc(qp->sub_int_beg_pts, n, 8, compare_left_ends, Zor_SortAscending, rank.data(), &local);
    m01zac(rank.data(), n, &local);
    m01esc(qp->sub_int_beg_pts, n, 8, 8, rank.data(), &local);
    m01esc(qp->sub_int_end_pts, n, 8, 8, rank.data(), &local);
    m01esc(qp->sub_int_error, n, 8, 8, rank.data(), &local);
    m01esc(qp->sub_int_result, n, 8, 8, rank.data(), &local);
    return true;
}

void report_text(ZorError *fail, const char *routine, Integer code, const char *message) noexcept {
    p01acc(message, code, routine, fail);
}

void report_status(ZorError *fail, const char *routine, Integer status, Integer max_num_subint,
                   double epsabs, double epsrel, const char *message) noexcept {
    // Statuses 5 and 6 have no case of their own and are told as no convergence, like any unlisted
    // value.
    switch (status) {
    case 0: report_success(fail, routine); break;
    case 1: report(fail, routine, ZE_QUAD_MAX_SUBDIV, "max_num_subint", max_num_subint); break;
    case 2: report(fail, routine, ZE_QUAD_ROUNDOFF_TOL, epsabs, epsrel); break;
    case 3: report_text(fail, routine, ZE_QUAD_BAD_SUBDIV, message); break;
    case 4: report(fail, routine, ZE_QUAD_ROUNDOFF_EXTRAPL); break;
    case 7: report_text(fail, routine, ZE_QUAD_BAD_SUBDIV_INTS, message); break;
    default: report(fail, routine, ZE_QUAD_NO_CONV); break;
    }
}

}  // namespace zor::quadrature

// Positions and sub-interval numbers below count from 1: iord(p) is
// iord[p - 1], elist(k) is elist[k - 1].
extern "C" ZOR_API void d01ajx(Integer limit, Integer last, Integer *maxerr, double *ermax,
                               const double elist[], Integer iord[], Integer *nrmax) {
    auto e = [elist](Integer k) { return elist[k - 1]; };
    auto ord = [iord](Integer p) -> Integer & { return iord[p - 1]; };

    // After the first bisection place_halves has left the larger error at position 1, so the order
    // 1, 2 is already descending. ord(2) is written for last = 1 too, so iord needs room for two
    // entries.
    if (last <= 2) {
        ord(1) = 1;
        ord(2) = 2;
    } else {
        // Move the bisected sub-interval's slot up while its error now
        // exceeds that of the entry ahead of it.
        const double errmax = e(*maxerr);
        if (*nrmax != 1) {
            // The number of steps is fixed beforehand because the loop itself lowers *nrmax.
            const Integer times = *nrmax - 1;
            for (Integer i = 1; i <= times; ++i) {
                const Integer isucc = ord(*nrmax - 1);
                if (errmax <= e(isucc)) break;
                ord(*nrmax) = isucc;
                --*nrmax;
            }
        }
        // Only as many leading entries are kept in order as bisections can
        // still follow.
        Integer jupbn = last;
        // With limit 10, last = 7 still keeps 7 entries in order, while last = 8 keeps 10 + 3 - 8
        // = 5 and last = 10 keeps 3.
        if (last > limit / 2 + 2) jupbn = limit + 3 - last;
        const double errmin = e(last);
        const Integer jbnd = jupbn - 1;
        const Integer ibeg = *nrmax + 1;

        // Entries with an error above errmax move one place forward, into the gap left by maxerr.
        // For errors 5, 4, 1, 2 of intervals 1 to 4, maxerr = 2 and the old order 2, 1, 3,
        // interval 1 moves to the front, 2 follows it, 3 moves back and 4 goes between them: 1, 2,
        // 4, 3.
        Integer i = ibeg;
        for (; i <= jbnd; ++i) {
            const Integer isucc = ord(i);
            if (errmax >= e(isucc)) break;
            ord(i - 1) = isucc;
        }
        // No entry in the ordered range is as small as errmax, so the two halves take its last two
        // places.
        if (i > jbnd) {
            ord(jbnd) = *maxerr;
            ord(jupbn) = last;
        } else {
            // Insert maxerr at i - 1, then last bottom-up.
            ord(i - 1) = *maxerr;
            Integer k = jbnd;
            bool placed = false;
            for (Integer j = i; j <= jbnd; ++j) {
                const Integer isucc = ord(k);
                if (errmin < e(isucc)) {
                    ord(k + 1) = last;
                    placed = true;
                    break;
                }
                ord(k + 1) = isucc;
                --k;
            }
            // Each entry from i on had an error no larger than errmin and has moved back by one,
            // so last goes directly behind maxerr.
            if (!placed) ord(i) = last;
        }
    }
    *maxerr = ord(*nrmax);
    *ermax = e(*maxerr);
}

// Wynn's epsilon algorithm on the last diagonal of the table, e(1)..e(52)
// being table[0..51]. The sums keep the order written here.
extern "C" ZOR_API void d01ajy(Integer *n, double table[], double *result, double *abserr,
                               double last3[], Integer *ncalls) {
    using zor::quadrature::kHuge;
    // On entry e(*n) is the newest element of the sequence. The table is updated in place, and *n
    // may come back smaller when elements are dropped.
    auto e = [table](Integer k) -> double & { return table[k - 1]; };
    const double epsilon = x02ajc();

    ++*ncalls;
    *abserr = kHuge;
    *result = e(*n);
    // Fewer than three elements allow no extrapolation; the newest one is returned with kHuge as
    // its error.
    if (*n >= 3) {
        bool settled = false;
        // The newest element moves two places up so that e(*n) can hold kHuge. In the first step
        // this makes 1 / delta1 practically zero. For 1, 1.5, 1.75 the step gives ss = 4 - 2 = 2
        // and res = 1.5 + 1 / 2 = 2.
        e(*n + 2) = e(*n);
        const Integer nnew = (*n - 1) / 2;
        e(*n) = kHuge;
        const Integer num = *n;
        Integer k1 = *n;
        for (Integer i = 1; i <= nnew; ++i) {
            const double e0 = e(k1 - 2);
            const double e1 = e(k1 - 1);
            double res = e(k1 + 2);
            const double e2 = res;
            const double delta2 = e2 - e1;
            const double err2 = std::fabs(delta2);
            const double tol2 = std::max(std::fabs(e2), std::fabs(e1)) * epsilon;
            const double delta3 = e1 - e0;
            const double err3 = std::fabs(delta3);
            const double tol3 = std::max(std::fabs(e1), std::fabs(e0)) * epsilon;
            if (err2 <= tol2 && err3 <= tol3) {
                // The three elements agree to machine accuracy.
                *result = res;
                *abserr = err2 + err3;
                // This skips the shifting of the table and the comparison with earlier results, so
                // the error just set from the two differences stands.
                settled = true;
                break;
            }
            const double e3 = e(k1);
            e(k1) = e1;
            const double delta1 = e1 - e3;
            const double err1 = std::fabs(delta1);
            const double tol1 = std::max(std::fabs(e1), std::fabs(e3)) * epsilon;
            // A difference this small is mostly rounding, and its reciprocal would dominate ss.
            if (err1 <= tol1 || err2 <= tol2 || err3 <= tol3) {
                *n = 2 * i - 1;  // two elements too close: drop the rest
                break;
            }
            const double ss = 1.0 / delta2 + 1.0 / delta1 - 1.0 / delta3;
            // A product this small would put the new value at least 10000 times |e1| away from e1.
            // The test also catches ss = 0 before the division.
            if (std::fabs(ss * e1) <= 0.0001) {
                *n = 2 * i - 1;  // irregular behaviour
                break;
            }
            res = e1 + 1.0 / ss;
            e(k1) = res;
            k1 -= 2;
            const double error = std::fabs(res - e2) + err3 + err2;
            // On a tie the later value wins.
            if (error <= *abserr) {
                *abserr = error;
                *result = res;
            }
        }
        if (!settled) {
            // The next call may add one element: from 49 it reaches 50, and the write to e(*n + 2)
            // then ends at e(52), the last entry. The shift below drops the oldest element in
            // exchange.
            if (*n == 50) *n = 49;
            // The new values lie at every second position counted back from num, so the start has
            // the parity of num. The last move brings the newest element back from num + 2 to num.
            Integer ib = (num % 2 == 0) ? 2 : 1;
            for (Integer i = 1; i <= nnew + 1; ++i) {
                e(ib) = e(ib + 2);
                ib += 2;
            }
            if (num != *n) {
                // Keeps the newest *n entries: with num = 7 and *n = 3, e(5) to e(7) become e(1)
                // to e(3).
                for (Integer i = 1; i <= *n; ++i) e(i) = e(num - *n + i);
            }
            // From the fourth call on the error is the summed distance to the three results held
            // in last3, which then moves on by one. Calls 1 to 3 only fill last3 and report kHuge,
            // having too few results to compare.
            if (*ncalls >= 4) {
                *abserr = std::fabs(*result - last3[1]) + std::fabs(*result - last3[2]) +
                          std::fabs(*result - last3[0]);
                last3[0] = last3[1];
                last3[1] = last3[2];
                last3[2] = *result;
            } else {
                last3[*ncalls - 1] = *result;
                *abserr = kHuge;
            }
        }
    }
    *abserr = std::max(*abserr, 0.5 * epsilon * std::fabs(*result));
}
