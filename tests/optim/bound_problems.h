// Hock-Schittkowski problems with simple bounds (and a one-variable one),
// with analytic gradients, shared by the tests of the bound-constrained
// minimisers. The functions and bounds are those of
// tests/data/bound_minimiser_reference.py; id 202 is HS2 from a second
// start, id 0 the unbounded Rosenbrock function and id 7 is e^x - 2x
// (minimum at ln 2).
#pragma once

#include <cmath>
#include <vector>

namespace zor::test::bound_problems {

using Vec = std::vector<double>;

inline constexpr double kNone = 1e20;

struct Problem {
    int id, n;
    Vec start, bl, bu;
};

inline double value(int id, const double *x) {
    switch (id) {
        case 1: case 2: case 202: case 0:
            return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
        case 3: return x[1] + 1e-5 * std::pow(x[1] - x[0], 2);
        case 4: return std::pow(x[0] + 1, 3) / 3 + x[1];
        case 5: return std::sin(x[0] + x[1]) + std::pow(x[0] - x[1], 2) - 1.5 * x[0] + 2.5 * x[1] + 1;
        case 38:
            return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2) +
                   90 * std::pow(x[3] - x[2] * x[2], 2) + std::pow(1 - x[2], 2) +
                   10.1 * (std::pow(x[1] - 1, 2) + std::pow(x[3] - 1, 2)) + 19.8 * (x[1] - 1) * (x[3] - 1);
        case 45: return 2 - x[0] * x[1] * x[2] * x[3] * x[4] / 120;
        case 7: return std::exp(x[0]) - 2 * x[0];
        default: return 0.0;
    }
}

// The gradient into out[0 .. n-1]: the problem's own elements are formed in
// full and the first n of them copied, so that a shorter out is never
// written past its end.
inline void gradient(int id, const double *x, int n, double *out) {
    double g[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    switch (id) {
        case 1: case 2: case 202: case 0:
            g[0] = -400 * x[0] * (x[1] - x[0] * x[0]) - 2 * (1 - x[0]);
            g[1] = 200 * (x[1] - x[0] * x[0]);
            break;
        case 3: g[0] = -2e-5 * (x[1] - x[0]); g[1] = 1 + 2e-5 * (x[1] - x[0]); break;
        case 4: g[0] = std::pow(x[0] + 1, 2); g[1] = 1; break;
        case 5:
            g[0] = std::cos(x[0] + x[1]) + 2 * (x[0] - x[1]) - 1.5;
            g[1] = std::cos(x[0] + x[1]) - 2 * (x[0] - x[1]) + 2.5;
            break;
        case 38:
            g[0] = -400 * x[0] * (x[1] - x[0] * x[0]) - 2 * (1 - x[0]);
            g[1] = 200 * (x[1] - x[0] * x[0]) + 20.2 * (x[1] - 1) + 19.8 * (x[3] - 1);
            g[2] = -360 * x[2] * (x[3] - x[2] * x[2]) - 2 * (1 - x[2]);
            g[3] = 180 * (x[3] - x[2] * x[2]) + 20.2 * (x[3] - 1) + 19.8 * (x[1] - 1);
            break;
        case 45:
            for (int i = 0; i < 5; ++i) {
                double p = 1.0;
                for (int j = 0; j < 5; ++j)
                    if (j != i) p *= x[j];
                g[i] = -p / 120;
            }
            break;
        case 7: g[0] = std::exp(x[0]) - 2; break;
        default: break;
    }
    for (int i = 0; i < n; ++i) out[i] = i < 5 ? g[i] : 0.0;
}

inline Vec gradient(int id, const double *x, int n) {
    Vec g(static_cast<std::size_t>(n));
    gradient(id, x, n, g.data());
    return g;
}

// The start and bounds of the problems of the reference table.
inline Problem problem(int id) {
    switch (id) {
        case 1: return {1, 2, {-2, 1}, {-kNone, -1.5}, {kNone, kNone}};
        case 2: return {2, 2, {-2, 1.5}, {-kNone, 1.5}, {kNone, kNone}};
        case 202: return {202, 2, {2, 2}, {-kNone, 1.5}, {kNone, kNone}};
        case 3: return {3, 2, {10, 1}, {-kNone, 0}, {kNone, kNone}};
        case 4: return {4, 2, {1.125, 0.125}, {1, 0}, {kNone, kNone}};
        case 5: return {5, 2, {0, 0}, {-1.5, -3}, {4, 3}};
        case 38: return {38, 4, {-3, -1, -3, -1}, Vec(4, -10), Vec(4, 10)};
        case 45: return {45, 5, Vec(5, 2), Vec(5, 0), {1, 2, 3, 4, 5}};
        default: return {};
    }
}

}  // namespace zor::test::bound_problems
