// The oscillatory rule on one sub-interval (d01anw) and the trigonometric
// weight (d01any).
//
// With x = centre + half t and p = omega half, the integral of f(x)
// cos(omega x) over [a, b] is half times that of g(t) cos(omega centre +
// p t) over [-1, 1]. Few oscillations (|p| <= 2): the 15-point rule on
// f*w. Otherwise g is expanded in Chebyshev series of degree 12 and 24 and
// both are integrated exactly against cos(p t) and sin(p t) through the
// modified moments M_i = integral of T_i(t) cos(p t) (i even) or T_i(t)
// sin(p t) (i odd). The moments depend only on p, so they are kept per
// bisection level in the caller's store.
#include <algorithm>
#include <cmath>

#include "frame/matrix.h"
#include "quadrature/clenshaw_curtis.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// The 25 moments for p (|p| > 2) into mom[0..24].
void trig_moments(double p, double mom[25]) {
    const double s = std::sin(p);
    const double c = std::cos(p);
    const double pp = p * p;
    // v[j] = M_{2j-2}, j = 1..29 (v[0] unused); w[j] = M_{2j-1}, j = 1..12.
    double v[30] = {};
    double w[13] = {};
    v[1] = 2.0 * s / p;
    v[2] = ((2.0 * pp - 8.0) * s / p + 8.0 * c) / pp;
    v[3] = (2.0 * ((pp - 80.0) * pp + 192.0) * s / p + 32.0 * (pp - 12.0) * c) / (pp * pp);
    const double as = 24.0 * p * s;
    const double ac = 8.0 * c;
    if (std::fabs(p) > 24.0) {
        // Forward recurrence, stable for many oscillations.
        for (int j = 4; j <= 13; ++j) {
            const double n = 2.0 * j - 4.0;
            const double n2 = n * n;
            v[j] = ((n2 - 4.0) * (2.0 * (pp + 2.0 - n2 - n2) * v[j - 1] - ac) + as -
                    pp * (n + 1.0) * (n + 2.0) * v[j - 2]) /
                   (pp * (n - 1.0) * (n - 2.0));
        }
    } else {
        // The recurrence for j = 5..29 as 25 equations in v_4..v_28 (row k
        // holds v_{k+3} on its diagonal), closed by the asymptotic value of
        // v_29; tridiagonal elimination with row interchanges.
        constexpr int kN = 25;
        double sub[kN], diag[kN], sup[kN], sup2[kN], rhs[kN];
        for (int k = 0; k < kN; ++k) {
            const double n = 2.0 * (k + 1) + 4.0;
            const double n2 = n * n;
            sub[k] = pp * (n + 1.0) * (n + 2.0);  // coefficient of v_{k+2}
            diag[k] = -2.0 * (n2 - 4.0) * (pp + 2.0 - n2 - n2);
            sup[k] = pp * (n - 1.0) * (n - 2.0);  // coefficient of v_{k+4}
            sup2[k] = 0.0;
            rhs[k] = as - (n2 - 4.0) * ac;
        }
        rhs[0] -= 56.0 * pp * v[3];
        {
            const double n = 54.0;
            const double nn = n * n;
            const double q = p * s;
            const double asym =
                (((((210.0 * pp - 1.0) * c - (105.0 * pp - 63.0) * q) / nn - (1.0 - 15.0 * pp) * c +
                   15.0 * q) /
                      nn -
                  c + 3.0 * q) /
                     nn -
                 c) /
                nn;
            rhs[kN - 1] -= 2.0 * asym * pp * (n - 1.0) * (n - 2.0);
        }
        // Row k's element in column k - 1 is sub[k]; eliminate it.
        for (int k = 0; k < kN - 1; ++k) {
            if (std::fabs(diag[k]) < std::fabs(sub[k + 1])) {
                // Interchange rows k and k + 1; row k gains a second
                // super-diagonal element.
                const double mult = diag[k] / sub[k + 1];
                diag[k] = sub[k + 1];
                const double d1 = diag[k + 1];
                diag[k + 1] = sup[k] - mult * d1;
                if (k < kN - 2) {
                    sup2[k] = sup[k + 1];
                    sup[k + 1] = -mult * sup2[k];
                }
                sup[k] = d1;
                const double r = rhs[k];
                rhs[k] = rhs[k + 1];
                rhs[k + 1] = r - mult * rhs[k + 1];
            } else {
                const double mult = sub[k + 1] / diag[k];
                diag[k + 1] -= mult * sup[k];
                rhs[k + 1] -= mult * rhs[k];
            }
        }
        double x[kN];
        x[kN - 1] = rhs[kN - 1] / diag[kN - 1];
        x[kN - 2] = (rhs[kN - 2] - sup[kN - 2] * x[kN - 1]) / diag[kN - 2];
        for (int k = kN - 3; k >= 0; --k)
            x[k] = (rhs[k] - sup[k] * x[k + 1] - sup2[k] * x[k + 2]) / diag[k];
        for (int j = 4; j <= 13; ++j) v[j] = x[j - 4];
    }

    w[1] = 2.0 * (s - p * c) / pp;
    w[2] = (18.0 - 48.0 / pp) * s / pp + (48.0 / pp - 2.0) * c / p;
    if (std::fabs(p) > 24.0) {
        for (int j = 3; j <= 12; ++j) {
            const double n = 2.0 * j - 3.0;
            const double n2 = n * n;
            w[j] = ((n2 - 4.0) * (2.0 * (pp + 2.0 - n2 - n2) * w[j - 1] - 8.0 * s) - 24.0 * p * c -
                    pp * (n + 1.0) * (n + 2.0) * w[j - 2]) /
                   (pp * (n - 1.0) * (n - 2.0));
        }
    } else {
        // Integration by parts from the cosine moments.
        for (int j = 3; j <= 12; ++j) {
            const double dj = static_cast<double>(j);
            w[j] = (p / 4.0) * (v[j] / (dj - 1.0) - v[j + 1] / dj) - s / (2.0 * dj * (dj - 1.0));
        }
    }
    for (int j = 1; j <= 13; ++j) mom[2 * j - 2] = v[j];
    for (int j = 1; j <= 12; ++j) mom[2 * j - 1] = w[j];
}

}  // namespace

