// The event search of the Adams integrator over the stretch a step has
// newly covered: the sign test at the right end, the location of the
// earliest crossing with the zero finder, the classification of the root
// (which functions cross there, and whether the located one really
// changes sign), and, on the call after a stop, stepping just past the
// root so that it is not reported twice.
//
// The search evaluates nothing itself. Whenever it needs a value it
// returns request 10 or 11 and stores in resume_word what the value is for;
// the labels below are the places a call can continue from. "Before" and
// "beyond" are meant in the direction of integration throughout.
#include <cmath>
#include <cstddef>
#include <utility>

#include "ode/adams_interpolation.h"
#include "ode/elapsed_time.h"
#include "zorvane/d02.h"

namespace {

// +1 for x > 0, -1 otherwise (zero counts as negative).
Integer sgn(double x) { return x > 0.0 ? 1 : -1; }

// What the next request-11 answer is for.
enum Word : Integer {
    kPastRoot = 1,     // g_i just beyond the root of the last stop
    kRightEnd = 2,     // g_i at the right end
    kCheckAll = 11,    // g_i at the zero finder's point, every function being checked
    kLocatedOnly = 12, // the located function at the zero finder's point
    kAtRoot = 13,      // g_i at a located root, for the other functions
    kCrossing = 14,    // g_i at a probe just beyond or just before a located root
    kProbeSize = 3,    // careful search: g_i at a trial point sizing its probe step
    kProbe = 4,        // careful search: g_i at a probe point inside the step
    kVertex = 5,       // extremum analysis: g_i at the vertex of a parabola without real roots
    kCandidate = 6,    // extremum analysis: g_i at a candidate abscissa
    kForward = 7,      // extremum analysis: g_i at a probe of the stepping forward
    kHalving = 8,      // extremum analysis: g_i at a probe of a halving pair
    kMidpoint = 9,     // extremum analysis: g_i at the midpoint probe before the right end joins the samples
    kCandLeft = 10     // careful search: a candidate's function at the near end of its interval
};

enum class Label {
    Main,
    RightStart,
    RightLoop,
    RightDone,
    Close,
    Locate,
    CheckStart,
    CheckLoop,
    CheckDone,
    CallFinder,
    Classify,
    ClassifyLoop,
    CrossStart,
    CrossProbe,
    CrossLoop,
    CrossEnd,
    Repeat,
    ReturnAtRoot,
    PastStart,
    PastLoop,
    PastPoint,
    PastDone,
    ProbeStart,
    ProbeSize,
    ProbeSweep,
    AnStart,
    AnNext,
    AnPass,
    CandStart,
    CarefulDone,
    Finished
};

class EventSearch {
public:
    EventSearch(Integer *request, double *treq, Integer *kreq, Integer neqf, double *t, double y[], double yp[],
                double tout, double tcurr, const double y_curr[], const double y_prev[], const double phi[],
                Zor_AdamsInterpFn interp, Integer neqg, double g_left[], double g_right[], double g_latest[],
                double t_left[], double t_zero[], double zero_gap[], double samples[], double cand_ends[],
                Integer probe_flag[], Integer sample_next[], Integer cand_event[], Integer event_kind[],
                Integer *search_status, Integer *event_index, Integer *event_type, const Zor_AdamsStep *step,
                Zor_AdamsDriverState *driver, Zor_EventSearch *search)
        : request_(request), treq_(treq), kreq_(kreq), neqf_(neqf), t_(t), y_(y), yp_(yp), tout_(tout),
          tcurr_(tcurr), y_curr_(y_curr), y_prev_(y_prev), phi_(phi), interp_(interp),
          m_(static_cast<std::size_t>(neqg)), g_left_(g_left), g_right_(g_right), g_latest_(g_latest),
          t_left_(t_left), t_zero_(t_zero), zero_gap_(zero_gap), samples_(samples), cand_ends_(cand_ends),
          probe_flag_(probe_flag), sample_next_(sample_next), cand_event_(cand_event), kind_(event_kind),
          status_(search_status), index_(event_index), type_(event_type), step_(step), d_(*driver), s_(*search),
          careful_(driver->careful_roots != 0 && zero_gap != nullptr && probe_flag != nullptr && samples != nullptr &&
                   sample_next != nullptr && cand_ends != nullptr && cand_event != nullptr) {}

    void run(double gval);
    // The extremum analysis alone: request 0 starts it, 11 continues it; it
    // returns request 0 once every function has been analysed.
    void run_analysis(double gval);

private:
    // a lies before b in the direction of integration.
    bool before(double a, double b) const { return (a - b) * d_.direction < 0.0; }

    void interpolate(double x) {
        interp_(x, y_, yp_, neqf_, tcurr_, y_curr_, y_prev_, phi_, step_);
        s_.y_at = x;
    }

    // The zero finder's abscissae. In an integration started away from t =
    // 0 it runs in the step's elapsed times, where the points of a step are
    // as finely spaced as from t = 0: g is taken at the double nearest each
    // point, with y the interpolant at the point itself, and the root
    // returned is the double nearest the zero of the step's interpolant.
    // From t = 0 (or with a state a caller built) the abscissae are the
    // times themselves.
    double zero_coordinate(double t) const { return s_.zero_elapsed != 0 ? t - s_.zero_origin : t; }
    double zero_time(double z) const { return s_.zero_elapsed != 0 ? zor::ode::time_at(s_.zero_origin, z) : z; }
    void zero_interpolate(double z) {
        if (s_.zero_elapsed == 0) {
            interpolate(z);
            return;
        }
        zor::ode::adams_interpolate_elapsed(z, y_, yp_, neqf_, y_curr_, y_prev_, phi_, step_);
        s_.y_at = std::nan("");  // at no double
    }

    // Asks for g_(i+1) at x (y and yp must be there already).
    Label ask(Word word, std::size_t i, double x) {
        s_.resume_word = word;
        s_.index = static_cast<Integer>(i);
        *request_ = 11;
        *treq_ = x;
        *kreq_ = static_cast<Integer>(i + 1);
        return Label::Finished;
    }

    // The search of this step is over.
    Label finish() {
        s_.resume_word = 0;
        *request_ = 0;
        return Label::Finished;
    }

    Label resume(double g);
    Label main_loop();
    Label right_loop();
    void right_test(std::size_t i);
    Label right_done();
    Label close();
    Label locate();
    Label check_loop();
    void check_answer(double g);
    Label check_done();
    Label call_finder();
    Label located_only_answer(double g);
    Label classify();
    Label classify_loop();
    void classify_answer(double g);
    Label cross_start();
    Label cross_probe();
    Label cross_loop();
    Label cross_answer(double g);
    Label cross_end();
    Label repeat();
    Label return_at_root();
    Label past_loop();
    Label past_point();
    Label past_answer(double g);
    Label past_done();

    // The careful search: the sample history of each function, the probing
    // of the step and the upkeep of the distances between zeros.
    double &sample_t(std::size_t i, int slot) { return samples_[3 * i + static_cast<std::size_t>(slot - 1)]; }
    double &sample_g(std::size_t i, int slot) {
        return samples_[3 * m_ + 3 * i + static_cast<std::size_t>(slot - 1)];
    }
    double sample_t_const(std::size_t i, int slot) const {
        return samples_[3 * i + static_cast<std::size_t>(slot - 1)];
    }
    // Whether function i takes part in the probing of this step.
    bool probed(std::size_t i) const { return probe_flag_[i] >= 0 && before(t_left_[i], s_.probe_right); }
    void careful_samples(std::size_t i);
    void careful_zero_gap_at_close(std::size_t i);
    void careful_zero_gap_at_root(std::size_t i);
    Label probe_start();
    Label probe_size();
    Label probe_try(std::size_t i);
    Label probe_size_answer(double g);
    void set_probe_step(std::size_t i, double d);
    Label probe_sweep();
    Label probe_answer(double g);
    Label careful_done() { return d_.root_now != 0 ? Label::Locate : Label::Close; }

    // The extremum analysis (see the section below).
    Label an_start();
    Label an_next();
    Label an_leave() {
        ++s_.index;
        return Label::AnNext;
    }
    Label an_pass();
    void an_order(std::size_t i, bool trend);
    bool an_parabola(std::size_t i);
    Integer an_choose_case(std::size_t i) const;
    int an_raw_candidates(std::size_t i, double raw[3]) const;
    double an_secant(std::size_t i, Integer p, Integer q) const;
    Label an_filter(std::size_t i, const double raw[3], int nraw);
    Label an_eval();
    Label an_answer(double g);
    Label an_vertex_answer(std::size_t i, double g);
    Label an_after();
    bool an_approach(std::size_t i);
    Label an_forward(bool uncapped);
    Label an_forward_probe();
    Label an_pair_try();
    bool an_place_pair(std::size_t i);
    Label an_pair_probe();
    Label an_flow();
    Label an_midpoint(bool probe);
    Label an_right_end();
    Label an_root(std::size_t i, double x, double g);
    Label an_ask(Word word, double x);
    void an_store_next(std::size_t i, double x, double g);
    void an_store_replace(std::size_t i, double x, double g);
    bool an_stop_function(std::size_t i) const {
        const Integer k = static_cast<Integer>(i + 1);
        return k == *index_ || k == d_.prev_event_index;
    }
    bool an_inside(double x) const { return before(s_.an_t, x) && before(x, s_.right); }
    double &cand_left(std::size_t k) { return cand_ends_[k]; }
    double &cand_right(std::size_t k) { return cand_ends_[m_ + k]; }

