// Verification of derivatives at a point: the evaluation at x, the checks
// of the objective gradient and of the constraint Jacobian, the intervals
// and estimates of unset elements, and the state that holds the results.
// Derivatives are compared with an mpmath table (tests/data).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frame/alloc.h"
#include "optim/unconstrained/gradient_check.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/types.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using zor::optim::kDerivAssumedConst;
using zor::optim::kDerivUnset;

const double kEps = x02ajc();
const double kFPrec = std::pow(kEps, 0.9);

// ---- the test problem (n = 3, up to 3 constraints) ----

enum class Shape {
    Reference,     // the function of the reference table
    NoX2,          // the reference function without its x2 terms
    KinkedX1,      // x0^2 + a function of x1 linear on each side of 1.2
    NearlyLinear,  // 10000 + 2 x0 - 5 x1 + 10 x2 + x0 x1 / 1000: linear along each variable
};

// How the caller's functions behave; reset by each test.
struct Behaviour {
    Shape shape = Shape::Reference;
    unsigned g_set = 7;             // bit j: the objective sets g[j]
    double g_factor[3] = {1, 1, 1}; // g[j] is the true element times this
    unsigned jac_set = 0777;        // bit 3i + j: the constraints set cjac(i, j)
    double jac_factor[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    long obj_stop_at = -1;          // the objective sets flag -7 at this call (from 0)
    long con_stop_at = -1;          // the constraints set flag -8 at this call
    // What the functions saw.
    long obj_calls = 0, con_calls = 0;
    std::vector<Integer> obj_flags, obj_first;
    std::vector<std::vector<double>> obj_x, con_x;
    std::vector<std::vector<Integer>> con_needc;
};
Behaviour b;

void true_gradient(const double x[], double g[]) {
    const double e = std::exp(0.3 * x[0] * x[1]);
    const double q = 1.0 + x[0] * x[0];
    switch (b.shape) {
        case Shape::Reference:
            g[0] = 0.3 * x[1] * e - std::sin(x[2]) * 2.0 * x[0] / (q * q);
            g[1] = 0.3 * x[0] * e + x[1] * x[1];
            g[2] = std::cos(x[2]) / q + 2.0 * x[2] / (2.0 + x[2] * x[2]);
            break;
        case Shape::NoX2:
            g[0] = 0.3 * x[1] * e;
            g[1] = 0.3 * x[0] * e + x[1] * x[1];
            g[2] = 0.0;
            break;
        case Shape::KinkedX1:
            g[0] = 2.0 * x[0];
            g[1] = x[1] < 1.2 ? 1.0 : 2.0;
            g[2] = 0.0;
            break;
        case Shape::NearlyLinear:
            g[0] = 2.0 + x[1] / 1000.0;
            g[1] = -5.0 + x[0] / 1000.0;
            g[2] = 10.0;
            break;
    }
}

double true_f(const double x[]) {
    switch (b.shape) {
        case Shape::Reference:
            return std::exp(0.3 * x[0] * x[1]) + std::sin(x[2]) / (1.0 + x[0] * x[0]) + x[1] * x[1] * x[1] / 3.0 +
                   std::log(2.0 + x[2] * x[2]);
        case Shape::NoX2:
            return std::exp(0.3 * x[0] * x[1]) + x[1] * x[1] * x[1] / 3.0;
        case Shape::KinkedX1:
            return x[0] * x[0] + (x[1] < 1.2 ? x[1] : 2.0 * x[1] - 1.2);
        case Shape::NearlyLinear:
            return 10000.0 + 2.0 * x[0] - 5.0 * x[1] + 10.0 * x[2] + x[0] * x[1] / 1000.0;
    }
    return 0.0;
}

void objfun(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    b.obj_flags.push_back(comm->flag);
    b.obj_first.push_back(comm->first);
    b.obj_x.emplace_back(x, x + n);
    if (b.obj_calls++ == b.obj_stop_at) {
        comm->flag = -7;
        return;
    }
    *objf = true_f(x);
    double t[3];
    true_gradient(x, t);
    for (Integer j = 0; j < n; ++j)
        if ((b.g_set >> j) & 1u) g[j] = t[j] * b.g_factor[j];
}

void true_jacobian(const double x[], double c[], double jac[9]) {
    c[0] = x[0] * x[0] + x[1] * x[2];
    c[1] = std::exp(x[0]) * std::cos(x[1]);
    c[2] = x[2] * x[2];
    const double j[9] = {2.0 * x[0], x[2], x[1], std::exp(x[0]) * std::cos(x[1]), -std::exp(x[0]) * std::sin(x[1]),
                         0.0, 0.0, 0.0, 2.0 * x[2]};
    for (int k = 0; k < 9; ++k) jac[k] = j[k];
}

void confun(Integer ncnln, Integer n, Integer tdcjac, const Integer needc[], const double x[], double conf[],
            double cjac[], Zor_Comm *comm) {
    b.con_x.emplace_back(x, x + n);
    b.con_needc.emplace_back(needc, needc + ncnln);
    if (b.con_calls++ == b.con_stop_at) {
        comm->flag = -8;
        return;
    }
    double c[3], jac[9];
    true_jacobian(x, c, jac);
    for (Integer i = 0; i < ncnln; ++i) {
        if (needc[i] == 0) continue;
        conf[i] = c[i];
        for (Integer j = 0; j < n; ++j)
            if ((b.jac_set >> (3 * i + j)) & 1u) cjac[i * tdcjac + j] = jac[3 * i + j] * b.jac_factor[3 * i + j];
    }
}

// The reference derivatives: g[j] and c[i][j] at x = (0.7, -1.3, 0.4).
struct Reference {
    double g[3], c[3][3];
};
Reference reference() {
    Reference r{};
    for (const auto &row : zor::test::read_reference_table("gradient_check_reference.txt")) {
        if (row.text(0) == "g") r.g[row.integer(1)] = row.real(2);
        if (row.text(0) == "c") r.c[row.integer(1)][row.integer(2)] = row.real(3);
    }
    return r;
}

// One call of e04ucy with every array it takes.
struct Check {
    Integer n = 3, ncnln = 0, td = 4;  // row stride of both Jacobians
    std::vector<double> x{0.7, -1.3, 0.4}, bl, bu, conf, conf1, conf2, cjacu, cjac, dx, gradu, g, hforwd, hcntrl,
        xnew, y;
    std::vector<Integer> needc;
    Zor_Comm comm{};
    Zor_FdControl fdctl{};
    Integer trace[6] = {0, 0, 0, 0, 0, 0};
    Zor_GradCheckHeader header{Zor_SimpleCheck, 1, 3, 1, 3, 0};
    Zor_GradCheckState st{};
    double objf = -1.0, fdnorm = -1.0, f_prec = kFPrec, bigbnd = 1e10;
    double cdint = kUnset, fdint = kUnset;
    Integer level = 3, nfun = 0, ngrad = 0, inform = -1;
    bool allocated = false;
    static constexpr double kUnset = -11111.0;

