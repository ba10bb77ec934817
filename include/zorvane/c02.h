/** @file
 * Chapter c02: zeros of polynomials.
 *
 * c02afc finds all zeros of a polynomial with complex coefficients, c02agc
 * all zeros of a polynomial with real coefficients. Both use the same
 * method: a modified Laguerre iteration started from the origin, with a
 * first step bounded by a lower bound on the moduli of the zeros, later
 * steps bounded by the previous step, halving of any step that does not
 * decrease |p|, and deflation by each accepted zero. Quadratics are solved
 * in closed form; zero coefficients at either end give zeros at infinity
 * and at zero directly. On request the coefficients are scaled by powers of
 * 2 so that their largest |a[i]| lies near 2^969, and an evaluation that
 * overflows scales them by 2^-54 and restarts the search for that zero.
 *
 * The polynomial of degree n is
 *     p(z) = a[0] z^n + a[1] z^(n-1) + ... + a[n-1] z + a[n].
 * Zeros are returned in an array z of n Complex values, filled from the end:
 * each zero found by the iteration, at zero or at infinity goes to the
 * highest free position, and the last two (from the closing quadratic) go to
 * z[0] (the larger modulus) and z[1]. A zero at infinity (a leading
 * coefficient that became zero by underflow, or a zero of the closing
 * quadratic or linear factor beyond the largest double) reads
 * (DBL_MAX, 0.0); a
 * position the search never reached keeps the preset (-2^1021.5, -2^1021.5)
 * (about -3.1779e307 in both parts).
 *
 * The auxiliaries (c02afw to c02afz, c02agt to c02agz, c02agr, c02ags,
 * c02agx, c02agy) are the building blocks of the two zero finders; they
 * check no arguments and report nothing.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_C02_H
#define ZORVANE_C02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Floating-point model and exponent utilities
 * @{ */

/** Parameters of the double format. c02agx fills every field at every call,
 * whatever its argument; c02agy only reads the record, so a record must have
 * passed through c02agx (or c02agr) before it is given to c02agy. */
typedef struct {
    double tiny;      /**< smallest positive normalised double, 2^-1022 */
    double huge;      /**< largest finite double */
    double eps;       /**< machine precision, 2^-53 (1 + 2^-10) */
    double base_eps;  /**< (1 - eps) * base = 2 - 2^-52 */
    double up_factor; /**< huge / base_eps = 2^1023, the largest upward step */
    Integer base;     /**< 2 */
    Integer emin;     /**< -1021 */
    Integer emax;     /**< 1024 */
    Integer down_limit; /**< emin - 1 = -1022: tiny = 2^down_limit */
    Integer up_limit;   /**< emax - 1 = 1023: up_factor = 2^up_limit */
} Zor_FloatModel;

/**
 * The base-2 exponent E of x, with |x| = f 2^E and 1/2 <= f < 1 (so 1.0
 * gives 1, 0.75 gives 0, 0.1 gives -3, 2^-1074 gives -1073). Fills *fm
 * first, on every call. Special values: 0.0 (either sign) gives 0; |x| not
 * less than the largest finite double (that double itself, an infinity, or
 * NaN) gives 1024. No value outside this range is ever returned.
 *
 * @param[in] x    the number.
 * @param[out] fm  the floating-point model, filled on every call.
 */
ZOR_API Integer c02agx(double x, Zor_FloatModel *fm);

/**
 * x times 2^e for any Integer e, the power applied in factors that are all
 * normalised doubles (at most 2^1023 or at least 2^-1022 each), so that the
 * result is exact unless it overflows or falls below 2^-1022, where it is
 * rounded once per factor. e = 0 returns x. fm must have been filled by
 * c02agx; it is only read.
 *
 * @param[in] x   the number to scale.
 * @param[in] e   the power of 2, any Integer.
 * @param[in] fm  the model c02agx filled.
 */
ZOR_API double c02agy(double x, Integer e, const Zor_FloatModel *fm);

