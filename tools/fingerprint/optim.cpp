// The fingerprint's cases of optimisation (e04): the options and monitoring
// records, the step-length searches and univariate minimisers driven over
// fixed functions of the step, the pieces of the conjugate-gradient
// iteration, and the conjugate-gradient minimiser with its gradient check,
// listing, reports and debug trace. Every call of the caller's function is
// hashed with its arguments, and the report and trace files are hashed byte
// for byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "optim/unconstrained/gradient_check.h"
#include "tools/fingerprint/fingerprint.h"
#include "tools/fingerprint/scratch_dir.h"

namespace fingerprint {

namespace {

// Infinity and NaN are fed in as plain arguments and option values. Comparisons with a NaN are
// false, so these inputs take whichever branch a test falls through to.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The hash of the entry running now, for the callbacks.
Hash *g_calls = nullptr;

// ------------------------------------------------------------------ records
void hash_options(Hash &h, const Zor_E04_Options &o) {
    // The fields are fed to the hash in this fixed order, so moving, adding or dropping a line
    // changes the result of each entry that hashes an options record. Strings go in by content,
    // numbers by value.
    h.text(o.routine_name);
    h.num(o.check_word1);
    h.num(o.check_word2);
    h.num(o.minlin);
    h.num(o.grade);
    h.num(o.nf);
    h.num(o.iter);
    h.num(o.max_iter);
    for (double v : {o.f_est, o.step_max, o.max_line_step, o.f_prec, o.linesearch_tol, o.optim_tol, o.crash_tol,
                     o.ftol, o.inf_bound, o.inf_step, o.rank_tol})
        h.num(v);
    for (Integer v : {o.tdv, o.init_state, o.obj_check_start, o.obj_check_stop, o.verify_grad, o.local_search,
                      o.deriv_check, o.list, o.print_gcheck, o.print_level, o.fcheck, o.reset_ftol, o.fmax_iter,
                      o.hrows, o.max_df, o.prob, o.start, o.debug_iter, o.debug, o.arrays_allocated})
        h.num(v);
    h.text(o.outfile);
    // Addresses differ from run to run, so a pointer enters the hash as 1 or 0, for set or null.
    // The contents of the arrays are not read here, which also means that their lengths need not
    // be known.
    for (const void *p : {static_cast<const void *>(o.s), static_cast<const void *>(o.v),
                          static_cast<const void *>(o.delta), static_cast<const void *>(o.hesl),
                          static_cast<const void *>(o.hesd), static_cast<const void *>(o.state),
                          static_cast<const void *>(o.ax), static_cast<const void *>(o.lambda)})
        h.num(static_cast<Integer>(p != nullptr));
    // A function pointer does not convert to const void * with static_cast, so it can't join the
    // list above and is tested by itself.
    h.num(static_cast<Integer>(o.print_fun != nullptr));
}

void records(Hash &h) {
    Zor_E04_Options o;
    // The fill pattern makes the starting contents the same on every run. A field that e04xxc
    // leaves alone then shows up in the hash as 0x5a bytes and not as chance stack contents.
    std::memset(&o, 0x5a, sizeof o);
    // hash_options reads routine_name as a string, so the pattern must not stay in that pointer:
    // following it would be an invalid access if e04xxc did not set the field.
    o.routine_name = nullptr;
    e04xxc(&o);
    hash_options(h, o);
    e04xxc(nullptr);
    // Arrays attached by the library (owner copies equal) and the caller's.
    double mine[3] = {1, 2, 3};
    // The names cover the whole set, single arrays, a name in upper case and one that matches no
    // field, so that both the selection and the answer to an unknown name enter the hash.
    for (const char *name : {"all", "", "s", "v", "hesl", "hesd", "state", "delta", "ax", "lambda", "S", "other"}) {
        // The record is set up anew for each name, so pointers and counts left by the previous
        // name can't influence this one.
        e04xxc(&o);
        o.s = o.s_owner = static_cast<double *>(std::malloc(8 * sizeof(double)));
        o.v = o.v_owner = static_cast<double *>(std::malloc(8 * sizeof(double)));
        o.hesl = o.hesl_owner = static_cast<double *>(std::malloc(8 * sizeof(double)));
        // hesd gets the stack array and, unlike its neighbours, no owner copy here. That memory
        // did not come from malloc and must not be passed to free, so this line tests the
        // distinction between owned and borrowed arrays.
        o.hesd = mine;
        o.state = o.state_owner = static_cast<Integer *>(std::malloc(8 * sizeof(Integer)));
        o.lambda = o.lambda_owner = static_cast<double *>(std::malloc(8 * sizeof(double)));
        o.arrays_allocated = 1;
        ZorError e = fresh();
        e04xzc(&o, name, &e);
        hash_options(h, o);
        h.record(e);
        // A second call with "all" follows for whatever the named call left attached. It gets an
        // error record of its own, hashed separately, so the outcome of the first call is not
        // overwritten.
        ZorError rest = fresh();
        e04xzc(&o, "all", &rest);
        h.record(rest);
    }
    // Not initialised, and a null name.
    Zor_E04_Options raw;
    // Zeroed and deliberately not passed through e04xxc. With known contents, whatever the callee
    // reads from the record, check words included, is the same on every run.
    std::memset(&raw, 0, sizeof raw);
    ZorError e = fresh();
    e04xzc(&raw, "all", &e);
    h.record(e);
    e04xxc(&o);
    e = fresh();
    e04xzc(&o, nullptr, &e);
    h.record(e);

    Zor_MonitorState st;
    // The structure is hashed as raw bytes below, padding included, so every byte needs a known
    // value before e04paz runs. Bytes it does not write keep the value 0x33.
    std::memset(&st, 0x33, sizeof st);
    e04paz(&st);
    h.bytes(&st, sizeof st);
    e04paz(nullptr);
}

// ------------------------------------------------------------------ line searches
// Functions of the step along a direction: value and slope.
struct StepFunction {
    // f and g must describe the same curve, g being the derivative of f. The lambdas in the table
    // capture nothing, which is what lets them convert to these plain function pointers.
    const char *name;
    double (*f)(double);
    double (*g)(double);
};
// Each row stresses something different. The quadratic has its minimum at 0.7 and the steep curve
// near 0.265, while the rising one turns upwards already at 5e-9. The tiny one has values and
// slopes around 1e-300, and the flat and cosine rows have slope 0 at the start, which the drivers
// below replace.
const StepFunction kStepFunctions[] = {
    {"quadratic", [](double a) { return (a - 0.7) * (a - 0.7) - 0.49; }, [](double a) { return 2.0 * (a - 0.7); }},
    {"quartic", [](double a) { return std::pow(a - 3.0, 4) - 81.0 + 0.1 * a; },
     [](double a) { return 4.0 * std::pow(a - 3.0, 3) + 0.1; }},
    {"steep", [](double a) { return std::exp(-40.0 * a) + 1e-3 * a; }, [](double a) { return -40.0 * std::exp(-40.0 * a) + 1e-3; }},
    {"flat", [](double) { return 1.0; }, [](double) { return 0.0; }},
    {"rising", [](double a) { return a * a - 1e-8 * a; }, [](double a) { return 2.0 * a - 1e-8; }},
    {"tiny", [](double a) { return 1e-300 * (a - 1.0) * (a - 1.0); }, [](double a) { return 2e-300 * (a - 1.0); }},
    {"cosine", [](double a) { return -std::cos(a); }, [](double a) { return std::sin(a); }},
};

// e04uck does not call the function itself. It proposes a step in alfa and returns; the loop
// evaluates value and slope there and hands them back in ftry and gtry on the next call. The
// product of the lists gives 7 * 4 * 3 * 2 = 168 searches, each starting from fresh state.
void step_length_slopes(Hash &h) {
    for (const StepFunction &fn : kStepFunctions)
        for (double alfmax : {1e10, 2.0, 0.5, 1e-12})
            for (double alpha0 : {1.0, 1e-3, 50.0})
                for (Zor_Boolean debug : {0, 1}) {
                    Zor_LineSearchState st;
                    // st carries the search from one call to the next and is hashed as raw bytes
                    // at the end, so it is cleared once per search, outside the call loop.
                    // Clearing it inside the loop would lose the progress of the search.
                    std::memset(&st, 0, sizeof st);
                    // first = 1 announces the opening call. No trial has been evaluated by then,
                    // so ftry and gtry are still the zeros set below.
                    Zor_Boolean done = 0, first = 1, imprvd = 0;
                    // The starting value -5 marks a status that was not written: if the search
                    // runs out of calls before setting it, the mark itself is hashed.
                    Integer status = -5;
                    double xtry = 0.0, tolabs = 1e-10, alfa = alpha0, alfbst = 0.0;
                    // A descent search needs a negative slope at step 0. The flat and cosine rows
                    // have slope 0 there and get -1e-3 instead, so their stated slope disagrees
                    // with the function on purpose; the quadratic keeps its own -1.4.
                    const double oldf = fn.f(0.0), oldg = fn.g(0.0) == 0.0 ? -1e-3 : fn.g(0.0);
                    double fbest = oldf, gbest = oldg, ftry = 0.0, gtry = 0.0;
                    // The limit of 40 calls bounds a search that does not finish. Its results are
                    // hashed all the same, with done still 0 in the last group of numbers.
                    for (int call = 0; call < 40 && !done; ++call) {
                        e04uck(debug, &done, &first, &imprvd, &status, alfmax, 1e-12, 0.5, &xtry, ftry, gtry, oldf,
                               oldg, &tolabs, 1e-8, 1e-14, &alfa, &alfbst, &fbest, &gbest, &st);
                        h.num(done);
                        h.num(first);
                        h.num(imprvd);
                        h.num(alfa);
                        h.num(xtry);
                        h.num(tolabs);
                        // The trial is evaluated at alfa as the call left it, so this must come
                        // after the call. Evaluating earlier would pair the new step with the
                        // value of the old one.
                        ftry = fn.f(alfa);
                        gtry = fn.g(alfa);
                    }
                    h.num(status);
                    h.num(alfbst);
                    h.num(fbest);
                    h.num(gbest);
                    h.bytes(&st, sizeof st);
                }
}

// The same grid and calling scheme as step_length_slopes, for the search that works from function
// values. A slope is passed for step 0 alone, in oldg; the trial slopes and gbest have no
// counterpart here, and e04ucj takes one more constant, 1e-6, after alfmax.
void step_length_values(Hash &h) {
    for (const StepFunction &fn : kStepFunctions)
        for (double alfmax : {1e10, 2.0, 0.5, 1e-12})
            for (double alpha0 : {1.0, 1e-3, 50.0})
                for (Zor_Boolean debug : {0, 1}) {
                    Zor_LineSearchState st;
                    std::memset(&st, 0, sizeof st);
                    Zor_Boolean done = 0, first = 1, imprvd = 0;
                    Integer status = -5;
                    double xtry = 0.0, tolabs = 1e-10, alfa = alpha0, alfbst = 0.0;
                    const double oldf = fn.f(0.0), oldg = fn.g(0.0) == 0.0 ? -1e-3 : fn.g(0.0);
                    double fbest = oldf, ftry = 0.0;
                    // ftry is 0 on the first pass for the same reason as in step_length_slopes:
                    // the first call comes before any trial has been evaluated.
                    for (int call = 0; call < 40 && !done; ++call) {
                        e04ucj(debug, &done, &first, &imprvd, &status, alfmax, 1e-6, 1e-12, 0.5, &xtry, ftry, oldf,
                               oldg, &tolabs, 1e-8, 1e-14, &alfa, &alfbst, &fbest, &st);
                        h.num(done);
                        h.num(first);
                        h.num(imprvd);
                        h.num(alfa);
                        h.num(xtry);
                        h.num(tolabs);
                        ftry = fn.f(alfa);
                    }
                    h.num(status);
                    h.num(alfbst);
                    h.num(fbest);
                    h.bytes(&st, sizeof st);
                }
}

// The trace both searches write with debug set.
void step_length_searches(Hash &h) {
    ScratchDir dir;
    // Without a scratch directory the entry hashes this text and stops, so the searches don't
    // write their traces somewhere else and the result differs visibly from a normal run.
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    // Both searches write their trace under the same file name. Taking it after each one keeps the
    // two traces as separate contributions, in the order the searches ran.
    step_length_slopes(h);
    dir.take(h, "ZorDebug_file");
    step_length_values(h);
    dir.take(h, "ZorDebug_file");
}

// e04abz keeps its state in the caller's variables, not in a structure. All of them are passed by
// address and have to survive from call to call, so they are declared outside the call loop. The
// grid gives 7 * 3 * 4 = 84 minimisations, including a first step of 0.
void univariate_values(Hash &h) {
    for (const StepFunction &fn : kStepFunctions)
        for (double alfmax : {1e10, 2.0, 1e-12})
            for (double xtry0 : {1.0, 1e-3, 50.0, 0.0}) {
                // ftry starts as the value at step 0, which the first call needs. The 7s in alfbst
                // and fbest are marks that reach the hash if the first call does not write these
                // outputs.
                double xtry = xtry0, ftry = fn.f(0.0), alfbst = 7, fbest = 7, xw = 0, fw = 0, xv = 0, fv = 0, a = 0,
                       fa = 0, b = 0, oldf = 0, hilim = 0, room = 0, prevstep = 0, step = 0, bracket = 0, factor = 0,
                       sdslope = 0, etaslope = 0, tol = 0;
                const double oldg = fn.g(0.0) == 0.0 ? -1e-3 : fn.g(0.0);
                // code = 1 is the request for another evaluation and state = 1 the entry state.
                // Both are read and rewritten by each call.
                Integer state = 1, code = 1;
                for (int call = 0; call < 60; ++call) {
                    e04abz(1e-8, 1e-10, 0.5, 1e-14, alfmax, &xtry, &ftry, oldg, &alfbst, &fbest, &xw, &fw, &xv, &fv,
                           &a, &fa, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope, &etaslope,
                           &tol, &state, &code);
                    h.num(code);
                    h.num(state);
                    h.num(xtry);
                    h.num(alfbst);
                    // The test stands after the four numbers are hashed, so the final code and
                    // state are recorded as well. A run that still asks for values after 60 calls
                    // ends with code 1.
                    if (code != 1) break;
                    // xtry is an offset from the best step so far, not from zero, so the point is
                    // alfbst + xtry. With alfbst = 0.5 and xtry = 0.25 the function is evaluated
                    // at 0.75.
                    ftry = fn.f(alfbst + xtry);
                }
                for (double v : {fbest, xw, fw, xv, fv, a, fa, b, oldf, hilim, room, prevstep, step, bracket, factor,
                                 sdslope, etaslope, tol})
                    h.num(v);
            }
}

// The variant of univariate_values with slopes: gtry, gbest and gw travel along with the values.
// The calling scheme and the meaning of xtry as an offset are unchanged.
void univariate_slopes(Hash &h) {
    for (const StepFunction &fn : kStepFunctions)
        for (double alfmax : {1e10, 2.0, 1e-12})
            for (double xtry0 : {1.0, 1e-3, 50.0, 0.0}) {
                // The replacement slope -1e-3 applies to the starting point alone. Later slopes
                // come straight from fn.g, so the flat function starts with -1e-3 and then reports
                // 0 at its trial points.
                double xtry = xtry0, ftry = fn.f(0.0), gtry = fn.g(0.0) == 0.0 ? -1e-3 : fn.g(0.0), alfbst = 7,
                       fbest = 7, gbest = 7, xw = 0, fw = 0, gw = 0, a = 0, b = 0, oldf = 0, hilim = 0, room = 0,
                       prevstep = 0, step = 0, bracket = 0, factor = 0, sdslope = 0, etaslope = 0, tol = 0;
                Integer state = 1, code = 1;
                for (int call = 0; call < 60; ++call) {
                    e04bbz(1e-8, 1e-10, 0.5, alfmax, &xtry, &ftry, &gtry, &alfbst, &fbest, &gbest, &xw, &fw, &gw, &a,
                           &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope, &etaslope, &tol,
                           &state, &code);
                    h.num(code);
                    h.num(state);
                    h.num(xtry);
                    h.num(alfbst);
                    if (code != 1) break;
                    ftry = fn.f(alfbst + xtry);
                    // The slope must belong to the same point as ftry, so both are evaluated at
                    // alfbst + xtry before the next call changes either number.
                    gtry = fn.g(alfbst + xtry);
                }
                for (double v : {fbest, gbest, xw, fw, gw, a, b, oldf, hilim, room, prevstep, step, bracket, factor,
                                 sdslope, etaslope, tol})
                    h.num(v);
            }
}

// ------------------------------------------------------------------ conjugate-gradient pieces
void convergence_and_first_step(Hash &h) {
    // The values include both zeros, a subnormal number (4e-320), one near overflow, infinity and
    // NaN. They matter here because the tests divide and compare, and such inputs decide which way
    // a branch goes.
    const double v[] = {0.0, -0.0, 1.0, -3.0, 1e-8, 1e300, 4e-320, kInf, kNaN};
    for (double f : v)
        for (double fold : {1.0, 1.0 + 1e-12, -2.0, kNaN})
            for (double alpha : {1.0, 1e-10, 0.0})
                for (double gnorm : {0.0, 1e-9, 2.0, kInf}) {
                    // Two settings of the fixed arguments are run on each combination, one with
                    // tight limits and one with loose ones, so both outcomes of the test get a
                    // chance. Over the four lists that makes 9 * 4 * 3 * 4 * 2 = 864 results.
                    h.num(e04dgv(f, fold, alpha, 3.0, 1e-4, 2e-3, 1e-8, 5.0, gnorm, 1e-12));
                    h.num(e04dgv(f, fold, alpha, 1e-9, 0.1, 0.2, 1e-2, 0.0, gnorm, 0.5));
                }
    // The slopes in gtp are zero or negative, down to minus infinity, and amax includes 0, so the
    // first step is asked for at the edges of its range as well as inside it.
    for (double f : v)
        for (double fest : {-11111.0, 0.0, -1.0, 1e300, kNaN})
            for (double gtp : {-1.0, -1e-300, 0.0, -kInf, -2e10})
                for (double amax : {1e10, 0.5, 0.0}) h.num(e04dgw(f, fest, gtp, amax));
}

void bfgs_updates(Hash &h) {
    ScratchDir dir;
    for (Integer n : {1, 3, 8}) {
        std::vector<double> s(n), v(n), w(n), out(n), p(n), y(n), g(n), d(n), dold(n);
        // The generator is seeded with n, so each size gets its own repeatable data. The vectors
        // are drawn one after another from the same sequence, so reordering the fills or adding
        // one changes all the vectors drawn after it.
        Lcg r(static_cast<std::uint64_t>(n));
        r.fill(s.data(), s.size());
        r.fill(v.data(), v.size());
        r.fill(w.data(), w.size());
        r.fill(p.data(), p.size());
        r.fill(y.data(), y.size());
        r.fill(g.data(), g.size());
        // The old diagonal has to be positive for a scaling to make sense. Adding 1 to an absolute
        // value keeps every element at 1 or more.
        for (std::size_t i = 0; i < dold.size(); ++i) dold[i] = 1.0 + std::fabs(r.next());
        for (double gamma : {1.0, 0.5, 0.0})
            for (double sy : {1.0, -2.0, 1e-300, 0.0})
                for (Zor_Boolean debug : {0, 1}) {
                    e04dgx(n, gamma, s.data(), v.data(), w.data(), sy, 3.0, 0.25, -1.5, out.data(), 4, debug, 2);
                    h.array(out.data(), out.size());
                    // The offset keeps this argument away from zero: gamma of 1, 0.5 and 0 becomes
                    // 1.25, 0.75 and 0.25. The call above takes gamma itself, zero included.
                    e04dgy(n, d.data(), dold.data(), gamma + 0.25, p.data(), y.data(), g.data(), 4, debug, debug ? 7 : 2);
                    h.array(d.data(), d.size());
                }
    }
    // The updates are run and hashed whether or not the directory was created; a failure leaves
    // out just the trace. Several other entries stop at that point instead.
    if (dir.ok()) dir.take(h, "ZorDebug_file");
}

// Every call of the caller's functions: its point and the record's flags.
void hash_call(Integer n, const double x[], Zor_Comm *comm) {
    // The callbacks can run while no entry has set g_calls; they then compute their values and
    // leave no record.
    if (g_calls == nullptr) return;
    g_calls->num(n);
    g_calls->array(x, static_cast<std::size_t>(n));
    if (comm != nullptr) {
        g_calls->num(comm->flag);
        g_calls->num(comm->first);
        g_calls->num(comm->nf);
    }
}

// ------------------------------------------------------------------ gradient check
// Steps of the interval search over functions of one variable at x = 0.6.
void interval_search(Hash &h) {
    // e04xaz also works by repeated calls: it adjusts the interval hh, and the loop supplies
    // function values one and two intervals from x. The last function is zero up to 0.6 and curves
    // steeply beyond, so the positive and negative starting intervals see quite different
    // functions.
    ScratchDir dir;
    double (*const fns[])(double) = {
        [](double t) { return std::sin(t) + t * t; }, [](double) { return 2.0; }, [](double t) { return 3.0 * t; },
        [](double t) { return std::exp(50.0 * t); }, [](double t) { return 1e-12 * t * t * t; },
        [](double t) { return t < 0.6 ? 0.0 : 1e8 * (t - 0.6) * (t - 0.6); }};
    const double x = 0.6, f_prec = 4.38e-15;
    for (auto fn : fns)
        for (double h0 : {1e-8, 1e-3, 1e-14, -1e-6, 0.5})
            for (Integer debug : {0, 1}) {
                Zor_FdIntervalState st;
                std::memset(&st, 0, sizeof st);
                // The error bound on a computed value grows with its size. For the constant
                // function, fx = 2 gives epsa = 3 * 4.38e-15 = 1.314e-14.
                const double fx = fn(x), epsa = (1.0 + std::fabs(fx)) * f_prec;
                Integer done = 0, first = 1, inform = -1, iter = 0;
                // errbnd, fdest and hcd start at 7 so that an output left unwritten can be told
                // from a computed zero.
                double cdest = 0.0, fdest = 7.0, sdest = 0.0, errbnd = 7.0, hh = h0, hopt = h0, hcd = 7.0;
                for (int step = 0; step < 20 && !done; ++step) {
                    // Both function values are computed before the call is entered, with the hh of
                    // the previous step. The call may then change hh through its address, and the
                    // next pass evaluates at the new interval.
                    e04xaz(debug, &done, &first, epsa, f_prec, fx, &inform, &iter, 3, &cdest, &fdest, &sdest, &errbnd,
                           fn(x + hh), fn(x + 2.0 * hh), &hh, &hopt, &hcd, &st);
                    for (double v : {cdest, fdest, sdest, hh}) h.num(v);
                    h.num(done);
                }
                h.num(inform);
                h.num(iter);
                for (double v : {errbnd, hopt, hcd}) h.num(v);
                h.bytes(&st, sizeof st);
            }
    if (dir.ok()) dir.take(h, "ZorDebug_file");
}

// Three variables and three constraints; the bits of set chooses which
// gradient elements (bits 0-2) and Jacobian elements (bits 3-11) the
// functions set, and factor spoils one element.
struct CheckProblem {
    unsigned set = 0xfff;
    double factor = 1.0;
    // Counted from 0, so stop_at = 3 stops the fourth call of the objective. With -1 the counter,
    // which starts at 0, does not match and no stop happens.
    int stop_at = -1;
    int calls = 0;
};
// The callbacks read their settings from here. gradient_check replaces the whole record before
// each case, which also sets the call counter back to 0.
CheckProblem g_problem;

void check_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    hash_call(n, x, comm);
    // The counter moves on with every call, including the stopping one. On a stop the function
    // returns without touching objf or g, so their earlier contents stay in place.
    if (g_problem.calls++ == g_problem.stop_at) {
        comm->flag = -4;
        return;
    }
    *objf = x[0] * x[0] * x[1] + std::sin(x[2]) + x[0] * x[2];
    // These are the exact derivatives. An element whose bit is clear is not written at all, which
    // is how the checker gets to see a missing element; a set bit with a factor of 3 gives g[1]
    // three times its true size.
    const double t[3] = {2.0 * x[0] * x[1] + x[2], x[0] * x[0], std::cos(x[2]) + x[0]};
    for (Integer j = 0; j < n; ++j)
        if ((g_problem.set >> j) & 1u) g[j] = t[j] * (j == 1 ? g_problem.factor : 1.0);
}

void check_constraints(Integer ncnln, Integer n, Integer tdcjac, const Integer needc[], const double x[],
                       double conf[], double cjac[], Zor_Comm *comm) {
    if (g_calls != nullptr) {
        // The tag separates constraint calls from objective calls, which hash the same kind of
        // data through hash_call. needc is recorded because it decides which rows are computed.
        g_calls->text("con");
        g_calls->array(needc, static_cast<std::size_t>(ncnln));
    }
    hash_call(n, x, comm);
    const double c[3] = {x[0] * x[0] + x[1] * x[2], std::exp(x[0]) * std::cos(x[1]), x[2] * x[2]};
    const double jac[9] = {2.0 * x[0], x[2], x[1], std::exp(x[0]) * std::cos(x[1]), -std::exp(x[0]) * std::sin(x[1]),
                           0.0, 0.0, 0.0, 2.0 * x[2]};
    for (Integer i = 0; i < ncnln; ++i) {
        // A constraint that is not asked for keeps its old value and its old row of the Jacobian.
        if (needc[i] == 0) continue;
        conf[i] = c[i];
        // Bit 3 + 3 * i + j belongs to row i, column j. In 0xabd the clear bits are 1, 6, 8 and
        // 10, so g[1] and the elements (1,0), (1,2) and (2,1) stay unset; 0x1fd leaves out g[1]
        // and the whole last row. Rows are tdcjac apart, which may exceed n.
        for (Integer j = 0; j < n; ++j)
            if ((g_problem.set >> (3 + 3 * i + j)) & 1u) cjac[i * tdcjac + j] = jac[3 * i + j] * (i == 2 && j == 2 ? g_problem.factor : 1.0);
    }
}

void gradient_check(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    // The callbacks reach the running hash through this pointer. It is set after the early return
    // above, so leaving early can't leave it behind.
    g_calls = &h;
    // Rows of the Jacobian are 4 apart for 3 variables. The spare column is hashed with the rest,
    // so a write beyond the third column shows.
    const Integer n = 3, td = 4;
    // Each case fixes the derivative level, the number of constraints, the kind of check, the
    // elements supplied, a factor for wrong ones, the source of the intervals, the call to stop at
    // and the debug trace. The masks should agree with the level: level 3 with constraints goes
    // with 0xfff or 0x7 variants for what the functions set.
    struct Case {
        Integer level, ncnln;
        Zor_VerifyGrad verify;
        unsigned set;
        double factor;
        Integer interval_src;
        int stop_at;
        Integer trace;
    } cases[] = {
        {3, 3, Zor_SimpleCheck, 0xfff, 1.0, 0, -1, 0},   {3, 3, Zor_CheckObjCon, 0xfff, 1.0, 0, -1, 1},
        {3, 3, Zor_CheckObjCon, 0xfff, 3.0, 0, -1, 0},   {3, 3, Zor_CheckCon, 0xfff, 1.0, 0, -1, 0},
        {3, 0, Zor_CheckObj, 0x7, 1.0, 0, -1, 0},        {0, 3, Zor_CheckObjCon, 0x1fd, 1.0, 0, -1, 1},
        {0, 3, Zor_SimpleCheck, 0x5, 1.0, 1, -1, 0},     {0, 3, Zor_CheckObjCon, 0xabd, 1.0, 2, -1, 1},
        {1, 3, Zor_CheckObj, 0x7, 1.0, 0, -1, 0},        {2, 0, Zor_NoCheck, 0x0, 1.0, 0, -1, 0},
        {3, 3, Zor_CheckObjCon, 0xfff, 1.0, 0, 3, 0},    {0, 3, Zor_CheckObjCon, 0x1fd, 1.0, 0, 2, 0},
        {3, 3, Zor_CheckObj, 0xfff, 1e-300, 0, -1, 0},
    };
    for (const Case &c : cases) {
        // Braces list the members in declaration order, so a new member of CheckProblem has to go
        // at the end or be added here too.
        g_problem = CheckProblem{c.set, c.factor, c.stop_at, 0};
        const std::size_t m = static_cast<std::size_t>(c.ncnln);
        // The sizes have one element to spare so that data() is a usable pointer even with no
        // constraints. The point is placed against its bounds: x[0] is far from both, x[1] = -1.3
        // sits on its lower bound and x[2] = 0.4 on its upper one, which limits the direction in
        // which differences can be taken.
        std::vector<double> x{0.7, -1.3, 0.4}, bl{-1e10, -1.3, 0.0}, bu{1e10, 1e20, 0.4}, conf(m + 1), conf1(m + 1),
            conf2(m + 1), cjacu(m * td + 1), cjac(m * td + 1), dx(n), gradu(n), g(n), hforwd{1e-7, 0.0, 2e-6},
            hcntrl{1e-4, -1.0, 3e-4}, xnew(3), y(n);
        std::vector<Integer> needc(m + 1, 0);
        Zor_Comm comm;
        std::memset(&comm, 0, sizeof comm);
        comm.first = 1;
        Zor_FdControl fdctl{c.interval_src, 0, 0, 0};
        const Integer trace[6] = {0, 0, 0, 0, 1, c.trace};
        const Zor_GradCheckHeader header{c.verify, 1, 3, 2, 3, 0};
        Zor_GradCheckState st;
        std::memset(&st, 0, sizeof st);
        st.verify_grad = header.verify_grad;
        // The component arrays must exist before e04ucy fills them. A failure is hashed as text
        // and the case skipped, since the code below reads those arrays.
        if (zor::optim::e04xa_alloc_check_state(n, c.ncnln, &st) != 1) {
            h.text("allocation failed");
            continue;
        }
        Integer level = c.level, nfun = 0, ngrad = 0, inform = -1;
        double objf = 7.0, fdnorm = 7.0;
        e04ucy(&level, &nfun, &ngrad, td, td, n, c.ncnln, check_constraints, check_objective, needc.data(), 1e10,
               4.38e-15, 1e-5, 1e-7, std::sqrt(4.38e-15), &fdnorm, &objf, 1.5, bl.data(), bu.data(), conf.data(),
               conf1.data(), conf2.data(), cjacu.data(), cjac.data(), dx.data(), gradu.data(), g.data(), hforwd.data(),
               hcntrl.data(), x.data(), xnew.data(), y.data(), &comm, &fdctl, trace, header, &inform, &st);
        h.num(level);
        h.num(nfun);
        h.num(ngrad);
        h.num(inform);
        h.num(objf);
        h.num(fdnorm);
        for (const std::vector<double> *v : {&x, &conf, &cjacu, &cjac, &gradu, &g, &hforwd, &hcntrl})
            h.array(v->data(), v->size());
        h.bytes(&fdctl, sizeof fdctl);
        h.num(comm.nf);
        // The state field by field (its arrays by content).
        for (Integer v : {st.verify_grad, st.obj_start, st.obj_stop, st.con_start, st.con_stop, st.g_error,
                          st.n_obj_unset, st.n_jac_unset, st.n_obj_const, st.n_jac_const, st.deriv_level,
                          st.deriv_level_in, st.obj_ok, st.jac_ncols, st.jac_ok, st.jac_max_row})
            h.num(v);
        for (double v : {st.obj_dir_deriv, st.obj_fd_approx, st.jac_max_err}) h.num(v);
        // One helper serves the objective and Jacobian components, which have the same type; the
        // comment goes in as text and not as a pointer.
        auto component = [&](const Zor_GradCheckComponent &k) {
            h.num(k.checked);
            h.num(k.dx);
            h.num(k.fd_approx);
            h.num(k.itns);
            h.num(k.ok);
            h.text(k.comment);
            h.num(k.const_zero);
            h.num(k.rel_err);
        };
        for (Integer j = 0; j < n; ++j) component(st.f_comp[j]);
        // The Jacobian components are packed without the spare column, so there are m * n of them,
        // 9 for three constraints, and not m * td.
        if (st.jac_comp != nullptr)
            for (std::size_t k = 0; k < m * n; ++k) component(st.jac_comp[k]);
        for (Integer j = 0; j < n; ++j) {
            h.num(st.intervals[j].forward_dx);
            h.num(st.intervals[j].central_dx);
            h.num(st.intervals[j].error_est);
        }
        // The printed result.
        Zor_PrintFile pf;
        std::memset(&pf, 0, sizeof pf);
        std::strcpy(pf.name, "report.txt");
        pf.chapter = "E04";
        Zor_GradCheckHeader printed = header;
        // The report takes the outcome of the check from its own copy of the header; the header
        // given to e04ucy stays unchanged.
        printed.g_error = inform;
        e04xap(printed, n, x.data(), gradu.data(), c.ncnln, c.ncnln > 0 ? cjacu.data() : nullptr, td, &st, &pf);
        h.num(pf.error);
        h.num(pf.opened);
        dir.take(h, "report.txt");
        dir.take(h, "ZorDebug_file");
        e04xcp(&st);
        // Gives 1 when all three array pointers are null after e04xcp and 0 otherwise, so a
        // pointer left dangling in the state changes the hash.
        h.num(static_cast<Integer>(st.f_comp == nullptr && st.jac_comp == nullptr && st.intervals == nullptr));
    }
    e04xcp(nullptr);
    // h belongs to the caller of the entry, so the pointer is dropped before returning; a later
    // callback would otherwise write to a hash that may be gone.
    g_calls = nullptr;
}

// ------------------------------------------------------------------ minimiser
// Objectives with gradients; the last two have wrong gradients or stop.
struct Objective {
    void (*fn)(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm);
    Integer n;
    // Four elements are the largest problem in the table. Shorter starting points leave the rest
    // at zero, and n tells how many are copied.
    double x0[4];
};

void rosenbrock(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    hash_call(n, x, comm);
    // At the usual start (-1.2, 1), a = 1 - 1.44 = -0.44 and b = 2.2, so the value is 19.36 + 4.84
    // = 24.2 and the gradient is (-215.6, -88).
    const double a = x[1] - x[0] * x[0], b = 1.0 - x[0];
    *objf = 100.0 * a * a + b * b;
    g[0] = -400.0 * a * x[0] - 2.0 * b;
    g[1] = 200.0 * a;
}
void quadratic(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    hash_call(n, x, comm);
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        // The minimum is at x[i] = 0.5 * i with value 0. The starts {0} and {0, 0.5, 1} are
        // exactly that point, so the gradient is zero from the outset.
        const double c = (i + 1) * (x[i] - 0.5 * i);
        f += c * (x[i] - 0.5 * i);
        g[i] = 2.0 * c;
    }
    *objf = f;
}
void wrong_gradient(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    quadratic(n, x, objf, g, comm);
    // The last element is three times its true value while the others stay right, so the gradient
    // check has exactly one element to object to.
    g[n - 1] *= 3.0;
}
void stopping(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    quadratic(n, x, objf, g, comm);
    // Value and gradient are already filled in when the flag is set, so the stop comes with a
    // complete evaluation. The threshold is read from the count in comm.
    if (comm != nullptr && comm->nf >= 5) comm->flag = -3;
}
void unbounded(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    hash_call(n, x, comm);
    *objf = -x[0] - 1e-3 * x[n - 1];
    for (Integer i = 0; i < n; ++i) g[i] = 0.0;
    g[0] = -1.0;
    // Added, not assigned, so the gradient stays right for n = 1, where both terms fall on the
    // same element and give -1.001.
    g[n - 1] += -1e-3;
}
void nan_valued(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    quadratic(n, x, objf, g, comm);
    // The first evaluations are finite and the gradient stays finite throughout; the value alone
    // turns into NaN, once the search is under way.
    if (comm != nullptr && comm->nf > 3) *objf = kNaN;
}

