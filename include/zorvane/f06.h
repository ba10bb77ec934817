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

/** Dot product: the sum over k of x_k*y_k, taken in vector order. */
ZOR_API double f06eac(Integer n, const double x[], Integer incx, const double y[], Integer incy);
/** y := alpha*x + y; alpha = 0 leaves y untouched. */
ZOR_API void f06ecc(Integer n, double alpha, const double x[], Integer incx, double y[],
                    Integer incy);
/** x := alpha*x; alpha = 0 stores +0.0, -1 negates, 1 returns at once. */
ZOR_API void f06edc(Integer n, double alpha, double x[], Integer incx);
/** y := x. */
ZOR_API void f06efc(Integer n, const double x[], Integer incx, double y[], Integer incy);
/** Exchanges x and y. */
ZOR_API void f06egc(Integer n, double x[], Integer incx, double y[], Integer incy);
/** Euclidean norm by a scaled sum of squares; at most 2^1022, NaN for NaN data. */
ZOR_API double f06ejc(Integer n, const double x[], Integer incx);
/** Sum of absolute values, taken in vector order. */
ZOR_API double f06ekc(Integer n, const double x[], Integer incx);
/** Applies the plane rotation (c, s): x_k := c*x_k + s*y_k, y_k := c*y_k - s*x_k. */
ZOR_API void f06epc(Integer n, double x[], Integer incx, double y[], Integer incy, double c,
                    double s);
/** 1-based index of the first element of largest absolute value; 0 when n < 1. */
ZOR_API Integer f06jlc(Integer n, const double x[], Integer incx);
/** Generates the rotation annihilating *b against *a: *a := r, *b := the
 * reconstruction value. */
ZOR_API void f06aac(double *a, double *b, double *c, double *s);
/** x_k := alpha (alpha = -0.0 stores +0.0). */
ZOR_API void f06fbc(Integer n, double alpha, double x[], Integer incx);
/** x := D*x with D = diag(d). */
ZOR_API void f06fcc(Integer n, const double d[], Integer incd, double x[], Integer incx);
/** y := alpha*x; alpha = 0 stores +0.0 without reading x. */
ZOR_API void f06fdc(Integer n, double alpha, const double x[], Integer incx, double y[],
                    Integer incy);
/** x := -x. */
ZOR_API void f06fgc(Integer n, double x[], Integer incx);
/** x_k := ialpha. */
ZOR_API void f06dbc(Integer n, Integer ialpha, Integer x[], Integer incx);
/** y := x on Integer vectors. */
ZOR_API void f06dfc(Integer n, const Integer x[], Integer incx, Integer y[], Integer incy);
/** Largest and smallest absolute value; both 0 when n < 1. */
ZOR_API void f06flc(Integer n, const double x[], Integer incx, double *xmax, double *xmin);
/** Adds the squares of x to the scaled sum of squares (scale, sumsq), which
 * stands for scale^2*sumsq; start a new sum from (0, 1). */
ZOR_API void f06fjc(Integer n, const double x[], Integer incx, double *scale, double *sumsq);
/** scale*sqrt(sumsq), at most 2^1022; NaN when scale or sumsq is NaN. */
ZOR_API double f06bmc(double scale, double sumsq);
/** sqrt(a^2 + b^2) without overflow. */
ZOR_API double f06bnc(double a, double b);


/** @} */

/** @name Real plane rotations and elementary reflections
 *
 *  A rotation (c, s) maps (u, v) to (c*u + s*v, -s*u + c*v).
 * @{ */

/** a/b guarded against overflow and underflow; *fail_flag is always written
 * (TRUE when the quotient cannot be formed). */
ZOR_API double f06blc(double a, double b, Zor_Boolean *fail_flag);
/** Rotation annihilating *b against *a: *a := the rotated value, *b := s/c. */
ZOR_API void f06bac(double *a, double *b, double *c, double *s);
/** Cosine and sine of the rotation whose tangent is t. */
ZOR_API void f06bcc(double t, double *c, double *s);
/** Sequence of n rotations (c[k], s[k]) reducing (alpha, x) to one element;
 * pivot Zor_VariablePivot or Zor_FixedPivot, direct Zor_Forward or Zor_Backward. */
