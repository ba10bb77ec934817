// The fingerprint's cases of the ordinary differential equation drivers
// (d02; the integrators' pieces are in ode.cpp): the simple Adams and BDF
// drivers with output points and a stopping event, the Adams driver with
// its event bookkeeping and zero search, the stiff integrator by reverse
// communication with its interpolation and output helpers at monitor
// points, and the boundary-value drivers (general, linear and with
// continuation) with their condition and truncation-error tools. Every
// evaluation of a caller's function is hashed with its arguments.
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "frame/alloc.h"
#include "tests/ode/stiff_support.h"
#include "tools/fingerprint/fingerprint.h"
#include "zorvane/x02.h"

namespace fingerprint {

namespace {

// Stands in for a tolerance in both simple drivers' error cases. Ordered comparisons with it are
// false, so it tests a path that a zero tolerance doesn't.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The hash of the entry running now, for the callbacks.
Hash *g_calls = nullptr;

// Callbacks come through here, so the hash depends on the points the solver visited and on their
// order, as well as on its final answer. With no entry running it does nothing. n must not be
// negative, since the cast would turn it into a huge length.
void seen(double t, const double *y, Integer n) {
    if (g_calls == nullptr) return;
    g_calls->num(t);
    g_calls->array(y, static_cast<std::size_t>(n));
}

// ------------------------------------------------------ the simple drivers
// y0' = y1, y1' = -y0 + 0.1 sin(t y0).
void osc(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    // The arguments are hashed before yp is written. The hash reads neq values of y, while the
    // body writes two derivatives whatever neq is. From the usual start t = 0, y = (1, 0) it gives
    // yp = (0, -1).
    seen(t, y, neq);
    yp[0] = y[1];
    yp[1] = -y[0] + 0.1 * std::sin(t * y[0]);
}

// Stiff: y0' = -50 (y0 - cos t), y1' = y0 - y1.
void stiff(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    // From t = 0, y = (0, 0) this gives yp = (50, 0): y0 rushes towards cos t at rate 50 while y1
    // follows at rate 1. These two time scales are what make the problem stiff.
    seen(t, y, neq);
    yp[0] = -50.0 * (y[0] - std::cos(t));
    yp[1] = y[0] - y[1];
}

void stiff_jac(Integer neq, double t, const double y[], double pw[], Zor_User *) {
    seen(t, y, neq);
    // Stored row by row: pw[i * 2 + j] is the derivative of yp[i] by y[j]. stiff_reverse relies on
    // this layout when it builds its iteration matrix.
    pw[0] = -50.0, pw[1] = 0.0, pw[2] = 1.0, pw[3] = -1.0;
}

// Output every 0.4 from where the driver starts.
void output(Integer neq, double *xsol, const double y[], Zor_User *) {
    // Hashed before the step forward, so the hash holds the point just reached and not the next
    // one.
    seen(*xsol, y, neq);
    *xsol += 0.4;
}

// Output that does not move on.
void stuck_output(Integer neq, double *xsol, const double y[], Zor_User *) { seen(*xsol, y, neq); }

double event(Integer neq, double t, const double y[], Zor_User *) {
    seen(t, y, neq);
    // Zero where y0 passes 0.3. The oscillator starts at y0 = 1 and comes down to it; the stiff
    // system starts at 0 and climbs up to it, so both directions are met.
    return y[0] - 0.3;
}

// Makes 24 regular runs (three error controls, two tolerances, four callback modes), then seven
// special calls and one with a failing allocation. Each result goes into the hash after the
// callback points of its own run.
void simple_adams(Hash &h) {
    g_calls = &h;
    for (Zor_ErrorControl err : {Integer{Zor_Relative}, Integer{Zor_Absolute}, Integer{Zor_Mixed}})
        for (double tol : {1e-4, 1e-9})
            for (int mode = 0; mode < 4; ++mode) {
                // The driver moves t and y in place, so every run needs its own starting values.
                // Bit 0 of mode passes the output function and bit 1 the event; mode 3 passes both
                // and mode 0 neither.
                double t = 0.0, y[2] = {1.0, 0.0};
                ZorError e = fresh();
                d02cjc(2, osc, &t, y, 3.0, tol, err, (mode & 1) ? output : nullptr, (mode & 2) ? event : nullptr,
                       nullptr, &e);
                h.record(e), h.num(t), h.array(y, 2);
            }
    // Backwards, and the argument and output errors.
    struct Bad {
        Integer neq;
        double tend, tol;
        Zor_ErrorControl err;
        Zor_SimpleOutputFn out;
    };
    // The first row is a proper run from 0 back to -2. The others change one thing at a time: no
    // equations, an end equal to the start, a zero tolerance, a NaN tolerance, the raw error
    // control 7, and an output function that leaves its point where it was.
    const Bad bad[] = {{2, -2.0, 1e-6, Zor_Mixed, output}, {0, 1.0, 1e-6, Zor_Mixed, nullptr},
                       {2, 0.0, 1e-6, Zor_Mixed, nullptr}, {2, 1.0, 0.0, Zor_Mixed, nullptr},
                       {2, 1.0, kNaN, Zor_Mixed, nullptr}, {2, 1.0, 1e-6, Integer{7}, nullptr},
                       {2, 1.0, 1e-6, Zor_Mixed, stuck_output}};
    for (const Bad &b : bad) {
        // y keeps two elements even in the row with neq = 0, so hashing both stays in bounds.
        double t = 0.0, y[2] = {1.0, 0.0};
        ZorError e = fresh();
        d02cjc(b.neq, osc, &t, y, b.tend, b.tol, b.err, b.out, nullptr, nullptr, &e);
        h.record(e), h.num(t), h.array(y, 2);
    }
    double t = 0.0, y[2] = {1.0, 0.0};
    ZorError e = fresh();
    // Armed just before the driver and disarmed just after it, so that neither fresh() nor the
    // recording runs under the failure. Only the error is kept from this run, not t or y.
    zor::testing::fail_allocation(1);
    d02cjc(2, osc, &t, y, 1.0, 1e-6, Zor_Mixed, nullptr, nullptr, nullptr, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    g_calls = nullptr;
}

// The same plan as simple_adams for the stiff system, with the Jacobian either supplied or null in
// place of the second tolerance. Starting at y0 = 0, away from cos 0 = 1, puts a fast transient at
// the front of every run.
void simple_bdf(Hash &h) {
    g_calls = &h;
    for (Zor_ErrorControl err : {Integer{Zor_Relative}, Integer{Zor_Absolute}, Integer{Zor_Mixed}})
        for (int jac = 0; jac < 2; ++jac)
            for (int mode = 0; mode < 4; ++mode) {
                double t = 0.0, y[2] = {0.0, 0.0};
                ZorError e = fresh();
                d02ejc(2, stiff, jac ? stiff_jac : nullptr, &t, y, 2.0, 1e-5, err, (mode & 1) ? output : nullptr,
                       (mode & 2) ? event : nullptr, nullptr, &e);
                h.record(e), h.num(t), h.array(y, 2);
            }
    // Read in step with errs by the index k. Runs 0 and 1 have a bad tolerance, run 2 passes the
    // raw error control 3, and run 3 has sound values here but passes neq = 0.
    const double tols[] = {0.0, kNaN, 1e-6, 1e-6};
    const Zor_ErrorControl errs[] = {Zor_Mixed, Zor_Mixed, Integer{3}, Zor_Mixed};
    for (int k = 0; k < 4; ++k) {
        double t = 0.0, y[2] = {0.0, 0.0};
        ZorError e = fresh();
        d02ejc(k == 3 ? 0 : 2, stiff, nullptr, &t, y, 1.0, tols[k], errs[k], nullptr, nullptr, nullptr, &e);
        h.record(e), h.num(t), h.array(y, 2);
    }
    // Arms the failure with 1 and then with 2, giving two separate failure runs. It is switched
    // off after each call, before the error is recorded.
    for (long k = 1; k <= 2; ++k) {
        double t = 0.0, y[2] = {0.0, 0.0};
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        d02ejc(2, stiff, nullptr, &t, y, 1.0, 1e-6, Zor_Mixed, nullptr, nullptr, nullptr, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
    }
    g_calls = nullptr;
}

// ----------------------------------------------------------- Adams driver
double adams_event(Integer neqf, double t, const double y[], const double yp[], Integer k, Zor_User *) {
    seen(t, y, neqf);
    // The derivatives and the event number are hashed too, so a change in which event is asked
    // for, or when, shows up even if t and y agree.
    if (g_calls != nullptr) g_calls->array(yp, static_cast<std::size_t>(neqf)), g_calls->num(k);
    // Events count from 1. Without the 0.1 term the solution is y0 = cos t, y1 = -sin t, so event
    // 2 comes first, near t = 0.52, and event 1 near t = 1.27.
    return k == 1 ? y[0] - 0.3 : y[1] + 0.5;
}

// Eight setups: without and with two events, one_step off and on, careful off and on. Each follows
// the order the integrator needs: d02qwc fills the options, d02qfc is called repeatedly with them,
// and d02qyc releases them at the end.
void adams_driver(Hash &h) {
    g_calls = &h;
    const double tol[2] = {1e-7, 1e-7};
    for (Integer neqg : {0, 2})
        for (Zor_Boolean one_step : {0, 1})
            for (Zor_Boolean careful : {0, 1}) {
                // One options record serves all three end points, so the integrator's history,
                // like t and y, carries over from one tout to the next.
                Zor_AdamsOptions o{};
                Zor_StartKind state = Zor_NewStart;
                Zor_Boolean alter_g = 0;
                ZorError e = fresh();
                d02qwc(&state, 2, 1, tol, tol, one_step, 0, 0.0, 0.0, 500, neqg, &alter_g, careful, &o, &e);
                h.record(e);
                double t = 0.0, y[2] = {1.0, 0.0};
                for (double tout : {0.5, 2.0, 4.0}) {
                    // A single call may stop short of tout, so the call is repeated. The test
                    // against tout is exact, and the limit of 40 calls ends the loop when t
                    // doesn't land on it.
                    for (int call = 0; call < 40 && t != tout; ++call) {
                        e = fresh();
                        d02qfc(2, osc, &t, y, tout, neqg > 0 ? adams_event : nullptr, nullptr, &o, &e);
                        h.record(e), h.num(t), h.array(y, 2);
                        // Leaves only the loop over calls. After a root or an error the next tout
                        // is still tried, from the t and y reached so far and without a new setup.
                        if (e.code != 0 || (o.root != 0 && neqg > 0)) break;
                    }
                    h.num(o.nsucc), h.num(o.nfail), h.num(o.root);
                }
                d02qyc(&o);
            }
    // A record never set up, and a call with the wrong count.
    Zor_AdamsOptions o{};
    double t = 0.0, y[2] = {1.0, 0.0};
    ZorError e = fresh();
    d02qfc(2, osc, &t, y, 1.0, nullptr, nullptr, &o, &e);
    h.record(e);
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = 0;
    // Sets the record up for two equations. The next call claims three, and the one after it has
    // the right count but passes t itself as the end point, an interval of length zero.
    d02qwc(&state, 2, 0, tol, tol, 0, 0, 0.0, 0.0, 500, 0, &alter_g, 0, &o, nullptr);
    e = fresh();
    d02qfc(3, osc, &t, y, 1.0, nullptr, nullptr, &o, &e);
    h.record(e);
    e = fresh();
    d02qfc(2, osc, &t, y, t, nullptr, nullptr, &o, &e);
    h.record(e);
    // Released only after the last call that uses the record.
    d02qyc(&o);
    g_calls = nullptr;
}

// The event bookkeeping and the zero search on their own.
void adams_events(Hash &h) {
    // Drives the helpers on a hand-made state. The start values cover a positive one, an exact
    // zero and -1e-320, which is nonzero but below the normal range of a double.
    for (Zor_Boolean careful : {0, 1}) {
        Zor_AdamsDriverState d{};
        d.small = x02amc();
        d.big = std::sqrt(1.0 / d.small);
        d.careful_roots = careful;
        double t_left[3], g_left[3] = {0.5, 0.0, -1e-320}, t_zero[3], zero_gap[3] = {7, 7, 7}, g_latest[3];
        // The odd fillers (9, 5, -1, and 7 in zero_gap) differ from one another, so an element the
        // helper leaves alone can be told from one it sets. t_left and g_latest have no filler:
        // hashing them relies on d02qfw writing all three elements.
        Integer probe[3] = {9, 9, 9}, kind[3] = {5, 5, 5}, index = -1, type = -1;
        d02qfw(3, &index, &type, t_left, g_left, t_zero, zero_gap, g_latest, probe, kind, 2.0, &d);
        h.num(index), h.num(type), h.num(d.root_now), h.num(d.root_stop), h.num(d.troot);
        h.array(t_left, 3), h.array(t_zero, 3), h.array(zero_gap, 3), h.array(g_latest, 3), h.array(probe, 3);
        h.array(kind, 3);
        Zor_EventSearch search{};
        Integer request = 0, kreq = 0;
        d02qfu(&request, &kreq, 0.0, 3, &index, &type, g_left, t_zero, zero_gap, g_latest, kind, 3.0, &search, &d);
        h.num(request), h.num(kreq);
        // Set against the starting g_left in order: 0.5 to -0.25 changes sign, 0 to 4 leaves an
        // exact zero, and -1e-320 to -3 keeps its sign.
        const double values[3] = {-0.25, 4.0, -3.0};
        // The helper asks for an event value by returning request 12, and the next call brings the
        // answer. The loop ends when it asks for something else or the three values are used up.
        for (int k = 0; k < 3 && request == 12; ++k) {
            d02qfu(&request, &kreq, values[k], 3, &index, &type, g_left, t_zero, zero_gap, g_latest, kind, 3.0,
                   &search, &d);
            h.num(request), h.num(kreq);
        }
        h.num(index), h.num(type), h.num(d.root_now), h.num(d.root_stop), h.num(d.troot), h.num(search.last_found);
        h.array(g_left, 3), h.array(t_zero, 3), h.array(zero_gap, 3), h.array(g_latest, 3), h.array(kind, 3);
    }
    // The zero search: a simple root, a double root, a pole, no root.
    const double eps = x02ajc();
    // The ends are 0 and 2. The values there are 0.8 and about -0.62 for the cosine, 1.21 and 0.81
    // for the double root, about -0.77 and 1.43 for the pole, and 1 and 5 for the last. So the
    // pole shows a sign change without a zero, and the double root a zero without a sign change.
    for (int fn = 0; fn < 4; ++fn)
        for (double re : {4.0 * eps, 1e-6}) {
            auto g = [fn](double x) {
                switch (fn) {
                    case 0: return std::cos(x) - 0.2;
                    case 1: return (x - 1.1) * (x - 1.1);
                    case 2: return 1.0 / (x - 1.3);
                    default: return 1.0 + x * x;
                }
            };
            Zor_EventRootState st{};
            // About 1e-12 in double precision. It has to be set by hand, because the state starts
            // as all zeros.
            st.stall_tol = std::pow(eps, 0.75);
            double b = 0.0, fb = g(b), c = 2.0, fc = g(c);
            Integer iflag = 0;
            for (int k = 0; k < 600; ++k) {
                // Starts with iflag = 0. While it comes back as -1 the search wants the function
                // at the new c, so fc must be refreshed before the next call. Any other value ends
                // the search, and 600 rounds is the limit.
                d02qft(&b, &fb, &c, &fc, re, 0.0, &iflag, &st);
                if (iflag != -1) break;
                fc = g(c);
                h.num(c);
            }
            h.num(iflag), h.num(b), h.num(fb), h.num(c), h.num(fc);
        }
}

// ------------------------------------------------ stiff, reverse communication
struct Stiff {
    // Holds everything that must survive between two calls of the reverse-communication
    // integrator. Its members go to d02nmc by pointer, so they must stay in place for the whole
    // run.
    Integer neq, neqmax;
    stiff_test::Arrays arr;
    Zor_StiffState s{};
    std::vector<double> y, ydot, rtol, atol;
    std::vector<Integer> inform, jacpvt;
    Integer imon = 0, inln = 0, ires = 0, irevcm = 0, ifail = -99;
    double t = 0.0;
    bool analytic;
    // Runs both setup routines on the same rwork, so a new object is ready for d02nmc. y and ydot
    // are fixed at two elements, so n has to be 2. The -7 in inform marks entries that are never
    // written.
    Stiff(Integer n, bool jac, Integer petzld, double hmax)
        : neq(n), neqmax(n), arr(n, 6), y{0.0, 0.0}, ydot(2, 0.0), rtol{1e-5}, atol{1e-7}, inform(12, -7), jacpvt(1, 0),
          analytic(jac) {
        double con[6] = {0, 0, 0, 0, 0, 0};
        Integer f1 = -1, f2 = -1;
        d02nvc(neqmax, 6, 5, "Newton", petzld, con, 0.0, 0.0, hmax, 0.0, 0, 0, "Average", arr.rwork.data(), &f1);
        // For n = 2 the size is 2 * 3 = 6, matching the length given for wkjac in the call of
        // d02nmc.
        d02nsc(neq, neqmax, jac ? "Analytic" : "Numerical", neqmax * (neqmax + 1), arr.rwork.data(), &f2);
    }
    double *rw() { return arr.rwork.data(); }
};

// At a monitor point after a step: the interpolants and the simple
// driver's output and event helpers over the step.
void at_monitor(Hash &h, Stiff &k) {
    double *rw = k.rw();
    // The integrator keeps its step data in fixed slots of rwork: 18 the time reached, 14 the step
    // just taken, 15 the current step size, and 9 the order, stored as a double and so cast back.
    const double tc = rw[18], hu = rw[14], hc = rw[15];
    const Integer q = static_cast<Integer>(rw[9]);
    // Fractions of the last step counted back from its end. With tc = 1 and hu = 0.1 the points
    // are 0.9, 0.95, 1.0 and 0.85; the last lies before the step began and tests the range
    // handling.
    for (double frac : {1.0, 0.5, 0.0, 1.5}) {
        const double t = tc - frac * hu;
        double yv[2] = {7, 7};
        Integer flag = -7;
        d02xkc(t, yv, 2, k.arr.ysave.data(), k.neqmax, 6, k.arr.acor(), k.neqmax, tc, q, hu, hc, &flag, &k.s);
        h.num(flag), h.array(yv, 2);
        // Goes one past the order q, so the edge of the permitted range is tested as well. The
        // three helpers get the same point and history but separate result arrays filled with 7,
        // which keeps an untouched result visible.
        for (Integer d = 0; d <= q + 1; ++d) {
            double a[2] = {7, 7}, b[2] = {7, 7}, c[2] = {7, 7};
            Integer fa = 0, fb = 0, fc = 3;
            d02xkz(t, d, k.arr.ysave.data(), k.neqmax, a, &fa, 2, k.arr.acor(), hc, tc, hu, q, &k.s);
            d02xjz(t, d, k.arr.ysave.data(), k.neqmax, b, &fb, 2, &hc, &tc, &hu, &q, &k.s);
            d02xjy(t, d, k.arr.ysave.data(), k.neqmax, c, &fc, 2, &hc, &tc, &hu, &q, &rw[19], &k.s);
            h.num(fa), h.num(fb), h.num(fc), h.array(a, 2), h.array(b, 2), h.array(c, 2);
        }
    }
    // Output over the step, and the event helper in each mode.
    double xsol = tc - 0.7 * hu, prevx = xsol - 1.0, yi[2] = {7, 7};
    Integer status = -1, calls = 0;
    // The output point starts inside the step, and output moves it on by 0.4. With tc = 1 and hu =
    // 0.1 it goes from 0.93 to 1.33, beyond the step, after one call.
    d02eju(&xsol, output, yi, 2, k.arr.ysave.data(), k.arr.acor(), tc, q, hu, hc, &status, tc - hu, tc, 1.0, &calls,
           &prevx, nullptr, &k.s);
    h.num(xsol), h.num(prevx), h.num(status), h.num(calls), h.array(yi, 2);
    for (Integer mode = 1; mode <= 4; ++mode) {
        // Everything the helper can write through a pointer is built anew for each mode. yv is a
        // copy of the solution, so these trials don't disturb the integration that goes on
        // afterwards.
        double yv[2] = {k.y[0], k.y[1]}, scratch[2], tprev = tc - hu, gprev = -1.0, troot = 7.0;
        double xs = tc - 0.5 * hu, px = xs - 1.0;
        Integer imon = 1, st = -1, stop = 0, cl = 0;
        Zor_ZeroSearchState zs{};
        d02ejv(2, tc, yv, hu, &tprev, hc, q, k.arr.ysave.data(), k.arr.acor(), scratch, &imon, &gprev, event, &st, zs,
               &stop, 1.0, &troot, output, mode, &xs, &cl, &px, nullptr, &k.s);
        h.num(imon), h.num(st), h.num(stop), h.num(troot), h.num(tprev), h.num(gprev), h.num(xs), h.num(cl);
        h.array(yv, 2);
    }
}

// Plays the caller's part for d02nmc: the integrator returns with a request, this loop fills the
// array it wants and calls again. The request numbers are hashed as well, so a change in their
// order shows even when the solution stays the same.
void stiff_reverse(Hash &h) {
    g_calls = &h;
    // Differences, analytic Jacobian, then Petzold's error test with each.
    const std::pair<int, Integer> kinds[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto &[jac, petzld] : kinds)
        for (Integer itask : {1, 2, 3}) {
            Stiff k(2, jac == 1, petzld, 0.0);
            int monitors = 0;
            for (double tout : {0.5, 2.0}) {
                // Zero starts a new call sequence. The rest of k is left as it is, so the second
                // tout continues from the first.
                k.irevcm = 0;
                // The limit keeps a run that never returns request 0 from looping forever.
                for (long call = 0; call < 20000; ++call) {
                    d02nmc(2, 2, &k.t, tout, k.y.data(), k.ydot.data(), k.rw(), k.rtol.data(), k.atol.data(), 1,
                           k.inform.data(), k.arr.ysave.data(), 6, k.arr.wkjac.data(), 6, k.jacpvt.data(), 1,
                           &k.imon, &k.inln, &k.ires, &k.irevcm, itask, 0, &k.ifail, &k.s);
                    if (k.irevcm == 0) break;
                    h.num(k.irevcm);
                    // The evaluation time is read from rwork, not from k.t, because requests come
                    // at the time the integrator is working on.
                    const double tc = k.rw()[18];
                    switch (k.irevcm) {
                        case 1:
                        // Requests 1 and 3 take the derivative in resid, request 4 in acor.
                        // Writing to the other array would leave the integrator reading old
                        // values.
                        case 3: stiff(2, tc, k.y.data(), k.arr.resid(), nullptr); break;
                        case 4: stiff(2, tc, k.y.data(), k.arr.acor(), nullptr); break;
                        case 8: {
                            double pw[4];
                            stiff_jac(2, tc, k.y.data(), pw, nullptr);
                            // The matrix wanted is I - f J, with f the step size times the
                            // coefficient in slot 19. It is stored by columns while pw is by rows,
                            // hence the swapped indices. With f = 0.01, wkjac becomes 1.5, -0.01,
                            // 0, 1.01.
                            const double f = k.rw()[15] * k.rw()[19];
                            for (Integer j = 0; j < 2; ++j)
                                for (Integer i = 0; i < 2; ++i)
                                    k.arr.wkjac[static_cast<std::size_t>(j * 2 + i)] =
                                        (i == j ? 1.0 : 0.0) - f * pw[i * 2 + j];
                            break;
                        }
                        case 9:
                            // The counter moves only when imon is 1. The helpers then run at
                            // monitor points 3, 10, 17 and so on, which samples the run without
                            // hashing every step. The count carries over from the first tout to
                            // the second.
                            if (k.imon == 1 && ++monitors % 7 == 3) at_monitor(h, k);
                            break;
                        default: break;
                    }
                }
                h.num(k.ifail), h.num(k.t), h.array(k.y.data(), 2), h.array(k.inform.data(), 12);
            }
        }
    // The step's coefficient tables and the trace hooks.
    std::vector<double> el(ZOR_STIFF_EL_LEN * ZOR_STIFF_MAX_ORDERS, -5.0), tt(3 * ZOR_STIFF_MAX_ORDERS, -5.0);
    for (Integer m : {0, 1, 2, 10}) {
        // The tables are not refilled between values of m, so each hash also holds what earlier
        // calls wrote, and -5 where nothing has been written yet.
        d02nmw(m, el.data(), tt.data());
        h.array(el.data(), el.size()), h.array(tt.data(), tt.size());
    }
    const double v[2] = {1.0, 2.0};
    Zor_StiffState st{};
    d02nnm(3);
    d02nnn(v, 2, 4, &st);
    // The hooks hand back no result here, so v is all there is to hash.
    h.array(v, 2);
    g_calls = nullptr;
}

// ---------------------------------------------------------- boundary values
// y0' = y1, y1' = -y0 + 0.5 y0^2 (general); F = [[0, 1], [-4, 0]], g = (0, x)
// (linear); y0' = y1, y1' = -eps y0^3 (continuation).
void bvp_f(Integer neq, double x, const double y[], double f[], Zor_User *) {
    seen(x, y, neq);
    f[0] = y[1];
    // The square makes the problem nonlinear, so the solver has to iterate on it. At y = (1, 2)
    // this gives f = (2, -0.5).
    f[1] = -y[0] + 0.5 * y[0] * y[0];
}

// The matrix is stored by rows and doesn't depend on x, so only the point is hashed. Together with
// lin_g it stands for y0'' = -4 y0 + x.
void lin_f(Integer, double x, double out[], Zor_User *) {
    if (g_calls != nullptr) g_calls->num(x);
    out[0] = 0.0, out[1] = 1.0, out[2] = -4.0, out[3] = 0.0;
}

void lin_g(Integer, double x, double out[], Zor_User *) { out[0] = 0.0, out[1] = x; }

void eps_f(Integer neq, double x, double eps, const double y[], double out[], Zor_User *) {
    seen(x, y, neq);
    out[0] = y[1];
    // With eps = 0 the problem is linear, y0'' = -1, and the end conditions of eps_g give y0 = 1.5
    // x - 0.5 x^2. The cubic term comes in as eps grows. seen gets x and y only, so eps itself is
    // not hashed.
    out[1] = -eps * y[0] * y[0] * y[0] - 1.0;
}

void eps_jacf(Integer, double, double eps, const double y[], double out[], Zor_User *) {
    // Derivatives of eps_f by y, row by row: out[2] is that of the second equation by y0. It must
    // be kept in step with eps_f.
    out[0] = 0.0, out[1] = 1.0, out[2] = -3.0 * eps * y[0] * y[0], out[3] = 0.0;
}

void eps_fe(Integer, double, double, const double y[], double out[], Zor_User *) {
    // The derivative of eps_f by eps. The constant -1 drops out.
    out[0] = 0.0, out[1] = -y[0] * y[0] * y[0];
}

void eps_g(Integer, double, const double ya[], const double yb[], double out[], Zor_User *) {
    // Residuals that vanish at the solution: y0 = 0 at the left end and y0 = 1 at the right.
    out[0] = ya[0];
    out[1] = yb[0] - 1.0;
}

void eps_jacg(Integer, double, const double *, const double *, double ga[], double gb[], Zor_User *) {
    // Derivatives of the two residuals by the left and right values, row by row. gb[2] is 1
    // because the second residual depends on y0 at the right end.
    ga[0] = 1.0, ga[1] = 0.0, ga[2] = 0.0, ga[3] = 0.0;
    gb[0] = 0.0, gb[1] = 0.0, gb[2] = 1.0, gb[3] = 0.0;
}

// Zero because the end conditions don't contain eps.
void eps_ge(Integer, double, const double *, const double *, double out[], Zor_User *) { out[0] = out[1] = 0.0; }

void bvp_result(Hash &h, const ZorError &e, Integer np, const std::vector<double> &x, const std::vector<double> &y,
                Integer mnp) {
    h.record(e), h.num(np);
    // The count is hashed even when it is out of range, but the arrays are then skipped, so a bad
    // count can't cause a read past their ends.
    if (np < 1 || np > mnp) return;
    h.array(x.data(), static_cast<std::size_t>(np));
    // Component j starts at j * mnp, so mnp must be the value the driver was given, not the size
    // of the vectors. bvp_general passes 31 and 32 in some cases while the vectors are sized for
    // 40.
    for (Integer j = 0; j < 2; ++j) h.array(y.data() + j * mnp, static_cast<std::size_t>(np));
}

void bvp_general(Hash &h) {
    g_calls = &h;
    const Integer mnp = 40;
    const double u[4] = {0.0, 1.0, 0.5, 0.5};
    // v and vbad both hold two zeros and two ones but place them differently. vmany has three
    // zeros for a system of two equations.
    const Integer v[4] = {0, 0, 1, 1}, vbad[4] = {0, 1, 0, 1}, vmany[4] = {0, 0, 0, 1};
    struct Case {
        Integer neq;
        double b, tol;
        Integer mnp, np;
        const Integer *v;
    };
    // The first three cases vary tolerance, interval and starting mesh. The rest each strain one
    // argument: a single equation, zero tolerance, 31 points, an empty interval, a three-point
    // mesh, the two odd flag arrays, and a tolerance of 1e-12 with just 32 points.
    const Case cases[] = {{2, 1.0, 1e-3, mnp, 0, v},   {2, 1.0, 1e-7, mnp, 0, v},    {2, 2.0, 1e-5, mnp, 6, v},
                          {1, 1.0, 1e-3, mnp, 0, v},   {2, 1.0, 0.0, mnp, 0, v},     {2, 1.0, 1e-3, 31, 0, v},
                          {2, 0.0, 1e-3, mnp, 0, v},   {2, 1.0, 1e-3, mnp, 3, v},    {2, 1.0, 1e-3, mnp, 0, vbad},
                          {2, 1.0, 1e-3, mnp, 0, vmany}, {2, 1.0, 1e-12, 32, 0, v}};
    for (const Case &c : cases) {
        std::vector<double> x(static_cast<std::size_t>(mnp), 0.0), y(static_cast<std::size_t>(2 * mnp), 7.0);
        // Pulls odd inner points in by 3 percent to make the mesh uneven, but leaves the last
        // point exact. For b = 2 and six points it gives 0, 0.388, 0.8, 1.164, 1.6, 2. With np = 0
        // the loop doesn't run.
        for (Integer i = 0; i < c.np; ++i) x[i] = c.b * i / (c.np - 1.0) * (i % 2 == 1 && i + 1 < c.np ? 0.97 : 1.0);
        Integer np = c.np;
        ZorError e = fresh();
        d02gac(c.neq, bvp_f, 0.0, c.b, u, c.v, c.mnp, &np, x.data(), y.data(), c.tol, nullptr, &e);
        bvp_result(h, e, np, x, y, c.mnp);
    }
    g_calls = nullptr;
}

void bvp_linear(Hash &h) {
    g_calls = &h;
    const Integer mnp = 40;
    // c and d hold, row by row, the factors of y at the left and right ends, and gam the
    // right-hand sides. f and g tell whether that callback is passed or left null.
    struct Case {
        double c[4], d[4], gam[2];
        bool f, g;
        double tol;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1}, true, true, 1e-4},
        {{0, 0, 1, 0}, {1, 0, 0, 0}, {1, 0}, true, true, 1e-7},
        {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1}, true, false, 1e-5},
        // F = 0: y0' = 0 cannot meet y0(0) = 0 and y0(1) = 1 (no solution).
        {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1}, false, true, 1e-5},
        {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1}, true, true, 1e-4},
        {{1, 0, 2, 0}, {1, 0, 2, 0}, {0, 1}, true, true, 1e-4},
        {{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 1}, true, true, 1e-4},
        {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1}, true, true, -1.0},
    };
    for (const Case &k : cases) {
        double c[4], d[4], gam[2];
        // The driver gets the conditions through writable pointers. Copies keep the table
        // constant, and hashing them after the call shows what the driver did to them.
        std::memcpy(c, k.c, sizeof c), std::memcpy(d, k.d, sizeof d), std::memcpy(gam, k.gam, sizeof gam);
        std::vector<double> x(static_cast<std::size_t>(mnp), 0.0), y(static_cast<std::size_t>(2 * mnp), 7.0);
        Integer np = 0;
        ZorError e = fresh();
        d02gbc(2, k.f ? lin_f : nullptr, k.g ? lin_g : nullptr, 0.0, 1.0, c, d, gam, mnp, &np, x.data(), y.data(),
               k.tol, nullptr, &e);
        bvp_result(h, e, np, x, y, mnp);
        h.array(c, 4), h.array(d, 4), h.array(gam, 2);
    }
    // The rank test of the conditions and the comparison of the row sort.
    const double cs[][8] = {{1, 0, 0, 0, 0, 0, 1, 0}, {1, 2, 2, 4, 0, 1, 0, 2}, {1, 0, 1, 1e-17, 0, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0, 0, 0}};
    // Each row holds two 2 by 2 matrices, one after the other. Read by rows, the first set is
    // independent, in the second one condition is twice the other, in the third they differ only
    // by 1e-17, and the last is all zero.
    for (const auto &cd : cs) {
        double P[4], Q[4], tags[2];
        Integer r = -9;
        d02gbz(cd, cd + 4, 2, P, Q, &r, tags);
        h.num(r), h.array(P, 4), h.array(Q, 4), h.array(tags, 2);
    }
    const Integer vals[3] = {1, 3, 3};
    // Covers the three outcomes of a comparison: less, greater and equal.
    h.num(compare_d02gbc(&vals[0], &vals[1])), h.num(compare_d02gbc(&vals[1], &vals[0]));
    h.num(compare_d02gbc(&vals[1], &vals[2]));
    g_calls = nullptr;
}

