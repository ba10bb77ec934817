// The BDF coefficient tables of the stiff integrator and the interpolation
// of its Nordsieck history: the plain polynomial of the last step and the
// corrected interpolant that adds the terms in the last correction.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"

namespace {

namespace st = zor::ode::stiff;

constexpr Integer kBdfMethod = 2;
constexpr Integer kBdfMaxOrder = 5;

// The product of the integers lo .. hi (1 when lo > hi); exact in double for
// the orders used here.
double falling(Integer lo, Integer hi) {
    double c = 1.0;
    for (Integer m = lo; m <= hi; ++m) c *= static_cast<double>(m);
    return c;
}

// The normalised distance s = (t - tcur) / h of the evaluation point, with
// the range test of the last step when check is set. Returns false when the
// test fails. The distance is that from the time the history refers to:
// when tcur is the time the integration reached, its origin plus the
// elapsed time, so that far from t = 0 (where tcur is only the double
// nearest that time) the point is placed to the resolution of the steps. A
// point within 100 roundings of its elapsed time from tcur passes the range
// test whatever side it lies on.
bool distance(double t, double tcur, double h, double hu, double eps, bool check, const Zor_StiffStep &S,
              double *s) {
    double origin = 0.0, elapsed = 0.0;
    st::history_time(S, tcur, &origin, &elapsed);
    const st::Span at = st::span(t, origin);
    const double d = st::span_less(at, elapsed);
    if (d == 0.0) {
        *s = 0.0;
        return true;
    }
    if (check && std::fabs(d) > 100.0 * std::fabs(eps * at.hi)) {
        const double tp = elapsed - (1.0 + 100.0 * eps) * hu;
        if (st::span_less(at, tp) * d > 0.0) return false;
    }
    *s = d / h;
    return true;
}

// The checks of the corrected interpolant: 0, or -1 for a derivative or
// order out of range (the coefficients reach entry q + 1 of the tables), -3
// for a history the step has not set up or one under the Petzold test.
Integer corrected_checks(Integer k, Integer q, const Zor_StiffStep &step) {
    if (k < 0 || k > q || q < 1 || q > ZOR_STIFF_MAX_ORDERS - 1) return -1;
    if (std::strncmp(step.tag, "D02NMX", ZOR_STIFF_TAG_LEN) != 0 || step.petzold != 0) return -3;
    return 0;
}

// Derivative k of the corrected interpolant at s = (t - tcur) / h.
void corrected_at(double s, Integer k, const double ysave[], Integer ldysave, double dky[], Integer neq,
                  const double acor[], double h, double hu, Integer q, const Zor_StiffStep &step) {
    const double r = h == hu ? 1.0 : h / hu;
    // cc[j + 1] holds c_j for j = -1 .. q + 1.
    double cc[ZOR_STIFF_EL_LEN + 2] = {0.0, 0.0};
    const double *el = step.el_table + std::ptrdiff_t{q - 1} * ZOR_STIFF_EL_LEN;
    const double test2 = step.test_table[std::ptrdiff_t{q - 1} * 3 + 1];
    double rp = r;
    for (Integer j = 1; j <= q + 1; ++j) {
        rp *= r;
        cc[j + 1] = -el[j - 1] * test2 * rp;
    }
    const auto c = [&cc](Integer j) { return cc[j + 1]; };
    double f1 = 1.0, f2 = 1.0, f3 = 1.0;
    if (k > 0) {
        f1 = falling(q + 1 - k, q);
        f2 = falling(q + 2 - k, q + 1);
        f3 = falling(q + 3 - k, q + 2);
    }
    const double d0 = c(q - 1) * f1 + (c(q) * f2 + f3 * c(q + 1) * s) * s;
    for (Integer i = 0; i < neq; ++i) dky[i] = acor[i] * d0 + ysave[st::history_at(i, q, ldysave)] * f1;
    for (Integer j = q - 1; j >= k; --j) {
        const double f = k == 0 ? 1.0 : falling(j + 1 - k, j);
        const double cj = c(j - 1);
        for (Integer i = 0; i < neq; ++i)
            dky[i] = dky[i] * s + (acor[i] * cj + ysave[st::history_at(i, j, ldysave)]) * f;
    }
    if (k > 0) {
        const double hk = std::pow(h, -static_cast<double>(k));
        for (Integer i = 0; i < neq; ++i) dky[i] *= hk;
    }
}

// The argument checks of d02xkc: 0, 1 for sizes or an order the history
// cannot hold, 2 for a step size of 0.
Integer interpolant_checks(Integer neq, Integer ldysave, Integer ny2dim, Integer neqmax, Integer q, double hu,
                           double h) {
    if (neq < 1 || ldysave < 1 || neqmax < 1 || neq > neqmax || neqmax > ldysave || q < 1 ||
        std::int64_t{q} + 1 > ny2dim)
        return 1;
    if (h == 0.0 || hu == 0.0) return 2;
    return 0;
}

}  // namespace