ZOR_API void f06fqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n, double *alpha,
                    double x[], Integer incx, double c[], double s[]);
/** Reflection P = I - u*u^T, u = (zeta; z), with P*(alpha; x) = (beta; 0);
 * zeta = 0 means no reflection. Any column (alpha; x) whose norm is a
 * finite double works, subnormal norms and norms near DBL_MAX included
 * (scaled by powers of two there). */
ZOR_API void f06frc(Integer n, double *alpha, double x[], Integer incx, double tol,
                    double *zeta);
/** (delta; y) := P*(delta; y) for a reflection made by f06frc. */
ZOR_API void f06ftc(Integer n, double *delta, double y[], Integer incy, double zeta,
                    const double z[], Integer incz);
/** Reflection P = I - (1/z1)*u*u^T, u = (z1; z), with P*(alpha; x) = (beta; 0);
 * z1 = 0 means no reflection. Any finite column works: one whose norm is
 * subnormal or reaches 2^1022 is scaled by a power of two first, so z1 and
 * z are those of its direction and only beta (which may overflow) carries
 * the size. */
ZOR_API void f06fsc(Integer n, double *alpha, double x[], Integer incx, double tol, double *z1);
/** (delta; y) := P*(delta; y) for a reflection made by f06fsc. */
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
 */
ZOR_API void f06pac(Zor_TransType trans, Integer m, Integer n, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
/**
 * y := alpha op(A) x + beta y, A an m by n band matrix with kl sub- and ku super-diagonals, row-wise band storage (dgbmv).
 *
 * Argument errors, by position: trans 1, m 2, n 3, kl < 0 4, ku < 0 5,
 * tda < kl + ku + 1 8, incx 10, incy 13.
 */
ZOR_API void f06pbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku, double alpha,
                    const double a[], Integer tda, const double x[], Integer incx, double beta,
                    double y[], Integer incy);
/**
 * y := alpha A x + beta y, A symmetric of order n, held in the triangle that uplo names (dsymv).
 *
 * Argument errors, by position: uplo 1, n 2, tda < max(1, n) 5, incx 7, incy 10.
 */
ZOR_API void f06pcc(Zor_UploType uplo, Integer n, double alpha, const double a[], Integer tda,
                    const double x[], Integer incx, double beta, double y[], Integer incy);
/**
 * y := alpha A x + beta y, A symmetric with k off-diagonals, row-wise band storage of the triangle that uplo names (dsbmv).
 *
 * Argument errors, by position: uplo 1, n 2, k < 0 3, tda < k + 1 6, incx 8, incy 11.
 */
