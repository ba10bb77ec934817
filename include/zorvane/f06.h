/** @file
 * Chapter f06: vector and matrix kernels.
 *
 * The operations of the published BLAS levels 1, 2 and 3, real and complex,
 * on row-major data with integer option codes, plus rotations, reflections,
 * norms, matrix copies and updates of triangular factors. None of these
 * routines takes an error record.
 *
 * Vectors are given as (n, x, inc): n elements, increment inc. A length
 * below 1 does nothing. Routines with one vector place element k at
 * x[k inc] (the origin rule); routines with two vectors place element k at
 * x[k inc] for inc > 0 and at x[(n - 1 - k) |inc|] for inc < 0 (the start
 * rule: x is then the lowest address), as the published BLAS do.
 *
 * Matrices are row-major: element (i, j), counted from 0, of a full matrix
 * is a[i tda + j] with tda >= max(1, number of columns). The level-2
 * kernels also take these forms (k off-diagonals):
 *
 * | Form | Position of a(i, j) | Elements held | Rule |
 * | --- | --- | --- | --- |
 * | general band, kl below and ku above the diagonal | a[i tda + kl + j - i] | max(0, i - kl) <= j <= min(n - 1, i + ku) | tda >= kl + ku + 1 |
 * | upper band | a[i tda + j - i] | i <= j <= min(n - 1, i + k), diagonal first in its row | tda >= k + 1 |
 * | lower band | a[i tda + k + j - i] | max(0, i - k) <= j <= i, diagonal last in its row | tda >= k + 1 |
 * | upper triangle packed row by row | ap[i (2n - i - 1)/2 + j] | j >= i | n(n + 1)/2 elements |
 * | lower triangle packed row by row | ap[i (i + 1)/2 + j] | j <= i | n(n + 1)/2 elements |
 *
 * The twins whose codes end in f (f06pef, f06phf, f06pkf, f06plf, f06pqf,
 * f06yaf, f06yjf) work on column-ordered data for other routines of the
 * library: triangles packed column by column, a band held by columns, and
 * column-major matrices with leading dimensions.
 *
 * Options are Integers compared with the constants of zorvane/types.h
 * (Zor_TransType, Zor_UploType, Zor_DiagType, Zor_SideType); op(A) is A,
 * A^T or, for complex matrices, A^H. With Zor_UnitDiag the stored diagonal
 * of a triangular matrix is not read.
 *
 * Argument errors of the level-2 and level-3 kernels are reported by the
 * argument's position through f06aaz: a message box on standard error
 * ("ZE_F06_BAD_PARAM: On entry parameter number p had an illegal value."),
 * checked in argument-list order, the first failure reported; the routine
 * then returns without reading or writing any array. The vector kernels and
 * the utilities check nothing.
 *
 * Results. Each sum is taken in a fixed order (the order of the published
 * reference loops), and the blocked forms of the matrix products give the
 * same bits as those loops on every instruction set; the library never
 * fuses a multiply and an add. Scalars alpha = 0 and beta = 0 or 1 take
 * the quick paths of the published BLAS (beta = 0 sets the output to zero
 * without reading it). Complex arithmetic is that of chapter a02.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_F06_H
#define ZORVANE_F06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @name Real vector kernels
 *
 *  Vectors are (n, x, incx). Two-vector routines place both vectors by the
 * start rule (a negative stride starts at offset (n-1)*|inc|, so x is the
 * lowest address); single-vector routines by the origin rule (element k at
 * x[k*incx], so x is the first element). A length below 1 does nothing.
 * @{ */

/**
 * Dot product: the sum over k of x_k*y_k, taken in vector order.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n doubles at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in] y     n doubles at stride incy (start rule).
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API double f06eac(Integer n, const double x[], Integer incx, const double y[], Integer incy);
/**
 * y := alpha*x + y; alpha = 0 leaves y untouched.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the multiplier; 0 returns at once.
 * @param[in] x      n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n doubles at stride incy (start rule): y on entry, alpha x + y on return.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06ecc(Integer n, double alpha, const double x[], Integer incx, double y[],
                    Integer incy);
/**
 * x := alpha*x; alpha = 0 stores +0.0, -1 negates, 1 returns at once.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the multiplier.
 * @param[in,out] x  n doubles at stride incx (origin rule), scaled in place.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06edc(Integer n, double alpha, double x[], Integer incx);
/**
 * y := x.
 *
 * @param[in] n     the number of elements; n < 1 does nothing.
 * @param[in] x     n doubles at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[out] y    n doubles at stride incy (start rule), receives x.
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06efc(Integer n, const double x[], Integer incx, double y[], Integer incy);
/**
 * Exchanges x and y.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n doubles at stride incx (start rule), exchanged with y.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n doubles at stride incy (start rule), exchanged with x.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06egc(Integer n, double x[], Integer incx, double y[], Integer incy);
/**
 * Euclidean norm by a scaled sum of squares; at most 2^1022, NaN for NaN data.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n doubles at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API double f06ejc(Integer n, const double x[], Integer incx);
/**
 * Sum of absolute values, taken in vector order.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n doubles at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API double f06ekc(Integer n, const double x[], Integer incx);
/**
 * Applies the plane rotation (c, s): x_k := c*x_k + s*y_k, y_k := c*y_k - s*x_k.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n doubles at stride incx (start rule), rotated in place.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n doubles at stride incy (start rule), rotated in place.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 * @param[in] c      the cosine of the rotation.
 * @param[in] s      the sine of the rotation; (c, s) = (1, 0) returns at once.
 */
ZOR_API void f06epc(Integer n, double x[], Integer incx, double y[], Integer incy, double c,
                    double s);
/**
 * 1-based index of the first element of largest absolute value; 0 when n < 1.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n doubles at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API Integer f06jlc(Integer n, const double x[], Integer incx);
/**
 * Generates the rotation annihilating *b against *a: *a := r, *b := the
 * reconstruction value.
 *
 * @param[in,out] a  the first element; receives r, the rotated value.
 * @param[in,out] b  the element to annihilate; receives the value from which c and s can be
 *                   rebuilt (s when |a| > |b|, 1/c otherwise, 1 when c = 0, 0 when b was 0).
 * @param[out] c     the cosine.
 * @param[out] s     the sine.
 */
ZOR_API void f06aac(double *a, double *b, double *c, double *s);
/**
 * x_k := alpha (alpha = -0.0 stores +0.0).
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the value stored.
 * @param[out] x     n doubles at stride incx (origin rule), each set to alpha.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06fbc(Integer n, double alpha, double x[], Integer incx);
/**
 * x := D*x with D = diag(d).
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] d      the diagonal: n doubles at stride incd (start rule; 0 applies d[0] to every
 *                   element).
 * @param[in] incd   the stride of d, any sign (start rule).
 * @param[in,out] x  n doubles at stride incx (start rule), multiplied element by element by d.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06fcc(Integer n, const double d[], Integer incd, double x[], Integer incx);
/**
 * y := alpha*x; alpha = 0 stores +0.0 without reading x.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the multiplier.
 * @param[in] x      n doubles at stride incx (start rule); not read when alpha = 0.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[out] y     n doubles at stride incy (start rule), receives alpha x.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06fdc(Integer n, double alpha, const double x[], Integer incx, double y[],
                    Integer incy);
/**
 * x := -x.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n doubles at stride incx (origin rule), negated in place.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06fgc(Integer n, double x[], Integer incx);
/**
 * x_k := ialpha.
 *
 * @param[in] n       the number of elements; n < 1 does nothing.
 * @param[in] ialpha  the value stored.
 * @param[out] x      n Integers at stride incx (origin rule), each set to ialpha.
 * @param[in] incx    the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06dbc(Integer n, Integer ialpha, Integer x[], Integer incx);
/**
 * y := x on Integer vectors.
 *
 * @param[in] n     the number of elements; n < 1 does nothing.
 * @param[in] x     n Integers at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[out] y    n Integers at stride incy (start rule), receives x.
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06dfc(Integer n, const Integer x[], Integer incx, Integer y[], Integer incy);
/**
 * Largest and smallest absolute value; both 0 when n < 1.
 *
 * @param[in] n      the number of elements; n < 1 gives 0.
 * @param[in] x      n doubles at stride incx (origin rule).
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 * @param[out] xmax  the largest absolute value (0 when n < 1).
 * @param[out] xmin  the smallest absolute value (0 when n < 1).
 */
ZOR_API void f06flc(Integer n, const double x[], Integer incx, double *xmax, double *xmin);
/**
 * Adds the squares of x to the scaled sum of squares (scale, sumsq), which
 * stands for scale^2*sumsq; start a new sum from (0, 1).
 *
 * @param[in] n          the number of elements; n < 1 does nothing.
 * @param[in] x          n doubles at stride incx (origin rule).
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[in,out] scale  the scale of the sum: start from 0; on return the largest absolute
 *                       value met so far.
 * @param[in,out] sumsq  the scaled sum: start from 1; on return scale^2 sumsq is the old sum
 *                       plus the squares of x.
 */
ZOR_API void f06fjc(Integer n, const double x[], Integer incx, double *scale, double *sumsq);
/**
 * scale*sqrt(sumsq), at most 2^1022; NaN when scale or sumsq is NaN.
 *
 * @param[in] scale  the scale of a scaled sum of squares (f06fjc).
 * @param[in] sumsq  the scaled sum itself.
 */