void monitor(const Zor_MonitorState *st, Zor_Comm *comm) {
    if (g_calls == nullptr) return;
    g_calls->text("monitor");
    g_calls->num(st->n);
    g_calls->num(st->iter);
    g_calls->num(st->nf);
    g_calls->num(st->f);
    g_calls->num(st->step);
    g_calls->num(st->xk_norm);
    // Either array may be null, depending on what the caller filled in. The guard keeps the record
    // usable for both cases, and the tag above marks it off from the function calls in between.
    if (st->x != nullptr) g_calls->array(st->x, static_cast<std::size_t>(st->n));
    if (st->g != nullptr) g_calls->array(st->g, static_cast<std::size_t>(st->n));
    if (comm != nullptr) {
        g_calls->num(comm->it_prt);
        g_calls->num(comm->sol_prt);
        g_calls->num(comm->g_prt);
    }
}

void minimiser(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    g_calls = &h;
    // Eight problems under sixteen option sets give 128 runs. They range from ordinary convergence
    // to a start at the minimum, a wrong gradient, a stop by the user, an unbounded function and
    // values that become NaN.
    const Objective objectives[] = {
        {rosenbrock, 2, {-1.2, 1.0}},          {quadratic, 4, {3.0, -2.0, 1e-3, 7.0}}, {quadratic, 1, {0.0}},
        {wrong_gradient, 3, {1.0, 2.0, 3.0}},  {stopping, 3, {1.0, 2.0, 3.0}},          {unbounded, 2, {0.0, 0.0}},
        {nan_valued, 2, {1.0, 1.0}},           {quadratic, 3, {0.0, 0.5, 1.0}}};
    // Option sets: defaults, each print level, the checks, tolerances, the
    // monitor, the debug trace, bad values.
    for (int set = 0; set < 16; ++set)
        for (const Objective &ob : objectives) {
            Zor_E04_Options o;
            // The options are set up again for each run because the minimiser receives the record
            // by address and can change it. The report name is then replaced so that the listing
            // goes to a file that can be taken below.
            e04xxc(&o);
            std::strcpy(o.outfile, "report.txt");
            switch (set) {
                case 0: break;
                case 1: o.print_level = Zor_NoPrint; break;
                case 2: o.print_level = Zor_Soln; o.verify_grad = Zor_NoCheck; break;
                case 3: o.print_level = Zor_Iter; o.verify_grad = Zor_CheckObj; break;
                // The range of checked elements depends on the problem: 2 to 3 for n = 4 and 2 to
                // 2 for n = 3, while for n of 1 or 2 the start lies beyond the stop.
                case 4: o.verify_grad = Zor_CheckObj; o.obj_check_start = 2; o.obj_check_stop = ob.n - 1; break;
                case 5: o.max_iter = 3; o.list = 0; break;
                case 6: o.optim_tol = 1e-4; o.f_prec = 1e-10; o.linesearch_tol = 0.1; break;
                case 7: o.max_line_step = 1e-3; o.f_est = -5.0; break;
                case 8: o.print_fun = monitor; o.print_gcheck = 0; break;
                case 9: o.debug = 1; o.debug_iter = 0; o.max_iter = 4; break;
                case 10: o.max_iter = -1; break;
                case 11: o.f_prec = 1.0; break;
                case 12: o.print_level = 77; break;
                case 13: o.verify_grad = Zor_CheckCon; break;
                case 14: o.linesearch_tol = kNaN; break;
                // Reached for set 15 alone, since the loop ends there: no iterations are allowed,
                // and the longest print level is used.
                default: o.max_iter = 0; o.print_level = Zor_Soln_Iter_Long; break;
            }
            // x is a copy, so the table of starting points stays intact for the next option set.
            // The 7s in g and objf show when a run ends without writing its results.
            std::vector<double> x(ob.x0, ob.x0 + ob.n), g(ob.n, 7.0);
            double objf = 7.0;
            Zor_Comm comm;
            std::memset(&comm, 0, sizeof comm);
            ZorError e = fresh();
            e04dgc(ob.n, ob.fn, x.data(), &objf, g.data(), &o, &comm, &e);
            h.array(x.data(), x.size());
            h.array(g.data(), g.size());
            h.num(objf);
            h.record(e);
            h.num(comm.nf);
            // Hashed after the run, so anything the minimiser changed in the record, such as
            // counts or attached arrays, becomes part of the result.
            hash_options(h, o);
            dir.take(h, "report.txt");
            dir.take(h, "ZorDebug_file");
            ZorError fe = fresh();
            // The arrays attached during the run are handed back before the record goes out of
            // scope. The error record is needed for the call and isn't hashed.
            e04xzc(&o, "all", &fe);
        }
    // No options record, no comm; n < 1; a record not initialised; a report
    // file that cannot be opened; allocation failure.
    {
        // x is not reset between the calls of this block, so the later ones start from whatever
        // the first one left in it.
        double x[2] = {-1.2, 1.0}, g[2], objf = 7.0;
        ZorError e = fresh();
        e04dgc(2, rosenbrock, x, &objf, g, nullptr, nullptr, &e);
        h.array(x, 2);
        h.num(objf);
        h.record(e);
        // No options record is passed, so no report name was chosen here and the listing is looked
        // for under this name.
        dir.take(h, "e04dgce.r");
        e = fresh();
        e04dgc(0, rosenbrock, x, &objf, g, nullptr, nullptr, &e);
        h.record(e);
        Zor_E04_Options raw;
        std::memset(&raw, 0, sizeof raw);
        e = fresh();
        e04dgc(2, rosenbrock, x, &objf, g, &raw, nullptr, &e);
        h.record(e);
        Zor_E04_Options o;
        e04xxc(&o);
        std::strcpy(o.outfile, "blocked");
        // A directory can't be opened for writing as a file, which makes the report fail without
        // depending on permissions. If mkdir fails the case is left out.
        if (mkdir("blocked", 0700) == 0) {
            e = fresh();
            e04dgc(2, rosenbrock, x, &objf, g, &o, nullptr, &e);
            h.record(e);
            rmdir("blocked");
        }
        // The same short run is repeated with failures requested at three settings. Each has its
        // own start in xa, so a partial run can't shift the next one.
        for (long k : {1, 2, 3}) {
            e04xxc(&o);
            std::strcpy(o.outfile, "report.txt");
            double xa[2] = {-1.2, 1.0};
            zor::testing::fail_allocation(k);
            e = fresh();
            e04dgc(2, rosenbrock, xa, &objf, g, &o, nullptr, &e);
            // Switched off directly after the run, before hashing and releasing, so those steps
            // aren't hit by the failure.
            zor::testing::fail_allocation(0);
            h.array(xa, 2);
            h.record(e);
            dir.take(h, "report.txt");
            ZorError fe = fresh();
            e04xzc(&o, "all", &fe);
        }
    }
    g_calls = nullptr;
}

// Each row gives the routine the entry is named after, the function that runs it and, where
// present, a space-separated list of further routines it covers. A new routine should be added to
// the row whose function calls it.
const Entry kEntries[] = {
    {"e04xxc", records, "e04xzc e04paz"},
    {"e04uck", step_length_searches, "e04ucj"},
    {"e04abz", univariate_values},
    {"e04bbz", univariate_slopes},
    {"e04dgv", convergence_and_first_step, "e04dgw"},
    {"e04dgx", bfgs_updates, "e04dgy"},
    // The iteration, its search and its reports run inside the minimiser.
    {"e04xaz", interval_search},
    {"e04ucy", gradient_check, "e04xay e04uds e04xax e04xaw e04xap e04xcp"},
    {"e04dgc", minimiser, "e04dgz e04dgu e04dgt"},
};

}  // namespace

// The count comes from the array itself, so adding a row to kEntries needs no change here.
const Table kOptim = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
