// Smoothing cubic spline with knots the fit chooses itself.
//
// The core builds the knot set up from the least-squares cubic polynomial,
// adding knots inside the intervals with the largest residual sums, until
// the least-squares spline comes below s; then, for that knot set, it finds
// the smoothing parameter p for which the smoothed fit has residual sum s
// (within 0.001 s), by rational interpolation on a bracket of p.
//
// The data of each point (its four B-spline values) and the factor of the
// least-squares problem are kept in the caller's warm-start arrays, so that a
// later call with a smaller s continues from the knots found so far.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "fitting/abscissa_scale.h"
#include "fitting/smoothing_blocks.h"
#include "fitting/smoothing_parameter.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

constexpr char kName[] = "e02bec";

// The header in front of the warm-start work array: a marker, then m and
// nest of the cold start that laid the array out.
constexpr std::size_t kHeader = 3;
constexpr double kMarker = -6502.0;

// Residual sum of the spline c over the points, each point's four B-spline
// values taken from q; with sums non-null the sum of each knot interval too,
// a point that opens an interval giving half of its term to each side.
double residual_sums(const double *x, const double *y, const double *w, std::ptrdiff_t m,
                     const double *t, std::ptrdiff_t nc, const double *c, const double *q,
                     double *sums, std::ptrdiff_t nint) {
    double total = 0.0, part = 0.0;
    std::ptrdiff_t l = 5, i = 1;
    for (std::ptrdiff_t it = 0; it < m; ++it) {
        bool opens = false;
        if (t[l - 1] <= x[it] && l <= nc) {
            opens = true;
            ++l;
        }
        const double *qi = q + 4 * it;
        const double *cl = c + (l - 5);
        double v = 0.0;
        for (int j = 0; j < 4; ++j) v = v + cl[j] * qi[j];
        const double r = w[it] * (v - y[it]);
        const double term = r * r;
        total = total + term;
        if (sums != nullptr) {
            part = part + term;
            if (opens) {
                const double store = term * 0.5;
                sums[i - 1] = part - store;
                ++i;
                part = store;
            }
        }
    }
    if (sums != nullptr) sums[nint - 1] = part;
    return total;
}

void interpolation_knots(const double *x, std::ptrdiff_t m, double *t) {
    for (std::ptrdiff_t i = 0; i + 4 < m; ++i) t[4 + i] = x[2 + i];
}

// The knots of a fit on the abscissae xs = x 2^scale back on the caller's
// x: every knot is an abscissa (the ends x[0] and x[m-1]), so each takes
// the caller's value of the abscissa it was made from, exactly, also where
// the scaled value was rounded below the normal range.
void restore_knots(const double *x, const double *xs, std::ptrdiff_t m, int scale, double *t,
                   std::ptrdiff_t n) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const double *at = std::lower_bound(xs, xs + m, t[i]);
        t[i] = at != xs + m && *at == t[i] ? x[at - xs] : std::ldexp(t[i], -scale);
    }
}

bool all_finite(const double *v, std::ptrdiff_t n) {
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool data_finite(const double *y, const double *w, std::ptrdiff_t m) {
    for (std::ptrdiff_t i = 0; i < m; ++i)
        if (!std::isfinite(y[i]) || !std::isfinite(w[i])) return false;
    return true;
}

}  // namespace