ZOR_API double f06bmc(double scale, double sumsq);
/**
 * sqrt(a^2 + b^2) without overflow.
 *
 * @param[in] a  the first value.
 * @param[in] b  the second value.
 */
ZOR_API double f06bnc(double a, double b);


/** @} */

/** @name Real plane rotations and elementary reflections
 *
 *  A rotation (c, s) maps (u, v) to (c*u + s*v, -s*u + c*v).
 * @{ */

/**
 * a/b guarded against overflow and underflow; *fail_flag is always written
 * (TRUE when the quotient cannot be formed).
 *
 * @param[in] a           the numerator.
 * @param[in] b           the denominator.
 * @param[out] fail_flag  TRUE when the quotient cannot be formed (a zero divisor, or a quotient
 *                        that would overflow), else FALSE.
 */
ZOR_API double f06blc(double a, double b, Zor_Boolean *fail_flag);
/**
 * Rotation annihilating *b against *a: *a := the rotated value, *b := s/c.
 *
 * @param[in,out] a  the first element; receives the rotated value.
 * @param[in,out] b  the element to annihilate; receives the tangent s/c.
 * @param[out] c     the cosine.
 * @param[out] s     the sine.
 */
ZOR_API void f06bac(double *a, double *b, double *c, double *s);
/**
 * Cosine and sine of the rotation whose tangent is t.
 *
 * @param[in] t   the tangent s/c.
 * @param[out] c  the cosine.
 * @param[out] s  the sine.
 */
ZOR_API void f06bcc(double t, double *c, double *s);
/**
 * Sequence of n rotations (c[k], s[k]) reducing (alpha, x) to one element;
 * pivot Zor_VariablePivot or Zor_FixedPivot, direct Zor_Forward or Zor_Backward.
 *
 * @param[in] pivot      Zor_VariablePivot (rotations between neighbouring elements) or
 *                       Zor_FixedPivot (each rotation between alpha and one x_k); any other
 *                       value does nothing.
 * @param[in] direct     Zor_Forward or Zor_Backward: the order in which the elements are
 *                       annihilated.
 * @param[in] n          the number of elements of x; n < 1 does nothing.
 * @param[in,out] alpha  the leading element; receives the element that remains.
 * @param[in,out] x      n doubles at stride incx (origin rule); the elements to annihilate,
 *                       replaced by the tangents of the rotations.
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[out] c         n cosines of the rotations.
 * @param[out] s         n sines of the rotations.
 */
ZOR_API void f06fqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n, double *alpha,
                    double x[], Integer incx, double c[], double s[]);
/**
 * Reflection P = I - u*u^T, u = (zeta; z), with P*(alpha; x) = (beta; 0);
 * zeta = 0 means no reflection. Any column (alpha; x) whose norm is a
 * finite double works, subnormal norms and norms near DBL_MAX included
 * (scaled by powers of two there).
 *
 * @param[in] n          the number of elements of x; n < 1 gives zeta = 0.
 * @param[in,out] alpha  the leading element; receives beta.
 * @param[in,out] x      n doubles at stride incx (origin rule); receives z, the rest of the
 *                       reflection vector.
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[in] tol        no reflection (zeta = 0) when the largest |x_k| is at most max(tol, eps
 *                       |alpha|).
 * @param[out] zeta      the first element of u, 0 for no reflection.
 */
ZOR_API void f06frc(Integer n, double *alpha, double x[], Integer incx, double tol,
                    double *zeta);
/**
 * (delta; y) := P*(delta; y) for a reflection made by f06frc.
 *
 * @param[in] n          the number of elements of y and z.
 * @param[in,out] delta  the leading element of the vector transformed.
 * @param[in,out] y      n doubles at stride incy (start rule), transformed in place.
 * @param[in] incy       the stride of y, any sign (start rule).
 * @param[in] zeta       zeta from f06frc; 0 does nothing.
 * @param[in] z          z from f06frc: n doubles at stride incz (start rule).
 * @param[in] incz       the stride of z, any sign (start rule).
 */
ZOR_API void f06ftc(Integer n, double *delta, double y[], Integer incy, double zeta,
                    const double z[], Integer incz);
/**
 * Reflection P = I - (1/z1)*u*u^T, u = (z1; z), with P*(alpha; x) = (beta; 0);
 * z1 = 0 means no reflection. Any finite column works: one whose norm is
 * subnormal or reaches 2^1022 is scaled by a power of two first, so z1 and
 * z are those of its direction and only beta (which may overflow) carries
 * the size.
 *
 * @param[in] n          the number of elements of x; n < 1 gives z1 = 0.
 * @param[in,out] alpha  the leading element; receives beta.
 * @param[in,out] x      n doubles at stride incx (origin rule); receives z, the rest of u.
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[in] tol        for 0 < tol <= 1, no reflection (z1 = 0) when the largest |x_k| is
 *                       below tol |alpha|; otherwise only a zero x gives none.
 * @param[out] z1        the first element of u, 0 for no reflection.
 */
ZOR_API void f06fsc(Integer n, double *alpha, double x[], Integer incx, double tol, double *z1);
/**
 * (delta; y) := P*(delta; y) for a reflection made by f06fsc.
 *
 * @param[in] n          the number of elements of y and z.
 * @param[in] z          z from f06fsc: n doubles at stride incz (start rule).
 * @param[in] incz       the stride of z, any sign (start rule).
 * @param[in] z1         z1 from f06fsc; 0 does nothing.
 * @param[in,out] delta  the leading element of the vector transformed.
 * @param[in,out] y      n doubles at stride incy (start rule), transformed in place.
 * @param[in] incy       the stride of y, any sign (start rule).
 */
ZOR_API void f06fuc(Integer n, const double z[], Integer incz, double z1, double *delta,
                    double y[], Integer incy);


/** @} */

/** @name Kernel argument errors and real matrix-vector products
 * @{ */
/**
 * Reports an invalid argument of a matrix kernel: shows the message box
 * "Error Detected by ZOR Routine <name>: ZE_F06_BAD_PARAM" naming the
 * argument's position, through a record of its own that asks to print (so
 * the box is always shown and no caller's record or handler is involved).
 * Every level-2 and level-3 kernel calls it and returns at once.
 *
 * @param[in] name      the routine's name as shown in the box.
 * @param[in] position  the position of the invalid argument, from 1.
 */
ZOR_API void f06aaz(const char *name, Integer position);
/**
 * y := alpha op(A) x + beta y, A an m by n matrix (dgemv).
 *
 * op(A) is A (Zor_NoTrans: x has n elements, y m) or A^T (Zor_Trans or
 * Zor_ConjTrans: x has m, y n). beta = 0 sets y to zero without reading it;
 * alpha = 0 skips the product.
 * Argument errors, by position: trans 1, m 2, n 3, tda < max(1, n) 6, incx = 0 8,
 * incy = 0 11.
 *
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the m by n matrix A, row-major, element (i, j) at a[i tda + j].
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in] x      n elements (Zor_NoTrans) or m (otherwise) at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  m elements (Zor_NoTrans) or n (otherwise) at stride incy (start rule); read
 *                   only when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pac(Zor_TransType trans, Integer m, Integer n, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
/**
 * y := alpha op(A) x + beta y, A an m by n band matrix with kl sub- and ku super-diagonals, row-wise band storage (dgbmv).
 *
 * Argument errors, by position: trans 1, m 2, n 3, kl < 0 4, ku < 0 5,
 * tda < kl + ku + 1 8, incx 10, incy 13.
 *
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] kl     the number of sub-diagonals, kl >= 0.
 * @param[in] ku     the number of super-diagonals, ku >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the band of A, row-wise: (i, j) at a[i tda + kl + j - i] for max(0, i - kl)
 *                   <= j <= min(n - 1, i + ku).
 * @param[in] tda    the trailing dimension of a, tda >= kl + ku + 1.
 * @param[in] x      n elements (Zor_NoTrans) or m (otherwise) at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  m elements (Zor_NoTrans) or n (otherwise) at stride incy (start rule); read
 *                   only when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku, double alpha,
                    const double a[], Integer tda, const double x[], Integer incx, double beta,
                    double y[], Integer incy);
/**
 * y := alpha A x + beta y, A symmetric of order n, held in the triangle that uplo names (dsymv).
 *
 * Argument errors, by position: uplo 1, n 2, tda < max(1, n) 5, incx 7, incy 10.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the n by n symmetric matrix A, row-major; only the triangle uplo names is
 *                   read.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n doubles at stride incy (start rule); read only when beta !=
 *                   0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pcc(Zor_UploType uplo, Integer n, double alpha, const double a[], Integer tda,
                    const double x[], Integer incx, double beta, double y[], Integer incy);
/**
 * y := alpha A x + beta y, A symmetric with k off-diagonals, row-wise band storage of the triangle that uplo names (dsbmv).
 *
 * Argument errors, by position: uplo 1, n 2, k < 0 3, tda < k + 1 6, incx 8, incy 11.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n doubles at stride incy (start rule); read only when beta !=
 *                   0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pdc(Zor_UploType uplo, Integer n, Integer k, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
/**
 * y := alpha A x + beta y, A symmetric, its triangle packed row by row (dspmv).
 *
 * Argument errors, by position: uplo 1, n 2, incx 6, incy 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] ap     the symmetric matrix's triangle that uplo names, n(n + 1)/2 elements packed
 *                   row by row (see the chapter's table).
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n doubles at stride incy (start rule); read only when beta !=
 *                   0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pec(Zor_UploType uplo, Integer n, double alpha, const double ap[], const double x[],
                    Integer incx, double beta, double y[], Integer incy);
/**
 * The column-ordered twin of f06pec: the triangle packed column by column (dspmv); used inside the library.
 *
 * Argument errors, by position: uplo 1, n 2, incx 6, incy 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] ap     the symmetric matrix's triangle that uplo names, n(n + 1)/2 elements packed
 *                   column by column: (i, j) at ap[i + j(j + 1)/2] (upper) or ap[i + j(2n - j -
 *                   1)/2] (lower), from 0.
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n doubles at stride incy (start rule); read only when beta !=
 *                   0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pef(Zor_UploType uplo, Integer n, double alpha, const double ap[], const double x[],
                    Integer incx, double beta, double y[], Integer incy);


/** @} */

