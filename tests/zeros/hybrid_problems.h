// Standard test systems of nonlinear equations (Moré, Garbow and Hillstrom)
// with their starting points and, where written, analytic Jacobians.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zorvane/types.h"

namespace c05test {

// Values into f (n of them); the Jacobian, when jac is not null, row-major
// with trailing dimension td.
using Eval = void (*)(int n, const double *x, double *f, double *jac, int td);

// The fields are filled by position in problems(), so their order matters. x0 must hold n values,
// because callers take it as the whole starting vector and size their other arrays from n.
struct Problem {
    const char *name;
    int n;
    Eval eval;
    std::vector<double> x0;
    std::vector<double> solution;  // empty when not unique or not closed-form
};

// Clears just the leading n by n block, so padding past column n in a row keeps whatever the
// caller put there. The systems with sparse Jacobians call this first and then write their
// nonzeros.
inline void zero_jac(int n, double *jac, int td) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) jac[i * td + j] = 0.0;
}

// Either pointer may be null, and the part it stands for is then skipped. The hybrid tests rely on
// this to ask for values alone or for the Jacobian alone.
inline void rosenbrock(int, const double *x, double *f, double *jac, int td) {
    if (f) {
        f[0] = 1.0 - x[0];
        f[1] = 10.0 * (x[1] - x[0] * x[0]);
    }
    if (jac) {
        jac[0] = -1.0;
        jac[1] = 0.0;
        // Index td is row 1, column 0: the derivative of 10 (x1 - x0^2) by x0.
        jac[td] = -20.0 * x[0];
        jac[td + 1] = 10.0;
    }
}

// At the root x = 0 the last two rows of the Jacobian vanish, since both are derivatives of
// squares, so the matrix is singular exactly where the solver has to converge.
inline void powell_singular(int n, const double *x, double *f, double *jac, int td) {
    const double s5 = std::sqrt(5.0), s10 = std::sqrt(10.0);
    if (f) {
        f[0] = x[0] + 10.0 * x[1];
        f[1] = s5 * (x[2] - x[3]);
        f[2] = (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]);
        f[3] = s10 * (x[0] - x[3]) * (x[0] - x[3]);
    }
    if (jac) {
        zero_jac(n, jac, td);
        jac[0] = 1.0;
        jac[1] = 10.0;
        jac[td + 2] = s5;
        jac[td + 3] = -s5;
        // Chain rule on the square: 2 (x1 - 2 x2) times the inner derivatives 1 and -2, which
        // gives the factors 2 and -4 of this row.
        jac[2 * td + 1] = 2.0 * (x[1] - 2.0 * x[2]);
        jac[2 * td + 2] = -4.0 * (x[1] - 2.0 * x[2]);
        jac[3 * td + 0] = 2.0 * s10 * (x[0] - x[3]);
        jac[3 * td + 3] = -2.0 * s10 * (x[0] - x[3]);
    }
}

