// Differences for the least-squares minimiser that has residual values
// only: its evaluation wrapper, the forward-difference Jacobian and the
// second differences that stand in for the second-order term of the Newton
// correction.
#include <cmath>
#include <cstdint>

#include "optim/lsq/lsq_blocks.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

// phi(y) = fvec . f(y) at the point y, the residuals into ft (m); false on
// a stop request. The Jacobian argument is w with trailing dimension m (a
// residual request leaves it alone).
bool phi(const lsq_evaluator *ev, Integer m, Integer n, double y[], const double fvec[],
         double ft[], double w[], Zor_Comm *comm, double *value) {
    comm->flag = 0;
    zor::optim::lsq_evaluate(ev, m, n, y, ft, w, m, comm);
    if (comm->flag < 0) return false;
    *value = f06eac(m, fvec, 1, ft, 1);
    return true;
}

// y = x + t d, d read with stride inc.
void shifted(Integer n, const double x[], double t, const double d[], std::int64_t inc,
             double y[]) {
    for (Integer j = 0; j < n; ++j) y[j] = x[j] + t * d[j * inc];
}

// Position of element (r, k), 1 <= k < r, of the strict lower triangle packed
// by rows (rows and columns counted from 1).
std::int64_t lower_at(Integer r, Integer k) {
    return static_cast<std::int64_t>(r - 1) * (r - 2) / 2 + k - 1;
}

}  // namespace

extern "C" {

ZOR_API void e04fcx(Integer m, Integer n, Zor_LsqResFun resfun, double x[], const double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm) {
    const double h = std::sqrt(x02ajc());
    double *work = comm->work;
    for (Integer j = 0; j < n; ++j) {
        const double xj = x[j];
        const double delta = (std::fabs(xj) + 1.0) * h;
        x[j] = xj + delta;
        comm->nf += 1;
        resfun(m, n, x, work, comm);
        comm->first = FALSE;
        if (comm->flag < 0) {
            x[j] = xj;
            return;
        }
        const double r = 1.0 / delta;
        for (Integer i = 0; i < m; ++i)
            fjac[static_cast<std::int64_t>(i) * tdj + j] = (work[i] - fvec[i]) * r;
        x[j] = xj;
    }
}

ZOR_API void e04fcw(Integer m, Integer n, Zor_LsqResFun resfun, double x[], double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm) {
    if (comm->flag != 1) {
        comm->nf += 1;
        resfun(m, n, x, fvec, comm);
        comm->first = FALSE;
    }
    if (comm->flag > 0) e04fcx(m, n, resfun, x, fvec, fjac, tdj, comm);
}

ZOR_API void e04fcy(Integer m, Integer n, Integer nr, double eps, const lsq_evaluator *ev,
                    Integer grade, const double x[], const double fvec[], double f,
                    Zor_Boolean pzero, const double v[], Integer tdv, const double p[],
                    double l[], double d[], double b[], double w[], Zor_Comm *comm) {
    if (nr <= 0) return;
    const double h = std::sqrt(std::sqrt(eps));
    const double c = 1.0 / std::sqrt(eps);
    double pnorm = 0.0, hp = 0.0;
    if (!pzero) {
        pnorm = f06ejc(n, p, 1);
        hp = h / pnorm;
    }
    const std::int64_t nl = static_cast<std::int64_t>(nr) * (nr - 1) / 2;
    if (nr >= 2)
        for (std::int64_t k = 0; k < nl; ++k) l[k] = f;
    double *x1 = w, *x2 = w + n, *ft = w + 2 * static_cast<std::int64_t>(n);
    double value = 0.0;
    for (Integer i = 1; i <= nr; ++i) {
        const double *vi = v + grade + i - 1;  // column grade + i - 1, stride tdv
        shifted(n, x, h, vi, tdv, x1);
        shifted(n, x1, h, vi, tdv, x2);
        if (!phi(ev, m, n, x1, fvec, ft, w, comm, &value)) return;
        const double ai = value;
        if (!phi(ev, m, n, x2, fvec, ft, w, comm, &value)) return;
        d[i - 1] = ((value - ai) - ai + f) * c;
        if (!pzero) {
            shifted(n, x1, hp, p, 1, x2);
            if (!phi(ev, m, n, x2, fvec, ft, w, comm, &value)) return;
            b[i - 1] = value - ai + f;
        } else {
            b[i - 1] = 0.0;
        }
        for (Integer k = 1; k < i; ++k) {
            shifted(n, x1, h, v + grade + k - 1, tdv, x2);
            if (!phi(ev, m, n, x2, fvec, ft, w, comm, &value)) return;
            l[lower_at(i, k)] += value - ai;
        }
        for (Integer r = i + 1; r <= nr; ++r) l[lower_at(r, i)] -= ai;
    }
    if (nr >= 2)
        for (std::int64_t k = 0; k < nl; ++k) l[k] *= c;
    if (!pzero) {
        shifted(n, x, hp, p, 1, x1);
        if (!phi(ev, m, n, x1, fvec, ft, w, comm, &value)) return;
        for (Integer i = 0; i < nr; ++i) b[i] = (b[i] - value) * pnorm * c;
    }
}

}  // extern "C"