    // The candidate intervals.
    Label cand_start();
    Label cand_try();
    Label cand_left_answer(double g);
    Label cand_no_root();

    Integer *request_;
    double *treq_;
    Integer *kreq_;
    Integer neqf_;
    double *t_;
    double *y_;
    double *yp_;
    double tout_;
    double tcurr_;
    const double *y_curr_;
    const double *y_prev_;
    const double *phi_;
    Zor_AdamsInterpFn interp_;
    std::size_t m_;
    double *g_left_;
    double *g_right_;
    double *g_latest_;
    double *t_left_;
    double *t_zero_;
    double *zero_gap_;
    double *samples_;
    double *cand_ends_;
    Integer *probe_flag_;
    Integer *sample_next_;
    Integer *cand_event_;
    Integer *kind_;
    Integer *status_;
    Integer *index_;
    Integer *type_;
    const Zor_AdamsStep *step_;
    Zor_AdamsDriverState &d_;
    Zor_EventSearch &s_;
    bool careful_;
    bool analysis_only_ = false;
};

void EventSearch::run(double gval) {
    Label at;
    if (*request_ == 10) {
        // Every g at t is in g_left: the bookkeeping starts afresh there.
        Integer *probe = careful_ ? probe_flag_ : nullptr;
        double *gap = careful_ ? zero_gap_ : nullptr;
        d02qfw(static_cast<Integer>(m_), index_, type_, t_left_, g_left_, t_zero_, gap, g_latest_, probe, kind_, *t_,
               &d_);
        at = Label::Main;
    } else if (*request_ == 11) {
        at = resume(gval);
    } else {
        // A new pass: y and yp may have been changed since the last one.
        s_.resume_word = 0;
        s_.y_at = std::nan("");
        at = Label::Main;
        if (d_.restarted != 0) {
            // After a re-start the events are set up again just beyond t,
            // once the integration has passed that point.
            const double t1 = *t_ + d_.direction * std::fabs(*t_ * d_.u_7_8);
            if (!before(t1, tcurr_)) {
                finish();
                return;
            }
            *t_ = t1;
            d_.restarted = 0;
            interpolate(t1);
            *request_ = 10;
            *treq_ = t1;
            return;
        }
    }
    while (at != Label::Finished) {
        switch (at) {
            case Label::Main: at = main_loop(); break;
            case Label::RightStart:
                s_.right_known = d_.tinterp == s_.right ? 1 : 0;
                if (s_.right_known == 0) interpolate(s_.right);
                s_.index = 0;
                at = Label::RightLoop;
                break;
            case Label::RightLoop: at = right_loop(); break;
            case Label::RightDone: at = right_done(); break;
            case Label::Close: at = close(); break;
            case Label::Locate: at = locate(); break;
            case Label::CheckStart:
                d_.root_stop = 0;
                s_.best = 0;
                s_.bestdist = 0.0;
                s_.index = 0;
                at = Label::CheckLoop;
                break;
            case Label::CheckLoop: at = check_loop(); break;
            case Label::CheckDone: at = check_done(); break;
            case Label::CallFinder: at = call_finder(); break;
            case Label::Classify: at = classify(); break;
            case Label::ClassifyLoop: at = classify_loop(); break;
            case Label::CrossStart: at = cross_start(); break;
            case Label::CrossProbe: at = cross_probe(); break;
            case Label::CrossLoop: at = cross_loop(); break;
            case Label::CrossEnd: at = cross_end(); break;
            case Label::Repeat: at = repeat(); break;
            case Label::ReturnAtRoot: at = return_at_root(); break;
            case Label::PastStart:
                d_.probe_pending = 1;
                s_.stop_index = *index_;
                d_.tchecked = s_.right;
                s_.index = 0;
                at = Label::PastLoop;
                break;
            case Label::PastLoop: at = past_loop(); break;
            case Label::PastPoint: at = past_point(); break;
            case Label::PastDone: at = past_done(); break;
            case Label::ProbeStart: at = probe_start(); break;
            case Label::ProbeSize: at = probe_size(); break;
            case Label::ProbeSweep: at = probe_sweep(); break;
            case Label::AnStart: at = an_start(); break;
            case Label::AnNext: at = an_next(); break;
            case Label::AnPass: at = an_pass(); break;
            case Label::CandStart: at = cand_start(); break;
            case Label::CarefulDone: at = careful_done(); break;
            case Label::Finished: break;
        }
    }
}

Label EventSearch::resume(double g) {
    switch (s_.resume_word) {
        case kPastRoot: return past_answer(g);
        case kRightEnd:
            g_right_[s_.index] = g;
            right_test(static_cast<std::size_t>(s_.index));
            ++s_.index;
            return Label::RightLoop;
        case kCheckAll:
            check_answer(g);
            ++s_.index;
            return Label::CheckLoop;
        case kLocatedOnly: return located_only_answer(g);
        case kAtRoot:
            classify_answer(g);
            ++s_.index;
            return Label::ClassifyLoop;
        case kCrossing: return cross_answer(g);
        case kProbeSize: return careful_ ? probe_size_answer(g) : Label::Main;
        case kProbe: return careful_ ? probe_answer(g) : Label::Main;
        case kVertex:
        case kCandidate:
        case kForward:
        case kHalving:
        case kMidpoint: return careful_ ? an_answer(g) : Label::Main;
        case kCandLeft: return careful_ ? cand_left_answer(g) : Label::Main;
        default:
            // An answer nobody asked for: start the search of the step over.
            return Label::Main;
    }
}

Label EventSearch::main_loop() {
    *status_ = 0;
    s_.right = before(tout_, tcurr_) ? tout_ : tcurr_;
    d_.root_now = 0;
    s_.ncand = 0;
    s_.cand_active = 0;
    if (!before(d_.tchecked, s_.right)) return finish();
    return d_.root_stop != 0 ? Label::PastStart : Label::RightStart;
}

// The sign test at the right end, function by function.
Label EventSearch::right_loop() {
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        kind_[i] = 0;
        if (before(t_left_[i], s_.right)) {
            if (s_.right_known == 0) return ask(kRightEnd, i, s_.right);
            right_test(i);
        } else {
            careful_samples(i);
        }
        ++s_.index;
    }
    return Label::RightDone;
}

void EventSearch::right_test(std::size_t i) {
    const double gr = g_right_[i];
    if (std::fabs(gr) > d_.small && sgn(gr) != sgn(g_left_[i])) {
        kind_[i] = sgn(gr);
        d_.root_now = 1;
    }
    if (std::fabs(gr) <= d_.small) d_.root_now = 1;
    if (before(t_left_[i], *t_) && (!careful_ || probe_flag_[i] != 0)) {
        // Everything up to t has been looked at already (just past a root).
        d_.tchecked = *t_;
        t_left_[i] = *t_;
    }
    careful_samples(i);
}

Label EventSearch::right_done() {
    d_.tinterp = s_.right;
    const double gap = std::fabs(d_.tchecked - s_.right);
    const double negligible = 0.1 * d_.u_1_2 * std::fmax(std::fabs(d_.tchecked), std::fabs(s_.right));
    s_.examined_right = s_.right;
    if (careful_ && !(gap < negligible)) return d_.probe_pending != 0 ? Label::ProbeStart : Label::AnStart;
    return Label::CarefulDone;
}

// No root up to the right end: every function is examined up to there.
Label EventSearch::close() {
    for (std::size_t i = 0; i < m_; ++i) {
        if (before(t_left_[i], s_.right)) {
            g_left_[i] = g_right_[i];
            t_left_[i] = s_.right;
        }
        careful_zero_gap_at_close(i);
    }
    d_.tchecked = s_.right;
    d_.prev_event_index = *index_;
    d_.prev_event_type = *type_;
    *index_ = 0;
    return finish();
}

Label EventSearch::locate() {
    // A candidate interval of the careful search stands in for [tchecked, tR].
    const bool cand = s_.cand_active != 0;
    const std::size_t ck = static_cast<std::size_t>(s_.cand_k);
    const double t_left = cand ? cand_left(ck) : d_.tchecked, t_right = cand ? cand_right(ck) : s_.right;
    s_.zero_elapsed = interp_ == d02qfs && zor::ode::adams_elapsed_step(step_, tcurr_) ? 1 : 0;
    s_.zero_origin = step_->x_origin;
    const double left = zero_coordinate(t_left), right = zero_coordinate(t_right);
    s_.left = left;
    s_.re = d_.fouru;
    if (left == 0.0 || right == 0.0) {
        s_.ae = d_.u_1_2 * d_.u * std::fmax(std::fabs(left), std::fabs(right));
    } else if ((left < 0.0) != (right < 0.0)) {
        s_.ae = d_.u_1_2 * d_.u * std::fmin(std::fabs(left), std::fabs(right));
    } else {
        s_.ae = 0.0;
    }
    s_.zero.stall_tol = d_.u_3_4;
    s_.zero.kount = 0;
    interpolate(t_right);
    *t_ = t_right;
    s_.zc = right;
    s_.width = right - left;
    d_.prev_event_index = *index_;
    d_.prev_event_type = *type_;
    *index_ = 0;
    s_.locating = 0;
    s_.finder_called = 0;
    return Label::CheckStart;
}

