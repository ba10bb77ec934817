/** @file
 * Chapter g13: time-series analysis and state-space systems.
 *
 * Report file. Unless told otherwise, the estimator g13bec writes its
 * option listing and final report to the file g13bece.r in the working
 * directory (appending to it). With an options record (g13bxc),
 * print_level Zor_NoPrint and list FALSE write nothing; outfile names
 * another file, or "stdout" or "stderr". A call without an options record
 * takes the defaults and so writes the file. The forecaster g13bjc prints
 * nothing.
 *
 * Univariate tools: differencing of a series (g13aac), its mean, variance,
 * autocorrelations and portmanteau statistic (g13abc), and partial
 * autocorrelations with autoregressive coefficients by the Durbin-Levinson
 * recursion (g13acc). Each clears the record's code at entry, tests its
 * arguments in the order listed under Codes, reports the first failure and
 * returns, and reports success (code 0) when a record was passed. They
 * allocate nothing and print nothing.
 *
 * The multi-input model. An output series y is explained by up to
 * nseries - 1 input series, each through a transfer function or as a plain
 * regressor, plus a noise series that follows a seasonal ARIMA model, plus
 * a constant. Its orders are held in a Zor_ArimaOrder (the noise model)
 * and a Zor_TransfOrders (the inputs, prepared by g13byc and released by
 * g13bzc); the estimator (g13bec) and the forecaster (g13bjc) take a
 * Zor_G13_Options record (prepared by g13bxc, its output arrays released by
 * g13xzc). A univariate ARIMA model is the case nseries = 1: no inputs,
 * transfv not read. The operators
 * have the forms 1 - phi_1 B - ... (autoregressive), 1 - theta_1 B - ...
 * (moving average), w0 - w1 B - ... (numerator of a transfer function) and
 * 1 - d1 B - ... (its denominator), B being the backward shift. Written out
 * without seasonal terms, with w the differenced noise less the constant and
 * a the innovations: w(t) - phi_1 w(t-1) - ... - phi_p w(t-p) = a(t) -
 * theta_1 a(t-1) - ... - theta_q a(t-q). The moving-average coefficients
 * therefore have the opposite sign to those of statsmodels and of R's
 * arima, which write a(t) + theta_1 a(t-1) + ...; the autoregressive ones
 * agree.
 *
 * Model parameters (para) are ordered: the ARIMA parameters (p values phi,
 * q values theta, bigp values sphi, bigq values stheta); then for each
 * input in turn its coefficient (kind 1) or its omega_order + 1 values
 * omega followed by its delta_order values delta (kinds 2 and 3); last the
 * constant.
 *
 * The model auxiliaries (g13ajy to g13bfx) are the building blocks of the
 * estimator and the forecaster: the counts of a model, the transfer-function
 * filter of an input, the ARMA recursions and their derivatives, the
 * stationarity and invertibility tests, the state set from which forecasts
 * continue and the printed reports. They check nothing and take no error
 * record. Orders reach them in two flat forms that g13bxz writes: mr, seven
 * Integers p, d, q, bigp, bigd, bigq, s; and mt, four blocks of nin =
 * nseries - 1 Integers (delay, omega_order, delta_order, r), entry i of each
 * block belonging to input i + 1. Counts derived from orders are formed in
 * 64 bits and returned as int64_t.
 *
 * State-space systems (g13ewc, g13exc) and the square-root Kalman filter
 * steps (g13eac to g13edc, g13exy): matrices are row-major with the row
 * stride given beside them (element (i, j) of a with stride tda is
 * a[i*tda + j], indices from 0). Every routine with an error record clears
 * the record's code at entry, tests its arguments in the order listed under
 * Codes, reports the first that fails and returns with nothing written,
 * and reports success (code 0) when a record was passed and the work is
 * done.
 *
 * Null pointers. Arrays and output pointers are not checked for null
 * unless their description says so: a null one that a call reads or writes
 * makes it crash.
 */
#ifndef ZORVANE_G13_H
#define ZORVANE_G13_H

