/* Zorvane chapter f06: vector and matrix kernels. */
#ifndef ZORVANE_F06_H
#define ZORVANE_F06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Real vector kernels ---- */


/* ---- Real plane rotations and elementary reflections ---- */


/* ---- Kernel argument errors and real matrix-vector products ---- */
ZOR_API void f06aaz(const char *name, Integer position);
ZOR_API void f06pac(Zor_TransType trans, Integer m, Integer n, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
ZOR_API void f06pbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku, double alpha,
                    const double a[], Integer tda, const double x[], Integer incx, double beta,
                    double y[], Integer incy);
ZOR_API void f06pcc(Zor_UploType uplo, Integer n, double alpha, const double a[], Integer tda,
                    const double x[], Integer incx, double beta, double y[], Integer incy);
ZOR_API void f06pdc(Zor_UploType uplo, Integer n, Integer k, double alpha, const double a[],
                    Integer tda, const double x[], Integer incx, double beta, double y[],
                    Integer incy);
ZOR_API void f06pec(Zor_UploType uplo, Integer n, double alpha, const double ap[], const double x[],
                    Integer incx, double beta, double y[], Integer incy);
ZOR_API void f06pef(Zor_UploType uplo, Integer n, double alpha, const double ap[], const double x[],
                    Integer incx, double beta, double y[], Integer incy);


/* ---- Real triangular matrix-vector products and solves ---- */
ZOR_API void f06pfc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
ZOR_API void f06pgc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
ZOR_API void f06phc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
ZOR_API void f06phf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
ZOR_API void f06pjc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double a[], Integer tda, double x[], Integer incx);
ZOR_API void f06pkc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer tda, double x[], Integer incx);
ZOR_API void f06pkf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n, Integer k,
                    const double a[], Integer lda, double x[], Integer incx);
ZOR_API void f06plc(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);
ZOR_API void f06plf(Zor_UploType uplo, Zor_TransType trans, Zor_DiagType diag, Integer n,
                    const double ap[], double x[], Integer incx);


/* ---- Real rank-one and rank-two updates ---- */
ZOR_API void f06pmc(Integer m, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
ZOR_API void f06ppc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double a[], Integer tda);
ZOR_API void f06pqc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
ZOR_API void f06pqf(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    double ap[]);
ZOR_API void f06prc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double a[], Integer tda);
ZOR_API void f06psc(Zor_UploType uplo, Integer n, double alpha, const double x[], Integer incx,
                    const double y[], Integer incy, double ap[]);


/* ---- Real matrix-matrix kernels ---- */


/* ---- Real matrix utilities and rotation sequences ---- */


/* ---- Updates of real triangular factors ---- */


/* ---- Complex vector kernels ---- */


/* ---- Complex plane rotations and elementary reflections ---- */


/* ---- Complex matrix-vector products ---- */


/* ---- Complex triangular matrix-vector products and solves ---- */


/* ---- Complex rank-one and rank-two updates ---- */


/* ---- Complex matrix utilities and rotation sequences ---- */


/* ---- Complex matrix-matrix kernels ---- */


/* ---- Complex rank-k and rank-2k updates and the symmetric product ---- */


#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F06_H */