ZOR_API void f06pdc(Zor_UploType uplo, Integer n, Integer k, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
/**
 * y := alpha A x + beta y, A symmetric, its triangle packed row by row (dspmv).
 *
 * Argument errors, by position: uplo 1, n 2, incx 6, incy 9.
 */
ZOR_API void f06pec(Zor_UploType uplo, Integer n, double alpha, const double ap[], const double x[],
                    Integer incx, double beta, double y[], Integer incy);
/**
 * The column-ordered twin of f06pec: the triangle packed column by column (dspmv); used inside the library.
 *
 * Argument errors, by position: uplo 1, n 2, incx 6, incy 9.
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
 */
ZOR_API void f06pfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * x := op(A) x, A triangular with k off-diagonals, row-wise band storage (dtbmv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5, tda < k + 1 7,
 * incx 9.
 */
ZOR_API void f06pgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * x := op(A) x, A triangular, packed row by row (dtpmv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 */
ZOR_API void f06phc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * The column-ordered twin of f06phc: the triangle packed column by column (dtpmv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 */
ZOR_API void f06phf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * Solves op(A) x = b in place (b given in x), A triangular of order n, full storage (dtrsv).
 *
 * A is not tested for singularity: a zero diagonal element gives infinite or
 * NaN elements. Argument errors, by position: uplo 1, trans 2, diag 3, n 4,
 * tda < max(1, n) 6, incx 8.
 */
ZOR_API void f06pjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * Solves op(A) x = b in place, A triangular with k off-diagonals, row-wise band storage (dtbsv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5, tda < k + 1 7,
 * incx 9.
 */
ZOR_API void f06pkc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
/**
 * The column-ordered twin of f06pkc: the band held by columns in k + 1 rows of lda elements (dtbsv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, k < 0 5,
 * lda < max(1, n) 7, incx 9.
 */
ZOR_API void f06pkf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer lda, double x[], Integer incx);
/**
 * Solves op(A) x = b in place, A triangular, packed row by row (dtpsv).
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
 */
ZOR_API void f06plc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
/**
 * The column-ordered twin of f06plc: the triangle packed column by column (dtpsv); used inside the library.
 *
 * Argument errors, by position: uplo 1, trans 2, diag 3, n 4, incx 7.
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
 */
ZOR_API void f06pmc(Integer m, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
/**
 * A := alpha x x^T + A on the triangle of the symmetric A that uplo names (dsyr).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, tda < max(1, n) 7.
 */
ZOR_API void f06ppc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double a[], Integer tda);
/**
 * A := alpha x x^T + A, A symmetric with its triangle packed row by row (dspr).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5.
 */
ZOR_API void f06pqc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
/**
 * The column-ordered twin of f06pqc: the triangle packed column by column (dspr); used inside the library.
 *
 * Argument errors, by position: uplo 1, n 2, incx 5.
 */
ZOR_API void f06pqf(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
/**
 * A := alpha (x y^T + y x^T) + A on the triangle of the symmetric A that uplo names (dsyr2).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, incy 7, tda < max(1, n) 9.
 */
ZOR_API void f06prc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
/**
 * A := alpha (x y^T + y x^T) + A, A symmetric with its triangle packed row by row (dspr2).
 *
 * Argument errors, by position: uplo 1, n 2, incx 5, incy 7.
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

/** C := alpha*op(A)*op(B) + beta*C, C m by n, k the inner dimension. */
ZOR_API void f06yac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n, Integer k,
                    double alpha, const double a[], Integer tda, const double b[], Integer tdb,
                    double beta, double c[], Integer tdc);
/** C := alpha*A*B + beta*C (left side) or alpha*B*A + beta*C (right side),
 * A symmetric, held in the triangle that uplo names. */
ZOR_API void f06ycc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, double alpha,
                    const double a[], Integer tda, const double b[], Integer tdb, double beta,
                    double c[], Integer tdc);
/** B := alpha*op(A)*B (left side) or alpha*B*op(A) (right side), A triangular. */
ZOR_API void f06yfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, double alpha, const double a[], Integer tda, double b[],
                    Integer tdb);
/** Solves op(A)*X = alpha*B (left side) or X*op(A) = alpha*B (right side), A
 * triangular and not tested for singularity; X overwrites B. */
ZOR_API void f06yjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, double alpha, const double a[], Integer tda, double b[],
                    Integer tdb);
/** C := alpha*A*A^T + beta*C (Zor_NoTrans, A n by k) or alpha*A^T*A + beta*C,
 * on the triangle of C that uplo names. */
ZOR_API void f06ypc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const double a[], Integer tda, double beta, double c[], Integer tdc);
/** C := alpha*(A*B^T + B*A^T) + beta*C (Zor_NoTrans, A and B n by k) or
 * alpha*(A^T*B + B^T*A) + beta*C, on the triangle of C that uplo names. */
ZOR_API void f06yrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const double a[], Integer tda, const double b[], Integer tdb, double beta,
                    double c[], Integer tdc);
/** Column-ordered twins with leading dimensions; the options are texts read
 * by their first character in either case ("N", "T", "C"; "L", "R"; "U",
 * "L"; "U", "N"). */
ZOR_API void f06yaf(const char *transa, const char *transb, Integer m, Integer n, Integer k,
                    double alpha, const double a[], Integer lda, const double b[], Integer ldb,
                    double beta, double c[], Integer ldc);
/** The column-ordered twin of f06yjc: solves op(A) X = alpha B or X op(A) = alpha B on column-major arrays with leading dimensions (dtrsm); used inside the library. */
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