void bvp_continuation(Hash &h) {
    g_calls = &h;
    const Integer mnp = 40;
    struct Case {
        double deleps;
        Zor_MeshInitKind init;
        bool jac;
        Integer numbeg, nummix, np;
        double tol;
    };
    // The first four cases vary deleps, the kind of mesh and the callbacks. The others change the
    // counts of end conditions, or pass three points, the raw mesh kind 5 or a zero tolerance.
    const Case cases[] = {{0.0, Zor_DefInitMesh, false, 1, 0, 6, 1e-4},  {0.5, Zor_DefInitMesh, false, 1, 0, 6, 1e-5},
                          {0.25, Zor_GivenInitMesh, true, 1, 0, 8, 1e-6}, {2.0, Zor_GivenInitMesh, true, 1, 0, 8, 1e-4},
                          {0.0, Zor_DefInitMesh, false, 0, 2, 6, 1e-4},  {0.0, Zor_DefInitMesh, false, 0, 0, 6, 1e-4},
                          {0.0, Zor_DefInitMesh, false, 1, 0, 3, 1e-4},  {0.0, Integer{5}, false, 1, 0, 6, 1e-4},
                          {0.0, Zor_DefInitMesh, false, 1, 0, 6, 0.0}};
    for (const Case &c : cases) {
        std::vector<double> x(static_cast<std::size_t>(mnp), 0.0), y(static_cast<std::size_t>(2 * mnp), 0.0);
        for (Integer i = 0; i < c.np; ++i) {
            // The starting guess is the straight line y0 = x with slope y1 = 1, which meets both
            // end conditions. The division needs at least two points; the smallest case has three.
            x[i] = i / (c.np - 1.0);
            y[i] = x[i];
            y[mnp + i] = 1.0;
        }
        // Copied because the driver takes its address, and hashed afterwards with abt, whose 7s
        // show entries left unwritten.
        double deleps = c.deleps, abt[2] = {7, 7};
        Integer np = c.np;
        ZorError e = fresh();
        // The four derivative callbacks are passed together or not at all.
        d02rac(2, &deleps, eps_f, c.numbeg, c.nummix, eps_g, c.init, mnp, &np, x.data(), y.data(), c.tol, abt,
               c.jac ? eps_jacf : nullptr, c.jac ? eps_jacg : nullptr, c.jac ? eps_fe : nullptr,
               c.jac ? eps_ge : nullptr, nullptr, &e);
        bvp_result(h, e, np, x, y, mnp);
        h.num(deleps), h.array(abt, 2);
    }
    g_calls = nullptr;
}

