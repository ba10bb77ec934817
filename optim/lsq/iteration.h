// The iteration of the nonlinear least-squares minimisers, written once:
// start, convergence tests, decomposition and grade, Gauss-Newton direction,
// Newton correction, outer step, final decomposition and report. What the
// two minimisers do differently comes in through LsqChoices.
#pragma once

#include "zorvane/e04.h"

namespace zor::optim {

// The outcomes of the iteration.
enum LsqStatus : Integer {
    kLsqConverged = 0,
    kLsqStopped = ZE_USER_STOP,        // a caller's function set comm's flag negative
    kLsqNoMemory = ZE_ALLOC_FAIL,      // a service of the decomposition found no workspace
    kLsqSvdFailed = ZE_SVD_FAIL,       // the bidiagonal iteration did not converge
    kLsqNoLowerPoint = ZW_COND_MIN,    // a search at grade 0 failed
    kLsqIterationLimit = ZW_TOO_MANY_ITER,
};

// The problem and the caller's arrays: x (n) in and out, fvec (m), fjac (m
// rows, trailing dimension tdj) out at the final x, s (n) and v (n by n,
// trailing dimension tdv) the singular values and right singular vectors
// (by columns) of the Jacobian at the final x.
struct LsqProblem {
    Integer m, n;
    const lsq_evaluator *ev;
    double *x, *fvec, *fjac;
    Integer tdj;
    double *s, *v;
    Integer tdv;
};

// The driver's workspace. w is the scratch region the line search, the
// decomposition (m n + n) and the driver's own steps share; b, d, p, q and
// g hold n doubles, l n(n-1)/2 (at least one), u m.
struct LsqWork {
    double *w, *b, *l, *d, *p, *q, *g, *u;
};

// Where the Newton correction of a pass stands: nr = n - grade columns of
// v (grade .. n-1, by columns) span the correction; f is F at x.
struct LsqPass {
    Integer grade, nr;
    double eps, f;
};

// The choices of one minimiser.
class LsqChoices {
public:
    Zor_LsqLineSearch lsearch = nullptr;  // success is code 0 or 2 (e04hev, e04fcv)
    // Gradient test of the convergence criterion: |g|^2 < (1 + F)^2 e23 when
    // true, else |g| < (sqrt(e23) + optim_tol)(1 + F).
    bool squared_gradient_test = false;
    // Evaluations the core counts at the top of every pass (the difference
    // Jacobian of the current point).
    Integer pass_evaluations = 0;
    // fvec and fjac already hold the values at x: the start evaluates nothing.
    bool skip_eval = false;
    // p += V2 q by the row sums of e04gdr when true, else by f06pac.
    bool row_product = false;

    // Fills d (nr), l (strict lower triangle by rows) and b (nr) with
    // V2^T B V2 and V2^T B p, adding its evaluations to *nf. A stop request
    // is seen by the core in comm's flag.
    virtual void newton_terms(const LsqProblem &pb, const LsqWork &wk, const LsqPass &pass,
                              Integer *nf, Zor_Comm &comm) = 0;
    // Just before each outer step (p final, g at x).
    virtual void before_search(const LsqProblem &, const LsqWork &) {}
    // After a successful line search of step alpha along p (x, fvec, fjac
    // and g at the new point).
    virtual void after_success(const LsqProblem &, const LsqWork &, double /*alpha*/) {}

protected:
    ~LsqChoices() = default;
};

// Runs the iteration with the merged options in `options` (max_iter,
// optim_tol, linesearch_tol, step_max, print_level and the report fields;
// grade, iter and nf are written back). *fsumsq receives F at the final x
// unless the run stopped or the decomposition failed inside the loop.
// Returns the status; comm's flag negative after a stop request.
Integer lsq_iterate(const LsqProblem &pb, const LsqWork &wk, LsqChoices &choices,
                    Zor_E04_Options &options, Zor_PrintFile &file, Zor_Comm &comm,
                    double *fsumsq) noexcept;

}  // namespace zor::optim