/** Sets the part of the m by n matrix chosen by matrix (general, upper or
 * lower trapezoid) to con, then its diagonal to diagval. */
ZOR_API void f06qhc(Zor_MatrixType matrix, Integer m, Integer n, double con, double diagval,
                    double a[], Integer tda);
/** Copies the part of the m by n matrix a chosen by matrix into b; the rest
 * of b keeps its values. */
ZOR_API void f06qfc(Zor_MatrixType matrix, Integer m, Integer n, const double a[], Integer tda,
                    double b[], Integer tdb);
/** One-norm, Frobenius norm or largest absolute element of the general,
 * trapezoidal or symmetric (n by n, one triangle held) matrix. */
ZOR_API double f06qgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                      const double a[], Integer tda);
/** Interchanges row (left) or column (right) j with trunc(perm[j-1]) for
 * j = 1..n: b := P*b, P'*b, b*P or b*P' with P = I(1)I(2)...I(n); k is the
 * number of columns (left) or rows (right) of b. */
ZOR_API void f06qkc(Zor_SideType side, Zor_TransType trans, Integer n, const double perm[],
                    Integer k, double b[], Integer tdb);
/** A := P*A (left) or A := A*P' (right) for the rotations k1..k2-1 in the
 * planes chosen by pivot, applied in the order of direct. */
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

/** Triangle U to Hessenberg H = P*U (left) or H = U*P' (right); the
 * sub-diagonal of H replaces the sines in s. */
ZOR_API void f06qvc(Zor_SideType side, Integer n, Integer k1, Integer k2, const double c[],
                    double s[], double a[], Integer tda);
/** Hessenberg H (sub-diagonal in s) to triangle R = P*H (left) or R = H*P'
 * (right); the rotations of P go to c and s. */
ZOR_API void f06qrc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], double s[],
                    double a[], Integer tda);
/** U := P*U*Q' (left) or U := Q*U*P' (right) for the rotations P in c, s;
 * the rotations Q that keep U triangular replace them. */
ZOR_API void f06qtc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], double s[],
                    double a[], Integer tda);
/** Cyclic shift of rows (left: row k2 to k1) or columns (right: column k1
 * to k2) k1..k2 of U; the sub-diagonal of the Hessenberg result goes to s. */
ZOR_API void f06qnc(Zor_SideType side, Integer n, Integer k1, Integer k2, double s[], double a[],
                    Integer tda);
/** Reduces the triangle R with the appended row alpha*x' to a new triangle
 * by n rotations of row j with the appended row, returned in c and s; x
 * (origin rule) receives the tangents. Nothing is done for n < 1 or
 * alpha = 0. */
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

/** Conjugated dot product: the sum over k of conj(x_k)*y_k. */
ZOR_API Complex f06gbc(Integer n, const Complex x[], Integer incx, const Complex y[],
                       Integer incy);
/** y := alpha*x + y; alpha = (0, 0) leaves y untouched. */
ZOR_API void f06gcc(Integer n, Complex alpha, const Complex x[], Integer incx, Complex y[],
                    Integer incy);
/** x := alpha*x; alpha = (0, 0) stores (+0.0, +0.0) without reading x. */
ZOR_API void f06gdc(Integer n, Complex alpha, Complex x[], Integer incx);
/** x := alpha*x for a real alpha; 0 stores (+0.0, +0.0), -1 negates, 1 returns. */
ZOR_API void f06jdc(Integer n, double alpha, Complex x[], Integer incx);
/** y := x. */
ZOR_API void f06gfc(Integer n, const Complex x[], Integer incx, Complex y[], Integer incy);
/** Exchanges x and y. */
ZOR_API void f06ggc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy);
/** Euclidean norm by a scaled sum of squares; at most 2^1022. */
ZOR_API double f06jjc(Integer n, const Complex x[], Integer incx);
/** Sum over k of |re x_k| + |im x_k|. */
ZOR_API double f06jkc(Integer n, const Complex x[], Integer incx);
/** 1-based index of the first element of largest |re| + |im|; 0 when n < 1. */
ZOR_API Integer f06jmc(Integer n, const Complex x[], Integer incx);
/** x_k := alpha (a zero alpha of either sign stores (+0.0, +0.0)). */
ZOR_API void f06hbc(Integer n, Complex alpha, Complex x[], Integer incx);
/** x := -x. */
ZOR_API void f06hgc(Integer n, Complex x[], Integer incx);
/** y_k := (x_k, +0.0) for a real vector x. */
ZOR_API void f06kfc(Integer n, const double x[], Integer incx, Complex y[], Integer incy);
/** Adds the squares of the real and imaginary parts of x, in that order, to
 * the scaled sum of squares (scale, sumsq). */
