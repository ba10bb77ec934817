// The fingerprint's cases of ordinary differential equations (d02): the
// Runge-Kutta suite (set-up, range and one-step integration, interpolation,
// reset of the end point, global error assessment, statistics) over an
// oscillator, a decaying and a stiff problem with every pair, and its
// auxiliaries alone on records it set up; the Adams set-up, step and
// interpolation, driven through the step's request loop; the stiff
// integrator's set-ups, norms, corrector and iteration matrix; the
// boundary-value block solver and difference Jacobian. Every evaluation of
// the caller's function is hashed with its arguments.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tests/ode/stiff_support.h"
#include "tools/fingerprint/fingerprint.h"
#include "zorvane/x02.h"

namespace fingerprint {

namespace {

// As input this is a value for the routines to refuse; as a fill for work and output arrays it
// marks elements that a call never wrote, because the hash then still contains the NaN.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The hash of the entry running now, for the callbacks.
Hash *g_calls = nullptr;

// ------------------------------------------------------------ Runge-Kutta
// 0: the oscillator y0' = y1, y1' = -y0; 1: y' = y cos t per component;
// 2: stiff, y' = -500 (y - cos t) with a slow second component.
int g_problem = 0;

// The arguments are hashed before the derivative is formed, so the number, order and place of a
// routine's evaluations all enter the fingerprint, not just its results. With g_calls null the
// function still works and hashes nothing, which lets entries without callback hashing run.
void rk_f(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    if (g_calls != nullptr) {
        g_calls->num(t);
        g_calls->array(y, static_cast<std::size_t>(neq));
    }
    // Kinds 0 and 2 write exactly yp[0] and yp[1] whatever neq is, so they need two equations;
    // kind 1 follows neq. Any kind other than 0 or 1 lands in the stiff system, whose first
    // component is pulled towards cos t at rate 500.
    switch (g_problem) {
        case 0:
            yp[0] = y[1];
            yp[1] = -y[0];
            break;
        case 1:
            for (Integer i = 0; i < neq; ++i) yp[i] = y[i] * std::cos(t);
            break;
        default:
            yp[0] = -500.0 * (y[0] - std::cos(t));
            yp[1] = -0.5 * y[1] + y[0];
            break;
    }
}

// Owns one integrator record and releases it on leaving the scope. Copying is deleted because two
// copies would release the same storage. The destructor also runs on records that were never set
// up, were refused, or were already released by hand, so d02ppc is relied on to accept all of
// these.
struct RkRecord {
    Zor_RKState s{};
    RkRecord() = default;
    RkRecord(const RkRecord &) = delete;
    RkRecord &operator=(const RkRecord &) = delete;
    ~RkRecord() { d02ppc(&s); }
};

// The starting values -9 and 7.0 stand in for "not written": when the routine leaves an output
// alone, that fixed number is hashed instead of stack contents, which would change from run to
// run. The same convention is used for outputs throughout this code.
void hash_statistics(Hash &h, Zor_RKState *comm) {
    Integer n_eval = -9, cost = -9, ok = -9;
    double waste = 7.0, h_next = 7.0;
    d02pyc(&n_eval, &cost, &waste, &ok, &h_next, comm);
    h.num(n_eval), h.num(cost), h.num(waste), h.num(ok), h.num(h_next);
}

// Callers use this with error assessment switched off as well as on, so the answer to asking for
// an assessment that was not requested belongs to the hash too. The buffer has one element per
// equation.
void hash_global_error(Hash &h, Integer neq, Zor_RKState *comm) {
    std::vector<double> rms(static_cast<std::size_t>(neq), 7.0);
    double max_err = 7.0, t_max = 7.0;
    ZorError e = fresh();
    d02pzc(neq, rms.data(), &max_err, &t_max, comm, &e);
    h.array(rms.data(), rms.size()), h.num(max_err), h.num(t_max), h.record(e);
}

struct RkProblem {
    int kind;
    double tend;
};
// All runs start at t = 0, so the end -4 makes the second problem integrate backwards and
// exercises negative steps.
const RkProblem kRkProblems[] = {{0, 6.0}, {1, -4.0}, {2, 1.0}};

// Three problems, three pairs, two tolerances and two assessment settings give 36 combinations, of
// which 32 run after the skip below. Each has its own record, so nothing carries over from one
// combination to the next.
void rk_range(Hash &h) {
    g_calls = &h;
    for (const RkProblem &p : kRkProblems)
        for (Zor_RK_method method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8})
            for (double tol : {1e-3, 1e-8})
                for (Zor_Boolean errass : {0, 1}) {
                    // Drops the stiff problem at tolerance 1e-8 for the two lower pairs, 2 pairs
                    // times 2 assessment settings, or 4 runs. At 1e-3 every pair still meets the
                    // stiff problem.
                    if (p.kind == 2 && tol < 1e-4 && method != Zor_RK_7_8) continue;
                    g_problem = p.kind;
                    const double y0[2] = {1.0, 0.5}, thres[2] = {1e-8, 1e-6};
                    RkRecord r;
                    ZorError e = fresh();
                    d02pvc(2, 0.0, y0, p.tend, tol, thres, method, Zor_RK_Range, errass, 0.0, &r.s, &e);
                    h.record(e);
                    // The goals are the quarter points, for an end of 6 these are 1.5, 3, 4.5 and
                    // 6. Multiplying before dividing makes the last goal exactly tend, so it
                    // cannot fall beyond the end by rounding. The first error ends the loop, but
                    // the assessment and statistics below are still hashed.
                    for (int k = 1; k <= 4; ++k) {
                        double tgot = 7.0, ygot[2] = {7, 7}, ypgot[2] = {7, 7}, ymax[2] = {7, 7};
                        ZorError e2 = fresh();
                        d02pcc(2, rk_f, p.tend * k / 4.0, &tgot, ygot, ypgot, ymax, &r.s, nullptr, &e2);
                        h.num(tgot), h.array(ygot, 2), h.array(ypgot, 2), h.array(ymax, 2), h.record(e2);
                        if (e2.code != 0) break;
                    }
                    hash_global_error(h, 2, &r.s);
                    hash_statistics(h, &r.s);
                }
    // A goal beyond the end, one behind the start, a call without set-up.
    g_problem = 0;
    {
        const double y0[2] = {1.0, 0.0}, thres[2] = {1e-8, 1e-8};
        RkRecord r;
        ZorError e = fresh();
        d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, Zor_RK_4_5, Zor_RK_Range, 0, 0.01, &r.s, &e);
        // The end is 1.0, so the goals are beyond it, behind the start, inside, back towards the
        // start, at the end, and at the end again. There is no break on an error: each later call
        // shows what state the earlier refusals left in the record.
        for (double twant : {2.0, -1.0, 0.5, 0.25, 1.0, 1.0}) {
            double tgot = 7.0, ygot[2] = {7, 7}, ypgot[2] = {7, 7}, ymax[2] = {7, 7};
            ZorError e2 = fresh();
            d02pcc(2, rk_f, twant, &tgot, ygot, ypgot, ymax, &r.s, nullptr, &e2);
            h.num(tgot), h.array(ygot, 2), h.array(ypgot, 2), h.array(ymax, 2), h.record(e2);
        }
        // Value-initialised but never given to d02pvc. Both the integration and the statistics are
        // asked of it, which shows how each answers a record without a set-up.
        RkRecord bare;
        double tgot = 7.0, ygot[2] = {7, 7}, ypgot[2] = {7, 7}, ymax[2] = {7, 7};
        ZorError e3 = fresh();
        d02pcc(2, rk_f, 1.0, &tgot, ygot, ypgot, ymax, &bare.s, nullptr, &e3);
        h.num(tgot), h.record(e3);
        hash_statistics(h, &bare.s);
    }
    // The hash is a local of the driver's loop, so a pointer kept past this entry would dangle and
    // a later entry's callback would write through it. Every entry that sets g_calls clears it
    // again as its last act.
    g_calls = nullptr;
}