extern "C" ZOR_API void e02bez(const Integer *start, const double x[], const double y[],
                               const double weights[], Integer m, const double *xb,
                               const double *xe, const Integer *k, double s, Integer nest,
                               const double *tol, const Integer *maxit, Integer k1, Integer k2,
                               Integer *n, double t[], double c[], double *rss, double sums[],
                               double z[], double a[], double b[], double g[], double q[],
                               Integer counts[], Integer *status) {
    (void)k;
    (void)k1;
    (void)k2;
    const std::ptrdiff_t mm = m;
    const std::ptrdiff_t nmax = mm + 4;
    const std::ptrdiff_t lda = std::ptrdiff_t{nest} + 4;   // band rows of R
    const std::ptrdiff_t ldg = std::ptrdiff_t{nest} + 5;   // band rows of G
    const double delta = *tol * s;
    double rpoly = 0.0, rprev = 0.0, fp = 0.0;
    Integer nadd = 0;
    *status = 0;

    // The first knot set.
    if (s == 0.0) {
        if (*start == 1 && *n >= 8 && *n <= nmax && *n <= nest) rpoly = sums[*n - 1];
        *n = static_cast<Integer>(nmax);
        interpolation_knots(x, mm, t);
    } else {
        bool fresh = true;
        if (*start == 1 && *n != 8) {
            rpoly = sums[*n - 1];
            rprev = sums[*n - 2];
            nadd = counts[*n - 1];
            fresh = !(s < rpoly);
        }
        if (fresh) {
            *n = 8;
            rprev = 0.0;
            nadd = 0;
            counts[0] = m - 2;
        }
    }

    // Part one: least-squares splines on growing knot sets.
    std::ptrdiff_t nc = 0;
    double excess = 0.0;
    bool to_part_two = false;
    for (std::ptrdiff_t pass = 1; pass <= mm; ++pass) {
        const std::ptrdiff_t nn = *n;
        const bool polynomial = nn == 8;
        Integer nint = static_cast<Integer>(nn - 7);
        nc = nn - 4;
        for (int i = 0; i < 4; ++i) {
            t[i] = *xb;
            t[nn - 4 + i] = *xe;
        }
        for (std::ptrdiff_t i = 0; i < 4 * lda; ++i) a[i] = 0.0;
        for (std::ptrdiff_t i = 0; i < nc; ++i) z[i] = 0.0;
        fp = 0.0;
        std::ptrdiff_t l = 4;
        for (std::ptrdiff_t i = 0; i < mm; ++i) {
            if (t[l] <= x[i] && l != nc) ++l;
            double h[6];
            e02bev(t, 3, x[i], static_cast<Integer>(l), h);
            double *qi = q + 4 * i;
            const double wi = weights[i];
            for (int j = 0; j < 4; ++j) {
                qi[j] = h[j];
                h[j] = h[j] * wi;
            }
            double yi = wi * y[i];
            zor::fitting::rotate_row_into_band(a, lda, 3, l - 4, h, 4, &yi, z);
            fp = fp + yi * yi;
        }
        if (polynomial) rpoly = fp;
        sums[nn - 1] = rpoly;
        sums[nn - 2] = rprev;
        counts[nn - 1] = nadd;
        for (std::ptrdiff_t i = 0; i < nc; ++i) c[i] = z[i];
        f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, static_cast<Integer>(nc), 3, a,
               static_cast<Integer>(lda), c, 1);
        *rss = fp;
        excess = fp - s;
        if (std::fabs(excess) < delta) return;
        if (excess < 0.0) {
            if (polynomial) return;
            to_part_two = true;
            break;
        }
        if (nn == nmax) return;
        if (nn == nest) {
            *status = 4;
            return;
        }
        // How many knots to add: after the polynomial one; later as many as
        // the last addition's fall of the residual sum says the excess needs,
        // at most twice the last number.
        nadd = zor::fitting::knots_wanted(polynomial, nadd, excess, rprev - fp, delta);
        rprev = fp;
        residual_sums(x, y, weights, mm, t, nc, c, q, sums, nint);
        Integer nk = *n;
        for (Integer r = 1; r <= nadd; ++r) {
            const Integer before = nk;
            e02bey(x, t, &nk, sums, counts, &nint);
            if (nk == before) {
                if (r == 1) {
                    // Nothing to split: the fit stays the last one.
                    *status = 6;
                    return;
                }
                break;
            }
            if (nk == nmax) {
                interpolation_knots(x, mm, t);
                break;
            }
            if (nk == nest) break;
        }
        *n = nk;
    }
    // m passes without an end are not reached with consistent data (each
    // pass adds a knot); the last fit stands.
    if (!to_part_two) return;

    // Part two: the smoothing parameter for the final knot set.
    const std::ptrdiff_t nn = *n;
    const std::ptrdiff_t ni = nn - 8;
    e02bew(t, *n, 5, b);
    zor::fitting::ParameterBracket bracket{0.0, rpoly - s, -1.0, excess};
    double p = 0.0;
    for (std::ptrdiff_t i = 0; i < nc; ++i) p = p + a[3 * lda + i];
    p = static_cast<double>(nc) / p;
    for (Integer iter = 1; iter <= *maxit; ++iter) {
        const double pinv = 1.0 / p;
        for (std::ptrdiff_t i = 0; i < nc; ++i) c[i] = z[i];
        for (std::ptrdiff_t i = 0; i < nc; ++i) g[i] = 0.0;
        for (std::ptrdiff_t r = 0; r < 4; ++r)
            for (std::ptrdiff_t i = 0; i < nc; ++i) g[(r + 1) * ldg + i] = a[r * lda + i];
        for (std::ptrdiff_t it = 1; it <= ni; ++it) {
            double h[5];
            for (int i = 0; i < 5; ++i) h[i] = b[(it - 1) * 5 + i] * pinv;
            double yi = 0.0;
            for (std::ptrdiff_t j = it; j <= nc; ++j) {
                const Integer used = j <= ni ? 5 : static_cast<Integer>(nc - j + 1);
                zor::fitting::rotate_column(g, ldg, 4, j, h, used, &yi, c);
                if (j == nc) break;
                for (Integer i = 0; i + 1 < used; ++i) h[i] = h[i + 1];
                h[used - 1] = 0.0;
            }
        }
        f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, static_cast<Integer>(nc), 4, g,
               static_cast<Integer>(ldg), c, 1);
        fp = residual_sums(x, y, weights, mm, t, nc, c, q, nullptr, 0);
        *rss = fp;
        excess = fp - s;
        if (std::fabs(excess) < delta) return;
        if (iter == *maxit) break;
        if (!zor::fitting::next_parameter(bracket, p, excess, delta)) break;
    }
    *status = 5;
}