ZOR_API void f06kjc(Integer n, const Complex x[], Integer incx, double *scale, double *sumsq);


/** @} */

/** @name Complex plane rotations and elementary reflections
 *
 *  A rotation has a real cosine c and a complex sine s with c^2 + |s|^2 = 1
 * and maps (u, v) to (c*u + conj(s)*v, -s*u + c*v); the generators leave
 * the tangent s/c in the annihilated element.
 * @{ */

/** a/b guarded against overflow; *fail_flag is always written (TRUE when the
 * quotient cannot be formed). */
ZOR_API Complex f06clc(Complex a, Complex b, Zor_Boolean *fail_flag);
/** Cosine and sine of the rotation whose tangent is t. */
ZOR_API void f06ccc(Complex t, double *c, Complex *s);
/** Rotation annihilating *b against *a: *a := the rotated value, *b := s/c. */
ZOR_API void f06cac(Complex *a, Complex *b, double *c, Complex *s);
/** Sequence of n rotations (c[k], s[k]) reducing (alpha, x) to one element;
 * pivot Zor_VariablePivot or Zor_FixedPivot, direct Zor_Forward or Zor_Backward. */
ZOR_API void f06hqc(Zor_PivotType pivot, Zor_DirectType direct, Integer n, Complex *alpha,
                    Complex x[], Integer incx, double c[], Complex s[]);
/** (x_k, y_k) := (c*x_k + s*y_k, -conj(s)*x_k + conj(c)*y_k) for complex c and s. */
ZOR_API void f06hpc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy, Complex c,
                    Complex s);
/** Reflection with P*(alpha; x) = (beta; 0), beta real, described by theta:
 * (0, 0) no reflection; re theta <= 0 P = diag(theta, 1, ..., 1);
 * re theta > 0 P = I - (1 + i*im theta)*u*u^H with u = (re theta; x).
 * Any column whose norm is a finite double works, subnormal norms and norms
 * near DBL_MAX included (scaled by powers of two there). */
ZOR_API void f06hrc(Integer n, Complex *alpha, Complex x[], Integer incx, double tol,
                    Complex *theta);


/** @} */

/** @name Complex matrix-vector products
 * @{ */
/** y := alpha*op(A)*x + beta*y with Complex scalars; Zor_ConjTrans gives A^H.
 * The Hermitian products read only the real part of a diagonal element. */
ZOR_API void f06sac(Zor_TransType trans, Integer m, Integer n, Complex alpha, const Complex a[],
                    Integer tda, const Complex x[], Integer incx, Complex beta, Complex y[],
                    Integer incy);
/** y := alpha op(A) x + beta y, A an m by n complex band matrix, row-wise band storage (zgbmv); checks as f06pbc. */
ZOR_API void f06sbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku,
                    Complex alpha, const Complex a[], Integer tda, const Complex x[], Integer incx,
                    Complex beta, Complex y[], Integer incy);
/** y := alpha A x + beta y, A Hermitian, held in the triangle that uplo names (zhemv); checks as f06pcc. */
ZOR_API void f06scc(Zor_UploType uplo, Integer n, Complex alpha, const Complex a[], Integer tda,
                    const Complex x[], Integer incx, Complex beta, Complex y[], Integer incy);
/** y := alpha A x + beta y, A Hermitian band, row-wise band storage of the triangle that uplo names (zhbmv); checks as f06pdc. */
ZOR_API void f06sdc(Zor_UploType uplo, Integer n, Integer k, Complex alpha, const Complex a[],
                    Integer tda, const Complex x[], Integer incx, Complex beta, Complex y[],
                    Integer incy);
