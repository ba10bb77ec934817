// Small nonlinear least-squares problems with published or independently
// computed minima, shared by the tests of the least-squares minimisers. The
// residuals are written as in tests/data/least_squares_reference.py.
#pragma once

#include <cmath>
#include <string>

#include "zorvane/types.h"

namespace zor::test {

// Holds the residual functions, analytic Jacobians and starting points of eight fitting problems,
// tied together in the table kLsqProblems and fetched by name through find_lsq_problem. A residual
// function fills f[0] to f[m-1] from x, and its Jacobian partner stores the derivative of f[i] by
// x[k] at j[i * tdj + k], leaving entries past column n - 1 untouched. Neither receives m or n, so
// the sizes in the table must agree with the loop bounds in the functions. Constants and data are
// repeated in both partners, so a change to one has to be made in the other.
struct LsqTestProblem {
    const char *name;
    Integer m, n;
    void (*res)(const double x[], double f[]);
    // Four is the largest n in the table (kowalik); shorter starts are padded with zeros, so only
    // the first n entries count.
    double x0[4];
    // The Jacobian (m rows, trailing dimension tdj), or null.
    void (*jac)(const double x[], double j[], Integer tdj) = nullptr;
};

inline void lsq_rosenbrock(const double x[], double f[]) {
    // Both residuals vanish at (1, 1). At the start (-1.2, 1) they are -4.4 and 2.2, a sum of
    // squares of 24.2.
    f[0] = 10.0 * (x[1] - x[0] * x[0]);
    f[1] = 1.0 - x[0];
}

inline void lsq_helical(const double x[], double f[]) {
    const double pi = 3.141592653589793;
    double th = std::atan(x[1] / x[0]) / (2.0 * pi);
    // The arctangent of a ratio covers only the right half-plane, so a negative x[0] needs half a
    // turn more. At the start (-1, 0, 0) th becomes 0.5 and f[0] = -50.
    if (x[0] < 0.0) th += 0.5;
    f[0] = 10.0 * (x[2] - 10.0 * th);
    f[1] = 10.0 * (std::hypot(x[0], x[1]) - 1.0);
    f[2] = x[2];
}

inline void lsq_box3d(const double x[], double f[]) {
    for (int i = 0; i < 10; ++i) {
        const double t = 0.1 * (i + 1);
        // Zero in every row at x = (1, 10, 1), where the first two exponentials equal the bracket.
        f[i] = std::exp(-t * x[0]) - std::exp(-t * x[1]) - x[2] * (std::exp(-t) - std::exp(-10.0 * t));
    }
}

inline void lsq_bard(const double x[], double f[]) {
    static const double y[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                                 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
    for (int i = 0; i < 15; ++i) {
        // u rises from 1 to 15 while v falls from 15 to 1; w is the smaller, peaking at 8 in the
        // middle row.
        const double u = i + 1.0, v = 16.0 - u, w = u < v ? u : v;
        f[i] = y[i] - (x[0] + u / (x[1] * v + x[2] * w));
    }
}

inline void lsq_kowalik(const double x[], double f[]) {
    static const double y[11] = {0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627,
                                 0.0456, 0.0342, 0.0323, 0.0235, 0.0246};
    static const double u[11] = {4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
    for (int i = 0; i < 11; ++i)
        f[i] = y[i] - x[0] * (u[i] * u[i] + u[i] * x[1]) / (u[i] * u[i] + u[i] * x[2] + x[3]);
}

inline void lsq_jennrich(const double x[], double f[]) {
    for (int i = 0; i < 10; ++i) {
        const double k = i + 1.0;
        f[i] = 2.0 + 2.0 * k - (std::exp(k * x[0]) + std::exp(k * x[1]));
    }
}

inline void lsq_freudenstein(const double x[], double f[]) {
    // Both residuals are zero at (5, 4): -13 + 5 + 8 and -29 + 5 + 24.
    f[0] = -13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1];
    f[1] = -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1];
}

inline void lsq_expfit(const double x[], double f[]) {
    static const double y[5] = {2.0, 1.0, 4.0, 3.0, 6.0};
    // Model minus data, the opposite sign to bard and kowalik, so this Jacobian has no leading
    // minus.
    for (int i = 0; i < 5; ++i) f[i] = x[0] * std::exp(x[1] * (i + 1.0)) - y[i];
}

// ---- analytic Jacobians of the problems above ----

inline void lsq_rosenbrock_jac(const double x[], double j[], Integer t) {
    j[0] = -20.0 * x[0], j[1] = 10.0;
    j[t] = -1.0, j[t + 1] = 0.0;
}

inline void lsq_helical_jac(const double x[], double j[], Integer t) {
    const double pi = 3.141592653589793, r2 = x[0] * x[0] + x[1] * x[1], r = std::sqrt(r2);
    // The half turn is a constant and drops out of the derivative, so one formula serves both
    // half-planes. It divides by r2, so x[0] and x[1] must not both be zero.
    j[0] = 100.0 * x[1] / (2.0 * pi * r2), j[1] = -100.0 * x[0] / (2.0 * pi * r2), j[2] = 10.0;
    j[t] = 10.0 * x[0] / r, j[t + 1] = 10.0 * x[1] / r, j[t + 2] = 0.0;
    j[2 * t] = 0.0, j[2 * t + 1] = 0.0, j[2 * t + 2] = 1.0;
}

inline void lsq_box3d_jac(const double x[], double j[], Integer t) {
    for (int i = 0; i < 10; ++i) {
        const double s = 0.1 * (i + 1);
        j[i * t] = -s * std::exp(-s * x[0]);
        j[i * t + 1] = s * std::exp(-s * x[1]);
        j[i * t + 2] = -(std::exp(-s) - std::exp(-10.0 * s));
    }
}

inline void lsq_bard_jac(const double x[], double j[], Integer t) {
    for (int i = 0; i < 15; ++i) {
        // d is the residual's denominator; differentiating -u / d gives the positive u * v / d^2
        // and u * w / d^2.
        const double u = i + 1.0, v = 16.0 - u, w = u < v ? u : v, d = x[1] * v + x[2] * w;
        j[i * t] = -1.0, j[i * t + 1] = u * v / (d * d), j[i * t + 2] = u * w / (d * d);
    }
}

inline void lsq_kowalik_jac(const double x[], double j[], Integer t) {
    static const double u[11] = {4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
    for (int i = 0; i < 11; ++i) {
        // With f = y - x[0] * nu / de, x[1] enters only nu, while x[2] and x[3] enter only de,
        // which is why their columns are positive multiples of x[0] * nu / de^2.
        const double nu = u[i] * u[i] + u[i] * x[1], de = u[i] * u[i] + u[i] * x[2] + x[3];
        j[i * t] = -nu / de, j[i * t + 1] = -x[0] * u[i] / de;
        j[i * t + 2] = x[0] * nu * u[i] / (de * de), j[i * t + 3] = x[0] * nu / (de * de);
    }
}

inline void lsq_jennrich_jac(const double x[], double j[], Integer t) {
    for (int i = 0; i < 10; ++i) {
        const double k = i + 1.0;
        j[i * t] = -k * std::exp(k * x[0]), j[i * t + 1] = -k * std::exp(k * x[1]);
    }
}

inline void lsq_freudenstein_jac(const double x[], double j[], Integer t) {
    j[0] = 1.0, j[1] = (10.0 - 3.0 * x[1]) * x[1] - 2.0;
    j[t] = 1.0, j[t + 1] = (3.0 * x[1] + 2.0) * x[1] - 14.0;
}

inline void lsq_expfit_jac(const double x[], double j[], Integer t) {
    for (int i = 0; i < 5; ++i) {
        const double s = i + 1.0, e = std::exp(x[1] * s);
        j[i * t] = e, j[i * t + 1] = x[0] * s * e;
    }
}

inline const LsqTestProblem kLsqProblems[] = {
    {"rosenbrock", 2, 2, lsq_rosenbrock, {-1.2, 1.0}, lsq_rosenbrock_jac},
    {"helical", 3, 3, lsq_helical, {-1.0, 0.0, 0.0}, lsq_helical_jac},
    {"box3d", 10, 3, lsq_box3d, {0.0, 10.0, 20.0}, lsq_box3d_jac},
    {"bard", 15, 3, lsq_bard, {1.0, 1.0, 1.0}, lsq_bard_jac},
    {"kowalik", 11, 4, lsq_kowalik, {0.25, 0.39, 0.415, 0.39}, lsq_kowalik_jac},
    {"jennrich", 10, 2, lsq_jennrich, {0.3, 0.4}, lsq_jennrich_jac},
    {"freudenstein", 2, 2, lsq_freudenstein, {0.5, -2.0}, lsq_freudenstein_jac},
    {"expfit", 5, 2, lsq_expfit, {1.0, 0.1}, lsq_expfit_jac},
};

// The match is exact and case-sensitive. The pointer refers to the static table and is not to be
// freed; an unknown name gives null, which the caller must check.
inline const LsqTestProblem *find_lsq_problem(const std::string &name) {
    for (const LsqTestProblem &p : kLsqProblems)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace zor::test
