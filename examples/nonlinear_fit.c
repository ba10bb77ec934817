/* A nonlinear least-squares fit with first derivatives (e04gbc) and the
 * variance-covariance matrix of its estimates (e04ycc).
 *
 * The model y = a exp(b t) is fitted to 12 points t = 0, 0.5, ..., 5.5,
 * y = 2 exp(-0.7 t) plus a fixed alternating disturbance of 0.01. At the
 * fit the gradient J^T r of the sum of squares vanishes; the covariance of
 * (a, b) is sigma^2 (J^T J)^-1 with sigma^2 = S / (m - n), S the sum of
 * squares and J the Jacobian at the fit. The program forms that 2 by 2
 * inverse itself from J and compares it with e04ycc's matrix, which comes
 * from the singular values and vectors e04gbc leaves in the options record. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define M 12
#define N 2

static double t_data[M], y_data[M];

/* Residuals r_i = a exp(b t_i) - y_i and, when comm->flag is 2, their
 * Jacobian (M rows, row stride tdj). */
static void model(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
                  Zor_Comm *comm) {
    Integer i;
    (void)n;
    for (i = 0; i < m; ++i) {
        const double e = exp(x[1] * t_data[i]);
        fvec[i] = x[0] * e - y_data[i];
        if (comm->flag == 2) {
            fjac[i * tdj + 0] = e;
            fjac[i * tdj + 1] = x[0] * t_data[i] * e;
        }
    }
}

int main(void) {
    double x[N] = {1.0, -1.0}, fsumsq, fvec[M], fjac[M * N];
    double jtj[3] = {0.0, 0.0, 0.0}, jtr[2] = {0.0, 0.0};
    Zor_E04_Options o;
    Zor_Comm comm;
    ZorError fail;
    Integer i;
    int status = 0;

    for (i = 0; i < M; ++i) {
        t_data[i] = 0.5 * i;
        y_data[i] = 2.0 * exp(-0.7 * t_data[i]) + ((i % 2 == 0) ? 0.01 : -0.01);
    }
    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    memset(&comm, 0, sizeof comm);
    e04xxc(&o);
    o.print_level = Zor_NoPrint; /* no report file */
    o.list = FALSE;
    o.print_gcheck = FALSE;

    e04gbc(M, N, model, x, &fsumsq, fvec, fjac, N, &o, &comm, &fail);
    if (fail.code != ZE_NOERROR) { printf("e04gbc: %s\n", fail.message); e04xzc(&o, "all", NULL); return 1; }
    printf("fit: a = %.8f, b = %.8f, sum of squares %.6e after %ld iterations\n", x[0], x[1], fsumsq, (long)o.iter);

    /* J^T J and J^T r at the fit, from the Jacobian e04gbc returned. */
    for (i = 0; i < M; ++i) {
        const double j0 = fjac[i * N], j1 = fjac[i * N + 1];
        jtj[0] += j0 * j0;
        jtj[1] += j0 * j1;
        jtj[2] += j1 * j1;
        jtr[0] += j0 * fvec[i];
        jtr[1] += j1 * fvec[i];
    }
    printf("gradient of the sum of squares at the fit: %.1e %.1e\n", 2.0 * jtr[0], 2.0 * jtr[1]);
    if (fabs(jtr[0]) > 1e-6 || fabs(jtr[1]) > 1e-6) status = 2;

    /* The whole covariance matrix replaces options.v (job -1). */
    e04ycc(-1, M, N, fsumsq, NULL, &o, &fail);
    if (fail.code != ZE_NOERROR) { printf("e04ycc: %s\n", fail.message); e04xzc(&o, "all", NULL); return 1; }
    {
        const double sigma2 = fsumsq / (M - N);
        const double det = jtj[0] * jtj[2] - jtj[1] * jtj[1];
        const double k00 = sigma2 * jtj[2] / det, k01 = -sigma2 * jtj[1] / det, k11 = sigma2 * jtj[0] / det;
        const double *v = o.v;
        const Integer tdv = o.tdv;
        printf("covariance by e04ycc    [%.6e %.6e; %.6e %.6e]\n", v[0], v[1], v[tdv], v[tdv + 1]);
        printf("sigma^2 (J^T J)^-1      [%.6e %.6e; %.6e %.6e]\n", k00, k01, k01, k11);
        printf("standard errors: a %.3e, b %.3e\n", sqrt(v[0]), sqrt(v[tdv + 1]));
        if (fabs(v[0] - k00) > 1e-8 * k00 || fabs(v[tdv + 1] - k11) > 1e-8 * k11 ||
            fabs(v[1] - k01) > 1e-8 * fabs(k01) || fabs(v[tdv] - k01) > 1e-8 * fabs(k01))
            status = 3;
    }
    e04xzc(&o, "all", NULL);
    return status;
}
