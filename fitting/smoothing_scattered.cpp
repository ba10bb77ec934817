// Smoothing bicubic spline on scattered data (e02ddc): the argument checks,
// the record's arrays, the workspace of one call and the reports around the
// core e02ddz.
//
// The core exchanges the roles of x and y when that narrows its band; it
// works on private copies of the coordinates, so the caller's arrays are
// only read.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fitting/abscissa_scale.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e02.h"
#include "zorvane/x02.h"

namespace {

constexpr char kName[] = "e02ddc";

// A sum of sizes that remembers an overflow.
struct SizeSum {
    std::size_t total = 0;
    bool ok = true;
    void add(std::size_t v) { ok = ok && !__builtin_add_overflow(total, v, &total); }
    void add(std::size_t a, std::size_t b) {
        std::size_t p = 0;
        ok = ok && zor::size_product(a, b, &p);
        add(p);
    }
};

// The sizes of one call, in 64 bits; ok false when one is not representable
// (or an Integer the core takes would not hold it).
struct Sizes {
    std::size_t m = 0, nxest = 0, nyest = 0, nmax = 0, ncmax = 0, wbmax = 0, wqmax = 0, nint = 0;
    std::size_t real = 0, integer = 0, obs = 0, ext = 0;
    bool ok = true;

    Sizes(Integer m_, Integer nxest_, Integer nyest_) {
        m = m_ > 0 ? static_cast<std::size_t>(m_) : 0;  // a negative m reaches the count check
        nxest = static_cast<std::size_t>(nxest_);
        nyest = static_cast<std::size_t>(nyest_);
        nmax = std::max(nxest, nyest);
        const std::size_t nmin = std::min(nxest, nyest);
        ok = zor::size_product(nxest - 4, nyest - 4, &ncmax);
        wbmax = 3 * (nmin - 4) + 4;
        wqmax = 4 * (nmin - 4) + 1;
        nint = (nxest - 7) + (nyest - 7);

        SizeSum r;
        r.add(ncmax);
        r.add(wqmax);
        const std::size_t lq = r.total;  // row length of the extended band
        ok = ok && r.ok && lq <= INT32_MAX;

        SizeSum o;
        o.add(ncmax + wbmax, wbmax);
        obs = o.total;
        SizeSum e;
        e.add(lq, wqmax);
        ext = e.total;
        ok = ok && o.ok && e.ok;

        // rss0, tx, ty, the right-hand side and its copy, the interval sums
        // and their position sums, one matrix row, the two jump tables, the
        // B-spline values of every point and the private x and y.
        SizeSum b;
        b.add(1);
        b.add(2, nmax);
        b.add(2, ncmax);
        b.add(2, nint);
        b.add(wqmax);
        b.add(10, nmax);
        b.add(8, m);
        b.add(2, m);
        real = b.total;
        ok = ok && b.ok;

        // panel_last, then point.
        SizeSum i;
        i.add(2, (nxest - 7) * (nyest - 7));  // below ncmax
        i.add(m);
        integer = i.total;
        ok = ok && i.ok && integer <= INT32_MAX;
    }
};

// Frees the record's arrays and marks it unprepared.
void release_record(Zor_2dSpline *spline) {
    zor::raw_free(spline->lamda);
    zor::raw_free(spline->mu);
    zor::raw_free(spline->c);
    spline->lamda = spline->mu = spline->c = nullptr;
    spline->init1 = spline->init2 = 0;
}

// Replaces *array by a new one of n doubles holding its first live ones;
// false (and *array as it was) when the new one cannot be had.
bool resize(double **array, std::size_t n, std::size_t live) {
    zor::Buffer<double> fresh(n);
    if (!fresh.ok()) return false;
    if (live > 0) std::memcpy(fresh.data(), *array, live * sizeof(double));
    double *old = *array;
    *array = fresh.release();
    zor::raw_free(old);
    return true;
}

Integer nonzero_weights(Integer m, const double *weights) {
    Integer count = 0;
    for (Integer r = 0; r < m; ++r)
        if (weights[r] != 0.0) ++count;
    return count;
}

// What e02ddc reports after the core.
enum class Outcome { alloc, record_warm, count, flat_x, flat_y, core };

}  // namespace

