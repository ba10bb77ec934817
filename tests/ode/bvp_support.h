// Boundary-value test problems for the Newton layer and the
// finite-difference core: a problem in every form the solvers take
// (general f(x, eps, y) with conditions g(eps, ya, yb), the linear form,
// known end values), the callbacks that hand it to the library through the
// user pointer, and a few problems with closed-form solutions.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "zorvane/d02.h"

namespace bvp_test {

// A problem with n components, p conditions on the left end only and q
// mixed ones. The Jacobian callbacks store only their non-zero entries,
// so they rely on being handed cleared arrays.
struct Model {
    int n = 1, p = 0, q = 0;
    // general form (kinds 2 to 4; kind 2 calls f with eps = 1)
    std::function<void(double x, double eps, const double *y, double *f)> f;
    std::function<void(double x, double eps, const double *y, double *J)> jf;  // row-major
    std::function<void(double eps, const double *ya, const double *yb, double *bc)> g;
    std::function<void(double eps, const double *ya, const double *yb, double *ga, double *gb)> jg;
    // derivatives with respect to eps (kind 3 with continuation)
    std::function<void(double x, double eps, const double *y, double *dfde)> fe;
    std::function<void(double eps, const double *ya, const double *yb, double *dgde)> ge;
    // linear form (kind 1): f = F(x) y + gv(x), conditions c ya + d yb = gam
    std::function<void(double x, double *F)> F;
    std::function<void(double x, double *gv)> gv;
    std::vector<double> c, d, gam;
    // known end values (kind 2): u[2j], u[2j+1] with flags v (0.0 = known)
    std::vector<double> u, v;
    // the exact solution, where known
    std::function<void(double x, double *y)> exact;
    // bookkeeping of the callbacks
    long f_calls = 0, g_calls = 0, jf_calls = 0, jg_calls = 0;
    std::vector<double> g_yb;  // yb[0] at every call of g
};

inline Model &model_of(Zor_User *u) { return *reinterpret_cast<Model *>(u); }
inline Zor_User *user_of(Model &m) { return reinterpret_cast<Zor_User *>(&m); }

inline void cb_fcnk(Integer, double x, const double y[], double f[], Zor_User *u) {
    Model &m = model_of(u);
    ++m.f_calls;
    m.f(x, 1.0, y, f);
}
inline void cb_fcn(Integer, double x, double eps, const double y[], double f[], Zor_User *u) {
    Model &m = model_of(u);
    ++m.f_calls;
    m.f(x, eps, y, f);
}
inline void cb_jacobf(Integer, double x, double eps, const double y[], double J[], Zor_User *u) {
    Model &m = model_of(u);
    ++m.jf_calls;
    m.jf(x, eps, y, J);
}
inline void cb_g(Integer, double eps, const double ya[], const double yb[], double bc[], Zor_User *u) {
    Model &m = model_of(u);
    ++m.g_calls;
    m.g_yb.push_back(yb[0]);
    m.g(eps, ya, yb, bc);
}
inline void cb_jacobg(Integer, double eps, const double ya[], const double yb[], double ga[], double gb[],
                      Zor_User *u) {
    Model &m = model_of(u);
    ++m.jg_calls;
    m.jg(eps, ya, yb, ga, gb);
}
inline void cb_jaceps(Integer, double x, double eps, const double y[], double d[], Zor_User *u) {
    std::fill(d, d + model_of(u).n, 0.0);
    model_of(u).fe(x, eps, y, d);
}
inline void cb_jacgep(Integer, double eps, const double ya[], const double yb[], double d[], Zor_User *u) {
    std::fill(d, d + model_of(u).n, 0.0);
    model_of(u).ge(eps, ya, yb, d);
}
inline void cb_fcnf(Integer, double x, double F[], Zor_User *u) { model_of(u).F(x, F); }
inline void cb_fcng(Integer, double x, double gv[], Zor_User *u) { model_of(u).gv(x, gv); }

// y'' = -y as y1' = y2, y2' = -y1 on [0, pi/2], y1(0) = 0, y1(pi/2) = 1:
// y1 = sin x. Linear form and general form.
inline Model sine_problem() {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = -y[0]; };
    m.jf = [](double, double, const double *, double *J) { J[1] = 1.0, J[2] = -1.0; };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0], bc[1] = yb[0] - 1.0; };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.F = [](double, double *F) { F[1] = 1.0, F[2] = -1.0; };
    m.gv = [](double, double *) {};
    m.c = {1.0, 0.0, 0.0, 0.0};
    m.d = {0.0, 0.0, 1.0, 0.0};
    m.gam = {0.0, 1.0};
    m.u = {0.0, 1.0, 1.0, 0.0};
    m.v = {0.0, 0.0, 1.0, 1.0};
    m.exact = [](double x, double *y) { y[0] = std::sin(x), y[1] = std::cos(x); };
    return m;
}