// Every function not examined beyond t is asked for its value at t.
Label EventSearch::check_loop() {
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        if (!before(*t_, t_left_[i])) {
            if (kind_[i] == 2) kind_[i] = 0;
            return ask(kCheckAll, i, *t_);
        }
        ++s_.index;
    }
    return Label::CheckDone;
}

void EventSearch::check_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    g_latest_[i] = g;
    if (std::fabs(g) > d_.small && sgn(g) != sgn(g_left_[i])) {
        kind_[i] = sgn(g);
        // Distance from t back to the secant zero: the earliest crossing wins.
        const double dist = std::fabs((*t_ - t_left_[i]) * g / (g - g_left_[i]));
        if (s_.best == 0 || dist > s_.bestdist) {
            s_.best = static_cast<Integer>(i + 1);
            s_.bestdist = dist;
        }
    }
    if (std::fabs(g) <= d_.small) {
        d_.root_stop = 1;
        *index_ = static_cast<Integer>(i + 1);
        if (kind_[i] == 0) kind_[i] = 2;
    }
}

Label EventSearch::check_done() {
    const bool cand_first = s_.cand_active == 1 && s_.locating == 0;
    if (s_.best == 0 && cand_first && d_.root_stop == 0) {
        // First check of a candidate interval: the search without a bracket
        // starts for the candidate's function from the interval's near end.
        const Integer f = cand_event_[s_.cand_k];
        s_.cand_active = 2;
        s_.locating = f;
        s_.cand_gright = g_latest_[f - 1];
        *status_ = 0;
        *index_ = f;
        s_.fc = g_latest_[f - 1];
        return Label::CallFinder;
    }
    if (s_.best != 0) s_.cand_active = 0;  // a crossing first: the candidate is given up
    if (s_.best == 0) {
        // No crossing up to t: every left end moves there. A search without
        // a bracket jumps to and fro, so inside a candidate interval the
        // left ends stay where they are (every function is then checked at
        // each point) until a root is found.
        for (std::size_t i = 0; i < m_; ++i) {
            if (before(t_left_[i], *t_) && (s_.cand_active == 0 || d_.root_stop != 0)) {
                t_left_[i] = *t_;
                g_left_[i] = g_latest_[i];
            }
        }
        if (d_.root_stop != 0) {
            // A function is exactly zero at t: that is the root.
            d_.root_now = 1;
            d_.troot = *t_;
            const Integer k = kind_[*index_ - 1];
            *type_ = (k == 1 || k == -1) ? 1 : 2;
            s_.all_checked = 1;
            return Label::Classify;
        }
        if (s_.locating == 0) return Label::Close;  // nothing left to locate
        *index_ = s_.locating;
        s_.fc = g_latest_[s_.locating - 1];
        return Label::CallFinder;
    }
    if (s_.best != s_.locating) {
        // A crossing lies earlier than the one being located: locate that one.
        s_.locating = s_.best;
        s_.zb = t_left_[s_.best - 1];
        s_.zfb = g_left_[s_.best - 1];
        *status_ = 0;
    }
    *index_ = s_.locating;
    s_.fc = g_latest_[s_.locating - 1];
    return Label::CallFinder;
}

Label EventSearch::call_finder() {
    // A new search starts from its far end b, given as a time.
    if (*status_ >= 0) s_.zb = zero_coordinate(s_.zb);
    // What the finder holds before this call decides the expected sign
    // beyond the root; on a first call that is where the search starts.
    s_.snap_b = s_.zb;
    s_.snap_fb = s_.zfb;
    if (*status_ >= 0) {
        s_.snap_a = s_.zc;
        s_.snap_fa = s_.fc;
    } else {
        s_.snap_a = s_.zero.a;
        s_.snap_fa = s_.zero.fa;
    }
    double c = s_.zc;
    d02qft(&s_.zb, &s_.zfb, &c, &s_.fc, s_.re, s_.ae, status_, &s_.zero);
    s_.finder_called = 1;
    s_.zc = c;
    *t_ = zero_time(c);
    const std::size_t k = static_cast<std::size_t>(s_.locating - 1);
    switch (*status_) {
        case -1: {
            zero_interpolate(c);
            const double f = careful_ ? 0.1 : d_.u_1_2;
            if (std::fabs(s_.zb - s_.zero.a) <= std::fabs(s_.width) * f) return ask(kLocatedOnly, k, *t_);
            return Label::CheckStart;
        }
        case 1:
        case 2:
        case 3:
            d_.root_now = 1;
            d_.root_stop = 1;
            d_.troot = *t_;
            g_left_[k] = s_.fc;
            g_latest_[k] = s_.fc;
            s_.groot = s_.fc;
            *index_ = s_.locating;
            *type_ = 1;
            if (*status_ == 3) *type_ = 2;
            // A value exactly zero ends a search as a "sign change" too (zero
            // counts as negative); when the function was never seen to
            // change sign, as in a candidate interval, it is a zero without one.
            if ((*status_ == 1 || *status_ == 2) && kind_[k] != 1 && kind_[k] != -1) *type_ = 2;
            s_.all_checked = 0;
            return Label::Classify;
        case 4: return s_.cand_active != 0 ? cand_no_root() : Label::Close;
        default:
            // 5, a singular point, ends the integration; 6 ends this search
            // without advancing, so that the next one covers the stretch again.
            d_.root_stop = 0;
            interpolate(*t_);
            d_.root_now = 0;
            return finish();
    }
}

Label EventSearch::located_only_answer(double g) {
    const std::size_t k = static_cast<std::size_t>(s_.locating - 1);
    if (std::fabs(g) > d_.small && sgn(g) != sgn(g_left_[k])) kind_[k] = sgn(g);
    if (std::fabs(g) <= d_.small && kind_[k] != 1 && kind_[k] != -1) kind_[k] = 2;
    g_latest_[k] = g;
    s_.fc = g;
    return Label::CallFinder;
}

Label EventSearch::classify() {
    const std::size_t k = static_cast<std::size_t>(*index_ - 1);
    if (*type_ == 1 && s_.zero.kount > 25) *type_ = 3;
    if (*type_ == 2) kind_[k] = 2;
    if (s_.all_checked != 0) return Label::CrossStart;
    s_.index = 0;
    return Label::ClassifyLoop;
}

// The other functions at the root: zero there, or crossing there too.
Label EventSearch::classify_loop() {
    const std::size_t k = static_cast<std::size_t>(*index_ - 1);
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        if (before(t_left_[i], *t_)) {
            t_left_[i] = *t_;
            if (i != k) {
                if (s_.y_at != *t_) interpolate(*t_);
                return ask(kAtRoot, i, *t_);
            }
        }
        ++s_.index;
    }
    return Label::CrossStart;
}

void EventSearch::classify_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    if (kind_[i] == 2) kind_[i] = 0;
    if (std::fabs(g) <= d_.small) {
        if (kind_[i] != 1 && kind_[i] != -1) kind_[i] = 2;
    } else if (sgn(g) != sgn(g_left_[i])) {
        kind_[i] = 3 * sgn(g);  // to be confirmed by the crossing check
    }
    g_left_[i] = g;
    g_latest_[i] = g;
}

// The crossing check: probes just beyond and just before the root confirm
// the crossings of the other functions and that the located one changes
// sign there.
Label EventSearch::cross_start() {
    bool any = false;
    for (std::size_t i = 0; i < m_; ++i) {
        if (kind_[i] != 0 && kind_[i] != 2) any = true;
    }
    if (!any) return Label::Repeat;
    // The located function is tested only when its zero finder ran in this
    // search; a root found at a checked point has nothing to compare with.
    s_.test_located = s_.finder_called;
    if (s_.test_located != 0) {
        const bool b_beyond = before(s_.zc, s_.snap_b);
        s_.expected = b_beyond ? sgn(s_.snap_fb) : sgn(s_.snap_fa);
    }
    s_.probe = 1;
    return Label::CrossProbe;
}

Label EventSearch::cross_probe() {
    while (s_.probe <= 2 && *type_ != 4) {
        const double side = s_.probe == 1 ? d_.direction : -d_.direction;
        const double tp = *t_ + side * d_.u_7_8 * std::fabs(*t_);
        if (tp != *t_ && before(d_.tchecked, tp) && before(tp, tcurr_)) {
            s_.tp = tp;
            interpolate(tp);
            for (std::size_t j = 0; j < m_; ++j) {
                if (kind_[j] == 3 || kind_[j] == -3) kind_[j] /= 3;
            }
            s_.index = 0;
            return Label::CrossLoop;
        }
        ++s_.probe;
    }
    return Label::CrossEnd;
}

Label EventSearch::cross_loop() {
    const std::size_t k = static_cast<std::size_t>(*index_ - 1);
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t j = static_cast<std::size_t>(s_.index);
        if (kind_[j] == 1 || kind_[j] == -1) {
            if (j == k) {
                if (s_.test_located != 0) return ask(kCrossing, j, s_.tp);
            } else if (s_.probe == 1) {
                if (before(t_left_[j], s_.tp)) {
                    if (std::fabs(g_left_[j]) > d_.small) return ask(kCrossing, j, s_.tp);
                } else {
                    kind_[j] = 0;
                }
            }
        }
        ++s_.index;
    }
    ++s_.probe;
    return Label::CrossProbe;
}

