// The stiff integrator's reverse-communication driver: checks, the start of
// a problem, the loop of BDF steps with the corrector services they ask for
// (evaluations of g, iteration matrices, solves), monitor returns after
// every step, the stopping rules of the five tasks and of tcrit, and the
// outputs. It never calls the caller: every need becomes a request code in
// *irevcm and a return. Between entries everything lives in the state
// record and the caller's arrays; the entry code says where to resume.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

namespace st = zor::ode::stiff;

// Where the driver goes next within one entry.
enum class At {
    NewCall,
    RequestOneBack,
    StartIntegration,
    FirstEvalBack,
    Continuation,
    BeforeStep,
    Tolsf,
    StepCall,
    StepAgain,
    AfterStep,
    Service,
    Controller,
    EvalBack,
    IresHandling,
    NewMatrix,
    MatrixCall,
    MatrixAgain,
    ColumnBack,
    Solve,
    BackToPhase,
    MonitorBack,
    TaskTest,
    Done,
};

constexpr Integer kEvaluate = 3;
constexpr Integer kColumn = 4;
constexpr Integer kMatrix = 8;
constexpr Integer kMonitor = 9;
constexpr Integer kPause = 10;

double sign_of(double x) noexcept { return x > 0.0 ? 1.0 : -1.0; }

// Neither NaN nor infinite.
bool finite(double x) noexcept { return std::fabs(x) <= std::numeric_limits<double>::max(); }

class Driver {
public:
    Driver(Integer neq, Integer neqmax, double *t, double tout, double *y, double *ydot, double *rwork,
           const double *rtol, const double *atol, Integer itol, Integer *inform, double *ysave, Integer ny2dim,
           double *wkjac, Integer nwkjac, Integer *jacpvt, Integer njcpvt, Integer *imon, Integer *inln,
           Integer *ires, Integer *irevcm, Integer itask, Integer itrace, Integer *ifail, Zor_StiffState *state)
        : neq_(neq), neqmax_(neqmax), t_(t), tout_(tout), y_(y), ydot_(ydot), rw_(rwork), rtol_(rtol), atol_(atol),
          itol_(itol), inform_(inform), ysave_(ysave), ny2dim_(ny2dim), wkjac_(wkjac), nwkjac_(nwkjac),
          jacpvt_(jacpvt), njcpvt_(njcpvt), imon_(imon), inln_(inln), ires_(ires), irevcm_(irevcm), itask_(itask),
          itrace_(itrace), ifail_(ifail), s_(state), D(state->driver), S(state->step),
          ewt_(rwork + st::ewt_pos(neqmax)), acor_(rwork + st::acor_pos(neqmax)),
          resid_(rwork + st::resid_pos(neqmax)), dmask_(rwork + st::dmask_pos(neqmax)) {}

    void run() {
        At at;
        switch (*irevcm_) {
        case 1: at = At::RequestOneBack; break;
        case kEvaluate: at = At::EvalBack; break;
        case kColumn: at = At::ColumnBack; break;
        case 5: end_at_tcur(0); return;
        case kMatrix: at = At::MatrixAgain; break;
        case kMonitor: at = At::MonitorBack; break;
        case kPause:
            tcrit_logic(true);
            at = At::StepAgain;
            break;
        case 2:
        case 6:
        case 7: abort(1); return;
        default: at = At::NewCall; break;
        }
        while (at != At::Done) at = advance(at);
    }

private:
    At advance(At at) {
        switch (at) {
        case At::NewCall: return new_call();
        case At::RequestOneBack: return request_one_back();
        case At::StartIntegration: return start_integration();
        case At::FirstEvalBack: return first_eval_back();
        case At::Continuation: return continuation();
        case At::BeforeStep: return before_step();
        case At::Tolsf: return tolsf_test();
        case At::StepCall:
            *inln_ = 0;
            return step_call();
        case At::StepAgain: return step_call();
        case At::AfterStep: return after_step();
        case At::Service: return service();
        case At::Controller: return controller();
        case At::EvalBack: return eval_back(*ires_);
        case At::IresHandling: return ires_handling();
        case At::NewMatrix:
            s_->matrix.jcol = 0;
            D.nje += 1;
            D.hel0_matrix = S.h * S.el0;
            return matrix_call(0);
        case At::MatrixCall: return matrix_call(0);
        case At::MatrixAgain: return matrix_call(kMatrix);
        case At::ColumnBack: return column_back();
        case At::Solve: return solve();
        case At::BackToPhase: return back_to_phase();
        case At::MonitorBack: return monitor_back();
        case At::TaskTest: return task_test();
        case At::Done: break;
        }
        return At::Done;
    }

    bool tcrit_task() const { return itask_ == 4 || itask_ == 5; }