// y'' = 1.5 y^2 on [0, 1], y(0) = 4, y(1) = 1: y = 4/(1+x)^2.
inline Model power_problem() {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = 1.5 * y[0] * y[0]; };
    m.jf = [](double, double, const double *y, double *J) { J[1] = 1.0, J[2] = 3.0 * y[0]; };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0] - 4.0, bc[1] = yb[0] - 1.0; };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.u = {4.0, 1.0, -3.0, -3.0};
    m.v = {0.0, 0.0, 1.0, 1.0};
    m.exact = [](double x, double *y) {
        const double s = 1.0 + x;
        y[0] = 4.0 / (s * s), y[1] = -8.0 / (s * s * s);
    };
    return m;
}

// Bratu's problem y'' + e^y = 0 on [0, 1], y(0) = y(1) = 0:
// y = -2 ln(cosh((x - 1/2) theta/2) / cosh(theta/4)) with theta the root
// of theta = sqrt(2) cosh(theta/4) on the lower branch.
inline constexpr double kBratuTheta = 1.51716459905075;
inline Model bratu_problem() {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = -std::exp(y[0]); };
    m.jf = [](double, double, const double *y, double *J) { J[1] = 1.0, J[2] = -std::exp(y[0]); };
    m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0], bc[1] = yb[0]; };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.exact = [](double x, double *y) {
        const double t = kBratuTheta;
        y[0] = -2.0 * std::log(std::cosh((x - 0.5) * t / 2.0) / std::cosh(t / 4.0));
        y[1] = -t * std::tanh((x - 0.5) * t / 2.0);
    };
    return m;
}

// Bratu's problem with lambda = eps: y'' + eps e^y = 0, for continuation
// from eps = 0 (y = 0) to eps = 1.
inline Model bratu_continuation() {
    Model m = bratu_problem();
    m.f = [](double, double eps, const double *y, double *f) { f[0] = y[1], f[1] = -eps * std::exp(y[0]); };
    m.jf = [](double, double eps, const double *y, double *J) { J[1] = 1.0, J[2] = -eps * std::exp(y[0]); };
    m.fe = [](double, double, const double *y, double *d) { d[1] = -std::exp(y[0]); };
    m.ge = [](double, const double *, const double *, double *) {};
    return m;
}

// y'' = y on [0, 1], y(0) = 1, y(1) = e: y = e^x.
inline Model exp_problem() {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = y[0]; };
    m.jf = [](double, double, const double *, double *J) { J[1] = 1.0, J[2] = 1.0; };
    m.g = [](double, const double *ya, const double *yb, double *bc) {
        bc[0] = ya[0] - 1.0, bc[1] = yb[0] - std::exp(1.0);
    };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.exact = [](double x, double *y) { y[0] = std::exp(x), y[1] = std::exp(x); };
    return m;
}

// Bessel's equation of order 0 on [1, 10]: y1' = y2, y2' = -y2/x - y1,
// y1(1) = J0(1), y1(10) = J0(10): y1 = J0, y2 = -J1.
inline Model bessel_problem() {
    Model m;
    m.n = 2, m.p = 1, m.q = 0;
    m.f = [](double x, double, const double *y, double *f) { f[0] = y[1], f[1] = -y[1] / x - y[0]; };
    m.jf = [](double x, double, const double *, double *J) { J[1] = 1.0, J[2] = -1.0, J[3] = -1.0 / x; };
    m.g = [](double, const double *ya, const double *yb, double *bc) {
        bc[0] = ya[0] - ::j0(1.0), bc[1] = yb[0] - ::j0(10.0);
    };
    m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
    m.exact = [](double x, double *y) { y[0] = ::j0(x), y[1] = -::j1(x); };
    return m;
}

}  // namespace bvp_test
