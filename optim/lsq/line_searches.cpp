// The two line searches of the least-squares iteration: loops around the
// univariate minimisers that evaluate the caller's residuals at each trial
// step (values only, or values with the Jacobian and the slope of F).
#include <cstdint>

#include "optim/lsq/lsq_blocks.h"
#include "zorvane/f06.h"

namespace {

// xt = x + t p.
void trial_point(Integer n, const double x[], double t, const double p[], double xt[]) {
    for (Integer j = 0; j < n; ++j) xt[j] = x[j] + t * p[j];
}

}  // namespace

extern "C" {

// The minimiser works by reverse communication: while mcode is 1 the loop evaluates F at the step
// it asks for and calls it again. Success gives code 2 and moves x to the best step, leaving the
// Jacobian there to e04gdq; failure gives code 3 with x unchanged, though fvec may by then hold
// the residuals of a trial point.
ZOR_API void e04fcv(Integer m, Integer n, const lsq_evaluator *ev, double tolrel, double tolabs,
                    double eta, double alfmin, double alfmax, const double p[], double gp,
                    double x[], double *f, double *alpha, double[] /*fjac*/, Integer /*tdj*/,
                    double fvec[], double[] /*g*/, Integer *nls, Integer *code, double w[],
                    Zor_Comm *comm) {
    // The product is formed in 64 bits so that the offsets into w cannot overflow a narrower
    // Integer.
    const std::int64_t mn = static_cast<std::int64_t>(m) * n;
    double *ft = w;
    double *jt = w + m;
    double *xt = w + mn + m;
    *nls = 0;
    double xtry = *alpha, ftry = *f, alfbst = 0.0, fbest = *f;
    double xw = 0, fw = 0, xv = 0, fv = 0, a = 0, fa = 0, b = 0, oldf = 0, hilim = 0, room = 0,
           prevstep = 0, step = 0, bracket = 0, factor = 0, sdslope = 0, etaslope = 0, tol = 0;
    Integer state = 1, mcode = 0;
    // The minimiser's whole state lives in the locals above and must survive from call to call,
    // hence the capture by reference.
    auto minimiser = [&] {
        e04abz(tolrel, tolabs, eta, alfmin, alfmax, &xtry, &ftry, gp, &alfbst, &fbest, &xw, &fw,
               &xv, &fv, &a, &fa, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor,
               &sdslope, &etaslope, &tol, &state, &mcode);
    };
    minimiser();
    while (mcode == 1) {
        // xtry is an offset from the best step so far: with alfbst 0.5 and xtry 0.25 the trial
        // lies at x + 0.75 p.
        trial_point(n, x, alfbst + xtry, p, xt);
        comm->flag = 0;
        zor::optim::lsq_evaluate(ev, m, n, xt, ft, jt, n, comm);
        *nls += 1;
        // code is not set on this path, so the caller has to test comm's flag before it reads
        // code.
        if (comm->flag < 0) return;
        ftry = f06eac(m, ft, 1, ft, 1);
        // Compared before the next minimiser call, which can replace fbest.
        if (ftry <= fbest || (state != 2 && state != 3)) f06efc(m, ft, 1, fvec, 1);
        minimiser();
    }
    if (mcode == 0) {
        *code = 2;
        *f = fbest;
        *alpha = alfbst;
        for (Integer j = 0; j < n; ++j) x[j] += alfbst * p[j];
    } else {
        *code = 3;
    }
}

// Works as e04fcv does, but each trial also yields the Jacobian and the slope, so success is code
// 0 and nothing is left to evaluate.
ZOR_API void e04hev(Integer m, Integer n, const lsq_evaluator *ev, double tolrel, double tolabs,
                    double eta, double /*alfmin*/, double alfmax, const double p[], double gp,
                    double x[], double *f, double *alpha, double fjac[], Integer tdj,
                    double fvec[], double g[], Integer *nls, Integer *code, double w[],
                    Zor_Comm *comm) {
    const std::int64_t mn = static_cast<std::int64_t>(m) * n;
    double *ft = w;
    double *jt = w + m;
    double *gt = w + mn + m;
    double *xt = gt + n;
    *nls = 0;
    double xtry = *alpha, ftry = *f, gtry = gp, alfbst = 0.0, fbest = *f, gbest = 0.0;
    double xw = 0, fw = 0, gw = 0, a = 0, b = 0, oldf = 0, hilim = 0, room = 0, prevstep = 0,
           step = 0, bracket = 0, factor = 0, sdslope = 0, etaslope = 0, tol = 0;
    Integer state = 1, mcode = 0;
    auto minimiser = [&] {
        e04bbz(tolrel, tolabs, eta, alfmax, &xtry, &ftry, &gtry, &alfbst, &fbest, &gbest, &xw,
               &fw, &gw, &a, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor,
               &sdslope, &etaslope, &tol, &state, &mcode);
    };
    minimiser();
    while (mcode == 1 || mcode == 3) {
        // mcode 3 asks for one more evaluation at step 0, which is x itself, to undo the copies
        // made by earlier trials.
        trial_point(n, x, mcode == 3 ? 0.0 : alfbst + xtry, p, xt);
        comm->flag = 2;
        zor::optim::lsq_evaluate(ev, m, n, xt, ft, jt, n, comm);
        *nls += 1;
        if (comm->flag < 0) return;
        ftry = f06eac(m, ft, 1, ft, 1);
        // The gradient of F is 2 J^T f; its product with p is the slope along the search.
        f06pac(Zor_Trans, m, n, 2.0, jt, n, ft, 1, 0.0, gt, 1);
        gtry = f06eac(n, gt, 1, p, 1);
        // A trial is dropped only when it is worse than the best in state 2; the evaluation at
        // step 0 is always copied.
        if (!(ftry > fbest && state == 2 && mcode == 1)) {
            f06efc(n, gt, 1, g, 1);
            f06efc(m, ft, 1, fvec, 1);
            f06qfc(Zor_GeneralMatrix, m, n, jt, n, fjac, tdj);
        }
        if (mcode == 3) {  // fvec, fjac and g hold the values at x again
            *code = 1;
            return;
        }
        minimiser();
    }
    if (mcode == 0) {
        *code = 0;
        *f = fbest;
        *alpha = alfbst;
        for (Integer j = 0; j < n; ++j) x[j] += alfbst * p[j];
    } else {
        *code = 1;
    }
}

}  // extern "C"
