// One step of the stiff integrator: backward-differentiation formulas of
// orders 1 to 5 on a Nordsieck history, driven by reverse communication.
// The step predicts, hands the corrector iteration to its driver, and on the
// next call tests the local error, updates the history and chooses the next
// order and step size. History columns are counted from 0 here: column j
// holds h^j y^(j) / j!.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"

namespace {

namespace st = zor::ode::stiff;

constexpr double kHl0ChangeLimit = 0.3;
constexpr Integer kMatrixAgeLimit = 20;
constexpr Integer kMaxConvFailures = 5;
constexpr Integer kMaxErrorFailures = 4;
constexpr double kRatioFloor = 0.000001;
constexpr double kChangeThreshold = 1.1;

class Step {
public:
    Step(Integer neq, double *y, double *ysave, Integer neqmax, const double *ewt, double *ydot, double *resid,
         double *acor, Integer *inln, Integer *step_mode, double *el0, double *h, double *tn, const double *hmin,
         const double *hmax_inv, double *rwork, Integer *irevcm, Zor_StiffState *state)
        : n_(neq), y_(y), ys_(ysave), ld_(neqmax), ewt_(ewt), ydot_(ydot), resid_(resid), acor_(acor),
          inln_(inln), mode_(step_mode), el0_(el0), h_(h), tn_(tn), hmin_(hmin), hmax_inv_(hmax_inv),
          rwork_(rwork), irevcm_(irevcm), s_(state), S_(state->step) {}

    void run() {
        if (*irevcm_ == 10) {
            *irevcm_ = 0;
            if (S_.rejected) {
                S_.rejected = 0;
                if (*h_ != S_.h_saved) {
                    const double rho = *h_ / S_.h_saved;
                    scale_columns(rho);
                    S_.hl0_ratio *= rho;
                    S_.steps_to_change = S_.order + 1;
                }
                predict();
            } else {
                hand_over();
            }
            return;
        }
        const Integer in = *inln_;
        *inln_ = 0;
        if (in == 0 || in == 3 || in == 4) {
            start_step();
        } else if (in == 1 || in == 6) {
            S_.matrix_current = 0;
            if (S_.petzold) {
                *mode_ = 0;
                *inln_ = 5;
                return;
            }
            error_test();
        } else if (in == 5) {
            error_test();
        } else if (in == 2 && !S_.matrix_current) {
            // The old matrix failed: retry the same prediction with a new one.
            S_.matrix_due = 1;
            *irevcm_ = 10;
            set_solution();
            S_.step_begun = 0;
        } else {
            convergence_failure(in);
        }
    }

private:
    double &col(Integer i, Integer j) { return ys_[st::history_at(i, j, ld_)]; }

    double norm(const double *v) {
        Integer ifail = 0;
        return d02zac(n_, v, ewt_, &ifail, s_);
    }

    double el_entry(Integer i, Integer q) const { return S_.el_table[(q - 1) * ZOR_STIFF_EL_LEN + i]; }
    double test_entry(Integer k, Integer q) const { return S_.test_table[(q - 1) * 3 + k]; }

    static double ratio(double c, double e, double k) { return 1.0 / (c * std::pow(e, 1.0 / k) + c * kRatioFloor); }

    void set_solution() {
        for (Integer i = 0; i < n_; ++i) {
            y_[i] = col(i, 0);
            ydot_[i] = col(i, 1) / *h_;
        }
    }

    void set_zero_flags() {
        S_.all_nonzero = S_.zero_count == 0;
        S_.all_zero = S_.zero_count == n_;
        S_.some_zero = !S_.all_nonzero && !S_.all_zero;
    }

    void load(Integer q) {
        for (Integer i = 0; i < ZOR_STIFF_EL_LEN; ++i) S_.el[i] = el_entry(i, q);
        S_.hl0_ratio = S_.hl0_ratio * S_.el[0] / *el0_;
        *el0_ = S_.el[0];
    }

    void build_tables() {
        d02nmw(S_.method, S_.el_table, S_.test_table);
        S_.table_method = S_.method;
    }