// The first row is a plain set-up and most rows change one argument of it, such as no equations,
// an end equal to the start, a tolerance of 1e-20 or 0.5, or an infinite end. The two rows with
// task and errass both 1 change several; one of them has an initial step of -0.1 against an end of
// 1.0, the wrong direction.
void rk_setup(Hash &h) {
    const double y0[2] = {1.0, 0.5}, thres[2] = {1e-8, 1e-6}, bad_thres[2] = {1e-8, -1.0}, nan_thres[2] = {kNaN, 1.0};
    struct {
        Integer neq;
        double tend, tol;
        const double *thres;
        Integer method, task;
        Zor_Boolean errass;
        double hstart;
    } cases[] = {{2, 1.0, 1e-4, thres, 2, 0, 0, 0.0},     {0, 1.0, 1e-4, thres, 2, 0, 0, 0.0},
                 {2, 0.0, 1e-4, thres, 2, 0, 0, 0.0},     {2, 1.0, 1e-20, thres, 2, 0, 0, 0.0},
                 {2, 1.0, 0.5, thres, 2, 0, 0, 0.0},      {2, 1.0, kNaN, thres, 2, 0, 0, 0.0},
                 {2, 1.0, 1e-4, bad_thres, 2, 0, 0, 0.0}, {2, 1.0, 1e-4, nan_thres, 2, 0, 0, 0.0},
                 {2, 1.0, 1e-4, thres, 0, 0, 0, 0.0},     {2, 1.0, 1e-4, thres, 4, 0, 0, 0.0},
                 {2, 1.0, 1e-4, thres, 2, 2, 0, 0.0},     {2, 1.0, 1e-4, thres, 3, 1, 1, 0.0},
                 {2, 1.0, 1e-4, thres, 1, 1, 1, -0.1},    {2, 1.0, 1e-4, thres, 2, 0, 0, kNaN},
                 {2, 1.0, 1e-4, thres, 2, 0, 0, 1e-300},  {2, kInf, 1e-4, thres, 2, 0, 0, 0.0},
                 {2, 1e-300, 1e-4, thres, 2, 0, 0, 0.0},  {2, 1.0, 1e-4, thres, 2, 0, 7, 0.0}};
    for (const auto &c : cases) {
        RkRecord r;
        ZorError e = fresh();
        d02pvc(c.neq, 0.0, y0, c.tend, c.tol, c.thres, c.method, c.task, c.errass, c.hstart, &r.s, &e);
        h.record(e);
        // These fields are read even after a refused set-up. That is well defined because RkRecord
        // value-initialises its state: a field the set-up never reached is hashed as zero.
        h.num(r.s.problem.tend), h.num(r.s.problem.hstart), h.num(r.s.step_state.h);
        h.array(r.s.call_state, 8);
        hash_statistics(h, &r.s);
    }
    // The failure is armed around this one set-up and switched off again straight after it, since
    // the same record is set up once more below and that call has to get its memory.
    zor::testing::fail_allocation(1);
    RkRecord r;
    ZorError e = fresh();
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, 2, 0, 1, 0.0, &r.s, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    // A second set-up on the same record, and the release twice.
    e = fresh();
    // This record has just been through a failed set-up, so the call also shows that a failure
    // leaves it usable. The destructor adds a third release to the two below, and call_state is
    // read after them, so it has to stay readable once the record is released.
    d02pvc(2, 0.0, y0, 2.0, 1e-4, thres, 1, 1, 0, 0.0, &r.s, &e);
    h.record(e);
    d02ppc(&r.s);
    d02ppc(&r.s);
    h.array(r.s.call_state, 8);
}

// One step at a time, with interpolation inside each step, a reset of the
// end point half way, and the global error and statistics at the end.
void rk_one_step(Hash &h) {
    g_calls = &h;
    for (const RkProblem &p : kRkProblems)
        for (Zor_RK_method method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8})
            for (Zor_Boolean errass : {0, 1}) {
                g_problem = p.kind;
                const double y0[2] = {1.0, 0.5}, thres[2] = {1e-8, 1e-6};
                // The stiff problem gets the looser tolerance, 1e-3 against 1e-6 for the other
                // two.
                const double tol = p.kind == 2 ? 1e-3 : 1e-6;
                RkRecord r;
                ZorError e = fresh();
                d02pvc(2, 0.0, y0, p.tend, tol, thres, method, Zor_RK_OneStep, errass, 0.0, &r.s, &e);
                h.record(e);
                double tnow = 7.0, ynow[2] = {7, 7}, ypnow[2] = {7, 7};
                // The loop ends in one of three ways: an error that is not a mere warning, arrival
                // at the end point, or 400 steps. The cap bounds runs that would need very many
                // small steps; the global error and statistics are hashed in each case.
                for (int step = 0; step < 400; ++step) {
                    ZorError e2 = fresh();
                    d02pdc(2, rk_f, &tnow, ynow, ypnow, &r.s, nullptr, &e2);
                    h.num(tnow), h.array(ynow, 2), h.array(ypnow, 2), h.record(e2);
                    // Two codes, ZE_RK_PDC_POINTS and ZE_RK_STIFF, count as warnings here: the
                    // record can go on stepping, so they are hashed and the loop continues. Any
                    // other code stops it.
                    if (e2.code != 0 && e2.code != ZE_RK_PDC_POINTS && e2.code != ZE_RK_STIFF) break;
                    // Interpolates after steps 0, 3, 6 and so on, and only for the two lower
                    // pairs, because the 8(7) pair has no interpolant.
                    if (step % 3 == 0 && method != Zor_RK_7_8) {
                        // The point lies 40 percent into the step just taken: with t_old = 1.0 and
                        // h_old = 0.5 it is 1.2. For a backward run h_old is negative, so the same
                        // formula stays inside the step.
                        const double tw = r.s.step_state.t_old + 0.4 * r.s.step_state.h_old;
                        for (Zor_RK_Request req : {Integer{Zor_Sol}, Integer{Zor_Der}, Integer{Zor_SolDer}})
                            for (Integer nwant : {1, 2}) {
                                double yw[2] = {7, 7}, ypw[2] = {7, 7};
                                ZorError e3 = fresh();
                                d02pxc(2, tw, req, nwant, yw, ypw, rk_f, &r.s, nullptr, &e3);
                                h.array(yw, 2), h.array(ypw, 2), h.record(e3);
                            }
                    }
                    if (step == 5) {
                        ZorError e4 = fresh();
                        // Moves the end to three quarters of the remaining distance: at tnow = 2
                        // with an end of 6 it becomes 5. The new end is on the same side of tnow
                        // as the old one, so the direction of integration does not change.
                        d02pwc(tnow + 0.75 * (p.tend - tnow), &r.s, &e4);
                        h.record(e4);
                    }
                    // Compares with the record's own end, not p.tend, because the reset at step 5
                    // moves it. The exact comparison depends on the last step landing on the end
                    // point itself and not merely near it.
                    if (tnow == r.s.problem.tend) break;
                }
                hash_global_error(h, 2, &r.s);
                hash_statistics(h, &r.s);
                // The refusals last, since a severe one ends the record's use.
                for (Zor_RK_Request req : {Integer{Zor_SolDer}, Integer{3}})
                    for (Integer nwant : {3, 0, 2}) {
                        // The record has two equations, so nwant 3 is too many and 0 too few,
                        // while 2 is in range and leaves only the request or the pair to object
                        // to. The buffers hold two values, so 3 has to be refused before anything
                        // is stored.
                        double yw[2] = {7, 7}, ypw[2] = {7, 7};
                        ZorError e3 = fresh();
                        d02pxc(2, tnow, req, nwant, yw, ypw, rk_f, &r.s, nullptr, &e3);
                        h.array(yw, 2), h.array(ypw, 2), h.record(e3);
                    }
                // The start itself, a NaN, and twice the original end. The calls share one record
                // and follow each other without a break.
                for (double tnew : {0.0, kNaN, p.tend * 2.0}) {
                    ZorError e4 = fresh();
                    d02pwc(tnew, &r.s, &e4);
                    h.record(e4);
                }
            }
    // Calls in the wrong mode, the interpolation without a step.
    g_problem = 0;
    // This record is set up for single steps with an end of 1.0. The calls below ask for an
    // interpolation before any step, a range integration, a step with 3 equations instead of 2,
    // and a new end of 2.0 beyond the present one.
    const double y0[2] = {1.0, 0.0}, thres[2] = {1e-8, 1e-8};
    RkRecord r;
    ZorError e = fresh();
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, Zor_RK_4_5, Zor_RK_OneStep, 0, 0.0, &r.s, &e);
    double yw[2] = {7, 7}, ypw[2] = {7, 7};
    e = fresh();
    d02pxc(2, 0.5, Zor_SolDer, 2, yw, ypw, rk_f, &r.s, nullptr, &e);
    h.array(yw, 2), h.array(ypw, 2), h.record(e);
    // These have no starting value, so only the error record is hashed after the refused call.
    // Hashing them as well would make the fingerprint depend on stack contents.
    double tgot, ymax[2];
    e = fresh();
    d02pcc(2, rk_f, 0.5, &tgot, yw, ypw, ymax, &r.s, nullptr, &e);
    h.record(e);
    double tnow;
    e = fresh();
    d02pdc(3, rk_f, &tnow, yw, ypw, &r.s, nullptr, &e);
    h.record(e);
    e = fresh();
    d02pwc(2.0, &r.s, &e);
    h.record(e);
    hash_global_error(h, 2, &r.s);
    g_calls = nullptr;
}

// Every pair of these values goes through the stiffness roots below, 49 pairs times three uu
// values. The squares of 1e300 and 1e-300 overflow and underflow, and the zero and the NaN try
// divisions and comparisons.
const double kSmallValues[] = {0.0, 1.0, -2.0, 0.25, 1e-300, 1e300, kNaN};

