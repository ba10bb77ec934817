// The least-squares straight line y = a + b x, or y = b x through the
// origin, with optional weights: coefficients and their standard errors
// (g02cac); fitted values, residuals, leverages and the confidence and
// prediction limits at each observation (g02cbc).
//
// About the mean the sums are formed in two passes, the means first and
// then the centred sums of squares and products, so that data far from the
// origin lose nothing to cancellation. An observation of weight 0 enters no
// sum (it is skipped, so that an infinity or NaN in it changes nothing).
//
// Every working value is a local of the call: the routines keep nothing
// between calls and are re-entrant.
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/report.h"
#include "stats/t_deviate.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"

namespace zor::stats {
namespace {

// The sums of a fit: the sum of the weights W, the means (about the mean
// only) and Sxx, Syy, Sxy (centred about the mean, plain about zero).
struct LineSums {
    double sw = 0.0, xbar = 0.0, ybar = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
};

LineSums line_sums(bool about_mean, Integer n, const double x[], const double y[], const double wt[]) {
    LineSums s;
    const auto un = static_cast<std::size_t>(n);
    if (about_mean) {
        double sx = 0.0, sy = 0.0;
        if (wt == nullptr) {
            for (std::size_t i = 0; i < un; ++i) sx += x[i], sy += y[i];
            s.sw = static_cast<double>(n);
        } else {
            for (std::size_t i = 0; i < un; ++i) {
                if (wt[i] == 0.0) continue;
                s.sw += wt[i];
                sx += wt[i] * x[i];
                sy += wt[i] * y[i];
            }
        }
        s.xbar = sx / s.sw;
        s.ybar = sy / s.sw;
        for (std::size_t i = 0; i < un; ++i) {
            const double w = wt != nullptr ? wt[i] : 1.0;
            if (w == 0.0) continue;
            const double dx = x[i] - s.xbar, dy = y[i] - s.ybar;
            s.sxx += w * dx * dx;
            s.syy += w * dy * dy;
            s.sxy += w * dx * dy;
        }
    } else {
        if (wt == nullptr) s.sw = static_cast<double>(n);
        for (std::size_t i = 0; i < un; ++i) {
            const double w = wt != nullptr ? wt[i] : 1.0;
            if (w == 0.0) continue;
            if (wt != nullptr) s.sw += w;
            s.sxx += w * x[i] * x[i];
            s.syy += w * y[i] * y[i];
            s.sxy += w * x[i] * y[i];
        }
    }
    return s;
}

// The checks both routines start with: mean, then n. True when one failed
// (and was reported).
bool bad_model(Zor_RegressAbout mean, Integer n, ZorError *fail, const char *name) {
    if (mean != Zor_AboutMean && mean != Zor_AboutZero) {
        zor::report(fail, name, ZE_BAD_PARAM, "mean");
        return true;
    }
    if (mean == Zor_AboutZero && n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return true;
    }
    if (mean == Zor_AboutMean && n < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "2", "n", n);
        return true;
    }
    return false;
}

// The weight checks: a negative weight, then too few positive ones. True
// when one failed (and was reported).
bool bad_weights(Zor_RegressAbout mean, Integer n, const double wt[], ZorError *fail, const char *name) {
    if (wt == nullptr) return false;
    Integer positive = 0;
    for (Integer i = 0; i < n; ++i) {
        if (wt[i] < 0.0) {
            zor::report(fail, name, ZE_NEG_WEIGHT);
            return true;
        }
        if (wt[i] > 0.0) ++positive;
    }
    if (positive < (mean == Zor_AboutMean ? 2 : 1)) {
        zor::report(fail, name, ZE_WT_LOW);
        return true;
    }
    return false;
}

// The residual degrees of freedom, or 0.0 after reporting that there are
// none (ZE_ZERO_DOF_RESID unweighted, ZE_SW_LOW weighted).
double residual_df(bool about_mean, Integer n, bool weighted, double sw, ZorError *fail, const char *name) {
    if (!weighted) {
        const Integer df = about_mean ? n - 2 : n - 1;
        if (df == 0) zor::report(fail, name, ZE_ZERO_DOF_RESID);
        return static_cast<double>(df);
    }
    if (about_mean ? sw <= 2.0 : sw <= 1.0) {
        zor::report(fail, name, ZE_SW_LOW);
        return 0.0;
    }
    return about_mean ? sw - 2.0 : sw - 1.0;
}

// The t deviate of central probability cl with df > 0 degrees of freedom.
// From one degree of freedom on it is g01fbc's, whose failures are not
// read. Below one (weighted fits only) it comes by the beta route; where
// that fails (a level near 1 with df below about 0.1, whose deviate
// exceeds 1e20 or overflows) the iterate it stopped at would give far too
// short a deviate, so the deviate is taken as infinite instead.
double central_t(double cl, double df) {
    ZorError inner = zor::quiet_record();
    if (df >= 1.0) return g01fbc(Zor_TailCentral, cl, df, &inner);
    const double t = t_deviate_by_beta((1.0 - cl) / 2.0, df, &inner);
    return inner.code == ZE_NOERROR ? t : std::numeric_limits<double>::infinity();
}

// The half-width t e of a limit: 0 when e is (a perfect fit), even for an
// infinite deviate.
double half_width(double t, double e) { return e == 0.0 ? 0.0 : t * e; }

}  // namespace
}  // namespace zor::stats

