// Values (e01bfc) and values with first derivatives (e01bgc) of the
// piecewise cubic Hermite interpolant at any set of points.
//
// Interval k (1..n-1) is [x[k-1], x[k]]. A point z with x[k-1] <= z < x[k]
// belongs to interval k, so a point on an interior abscissa is evaluated on
// the interval that begins there (exactly f[k], d[k]); x[n-1] and all
// points beyond belong to interval n-1, all points below x[0] to interval 1.
//
// The points are taken in runs of consecutive positions that share an
// interval: k moves forward over the intervals while the run grows, so
// sorted points cost one pass over points and intervals. A run that holds a
// point left of its interval (the points are not sorted) is cut there, k
// moves back to that point's interval, and the points from the cut on are
// evaluated again, overwriting their first results. Both families share that
// core; they differ only in the segment routine that evaluates one run.
#include <cmath>
#include <cstdint>

#include "fitting/abscissa_scale.h"
#include "fitting/hermite_cubic.h"
#include "frame/report.h"
#include "zorvane/e01.h"

namespace zor::fitting {

namespace {

// One run on the interval [x1, x2]: the cubic in the form
// P(x1 + t) = f1 + t (d1 + t (c2 + t c3)), P' = d1 + t (2 c2 + 3 c3 t),
// its coefficients formed once; de null for values only.
void segment(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
             std::ptrdiff_t ne, double fe[], double de[], Integer *nl, Integer *nr) noexcept;

// The interval lengths between which a run is evaluated as it stands: the
// coefficients hold up to the cube of 1/h.
const double kSegmentTiny = std::ldexp(1.0, -200);
const double kSegmentHuge = std::ldexp(1.0, 200);

// A run on an interval shorter than kSegmentTiny or longer than
// kSegmentHuge: the coefficients would overflow or underflow, so the run is
// evaluated in the abscissa u = x 2^e that brings the interval to [1, 2),
// the derivatives taken along (dP/du = dP/dx 2^-e) and scaled back. The
// values do not depend on the scale.
void scaled_segment(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
                    std::ptrdiff_t ne, double fe[], double de[], Integer *nl, Integer *nr) noexcept {
    const double h = x2 - x1;
    // An interval longer than the largest double is measured by its half.
    const int e = std::isinf(h) ? -(finite_exponent(x2 / 2 - x1 / 2) + 1) : -finite_exponent(h);
    const double u1 = std::ldexp(x1, e), u2 = std::ldexp(x2, e);
    std::ptrdiff_t left = 0, right = 0;
    for (std::ptrdiff_t i = 0; i < ne; ++i) {
        double value, slope;
        Integer l, r;
        const double u = std::ldexp(xe[i], e);
        segment(u1, u2, f1, f2, std::ldexp(d1, -e), std::ldexp(d2, -e), &u, 1, &value,
                de != nullptr ? &slope : nullptr, &l, &r);
        fe[i] = value;
        if (de != nullptr) de[i] = std::ldexp(slope, e);
        left += l;
        right += r;
    }
    *nl = static_cast<Integer>(left);
    *nr = static_cast<Integer>(right);
}

void segment(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
             std::ptrdiff_t ne, double fe[], double de[], Integer *nl, Integer *nr) noexcept {
    const double h = x2 - x1;
    if (!(h >= kSegmentTiny && h <= kSegmentHuge) && std::isfinite(x1) && std::isfinite(x2)) {
        // Only this test is added on ordinary intervals; the scaled form
        // comes back here with an interval in [1, 2).
        scaled_segment(x1, x2, f1, f2, d1, d2, xe, ne, fe, de, nl, nr);
        return;
    }
    const double delta = (f2 - f1) / h;
    const double e1 = (d1 - delta) / h;
    const double e2 = (d2 - delta) / h;
    const double c2 = -(2.0 * e1 + e2);
    const double c3 = (e1 + e2) / h;
    std::ptrdiff_t left = 0, right = 0;
    for (std::ptrdiff_t i = 0; i < ne; ++i) {
        const double t = xe[i] - x1;
        if (t < 0.0) ++left;
        if (t > h) ++right;
        fe[i] = f1 + t * (d1 + t * (c2 + t * c3));
        if (de != nullptr) de[i] = d1 + t * (2.0 * c2 + 3.0 * c3 * t);
    }
    // A run is at most m points, so both counts fit.
    *nl = static_cast<Integer>(left);
    *nr = static_cast<Integer>(right);
}

// The evaluation core. eval_run(k, j0, len, &nl, &nr) evaluates the points
// px[j0..j0+len-1] on interval k and writes their results from position j0.
template <class EvalRun>
Integer evaluate_runs(Integer n, const double x[], Integer m, const double px[], EvalRun eval_run) noexcept {
    const std::ptrdiff_t nn = n, mm = m;
    std::ptrdiff_t j0 = 0, k = 1;
    std::int64_t count = 0;
    while (k <= nn - 1 && j0 <= mm - 1) {
        std::ptrdiff_t j = mm;
        if (k < nn - 1) {
            j = j0;
            while (j < mm && !(px[j] >= x[k])) ++j;  // a NaN point stays in the run
        }
        if (j > j0) {
            Integer nl = 0, nr = 0;
            eval_run(k, j0, j - j0, &nl, &nr);
            if (nr > 0) count += nr;
            if (nl > 0 && k == 1) {
                count += nl;
            } else if (nl > 0) {
                // Cut the run at its first point left of the interval and move
                // k back so that the step below lands on that point's
                // interval (interval 1 for a point below x[0]).
                std::ptrdiff_t i = j0;
                while (i < j && !(px[i] < x[k - 1])) ++i;
                if (i < j) {
                    j = i;
                    std::ptrdiff_t p = 0;
                    while (!(px[j] < x[p])) ++p;  // ends by k-1: px[j] < x[k-1]
                    k = (p > 1 ? p : 1) - 1;
                }
            }
            j0 = j;
        }
        ++k;
    }
    return count > INT32_MAX ? INT32_MAX : static_cast<Integer>(count);
}

}  // namespace

void e01bfc_segment(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
                    Integer ne, double fe[], Integer *nl, Integer *nr) noexcept {
    segment(x1, x2, f1, f2, d1, d2, xe, ne, fe, nullptr, nl, nr);
}

Integer e01bfc_eval(Integer n, const double x[], const double f[], const double d[], Integer m,
                    const double px[], double pf[]) noexcept {
    return evaluate_runs(n, x, m, px, [&](std::ptrdiff_t k, std::ptrdiff_t j0, std::ptrdiff_t len, Integer *nl,
                                          Integer *nr) {
        e01bfc_segment(x[k - 1], x[k], f[k - 1], f[k], d[k - 1], d[k], px + j0, static_cast<Integer>(len),
                       pf + j0, nl, nr);
    });
}

}  // namespace zor::fitting

