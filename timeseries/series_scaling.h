// Powers of two that bring the series of the multi-input model near unit
// magnitude before the estimation engine and the forecasts work on them, and
// the units of everything that comes back.
//
// Sums of squares of a series far from unit magnitude underflow (below about
// 1e-154) or overflow (above about 1e154), and the estimates made from them
// are then plainly off. Each series (column of xxy) whose largest magnitude
// lies outside [2^-64, 2^64] is multiplied by 2^-e, e the exponent of that
// magnitude, which brings it into [0.5, 1) exactly (a power of two changes
// no bit but those of the exponent, unless a value falls below the normal
// range, where it is far below the series' largest anyway); the series
// inside the window keep e = 0, so ordinary data run as they always did.
// The results are scaled back by the units they carry: with e_y the output
// series' exponent and e_i that of input i,
//   ARIMA parameters, delta values, correlations      no units
//   omega values and the kind-1 coefficients          2^(e_y - e_i)
//   the constant, residuals, responses, noise,
//   forecasts and their standard errors               2^e_y
//   the pre-period values of input i                  2^e_i
//   the residual sum of squares and variances         2^(2 e_y)
// and each standard deviation as its parameter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zorvane/g13.h"

namespace zor::timeseries {

// The exponent e of one series: 0 when its largest magnitude lies in
// [2^-64, 2^64], when it is all zeros and when it holds a NaN or an
// infinity (whose refusals stay as they are); otherwise that of its largest
// magnitude m = f 2^e, f in [0.5, 1).
int series_exponent(const double *x, int64_t rows, std::ptrdiff_t stride) noexcept;

// The exponents of the nseries columns of xxy over rows 0 .. rows - 1 for
// the inputs and 0 .. out_rows - 1 for the output (column nseries - 1).
// True when any of them is not 0.
bool series_exponents(const double *xxy, int64_t rows, int64_t out_rows, Integer tdxxy, Integer nseries,
                      int *e) noexcept;

// The exponents the forecaster takes, where the parameters are the model
// rather than starting values and so must come out near unit magnitude
// too: each input's from its nrows values (the future ones included) as
// series_exponent gives it; the output's from the largest magnitude in its
// units, among its nobs observations, the constant para[npara - 1] and each
// input's largest value times the sum of its omega values or coefficient
// (taken to within a factor of two), 0 when that lies in the window. Every
// value is finite (the forecaster has refused the others). With e null
// nothing is stored; true when any exponent is not 0.
bool forecaster_exponents(const double *xxy, int64_t nrows, int64_t nobs, Integer tdxxy, Integer nseries,
                          const Integer *mt, const double *para, int64_t narima, int64_t npara, int *e) noexcept;

// v times 2^e; sets *overflow when a finite v gives an infinity.
double rescaled(double v, int e, bool *overflow) noexcept;

// The units of the npara parameters (in the order of para: the narima ARIMA
// parameters, each input's own, the constant) as exponents of two: the
// value in the data's units is the scaled one times 2^pe[j].
void parameter_exponents(const Integer *mt, Integer nin, int64_t narima, int64_t npara, const int *e,
                         int *pe) noexcept;

// Each input's row of the inputs' parameter matrix (row stride tdtf) times
// 2^(sign (e_y - e_i)) on its omega values or coefficient.
void rescale_transfer_rows(double *tfpar, Integer tdtf, const Integer *mt, Integer nin, const int *e, int sign,
                           bool *overflow) noexcept;

// The first count values of a state set as g13bej lays it out (for each
// input of kind 2 or 3 its last delay + omega_order values, in its units,
// and its last delta_order responses; then the noise's values, all in the
// output's units) times 2^(sign e) of their units.
void rescale_state(double *state, int64_t count, const Integer *mt, Integer nin, const int *e, int sign,
                   bool *overflow) noexcept;

// The pre-period values of the kind-3 inputs, in the order of the inputs,
// times 2^(sign e_i).
void rescale_pre_period(double *xpre, const Integer *mt, Integer nin, const int *e, int sign,
                        bool *overflow) noexcept;

}  // namespace zor::timeseries