    // A step size within four roundings of a positive bound.
    bool at_bound(double h, double bound) const { return bound > 0.0 && std::fabs(h - bound) <= 4.0 * eps() * bound; }
    Integer n() const { return D.n; }
    double eps() const { return s_->consts.eps; }

    // t - t_origin, exactly (see stiff_work.h): the elapsed time at t.
    st::Span at(double t) const { return st::span(t, S.t_origin); }
    // The elapsed time x less that at t, and the distance from the time
    // reached to t: with t_origin = 0 the plain differences.
    double less(double x, double t) const { return st::elapsed_less(x, at(t)); }
    double ahead(double t) const { return st::span_less(at(t), S.elapsed); }

    // The smallest bound on the step near tcrit or tout: a rounding of the
    // elapsed time at t (eps where that is 0), so that the bound is
    // relative to the problem's time and a problem rescaled in time by a
    // power of two keeps its steps.
    double rounding_at(double t) const {
        const double r = eps() * std::fabs(at(t).hi);
        return r > 0.0 ? r : eps();
    }
    double hist(Integer i, Integer j) const { return ysave_[st::history_at(i, j, neqmax_)]; }

    double norm(const double *v) const {
        Integer ignored = 0;
        return d02zac(n(), v, ewt_, &ignored, s_);
    }

    // Error weights from the current y, or from the solution at the time
    // reached (column 0 of the history) for the first step of a call that
    // continues from a return at that time; false when one fell below tiny.
    bool weights() {
        Integer n = D.n, ier = 0;
        d02nnx(&n, itol_, rtol_, atol_, weights_from_history_ ? ysave_ : y_, ewt_, &ier, s_);
        weights_from_history_ = false;
        return ier >= 0;
    }

    void y_from_history() {
        for (Integer i = 0; i < n(); ++i) y_[i] = hist(i, 0);
    }

    // The solution at tn into y, for a return at the time reached: column 0
    // of the history where tn is that time (always from t = 0), else the
    // interpolant of the last step at tn, so that the t and y returned
    // belong together although tn is only the double nearest the time
    // reached. Where the steps are finer than the spacing of t and tn lies
    // beyond the last step, column 0: the solution less than half a
    // spacing of t from tn, where the polynomial of the step would be
    // extrapolated over many steps.
    void y_at_time_reached() {
        y_from_history();
        const double d = ahead(S.tn);
        if (d == 0.0 || S.order_used < 1 || !(std::fabs(d) <= std::fabs(S.hu))) return;
        Integer iflag = 1, q = S.order_used;
        double h = S.h_saved, tcur = S.tn, hu = S.hu;
        d02xjz(S.tn, 0, ysave_, neqmax_, y_, &iflag, n(), &h, &tcur, &hu, &q, s_);
    }

    // The initial step size into *h, computed in elapsed times: the
    // problem is the same wherever its time starts.
    void initial_step(double *h) {
        const double te = S.elapsed;
        d02nnw(n(), &te, at(tout_).hi, h, y_, ydot_, ewt_, rtol_, atol_, itol_, s_);
    }

    // A step that hit tcrit ends there exactly, in every later comparison
    // too: the origin and elapsed time must give tcrit - t_origin without
    // remainder. Where tcrit - t_origin is not a double (t0 = 0.1, tcrit =
    // 1.1), its double is kept as the elapsed time and the origin moves by
    // the remainder (less than half a rounding of the elapsed time, the
    // step's own landing error) where the moved origin is a double that
    // gives that remainder exactly; otherwise tcrit itself becomes the
    // elapsed time from origin 0. From t0 = 0 the remainder is always 0.
    void land_on_tcrit() {
        const st::Span d = at(D.tcrit);
        S.tn = D.tcrit;
        S.elapsed = d.hi;
        if (d.lo == 0.0) return;
        const double moved = S.t_origin + d.lo;
        const st::Span e = st::span(D.tcrit, moved);
        if (e.hi == d.hi && e.lo == 0.0) {
            S.t_origin = moved;
            return;
        }
        S.t_origin = 0.0;
        S.elapsed = S.tn;
    }

    // The interpolated solution at tout into y; false when tout lies
    // outside the last step. The history is scaled to the step size the
    // step routine left it at (h_saved): the tcrit bookkeeping or the caller
    // may since have chosen another size for the next step (h), which the
    // history takes on only when that step begins.
    bool interpolate_at_tout() {
        Integer iflag = 0, q = S.order_used;
        double h = S.h_saved, tcur = S.tn, hu = S.hu;
        d02xjy(tout_, 0, ysave_, neqmax_, y_, &iflag, n(), &h, &tcur, &hu, &q, &rw_[st::kMethod], s_);
        return iflag == 0;
    }

    void trace_event(Integer event) const {
        if (D.trace >= 1) {
            d02nnm(event);
            d02nnn(y_, n(), event, s_);
        }
    }

