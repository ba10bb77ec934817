// Multi-dimensional adaptive quadrature (d01fcc): a fully symmetric rule of
// degree 7 with an embedded rule of degree 5 applied to boxes kept in a
// max-heap by error estimate; the box with the largest error is halved
// across the axis with the largest fourth difference until the summed error
// meets the request or the evaluation budget runs out.
//
// Work array: M heap slots (each the offset of a record, as a double), then
// the records, 2n + 3 doubles each: error, value, division axis, then centre
// and half-width per axis (along the division axis already those of the
// lower half).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

constexpr int kMaxDim = 15;

struct RuleOut {
    double value, error;
    int axis;  // 1 to n
};

// One application of the rule pair to the box c, h. x is the point array
// handed to f; on return it holds c again.
RuleOut apply_rule(int n, double (*f)(Integer, const double[]), const double *c, const double *h,
                   double *x) {
    const double l2 = std::sqrt(9.0 / 70.0);
    const double l4 = std::sqrt(0.9);
    const double l5 = std::sqrt(9.0 / 19.0);
    const double q = (l2 / l4) * (l2 / l4);
    const double two_n = std::pow(2.0, n);

    double vol = two_n;
    for (int i = 0; i < n; ++i) {
        x[i] = c[i];
        vol = vol * h[i];
    }
    const Integer nd = n;
    const double f0 = f(nd, x);

    double s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0;
    double dmax = 0.0;
    int axis = n;
    for (int i = 0; i < n; ++i) {
        x[i] = c[i] - l2 * h[i];
        const double fa = f(nd, x);
        x[i] = c[i] + l2 * h[i];
        const double fb = f(nd, x);
        x[i] = c[i] - l4 * h[i];
        const double fc = f(nd, x);
        x[i] = c[i] + l4 * h[i];
        const double fd = f(nd, x);
        x[i] = c[i];
        const double p2 = fa + fb, p4 = fc + fd;
        s2 = s2 + p2;
        s3 = s3 + p4;
        const double diff = std::fabs((p2 - 2.0 * f0) - q * (p4 - 2.0 * f0));
        if (diff >= dmax) {
            dmax = diff;
            axis = i + 1;
        }
    }

    for (int k = 0; k + 1 < n; ++k) {
        for (int sign = -1; sign <= 1; sign += 2) {
            x[k] = sign < 0 ? c[k] - l4 * h[k] : c[k] + l4 * h[k];
            for (int j = k + 1; j < n; ++j) {
                x[j] = c[j] - l4 * h[j];
                s4 = s4 + f(nd, x);
                x[j] = c[j] + l4 * h[j];
                s4 = s4 + f(nd, x);
                x[j] = c[j];
            }
        }
        x[k] = c[k];
    }

    // Corners: a binary counter, axis 1 the lowest digit, minus before plus.
    // Counting (rather than stepping a coordinate until it passes the upper
    // face) ends for zero or reversed half-widths too.
    for (int i = 0; i < n; ++i) x[i] = c[i] - l5 * h[i];
    const std::uint32_t corners = std::uint32_t{1} << n;
    for (std::uint32_t m = 0;;) {
        s5 = s5 + f(nd, x);
        if (++m == corners) break;
        int i = 0;
        while (((m >> i) & 1u) == 0) {  // digits that fall back to minus
            x[i] = c[i] - l5 * h[i];
            ++i;
        }
        x[i] = c[i] + l5 * h[i];
    }
    for (int i = 0; i < n; ++i) x[i] = c[i];

    const double dn = n;
    const double w1 = (12824.0 - 9120.0 * dn + 400.0 * dn * dn) / 19683.0;
    const double w2 = 980.0 / 6561.0;
    const double w3 = (1820.0 - 400.0 * dn) / 19683.0;
    const double w4 = 200.0 / 19683.0;
    const double w5 = 0.34847330183407 / two_n;
    const double u1 = (729.0 - 950.0 * dn + 50.0 * dn * dn) / 729.0;
    const double u2 = 245.0 / 486.0;
    const double u3 = (265.0 - 100.0 * dn) / 1458.0;
    const double u4 = 25.0 / 729.0;
    const double i7 = vol * (w1 * f0 + w4 * s4 + w3 * s3 + w2 * s2 + w5 * s5);
    const double i5 = vol * (u1 * f0 + u4 * s4 + u3 * s3 + u2 * s2);
    return {i7, std::fabs(i7 - i5), axis};
}

}  // namespace

