// Interpolation of the Adams solution inside (or near) the last step, from
// the solution at both ends of the step and the modified divided
// differences the step left. Quantities are counted from 1 as in the
// method's statement; column i of phi starts at phi[(i-1) ld].
#include <cstddef>

#include "frame/report.h"
#include "ode/adams_interpolation.h"
#include "ode/elapsed_time.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02qzc";
constexpr const char *kIntegrator = "zor_ode_ivp_adams_roots(d02qfc)";
constexpr const char *kSetup = "zor_ode_ivp_adams_setup(d02qwc)";

// The interpolant at the distance hi from the step's start, h the step's
// size.
void interpolate(double hi, double h, const double y[], double yout[], double ypout[], Integer ncomp, Integer ld,
                 Integer kold, const double phi[], Integer ivc, const Integer iv[], Integer kgi, const double gi[],
                 const double alpha[], const double og[], const double ow[], const double oy[]) noexcept {
    // Item i of the step's arrays sits at index i-1; the local tables are
    // indexed from 1 directly.
    auto ALPHA = [&](Integer i) { return alpha[i - 1]; };
    auto OG = [&](Integer i) { return og[i - 1]; };
    auto OW = [&](Integer i) { return ow[i - 1]; };
    const std::size_t n = ncomp > 0 ? static_cast<std::size_t>(ncomp) : 0;
    auto col = [&](Integer i) { return phi + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(ld); };

    const Integer kp1 = kold + 1, kp2 = kold + 2;
    const double xi = hi / h, xim1 = xi - 1.0;

    double w[15] = {}, G[15] = {}, Q[15] = {};
    double xiq = xi, temp1 = 1.0;
    for (Integer iq = 1; iq <= kp1; ++iq) {
        xiq = xi * xiq;
        temp1 = static_cast<double>(iq * (iq + 1));
        w[iq] = xiq / temp1;
    }

    double gdi;
    if (kold <= kgi) {
        gdi = gi[kold - 1];
    } else {
        Integer m;
        if (ivc <= 0) {
            gdi = 1.0 / temp1;
            m = 2;
        } else {
            const Integer iw = iv[ivc - 1];
            gdi = OW(iw);
            m = kold - iw + 3;
        }
        for (Integer i = m; i <= kold; ++i) gdi = OW(kp2 - i) - ALPHA(i) * gdi;
    }

    G[1] = xi;
    G[2] = xi * xi / 2.0;
    Q[1] = 1.0;
    Q[2] = xi;
    for (Integer i = 2; i <= kold; ++i) {
        const double gamma = 1.0 + xim1 * ALPHA(i);
        for (Integer jq = 1; jq <= kp2 - i; ++jq) w[jq] = gamma * w[jq] - ALPHA(i) * w[jq + 1];
        G[i + 1] = w[1];
        Q[i + 1] = gamma * Q[i];
    }

    const double sigma = (w[2] - xim1 * w[1]) / gdi;
    const double rmu = xim1 * Q[kp1] / gdi;
    const double hmu = rmu / h;

    for (std::size_t l = 0; l < n; ++l) {
        yout[l] = 0.0;
        ypout[l] = 0.0;
    }
    for (Integer j = 1; j <= kold; ++j) {
        const Integer i = kp2 - j;
        const double gdif = OG(i) - OG(i - 1);
        const double temp2 = (G[i] - G[i - 1]) - sigma * gdif;
        const double temp3 = (Q[i] - Q[i - 1]) + rmu * gdif;
        const double *c = col(i);
        for (std::size_t l = 0; l < n; ++l) {
            yout[l] = yout[l] + temp2 * c[l];
            ypout[l] = ypout[l] + temp3 * c[l];
        }
    }
    const double *c1 = col(1);
    const double a1 = G[1] - sigma * OG(1), b1 = Q[1] + rmu * OG(1);
    for (std::size_t l = 0; l < n; ++l) {
        yout[l] = ((1.0 - sigma) * oy[l] + sigma * y[l]) + h * (yout[l] + a1 * c1[l]);
        ypout[l] = hmu * (oy[l] - y[l]) + ypout[l] + b1 * c1[l];
    }
}

// The step state describes the points the integration reached, x its end.
bool describes_reached(const Zor_AdamsStep *step, double x) noexcept {
    using zor::ode::time_at;
    return x == time_at(step->x_origin, step->x_elapsed) && step->xold == time_at(step->x_origin, step->xold_elapsed) &&
           step->x_elapsed != step->xold_elapsed;
}