// The rows differ hugely in size. At the start (0, 1) the first Jacobian row is (1e4, 0), while
// the second is (-1, -0.37).
inline void powell_badly_scaled(int, const double *x, double *f, double *jac, int td) {
    if (f) {
        f[0] = 1.0e4 * x[0] * x[1] - 1.0;
        f[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
    }
    if (jac) {
        jac[0] = 1.0e4 * x[1];
        jac[1] = 1.0e4 * x[0];
        jac[td] = -std::exp(-x[0]);
        jac[td + 1] = -std::exp(-x[1]);
    }
}

inline void wood(int n, const double *x, double *f, double *jac, int td) {
    // Values and Jacobian both use these two terms, so they are formed before either null test.
    const double t1 = x[1] - x[0] * x[0], t2 = x[3] - x[2] * x[2];
    if (f) {
        f[0] = -200.0 * x[0] * t1 - (1.0 - x[0]);
        f[1] = 200.0 * t1 + 20.2 * (x[1] - 1.0) + 19.8 * (x[3] - 1.0);
        f[2] = -180.0 * x[2] * t2 - (1.0 - x[2]);
        f[3] = 180.0 * t2 + 20.2 * (x[3] - 1.0) + 19.8 * (x[1] - 1.0);
    }
    if (jac) {
        zero_jac(n, jac, td);
        // Product rule on -200 x0 (x1 - x0^2), plus 1 from the linear term. At the start x0 = -3,
        // x1 = -1, so t1 = -10 and the entry is 2000 + 3600 + 1 = 5601.
        jac[0] = -200.0 * t1 + 400.0 * x[0] * x[0] + 1.0;
        jac[1] = -200.0 * x[0];
        jac[td] = -400.0 * x[0];
        jac[td + 1] = 200.0 + 20.2;
        jac[td + 3] = 19.8;
        jac[2 * td + 2] = -180.0 * t2 + 360.0 * x[2] * x[2] + 1.0;
        jac[2 * td + 3] = -180.0 * x[2];
        jac[3 * td + 1] = 19.8;
        jac[3 * td + 2] = -360.0 * x[2];
        jac[3 * td + 3] = 180.0 + 20.2;
    }
}

inline void helical_valley(int n, const double *x, double *f, double *jac, int td) {
    const double tpi = 8.0 * std::atan(1.0);
    // t1 is the angle of (x0, x1) in turns. This first value serves x0 = 0, where the quotient
    // below cannot be formed; x1 = 0 then counts as a positive quarter turn.
    double t1 = x[1] < 0.0 ? -0.25 : 0.25;
    if (x[0] > 0.0) t1 = std::atan(x[1] / x[0]) / tpi;
    // atan covers just the right half plane, so the left half is shifted by half a turn. The start
    // (-1, 0, 0) gives t1 = 0.5 and f[0] = -50.
    if (x[0] < 0.0) t1 = std::atan(x[1] / x[0]) / tpi + 0.5;
    // The Jacobian divides by r2 and by its root, so it needs x0 and x1 not both zero.
    const double r2 = x[0] * x[0] + x[1] * x[1];
    const double t2 = std::sqrt(r2);
    if (f) {
        f[0] = 10.0 * (x[2] - 10.0 * t1);
        f[1] = 10.0 * (t2 - 1.0);
        f[2] = x[2];
    }
    if (jac) {
        zero_jac(n, jac, td);
        // d theta / dx = -x1 / (2 pi r^2), d theta / dy = x0 / (2 pi r^2)
        jac[0] = 100.0 * x[1] / (tpi * r2);
        jac[1] = -100.0 * x[0] / (tpi * r2);
        jac[2] = 10.0;
        jac[td] = 10.0 * x[0] / t2;
        jac[td + 1] = 10.0 * x[1] / t2;
        jac[2 * td + 2] = 1.0;
    }
}

inline void brown_almost_linear(int n, const double *x, double *f, double *jac, int td) {
    double sum = 0.0, prod = 1.0;
    for (int j = 0; j < n; ++j) {
        sum += x[j];
        prod *= x[j];
    }
    if (f) {
        // With all x equal to 1 this is 1 + n - (n + 1) = 0 and the product equation is also met,
        // so the vector of ones is a root.
        for (int k = 0; k < n - 1; ++k) f[k] = x[k] + sum - (n + 1);
        f[n - 1] = prod - 1.0;
    }
    if (jac) {
        for (int k = 0; k < n - 1; ++k)
            for (int j = 0; j < n; ++j) jac[k * td + j] = j == k ? 2.0 : 1.0;
        for (int j = 0; j < n; ++j) {
            // The product is rebuilt without x[j] instead of dividing prod by x[j], which would
            // fail for a zero component.
            double p = 1.0;
            for (int i = 0; i < n; ++i)
                if (i != j) p *= x[i];
            jac[(n - 1) * td + j] = p;
        }
    }
}

inline void discrete_bvp(int n, const double *x, double *f, double *jac, int td) {
    const double h = 1.0 / (n + 1);
    if (f) {
        for (int k = 0; k < n; ++k) {
            const double t = (k + 1) * h;
            // Neighbours outside the grid count as zero, which builds the boundary values into the
            // first and last equations.
            const double xm = k > 0 ? x[k - 1] : 0.0, xp = k < n - 1 ? x[k + 1] : 0.0;
            const double c = x[k] + t + 1.0;
            f[k] = 2.0 * x[k] - xm - xp + h * h * c * c * c / 2.0;
        }
    }
    if (jac) {
        zero_jac(n, jac, td);
        for (int k = 0; k < n; ++k) {
            const double t = (k + 1) * h;
            const double c = x[k] + t + 1.0;
            jac[k * td + k] = 2.0 + 1.5 * h * h * c * c;
            // Without these guards the first row would write before the array and the last row
            // would write into column n, outside the square part.
            if (k > 0) jac[k * td + k - 1] = -1.0;
            if (k < n - 1) jac[k * td + k + 1] = -1.0;
        }
    }
}

inline void discrete_integral(int n, const double *x, double *f, double *jac, int td) {
    const double h = 1.0 / (n + 1);
    if (f) {
        for (int k = 0; k < n; ++k) {
            const double tk = (k + 1) * h;
            double s1 = 0.0, s2 = 0.0;
            // The sum is split at k because the weight changes there: (1 - tk) tj up to and
            // including k, tk (1 - tj) beyond it.
            for (int j = 0; j <= k; ++j) {
                const double tj = (j + 1) * h, c = x[j] + tj + 1.0;
                s1 += tj * c * c * c;
            }
            for (int j = k + 1; j < n; ++j) {
                const double tj = (j + 1) * h, c = x[j] + tj + 1.0;
                s2 += (1.0 - tj) * c * c * c;
            }
            f[k] = x[k] + h * ((1.0 - tk) * s1 + tk * s2) / 2.0;
        }
    }
    if (jac) {
        // This Jacobian is dense and the loops assign all n by n entries, so no clearing is needed
        // first.
        for (int k = 0; k < n; ++k) {
            const double tk = (k + 1) * h;
            for (int j = 0; j < n; ++j) {
                const double tj = (j + 1) * h, c = x[j] + tj + 1.0;
                // Same split as in the values. For n = 3, k = 0, j = 2: tk = 0.25, tj = 0.75 and w
                // = 0.25 * 0.25 = 0.0625.
                const double w = j <= k ? (1.0 - tk) * tj : tk * (1.0 - tj);
                jac[k * td + j] = h * w * 3.0 * c * c / 2.0 + (j == k ? 1.0 : 0.0);
            }
        }
    }
}

inline void trigonometric(int n, const double *x, double *f, double *jac, int td) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += std::cos(x[j]);
    if (f) {
        for (int k = 0; k < n; ++k)
            f[k] = n - sum + (k + 1) * (1.0 - std::cos(x[k])) - std::sin(x[k]);
    }
    if (jac) {
        // Through the shared cosine sum, column j has sin(x[j]) in every row; the equation's own
        // terms add to the diagonal alone.
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                jac[k * td + j] =
                    std::sin(x[j]) + (j == k ? (k + 1) * std::sin(x[k]) - std::cos(x[k]) : 0.0);
    }
}