/** @name Real triangular matrix-vector products and solves
 * @{ */
/**
 * x := op(A) x, A triangular of order n, full row-major storage (dtrmv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, tda < max(1, n) 6,
 * incx 8.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] a      the n by n triangular matrix A, row-major: only the triangle uplo names is
 *                   read (its diagonal not at all with Zor_UnitDiag).
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in,out] x  n doubles at stride incx (start rule): x on entry, op(A) x on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * x := op(A) x, A triangular with k off-diagonals, row-wise band storage (dtbmv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5, tda < k + 1 7,
 * incx 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in,out] x  n doubles at stride incx (start rule): x on entry, op(A) x on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * x := op(A) x, A triangular, packed row by row (dtpmv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed row by row (see the chapter's table).
 * @param[in,out] x  n doubles at stride incx (start rule): x on entry, op(A) x on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06phc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * The column-ordered twin of f06phc: the triangle packed column by column (dtpmv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed column by column: (i, j) at ap[i + j(j + 1)/2] (upper) or ap[i +
 *                   j(2n - j - 1)/2] (lower), from 0.
 * @param[in,out] x  n doubles at stride incx (start rule): x on entry, op(A) x on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06phf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * Solves op(A) x = b in place (b given in x), A triangular of order n, full storage (dtrsv).
 *
 * A is not tested for singularity: a zero diagonal element gives infinite or
 * NaN elements. Argument errors, by position: uplo 1, trans 2, diag 3, n 4,
 * tda < max(1, n) 6, incx 8.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] a      the n by n triangular matrix A, row-major: only the triangle uplo names is
 *                   read (its diagonal not at all with Zor_UnitDiag).
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in,out] x  n doubles at stride incx (start rule): b on entry, the solution x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * Solves op(A) x = b in place, A triangular with k off-diagonals, row-wise band storage (dtbsv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5, tda < k + 1 7,
 * incx 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in,out] x  n doubles at stride incx (start rule): b on entry, the solution x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pkc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * The column-ordered twin of f06pkc: the band held by columns in k + 1 rows of lda elements (dtbsv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5,
 * lda < max(1, n) 7, incx 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] a      the band held by columns in k + 1 rows of lda elements, one diagonal per
 *                   row: (i, j) at a[(k + i - j) lda + j] (upper, main diagonal in row k) or
 *                   a[(i - j) lda + j] (lower, main diagonal in row 0).
 * @param[in] lda    the length of each row of a, lda >= max(1, n).
 * @param[in,out] x  n doubles at stride incx (start rule): b on entry, the solution x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06pkf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer lda, double x[], Integer incx);
/**
 * Solves op(A) x = b in place, A triangular, packed row by row (dtpsv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed row by row (see the chapter's table).
 * @param[in,out] x  n doubles at stride incx (start rule): b on entry, the solution x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06plc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * The column-ordered twin of f06plc: the triangle packed column by column (dtpsv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed column by column: (i, j) at ap[i + j(j + 1)/2] (upper) or ap[i +
 *                   j(2n - j - 1)/2] (lower), from 0.
 * @param[in,out] x  n doubles at stride incx (start rule): b on entry, the solution x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06plf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);


/** @} */

/** @name Real rank-one and rank-two updates
 * @{ */
/**
 * A := alpha x y^T + A, A an m by n matrix (dger).
 *
 * Argument errors, by position: m 1, n 2, incx 5, incy 7, tda < max(1, n) 9.
 *
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 returns at once.
 * @param[in] x      m doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y      n doubles at stride incy (start rule).
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the m by n matrix A, row-major, element (i, j) at a[i tda + j]; updated in
 *                   place.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06pmc(Integer m, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
/**
 * A := alpha x x^T + A on the triangle of the symmetric A that uplo names (dsyr).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, tda < max(1, n) 7.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 returns at once.
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the n by n symmetric matrix A, row-major; only the triangle uplo names is
 *                   read and updated.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06ppc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double a[], Integer tda);
/**
 * A := alpha x x^T + A, A symmetric with its triangle packed row by row (dspr).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5.
 *
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n       the order of A, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 returns at once.
 * @param[in] x       the vector x: n doubles at stride incx (start rule).
 * @param[in] incx    the stride of x, nonzero; negative strides follow the start rule.
 * @param[in,out] ap  the triangle uplo names, packed row by row (n(n + 1)/2 elements), updated
 *                    in place.
 */
ZOR_API void f06pqc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
/**
 * The column-ordered twin of f06pqc: the triangle packed column by column (dspr); used inside the library.
 *
 * Argument errors, by position: uplo 1, n 2, incx 5.
 *
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n       the order of A, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 returns at once.
 * @param[in] x       the vector x: n doubles at stride incx (start rule).
 * @param[in] incx    the stride of x, nonzero; negative strides follow the start rule.
 * @param[in,out] ap  the triangle uplo names, packed column by column (n(n + 1)/2 elements),
 *                    updated in place.
 */
ZOR_API void f06pqf(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
/**
 * A := alpha (x y^T + y x^T) + A on the triangle of the symmetric A that uplo names (dsyr2).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, incy 7, tda < max(1, n) 9.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 returns at once.
 * @param[in] x      the vector x: n doubles at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y      the vector y: n doubles at stride incy (start rule).
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the n by n symmetric matrix A, row-major; only the triangle uplo names is
 *                   read and updated.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06prc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
/**
 * A := alpha (x y^T + y x^T) + A, A symmetric with its triangle packed row by row (dspr2).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, incy 7.
 *
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n       the order of A, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 returns at once.
 * @param[in] x       the vector x: n doubles at stride incx (start rule).
 * @param[in] incx    the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y       the vector y: n doubles at stride incy (start rule).
 * @param[in] incy    the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] ap  the triangle uplo names, packed row by row (n(n + 1)/2 elements), updated
 *                    in place.
 */
ZOR_API void f06psc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double ap[]);


/** @} */

/** @name Real matrix-matrix kernels
 *
 *  Row-major matrices with trailing dimensions (tda, tdb, tdc); invalid
 * arguments are reported by position through f06aaz and leave every array
 * unchanged.
 * @{ */

/**
 * C := alpha*op(A)*op(B) + beta*C, C m by n, k the inner dimension.
 *
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] transb  Zor_NoTrans (op(B) = B), Zor_Trans or Zor_ConjTrans (both B^T).
 * @param[in] m       the number of rows of C, m >= 0.
 * @param[in] n       the number of columns of C, n >= 0.
 * @param[in] k       the inner dimension, k >= 0.
 * @param[in] alpha   the scalar alpha; 0 skips the product.
 * @param[in] a       A: m by k (transa = Zor_NoTrans) or k by m, row-major.
 * @param[in] tda     the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, m).
 * @param[in] b       B: k by n (transb = Zor_NoTrans) or n by k, row-major.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n) (Zor_NoTrans) or max(1, k).
 * @param[in] beta    the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c   the m by n matrix C, row-major; read only when beta != 0, overwritten with
 *                    the result.
 * @param[in] tdc     the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06yac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n, Integer k,
                    double alpha, const double a[], Integer tda, const double b[], Integer tdb,
                    double beta, double c[], Integer tdc);
/**
 * C := alpha*A*B + beta*C (left side) or alpha*B*A + beta*C (right side),
 * A symmetric, held in the triangle that uplo names.
 *
 * @param[in] side   Zor_LeftSide (alpha A B + beta C) or Zor_RightSide (alpha B A + beta C).
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] m      the number of rows of B and C, m >= 0.
 * @param[in] n      the number of columns of B and C, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the symmetric A, of order m (left) or n (right), row-major; only the
 *                   triangle uplo names is read.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in] b      the m by n matrix B, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the m by n matrix C, row-major; read only when beta != 0, overwritten with
 *                   the result.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06ycc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, double alpha,
                    const double a[], Integer tda, const double b[], Integer tdb, double beta,
                    double c[], Integer tdc);
/**
 * B := alpha*op(A)*B (left side) or alpha*B*op(A) (right side), A triangular.
 *
 * @param[in] side    Zor_LeftSide (op(A) on the left of B) or Zor_RightSide.
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag    Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not
 *                    read.
 * @param[in] m       the number of rows of B, m >= 0.
 * @param[in] n       the number of columns of B, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 sets B to zero without reading A.
 * @param[in] a       the triangular A, of order m (left) or n (right), row-major; only the
 *                    triangle uplo names is read (its diagonal not with Zor_UnitDiag).
 * @param[in] tda     the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in,out] b   the m by n matrix B, row-major; overwritten with the product.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n).
 */
ZOR_API void f06yfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, double alpha, const double a[], Integer tda, double b[],
                    Integer tdb);