Label EventSearch::cross_answer(double g) {
    const std::size_t k = static_cast<std::size_t>(*index_ - 1);
    const std::size_t j = static_cast<std::size_t>(s_.index);
    if (s_.probe == 1) {
        g_latest_[j] = g;
        t_left_[j] = s_.tp;
    }
    if (j == k) {
        const Integer expect = s_.probe == 1 ? s_.expected : -s_.expected;
        if (std::fabs(g) <= d_.small || sgn(g) != expect ||
            (s_.probe == 1 && std::fabs(g) <= (1.0 + d_.fouru) * std::fabs(s_.groot))) {
            *type_ = 4;
            return Label::CrossEnd;
        }
    } else if (std::fabs(g) > d_.small && sgn(g) == sgn(g_left_[j])) {
        kind_[j] = 0;  // its crossing is not confirmed
    }
    ++s_.index;
    return Label::CrossLoop;
}

Label EventSearch::cross_end() {
    // A crossing no probe could confirm is reported as found.
    for (std::size_t j = 0; j < m_; ++j) {
        if (kind_[j] == 3 || kind_[j] == -3) kind_[j] /= 3;
    }
    return Label::Repeat;
}

Label EventSearch::repeat() {
    const std::size_t k = static_cast<std::size_t>(*index_ - 1);
    if (*type_ == 4 && std::fabs(*t_ - t_zero_[k]) <= d_.u_3_4 * std::fabs(*t_)) {
        // The function's last zero again: step past it and search on.
        return Label::Main;
    }
    return Label::ReturnAtRoot;
}

Label EventSearch::return_at_root() {
    interpolate(*t_);
    for (std::size_t i = 0; i < m_; ++i) {
        if (kind_[i] != 0) {
            careful_zero_gap_at_root(i);
            t_zero_[i] = *t_;
        } else {
            careful_zero_gap_at_close(i);
        }
    }
    return finish();
}

// Stepping past the root of the last stop: every function with an event
// there is evaluated just beyond it.
Label EventSearch::past_loop() {
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        const bool stopper = static_cast<Integer>(i + 1) == s_.stop_index;
        if (kind_[i] != 0) {
            if (careful_) probe_flag_[i] = 0;
            double z = t_left_[i];
            bool evaluate = true;
            if (kind_[i] != 2) {
                if (stopper && *type_ != 1) {
                    z = d_.troot;
                } else {
                    g_left_[i] = g_latest_[i];
                    if (std::fabs(g_left_[i]) > d_.small) evaluate = false;
                }
            }
            kind_[i] = 0;
            if (evaluate) {
                s_.base = z;
                s_.factor = (stopper && *type_ > 1) ? d_.u_1_2 : d_.u_7_8;
                return Label::PastPoint;
            }
        }
        ++s_.index;
    }
    return Label::PastDone;
}

Label EventSearch::past_point() {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    const double z = s_.base, f = s_.factor;
    double p;
    if (std::fabs(z) <= d_.small) {
        p = d_.direction * d_.fouru;
        if (!before(p, s_.right)) p = z + d_.direction * std::fabs(s_.right * f);
    } else {
        p = z + d_.direction * std::fabs(z * f);
    }
    if (before(tcurr_, p)) p = tcurr_;
    t_left_[i] = p;
    s_.tp = p;
    if (s_.y_at != p) interpolate(p);
    *t_ = p;
    return ask(kPastRoot, i, p);
}

Label EventSearch::past_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    g_left_[i] = g;
    g_latest_[i] = g;
    if (std::fabs(g) <= d_.small) {
        if (s_.factor == d_.u_7_8) {
            s_.factor = d_.u_1_2;  // still zero: once more, farther out
            return Label::PastPoint;
        }
        if (!before(s_.right, s_.tp)) {
            // Zero beyond the larger offset too: a root of kind 2 there.
            d_.root_now = 1;
            s_.right = s_.tp;
            *index_ = static_cast<Integer>(i + 1);
            kind_[i] = 2;
        }
    }
    ++s_.index;
    return Label::PastLoop;
}

Label EventSearch::past_done() {
    for (std::size_t i = 0; i < m_; ++i) {
        if (std::fabs(t_left_[i] - *t_) < std::fabs(d_.tchecked - *t_)) d_.tchecked = t_left_[i];
    }
    d_.root_stop = 0;
    if (before(s_.right, d_.tchecked)) return finish();
    if (d_.root_now == 0 || d_.tchecked != s_.right) return Label::RightStart;
    // The stop repeats at the right end.
    d_.root_stop = 1;
    *type_ = 4;
    *t_ = s_.right;
    d_.troot = *t_;
    d_.prev_event_index = s_.stop_index;
    return Label::Repeat;
}


// ---- The careful search ---------------------------------------------------

// The sample history of function i at the examination of the right end: the
// left point joins the samples; once the probes are in, a history whose
// spacing no longer tells anything about an extremum starts again from the
// left point, and the step is probed anew.
void EventSearch::careful_samples(std::size_t i) {
    if (!careful_) return;
    const double tl = t_left_[i];
    const bool stopper = static_cast<Integer>(i + 1) == *index_;
    bool store = true;
    int slot = 1;
    if (probe_flag_[i] == -1) {
        double far = -1.0;
        for (int k = 1; k <= 3; ++k) {
            const double dk = std::fabs(sample_t(i, k) - tl);
            if (dk > far) {
                far = dk;
                slot = k;
            }
            if (dk <= d_.small) store = false;
        }
    }
    for (;;) {
        if (store) {
            sample_t(i, slot) = tl;
            sample_g(i, slot) = g_left_[i];
            slot = stopper ? 1 : slot % 3 + 1;
            sample_next_[i] = slot;
        }
        if (probe_flag_[i] >= 0) return;
        // Spacing of the three samples.
        static const int pair[3][2] = {{1, 2}, {1, 3}, {2, 3}};
        double dmax = 0.0, dmin = 0.0;
        int close = 0;
        for (int p = 0; p < 3; ++p) {
            const double dp = std::fabs(sample_t(i, pair[p][0]) - sample_t(i, pair[p][1]));
            if (p == 0 || dp > dmax) dmax = dp;
            if (p == 0 || dp < dmin) {
                dmin = dp;
                close = p;
            }
        }
        const bool prev_stop = static_cast<Integer>(i + 1) == d_.prev_event_index;
        const double frac = (prev_stop && d_.prev_event_type > 1) ? 0.2 : 0.1;
        const double t = *t_;
        const bool near_t = std::fabs(sample_t(i, pair[close][0]) - t) <= 0.25 * dmax &&
                            std::fabs(sample_t(i, pair[close][1]) - t) <= 0.25 * dmax;
        if (dmin >= std::fmin(0.05 * std::fabs(t - s_.right), 1e-4 * std::fabs(t)) && (frac * dmax < dmin || near_t))
            return;
        // The history starts again from the left point alone.
        d_.probe_pending = 1;
        probe_flag_[i] = 1;
        slot = 1;
        store = true;
    }
}

// Distances between zeros, kept up at every return of the search: a
// function that has moved well away from its last zero forgets it.
void EventSearch::careful_zero_gap_at_close(std::size_t i) {
    if (!careful_) return;
    const double gap = zero_gap_[i];
    if (std::fabs(gap) != d_.big && std::fabs(t_zero_[i] - s_.right) >= 2.0 * std::fabs(gap)) {
        zero_gap_[i] = d_.big;
        t_zero_[i] = d_.big;
    }
}

// A function with an event at the root t: the distance back to its last
// zero, unless that is too short to say anything.
void EventSearch::careful_zero_gap_at_root(std::size_t i) {
    if (!careful_) return;
    const double t = *t_;
    if (t_zero_[i] != d_.big) zero_gap_[i] = std::fabs(t_zero_[i] - t);
    if (std::fabs(zero_gap_[i]) < 2.0 * d_.u_1_2 * std::fabs(t)) zero_gap_[i] = d_.big;
    if (static_cast<Integer>(i + 1) == *index_ && *type_ == 4 && zero_gap_[i] != d_.big) zero_gap_[i] = -zero_gap_[i];
}

// Probing the step: each function gets a probe step sized from how fast it
// moves (or from the distance between its last zeros), then two sweeps
// evaluate the functions at one and two probe steps beyond their left ends.
Label EventSearch::probe_start() {
    const double t = *t_;
    s_.probe_right = s_.right;
    s_.probe_gap = std::fabs(d_.tchecked - s_.right);
    s_.probe_h0 = d_.direction * std::fmin(s_.probe_gap, d_.u_1_2 * std::fabs(t));
    if (std::fabs(s_.probe_h0) <= d_.small) s_.probe_h0 = d_.direction * d_.u_1_2 * s_.probe_gap;
    s_.probe_hmin = d_.u_1_2 * std::fmax(std::fabs(t), s_.probe_gap);
    s_.index = 0;
    return Label::ProbeSize;
}

Label EventSearch::probe_size() {
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        if (probed(i)) {
            if (zero_gap_[i] == d_.big) {
                s_.probe_h = s_.probe_h0;
                s_.probe_tiny = 0;
                return probe_try(i);
            }
            const double gap = std::fabs(zero_gap_[i]);
            const double rest = gap - std::fabs(t_zero_[i] - t_left_[i]);
            set_probe_step(i, (rest > 0.0 ? rest : gap) / 3.0);
        }
        ++s_.index;
    }
    d_.probe_pending = 0;
    s_.probe_sweep = 1;
    s_.probe_ref = 0.0;
    s_.index = 0;
    return Label::ProbeSweep;
}