    // An intermediate return.
    At request(Integer code) {
        *irevcm_ = code;
        rw_[18] = S.tn;
        if (code == kMonitor) {
            rw_[14] = S.hu;
            rw_[15] = S.h;
            rw_[16] = S.hmin;
            rw_[17] = D.hmax;
            rw_[9] = S.order_used;
        } else if (code == kMatrix) {
            rw_[15] = S.h;
            rw_[19] = S.el0;
        }
        trace_event(code);
        return At::Done;
    }

    // Ends that write nothing but the indicator (14 also its factor).
    void abort(Integer k) {
        *irevcm_ = 0;
        if (k == 14) {
            rw_[13] = D.tolsf;
            rw_[10] = rw_[11] = rw_[12] = 0.0;
            for (int e : {1, 2, 3, 4, 5, 6, 8}) inform_[e] = 0;
        }
        *ifail_ = k;
    }

    void final_outputs(Integer k) {
        rw_[10] = S.hu;
        rw_[11] = S.h;
        rw_[12] = S.tn;
        rw_[13] = D.tolsf;
        inform_[1] = S.step_count;
        inform_[2] = D.nre;
        inform_[3] = D.nje;
        inform_[4] = S.order_used;
        inform_[5] = S.order;
        inform_[6] = D.niter;
        inform_[8] = D.imxer;
        *irevcm_ = 0;
        rw_[st::kContinuation] = 1.0;
        if (D.stop_allowed && D.maxh_steps == S.step_count && k == 0) k = 13;
        *ifail_ = k;
        trace_event(0);
    }

    void end_at_tcur(Integer k) {
        D.at_time_reached = 1;
        y_at_time_reached();
        *t_ = S.tn;
        final_outputs(k);
    }

    // 1-based index of the largest |ewt_i acor_i|: the last or the first
    // that attains it.
    Integer largest_error(bool last) const {
        Integer best = 0;
        double m = -1.0;
        for (Integer i = 0; i < n(); ++i) {
            const double v = std::fabs(ewt_[i] * acor_[i]);
            if (last ? v >= m : v > m) {
                m = v;
                best = i;
            }
        }
        return best + 1;
    }

    void failed_step_end(Integer status) {
        Integer k = status == -4 ? 7 : 3 - status;
        if (k == 8) k = 9;
        if (status != -4) D.imxer = largest_error(false);
        end_at_tcur(k);
    }

    // ------------------------------------------------------------ new call
    At new_call() {
        D.stop_allowed = (itask_ == 2 || itask_ == 5) ? 0 : 1;
        D.fail_code = 0;
        D.trace = itrace_;
        const double norm_kind = rw_[48], cont = rw_[st::kContinuation];
        if (norm_kind != 1.0 && norm_kind != 2.0) return fail(1);
        if (!(cont >= 0.0 && cont <= 1.0)) return fail(1);
        // Only the BDF method and the full matrix exist: other values could
        // never advance.
        if (rw_[st::kMethod] != 1.0 || rw_[st::kLinearAlgebra] != 1.0) return fail(1);
        if (itask_ < 1 || itask_ > 5) return fail(1);
        // The tolerance kind decides how rtol and atol are indexed, so it is
        // checked on every call, also when the other checks are skipped.
        if (itol_ < 1 || itol_ > 4) return fail(1);
        // An infinite tout (like a NaN one) names no point to stop at.
        if (!finite(tout_)) return fail(1);
        s_->consts.norm_kind = static_cast<Integer>(norm_kind);
        if (cont != 0.0) {
            if (!D.step_done) return fail(1);
            if (cont == 1.0 && rw_[st::kStepRequest] == 1.0) return At::Continuation;
            return checks(cont != 1.0, false);
        }
        if (*t_ == tout_) return fail(1);
        return checks(true, true);
    }

    At fail(Integer k) {
        abort(k);
        return At::Done;
    }

