// Two convex quadratic programs of the public Maros-Meszaros set
// (tests/data/maros_meszaros), solved by e04nfc (Zor_QP2) from x = 0 with
// default options: the last n rows of each problem's A are the identity
// and become the bounds on x, the others the general rows, P the Hessian.
// Both runs end at a dead point (a singular reduced Hessian) at the
// published optimum, after more than a thousand steps; the answer is
// judged by the optimality conditions, formed here from the data: x
// feasible, the gradient q + P x equal to the combination of the
// constraints' gradients with lambda, and each multiplier of the sign its
// status requires. Each solve takes a few seconds.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/reference_table.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

using Vec = std::vector<double>;

// min r + q'x + x'Px/2 subject to bl <= (x, A x) <= bu; P and A dense,
// row-major (n by n, m by n).
struct MarosQp {
    Integer n = 0, m = 0;
    double r = 0.0;
    Vec p, q, a, bl, bu;
};

// A problem file: "n m nnzP nnzA", r, the nonzeros "i j value" of P (both
// triangles), q, the nonzeros of the whole constraint matrix, then "l u"
// for each of its rows; its last n rows are the identity.
MarosQp read_problem(const std::string &file) {
    MarosQp p;
    const auto rows = zor::test::read_reference_table("maros_meszaros/" + file);
    if (rows.empty()) return p;
    const std::size_t n = static_cast<std::size_t>(rows[0].integer(0));
    const std::size_t mall = static_cast<std::size_t>(rows[0].integer(1));
    const std::size_t nnzp = static_cast<std::size_t>(rows[0].integer(2));
    const std::size_t nnza = static_cast<std::size_t>(rows[0].integer(3));
    if (mall < n || rows.size() != 2 + nnzp + n + nnza + mall) {
        ADD_FAILURE() << file << ": " << rows.size() << " rows";
        return p;
    }
    const std::size_t m = mall - n;
    p.n = static_cast<Integer>(n);
    p.m = static_cast<Integer>(m);
    std::size_t k = 1;
    p.r = rows[k++].real(0);
    p.p.assign(n * n, 0.0);
    for (std::size_t t = 0; t < nnzp; ++t, ++k)
        p.p[static_cast<std::size_t>(rows[k].integer(0)) * n + static_cast<std::size_t>(rows[k].integer(1))] =
            rows[k].real(2);
    for (std::size_t j = 0; j < n; ++j, ++k) p.q.push_back(rows[k].real(0));
    p.a.assign(m * n, 0.0);
    for (std::size_t t = 0; t < nnza; ++t, ++k) {
        const std::size_t i = static_cast<std::size_t>(rows[k].integer(0));
        const std::size_t j = static_cast<std::size_t>(rows[k].integer(1));
        const double v = rows[k].real(2);
        if (i < m) {
            p.a[i * n + j] = v;
        } else if (i - m != j || v != 1.0) {
            ADD_FAILURE() << file << ": row " << i << " of the last n is not a unit row";
        }
    }
    Vec rl, ru;
    for (std::size_t i = 0; i < mall; ++i, ++k) {
        rl.push_back(rows[k].real(0));
        ru.push_back(rows[k].real(1));
    }
    // The variables' bounds first, then the general rows'.
    for (std::size_t j = 0; j < n; ++j) {
        p.bl.push_back(rl[m + j]);
        p.bu.push_back(ru[m + j]);
    }
    for (std::size_t i = 0; i < m; ++i) {
        p.bl.push_back(rl[i]);
        p.bu.push_back(ru[i]);
    }
    return p;
}