Label EventSearch::probe_try(std::size_t i) {
    const double tp = t_left_[i] + s_.probe_h;
    if (before(tcurr_, tp)) {
        set_probe_step(i, s_.probe_gap);
        ++s_.index;
        return Label::ProbeSize;
    }
    if (s_.y_at != tp) interpolate(tp);
    s_.tp = tp;
    return ask(kProbeSize, i, tp);
}

Label EventSearch::probe_size_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    const double delta = g - g_left_[i];
    if (std::fabs(delta) <= d_.u_3_4 * std::fabs(g)) {
        if (std::fabs(delta) <= d_.small) ++s_.probe_tiny;
        if (!(std::fabs(delta) <= d_.small && s_.probe_tiny >= 3)) {
            s_.probe_h *= 1000.0;  // no visible change yet: look farther out
            return probe_try(i);
        }
    }
    const double h = std::fabs(s_.probe_h);
    const double r = h >= d_.big * std::fabs(delta) ? d_.big : h / std::fabs(delta);
    double d = r;
    const Integer left_sign = g_left_[i] >= 0.0 ? 1 : -1;
    if (sgn(delta) != left_sign && static_cast<Integer>(i + 1) != *index_) d = std::fabs(g_left_[i]) * r / 2.0;
    set_probe_step(i, d);
    ++s_.index;
    return Label::ProbeSize;
}

void EventSearch::set_probe_step(std::size_t i, double d) {
    const double third = std::fabs(t_left_[i] - s_.probe_right) / 3.0;
    g_latest_[i] = d_.direction * std::fmin(third, std::fmax(d, s_.probe_hmin));
}

Label EventSearch::probe_sweep() {
    while (s_.probe_sweep <= 2) {
        while (static_cast<std::size_t>(s_.index) < m_) {
            const std::size_t i = static_cast<std::size_t>(s_.index);
            if (probed(i)) {
                // Steps of like size share one probe point, so that one
                // interpolation serves them all.
                double step = g_latest_[i];
                const double ref = s_.probe_ref;
                if (ref != 0.0 && !(std::fabs(step) >= 4.0 * std::fabs(ref) || std::fabs(ref) >= 4.0 * std::fabs(step))) {
                    step = ref;
                    g_latest_[i] = ref;
                } else {
                    s_.probe_ref = step;
                }
                const double tp = t_left_[i] + s_.probe_sweep * step;
                if (!before(tcurr_, tp)) {
                    if (s_.y_at != tp) interpolate(tp);
                    s_.tp = tp;
                    return ask(kProbe, i, tp);
                }
                d_.probe_pending = 1;
            }
            ++s_.index;
        }
        ++s_.probe_sweep;
        s_.probe_ref = 0.0;
        s_.index = 0;
    }
    // A function whose second probe could not be made has no full history:
    // it stays marked for probing.
    for (std::size_t i = 0; i < m_; ++i) {
        if (probe_flag_[i] == 2) probe_flag_[i] = 1;
    }
    return Label::AnStart;
}

Label EventSearch::probe_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    const double tp = s_.tp;
    bool change = std::fabs(g) <= d_.small;
    if (std::fabs(g) > d_.small && sgn(g) != sgn(g_left_[i])) {
        kind_[i] = sgn(g);
        change = true;
    }
    if (change) {
        d_.root_now = 1;
        if (before(tp, s_.right)) s_.right = tp;
        if (s_.probe_sweep == 1) g_latest_[i] /= 4.0;
    }
    sample_t(i, s_.probe_sweep + 1) = tp;
    sample_g(i, s_.probe_sweep + 1) = g;
    if (s_.probe_sweep == 1) {
        probe_flag_[i] = 2;  // first probe in; the second completes the history
    } else if (probe_flag_[i] == 2) {
        probe_flag_[i] = -1;
    }
    ++s_.index;
    return Label::ProbeSweep;
}

// ---- The extremum analysis ------------------------------------------------
//
// For each function whose samples include the two probes of the step, a
// parabola through the three samples predicts where |g| has a minimum and
// where g might vanish. The analysis evaluates g at the predicted points,
// steps forward or halves the gaps between samples when the prediction is
// poor, and ends a function's analysis at the first value that shows a
// sign change or a zero (tR moves back there), at a stable prediction of a
// touching zero (a candidate interval for the search without a bracket),
// or when its evaluations are used up.

void EventSearch::run_analysis(double gval) {
    if (!careful_) {
        finish();
        return;
    }
    analysis_only_ = true;
    Label at = Label::AnStart;
    if (*request_ == 11) {
        const Integer w = s_.resume_word;
        at = (w >= kVertex && w <= kMidpoint) ? an_answer(gval) : Label::AnStart;
    }
    while (at != Label::Finished) {
        switch (at) {
            case Label::AnStart: at = an_start(); break;
            case Label::AnNext: at = an_next(); break;
            case Label::AnPass: at = an_pass(); break;
            default: at = finish(); break;
        }
    }
}

Label EventSearch::an_start() {
    s_.ncand = 0;
    s_.cand_near = s_.right;
    s_.an_pert = 20.0 * d_.u_7_8 * d_.direction;
    s_.index = 0;
    return Label::AnNext;
}

Label EventSearch::an_next() {
    while (static_cast<std::size_t>(s_.index) < m_) {
        const std::size_t i = static_cast<std::size_t>(s_.index);
        if (probe_flag_[i] == -1 && before(t_left_[i], s_.right)) {
            const double t = t_left_[i];
            const Integer k = static_cast<Integer>(i + 1);
            const Integer stop_type = k == *index_ ? *type_ : (k == d_.prev_event_index ? d_.prev_event_type : 0);
            s_.an_t = t;
            *t_ = t;
            s_.an_count = 0;
            s_.an_hpoint = t;
            s_.an_hstart = t;
            s_.an_gmax = 0.0;
            s_.an_vprev = std::nan("");
            s_.an_delta = 0.0;
            s_.an_stable = 0;
            s_.an_halved = 0;
            s_.an_pairs = 0;
            s_.an_counting = 0;
            s_.an_pair_kind = 0;
            s_.an_closing = 0;
            s_.an_approach = 0;
            s_.an_limit = stop_type == 2 ? 4 : 2;
            s_.an_remmin = d_.big;
            s_.an_dnear = -1.0;
            s_.an_nearer = 0;
            s_.an_prev_nearer = 0;
            s_.an_case = 0;
            if (zero_gap_[i] == d_.big) {
                s_.an_dzero = d_.big;
            } else {
                const double gap = std::fabs(zero_gap_[i]);
                const double rest = gap - std::fabs(t_zero_[i] - t);
                s_.an_dzero = rest > 0.0 ? rest : gap;
            }
            return Label::AnPass;
        }
        ++s_.index;
    }
    return analysis_only_ ? finish() : Label::CandStart;
}

// Orders the samples in the direction of integration and, when asked,
// takes the trend of |g| and the reach from them.
void EventSearch::an_order(std::size_t i, bool trend) {
    Integer *o = s_.an_s;
    o[0] = 1;
    o[1] = 2;
    o[2] = 3;
    for (int a = 1; a < 3; ++a) {
        for (int b = a; b > 0 && before(sample_t(i, o[b]), sample_t(i, o[b - 1])); --b) std::swap(o[b], o[b - 1]);
    }
    if (!trend) return;
    const double t = s_.an_t;
    const double diff = before(t, sample_t(i, o[1])) ? sample_g(i, o[1]) - sample_g(i, o[0])
                                                     : sample_g(i, o[2]) - sample_g(i, o[1]);
    const Integer sd = diff > 0.0 ? 1 : (diff < 0.0 ? -1 : 0);
    s_.an_trend = sd * sgn(g_left_[i]);
    double far = 0.0;
    for (int k = 1; k <= 3; ++k) far = std::fmax(far, std::fabs(sample_t(i, k) - t));
    s_.an_reach = 0.75 * far;
}