extern "C" ZOR_API double d01any(double x, double p1, double p2, double p3, double p4,
                                 Integer kind) {
    (void)p2;
    (void)p3;
    (void)p4;
    if (kind == 1) return std::cos(p1 * x);
    if (kind == 2) return std::sin(p1 * x);
    return 0.0;
}

extern "C" ZOR_API void d01anw(double (*f)(double x), double a, double b, double omega,
                               Integer kind, Integer level, Integer max_levels, Integer reuse,
                               double *result, double *abserr, Integer *nev,
                               double *abs_integral, double *mean_deviation,
                               Integer *levels_done, double moments[], Integer *fun_count) {
    const double safe_min = x02amc();
    const double centre = (a + b) * 0.5;
    const double half = (b - a) * 0.5;
    const double p = half * omega;
    if (std::fabs(p) <= 2.0) {
        d01apz(f, d01any, omega, 0.0, 0.0, 0.0, kind, a, b, result, abserr, abs_integral,
               mean_deviation, fun_count);
        *nev = 15;
        return;
    }
    const double conc = std::cos(centre * omega) * half;
    const double cons = std::sin(centre * omega) * half;
    *mean_deviation = 1.0 / safe_min;  // no deviation estimate from this rule
    *nev = 25;

    // The store holds one row of 25 moments per bisection level, rows
    // counted from 1.
    const auto store = zor::Matrix<double>::from_one(moments, 25);
    Integer row;
    if (level < *levels_done) {
        row = level + 1;
    } else if (reuse == 1) {
        row = max_levels;
    } else {
        row = *levels_done + 1;
        trig_moments(p, store.row(row));
        if (*levels_done < max_levels - 1) ++*levels_done;
    }
    const double *mom = store.row(row);

    double cheb12[13], cheb24[25];
    zor::quadrature::chebyshev_25(f, centre, half, fun_count, cheb12, cheb24);

    double c24 = 0.0, s24 = 0.0, ec = 0.0, es = 0.0, sum_abs = 0.0;
    for (int i = 24; i >= 0; --i) {
        const double term = cheb24[i] * mom[i];
        const double diff = i <= 12 ? std::fabs((cheb12[i] - cheb24[i]) * mom[i]) : std::fabs(term);
        if (i % 2 == 0) {
            c24 += term;
            ec += diff;
        } else {
            s24 += term;
            es += diff;
        }
        sum_abs += std::fabs(cheb24[i]);
    }
    *abs_integral = std::fabs(half) * sum_abs;
    if (kind == 2) {
        *result = c24 * cons + conc * s24;
        *abserr = std::fabs(cons * ec) + std::fabs(conc * es);
    } else {
        *result = c24 * conc - cons * s24;
        *abserr = std::fabs(conc * ec) + std::fabs(cons * es);
    }
}