// The difference weights and the truncation-error estimate.
void truncation_tools(Hash &h) {
    std::vector<double> x(14);
    // Uneven but still increasing: the sine term can shrink a gap of 0.1 by at most 0.04.
    for (int i = 0; i < 14; ++i) x[i] = 0.1 * i + 0.02 * std::sin(3.0 * i);
    for (Integer m : {1, 3, 5})
        for (Integer s : {1, 2})
            for (Integer i : {3, 6}) {
                std::vector<double> w(static_cast<std::size_t>(m)), coef(static_cast<std::size_t>(m)),
                    z(static_cast<std::size_t>(m));
                for (Integer q = 0; q < m; ++q) coef[q] = std::cos(1.0 + q);
                // The weights are asked for at the midpoint between two neighbouring mesh points,
                // so the evaluation point never falls on a mesh point.
                d02raw(&i, &m, &s, w.data(), coef.data(), x.data(), 14, 0.5 * (x[i - 1] + x[i]), z.data());
                h.array(w.data(), w.size()), h.array(z.data(), z.size());
            }
    const Integer np = 12;
    std::vector<double> f(static_cast<std::size_t>(2 * np));
    // The two components alternate here, point by point, unlike the boundary-value solutions,
    // which hold each component in one block.
    for (Integer i = 0; i < np; ++i) f[2 * i] = std::exp(x[i]), f[2 * i + 1] = std::sin(2.0 * x[i]);
    for (Integer k : {0, 1, 2, 3, 6})
        for (Integer step : {1, 2}) {
            std::vector<double> coef(20), out(static_cast<std::size_t>(2 * (np - 1)), 7.0), wz(50), ww(50);
            for (int j = 0; j < 20; ++j) coef[j] = 1.0 / (1.0 + j);
            // Two components on 11 intervals make 22 values, the exact length of out.
            const Integer nout = 2 * (np - 1);
            Integer flag = -1;
            d02rax(k, step, 2, np - 1, 2, coef.data(), x.data(), np, f.data(), out.data(), &nout, wz.data(), ww.data(),
                   &flag);
            // coef is hashed after the call because it was passed as writable. wz and ww are left
            // out.
            h.num(flag), h.array(out.data(), out.size()), h.array(coef.data(), coef.size());
        }
}

// The "also" names of a driver's entry include the engine pieces that only
// run inside it (they need the live state the driver builds): a change in
// their results shows in the driver's hashes.
const Entry kEntries[] = {
    {"d02cjc", simple_adams},
    {"d02ejc", simple_bdf},
    {"d02qfc", adams_driver, "d02qfx d02qfv d02qfg"},
    {"d02qfw", adams_events, "d02qfu d02qft"},
    {"d02nmc", stiff_reverse, "d02xkc d02xkz d02xjz d02xjy d02eju d02ejv d02nmw d02nnm d02nnn d02nmx"},
    {"d02gac", bvp_general},
    {"d02gbc", bvp_linear, "d02gbz compare_d02gbc"},
    {"d02rac", bvp_continuation, "d02raz d02ray d02rav d02rau"},
    {"d02raw", truncation_tools, "d02rax"},
};

}  // namespace

// The count comes from the array itself, so a new row in kEntries is picked up without another
// change.
const Table kOdeDrivers = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