namespace zor::ode::stiff {

bool corrected_at_distance(double d, double y[], Integer neq, const double ysave[], Integer ldysave, Integer ny2dim,
                           const double acor[], Integer q, double hu, double h, const Zor_StiffState *state) {
    if (interpolant_checks(neq, ldysave, ny2dim, neq, q, hu, h) != 0 || corrected_checks(0, q, state->step) != 0)
        return false;
    corrected_at(d == 0.0 ? 0.0 : d / h, 0, ysave, ldysave, y, neq, acor, h, hu, q, state->step);
    return true;
}

}  // namespace zor::ode::stiff

extern "C" {

ZOR_API void d02nmw(Integer method, double el_table[], double test_table[]) {
    if (method != kBdfMethod) return;
    // Coefficients of the product of (x + m), constant term first; integers
    // well inside the exact range of a double.
    double pc[ZOR_STIFF_EL_LEN] = {1.0};
    double r = 1.0;
    for (Integer q = 1; q <= kBdfMaxOrder; ++q) {
        const double dq = static_cast<double>(q);
        for (Integer i = q; i >= 1; --i) pc[i] = pc[i - 1] + dq * pc[i];
        pc[0] = dq * pc[0];
        double *el = el_table + std::ptrdiff_t{q - 1} * ZOR_STIFF_EL_LEN;
        for (Integer i = 0; i <= q; ++i) el[i] = pc[i] / pc[1];
        el[1] = 1.0;
        double *tt = test_table + std::ptrdiff_t{q - 1} * 3;
        tt[0] = r;
        tt[1] = (dq + 1.0) / el[0];
        tt[2] = (dq + 2.0) / el[0];
        r /= dq;
    }
}

ZOR_API void d02xjz(double t, Integer k, const double ysave[], Integer neqmax, double dky[], Integer *iflag,
                    Integer neq, const double *h, const double *tcur, const double *hu, const Integer *q,
                    const Zor_StiffState *state) {
    const Integer nq = *q;
    if (k < 0 || k > nq) {
        *iflag = -1;
        return;
    }
    double s = 0.0;
    if (!distance(t, *tcur, *h, *hu, state->consts.eps, *iflag == 0, state->step, &s)) {
        *iflag = -2;
        return;
    }
    *iflag = 0;
    double c = k == 0 ? 1.0 : falling(nq + 1 - k, nq);
    for (Integer i = 0; i < neq; ++i) dky[i] = c * ysave[st::history_at(i, nq, neqmax)];
    for (Integer j = nq - 1; j >= k; --j) {
        c = k == 0 ? 1.0 : falling(j + 1 - k, j);
        for (Integer i = 0; i < neq; ++i) dky[i] = dky[i] * s + c * ysave[st::history_at(i, j, neqmax)];
    }
    if (k > 0) {
        const double r = std::pow(*h, -static_cast<double>(k));
        for (Integer i = 0; i < neq; ++i) dky[i] *= r;
    }
}

ZOR_API void d02xjy(double t, Integer k, const double ysave[], Integer neqmax, double dky[], Integer *iflag,
                    Integer neq, const double *h, const double *tcur, const double *hu, const Integer *q,
                    const double *method, const Zor_StiffState *state) {
    if (*method > 2.0) return;
    d02xjz(t, k, ysave, neqmax, dky, iflag, neq, h, tcur, hu, q, state);
}

ZOR_API void d02xkz(double t, Integer k, const double ysave[], Integer ldysave, double dky[], Integer *iflag,
                    Integer neq, const double acor[], double h, double tcur, double hu, Integer q,
                    const Zor_StiffState *state) {
    const Integer flag = corrected_checks(k, q, state->step);
    if (flag != 0) {
        *iflag = flag;
        return;
    }
    double s = 0.0;
    if (!distance(t, tcur, h, hu, state->consts.eps, *iflag == 0, state->step, &s)) {
        *iflag = -2;
        return;
    }
    *iflag = 0;
    corrected_at(s, k, ysave, ldysave, dky, neq, acor, h, hu, q, state->step);
}

ZOR_API void d02xkc(double t, double y[], Integer neq, const double ysave[], Integer ldysave, Integer ny2dim,
                    const double acor[], Integer neqmax, double tcur, Integer q, double hu, double h,
                    Integer *iflag, const Zor_StiffState *state) {
    *iflag = interpolant_checks(neq, ldysave, ny2dim, neqmax, q, hu, h);
    if (*iflag != 0) return;
    Integer flag = 1;
    d02xkz(t, 0, ysave, ldysave, y, &flag, neq, acor, h, tcur, hu, q, state);
    if (flag != 0) {
        *iflag = 1;
        return;
    }
    *iflag = (t - tcur) * h > 0.0 ? 3 : 0;
}

}  // extern "C"
