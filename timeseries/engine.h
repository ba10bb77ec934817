// The estimation engine as the drivers run it: the body of g13bfy on series
// that are already near unit magnitude, with what it tells its callers
// beyond g13bfy's outputs. g13bfy scales the series around it
// (series_scaling.h); the forecaster scales them itself, for its forecasts
// too, and calls the body directly.
#pragma once

#include <cmath>

#include "timeseries/series_scaling.h"
#include "zorvane/g13.h"

namespace zor::timeseries {

// Iteration reports in the caller's units: the parameters go through para
// (npara values) with the exponents para_e (see start_scaled below), the residual sum of squares
// times 2^rss_e and the criterion times 2^(objf_e + objf_frac), objf_frac
// in [0, 1) (the marginal criterion's determinant carries the kind-1
// inputs' units to the power 1/m). The fraction is kept apart so that it
// keeps its own precision beside a large whole exponent.
struct ReportUnits {
    const int *para_e = nullptr;
    double *para = nullptr;
    // A parameter still at its scaled starting value start_scaled[j] is
    // shown as the caller gave it, start[j], whatever bits its scaling
    // lost.
    const double *start_scaled = nullptr, *start = nullptr;
    int rss_e = 0;
    int objf_e = 0;
    double objf_frac = 0.0;
    double objf(double f, bool *overflow) const noexcept {
        if (objf_frac != 0.0) f *= std::exp2(objf_frac);
        return rescaled(f, objf_e, overflow);
    }
};

// How far a run went: finished once it reached the finishing steps (para,
// rss, objf, resid, tfpar, wpre and xpre written from there), sd_written
// once the standard deviations were, series_written once input_resp, noise
// and state were (g13bej found its scratch space).
struct EngineOutcome {
    bool finished = false;
    bool sd_written = false;
    bool series_written = false;
};

// g13bfy's steps without the scaling of the series; units, when not null,
// gives the iteration reports in the caller's units.
void run_engine(const Integer mr[7], Integer npara, double para[], Integer nparest, Integer nxxy,
                const double xxy[], Integer tdxxy, Integer nseries, const Integer mt[], Integer criterion,
                Integer max_iter, double params[4], Integer *iter, double sd[], double df, double corr[],
                Integer tdcorr, double *rss, double *objf, double resid[], double tfpar[], Integer tdtf,
                double wpre[], double xpre[], double c, Zor_Boolean cfixed, double input_resp[],
                Integer tdinput_resp, double noise[], double state[], Integer lenstate, Integer *nstate,
                Integer *status, Zor_Comm *comm, Zor_PrintFile *file, Zor_PrintLevel print_level,
                void (*print_fun)(const Zor_G13_MonitorState *, Zor_Comm *), const ReportUnits *units,
                EngineOutcome *outcome);

}  // namespace zor::timeseries
