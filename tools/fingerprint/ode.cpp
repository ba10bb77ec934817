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
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The hash of the entry running now, for the callbacks.
Hash *g_calls = nullptr;

// ------------------------------------------------------------ Runge-Kutta
// 0: the oscillator y0' = y1, y1' = -y0; 1: y' = y cos t per component;
// 2: stiff, y' = -500 (y - cos t) with a slow second component.
int g_problem = 0;

void rk_f(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    if (g_calls != nullptr) {
        g_calls->num(t);
        g_calls->array(y, static_cast<std::size_t>(neq));
    }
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

struct RkRecord {
    Zor_RKState s{};
    RkRecord() = default;
    RkRecord(const RkRecord &) = delete;
    RkRecord &operator=(const RkRecord &) = delete;
    ~RkRecord() { d02ppc(&s); }
};

void hash_statistics(Hash &h, Zor_RKState *comm) {
    Integer n_eval = -9, cost = -9, ok = -9;
    double waste = 7.0, h_next = 7.0;
    d02pyc(&n_eval, &cost, &waste, &ok, &h_next, comm);
    h.num(n_eval), h.num(cost), h.num(waste), h.num(ok), h.num(h_next);
}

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
const RkProblem kRkProblems[] = {{0, 6.0}, {1, -4.0}, {2, 1.0}};

void rk_range(Hash &h) {
    g_calls = &h;
    for (const RkProblem &p : kRkProblems)
        for (Zor_RK_method method : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8})
            for (double tol : {1e-3, 1e-8})
                for (Zor_Boolean errass : {0, 1}) {
                    if (p.kind == 2 && tol < 1e-4 && method != Zor_RK_7_8) continue;
                    g_problem = p.kind;
                    const double y0[2] = {1.0, 0.5}, thres[2] = {1e-8, 1e-6};
                    RkRecord r;
                    ZorError e = fresh();
                    d02pvc(2, 0.0, y0, p.tend, tol, thres, method, Zor_RK_Range, errass, 0.0, &r.s, &e);
                    h.record(e);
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
        for (double twant : {2.0, -1.0, 0.5, 0.25, 1.0, 1.0}) {
            double tgot = 7.0, ygot[2] = {7, 7}, ypgot[2] = {7, 7}, ymax[2] = {7, 7};
            ZorError e2 = fresh();
            d02pcc(2, rk_f, twant, &tgot, ygot, ypgot, ymax, &r.s, nullptr, &e2);
            h.num(tgot), h.array(ygot, 2), h.array(ypgot, 2), h.array(ymax, 2), h.record(e2);
        }
        RkRecord bare;
        double tgot = 7.0, ygot[2] = {7, 7}, ypgot[2] = {7, 7}, ymax[2] = {7, 7};
        ZorError e3 = fresh();
        d02pcc(2, rk_f, 1.0, &tgot, ygot, ypgot, ymax, &bare.s, nullptr, &e3);
        h.num(tgot), h.record(e3);
        hash_statistics(h, &bare.s);
    }
    g_calls = nullptr;
}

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
        h.num(r.s.problem.tend), h.num(r.s.problem.hstart), h.num(r.s.step_state.h);
        h.array(r.s.call_state, 8);
        hash_statistics(h, &r.s);
    }
    zor::testing::fail_allocation(1);
    RkRecord r;
    ZorError e = fresh();
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, 2, 0, 1, 0.0, &r.s, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    // A second set-up on the same record, and the release twice.
    e = fresh();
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
                const double tol = p.kind == 2 ? 1e-3 : 1e-6;
                RkRecord r;
                ZorError e = fresh();
                d02pvc(2, 0.0, y0, p.tend, tol, thres, method, Zor_RK_OneStep, errass, 0.0, &r.s, &e);
                h.record(e);
                double tnow = 7.0, ynow[2] = {7, 7}, ypnow[2] = {7, 7};
                for (int step = 0; step < 400; ++step) {
                    ZorError e2 = fresh();
                    d02pdc(2, rk_f, &tnow, ynow, ypnow, &r.s, nullptr, &e2);
                    h.num(tnow), h.array(ynow, 2), h.array(ypnow, 2), h.record(e2);
                    if (e2.code != 0 && e2.code != ZE_RK_PDC_POINTS && e2.code != ZE_RK_STIFF) break;
                    if (step % 3 == 0 && method != Zor_RK_7_8) {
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
                        d02pwc(tnow + 0.75 * (p.tend - tnow), &r.s, &e4);
                        h.record(e4);
                    }
                    if (tnow == r.s.problem.tend) break;
                }
                hash_global_error(h, 2, &r.s);
                hash_statistics(h, &r.s);
                // The refusals last, since a severe one ends the record's use.
                for (Zor_RK_Request req : {Integer{Zor_SolDer}, Integer{3}})
                    for (Integer nwant : {3, 0, 2}) {
                        double yw[2] = {7, 7}, ypw[2] = {7, 7};
                        ZorError e3 = fresh();
                        d02pxc(2, tnow, req, nwant, yw, ypw, rk_f, &r.s, nullptr, &e3);
                        h.array(yw, 2), h.array(ypw, 2), h.record(e3);
                    }
                for (double tnew : {0.0, kNaN, p.tend * 2.0}) {
                    ZorError e4 = fresh();
                    d02pwc(tnew, &r.s, &e4);
                    h.record(e4);
                }
            }
    // Calls in the wrong mode, the interpolation without a step.
    g_problem = 0;
    const double y0[2] = {1.0, 0.0}, thres[2] = {1e-8, 1e-8};
    RkRecord r;
    ZorError e = fresh();
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, Zor_RK_4_5, Zor_RK_OneStep, 0, 0.0, &r.s, &e);
    double yw[2] = {7, 7}, ypw[2] = {7, 7};
    e = fresh();
    d02pxc(2, 0.5, Zor_SolDer, 2, yw, ypw, rk_f, &r.s, nullptr, &e);
    h.array(yw, 2), h.array(ypw, 2), h.record(e);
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

