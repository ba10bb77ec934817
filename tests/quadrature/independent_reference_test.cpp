// Comparisons with numpy's Gaussian rules and with scipy's QUADPACK run of
// the adaptive method with extrapolation (tests/data/quadrature_independent.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "quad_fixtures.h"
#include "zorvane/d01.h"

namespace {

struct RuleRef {
    const char *kind;
    int n;
    std::vector<double> x, w;
};
const RuleRef kRules[] = {
#define QUAD_RULES
#include "../data/quadrature_independent.inc"
#undef QUAD_RULES
};

struct ListRef {
    const char *name;
    Integer last, neval;
    double result, abserr;
    std::vector<double> a, b, r, e;
};
const ListRef kLists[] = {
#define QUAD_LISTS
#include "../data/quadrature_independent.inc"
#undef QUAD_LISTS
};

}  // namespace

TEST(IndependentReferences, GaussRulesAgreeWithNumpy) {
    for (const RuleRef &ref : kRules) {
        SCOPED_TRACE(testing::Message() << ref.kind << " " << ref.n);
        const Integer quadrule = std::strcmp(ref.kind, "legendre") == 0 ? 0
                                 : std::strcmp(ref.kind, "hermite") == 0 ? 3 : 2;
        std::vector<double> w(ref.n), x(ref.n);
        ZorError fail{};
        d01bbc(quadrule, quadrule == 0 ? -1.0 : 0.0, 1.0, 1, ref.n, w.data(), x.data(), &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR);
        // Legendre and Hermite come out decreasing, numpy's increasing.
        const bool reversed = quadrule != 2;
        // numpy's values are good to about 1e-14 absolute for the nodes; its
        // small outer weights and large Laguerre nodes carry relative errors
        // up to about 1e-12.
        const double tol = quadrule == 2 ? 1e-11 : 1e-13;
        const double wtol = quadrule == 2 ? 1e-11 : 2e-12;
        for (int i = 0; i < ref.n; ++i) {
            const int j = reversed ? ref.n - 1 - i : i;
            EXPECT_NEAR(x[i], ref.x[j], tol * std::max(1.0, std::fabs(ref.x[j]))) << i;
            EXPECT_NEAR(w[i], ref.w[j], wtol * std::fabs(ref.w[j])) << i;
        }
    }
}

TEST(IndependentReferences, SubintervalListsAgreeWithQuadpack) {
    struct P {
        const char *name;
        quad_test::Integrand f;
        double a, b;
    } problems[] = {
        {"inv_sqrt", [](double x) { return 1.0 / std::sqrt(x); }, 0.0, 1.0},
        {"peak", [](double x) { return 1.0 / ((x - 0.3) * (x - 0.3) + 1e-4); }, 0.0, 1.0},
        {"runge", [](double x) { return 1.0 / (1.0 + 25.0 * x * x); }, -1.0, 1.0},
    };
    for (const P &p : problems) {
        SCOPED_TRACE(p.name);
        const ListRef *ref = nullptr;
        for (const ListRef &l : kLists)
            if (std::strcmp(l.name, p.name) == 0) ref = &l;
        ASSERT_NE(ref, nullptr);
        quad_test::Outcome out;
        quad_test::run(out, d01ajc, p.f, p.a, p.b, 0.0, 1e-8, 50);
        ASSERT_EQ(out.code, ZE_NOERROR);
        EXPECT_EQ(out.qp.num_subint, ref->last);
        EXPECT_EQ(out.qp.fun_count, ref->neval);
        EXPECT_NEAR(out.result, ref->result, 4e-16 * std::fabs(ref->result));
        ASSERT_EQ(static_cast<std::size_t>(out.qp.num_subint), ref->a.size());
        for (Integer i = 0; i < out.qp.num_subint; ++i) {
            EXPECT_EQ(out.qp.sub_int_beg_pts[i], ref->a[i]);
            EXPECT_EQ(out.qp.sub_int_end_pts[i], ref->b[i]);
            EXPECT_NEAR(out.qp.sub_int_result[i], ref->r[i], 4e-16 * std::fabs(ref->r[i]));
            // The estimates share the rule's formula; where the round-off
            // floor acts ours uses a machine precision half as large.
            EXPECT_LE(out.qp.sub_int_error[i], ref->e[i] * (1 + 1e-12));
            EXPECT_GE(out.qp.sub_int_error[i], 0.4 * ref->e[i]);
        }
    }
}