// The parabola through the three samples: its roots (or the points of its
// complex pair), the vertex, whether the dip is close to zero and how many
// samples lie beyond the vertex. False when the samples give no usable
// parabola; the function then goes to halving.
bool EventSearch::an_parabola(std::size_t i) {
    Integer smin = 1;
    for (Integer k = 2; k <= 3; ++k) {
        if (std::fabs(sample_g(i, k)) < std::fabs(sample_g(i, smin))) smin = k;
    }
    Integer sa = smin % 3 + 1, sb = sa % 3 + 1;
    if (std::fabs(sample_g(i, sb)) > std::fabs(sample_g(i, sa))) std::swap(sa, sb);
    s_.an_smin = smin;
    s_.an_sa = sa;
    s_.an_gsa = std::fabs(sample_g(i, sa));
    s_.an_gmax = std::fmax(s_.an_gmax, s_.an_gsa);
    const double big = d_.big, small = d_.small;
    const double tmin = sample_t(i, smin), gmin = sample_g(i, smin);
    const double dt1 = sample_t(i, sb) - sample_t(i, sa), dg1 = sample_g(i, sb) - sample_g(i, sa);
    const double dt2 = tmin - sample_t(i, sb), dg2 = gmin - sample_g(i, sb);
    if (std::fabs(dg1) >= big * std::fabs(dt1) || std::fabs(dg2) >= big * std::fabs(dt2)) return false;
    const double m1 = dg1 / dt1, m2 = dg2 / dt2;
    const double dd = tmin - sample_t(i, sa);
    const double c2 = m2 - m1;
    const double bb = dt2 * c2 + dd * m2;
    const double c0 = gmin * dd;
    const double disc = bb * bb - 4.0 * c2 * c0;
    const double root = std::sqrt(std::fabs(disc));
    const double q = bb > 0.0 ? -bb - root : -bb + root;
    double r1, r2;
    if (std::fabs(q) <= small) {
        if (std::fabs(c2) <= small) return false;
        r1 = r2 = tmin;
    } else if (disc > small) {
        r1 = tmin + 2.0 * c0 / q;
        if (std::fabs(q) < 2.0 * std::fabs(c2) * big) {
            r2 = tmin + q / (2.0 * c2);
        } else {
            r2 = before(r1, sample_t(i, s_.an_s[0])) ? -big : big;  // a single root
        }
    } else {
        // A double root or a complex pair. A vanishing c2 would divide by
        // zero here: no usable parabola.
        if (std::fabs(c2) <= small) return false;
        const double q2 = bb > 0.0 ? -bb + root : -bb - root;
        r1 = tmin + q2 / (2.0 * c2);
        r2 = tmin + q / (2.0 * c2);
    }
    if (before(r2, r1)) std::swap(r1, r2);
    const double t = s_.an_t;
    s_.an_r1 = r1;
    s_.an_r2 = r2;
    s_.an_v = 0.5 * (r1 + r2);
    s_.an_real = disc < -small ? 0 : 1;
    s_.an_disc = disc;
    s_.an_bsign = bb;
    s_.an_c2 = c2;
    s_.an_dd = dd;
    s_.an_qsmall = std::fabs(q) <= small ? 1 : 0;
    const double v = s_.an_v;
    const double ext = std::fabs(disc) >= big * std::fabs(dd * c2) ? big : std::fabs(disc / (4.0 * dd * c2));
    s_.an_close = (before(t, v) && before(v, s_.right) && std::fabs(r2 - r1) < 0.01 * std::fabs(v) &&
                   20.0 * ext <= s_.an_gmax)
                      ? 1
                      : 0;
    Integer nb = 0;
    for (Integer k = 1; k <= 3; ++k) {
        if ((sample_t(i, k) - v) * d_.direction > small) ++nb;
    }
    s_.an_nb = nb;
    s_.an_parabola = 1;
    return true;
}

// Which of the cases 1 to 14 the present pass is (0 when none applies).
Integer EventSearch::an_choose_case(std::size_t i) const {
    const double t = s_.an_t, v = s_.an_v;
    const Integer nb = s_.an_nb;
    const bool stop = static_cast<Integer>(i + 1) == *index_;
    const bool first_stop = stop && s_.an_count == 0;
    const bool near = std::fabs(t - s_.right) <= 5.0 * s_.an_reach;
    const bool beyond_t = before(t, sample_t_const(i, s_.an_s[2]));
    const bool right_low = std::fabs(g_right_[i]) < s_.an_gsa;
    const bool prev = s_.an_prev_nearer != 0;
    if (s_.an_real != 0) {
        if (nb == 1 && before(v, t)) return 1;
        if (s_.an_qsmall == 0) {
            // The roots' position agrees with the signs of the samples.
            Integer p = sgn(s_.an_dd) * sgn(g_left_[i]);
            if (std::fabs(s_.an_r2) == d_.big) {
                p *= sgn(d_.direction) * sgn(s_.an_bsign) * sgn(v);
            } else {
                p *= s_.an_c2 >= 0.0 ? -1 : 1;
            }
            if (p > 0) return nb >= 2 ? 4 : 5;
        }
        if (nb == 3 && first_stop && near) return 13;
        if (nb >= 2 && first_stop && nb != 3) return 3;
        if (nb >= 2 && !beyond_t && right_low && near) return 14;
        if (nb >= 2 && beyond_t && prev) return 11;
        if (nb < 2 || (beyond_t && !first_stop)) return 2;
        return 0;
    }
    if (nb == 0) return before(v, s_.right) ? 7 : 6;
    if (nb == 1) return 8;
    if (nb == 3 && first_stop && near) return 13;
    if (nb >= 2 && first_stop && nb != 3) return 12;
    if (nb >= 2 && !beyond_t && right_low && near) return 14;
    if (nb == 2 && beyond_t && !prev) return 10;
    if (beyond_t) return 11;
    return 0;
}

// The zero of the secant through samples p and q; NaN (dropped by the
// filter) when their values are equal.
double EventSearch::an_secant(std::size_t i, Integer p, Integer q) const {
    const double tp = samples_[3 * i + static_cast<std::size_t>(p - 1)];
    const double tq = samples_[3 * i + static_cast<std::size_t>(q - 1)];
    const double gp = samples_[3 * m_ + 3 * i + static_cast<std::size_t>(p - 1)];
    const double gq = samples_[3 * m_ + 3 * i + static_cast<std::size_t>(q - 1)];
    const double dg = gq - gp, num = gp * (tq - tp);
    if (std::fabs(num) >= d_.big * std::fabs(dg)) return std::nan("");
    return tp - num / dg;
}

// The candidate abscissae of the present case.
int EventSearch::an_raw_candidates(std::size_t i, double raw[3]) const {
    const double rho = d_.u_7_8, v = s_.an_v, r1 = s_.an_r1, r2 = s_.an_r2;
    const Integer *o = s_.an_s;
    int n = 0;
    switch (s_.an_case) {
        case 1:
        case 8:  // (case 8 with the vertex before t)
            raw[n++] = an_secant(i, o[0], o[1]);
            raw[n++] = an_secant(i, o[0], o[2]);
            raw[n++] = an_secant(i, o[1], o[2]);
            break;
        case 2:
        case 10:
            raw[n++] = r1 * (1.0 + rho);
            raw[n++] = v;
            raw[n++] = r2 * (1.0 - rho);
            break;
        case 3:
            raw[n++] = v;
            raw[n++] = r2 * (1.0 - rho);
            break;
        case 4:
            raw[n++] = an_secant(i, o[1], o[2]);
            raw[n++] = r2 * (1.0 + rho);
            break;
        case 5:
            raw[n++] = an_secant(i, o[0], o[1]);
            raw[n++] = r2 * (1.0 + rho);
            raw[n++] = r1 * (1.0 - rho);
            break;
        case 6: {
            Integer sb = 6 - s_.an_smin - s_.an_sa;
            raw[n++] = an_secant(i, sb, s_.an_smin);
            break;
        }
        case 7: {
            const double r3 = v + (r2 - r1);
            if (before(s_.right, r3)) {
                raw[n++] = r2;
            } else {
                raw[n++] = v;
                raw[n++] = r3;
            }
            break;
        }
        case 9: {
            Integer k = 0;
            for (int a = 0; a < 3; ++a) {
                if ((sample_t_const(i, o[a]) - v) * d_.direction > d_.small) k = o[a];
            }
            if (k != 0) raw[n++] = 2.0 * sample_t_const(i, k) - sample_t_const(i, s_.an_sa);
            break;
        }
        case 11:
            raw[n++] = s_.an_halved != 0 ? v - (r2 - r1) : 0.5 * (v + s_.an_t);
            raw[n++] = v;
            break;
        case 12: raw[n++] = v; break;
        default: break;
    }
    return n;
}

// One pass: order, parabola, case, candidates.
Label EventSearch::an_pass() {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    s_.an_pass_count = s_.an_count;
    s_.an_prev_nearer = s_.an_nearer;
    s_.an_nearer = 0;
    s_.an_ncand = 0;
    s_.an_parabola = 0;
    s_.an_case = 0;
    s_.an_val1 = d_.big;
    s_.an_val2 = d_.big;
    an_order(i, true);
    if (s_.an_dnear < 0.0) s_.an_dnear = std::fabs(sample_t(i, s_.an_s[1]) - s_.an_t);
    if (!an_parabola(i)) return an_pair_try();
    s_.an_case = an_choose_case(i);
    switch (s_.an_case) {
        case 0: return an_after();
        case 13:
            s_.an_hstart = sample_t(i, s_.an_s[2]);
            return an_midpoint(true);
        case 14:
            s_.an_hstart = s_.an_t;
            return an_midpoint(true);
        case 8:
            if (!before(s_.an_v, s_.an_t)) {
                // Only a value at the vertex inside the stretch says anything.
                if (!an_inside(s_.an_v)) {
                    s_.an_case = 0;
                    return an_after();
                }
                return an_ask(kVertex, s_.an_v);
            }
            break;
        default: break;
    }
    double raw[3];
    const int n = an_raw_candidates(i, raw);
    return an_filter(i, raw, n);
}