// The auxiliaries alone: coefficients, machine constants, the call-state
// table, dot products and the stiffness roots.
void rk_constants(Hash &h) {
    // The pairs in use elsewhere in these cases are numbered 1 to 3; 0 and 4 lie just outside on
    // either side.
    for (Integer method : {0, 1, 2, 3, 4}) {
        Zor_RKCoeffs co;
        Zor_RKMethodConsts consts;
        // Both objects are hashed as raw bytes, padding and unused coefficients included. Without
        // clearing them first, whatever was on the stack would enter the hash and two runs would
        // disagree.
        std::memset(&co, 0, sizeof co);
        std::memset(&consts, 0, sizeof consts);
        Zor_RKMachConsts mach;
        d02pvy(&mach);
        h.bytes(&mach, sizeof mach);
        Integer slots = -9, needs = -9;
        d02pvz(method, &slots, &needs, &co, &consts, &mach);
        h.num(slots), h.num(needs), h.bytes(&co, sizeof co), h.bytes(&consts, sizeof consts);
    }
    double eps = 7.0, tiny = 7.0;
    d02pvx(&eps, &tiny);
    h.num(eps), h.num(tiny);
    RkRecord r;
    const char *names[] = {"d02pvc", "d02pcc", "d02pyc", "d02pzc", "d02pdc", "d02pxc", "d02pwc", "d02ppc", "d02pvd", nullptr};
    for (Integer v : {0, 2, -1, 1, 5}) {
        for (const char *name : names) {
            Integer state = v;
            // The first call passes v under this name and the second asks again with first
            // argument 1. Putting 99 in between means the hashed value is what the second call
            // delivered, not a leftover of v; 99 itself means that nothing was written.
            d02pdm(0, name, &state, &r.s);
            state = 99;
            d02pdm(1, name, &state, &r.s);
            h.num(state);
            // The five values of v give outcomes of -2, 0, -3, -1 and 3, so both signs and zero
            // are passed for each name, including the null name that closes the list.
            Integer outcome = v - 2, out = 99;
            d02pdp(&outcome, name, &out, &r.s);
            h.num(outcome), h.num(out);
        }
        h.array(r.s.call_state, 8);
    }
    // The length grows from 0, the empty sum, to 3, so each further hash brings in one more
    // element: first the ordinary one, then 1e-300, then -1e300 with its small weight of 1e-10.
    const double u[3] = {1.0, -2.0, 3.5}, v[3] = {0.5, 1e-300, -1e300}, w[3] = {1.0, 2.0, 1e-10};
    for (Integer n : {0, 1, 2, 3}) h.num(d02pdq(u, v, w, n)), h.num(d02pdq(u, u, w, n));
    for (double ww : kSmallValues)
        for (double uw : kSmallValues)
            for (double uu : {1.0, 4.0, 0.0}) {
                // rold is passed by address and may be updated, so it goes back to 0.5 for each
                // combination. Otherwise every result would depend on the ones before it.
                double rold = 0.5, rho = 7.0;
                Complex r1{7, 7}, r2{7, 7};
                Zor_Boolean conv = 7;
                d02pdr(ww, uw, uu, &rold, &rho, &r1, &r2, &conv);
                h.num(rold), h.num(rho), h.array(&r1, 1), h.array(&r2, 1), h.num(conv);
                // Reuses r1 and r2 after d02pdr's values have been hashed, so a call that left
                // them alone would show as the same two numbers repeated.
                d02pds(ww, uw, &r1, &r2);
                h.array(&r1, 1), h.array(&r2, 1);
            }
}

// The stepping auxiliaries on records set up by d02pvc and advanced by
// d02pdc: one attempt, the error estimate, the step check of the first
// step, interpolation coefficients and values, the stiffness test and the
// secondary integration.
void rk_steps(Hash &h) {
    g_calls = &h;
    for (int kind : {0, 2})
        for (Zor_RK_method method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
            g_problem = kind;
            const double y0[2] = {1.0, 0.5}, thres[2] = {1e-8, 1e-6};
            RkRecord r;
            ZorError e = fresh();
            // Error assessment is on because the secondary integration further down works on the
            // pieces of storage that s.gerr names. The end of 8.0 leaves room for the two real
            // steps taken later.
            d02pvc(2, 0.0, y0, 8.0, 1e-5, thres, method, Zor_RK_OneStep, 1, 0.0, &r.s, &e);
            Zor_RKState &s = r.s;
            // Positions in the record's index count from 1, so at(1) is s.work[0]. Passing a
            // position to s.work directly would be off by one element.
            auto at = [&](Integer pos) { return s.work + (static_cast<std::ptrdiff_t>(pos) - 1); };
            const Zor_RKWorkIndex ix = s.index;
            // One attempt from the start, main and secondary, with and without a smallest step.
            for (Zor_Boolean main : {1, 0})
                for (double hmin : {0.0, 0.05}) {
                    // Renews the slope at the start from the y held in the record, so each of the
                    // four attempts begins from the same y and y'. The evaluation itself is hashed
                    // like any other.
                    rk_f(2, 0.0, at(ix.ix_y), at(ix.ix_yp), nullptr);
                    // The secondary attempts get unit weights from here. The main attempts come
                    // first in the list, so these ones never reach them.
                    if (main == 0) at(ix.ix_weight)[0] = at(ix.ix_weight)[1] = 1.0;
                    double hh = 0.1, err = 7.0;
                    Zor_Boolean first_phase = 1;
                    d02pdz(rk_f, 2, 0.0, at(ix.ix_y), at(ix.ix_yp), at(ix.ix_stages), 1e-5, &hh, at(ix.ix_weight),
                           at(ix.ix_scratch), at(ix.ix_errest), &err, main, hmin, at(ix.ix_thres), &first_phase, &s,
                           nullptr);
                    h.num(hh), h.num(err), h.num(first_phase);
                    h.array(at(ix.ix_scratch), 2), h.array(at(ix.ix_errest), 2), h.array(at(ix.ix_weight), 2);
                    double err2 = 7.0;
                    // Uses hh as the attempt left it, not the 0.1 it began with. The new y, stages
                    // and weights in the work array belong to that step, and the error estimate
                    // has to be formed with the same one.
                    d02pdx(2, at(ix.ix_y), at(ix.ix_yp), hh, at(ix.ix_scratch), at(ix.ix_stages), at(ix.ix_thres), &err2,
                           main, at(ix.ix_weight), &s.coeffs);
                    h.num(err2);
                }
            for (double tstage : {0.01, 0.0})
                for (double ys : {1.0, 2.0, -5.0}) {
                    // With ys = 1.0 the stage equals y in both components, and tstage = 0.0 equals
                    // the start, so zero differences are covered. With ys = 2.0 the first
                    // component moves by 1 while its slope moves by -500.
                    const double y[2] = {1.0, 0.5}, yp[2] = {0.0, 0.1}, ystage[2] = {ys, 0.5}, ypstage[2] = {-500.0, 1.0};
                    double w[2] = {1.0, 0.5}, hh = 0.01;
                    Zor_Boolean cut = 7;
                    d02pdy(0.0, y, yp, tstage, ystage, ypstage, &hh, w, &cut, &s);
                    h.num(hh), h.array(w, 2), h.num(cut);
                }
            // Two steps, then the interpolant's pieces alone.
            double tnow, ynow[2], ypnow[2];
            // The attempts above did not advance the integration. These steps do, so that the
            // record holds an old y, an old slope and the stages of a real step for the
            // interpolant to use.
            for (int k = 0; k < 2; ++k) {
                e = fresh();
                d02pdc(2, rk_f, &tnow, ynow, ypnow, &s, nullptr, &e);
                h.record(e);
            }
            std::vector<double> p(5 * 2, 7.0), xstage(2, 7.0), ytemp(2, 7.0);
            for (Integer nwant : {1, 2}) {
                // The flag passed after the stages is 1 exactly when nwant equals the number of
                // equations, 2. The coefficients go into p, which the evaluations below read, so
                // this call has to come before them for each nwant.
                d02pxy(rk_f, 2, nwant, at(ix.ix_y), at(ix.ix_yp), at(ix.ix_yold), at(s.ix_ypold), at(ix.ix_stages),
                       nwant == 2 ? 1 : 0, xstage.data(), ytemp.data(), p.data(), &s.problem, &s.step_state, &s.coeffs,
                       nullptr);
                h.array(p.data(), p.size()), h.array(xstage.data(), 2), h.array(ytemp.data(), 2);
                // The 8(7) pair has no interpolant: its degree 0 would send the
                // evaluation before p, so only the (empty) formation runs.
                if (method == Zor_RK_7_8) continue;
                for (char what : {'s', 'd', 'b'})
                    for (double frac : {0.0, 0.3, 1.0, -0.5}) {
                        // Fractions count from the end of the last step: with t = 1.0 and h_old =
                        // 0.2, -0.5 gives 0.9, inside the step, 0 gives its end, and 0.3 gives
                        // 1.06, an extrapolation.
                        double yw[2] = {7, 7}, ypw[2] = {7, 7};
                        d02pxz(at(ix.ix_y), at(ix.ix_yp), p.data(), s.step_state.t + frac * s.step_state.h_old, what,
                               nwant, yw, ypw, &s.step_state, &s.coeffs);
                        h.array(yw, 2), h.array(ypw, 2);
                    }
            }
            // The secondary integration of the global error assessment.
            const Zor_RKGlobalErr &g = s.gerr;
            // The second tolerance starts from the secondary solution that the first call left
            // behind, so the order of the two matters. g refers into the record, and max_err is
            // therefore read as it stands after each call.
            for (double tol : {1e-5, 1e-12}) {
                Integer outcome = -9;
                d02pdw(rk_f, 2, at(ix.ix_y), tol, at(ix.ix_weight), at(g.ix_zy), at(g.ix_zyp), at(g.ix_zerr),
                       at(g.ix_zynew), at(g.ix_zerrest), at(g.ix_zstages), &outcome, &s, nullptr);
                h.num(outcome), h.array(at(g.ix_zy), 2), h.array(at(g.ix_zerr), 2), h.num(g.max_err);
            }
            // The stiffness test, its difference quotient and its driver.
            const double w[2] = {1.0, 1.0}, y[2] = {1.0, 1.0};
            double yp[2];
            // At y = (1, 1) and t = 0 the stiff problem gives (0, 0.5) and the oscillator (1, -1).
            rk_f(2, 0.0, y, yp, nullptr);
            // For the stiff problem's rate of 500 these steps give products of 0.5, 5 and 50, from
            // well resolved to far too large for an explicit pair. The starting vector q0 is
            // renewed each time because the test overwrites it.
            for (double h_avg : {0.001, 0.01, 0.1}) {
                double q0[2] = {1.0, 0.5}, q1[2], q2[2], q3[2], vt[2];
                Zor_Boolean unsure = 7, stif = 7;
                d02pdu(2, rk_f, 0.0, y, h_avg, h_avg, 100.0, 5000, w, yp, q0, &unsure, &stif, q1, q2, q3, vt, &s,
                       nullptr);
                h.num(unsure), h.num(stif), h.array(q0, 2);
                const double q[2] = {1.0, 3.0};
                double z[2] = {7, 7}, zz = 7.0, vtemp[2] = {7, 7};
                d02pdt(2, q, h_avg, 0.0, y, rk_f, yp, w, 1e-8, d02pdq(q, q, w, 2), z, &zz, vtemp, &s, nullptr);
                h.array(z, 2), h.num(zz), h.array(vtemp, 2);
            }
            for (Integer failures : {0, 3, 6}) {
                Integer nf = failures, outcome = -9;
                // The buffer is hashed as text whether or not the driver writes a message. The
                // starting word gives it a terminator and a fixed value for the silent case.
                char msg[512] = "untouched";
                d02pdv(2, rk_f, 0.004, &nf, 5000, s.work, &outcome, &s, nullptr, msg);
                h.num(nf), h.num(outcome), h.text(msg);
            }
        }
    g_calls = nullptr;
}


