// The iteration matrix P = I - h el0 J of the stiff corrector: its
// formation by reverse communication (d02nmu), the row scaling of a matrix
// the caller supplies (d02nmt) and the solve with its factors (d02nmq).
// P is held column-major in wkjac with leading dimension n (the current
// number of equations); its pivot rows follow as doubles from position
// neqmax * neqmax.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"
#include "zorvane/f07.h"

namespace {

namespace st = zor::ode::stiff;

constexpr char kUsable[] = "NSING2";
constexpr char kSingular[] = "SINGLR";
constexpr Integer kSupplyMatrix = 8;

void set_tag(Zor_StiffMatrix &m, const char *tag) noexcept {
    std::memcpy(m.matrix_tag, tag, ZOR_STIFF_TAG_LEN);
}

// LU factorisation of the n x n matrix in place; pivots after the matrix.
void factorise(Integer n, double wkjac[], Integer *jcol, Zor_StiffMatrix &m) noexcept {
    *jcol = 0;
    set_tag(m, kUsable);
    Integer info = 0;
    f07ad0(n, n, wkjac, std::max<Integer>(n, 1), wkjac + m.pivot_offset, &info);
    if (info != 0) {
        *jcol = -1;
        set_tag(m, kSingular);
    }
}

// Perturbs component j (0-based) of y and y' for the difference column j.
void perturb(Integer j, double y[], double ydot[], const double ysave[], Integer neqmax, const double ewt[],
             double h, const Zor_StiffMatrix &m, double uround) noexcept {
    double r = std::max(m.sqrt_eps * std::fabs(y[j]), m.r0 / ewt[j]);
    r = std::max(r, uround);
    y[j] = ysave[st::history_at(j, 0, neqmax)] + r;
    ydot[j] = ysave[st::history_at(j, 1, neqmax)] / h + r / m.hel0;
}

}  // namespace

extern "C" ZOR_API void d02nmt(double a[], Integer lda, Integer n, const double dmask[], double h, double el0) {
    const double hel0 = h * el0;
    for (Integer i = 0; i < n; ++i) {
        if (dmask[i] == 1.0) continue;
        const double f = dmask[i] + (1.0 - dmask[i]) / hel0;
        for (Integer j = 0; j < n; ++j) a[std::ptrdiff_t{j} * lda + i] *= f;
    }
}

extern "C" ZOR_API void d02nmu(Integer neq, double y[], const double ysave[], Integer neqmax, const double ewt[],
                               const double acor[], const double resid[], double ydot[], double wkjac[],
                               Integer * /*jacpvt*/, Integer *jcol, double h, double el0, double * /*tn*/,
                               Integer * /*task*/, const double dmask[], double rwork[], Integer *irevcm,
                               Integer * /*inform*/, Zor_StiffState *state) {
    Zor_StiffMatrix &m = state->matrix;
    const double uround = state->consts.eps;
    const std::ptrdiff_t n = neq;

    // The caller has stored the matrix it was asked for.
    if (*irevcm == kSupplyMatrix) {
        *irevcm = 0;
        d02nmt(wkjac, neq, neq, dmask, h, el0);
        factorise(neq, wkjac, jcol, m);
        return;
    }

    if (*jcol <= 0) {
        // The Jacobian kind is latched per problem at the first formation
        // after the linear-algebra set-up.
        if (rwork[st::kMatrixFirstCall] == 1.0) {
            rwork[st::kMatrixFirstCall] = 2.0;
            m.jac_kind = st::slot_integer(rwork[st::kJceval]);
        }
        m.pivot_offset = st::pivot_pos(neqmax);
        m.hel0 = h * el0;
        m.sqrt_eps = std::sqrt(uround);

        if (m.jac_kind == 1) {
            for (Integer i = 0; i < neq; ++i) {
                y[i] = ysave[st::history_at(i, 0, neqmax)];
                ydot[i] = ysave[st::history_at(i, 1, neqmax)] / h;
            }
            std::fill(wkjac, wkjac + std::max<std::ptrdiff_t>(n * n, 0), 0.0);
            *irevcm = kSupplyMatrix;
            return;
        }

        Integer ignored = 0;
        const double fac = d02zac(neq, resid, ewt, &ignored, state);
        m.r0 = 1000.0 * std::fabs(h) * uround * static_cast<double>(neq) * fac;
        if (m.r0 == 0.0) m.r0 = 1.0;
        m.col_offset = 0;
        if (neq < 1) {
            factorise(neq, wkjac, jcol, m);
            return;
        }
        *jcol = 1;
        perturb(0, y, ydot, ysave, neqmax, ewt, h, m, uround);
        return;
    }

    // The residual at the point perturbed in column *jcol is in acor.
    const Integer j = *jcol - 1;
    const double y0 = ysave[st::history_at(j, 0, neqmax)];
    const double delta = y[j] - y0;
    ydot[j] = ysave[st::history_at(j, 1, neqmax)] / h;
    y[j] = y0;
    double *col = wkjac + m.col_offset;
    for (Integer i = 0; i < neq; ++i)
        col[i] = (acor[i] - resid[i]) * (dmask[i] * (-m.hel0 / delta) + (1.0 - dmask[i]) * (-1.0 / delta));
    m.col_offset += n;
    *jcol += 1;
    if (*jcol > neq) {
        factorise(neq, wkjac, jcol, m);
        return;
    }
    perturb(*jcol - 1, y, ydot, ysave, neqmax, ewt, h, m, uround);
}

extern "C" ZOR_API void d02nmq(const double wkjac[], const Integer * /*jacpvt*/, double b[], Integer n,
                               Integer *ier, const Zor_StiffState *state) {
    const Zor_StiffMatrix &m = state->matrix;
    if (std::memcmp(m.matrix_tag, kUsable, 6) != 0) {
        *ier = -1;
        return;
    }
    const Integer ld = std::max<Integer>(n, 1);
    f07ae0("No transpose", n, 1, wkjac, ld, wkjac + m.pivot_offset, b, ld, ier);
}
