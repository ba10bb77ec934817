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
    kProbe = 4         // careful search: g_i at a probe point inside the step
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
    CarefulDone,
    Finished
};

class EventSearch {
public:
    EventSearch(Integer *request, double *treq, Integer *kreq, Integer neqf, double *t, double y[], double yp[],
                double tout, double tcurr, const double y_curr[], const double y_prev[], const double phi[],
                Zor_AdamsInterpFn interp, Integer neqg, double g_left[], double g_right[], double g_latest[],
                double t_left[], double t_zero[], double zero_gap[], double samples[], Integer probe_flag[],
                Integer sample_next[], Integer event_kind[],
                Integer *search_status, Integer *event_index, Integer *event_type, const Zor_AdamsStep *step,
                Zor_AdamsDriverState *driver, Zor_EventSearch *search)
        : request_(request), treq_(treq), kreq_(kreq), neqf_(neqf), t_(t), y_(y), yp_(yp), tout_(tout),
          tcurr_(tcurr), y_curr_(y_curr), y_prev_(y_prev), phi_(phi), interp_(interp),
          m_(static_cast<std::size_t>(neqg)), g_left_(g_left), g_right_(g_right), g_latest_(g_latest),
          t_left_(t_left), t_zero_(t_zero), zero_gap_(zero_gap), samples_(samples), probe_flag_(probe_flag),
          sample_next_(sample_next), kind_(event_kind),
          status_(search_status), index_(event_index), type_(event_type), step_(step), d_(*driver), s_(*search),
          careful_(driver->careful_roots != 0 && zero_gap != nullptr && probe_flag != nullptr && samples != nullptr &&
                   sample_next != nullptr) {}

    void run(double gval);

private:
    // a lies before b in the direction of integration.
    bool before(double a, double b) const { return (a - b) * d_.direction < 0.0; }

    void interpolate(double x) {
        interp_(x, y_, yp_, neqf_, tcurr_, y_curr_, y_prev_, phi_, step_);
        s_.y_at = x;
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
    Integer *probe_flag_;
    Integer *sample_next_;
    Integer *kind_;
    Integer *status_;
    Integer *index_;
    Integer *type_;
    const Zor_AdamsStep *step_;
    Zor_AdamsDriverState &d_;
    Zor_EventSearch &s_;
    bool careful_;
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
        default:
            // An answer nobody asked for: start the search of the step over.
            return Label::Main;
    }
}

Label EventSearch::main_loop() {
    *status_ = 0;
    s_.right = before(tout_, tcurr_) ? tout_ : tcurr_;
    d_.root_now = 0;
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
    if (careful_ && !(gap < negligible) && d_.probe_pending != 0) return Label::ProbeStart;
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
    const double left = d_.tchecked, right = s_.right;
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
    interpolate(right);
    *t_ = right;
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
    if (s_.best == 0) {
        // No crossing up to t: every left end moves there.
        for (std::size_t i = 0; i < m_; ++i) {
            if (before(t_left_[i], *t_)) {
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
    // What the finder holds before this call decides the expected sign
    // beyond the root; on a first call that is where the search starts.
    s_.snap_b = s_.zb;
    s_.snap_fb = s_.zfb;
    if (*status_ >= 0) {
        s_.snap_a = *t_;
        s_.snap_fa = s_.fc;
    } else {
        s_.snap_a = s_.zero.a;
        s_.snap_fa = s_.zero.fa;
    }
    double c = *t_;
    d02qft(&s_.zb, &s_.zfb, &c, &s_.fc, s_.re, s_.ae, status_, &s_.zero);
    s_.finder_called = 1;
    *t_ = c;
    const std::size_t k = static_cast<std::size_t>(s_.locating - 1);
    switch (*status_) {
        case -1: {
            interpolate(*t_);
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
            if (*status_ == 2 && kind_[k] != 1 && kind_[k] != -1) *type_ = 2;
            s_.all_checked = 0;
            return Label::Classify;
        case 4: return Label::Close;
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
        const bool b_beyond = before(*t_, s_.snap_b);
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
    return Label::CarefulDone;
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

}  // namespace

extern "C" ZOR_API void d02qfv(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                               double y[], double yp[], double tout, double tcurr, const double y_curr[],
                               const double y_prev[], const double phi[], Zor_AdamsInterpFn interp, Integer neqg,
                               double g_left[], double g_right[], double g_latest[], double t_left[], double t_zero[],
                               double zero_gap[], double samples[], double cand_ends[], Integer probe_flag[],
                               Integer sample_next[], Integer cand_event[], Integer event_kind[],
                               Integer *search_status, Integer *event_index, Integer *event_type,
                               const Zor_AdamsStep *step, Zor_AdamsDriverState *driver, Zor_EventSearch *search) {
    // The candidate list of the careful search is not used yet.
    (void)cand_ends;
    (void)cand_event;
    EventSearch es(request, treq, kreq, neqf, t, y, yp, tout, tcurr, y_curr, y_prev, phi, interp, neqg, g_left, g_right,
                   g_latest, t_left, t_zero, zero_gap, samples, probe_flag, sample_next, event_kind, search_status,
                   event_index, event_type, step, driver, search);
    es.run(gval);
}