extern "C" ZOR_API void e02bec(Zor_StartKind start, Integer m, const double x[], const double y[],
                               const double weights[], double s, Integer nest, double *rss,
                               Zor_Comm *warm_start, Zor_Spline *spline, ZorError *fail) {
    const double s_given = s;
    if (s > 0.0 && s < x02ajc()) s = 0.0;
    if (start != Zor_Cold && start != Zor_Warm) {
        zor::report(fail, kName, ZE_BAD_PARAM, "start");
        return;
    }
    if (m < 4) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "m", "4", "m", m);
        return;
    }
    if (nest < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nest", "8", "nest", nest);
        return;
    }
    if (!(s >= 0.0)) {
        zor::report(fail, kName, ZE_REAL_ARG_LT, "s", "0.0", "s", s_given);
        return;
    }
    if (s == 0.0 && std::ptrdiff_t{nest} < std::ptrdiff_t{m} + 4) {
        zor::report(fail, kName, ZE_SF_D_K_CONS, "s", s_given, "nest", nest, "m", m, "nest >= m+4",
                    "s = 0.0");
        return;
    }
    if (!(weights[0] > 0.0)) {
        zor::report(fail, kName, ZE_WEIGHTS_NOT_POSITIVE, Integer{0}, weights[0]);
        return;
    }
    for (Integer i = 1; i < m; ++i) {
        if (!(weights[i] > 0.0)) {
            zor::report(fail, kName, ZE_WEIGHTS_NOT_POSITIVE, i, weights[i]);
            return;
        }
        if (!(x[i - 1] < x[i])) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", i - 1, x[i - 1], "x", i,
                        x[i]);
            return;
        }
    }

    // An infinite end abscissa has no place on a scale: the pair at that end
    // is named.
    if (std::isinf(x[0]) || std::isinf(x[m - 1])) {
        const Integer i = std::isinf(x[0]) ? 1 : m - 1;
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", i - 1, x[i - 1], "x", i, x[i]);
        return;
    }

    const std::size_t un = static_cast<std::size_t>(nest);
    const std::size_t um = static_cast<std::size_t>(m);

    // Abscissae at the ends of the range are fitted at unit scale, a power
    // of two away (see abscissa_scale.h): the B-spline values do not depend
    // on it, and the jumps of the smoothing criterion are taken relative to
    // the knot range, so the fit is that of the unit abscissae bit for bit.
    // Distinct abscissae rounded together at that scale cannot be told
    // apart: the pair is named before anything is changed.
    const double *xf = x;
    const int scale = zor::fitting::unit_scale_exponent(x, m);
    zor::Scratch<double> scaled;
    if (scale != 0) {
        scaled.take(um);
        if (!scaled.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        const std::ptrdiff_t lost = zor::fitting::scale_into(x, m, scale, scaled.data());
        if (lost != 0) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", lost - 1, x[lost - 1], "x", lost,
                        x[lost]);
            return;
        }
        xf = scaled.data();
    }
    // Ordinates and weights far from unit magnitude are fitted after
    // scaling each by a power of two (see abscissa_scale.h), s with the
    // square of both: rotations, solves, residual sums and the search for
    // p are exact under such a scaling, so the fit is that of the unit
    // data bit for bit, its coefficients and rss scaled back. Data near
    // unit magnitude are taken as they stand.
    const double *yf = y, *wf = weights;
    const int ey = zor::fitting::value_scale_exponent(y, m);
    const int ew = zor::fitting::value_scale_exponent(weights, m);
    const int es = 2 * (ey + ew);
    zor::Scratch<double> values;
    if (ey != 0 || ew != 0) {
        values.take(2 * um);
        if (!values.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        for (std::size_t i = 0; i < um; ++i) {
            values[i] = std::ldexp(y[i], ey);
            values[um + i] = std::ldexp(weights[i], ew);
        }
        yf = values.data();
        wf = values.data() + um;
    }
    // A positive s stays positive: below the subnormals it is still a
    // smoothing factor, not the interpolation that 0 asks for.
    double sf = std::ldexp(s, es);
    if (s > 0.0 && sf == 0.0) sf = std::numeric_limits<double>::denorm_min();
    std::size_t lwork = 0;
    {
        std::size_t a16 = 0, a4 = 0;
        bool fits = zor::size_product(un, 16, &a16) && zor::size_product(um, 4, &a4);
        if (fits) fits = !__builtin_add_overflow(a16, a4, &lwork);
        if (fits) fits = !__builtin_add_overflow(lwork, std::size_t{41} + kHeader, &lwork);
        if (!fits) lwork = 0;
    }
    if (start == Zor_Cold) {
        zor::Buffer<double> work;
        if (lwork != 0) work = zor::Buffer<double>(lwork);
        if (lwork == 0 || !work.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<Integer> iwork(un);
        if (!iwork.ok()) {
            warm_start->work = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<double> coef(un - 4);
        if (!coef.ok()) {
            warm_start->work = nullptr;
            warm_start->iwork = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<double> knots(un);
        if (!knots.ok()) {
            warm_start->work = nullptr;
            warm_start->iwork = nullptr;
            spline->c = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        work[0] = kMarker;
        work[1] = static_cast<double>(m);
        work[2] = static_cast<double>(nest);
        warm_start->work = work.release();
        warm_start->iwork = iwork.release();
        spline->c = coef.release();
        spline->lamda = knots.release();
        spline->n = 8;
        spline->init1 = ZOR_CHECK_WORD1;
        spline->init2 = ZOR_CHECK_WORD2;
    } else {
        const double *w = warm_start->work;
        bool ok = spline->init1 == ZOR_CHECK_WORD1 && spline->init2 == ZOR_CHECK_WORD2 &&
                  w != nullptr && warm_start->iwork != nullptr && spline->lamda != nullptr &&
                  spline->c != nullptr;
        ok = ok && w[0] == kMarker && w[1] == static_cast<double>(m) &&
             w[2] == static_cast<double>(nest);
        if (ok && s > 0.0) {
            const std::ptrdiff_t nmax = std::ptrdiff_t{m} + 4 < nest ? std::ptrdiff_t{m} + 4 : nest;
            ok = spline->n >= 8 && spline->n <= nmax;
        }
        if (!ok) {
            zor::report(fail, kName, ZE_ENUMTYPE_WARM);
            return;
        }
    }

    double *w = warm_start->work + kHeader;
    const std::ptrdiff_t ne = nest;
    double *sums = w;
    double *z = w + ne;
    double *a = w + 2 * ne;
    double *b = w + 6 * ne + 16;
    double *g = w + 11 * ne + 16;
    double *q = w + 16 * ne + 41;
    const Integer istart = start == Zor_Warm ? 1 : 0;
    const double xb = xf[0], xe = xf[m - 1], tol = 0.001;
    const Integer degree = 3, maxit = 20;
    Integer status = 0;
    // A warm start reads the record's knots: they are the caller's
    // abscissae, and go to the scale of the call as the abscissae did.
    const std::ptrdiff_t nmax = std::ptrdiff_t{m} + 4 < nest ? std::ptrdiff_t{m} + 4 : nest;
    if (xf != x && start == Zor_Warm && spline->n >= 8 && spline->n <= nmax)
        for (Integer i = 0; i < spline->n; ++i) spline->lamda[i] = std::ldexp(spline->lamda[i], scale);
    e02bez(&istart, xf, yf, wf, m, &xb, &xe, &degree, sf, nest, &tol, &maxit, 4, 5, &spline->n,
           spline->lamda, spline->c, rss, sums, z, a, b, g, q, warm_start->iwork, &status);
    if (xf != x) restore_knots(x, xf, m, scale, spline->lamda, spline->n);
    // A fit that holds NaN or infinite coefficients has no finite residual
    // sum, whatever the rotations left of the right-hand side (interpolating
    // NaN data leaves 0 there).
    const std::ptrdiff_t nc = spline->n - 4;
    bool coefficients_finite = all_finite(spline->c, nc);
    if (!coefficients_finite && std::isfinite(*rss)) *rss = std::numeric_limits<double>::quiet_NaN();
    // Finite data whose fit is not finite at unit scale (spacings too small
    // against the range) have no fit in floating point: the closest pair of
    // abscissae is named.
    const bool finite_data = data_finite(y, weights, m);
    if ((!coefficients_finite || !std::isfinite(*rss)) && finite_data) {
        double relative;
        const std::ptrdiff_t r = zor::fitting::closest_pair(x, m, &relative);
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", r - 1, x[r - 1], "x", r, x[r]);
        return;
    }
    // Back to the caller's units. A spline or a residual sum beyond the
    // largest double has no value: the data are refused, naming the
    // ordinate (or the weight) and the magnitude to which, all data scaled
    // alike, it would have to come for the fit to be finite.
    if (es != 0 || ey != 0) {
        double cmax = 0.0;
        for (std::ptrdiff_t i = 0; i < nc; ++i) cmax = std::fmax(cmax, std::fabs(spline->c[i]));
        const double rss_unit = *rss;
        for (std::ptrdiff_t i = 0; i < nc; ++i) spline->c[i] = std::ldexp(spline->c[i], -ey);
        *rss = std::ldexp(*rss, -es);
        coefficients_finite = all_finite(spline->c, nc);
        if (!coefficients_finite && std::isfinite(*rss)) *rss = std::numeric_limits<double>::quiet_NaN();
        if ((!coefficients_finite || !std::isfinite(*rss)) && finite_data) {
            // The point with the largest weighted ordinate, at unit scale.
            Integer r = 0;
            for (Integer i = 1; i < m; ++i)
                if (std::fabs(yf[i] * wf[i]) > std::fabs(yf[r] * wf[r])) r = i;
            const double big = std::numeric_limits<double>::max();
            if (!coefficients_finite) {
                // The coefficients follow the ordinates alone.
                Integer ry = 0;
                for (Integer i = 1; i < m; ++i)
                    if (std::fabs(yf[i]) > std::fabs(yf[ry])) ry = i;
                zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "y", ry, y[ry], "y", ry, "in magnitude <=",
                            std::fabs(yf[ry]) / cmax * big);
            } else if (ew < ey) {
                // rss follows the square of the weights: the weights are
                // the larger part of the product.
                zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "weights", r, weights[r], "weights", r, "<=",
                            std::ldexp(wf[r] / std::sqrt(rss_unit) * std::sqrt(big), ey));
            } else {
                zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "y", r, y[r], "y", r, "in magnitude <=",
                            std::ldexp(std::fabs(yf[r]) / std::sqrt(rss_unit) * std::sqrt(big), ew));
            }
            return;
        }
    }
    switch (status) {
        case 4:
            zor::report(fail, kName, ZE_NUM_KNOTS_1D_GT, "nest", "nest", nest, "nest", "nest > m/2",
                        "s", "s", s_given);
            return;
        case 5:
            zor::report(fail, kName, ZE_SPLINE_COEFF_CONV, s_given);
            return;
        case 6:
            zor::report(fail, kName, ZE_NO_ADDITIONAL_KNOTS, s_given);
            return;
        default:
            zor::report_success(fail, kName);
    }
}