/** y := alpha A x + beta y, A Hermitian, its triangle packed row by row (zhpmv); checks as f06pec. */
ZOR_API void f06sec(Zor_UploType uplo, Integer n, Complex alpha, const Complex ap[],
                    const Complex x[], Integer incx, Complex beta, Complex y[], Integer incy);


/** @} */

/** @name Complex triangular matrix-vector products and solves
 * @{ */
/** x := op(A)*x (f06sfc, f06sgc, f06shc) or the solution of op(A)*x = b, b
 * given in x (f06sjc, f06skc, f06slc); A full, band with k off-diagonals, or
 * packed row by row. Singularity is not tested. */
ZOR_API void f06sfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/** x := op(A) x, A complex triangular band, row-wise band storage (ztbmv); checks as f06pgc. */
ZOR_API void f06sgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/** x := op(A) x, A complex triangular, packed row by row (ztpmv); checks as f06phc. */
ZOR_API void f06shc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex ap[], Complex x[], Integer incx);
/** Solves op(A) x = b in place, A complex triangular, full storage (ztrsv); checks as f06pjc. */
ZOR_API void f06sjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/** Solves op(A) x = b in place, A complex triangular band (ztbsv); checks as f06pkc. */
ZOR_API void f06skc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const Complex a[], Integer tda, Complex x[], Integer incx);
/** Solves op(A) x = b in place, A complex triangular, packed row by row (ztpsv); checks as f06plc. */
ZOR_API void f06slc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const Complex ap[], Complex x[], Integer incx);


/** @} */

/** @name Complex rank-one and rank-two updates
 * @{ */
/** A := alpha*x*y^T + A (f06smc), alpha*x*y^H + A (f06snc); Hermitian
 * A := alpha*x*x^H + A with a real alpha (f06spc, f06sqc) and
 * A := alpha*x*y^H + conj(alpha)*y*x^H + A (f06src, f06ssc) on the triangle
 * uplo names, full or packed row by row; these make the diagonal real. */
ZOR_API void f06smc(Integer m, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/** A := alpha x y^H + A, A an m by n complex matrix (zgerc); checks as f06pmc. */
ZOR_API void f06snc(Integer m, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/** A := alpha x x^H + A on the triangle of the Hermitian A that uplo names, alpha real (zher); checks as f06ppc. */
ZOR_API void f06spc(Zor_UploType uplo, Integer n, double alpha, const Complex x[], Integer incx,
                    Complex a[], Integer tda);
/** A := alpha x x^H + A, A Hermitian with its triangle packed row by row, alpha real (zhpr); checks as f06pqc. */
ZOR_API void f06sqc(Zor_UploType uplo, Integer n, double alpha, const Complex x[], Integer incx,
                    Complex ap[]);
/** A := alpha x y^H + conj(alpha) y x^H + A on the triangle of the Hermitian A that uplo names (zher2); checks as f06prc. */
ZOR_API void f06src(Zor_UploType uplo, Integer n, Complex alpha, const Complex x[], Integer incx,
                    const Complex y[], Integer incy, Complex a[], Integer tda);
/** A := alpha x y^H + conj(alpha) y x^H + A, A Hermitian packed row by row (zhpr2); checks as f06psc. */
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

/** Copies the part of the m by n matrix a chosen by matrix (general, upper or
 * lower trapezoid) into b; the rest of b keeps its values. */
ZOR_API void f06tfc(Zor_MatrixType matrix, Integer m, Integer n, const Complex a[],
                    Integer tda, Complex b[], Integer tdb);
/** Sets the part of the m by n matrix chosen by matrix to con, then its
 * diagonal to diagval. */
ZOR_API void f06thc(Zor_MatrixType matrix, Integer m, Integer n, Complex con, Complex diagval,
                    Complex a[], Integer tda);
/** One-norm, Frobenius norm or largest modulus of the general, trapezoidal or
 * Hermitian (n by n, one triangle held) matrix. */
ZOR_API double f06vgc(Zor_NormType norm, Zor_MatrixType matrix, Integer m, Integer n,
                      const Complex a[], Integer tda);
/** A := P*A (left) or A := A*P^H (right) for the complex rotations k1..k2-1
 * in the planes chosen by pivot, applied in the order of direct. */
ZOR_API void f06txc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct, Integer m,
                    Integer n, Integer k1, Integer k2, const double c[], const Complex s[],
                    Complex a[], Integer tda);
/** As f06qxc for a complex matrix: the real rotations act on the real and the
 * imaginary parts alike. */
ZOR_API void f06vxc(Zor_SideType side, Zor_PivotType pivot, Zor_DirectType direct, Integer m,
                    Integer n, Integer k1, Integer k2, const double c[], const double s[],
                    Complex a[], Integer tda);
/** U := P*U*Q^H (left) or U := Q*U*P^H (right) for the n by n upper triangle
 * U and the rotations P in c, s (planes (k, k+1)); the rotations Q that keep
 * U triangular replace them. */
ZOR_API void f06ttc(Zor_SideType side, Integer n, Integer k1, Integer k2, double c[], Complex s[],
                    Complex a[], Integer tda);


/** @} */

/** @name Complex matrix-matrix kernels
 * @{ */
/** Matrices of Complex elements stored by rows with trailing dimensions;
 * op(X) is X, X^T or X^H for Zor_NoTrans, Zor_Trans, Zor_ConjTrans.
 * Invalid arguments are reported by position through f06aaz. */
/** C := alpha*op(A)*op(B) + beta*C, C m by n. */
ZOR_API void f06zac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n, Integer k,
                    Complex alpha, const Complex a[], Integer tda, const Complex b[], Integer tdb,
                    Complex beta, Complex c[], Integer tdc);
