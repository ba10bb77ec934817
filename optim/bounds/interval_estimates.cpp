// Difference intervals, a central-difference gradient and the Hessian
// diagonal at one point, from function values only: the preparation of a
// cold start of the minimiser under bounds with function values.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04hbc";

// The two accuracy ratios: the largest error estimate against the largest
// gradient element, and the relative error of the predicted change of f
// along the direction scaled by the diagonal. Each is 1 when its quotient
// would exceed 1.
struct Sums {
    double s1 = 0.0, s2 = 0.0, gmax = 0.0, emax = 0.0;
    void add(double g, double e, double d) noexcept {
        s1 += e * std::fabs(g) / d;
        s2 += g * g / d;
        if (std::fabs(g) > gmax) gmax = std::fabs(g);
        if (e > emax) emax = e;
    }
    bool too_inaccurate(double eps) const noexcept {
        const double em = emax > eps ? emax : eps;
        const double sm = s1 > eps ? s1 : eps;
        const double r1 = 2.0 * gmax >= em ? em / (2.0 * gmax) : 1.0;
        const double r2 = s2 >= sm ? sm / s2 : 1.0;
        return r1 > 0.1 || r2 > 0.1;
    }
};

}  // namespace

extern "C" ZOR_API void e04hbc(Integer n, Zor_ObjFun objfun, double x[], double delta[], double hesd[],
                               double *objf, double g[], Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    // The backward values, later the error estimates; and the gradient
    // argument handed to objfun.
    zor::Buffer<double> work(2 * static_cast<std::size_t>(n));
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *const fm = work.data();
    double *const scratch = work.data() + n;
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
    // on a stop request, so x leaves as it came.
    for (Integer i = 0; i < n; ++i) {
        const double xi = x[i];
        x[i] = xi + h;
        bool go = evaluate(&g[i], scratch);
        if (go) {
            x[i] = xi - h;
            go = evaluate(&fm[i], scratch);
        }
        x[i] = xi;
        if (!go) {
            stopped(f);
            return;
        }
    }
    const double ferr = 3.0 * (2.0 * std::fabs(f) + 1.0);
    Sums sums;
    for (Integer i = 0; i < n; ++i) {
        const double fp = g[i];
        double d = std::fabs(fp + fm[i] - 2.0 * f) / (h * h);
        if (d < 0.01) d = 0.01;
        hesd[i] = d;
        g[i] = (fp - fm[i]) / (2.0 * h);
        delta[i] = std::sqrt(6.0 * (4.0 * std::fabs(f) + 1.0) * eps / d);
        fm[i] = (ferr / delta[i] + 1.0) * eps;
        sums.add(g[i], fm[i], d);
    }
    bool cancel = false;
    if (sums.too_inaccurate(eps)) {
        // One pass with longer intervals over the doubtful components.
        sums = Sums{};
        for (Integer i = 0; i < n; ++i) {
            const double a = std::fabs(g[i]);
            const double r = fm[i] <= a ? fm[i] / a : 1.0;
            if (r > 0.1) {
                const double hi = std::pow(delta[i], 0.6666);
                const double xi = x[i];
                double fp = 0.0, fmi = 0.0;
                x[i] = xi + hi;
                bool go = evaluate(objf, scratch);
                fp = *objf;
                if (go) {
                    x[i] = xi - hi;
                    go = evaluate(objf, scratch);
                    fmi = *objf;
                }
                x[i] = xi;
                if (!go) {
                    stopped(f);
                    return;
                }
                g[i] = (fp - fmi) / (2.0 * hi);
                fm[i] = (ferr / hi + 1.0) * eps;
            }
            sums.add(g[i], fm[i], hesd[i]);
        }
        cancel = sums.too_inaccurate(eps);
    }
    *objf = f;
    if (cancel) {
        zor::report(fail, kName, ZE_CANCEL_ERR);
        return;
    }
    zor::report_success(fail, kName);
}