    explicit Check(Integer ncnln_ = 0) : ncnln(ncnln_) {
        b = Behaviour{};
        bl.assign(n, -1e10);
        bu.assign(n, 1e10);
        const std::size_t m = static_cast<std::size_t>(ncnln);
        conf.assign(m, 0.0);
        conf1.assign(m, 0.0);
        conf2.assign(m, 0.0);
        cjacu.assign(m * td + 1, 0.0);
        cjac.assign(m * td + 1, 0.0);
        needc.assign(m + 1, 0);
        dx.assign(n, 0.0);
        gradu.assign(n, 0.0);
        g.assign(n, 0.0);
        hforwd.assign(n, 0.0);
        hcntrl.assign(n, 0.0);
        xnew.assign(std::max<Integer>(n, ncnln), 0.0);
        y.assign(n, 0.0);
        comm.first = TRUE;
        st.verify_grad = header.verify_grad;
        allocated = zor::optim::e04xa_alloc_check_state(n, ncnln, &st) == 1;
        EXPECT_TRUE(allocated);
    }
    ~Check() { e04xcp(&st); }
    Check(const Check &) = delete;
    Check &operator=(const Check &) = delete;

    void run() {
        const double xnorm = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        e04ucy(&level, &nfun, &ngrad, td, td, n, ncnln, confun, objfun, needc.data(), bigbnd, f_prec, cdint, fdint,
               std::sqrt(f_prec), &fdnorm, &objf, xnorm, bl.data(), bu.data(), conf.data(), conf1.data(),
               conf2.data(), cjacu.data(), cjac.data(), dx.data(), gradu.data(), g.data(), hforwd.data(),
               hcntrl.data(), x.data(), xnew.data(), y.data(), &comm, &fdctl, trace, header, &inform, &st);
    }
    double &jac(std::vector<double> &a, Integer i, Integer j) { return a[static_cast<std::size_t>(i * td + j)]; }
    long estimator_steps() const {
        long s = 0;
        for (Integer j = 0; j < n; ++j) s += st.f_comp[j].checked ? st.f_comp[j].itns : 0;
        return s;
    }
};

const std::vector<double> kX0{0.7, -1.3, 0.4};

// ---- the state ----

TEST(GradientCheckState, AllocationSetsEveryFieldButTheHeader) {
    Zor_GradCheckState st;
    std::memset(&st, 0x5a, sizeof st);
    st.verify_grad = 2;
    st.obj_start = 3;
    st.g_error = 211;
    ASSERT_EQ(zor::optim::e04xa_alloc_check_state(4, 2, &st), 1);
    EXPECT_EQ(st.verify_grad, 2);
    EXPECT_EQ(st.obj_start, 3);
    EXPECT_EQ(st.g_error, 211);
    EXPECT_EQ(st.deriv_level, -1);
    EXPECT_EQ(st.deriv_level_in, -1);
    for (Integer v : {st.n_obj_unset, st.n_jac_unset, st.n_obj_const, st.n_jac_const, st.reserved1, st.obj_ok,
                      st.reserved3, st.jac_ncols, st.jac_ok, st.jac_max_row})
        EXPECT_EQ(v, 0);
    for (double v : {st.obj_dir_deriv, st.obj_fd_approx, st.reserved2, st.reserved4, st.reserved5, st.jac_max_err})
        EXPECT_EQ(v, 0.0);
    for (int j = 0; j < 4; ++j) {
        const Zor_GradCheckComponent &c = st.f_comp[j];
        EXPECT_FALSE(c.checked || c.ok || c.const_zero || c.itns);
        EXPECT_EQ(c.dx + c.fd_approx + c.rel_err, 0.0);
        EXPECT_STREQ(c.comment, "Structure f_comp[i] not used");
        EXPECT_EQ(st.intervals[j].forward_dx + st.intervals[j].central_dx + st.intervals[j].error_est, 0.0);
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_FALSE(st.jac_comp[k].checked);
        EXPECT_STREQ(st.jac_comp[k].comment, "");
    }
    e04xcp(&st);
    EXPECT_EQ(st.f_comp, nullptr);
    EXPECT_EQ(st.jac_comp, nullptr);
    EXPECT_EQ(st.intervals, nullptr);
    e04xcp(&st);  // released twice: nothing left to free
    e04xcp(nullptr);
}

TEST(GradientCheckState, EachFailedAllocationLeavesNothing) {
    // Under the sanitizer build a leak of the arrays already taken shows.
    for (long k = 1; k <= 3; ++k) {
        Zor_GradCheckState st{};
        zor::test::AllocationFailure fail(k);
        EXPECT_EQ(zor::optim::e04xa_alloc_check_state(5, 2, &st), 0) << "allocation " << k;
    }
    Zor_GradCheckState st{};
    EXPECT_EQ(zor::optim::e04xa_alloc_check_state(5, 0, &st), 1);
    EXPECT_EQ(st.jac_comp, nullptr);
    e04xcp(&st);
}

// ---- the evaluation at x and the objective check ----

TEST(GradientCheck, SimpleCheckOfACorrectGradient) {
    Check c;
    c.run();
    EXPECT_EQ(c.inform, 0);
    EXPECT_EQ(c.comm.nf, 2);  // one at x, one along the direction
    EXPECT_EQ(c.nfun, 1);
    EXPECT_EQ(c.ngrad, 1);
    EXPECT_EQ(b.obj_flags, (std::vector<Integer>{2, 0}));
    EXPECT_EQ(b.obj_first, (std::vector<Integer>{TRUE, FALSE}));
    EXPECT_FALSE(c.comm.first);
    EXPECT_TRUE(c.st.obj_ok);
    const Reference r = reference();
    // The direction (-0.9)^j / 3, and the directional derivative along it.
    const double d[3] = {1.0 / 3, -0.9 / 3, 0.81 / 3};
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(c.dx[j], d[j]);
    const double gdx = r.g[0] * d[0] + r.g[1] * d[1] + r.g[2] * d[2];
    EXPECT_NEAR(c.st.obj_dir_deriv, gdx, 1e-14);
    EXPECT_NEAR(c.st.obj_fd_approx, gdx, 1e-6);
    for (int j = 0; j < 3; ++j) {
        EXPECT_FALSE(c.st.f_comp[j].checked);
        EXPECT_NEAR(c.gradu[j], r.g[j], 1e-14);
        // g is the gradient at x again, not at the perturbed point.
        EXPECT_EQ(c.g[j], c.gradu[j]);
        EXPECT_EQ(c.x[j], kX0[j]);
    }
    EXPECT_NEAR(c.objf, true_f(kX0.data()), 0.0);
    EXPECT_EQ(c.st.n_obj_unset, 0);
    EXPECT_EQ(c.st.deriv_level, -1);  // no interval estimation ran
}

TEST(GradientCheck, ComponentWiseCheckAgainstTheReference) {
    Check c;
    c.header.verify_grad = Zor_CheckObj;
    c.run();
    const Reference r = reference();
    EXPECT_EQ(c.inform, 0);
    EXPECT_EQ(c.comm.nf, 2 + 2 * c.estimator_steps());
    for (int j = 0; j < 3; ++j) {
        const Zor_GradCheckComponent &rec = c.st.f_comp[j];
        EXPECT_TRUE(rec.checked);
        EXPECT_TRUE(rec.ok);
        EXPECT_FALSE(rec.const_zero);
        EXPECT_STREQ(rec.comment, "");
        EXPECT_GE(rec.itns, 1);
        EXPECT_LE(rec.itns, 3);
        EXPECT_GT(rec.dx, 0.0);
        EXPECT_NEAR(rec.fd_approx, r.g[j], 1e-7 * (1.0 + std::fabs(r.g[j])));
        EXPECT_NEAR(rec.rel_err, std::fabs(rec.fd_approx - c.gradu[j]) / (1.0 + std::fabs(c.gradu[j])), 1e-15);
        EXPECT_EQ(c.x[j], kX0[j]);
        EXPECT_EQ(c.g[j], c.gradu[j]);
    }
    // flag: 2 at x, 0 at the first perturbed call, and never reset after.
    for (std::size_t k = 1; k < b.obj_flags.size(); ++k) EXPECT_EQ(b.obj_flags[k], 0);
    // The perturbed points of the element check move one variable at a time.
    for (std::size_t k = 2; k < b.obj_x.size(); ++k) {
        int moved = 0;
        for (int j = 0; j < 3; ++j) moved += b.obj_x[k][j] != kX0[j];
        EXPECT_EQ(moved, 1) << "call " << k;
    }
}

struct WrongCase {
    const char *name;
    Zor_VerifyGrad level;
    double factor;       // g[1] times this
    Integer start, stop; // columns of the element check
    Integer inform;
    bool obj_ok, rec_ok;
};

TEST(GradientCheck, WrongGradientsTable) {
    // Relative errors near 0.01 are suspect only; 0.9 and more are large.
    // g1 = 1.85: a factor 1.015 gives a relative error near 0.0097, a factor
    // -1 one near 1.3 in the element; along the direction a factor -20 gives
    // about 0.96.
    const WrongCase cases[] = {
        {"suspect simple", Zor_SimpleCheck, 1.015, 1, 3, 0, false, true},
        {"suspect element", Zor_CheckObj, 1.015, 1, 3, 0, false, false},
        {"large element", Zor_CheckObj, -1.0, 1, 3, 211, false, false},
        {"large simple", Zor_SimpleCheck, -20.0, 1, 3, 211, false, true},
        // The element check leaves column 2 out, so its clean verdict
        // replaces the large error of the simple check.
        {"large simple, clean elements", Zor_CheckObj, -20.0, 3, 3, 0, false, true},
    };
    for (const WrongCase &w : cases) {
        Check c;
        c.header.verify_grad = w.level;
        c.header.obj_start = w.start;
        c.header.obj_stop = w.stop;
        b.g_factor[1] = w.factor;
        c.run();
        SCOPED_TRACE(w.name);
        EXPECT_EQ(c.inform, w.inform);
        EXPECT_EQ(c.st.obj_ok != 0, w.obj_ok);
        if (w.level == Zor_CheckObj && w.start <= 2 && w.stop >= 2) {
            EXPECT_EQ(c.st.f_comp[1].ok != 0, w.rec_ok);
            EXPECT_TRUE(c.st.f_comp[0].ok);
            EXPECT_TRUE(c.st.f_comp[2].ok);
            const double true_g1 = reference().g[1];
            EXPECT_NEAR(c.st.f_comp[1].rel_err,
                        std::fabs(true_g1 - w.factor * true_g1) / (1.0 + std::fabs(w.factor * true_g1)), 1e-6);
        }
        if (w.start == 3) {
            EXPECT_FALSE(c.st.f_comp[0].checked);
            EXPECT_FALSE(c.st.f_comp[1].checked);
            EXPECT_TRUE(c.st.f_comp[2].checked);
            EXPECT_STREQ(c.st.f_comp[1].comment, "Structure f_comp[j] not used");
        }
    }
}

TEST(GradientCheck, ZeroElementOfAConstantDirectionIsConfirmed) {
    Check d;  // resets the behaviour: set the shape after it
    b.shape = Shape::NoX2;
    d.header.verify_grad = Zor_CheckObj;
    d.run();
    const Zor_GradCheckComponent &rec = d.st.f_comp[2];
    EXPECT_TRUE(rec.checked);
    EXPECT_TRUE(rec.ok);
    EXPECT_TRUE(rec.const_zero);
    EXPECT_STREQ(rec.comment, "Constant?");
    EXPECT_EQ(rec.itns, 3);
    EXPECT_EQ(rec.fd_approx, 0.0);
    EXPECT_FALSE(d.st.f_comp[1].const_zero);
    EXPECT_EQ(d.inform, 0);
}

TEST(GradientCheck, DirectionFollowsTheBounds) {
    // x1 at its upper bound with bl1 = x1 - 0.5: the step is scaled to the
    // room below, and its element points there, dx1 = -0.5 (0.9) / 3, not
    // up through the bound; x2 with both bounds 0.25 away: the larger step
    // 0.25 wins the tie.
    Check c;
    c.bl[1] = kX0[1] - 0.5;
    c.bu[1] = kX0[1];
    c.bl[2] = kX0[2] - 0.25;
    c.bu[2] = kX0[2] + 0.25;
    c.bl[0] = kX0[0] - 3.0;  // more than 1 away on both sides
    c.bu[0] = kX0[0] + 3.0;
    c.run();
    EXPECT_DOUBLE_EQ(c.dx[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(c.dx[1], -0.5 * 0.9 / 3);
    EXPECT_NEAR(c.dx[2], 0.25 * 0.81 / 3, 1e-15);
    EXPECT_TRUE(c.st.obj_ok);
    for (const auto &p : b.obj_x)
        for (int j = 0; j < 3; ++j) {
            EXPECT_GE(p[j], c.bl[j]) << j;
            EXPECT_LE(p[j], c.bu[j]) << j;
        }
}

TEST(GradientCheck, AVariableFixedByItsBoundsIsNeverMoved) {
    // x1 fixed (bl1 = bu1 = x1), the others free or boxed: the simple check
    // leaves x1 out of its direction (dx1 = 0, no room either way), every
    // call of f keeps it, and the right gradient passes against the slope
    // of the reference derivatives along that direction.
    const struct {
        const char *name;
        double bl0, bu0;
    } cases[] = {{"x0 free", -1e10, 1e10}, {"x0 boxed", kX0[0] - 0.2, kX0[0] + 0.1}};
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.name);
        Check c;
        c.bl[0] = cs.bl0;
        c.bu[0] = cs.bu0;
        c.bl[1] = c.bu[1] = kX0[1];
        c.run();
        EXPECT_EQ(c.dx[1], 0.0);
        EXPECT_NE(c.dx[0], 0.0);
        EXPECT_NE(c.dx[2], 0.0);
        ASSERT_GE(b.obj_x.size(), 2u);
        for (const auto &p : b.obj_x) {
            EXPECT_EQ(p[1], kX0[1]);
            EXPECT_GE(p[0], cs.bl0);
            EXPECT_LE(p[0], cs.bu0);
        }
        EXPECT_EQ(c.inform, 0);
        EXPECT_TRUE(c.st.obj_ok);
        // The slope is taken along the direction that leaves x1 alone.
        const Reference r = reference();
        EXPECT_NEAR(c.st.obj_fd_approx, r.g[0] * c.dx[0] + r.g[2] * c.dx[2], 1e-6);
    }
}

TEST(GradientCheck, ElementCheckStepsAwayFromTheNearerBound) {
    Check c;
    c.header.verify_grad = Zor_CheckObj;
    c.header.obj_start = c.header.obj_stop = 2;
    c.bl[1] = kX0[1] - 1.0;
    c.bu[1] = kX0[1];  // only room below
    c.run();
    EXPECT_EQ(c.inform, 0);
    EXPECT_FALSE(c.st.f_comp[0].checked);
    EXPECT_TRUE(c.st.f_comp[1].checked);
    EXPECT_FALSE(c.st.f_comp[2].checked);
    for (std::size_t k = 2; k < b.obj_x.size(); ++k) EXPECT_LT(b.obj_x[k][1], kX0[1]);
    EXPECT_NEAR(c.st.f_comp[1].fd_approx, reference().g[1], 1e-6);
}

// Every point the functions saw lies within the bounds.
void expect_within(const std::vector<std::vector<double>> &points, const std::vector<double> &bl,
                   const std::vector<double> &bu) {
    for (std::size_t k = 0; k < points.size(); ++k)
        for (std::size_t j = 0; j < bl.size(); ++j) {
            EXPECT_GE(points[k][j], bl[j]) << "call " << k << ", x" << j;
            EXPECT_LE(points[k][j], bu[j]) << "call " << k << ", x" << j;
        }
}

struct RoomCase {
    const char *name;
    double x, bl, bu;  // of x0; x1 = 10 and x2 = 0 free
    bool checked;      // the element of x0 is checked
};

TEST(GradientCheck, ElementCheckStaysWithinTheBounds) {
    // f is linear along each variable, so the search of every element grows
    // its interval to about 0.08 (1 + |x_j|) at x_j + 2h, and the bounds of
    // x0 are narrower than that. Right gradient: every checked element
    // passes against the closed form; g0 negated: that element, if checked,
    // is a large error, confirmed by steps that stay within the bounds. A
    // variable without room is never moved and its
    // element not checked.
    const RoomCase cases[] = {
        {"both sides tight", 10.0, 9.99, 10.005, true},
        {"room below only", 10.0, 9.998, 10.0, true},
        {"room above only", 10.0, 10.0, 10.003, true},
        {"one bound, the other side free", 10.0, 10.0, 1e10, true},
        {"room of a few roundings", 10.0, 10.0, 10.0 + 4e-15, false},
        {"no room", 10.0, 10.0, 10.0, false},
        {"the other bound below the point", 10.0, 10.0, 9.0, false},
    };
    for (const RoomCase &r : cases) {
        for (double factor : {1.0, -1.0}) {
            Check c;
            b.shape = Shape::NearlyLinear;
            b.g_factor[0] = factor;
            c.header.verify_grad = Zor_CheckObj;
            c.x = {r.x, 10.0, 0.0};
            c.bl[0] = r.bl;
            c.bu[0] = r.bu;
            c.run();
            SCOPED_TRACE(std::string(r.name) + (factor < 0 ? ", g0 negated" : ""));
            const std::vector<double> bl{std::min(r.bl, r.x), -1e10, -1e10}, bu{std::max(r.bu, r.x), 1e10, 1e10};
            expect_within(b.obj_x, bl, bu);
            EXPECT_EQ(c.x, (std::vector<double>{r.x, 10.0, 0.0}));
            double g[3];
            true_gradient(c.x.data(), g);
            EXPECT_EQ(c.st.f_comp[0].checked != 0, r.checked);
            if (r.checked) {
                EXPECT_NEAR(c.st.f_comp[0].fd_approx, g[0], 1e-5);
                EXPECT_EQ(c.st.f_comp[0].ok != 0, factor > 0);
            } else {
                EXPECT_STREQ(c.st.f_comp[0].comment, "Structure f_comp[j] not used");
                for (const auto &p : b.obj_x) EXPECT_EQ(p[0], r.x);
            }
            for (int j = 1; j < 3; ++j) {
                EXPECT_TRUE(c.st.f_comp[j].checked);
                EXPECT_TRUE(c.st.f_comp[j].ok);
                EXPECT_NEAR(c.st.f_comp[j].fd_approx, g[j], 1e-5);
            }
            EXPECT_EQ(c.inform, factor < 0 && r.checked ? 211 : 0);
            // A large error is confirmed along the element's axis (within
            // the bounds too, as above) before it counts: more calls.
            if (factor < 0 && r.checked) {
                EXPECT_GT(c.comm.nf, 2 + 2 * c.estimator_steps());
            } else {
                EXPECT_EQ(c.comm.nf, 2 + 2 * c.estimator_steps());
            }
        }
    }
}

struct TurnedCase {
    const char *name;
    Shape shape;
    double x0, bl, bu, f_prec;  // x0 and its bounds, f's precision
};

TEST(GradientCheck, ElementOfTheWrongSignBesideBoundsIsAnError) {
    // g0 negated beside bounds and with a coarse precision of f: the
    // differences agree with -g0, whatever the confirmation along the axis
    // admits or its rounding hides, and that is an error; the right g0 is
    // none. (g0 is about 2, so its sign turned is a large error.)
    const TurnedCase cases[] = {
        {"linear, room below, f_prec 1e-10", Shape::NearlyLinear, 10.0, 9.998, 10.0, 1e-10},
        {"linear, room above, f_prec 1e-10", Shape::NearlyLinear, 10.0, 10.0, 10.003, 1e-10},
        {"linear, one bound, f_prec 1e-8", Shape::NearlyLinear, 10.0, 10.0, 1e10, 1e-8},
        {"linear, at the upper bound, f_prec 1e-6", Shape::NearlyLinear, 10.0, -1e10, 10.0, 1e-6},
        {"linear, wide, f_prec 1e-6", Shape::NearlyLinear, 10.0, 0.0, 20.0, 1e-6},
        {"linear, both sides tight, f_prec 1e-12", Shape::NearlyLinear, 10.0, 9.99, 10.005, 1e-12},
        {"linear, wide, f_prec 1e-5", Shape::NearlyLinear, 10.0, 0.0, 20.0, 1e-5},
        {"linear, room above 1, f_prec 1e-6", Shape::NearlyLinear, 10.0, 10.0, 11.0, 1e-6},
        {"linear, room below 0.1, f_prec 1e-7", Shape::NearlyLinear, 10.0, 9.9, 10.0, 1e-7},
        {"linear, room both 0.05, f_prec 1e-7", Shape::NearlyLinear, 10.0, 9.95, 10.05, 1e-7},
    };
    for (const TurnedCase &r : cases) {
        for (double factor : {1.0, -1.0}) {
            Check c;
            b.shape = r.shape;
            b.g_factor[0] = factor;
            c.header.verify_grad = Zor_CheckObj;
            c.f_prec = r.f_prec;
            c.x[0] = r.x0;
            c.bl[0] = r.bl;
            c.bu[0] = r.bu;
            c.run();
            SCOPED_TRACE(std::string(r.name) + (factor < 0 ? ", g0 negated" : ""));
            ASSERT_TRUE(c.st.f_comp[0].checked);
            // The right element need not be confirmed within the closer
            // tolerance where f is this coarse, but is never an error.
            if (factor < 0) {
                EXPECT_FALSE(c.st.f_comp[0].ok);
            }
            EXPECT_EQ(c.inform, factor < 0 ? 211 : 0);
        }
    }
}

TEST(GradientCheck, ElementBelowTheNoiseOfItsRoomIsNotJudged) {
    // x2 = 0 with 1e-10 of room above: the longest interval, 5e-11,
    // changes f (about 1e4, noise 8.1e-11) by 5e-10 only, so no forward
    // difference is accepted ("Constant?"). The element 10 could not have
    // been seen either: it is left unchecked, not reported as a large error
    // against the estimate 0. An element 1e-6 passes against 0.
    for (double factor : {1.0, 1e-7}) {
        Check c;
        b.shape = Shape::NearlyLinear;
        b.g_factor[2] = factor;
        c.header.verify_grad = Zor_CheckObj;
        c.x = {10.0, 10.0, 0.0};
        c.bl[2] = 0.0;
        c.bu[2] = 1e-10;
        c.run();
        SCOPED_TRACE(factor);
        expect_within(b.obj_x, c.bl, c.bu);
        EXPECT_EQ(c.inform, 0);
        EXPECT_EQ(c.st.f_comp[2].checked != 0, factor < 1.0);
        if (factor < 1.0) {
            EXPECT_TRUE(c.st.f_comp[2].ok);
            EXPECT_STREQ(c.st.f_comp[2].comment, "Constant?");
        }
    }
}

TEST(GradientCheck, ConstraintElementCheckStaysWithinTheBounds) {
    // c0 = x0^2 + x1 x2 is linear along x1, whose bounds leave 0.004 above
    // and 0.002 below: the search for c0's x1 element stops at the bound
    // above and still finds x2. c1's x1 element negated is a large error.
    for (double factor : {1.0, -1.0}) {
        Check c(3);
        c.header.verify_grad = Zor_CheckCon;
        b.jac_factor[1 * 3 + 1] = factor;
        c.bl[1] = kX0[1] - 0.002;
        c.bu[1] = kX0[1] + 0.004;
        c.run();
        SCOPED_TRACE(factor);
        expect_within(b.con_x, c.bl, c.bu);
        EXPECT_EQ(c.x, kX0);
        const Reference r = reference();
        for (int i = 0; i < 3; ++i) {
            const Zor_GradCheckComponent &rec = c.st.jac_comp[i * 3 + 1];
            EXPECT_TRUE(rec.checked) << i;
            EXPECT_NEAR(rec.fd_approx, r.c[i][1], 1e-7) << i;
            EXPECT_EQ(rec.ok != 0, i != 1 || factor > 0) << i;
        }
        EXPECT_EQ(c.inform, factor > 0 ? 0 : 211);
    }
}

TEST(GradientCheck, StopRequestsEndTheCheckWithXRestored) {
    // Stops at x, along the direction, and in the middle of the element check.
    for (long at : {0L, 1L, 4L}) {
        Check c;
        c.header.verify_grad = Zor_CheckObj;
        b.obj_stop_at = at;
        c.run();
        SCOPED_TRACE(at);
        EXPECT_EQ(c.comm.flag, -7);
        EXPECT_EQ(b.obj_calls, at + 1);
        EXPECT_EQ(c.x, kX0);
        if (at == 0) {
            EXPECT_EQ(c.nfun, 0);  // the evaluation at x did not finish
            EXPECT_TRUE(c.comm.first);
        } else {
            for (int j = 0; j < 3; ++j) EXPECT_EQ(c.g[j], c.gradu[j]);
        }
    }
}

TEST(GradientCheck, TraceSelectorOfTheElementCheck) {
    // The sixth word switches traces on, the fifth must be positive too.
    const struct {
        Integer fifth, sixth;
        bool traced;
    } cases[] = {{1, 1, true}, {3, 1, true}, {0, 1, false}, {-1, 1, false}, {1, 0, false}};
    for (const auto &t : cases) {
        zor::test::WorkInTempDir dir("zor_gcheck");
        Check c;
        c.header.verify_grad = Zor_CheckObj;
        c.trace[4] = t.fifth;
        c.trace[5] = t.sixth;
        c.run();
        std::ifstream in("ZorDebug_file");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("e04xaz: *iter = 1") != std::string::npos, t.traced) << t.fifth << t.sixth;
    }
}