extern "C" ZOR_API void e02ddc(Zor_StartKind start, Integer m, const double x[], const double y[],
                               const double f[], const double weights[], double s, Integer nxest,
                               Integer nyest, double *rss, Integer *rank, double *warm_start,
                               Zor_2dSpline *spline, ZorError *fail) {
    if (start != Zor_Cold && start != Zor_Warm) {
        zor::report(fail, kName, ZE_BAD_PARAM, "start");
        return;
    }
    if (nxest < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nxest", "8", "nxest", nxest);
        return;
    }
    if (nyest < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nyest", "8", "nyest", nyest);
        return;
    }
    if (!(s > 0.0)) {
        zor::report(fail, kName, ZE_REAL_ARG_LE, "s", "0.0", "s", s);
        return;
    }
    const bool cold = start == Zor_Cold;
    const Sizes z(m, nxest, nyest);
    if (!z.ok) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }

    // Values and weights far from unit magnitude are fitted after scaling
    // each by a power of two (see abscissa_scale.h), s with the square of
    // both: the fit is that of the unit data bit for bit, its coefficients
    // and rss scaled back; the warm-start value (the residual sum of the
    // polynomial) is kept at the scale of the call. Data near unit
    // magnitude are taken as they stand.
    const double *ff = f, *wf = weights;
    const int ef = zor::fitting::value_scale_exponent(f, m);
    const int ew = zor::fitting::value_scale_exponent(weights, m);
    const int es = 2 * (ef + ew);
    zor::Scratch<double> values;
    if (ef != 0 || ew != 0) {
        values.take(2 * z.m);
        if (!values.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        for (std::size_t r = 0; r < z.m; ++r) {
            values[r] = std::ldexp(f[r], ef);
            values[z.m + r] = std::ldexp(weights[r], ew);
        }
        ff = values.data();
        wf = values.data() + z.m;
    }
    double sf = std::ldexp(s, es);
    if (sf == 0.0) sf = std::numeric_limits<double>::denorm_min();

    Integer status = 0, count = 0;
    // A fit finite at unit scale whose coefficients or rss pass DBL_MAX in
    // the caller's units, with what names the data at fault.
    bool overflow = false, coefficients_overflow = false;
    double cmax = 0.0, rss_unit = 0.0;
    // The workspace lives in this block and is gone before the report.
    const Outcome outcome = [&] {
        zor::Scratch<double> real(z.real);
        zor::Scratch<Integer> ints(z.integer);
        if (!real.ok() || !ints.ok()) return Outcome::alloc;

        double xb, xe, yb, ye;
        if (cold) {
            // Each array is attached as soon as it is had; a failure frees
            // those attached so far.
            spline->lamda = spline->mu = spline->c = nullptr;
            spline->init1 = spline->init2 = 0;
            zor::Buffer<double> lamda(z.nxest);
            if (!lamda.ok()) return Outcome::alloc;
            spline->lamda = lamda.release();
            zor::Buffer<double> mu(z.nyest);
            if (!mu.ok()) {
                release_record(spline);
                return Outcome::alloc;
            }
            spline->mu = mu.release();
            zor::Buffer<double> c(z.ncmax);
            if (!c.ok()) {
                release_record(spline);
                return Outcome::alloc;
            }
            spline->c = c.release();
            spline->init1 = ZOR_CHECK_WORD1;
            spline->init2 = ZOR_CHECK_WORD2;
            spline->nx = spline->ny = 8;
            // Every point counts for the rectangle, weight 0.0 or not.
            count = nonzero_weights(m, weights);
            if (count < 16) {
                release_record(spline);
                return Outcome::count;
            }
            xb = xe = x[0];
            yb = ye = y[0];
            for (Integer r = 1; r < m; ++r) {
                xb = std::min(xb, x[r]);
                xe = std::max(xe, x[r]);
                yb = std::min(yb, y[r]);
                ye = std::max(ye, y[r]);
            }
            if (xb == xe) {
                release_record(spline);
                return Outcome::flat_x;
            }
            if (yb == ye) {
                release_record(spline);
                return Outcome::flat_y;
            }
            real[0] = 0.0;
        } else {
            if (spline->init1 != ZOR_CHECK_WORD1 || spline->init2 != ZOR_CHECK_WORD2 ||
                spline->lamda == nullptr || spline->mu == nullptr || spline->c == nullptr || spline->nx < 8 ||
                spline->nx > nxest || spline->ny < 8 || spline->ny > nyest)
                return Outcome::record_warm;
            count = nonzero_weights(m, weights);
            if (count < 16) return Outcome::count;
            const std::size_t nx = static_cast<std::size_t>(spline->nx), ny = static_cast<std::size_t>(spline->ny);
            if (!resize(&spline->lamda, z.nxest, nx) || !resize(&spline->mu, z.nyest, ny) ||
                !resize(&spline->c, z.ncmax, (nx - 4) * (ny - 4)))
                return Outcome::alloc;
            xb = spline->lamda[3];
            xe = spline->lamda[nx - 4];
            yb = spline->mu[3];
            ye = spline->mu[ny - 4];
            real[0] = *warm_start;
        }

        zor::Scratch<double> ext(z.ext), obs(z.obs);
        if (!ext.ok() || !obs.ok()) {
            if (cold) release_record(spline);
            return Outcome::alloc;
        }

        // The pieces of the real block.
        double *p = real.data() + 1;
        const auto take = [&p](std::size_t n) {
            double *q = p;
            p += n;
            return q;
        };
        double *tx = take(z.nmax), *ty = take(z.nmax);
        double *rhs = take(z.ncmax), *rhs_copy = take(z.ncmax);
        double *fsum = take(z.nint), *psum = take(z.nint);
        double *h = take(z.wqmax);
        double *bx = take(5 * z.nmax), *by = take(5 * z.nmax);
        double *spx = take(4 * z.m), *spy = take(4 * z.m);
        double *xc = take(z.m), *yc = take(z.m);
        if (z.m > 0) {
            std::memcpy(xc, x, z.m * sizeof(double));
            std::memcpy(yc, y, z.m * sizeof(double));
        }
        Integer nx = spline->nx, ny = spline->ny;
        if (!cold) {
            std::memcpy(tx, spline->lamda, static_cast<std::size_t>(nx) * sizeof(double));
            std::memcpy(ty, spline->mu, static_cast<std::size_t>(ny) * sizeof(double));
        }
        Integer *panel_last = ints.data();
        Integer *point = panel_last + (z.nxest - 7) * (z.nyest - 7);

        e02ddz(cold ? 0 : 1, m, xc, yc, ff, wf, xb, xe, yb, ye, 3, 3, sf, nxest, nyest, x02ajc(), 0.001, 20,
               4, 5, static_cast<Integer>(z.wbmax), static_cast<Integer>(z.wqmax), static_cast<Integer>(z.ncmax),
               &nx, tx, &ny, ty, spline->c, rss, &real[0], rank, rhs, rhs_copy, fsum, psum, h, bx, by, spx, spy,
               panel_last, point, obs.data(), ext.data(), &status);

        std::memcpy(spline->lamda, tx, static_cast<std::size_t>(nx) * sizeof(double));
        std::memcpy(spline->mu, ty, static_cast<std::size_t>(ny) * sizeof(double));
        spline->nx = nx;
        spline->ny = ny;
        *warm_start = real[0];
        if (es != 0 || ef != 0) {
            const std::size_t nc = static_cast<std::size_t>(nx - 4) * static_cast<std::size_t>(ny - 4);
            for (std::size_t i = 0; i < nc; ++i) cmax = std::fmax(cmax, std::fabs(spline->c[i]));
            rss_unit = *rss;
            bool finite = true;
            for (std::size_t i = 0; i < nc; ++i) {
                spline->c[i] = std::ldexp(spline->c[i], -ef);
                finite = finite && std::isfinite(spline->c[i]);
            }
            *rss = std::ldexp(*rss, -es);
            if (!finite && std::isfinite(*rss)) *rss = std::numeric_limits<double>::quiet_NaN();
            coefficients_overflow = !finite;
            overflow = std::isfinite(rss_unit) && std::isfinite(cmax) && (!finite || !std::isfinite(*rss));
        }
        return Outcome::core;
    }();

    switch (outcome) {
        case Outcome::alloc:
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        case Outcome::record_warm:
            zor::report(fail, kName, ZE_ENUMTYPE_WARM);
            return;
        case Outcome::count:
            zor::report(fail, kName, ZE_NON_ZERO_WEIGHTS, count);
            return;
        case Outcome::flat_x:
            zor::report(fail, kName, ZE_ALL_ELEMENTS_EQUAL, "x");
            return;
        case Outcome::flat_y:
            zor::report(fail, kName, ZE_ALL_ELEMENTS_EQUAL, "y");
            return;
        case Outcome::core:
            break;
    }
    if (status == 0 && overflow) {
        // A spline or a residual sum beyond the largest double has no value:
        // the value of largest magnitude (for rss: of the point with the
        // largest weighted value, or its weight when the weights lie further
        // above 1) is named with the magnitude to which, all data scaled
        // alike, it would have to come.
        const double big = std::numeric_limits<double>::max();
        Integer r = 0;
        if (coefficients_overflow) {
            for (Integer i = 1; i < m; ++i)
                if (std::fabs(ff[i]) > std::fabs(ff[r])) r = i;
            zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "f", r, f[r], "f", r, "in magnitude <=",
                        std::fabs(ff[r]) / cmax * big);
            return;
        }
        for (Integer i = 1; i < m; ++i)
            if (std::fabs(ff[i] * wf[i]) > std::fabs(ff[r] * wf[r])) r = i;
        if (ew < ef)
            zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "weights", r, weights[r], "weights", r, "<=",
                        std::ldexp(wf[r] / std::sqrt(rss_unit) * std::sqrt(big), ef));
        else
            zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "f", r, f[r], "f", r, "in magnitude <=",
                        std::ldexp(std::fabs(ff[r]) / std::sqrt(rss_unit) * std::sqrt(big), ew));
        return;
    }
    switch (status) {
        case 0:
            zor::report_success(fail, kName);
            return;
        case 1:
            // The coefficients need not belong to the knots stored: not a
            // starting point for a warm start.
            spline->init1 = spline->init2 = 0;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        case 3:
            zor::report(fail, kName, ZE_NUM_KNOTS_2D_GT_SCAT, nxest, nyest, "5+sqrt(m)", s, m);
            return;
        case 4:
            zor::report(fail, kName, ZE_NUM_COEFF_GT, m, s);
            return;
        case 5:
            zor::report(fail, kName, ZE_NO_ADDITIONAL_KNOTS, s);
            return;
        case 6:
            zor::report(fail, kName, ZE_SPLINE_COEFF_CONV, s);
            return;
        default:
            zor::report(fail, kName, ZE_INTERNAL_ERROR);
            return;
    }
}