#include "zorvane/types.h"
#include "zorvane/x04.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Records of the multi-input model
 * @{ */

/** Orders of the seasonal ARIMA model of the noise. The full
 * autoregressive order is p + s*bigp, the full differencing order
 * d + s*bigd and the full moving-average order q + s*bigq. */
typedef struct {
    Integer p;    /**< non-seasonal autoregressive order (>= 0) */
    Integer d;    /**< order of non-seasonal differencing (>= 0) */
    Integer q;    /**< non-seasonal moving-average order (>= 0) */
    Integer bigp; /**< seasonal autoregressive order (>= 0; 0 when s = 0) */
    Integer bigd; /**< order of seasonal differencing (>= 0; 0 when s = 0) */
    Integer bigq; /**< seasonal moving-average order (>= 0; 0 when s = 0) */
    Integer s;    /**< seasonal period (>= 0) */
} Zor_ArimaOrder;

/** The transfer-function orders of the inputs, prepared by g13byc for
 * nseries - 1 inputs. The four arrays are consecutive blocks of one
 * allocation, in the order delay, omega_order, delta_order, r; entry i of
 * each belongs to input i + 1. The caller fills them after g13byc returns.
 * Each array is followed by its owner copy, the address g13byc stored;
 * g13bzc frees only what its owner copy still names. A caller may point an
 * array at storage of its own (leaving the owner copy as it is); the number
 * of inputs the record was made for is read from the owner copies. */
typedef struct {
    Integer init_check;         /**< ZOR_CHECK_WORD2 once g13byc has prepared the record for nseries > 1 */
    Integer *delay;             /**< per input: the delay b, whole periods before the input acts (>= 0) */
    Integer *delay_owner;       /**< owner copy of delay */
    Integer *omega_order;       /**< per input: the numerator order, the number of omega values after the first (>= 0) */
    Integer *omega_order_owner; /**< owner copy of omega_order */
    Integer *delta_order;       /**< per input: the denominator order, the number of delta values (>= 0) */
    Integer *delta_order_owner; /**< owner copy of delta_order */
    Integer *r;                 /**< per input: its kind: 1 a plain regressor with one coefficient (the other three orders are ignored); 2 a transfer function whose input values before the series are zero; 3 the same with max(delay + omega_order, delta_order) pre-period input values estimated */
    Integer *r_owner;           /**< owner copy of r */
} Zor_TransfOrders;

/** The criterion the estimation minimises. Zor_Exact minimises
 * S (A / D)^(1/m), m = nxxy - d - s bigd, where S is the residual sum of
 * squares over the series and its q + s bigq pre-sample values (those
 * values solved by least squares), A the determinant of their normal
 * matrix and D that of the inverse autocovariance matrix (unit innovations)
 * of the full autoregression. The residuals of S (as those of the other
 * criteria) come from the ARMA recursions run over the differenced series
 * with the pre-sample values of w put in front (k of g13bez: q + s bigq,
 * or more when a kind-3 input has more pre-period values) and zeros before
 * those: the residual at the first pre-sample place is that value itself,
 * and the autoregression of the first residuals reaches back into the
 * pre-sample values (ARMA(1, 1): a(0) = w(0), a(1) = w(1) - phi w(0) +
 * theta a(0)), and into zeros only beyond them (a model with k = 0, such
 * as a pure autoregression, forms its first p + s bigp residuals from
 * zeros before the series). This is the exact Gaussian likelihood with the
 * variance concentrated out for pure moving-average models, but with
 * autoregressive terms S does not weight its first residuals by their
 * stationary covariance (for an AR(1) S holds (w(1))^2 where the exact
 * likelihood has (1 - phi^2) (w(1))^2), so with autoregressive terms the
 * estimates are not exact maximum-likelihood ones; g13bec gives the sizes
 * measured. */
typedef Integer Zor_Likelihood;
/** Values of Zor_Likelihood. */
enum {
    Zor_LeastSquares = 0, /**< the residual sum of squares */
    Zor_Exact = 1,        /**< the exact likelihood criterion */
    Zor_Marginal = 2      /**< the marginal likelihood criterion */
};

/** What the estimator hands to the caller's print function in place of an
 * iteration or final report. The arrays are the library's: read them during
 * the call only. */
typedef struct {
    Integer iter;    /**< the iteration number (-1 before the first iteration) */
    double rss;      /**< residual sum of squares */
    double objf;     /**< value of the criterion */
    double *para;    /**< the current parameters (npara) */
    double *sd;      /**< their standard deviations (npara; final report only) */
    double df;       /**< degrees of freedom */
    Integer npara;   /**< number of parameters */
    Integer nparest; /**< number of parameters estimated: npara, or npara - 1 when the constant is fixed */
    Integer *kind;   /**< per estimated parameter (nparest) its print kind: 1 phi, 2 theta, 3 sphi, 4 stheta, 5 coefficient of a plain regressor, 6 omega, 7 delta, 8 constant */
    Integer *series; /**< per estimated parameter the input series it belongs to (1 to nseries - 1), 0 for the ARIMA parameters and the constant */
} Zor_G13_MonitorState;

/** The options record of the estimator and the forecaster, with the output
 * arrays they attach.
 *
 * Initialise it once with g13bxc, which writes the value that means "not
 * set" into each field (Integers -11111, reals -11111.0, enumerations -1),
 * cfixed FALSE, list TRUE and both check words; then set the fields wanted
 * and pass it. The estimator writes the defaults it used into the caller's
 * criteria, max_iter, alpha, beta, delta and gamma.
 *
 * Output arrays: for corr, resid, input_resp, noise and state the caller
 * may supply an array of the required size before the call (with tdcorr,
 * tdinput_resp or lenstate large enough; resid has no length field and must
 * hold nresid values); otherwise the routine allocates one (from malloc),
 * stores its address in the field and in the owner copy beside it, and
 * writes its count or dimension. The library frees only arrays whose
 * pointer equals a non-null owner copy: g13xzc, or the next estimator or
 * forecaster call with the same record. */
typedef struct {
    Integer arrays_attached;   /**< 1 once a routine has attached output arrays; while 1, the next call first frees the library-owned ones */
    const char *routine_name;  /**< code of the routine that last used the record ("g13bec", "g13bjc"); not written by g13bxc */
    Integer check_word1;       /**< -11111 (ZOR_CHECK_WORD1) once initialised */
    Integer check_word2;       /**< -23456 (ZOR_CHECK_WORD2) once initialised */
    Zor_Boolean cfixed;        /**< TRUE: the constant is held at the value in the last element of para; FALSE (the default): it is estimated */
    Zor_Likelihood criteria;   /**< estimation criterion; default Zor_Exact */
    Integer max_iter;          /**< iteration limit (>= 0); default 50 */
    double alpha;              /**< starting value of the step-control scalar (> 0.0, finite); default 0.01 */
    double beta;               /**< factor by which the step-control scalar changes (> 1.0, finite); default 10.0 */
    double delta;              /**< tolerance of the stationarity and invertibility tests as a multiple of the machine precision (>= 1.0, finite); default 1000.0 */
    double gamma;              /**< convergence tolerance (0.0 <= gamma < 1.0); default max(100 * machine precision, 1.0e-7) */
    Integer iter;              /**< out: number of iterations carried out */
    double *corr;              /**< out: npara by npara correlation matrix of the estimates, row stride tdcorr */
    Integer tdcorr;            /**< trailing dimension of corr (>= npara) */
    double *corr_owner;        /**< owner copy of corr */
    double *resid;             /**< out: the residuals (nresid) */
    Integer nresid;            /**< out: their number, nxxy - d - s*bigd; 0 once a call that attaches no residuals (g13bjc) has freed the library's */
    double *resid_owner;       /**< owner copy of resid */
    double *input_resp;        /**< out: row t, column i: the response of input i + 1 at time t; row stride tdinput_resp */
    Integer tdinput_resp;      /**< trailing dimension of input_resp (>= nseries - 1) */
    double *input_resp_owner;  /**< owner copy of input_resp */
    double *noise;             /**< out: the output series less all input responses */
    double *noise_owner;       /**< owner copy of noise */
    Integer lenstate;          /**< length of state */
    double *state;             /**< out: the state set from which forecasts continue (see g13bej) */
    double *state_owner;       /**< owner copy of state */
    Integer nstate;            /**< out: number of values in state */
    Zor_PrintLevel print_level; /**< amount of printed report: Zor_NoPrint, Zor_Soln (the default), Zor_Iter, Zor_Soln_Iter or Zor_Soln_Iter_Full */
    Zor_Boolean list;          /**< FALSE suppresses the option listing; TRUE when not set */
    void (*print_fun)(const Zor_G13_MonitorState *st, Zor_Comm *comm); /**< when not null, called in place of every printed report, with comm->it_prt TRUE for an iteration report and comm->sol_prt TRUE for the final one */
    char outfile[80];          /**< report destination: a file name (appended to), "stdout" or "stderr", never "stdin"; empty when not set (at most 79 characters are read) */
} Zor_G13_Options;

/** @} */

/** @name Univariate tools
 * @{ */

/** Differences a series: nd ordinary differences (lag 1), then nds
 * seasonal differences of period ns.
 *
 * @param x   the series (nx values), oldest first.
 * @param nx  its length.
 * @param nd  number of ordinary differences (>= 0).
 * @param nds number of seasonal differences (>= 0).
 * @param ns  seasonal period (>= 0; > 0 when nds > 0).
 * @param xd  out (nx values): the first *nxd values are the differenced
 *            series; the last nd + nds*ns values are those from which the
 *            differencing is undone: after each pass the one value (ordinary
 *            pass) or ns values (seasonal pass) just beyond the shortened
 *            series still hold the last values of the series before that
 *            pass.
 * @param nxd out: length of the differenced series, nx - (nd + nds*ns)
 *            (formed in 64 bits and clamped to the Integer range).
 * @param fail the error record, or null.
 *
 * Codes, in check order: ZE_INT_ARG_LT (nd, nds or ns < 0);
 * ZE_2_INT_ARG_CONS (ns = 0 while nds > 0); ZE_2_INT_ARG_LE
 * (nx <= nd + nds*ns; *nxd then holds the length computed, xd is not
 * written). After the first three nothing is written. */
ZOR_API void g13aac(const double x[], Integer nx, Integer nd, Integer nds, Integer ns, double xd[], Integer *nxd,
                    ZorError *fail);

/** Sample mean, variance, autocorrelations and portmanteau statistic of a
 * series.
 *
 * With m the mean and S the sum of squared deviations from it,
 * *xv = S / (nx - 1). For k = 1 .. nk, r[k - 1] = c_k / S with
 * c_k = sum over i < nx - k of (x[i] - m)(x[i + k] - m), and
 * *stat = nx * (r[0]^2 + ... + r[nk - 1]^2) (the Box-Pierce form). A first
 * pass takes the largest magnitude, a second forms a mean about x[0]; the
 * sums of the deviations from it, of their squares and of their lagged
 * products give m, S and every c_k exactly from them, so that no deviation
 * carries the rounding of m, and every sum is carried with its rounding
 * errors. The series is worked on
 * times 2^-e, the power of two that brings its largest magnitude into
 * [0.5, 1) (below it when that is a denormal; exact: a power of two
 * changes no bit of a normal number), so
 * that the sums of squares and products neither overflow nor underflow
 * where the results are representable: the series times 2^k gives the
 * same code, r and stat, and *xm and *xv times 2^k and 2^(2k), bit for bit
 * while the scaled values stay normal (*xv is Inf or 0 where 2^(2k) takes
 * it out of range).
 *
 * @param x    the series (nx values).
 * @param nx   its length (>= 2).
 * @param nk   number of lags (1 <= nk < nx).
 * @param xm   out: the mean.
 * @param xv   out: the variance.
 * @param r    out (nk values): the autocorrelations of lags 1 to nk.
 * @param stat out: the statistic.
 * @param fail the error record, or null.
 *
 * Codes: ZE_INT_ARG_LE (nx < 2, nk < 1); ZE_2_INT_ARG_LE (nk >= nx), with
 * nothing written; ZE_TIME_SERIES_IDEN when *xv <= 4 eps^2 max|x|^2, i.e.
 * the standard deviation is at most 2 eps times the largest magnitude (the
 * values are practically identical: they agree to their last bit or two,
 * at any scale): *xm and *xv are written, *stat is 0 and r is not written.
 *
 * Accuracy, against the exact values of the series as stored (rationals)
 * over 400 random series (3 to 3000 values, from zero to 1e12 from zero,
 * with and without a trend, up to 10 lags; tools/measurements/
 * moments_exact.py) and over series far from zero
 * (tests/data/far_moments_reference.txt, made by
 * tests/data/far_moments_reference.py: 10^5 Unix times a millisecond
 * apart, NIST SmLs09's responses about 1e12 with sd 0.137): *xm within
 * half a unit in its last place plus 1.9e-17 sd (6.1e-17 (|m| + sd) over
 * the random series), *xv within 1.8e-16 relative and each r[k] within
 * 1.5e-16, however far the series lies from zero and however long it is;
 * on 10^6 Unix times a millisecond apart, with and without jitter (the
 * same script), where r[k] lies next to 1, each r[k] within 1.9e-16.
 */
ZOR_API void g13abc(const double x[], Integer nx, Integer nk, double *xm, double *xv, double r[], double *stat,
                    ZorError *fail);

/** Partial autocorrelations, prediction-error variance ratios and
 * autoregressive coefficients from autocorrelations, by the Durbin-Levinson
 * recursion.
 *
 * @param r    the autocorrelations of lags 1 to nk (nk values).
 * @param nk   their number (>= 1).
 * @param nl   number of lags wanted (1 <= nl <= nk).
 * @param p    out (nl values): partial autocorrelations of lags 1 to nl.
 * @param v    out (nl values): v[k] is the variance of the prediction error
 *             of the autoregression of order k + 1 over the variance of the
 *             series, the product of (1 - p[j]^2) for j <= k.
 * @param ar   out (nl values): the coefficients of the autoregression of
 *             the highest order completed.
 * @param nvl  out: the number of lags completed.
 * @param fail the error record, or null.
 *
 * Codes: ZE_INT_ARG_LE (nk < 1, nl < 1); ZE_2_INT_ARG_LT (nk < nl), with
 * nothing written; ZE_INVALID_AUTOCO_COEF when |r[0]| >= 1 (*nvl = 0, p, v
 * and ar not written); ZE_CORR_NOT_POS_DEF when a partial autocorrelation
 * reaches 1 in magnitude: the recursion stops there, the results of the
 * *nvl lags completed are kept and the rest of p, v and ar is 0.
 *
 * Accuracy: the tests agree with a 50-digit evaluation to 1e-13 relative
 * for the sequences they use. */
ZOR_API void g13acc(const double r[], Integer nk, Integer nl, double p[], double v[], double ar[], Integer *nvl,
                    ZorError *fail);

/** @} */

/** @name Options and orders records
 * @{ */

/** Resets every option of a record to its unset value (see
 * Zor_G13_Options), with arrays_attached 0, cfixed FALSE, list TRUE, a null
 * print_fun, an empty outfile and both check words. routine_name is left
 * alone. Nothing is allocated or freed: a record that holds library-owned
 * arrays loses them (call g13xzc first).
 *
 * @param[out] options  the record to reset; must not be null.
 */
ZOR_API void g13bxc(Zor_G13_Options *options);

/** Prepares transfv for nseries - 1 inputs: for nseries > 1 it sets
 * init_check to ZOR_CHECK_WORD2 and points the four arrays (and their owner
 * copies) at consecutive blocks of one allocation of 4 (nseries - 1)
 * uninitialised Integers; for nseries = 1 it sets the eight pointers to null
 * and leaves init_check alone. A null transfv is ignored.
 *
 * @param nseries number of series, the output included (>= 1).
 * @param transfv the record, or null.
 * @param fail    the error record, or null.
 *
 * Codes: ZE_INT_ARG_LT (nseries < 1; transfv unchanged); ZE_ALLOC_FAIL (the
 * eight pointers are null, init_check is already set). */
ZOR_API void g13byc(Integer nseries, Zor_TransfOrders *transfv, ZorError *fail);

/** Releases what g13byc allocated: r, delta_order and omega_order (in that
 * order) are set to null with their owner copies where the owner copy is
 * not null and equals the pointer; then, where delay equals its non-null
 * owner copy, the block is freed and both are set to null. Arrays the
 * caller substituted are left alone; init_check keeps its value.
 *
 * @param[in,out] transfv  the record; acted on only when it is not null and
 *                         its init_check is ZOR_CHECK_WORD2, ignored
 *                         otherwise.
 */
ZOR_API void g13bzc(Zor_TransfOrders *transfv);

/** Releases the library-owned output arrays of an options record: corr,
 * resid, input_resp, noise and state, in that order, are freed where the
 * pointer equals its non-null owner copy, and both become null. Counts,
 * dimensions and arrays_attached are not changed; arrays of the caller's
 * are left alone.
 *
 * @param[in,out] options  the record; acted on only when it is not null and
 *                         holds both check words, ignored otherwise.
 */
ZOR_API void g13xzc(Zor_G13_Options *options);

/** Copies the orders into the flat forms the model auxiliaries take.
 * Checks nothing.
 *
 * @param[in] arimav  the noise model's orders.
 * @param[in] transfv  the inputs' orders: delay, omega_order, delta_order
 *                     and r, nseries - 1 values each; not read when
 *                     nseries <= 1.
 * @param[in] nseries  number of series, the output included.
 * @param[out] out7  7 values: p, d, q, bigp, bigd, bigq, s.
 * @param[out] flat  4 (nseries - 1) values: for i = 0 .. nseries - 2,
 *                   delay[i], omega_order[i], delta_order[i] and r[i] in
 *                   flat[i], flat[(nseries - 1) + i],
 *                   flat[2 (nseries - 1) + i] and flat[3 (nseries - 1) + i];
 *                   not written when nseries <= 1.
 */
ZOR_API void g13bxz(const Zor_ArimaOrder *arimav, const Zor_TransfOrders *transfv, Integer nseries, Integer out7[7],
                    Integer flat[]);

/** @} */

/** @name Estimation of the multi-input model
 * @{ */

/** Fits the multi-input model: the output series (last column of xxy)
 * explained by nseries - 1 input series, each through a transfer function
 * or as a plain regressor, plus a noise series following the seasonal ARIMA
 * model of arimav, plus a constant. The criterion (options.criteria: least
 * squares, exact or marginal likelihood) is minimised by the estimation
 * engine g13bfy, which also gives standard deviations, correlations,
 * residuals, input responses, the noise series and the state set from
 * which g13bjc forecasts.
 *
 * Units. The estimates do not depend on the units of the series: each
 * series whose largest magnitude lies outside [2^-64, 2^64] is multiplied
 * by the power of two that brings it into [0.5, 1) (exactly, but for
 * values that fall below the normal range, far below the series' largest),
 * the starting values with it, and the results are scaled back by their
 * units: the ARIMA parameters, delta values, correlations and iteration
 * count are those of the same data in any other units (bit for bit when
 * the units differ by a power of two); the constant, residuals, input
 * responses and noise carry the output's units, the omega values and
 * kind-1 coefficients the output's over the input's, the state set each
 * value its series' units, each standard deviation its parameter's, rss
 * and objf the square of the output's (objf of the marginal criterion
 * also each kind-1 input's to the power 2/m). Series inside the window are
 * used as they are. A result below the range in the caller's units is 0
 * or subnormal (rss of a series near 1e-200, say: underflow is no
 * failure); one beyond it (rss of a series above about 1e154) cannot be
 * handed out: ZE_SOLUTION_FAIL_CONV, with para and sd holding the
 * estimates all the same and each output beyond the range infinite. The
 * iteration reports show the caller's units.
 *
 * @param arimav   orders of the noise model (each >= 0; seasonal orders
 *                 only with s > 0).
 * @param nseries  number of series, the output included (>= 1).
 * @param transfv  transfer-function orders prepared by g13byc for at least
 *                 nseries series (read only when nseries > 1): per input
 *                 its delay, omega_order, delta_order (>= 0 for kinds 2
 *                 and 3) and kind r (1 plain regressor, 2 transfer
 *                 function, 3 transfer function with pre-period values).
 * @param para     npara values: phi (p), theta (q), sphi (bigp), stheta
 *                 (bigq), then per input one coefficient (kind 1) or
 *                 omega_order + 1 omega and delta_order delta values, then
 *                 the constant. In: starting values (and the held constant
 *                 when options.cfixed is TRUE); out: the estimates.
 * @param npara    p + q + bigp + bigq + the inputs' counts + 1.
 * @param nxxy     number of time points (> d + s bigd).
 * @param xxy      nxxy rows of tdxxy values, row-major; columns 0 ..
 *                 nseries - 2 the inputs, column nseries - 1 the output.
 * @param tdxxy    trailing dimension of xxy (>= nseries).
 * @param sd       out: npara standard deviations (0 for a held constant).
 * @param rss      out: residual sum of squares.
 * @param objf     out: final value of the criterion.
 * @param df       out: degrees of freedom, nxxy - (d + s bigd) - (npara - 1)
 *                 - (1 when the constant is estimated) - (the kind-3
 *                 inputs' pre-period counts); written once npara is
 *                 accepted (by the refusal of df <= 0 too, not by that of
 *                 non-finite data), even when a later step fails.
 * @param options  options and output arrays (g13bxc), or null for all
 *                 defaults (arrays computed and freed again). Unset
 *                 criteria, max_iter, alpha, beta, delta and gamma are
 *                 replaced by the defaults in the caller's record. Output
 *                 arrays attached: corr (npara by npara, tdcorr), resid
 *                 (nxxy - d - s bigd), input_resp (nxxy rows, nseries - 1
 *                 columns; not when nseries = 1), noise (nxxy), state
 *                 (lenstate, nstate used; not when the state length is
 *                 below 1); iter receives the iteration count (-1 when the
 *                 engine stopped at its start-up tests). outfile: at most 79
 *                 characters are read; the file is only ever appended to;
 *                 "stdout" and "stderr" name the streams, "stdin" is
 *                 refused; empty means "g13bece.r". The option listing
 *                 (list TRUE) and the final report (print levels Zor_Soln,
 *                 Zor_Soln_Iter, Zor_Soln_Iter_Full; iteration lines at
 *                 Zor_Iter and above) are written there, or print_fun is
 *                 called in their place.
 * @param fail     error record, or null.
 *
 * Codes, in check order; nothing is computed or written by a refusal:
 * ZE_G13_OPTIONS_NOT_INIT; ZE_BAD_PARAM options.print_level;
 * ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE outfile (opened for appending and
 * closed once, so a file outfile exists afterwards); ZE_BAD_PARAM
 * options.cfixed, options.criteria; ZE_INT_ARG_LT options.max_iter < 0;
 * ZE_REAL_ARG_LE alpha <= 0, beta <= 1; ZE_REAL_ARG_LT delta < 1;
 * ZE_REAL_ARG_GE gamma >= 1; ZE_REAL_ARG_LT gamma < 0 (a NaN option fails
 * the first check naming it, -inf the bound); ZE_BAD_PARAM
 * "options.alpha", "options.beta" or "options.delta" at +inf, each tested
 * right after its own bound; ZE_INT_ARG_LT nseries < 1; ZE_2_INT_ARG_LT
 * tdxxy < nseries; ZE_INT_ARG_LT a negative order of arimav;
 * ZE_2_INT_ARG_CONS a seasonal order with s = 0;
 * ZE_DIFORDER_LEN_INCONSIST nxxy <= d + s bigd; ZE_G13_ORDERS_NOT_INIT,
 * ZE_NSER_INCONSIST, ZE_INT_ARRAY_2 (kind), ZE_INT_ARRAY_1 (negative
 * transfer order) for transfv; ZE_INVALID_NSER nseries = 1, no ARIMA
 * parameters and options.cfixed TRUE; ZE_2_INT_ARG_LT a caller's output
 * array whose tdcorr, tdinput_resp or lenstate is too small; ZE_ALLOC_FAIL;
 * ZE_NPARA_MR_MT_INCONSIST npara not the orders' count (after the option
 * listing); ZE_DIFORDER_LEN_INCONSIST also when df <= 0, fewer observations
 * than parameters (df is written, nothing else); ZE_REAL_ARRAY_INPUT a NaN
 * or infinite value, the first in this order: of the series (a missing
 * observation coded as NaN, say), named "xxy" with its position t tdxxy +
 * j; of the inputs' coefficients and omega values, then of the constant,
 * named "para" with its index; the constraint shown is "in magnitude <="
 * the largest double (df not written either; NaN and infinite phi, theta,
 * sphi, stheta and delta values fail the stationarity and invertibility
 * tests below). Codes of the estimation,
 * with para and the outputs holding the last accepted estimates and the
 * final report still made:
 * ZE_DELTA_TEST_FAILED, ZE_SOLUTION_FAIL_CONV (also when rss, objf or
 * another output overflows in the caller's units, see Units),
 * ZE_MAT_NOT_POS_DEF, ZE_ARIMA_TEST_FAILED, ZE_ITER_FAIL_NIT (the max_iter
 * in force),
 * ZE_ALLOC_FAIL, ZE_INTERNAL_ERROR (state too short). After a successful
 * estimation, an output failure of the listing or the iteration lines is
 * ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE or ZE_WRITE_ERROR with the file's
 * name; output failures of the final report are not reported.
 *
 * Accuracy: least-squares fits agree with an independent least-squares
 * solution of the same model to 1e-6 relative in the residual sum of
 * squares.
 *
 * The exact criterion against exact maximum likelihood (see
 * Zor_Likelihood), on classic public series, where two independent
 * maximum-likelihood fits agree with each other to 0.004 standard errors:
 * pure moving-average models agree with them to 0.002 standard errors;
 * fits with autoregressive terms lie 0.3 to 0.66 standard errors away (14
 * fits: AR(2) to AR(11) of annual lynx trappings, models of the levels of
 * Lake Huron, of a count of internet users, of monthly temperatures and an
 * AR(2) of annual sunspot numbers), each at the minimum of this criterion,
 * not short of it. The criterion departs most where an autoregressive
 * polynomial lies near a unit root and the constant is estimated: the
 * residuals weight the constant by 1 - phi_1 - ... - phi_p, small there,
 * except the first p, formed with zero deviations from it before the
 * series, which weight it fully, so the constant follows the first
 * observations. Annual
 * sunspot numbers 1700-1988 (289 values, sample mean 48.6) as an AR(9)
 * with a constant give the mean (the constant) 18.76 (sd 12.05) from
 * starting values 0 with the default options, where exact maximum
 * likelihood gives 48.6 to 49.8 (standard error 7.7 to 9.5, by the way it
 * is formed), 3 to 4 standard errors away, with code 0. The criterion is
 * flat there: its minimum (gamma 0) lies at 18.71, 4.5e-8 relative below the
 * value at 18.76, and other starting values stop between the two (18.74 to
 * 18.76). g13bjc's forecasts from the fit at 18.76 fall towards the low
 * level: the 90th is 38.1 and the 91st 34.5, and from the 81st to the
 * 100th they swing between 33.8 and 53.6 (38.2, 34.6, 33.9 and 53.7 from
 * the fit at 18.71). The
 * criterion does not change when a constant is added to the series and
 * the constant is estimated (the estimate moves by it), so subtracting the
 * mean alone does not help: subtract the sample mean and hold the constant
 * at 0 (options.cfixed TRUE, para[npara - 1] = 0). On the sunspot numbers
 * phi_1 is then 1.174 where maximum likelihood gives 1.185 and the fit with
 * the constant estimated 1.203 (standard error about 0.05).
 *
 * Standard deviations: sd[i] = sqrt(s2 v_ii), s2 = rss / df, v the inverse
 * of the normal matrix of the final iteration (sums of products of the
 * residuals' derivatives with respect to every internal parameter, the
 * pre-sample values included; the Gauss-Newton form, without the second
 * derivatives of the residuals or the determinant terms of the exact and
 * marginal criteria), and corr from the same v. For moving-average
 * parameters these differ from the observed-information standard errors
 * of exact maximum likelihood: annual flow of the Nile 1871-1970 as
 * ARIMA(0, 1, 1) with the constant held at 0, theta 0.733 with sd 0.071,
 * where the observed information gives 0.114 (the outer product of the
 * likelihood's gradients 0.074). */
ZOR_API void g13bec(const Zor_ArimaOrder *arimav, Integer nseries, const Zor_TransfOrders *transfv, double para[],
                    Integer npara, Integer nxxy, const double xxy[], Integer tdxxy, double sd[], double *rss,
                    double *objf, double *df, Zor_G13_Options *options, ZorError *fail);

/** @} */

/** @name Model auxiliaries
 * @{ */

/** Unpacks the seven orders of a noise model and forms the full orders and
 * the number of ARIMA parameters (the sizes of the four groups phi, theta,
 * sphi and stheta are the orders p, q, bigp and bigq themselves).
 *
 * @param[in] mr  7 values: p, d, q, bigp, bigd, bigq, s.
 * @param[out] p,d,q,bigp,bigd,bigq,s  the seven orders, mr[0] .. mr[6].
 * @param[out] npd  the full autoregressive order p + s bigp.
 * @param[out] ndd  the full differencing order d + s bigd.
 * @param[out] nqd  the full moving-average order q + s bigq.
 * @param[out] narima  the number of ARIMA parameters p + q + bigp + bigq.
 */
ZOR_API void g13ajy(const Integer mr[7], Integer *p, Integer *d, Integer *q, Integer *bigp, Integer *bigd,
                    Integer *bigq, Integer *s, int64_t *npd, int64_t *ndd, int64_t *nqd, int64_t *narima);

/** Reads the orders of one input from the flat orders block and forms its
 * counts.
 *
 * @param[in] mt  the flat block of nin inputs (4 nin values, layout of
 *                g13bxz).
 * @param[in] nin  number of inputs.
 * @param[in] i  the input, 0 .. nin - 1.
 * @param[out] b  its delay.
 * @param[out] nw  its numerator (omega) order.
 * @param[out] nd  its denominator (delta) order.
 * @param[out] r  its kind (1, 2 or 3).
 * @param[out] npar  its parameter count: 1 for kind 1, nw + 1 + nd
 *                   otherwise.
 * @param[out] nomega  its number of omega values: 1 for kind 1, nw + 1
 *                     otherwise.
 * @param[out] npre  its pre-period count: max(b + nw, nd) for kind 3, 0
 *                   otherwise.
 */
ZOR_API void g13bex(const Integer mt[], Integer nin, Integer i, Integer *b, Integer *nw, Integer *nd, Integer *r,
                    int64_t *npar, int64_t *nomega, int64_t *npre);

/** The lengths of the working series of a model with n time points.
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] mt  the flat orders block of the inputs; not read when nin < 1.
 * @param[in] nin  number of inputs.
 * @param[in] n  number of time points.
 * @param[out] k  max(q + s bigq, largest pre-period count of the kind-3
 *                inputs): the number of pre-sample values of the
 *                differenced noise carried as unknowns.
 * @param[out] nw  n - (d + s bigd), the length of the differenced noise.
 * @param[out] next  *k + *nw, the length of the differenced noise extended
 *                   at its front by the pre-sample values.
 * @param[out] npre_sum  the sum of the pre-period counts of the kind-3
 *                       inputs.
 */
ZOR_API void g13bez(const Integer mr[7], const Integer mt[], Integer nin, Integer n, int64_t *k, int64_t *nw,
                    int64_t *next, int64_t *npre_sum);

/** Builds the print kind, series and position lists of the estimated
 * parameters of para (all of them, less the constant when cfixed is TRUE),
 * in the order of para.
 *
 * The internal parameter vector of the estimation has these groups, in
 * order: the k pre-sample values of the differenced noise (k of g13bez);
 * the constant when cfixed is FALSE; the coefficient of each kind-1 input;
 * the pre-period values of each kind-3 input; for each input of kind 2 or 3
 * in turn its omega and delta values; phi, theta, sphi and stheta.
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] mt  the flat orders block of the inputs.
 * @param[in] nin  number of inputs.
 * @param[in] cfixed  TRUE: the constant is fixed and gets no entry.
 * @param[out] kind  the print kind of each entry: 1 phi, 2 theta, 3 sphi,
 *                   4 stheta, 5 the coefficient of a kind-1 input, 6 omega,
 *                   7 delta, 8 the constant.
 * @param[out] series  the input (1 .. nin) each entry belongs to, 0 for the
 *                     ARIMA parameters and the constant.
 * @param[out] pos  each entry's place in the internal parameter vector.
 * @param[out] nlist  the number of entries written.
 * @param[out] ninternal  the length of the internal vector.
 *
 * The three lists need room for p + q + bigp + bigq + (sum of the inputs'
 * parameter counts) + 1 entries.
 */
ZOR_API void g13bem(const Integer mr[7], const Integer mt[], Integer nin, Zor_Boolean cfixed, Integer kind[],
                    Integer series[], int64_t pos[], int64_t *nlist, int64_t *ninternal);

/** Gathers the four ARIMA groups into one array, one after the other.
 *
 * @param[in] phi  p values; not read when p = 0.
 * @param[in] p  the size of phi.
 * @param[in] theta  q values; not read when q = 0.
 * @param[in] q  the size of theta.
 * @param[in] sphi  bigp values; not read when bigp = 0.
 * @param[in] bigp  the size of sphi.
 * @param[in] stheta  bigq values; not read when bigq = 0.
 * @param[in] bigq  the size of stheta.
 * @param[out] out  p + q + bigp + bigq values: phi, theta, sphi, stheta.
 */
ZOR_API void g13aez(const double phi[], Integer p, const double theta[], Integer q, const double sphi[], Integer bigp,
                    const double stheta[], Integer bigq, double out[]);

/** Joins two series: out receives the na values of a followed by the nb
 * values of b.
 *
 * @param[in] a  na values; may be out itself (b is then appended in
 *               place); must not overlap the place of b in out otherwise.
 * @param[in] na  the length of a.
 * @param[in] b  nb values; may overlap out (the values are moved as by
 *               memmove, b first).
 * @param[in] nb  the length of b.
 * @param[out] out  na + nb values.
 */
ZOR_API void g13bek(const double a[], Integer na, const double b[], Integer nb, double out[]);

/** The response of one input to its transfer function.
 *
 * The input series is first extended at its front by npre pre-period
 * values (npre = max(b + nw, nd) for kind 3, 0 otherwise, as g13bex
 * gives): e = xpre[0 .. npre - 1] followed by x[0 .. n - 1]. Over the
 * extended series, for t = 0 .. npre + n - 1,
 * z(t) = w0 e(t - b) - w1 e(t - b - 1) - ... - w_nw e(t - b - nw)
 *        + d1 z(t - 1) + ... + d_nd z(t - nd),
 * terms whose index falls before 0 being left out. For kind 1,
 * z(t) = w0 e(t).
 *
 * @param r    the kind, 1, 2 or 3.
 * @param b    the delay (>= 0; not read for kind 1).
 * @param nw   the numerator order (>= 0; not read for kind 1).
 * @param nd   the denominator order (>= 0; not read for kind 1).
 * @param par  w0 .. w_nw then d1 .. d_nd (kind 1: w0 only).
 * @param x    the input series (n values; stride incx).
 * @param incx the stride of x (>= 1): the tdxxy of a column of the data.
 * @param n    its length (>= 0).
 * @param xpre the pre-period values, oldest first (npre values; not read
 *             unless r = 3).
 * @param z    out (npre + n values): the response over the extended
 *             series; the response at time t of the series is z[npre + t].
 */
ZOR_API void g13bel(Integer r, Integer b, Integer nw, Integer nd, const double par[], const double x[], Integer incx,
                    Integer n, const double xpre[], double z[]);

/** The ARMA recursions of the noise model and their derivatives.
 *
 * With par holding phi, theta, sphi and stheta (as g13aez gathers them) and
 * the orders mr, mode 0 runs the two passes over the series w (n values):
 * u(t) = w(t) - sphi_1 w(t - s) - ... - sphi_bigp w(t - bigp s)
 *        + stheta_1 u(t - s) + ... + stheta_bigq u(t - bigq s),
 * a(t) = u(t) - phi_1 u(t - 1) - ... - phi_p u(t - p)
 *        + theta_1 a(t - 1) + ... + theta_q a(t - q),
 * terms whose index falls before 0 being left out; u and a are written.
 *
 * Modes 1 to 4 (phi, theta, sphi, stheta) give the derivatives of the
 * residuals with respect to every coefficient of that group, from w and the
 * u and a of mode 0 (read only): row j of d (n values each, j = 0 .. size of
 * the group - 1) is the derivative of a with respect to coefficient j + 1.
 * Modes 3 and 4 take n values of work. Another mode does nothing.
 *
 * @param mode 0, or the group 1 to 4.
 * @param par  the ARIMA parameters (p + q + bigp + bigq).
 * @param mr   the seven orders.
 * @param w    the series (n values).
 * @param n    its length (>= 0).
 * @param u    the series after the seasonal pass (n values; out in mode 0).
 * @param a    the residuals (n values; out in mode 0).
 * @param d    out (modes 1 to 4): the derivatives, row j at d[j n].
 * @param work scratch of n values (modes 3 and 4; not read otherwise).
 */
ZOR_API void g13aeu(Integer mode, const double par[], const Integer mr[7], const double w[], Integer n, double u[],
                    double a[], double d[], double work[]);

/** Tests the polynomial 1 - c[0] B - ... - c[k - 1] B^k: returns 1 when
 * every root lies outside the unit circle (stationary or invertible), 0
 * when some lie on it and none inside, and -1 otherwise, all within the
 * tolerance tol = |delta| eps. The coefficients are stepped down one order
 * at a time (the reverse Durbin-Levinson recursion) on a copy; an order
 * whose last coefficient is within tol of 1 in magnitude gives 0 when the
 * polynomial is symmetric to within k tol and continues with its derivative
 * polynomial, else -1. A NaN coefficient gives -1; k <= 0 gives 1.
 *
 * @param[in] c  the k coefficients; only read.
 * @param[in] k  the order.
 * @param[in] delta  the tolerance factor.
 * @param[out] work  k values: the copy that is stepped down.
 */
ZOR_API Integer g13aex(const double c[], Integer k, double delta, double work[]);

/** Tests the ARIMA groups of par in turn with g13aex: phi and sphi pass
 * with 0 or 1 (stationary or on the boundary), theta and stheta only with 1
 * (invertible). Returns 0 when all pass and 10 at the first that fails.
 *
 * @param[in] par  phi, theta, sphi and stheta, as g13aez gathers them.
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] delta  the tolerance factor of g13aex.
 * @param[out] work  max(p, q, bigp, bigq) values of scratch.
 */
ZOR_API Integer g13aey(const double par[], const Integer mr[7], double delta, double work[]);

/** Tests the delta values of each input of kind 2 or 3 with g13aex.
 * Returns 3 at the first input whose test gives -1 and 0 when none does.
 *
 * @param[in] tfpar  row i (row stride tdtf) holds the parameters of input
 *                   i + 1: its omega_order + 1 omega values followed by its
 *                   delta_order delta values.
 * @param[in] tdtf  the row stride of tfpar.
 * @param[in] mt  the flat orders block of the inputs.
 * @param[in] nin  number of inputs.
 * @param[in] delta  the tolerance factor of g13aex.
 * @param[out] work  the largest delta_order values of scratch.
 */
ZOR_API Integer g13ber(const double tfpar[], Integer tdtf, const Integer mt[], Integer nin, double delta,
                       double work[]);

/** Input responses, noise series and state set of a model.
 *
 * For each input i (column i of xxy), its response through g13bel with
 * the parameters in row i of tfpar (row stride tdtf) and, for kind 3, its
 * pre-period values (those of the kind-3 inputs consecutive in xpre, in
 * input order) is stored in column i of input_resp; noise receives the
 * output (column nseries - 1 of xxy) less all responses.
 *
 * The state set is then appended to state in this order while there is
 * room:
 * 1. for each input of kind 2 or 3: its last delay + omega_order input
 *    values, then the last delta_order values of its response (values
 *    before the extended series count as 0);
 * 2. the noise differenced as by g13aac: the last s bigp differenced values
 *    (the constant not removed) and the d + s bigd values that undo the
 *    differencing;
 * 3. with the constant c removed from the differenced noise and the k
 *    pre-sample values wpre (k of g13bez) put in front, the ARMA passes of
 *    g13aeu: the last max(s bigq, p) values after the seasonal pass, then
 *    the last q residuals.
 * In item 2 a differenced value from before the series is the pre-sample
 * value at its place plus c, and c before those; in items 1 and 3 values
 * from before the (extended) series count as 0. The full length is
 * max(s bigq, p) + s bigp + d + s bigd + q + the sum over inputs of kind 2
 * or 3 of delay + omega_order + delta_order.
 *
 * @param mr      the seven orders of the noise model.
 * @param nseries number of series (>= 1); nin = nseries - 1 inputs.
 * @param mt      the flat orders block of the inputs (not read when
 *                nseries = 1).
 * @param xxy     the series, row-major (n rows, row stride tdxxy).
 * @param n       number of time points (> d + s bigd).
 * @param tdxxy   trailing dimension of xxy (>= nseries).
 * @param tfpar   the inputs' parameters (nin rows, row stride tdtf).
 * @param tdtf    trailing dimension of tfpar.
 * @param xpre    the pre-period values of the kind-3 inputs (null when
 *                there are none).
 * @param arma    phi, theta, sphi, stheta.
 * @param c       the constant.
 * @param wpre    the k pre-sample values (null when k = 0).
 * @param input_resp out: n rows, row stride tdinput_resp (null when
 *                nseries = 1).
 * @param tdinput_resp its trailing dimension (>= nin).
 * @param noise   out (n values).
 * @param state   out: the state set (lenstate values; null when lenstate
 *                < 1).
 * @param lenstate its length.
 * @param nstate  out: the number of values written to state.
 * @param status  out: 0; 11 when state is too short for the whole set (it
 *                holds the first *nstate values); 6 when scratch space
 *                cannot be had (nothing written then).
 */
ZOR_API void g13bej(const Integer mr[7], Integer nseries, const Integer mt[], const double xxy[], Integer n,
                    Integer tdxxy, const double tfpar[], Integer tdtf, const double xpre[], const double arma[],
                    double c, const double wpre[], double input_resp[], Integer tdinput_resp, double noise[],
                    double state[], Integer lenstate, Integer *nstate, Integer *status);

/** The printed iteration and final reports of the estimator.
 *
 * When print_fun is not null it is called with st and comm (or a record of
 * its own when comm is null) in place of the printed report, with
 * comm->it_prt TRUE and comm->sol_prt FALSE for an iteration report, the
 * other way round for the final one; no other field of comm is written.
 *
 * Otherwise the report is written to file through x04baz. Iteration report
 * (levels Zor_Iter, Zor_Soln_Iter, Zor_Soln_Iter_Full): the line with the
 * iteration number, st->rss and st->objf; at Zor_Soln_Iter_Full one line
 * per parameter follows, with its print kind's label and, for a parameter
 * of an input, the series number; the fixed constant (the last of npara
 * when st->nparest = npara - 1) is shown in the plain constant form. Final
 * report (levels Zor_Soln, Zor_Soln_Iter, Zor_Soln_Iter_Full): the number
 * of iterations, each parameter with its standard deviation, the residual
 * sum of squares, the criterion and the degrees of freedom.
 *
 * @param[in] report  1 an iteration report, 2 the final report; any other
 *                    value does nothing.
 * @param[in] st  the values shown.
 * @param[in] print_level  the level; nothing happens at Zor_NoPrint and -1.
 * @param[in] print_fun  the caller's report function, or null for the
 *                       printed report.
 * @param[in,out] comm  the record handed to print_fun (its it_prt and
 *                      sol_prt set), or null.
 * @param[in,out] file  where the printed report goes; output failures are
 *                      left in file->error.
 */
ZOR_API void g13bfx(Integer report, const Zor_G13_MonitorState *st, Zor_PrintLevel print_level,
                    void (*print_fun)(const Zor_G13_MonitorState *st, Zor_Comm *comm), Zor_Comm *comm,
                    Zor_PrintFile *file);

/** @} */

/** @name Building blocks of the estimation
 * @{ */

/** Residuals of the model and their derivatives with respect to every
 * internal parameter.
 *
 * beta is the internal parameter vector in the layout g13bem describes
 * (with cfixed as given): the k pre-sample values of the differenced noise,
 * the constant (absent when cfixed is TRUE, cfix being used then), the
 * kind-1 coefficients, the pre-period values of the kind-3 inputs, the
 * omega and delta values of the inputs of kind 2 or 3, and phi, theta, sphi
 * and stheta. The noise is the output less every input's response (g13bel);
 * it is differenced as by g13aac, the constant is removed, the k pre-sample
 * values are put in front, and the two passes of g13aeu give the nres =
 * k + n - (d + s bigd) residuals a.
 *
 * @param mr      the seven orders of the noise model.
 * @param nseries number of series; the inputs are columns 0 .. nseries - 2
 *                of xxy, the output column nseries - 1.
 * @param mt      the flat orders block (not read when nseries = 1).
 * @param xxy     the series, row-major, n rows of stride tdxxy.
 * @param n       number of time points (> d + s bigd).
 * @param tdxxy   trailing dimension of xxy.
 * @param beta    the internal parameters.
 * @param cfixed  TRUE: the constant is cfix and not in beta.
 * @param cfix    the fixed constant (read when cfixed is TRUE).
 * @param a       out: the nres residuals.
 * @param jac     out, unless null: row j (nres values, at jac[j nres]) is the
 *                derivative of a with respect to beta[j], for every entry of
 *                beta.
 * @param status  out: 0, or 6 when scratch space cannot be had (nothing
 *                written then).
 */
ZOR_API void g13bev(const Integer mr[7], Integer nseries, const Integer mt[], const double xxy[], Integer n,
                    Integer tdxxy, const double beta[], Zor_Boolean cfixed, double cfix, double a[], double jac[],
                    Integer *status);

/** Derivatives of the residuals with respect to the ARIMA parameters: for
 * each non-empty group (phi, theta, sphi, stheta in turn) g13aeu with that
 * mode.
 *
 * @param[in] par  the ARIMA parameters phi, theta, sphi, stheta.
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] e  nres values: the series the residual passes ran on.
 * @param[in] nres  the number of residuals.
 * @param[in] u  nres values: what the seasonal pass gave (only read).
 * @param[in] a  nres values: the residuals (only read).
 * @param[out] d  p + q + bigp + bigq rows of nres values, one after the
 *                other: the derivatives, in the order of par.
 * @param[out] work  nres values of scratch.
 */
ZOR_API void g13bfr(const double par[], const Integer mr[7], const double e[], Integer nres, double u[], double a[],
                    double d[], double work[]);

/** The sums that form the normal equations of a Gauss-Newton step. A zero
 * diagonal element (a parameter that does not move the residuals) is
 * replaced by 1.0, so that the system stays solvable and gives that
 * parameter no step.
 *
 * @param[in] a  nres values: the residuals a(t).
 * @param[in] nres  the number of residuals.
 * @param[in] jac  npar rows of nres values, one after the other: row i is
 *                 J_i, the derivatives of a with respect to parameter i.
 * @param[in] npar  the number of parameters.
 * @param[out] m  npar by npar, row stride tdm, both triangles written:
 *                m_ij = sum over t of J_i(t) J_j(t).
 * @param[in] tdm  the row stride of m, >= npar.
 * @param[out] g  npar values: g_i = -(sum over t of J_i(t) a(t)).
 * @param[out] rss  the sum of a(t)^2.
 */
ZOR_API void g13beu(const double a[], Integer nres, const double jac[], Integer npar, double m[], Integer tdm,
                    double g[], double *rss);

/** The determinant of a symmetric positive-definite matrix from its
 * Cholesky factor as f04asc leaves it: the product of the l_ii^2 is
 * returned.
 *
 * @param[in] rdiag  n values 1/l_ii.
 * @param[in] n  the order.
 * @param[out] logdet  the logarithm of the determinant, which stays finite
 *                     where the determinant itself would overflow or
 *                     underflow.
 */
ZOR_API double g13bet(const double rdiag[], Integer n, double *logdet);

/** The determinant factor of the autoregressive part: the full operator
 * (1 - phi_1 B - ... - phi_p B^p)(1 - sphi_1 B^s - ... - sphi_bigp B^(bigp s))
 * = 1 - c_1 B - ... - c_P B^P (P = p + s bigp) is stepped down one order at
 * a time: at order k the last coefficient r_k is taken and the others
 * become (c_j + r_k c_(k-j)) / (1 - r_k^2). The factor returned is
 * D = exp(sum over k of k log((1 + r_k)(1 - r_k))), which is the reciprocal
 * of the determinant of the P by P autocovariance matrix of the
 * autoregression with unit innovation variance. An operator on or outside
 * the stationarity boundary (some |r_k| >= 1) gives 0. With P = 0, D = 1.
 *
 * @param[in] phi  p values.
 * @param[in] p  the order of phi.
 * @param[in] sphi  bigp values.
 * @param[in] bigp  the order of sphi.
 * @param[in] s  the period; s <= 0 means no seasonal part.
 * @param[out] work  P values of scratch.
 * @param[out] logd  the logarithm of D; -HUGE_VAL when D is 0.
 */
ZOR_API double g13bes(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s, double work[],
                      double *logd);

/** The derivatives of log D (D of g13bes) with respect to phi_1 .. phi_p
 * and then sphi_1 .. sphi_bigp, by differentiating the step-down of g13bes
 * alongside it. Returns 0, or 1 with grad all 0 when the operator is on or
 * outside the stationarity boundary.
 *
 * @param[in] phi  p values.
 * @param[in] p  the order of phi.
 * @param[in] sphi  bigp values.
 * @param[in] bigp  the order of sphi; ignored when s <= 0.
 * @param[in] s  the period; s <= 0 means no seasonal part.
 * @param[out] grad  p (+ bigp when s > 0) values.
 * @param[out] work  2 (p + s bigp) values of scratch.
 *
 * Accuracy: the tests agree with central differences of log D to 1e-7
 * relative.
 */
ZOR_API Integer g13bfv(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s, double grad[],
                       double work[]);

/** The coefficients of the full autoregressive operator
 * (1 - phi_1 B - ... - phi_p B^p)(1 - sphi_1 B^s - ... - sphi_bigp B^(bigp s))
 * = 1 - c_1 B - ... - c_P B^P, P = p + s bigp (s <= 0: no seasonal part,
 * P = p), and optionally their derivatives with respect to one parameter.
 *
 * @param[in] phi  p values.
 * @param[in] p  the order of phi.
 * @param[in] sphi  bigp values.
 * @param[in] bigp  the order of sphi.
 * @param[in] s  the period; s <= 0 means no seasonal part.
 * @param[in] v  the parameter of dc: 0 .. p - 1 for phi_(v+1),
 *               p .. p + bigp - 1 for sphi_(v-p+1); any other v gives
 *               zeros.
 * @param[out] c  P values: c_j in c[j - 1].
 * @param[out] dc  P values: the derivatives of c_1 .. c_P with respect to
 *                 parameter v; or null (not wanted).
 */
ZOR_API void g13bfs(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s, Integer v,
                    double c[], double dc[]);

/** One step of the step-down of g13bes. Returns 0, or 1 when |r| >= 1 or r
 * is NaN (nothing changed then, *logf = -HUGE_VAL, *dlogf = 0).
 *
 * @param[in] k  the order, k >= 1.
 * @param[in,out] c  k values; r = c[k - 1] is the last coefficient at order
 *                   k; the first k - 1 become (c_j + r c_(k-j)) / (1 - r^2)
 *                   in place.
 * @param[in,out] dc  k values: the derivatives of c_1 .. c_k with respect
 *                    to one parameter, stepped down alongside; or null.
 * @param[out] logf  log((1 + r)(1 - r)).
 * @param[out] dlogf  the derivative of *logf (with dc given); or null.
 */
ZOR_API Integer g13bfu(int64_t k, double c[], double dc[], double *logf, double *dlogf);

/** The exact and marginal criteria: returns S (A / D)^(1/m) =
 * rss exp((loga - logd) / m).
 *
 * @param[in] rss  the residual sum of squares S.
 * @param[in] loga  log A (g13beq, g13bet).
 * @param[in] logd  log D (g13bes).
 * @param[in] m  the divisor, m > 0.
 */
ZOR_API double g13bft(double rss, double loga, double logd, double m);

/** Adds the determinant terms of the exact and marginal criteria to the
 * right-hand side of a step: entry j of g gets -(rss / 2m)(grada_j -
 * gradd_j) added. This is -(1/2) d objf divided by the common factor
 * (A / D)^(1/m), objf of g13bft.
 *
 * @param[in] rss  the residual sum of squares S.
 * @param[in] m  the divisor of g13bft.
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] grada  p + q + bigp + bigq values: the derivatives of log A
 *                   (g13beq); null: none, as without a leading block.
 * @param[in] gradd  p + bigp values: the derivatives of log D (g13bfv),
 *                   p for phi then bigp for sphi (0 for theta and stheta).
 * @param[in,out] g  p + q + bigp + bigq values, the ARIMA entries in the
 *                   order phi, theta, sphi, stheta: -(1/2) dS on entry, the
 *                   terms added on return.
 */
ZOR_API void g13bfw(double rss, double m, const Integer mr[7], const double grada[], const double gradd[],
                    double g[]);

/** The internal list's pre-sample and constant entries: one entry per
 * pre-sample value of the differenced noise (k of g13bez; kind 9, series 0,
 * lag k - j for value j, the j-th standing that many steps before the first
 * differenced observation, sign +1), then, when cfixed is FALSE, the
 * constant (kind 8, series 0, lag 0, sign -1: it is subtracted from the
 * differenced noise). The kinds 1 to 8 are the print kinds of g13bem; 9
 * marks a pre-sample value of the noise and 10 a pre-period value of an
 * input. Called in the order g13bep, g13ben, g13bey, the three give the
 * list in the order of the internal vector (layout of g13bem).
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] mt  the flat orders block of the inputs.
 * @param[in] nin  number of inputs.
 * @param[in] cfixed  TRUE: the constant is fixed and gets no entry.
 * @param[out] kind,series  one value per entry.
 * @param[out] lag,sign  one value per entry; each may be null.
 * @param[out] count  the number of entries written.
 */
ZOR_API void g13bep(const Integer mr[7], const Integer mt[], Integer nin, Zor_Boolean cfixed, Integer kind[],
                    Integer series[], int64_t lag[], Integer sign[], int64_t *count);

/** The internal list's entries of the inputs (series i + 1 for input i):
 * the coefficient of each kind-1 input (kind 5, lag 0, sign +1); the
 * pre-period values of each kind-3 input (kind 10, value j of npre at lag
 * npre - j, sign +1); for each input of kind 2 or 3 its omega values (kind
 * 6, omega_j at lag b + j, sign +1 for omega_0 and -1 after it) and its
 * delta values (kind 7, delta_j at lag j, sign +1), as in z(t) = omega_0
 * x(t - b) - omega_1 x(t - b - 1) - ... + delta_1 z(t - 1) + ....
 *
 * @param[in] mr  not read.
 * @param[in] mt  the flat orders block of the inputs.
 * @param[in] nin  number of inputs.
 * @param[out] kind,series  one value per entry.
 * @param[out] lag,sign  one value per entry; each may be null.
 * @param[out] count  the number of entries written.
 */
ZOR_API void g13ben(const Integer mr[7], const Integer mt[], Integer nin, Integer kind[], Integer series[],
                    int64_t lag[], Integer sign[], int64_t *count);

/** The internal list's entries of the noise model: phi_j (kind 1, lag j,
 * sign -1), theta_j (kind 2, lag j, sign +1), sphi_j (kind 3, lag j s,
 * sign -1), stheta_j (kind 4, lag j s, sign +1), as in a(t) = w(t) -
 * phi_1 w(t - 1) - ... + theta_1 a(t - 1) + ..., series 0.
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[out] kind,series  p + q + bigp + bigq values.
 * @param[out] lag,sign  p + q + bigp + bigq values; each may be null.
 * @param[out] count  p + q + bigp + bigq.
 */
ZOR_API void g13bey(const Integer mr[7], Integer kind[], Integer series[], int64_t lag[], Integer sign[],
                    int64_t *count);

/** Copies the internal parameter vector beta (layout of g13bem, with
 * cfixed as given) back into the structured arrays.
 *
 * @param[in] beta  the internal parameter vector.
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] mt  the flat orders block of the inputs.
 * @param[in] nin  number of inputs.
 * @param[in] cfixed  TRUE: the constant is not in beta.
 * @param[out] para  the ARIMA parameters, then each input's parameters,
 *                   then, unless cfixed is TRUE, the constant (para's last
 *                   element is left alone otherwise).
 * @param[out] wpre  the k pre-sample values; or null.
 * @param[out] c  the constant (not written when cfixed is TRUE); or null.
 * @param[out] tfpar  row i (row stride tdtf) receives input i's parameters
 *                     (a kind-1 input's coefficient in column 0); or null.
 * @param[in] tdtf  the row stride of tfpar.
 * @param[out] xpre  the pre-period values of the kind-3 inputs, one input
 *                   after another; or null.
 */
ZOR_API void g13bew(const double beta[], const Integer mr[7], const Integer mt[], Integer nin, Zor_Boolean cfixed,
                    double para[], double wpre[], double *c, double tfpar[], Integer tdtf, double xpre[]);

/** The determinant term of the leading block and its derivatives with
 * respect to the ARIMA parameters. With G = Z'Z, where column Z_j is what
 * the residual passes of g13aeu make of row j of v, log det G and its
 * derivatives 2 trace(G^-1 Z' dZ) are formed, the derivatives of Z from
 * g13bfr. Returns 0; 9 when G is not positive definite (f04asc or f01acc
 * fail; grad 0); 6 when scratch space cannot be had. nlead < 1 gives 0
 * everywhere.
 *
 * @param[in] par  the ARIMA parameters phi, theta, sphi, stheta.
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] v  nlead rows of nres values: for the pre-sample values a unit
 *               series; for the constant and the kind-1 coefficients their
 *               differenced noise derivatives, as g13bev forms them.
 * @param[in] nlead  the size of the leading block.
 * @param[in] nres  the number of residuals.
 * @param[out] grad  p + q + bigp + bigq values: the derivatives of
 *                   log det G.
 * @param[out] logdet  log det G.
 *
 * Accuracy: the tests agree with central differences of log det G to 1e-6
 * relative.
 */
ZOR_API Integer g13beq(const double par[], const Integer mr[7], const double v[], Integer nlead, Integer nres,
                       double grad[], double *logdet);

/** The estimation engine: fits the multi-input model by a Marquardt-damped
 * Gauss-Newton iteration on the internal parameter vector (layout of
 * g13bem; its entry list from g13bep, g13ben and g13bey), minimising the residual sum of squares S (criterion 1), or
 * S (A / D)^(1/m) (2 exact, 3 marginal), A the determinant of the leading
 * block of the normal matrix (the pre-sample values; for the marginal
 * criterion also the constant and the kind-1 coefficients), D the factor of
 * g13bes, m = n - d - s bigd (exact) or that less the constant and the
 * kind-1 coefficients estimated (marginal).
 *
 * The linear leading block is solved exactly at the start and after every
 * trial step; other linear parameters get one undamped preliminary step
 * when there are any; the transfer-function and ARIMA parameters move by
 * damped steps, accepted only when they lower the criterion (alpha grows by
 * beta at each refusal, up to 1e9). Each step is tested with g13aey and
 * g13ber.
 *
 * Series far from unit magnitude (a column whose largest magnitude over
 * the n rows lies outside [2^-64, 2^64], none holding a NaN or an
 * infinity) are multiplied by the power of two that brings that magnitude
 * into [0.5, 1), para, c, wpre and xpre with them by their units, and
 * every output written is scaled back by its units (those g13bec lists),
 * the iteration reports included; series inside the window run as they
 * are. An output that overflows in the caller's units gives status 8
 * when no other status is set (para and sd are written all the same).
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] npara  the number of parameters in para.
 * @param[in,out] para  npara values in the order of para: in, the starting
 *                      values, the last the constant; out, the estimates.
 * @param[in] nparest  number of estimated parameters (npara - 1 when
 *                     cfixed).
 * @param[in] nxxy  the number of rows of xxy. nxxy = 1 with *iter = -n on
 *                  entry asks for a forecast-mode run over n rows: no
 *                  standard deviations, *rss = S / df.
 * @param[in] xxy  the series, row-major, row stride tdxxy.
 * @param[in] tdxxy  the row stride of xxy.
 * @param[in] nseries  number of series, the output included.
 * @param[in] mt  the flat orders block of the inputs (g13bxz).
 * @param[in] criterion  1, 2 or 3.
 * @param[in] max_iter  iteration limit (0: evaluate and finish).
 * @param[in,out] params  alpha, beta, delta, gamma; params[0] is restored.
 * @param[in,out] iter  -n on entry for a forecast-mode run (see nxxy); out:
 *                      accepted steps (-1 after a start-up failure).
 * @param[out] sd  npara values: the standard deviations (the fixed constant
 *                 gets 0).
 * @param[in] df  degrees of freedom, for S / df.
 * @param[out] corr  npara rows of stride tdcorr: the correlations (the
 *                   fixed constant gets a zero row and column).
 * @param[in] tdcorr  the row stride of corr.
 * @param[out] rss  S (or S / df in forecast mode).
 * @param[out] objf  the criterion.
 * @param[out] resid  the n - d - s bigd residuals of the observations.
 * @param[out] tfpar  the inputs' parameters, one row per input.
 * @param[in] tdtf  the row stride of tfpar.
 * @param[in,out] wpre  the k pre-sample values; null means zeros and no
 *                      output.
 * @param[in,out] xpre  the kind-3 inputs' pre-period values; null means
 *                      zeros and no output.
 * @param[in] c  the constant (used when it is held).
 * @param[in] cfixed  TRUE: the constant is held at c.
 * @param[out] input_resp  as g13bej fills it.
 * @param[in] tdinput_resp  its row stride.
 * @param[out] noise,state  as g13bej fills them.
 * @param[in] lenstate  the room in state.
 * @param[out] nstate  as g13bej sets it.
 * @param[out] status  0; 3 delta test failed; 6 scratch space; 8 a system
 *                     not solvable; 9 the normal matrix not invertible; 10
 *                     ARIMA test failed; 11 state too short; 12 iteration
 *                     limit.
 * @param[in,out] comm  handed to the iteration reports (g13bfx).
 * @param[in,out] file  where the iteration reports go (g13bfx).
 * @param[in] print_level,print_fun  the iteration reports (g13bfx).
 */
ZOR_API void g13bfy(const Integer mr[7], Integer npara, double para[], Integer nparest, Integer nxxy,
                    const double xxy[], Integer tdxxy, Integer nseries, const Integer mt[], Integer criterion,
                    Integer max_iter, double params[4], Integer *iter, double sd[], double df, double corr[],
                    Integer tdcorr, double *rss, double *objf, double resid[], double tfpar[], Integer tdtf,
                    double wpre[], double xpre[], double c, Zor_Boolean cfixed, double input_resp[],
                    Integer tdinput_resp, double noise[], double state[], Integer lenstate, Integer *nstate,
                    Integer *status, Zor_Comm *comm, Zor_PrintFile *file, Zor_PrintLevel print_level,
                    void (*print_fun)(const Zor_G13_MonitorState *st, Zor_Comm *comm));

/** @} */

/** @name Forecasting (block of the forecaster)
 * @{ */

/** Forecasts the output series of a multi-input model nfv steps beyond its
 * last observation, with standard errors.
 *
 * The model (noise orders arimav, transfer orders transfv, parameters para
 * in the order described at the top of this header) is run once through
 * the estimation engine g13bfy in forecast mode: least squares, no
 * iteration, the constant held at para[npara - 1] whatever options.cfixed
 * says, no printing. That run solves the pre-sample values of the noise,
 * makes one least-squares step for the coefficients of kind-1 inputs and
 * the pre-period values of kind-3 inputs (the new kind-1 coefficients are
 * written into para), and gives the residual variance, the input
 * responses, the noise and the state set. The noise model is then
 * continued over the horizon (g13bhy), each input through its transfer
 * function on the future input values (g13bhx), and an input with
 * rmsxy[i] > 0 adds the variance of its own ARIMA model passed through its
 * transfer function (g13bhz).
 *
 * Units. The forecasts do not depend on the units of the series: an input
 * whose largest magnitude (the future values included) lies outside
 * [2^-64, 2^64], and the output when the largest magnitude in its units
 * does (among its observations, the constant and each input's largest
 * value times the sum of its omega values or coefficient), are multiplied
 * by the power of two that brings it into [0.5, 1), the parameters and
 * rmsxy[i] with them, and the results scaled back: fva, fsd, the
 * responses, the noise and the constant by the output's units,
 * rmsxy[nseries - 1] by their square (0 below the range: underflow is no
 * failure), the state set by each value's units. A residual variance
 * beyond the range (a series above about 1e154) is refused as below.
 *
 * @param arimav  orders of the output's noise model.
 * @param nseries number of series (>= 1); inputs are series 1 .. nseries - 1.
 * @param transfv transfer-function orders (g13byc); read when nseries > 1.
 * @param para    npara parameters (in/out: kind-1 coefficients updated).
 * @param npara   their number: p + q + bigp + bigq + the inputs' counts + 1.
 * @param nxxy    number of observed time points (> d + s bigd).
 * @param nfv     number of forecasts (>= 1).
 * @param xxy     nxxy + nfv rows, row stride tdxxy: inputs in columns
 *                0 .. nseries - 2, output in column nseries - 1; rows nxxy
 *                on hold the future input values (the output is not read
 *                there).
 * @param tdxxy   trailing dimension of xxy (>= nseries).
 * @param rmsxy   nseries values. In: rmsxy[i] (i < nseries - 1) the
 *                residual variance of the ARIMA model of input i + 1, or
 *                <= 0 for an input known exactly (NaN is refused). Out: rmsxy[nseries - 1] =
 *                S / df, S the residual sum of squares and df = nxxy -
 *                (d + s bigd) - (npara - 1) - (1 when options.cfixed is
 *                FALSE) - the sum of the kind-3 pre-period counts.
 * @param mrx     7 rows, row stride tdmrx: column i holds p, d, q, bigp,
 *                bigd, bigq, s of the ARIMA model of input i + 1 (not read
 *                when nseries = 1, nor are parx and the dimensions).
 * @param tdmrx   trailing dimension of mrx (>= nseries - 1).
 * @param parx    ldparx rows, row stride tdparx: column i holds phi,
 *                theta, sphi, stheta of input i + 1.
 * @param ldparx  rows of parx (>= nce, the largest p + q + bigp + bigq over
 *                the columns of mrx, at least 1).
 * @param tdparx  trailing dimension of parx (>= nseries - 1).
 * @param fva     out: the nfv forecasts.
 * @param fsd     out: their standard errors.
 * @param options options record (g13bxc) or null. Only cfixed is read:
 *                the forecaster's engine run takes fixed values of its
 *                own, so the record's criteria, max_iter, alpha, beta,
 *                delta and gamma are neither checked nor used. The
 *                output arrays are attached as by g13bec: input_resp and
 *                noise with nxxy + nfv rows (the forecast rows included),
 *                state, nstate and lenstate. Without a record they are made
 *                and freed inside. No residuals or correlations are
 *                attached: those a former call left in the library's
 *                arrays are freed (resid and corr null), and nresid
 *                becomes 0 unless resid is an array of the caller's.
 * @param fail    error record or null.
 *
 * Codes, in the order tested (nothing is written on an argument failure
 * unless said):
 * ZE_G13_OPTIONS_NOT_INIT; ZE_BAD_PARAM ("options.cfixed" not TRUE or
 * FALSE); ZE_INT_ARG_LE (nfv < 1); ZE_INT_ARG_LT (nseries < 1);
 * ZE_2_INT_ARG_LT (tdxxy); the orders of arimav (ZE_INT_ARG_LT for a
 * negative order, ZE_2_INT_ARG_CONS for a seasonal order with s = 0);
 * ZE_DIFORDER_LEN_INCONSIST (nxxy <= d + s bigd); with nseries > 1:
 * ZE_G13_ORDERS_NOT_INIT, ZE_NSER_INCONSIST, ZE_2_INT_ARG_LT (tdmrx), the
 * same rules as arimav's for each column of mrx (names "mrx[row][column]"),
 * ZE_2_INT_ARG_LT (ldparx, then tdparx), ZE_INT_ARRAY_2 (a kind outside
 * 1 .. 3), ZE_INT_ARRAY_1 (a negative order of an input of kind 2 or 3);
 * ZE_ALLOC_FAIL; then the attachment of the output arrays (ZE_2_INT_ARG_LT
 * for a caller's tdinput_resp or lenstate too small, ZE_ALLOC_FAIL); from
 * here arrays attached to a caller's record stay there: ZE_INVALID_NSER
 * (nseries = 1, no ARIMA parameters and cfixed TRUE);
 * ZE_NPARA_MR_MT_INCONSIST (an input's ARIMA model larger than nxxy + nfv +
 * d + s bigd + 6 max(q + s bigq, largest kind-3 pre-period count), npara
 * not the count of the orders, or an input with no parameters);
 * ZE_DIFORDER_LEN_INCONSIST (df <= 0: fewer observations than parameters);
 * ZE_REAL_ARRAY_INPUT (the first NaN or infinite value among the
 * observations and the future input values, named "xxy" with its position
 * t tdxxy + j, then among the inputs' coefficients and omega values and
 * the constant, named "para" with its index, with the constraint "in
 * magnitude <=" the largest double; then a NaN rmsxy[i], i < nseries - 1,
 * with the constraint "<= inf": a variance that is not a number);
 * ZE_ARIMA_TEST_FAILED (a NaN or infinite parx value of an
 * input with rmsxy[i] > 0). The engine run: ZE_DELTA_TEST_FAILED,
 * ZE_ARIMA_TEST_FAILED (the noise model's parameters, NaN and infinite
 * ones included), ZE_SOLUTION_FAIL_CONV, ZE_MAT_NOT_POS_DEF, ZE_ALLOC_FAIL,
 * ZE_INTERNAL_ERROR (state set too short); after it ZE_SOLUTION_FAIL_CONV
 * when the residual variance, a forecast or a standard error is not finite
 * (finite data near the top of the range, an infinite rmsxy[i]); fva, fsd
 * and rmsxy[nseries - 1] are then not written.
 *
 * Accuracy: the tests agree with an independent recursion (numpy) to about
 * 1e-10 relative for forecasts and standard errors.
 */
ZOR_API void g13bjc(const Zor_ArimaOrder *arimav, Integer nseries, const Zor_TransfOrders *transfv, double para[],
                    Integer npara, Integer nxxy, Integer nfv, const double xxy[], Integer tdxxy, double rmsxy[],
                    const Integer mrx[], Integer tdmrx, const double parx[], Integer ldparx, Integer tdparx,
                    double fva[], double fsd[], Zor_G13_Options *options, ZorError *fail);

/** Forecasts of the multi-input model and their standard deviations, for
 * h = 0 .. nfv - 1: fva[h] = the noise forecast (g13bhy with the noise
 * model mr, the parameters arma, the constant c and the noise part of
 * state) plus each input's response over the horizon (g13bhx from the
 * input's part of state and its parameters). The variance at step h is
 * rmsxy[nseries - 1] times the sum of the squared psi weights of the noise
 * up to h, plus, for each input with rmsxy[i] > 0, rmsxy[i] times the sum
 * of the squares up to h of the psi weights of its own ARIMA model passed
 * through its transfer function from zero values. Returns 0, or 6 when
 * scratch space cannot be had. nfv < 1 does nothing.
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] nseries  number of series, the output included.
 * @param[in] mt  the flat orders block of the nseries - 1 inputs.
 * @param[in] tfpar  row i (row stride tdtf): input i's parameters.
 * @param[in] tdtf  the row stride of tfpar.
 * @param[in] arma  phi, theta, sphi, stheta of the noise model.
 * @param[in] c  the constant.
 * @param[in] state  the state set: the inputs' parts, then the noise part;
 *                   may be null when the state set is empty.
 * @param[in] nfv  the number of forecasts.
 * @param[in] xf  nfv rows of row stride tdxxy: column i the future values
 *                of input i.
 * @param[in] tdxxy  the row stride of xf.
 * @param[in] rmsxy  nseries values: the innovation variances of the inputs'
 *                   models and, last, of the noise.
 * @param[in] mrx  7 rows, row stride tdmrx: column i the orders of input
 *                 i's own ARIMA model.
 * @param[in] tdmrx  the row stride of mrx.
 * @param[in] parx  row stride tdparx: column i the parameters of input i's
 *                  own ARIMA model.
 * @param[in] tdparx  the row stride of parx.
 * @param[out] fva  nfv values: the forecasts.
 * @param[out] fsd  nfv values: their standard deviations.
 * @param[out] resp  nfv rows of row stride tdresp: resp[h tdresp + i] the
 *                   response of input i; not written when nseries = 1.
 * @param[in] tdresp  the row stride of resp.
 * @param[out] noise  nfv values: the noise forecasts.
 */
ZOR_API Integer g13bhz(const Integer mr[7], Integer nseries, const Integer mt[], const double tfpar[], Integer tdtf,
                       const double arma[], double c, const double state[], Integer nfv, const double xf[],
                       Integer tdxxy, const double rmsxy[], const Integer mrx[], Integer tdmrx, const double parx[],
                       Integer tdparx, double fva[], double fsd[], double resp[], Integer tdresp, double noise[]);

/** Forecasts and psi weights of one ARIMA model.
 *
 * From the noise part of a state set st (as g13ahy reads it), with every
 * future innovation 0, for h = 0 .. nfv - 1:
 * u_new = phi_1 u(t - 1) + ... + phi_p u(t - p) - theta_1 a(t - 1) - ...
 *         - theta_q a(t - q),
 * w_new = c + u_new + sum_j sphi_j (w(t - j s) - c) - sum_j stheta_j
 *         u(t - j s),
 * fv[h] = w_new with the differencing undone (g13ahx); the series move on
 * by one with a zero residual. psi receives the same recursion from a zero
 * state with c = 0 and a unit innovation at h = 0: the psi weights of the
 * undifferenced series (they do not die out when d + bigd > 0). st or fv
 * null: no forecasts; psi null: no weights. Returns 0, or 6 when scratch
 * space cannot be had. Seasonal orders are ignored when s = 0.
 *
 * @param[in] mr  the seven orders of the noise model: p, d, q, bigp, bigd,
 *                bigq, s.
 * @param[in] arma  p + q + bigp + bigq values: phi_1 .. phi_p, theta_1 ..
 *                  theta_q, sphi_1 .. sphi_bigp, stheta_1 .. stheta_bigq.
 * @param[in] c  the constant (not used for psi).
 * @param[in] st  the noise part of the state set, as g13ahy reads it; may
 *                be null (no forecasts).
 * @param[in] nfv  the number of steps; below 1 nothing is written and 0 is
 *                 returned.
 * @param[out] fv  nfv values: the forecasts; may be null (no forecasts).
 * @param[out] psi  nfv values: the psi weights, psi[0] = 1; may be null (no
 *                  weights).
 */
ZOR_API Integer g13bhy(const Integer mr[7], const double arma[], double c, const double st[], Integer nfv,
                       double fv[], double psi[]);

/** One transfer function over the forecast horizon:
 * z[h] = w0 x(h - b) - w1 x(h - b - 1) - ... - w_nw x(h - b - nw)
 *        + d1 z[h - 1] + ... + d_nd z[h - nd],
 * with x(j) = xf[j incx] for j >= 0 and, before the horizon, the last
 * b + nw values xlast and the last nd responses zlast. For kind r = 1,
 * z[h] = w0 xf[h incx].
 *
 * @param[in] r  the input's kind (1, 2 or 3).
 * @param[in] b  the delay; not read for kind 1.
 * @param[in] nw  the numerator order; not read for kind 1.
 * @param[in] nd  the denominator order; not read for kind 1.
 * @param[in] par  w0 .. w_nw then d1 .. d_nd.
 * @param[in] xlast  b + nw values, oldest first; null counts as zeros; not
 *                   read for kind 1.
 * @param[in] zlast  nd values, oldest first; null counts as zeros; not read
 *                   for kind 1.
 * @param[in] xf  the future input values, nfv of them at stride incx.
 * @param[in] incx  the stride of xf.
 * @param[in] nfv  the number of steps.
 * @param[out] z  nfv values: the response.
 */
ZOR_API void g13bhx(Integer r, Integer b, Integer nw, Integer nd, const double par[], const double xlast[],
                    const double zlast[], const double xf[], Integer incx, Integer nfv, double z[]);

/** Loads the noise part of a state set (items 2 and 3 of g13bej) into the
 * working series of a forecast.
 *
 * @param[in] mr  the seven orders of the noise model.
 * @param[in] st  the noise part of the state set.
 * @param[out] w  s bigp values: the last differenced values.
 * @param[out] undo  d + s bigd values: those that undo the differencing.
 * @param[out] u  max(s bigq, p) values: the last after the seasonal pass.
 * @param[out] a  q values: the last residuals.
 */
ZOR_API void g13ahy(const Integer mr[7], const double st[], double w[], double undo[], double u[], double a[]);

/** Undoes the differencing of one new value w and returns it on the scale
 * of the original series. Each pass is undone in turn (v = v + the value s
 * or 1 steps back).
 *
 * @param[in] d  the number of ordinary differencing passes.
 * @param[in] bigd  the number of seasonal differencing passes.
 * @param[in] s  the period.
 * @param[in,out] undo  s bigd + d values, what g13aac leaves after the
 *                      differenced series: for each seasonal pass, last
 *                      pass first, the last s values of the series before
 *                      it, then for each ordinary pass, last first, the
 *                      last value before it. Moved on by one step so that
 *                      the next value can follow.
 * @param[in] w  the new differenced value.
 */
ZOR_API double g13ahx(Integer d, Integer bigd, Integer s, double undo[], double w);

/** @} */

/** @name State-space systems and Kalman filter
 * @{ */

/** The condensed form a Hessenberg reduction of a state-space system
 * produces (argument reduceto of g13ewc and g13exc). */
typedef Integer Zor_HessenbergForm;
/** Values of Zor_HessenbergForm: Zor_UpperHessenberg 0, Zor_LowerHessenberg 1. */
enum { Zor_UpperHessenberg = 0, Zor_LowerHessenberg = 1 };

/** What the array ab of g13ecc holds. */
typedef Integer Zor_ABInput;
/** Values of Zor_ABInput: Zor_ABProduct 0 (ab holds the product a^-1 b),
 * Zor_ABSeparate 1 (ab holds b; the routine forms a^-1 b itself). */
enum { Zor_ABProduct = 0, Zor_ABSeparate = 1 };

/**
 * Reduces the pair (a, c) of a state-space system to observer Hessenberg
 * form by an orthogonal change of state coordinates U built from Householder
 * reflections: a becomes U a U^T and c becomes c U^T.
 *
 * Zor_UpperHessenberg: c(i, k) = 0 for k < n - p + i and a(i, k) = 0 for
 * k < i - p. Zor_LowerHessenberg: c(i, k) = 0 for k > i and a(i, k) = 0 for
 * k > i + p (the form g13ebc takes). With p >= n only c is reduced (n - 1
 * reflections); a is transformed but keeps no zero pattern. A reflection
 * whose vector is exactly zero is skipped; the annihilated elements are
 * stored as exact zeros. No memory is allocated.
 *
 * @param[in] n  number of states, >= 1.
 * @param[in] p  number of outputs, >= 1.
 * @param[in] reduceto  the form wanted.
 * @param[in,out] a  n x n, stride tda >= n; in: a; out: U a U^T.
 * @param[in,out] c  p x n, stride tdc >= n; in: c; out: c U^T.
 * @param[out] u  n x n, stride tdu >= n, or null; out: U u (the identity in
 *             gives U).
 *
 * Codes, in check order (nothing changed): ZE_BAD_PARAM reduceto not a
 * value of Zor_HessenbergForm; ZE_INT_ARG_LT n < 1, p < 1; ZE_2_INT_ARG_LT
 * tda < n, tdc < n, u given and tdu < n; ZE_BAD_PARAM naming "a", "c" or
 * "u" (in that order) for a NaN or infinite element among the n x n of a,
 * the p x n of c or, when u is given, the n x n of u.
 * Accuracy: U is orthogonal and U^T (U a U^T) U reproduces a to a few
 * units of rounding times the norm of a. Rows of c of any finite size,
 * subnormal or near the top of the range, give the U of their direction.
 */
ZOR_API void g13ewc(Integer n, Integer p, Zor_HessenbergForm reduceto, double a[], Integer tda,
                    double c[], Integer tdc, double u[], Integer tdu, ZorError *fail);

/**
 * Reduces the pair (a, b) of a state-space system to controller Hessenberg
 * form by an orthogonal change of state coordinates U built from Householder
 * reflections: a becomes U a U^T and b becomes U b.
 *
 * Zor_UpperHessenberg: b(i, k) = 0 for i > k and a(i, k) = 0 for i > k + m
 * (applied to the pair (a^-1, a^-1 b) it gives the form g13edc takes).
 * Zor_LowerHessenberg: b(i, k) = 0 for i < n - m + k and a(i, k) = 0 for
 * i < k - m. With m >= n only b is reduced. A reflection whose vector is
 * exactly zero is skipped; the annihilated elements are stored as exact
 * zeros. No memory is allocated.
 *
 * @param[in] n  number of states, >= 1.
 * @param[in] m  number of inputs, >= 1.
 * @param[in] reduceto  the form wanted.
 * @param[in,out] a  n x n, stride tda >= n; in: a; out: U a U^T.
 * @param[in,out] b  n x m, stride tdb >= m; in: b; out: U b.
 * @param[out] u  n x n, stride tdu >= n, or null; out: U u.
 *
 * Codes, in check order (nothing changed): ZE_BAD_PARAM reduceto not a
 * value of Zor_HessenbergForm; ZE_INT_ARG_LT n < 1, m < 1; ZE_2_INT_ARG_LT
 * tda < n, tdb < m, u given and tdu < n; ZE_BAD_PARAM naming "a", "b" or
 * "u" (in that order) for a NaN or infinite element among the n x n of a,
 * the n x m of b or, when u is given, the n x n of u.
 * Columns of b of any finite size, subnormal or near the top of the range,
 * give the U of their direction.
 */
ZOR_API void g13exc(Integer n, Integer m, Zor_HessenbergForm reduceto, double a[], Integer tda,
                    double b[], Integer tdb, double u[], Integer tdu, ZorError *fail);

/**
 * One step of the square-root covariance Kalman filter for the time-varying
 * system x(i+1) = a x(i) + b w(i), y(i) = c x(i) + v(i), where w has
 * covariance Q = q q^T and v has covariance R = r r^T.
 *
 * The pre-array [r, c S, 0; 0, a S, b q] is reduced to lower triangular
 * form [H^1/2, 0, 0; G, S_new, 0] by Householder reflections, where
 * P = S S^T is the predicted state covariance. Then H^1/2 H^1/2^T =
 * R + c P c^T, S_new S_new^T = a P a^T + b Q b^T - K H K^T and the gain is
 * K = a P c^T H^-1 = G H^-1/2. Signs of the columns of the triangular
 * factors are not fixed.
 *
 * @param[in] n,m,p  numbers of states, noise inputs and outputs, each >= 1.
 * @param[in,out] s,tds  n x n, stride tds >= n; in: lower triangle S of P(i | i-1);
 *            out: its lower triangle holds S of P(i+1 | i). The strict upper
 *            triangle is neither read nor written.
 * @param[in] a,tda  n x n, stride tda >= n: the state transition matrix.
 * @param[in] b,tdb  n x m, stride tdb >= m: the noise coefficient matrix.
 * @param[in] q,tdq  m x m, stride tdq >= m, lower triangle read, or null (b is
 *            used alone, Q = I).
 * @param[in] c,tdc  p x n, stride tdc >= n: the output matrix.
 * @param[in] r,tdr  p x p, stride tdr >= p, lower triangle read: R^1/2.
 * @param[out] k,tdk  n x p, stride tdk >= p, or null; out: the gain K. Null: neither
 *            k nor h is computed, tol is not used and no singularity test is
 *            made (h and tdh are then neither tested nor used).
 * @param[out] h,tdh  p x p, stride tdh >= p; out: its lower triangle holds H^1/2
 *            (required when k is given).
 * @param[in] tol  with k given, the bound below which the reciprocal condition
 *            number of H^1/2 counts as singular: p^2 times the machine
 *            precision, or tol when that is larger. The same bound, times
 *            the pivot's size, is the norm below which a Householder vector
 *            counts as zero (its reflection is skipped), so a large tol also
 *            coarsens the factorisation.
 * @param[in,out] fail  the error record, or null.
 *
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1, m < 1,
 * p < 1; ZE_2_INT_ARG_LT tds < n, tda < n, tdb < m, tdc < n, tdr < p,
 * q given and tdq < m, k given and tdk < p; ZE_NULL_ARRAY k given and h
 * null; ZE_2_INT_ARG_LT tdh < p; ZE_BAD_PARAM naming "s", "a", "b",
 * "q", "c" or "r" (in that order) for a NaN or infinite element in the
 * part of it the step reads (the lower triangles of s, q and r, all of a,
 * b and c; g13ebc: a only up to its p-th super-diagonal, c only on and
 * below its diagonal); ZE_ALLOC_FAIL the workspace of (p+m+n)(p+n) doubles
 * cannot be had. Finite elements whose products overflow (c S or a S past
 * DBL_MAX) are not refused: the infinities and NaNs they give are carried
 * into s, k and h, the step ending with code 0 or ZE_MAT_SINGULAR.
 * After the step, with k given: ZE_MAT_SINGULAR "sqrt(H)" H^1/2 is singular
 * to working accuracy; ZE_ALLOC_FAIL the workspace of the condition
 * estimate cannot be had. In both cases s is already updated and k and h
 * are not written.
 */
ZOR_API void g13eac(Integer n, Integer m, Integer p, double s[], Integer tds, const double a[],
                    Integer tda, const double b[], Integer tdb, const double q[], Integer tdq,
                    const double c[], Integer tdc, const double r[], Integer tdr, double k[],
                    Integer tdk, double h[], Integer tdh, double tol, ZorError *fail);

/**
 * The step of g13eac for a time-invariant system in lower observer
 * Hessenberg form (as g13ewc with Zor_LowerHessenberg makes it). The
 * pre-array is ordered [r, 0, c S; 0, b q, a S] and every reflection is cut
 * to the band that can be non-zero, so the step does fewer operations than
 * g13eac and gives the same S, K and H^1/2 up to rounding and the signs of
 * the columns of the triangular factors. Codes and outputs as g13eac.
 *
 * @param[in] n,m,p  numbers of states, noise inputs and outputs, each >= 1.
 * @param[in,out] s,tds  n x n, stride tds >= n; in: lower triangle S of
 *            P(i | i-1); out: its lower triangle holds S of P(i+1 | i). The
 *            strict upper triangle is neither read nor written.
 * @param[in] a,tda  n x n, stride tda >= n: the state transition matrix,
 *            read as zero above its p-th super-diagonal (a(i, k) = 0 for
 *            k > i + p; those elements are not read).
 * @param[in] b,tdb  n x m, stride tdb >= m: the noise coefficient matrix.
 * @param[in] q,tdq  m x m, stride tdq >= m, lower triangle read, or null (b
 *            is used alone, Q = I).
 * @param[in] c,tdc  p x n, stride tdc >= n: the output matrix, read as lower
 *            trapezoidal (c(i, k) = 0 for k > i; those elements are not
 *            read).
 * @param[in] r,tdr  p x p, stride tdr >= p, lower triangle read: R^1/2.
 * @param[out] k,tdk  n x p, stride tdk >= p, or null: the gain K, as in
 *            g13eac (null: neither k nor h is computed).
 * @param[out] h,tdh  p x p, stride tdh >= p: its lower triangle receives
 *            H^1/2 (required when k is given).
 * @param[in] tol  as in g13eac.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g13ebc(Integer n, Integer m, Integer p, double s[], Integer tds, const double a[],
                    Integer tda, const double b[], Integer tdb, const double q[], Integer tdq,
                    const double c[], Integer tdc, const double r[], Integer tdr, double k[],
                    Integer tdk, double h[], Integer tdh, double tol, ZorError *fail);

/**
 * One step of the square-root information Kalman filter for the
 * time-varying system x(i+1) = a x(i) + b w(i), y(i+1) = c x(i+1) + v,
 * with inverse square roots Q^-1/2 and R^-1/2 of the noise covariances.
 *
 * The pre-array, rows [Q^-1/2, 0, Q^-1/2 wbar; T a^-1 b, T a^-1, T x;
 * 0, R^-1/2 c, R^-1/2 y], is reduced to upper triangular form by Householder
 * reflections; its middle block gives T_new and T_new x_new. How the noise
 * mean enters: the arrangement is the usual square-root information one, in
 * which the predicted mean is a x - b wbar (wbar enters with the sign
 * opposite to the state equation); pass -wbar for a noise of mean wbar in
 * x(i+1) = a x(i) + b w(i). With T^T T = P^-1 the result matches the
 * conventional filter: predicted covariance a P a^T + b Q b^T, then the
 * measurement update with y(i+1). Signs of the rows of T are not fixed.
 *
 * @param[in] n,m,p  numbers of states, noise inputs and outputs, each >= 1.
 * @param[in] inp_ab  what ab holds.
 * @param[in,out] t,tdt  n x n, stride tdt >= n; in: upper triangle T = S^-1 of the
 *            filtered estimate; out: its upper triangle holds T of the next
 *            one. The strict lower triangle is neither read nor written.
 * @param[in] ainv,tda  n x n, stride tda >= n: a^-1.
 * @param[in] ab,tdb  n x m, stride tdb >= m: a^-1 b or b (inp_ab).
 * @param[in] rinv,tdr  p x p, stride tdr >= p, upper triangle read: R^-1/2; or null
 *            (c is used alone, R = I).
 * @param[in] c,tdc  p x n, stride tdc >= n: the output matrix of the next step.
 * @param[in] qinv,tdq  m x m, stride tdq >= m, upper triangle read: Q^-1/2.
 * @param[in,out] x  n; in: the filtered estimate; out: the next one.
 * @param[in] rinvy  p: the next observation times R^-1/2 (not scaled here).
 * @param[in] wbar  m: the mean of the process noise (sign as stated above).
 * @param[in] tol  bound below which the reciprocal condition number of T_new
 *            counts as singular; at least n^2 times the machine precision
 *            is used. The same bound, times the pivot's size, is the norm
 *            below which a Householder vector counts as zero.
 * @param[in,out] fail  the error record, or null.
 *
 * Codes, in check order (nothing written): ZE_BAD_PARAM inp_ab;
 * ZE_INT_ARG_LT n < 1, m < 1, p < 1; ZE_2_INT_ARG_LT tdt < n, tda < n,
 * tdb < m, tdc < n, tdq < m, rinv given and tdr < p; ZE_BAD_PARAM naming
 * "t", "ainv", "ab", "rinv", "c", "qinv", "x", "rinvy" or "wbar" (in that
 * order) for a NaN or infinite element in the part of it the step reads
 * (the upper triangles of t, rinv and qinv, all of the others; g13edc:
 * "ainvb" for ab, a^-1 only down to its m-th sub-diagonal, a^-1 b only on
 * and above its diagonal); ZE_ALLOC_FAIL the workspace of (p+m+n)(m+n+2)
 * doubles cannot be had. Finite elements whose products overflow (T a^-1
 * or T x past DBL_MAX) are not refused: the infinities and NaNs they give
 * are carried into t and x, the step ending with code 0 or
 * ZE_MAT_SINGULAR.
 * After the step: ZE_MAT_SINGULAR "inverse(S)" T_new is singular to working
 * accuracy; ZE_ALLOC_FAIL the workspace of the condition estimate cannot be
 * had. In both cases t is already updated (pairing with the old x) and x is
 * not written.
 */
ZOR_API void g13ecc(Integer n, Integer m, Integer p, Zor_ABInput inp_ab, double t[], Integer tdt,
                    const double ainv[], Integer tda, const double ab[], Integer tdb,
                    const double rinv[], Integer tdr, const double c[], Integer tdc,
                    const double qinv[], Integer tdq, double x[], const double rinvy[],
                    const double wbar[], double tol, ZorError *fail);

/**
 * The step of g13ecc for a time-invariant system whose pair (a^-1, a^-1 b)
 * is in upper controller Hessenberg form (as g13exc with
 * Zor_UpperHessenberg makes it). The pre-array rows are ordered
 * [Q^-1/2 rows; R^-1/2 c rows; T rows] and every reflection is cut to the
 * band that can be non-zero, so the step does fewer operations than g13ecc
 * and gives the same x, and T up to rounding and the signs of its rows.
 * The noise mean enters as in g13ecc (predicted mean a x - b wbar).
 * Codes (tdai < m in place of tdb < m; no inp_ab) and outputs as g13ecc.
 *
 * @param[in] n,m,p  numbers of states, noise inputs and outputs, each >= 1.
 * @param[in,out] t,tdt  n x n, stride tdt >= n; in: upper triangle T = S^-1
 *            of the filtered estimate; out: its upper triangle holds T of
 *            the next one. The strict lower triangle is neither read nor
 *            written.
 * @param[in] ainv,tda  n x n, stride tda >= n: a^-1, read as zero below its
 *            m-th sub-diagonal (element (i, j) = 0 for i > j + m; those
 *            elements are not read).
 * @param[in] ainvb,tdai  n x m, stride tdai >= m: a^-1 b, read as upper
 *            trapezoidal (element (i, j) = 0 for i > j; those elements are
 *            not read).
 * @param[in] rinv,tdr  p x p, stride tdr >= p, upper triangle read: R^-1/2;
 *            or null (c is used alone, R = I).
 * @param[in] c,tdc  p x n, stride tdc >= n: the output matrix of the next
 *            step.
 * @param[in] qinv,tdq  m x m, stride tdq >= m, upper triangle read: Q^-1/2.
 * @param[in,out] x  n; in: the filtered estimate; out: the next one.
 * @param[in] rinvy  p: the next observation times R^-1/2 (not scaled here).
 * @param[in] wbar  m: the mean of the process noise (sign as in g13ecc).
 * @param[in] tol  as in g13ecc.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void g13edc(Integer n, Integer m, Integer p, double t[], Integer tdt, const double ainv[],
                    Integer tda, const double ainvb[], Integer tdai, const double rinv[],
                    Integer tdr, const double c[], Integer tdc, const double qinv[], Integer tdq,
                    double x[], const double rinvy[], const double wbar[], double tol,
                    ZorError *fail);

/**
 * Reciprocal condition number, in the one-norm, of a triangular matrix M:
 * rcond = 1 / (||M||_1 ||M^-1||_1), the inverse found by solving M X = I
 * with the complex solver f04adc. Takes no error record.
 *
 * @param[in] uplo  0: M is the upper triangle of a; otherwise the lower
 *                  one. The other triangle is not read.
 * @param[in] n  the order of M.
 * @param[in] a,tda  n x n, stride tda.
 * @param[out] rcond  the reciprocal condition number; 0.0 whenever *ifail
 *                    is not 0.
 * @param[out] ifail  0 on success; 1 when n < 1 or M cannot be inverted
 *                    (singular, or an inverse that is not finite); 2 when
 *                    workspace (n^2 doubles and 2 n^2 Complex values, or
 *                    the solver's own) cannot be had.
 */
ZOR_API void g13exy(Integer uplo, Integer n, const double a[], Integer tda, double *rcond,
                    Integer *ifail);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G13_H */