    At checks(bool new_start_parts, bool new_start) {
        if (neq_ < 1) return fail(1);
        if (new_start_parts) D.prev_neq = neq_;
        if (neq_ > neqmax_) return fail(1);
        D.n = neq_;
        Zor_StiffConsts &c = s_->consts;
        c.eps = x02ajc();
        c.tiny = x02amc();
        c.sqrt_tiny = std::sqrt(c.tiny);
        c.huge = x02alc();
        c.sqrt_neq = std::sqrt(static_cast<double>(neq_));
        D.retries = 0;
        const double mx = rw_[st::kMxstep], mh = rw_[st::kMxhnil];
        D.mxstep = st::slot_integer(mx);
        D.mxhnil = st::slot_integer(mh);
        if (D.mxstep < 0 || D.mxhnil < 0 || std::isnan(mx) || std::isnan(mh)) return fail(1);
        if (D.mxhnil == 0) D.mxhnil = 10;
        if (new_start_parts) {
            D.h0 = rw_[st::kH0];
            if ((tout_ - *t_) * D.h0 < 0.0) return fail(1);
        }
        D.hmax = rw_[st::kHmax];
        if (!(D.hmax >= 0.0)) return fail(1);
        S.hmax_inv = D.hmax == 0.0 ? 0.0 : 1.0 / D.hmax;
        if (new_start_parts) {
            D.maxh_steps = 0;
            double bound = std::fabs(tout_ - *t_);
            if (itask_ == 4) bound = std::fabs(rw_[st::kTcrit] - *t_) / 2.0;
            if (D.hmax > 0.0) bound = std::min(bound, D.hmax);
            S.first_step_bound = bound;
        }
        S.hmin = rw_[st::kHmin];
        if (!(S.hmin >= 0.0)) return fail(1);
        if (ny2dim_ != st::slot_integer(rw_[st::kNy2dim])) return fail(1);
        if (nwkjac_ != st::slot_integer(rw_[st::kNwkjac])) return fail(1);
        if (rw_[st::kLinearAlgebra] != 1.0 && njcpvt_ != st::slot_integer(rw_[st::kNjcpvt])) return fail(1);
        const bool rvec = itol_ > 2, avec = itol_ == 2 || itol_ == 4;
        for (Integer i = 0; i < n(); ++i) {
            // NaN and infinite tolerances too: an infinite one makes the
            // weight of a zero component NaN.
            const double r = rtol_[rvec ? i : 0], a = atol_[avec ? i : 0];
            if (!(r >= 0.0) || !(a >= 0.0) || !finite(r) || !finite(a)) return fail(1);
        }
        c.sqrt_eps = std::sqrt(c.eps);
        return new_start ? new_start_begin() : At::Continuation;
    }

    // ----------------------------------------------------------- new start
    At new_start_begin() {
        S.tn = *t_;
        S.t_origin = *t_;
        S.elapsed = 0.0;
        D.tcrit_reached = 0;
        D.at_time_reached = 0;
        D.hit = D.near = 0;
        S.hu = 0.0;
        if (tcrit_task()) {
            D.tcrit = rw_[st::kTcrit];
            if (!finite(D.tcrit) || !((tout_ - *t_) * (D.tcrit - tout_) >= 0.0)) return fail(1);
            if (D.h0 != 0.0 && less(D.h0, D.tcrit) * D.h0 > 0.0) D.h0 = at(D.tcrit).hi;
            bound_step(std::fabs(ahead(D.tcrit)), D.tcrit);
        }
        S.step_mode = -1;
        D.nhnil = S.step_count = D.nje = D.nslast = S.order_used = D.niter = 0;
        D.nre = 1;
        D.step_done = 0;
        D.tolsf = 0.0;
        D.imxer = 0;
        D.last_status = 0;
        std::fill(ydot_, ydot_ + n(), 0.0);
        S.h = D.h0;
        for (Integer i = 0; i < n(); ++i) {
            ysave_[st::history_at(i, 0, neqmax_)] = y_[i];
            acor_[i] = 0.0;
        }
        if (!weights()) return fail(1);
        *ires_ = 1;
        return request(1);
    }

    At request_one_back() {
        for (Integer i = 0; i < n(); ++i) resid_[i] = std::fabs(hist(i, 0) - y_[i]);
        if (!(norm(resid_) < eps())) {
            y_from_history();
            return fail(1);
        }
        if (*ires_ == 2) return fail(11);
        return At::StartIntegration;
    }

    // -------------------------------------------------- start of integration
    At start_integration() {
        S.order = 1;
        S.el0 = 1.0;
        if (!weights()) return fail(1);
        *inln_ = 0;
        if (S.h == 0.0) {
            initial_step(&S.h);
            if (S.h == 0.0) return fail(1);
        }
        const double f = std::fabs(S.h) * S.hmax_inv * 100.0;
        if (f > 1.0) S.h /= f;
        const double cap = 100.0 * s_->consts.sqrt_eps;
        if (std::fabs(S.h) > cap) S.h = std::copysign(cap, S.h);
        if (S.hmin / std::fabs(S.h) > 1.0) S.h *= S.hmin / std::fabs(S.h);
        D.phase = 1;
        *inln_ = 3;
        return At::Service;
    }