/**
 * Solves op(A)*X = alpha*B (left side) or X*op(A) = alpha*B (right side), A
 * triangular and not tested for singularity; X overwrites B.
 *
 * @param[in] side    Zor_LeftSide (op(A) on the left of B) or Zor_RightSide.
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans or Zor_ConjTrans (both A^T).
 * @param[in] diag    Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not
 *                    read.
 * @param[in] m       the number of rows of B, m >= 0.
 * @param[in] n       the number of columns of B, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 sets B to zero without reading A.
 * @param[in] a       the triangular A, of order m (left) or n (right), row-major; only the
 *                    triangle uplo names is read (its diagonal not with Zor_UnitDiag).
 * @param[in] tda     the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in,out] b   the m by n right-hand side B, row-major; overwritten with the solution X.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n).
 */
ZOR_API void f06yjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, double alpha, const double a[], Integer tda, double b[],
                    Integer tdb);
/**
 * C := alpha*A*A^T + beta*C (Zor_NoTrans, A n by k) or alpha*A^T*A + beta*C,
 * on the triangle of C that uplo names.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_Trans or Zor_ConjTrans (k by n).
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the n by n symmetric C, row-major; only the triangle uplo names is read
 *                   (when beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06ypc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const double a[], Integer tda, double beta, double c[], Integer tdc);
/**
 * C := alpha*(A*B^T + B*A^T) + beta*C (Zor_NoTrans, A and B n by k) or
 * alpha*(A^T*B + B^T*A) + beta*C, on the triangle of C that uplo names.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_Trans or Zor_ConjTrans (k by n).
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] b      the matrix B, of the same shape as A, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the n by n symmetric C, row-major; only the triangle uplo names is read
 *                   (when beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06yrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const double a[], Integer tda, const double b[], Integer tdb, double beta,
                    double c[], Integer tdc);
/**
 * Column-ordered twins with leading dimensions; the options are texts read
 * by their first character in either case ("N", "T", "C"; "L", "R"; "U",
 * "L"; "U", "N").
 *
 * @param[in] transa  a text whose first character, either case, is N (op(A) = A), T or C (A^T).
 * @param[in] transb  the same for op(B).
 * @param[in] m       the number of rows of C, m >= 0.
 * @param[in] n       the number of columns of C, n >= 0.
 * @param[in] k       the inner dimension, k >= 0.
 * @param[in] alpha   the scalar alpha; 0 skips the product.
 * @param[in] a       A: m by k (N) or k by m, column-major, element (i, j) at a[i + j lda].
 * @param[in] lda     the leading dimension of a, lda >= max(1, m) (N) or max(1, k).
 * @param[in] b       B: k by n (N) or n by k, column-major.
 * @param[in] ldb     the leading dimension of b, ldb >= max(1, k) (N) or max(1, n).
 * @param[in] beta    the scalar beta; 0 sets C to zero without reading it.
 * @param[in,out] c   the m by n matrix C, column-major; read only when beta != 0, overwritten
 *                    with the result.
 * @param[in] ldc     the leading dimension of c, ldc >= max(1, m).
 */
ZOR_API void f06yaf(const char *transa, const char *transb, Integer m, Integer n, Integer k,
                    double alpha, const double a[], Integer lda, const double b[], Integer ldb,
                    double beta, double c[], Integer ldc);
/**
 * The column-ordered twin of f06yjc: solves op(A) X = alpha B or X op(A) = alpha B on
 * column-major arrays with leading dimensions (dtrsm); used inside the library.
 *
 * @param[in] side    a text whose first character, either case, is L (op(A) X = alpha B) or R
 *                    (X op(A) = alpha B).
 * @param[in] uplo    U or L (first character, either case): the triangle of A read.
 * @param[in] transa  N, T or C (first character, either case): op(A) = A, A^T, A^T.
 * @param[in] diag    U (unit diagonal, not read) or N (first character, either case).
 * @param[in] m       the number of rows of B, m >= 0.
 * @param[in] n       the number of columns of B, n >= 0.
 * @param[in] alpha   the scalar alpha; 0 sets B to zero without reading A.
 * @param[in] a       the triangular A of order m (L) or n (R), column-major, element (i, j) at
 *                    a[i + j lda].
 * @param[in] lda     the leading dimension of a, lda >= max(1, m) (L) or max(1, n) (R).
 * @param[in,out] b   the m by n matrix B, column-major; overwritten with the solution X.
 * @param[in] ldb     the leading dimension of b, ldb >= max(1, m).
 */
ZOR_API void f06yjf(const char *side, const char *uplo, const char *transa, const char *diag,
                    Integer m, Integer n, double alpha, const double a[], Integer lda, double b[],
                    Integer ldb);


/** @} */

/** @name Real matrix utilities and rotation sequences
 *
 *  Rows, columns and rotations are numbered from 1: element (i, j) is
 * a[(i-1)*tda + (j-1)] and rotation k is (c[k-1], s[k-1]). These routines
 * test no argument: a size, range or option outside its values makes the
 * call do nothing (the norm returns 0.0).
 * @{ */

/**
 * Sets the part of the m by n matrix chosen by matrix (general, upper or
 * lower trapezoid) to con, then its diagonal to diagval.
 *
 * @param[in] matrix   Zor_GeneralMatrix, Zor_UpperMatrix or Zor_LowerMatrix (the upper or lower
 *                     trapezoid); any other value does nothing.
 * @param[in] m        the number of rows; m < 1 does nothing.
 * @param[in] n        the number of columns; n < 1 does nothing.
 * @param[in] con      the value for the elements of the chosen part off the diagonal.
 * @param[in] diagval  the value for the diagonal elements.
 * @param[in,out] a    the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                     (j-1)]; the chosen part is set, the rest is left alone.
 * @param[in] tda      the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qhc(Zor_MatrixType matrix, Integer m, Integer n, double con, double diagval,
                    double a[], Integer tda);
/**
 * Copies the part of the m by n matrix a chosen by matrix into b; the rest
 * of b keeps its values.
 *
 * @param[in] matrix  Zor_GeneralMatrix, Zor_UpperMatrix or Zor_LowerMatrix (the upper or lower
 *                    trapezoid); any other value does nothing.
 * @param[in] m       the number of rows; m < 1 does nothing.
 * @param[in] n       the number of columns; n < 1 does nothing.
 * @param[in] a       the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; only the chosen part is read.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 * @param[in,out] b   m by n, row-major with trailing dimension tdb; receives the chosen part of
 *                    a, the rest unchanged.
 * @param[in] tdb     the trailing dimension of b, at least n (not checked).
 */
ZOR_API void f06qfc(Zor_MatrixType matrix, Integer m, Integer n, const double a[], Integer tda,
                    double b[], Integer tdb);
/**
 * One-norm, Frobenius norm or largest absolute element of the general,
 * trapezoidal or symmetric (n by n, one triangle held) matrix.
 *
 * @param[in] norm    Zor_OneNorm, Zor_FrobeniusNorm or Zor_MaxAbsNorm; any other value gives 0.
 * @param[in] matrix  Zor_GeneralMatrix, Zor_UpperMatrix, Zor_LowerMatrix (trapezoids), or
 *                    Zor_SymUpperMatrix or Zor_SymLowerMatrix (the n by n symmetric matrix held
 *                    in that triangle); any other value gives 0.
 * @param[in] m       the number of rows (for the symmetric forms only m < 1 matters); m < 1
 *                    gives 0.
 * @param[in] n       the number of columns; n < 1 gives 0.
 * @param[in] a       the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; only the chosen part is read.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 */
ZOR_API double f06qgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                      const double a[], Integer tda);
/**
 * Interchanges row (left) or column (right) j with trunc(perm[j-1]) for
 * j = 1..n: b := P*b, P'*b, b*P or b*P' with P = I(1)I(2)...I(n); k is the
 * number of columns (left) or rows (right) of b.
 *
 * @param[in] side   Zor_LeftSide (interchange rows of B) or Zor_RightSide (columns); any other
 *                   value does nothing.
 * @param[in] trans  Zor_NoTrans (P b or b P) or Zor_Trans (P' b or b P'): the order in which
 *                   the interchanges are made; any other value does nothing.
 * @param[in] n      the number of interchanges; n < 1 does nothing.
 * @param[in] perm   n doubles: interchange j with trunc(perm[j-1]), j = 1 .. n.
 * @param[in] k      the number of columns (left) or rows (right) of b; k < 1 does nothing.
 * @param[in,out] b  the matrix B, row-major with trailing dimension tdb, holding every row
 *                   (left) or column (right) that perm names; interchanged in place.
 * @param[in] tdb    the trailing dimension of b.
 */
ZOR_API void f06qkc(Zor_SideType side, Zor_TransType trans, Integer n, const double perm[],
                    Integer k, double b[], Integer tdb);
/**
 * A := P*A (left) or A := A*P' (right) for the rotations k1..k2-1 in the
 * planes chosen by pivot, applied in the order of direct.
 *
 * @param[in] side    Zor_LeftSide (A := P A, rotations in planes of rows) or Zor_RightSide (A
 *                    := A P', of columns).
 * @param[in] pivot   Zor_VariablePivot (rotation k in the plane (k, k+1)), Zor_TopPivot (plane
 *                    (k1, k+1)) or Zor_BottomPivot (plane (k, k2)); any other value does
 *                    nothing.
 * @param[in] direct  Zor_Forward (k = k1 first) or Zor_Backward; any other value does nothing.
 * @param[in] m       the number of rows; m < 1 does nothing.
 * @param[in] n       the number of columns; n < 1 does nothing.
 * @param[in] k1      the first rotation, k1 >= 1.
 * @param[in] k2      one past the last rotation, k1 < k2 <= m (left) or n (right); otherwise
 *                    nothing is done.
 * @param[in] c       the cosines: rotation k at c[k-1].
 * @param[in] s       the sines: rotation k at s[k-1].
 * @param[in,out] a   the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; transformed in place.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qxc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct, Integer m,
                    Integer n, Integer k1, Integer k2, const double c[], const double s[],
                    double a[], Integer tda);


/** @} */

