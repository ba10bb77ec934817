// Systems of n nonlinear equations in n unknowns by the hybrid method: a
// trust-region iteration whose step is a dogleg between the Gauss-Newton
// step and the scaled steepest-descent step. The Jacobian is kept as Q R
// and corrected after each step by a rank-1 (Broyden) update of R and Q; it
// is evaluated afresh only after two failed steps in a row.
//
// c05ncs (differences) and c05pcz (caller's Jacobian) are the iteration;
// c05nbc and c05pbc check arguments, give the iteration one workspace
// block and fixed settings, and turn its status into a report.
//
// The predicted reduction starts at 1.0 and the ratio actual/predicted is
// always formed; the end tests are made after every trial step, the later of
// several that hold at once deciding the status.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/c05.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using Fun4 = void (*)(Integer n, const double x[], double fvec[], Integer *userflag);
using Fun6 = void (*)(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac,
                      Integer *userflag);

// What differs between the two cores: how f is called and how the Jacobian
// is obtained.
struct DiffProblem {
    Fun4 f;
    Integer lower_band, upper_band;
    double eps_fun;
    Integer msum;
    void call(Integer n, const double x[], double fvec[], double *, Integer, Integer *flag) const {
        f(n, x, fvec, flag);
    }
    // Jacobian at x into fjac; counts its evaluations.
    void jacobian(Integer n, double x[], const double fvec[], double fjac[], Integer tdfjac,
                  Integer *flag, double w1[], double w2[], Integer *nf, Integer *) const {
        c05ncv(f, n, x, fvec, fjac, tdfjac, flag, lower_band, upper_band, eps_fun, w1, w2);
        *nf += msum;
    }
};

struct UserJacProblem {
    Fun6 f;
    void call(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac,
              Integer *flag) const {
        f(n, x, fvec, fjac, tdfjac, flag);
    }
    void jacobian(Integer n, double x[], double fvec[], double fjac[], Integer tdfjac,
                  Integer *flag, double *, double *, Integer *, Integer *nj) const {
        f(n, x, fvec, fjac, tdfjac, flag);
        *nj += 1;
    }
};

