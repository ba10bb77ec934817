// The steps the estimator and the forecaster share before any computation:
// the checks of the orders records, the counts a model implies, the
// internal options record with the caller's values merged in, and the
// output arrays attached to the options record.
#pragma once

#include <cstdint>

#include "zorvane/g13.h"

namespace zor::timeseries {

// ---- values that mean "not set" ----

inline constexpr Integer kUnsetInt = ZOR_CHECK_WORD1;
inline constexpr double kUnsetReal = -11111.0;
inline constexpr Integer kUnsetEnum = -1;

// Both check words are present.
inline bool initialised(const Zor_G13_Options &o) noexcept {
    return o.check_word1 == ZOR_CHECK_WORD1 && o.check_word2 == ZOR_CHECK_WORD2;
}

// Frees the library-owned output arrays (pointer equal to its non-null
// owner copy) in the order corr, resid, input_resp, noise, state, and clears
// both pointers of each; arrays of the caller's are left alone.
void release_outputs(Zor_G13_Options &o) noexcept;

// ---- the orders ----

// The sign rules of the noise model's orders, in the order p, d, q, bigp,
// bigd, bigq, s: a negative order is ZE_INT_ARG_LT naming "arimav.p" (and
// so on); a seasonal order other than 0 with s = 0 is ZE_2_INT_ARG_CONS
// naming the first such order. Reports under routine and returns false on
// the first failure.
bool check_arima_orders(ZorError *fail, const char *routine, const Zor_ArimaOrder &arimav) noexcept;

// The checks of the series matrix and the noise model shared by the
// estimator and the forecaster, in order: nseries < 1 is ZE_INT_ARG_LT,
// tdxxy < nseries is ZE_2_INT_ARG_LT, then check_arima_orders, then fewer
// than one observation left after differencing (nxxy - d - s*bigd < 1,
// formed in 64 bits) is ZE_DIFORDER_LEN_INCONSIST. Reports under routine
// and returns false on the first failure.
bool check_series_layout(ZorError *fail, const char *routine, Integer nseries, Integer tdxxy,
                         const Zor_ArimaOrder &arimav, Integer nxxy) noexcept;

// The checks of a transfer-function orders record for nseries > 1, in
// order: a null record, a missing check word or a null array or owner copy
// of delay or omega_order (the number of inputs the record was made for is
// read from those two owner copies), or a null delta_order or r, is
// ZE_G13_ORDERS_NOT_INIT; a record made for fewer than nseries - 1 inputs
// is ZE_NSER_INCONSIST; a kind r[i] outside 1 .. 3 is ZE_INT_ARRAY_2; a
// negative delay, omega_order or delta_order of an input of kind 2 or 3 is
// ZE_INT_ARRAY_1. Reports under routine and returns false on the first
// failure; true without looking at transfv when nseries <= 1.
bool check_transfer_orders(ZorError *fail, const char *routine, Integer nseries,
                           const Zor_TransfOrders *transfv) noexcept;
// The two halves of check_transfer_orders, for a caller that checks other
// arguments between them: the record (null, check words, arrays, the number
// of inputs it was made for), then the kinds and the signs of the orders.
bool check_transfer_record(ZorError *fail, const char *routine, Integer nseries,
                           const Zor_TransfOrders *transfv) noexcept;
bool check_transfer_kinds(ZorError *fail, const char *routine, Integer nseries,
                          const Zor_TransfOrders *transfv) noexcept;

// The values no fit can start from, looked at before any computation: the
// first NaN or infinite value of the series (xxy row-major with row stride
// tdxxy: rows below nobs all nseries columns, rows nobs .. nrows - 1, the
// future values, the nseries - 1 input columns), then of the inputs'
// coefficients and omega values in para (from position narima, each
// input's parameter count as g13bex gives it; the delta values go to their
// stationarity test), then of the constant para[npara - 1], then a NaN
// among the nin input variances rmsxy (null: not looked at; an infinite
// variance is a variance). Reported as ZE_REAL_ARRAY_INPUT naming the
// element and its value ("xxy" by its position t * tdxxy + j) with the
// constraint it fails: "in magnitude <=" the largest double, or "<=" +Inf
// for a variance. Reports under routine; false on failure.
bool check_finite_data(ZorError *fail, const char *routine, const double *xxy, int64_t nrows, Integer nobs,
                       Integer tdxxy, Integer nseries, const Integer *mt, const double *para, int64_t narima,
                       Integer npara, const double *rmsxy) noexcept;

// The counts a model implies, in 64 bits, from the flat orders (mr of seven,
// mt of four blocks of nin).
struct ModelCounts {
    int64_t narima = 0;    // p + q + bigp + bigq
    int64_t ninput = 0;    // sum of the inputs' parameter counts
    int64_t npara = 0;     // narima + ninput + 1 (the constant)
    int64_t nd = 0;        // d + s bigd
    int64_t npre_sum = 0;  // sum of the pre-period counts of the kind-3 inputs
    int64_t nkind1 = 0;    // number of kind-1 inputs
    int64_t lenstate = 0;  // length of the whole state set
    bool input_without_parameters = false;  // an input whose parameter count is below 1
};
ModelCounts count_model(const Integer mr[7], const Integer *mt, Integer nin) noexcept;

// The groups of the internal parameter vector of the estimation, in order:
// the k pre-sample values of the differenced noise, the constant (unless
// fixed), the coefficient of each kind-1 input, the pre-period values of
// each kind-3 input, the omega and delta values of each input of kind 2 or
// 3, and phi, theta, sphi, stheta. Offsets of each group and the length.
struct InternalLayout {
    int64_t k = 0;            // pre-sample values, from 0
    int64_t at_const = 0;     // the constant, when estimated
    int64_t at_kind1 = 0;     // kind-1 coefficients
    int64_t at_pre = 0;       // pre-period values
    int64_t at_transfer = 0;  // omega and delta values
    int64_t at_arima = 0;     // phi, theta, sphi, stheta
    int64_t length = 0;
};
InternalLayout internal_layout(const Integer mr[7], const Integer *mt, Integer nin, bool cfixed) noexcept;

// ---- the internal options record ----

// The estimator's defaults: its code as routine name, "g13bece.r",
// Zor_Soln, list TRUE, cfixed FALSE, Zor_Exact, 50, 0.01, 10.0, 1000.0 and
// max(100 eps, 1.0e-7).
void estimator_defaults(Zor_G13_Options &internal) noexcept;
// The forecaster's: its code, no printing, least squares, max_iter 0 and
// the estimator's alpha, beta, delta and gamma.
void forecaster_defaults(Zor_G13_Options &internal) noexcept;

// The estimator's merge: print_level when it is 0, 1, 2, 4 or 8; outfile
// when not empty (at most 79 characters); print_fun when not null; list
// when FALSE; cfixed always; criteria, max_iter, alpha, beta, delta and
// gamma always, after an unset value in the caller's record has been
// replaced there by the default. The internal routine name goes into the
// caller's record.
void merge_estimator_options(Zor_G13_Options &caller, Zor_G13_Options &internal) noexcept;
// The forecaster's merge: cfixed only, and the routine name.
void merge_forecaster_options(Zor_G13_Options &caller, Zor_G13_Options &internal) noexcept;

// ---- output arrays ----

// The arrays a call needs and their sizes.
struct OutputNeeds {
    bool corr = false, resid = false, input_resp = false, noise = false, state = false;
    int64_t npara = 0;     // corr is npara by npara
    int64_t nresid = 0;    // length of resid
    int64_t nrows = 0;     // rows of input_resp and noise
    int64_t nin = 0;       // columns of input_resp (nseries - 1); none when 0
    int64_t lenstate = 0;  // length of state; none when below 1
};

// Attaches the output arrays to internal (and to caller, when there is one).
// First, before anything is freed, an array of the caller's that is needed
// must fit: tdcorr >= npara, tdinput_resp >= nseries - 1 and lenstate >= the
// state length, else ZE_2_INT_ARG_LT naming the field. Then the caller's
// library-owned arrays of an earlier call are freed when arrays_attached is
// 1, arrays_attached becomes 1, and each array needed is the caller's own or
// a new one (pointer and owner copy in both records, count or dimension
// written). A failed allocation is ZE_ALLOC_FAIL; arrays already attached
// to a caller's record stay there. Reports under routine; false on failure.
bool attach_outputs(ZorError *fail, const char *routine, Zor_G13_Options *caller, Zor_G13_Options &internal,
                    const OutputNeeds &need) noexcept;

}  // namespace zor::timeseries