/** @name Updates of real triangular factors
 *
 *  The n by n upper triangular factor is held in the upper triangle of a;
 * its strictly lower triangle is never referenced. Rotation k acts in the
 * plane (k, k+1); an upper Hessenberg matrix keeps its sub-diagonal element
 * (k+1, k) in s[k-1]. Nothing is done unless 1 <= k1 < k2 <= n and side is
 * Zor_LeftSide or Zor_RightSide.
 * @{ */

/**
 * Triangle U to Hessenberg H = P*U (left) or H = U*P' (right); the
 * sub-diagonal of H replaces the sines in s.
 *
 * @param[in] side   Zor_LeftSide (H = P U) or Zor_RightSide (H = U P').
 * @param[in] n      the order of the triangle.
 * @param[in] k1     the first plane, 1 <= k1.
 * @param[in] k2     the last plane plus one, k1 < k2 <= n.
 * @param[in] c      the cosines of P: rotation k (plane (k, k+1)) at c[k-1], k = k1 .. k2-1.
 * @param[in,out] s  the sines of P on entry; on return the sub-diagonal of H, (k+1, k) at
 *                   s[k-1].
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; overwritten with the upper part of H.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qvc(Zor_SideType side, Integer n, Integer k1, Integer k2, const double c[],
                    double s[], double a[], Integer tda);
/**
 * Hessenberg H (sub-diagonal in s) to triangle R = P*H (left) or R = H*P'
 * (right); the rotations of P go to c and s.
 *
 * @param[in] side   Zor_LeftSide (R = P H) or Zor_RightSide (R = H P').
 * @param[in] n      the order of the triangle.
 * @param[in] k1     the first plane, 1 <= k1.
 * @param[in] k2     the last plane plus one, k1 < k2 <= n.
 * @param[out] c     the cosines of P: rotation k at c[k-1], k = k1 .. k2-1.
 * @param[in,out] s  the sub-diagonal of H on entry, (k+1, k) at s[k-1]; the sines of P on
 *                   return.
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; the upper part of H on entry, R on return.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qrc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], double s[],
                    double a[], Integer tda);
/**
 * U := P*U*Q' (left) or U := Q*U*P' (right) for the rotations P in c, s;
 * the rotations Q that keep U triangular replace them.
 *
 * @param[in] side   Zor_LeftSide (U := P U Q') or Zor_RightSide (U := Q U P').
 * @param[in] n      the order of the triangle.
 * @param[in] k1     the first plane, 1 <= k1.
 * @param[in] k2     the last plane plus one, k1 < k2 <= n.
 * @param[in,out] c  the cosines of P on entry, of Q on return: rotation k at c[k-1].
 * @param[in,out] s  the sines of P on entry, of Q on return.
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; transformed in place.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qtc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], double s[],
                    double a[], Integer tda);
/**
 * Cyclic shift of rows (left: row k2 to k1) or columns (right: column k1
 * to k2) k1..k2 of U; the sub-diagonal of the Hessenberg result goes to s.
 *
 * @param[in] side   Zor_LeftSide (rows) or Zor_RightSide (columns).
 * @param[in] n      the order of the triangle.
 * @param[in] k1     the first plane, 1 <= k1.
 * @param[in] k2     the last plane plus one, k1 < k2 <= n.
 * @param[out] s     the sub-diagonal of the Hessenberg result: (k+1, k) at s[k-1], k = k1 ..
 *                   k2-1.
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; overwritten with the upper part of the
 *                   shifted matrix.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06qnc(Zor_SideType side, Integer n, Integer k1, Integer k2, double s[], double a[],
                    Integer tda);
/**
 * Reduces the triangle R with the appended row alpha*x' to a new triangle
 * by n rotations of row j with the appended row, returned in c and s; x
 * (origin rule) receives the tangents. Nothing is done for n < 1 or
 * alpha = 0.
 *
 * @param[in] n      the order of R; n < 1 does nothing.
 * @param[in] alpha  the scale of the appended row; 0 does nothing.
 * @param[in,out] x  n doubles at stride incx (origin rule): the appended row x on entry, the
 *                   tangents of the rotations on return.
 * @param[in] incx   the stride of x: element k at x[k incx].
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; R on entry, the new triangle on return.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 * @param[out] c     n cosines: rotation j at c[j-1].
 * @param[out] s     n sines.
 */
ZOR_API void f06qqc(Integer n, double alpha, double x[], Integer incx, double a[], Integer tda,
                    double c[], double s[]);


/** @} */

/** @name Complex vector kernels
 *
 *  Vectors are (n, x, incx) of Complex elements, strides counted in elements,
 * placed by the start rule (two-vector routines) or the origin rule
 * (single-vector routines) as for the real kernels. A length below 1 does
 * nothing.
 * @{ */

/**
 * Conjugated dot product: the sum over k of conj(x_k)*y_k.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n Complex elements at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in] y     n Complex elements at stride incy (start rule).
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API Complex f06gbc(Integer n, const Complex x[], Integer incx, const Complex y[],
                       Integer incy);
/**
 * y := alpha*x + y; alpha = (0, 0) leaves y untouched.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the multiplier; (0, 0) returns at once.
 * @param[in] x      n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n Complex elements at stride incy (start rule): y on entry, alpha x + y on
 *                   return.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06gcc(Integer n, Complex alpha, const Complex x[], Integer incx, Complex y[],
                    Integer incy);
/**
 * x := alpha*x; alpha = (0, 0) stores (+0.0, +0.0) without reading x.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the multiplier; (0, 0) stores zeros without reading x.
 * @param[in,out] x  n Complex elements at stride incx (origin rule), scaled in place.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06gdc(Integer n, Complex alpha, Complex x[], Integer incx);
/**
 * x := alpha*x for a real alpha; 0 stores (+0.0, +0.0), -1 negates, 1 returns.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the real multiplier.
 * @param[in,out] x  n Complex elements at stride incx (origin rule), scaled in place.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06jdc(Integer n, double alpha, Complex x[], Integer incx);
/**
 * y := x.
 *
 * @param[in] n     the number of elements; n < 1 does nothing.
 * @param[in] x     n Complex elements at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[out] y    n Complex elements at stride incy (start rule), receives x.
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06gfc(Integer n, const Complex x[], Integer incx, Complex y[], Integer incy);
/**
 * Exchanges x and y.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n Complex elements at stride incx (start rule), exchanged with y.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n Complex elements at stride incy (start rule), exchanged with x.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06ggc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy);
/**
 * Euclidean norm by a scaled sum of squares; at most 2^1022.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n Complex elements at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API double f06jjc(Integer n, const Complex x[], Integer incx);
/**
 * Sum over k of |re x_k| + |im x_k|.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n Complex elements at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API double f06jkc(Integer n, const Complex x[], Integer incx);
/**
 * 1-based index of the first element of largest |re| + |im|; 0 when n < 1.
 *
 * @param[in] n     the number of elements; n < 1 gives 0.
 * @param[in] x     n Complex elements at stride incx (origin rule).
 * @param[in] incx  the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API Integer f06jmc(Integer n, const Complex x[], Integer incx);
/**
 * x_k := alpha (a zero alpha of either sign stores (+0.0, +0.0)).
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in] alpha  the value stored.
 * @param[out] x     n Complex elements at stride incx (origin rule), each set to alpha.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06hbc(Integer n, Complex alpha, Complex x[], Integer incx);
/**
 * x := -x.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n Complex elements at stride incx (origin rule), negated in place.
 * @param[in] incx   the stride of x: element k is x[k incx] (origin rule).
 */
ZOR_API void f06hgc(Integer n, Complex x[], Integer incx);
/**
 * y_k := (x_k, +0.0) for a real vector x.
 *
 * @param[in] n     the number of elements; n < 1 does nothing.
 * @param[in] x     n doubles at stride incx (start rule).
 * @param[in] incx  the stride of x, any sign (start rule; 0 repeats one element).
 * @param[out] y    n Complex elements at stride incy (start rule), receives x with zero
 *                  imaginary parts.
 * @param[in] incy  the stride of y, any sign (start rule; 0 repeats one element).
 */
ZOR_API void f06kfc(Integer n, const double x[], Integer incx, Complex y[], Integer incy);
/**
 * Adds the squares of the real and imaginary parts of x, in that order, to
 * the scaled sum of squares (scale, sumsq).
 *
 * @param[in] n          the number of elements; n < 1 does nothing.
 * @param[in] x          n Complex elements at stride incx (origin rule).
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[in,out] scale  the scale of the sum: start from 0; on return the largest absolute part
 *                       met so far.
 * @param[in,out] sumsq  the scaled sum: start from 1; on return scale^2 sumsq is the old sum
 *                       plus the squares of the parts of x.
 */
ZOR_API void f06kjc(Integer n, const Complex x[], Integer incx, double *scale, double *sumsq);


/** @} */