template <class Problem>
void hybrid_core(const Problem &pb, Integer n, double x[], double fvec[], double xtol,
                 Integer max_eval, double xscale[], Integer scale_mode, double step_factor,
                 Integer print_every, Integer *core_status, Integer *nf, Integer *nj,
                 double fjac[], Integer tdfjac, double r[], double qtf[], double w1[],
                 double w2[], double w3[], double w4[]) {
    const double epsmch = x02ajc();
    const zor::Matrix<double> J(fjac, tdfjac);
    *core_status = 1;
    *nf = 0;
    if (nj != nullptr) *nj = 0;
    Integer userflag = 0;

    auto finish = [&]() {
        if (userflag < 0) *core_status = userflag;
        userflag = 0;
        if (print_every > 0) pb.call(n, x, fvec, fjac, tdfjac, &userflag);
    };

    if (scale_mode == 2) {
        for (Integer j = 0; j < n; ++j) {
            if (xscale[j] <= 0.0) {
                finish();
                return;
            }
        }
    }

    userflag = 1;
    pb.call(n, x, fvec, fjac, tdfjac, &userflag);
    *nf = 1;
    if (userflag < 0) {
        finish();
        return;
    }
    double fnorm = f06ejc(n, fvec, 1);

    Integer iter = 1, ncsuc = 0, ncfail = 0, nslow1 = 0, nslow2 = 0;
    double xnorm = 0.0, delta = 0.0;

    for (;;) {  // a Jacobian evaluation
        bool jeval = true;
        userflag = 2;
        pb.jacobian(n, x, fvec, fjac, tdfjac, &userflag, w1, w2, nf, nj);
        if (userflag < 0) {
            finish();
            return;
        }

        c05ncx(n, fjac, tdfjac, w1, w2);

        if (iter == 1) {
            if (scale_mode != 2) {
                for (Integer j = 0; j < n; ++j) xscale[j] = w2[j] == 0.0 ? 1.0 : w2[j];
            }
            for (Integer j = 0; j < n; ++j) w3[j] = xscale[j] * x[j];
            xnorm = f06ejc(n, w3, 1);
            delta = step_factor * xnorm;
            if (delta == 0.0) delta = step_factor;
        }

        // qtf := Q^T fvec from the stored reflectors.
        for (Integer j = 0; j < n; ++j) qtf[j] = fvec[j];
        for (Integer j = 0; j < n; ++j) {
            const double fjj = J(j, j);
            if (fjj != 0.0) {
                double s = 0.0;
                for (Integer i = j; i < n; ++i) s += J(i, j) * qtf[i];
                const double t = -s / fjj;
                for (Integer i = j; i < n; ++i) qtf[i] += J(i, j) * t;
            }
        }

        // R packed row by row: above the diagonal from fjac, the diagonal from w1.
        {
            std::ptrdiff_t l = 0;
            for (Integer i = 0; i < n; ++i) {
                r[l++] = w1[i];
                for (Integer j = i + 1; j < n; ++j) r[l++] = J(i, j);
            }
        }
        c05ncw(n, fjac, tdfjac, w1);
        if (scale_mode != 2) {
            for (Integer j = 0; j < n; ++j) xscale[j] = std::fmax(xscale[j], w2[j]);
        }

        for (;;) {  // a trial step
            if (print_every > 0) {
                userflag = 0;
                if ((iter - 1) % print_every == 0) pb.call(n, x, fvec, fjac, tdfjac, &userflag);
                if (userflag < 0) {
                    finish();
                    return;
                }
            }

            c05ncu(n, r, xscale, qtf, delta, w1, w2, w3);
            for (Integer j = 0; j < n; ++j) {
                w1[j] = -w1[j];
                w2[j] = x[j] + w1[j];
                w3[j] = xscale[j] * w1[j];
            }
            const double pnorm = f06ejc(n, w3, 1);
            if (iter == 1) delta = std::fmin(delta, pnorm);

            userflag = 1;
            pb.call(n, w2, w4, fjac, tdfjac, &userflag);
            *nf += 1;
            if (userflag < 0) {
                finish();
                return;
            }
            const double fnorm1 = f06ejc(n, w4, 1);

            double actred = -1.0;
            if (fnorm1 < fnorm) {
                const double q = fnorm1 / fnorm;
                actred = 1.0 - q * q;
            }
            // Reduction the linear model predicts: |R p + qtf|.
            for (Integer j = 0; j < n; ++j) w3[j] = w1[j];
            f06phf(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, r, w3, 1);
            for (Integer j = 0; j < n; ++j) w3[j] = w3[j] + qtf[j];
            const double temp = f06ejc(n, w3, 1);
            double prered = 1.0;
            if (temp < fnorm) {
                const double q = temp / fnorm;
                prered = 1.0 - q * q;
            }
            const double ratio = actred / prered;

            if (ratio < 0.1) {
                ncsuc = 0;
                ncfail += 1;
                delta = 0.5 * delta;
            } else {
                ncfail = 0;
                ncsuc += 1;
                if (ratio >= 0.5 || ncsuc > 1) delta = std::fmax(delta, pnorm / 0.5);
                if (std::fabs(ratio - 1.0) <= 0.1) delta = pnorm / 0.5;
            }

            if (ratio >= 0.0001) {
                for (Integer j = 0; j < n; ++j) {
                    x[j] = w2[j];
                    w2[j] = xscale[j] * x[j];
                    fvec[j] = w4[j];
                }
                xnorm = f06ejc(n, w2, 1);
                fnorm = fnorm1;
                iter += 1;
            }

            nslow1 += 1;
            if (actred >= 0.001) nslow1 = 0;
            if (jeval) nslow2 += 1;
            if (actred >= 0.1) nslow2 = 0;

            if (delta <= xtol * xnorm || fnorm == 0.0 || pnorm == 0.0) {
                *core_status = 0;
                finish();
                return;
            }
            if (*nf >= max_eval) *core_status = 2;
            if (delta <= epsmch * xnorm) *core_status = 3;
            if (nslow2 == 5) *core_status = 4;
            if (nslow1 == 10) *core_status = 5;
            if (*core_status != 1) {
                finish();
                return;
            }

            if (ncfail == 2) break;  // a fresh Jacobian

            // Broyden update of R and Q.
            f06pac(Zor_Trans, n, n, 1.0, fjac, tdfjac, w4, 1, 0.0, w2, 1);
            if (ratio >= 0.0001) {
                for (Integer j = 0; j < n; ++j) qtf[j] = w2[j];
            }
            for (Integer j = 0; j < n; ++j) {
                w2[j] = (w2[j] - w3[j]) / pnorm;
                w1[j] = xscale[j] * ((xscale[j] * w1[j]) / pnorm);
            }
            Integer sing;
            c05ncz(n, n, r, w1, w2, w3, &sing);
            c05ncy(n, n, fjac, tdfjac, w2, w3);
            c05ncy(1, n, qtf, 1, w2, w3);
            jeval = false;
        }
    }
}

// The evaluation limit k*(n+1), kept within an Integer.
Integer eval_limit(Integer k, Integer n) {
    const std::int64_t v = static_cast<std::int64_t>(k) * (static_cast<std::int64_t>(n) + 1);
    return v > INT32_MAX ? INT32_MAX : static_cast<Integer>(v);
}

// The workspace of a documented driver in one block: xscale (set to 1.0),
// qtf, w1 to w4 (n each), R packed (n(n + 1)/2), then extra doubles (the
// Jacobian of c05nbc).
class DriverWork {
public:
    DriverWork(Integer n, std::size_t extra) noexcept {
        const std::size_t un = static_cast<std::size_t>(n);
        const std::size_t tri = un * (un + 1) / 2;
        work_ = zor::Buffer<double>(6 * un + tri + extra);
        if (!work_.ok()) return;
        xscale = work_.data();
        qtf = xscale + un;
        w1 = qtf + un;
        w2 = w1 + un;
        w3 = w2 + un;
        w4 = w3 + un;
        r = w4 + un;
        rest = r + tri;
        for (std::size_t j = 0; j < un; ++j) xscale[j] = 1.0;
    }
    bool ok() const noexcept { return work_.ok(); }
    // Gives the block back before the report, so that a handler runs with
    // nothing held.
    void release() noexcept { work_ = zor::Buffer<double>(); }