    // Columns 1 .. m-1 times rho^j; m keeps the columns of a higher order
    // used recently.
    void scale_columns(double rho) {
        const Integer m = S_.order < S_.order_used ? S_.order_used + 1 : S_.order + 1;
        double r = 1.0;
        for (Integer j = 1; j < m; ++j) {
            r *= rho;
            for (Integer i = 0; i < n_; ++i) col(i, j) *= r;
        }
    }

    void predict_history() {
        const Integer q = S_.order;
        for (Integer k = q; k >= 1; --k)
            for (Integer j = k; j <= q; ++j)
                for (Integer i = 0; i < n_; ++i) col(i, j - 1) += col(i, j);
    }

    void undo_prediction() {
        const Integer q = S_.order;
        for (Integer k = 1; k <= q; ++k)
            for (Integer j = q; j >= k; --j)
                for (Integer i = 0; i < n_; ++i) col(i, j - 1) -= col(i, j);
    }

    // The history rescaled from h to h_new, keeping the order and the
    // review schedule: it stays the same polynomial in t.
    void change_scale(double h_new) {
        const double rho = h_new / *h_;
        scale_columns(rho);
        S_.hl0_ratio *= rho;
        *h_ = h_new;
    }

    // Back to the time the step started from.
    void restore_time() {
        *tn_ = S_.t_saved;
        S_.elapsed = S_.elapsed_saved;
    }

    void predict() {
        // A step that cannot change the elapsed time would be accepted
        // without moving (the formulas would advance the solution by h while
        // the time stays), and a retry that cannot would fail again for ever
        // (with hmin = 0 nothing else stops the shrinking): the step fails
        // as at hmin. A retry fails as its failures did (-1 error test, -2
        // corrector); a first attempt, after the driver's restart of a
        // failed step, as that step did, and otherwise as an error test at
        // hmin.
        if (S_.elapsed + *h_ == S_.elapsed) {
            const bool corrector = S_.conv_failures > 0 || s_->driver.last_status == -2;
            give_up(S_.step_status >= 0 && corrector ? -2 : -1);
            return;
        }
        // The step is the difference of the two elapsed times as
        // represented: a history advanced by h where the time moved by
        // another amount would be the solution at another time. So the
        // history is rescaled to the step the elapsed time can take (a
        // change of at most half its rounding), and every formula of the
        // step, the corrector and the interpolation uses that. The elapsed
        // time does not depend on where the integration started: far from
        // t = 0 the steps are those of the start at t = 0, of any size, and
        // tn is the double nearest the time reached.
        S_.h_planned = *h_;
        const double e_new = S_.elapsed + *h_;
        const double taken = e_new - S_.elapsed;
        if (taken != *h_) change_scale(taken);
        if (std::fabs(S_.hl0_ratio - 1.0) > kHl0ChangeLimit) S_.matrix_due = 1;
        if (std::int64_t{S_.step_count} >= std::int64_t{S_.matrix_step} + kMatrixAgeLimit) S_.matrix_due = 1;
        S_.elapsed = e_new;
        *tn_ = S_.t_origin + e_new;
        predict_history();
        set_solution();
        hand_over();
    }

    void hand_over() {
        *irevcm_ = 0;
        if (S_.matrix_due) {
            S_.matrix_due = 0;
            S_.hl0_ratio = 1.0;
            S_.matrix_step = S_.step_count;
            S_.matrix_current = 1;
            *inln_ = 1;
        } else {
            *inln_ = 2;
        }
        if (S_.functional) *inln_ = 6;
        *mode_ = 0;
    }

    // Every change of step size. full applies the hmin floor; retry says
    // whether the step is attempted again or an accepted step finishes.
    void rescale(double rho, bool full, bool retry) {
        if (full) rho = std::max(rho, *hmin_ / std::fabs(*h_));
        rho = std::min(rho, S_.growth_limit);
        const double capped = rho / std::max(1.0, std::fabs(*h_) * rho * *hmax_inv_);
        const bool reduced = capped < rho;
        rho = capped;
        scale_columns(rho);
        *h_ *= rho;
        if (S_.hit_bound) {
            if (!reduced) *h_ = *h_ > 0.0 ? S_.first_step_bound : -S_.first_step_bound;
            S_.hit_bound = 0;
        }
        S_.hl0_ratio *= rho;
        S_.steps_to_change = S_.order + 1;
        if (retry) {
            if (*irevcm_ == 10) {
                S_.h_saved = *h_;
                S_.rejected = 1;
                *mode_ = 0;
                return;
            }
            predict();
        } else {
            S_.growth_limit = S_.con[1];
            finish();
        }
    }