/** @name Complex plane rotations and elementary reflections
 *
 *  A rotation has a real cosine c and a complex sine s with c^2 + |s|^2 = 1
 * and maps (u, v) to (c*u + conj(s)*v, -s*u + c*v); the generators leave
 * the tangent s/c in the annihilated element.
 * @{ */

/**
 * a/b guarded against overflow; *fail_flag is always written (TRUE when the
 * quotient cannot be formed).
 *
 * @param[in] a           the numerator.
 * @param[in] b           the denominator.
 * @param[out] fail_flag  TRUE when the quotient cannot be formed (a zero divisor, or a quotient
 *                        that would overflow), else FALSE.
 */
ZOR_API Complex f06clc(Complex a, Complex b, Zor_Boolean *fail_flag);
/**
 * Cosine and sine of the rotation whose tangent is t.
 *
 * @param[in] t   the tangent s/c.
 * @param[out] c  the real cosine.
 * @param[out] s  the complex sine.
 */
ZOR_API void f06ccc(Complex t, double *c, Complex *s);
/**
 * Rotation annihilating *b against *a: *a := the rotated value, *b := s/c.
 *
 * @param[in,out] a  the first element; receives the rotated value.
 * @param[in,out] b  the element to annihilate; receives the tangent s/c (left as it is when it
 *                   is zero).
 * @param[out] c     the real cosine.
 * @param[out] s     the complex sine.
 */
ZOR_API void f06cac(Complex *a, Complex *b, double *c, Complex *s);
/**
 * Sequence of n rotations (c[k], s[k]) reducing (alpha, x) to one element;
 * pivot Zor_VariablePivot or Zor_FixedPivot, direct Zor_Forward or Zor_Backward.
 *
 * @param[in] pivot      Zor_VariablePivot (rotations between neighbouring elements) or
 *                       Zor_FixedPivot (each rotation between alpha and one x_k); any other
 *                       value does nothing.
 * @param[in] direct     Zor_Forward or Zor_Backward: the order in which the elements are
 *                       annihilated; any other value does nothing.
 * @param[in] n          the number of elements of x; n < 1 does nothing.
 * @param[in,out] alpha  the leading element; receives the element that remains.
 * @param[in,out] x      n Complex elements at stride incx (origin rule); the elements to
 *                       annihilate, replaced by the tangents of the rotations.
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[out] c         n real cosines of the rotations.
 * @param[out] s         n complex sines of the rotations.
 */
ZOR_API void f06hqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n, Complex *alpha,
                    Complex x[], Integer incx, double c[], Complex s[]);
/**
 * (x_k, y_k) := (c*x_k + s*y_k, -conj(s)*x_k + conj(c)*y_k) for complex c and s.
 *
 * @param[in] n      the number of elements; n < 1 does nothing.
 * @param[in,out] x  n Complex elements at stride incx (start rule), transformed in place.
 * @param[in] incx   the stride of x, any sign (start rule; 0 repeats one element).
 * @param[in,out] y  n Complex elements at stride incy (start rule), transformed in place.
 * @param[in] incy   the stride of y, any sign (start rule; 0 repeats one element).
 * @param[in] c      the complex cosine.
 * @param[in] s      the complex sine; (c, s) = ((1, 0), (0, 0)) returns at once.
 */
ZOR_API void f06hpc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy, Complex c,
                    Complex s);
/**
 * Reflection with P*(alpha; x) = (beta; 0), beta real, described by theta:
 * (0, 0) no reflection; re theta <= 0 P = diag(theta, 1, ..., 1);
 * re theta > 0 P = I - (1 + i*im theta)*u*u^H with u = (re theta; x).
 * Any column whose norm is a finite double works, subnormal norms and norms
 * near DBL_MAX included (scaled by powers of two there).
 *
 * @param[in] n          the number of elements of x; n < 1 counts as a zero x.
 * @param[in,out] alpha  the leading element; receives beta, real.
 * @param[in,out] x      n Complex elements at stride incx (origin rule); receives the rest of
 *                       u.
 * @param[in] incx       the stride of x: element k is x[k incx] (origin rule).
 * @param[in] tol        x is taken as zero when its largest part in absolute value is at most
 *                       max(tol, eps max(|re alpha|, |im alpha|)).
 * @param[out] theta     the description of the reflection (above).
 */
ZOR_API void f06hrc(Integer n, Complex *alpha, Complex x[], Integer incx, double tol,
                    Complex *theta);


/** @} */

/** @name Complex matrix-vector products
 * @{ */
/**
 * y := alpha*op(A)*x + beta*y with Complex scalars; Zor_ConjTrans gives A^H.
 * The Hermitian products read only the real part of a diagonal element.
 *
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the m by n matrix A, row-major, element (i, j) at a[i tda + j].
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in] x      n elements (Zor_NoTrans) or m (otherwise) at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  m elements (Zor_NoTrans) or n (otherwise) at stride incy (start rule); read
 *                   only when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sac(Zor_TransType trans, Integer m, Integer n, Complex alpha, const Complex a[],
                    Integer tda, const Complex x[], Integer incx, Complex beta, Complex y[],
                    Integer incy);
/**
 * y := alpha op(A) x + beta y, A an m by n complex band matrix, row-wise band storage (zgbmv);
 * checks as f06pbc.
 *
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] kl     the number of sub-diagonals, kl >= 0.
 * @param[in] ku     the number of super-diagonals, ku >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the band of A, row-wise: (i, j) at a[i tda + kl + j - i] for max(0, i - kl)
 *                   <= j <= min(n - 1, i + ku).
 * @param[in] tda    the trailing dimension of a, tda >= kl + ku + 1.
 * @param[in] x      n elements (Zor_NoTrans) or m (otherwise) at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  m elements (Zor_NoTrans) or n (otherwise) at stride incy (start rule); read
 *                   only when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku,
                    Complex alpha, const Complex a[], Integer tda, const Complex x[], Integer incx,
                    Complex beta, Complex y[], Integer incy);
/**
 * y := alpha A x + beta y, A Hermitian, held in the triangle that uplo names (zhemv); checks
 * as f06pcc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the n by n Hermitian matrix A, row-major; only the triangle uplo names is
 *                   read.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in] x      the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n Complex elements at stride incy (start rule); read only
 *                   when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06scc(Zor_UploType uplo, Integer n, Complex alpha, const Complex a[], Integer tda,
                    const Complex x[], Integer incx, Complex beta, Complex y[], Integer incy);
/**
 * y := alpha A x + beta y, A Hermitian band, row-wise band storage of the triangle that uplo
 * names (zhbmv); checks as f06pdc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in] x      the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n Complex elements at stride incy (start rule); read only
 *                   when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sdc(Zor_UploType uplo, Integer n, Integer k, Complex alpha, const Complex a[],
                    Integer tda, const Complex x[], Integer incx, Complex beta, Complex y[],
                    Integer incy);
/**
 * y := alpha A x + beta y, A Hermitian, its triangle packed row by row (zhpmv); checks as
 * f06pec.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] ap     the Hermitian matrix's triangle that uplo names, n(n + 1)/2 elements packed
 *                   row by row (see the chapter's table).
 * @param[in] x      the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] y  the vector y: n Complex elements at stride incy (start rule); read only
 *                   when beta != 0, overwritten with the result.
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sec(Zor_UploType uplo, Integer n, Complex alpha, const Complex ap[],
                    const Complex x[], Integer incx, Complex beta, Complex y[], Integer incy);


/** @} */

/** @name Complex triangular matrix-vector products and solves
 * @{ */
/**
 * x := op(A)*x (f06sfc, f06sgc, f06shc) or the solution of op(A)*x = b, b
 * given in x (f06sjc, f06skc, f06slc); A full, band with k off-diagonals, or
 * packed row by row. Singularity is not tested.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] a      the n by n triangular matrix A, row-major: only the triangle uplo names is
 *                   read (its diagonal not at all with Zor_UnitDiag).
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in,out] x  n Complex elements at stride incx (start rule): x on entry, op(A) x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/**
 * x := op(A) x, A complex triangular band, row-wise band storage (ztbmv); checks as f06pgc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in,out] x  n Complex elements at stride incx (start rule): x on entry, op(A) x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/**
 * x := op(A) x, A complex triangular, packed row by row (ztpmv); checks as f06phc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed row by row (see the chapter's table).
 * @param[in,out] x  n Complex elements at stride incx (start rule): x on entry, op(A) x on
 *                   return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06shc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex ap[], Complex x[], Integer incx);
/**
 * Solves op(A) x = b in place, A complex triangular, full storage (ztrsv); checks as f06pjc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] a      the n by n triangular matrix A, row-major: only the triangle uplo names is
 *                   read (its diagonal not at all with Zor_UnitDiag).
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 * @param[in,out] x  n Complex elements at stride incx (start rule): b on entry, the solution x
 *                   on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06sjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/**
 * Solves op(A) x = b in place, A complex triangular band (ztbsv); checks as f06pkc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] k      the number of off-diagonals of the band, k >= 0.
 * @param[in] a      the triangle of A that uplo names in row-wise band storage: upper, (i, j)
 *                   at a[i tda + j - i]; lower, at a[i tda + k + j - i].
 * @param[in] tda    the trailing dimension of a, tda >= k + 1.
 * @param[in,out] x  n Complex elements at stride incx (start rule): b on entry, the solution x
 *                   on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06skc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/**
 * Solves op(A) x = b in place, A complex triangular, packed row by row (ztpsv); checks as
 * f06plc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] trans  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag   Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not read.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] ap     the triangular matrix's triangle that uplo names, n(n + 1)/2 elements
 *                   packed row by row (see the chapter's table).
 * @param[in,out] x  n Complex elements at stride incx (start rule): b on entry, the solution x
 *                   on return.
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 */
ZOR_API void f06slc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex ap[], Complex x[], Integer incx);