// The distances of the interpolation: from the step's start to xout, and
// the step's size. When x and the step's start are the points the
// integration reached (the step state's origin plus its elapsed times),
// they are taken in elapsed times, so that far from t = 0 the step is its
// size and xout is xout itself; otherwise (a state a caller built) the
// plain differences.
void distances(const Zor_AdamsStep *step, double x, double xout, double *hi, double *h) noexcept {
    if (describes_reached(step, x)) {
        *hi = zor::ode::distance_to(xout, step->x_origin, step->xold_elapsed);
        *h = step->x_elapsed - step->xold_elapsed;
        return;
    }
    *hi = xout - step->xold;
    *h = x - step->xold;
}

}  // namespace

namespace zor::ode {

void adams_interpolate_elapsed(double e, double yout[], double ypout[], Integer ncomp, const double y[],
                               const double oy[], const double phi[], const Zor_AdamsStep *step) noexcept {
    interpolate(e - step->xold_elapsed, step->x_elapsed - step->xold_elapsed, y, yout, ypout, ncomp, ncomp,
                step->kold, phi, step->ivc, step->iv, step->kgi, step->gi, step->alpha, step->g, step->w, oy);
}

bool adams_elapsed_step(const Zor_AdamsStep *step, double x) noexcept {
    return step->x_origin != 0.0 && describes_reached(step, x);
}

}  // namespace zor::ode

extern "C" ZOR_API void d02qfr(double x, const double y[], double xout, double yout[], double ypout[],
                               Integer ncomp, Integer ld, Integer kold, const double phi[], Integer ivc,
                               const Integer iv[], Integer kgi, const double gi[], const double alpha[],
                               const double og[], const double ow[], double ox, const double oy[]) {
    interpolate(xout - ox, x - ox, y, yout, ypout, ncomp, ld, kold, phi, ivc, iv, kgi, gi, alpha, og, ow, oy);
}

extern "C" ZOR_API void d02qfs(double xout, double yout[], double ypout[], Integer ncomp, double x,
                               const double y[], const double oy[], const double phi[],
                               const Zor_AdamsStep *step) {
    double hi, h;
    distances(step, x, xout, &hi, &h);
    interpolate(hi, h, y, yout, ypout, ncomp, ncomp, step->kold, phi, step->ivc, step->iv, step->kgi, step->gi,
                step->alpha, step->g, step->w, oy);
}

extern "C" ZOR_API void d02qzz(double twant, double ywant[], double ypwant[], Integer nwant, Integer neqf,
                               double tcurr, const double y_curr[], const double y_prev[], const double phi[],
                               const Zor_AdamsStep *step) {
    double hi, h;
    distances(step, tcurr, twant, &hi, &h);
    interpolate(hi, h, y_curr, ywant, ypwant, nwant, neqf, step->kold, phi, step->ivc, step->iv, step->kgi,
                step->gi, step->alpha, step->g, step->w, y_prev);
}

extern "C" ZOR_API void d02qzc(Integer neqf, double twant, Integer nwant, double ywant[], double ypwant[],
                               const Zor_AdamsOptions *opt, ZorError *fail) {
    zor::clear_code(fail);
    // A record without its check words, or without the work array a
    // successful new start allocates, holds no integration to read.
    const bool set = opt->check_word1 == ZOR_CHECK_WORD1 && opt->check_word2 == ZOR_CHECK_WORD2;
    if (!set || opt->integ_status == -11111 || opt->work == nullptr) {
        zor::report(fail, kName, ZE_NO_INTEGRATE, kIntegrator);
        return;
    }
    if (neqf != opt->neqf) {
        zor::report(fail, kName, ZE_NEQF, kSetup, neqf, kSetup, opt->neqf);
        return;
    }
    if (nwant > opt->neqf) {
        zor::report(fail, kName, ZE_NWANT_GT, kSetup, nwant, opt->neqf);
        return;
    }
    if (nwant < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nwant", "1", "nwant", nwant);
        return;
    }
    if (opt->nsucc == 0) {
        zor::report(fail, kName, ZE_NO_STEPS, kIntegrator);
        return;
    }
    const double lo = opt->hlast > 0.0 ? opt->tcurr - opt->hlast : opt->tcurr;
    const double hi = opt->hlast > 0.0 ? opt->tcurr : opt->tcurr - opt->hlast;
    if (twant < lo || twant > hi) zor::report(fail, kName, ZW_EXTRAPOLATION, "twant", twant);

    // The solution at tcurr, at the start of the last step and the
    // differences sit at fixed places of the record's own work array.
    const std::size_t n = static_cast<std::size_t>(opt->neqf);
    const double *work = opt->work;
    d02qzz(twant, ywant, ypwant, nwant, opt->neqf, opt->tcurr, work + 2 * n, work + 4 * n, work + 5 * n,
           &opt->step);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