// Keeps the candidates that lie inside the stretch and near enough to t,
// moves those that would repeat a known point, and evaluates the rest,
// nearest first.
Label EventSearch::an_filter(std::size_t i, const double raw[3], int nraw) {
    const double t = s_.an_t, ten_rho = 10.0 * d_.u_7_8;
    const bool stop = an_stop_function(i);
    int n = 0;
    for (int c = 0; c < nraw; ++c) {
        s_.an_pert = -s_.an_pert;
        double x = raw[c];
        // Each perturbation moves x by twice the nearness limit, so a few
        // rounds suffice; a point it cannot move is dropped.
        for (int round = 0; round < 8; ++round) {
            if (std::isnan(x) || !an_inside(x) || std::fabs(x - t) > 5.0 * s_.an_reach) break;
            if (s_.an_case == 5 && stop && std::fabs(x - t) <= 1e-4 * std::fabs(t) &&
                std::fabs(t - s_.right) >= 1e-3 * std::fabs(t)) {
                s_.an_stable = 0;
                break;
            }
            bool near = false;
            for (int k = 1; k <= 3 && !near; ++k) {
                const double z = sample_t(i, k);
                near = std::fabs(x - z) <= ten_rho * std::fmax(std::fabs(x), std::fabs(z));
            }
            for (int k = 0; k < n && !near; ++k) {
                near = std::fabs(x - s_.an_cand[k]) <= ten_rho * std::fmax(std::fabs(x), std::fabs(s_.an_cand[k]));
            }
            if (!near) {
                s_.an_cand[n++] = x;
                break;
            }
            const double moved = x * (1.0 + s_.an_pert);
            if (moved == x) break;
            x = moved;
        }
    }
    for (int a = 1; a < n; ++a) {
        for (int b = a; b > 0 && std::fabs(s_.an_cand[b] - t) < std::fabs(s_.an_cand[b - 1] - t); --b)
            std::swap(s_.an_cand[b], s_.an_cand[b - 1]);
    }
    s_.an_ncand = n;
    s_.an_k = 0;
    return n > 0 ? an_eval() : an_after();
}

Label EventSearch::an_ask(Word word, double x) {
    if (s_.y_at != x) interpolate(x);
    s_.tp = x;
    const std::size_t i = static_cast<std::size_t>(s_.index);
    return ask(word, i, x);
}

Label EventSearch::an_eval() {
    if (s_.an_k < s_.an_ncand) return an_ask(kCandidate, s_.an_cand[s_.an_k]);
    return an_after();
}

// A value at x that shows a sign change or a zero ends the analysis of the
// function: tR moves back to x.
Label EventSearch::an_root(std::size_t i, double x, double g) {
    if (std::fabs(g) > d_.small && sgn(g) != sgn(g_left_[i])) kind_[i] = sgn(g);
    d_.root_now = 1;
    if (before(x, s_.right)) s_.right = x;
    return an_leave();
}

void EventSearch::an_store_next(std::size_t i, double x, double g) {
    const int slot = static_cast<int>(sample_next_[i]);
    sample_t(i, slot) = x;
    sample_g(i, slot) = g;
    sample_next_[i] = slot % 3 + 1;
}

// Stores a sample in place of the farthest one lying before t, or, when
// none does, of the nearest one beyond t.
void EventSearch::an_store_replace(std::size_t i, double x, double g) {
    const double t = s_.an_t;
    int slot = 0;
    double best = 0.0;
    for (int k = 1; k <= 3; ++k) {
        const double dk = std::fabs(sample_t(i, k) - t);
        if (before(sample_t(i, k), t) && (slot == 0 || dk > best)) {
            slot = k;
            best = dk;
        }
    }
    if (slot == 0) {
        for (int k = 1; k <= 3; ++k) {
            const double dk = std::fabs(sample_t(i, k) - t);
            if (before(t, sample_t(i, k)) && (slot == 0 || dk < best)) {
                slot = k;
                best = dk;
            }
        }
    }
    if (slot == 0) slot = static_cast<int>(sample_next_[i]);
    sample_t(i, slot) = x;
    sample_g(i, slot) = g;
}

Label EventSearch::an_answer(double g) {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    const double x = s_.tp;
    ++s_.an_count;
    if (std::fabs(g) <= d_.small || sgn(g) != sgn(g_left_[i])) return an_root(i, x, g);
    switch (s_.resume_word) {
        case kVertex: return an_vertex_answer(i, g);
        case kCandidate:
            an_store_next(i, x, g);
            if (s_.an_k == 0) s_.an_val1 = std::fabs(g);
            if (s_.an_k == 1) s_.an_val2 = std::fabs(g);
            ++s_.an_k;
            // Past the first value, one above every sample of the pass ends
            // the evaluation of this pass.
            if (s_.an_k > 1 && std::fabs(g) > s_.an_gsa) s_.an_k = s_.an_ncand;
            return an_eval();
        case kForward:
            an_store_replace(i, x, g);
            if (s_.an_k == 0) {
                s_.an_val1 = std::fabs(g);
                ++s_.an_k;
                return an_forward_probe();
            }
            s_.an_remmin = s_.an_val1;
            s_.an_dnear = 2.5 * s_.an_fwd_step;
            return an_pair_try();
        case kHalving: {
            const int slot = static_cast<int>(s_.an_slot);
            sample_t(i, slot) = x;
            sample_g(i, slot) = g;
            s_.an_slot = slot % 3 + 1;
            sample_next_[i] = s_.an_slot;
            ++s_.an_k;
            return an_pair_probe();
        }
        case kMidpoint:
            an_store_next(i, x, g);
            return an_right_end();
        default: return an_leave();
    }
}

// The value at the vertex of a parabola without real roots decides the
// case: the dip is no deeper than the samples (9), or deeper (10, 11).
Label EventSearch::an_vertex_answer(std::size_t i, double g) {
    double low = d_.big;
    for (int k = 1; k <= 3; ++k) low = std::fmin(low, std::fabs(sample_g(i, k)));
    if (std::fabs(g) >= low) {
        s_.an_case = 9;
    } else {
        s_.an_case = (s_.an_nb == 3 || s_.an_prev_nearer != 0) ? 11 : 10;
    }
    double raw[3];
    const int n = an_raw_candidates(i, raw);
    return an_filter(i, raw, n);
}

// After the candidates of a pass: the stability of the vertex, then the
// approach control or the stepping forward, then halving.
Label EventSearch::an_after() {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    const double t = s_.an_t, tr = s_.right;
    if (s_.an_parabola != 0) {
        const double v = s_.an_v;
        if (!std::isnan(s_.an_vprev)) {
            s_.an_delta = v - s_.an_vprev;
            const double rel = 2.0 * std::fabs(tr - t) / std::fmax(std::fabs(tr), std::fabs(t));
            const double tol = 0.001 * std::fabs(v) * std::fmin(1.0, std::fmax(1000.0 * d_.u_1_2, rel));
            if (std::fabs(s_.an_delta) < tol) {
                ++s_.an_stable;
            } else {
                s_.an_stable = 0;
            }
        }
        s_.an_vprev = v;
        if (s_.an_stable >= 2) {
            if (s_.an_close != 0 && s_.an_halved != 0) {
                // A stable dip close to zero: a probable touching zero, to
                // be searched for without a bracket.
                const double c = v + 0.5 * s_.an_delta;
                const double w = std::fmax(std::fabs(s_.an_delta), d_.u_3_4 * std::fabs(c));
                double right = c + 4.0 * w * d_.direction, left = c - 4.0 * w * d_.direction;
                if (!an_inside(right)) right = tr;
                if (!an_inside(left)) left = t;
                const std::size_t k = static_cast<std::size_t>(s_.ncand);
                if (k < m_) {
                    cand_left(k) = left;
                    cand_right(k) = right;
                    cand_event_[k] = static_cast<Integer>(i + 1);
                    ++s_.ncand;
                    if (before(right, s_.cand_near)) s_.cand_near = right;
                }
                return an_leave();
            }
            if (s_.an_close != 0) {
                s_.an_pairs = 0;  // not halved yet: let halving go on
                s_.an_counting = 0;
            } else if (s_.an_real == 0) {
                return an_pair_try();
            } else {
                s_.an_stable = 0;
            }
        }
    }
    if (s_.an_ncand == 0) return an_forward(false);
    if (an_stop_function(i) && an_approach(i)) return an_forward(true);
    return an_pair_try();
}

// The approach control of the function of a recent stop: a run of passes
// that creeps towards t with falling values is cut short by stepping
// forward. True when it steps forward.
bool EventSearch::an_approach(std::size_t) {
    const double ref = s_.an_ncand == 1 ? s_.an_cand[0] : s_.an_v;
    const double dist = std::fabs(ref - s_.an_t);
    if (!(dist < s_.an_dnear)) return false;
    const Integer c = s_.an_case;
    if (!((c == 2 || c == 3 || c == 10 || c == 11) && s_.an_nb > 1)) {
        s_.an_approach = 0;
        return false;
    }
    s_.an_dnear = dist;
    s_.an_nearer = 1;
    if (s_.an_val1 < s_.an_val2 && s_.an_val1 <= s_.an_remmin) {
        s_.an_remmin = s_.an_val1;
        if (++s_.an_approach >= s_.an_limit) {
            s_.an_approach = 0;
            s_.an_remmin = d_.big;
            s_.an_limit = s_.an_limit == 4 ? 2 : 1;
            return true;
        }
        return false;
    }
    s_.an_halved = 1;
    s_.an_nearer = 0;
    s_.an_approach = 0;
    return false;
}

// Stepping forward: two probes well beyond t when the stretch is long
// enough, then halving.
Label EventSearch::an_forward(bool uncapped) {
    double step = s_.an_reach;
    if (!uncapped && 0.2 * s_.an_dzero < step) {
        step = 0.2 * s_.an_dzero;
        s_.an_dzero = d_.big;
    }
    s_.an_fwd_step = step;
    s_.an_k = 0;
    if (step > 0.0 && std::fabs(s_.an_t - s_.right) > 5.0 * step) return an_forward_probe();
    return an_pair_try();
}