extern "C" ZOR_API void d01fcc(Integer ndim, double (*f)(Integer ndim, const double x[]),
                               const double a[], const double b[], Integer *minpts, Integer maxpts,
                               double eps, double *result, double *relerr, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01fcc";
    if (ndim < 2 || ndim > kMaxDim) {
        zor::report(fail, name, ZE_INVALID_INT_RANGE_2, ndim, "ndim", 2, "<= ndim <= ", 15);
        *minpts = 0;
        return;
    }
    if (*minpts > maxpts) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "maxpts", maxpts, "minpts", *minpts, "maxpts",
                    "minpts");
        *minpts = 0;
        return;
    }
    if (eps <= 0.0) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "eps", "0.0", "eps", eps);
        *minpts = 0;
        return;
    }
    const int n = ndim;
    const std::int64_t rule = (std::int64_t{1} << n) + 2 * n * n + 2 * n + 1;
    if (maxpts < rule) {
        zor::report(fail, name, ZE_QUAD_MAX_INTEGRAND_CONS, "maxpts < ", rule,
                    "maxpts >= pow(2, ndim) + 2*ndim*ndim + 2*ndim + 1");
        *minpts = 0;
        return;
    }

    const std::size_t rec_len = 2 * static_cast<std::size_t>(n) + 3;
    std::size_t len = (static_cast<std::size_t>(maxpts) / static_cast<std::size_t>(rule) + 1) *
                      (static_cast<std::size_t>(n) + 2);
    if (len < rec_len + 1) len = rec_len + 1;
    const std::size_t cap = len / (rec_len + 1);
    zor::Buffer<double> work(len);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    auto heap = [&](std::size_t p) -> double & { return work[p - 1]; };  // slots from 1
    double *const records = work.data() + cap;
    // The records by rows: record r is row r.
    const zor::Matrix<double> rows(records, static_cast<std::ptrdiff_t>(rec_len));
    auto record = [&](std::size_t slot) { return work.data() + static_cast<std::size_t>(heap(slot)); };

    double c[kMaxDim], h[kMaxDim], x[kMaxDim];
    // Stores a rule's outcome in rec; fresh records also take the box.
    auto write = [&](double *rec, const RuleOut &r, bool fresh) {
        rec[0] = r.error;
        rec[1] = r.value;
        rec[2] = r.axis;
        if (fresh) {
            for (int i = 0; i < n; ++i) {
                rec[3 + 2 * i] = c[i];
                rec[4 + 2 * i] = h[i];
            }
        }
        const int d = r.axis - 1;
        rec[4 + 2 * d] = h[d] / 2.0;
        rec[3 + 2 * d] = c[d] - h[d] / 2.0;
    };

    const Integer wanted = *minpts;
    std::size_t nrec = 1;
    std::int64_t count = rule;
    for (int i = 0; i < n; ++i) {
        c[i] = (a[i] + b[i]) * 0.5;
        h[i] = (b[i] - a[i]) * 0.5;
    }
    write(records, apply_rule(n, f, c, h, x), true);
    heap(1) = static_cast<double>(cap);

    for (;;) {
        double sum = 0.0, err = 0.0;
        for (std::size_t r = 0; r < nrec; ++r) {
            sum = sum + rows(static_cast<std::ptrdiff_t>(r), 1);
            err = err + rows(static_cast<std::ptrdiff_t>(r), 0);
        }
        *result = sum;
        double rel = 1.0;
        if (std::fabs(sum) > x02amc()) rel = err / std::fabs(sum);
        if (err == 0.0) rel = 0.0;
        *relerr = rel;
        if (rel <= eps && wanted <= count) {
            zor::report_success(fail, name);
            *minpts = static_cast<Integer>(count);
            return;
        }
        if (count + 2 * rule > static_cast<std::int64_t>(maxpts)) {
            zor::report(fail, name, ZE_QUAD_MAX_INTEGRAND_EVAL, "maxpts");
            *minpts = static_cast<Integer>(count);
            return;
        }

        // Lower half of the box in slot 1, rewritten in place.
        count += 2 * rule;
        double *top = record(1);
        const int d = static_cast<int>(top[2]) - 1;
        for (int i = 0; i < n; ++i) {
            c[i] = top[3 + 2 * i];
            h[i] = top[4 + 2 * i];
        }
        write(top, apply_rule(n, f, c, h, x), false);
        for (std::size_t p = 1; 2 * p <= nrec;) {
            std::size_t child = 2 * p;
            if (child + 1 <= nrec && record(child)[0] < record(child + 1)[0]) ++child;
            if (!(record(child)[0] > record(p)[0])) break;
            const double t = heap(p);
            heap(p) = heap(child);
            heap(child) = t;
            p = child;
        }

        // Upper half: a new record in the next slot.
        c[d] = c[d] + 2.0 * h[d];
        double *fresh = rows.row(static_cast<std::ptrdiff_t>(nrec));
        write(fresh, apply_rule(n, f, c, h, x), true);
        ++nrec;
        heap(nrec) = static_cast<double>(cap + (nrec - 1) * rec_len);
        for (std::size_t k = nrec; k > 1 && record(k / 2)[0] < record(k)[0]; k /= 2) {
            const double t = heap(k);
            heap(k) = heap(k / 2);
            heap(k / 2) = t;
        }
    }
}