/**
 * x with its base-2 exponent (as c02agx counts it) set to k: x times
 * 2^(k - c02agx(x)), formed with 64-bit exponent arithmetic so that any k
 * may be passed. Fills *fm (through c02agx). c02agr(1.0, k) is 2^(k-1);
 * c02agr(-3.0, 1) is -1.5; 0.0 stays 0.0.
 *
 * @param[in] x    the number.
 * @param[in] k    the exponent wanted, any Integer.
 * @param[out] fm  the floating-point model, filled on every call.
 */
ZOR_API double c02agr(double x, Integer k, Zor_FloatModel *fm);

/**
 * 1 when x equals 0.0 (either sign), else 0 (NaN gives 0).
 *
 * @param[in] x  the number.
 */
ZOR_API Integer c02ags(double x);

/** @} */

/** @name Zeros of a polynomial with complex coefficients
 * @{ */

/** Machine parameters of the complex zero finder, filled once per call by
 * c02afz and passed by value to c02afy and by pointer to c02afx. */
typedef struct {
    Integer digits;        /**< 54 */
    double huge;           /**< largest finite double */
    Integer max_scale_exp; /**< max_exp + 1 - digits = 970 */
    double sqrt_huge;      /**< sqrt(huge) */
    double sqrt_tiny;      /**< sqrt(tiny) = 2^-511 */
    double tiny;           /**< 2^-1022 */
    double eps;            /**< machine precision, 2^-53 (1 + 2^-10) */
    Integer min_exp;       /**< -1022 */
    Integer max_exp;       /**< 1023 */
} Zor_PolyParams;

/** All n zeros of p(z) = a[0] z^n + ... + a[n] with complex coefficients.
 *
 * @param[in] n  degree, at least 1.
 * @param[in] a  n + 1 coefficients, a[0] the leading one (not zero); read only.
 *          No coefficient may have a NaN part.
 * @param[in] scale  non-zero: scale the coefficients by powers of 2 before the search
 *          (largest |Re a[i]| + |Im a[i]| moved near 2^969) and scale them by
 *          2^-54 whenever an evaluation overflows; this is the recommended
 *          setting. FALSE: no scaling, and an overflowing evaluation ends
 *          the call. Scaling is switched off for the call whatever is passed
 *          when the largest |Re a[i]| + |Im a[i]| is 2^970 (about 9.98e291)
 *          or more. The caller's variable is never changed.
 * @param z  n zeros, written from z[n-1] downwards in the order found; z[0]
 *          and z[1] come from the closing quadratic, z[0] the larger in
 *          modulus. A degree-1 polynomial gives z[0] = -a[1]/a[0].
 * @param[in,out] fail  error record or null.
 *
 * Codes (reported under "c02afc"):
 *
 * - ZE_INT_ARG_LT: n < 1. z is not touched.
 * - ZE_COMPLEX_ZERO: a[0] = (0, 0) ("a[0]"). z is not touched.
 * - ZE_BAD_PARAM: a coefficient has a NaN part ("a"). z is not touched.
 * - ZE_ALLOC_FAIL: work space (2 arrays of 2n + 2 Complex) not obtained;
 *                    every z[i] holds the preset (-2^1021.5, -2^1021.5).
 * - ZE_POLY_NOT_CONV: a halved step became negligible while |p| was still at
 *                    least n'^2 times its rounding-error bound (n' the
 *                    current degree).
 * - ZE_POLY_OVFLOW: an evaluation overflowed (or gave NaN) with scaling off,
 *                    or a coefficient is infinite (at any degree; scaling
 *                    is off then, as for any coefficient of 2^970 or more).
 *
 *   After the last two codes the zeros found so far are in the high
 *   positions of z and the preset is below them.
 * Success is reported with code 0 when a record is passed.
 *
 * There is no iteration limit: each search ends by convergence or by one of
 * the failures above.
 *
 * Accuracy, measured by the tests on polynomials of degree up to 34
 * (random real and complex coefficients, coefficients over 240 orders of
 * magnitude, Wilkinson-type products, clusters, roots of unity, Chebyshev
 * polynomials) against 80-digit references: each simple zero x was found
 * within 5.1 n eps (kappa + |x|), where kappa = sum |a[i]| |x|^(n-i) /
 * |p'(x)| is its condition number and eps = 1.11e-16, and each computed z
 * had |p(z)| <= 3.2 n^2 eps sum |a[i]| |z|^(n-i); on the random and
 * wide-range polynomials the figures were 1.7 n and 7.2 n (not n^2). The
 * largest errors arise on zeros of equal modulus (roots of unity), since a
 * zero is accepted once |p| is below its rounding-error bound and every
 * deflation passes its error on to the zeros found later. A zero of
 * multiplicity k is found to about 8 eps^(1/k) |x|, the mean of the k
 * computed zeros to 64 eps |x|.
 *
 * When the degree is used up by vanishing coefficients (every remaining
 * leading or trailing coefficient zero, as after repeated down-scaling), a
 * floating-point exception is raised on purpose to signal it: overflow
 * (huge * huge) if zeros at infinity were stored, underflow (tiny * tiny) if
 * a zero was accepted because p'/p overflowed. Traps are never enabled.
 */