inline void variably_dimensioned(int n, const double *x, double *f, double *jac, int td) {
    double s = 0.0;
    // s is zero when all x are 1, which makes every equation zero there. From vd_start(10) it is
    // -(1 + 4 + ... + 100) / 10 = -38.5, so the cubic term dominates at first.
    for (int j = 0; j < n; ++j) s += (j + 1) * (x[j] - 1.0);
    if (f) {
        for (int k = 0; k < n; ++k) f[k] = x[k] - 1.0 + (k + 1) * s * (1.0 + 2.0 * s * s);
    }
    if (jac) {
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                jac[k * td + j] = (k + 1) * (j + 1) * (1.0 + 6.0 * s * s) + (j == k ? 1.0 : 0.0);
    }
}

inline void broyden_tridiagonal(int n, const double *x, double *f, double *jac, int td) {
    if (f) {
        for (int k = 0; k < n; ++k) {
            const double xm = k > 0 ? x[k - 1] : 0.0, xp = k < n - 1 ? x[k + 1] : 0.0;
            // Quadratic in x[k] with second derivative -4. The difference Jacobian test depends on
            // this when it expects a forward difference to be off by -2h.
            f[k] = (3.0 - 2.0 * x[k]) * x[k] - xm - 2.0 * xp + 1.0;
        }
    }
    if (jac) {
        zero_jac(n, jac, td);
        for (int k = 0; k < n; ++k) {
            jac[k * td + k] = 3.0 - 4.0 * x[k];
            if (k > 0) jac[k * td + k - 1] = -1.0;
            if (k < n - 1) jac[k * td + k + 1] = -2.0;
        }
    }
}