/** @} */

/** @name Complex rank-one and rank-two updates
 * @{ */
/**
 * A := alpha*x*y^T + A (f06smc), alpha*x*y^H + A (f06snc); Hermitian
 * A := alpha*x*x^H + A with a real alpha (f06spc, f06sqc) and
 * A := alpha*x*y^H + conj(alpha)*y*x^H + A (f06src, f06ssc) on the triangle
 * uplo names, full or packed row by row; these make the diagonal real.
 *
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] alpha  the scalar alpha; (0, 0) returns at once.
 * @param[in] x      m Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y      n Complex elements at stride incy (start rule).
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the m by n matrix A, row-major, element (i, j) at a[i tda + j]; updated in
 *                   place.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06smc(Integer m, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/**
 * A := alpha x y^H + A, A an m by n complex matrix (zgerc); checks as f06pmc.
 *
 * @param[in] m      the number of rows of A, m >= 0.
 * @param[in] n      the number of columns of A, n >= 0.
 * @param[in] alpha  the scalar alpha; (0, 0) returns at once.
 * @param[in] x      m Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y      n Complex elements at stride incy (start rule).
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the m by n matrix A, row-major, element (i, j) at a[i tda + j]; updated in
 *                   place.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06snc(Integer m, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/**
 * A := alpha x x^H + A on the triangle of the Hermitian A that uplo names, alpha real (zher);
 * checks as f06ppc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the real scalar alpha; 0 returns at once.
 * @param[in] x      the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the n by n Hermitian A, row-major; only the triangle uplo names is read and
 *                   updated, its diagonal made real.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06spc(Zor_UploType uplo, Integer n, double alpha, const Complex x[], Integer incx,
                    Complex a[], Integer tda);
/**
 * A := alpha x x^H + A, A Hermitian with its triangle packed row by row, alpha real (zhpr);
 * checks as f06pqc.
 *
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n       the order of A, n >= 0.
 * @param[in] alpha   the real scalar alpha; 0 returns at once.
 * @param[in] x       the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx    the stride of x, nonzero; negative strides follow the start rule.
 * @param[in,out] ap  the triangle uplo names, packed row by row (n(n + 1)/2 elements), updated
 *                    in place, its diagonal made real.
 */
ZOR_API void f06sqc(Zor_UploType uplo, Integer n, double alpha, const Complex x[], Integer incx,
                    Complex ap[]);
/**
 * A := alpha x y^H + conj(alpha) y x^H + A on the triangle of the Hermitian A that uplo names
 * (zher2); checks as f06prc.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n      the order of A, n >= 0.
 * @param[in] alpha  the scalar alpha; (0, 0) returns at once.
 * @param[in] x      the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx   the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y      the vector y: n Complex elements at stride incy (start rule).
 * @param[in] incy   the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] a  the n by n Hermitian A, row-major; only the triangle uplo names is read and
 *                   updated, its diagonal made real.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, n).
 */
ZOR_API void f06src(Zor_UploType uplo, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/**
 * A := alpha x y^H + conj(alpha) y x^H + A, A Hermitian packed row by row (zhpr2); checks as
 * f06psc.
 *
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] n       the order of A, n >= 0.
 * @param[in] alpha   the scalar alpha; (0, 0) returns at once.
 * @param[in] x       the vector x: n Complex elements at stride incx (start rule).
 * @param[in] incx    the stride of x, nonzero; negative strides follow the start rule.
 * @param[in] y       the vector y: n Complex elements at stride incy (start rule).
 * @param[in] incy    the stride of y, nonzero; negative strides follow the start rule.
 * @param[in,out] ap  the triangle uplo names, packed row by row (n(n + 1)/2 elements), updated
 *                    in place, its diagonal made real.
 */
ZOR_API void f06ssc(Zor_UploType uplo, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex ap[]);


/** @} */

/** @name Complex matrix utilities and rotation sequences
 *
 *  Element (i, j) is a[(i-1)*tda + (j-1)]; rotation k is (c[k-1], s[k-1]) with
 * a real c and a complex s, acting in its plane (p, q) from the left as
 * (v_p, v_q) := (c*v_p + conj(s)*v_q, c*v_q - s*v_p) and from the right
 * (A*P^H) on columns as (c*col_p + s*col_q, c*col_q - conj(s)*col_p). These
 * routines test no argument: a size, range or option outside its values
 * makes the call do nothing (the norm returns 0.0).
 * @{ */

/**
 * Copies the part of the m by n matrix a chosen by matrix (general, upper or
 * lower trapezoid) into b; the rest of b keeps its values.
 *
 * @param[in] matrix  Zor_GeneralMatrix, Zor_UpperMatrix or Zor_LowerMatrix (the upper or lower
 *                    trapezoid); any other value does nothing.
 * @param[in] m       the number of rows; m < 1 does nothing.
 * @param[in] n       the number of columns; n < 1 does nothing.
 * @param[in] a       the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; only the chosen part is read.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 * @param[in,out] b   m by n, row-major with trailing dimension tdb; receives the chosen part of
 *                    a, the rest unchanged.
 * @param[in] tdb     the trailing dimension of b, at least n (not checked).
 */
ZOR_API void f06tfc(Zor_MatrixType matrix, Integer m, Integer n, const Complex a[],
                    Integer tda, Complex b[], Integer tdb);
/**
 * Sets the part of the m by n matrix chosen by matrix to con, then its
 * diagonal to diagval.
 *
 * @param[in] matrix   Zor_GeneralMatrix, Zor_UpperMatrix or Zor_LowerMatrix (the upper or lower
 *                     trapezoid); any other value does nothing.
 * @param[in] m        the number of rows; m < 1 does nothing.
 * @param[in] n        the number of columns; n < 1 does nothing.
 * @param[in] con      the value for the elements of the chosen part off the diagonal.
 * @param[in] diagval  the value for the diagonal elements.
 * @param[in,out] a    the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                     (j-1)]; the chosen part is set, the rest is left alone.
 * @param[in] tda      the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06thc(Zor_MatrixType matrix, Integer m, Integer n, Complex con, Complex diagval,
                    Complex a[], Integer tda);
/**
 * One-norm, Frobenius norm or largest modulus of the general, trapezoidal or
 * Hermitian (n by n, one triangle held) matrix.
 *
 * @param[in] norm    Zor_OneNorm, Zor_FrobeniusNorm or Zor_MaxAbsNorm; any other value gives 0.
 * @param[in] matrix  Zor_GeneralMatrix, Zor_UpperMatrix, Zor_LowerMatrix (trapezoids), or
 *                    Zor_SymUpperMatrix or Zor_SymLowerMatrix (the n by n Hermitian matrix held
 *                    in that triangle); any other value gives 0.
 * @param[in] m       the number of rows (for the Hermitian forms only m < 1 matters); m < 1
 *                    gives 0.
 * @param[in] n       the number of columns; n < 1 gives 0.
 * @param[in] a       the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; only the chosen part is read.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 */
ZOR_API double f06vgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                      const Complex a[], Integer tda);
/**
 * A := P*A (left) or A := A*P^H (right) for the complex rotations k1..k2-1
 * in the planes chosen by pivot, applied in the order of direct.
 *
 * @param[in] side    Zor_LeftSide (A := P A, rotations in planes of rows) or Zor_RightSide (A
 *                    := A P^H, of columns).
 * @param[in] pivot   Zor_VariablePivot (rotation k in the plane (k, k+1)), Zor_TopPivot (plane
 *                    (k1, k+1)) or Zor_BottomPivot (plane (k, k2)); any other value does
 *                    nothing.
 * @param[in] direct  Zor_Forward (k = k1 first) or Zor_Backward; any other value does nothing.
 * @param[in] m       the number of rows; m < 1 does nothing.
 * @param[in] n       the number of columns; n < 1 does nothing.
 * @param[in] k1      the first rotation, k1 >= 1.
 * @param[in] k2      one past the last rotation, k1 < k2 <= m (left) or n (right); otherwise
 *                    nothing is done.
 * @param[in] c       the real cosines: rotation k at c[k-1].
 * @param[in] s       the sines (complex for f06txc, real for f06vxc): rotation k at s[k-1].
 * @param[in,out] a   the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; transformed in place.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06txc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct, Integer m,
                    Integer n, Integer k1, Integer k2, const double c[], const Complex s[],
                    Complex a[], Integer tda);
/**
 * As f06qxc for a complex matrix: the real rotations act on the real and the
 * imaginary parts alike.
 *
 * @param[in] side    Zor_LeftSide (A := P A, rotations in planes of rows) or Zor_RightSide (A
 *                    := A P^H, of columns).
 * @param[in] pivot   Zor_VariablePivot (rotation k in the plane (k, k+1)), Zor_TopPivot (plane
 *                    (k1, k+1)) or Zor_BottomPivot (plane (k, k2)); any other value does
 *                    nothing.
 * @param[in] direct  Zor_Forward (k = k1 first) or Zor_Backward; any other value does nothing.
 * @param[in] m       the number of rows; m < 1 does nothing.
 * @param[in] n       the number of columns; n < 1 does nothing.
 * @param[in] k1      the first rotation, k1 >= 1.
 * @param[in] k2      one past the last rotation, k1 < k2 <= m (left) or n (right); otherwise
 *                    nothing is done.
 * @param[in] c       the real cosines: rotation k at c[k-1].
 * @param[in] s       the sines (complex for f06txc, real for f06vxc): rotation k at s[k-1].
 * @param[in,out] a   the m by n matrix, row-major, element (i, j) (from 1) at a[(i-1) tda +
 *                    (j-1)]; transformed in place.
 * @param[in] tda     the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06vxc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct, Integer m,
                    Integer n, Integer k1, Integer k2, const double c[], const double s[],
                    Complex a[], Integer tda);
/**
 * U := P*U*Q^H (left) or U := Q*U*P^H (right) for the n by n upper triangle
 * U and the rotations P in c, s (planes (k, k+1)); the rotations Q that keep
 * U triangular replace them.
 *
 * @param[in] side   Zor_LeftSide (U := P U Q^H) or Zor_RightSide (U := Q U P^H).
 * @param[in] n      the order of the triangle.
 * @param[in] k1     the first plane, 1 <= k1.
 * @param[in] k2     the last plane plus one, k1 < k2 <= n.
 * @param[in,out] c  the real cosines of P on entry, of Q on return: rotation k (plane (k, k+1))
 *                   at c[k-1].
 * @param[in,out] s  the complex sines of P on entry, of Q on return.
 * @param[in,out] a  the n by n upper triangle in the upper triangle of a, row-major, (i, j)
 *                   from 1 at a[(i-1) tda + (j-1)]; transformed in place.
 * @param[in] tda    the trailing dimension of a, at least n (not checked).
 */
