/** @file
 * Chapter g13: time series and state-space systems.
 *
 * Matrices are row-major with the row stride given beside them (element
 * (i, j) of a with stride tda is a[i*tda + j], indices from 0). Every
 * routine with an error record clears the record's code at entry, tests its
 * arguments in the order listed under Codes, reports the first that fails
 * and returns with nothing written, and reports success (code 0) when a
 * record was passed and the work is done.
 *
 * Null pointers. Arrays are not checked for null unless stated: a null one
 * that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_G13_H
#define ZORVANE_G13_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- state-space systems and Kalman filter ---- */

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
 *   n         number of states, >= 1.
 *   p         number of outputs, >= 1.
 *   reduceto  the form wanted.
 *   a         n x n, stride tda >= n; in: a; out: U a U^T.
 *   c         p x n, stride tdc >= n; in: c; out: c U^T.
 *   u         n x n, stride tdu >= n, or null; out: U u (the identity in
 *             gives U).
 *
 * Codes, in check order (nothing changed): ZE_BAD_PARAM reduceto not a
 * value of Zor_HessenbergForm; ZE_INT_ARG_LT n < 1, p < 1; ZE_2_INT_ARG_LT
 * tda < n, tdc < n, u given and tdu < n.
 * Accuracy: U is orthogonal and U^T (U a U^T) U reproduces a to a few
 * units of rounding times the norm of a.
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
 *   n         number of states, >= 1.
 *   m         number of inputs, >= 1.
 *   reduceto  the form wanted.
 *   a         n x n, stride tda >= n; in: a; out: U a U^T.
 *   b         n x m, stride tdb >= m; in: b; out: U b.
 *   u         n x n, stride tdu >= n, or null; out: U u.
 *
 * Codes, in check order (nothing changed): ZE_BAD_PARAM reduceto not a
 * value of Zor_HessenbergForm; ZE_INT_ARG_LT n < 1, m < 1; ZE_2_INT_ARG_LT
 * tda < n, tdb < m, u given and tdu < n.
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
 *   n, m, p  numbers of states, noise inputs and outputs, each >= 1.
 *   s        n x n, stride tds >= n; in: lower triangle S of P(i | i-1);
 *            out: its lower triangle holds S of P(i+1 | i). The strict upper
 *            triangle is neither read nor written.
 *   a        n x n, stride tda >= n: the state transition matrix.
 *   b        n x m, stride tdb >= m: the noise coefficient matrix.
 *   q        m x m, stride tdq >= m, lower triangle read, or null (b is
 *            used alone, Q = I).
 *   c        p x n, stride tdc >= n: the output matrix.
 *   r        p x p, stride tdr >= p, lower triangle read: R^1/2.
 *   k        n x p, stride tdk >= p, or null; out: the gain K. Null: neither
 *            k nor h is computed, tol is not used and no singularity test is
 *            made (h and tdh are then neither tested nor used).
 *   h        p x p, stride tdh >= p; out: its lower triangle holds H^1/2
 *            (required when k is given).
 *   tol      with k given, the bound below which the reciprocal condition
 *            number of H^1/2 counts as singular: p^2 times the machine
 *            precision, or tol when that is larger. The same bound, times
 *            the pivot's size, is the norm below which a Householder vector
 *            counts as zero (its reflection is skipped), so a large tol also
 *            coarsens the factorisation.
 *
 * Codes, in check order (nothing written): ZE_INT_ARG_LT n < 1, m < 1,
 * p < 1; ZE_2_INT_ARG_LT tds < n, tda < n, tdb < m, tdc < n, tdr < p,
 * q given and tdq < m, k given and tdk < p; ZE_NULL_ARRAY k given and h
 * null; ZE_2_INT_ARG_LT tdh < p; ZE_ALLOC_FAIL the workspace of
 * (p+m+n)(p+n) doubles cannot be had.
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
 * Hessenberg form (as g13ewc with Zor_LowerHessenberg makes it): c is read
 * as lower trapezoidal (c(i, k) = 0 for k > i) and a as zero above its p-th
 * super-diagonal (a(i, k) = 0 for k > i + p); the elements outside those
 * bands are not read. The pre-array is ordered [r, 0, c S; 0, b q, a S]
 * and every reflection is cut to the band that can be non-zero, so the step
 * does fewer operations than g13eac and gives the same S, K and H^1/2 up to
 * rounding and the signs of the columns of the triangular factors.
 * Arguments, codes and outputs as g13eac.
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
 *   n, m, p  numbers of states, noise inputs and outputs, each >= 1.
 *   inp_ab   what ab holds.
 *   t        n x n, stride tdt >= n; in: upper triangle T = S^-1 of the
 *            filtered estimate; out: its upper triangle holds T of the next
 *            one. The strict lower triangle is neither read nor written.
 *   ainv     n x n, stride tda >= n: a^-1.
 *   ab       n x m, stride tdb >= m: a^-1 b or b (inp_ab).
 *   rinv     p x p, stride tdr >= p, upper triangle read: R^-1/2; or null
 *            (c is used alone, R = I).
 *   c        p x n, stride tdc >= n: the output matrix of the next step.
 *   qinv     m x m, stride tdq >= m, upper triangle read: Q^-1/2.
 *   x        n; in: the filtered estimate; out: the next one.
 *   rinvy    p: the next observation times R^-1/2 (not scaled here).
 *   wbar     m: the mean of the process noise (sign as stated above).
 *   tol      bound below which the reciprocal condition number of T_new
 *            counts as singular; at least n^2 times the machine precision
 *            is used. The same bound, times the pivot's size, is the norm
 *            below which a Householder vector counts as zero.
 *
 * Codes, in check order (nothing written): ZE_BAD_PARAM inp_ab;
 * ZE_INT_ARG_LT n < 1, m < 1, p < 1; ZE_2_INT_ARG_LT tdt < n, tda < n,
 * tdb < m, tdc < n, tdq < m, rinv given and tdr < p; ZE_ALLOC_FAIL the
 * workspace of (p+m+n)(m+n+2) doubles cannot be had.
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
 * Zor_UpperHessenberg makes it): ainvb = a^-1 b (n x m, stride tdai >= m)
 * is read as upper trapezoidal (element (i, j) = 0 for i > j) and ainv as
 * zero below its m-th sub-diagonal (element (i, j) = 0 for i > j + m); the
 * elements outside those bands are not read. The pre-array rows are ordered
 * [Q^-1/2 rows; R^-1/2 c rows; T rows] and every reflection is cut to the
 * band that can be non-zero, so the step does fewer operations than g13ecc
 * and gives the same x, and T up to rounding and the signs of its rows.
 * The noise mean enters as in g13ecc (predicted mean a x - b wbar).
 * Arguments, codes (tdai < m in place of tdb < m; no inp_ab) and outputs as
 * g13ecc.
 */
ZOR_API void g13edc(Integer n, Integer m, Integer p, double t[], Integer tdt, const double ainv[],
                    Integer tda, const double ainvb[], Integer tdai, const double rinv[],
                    Integer tdr, const double c[], Integer tdc, const double qinv[], Integer tdq,
                    double x[], const double rinvy[], const double wbar[], double tol,
                    ZorError *fail);

/**
 * Reciprocal condition number, in the one-norm, of the triangular matrix M
 * of order n held in a (n x n, stride tda): the upper triangle for uplo 0,
 * the lower one otherwise; the other triangle is not read. rcond =
 * 1 / (||M||_1 ||M^-1||_1), the inverse found by solving M X = I with the
 * complex solver f04adc. Takes no error record: *ifail is 0 on success;
 * 1 when n < 1 or M cannot be inverted (singular, or an inverse that is not
 * finite); 2 when workspace (n^2 doubles and 2 n^2 Complex values, or the
 * solver's own) cannot be had. *rcond is 0.0 whenever *ifail is not 0.
 */
ZOR_API void g13exy(Integer uplo, Integer n, const double a[], Integer tda, double *rcond,
                    Integer *ifail);

/* ---- end of state-space systems and Kalman filter ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G13_H */