ZOR_API void c02afc(Integer n, const Complex a[], Zor_Boolean scale, Complex z[], ZorError *fail);

/**
 * The worker of c02afc, without argument checks and without preset of z:
 * finds the zeros of a[0..n] into z[0..n-1] as c02afc describes. *scale is
 * read and set to 0 when the largest |Re a[i]| + |Im a[i]| is too large to
 * scale. *status receives 0, ZE_ALLOC_FAIL, ZE_POLY_NOT_CONV or
 * ZE_POLY_OVFLOW. A zero leading coefficient is accepted here and gives a
 * zero at infinity; all coefficients zero give (DBL_MAX, 0.0) everywhere and
 * raise the overflow exception. n < 1 does nothing but set *status to 0.
 *
 * @param[in] a          n + 1 coefficients, a[0] the leading one (zero accepted: a zero at
 *                       infinity).
 * @param[in] n          the degree; n < 1 only sets *status to 0.
 * @param[in,out] scale  non-zero asks for scaling as in c02afc; set to 0 when the coefficients
 *                       are too large to scale.
 * @param[out] z         n zeros, as c02afc writes them.
 * @param[out] status    0, ZE_ALLOC_FAIL, ZE_POLY_NOT_CONV or ZE_POLY_OVFLOW.
 */
ZOR_API void c02afz(const Complex a[], Integer n, Integer *scale, Complex z[], Integer *status);

/**
 * *q = *num / *den, guarded: *flag = 0 when the quotient is formed by
 * Smith's method; *flag = 1 when it would overflow (each part of *q is then
 * +-2^1022 with the sign of the true quotient's part), when the divisor is
 * zero and the dividend not (parts +-2^1022 after the dividend's signs), or
 * when both are zero (*q = 0). A dividend of zero gives *q = 0. Operands
 * with a part of at least 2^1021 are halved first.
 *
 * @param[in] num    the dividend.
 * @param[in] den    the divisor.
 * @param[out] q     the quotient (or its guarded stand-in).
 * @param[out] flag  0 when the quotient is formed, 1 otherwise.
 */
ZOR_API void c02afw(const Complex *num, const Complex *den, Complex *q, Integer *flag);