const double kSmallValues[] = {0.0, 1.0, -2.0, 0.25, 1e-300, 1e300, kNaN};

// The auxiliaries alone: coefficients, machine constants, the call-state
// table, dot products and the stiffness roots.
void rk_constants(Hash &h) {
    for (Integer method : {0, 1, 2, 3, 4}) {
        Zor_RKCoeffs co;
        Zor_RKMethodConsts consts;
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
            d02pdm(0, name, &state, &r.s);
            state = 99;
            d02pdm(1, name, &state, &r.s);
            h.num(state);
            Integer outcome = v - 2, out = 99;
            d02pdp(&outcome, name, &out, &r.s);
            h.num(outcome), h.num(out);
        }
        h.array(r.s.call_state, 8);
    }
    const double u[3] = {1.0, -2.0, 3.5}, v[3] = {0.5, 1e-300, -1e300}, w[3] = {1.0, 2.0, 1e-10};
    for (Integer n : {0, 1, 2, 3}) h.num(d02pdq(u, v, w, n)), h.num(d02pdq(u, u, w, n));
    for (double ww : kSmallValues)
        for (double uw : kSmallValues)
            for (double uu : {1.0, 4.0, 0.0}) {
                double rold = 0.5, rho = 7.0;
                Complex r1{7, 7}, r2{7, 7};
                Zor_Boolean conv = 7;
                d02pdr(ww, uw, uu, &rold, &rho, &r1, &r2, &conv);
                h.num(rold), h.num(rho), h.array(&r1, 1), h.array(&r2, 1), h.num(conv);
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
            d02pvc(2, 0.0, y0, 8.0, 1e-5, thres, method, Zor_RK_OneStep, 1, 0.0, &r.s, &e);
            Zor_RKState &s = r.s;
            auto at = [&](Integer pos) { return s.work + (static_cast<std::ptrdiff_t>(pos) - 1); };
            const Zor_RKWorkIndex ix = s.index;
            // One attempt from the start, main and secondary, with and without a smallest step.
            for (Zor_Boolean main : {1, 0})
                for (double hmin : {0.0, 0.05}) {
                    rk_f(2, 0.0, at(ix.ix_y), at(ix.ix_yp), nullptr);
                    if (main == 0) at(ix.ix_weight)[0] = at(ix.ix_weight)[1] = 1.0;
                    double hh = 0.1, err = 7.0;
                    Zor_Boolean first_phase = 1;
                    d02pdz(rk_f, 2, 0.0, at(ix.ix_y), at(ix.ix_yp), at(ix.ix_stages), 1e-5, &hh, at(ix.ix_weight),
                           at(ix.ix_scratch), at(ix.ix_errest), &err, main, hmin, at(ix.ix_thres), &first_phase, &s,
                           nullptr);
                    h.num(hh), h.num(err), h.num(first_phase);
                    h.array(at(ix.ix_scratch), 2), h.array(at(ix.ix_errest), 2), h.array(at(ix.ix_weight), 2);
                    double err2 = 7.0;
                    d02pdx(2, at(ix.ix_y), at(ix.ix_yp), hh, at(ix.ix_scratch), at(ix.ix_stages), at(ix.ix_thres), &err2,
                           main, at(ix.ix_weight), &s.coeffs);
                    h.num(err2);
                }
            for (double tstage : {0.01, 0.0})
                for (double ys : {1.0, 2.0, -5.0}) {
                    const double y[2] = {1.0, 0.5}, yp[2] = {0.0, 0.1}, ystage[2] = {ys, 0.5}, ypstage[2] = {-500.0, 1.0};
                    double w[2] = {1.0, 0.5}, hh = 0.01;
                    Zor_Boolean cut = 7;
                    d02pdy(0.0, y, yp, tstage, ystage, ypstage, &hh, w, &cut, &s);
                    h.num(hh), h.array(w, 2), h.num(cut);
                }
            // Two steps, then the interpolant's pieces alone.
            double tnow, ynow[2], ypnow[2];
            for (int k = 0; k < 2; ++k) {
                e = fresh();
                d02pdc(2, rk_f, &tnow, ynow, ypnow, &s, nullptr, &e);
                h.record(e);
            }
            std::vector<double> p(5 * 2, 7.0), xstage(2, 7.0), ytemp(2, 7.0);
            for (Integer nwant : {1, 2}) {
                d02pxy(rk_f, 2, nwant, at(ix.ix_y), at(ix.ix_yp), at(ix.ix_yold), at(s.ix_ypold), at(ix.ix_stages),
                       nwant == 2 ? 1 : 0, xstage.data(), ytemp.data(), p.data(), &s.problem, &s.step_state, &s.coeffs,
                       nullptr);
                h.array(p.data(), p.size()), h.array(xstage.data(), 2), h.array(ytemp.data(), 2);
                // The 8(7) pair has no interpolant: its degree 0 would send the
                // evaluation before p, so only the (empty) formation runs.
                if (method == Zor_RK_7_8) continue;
                for (char what : {'s', 'd', 'b'})
                    for (double frac : {0.0, 0.3, 1.0, -0.5}) {
                        double yw[2] = {7, 7}, ypw[2] = {7, 7};
                        d02pxz(at(ix.ix_y), at(ix.ix_yp), p.data(), s.step_state.t + frac * s.step_state.h_old, what,
                               nwant, yw, ypw, &s.step_state, &s.coeffs);
                        h.array(yw, 2), h.array(ypw, 2);
                    }
            }
            // The secondary integration of the global error assessment.
            const Zor_RKGlobalErr &g = s.gerr;
            for (double tol : {1e-5, 1e-12}) {
                Integer outcome = -9;
                d02pdw(rk_f, 2, at(ix.ix_y), tol, at(ix.ix_weight), at(g.ix_zy), at(g.ix_zyp), at(g.ix_zerr),
                       at(g.ix_zynew), at(g.ix_zerrest), at(g.ix_zstages), &outcome, &s, nullptr);
                h.num(outcome), h.array(at(g.ix_zy), 2), h.array(at(g.ix_zerr), 2), h.num(g.max_err);
            }
            // The stiffness test, its difference quotient and its driver.
            const double w[2] = {1.0, 1.0}, y[2] = {1.0, 1.0};
            double yp[2];
            rk_f(2, 0.0, y, yp, nullptr);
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
                char msg[512] = "untouched";
                d02pdv(2, rk_f, 0.004, &nf, 5000, s.work, &outcome, &s, nullptr, msg);
                h.num(nf), h.num(outcome), h.text(msg);
            }
        }
    g_calls = nullptr;
}

const Entry kEntries[] = {
    {"d02pvc", rk_setup, "d02ppc"},
    {"d02pcc", rk_range, "d02pzc d02pyc"},
    {"d02pdc", rk_one_step, "d02pxc d02pwc"},
    {"d02pvz", rk_constants, "d02pvy d02pvx d02pdm d02pdp d02pdq d02pdr d02pds"},
    {"d02pdz", rk_steps, "d02pdx d02pdy d02pxy d02pxz d02pdw d02pdu d02pdt d02pdv"},
};

}  // namespace

const Table kOde = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