Label EventSearch::an_forward_probe() {
    while (s_.an_k < 2) {
        const double x = s_.an_t + static_cast<double>(s_.an_k + 1) * 2.5 * s_.an_fwd_step * d_.direction;
        if (an_inside(x)) return an_ask(kForward, x);
        ++s_.an_k;
    }
    return an_pair_try();
}

// The halving pair, when the trend allows it and the pass did not bring a
// candidate nearer.
Label EventSearch::an_pair_try() {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    if (s_.an_trend == 0 || s_.an_pairs >= 2 || s_.an_nearer != 0 || !an_place_pair(i)) return an_flow();
    s_.an_k = 0;
    return an_pair_probe();
}

bool EventSearch::an_place_pair(std::size_t i) {
    an_order(i, false);
    const Integer *o = s_.an_s;
    const double t1 = sample_t(i, o[0]), t2 = sample_t(i, o[1]), t3 = sample_t(i, o[2]);
    if (!before(s_.an_t, t3)) return false;
    const Integer sl = sgn(g_left_[i]);
    const double d1 = sample_g(i, o[1]) - sample_g(i, o[0]), d2 = sample_g(i, o[2]) - sample_g(i, o[1]);
    const Integer e1 = (d1 > 0.0 ? 1 : (d1 < 0.0 ? -1 : 0)) * sl;
    const Integer e2 = (d2 > 0.0 ? 1 : (d2 < 0.0 ? -1 : 0)) * sl;
    Integer kind = 0;  // 1 both gaps, 2 first gap, 3 second gap
    const double h = s_.an_hpoint;
    if (s_.an_trend <= 0) {
        if (e1 < 0) {
            if (e2 >= 0) kind = 1;
        } else if (s_.an_pair_kind != 3) {
            kind = 2;
            if (t1 == h) {
                s_.an_half[0] = t1 + (t2 - t1) / 3.0;
                s_.an_half[1] = t1 + 2.0 * (t2 - t1) / 3.0;
            } else {
                s_.an_half[0] = 0.5 * (h + t1);
                s_.an_half[1] = 0.5 * (t1 + t2);
            }
        }
    } else if (e1 <= 0 && e2 >= 0) {
        s_.an_trend = -1;
        s_.an_hpoint = t1;
        kind = 1;
    } else if (e1 <= 0 || e2 <= 0) {
        s_.an_trend = -1;
        s_.an_hpoint = t2;
        kind = 3;
    }
    if (kind == 0) return false;
    if (kind == 1) {
        s_.an_half[0] = 0.5 * (t1 + t2);
        s_.an_half[1] = 0.5 * (t2 + t3);
    } else if (kind == 3) {
        s_.an_half[0] = t2 + (t3 - t2) / 3.0;
        s_.an_half[1] = t2 + 2.0 * (t3 - t2) / 3.0;
    }
    const Integer after = kind == 1 ? o[1] : (kind == 2 ? o[0] : o[2]);
    s_.an_slot = after % 3 + 1;
    s_.an_pair_kind = kind;
    if (kind != 3) s_.an_counting = 1;
    if (s_.an_counting != 0) ++s_.an_pairs;
    s_.an_halved = 1;
    return true;
}

Label EventSearch::an_pair_probe() {
    while (s_.an_k < 2) {
        const double x = s_.an_half[s_.an_k];
        if (an_inside(x)) return an_ask(kHalving, x);
        ++s_.an_k;
    }
    return an_flow();
}

// A new pass while the last one evaluated something and evaluations are
// left; otherwise the closing stage, once; then the function is left.
Label EventSearch::an_flow() {
    if (s_.an_count > s_.an_pass_count && s_.an_count < 50) return Label::AnPass;
    if (s_.an_closing != 0) return an_leave();
    s_.an_closing = 1;
    s_.an_pass_count = s_.an_count;
    return an_midpoint(s_.an_case == 13 || s_.an_case == 14);
}

// The midpoint probe of cases 13 and 14, then the right end joins the
// samples.
Label EventSearch::an_midpoint(bool probe) {
    if (probe) {
        const double x = 0.5 * (s_.an_hstart + s_.examined_right);
        if (an_inside(x)) return an_ask(kMidpoint, x);
    }
    return an_right_end();
}

Label EventSearch::an_right_end() {
    const std::size_t i = static_cast<std::size_t>(s_.index);
    an_store_replace(i, s_.examined_right, g_right_[i]);
    s_.an_remmin = d_.big;
    s_.an_val1 = d_.big;
    s_.an_val2 = d_.big;
    s_.an_pairs = 0;
    s_.an_counting = 0;
    an_order(i, true);
    if (s_.an_trend == 0) return an_flow();
    return an_pair_try();
}

// ---- Candidate intervals --------------------------------------------------

// The candidate intervals of the analysis that end before tR (or all of
// them when no root was found), nearest first, each searched for a zero
// without a bracket.
Label EventSearch::cand_start() {
    if (s_.ncand == 0 || !(d_.root_now == 0 || before(s_.cand_near, s_.right))) {
        s_.ncand = 0;
        return Label::CarefulDone;
    }
    std::size_t n = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(s_.ncand); ++k) {
        if (!before(s_.right, cand_right(k))) {
            cand_left(n) = cand_left(k);
            cand_right(n) = cand_right(k);
            cand_event_[n] = cand_event_[k];
            ++n;
        }
    }
    for (std::size_t a = 1; a < n; ++a) {
        for (std::size_t b = a; b > 0 && std::fabs(cand_right(b) - d_.tchecked) <
                                             std::fabs(cand_right(b - 1) - d_.tchecked);
             --b) {
            std::swap(cand_left(b), cand_left(b - 1));
            std::swap(cand_right(b), cand_right(b - 1));
            std::swap(cand_event_[b], cand_event_[b - 1]);
        }
    }
    s_.ncand = static_cast<Integer>(n);
    if (n == 0) return Label::CarefulDone;
    s_.cand_k = 0;
    return cand_try();
}

Label EventSearch::cand_try() {
    if (s_.cand_k < s_.ncand) {
        const std::size_t k = static_cast<std::size_t>(s_.cand_k);
        const double x = cand_left(k);
        if (s_.y_at != x) interpolate(x);
        *t_ = x;
        s_.tp = x;
        return ask(kCandLeft, static_cast<std::size_t>(cand_event_[k] - 1), x);
    }
    // No touching zero in any candidate interval.
    s_.cand_active = 0;
    s_.locating = 0;
    if (d_.root_now != 0) return Label::Locate;
    d_.probe_pending = 1;
    *index_ = 0;
    d_.tchecked = cand_left(0);
    *t_ = d_.tchecked;
    s_.ncand = 0;
    return Label::Main;
}

Label EventSearch::cand_left_answer(double g) {
    s_.zb = s_.tp;
    s_.zfb = g;
    s_.cand_active = 1;
    s_.locating = 0;
    return Label::Locate;
}

// The search without a bracket found no zero: the candidate's function is
// examined up to the interval's right end, and the next candidate follows.
Label EventSearch::cand_no_root() {
    const std::size_t k = static_cast<std::size_t>(s_.cand_k);
    const std::size_t f = static_cast<std::size_t>(cand_event_[k] - 1);
    t_left_[f] = cand_right(k);
    g_left_[f] = s_.cand_gright;
    g_latest_[f] = s_.cand_gright;
    probe_flag_[f] = 0;
    s_.cand_active = 0;
    s_.locating = 0;
    ++s_.cand_k;
    return cand_try();
}

}  // namespace

extern "C" ZOR_API void d02qfv(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                               double y[], double yp[], double tout, double tcurr, const double y_curr[],
                               const double y_prev[], const double phi[], Zor_AdamsInterpFn interp, Integer neqg,
                               double g_left[], double g_right[], double g_latest[], double t_left[], double t_zero[],
                               double zero_gap[], double samples[], double cand_ends[], Integer probe_flag[],
                               Integer sample_next[], Integer cand_event[], Integer event_kind[],
                               Integer *search_status, Integer *event_index, Integer *event_type,
                               const Zor_AdamsStep *step, Zor_AdamsDriverState *driver, Zor_EventSearch *search) {
    EventSearch es(request, treq, kreq, neqf, t, y, yp, tout, tcurr, y_curr, y_prev, phi, interp, neqg, g_left, g_right,
                   g_latest, t_left, t_zero, zero_gap, samples, cand_ends, probe_flag, sample_next, cand_event,
                   event_kind, search_status, event_index, event_type, step, driver, search);
    es.run(gval);
}

extern "C" ZOR_API void d02qfg(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                               double y[], double yp[], double tout, double tcurr, const double y_curr[],
                               const double y_prev[], const double phi[], Zor_AdamsInterpFn interp, Integer neqg,
                               double g_left[], double g_right[], double g_latest[], double t_left[], double t_zero[],
                               double zero_gap[], double samples[], double cand_ends[], Integer probe_flag[],
                               Integer sample_next[], Integer cand_event[], Integer event_kind[],
                               Integer *search_status, Integer *event_index, Integer *event_type,
                               const Zor_AdamsStep *step, Zor_AdamsDriverState *driver, Zor_EventSearch *search) {
    EventSearch es(request, treq, kreq, neqf, t, y, yp, tout, tcurr, y_curr, y_prev, phi, interp, neqg, g_left, g_right,
                   g_latest, t_left, t_zero, zero_gap, samples, cand_ends, probe_flag, sample_next, cand_event,
                   event_kind, search_status, event_index, event_type, step, driver, search);
    es.run_analysis(gval);
}