    void start_step() {
        if (rwork_[st::kStepFirstCall] == 1.0) {
            rwork_[st::kStepFirstCall] = 2.0;
            std::memcpy(S_.tag, "D02NMX", ZOR_STIFF_TAG_LEN);
            S_.hu = 0.0;
            for (int i = 0; i < 6; ++i) S_.con[i] = rwork_[st::kCon + i];
            S_.functional = rwork_[st::kFunctional] == 1.0;
            S_.petzold = rwork_[st::kPetzold] == 1.0;
            S_.method = st::slot_integer(rwork_[st::kFamily]);
            S_.maxord = st::slot_integer(rwork_[st::kMaxord]);
        }
        S_.step_status = 0;
        // A time of the history set from outside (a caller of the step
        // alone) that the kept origin and elapsed time do not give is taken
        // as it is, from origin 0.
        if (S_.t_origin + S_.elapsed != *tn_) {
            S_.t_origin = 0.0;
            S_.elapsed = *tn_;
        }
        S_.t_saved = *tn_;
        S_.elapsed_saved = S_.elapsed;
        S_.conv_failures = 0;
        S_.matrix_current = 0;
        S_.rejected = 0;
        S_.step_begun = 1;
        switch (*mode_) {
        case 1: predict(); return;
        case 2: parameters_changed(); return;
        case 3: caller_step_check(); return;
        default: begin_integration(); return;
        }
    }

    void begin_integration() {
        S_.n = n_;
        S_.order = 1;
        S_.order_used = 0;
        S_.steps_to_change = 2;
        S_.growth_limit = S_.con[2];
        S_.hl0_ratio = 0.0;
        *el0_ = 1.0;
        S_.first_step = 1;
        S_.hit_bound = 0;
        S_.h_saved = *h_;
        S_.matrix_step = 0;
        S_.matrix_due = 1;
        S_.zero_count = 0;
        for (Integer i = 0; i < n_; ++i)
            if (y_[i] == 0.0 && ydot_[i] == 0.0) ++S_.zero_count;
        set_zero_flags();
        for (Integer i = 0; i < n_; ++i) {
            col(i, 0) = y_[i];
            col(i, 1) = *h_ * ydot_[i];
        }
        build_tables();
        load(1);
        predict();
    }

    void parameters_changed() {
        S_.matrix_due = 1;
        const Integer l = S_.order + 1;
        for (Integer j = 0; j < l; ++j)
            for (Integer i = n_; i < S_.n; ++i) col(i, j) = 0.0;
        S_.n = n_;
        if (S_.steps_to_change == 1) S_.steps_to_change = 2;
        if (S_.method != S_.table_method) {
            build_tables();
            if (S_.order <= S_.maxord) {
                load(S_.order);
                S_.steps_to_change = S_.order + 1;
            }
        }
        if (S_.order <= S_.maxord) {
            caller_step_check();
            return;
        }
        const Integer mo = S_.maxord;
        S_.order = mo;
        load(mo);
        const double ddn = norm(&col(0, mo + 1)) / test_entry(0, mo + 1);
        double rho = std::min(ratio(S_.con[4], ddn, mo + 1), 1.0);
        if (*h_ != S_.h_saved) {
            rho = std::min(rho, std::fabs(*h_ / S_.h_saved));
            *h_ = S_.h_saved;
            rescale(rho, false, true);
        } else {
            rescale(rho, true, true);
        }
    }

    void caller_step_check() {
        if (*h_ == S_.h_saved) {
            predict();
            return;
        }
        const double rho = *h_ / S_.h_saved;
        *h_ = S_.h_saved;
        rescale(rho, false, true);
    }

    // The masked copy of v into out: components that are identically zero
    // are left out; when all are, only entry imax counts.
    void masked(const double *v, double *out, Integer imax) {
        for (Integer i = 0; i < n_; ++i) {
            double e = v[i];
            if (S_.all_zero) e = i == imax ? v[i] : 0.0;
            else if (S_.some_zero && y_[i] == 0.0 && ydot_[i] == 0.0) e = 0.0;
            out[i] = e;
        }
    }