inline void broyden_banded(int n, const double *x, double *f, double *jac, int td) {
    const int ml = 5, mu = 1;
    if (f) {
        for (int k = 0; k < n; ++k) {
            double s = 0.0;
            // Row k couples to at most five columns before it and one after, clipped to the
            // matrix: for n = 10, row 0 uses columns 0 to 1 and row 7 uses columns 2 to 8.
            for (int j = std::max(0, k - ml); j <= std::min(n - 1, k + mu); ++j)
                if (j != k) s += x[j] * (1.0 + x[j]);
            f[k] = x[k] * (2.0 + 5.0 * x[k] * x[k]) + 1.0 - s;
        }
    }
    if (jac) {
        zero_jac(n, jac, td);
        for (int k = 0; k < n; ++k) {
            // The bounds must match those of the sum above. The diagonal comes from 2 x + 5 x^3
            // alone, as the sum leaves out j = k.
            for (int j = std::max(0, k - ml); j <= std::min(n - 1, k + mu); ++j)
                jac[k * td + j] = j == k ? 2.0 + 15.0 * x[k] * x[k] : -(1.0 + 2.0 * x[j]);
        }
    }
}

// Samples t (t - 1) at the interior grid points; it is zero at t = 0 and t = 1, in line with the
// zero neighbours in discrete_bvp.
inline std::vector<double> bvp_start(int n) {
    std::vector<double> x(n);
    const double h = 1.0 / (n + 1);
    for (int k = 0; k < n; ++k) {
        const double t = (k + 1) * h;
        x[k] = t * (t - 1.0);
    }
    return x;
}

inline std::vector<double> vd_start(int n) {
    std::vector<double> x(n);
    // The cast keeps the division from truncating, which would give 1 for all but the last
    // component. For n = 10 the values run 0.9, 0.8, down to 0.
    for (int j = 0; j < n; ++j) x[j] = 1.0 - static_cast<double>(j + 1) / n;
    return x;
}

// The list is built on the first call and lives until the program ends, so tests may keep pointers
// to its entries.
inline const std::vector<Problem> &problems() {
    // Order matters: the difference Jacobian test takes broyden_tridiagonal by index 10, so new
    // systems belong at the end. Names must stay unique, because the ratio test looks systems up
    // by name.
    static const std::vector<Problem> list = {
        {"rosenbrock", 2, rosenbrock, {-1.2, 1.0}, {1.0, 1.0}},
        {"powell_singular", 4, powell_singular, {3.0, -1.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 0.0}},
        {"powell_badly_scaled", 2, powell_badly_scaled, {0.0, 1.0}, {}},
        {"wood", 4, wood, {-3.0, -1.0, -3.0, -1.0}, {}},  // ends at another zero of the system
        {"helical_valley", 3, helical_valley, {-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
        {"brown_almost_linear", 10, brown_almost_linear, std::vector<double>(10, 0.5), {}},
        {"discrete_bvp", 10, discrete_bvp, bvp_start(10), {}},
        {"discrete_integral", 10, discrete_integral, bvp_start(10), {}},
        {"trigonometric", 10, trigonometric, std::vector<double>(10, 0.1), {}},
        {"variably_dimensioned", 10, variably_dimensioned, vd_start(10),
         std::vector<double>(10, 1.0)},
        {"broyden_tridiagonal", 10, broyden_tridiagonal, std::vector<double>(10, -1.0), {}},
        {"broyden_banded", 10, broyden_banded, std::vector<double>(10, -1.0), {}},
    };
    return list;
}

}  // namespace c05test