TEST(GradientCheck, NoCheckOnlyEvaluates) {
    Check c;
    c.header.verify_grad = Zor_NoCheck;
    c.run();
    EXPECT_EQ(c.comm.nf, 1);
    EXPECT_EQ(c.inform, 0);
    EXPECT_EQ(c.st.obj_dir_deriv, 0.0);
}

// ---- unset gradient elements ----

TEST(GradientCheck, CompleteGradientRaisesTheLevel) {
    Check c;
    c.level = 0;
    c.run();
    EXPECT_EQ(c.level, 1);
    EXPECT_EQ(c.fdctl.n_obj_unset, 0);
    Check d;
    d.level = 0;
    d.comm.first = FALSE;  // only the first evaluation of a run raises it
    d.run();
    EXPECT_EQ(d.level, 0);
}

TEST(GradientCheck, UnsetElementsAreEstimated) {
    // The caller sets g0 only; g1 and g2 are estimated with difference
    // intervals, checked against the reference.
    Check c;
    c.level = 0;
    b.g_set = 1;
    c.header.verify_grad = Zor_CheckObj;
    c.run();
    const Reference r = reference();
    EXPECT_EQ(c.inform, 0);
    EXPECT_EQ(c.fdctl.n_obj_unset, 2);
    EXPECT_EQ(c.st.n_obj_unset, 2);
    EXPECT_EQ(c.st.n_obj_const, 0);
    EXPECT_EQ(c.level, 0);
    EXPECT_EQ(c.st.deriv_level, -1);  // nothing assumed constant: levels not written
    EXPECT_TRUE(c.st.f_comp[0].checked);
    EXPECT_FALSE(c.st.f_comp[1].checked);
    EXPECT_EQ(c.dx[1], 0.0);  // unset elements leave the direction
    EXPECT_EQ(c.g[1], kDerivUnset);
    EXPECT_EQ(c.g[2], kDerivUnset);
    double largest = 0.0;
    for (int j = 1; j < 3; ++j) {
        EXPECT_NEAR(c.gradu[j], r.g[j], 1e-7);
        const Zor_FdInterval &iv = c.st.intervals[j];
        EXPECT_GT(iv.forward_dx, 0.0);
        EXPECT_GT(iv.central_dx, 0.0);
        EXPECT_DOUBLE_EQ(c.hforwd[j], iv.forward_dx / (1.0 + std::fabs(kX0[j])));
        EXPECT_DOUBLE_EQ(c.hcntrl[j], iv.central_dx / (1.0 + std::fabs(kX0[j])));
        // One function per column: the forward interval is the estimator's
        // optimum 2 sqrt(epsa / |f''|), about 2 sqrt(f_prec (1 + |f|) / |f''|).
        largest = std::max(largest, iv.forward_dx);
        EXPECT_EQ(c.x[j], kX0[j]);
    }
    // f'' along x1 is 2 x1 + 0.09 x0^2 e^(0.3 x0 x1) = -2.58...
    const double f = true_f(kX0.data());
    const double d11 = 2.0 * kX0[1] + 0.09 * kX0[0] * kX0[0] * std::exp(0.3 * kX0[0] * kX0[1]);
    const double forward_dx = 2.0 * std::sqrt((1.0 + std::fabs(f)) * kFPrec / std::fabs(d11));
    EXPECT_NEAR(c.st.intervals[1].forward_dx, forward_dx, 0.05 * forward_dx);
    EXPECT_EQ(c.hforwd[0], 0.0);
    EXPECT_EQ(c.fdnorm, largest);
}

