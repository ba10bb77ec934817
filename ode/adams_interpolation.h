// The interpolant of the last Adams step at a point given as an elapsed
// time, for the event search: far from t = 0 a point of the step that no
// double t names.
#pragma once

#include "zorvane/d02.h"

namespace zor::ode {

// The solution and derivative (ncomp components, phi with columns of ncomp)
// at the time step->x_origin + e, from the last step of the step state,
// whose end (y) and start (oy) are x_elapsed and xold_elapsed: d02qfs at a
// point given by its elapsed time.
void adams_interpolate_elapsed(double e, double yout[], double ypout[], Integer ncomp, const double y[],
                               const double oy[], const double phi[], const Zor_AdamsStep *step) noexcept;

// The step state describes the last step of an integration in elapsed
// times from a non-zero origin, with x its end: the event search can then
// interpolate at elapsed times.
bool adams_elapsed_step(const Zor_AdamsStep *step, double x) noexcept;

}  // namespace zor::ode