    At first_eval_back() {
        for (Integer i = 0; i < n(); ++i) {
            ydot_[i] = resid_[i];
            dmask_[i] = 1.0;
            ysave_[st::history_at(i, 1, neqmax_)] = S.h * ydot_[i];
        }
        if (*inln_ == -4) {
            *imon_ = -2;
            return request(kMonitor);
        }
        if (*inln_ == -2 || *inln_ == -3) {
            S.step_mode = *inln_ - 1;
            return At::AfterStep;
        }
        s_->corr.max_corr_iters = 3;
        s_->corr.corr_scale = 1.0;
        S.hu = S.h;
        if (D.h0 == 0.0) initial_step(&D.h0);
        if (tcrit_task()) bound_step(std::fabs(ahead(D.tcrit)), D.tcrit);
        S.h = D.h0;
        const double f = std::fabs(D.h0) * S.hmax_inv;
        if (f > 1.0) S.h = D.h0 / f;
        if (std::fabs(S.h) < S.hmin) S.h = S.hmin * sign_of(D.h0);
        if (tcrit_task()) {
            D.hit = less(S.elapsed + S.h, D.tcrit) * S.h >= 0.0;
            if (D.hit) {
                S.h = ahead(D.tcrit);
                D.near = 0;
            } else {
                D.near = less(S.elapsed + 2.0 * S.h, D.tcrit) * S.h >= 0.0;
                if (D.near) S.h = ahead(D.tcrit) / 2.0;
            }
        }
        D.h0 = 0.0;
        if (less(S.elapsed, tout_) * S.h < 0.0) return At::Tolsf;
        return At::Continuation;
    }

    // ------------------------------------------------ continuation tests
    void tcrit_approach() {
        if (D.hit || D.near) return;
        D.hit = less(S.elapsed + S.h, D.tcrit) * S.h >= 0.0;
        if (D.hit) {
            S.h = ahead(D.tcrit);
            S.step_mode = 3;
            return;
        }
        D.near = less(S.elapsed + 2.0 * S.h, D.tcrit) * S.h >= 0.0;
        if (D.near) {
            S.h = ahead(D.tcrit) / 2.0;
            S.step_mode = 3;
        }
    }

    At end_interpolated() {
        if (!interpolate_at_tout()) return fail(1);
        D.at_time_reached = 0;
        *t_ = tout_;
        final_outputs(0);
        return At::Done;
    }

    At end_at_step(double t) {
        D.at_time_reached = 1;
        *t_ = t;
        y_at_time_reached();
        final_outputs(0);
        return At::Done;
    }

    // tcrit as the caller has it now. The approach to the last one (a step
    // aimed at it, or halved towards it) does not hold for another: it is
    // planned again, so that no step passes a tcrit moved nearer.
    void new_tcrit() {
        const double tcrit = rw_[st::kTcrit];
        if (tcrit != D.tcrit) D.hit = D.near = 0;
        D.tcrit = tcrit;
    }

    At continuation() {
        // A call that continues from a return at the time reached (tasks 2,
        // 3 and 5) finds there the interpolant at *t, the double nearest
        // that time: far from t = 0 not the solution at the time reached,
        // from which the steps within a call take their weights. The first
        // step takes them from the history, so that the steps across calls
        // are those from t0 = 0 too (from t0 = 0 y is column 0 there). A
        // return at tout keeps its y, the interpolant at tout, as from t0 =
        // 0 where tout lies at the same distance: far from t = 0 tout can
        // be the double nearest the time reached too, which tells nothing.
        weights_from_history_ = D.at_time_reached != 0 && *t_ == S.tn;
        D.nslast = S.step_count;
        D.tcrit_reached = 0;
        const double past = less(S.elapsed, tout_) * S.h;
        switch (itask_) {
        case 1: return past >= 0.0 ? end_interpolated() : At::BeforeStep;
        case 2: return At::BeforeStep;
        case 3: {
            const double tp = S.elapsed - (1.0 + 100.0 * eps()) * S.hu;
            if (less(tp, tout_) * S.h > 0.0) return fail(1);
            return past >= 0.0 ? end_at_step(S.tn) : At::BeforeStep;
        }
        case 4:
            new_tcrit();
            if (!finite(D.tcrit) || !(less(S.elapsed, D.tcrit) * S.h <= 0.0) || !((D.tcrit - tout_) * S.h >= 0.0))
                return fail(1);
            if (past >= 0.0) return end_interpolated();
            tcrit_approach();
            return At::BeforeStep;
        default:
            new_tcrit();
            if (!finite(D.tcrit) || !(less(S.elapsed, D.tcrit) * S.h <= 0.0)) return fail(1);
            tcrit_approach();
            return At::BeforeStep;
        }
    }

    // A step size chosen before the caller lowered hmax (at a monitor
    // return, or in slot 5 between calls) is brought within it: the step
    // then rescales its history to the new size.
    void within_hmax() {
        if (D.hmax > 0.0 && std::fabs(S.h) > D.hmax && !at_bound(std::fabs(S.h), D.hmax)) {
            S.h = sign_of(S.h) * D.hmax;
            if (S.step_mode == 1) S.step_mode = 3;
        }
    }