TEST(GradientCheck, ConstantUnsetElementIsConfirmedAndRaisesTheLevel) {
    Check c;
    b.shape = Shape::NoX2;
    b.g_set = 3;  // g2 unset; f does not depend on x2
    c.level = 2;
    c.run();
    EXPECT_EQ(c.g[2], 0.0);
    EXPECT_EQ(c.gradu[2], 0.0);
    EXPECT_EQ(c.st.n_obj_const, 1);
    EXPECT_EQ(c.st.n_obj_unset, 0);
    EXPECT_EQ(c.fdctl.n_obj_unset, 0);
    EXPECT_EQ(c.st.deriv_level_in, 2);
    EXPECT_EQ(c.st.deriv_level, 3);
    EXPECT_EQ(c.level, 3);
    // Every evaluation counted: at x, along the direction, 3 steps of 2,
    // the second point and the confirmation.
    EXPECT_EQ(c.comm.nf, 1 + 1 + 6 + 1 + 1);
}

TEST(GradientCheck, UnconfirmedConstantIsUnsetAgain) {
    // Linear in x1 near x, with another slope at the second point: first
    // assumed constant, then the confirmation disagrees.
    Check c;
    b.shape = Shape::KinkedX1;
    b.g_set = 1;
    c.x = {0.5, 1.0, 0.0};
    c.level = 0;
    c.run();
    EXPECT_EQ(c.g[1], kDerivUnset);
    EXPECT_EQ(c.g[2], 0.0);  // independent of x2: confirmed
    EXPECT_NEAR(c.gradu[1], 1.0, 1e-8);
    EXPECT_EQ(c.st.n_obj_const, 1);
    EXPECT_EQ(c.st.n_obj_unset, 1);
    EXPECT_EQ(c.st.deriv_level_in, 0);
    EXPECT_EQ(c.st.deriv_level, 2);  // no constraint, so no Jacobian element is unset
    EXPECT_EQ(c.level, 2);
    EXPECT_EQ(c.x, (std::vector<double>{0.5, 1.0, 0.0}));
}