    void error_test() {
        const Integer q = S_.order;
        const double scale = test_entry(1, q) * *el0_;
        Integer imax = 0;
        for (Integer i = 1; i < n_; ++i)
            if (std::fabs(acor_[i]) > std::fabs(acor_[imax])) imax = i;
        // The Petzold vector is measured before resid becomes scratch.
        double dsm_p = 0.0;
        if (S_.petzold) {
            masked(resid_, resid_, imax);
            dsm_p = norm(resid_) / scale;
        }
        masked(acor_, resid_, imax);
        const double dsm0 = norm(resid_) / scale;
        const double dsm = S_.petzold ? dsm_p : dsm0;
        if (dsm <= 1.0) accept(dsm0);
        else error_failure(dsm0);
    }

    void accept(double dsm0) {
        Integer q = S_.order;
        const Integer l = q + 1;
        S_.hu = *h_;
        if (S_.first_step) {
            if (S_.growth_limit == S_.con[2] && ratio(S_.con[3], dsm0, l) >= S_.growth_limit) {
                double rho = S_.growth_limit;
                if (S_.first_step_bound <= std::fabs(*h_) * rho) {
                    rho = S_.first_step_bound / std::fabs(*h_);
                    S_.first_step = 0;
                    S_.hit_bound = 1;
                }
                restore_time();
                undo_prediction();
                rescale(rho, true, true);
                return;
            }
            S_.first_step = 0;
        }
        S_.step_status = 0;
        S_.order_used = q;
        S_.conv_failures = 0;
        if (!S_.all_nonzero) {
            for (Integer i = 0; i < n_; ++i)
                if (col(i, 0) == 0.0 && col(i, 1) == 0.0 && acor_[i] != 0.0) --S_.zero_count;
            set_zero_flags();
        }
        for (Integer j = 0; j <= q; ++j) {
            const double f = S_.el[j] / *el0_;
            for (Integer i = 0; i < n_; ++i) col(i, j) += f * acor_[i];
        }
        // Back to the step size chosen, so that the roundings of t do not
        // accumulate in h from step to step (a step held at hmax stays
        // there); the next prediction fits it to t again.
        if (*h_ != S_.h_planned) change_scale(S_.h_planned);
        S_.steps_to_change -= 1;
        const Integer mo = S_.maxord;
        if (S_.steps_to_change == 0 && q < mo) {
            const double hel0 = *h_ * *el0_;
            for (Integer i = 0; i < n_; ++i) resid_[i] = acor_[i] - hel0 * col(i, mo);
            const double dup = norm(resid_) / (test_entry(2, q) * *el0_);
            review(dsm0, true, ratio(S_.con[5], dup, l + 1), (q + 2) * dup);
        } else if (S_.steps_to_change == 1 && q < mo) {
            const double hel0 = *h_ * *el0_;
            for (Integer i = 0; i < n_; ++i) col(i, mo) = acor_[i] / hel0;
            finish();
        } else {
            review(dsm0, false, 0.0, 0.0);
        }
    }

    void review(double dsm0, bool has_up, double rho_up, double e_up) {
        const Integer q = S_.order;
        const Integer l = q + 1;
        const bool retry = S_.step_status < 0;
        const double rho_same = ratio(S_.con[3], dsm0, l);
        const double e_same = l * dsm0;
        double e_down = 0.0;
        if (q >= 2) {
            const double ddn = norm(&col(0, q)) / test_entry(0, q);
            const double rho_down = ratio(S_.con[4], ddn, q);
            e_down = q * ddn;
            if (!has_up) e_up = e_same;
            if (e_same > e_down) {
                double rho = rho_down;
                if (S_.step_status < 0 || S_.steps_to_change > 0) rho = std::min(rho, 1.0);
                if (S_.step_status <= -2) rho = std::min(rho, 0.2);
                S_.order = q - 1;
                load(S_.order);
                rescale(rho, true, retry);
                return;
            }
            if (S_.steps_to_change > 0 && S_.step_status == 0) {
                finish();
                return;
            }
        }
        if (has_up) {
            bool confirmed;
            if (q == 1) {
                confirmed = e_up < 0.5 * e_same;
            } else {
                double e_down2 = e_down;
                if (q >= 3) e_down2 = std::max(e_down, (q - 1) * norm(&col(0, q - 1)) / test_entry(0, q - 1));
                confirmed = e_up < e_same && e_same < e_down2;
            }
            if (confirmed && rho_same < rho_up) {
                if (rho_up < kChangeThreshold) {
                    S_.steps_to_change = 3;
                    finish();
                    return;
                }
                const double f = S_.el[q] / (l * *el0_);
                for (Integer i = 0; i < n_; ++i) col(i, l) = acor_[i] * f;
                S_.order = q + 1;
                load(S_.order);
                rescale(rho_up, true, retry);
                return;
            }
        }
        double rho = rho_same;
        if (S_.step_status == 0 && rho < kChangeThreshold) {
            S_.steps_to_change = 3;
            finish();
            return;
        }
        if (S_.step_status <= -2) rho = std::min(rho, 0.2);
        rescale(rho, true, retry);
    }