    // ------------------------------------------------------- before a step
    At before_step() {
        within_hmax();
        if (rw_[st::kStepRequest] == 2.0) {
            const double r = rw_[8];
            if (r != 0.0 && std::fabs(S.h) != r) {
                if (tcrit_task()) {
                    if (D.hit && r < std::fabs(S.h)) {
                        D.hit = 0;
                        S.h = sign_of(S.h) * r;
                    } else {
                        const double dist = std::fabs(ahead(D.tcrit));
                        D.hit = D.near = 0;
                        D.hit = dist < r;
                        S.h = sign_of(S.h) * std::min(r, dist);
                    }
                } else {
                    S.h = sign_of(S.h) * r;
                }
                S.step_mode = 3;
            }
            rw_[st::kStepRequest] = 1.0;
        }
        if (rw_[st::kContinuation] == 1.0 && D.n != D.prev_neq) S.step_mode = 2;
        D.prev_neq = D.n;
        if (D.mxstep > 0 && S.step_count - D.nslast >= D.mxstep) {
            end_at_tcur(2);
            return At::Done;
        }
        if (!weights()) {
            end_at_tcur(6);
            return At::Done;
        }
        return At::Tolsf;
    }

    At tolsf_test() {
        D.tolsf = eps() * norm(y_);
        if (D.tolsf > 1.0) {
            D.tolsf *= 2.0;
            rw_[13] = D.tolsf;
            if (S.step_count > 0) {
                end_at_tcur(3);
                return At::Done;
            }
            return fail(14);
        }
        if (S.elapsed + S.h == S.elapsed) D.nhnil += 1;
        return At::StepCall;
    }

    At step_call() {
        if (rw_[st::kMethod] != 1.0) return fail(1);
        d02nmx(n(), y_, ysave_, neqmax_, ewt_, ydot_, resid_, acor_, inln_, &S.step_mode, &S.el0, &S.h, &S.tn,
               &S.hmin, &S.hmax_inv, dmask_, rw_, irevcm_, s_);
        if (*irevcm_ == kPause) return request(kPause);
        D.phase = 0;
        if (*inln_ > 0) {
            D.phase = 2;
            return At::Service;
        }
        D.imxer = largest_error(true);
        return At::AfterStep;
    }

    // ---------------------------------------------------- corrector services
    At service() {
        const Integer in = *inln_;
        if (in < 3 || in > 5) return At::Controller;
        D.task = in;
        if (in == 4) return At::Solve;
        std::fill(resid_, resid_ + n(), 0.0);
        if (in == 3) {
            *ires_ = 1;
            return request(kEvaluate);
        }
        for (Integer i = 0; i < n(); ++i) resid_[i] = -acor_[i];
        return eval_back(-1);
    }

    At controller() {
        d02nmv(n(), y_, ydot_, ysave_, neqmax_, resid_, acor_, ewt_, &D.task, inln_, &S.h, &S.el0, dmask_, s_);
        if (D.task == 0) return At::BackToPhase;
        std::fill(resid_, resid_ + n(), 0.0);
        if (D.task == 5) {
            for (Integer i = 0; i < n(); ++i) resid_[i] = -acor_[i];
            return eval_back(-1);
        }
        *ires_ = 1;
        return request(kEvaluate);
    }

    // An evaluation has come back into resid (code: the caller's ires, or
    // -1 for the Petzold right-hand side). The Petzold right-hand side is
    // -acor as it stands: it is a correction of y, not a residual of y', so
    // y' is not taken off.
    At eval_back(Integer code) {
        if (code != -1)
            for (Integer i = 0; i < n(); ++i) resid_[i] -= ydot_[i];
        D.nre += 1;
        if (code != 1 && code != -1) return At::IresHandling;
        switch (D.task) {
        case 2:
        case 5: return At::Solve;
        case 3: return At::BackToPhase;
        case 4:
        case 6:
        case 7: return At::Controller;
        default: return At::NewMatrix;
        }
    }

    At ires_handling() {
        *inln_ = -*ires_;
        if (*ires_ > 4 || *ires_ == 0 || *ires_ < -2) {
            *ires_ = 3;
            *inln_ = -3;
        }
        return At::BackToPhase;
    }

    At matrix_call(Integer code) {
        if (rw_[st::kLinearAlgebra] != 1.0) return fail(1);
        Integer rc = code;
        Integer &jcol = s_->matrix.jcol;
        d02nmu(n(), y_, ysave_, neqmax_, ewt_, acor_, resid_, ydot_, wkjac_, jacpvt_, &jcol, S.h, S.el0, &S.tn,
               &D.task, dmask_, rw_, &rc, inform_, s_);
        if (rc == kMatrix) return request(kMatrix);
        if (jcol == 0) return At::Solve;
        if (jcol == -1) {
            *inln_ = -1;
            return At::BackToPhase;
        }
        if (jcol == -2) {
            *inln_ = -5;
            return At::BackToPhase;
        }
        *ires_ = 1;
        return request(kColumn);
    }