TEST(GradientCheck, CallerIntervalsAreValidatedAndUsed) {
    zor::test::WorkInTempDir dir("zor_gcheck");
    Check c;
    b.g_set = 1;
    c.level = 0;
    c.fdctl.interval_src = 2;
    c.hforwd = {1e-7, 0.0, 1e-7};
    c.hcntrl = {1e-4, 1e-4, -1.0};
    c.run();
    const Reference r = reference();
    const double root_eps = std::sqrt(kEps);
    EXPECT_EQ(c.hforwd[1], root_eps);
    EXPECT_EQ(c.hcntrl[2], std::pow(kEps, 0.3));
    // Forward differences with the given (or replaced) intervals.
    EXPECT_NEAR(c.gradu[1], r.g[1], 1e-6);
    EXPECT_NEAR(c.gradu[2], r.g[2], 1e-5);
    EXPECT_DOUBLE_EQ(c.fdnorm, std::max((1.0 + 1.3) * root_eps, (1.0 + 0.4) * 1e-7));
    EXPECT_EQ(c.x, kX0);
    std::ifstream in("ZorDebug_file");
    std::stringstream text;
    text << in.rdbuf();
    char expect[512];
    std::snprintf(expect, sizeof expect,
                  "XXX Difference interval   2, value   0.00e+00 replaced by %10.2e\n"
                  "XXX Central difference interval   3, value  -1.00e+00 replaced by %10.2e\n",
                  root_eps, std::pow(kEps, 0.3));
    EXPECT_EQ(text.str(), expect);
}