// One run from x = 0 with default options (quiet); H is P, whose upper
// triangle the default product reads.
void solve_and_check(const std::string &file, double published) {
    SCOPED_TRACE(file);
    const MarosQp p = read_problem(file);
    ASSERT_GT(p.n, 0);
    const std::size_t n = static_cast<std::size_t>(p.n);
    const std::size_t total = n + static_cast<std::size_t>(p.m);
    zor::test::SolverOptions o;
    o.o.prob = Zor_QP2;
    ZorError fail = zor::test::quiet_error();
    Vec x(n, 0.0);
    double objf = 0.0;
    e04nfc(p.n, p.m, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.q.data(), p.p.data(), p.n, nullptr, x.data(),
           &objf, &o.o, nullptr, &fail);
    // A minimum: unique, or at a singular reduced Hessian.
    ASSERT_TRUE(fail.code == ZE_NOERROR || fail.code == ZW_DEAD_POINT) << fail.code;
    const Vec lambda(o.o.lambda, o.o.lambda + total);
    const std::vector<Integer> state(o.o.state, o.o.state + total);

    // The objective at x formed again, against objf and the published
    // optimum (8 digits: half a unit of the last).
    Vec px(n, 0.0);
    double f = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (std::size_t j = 0; j < n; ++j) s += p.p[i * n + j] * x[j];
        px[i] = s;
        f += p.q[i] * x[i] + 0.5 * x[i] * s;
    }
    EXPECT_NEAR(objf, f, 1e-12 * std::fabs(f));
    EXPECT_NEAR(p.r + f, published, 5e-8 * std::fabs(published));

    // Feasibility to ftol (sqrt(eps)) in each constraint's units, beside
    // the rounding of its value.
    const double ftol = std::sqrt(DBL_EPSILON);
    for (std::size_t j = 0; j < total; ++j) {
        double v = 0.0, size = 0.0;
        if (j < n) {
            v = x[j];
        } else {
            const double *row = p.a.data() + (j - n) * n;
            for (std::size_t k = 0; k < n; ++k) {
                v += row[k] * x[k];
                size += std::fabs(row[k] * x[k]);
            }
        }
        const double tol = ftol + 4.0 * n * DBL_EPSILON * size;
        if (p.bl[j] > -zor::test::kInfBound) {
            EXPECT_GE(v, p.bl[j] - tol) << "constraint " << j;
        }
        if (p.bu[j] < zor::test::kInfBound) {
            EXPECT_LE(v, p.bu[j] + tol) << "constraint " << j;
        }
    }

    // Stationarity: q + P x - sum of lambda_j times constraint j's gradient,
    // within 1e-9 of the largest term of the sum; the signs of the
    // multipliers by their statuses, to 1e-12 of the largest.
    Vec g(n), largest(n);
    double lsize = 0.0;
    for (const double l : lambda) lsize = std::fmax(lsize, std::fabs(l));
    double term = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        g[i] = p.q[i] + px[i];
        term = std::fmax(term, std::fabs(p.q[i]));
        for (std::size_t j = 0; j < n; ++j) term = std::fmax(term, std::fabs(p.p[i * n + j] * x[j]));
    }
    for (std::size_t j = 0; j < total; ++j) {
        const double l = lambda[j];
        const Integer st = state[j];
        if (st == 1) {
            EXPECT_GE(l, -1e-12 * lsize) << "constraint " << j << " at its lower bound";
        }
        if (st == 2) {
            EXPECT_LE(l, 1e-12 * lsize) << "constraint " << j << " at its upper bound";
        }
        if (st == 3) {
            EXPECT_EQ(p.bl[j], p.bu[j]) << "constraint " << j << " an equality";
        }
        if (st <= 0) {
            EXPECT_EQ(l, 0.0) << "constraint " << j << " with state " << st;
        }
        if (j < n) {
            g[j] -= l;
            term = std::fmax(term, std::fabs(l));
        } else {
            const double *row = p.a.data() + (j - n) * n;
            for (std::size_t k = 0; k < n; ++k) {
                g[k] -= l * row[k];
                term = std::fmax(term, std::fabs(l * row[k]));
            }
        }
    }
    double worst = 0.0;
    for (const double v : g) worst = std::fmax(worst, std::fabs(v));
    EXPECT_LE(worst, 1e-9 * term) << "largest term " << term;
}

TEST(MarosMeszaros, DeadPointAtTheOptimumWithItsMultipliers_qgrow22) {
    solve_and_check("qgrow22.txt", -1.4962895e+08);
}

TEST(MarosMeszaros, DeadPointAtTheOptimumWithItsMultipliers_qfffff80) {
    solve_and_check("qfffff80.txt", 8.7314747e+05);
}

}  // namespace