    At column_back() {
        for (Integer i = 0; i < n(); ++i) acor_[i] -= ydot_[i];
        D.nre += 1;
        if (*ires_ == 1 || *ires_ == -1) return At::MatrixCall;
        return At::IresHandling;
    }

    At solve() {
        D.niter += 1;
        // A residual of y' becomes a Newton increment of y: a differential
        // row is multiplied by x, the harmonic mean of h el0 now and at the
        // matrix's formation (h el0 itself for a fresh matrix), an algebraic
        // row by 1. The factor is formed as it is, not as 1 + (x - 1): below
        // about 1e-16 that sum rounds to 1 or 0 and the increments to
        // nothing. The Petzold vector P^-1 (-acor) is measured against the
        // same weights as acor, so its right-hand side keeps its scale.
        if (D.task != 5) {
            const double hel0 = S.h * S.el0;
            const double x = 2.0 * hel0 / (1.0 + hel0 / D.hel0_matrix);
            for (Integer i = 0; i < n(); ++i) resid_[i] *= dmask_[i] * x + (1.0 - dmask_[i]);
        }
        if (rw_[st::kLinearAlgebra] != 1.0) return fail(1);
        Integer ier = 0;
        d02nmq(wkjac_, jacpvt_, resid_, n(), &ier, s_);
        if (ier != 0) *inln_ = -5;
        return *inln_ == 0 ? At::Controller : At::BackToPhase;
    }

    At back_to_phase() {
        D.task = 0;
        switch (D.phase) {
        case 1: return At::FirstEvalBack;
        case 2: return At::StepAgain;
        case 3: return request(kMonitor);
        default: return At::AfterStep;
        }
    }

    // --------------------------------------------------------- after a step
    At after_step() {
        if (*ires_ == 4) {
            *imon_ = -2;
            return request(kMonitor);
        }
        const Integer status = S.step_mode;
        D.last_status = status;
        if (status == -1 || status == -2) *imon_ = -1;
        switch (status) {
        case 0: return At::Service;
        case -1:
        case -2: return request(kMonitor);
        case -3: end_at_tcur(11); return At::Done;
        case -4:
        case -5: failed_step_end(status); return At::Done;
        case -6: return fail(1);
        case -7: return fail(10);
        default: return success();
        }
    }

    At success() {
        D.step_done = 1;
        if (tcrit_task() && D.hit) {
            // The step meant to land on tcrit is moved onto it (its end can
            // miss it by the rounding of the elapsed time) only when it was
            // taken at the size planned: one cut back by a bound on the step
            // ends short of tcrit, and the approach starts again from its
            // end.
            const double planned = st::span_less(at(D.tcrit), S.elapsed_saved);
            if (at_bound(std::fabs(S.h_planned), std::fabs(planned))) land_on_tcrit();
            else D.hit = D.near = 0;
        }
        S.step_count += 1;
        // A step at hmax is one whose size was chosen at the bound: the
        // size rescaled to the bound can miss it by a few roundings, and the
        // step t can take by the rounding of t, so the size chosen is
        // compared, within a few ulps.
        const double hp = std::fabs(S.h_planned);
        if (D.stop_allowed && (at_bound(hp, D.hmax) || (S.step_count <= 2 && at_bound(hp, S.first_step_bound))))
            D.maxh_steps += 1;
        *imon_ = 1;
        return request(kMonitor);
    }

    // ----------------------------------------------------- monitor returns
    At monitor_back() {
        Integer im = *imon_;
        if (im == 3) S.h = rw_[15];
        if (im == 3 || im == 4) {
            S.hmin = rw_[16];
            D.hmax = rw_[17];
        }
        if (im == 1 || im == 3 || im == 4) tcrit_logic(false);
        if (!(D.hmax >= 0.0)) return fail(1);
        S.hmax_inv = D.hmax == 0.0 ? 0.0 : 1.0 / D.hmax;
        if (neq_ != D.n) {
            if (neq_ < 1 || neq_ > neqmax_) return fail(1);
            D.n = neq_;
            s_->consts.sqrt_neq = std::sqrt(static_cast<double>(neq_));
        }
        if (im == 0) D.phase = 3;
        if (im == 2) {
            S.step_mode = -1;
            rw_[st::kContinuation] = 0.0;
            D.h0 = S.h;
        }
        if (im == 3 || im == 4) {
            S.step_mode = im - 1;
            within_hmax();
            if (D.last_status < 0) return At::StepCall;
        }
        if (im == -1 && D.last_status < 0) im = -3;
        switch (im) {
        case -3:
            D.retries += 1;
            if (D.retries >= 3) {
                failed_step_end(D.last_status);
                return At::Done;
            }
            std::fill(ydot_, ydot_ + n(), 0.0);
            S.h /= 10.0;
            D.h0 = S.h;
            S.step_mode = -1;
            return At::StartIntegration;
        case -2: end_at_tcur(12); return At::Done;
        case 0: return At::Service;
        case 1:
        case 3:
        case 4: return At::TaskTest;
        case 2:
            std::fill(ydot_, ydot_ + n(), 0.0);
            return At::StartIntegration;
        default: return fail(1);
        }
    }