TEST(GradientCheck, OneCallerIntervalServesEveryVariable) {
    Check c;
    b.g_set = 4;
    c.level = 2;
    c.fdctl.interval_src = 1;
    c.fdint = 1e-7;
    c.cdint = 1e-4;
    c.run();
    const Reference r = reference();
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(c.gradu[j], r.g[j], 1e-6);
    EXPECT_DOUBLE_EQ(c.fdnorm, (1.0 + 1.3) * 1e-7);
}

TEST(GradientCheck, SecondOrderEstimatesWithGivenIntervals) {
    // e04uds on its own, in the second-order mode, with a stop in the middle.
    Check c;
    b.g_set = 1;
    c.level = 0;
    c.header.verify_grad = Zor_NoCheck;
    c.fdctl.interval_src = 1;
    c.fdint = -11111.0;
    c.cdint = 1e-8;  // unusable by e04xay's rules, but e04uds does not look
    c.run();
    const Reference r = reference();
    std::vector<double> gradu(3, 0.0);
    double fdnorm = 0.0;
    e04uds(1, c.td, c.td, 3, 0, 1e10, 1e-4, 1e-8, &fdnorm, c.objf, confun, objfun, c.needc.data(), c.bl.data(),
           c.bu.data(), nullptr, nullptr, nullptr, nullptr, nullptr, gradu.data(), c.g.data(), c.hforwd.data(),
           c.hcntrl.data(), c.x.data(), &c.comm, c.fdctl);
    EXPECT_EQ(gradu[0], 0.0);  // set by the caller: not estimated
    for (int j = 1; j < 3; ++j) EXPECT_NEAR(gradu[j], r.g[j], 1e-7);
    EXPECT_DOUBLE_EQ(fdnorm, (1.0 + 1.3) * 1e-4);
    b.obj_stop_at = b.obj_calls + 1;
    const long before = c.comm.nf;
    c.comm.flag = 0;
    e04uds(1, c.td, c.td, 3, 0, 1e10, 1e-4, 1e-8, &fdnorm, c.objf, confun, objfun, c.needc.data(), c.bl.data(),
           c.bu.data(), nullptr, nullptr, nullptr, nullptr, nullptr, gradu.data(), c.g.data(), c.hforwd.data(),
           c.hcntrl.data(), c.x.data(), &c.comm, c.fdctl);
    EXPECT_EQ(c.comm.flag, -7);
    EXPECT_EQ(c.comm.nf, before + 2);
    EXPECT_EQ(c.x, kX0);
}

