// Difference intervals, a central-difference gradient and the Hessian
// diagonal at one point, from function values only: the preparation of a
// cold start of the minimiser under bounds with function values.
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04hbc";

// The two accuracy ratios: the largest error estimate against the largest
// gradient element, and the relative error of the predicted change of f
// along the direction scaled by the diagonal. Each is 1 when its quotient
// would exceed 1.
// Variables with equal bounds, which are not differenced, add nothing; with
// none differenced nothing is inaccurate.
struct Sums {
    double s1 = 0.0, s2 = 0.0, gmax = 0.0, emax = 0.0;
    int count = 0;
    void add(double g, double e, double d) noexcept {
        ++count;
        s1 += e * std::fabs(g) / d;
        s2 += g * g / d;
        if (std::fabs(g) > gmax) gmax = std::fabs(g);
        if (e > emax) emax = e;
    }
    bool too_inaccurate(double eps) const noexcept {
        if (count == 0) return false;
        const double em = emax > eps ? emax : eps;
        const double sm = s1 > eps ? s1 : eps;
        const double r1 = 2.0 * gmax >= em ? em / (2.0 * gmax) : 1.0;
        const double r2 = s2 >= sm ? sm / s2 : 1.0;
        return r1 > 0.1 || r2 > 0.1;
    }
};

// The differences of variable i about x_i at interval h, within the bounds
// (none without them): central, from x_i + h and x_i - h, where both lie
// within them; else one-sided of second order towards the side with more
// room, from x_i + s and x_i + 2s with |s| = h, or half that room where it
// is shorter than 2h; none for a variable with equal bounds. Returns s (h
// for central differences, 0 for none) and says which.
struct DifferencePair {
    double s;
    bool central;
};

DifferencePair difference_pair(double xi, double h, const double *bl, const double *bu, Integer i) {
    if (bl == nullptr) return {h, true};
    const double lo = bl[i], hi = bu[i];
    if (zor::optim::fixed_bounds(lo, hi)) return {0.0, false};
    const bool lower = !zor::optim::lower_absent(lo, hi), upper = !zor::optim::upper_absent(lo, hi);
    const auto fits = [&](double v) { return !(lower && v < lo) && !(upper && v > hi); };
    if (fits(xi + h) && fits(xi - h)) return {h, true};
    const double up = upper ? hi - xi : std::numeric_limits<double>::infinity();
    const double down = lower ? xi - lo : std::numeric_limits<double>::infinity();
    const double room = up >= down ? up : down, sign = up >= down ? 1.0 : -1.0;
    double s = sign * (room >= 2.0 * h ? h : 0.5 * room);
    while (s != 0.0 && !fits(xi + 2.0 * s)) s = std::nextafter(s, 0.0);
    return {s, false};
}

}  // namespace