    At task_test() {
        // The allowance is a few roundings of the elapsed time at tout, in
        // the direction of integration whatever the signs of tout and h:
        // far from t = 0 a few roundings of tout itself would be a part of
        // the range the steps resolve (at 1e12, 18 spacings of t are 2.2e-3)
        // and the end would be extrapolated over it.
        const double troundoff = -10.0 * eps() * std::fabs(at(tout_).hi) * std::fabs(S.h);
        const bool before = less(S.elapsed, tout_) * S.h < troundoff;
        switch (itask_) {
        case 1: return before ? At::BeforeStep : end_interpolated();
        case 2: return end_at_step(S.tn);
        case 3: return before ? At::BeforeStep : end_at_step(S.tn);
        case 4:
            if (!before) return end_interpolated();
            if (D.tcrit_reached) return end_at_step(D.tcrit);
            bound_step(std::min(std::fabs(ahead(D.tcrit)), std::fabs(ahead(tout_))), tout_);
            return At::BeforeStep;
        default: return end_at_step(D.tcrit_reached ? D.tcrit : S.tn);
        }
    }

    // Tasks 4 and 5 keep the steps within the distance left (at least a
    // rounding of the elapsed time at the point t aimed at): a bound beside
    // the caller's hmax, which stays as given, so that it still holds where
    // the distance left is the longer (it is restored at every monitor
    // return, before the distance is applied again).
    void bound_step(double distance, double t) {
        S.hmax_inv = std::max(1.0 / std::max(distance, rounding_at(t)), S.hmax_inv);
    }

    // The tcrit bookkeeping at a monitor return (after_pause false) or after
    // a request 10 (true); tasks 4 and 5 only.
    void tcrit_logic(bool after_pause) {
        if (!tcrit_task()) return;
        D.tcrit_reached = 0;
        for (;;) {
            if (!D.hit && !D.near) {
                tcrit_approach();
                return;
            }
            if (after_pause) {
                if (!S.step_begun) {
                    S.step_begun = 1;
                    return;
                }
                if (D.hit) D.hit = 0;
                else D.near = 0;
                continue;
            }
            if (D.hit) {
                D.hit = D.near = 0;
                D.tcrit_reached = 1;
                return;
            }
            if (std::fabs(S.h) >= std::fabs(S.hu)) {
                // The second half lands on tcrit: the distance left, which
                // differs from the first half where t rounds.
                D.near = 0;
                D.hit = 1;
                S.h = ahead(D.tcrit);
                S.step_mode = 3;
                return;
            }
            D.hit = D.near = 0;
        }
    }

    Integer neq_, neqmax_;
    double *t_;
    double tout_;
    double *y_, *ydot_, *rw_;
    const double *rtol_, *atol_;
    Integer itol_;
    Integer *inform_;
    double *ysave_;
    Integer ny2dim_;
    double *wkjac_;
    Integer nwkjac_;
    Integer *jacpvt_;
    Integer njcpvt_;
    Integer *imon_, *inln_, *ires_, *irevcm_;
    Integer itask_, itrace_;
    Integer *ifail_;
    Zor_StiffState *s_;
    Zor_StiffDriver &D;
    Zor_StiffStep &S;
    double *ewt_, *acor_, *resid_, *dmask_;
    bool weights_from_history_ = false;
};

}  // namespace

extern "C" ZOR_API void d02nmc(Integer neq, Integer neqmax, double *t, double tout, double y[], double ydot[],
                               double rwork[], const double rtol[], const double atol[], Integer itol,
                               Integer inform[], double ysave[], Integer ny2dim, double wkjac[], Integer nwkjac,
                               Integer jacpvt[], Integer njcpvt, Integer *imon, Integer *inln, Integer *ires,
                               Integer *irevcm, Integer itask, Integer itrace, Integer *ifail,
                               Zor_StiffState *state) {
    Driver(neq, neqmax, t, tout, y, ydot, rwork, rtol, atol, itol, inform, ysave, ny2dim, wkjac, nwkjac, jacpvt,
           njcpvt, imon, inln, ires, irevcm, itask, itrace, ifail, state)
        .run();
}

extern "C" ZOR_API void d02nnn(const double * /*v*/, Integer /*n*/, Integer /*event*/,
                               const Zor_StiffState * /*state*/) {}

extern "C" ZOR_API void d02nnm(Integer /*event*/) {}