// ------------------------------------------------------------------ Adams
// y0' = y1, y1' = -y0 + 0.1 sin(t y0); each evaluation hashed.
void adams_f(double t, const double *y, double *yp) {
    // Works on exactly two components, whatever a record's neqf says. The driver below is
    // therefore only used on records set up for two equations.
    if (g_calls != nullptr) {
        g_calls->num(t);
        g_calls->array(y, 2);
    }
    yp[0] = y[1];
    yp[1] = -y[0] + 0.1 * std::sin(t * y[0]);
}

// The same ownership as RkRecord, with d02qyc as the release: no copies, and a release at the end
// of the scope even after explicit ones.
struct AdamsRecord {
    Zor_AdamsOptions o{};
    AdamsRecord() = default;
    AdamsRecord(const AdamsRecord &) = delete;
    AdamsRecord &operator=(const AdamsRecord &) = delete;
    ~AdamsRecord() { d02qyc(&o); }
};

// Runs on refused, failed and released records as well, so the tolerance arrays are read only
// while atol is set. That single test covers rtol too: the two have to be present or absent
// together, and atol has to be null after a release.
void hash_adams(Hash &h, const Zor_AdamsOptions &o) {
    h.num(o.state), h.num(o.neqf), h.num(o.neqg), h.num(o.vectol), h.num(o.crit), h.num(o.tcrit);
    h.num(o.one_step), h.num(o.hmax), h.num(o.max_step), h.num(o.alter_g), h.num(o.careful_roots);
    h.num(o.setup_status), h.num(o.integ_status), h.num(o.hnext), h.num(o.tolfac);
    if (o.atol != nullptr) {
        // Only a vectol of exactly 1 means one tolerance per equation. For 0, and for the
        // deliberately wrong value 2, a single element is read, so the hash cannot run past a
        // scalar tolerance.
        const std::size_t ntol = o.vectol == 1 ? static_cast<std::size_t>(o.neqf) : 1;
        h.array(o.atol, ntol), h.array(o.rtol, ntol);
    }
}