ZOR_API void f06ttc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], Complex s[],
                    Complex a[], Integer tda);


/** @} */

/** @name Complex matrix-matrix kernels
 * @{ */
/** Matrices of Complex elements stored by rows with trailing dimensions;
 * op(X) is X, X^T or X^H for Zor_NoTrans, Zor_Trans, Zor_ConjTrans.
 * Invalid arguments are reported by position through f06aaz. */
/**
 * C := alpha*op(A)*op(B) + beta*C, C m by n.
 *
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] transb  Zor_NoTrans, Zor_Trans or Zor_ConjTrans: op(B) = B, B^T or B^H.
 * @param[in] m       the number of rows of C, m >= 0.
 * @param[in] n       the number of columns of C, n >= 0.
 * @param[in] k       the inner dimension, k >= 0.
 * @param[in] alpha   the scalar alpha; 0 skips the product.
 * @param[in] a       A: m by k (transa = Zor_NoTrans) or k by m, row-major.
 * @param[in] tda     the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, m).
 * @param[in] b       B: k by n (transb = Zor_NoTrans) or n by k, row-major.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n) (Zor_NoTrans) or max(1, k).
 * @param[in] beta    the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c   the m by n matrix C, row-major; read only when beta != 0, overwritten with
 *                    the result.
 * @param[in] tdc     the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n, Integer k,
                    Complex alpha, const Complex a[], Integer tda, const Complex b[], Integer tdb,
                    Complex beta, Complex c[], Integer tdc);
/**
 * C := alpha*A*B + beta*C (left) or alpha*B*A + beta*C (right), A Hermitian
 * in the triangle uplo names, the imaginary parts of its diagonal unread.
 *
 * @param[in] side   Zor_LeftSide (alpha A B + beta C) or Zor_RightSide (alpha B A + beta C).
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] m      the number of rows of B and C, m >= 0.
 * @param[in] n      the number of columns of B and C, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the Hermitian A, of order m (left) or n (right), row-major; only the
 *                   triangle uplo names is read.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in] b      the m by n matrix B, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the m by n matrix C, row-major; read only when beta != 0, overwritten with
 *                   the result.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zcc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);
/**
 * B := alpha*op(A)*B (left) or alpha*B*op(A) (right), A triangular.
 *
 * @param[in] side    Zor_LeftSide (op(A) on the left of B) or Zor_RightSide.
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag    Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not
 *                    read.
 * @param[in] m       the number of rows of B, m >= 0.
 * @param[in] n       the number of columns of B, n >= 0.
 * @param[in] alpha   the scalar alpha; (0, 0) sets B to zero without reading A.
 * @param[in] a       the triangular A, of order m (left) or n (right), row-major; only the
 *                    triangle uplo names is read (its diagonal not with Zor_UnitDiag).
 * @param[in] tda     the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in,out] b   the m by n matrix B, row-major; overwritten with the product.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n).
 */
ZOR_API void f06zfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, Complex alpha, const Complex a[], Integer tda,
                    Complex b[], Integer tdb);
/**
 * Solves op(A)*X = alpha*B (left) or X*op(A) = alpha*B (right), A
 * triangular, X overwriting B; a zero diagonal element is not tested.
 *
 * @param[in] side    Zor_LeftSide (op(A) on the left of B) or Zor_RightSide.
 * @param[in] uplo    Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] transa  Zor_NoTrans (op(A) = A), Zor_Trans (A^T) or Zor_ConjTrans (A^H).
 * @param[in] diag    Zor_NonUnitDiag, or Zor_UnitDiag: a unit diagonal, the stored one not
 *                    read.
 * @param[in] m       the number of rows of B, m >= 0.
 * @param[in] n       the number of columns of B, n >= 0.
 * @param[in] alpha   the scalar alpha; (0, 0) sets B to zero without reading A.
 * @param[in] a       the triangular A, of order m (left) or n (right), row-major; only the
 *                    triangle uplo names is read (its diagonal not with Zor_UnitDiag).
 * @param[in] tda     the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in,out] b   the m by n right-hand side B, row-major; overwritten with the solution X.
 * @param[in] tdb     the trailing dimension of b, tdb >= max(1, n).
 */
ZOR_API void f06zjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, Complex alpha, const Complex a[], Integer tda,
                    Complex b[], Integer tdb);


/** @} */

/** @name Complex rank-k and rank-2k updates and the symmetric product
 * @{ */
/** The updates read and write only the triangle of C that uplo names; A
 * (and B) are n by k for Zor_NoTrans, else k by n. */
/**
 * C := alpha*A*A^H + beta*C or alpha*A^H*A + beta*C (trans 0 or 2), alpha
 * and beta real; beta scales the diagonal as (beta*Re C(i,i), 0).
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_ConjTrans (k by n); any other value
 *                   is an argument error.
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the real scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the real scalar beta; 0 sets the triangle of C to zero without reading it.
 * @param[in,out] c  the n by n matrix C, row-major; only the triangle uplo names is read (when
 *                   beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zpc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const Complex a[], Integer tda, double beta, Complex c[], Integer tdc);
/**
 * C := alpha*A*B^H + conj(alpha)*B*A^H + beta*C, or the same with A^H*B and
 * B^H*A (trans 0 or 2), beta real.
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_ConjTrans (k by n); any other value
 *                   is an argument error.
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] b      the matrix B, of the same shape as A, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the real scalar beta; 0 sets the triangle of C to zero without reading it.
 * @param[in,out] c  the n by n matrix C, row-major; only the triangle uplo names is read (when
 *                   beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, double beta,
                    Complex c[], Integer tdc);
/**
 * C := alpha*A*B + beta*C (left) or alpha*B*A + beta*C (right), A complex
 * symmetric in the triangle uplo names.
 *
 * @param[in] side   Zor_LeftSide (alpha A B + beta C) or Zor_RightSide (alpha B A + beta C).
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of A that is held and referenced.
 * @param[in] m      the number of rows of B and C, m >= 0.
 * @param[in] n      the number of columns of B and C, n >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the complex symmetric A, of order m (left) or n (right), row-major; only
 *                   the triangle uplo names is read.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, m) (left) or max(1, n) (right).
 * @param[in] b      the m by n matrix B, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the m by n matrix C, row-major; read only when beta != 0, overwritten with
 *                   the result.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06ztc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);
/**
 * C := alpha*A*A^T + beta*C or alpha*A^T*A + beta*C (trans 0 or 1).
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_Trans (k by n); any other value is
 *                   an argument error.
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the n by n matrix C, row-major; only the triangle uplo names is read (when
 *                   beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zuc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, Complex beta, Complex c[], Integer tdc);
/**
 * C := alpha*A*B^T + alpha*B*A^T + beta*C, or the same with A^T*B and B^T*A
 * (trans 0 or 1).
 *
 * @param[in] uplo   Zor_Upper or Zor_Lower: the triangle of C read and written.
 * @param[in] trans  Zor_NoTrans (A and B are n by k) or Zor_Trans (k by n); any other value is
 *                   an argument error.
 * @param[in] n      the order of C, n >= 0.
 * @param[in] k      the other dimension of A (and B), k >= 0.
 * @param[in] alpha  the scalar alpha; 0 skips the product.
 * @param[in] a      the matrix A, n by k (Zor_NoTrans) or k by n, row-major.
 * @param[in] tda    the trailing dimension of a, tda >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] b      the matrix B, of the same shape as A, row-major.
 * @param[in] tdb    the trailing dimension of b, tdb >= max(1, k) (Zor_NoTrans) or max(1, n).
 * @param[in] beta   the scalar beta; 0 sets the output to zero without reading it.
 * @param[in,out] c  the n by n matrix C, row-major; only the triangle uplo names is read (when
 *                   beta != 0) and overwritten.
 * @param[in] tdc    the trailing dimension of c, tdc >= max(1, n).
 */
ZOR_API void f06zwc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);


/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F06_H */
