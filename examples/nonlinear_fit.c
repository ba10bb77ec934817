/* A nonlinear least-squares fit with first derivatives (e04gbc), how to
 * read how it ended, and the variance-covariance matrix of its estimates
 * (e04ycc).
 *
 * The model y = a exp(b t) is fitted to 12 points t = 0, 0.5, ..., 5.5,
 * y = 2 exp(-0.7 t) plus a fixed alternating disturbance of 0.01, from two
 * starting points, with each of the two line searches (minlin: with slopes,
 * the default, and with values only, after which e04gbc asks for the
 * Jacobian alone). A run on well-posed data like these often ends with the
 * warning ZW_COND_MIN (no lower point along the last directions) at the
 * minimum, so the program does not stop on a non-zero code: after code 0,
 * ZW_COND_MIN or ZW_TOO_MANY_ITER it reads the outputs to decide whether x
 * is a minimum (see is_minimum). At the fit the covariance of (a, b) is
 * sigma^2 (J^T J)^-1 with sigma^2 = S / (m - n), S the sum of squares and J
 * the Jacobian at the fit; the program forms that 2 by 2 inverse itself
 * and compares it with e04ycc's matrix, which comes from the singular
 * values and vectors e04gbc leaves in the options record. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define M 12
#define N 2

static double t_data[M], y_data[M];

/* Residuals r_i = a exp(b t_i) - y_i and their Jacobian (M rows, row
 * stride tdj), as comm->flag asks: 0 the residuals, 1 the Jacobian alone
 * (the residuals at x are already in fvec), 2 both. e04gbc asks for the
 * Jacobian alone after a search with values only (minlin
 * Zor_Lin_NoDeriv), so a function that filled it only for 2 would leave
 * the iteration a Jacobian of an earlier point. */
static void model(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
                  Zor_Comm *comm) {
    Integer i;
    (void)n;
    for (i = 0; i < m; ++i) {
        const double e = exp(x[1] * t_data[i]);
        if (comm->flag != 1) fvec[i] = x[0] * e - y_data[i];
        if (comm->flag != 0) {
            fjac[i * tdj + 0] = e;
            fjac[i * tdj + 1] = x[0] * t_data[i] * e;
        }
    }
}

/* Reads the outputs of e04gbc at x: the gradient g = 2 J^T r of the sum of
 * squares (from fjac and fvec), the singular values s of J and its right
 * singular vectors v_k (columns of options.v), and from them the
 * Gauss-Newton step d = -(1/2) sum_k v_k (v_k.g) / s_k^2 that the
 * linearised model would still take. x is a minimum when J has full rank
 * (s[N-1] not tiny against s[0]) and d is negligible against x. A point far
 * out along a direction where the model flattens shows s[N-1] many orders
 * below s[0] and a huge d, whatever the code. options.grade, the number of
 * singular vectors in the Gauss-Newton part of the last direction, is
 * printed only: it is 0 after ZW_COND_MIN and often at a minimum too. */
static int is_minimum(const double x[], const double fvec[], const double fjac[], const Zor_E04_Options *o) {
    double g[N] = {0.0, 0.0}, d[N] = {0.0, 0.0}, gnorm = 0.0, dnorm = 0.0, xnorm = 0.0;
    Integer i, j, k;
    int ok;
    for (i = 0; i < M; ++i)
        for (j = 0; j < N; ++j) g[j] += 2.0 * fjac[i * N + j] * fvec[i];
    for (k = 0; k < N; ++k) {
        double vg = 0.0;
        for (j = 0; j < N; ++j) vg += o->v[j * o->tdv + k] * g[j];
        for (j = 0; j < N; ++j) d[j] -= 0.5 * o->v[j * o->tdv + k] * vg / (o->s[k] * o->s[k]);
    }
    for (j = 0; j < N; ++j) {
        gnorm += g[j] * g[j];
        dnorm += d[j] * d[j];
        xnorm += x[j] * x[j];
    }
    gnorm = sqrt(gnorm);
    dnorm = sqrt(dnorm);
    xnorm = sqrt(xnorm);
    ok = o->s[N - 1] > 1e-8 * o->s[0] && dnorm <= 1e-6 * (1.0 + xnorm);
    printf("  |g| %.1e, s[1]/s[0] %.2f, Gauss-Newton step %.1e, |x| %.2f, grade %ld: %s\n", gnorm,
           o->s[N - 1] / o->s[0], dnorm, xnorm, (long)o->grade, ok ? "a minimum" : "not a minimum");
    return ok;
}

int main(void) {
    static const double starts[2][N] = {{1.0, -1.0}, {1.0, 0.0}};
    static const Zor_LineSearchKind searches[2] = {Zor_Lin_Deriv, Zor_Lin_NoDeriv};
    double x[N], fsumsq, fvec[M], fjac[M * N];
    double jtj[3] = {0.0, 0.0, 0.0};
    Zor_E04_Options o;
    Zor_Comm comm;
    ZorError fail;
    Integer i, run;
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

    for (run = 0; run < 4; ++run) {
        const Integer start = run % 2;
        o.minlin = searches[run / 2];
        x[0] = starts[start][0];
        x[1] = starts[start][1];
        e04gbc(M, N, model, x, &fsumsq, fvec, fjac, N, &o, &comm, &fail);
        /* These endings leave x, fsumsq, fvec, fjac, s and v valid. */
        if (fail.code != ZE_NOERROR && fail.code != ZW_COND_MIN && fail.code != ZW_TOO_MANY_ITER) {
            printf("e04gbc: %s\n", fail.message);
            e04xzc(&o, "all", NULL);
            return 1;
        }
        printf("%s from (%g, %g): %s, a = %.8f, b = %.8f, sum of squares %.9e after %ld iterations\n",
               o.minlin == Zor_Lin_Deriv ? "slopes" : "values", starts[start][0], starts[start][1],
               fail.code == ZE_NOERROR ? "code 0" : fail.code == ZW_COND_MIN ? "ZW_COND_MIN" : "ZW_TOO_MANY_ITER",
               x[0], x[1], fsumsq, (long)o.iter);
        if (!is_minimum(x, fvec, fjac, &o)) status = 2;
    }

    /* J^T J at the last fit, from the Jacobian e04gbc returned. */
    for (i = 0; i < M; ++i) {
        const double j0 = fjac[i * N], j1 = fjac[i * N + 1];
        jtj[0] += j0 * j0;
        jtj[1] += j0 * j1;
        jtj[2] += j1 * j1;
    }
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
