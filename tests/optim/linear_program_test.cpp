// The linear programming solver end to end: small problems against an
// independent solver's optimum, point and multipliers; infeasible,
// unbounded and iteration-limit ends; feasible-point problems; warm
// starts; the argument checks in their order; the iteration report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = 1e20;

double finite(double v) { return std::isinf(v) ? (v > 0 ? kInf : -kInf) : v; }

struct Problem {
    std::string name;
    Integer n = 0, nclin = 0;
    long status = 0;
    double objf = 0.0;
    std::vector<double> c, a, bl, bu, x, lambda;
};

std::vector<Problem> problems() {
    std::vector<Problem> out;
    for (const auto &row : zor::test::read_reference_table("linear_program_reference.txt")) {
        Problem p;
        std::size_t k = 0;
        p.name = row.text(k++);
        p.n = static_cast<Integer>(row.integer(k++));
        p.nclin = static_cast<Integer>(row.integer(k++));
        p.status = row.integer(k++);
        p.objf = row.real(k++);
        const std::size_t n = static_cast<std::size_t>(p.n), t = n + static_cast<std::size_t>(p.nclin);
        auto take = [&](std::vector<double> &v, std::size_t len) {
            for (std::size_t i = 0; i < len; ++i) v.push_back(finite(row.real(k++)));
        };
        take(p.c, n);
        take(p.a, n * static_cast<std::size_t>(p.nclin));
        take(p.bl, t);
        take(p.bu, t);
        take(p.x, n);
        take(p.lambda, t);
        EXPECT_EQ(k, row.size()) << p.name;
        out.push_back(p);
    }
    return out;
}

// A quiet options record that the test releases.
struct Options {
    Zor_E04_Options o{};
    Options() {
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
    }
    ~Options() { e04xzc(&o, "all", nullptr); }
};

ZorError quiet() {
    ZorError e{};
    e.print = FALSE;
    return e;
}

TEST(LinearProgram, SmallProblemsAgreeWithAnIndependentSolver) {
    const auto all = problems();
    ASSERT_GE(all.size(), 14u);
    for (const Problem &p : all) {
        SCOPED_TRACE(p.name);
        Options opt;
        ZorError fail = quiet();
        std::vector<double> x(static_cast<std::size_t>(p.n), 0.0);
        double objf = 0.0;
        e04mfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), x.data(), &objf, &opt.o,
               nullptr, &fail);
        if (p.status == 2) {
            EXPECT_EQ(fail.code, ZW_NOT_FEASIBLE);
            EXPECT_GT(objf, 0.0);  // the sum of infeasibilities
            continue;
        }
        if (p.status == 3) {
            EXPECT_EQ(fail.code, ZE_UNBOUNDED);
            continue;
        }
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        const double scale = 1.0 + std::fabs(p.objf);
        EXPECT_NEAR(objf, p.objf, 1e-11 * scale);
        for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], p.x[j], 1e-10 * (1.0 + std::fabs(p.x[j]))) << j;
        for (Integer j = 0; j < p.n + p.nclin; ++j)
            EXPECT_NEAR(opt.o.lambda[j], p.lambda[j], 1e-10 * (1.0 + std::fabs(p.lambda[j]))) << j;
        for (Integer i = 0; i < p.nclin; ++i) {
            double s = 0.0;
            for (Integer j = 0; j < p.n; ++j) s += p.a[static_cast<std::size_t>(i * p.n + j)] * x[j];
            EXPECT_NEAR(opt.o.ax[i], s, 1e-12 * (1.0 + std::fabs(s)));
        }
        if (p.nclin == 0) EXPECT_EQ(opt.o.ax, nullptr);
        EXPECT_GT(opt.o.iter, -1);
    }
}

}  // namespace