TEST(GradientCheck, StopsInsideTheIntervalEstimationRestoreX) {
    for (long at : {3L, 8L}) {  // in the estimator loop; at the second point
        Check c;
        b.shape = Shape::NoX2;
        b.g_set = 3;
        c.level = 2;
        b.obj_stop_at = at;
        c.run();
        SCOPED_TRACE(at);
        EXPECT_EQ(c.comm.flag, -7);
        EXPECT_EQ(c.x, kX0);
    }
}

// ---- constraints ----

TEST(GradientCheck, ConstraintCheckOfACorrectJacobian) {
    Check c(3);
    c.header.verify_grad = Zor_CheckObjCon;
    c.run();
    const Reference r = reference();
    EXPECT_EQ(c.inform, 0);
    EXPECT_EQ(c.st.jac_ncols, 3);
    EXPECT_TRUE(c.st.jac_ok);
    EXPECT_LT(c.st.jac_max_err, 1e-5);
    EXPECT_GE(c.st.jac_max_row, 0);
    EXPECT_LT(c.st.jac_max_row, 3);
    long objective_calls = 2 + 2 * c.estimator_steps();
    EXPECT_EQ(c.comm.nf, objective_calls);  // the constraint calls count nothing
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Zor_GradCheckComponent &rec = c.st.jac_comp[i * 3 + j];
            SCOPED_TRACE(i * 3 + j);
            EXPECT_TRUE(rec.checked);
            EXPECT_TRUE(rec.ok);
            EXPECT_NEAR(rec.fd_approx, r.c[i][j], 1e-7);
            // The elements that are 0 and do not change are confirmed zeros.
            EXPECT_EQ(rec.const_zero != 0, r.c[i][j] == 0.0);
        }
    EXPECT_EQ(c.x, kX0);
    // Each element is treated alone: exactly one request flag set.
    for (std::size_t k = 3; k < b.con_needc.size(); ++k) {
        int on = 0;
        for (Integer v : b.con_needc[k]) on += v;
        EXPECT_EQ(on, 1) << "call " << k;
    }
}

TEST(GradientCheck, ConstraintCheckFindsAWrongElement) {
    Check c(3);
    c.header.verify_grad = Zor_CheckCon;
    b.jac_factor[1 * 3 + 1] = -1.0;  // dc1/dx1
    c.run();
    EXPECT_EQ(c.inform, 211);
    EXPECT_FALSE(c.st.jac_ok);
    EXPECT_EQ(c.st.jac_max_row, 1);
    // Along the direction: cdx1 = 0.5388/3 + 1.9404 * 0.3 = 0.7617 against
    // the true -0.4026, so err = 1.1642 / 1.7617: suspect, not large. The
    // element's error of 1.3 makes the verdict.
    EXPECT_NEAR(c.st.jac_max_err, 0.6609, 1e-3);
    EXPECT_FALSE(c.st.jac_comp[4].ok);
    EXPECT_TRUE(c.st.jac_comp[3].ok);
    // The objective is not checked at this level.
    EXPECT_EQ(c.comm.nf, 1);
    // Suspect only: relative error about 0.01.
    Check d(3);
    d.header.verify_grad = Zor_CheckCon;
    b.jac_factor[1 * 3 + 1] = 1.01;
    d.run();
    EXPECT_EQ(d.inform, 0);
    EXPECT_FALSE(d.st.jac_comp[4].ok);
    EXPECT_NEAR(d.st.jac_comp[4].rel_err, 0.0194 / (1.0 + 1.9597), 1e-3);
}

// A skipped element's record says unchecked whatever an earlier call left:
// the same state through two checks, the second with x1 fixed by its
// bounds (no room for the element check along x1).
TEST(GradientCheck, ConstraintRecordOfASkippedElementIsReset) {
    Check c(3);
    c.header.verify_grad = Zor_CheckCon;
    c.run();
    ASSERT_EQ(c.inform, 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.st.jac_comp[i * 3 + 1].checked) << i;
    c.bl[1] = c.bu[1] = kX0[1];
    b.con_x.clear();
    c.run();
    EXPECT_EQ(c.inform, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Zor_GradCheckComponent &rec = c.st.jac_comp[i * 3 + 1];
        EXPECT_FALSE(rec.checked);
        EXPECT_FALSE(rec.ok);
        EXPECT_EQ(rec.fd_approx, 0.0);
        EXPECT_EQ(rec.rel_err, 0.0);
        EXPECT_EQ(rec.itns, 0);
        EXPECT_STREQ(rec.comment, "");
        // The free columns are checked again.
        EXPECT_TRUE(c.st.jac_comp[i * 3 + 0].checked);
        EXPECT_TRUE(c.st.jac_comp[i * 3 + 2].checked);
    }
    for (const auto &p : b.con_x) EXPECT_EQ(p[1], kX0[1]);
    // The objective's records say so too when its element is skipped.
    Check d;
    d.header.verify_grad = Zor_CheckObj;
    d.run();
    ASSERT_TRUE(d.st.f_comp[1].checked);
    d.bl[1] = d.bu[1] = kX0[1];
    d.run();
    EXPECT_FALSE(d.st.f_comp[1].checked);
    EXPECT_STREQ(d.st.f_comp[1].comment, "Structure f_comp[j] not used");
}