    double *xscale = nullptr, *qtf = nullptr, *w1 = nullptr, *w2 = nullptr, *w3 = nullptr, *w4 = nullptr;
    double *r = nullptr, *rest = nullptr;

private:
    zor::Buffer<double> work_;
};

// The entry of a documented driver: code and errnum cleared, then the
// first check (n at least 1); true when it passes.
bool driver_entry(ZorError *fail, const char *name, Integer n) {
    if (fail != nullptr) {
        fail->code = ZE_NOERROR;
        fail->errnum = 0;
    }
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LE, "n", "0", "n", n);
        return false;
    }
    return true;
}

// Turns a core status into the driver's report.
void report_status(ZorError *fail, const char *name, Integer status, double xtol,
                   const char *limit_text) {
    if (fail != nullptr) fail->errnum = status < 0 ? status : 0;
    if (status < 0)
        zor::report(fail, name, ZE_USER_STOP, status);
    else if (status == 2)
        zor::report(fail, name, ZE_TOO_MANY_FUNC_EVAL, limit_text);
    else if (status == 3)
        zor::report(fail, name, ZE_XTOL_TOO_SMALL, xtol);
    else if (status == 4 || status == 5)
        zor::report(fail, name, ZE_NO_IMPROVEMENT);
    else
        zor::report_success(fail, name);
}

}  // namespace

extern "C" ZOR_API void c05ncs(Fun4 f, Integer n, double x[], double fvec[], double xtol,
                               Integer max_eval, Integer lower_band, Integer upper_band,
                               double eps_fun, double xscale[], Integer scale_mode,
                               double step_factor, Integer print_every, Integer *core_status,
                               Integer *nf, double fjac[], Integer tdfjac, double r[],
                               double qtf[], double w1[], double w2[], double w3[], double w4[]) {
    const std::int64_t msum =
        std::min<std::int64_t>(static_cast<std::int64_t>(lower_band) + upper_band + 1, n);
    const DiffProblem pb{f, lower_band, upper_band, eps_fun, static_cast<Integer>(msum)};
    hybrid_core(pb, n, x, fvec, xtol, max_eval, xscale, scale_mode, step_factor, print_every,
                core_status, nf, nullptr, fjac, tdfjac, r, qtf, w1, w2, w3, w4);
}

extern "C" ZOR_API void c05pcz(Fun6 f, Integer n, double x[], double fvec[], double fjac[],
                               Integer tdfjac, double xtol, Integer max_eval, double xscale[],
                               Integer scale_mode, double step_factor, Integer print_every,
                               Integer *core_status, Integer *nf, Integer *nj, double r[],
                               double qtf[], double w1[], double w2[], double w3[], double w4[]) {
    const UserJacProblem pb{f};
    hybrid_core(pb, n, x, fvec, xtol, max_eval, xscale, scale_mode, step_factor, print_every,
                core_status, nf, nj, fjac, tdfjac, r, qtf, w1, w2, w3, w4);
}

extern "C" ZOR_API void c05nbc(Integer n, double x[], double fvec[], Fun4 f, double xtol,
                               ZorError *fail) {
    static const char name[] = "c05nbc";
    if (!driver_entry(fail, name, n)) return;
    if (xtol < 0.0) {
        zor::report(fail, name, ZE_REAL_ARG_LT, "xtol", "0.0", "xtol", xtol);
        return;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    DriverWork w(n, un * un);  // n(3n + 13)/2 doubles, the Jacobian last
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Integer status = 1, nf = 0;
    c05ncs(f, n, x, fvec, xtol, eval_limit(200, n), n - 1, n - 1, 0.0, w.xscale, 2, 100.0, 0,
           &status, &nf, w.rest, n, w.r, w.qtf, w.w1, w.w2, w.w3, w.w4);
    w.release();
    report_status(fail, name, status, xtol, "200*(n+1)");
}

extern "C" ZOR_API void c05pbc(Integer n, double x[], double fvec[], double fjac[],
                               Integer tdfjac, Fun6 f, double xtol, ZorError *fail) {
    static const char name[] = "c05pbc";
    if (!driver_entry(fail, name, n)) return;
    if (tdfjac < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdfjac", tdfjac, "n", n, "tdfjac", "n");
        return;
    }
    if (xtol < 0.0) {
        zor::report(fail, name, ZE_REAL_ARG_LT, "xtol", "0.0", "xtol", xtol);
        return;
    }
    DriverWork w(n, 0);  // n(n + 13)/2 doubles
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Integer status = 1, nf = 0, nj = 0;
    c05pcz(f, n, x, fvec, fjac, tdfjac, xtol, eval_limit(100, n), w.xscale, 2, 100.0, 0, &status,
           &nf, &nj, w.r, w.qtf, w.w1, w.w2, w.w3, w.w4);
    w.release();
    report_status(fail, name, status, xtol, "100*(n+1)");
}