/**
 * The zeros of alpha w^2 + beta w + gamma = 0, *zsmall the one of smaller
 * and *zlarge the one of larger modulus, computed after scaling all three
 * coefficients by a power of 2 chosen from their exponents. When
 * |beta|^2 dominates |alpha gamma| beyond the precision, *zlarge =
 * -beta/alpha and *zsmall = -gamma/beta. gamma = 0 gives *zsmall = 0. When
 * alpha = 0, *flag is set to 1 and *zlarge = (DBL_MAX, 0); *zsmall is then
 * -gamma/beta, or (-DBL_MAX, -0.0) when beta = 0 and gamma is not, or
 * (DBL_MAX, 0) when all three are zero. *flag is never cleared. *params is
 * read; *fm is filled (by c02agx).
 *
 * @param[in] alpha     the coefficient of w^2.
 * @param[in] beta      the coefficient of w.
 * @param[in] gamma     the constant term.
 * @param[out] zsmall   the zero of smaller modulus.
 * @param[out] zlarge   the zero of larger modulus.
 * @param[in,out] flag  set to 1 when alpha = 0; never cleared.
 * @param[in] params    the parameters of the complex zero finder, as c02afz fills them.
 * @param[out] fm       the floating-point model, filled on every call.
 */
ZOR_API void c02afx(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                    Integer *flag, const Zor_PolyParams *params, Zor_FloatModel *fm);

/**
 * Horner evaluation at z of the degree-m polynomial W[0..m]: *p = p(z),
 * *dp = p'(z), *d2p = p''(z)/2, *err a bound on the rounding error of *p,
 * and b[0..m] the partial sums (b[0..m-1] the coefficients of
 * p(w)/(w - z), b[m] = p(z)). *flag is set to 1 when |p(z)| is not below
 * DBL_MAX (NaN included), and then *dp, *d2p and *err are not written;
 * otherwise *flag is 0. m = 0 gives *p = W[0] and zero derivatives and
 * bound (b and *flag are not written); m < 0 writes nothing.
 *
 * @param[in] z       the point of evaluation.
 * @param[in] m       the degree; m < 0 writes nothing.
 * @param[in] W       m + 1 coefficients, W[0] the leading one.
 * @param[out] p      p(z).
 * @param[out] dp     p'(z); not written when *flag is 1.
 * @param[out] d2p    p''(z)/2; not written when *flag is 1.
 * @param[out] err    a bound on the rounding error of *p; not written when *flag is 1.
 * @param[out] b      m + 1 partial sums (not written when m <= 0).
 * @param[out] flag   1 when |p(z)| is not below DBL_MAX (NaN included), else 0; not written
 *                    when m <= 0.
 * @param[in] params  the parameters of the complex zero finder, by value.
 */
ZOR_API void c02afy(Complex z, Integer m, const Complex W[], Complex *p, Complex *dp, Complex *d2p,
                    double *err, Complex b[], Integer *flag, Zor_PolyParams params);

/** @} */

/** @name Zeros of a polynomial with real coefficients
 * @{ */

/** Machine parameters of the real zero finder (same values as
 * Zor_PolyParams, another field order), filled once per call by c02agz and
 * passed by pointer to c02agt, c02agu, c02agv and c02agw. */
typedef struct {
    double huge;           /**< largest finite double */
    double sqrt_huge;      /**< sqrt(huge) */
    double sqrt_tiny;      /**< 2^-511 */
    double tiny;           /**< 2^-1022 */
    double eps;            /**< 2^-53 (1 + 2^-10) */
    Integer min_exp;       /**< -1022 */
    Integer max_exp;       /**< 1023 */
    Integer digits;        /**< 54 */
    Integer max_scale_exp; /**< 970 */
} Zor_RealPolyParams;