// The constraint check's simple part far from zero: at x = 1e8 the forward
// interval (1 + |x|) sqrt(f_prec), about 3.2 with f_prec = 1e-15, is wider
// than the room the direction was scaled to (0.3 below, 0.5 above): it is
// cut, so no constraint call leaves the bounds, and the right Jacobian
// passes (c = u^2 + 2u, u = x - 1e8).
TEST(GradientCheck, ConstraintSimpleCheckFarFromZeroStaysWithinTheBounds) {
    static std::vector<double> seen;
    static double factor = 1.0;
    auto con = [](Integer, Integer, Integer, const Integer[], const double x[], double conf[], double cjac[],
                  Zor_Comm *) {
        seen.push_back(x[0]);
        const double u = x[0] - 1e8;
        conf[0] = u * u + 2.0 * u;
        cjac[0] = factor * (2.0 * u + 2.0);
    };
    for (double f : {1.0, -1.0}) {
        SCOPED_TRACE(f);
        seen.clear();
        factor = f;
        const double bl[1] = {1e8 - 0.3}, bu[1] = {1e8 + 0.5};
        double x[1] = {1e8}, conf[1], conf1[1], conf2[1], cjacu[1], cjac[1], dx[1], xnew[1], y[1];
        Integer needc[1] = {1}, trace[6] = {0, 0, 0, 0, 0, 0}, inform = -1;
        Zor_Comm comm{};
        comm.flag = 2;
        con(1, 1, 1, needc, x, conf, cjac, &comm);
        cjacu[0] = cjac[0];
        Zor_GradCheckState st{};
        ASSERT_EQ(zor::optim::e04xa_alloc_check_state(1, 1, &st), 1);
        const Zor_GradCheckHeader hd{Zor_SimpleCheck, 1, 1, 1, 1, 0};
        const double f_prec = 1e-15;
        e04xaw(3, 1, 1, 1, 1, 1e20, f_prec, std::pow(kEps, 0.3), std::sqrt(f_prec), 1e8, con, needc, bl, bu, conf,
               conf1, cjacu, cjac, conf2, dx, xnew, x, y, hd, trace, &comm, &inform, &st);
        ASSERT_GE(seen.size(), 2u);
        for (double v : seen) {
            EXPECT_GE(v, bl[0]);
            EXPECT_LE(v, bu[0]);
        }
        EXPECT_EQ(x[0], 1e8);
        // The difference over the cut interval h (at most 0.5) errs by h
        // against the slope 2: well within the verdict's 0.9 (1 + 2).
        EXPECT_EQ(inform, f > 0 ? 0 : 211);
        if (f > 0) {
            EXPECT_LT(st.jac_max_err, 0.5 / 3.0);
        } else {
            EXPECT_FALSE(st.jac_ok);
        }
        e04xcp(&st);
    }
}

TEST(GradientCheck, UnsetJacobianElementsAreEstimatedAndConfirmed) {
    // Level 1: the gradient is complete, the caller sets only row 0 and
    // c2's x2 element; the zeros of rows 1 and 2 become confirmed constants.
    Check c(3);
    c.level = 1;
    b.jac_set = 0007 | (1u << 8);
    c.run();
    const Reference r = reference();
    EXPECT_EQ(c.st.jac_ncols, 0);  // every column holds an unset element: no simple check
    EXPECT_EQ(c.st.jac_max_err, 0.0);
    EXPECT_EQ(c.st.n_jac_const, 3);  // c1/x2, c2/x0, c2/x1
    EXPECT_EQ(c.st.n_jac_unset, 2);
    EXPECT_EQ(c.st.deriv_level_in, 1);
    EXPECT_EQ(c.st.deriv_level, 1);
    EXPECT_NEAR(c.jac(c.cjacu, 1, 0), r.c[1][0], 1e-7);
    EXPECT_NEAR(c.jac(c.cjacu, 1, 1), r.c[1][1], 1e-7);
    EXPECT_EQ(c.jac(c.cjac, 1, 0), kDerivUnset);
    EXPECT_EQ(c.jac(c.cjac, 1, 2), 0.0);
    EXPECT_EQ(c.jac(c.cjac, 2, 0), 0.0);
    EXPECT_EQ(c.jac(c.cjac, 2, 1), 0.0);
    EXPECT_EQ(c.x, kX0);
    EXPECT_EQ(c.comm.nf, 2 + 1);  // at x, the simple objective check, the second point
}

TEST(GradientCheck, ConstraintStopsRestoreX) {
    for (long at : {0L, 1L, 5L}) {
        Check c(3);
        c.header.verify_grad = Zor_CheckCon;
        b.con_stop_at = at;
        c.run();
        SCOPED_TRACE(at);
        EXPECT_EQ(c.comm.flag, -8);
        EXPECT_EQ(c.x, kX0);
        EXPECT_EQ(b.obj_calls, at == 0 ? 0 : 1);  // the objective follows the constraints at x
    }
    // Inside the estimation of an unset element.
    Check d(3);
    d.level = 1;
    b.jac_set = 0007;
    b.con_stop_at = 4;
    d.run();
    EXPECT_EQ(d.comm.flag, -8);
    EXPECT_EQ(d.x, kX0);
}

// e04dgc element by element on f = (x0 - 1)^2 + (x2 - 2)^2, which does not
// depend on x1, with g1 = 10 (true 0): the search along x1, free of bounds,
// finds f constant ("Constant?", estimate 0), and an error of 10/11 is
// large: the run ends ZE_DERIV_ERRORS before iterating. g1 = 0 passes.
TEST(GradientCheck, ConjugateGradientCheckOfAnElementFDoesNotDependOn) {
    zor::test::WorkInTempDir here;
    static double g1 = 10.0;
    auto f = [](Integer, const double x[], double *objf, double g[], Zor_Comm *) {
        *objf = (x[0] - 1.0) * (x[0] - 1.0) + (x[2] - 2.0) * (x[2] - 2.0);
        g[0] = 2.0 * (x[0] - 1.0);
        g[1] = g1;
        g[2] = 2.0 * (x[2] - 2.0);
    };
    for (double given : {10.0, 0.0}) {
        SCOPED_TRACE(given);
        g1 = given;
        std::vector<double> x{0.3, 0.5, 0.7}, g(3);
        double objf = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.print_gcheck = FALSE;
        o.verify_grad = Zor_CheckObj;
        zor::test::Recorder rec;
        e04dgc(3, f, x.data(), &objf, g.data(), &o, nullptr, rec.fail());
        if (given != 0.0) {
            EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_EQ(o.iter, 0);
            EXPECT_EQ(x, (std::vector<double>{0.3, 0.5, 0.7}));
        } else {
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_NEAR(x[0], 1.0, 1e-4);
            EXPECT_NEAR(x[2], 2.0, 1e-4);
        }
        e04xzc(&o, "all", nullptr);
    }
}

}  // namespace