/** C := alpha*A*B + beta*C (left) or alpha*B*A + beta*C (right), A Hermitian
 * in the triangle uplo names, the imaginary parts of its diagonal unread. */
ZOR_API void f06zcc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);
/** B := alpha*op(A)*B (left) or alpha*B*op(A) (right), A triangular. */
ZOR_API void f06zfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, Complex alpha, const Complex a[], Integer tda,
                    Complex b[], Integer tdb);
/** Solves op(A)*X = alpha*B (left) or X*op(A) = alpha*B (right), A
 * triangular, X overwriting B; a zero diagonal element is not tested. */
ZOR_API void f06zjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa, Zor_DiagType diag,
                    Integer m, Integer n, Complex alpha, const Complex a[], Integer tda,
                    Complex b[], Integer tdb);


/** @} */

/** @name Complex rank-k and rank-2k updates and the symmetric product
 * @{ */
/** The updates read and write only the triangle of C that uplo names; A
 * (and B) are n by k for Zor_NoTrans, else k by n. */
/** C := alpha*A*A^H + beta*C or alpha*A^H*A + beta*C (trans 0 or 2), alpha
 * and beta real; beta scales the diagonal as (beta*Re C(i,i), 0). */
ZOR_API void f06zpc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, double alpha,
                    const Complex a[], Integer tda, double beta, Complex c[], Integer tdc);
/** C := alpha*A*B^H + conj(alpha)*B*A^H + beta*C, or the same with A^H*B and
 * B^H*A (trans 0 or 2), beta real. */
ZOR_API void f06zrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, double beta,
                    Complex c[], Integer tdc);
/** C := alpha*A*B + beta*C (left) or alpha*B*A + beta*C (right), A complex
 * symmetric in the triangle uplo names. */
ZOR_API void f06ztc(Zor_SideType side, Zor_UploType uplo, Integer m, Integer n, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);
/** C := alpha*A*A^T + beta*C or alpha*A^T*A + beta*C (trans 0 or 1). */
ZOR_API void f06zuc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, Complex beta, Complex c[], Integer tdc);
/** C := alpha*A*B^T + alpha*B*A^T + beta*C, or the same with A^T*B and B^T*A
 * (trans 0 or 1). */
ZOR_API void f06zwc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k, Complex alpha,
                    const Complex a[], Integer tda, const Complex b[], Integer tdb, Complex beta,
                    Complex c[], Integer tdc);


/** @} */

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F06_H */