void adams_setup(Hash &h) {
    const double tol[3] = {1e-8, 1e-6, 1e-4}, zero[3] = {0.0, 0.0, 0.0}, neg[3] = {1e-6, -1.0, 1e-6};
    const double nan[3] = {1e-6, kNaN, 1e-6}, tiny[3] = {1e-30, 1e-30, 1e-30};
    // Each tolerance array holds three elements to match a neqf of 3. The first two rows are new
    // starts, the next two a continuation and a restart, and the later ones mostly spoil one
    // argument; the last continues with 2 equations after set-ups with 3.
    struct {
        Zor_StartKind state;
        Integer neqf;
        Zor_Boolean vectol;
        const double *atol, *rtol;
        Zor_Boolean one_step, crit;
        double tcrit, hmax;
        Integer max_step, neqg;
        Zor_Boolean careful;
    } cases[] = {{Zor_NewStart, 3, 1, tol, tol, 0, 0, 0.0, 0.0, 500, 0, 0},
                 {Zor_NewStart, 3, 0, tol, tol, 1, 1, 2.0, 0.5, 0, 2, 1},
                 {Zor_Continue, 3, 1, tol, tol, 0, 0, 0.0, 0.0, 10, 1, 0},
                 {Zor_ReStart, 3, 1, tol, tol, 0, 1, -1.0, 0.0, 10, 2, 1},
                 {Zor_NewStart, 0, 1, tol, tol, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 2, tol, tol, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, zero, zero, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, neg, tol, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, tol, nan, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, tiny, tiny, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, tol, tol, 0, 0, 0.0, -1.0, 0, 0, 0},
                 {Zor_NewStart, 3, 1, tol, tol, 0, 0, 0.0, kNaN, 0, 0, 0},
                 {Zor_NewStart, 3, 1, tol, tol, 0, 0, 0.0, 0.0, 0, -1, 0},
                 {Integer{9}, 3, 1, tol, tol, 0, 0, 0.0, 0.0, 0, 0, 0},
                 {Zor_Continue, 2, 1, tol, tol, 0, 0, 0.0, 0.0, 0, 0, 0}};
    // Each case on a fresh record, then all of them in turn on one record.
    AdamsRecord shared;
    // On a fresh record a continuation has nothing to continue, while on the shared one it follows
    // whatever the earlier rows left. The shared results therefore depend on the order of the
    // rows, and moving or inserting one changes the hashes after it.
    for (const auto &c : cases)
        for (int reuse = 0; reuse < 2; ++reuse) {
            AdamsRecord own;
            Zor_AdamsOptions &o = reuse ? shared.o : own.o;
            // A new start on a record set up before needs its release first.
            if (reuse && c.state == Zor_NewStart) d02qyc(&o);
            // A copy, because d02qwc takes the address and may change it. The table row stays
            // intact for the second round, and the changed value is hashed.
            Zor_StartKind state = c.state;
            Zor_Boolean alter_g = 1;
            ZorError e = fresh();
            d02qwc(&state, c.neqf, c.vectol, c.atol, c.rtol, c.one_step, c.crit, c.tcrit, c.hmax, c.max_step,
                   c.neqg, &alter_g, c.careful, &o, &e);
            h.record(e), h.num(state), h.num(alter_g);
            hash_adams(h, o);
        }
    // Follows a failed allocation through to the release: the record is hashed after the failure,
    // released twice and hashed again, so both the clean-up of a half-made set-up and the repeated
    // release show.
    zor::testing::fail_allocation(1);
    AdamsRecord r;
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = 0;
    ZorError e = fresh();
    d02qwc(&state, 3, 1, tol, tol, 0, 0, 0.0, 0.0, 0, 2, &alter_g, 1, &r.o, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    hash_adams(h, r.o);
    d02qyc(&r.o);
    d02qyc(&r.o);
    hash_adams(h, r.o);
}

// Serves the Adams step's requests with adams_f, as the integration driver
// does: the work array's pieces of n reals named by each request.
struct AdamsDriver {
    Zor_AdamsOptions &o;
    Hash &h;
    double twou, fouru;
    // Pieces count from 0 and are neqf long, so with two equations piece 3 begins at element 6. In
    // this driver piece 2 holds the solution, piece 1 its derivative and piece 3 the error
    // weights.
    double *work(int piece) { return o.work + piece * static_cast<std::ptrdiff_t>(o.neqf); }

    // Has to run before the first step: it clears the step's memory, sets its starting flags, and
    // fills twou and fouru, which are zero until then. The solution is copied in before adams_f,
    // which reads it to form the first derivative.
    void start(double t, const double *y, double tout) {
        Zor_AdamsStep &s = o.step;
        const double u = x02ajc();
        twou = 2.0 * u, fouru = 4.0 * u;
        s = Zor_AdamsStep{};
        s.start = 1, s.phase1 = 1, s.nornd = 1;
        s.xold = t;
        o.tcurr = t;
        o.nsucc = o.nfail = 0;
        o.tolfac = 1.0;
        o.crash = 0;
        for (int i = 0; i < 2; ++i) work(2)[i] = y[i];
        adams_f(t, work(2), work(1));
        // The first trial step is the whole distance to tout, signed, but at least fouru times
        // |t|, so that it cannot vanish against t. From t = 0 this gives 10 for tout = 10 and -3
        // for tout = -3; the step routine cuts it down as it needs.
        const double d = tout - t, ha = std::fmax(fouru * std::fabs(t), std::fabs(d));
        o.hnext = d > 0.0 ? ha : -ha;
    }

    bool step() {
        Zor_AdamsStep &s = o.step;
        for (int i = 0; i < 2; ++i) {
            const int j = o.vectol == 1 ? i : 0;
            // Weights follow the current solution, so they are rebuilt before every step. With
            // both tolerances 1e-4 and y = 1 the weight is 2e-4; where y is 0 only the absolute
            // tolerance remains. Scalar tolerances use element 0 for both components.
            work(3)[i] = o.rtol[j] * std::fabs(work(2)[i]) + o.atol[j];
        }
        o.tolfac = 1.0;
        Integer request = 0;
        double treq = 0.0;
        // Each return either finishes the step (request 0) or names an evaluation to make before
        // calling again. The request variable is handed back unchanged, since it tells the routine
        // where to resume. The cap keeps an exchange that never finishes from hanging the run.
        for (int turn = 0; turn < 1000; ++turn) {
            d02qfq(&request, &treq, o.neqf, work(2), &o.tcurr, &o.hnext, &o.tolfac, work(3), &s.start, &s.hold,
                   &s.k, &s.kold, &o.crash, work(5), work(4), work(1), s.psi, s.alpha, s.beta, s.sig, s.v, s.w, s.g,
                   &s.phase1, &s.ns, &s.nornd, &s.ksteps, twou, fouru, &s.xold, &s.kprev, &s.ivc, s.iv, &s.kgi, s.gi,
                   &o.nsucc, &o.nfail, &o);
            h.num(request), h.num(treq);
            if (request == 0) break;
            // Each request fixes which piece is read and which receives the derivative: 3 reads
            // the solution and fills piece 10, 4 and 5 go from 8 to 9, 6 from 4 to 1, and 7 from
            // the solution to 1. A wrong pairing would feed the step a derivative of the wrong
            // vector.
            switch (request) {
                case 3: adams_f(treq, work(2), work(10)); break;
                case 4:
                case 5: adams_f(treq, work(8), work(9)); break;
                case 6: adams_f(treq, work(4), work(1)); break;
                case 7: adams_f(treq, work(2), work(1)); break;
                default: break;  // 8: a rejection, call again
            }
        }
        h.num(o.tcurr), h.num(o.hnext), h.num(o.tolfac), h.num(s.k), h.num(s.kold), h.num(s.hold), h.num(o.crash);
        h.num(o.nsucc), h.num(o.nfail), h.array(work(2), 2), h.array(work(1), 2);
        if (o.crash != 0) return false;
        // Reached only when the step did not refuse. These two fields are the driver's share of
        // the bookkeeping and mark the record as having a completed step before it is handed to
        // d02qzc.
        o.hlast = s.hold;
        o.integ_status = 1;
        return true;
    }
};

void adams_interpolate(Hash &h, AdamsDriver &d) {
    Zor_AdamsOptions &o = d.o;
    const Zor_AdamsStep &s = o.step;
    // The last step runs from xold to tcurr, so fractions 0 to 1 lie inside it, while 1.5 and -0.5
    // lie beyond either end. With xold = 1.0 and tcurr = 1.2 those two give 1.3 and 0.9.
    const double span = o.tcurr - s.xold;
    for (double frac : {0.0, 0.25, 0.5, 1.0, 1.5, -0.5}) {
        const double tw = s.xold + frac * span;
        for (Integer nwant : {1, 2}) {
            double yw[2] = {7, 7}, ypw[2] = {7, 7};
            ZorError e = fresh();
            d02qzc(2, tw, nwant, yw, ypw, &o, &e);
            h.array(yw, 2), h.array(ypw, 2), h.record(e);
        }
        // Three separate pairs of outputs, because three inner routines are given the same point
        // and the same history. With shared arrays, a routine that wrote nothing would be hashed
        // as its predecessor's result.
        double a[2] = {7, 7}, ap[2] = {7, 7}, b[2] = {7, 7}, bp[2] = {7, 7}, c[2] = {7, 7}, cp[2] = {7, 7};
        d02qzz(tw, a, ap, 2, 2, o.tcurr, d.work(2), d.work(4), d.work(5), &s);
        d02qfs(tw, b, bp, 2, o.tcurr, d.work(2), d.work(4), d.work(5), &s);
        d02qfr(o.tcurr, d.work(2), tw, c, cp, 2, 2, s.kold, d.work(5), s.ivc, s.iv, s.kgi, s.gi, s.alpha, s.g, s.w,
               s.xold, d.work(4));
        h.array(a, 2), h.array(ap, 2), h.array(b, 2), h.array(bp, 2), h.array(c, 2), h.array(cp, 2);
    }
    for (Integer neqf : {3, 0})
        for (Integer nwant : {0, 3}) {
            // Room for three values, since nwant goes up to 3 here although the record has two
            // equations. Neither 3 nor 0 matches the record's neqf.
            double yw[3] = {7, 7, 7}, ypw[3] = {7, 7, 7};
            ZorError e = fresh();
            d02qzc(neqf, o.tcurr, nwant, yw, ypw, &o, &e);
            h.array(yw, 3), h.array(ypw, 3), h.record(e);
        }
}

void adams_steps(Hash &h) {
    g_calls = &h;
    for (double tout : {10.0, -3.0})
        for (Zor_Boolean vectol : {1, 0})
            for (double tol : {1e-4, 1e-10}) {
                // The second absolute tolerance is ten times the first and counts only when vectol
                // is 1, so the vector and scalar runs really differ.
                const double atol[2] = {tol, tol * 10.0}, rtol[2] = {tol, tol};
                AdamsRecord r;
                Zor_StartKind state = Zor_NewStart;
                Zor_Boolean alter_g = 0;
                ZorError e = fresh();
                d02qwc(&state, 2, vectol, atol, rtol, 0, 0, 0.0, 0.0, 500, 0, &alter_g, 0, &r.o, &e);
                h.record(e);
                AdamsDriver d{r.o, h, 0.0, 0.0};
                const double y0[2] = {1.0, 0.0};
                d.start(0.0, y0, tout);
                const double dir = tout > 0.0 ? 1.0 : -1.0;
                // Multiplying by the direction lets one test serve both ways: at 4 on the way to
                // 10 it is -6, and at -1 on the way to -3 it is -2, so both go on. Steps are not
                // trimmed to tout, so a run may end beyond it.
                for (int i = 0; i < 300 && (r.o.tcurr - tout) * dir < 0.0; ++i) {
                    if (!d.step()) break;
                    // Once after the fifth step, early in the history, and again after the loop
                    // with whatever order the method has reached by then, also when a step
                    // refused.
                    if (i == 4) adams_interpolate(h, d);
                }
                adams_interpolate(h, d);
            }
    // A tolerance below the rounding level: the step refuses at once.
    {
        const double atol[1] = {1e-300}, rtol[1] = {0.0};
        AdamsRecord r;
        Zor_StartKind state = Zor_NewStart;
        ZorError e = fresh();
        d02qwc(&state, 2, 0, atol, rtol, 0, 0, 0.0, 0.0, 500, 0, nullptr, 0, &r.o, &e);
        AdamsDriver d{r.o, h, 0.0, 0.0};
        const double y0[2] = {1.0, 0.0};
        d.start(0.0, y0, 1.0);
        // Written straight into the record after the set-up, so these values do not pass its
        // checks and reach the step itself. For y = (1, 0) the weights come out near 1e-20 and
        // 1e-30, far below rounding. The set-up has to have provided the two arrays.
        r.o.rtol[0] = 1e-20, r.o.atol[0] = 1e-30;
        h.num(d.step());
    }
    // The interpolation before any step.
    {
        const double tol[2] = {1e-6, 1e-6};
        AdamsRecord r;
        Zor_StartKind state = Zor_NewStart;
        ZorError e = fresh();
        d02qwc(&state, 2, 1, tol, tol, 0, 0, 0.0, 0.0, 500, 0, nullptr, 0, &r.o, &e);
        double yw[2] = {7, 7}, ypw[2] = {7, 7};
        e = fresh();
        d02qzc(2, 0.5, 2, yw, ypw, &r.o, &e);
        h.array(yw, 2), h.array(ypw, 2), h.record(e);
    }
    // The starting step size alone, served request by request.
    for (double b : {1.0, -2.0, 1e-300, 0.0})
        for (Integer m : {1, 4}) {
            const double tol[2] = {1e-6, 1e-6};
            AdamsRecord r;
            Zor_StartKind state = Zor_NewStart;
            ZorError e = fresh();
            d02qwc(&state, 2, 1, tol, tol, 0, 0, 0.0, 0.0, 500, 0, nullptr, 0, &r.o, &e);
            const double y[2] = {1.0, -0.5}, wt[2] = {1e-6, 2e-6};
            // treq begins as the starting point, 0.5, and afterwards carries the point of each
            // request. Seen from there the ends 1, -2, 1e-300 and 0 lie 0.5 ahead and 2.5, 0.5 and
            // 0.5 behind.
            double yprime[2], spy[2] = {7, 7}, pv[2] = {7, 7}, yp[2] = {7, 7}, sf[2] = {7, 7}, hh = 7.0, treq = 0.5;
            adams_f(treq, y, yprime);
            Integer request = 0;
            for (int turn = 0; turn < 50; ++turn) {
                d02qfp(&request, 2, &treq, b, y, yprime, wt, m, x02ajc(), std::sqrt(1.0 / x02amc()), spy, pv, yp, sf,
                       &hh, &r.o);
                h.num(request), h.num(treq);
                if (request == 0) break;
                // Request 3 wants the derivative at the unchanged y, stored in sf; the other
                // requests want it at the perturbed vector pv, stored in yp.
                if (request == 3) adams_f(treq, y, sf);
                else adams_f(treq, pv, yp);
            }
            h.num(hh), h.array(sf, 2), h.array(yp, 2);
        }
    // Growing n adds the awkward elements one at a time: 3 is the first length to include the NaN,
    // and 5 takes in 1e300 and minus infinity. Lengths -1 and 0 cover no elements.
    const double v[5] = {1.0, -3.0, kNaN, 1e300, -kInf};
    for (Integer n : {-1, 0, 1, 2, 3, 5}) h.num(d02qfn(v, n));
    g_calls = nullptr;
}


// ------------------------------------------------------------------ stiff
// The state with the machine constants the integrator fills in.
Zor_StiffState stiff_state(Integer neq, Integer norm_kind) { return stiff_test::make_state(neq, norm_kind); }

// Fills the stiff integrator's work array before a set-up, so that the hash also shows which
// elements the set-up left alone.
const double kUnset = -777.0;

void stiff_setups(Hash &h) {
    // In the first rows ny2dim is one more than maxord, 6 with 5 and 13 with 12; later rows have 5
    // with 5 and 6 with 6, one too few. The others try sizes, method and norm letters, the
    // constants in con, and step limits that are negative, NaN or infinite.
    struct {
        Integer neqmax, ny2dim, maxord;
        const char *method;
        Integer petzld;
        double con[6];
        double hmin, hmax, h0;
        Integer mxstep, mxhnil;
        const char *norm;
    } cases[] = {{5, 6, 5, "Newton", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "Average"},
                 {5, 6, 5, "functional", 1, {1.5, 5, 500, 1.1, 1.2, 1.3}, 1e-8, 2.0, 0.01, 100, 3, "max"},
                 {3, 13, 12, "d", 1, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, -0.1, 0, 0, "D"},
                 {0, 6, 5, "N", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 5, 5, "N", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 6, "N", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 0, "N", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "X", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "N", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "z"},
                 {5, 6, 5, "N", 0, {3, 2, 1000, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "N", 0, {0, 0, 0, 0, 0.5, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "N", 0, {-1, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "N", 0, {kNaN, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, "a"},
                 {5, 6, 5, "N", 0, {0, 0, 0, 0, 0, 0}, -1.0, kNaN, kInf, -5, -5, "a"},
                 {5, 6, 5, "", 0, {0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0, 0, ""}};
    for (const auto &c : cases) {
        // Fifty leading elements and four pieces of neqmax each, so neqmax 5 needs 70. A neqmax of
        // 0 still gets 54 elements, so the refused case has a real array behind it.
        const std::size_t len = 50 + 4 * static_cast<std::size_t>(c.neqmax > 0 ? c.neqmax : 1);
        std::vector<double> rwork(len, kUnset);
        double con[6];
        // The routines receive con by address and may replace entries, so they work on a copy. It
        // is renewed before every further call, or a later case would see constants filled in by
        // an earlier one.
        std::memcpy(con, c.con, sizeof con);
        Integer ifail = 7;
        d02nvc(c.neqmax, c.ny2dim, c.maxord, c.method, c.petzld, con, 0.5, c.hmin, c.hmax, c.h0, c.mxstep, c.mxhnil,
               c.norm, rwork.data(), &ifail);
        h.num(ifail), h.array(con, 6), h.array(rwork.data(), len);
        for (Integer code : {2, 20, 10, 1, 7})
            for (Integer flag : {0, 1}) {
                std::vector<double> rw(len, kUnset);
                std::memcpy(con, c.con, sizeof con);
                Integer method_code = code, fail_flag = flag, flag2 = 5;
                d02nvz(c.neqmax, c.ny2dim, c.maxord, &method_code, c.petzld, con, 0.5, c.hmin, c.hmax, c.h0,
                       c.mxstep, c.mxhnil, c.norm, rw.data(), &fail_flag, &flag2);
                h.num(method_code), h.num(fail_flag), h.num(flag2), h.array(con, 6), h.array(rw.data(), len);
            }
        // The linear algebra set-up on the same rwork.
        for (const char *jceval : {"Analytic", "numerical", "D", "q"})
            for (Integer neq : {0, 1, c.neqmax, c.neqmax + 1})
                for (Integer extra : {0, -1}) {
                    // Every linear algebra set-up starts from a copy of what d02nvc left, a
                    // refused set-up included, so the calls cannot influence each other.
                    std::vector<double> rw = rwork;
                    Integer ifail2 = 7;
                    // Exactly neqmax times (neqmax + 1) elements, then one fewer: 30 and 29 for
                    // neqmax 5. This puts the length check on both sides of its limit.
                    const Integer nwkjac = c.neqmax * (c.neqmax + 1) + extra;
                    d02nsc(neq, c.neqmax, jceval, nwkjac, rw.data(), &ifail2);
                    h.num(ifail2), h.array(rw.data(), 50);
                }
    }
}

void stiff_norms(Hash &h) {
    const double y[4] = {1.0, -2e-3, 0.0, 1e300};
    const double rtol[4] = {1e-4, 1e-6, 0.0, 1e-3}, atol[4] = {1e-8, 0.0, 1e-10, 1e-6};
    const double zero[4] = {0, 0, 0, 0}, neg[4] = {-1e-4, 1e-4, 1e-4, 1e-4}, nan[4] = {kNaN, 1, 1, 1};
    for (Integer norm : {1, 2})
        for (Integer n : {1, 3, 4}) {
            const Zor_StiffState st = stiff_state(n, norm);
            for (Integer itol : {0, 1, 2, 3, 4, 5})
                for (const double *rt : {rtol, zero, neg, nan}) {
                    double ewt[4] = {7, 7, 7, 7};
                    Integer ier = 7;
                    d02nnx(&n, itol, rt, atol, y, ewt, &ier, &st);
                    h.num(ier), h.array(ewt, 4);
                    // Only weights reported with ier 1 go on to the norm and the starting step.
                    // For the other codes ewt may still hold its fill of 7 or elements unfit to
                    // divide by.
                    if (ier != 1) continue;
                    Integer ifail = 7;
                    h.num(d02zac(n, y, ewt, &ifail, &st)), h.num(ifail);
                    const double ydot[4] = {-100.0, 3.0, 0.5, 1e-300};
                    for (double tout : {1.0, -1.0, 1e-20, 0.0, 1e10})
                        for (double h_in : {0.0, 0.25}) {
                            // Renewed for each call because the routine writes the step back
                            // through it. The ends include one equal to t and one only 1e-20 away,
                            // where a step scaled by the distance degenerates.
                            double hh = h_in;
                            const double t = 0.0;
                            d02nnw(n, &t, tout, &hh, y, ydot, ewt, rt, atol, itol, &st);
                            h.num(hh);
                        }
                }
            const double v[4] = {1.0, kNaN, -3.0, 1e-200}, w[4] = {1.0, 2.0, 0.0, 1e200};
            for (Integer k : {0, 1, 2, 4}) {
                Integer ifail = 7;
                h.num(d02zac(k, v, w, &ifail, &st)), h.num(ifail);
                // Starting two elements later skips the NaN, so the same weights meet finite
                // values. Only two elements remain from there, hence the limit on k.
                if (k <= 2) h.num(d02zac(k, v + 2, w, &ifail, &st)), h.num(ifail);
            }
        }
}

// The corrector and the iteration matrix, with the integrator's part played
// here: y' = A y for a mild and a stiff A and a non-linear system, Newton
// with a supplied or a difference matrix and functional iteration.
struct StiffProblem {
    Integer n, nmax;
    // Array sizes follow nmax, one more than n, so the leading dimension differs from the number
    // of equations and a routine that mixed them up would read other elements.
    std::vector<double> rwork, ysave, wkjac, y, ydot;
    Zor_StiffState st;
    double h, el0;
    int kind;  // 0 mild, 1 stiff, 2 non-linear
    Hash &hash;

    StiffProblem(Integer n_, int kind_, double h_, const char *jceval, Integer norm, Hash &hh)
        : n(n_), nmax(n_ + 1), rwork(50 + 4 * static_cast<std::size_t>(n_ + 1), kUnset),
          ysave(static_cast<std::size_t>(n_ + 1) * 6, 0.0), wkjac(static_cast<std::size_t>(n_ + 1) * (n_ + 2), 0.0),
          y(n_), ydot(n_), st(stiff_state(n_, norm)), h(h_), el0(1.0), kind(kind_), hash(hh) {
        Integer ifail = 1;
        d02nsc(n, nmax, jceval, nmax * (nmax + 1), rwork.data(), &ifail);
        hash.num(ifail);
        // The mask is 0 only for the second equation of the mild problem and 1 elsewhere, the
        // spare element included. It is filled after d02nsc, which is given the same array, so the
        // set-up cannot overwrite it.
        for (Integer i = 0; i < nmax; ++i) dmask()[i] = i == 1 && kind == 0 ? 0.0 : 1.0;
        st.corr.corr_scale = 1.0;
        st.corr.max_corr_iters = 3;
    }
    // The four pieces behind the 50 leading elements are nmax long. For two equations nmax is 3,
    // so ewt begins at 50, acor at 53, resid at 56 and dmask at 59, and the array ends after 62.
    double *ewt() { return rwork.data() + 50; }
    double *acor() { return rwork.data() + 50 + nmax; }
    double *resid() { return rwork.data() + 50 + 2 * nmax; }
    double *dmask() { return rwork.data() + 50 + 3 * nmax; }

    void g(const double *v, double *out) const {
        if (g_calls != nullptr) g_calls->array(v, static_cast<std::size_t>(n));
        if (kind == 2) {
            out[0] = std::sin(v[0]) * v[1];
            out[1] = v[0] * v[0] - std::exp(v[1]);
            out[2] = v[0] * v[1] * v[2];
            return;
        }
        // The same four coefficients appear again in jac; change both together, or Newton's matrix
        // no longer belongs to this function.
        const double a[2][2] = {{kind == 0 ? -1.0 : -1000.0, kind == 0 ? 0.5 : 1.0}, {kind == 0 ? 0.2 : 0.0, kind == 0 ? -2.0 : -2000.0}};
        for (Integer i = 0; i < 2; ++i) out[i] = a[i][0] * v[0] + a[i][1] * v[1];
    }
    // The derivatives of g by rows, hand-written for each kind. The non-linear kind writes nine
    // values and the linear ones four, so out must hold n times n.
    void jac(const double *v, double *out) const {  // out[r * n + c]
        if (kind == 2) {
            const double j[9] = {std::cos(v[0]) * v[1], std::sin(v[0]), 0.0, 2.0 * v[0], -std::exp(v[1]), 0.0,
                                 v[1] * v[2], v[0] * v[2], v[0] * v[1]};
            std::memcpy(out, j, sizeof j);
            return;
        }
        const double j[4] = {kind == 0 ? -1.0 : -1000.0, kind == 0 ? 0.5 : 1.0, kind == 0 ? 0.2 : 0.0, kind == 0 ? -2.0 : -2000.0};
        std::memcpy(out, j, sizeof j);
    }
    void residual(double *out) {
        g(y.data(), out);
        for (Integer i = 0; i < n; ++i) out[i] -= ydot[i];
    }
    // Plays the integrator's predictor with one Euler step. For the mild problem at (1, -0.5) and
    // h = 0.1 the first slope is -1.25, so ysave gets 0.875 and, in its second column, -0.125.
    // With h = 0 the division gives NaN in ydot. The weights come last because they depend on the
    // predicted y.
    void predict(const double *y0) {
        std::vector<double> yp0(static_cast<std::size_t>(n));
        g(y0, yp0.data());
        for (Integer i = 0; i < n; ++i) {
            ysave[i] = y0[i] + h * yp0[i];
            ysave[nmax + i] = h * yp0[i];
            y[i] = ysave[i];
            ydot[i] = ysave[nmax + i] / h;
        }
        Integer ier = 0;
        const double rt[1] = {1e-4}, at[1] = {1e-7};
        d02nnx(&n, 1, rt, at, y.data(), ewt(), &ier, &st);
        hash.num(ier);
    }
    Integer form_matrix() {
        Integer jcol = 0, irevcm = 0;
        for (int turn = 0; turn < 50; ++turn) {
            Integer task = 0, inform[23] = {}, jacpvt[1] = {0};
            double tn = 0.0;
            // jcol and irevcm carry the exchange from turn to turn, so they are declared outside
            // the loop. irevcm 8 asks for the analytic matrix, a positive jcol for one more
            // residual at the changed y, and anything else ends the formation.
            d02nmu(n, y.data(), ysave.data(), nmax, ewt(), acor(), resid(), ydot.data(), wkjac.data(), jacpvt, &jcol,
                   h, el0, &tn, &task, dmask(), rwork.data(), &irevcm, inform, &st);
            hash.num(jcol), hash.num(irevcm), hash.array(y.data(), y.size()), hash.array(ydot.data(), ydot.size());
            if (irevcm == 8) {
                // jac delivers rows while wkjac is stored by columns, so the loop transposes as it
                // forms the identity minus h el0 J. For the stiff problem with h = 0.1 the first
                // diagonal element is 1 + 100 = 101.
                std::vector<double> j(static_cast<std::size_t>(n) * n);
                jac(y.data(), j.data());
                for (Integer r = 0; r < n; ++r)
                    for (Integer c = 0; c < n; ++c)
                        wkjac[static_cast<std::size_t>(c) * n + r] = (r == c ? 1.0 : 0.0) - h * el0 * j[r * n + c];
            } else if (jcol >= 1) {
                residual(acor());
            } else {
                break;
            }
        }
        hash.array(wkjac.data(), wkjac.size()), hash.text(st.matrix.matrix_tag);
        return jcol;
    }
    // One corrector attempt of the kind given (1, 2 or 6).
    void correct(Integer kind_of_attempt) {
        // Each turn either ends with a verdict in inln or asks for a residual, and for Newton a
        // solve as well. The residual lands in resid before any formation, because form_matrix
        // hands that array to d02nmu too. A non-zero result from the formation abandons the
        // attempt.
        Integer task = 0, inln = kind_of_attempt;
        for (int turn = 0; turn < 30; ++turn) {
            d02nmv(n, y.data(), ydot.data(), ysave.data(), nmax, resid(), acor(), ewt(), &task, &inln, &h, &el0,
                   dmask(), &st);
            hash.num(task), hash.num(inln), hash.array(y.data(), y.size()), hash.array(ydot.data(), ydot.size());
            hash.array(acor(), static_cast<std::size_t>(n)), hash.num(st.corr.conv_rate), hash.num(st.corr.del);
            if (inln != 0) break;
            residual(resid());
            if (task == 1 && form_matrix() != 0) break;
            if (task == 1 || task == 2) {
                // Scales each row of the right-hand side: a mask of 1 gives the factor h el0, a
                // mask of 0 gives 1. With h = 0.1 and el0 = 1 these are 0.1 and 1. It must happen
                // before the solve, which works on resid in place.
                for (Integer i = 0; i < n; ++i) resid()[i] *= dmask()[i] * (h * el0 - 1.0) + 1.0;
                Integer ier = 5;
                d02nmq(wkjac.data(), nullptr, resid(), n, &ier, &st);
                hash.num(ier), hash.array(resid(), static_cast<std::size_t>(n));
            }
            inln = 0;
        }
    }
};

void stiff_corrector(Hash &h) {
    g_calls = &h;
    const double y0[3] = {1.0, -0.5, 0.25};
    for (int kind : {0, 1, 2})
        for (const char *jceval : {"Analytic", "Numerical"})
            for (Integer norm : {1, 2})
                for (double step : {1e-3, 0.1})
                    for (Integer attempt : {1, 2, 6}) {
                        StiffProblem p(kind == 2 ? 3 : 2, kind, step, jceval, norm, h);
                        p.predict(y0);
                        // Attempt 2 goes straight to solving with an existing matrix, so one is
                        // formed first; wkjac would otherwise still hold the zeros from the
                        // constructor.
                        if (attempt == 2) p.form_matrix();
                        p.correct(attempt);
                        // The same attempt again with the matrix kept.
                        p.predict(y0);
                        // The second prediction has put y, ydot and ysave back to the start, so
                        // this attempt differs from the first only in the matrix and in what the
                        // state remembers.
                        p.correct(2);
                    }
    // Codes passed back and an unknown task; a solve before any formation.
    for (Integer task : {3, 4, 5, 9, 0})
        for (Integer inln : {0, 1, 2, 6, 7}) {
            StiffProblem p(2, 0, 0.01, "N", 1, h);
            p.predict(y0);
            // The pending task is planted in the state by hand, so each of the 25 pairs of task
            // and inln reaches d02nmv as if in the middle of an exchange. It is called once only,
            // with no loop to serve what it asks for.
            p.st.corr.task = task;
            Integer t = task, in = inln;
            d02nmv(2, p.y.data(), p.ydot.data(), p.ysave.data(), p.nmax, p.resid(), p.acor(), p.ewt(), &t, &in, &p.h,
                   &p.el0, p.dmask(), &p.st);
            h.num(t), h.num(in), h.array(p.y.data(), 2), h.array(p.acor(), 2);
        }
    {
        Zor_StiffState st = stiff_state(2, 1);
        // An identity matrix on a state where nothing has been formed: the numbers would solve, so
        // the answer depends on what the state says about the matrix.
        double wk[6] = {1, 0, 0, 1, 0, 0}, b[2] = {1, 2};
        Integer ier = 7;
        d02nmq(wk, nullptr, b, 2, &ier, &st);
        h.num(ier), h.array(b, 2);
        // A singular matrix: formation fails, the solve refuses.
        StiffProblem p(2, 0, 0.0, "N", 1, h);
        p.predict(y0);
        // The constructor set el0 to 1, so both factors are cleared here. b still holds what the
        // previous solve left in it, and that is the right-hand side for the last one.
        p.h = 0.0;
        p.el0 = 0.0;
        p.form_matrix();
        ier = 7;
        d02nmq(p.wkjac.data(), nullptr, b, 2, &ier, &p.st);
        h.num(ier), h.array(b, 2);
    }
    // Row scaling alone.
    for (double hel : {0.5, 0.0, -2.0}) {
        // Twelve distinct values, 4 rows by 3 columns, make a scaled row easy to tell from an
        // untouched one. The second call continues on the result of the first, with hel moved to
        // the other factor.
        double a[12];
        for (int i = 0; i < 12; ++i) a[i] = 1.0 + i;
        const double dmask[3] = {1.0, 0.0, 0.5};
        d02nmt(a, 4, 3, dmask, hel, 1.0);
        h.array(a, 12);
        d02nmt(a, 4, 3, dmask, 0.5, hel);
        h.array(a, 12);
    }
    g_calls = nullptr;
}


// --------------------------------------------------------- boundary values
// The almost block-diagonal solver on random systems of several shapes,
// a singular one among them, factorised and then solved for two
// right-hand sides.
void block_solver(Hash &h) {
    struct {
        Integer n, np, p, q;
        bool singular;
    } shapes[] = {{2, 3, 1, 1, false}, {3, 4, 1, 2, false}, {3, 4, 0, 2, false}, {4, 2, 2, 2, false},
                  {2, 5, 0, 0, false}, {1, 3, 0, 1, false}, {3, 3, 1, 1, true},  {3, 1, 1, 2, false}};
    for (const auto &sh : shapes) {
        const Integer n = sh.n, np = sh.np, p = sh.p, q = sh.q, N = n * np;
        const std::size_t blk = static_cast<std::size_t>(N) * n;
        // Each border row is N long, but only its first n elements are given below; the rest stay
        // NaN until the factorisation fills them. The extra element keeps the vector non-empty
        // when q is 0.
        std::vector<double> diag(blk), coup(blk), border(static_cast<std::size_t>(q) * N + 1, kNaN);
        // The seed comes from the shape, for example 232 for the first, so each system is random
        // in content and yet the same in every run and at every instruction-set level.
        Lcg g(static_cast<std::uint64_t>(n * 100 + np * 10 + p + q));
        g.fill(diag.data(), blk);
        g.fill(coup.data(), blk);
        // Adds 3 to the diagonal of every block. Block k's row r starts at (k n + r) n, so for n =
        // 2, block 1 and row 0 the element is number 4.
        for (Integer k = 0; k < np; ++k)
            for (Integer r = 0; r < n; ++r) diag[(static_cast<std::size_t>(k) * n + r) * n + r] += 3.0;
        for (Integer l = 0; l < q; ++l)
            for (Integer c = 0; c < n; ++c) border[static_cast<std::size_t>(l) * N + c] = g.next();
        // Clears row n + 1 of the whole system, the second row of the second block, in both
        // arrays. For n = 3 these are elements 12 to 14, and a row of zeros makes the matrix
        // singular whatever the other elements are.
        if (sh.singular)
            for (Integer c = 0; c < n; ++c) diag[static_cast<std::size_t>(n + 1) * n + c] = 0.0, coup[static_cast<std::size_t>(n + 1) * n + c] = 0.0;
        std::vector<Integer> rowperm(N, -7), colperm(N, -7), permwk(n, -7);
        std::vector<double> factwk(static_cast<std::size_t>(n + p) * n, kNaN), solvewk(N, kNaN);
        Integer fail = 7, npv = np, tdc = N;
        d02rat(diag.data(), coup.data(), q > 0 ? border.data() : nullptr, n, &npv, p, q, rowperm.data(),
               colperm.data(), &fail, permwk.data(), factwk.data(), &tdc, -1, -1);
        h.num(fail), h.num(npv), h.num(tdc), h.array(diag.data(), blk), h.array(coup.data(), blk);
        h.array(border.data(), border.size()), h.array(rowperm.data(), rowperm.size()), h.array(colperm.data(), colperm.size());
        // Both solves reuse the one factorisation, which replaced diag, coup and border. They also
        // run after a failed one, so the solver's answer to that is hashed too. The second
        // right-hand side carries 1e300 to try the range.
        for (int rhs = 0; rhs < 2; ++rhs) {
            std::vector<double> b(N), x(N, 7.0);
            g.fill(b.data(), b.size());
            if (rhs == 1) b[0] = 1e300;
            Integer sfail = 7;
            d02ras(diag.data(), coup.data(), q > 0 ? border.data() : nullptr, b.data(), n, &npv, p, q,
                   rowperm.data(), colperm.data(), x.data(), &tdc, np, solvewk.data(), &sfail);
            h.num(sfail), h.array(x.data(), x.size());
        }
    }
}

// The difference Jacobian, served request by request: a smooth function on
// a full and a sparse (tridiagonal) pattern, with and without adaptation,
// with the grouping found on the first evaluation and reused on the next.
void bvp_function(Integer m, const double *x, double *f, int which) {
    if (g_calls != nullptr) g_calls->array(x, static_cast<std::size_t>(which == 0 ? 3 : m));
    if (which == 0) {
        f[0] = std::sin(x[0]) * x[1] + std::exp(x[2]);
        f[1] = x[0] * x[0] * x[2] - std::cos(x[1]);
        f[2] = x[1] * x[2] + 1e-3 * x[0];
        return;
    }
    for (Integer i = 0; i < m; ++i) {
        // Neighbours outside the range count as 0, so the first and last rows have two unknowns
        // and the others three, matching the tridiagonal pattern. With x starting 0.3, 0.5 the
        // first value is 0.72 - 1.0 + 1.0 + exp(0.03), about 1.7505.
        const double left = i > 0 ? x[i - 1] : 0.0, right = i + 1 < m ? x[i + 1] : 0.0;
        f[i] = (3.0 - 2.0 * x[i]) * x[i] - left - 2.0 * right + 1.0 + std::exp(0.1 * x[i]);
    }
}

void difference_jacobian(Hash &h) {
    g_calls = &h;
    for (int which : {0, 1})
        for (Integer adapt : {1, 0})
            for (double h0 : {1e-7, 1e-2, 0.0}) {
                const Integer m = which == 0 ? 3 : 6, n = m;
                std::vector<Integer> indrow, jpntr;
                // Builds the pattern by columns with positions counted from 1. The six-by-six
                // tridiagonal case gives column starts 1, 3, 6, 9, 12, 15 and the closing 17, one
                // past its 16 elements; the full three-by-three one gives 1, 4, 7, 10.
                for (Integer j = 0; j < n; ++j) {
                    jpntr.push_back(static_cast<Integer>(indrow.size()) + 1);
                    for (Integer i = 0; i < m; ++i)
                        if (which == 0 || (i >= j - 1 && i <= j + 1)) indrow.push_back(i + 1);
                }
                jpntr.push_back(static_cast<Integer>(indrow.size()) + 1);
                std::vector<double> hh(n, h0), x(n), f0(m), typx(n, 1.0), fjac(indrow.size(), kNaN), w(m + n, kNaN),
                    errf(n, kNaN);
                for (Integer j = 0; j < n; ++j) x[j] = 0.3 + 0.2 * j;
                if (which == 1) typx[2] = 0.0;
                std::vector<Integer> ngrp(2 * n + 1, -9);
                // Zeros in the first two elements say that no grouping exists yet. They are set
                // outside the pass loop, so the second pass finds the grouping of the first;
                // clearing them there would make it search again.
                ngrp[0] = 0;
                ngrp[1] = 0;
                double u = x02ajc();
                Integer info = -1;
                for (int pass = 0; pass < 2; ++pass) {
                    bvp_function(m, x.data(), f0.data(), which);
                    Integer state = 1;
                    for (int guard = 0; guard < 1000; ++guard) {
                        // While state is not 0 the routine has changed x itself and wants the
                        // function there, returned at the start of w. Hashing x after the loop
                        // therefore also shows whether its elements were put back.
                        d02rar(m, n, indrow.data(), static_cast<Integer>(indrow.size()), jpntr.data(), n + 1, hh.data(),
                               x.data(), f0.data(), typx.data(), 10.0, 100.0, 1000.0, &u, &u, &adapt, fjac.data(),
                               ngrp.data(), 2 * n + 1, w.data(), m + n, errf.data(), &state, &info);
                        h.num(state), h.num(info);
                        if (state == 0) break;
                        bvp_function(m, x.data(), w.data(), which);
                    }
                    h.array(fjac.data(), fjac.size()), h.array(hh.data(), hh.size()), h.array(errf.data(), errf.size());
                    h.array(ngrp.data(), ngrp.size()), h.array(x.data(), x.size());
                }
            }
    // Refused calls: a state out of range, a short work array.
    {
        const Integer indrow[4] = {1, 2, 1, 2}, n = 2, m = 2;
        Integer jpntr[3] = {1, 3, 5}, ngrp[5] = {0, 0, -9, -9, -9};
        double hh[2] = {1e-7, 1e-7}, x[2] = {1, 2}, f0[2] = {0, 0}, typx[2] = {1, 1}, fjac[4], w[4], errf[2];
        double u = x02ajc();
        Integer adapt = 1;
        for (Integer state0 : {7, -1, 2})
            for (Integer lenw : {4, 3}) {
                // Renewed for each call because both are written. A lenw of 4 is exactly m + n and
                // 3 is one short. fjac, w and errf have no starting values, so only these two
                // numbers are hashed.
                Integer state = state0, info = -1;
                d02rar(m, n, indrow, 4, jpntr, 3, hh, x, f0, typx, 10.0, 100.0, 1000.0, &u, &u, &adapt, fjac, ngrp, 5, w,
                       lenw, errf, &state, &info);
                h.num(state), h.num(info);
            }
    }
    g_calls = nullptr;
}

// The first name is the one printed and matched by --only; the codes after it, separated by
// blanks, only count as covered in the driver's final check. A routine added to a case but not
// listed here would be reported as not covered. The last row leaves the list out, which makes it
// null.
const Entry kEntries[] = {
    {"d02pvc", rk_setup, "d02ppc"},
    {"d02pcc", rk_range, "d02pzc d02pyc"},
    {"d02pdc", rk_one_step, "d02pxc d02pwc"},
    {"d02pvz", rk_constants, "d02pvy d02pvx d02pdm d02pdp d02pdq d02pdr d02pds"},
    {"d02pdz", rk_steps, "d02pdx d02pdy d02pxy d02pxz d02pdw d02pdu d02pdt d02pdv"},
    {"d02qwc", adams_setup, "d02qyc"},
    {"d02qfq", adams_steps, "d02qfp d02qfn d02qzc d02qzz d02qfs d02qfr"},
    {"d02nvc", stiff_setups, "d02nvz d02nsc"},
    {"d02nnx", stiff_norms, "d02zac d02nnw"},
    {"d02nmv", stiff_corrector, "d02nmu d02nmq d02nmt"},
    {"d02rat", block_solver, "d02ras"},
    {"d02rar", difference_jacobian},
};

}  // namespace

// The count is taken from the array, so a new row runs without a second edit.
const Table kOde = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