extern "C" ZOR_API void g02cac(Zor_RegressAbout mean, Integer n, const double x[], const double y[],
                               const double wt[], double *a, double *b, double *err_a, double *err_b, double *rsq,
                               double *rss, double *df, ZorError *fail) {
    using namespace zor::stats;
    static const char *const name = "g02cac";
    zor::clear_code(fail);
    if (bad_model(mean, n, fail, name) || bad_weights(mean, n, wt, fail, name)) return;
    const bool about_mean = mean == Zor_AboutMean;
    const LineSums s = line_sums(about_mean, n, x, y, wt);
    if (s.sxx == 0.0 || s.syy == 0.0) return zor::report(fail, name, ZE_X_OR_Y_IDEN);

    const double slope = s.sxy / s.sxx;
    const double intercept = about_mean ? s.ybar - slope * s.xbar : 0.0;
    *b = slope;
    if (about_mean) {
        *a = intercept;
    } else {
        *err_b = s.sxx;
    }
    const double dof = residual_df(about_mean, n, wt != nullptr, s.sw, fail, name);
    *df = dof;
    if (dof == 0.0) return;

    double sum = 0.0;
    const auto un = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < un; ++i) {
        const double w = wt != nullptr ? wt[i] : 1.0;
        if (w == 0.0) continue;
        const double e = about_mean ? (y[i] - intercept) - x[i] * slope : y[i] - x[i] * slope;
        sum += wt != nullptr ? w * e * e : e * e;
    }
    *rss = sum;
    *rsq = (s.syy - sum) / s.syy;
    const double s2 = sum / dof;
    if (about_mean) {
        const double spread = s.xbar * s.xbar / s.sxx;
        *err_a = wt != nullptr ? std::sqrt((spread + 1.0 / s.sw) * s2)
                               : std::sqrt((1.0 / static_cast<double>(n) + spread) * s2);
    }
    *err_b = std::sqrt(s2 / s.sxx);
    if (sum == 0.0) return zor::report(fail, name, ZW_RSS_EQ_ZERO);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void g02cbc(Zor_RegressAbout mean, Integer n, const double x[], const double y[],
                               const double wt[], double clm, double clp, double yhat[], double yml[], double ymu[],
                               double yl[], double yu[], double h[], double res[], double *rms, ZorError *fail) {
    using namespace zor::stats;
    static const char *const name = "g02cbc";
    zor::clear_code(fail);
    if (bad_model(mean, n, fail, name)) return;
    // Each level check is written negated so that a NaN fails it.
    if (!(clm < 1.0)) return zor::report(fail, name, ZE_REAL_ARG_GE, "clm", "1.0", "clm", clm);
    if (!(clm > 0.0)) return zor::report(fail, name, ZE_REAL_ARG_LE, "clm", "0.0", "clm", clm);
    if (!(clp < 1.0)) return zor::report(fail, name, ZE_REAL_ARG_GE, "clp", "1.0", "clp", clp);
    if (!(clp > 0.0)) return zor::report(fail, name, ZE_REAL_ARG_LE, "clp", "0.0", "clp", clp);
    if (bad_weights(mean, n, wt, fail, name)) return;
    const bool about_mean = mean == Zor_AboutMean;
    const LineSums s = line_sums(about_mean, n, x, y, wt);
    if (s.sxx == 0.0) return zor::report(fail, name, ZE_X_IDEN);

    const double slope = s.sxy / s.sxx;
    const double intercept = about_mean ? s.ybar - slope * s.xbar : 0.0;
    const auto un = static_cast<std::size_t>(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
        yhat[i] = about_mean ? x[i] * slope + intercept : x[i] * slope;
        res[i] = y[i] - yhat[i];
        const double w = wt != nullptr ? wt[i] : 1.0;
        if (w == 0.0) continue;
        sum += wt != nullptr ? w * res[i] * res[i] : res[i] * res[i];
    }
    const double dof = residual_df(about_mean, n, wt != nullptr, s.sw, fail, name);
    if (dof == 0.0) return;

    const double mean_square = sum / dof;
    *rms = mean_square;
    const double sd = std::sqrt(sum / dof);
    const double t_m = central_t(clm, dof);
    const double t_p = central_t(clp, dof);
    const double share = wt != nullptr ? 1.0 / s.sw : 1.0 / static_cast<double>(n);
    for (std::size_t i = 0; i < un; ++i) {
        double hi;
        if (about_mean) {
            const double dx = x[i] - s.xbar;
            hi = dx * dx / s.sxx + share;
        } else {
            hi = x[i] * x[i] / s.sxx;
        }
        const double em = half_width(t_m, sd * std::sqrt(hi));
        const double ep = half_width(t_p, sd * std::sqrt(hi + 1.0));
        yml[i] = yhat[i] - em;
        ymu[i] = yhat[i] + em;
        yl[i] = yhat[i] - ep;
        yu[i] = yhat[i] + ep;
        // Weight 0 gives leverage 0 even where hi overflows.
        h[i] = wt == nullptr ? hi : wt[i] == 0.0 ? 0.0 : wt[i] * hi;
    }
    if (mean_square == 0.0) return zor::report(fail, name, ZW_RMS_EQ_ZERO);
    zor::report_success(fail, name);
}