/** All n zeros of p(z) = a[0] z^n + ... + a[n] with real coefficients, as
 * complex numbers.
 *
 * @param[in] n  degree, at least 1.
 * @param[in] a  n + 1 real coefficients, a[0] the leading one (not 0.0); read
 *          only; none may be NaN.
 * @param[in] scale  as for c02afc (the limit applies to the largest |a[i]|).
 * @param z  n zeros, written from the end as for c02afc. A real zero has
 *          a zero imaginary part. A conjugate pair found by the iteration is
 *          stored as (x, y) at the higher position and (x, -y) just below
 *          it; a pair from the closing quadratic has the positive imaginary
 *          part in z[0]. A double real zero from the closing quadratic reads
 *          (x, 0.0) in z[0] and (x, -0.0) in z[1].
 * @param[in,out] fail  error record or null.
 *
 * Codes (reported under "c02agc"): ZE_INT_ARG_LT (n < 1), ZE_REAL_ARG_EQ
 * (a[0] = 0.0), ZE_BAD_PARAM (a coefficient is NaN, "a") leave z untouched;
 * ZE_ALLOC_FAIL (2 arrays of n + 1 doubles) leaves the preset in every z[i];
 * ZE_POLY_NOT_CONV and ZE_POLY_OVFLOW as for c02afc, with the zeros found so
 * far in the high positions of z. Success is reported with code 0 when a
 * record is passed.
 *
 * Accuracy: as measured for c02afc, on the same families with real
 * coefficients; real zeros are exactly real and pairs exactly conjugate.
 * The floating-point exceptions raised on purpose are those of c02afc.
 */
ZOR_API void c02agc(Integer n, const double a[], Zor_Boolean scale, Complex z[], ZorError *fail);

/**
 * The worker of c02agc, without checks or preset: as c02afz for real
 * coefficients.
 *
 * @param[in] a          n + 1 real coefficients, a[0] the leading one.
 * @param[in] n          the degree; n < 1 only sets *status to 0.
 * @param[in,out] scale  non-zero asks for scaling as in c02agc; set to 0 when the coefficients
 *                       are too large to scale.
 * @param[out] z         n zeros, as c02agc writes them.
 * @param[out] status    0, ZE_ALLOC_FAIL, ZE_POLY_NOT_CONV or ZE_POLY_OVFLOW.
 */
ZOR_API void c02agz(const double a[], Integer n, Integer *scale, Complex z[], Integer *status);

/**
 * The zeros of the real quadratic alpha w^2 + beta w + gamma = 0: a real
 * pair (*zsmall the smaller in modulus, imaginary parts 0.0) or a conjugate
 * pair (*zlarge with the non-negative imaginary part, *zsmall its
 * conjugate; a double zero reads (x, 0.0) and (x, -0.0)). alpha = 0 sets
 * *flag to 1 and gives *zlarge = (DBL_MAX, 0.0) and *zsmall = -gamma/beta,
 * (-DBL_MAX, -0.0) when beta = 0 and gamma is not, or (DBL_MAX, 0.0) when
 * all are zero. *flag is never cleared; *fm is filled by c02agx.
 *
 * @param[in] alpha     the coefficient of w^2.
 * @param[in] beta      the coefficient of w.
 * @param[in] gamma     the constant term.
 * @param[out] zsmall   the smaller zero of a real pair, or the conjugate member.
 * @param[out] zlarge   the other zero (of a conjugate pair, the one with the non-negative
 *                      imaginary part).
 * @param[in,out] flag  set to 1 when alpha = 0; never cleared.
 * @param[in] params    the parameters of the real zero finder, as c02agz fills them.
 * @param[out] fm       the floating-point model, filled on every call.
 */
ZOR_API void c02agt(double alpha, double beta, double gamma, Complex *zsmall, Complex *zlarge,
                    Integer *flag, const Zor_RealPolyParams *params, Zor_FloatModel *fm);

/**
 * c02afx with the parameters of the real zero finder, except that a zero
 * alpha gives *zlarge = (DBL_MAX, DBL_MAX) (and *zsmall = (-DBL_MAX,
 * -DBL_MAX) when beta = 0 and gamma is not).
 *
 * @param[in] alpha     the coefficient of w^2.
 * @param[in] beta      the coefficient of w.
 * @param[in] gamma     the constant term.
 * @param[out] zsmall   the zero of smaller modulus.
 * @param[out] zlarge   the zero of larger modulus.
 * @param[in,out] flag  set to 1 when alpha = 0; never cleared.
 * @param[in] params    the parameters of the real zero finder, as c02agz fills them.
 * @param[out] fm       the floating-point model, filled on every call.
 */