namespace zor::optim {

void difference_setup(Integer n, Zor_ObjFun objfun, double x[], const double bl[], const double bu[],
                      double delta[], double hesd[], double *objf, double g[], Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    // The backward values, later the error estimates; the gradient argument
    // handed to objfun; the interval of each variable's differences.
    const std::size_t un = static_cast<std::size_t>(n);
    zor::Buffer<double> work((bl != nullptr ? 3 : 2) * un);
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *const fm = work.data();
    double *const scratch = work.data() + n;
    double *const steps = bl != nullptr ? work.data() + 2 * un : nullptr;
    Zor_Comm own{};
    Zor_Comm &c = comm != nullptr ? *comm : own;
    c.first = TRUE;
    c.nf = 0;
    c.flag = 0;
    auto evaluate = [&](double *value, double grad[]) {
        c.flag = 0;
        ++c.nf;
        objfun(n, x, value, grad, &c);
        c.first = FALSE;
        return c.flag >= 0;
    };
    auto stopped = [&](double f) {
        *objf = f;
        if (fail != nullptr) fail->errnum = c.flag;
        zor::report(fail, kName, ZE_USER_STOP, c.flag);
    };
    const double eps = x02ajc();
    if (!evaluate(objf, g)) {
        stopped(*objf);  // the value at x itself
        return;
    }
    const double f = *objf;
    const double h = 30.0 * std::sqrt((4.0 * std::fabs(f) + 1.0) * eps);
    // Every perturbed element is put back before anything else happens, also
    // on a stop request, so x leaves as it came. Within bounds a variable
    // whose central pair does not fit takes a one-sided pair (steps[i]), and
    // one with equal bounds none (steps[i] 0; central: NaN).
    const auto pair_of = [&](Integer i, double hh) {
        const DifferencePair p = difference_pair(x[i], hh, bl, bu, i);
        if (steps != nullptr) steps[i] = p.central ? std::numeric_limits<double>::quiet_NaN() : p.s;
        return p;
    };
    // f at x_i + a and x_i + b into fa and fb.
    const auto two_values = [&](Integer i, double a, double b, double *fa, double *fb) {
        const double xi = x[i];
        x[i] = xi + a;
        bool go = evaluate(fa, scratch);
        if (go) {
            x[i] = xi + b;
            go = evaluate(fb, scratch);
        }
        x[i] = xi;
        return go;
    };
    const double ferr = 3.0 * (2.0 * std::fabs(f) + 1.0);
    // The two passes with first intervals hi(i): false on a stop request.
    // cancel says whether the gradient stays too inaccurate, beyond whether
    // a first interval exceeded its variable's scale |x_i| + 1 or a value was
    // not finite (lost, which skips the second pass where retry says that
    // intervals on the variables' scales follow).
    bool cancel = false, beyond = false, lost = false;
    const auto passes = [&](auto hi, bool retry) {
        beyond = lost = false;
        for (Integer i = 0; i < n; ++i) {
            const double hh = hi(i);
            const DifferencePair p = pair_of(i, hh);
            bool go = true;
            if (p.central) {
                go = two_values(i, hh, -hh, &g[i], &fm[i]);
            } else if (p.s != 0.0) {
                go = two_values(i, p.s, 2.0 * p.s, &g[i], &fm[i]);
            } else {
                g[i] = fm[i] = f;
            }
            if (!go) return false;
            if (p.s != 0.0 && (!std::isfinite(g[i]) || !std::isfinite(fm[i]))) lost = true;
            if (p.s != 0.0 && (lost || hh > std::fabs(x[i]) + 1.0)) beyond = true;
        }
        Sums sums;
        for (Integer i = 0; i < n; ++i) {
            const double fp = g[i];
            const double hh = hi(i);
            const double s = steps != nullptr ? steps[i] : std::numeric_limits<double>::quiet_NaN();
            double d;
            if (std::isnan(s)) {
                d = std::fabs(fp + fm[i] - 2.0 * f) / (hh * hh);
                g[i] = (fp - fm[i]) / (2.0 * hh);
            } else if (s != 0.0) {
                // One-sided: fp at x_i + s, fm[i] at x_i + 2s.
                d = std::fabs(f - 2.0 * fp + fm[i]) / (s * s);
                g[i] = (4.0 * fp - fm[i] - 3.0 * f) / (2.0 * s);
            } else {
                d = 0.0;
                g[i] = 0.0;
            }
            if (d < 0.01) d = 0.01;
            hesd[i] = d;
            delta[i] = std::sqrt(6.0 * (4.0 * std::fabs(f) + 1.0) * eps / d);
            fm[i] = (ferr / delta[i] + 1.0) * eps;
            if (!(steps != nullptr && steps[i] == 0.0)) sums.add(g[i], fm[i], d);
        }
        cancel = false;
        if (lost && retry) {
            cancel = true;
        } else if (sums.too_inaccurate(eps)) {
            // One pass with longer intervals over the doubtful components.
            sums = Sums{};
            for (Integer i = 0; i < n; ++i) {
                const double a = std::fabs(g[i]);
                const double r = fm[i] <= a ? fm[i] / a : 1.0;
                if (steps != nullptr && steps[i] == 0.0) continue;  // equal bounds
                if (r > 0.1) {
                    const double hl = std::pow(delta[i], 0.6666);
                    if (!std::isfinite(hl)) {  // nothing to evaluate at
                        sums.add(g[i], fm[i], hesd[i]);
                        continue;
                    }
                    const DifferencePair p = pair_of(i, hl);
                    double fp = 0.0, fmi = 0.0;
                    bool go = true;
                    if (p.central) {
                        go = two_values(i, hl, -hl, &fp, &fmi);
                        if (go) {
                            g[i] = (fp - fmi) / (2.0 * hl);
                            fm[i] = (ferr / hl + 1.0) * eps;
                        }
                    } else if (p.s != 0.0) {
                        go = two_values(i, p.s, 2.0 * p.s, &fp, &fmi);
                        if (go) {
                            g[i] = (4.0 * fp - fmi - 3.0 * f) / (2.0 * p.s);
                            fm[i] = (ferr / std::fabs(p.s) + 1.0) * eps;
                        }
                    }
                    if (!go) return false;
                }
                sums.add(g[i], fm[i], hesd[i]);
            }
            cancel = sums.too_inaccurate(eps);
        }
        return true;
    };
    if (!passes([h](Integer) { return h; }, bl != nullptr)) {
        stopped(f);
        return;
    }
    // Within bounds (the minimiser's preparation), where the common first
    // interval, formed from |f| alone, overshoots the scale of x so far that
    // the differences fail, they are formed once more from intervals on
    // each variable's own scale, 30 sqrt(eps) (|x_i| + 1): f is large there
    // because x lies far out on a steep slope, not because f carries a large
    // constant that only a long interval lifts the differences above.
    if (cancel && beyond && bl != nullptr) {
        const double r = 30.0 * std::sqrt(eps);
        if (!passes([&](Integer i) { return r * (std::fabs(x[i]) + 1.0); }, false)) {
            stopped(f);
            return;
        }
    }
    *objf = f;
    if (cancel) {
        zor::report(fail, kName, ZE_CANCEL_ERR);
        return;
    }
    zor::report_success(fail, kName);
}

}  // namespace zor::optim

extern "C" ZOR_API void e04hbc(Integer n, Zor_ObjFun objfun, double x[], double delta[], double hesd[],
                               double *objf, double g[], Zor_Comm *comm, ZorError *fail) {
    zor::optim::difference_setup(n, objfun, x, nullptr, nullptr, delta, hesd, objf, g, comm, fail);
}