extern "C" ZOR_API void e01bgy(double x1, double x2, double f1, double f2, double d1, double d2, const double xe[],
                               Integer ne, double fe[], double de[], Integer *nl, Integer *nr) {
    zor::fitting::segment(x1, x2, f1, f2, d1, d2, xe, ne, fe, de, nl, nr);
}

extern "C" ZOR_API Integer e01bgz(Integer n, const double x[], const double f[], const double d[], Integer m,
                                  const double px[], double pf[], double pd[]) {
    return zor::fitting::evaluate_runs(
        n, x, m, px, [&](std::ptrdiff_t k, std::ptrdiff_t j0, std::ptrdiff_t len, Integer *nl, Integer *nr) {
            e01bgy(x[k - 1], x[k], f[k - 1], f[k], d[k - 1], d[k], px + j0, static_cast<Integer>(len), pf + j0,
                   pd + j0, nl, nr);
        });
}

namespace {

// The argument checks both evaluators make, in order; true when all pass.
bool evaluation_args_ok(const char *name, Integer n, const double x[], Integer m, ZorError *fail) noexcept {
    if (!zor::fitting::check_point_count(name, n, fail)) return false;
    if (m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
        return false;
    }
    return zor::fitting::check_abscissae(name, n, x, fail);
}

// The final report: the extrapolation warning once every result is written,
// success otherwise. Neither evaluator clears the code at entry.
void report_evaluation(const char *name, Integer extrapolated, ZorError *fail) noexcept {
    if (extrapolated > 0) {
        zor::report(fail, name, ZW_EXTRAPOLATE);
    } else {
        zor::report_success(fail, name);
    }
}

}  // namespace

extern "C" ZOR_API void e01bfc(Integer n, const double x[], const double f[], const double d[], Integer m,
                               const double px[], double pf[], ZorError *fail) {
    static const char *const name = "e01bfc";
    if (!evaluation_args_ok(name, n, x, m, fail)) return;
    report_evaluation(name, zor::fitting::e01bfc_eval(n, x, f, d, m, px, pf), fail);
}

extern "C" ZOR_API void e01bgc(Integer n, const double x[], const double f[], const double d[], Integer m,
                               const double px[], double pf[], double pd[], ZorError *fail) {
    static const char *const name = "e01bgc";
    if (!evaluation_args_ok(name, n, x, m, fail)) return;
    report_evaluation(name, e01bgz(n, x, f, d, m, px, pf, pd), fail);
}