ZOR_API void c02agu(Complex alpha, Complex beta, Complex gamma, Complex *zsmall, Complex *zlarge,
                    Integer *flag, const Zor_RealPolyParams *params, Zor_FloatModel *fm);

/**
 * Horner evaluation at the real x of W[0..m]: *p, *dp = p'(x),
 * *d2p = p''(x)/2, *err (rounding-error bound of *p) and b[0..m]
 * (b[0..m-1] the coefficients of p(w)/(w - x), b[m] = p(x)). *flag = 1 when
 * |p(x)| is not below DBL_MAX (NaN included); *dp, *d2p, *err are then not
 * written. When the bound itself overflows, *p = *dp = *d2p = DBL_MAX and
 * *err = 2^-1022 with *flag = 0. m = 0 gives *p = W[0], zero derivatives and
 * bound (b and *flag are not written); m < 0 writes nothing.
 *
 * @param[in] x       the real point of evaluation.
 * @param[in] m       the degree; m < 0 writes nothing.
 * @param[in] W       m + 1 real coefficients, W[0] the leading one.
 * @param[out] p      p(x).
 * @param[out] dp     p'(x); not written when *flag is 1.
 * @param[out] d2p    p''(x)/2; not written when *flag is 1.
 * @param[out] err    a bound on the rounding error of *p; not written when *flag is 1.
 * @param[out] b      m + 1 partial sums (not written when m <= 0).
 * @param[out] flag   1 when |p(x)| is not below DBL_MAX (NaN included), else 0; not written
 *                    when m <= 0.
 * @param[in] params  the parameters of the real zero finder, as c02agz fills them.
 */
ZOR_API void c02agv(double x, Integer m, const double W[], double *p, double *dp, double *d2p,
                    double *err, double b[], Integer *flag, const Zor_RealPolyParams *params);

/**
 * Evaluation at z = x + iy of the real polynomial W[0..m] through division
 * by the quadratic factor w^2 - 2x w + (x^2 + y^2): *p = p(z), *dp = p'(z),
 * *d2p = p''(z)/2, *err a rounding-error bound of *p, and b[0..m-2] the
 * coefficients of the quotient by the quadratic factor (b[m-1], b[m] its
 * remainder terms). When |x| + |y| lies outside [2^-511, sqrt(DBL_MAX)) the
 * recurrence runs on x, y scaled by |x| + |y|; z = 0 is outside the
 * supported range. *flag = 1 when |p(z)| is not below DBL_MAX (NaN
 * included), and then *dp, *d2p and *err are not written. m = 0 gives
 * *p = (W[0], 0) and zero derivatives and bound (b and *flag are not
 * written); m < 0 writes nothing.
 *
 * @param[in] x       the real part of z.
 * @param[in] y       the imaginary part of z; z = 0 is outside the supported range.
 * @param[in] m       the degree; m < 0 writes nothing.
 * @param[in] W       m + 1 real coefficients, W[0] the leading one.
 * @param[out] p      p(z).
 * @param[out] dp     p'(z); not written when *flag is 1.
 * @param[out] d2p    p''(z)/2; not written when *flag is 1.
 * @param[out] err    a bound on the rounding error of *p; not written when *flag is 1.
 * @param[out] b      m + 1 doubles: the quotient by the quadratic factor in b[0..m-2], the
 *                    remainder terms in b[m-1], b[m].
 * @param[out] flag   1 when |p(z)| is not below DBL_MAX (NaN included), else 0; not written
 *                    when m <= 0.
 * @param[in] params  the parameters of the real zero finder, as c02agz fills them.
 */
ZOR_API void c02agw(double x, double y, Integer m, const double W[], Complex *p, Complex *dp,
                    Complex *d2p, double *err, double b[], Integer *flag,
                    const Zor_RealPolyParams *params);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C02_H */