    // The step chosen, or the step t could take, is as short as allowed.
    bool at_hmin() const {
        const double floor = *hmin_ * 1.00001;
        return std::fabs(*h_) <= floor || std::fabs(S_.h_planned) <= floor;
    }

    void error_failure(double dsm0) {
        S_.step_status -= 1;
        *irevcm_ = 10;
        restore_time();
        undo_prediction();
        S_.growth_limit = S_.con[0];
        if (at_hmin() || S_.step_status <= -kMaxErrorFailures) {
            S_.step_status = -1;
            finish();
            return;
        }
        review(dsm0, false, 0.0, 0.0);
    }

    void convergence_failure(Integer in) {
        if (in != -5) {
            S_.conv_failures += 1;
            S_.growth_limit = S_.con[0];
        }
        restore_time();
        undo_prediction();
        Integer status = 0;
        if (in == -2 || in == -4) status = -3;
        else if (in == -5) status = -7;
        else if (at_hmin()) status = -2;
        else if (S_.conv_failures >= kMaxConvFailures) status = in == -3 ? -4 : (in == 2 ? -2 : -5);
        if (status != 0) {
            if (status == -2) S_.functional = 0;
            S_.step_status = status;
            finish();
            return;
        }
        S_.matrix_due = 1;
        if (in == 2) *irevcm_ = 10;
        rescale(0.25, true, true);
    }

    // Ends the step as failed with status (-1 error test, -2 corrector) at
    // the step's starting point, as at hmin.
    void give_up(Integer status) {
        if (status == -2) S_.functional = 0;
        S_.step_status = status;
        finish();
    }

    void finish() {
        const double r = S_.order_used == 0 ? 0.0 : 1.0 / (test_entry(1, S_.order_used) * *el0_);
        if (S_.step_status < 0)
            for (Integer i = 0; i < n_; ++i) acor_[i] = 0.0;
        set_solution();
        for (Integer i = 0; i < n_; ++i) acor_[i] = -acor_[i] * r;
        S_.h_saved = *h_;
        *mode_ = S_.step_status == 0 ? 1 : S_.step_status;
        *irevcm_ = 0;
    }

    Integer n_;
    double *y_, *ys_;
    Integer ld_;
    const double *ewt_;
    double *ydot_, *resid_, *acor_;
    Integer *inln_, *mode_;
    double *el0_, *h_, *tn_;
    const double *hmin_, *hmax_inv_;
    double *rwork_;
    Integer *irevcm_;
    Zor_StiffState *s_;
    Zor_StiffStep &S_;
};

}  // namespace

extern "C" ZOR_API void d02nmx(Integer neq, double y[], double ysave[], Integer neqmax, const double ewt[],
                               double ydot[], double resid[], double acor[], Integer *inln, Integer *step_mode,
                               double *el0, double *h, double *tn, double *hmin, double *hmax_inv,
                               const double dmask[], double rwork[], Integer *irevcm, Zor_StiffState *state) {
    (void)dmask;
    Step(neq, y, ysave, neqmax, ewt, ydot, resid, acor, inln, step_mode, el0, h, tn, hmin, hmax_inv, rwork, irevcm,
         state)
        .run();
}
