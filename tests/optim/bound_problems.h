// Hock-Schittkowski problems with simple bounds (and a one-variable one),
// with analytic gradients, shared by the tests of the bound-constrained
// minimisers. The functions and bounds are those of
// tests/data/bound_minimiser_reference.py; id 202 is HS2 from a second
// start, id 0 the unbounded Rosenbrock function and id 7 is e^x - 2x
// (minimum at ln 2). Ids 101 to 105 are problems of the More-Garbow-
// Hillstrom collection (Beale, Freudenstein-Roth, helical valley, Powell's
// singular function, Brown's badly scaled function) with bounds that cut
// off their unconstrained minima (the helical valley kept on x1 >= 0, away
// from the cut of its angle), and id 8 is sum x_i^1.5 - c_i x_i over
// x >= 0, which is not defined below 0 (NaN there).
#pragma once

#include <cmath>
#include <numbers>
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
        case 8: {
            double f = 0.0;
            for (int i = 0; i < 4; ++i) f += std::pow(x[i], 1.5) - (i + 1) * x[i];
            return f;
        }
        case 101: {
            const double y[3] = {1.5, 2.25, 2.625};
            double f = 0.0;
            for (int i = 0; i < 3; ++i) f += std::pow(y[i] - x[0] * (1 - std::pow(x[1], i + 1)), 2);
            return f;
        }
        case 102:
            return std::pow(-13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1], 2) +
                   std::pow(-29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1], 2);
        case 103: {
            const double th = std::atan2(x[1], x[0]) / (2 * std::numbers::pi), r = std::hypot(x[0], x[1]);
            return 100 * (std::pow(x[2] - 10 * th, 2) + std::pow(r - 1, 2)) + x[2] * x[2];
        }
        case 104:
            return std::pow(x[0] + 10 * x[1], 2) + 5 * std::pow(x[2] - x[3], 2) + std::pow(x[1] - 2 * x[2], 4) +
                   10 * std::pow(x[0] - x[3], 4);
        case 105: return std::pow(x[0] - 1e6, 2) + std::pow(x[1] - 2e-6, 2) + std::pow(x[0] * x[1] - 2, 2);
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
        case 8:
            for (int i = 0; i < 4; ++i) g[i] = 1.5 * std::sqrt(x[i]) - (i + 1);
            break;
        case 101: {
            const double y[3] = {1.5, 2.25, 2.625};
            for (int i = 0; i < 3; ++i) {
                const double p = std::pow(x[1], i + 1), r = y[i] - x[0] * (1 - p);
                g[0] += -2 * r * (1 - p);
                g[1] += 2 * r * x[0] * (i + 1) * std::pow(x[1], i);
            }
            break;
        }
        case 102: {
            const double r1 = -13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1];
            const double r2 = -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1];
            g[0] = 2 * r1 + 2 * r2;
            g[1] = 2 * r1 * (10 * x[1] - 3 * x[1] * x[1] - 2) + 2 * r2 * (3 * x[1] * x[1] + 2 * x[1] - 14);
            break;
        }
        case 103: {
            const double th = std::atan2(x[1], x[0]) / (2 * std::numbers::pi), r2 = x[0] * x[0] + x[1] * x[1];
            const double r = std::sqrt(r2), a = x[2] - 10 * th;
            // d(theta)/dx0 = -x1 / (2 pi r^2), d(theta)/dx1 = x0 / (2 pi r^2).
            g[0] = 200 * a * (10 * x[1] / (2 * std::numbers::pi * r2)) + 200 * (r - 1) * x[0] / r;
            g[1] = 200 * a * (-10 * x[0] / (2 * std::numbers::pi * r2)) + 200 * (r - 1) * x[1] / r;
            g[2] = 200 * a + 2 * x[2];
            break;
        }
        case 104:
            g[0] = 2 * (x[0] + 10 * x[1]) + 40 * std::pow(x[0] - x[3], 3);
            g[1] = 20 * (x[0] + 10 * x[1]) + 4 * std::pow(x[1] - 2 * x[2], 3);
            g[2] = 10 * (x[2] - x[3]) - 8 * std::pow(x[1] - 2 * x[2], 3);
            g[3] = -10 * (x[2] - x[3]) - 40 * std::pow(x[0] - x[3], 3);
            break;
        case 105:
            g[0] = 2 * (x[0] - 1e6) + 2 * (x[0] * x[1] - 2) * x[1];
            g[1] = 2 * (x[1] - 2e-6) + 2 * (x[0] * x[1] - 2) * x[0];
            break;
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
        case 8: return {8, 4, Vec(4, 0), Vec(4, 0), Vec(4, kNone)};
        case 101: return {101, 2, {1, 1}, {0.6, 0.5}, {2.5, 4.5}};
        case 102: return {102, 2, {0.5, -2}, {0, -30}, {20, 0.9}};
        case 103: return {103, 3, {-1, 0.1, 0}, {-100, 0, -1}, {0.8, 1, 1}};
        case 104: return {104, 4, {3, -1, 0, 1}, {0.1, -20, 0.1, 0.1}, {100, 20, 100, 100}};
        case 105: return {105, 2, {1, 1}, {0, 3e-6}, {1e6, 100}};
        default: return {};
    }
}

}  // namespace zor::test::bound_problems
