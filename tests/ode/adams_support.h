// Shared pieces of the Adams tests: a record released at the end of its
// scope, and a small driver that serves the step's requests itself (f into
// the arrays the request names, weights rtol |y| + atol), as the
// integration driver does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace adams_test {

// A record as a caller holds it: zeroed (never set up) until d02qwc runs on
// it; released by d02qyc when it goes out of scope.
struct Record {
    Zor_AdamsOptions o{};
    Record() = default;
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    ~Record() { d02qyc(&o); }
    Zor_AdamsOptions *operator->() { return &o; }
    Zor_AdamsOptions *get() { return &o; }
};

using Rhs = std::function<void(double t, const double *y, double *yp)>;

// What one step did: its outcome, order and size, and the requests served.
struct StepLog {
    Integer k_used = 0;       // order of the successful attempt
    double h_used = 0.0;      // its size
    Integer k_next = 0;       // order for the next step
    double h_next = 0.0;      // size to try next
    Integer rejections = 0;   // requests 8 of this step
    std::vector<Integer> requests;
};

// Drives the Adams step on a record set up by d02qwc for y' = f(t, y).
class Driver {
public:
    Driver(Record &r, Rhs f) : r_(r), f_(std::move(f)) {}

    Zor_AdamsOptions &opt() { return r_.o; }
    std::size_t n() const { return static_cast<std::size_t>(r_.o.neqf); }
    double *work(std::size_t piece) { return r_.o.work + piece * n(); }  // work[piece n ...)
    double *y_curr() { return work(2); }
    double *yp_curr() { return work(1); }
    double *phi() { return work(5); }
    Integer evaluations() const { return evaluations_; }

    // A new start at (t, y) towards tout: the step state as the driver
    // initialises it, f at the start, and the first trial step size.
    void start(double t, const std::vector<double> &y, double tout) {
        Zor_AdamsOptions &o = r_.o;
        Zor_AdamsStep &s = o.step;
        const double u = x02ajc();
        twou_ = 2.0 * u, fouru_ = 4.0 * u;
        s = Zor_AdamsStep{};
        s.start = TRUE, s.phase1 = TRUE, s.nornd = TRUE;
        s.xold = t;
        o.tcurr = t;
        o.nsucc = o.nfail = 0;
        o.tolfac = 1.0;
        o.crash = FALSE;
        for (std::size_t i = 0; i < n(); ++i) y_curr()[i] = y[i];
        f_(t, y_curr(), yp_curr());
        ++evaluations_;
        const double d = tout - t;
        const double ha = std::fmax(fouru_ * std::fabs(t), std::fabs(d));
        o.hnext = d > 0.0 ? ha : -ha;
    }

    // The error weights of the record's tolerances at the current solution.
    void weights() {
        Zor_AdamsOptions &o = r_.o;
        double *wt = work(3);
        for (std::size_t i = 0; i < n(); ++i) {
            const std::size_t j = o.vectol == 1 ? i : 0;
            wt[i] = o.rtol[j] * std::fabs(y_curr()[i]) + o.atol[j];
        }
    }

    // Calls the step with *request and serves its requests until it ends.
    // observe runs at every request the step returns, before it is served.
    void serve(Integer request, StepLog *log, const std::function<void(Integer)> &observe = nullptr) {
        Zor_AdamsOptions &o = r_.o;
        Zor_AdamsStep &s = o.step;
        double treq = 0.0;
        for (;;) {
            d02qfq(&request, &treq, o.neqf, work(2), &o.tcurr, &o.hnext, &o.tolfac, work(3), &s.start, &s.hold,
                   &s.k, &s.kold, &o.crash, work(5), work(4), work(1), s.psi, s.alpha, s.beta, s.sig, s.v, s.w,
                   s.g, &s.phase1, &s.ns, &s.nornd, &s.ksteps, twou_, fouru_, &s.xold, &s.kprev, &s.ivc, s.iv,
                   &s.kgi, s.gi, &o.nsucc, &o.nfail, &o);
            if (observe) observe(request);
            if (request == 0) return;
            if (log) log->requests.push_back(request);
            switch (request) {
                case 3: f_(treq, work(2), work(10)); break;
                case 4:
                case 5: f_(treq, work(8), work(9)); break;
                case 6: f_(treq, work(4), work(1)); break;
                case 7: f_(treq, work(2), work(1)); break;
                case 8:
                    if (log) ++log->rejections;
                    continue;
                default: ADD_FAILURE() << "request " << request; return;
            }
            ++evaluations_;
        }
    }

    // One step with fresh weights and eps = 1. Returns false when the step
    // set its failure flag.
    bool step(StepLog *log = nullptr, const std::function<void(Integer)> &observe = nullptr) {
        Zor_AdamsOptions &o = r_.o;
        weights();
        o.tolfac = 1.0;
        serve(0, log, observe);
        if (log) {
            log->k_used = o.step.kold, log->h_used = o.step.hold;
            log->k_next = o.step.k, log->h_next = o.hnext;
        }
        if (o.crash != FALSE) return false;
        o.hlast = o.step.hold;
        o.integ_status = 1;
        return true;
    }

    // Steps until the integration reaches or passes tout (or fails), then
    // interpolates there into y and yp.
    bool integrate(double tout, std::vector<double> *y, std::vector<double> *yp, Integer max_steps = 100000) {
        Zor_AdamsOptions &o = r_.o;
        const double dir = o.hnext >= 0.0 ? 1.0 : -1.0;
        for (Integer i = 0; (o.tcurr - tout) * dir < 0.0; ++i) {
            if (i == max_steps || !step()) return false;
        }
        y->assign(n(), 0.0);
        yp->assign(n(), 0.0);
        d02qzz(tout, y->data(), yp->data(), o.neqf, o.neqf, o.tcurr, work(2), work(4), work(5), &o.step);
        return true;
    }

private:
    Record &r_;
    Rhs f_;
    double twou_ = 0.0, fouru_ = 0.0;
    Integer evaluations_ = 0;
};

// A new start of r with scalar tolerances (or one per equation).
inline Integer setup(Record &r, Integer neqf, std::vector<double> rtol, std::vector<double> atol,
                     Integer neqg = 0, Zor_Boolean careful = FALSE) {
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = FALSE;
    ZorError e{};
    const Zor_Boolean vectol = rtol.size() > 1 ? TRUE : FALSE;
    d02qwc(&state, neqf, vectol, atol.data(), rtol.data(), FALSE, FALSE, 0.0, 0.0, 0, neqg, &alter_g, careful,
           r.get(), &e);
    return e.code;
}

}  // namespace adams_test
