// The derivative checks on least-squares fits as a new user writes them.
//
// F = |r|^2 with g = 2 J'r for an exponential decay, a logistic growth in
// seconds, a rational model, linear fits and a coupled square system, with
// data of size 1 to 1e13, residual noise 0 to 1e-8 relative (a fixed
// function of the bits of x, as a model computed by an iterative solver
// gives), at a start, at the least-squares solution, halfway and one unit
// (or, for the logistic rate, three times the truth) away. The caller's
// Jacobian is right, or the element of the largest |r_i J_ij| is 1 % or
// 10 % off or of the wrong sign, or two columns are swapped.
//
// Through e04hcc, e04yac and c05zbc (the square systems): a right
// derivative is never reported; a wrong one is reported wherever its error
// along a tested direction is eight allowances sqrt(h (1 + s^2)) or more
// and a hundred times what F's noise lets any difference resolve there,
// sqrt(F'' e) (e the noise of F from the rounding of the data and the
// noise put on the residuals). The solutions, the slope errors of the
// wrong derivatives and the noise and curvature of F are formed here in
// extended precision (long double), independently of the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "optim/derivative_checks.h"
#include "support/capture.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

enum class Model { Exponential, Logistic, Rational, Linear, SquareLinear, Coupled };
const char *const kModelNames[] = {"exponential", "logistic", "rational", "linear", "square linear", "coupled"};

enum class Defect { Right, Factor, Sign, Swap };

// The fit the callers see: its model, data and the defect of the Jacobian.
struct Fit {
    Model model = Model::Exponential;
    int m = 0, n = 0;
    double C = 1.0, noise = 0.0;
    int cell_bits = 0;  // the noise is constant over cells of 2^cell_bits ulps of each x_j
    Vec t, y;
    Defect defect = Defect::Right;
    int row = 0, col = 0;
    double factor = 1.0;
    long calls = 0;
};
Fit g_fit;

constexpr double kLinearA[5][3] = {
    {1.0, 0.5, -0.2}, {0.3, -1.1, 0.4}, {-0.7, 0.2, 1.3}, {0.9, 0.8, 0.1}, {0.2, -0.4, -0.9}};

// The model value of row i at x and its Jacobian row, in the precision T.
template <class T>
T model_row(const Fit &fit, int i, const T x[], T jrow[]) {
    const T t = static_cast<T>(fit.t.empty() ? 0.0 : fit.t[i]);
    switch (fit.model) {
        case Model::Exponential: {
            const T e = std::exp(-x[1] * t);
            jrow[0] = e;
            jrow[1] = -x[0] * t * e;
            jrow[2] = 1;
            return x[0] * e + x[2];
        }
        case Model::Logistic: {
            const T e = std::exp(-x[1] * (t - x[2])), d = 1 + e;
            jrow[0] = 1 / d;
            jrow[1] = x[0] * (t - x[2]) * e / (d * d);
            jrow[2] = -x[0] * x[1] * e / (d * d);
            return x[0] / d;
        }
        case Model::Rational: {
            const T d = 1 + x[1] * t;
            jrow[0] = x[1] * t / d;
            jrow[1] = x[0] * t / (d * d);
            return x[0] * x[1] * t / d;
        }
        case Model::Linear:
        case Model::SquareLinear: {
            T s = 0;
            for (int j = 0; j < fit.n; ++j) {
                jrow[j] = static_cast<T>(kLinearA[i][j]);
                s += jrow[j] * x[j];
            }
            return s;
        }
        case Model::Coupled: {
            const int k = (i + 1) % fit.n;
            for (int j = 0; j < fit.n; ++j) jrow[j] = 0;
            jrow[i] = 2 * x[i] / static_cast<T>(fit.C);
            jrow[k] += 1;
            return x[i] * x[i] / static_cast<T>(fit.C) + x[k];
        }
    }
    return 0;
}

// A value in [-1, 1] fixed by the bits of x (less the lowest cell_bits of
// each: a solver that stops at the same iterate for nearby x) and the row.
double noise_of(const double x[], int n, int i, int cell_bits) {
    std::uint64_t h = 1469598103934665603ULL, b = 0;
    for (int j = 0; j < n; ++j) {
        std::memcpy(&b, &x[j], 8);
        b >>= cell_bits;
        h = (h ^ b) * 1099511628211ULL;
        h ^= h >> 29;
    }
    h = (h ^ static_cast<std::uint64_t>(i + 1)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 31;
    return static_cast<double>(h >> 11) * 0x1p-52 - 1.0;
}

// The caller's residuals and Jacobian (m x n, row-major) at x.
void caller_residuals(const double x[], double r[], double jac[]) {
    const Fit &f = g_fit;
    for (int i = 0; i < f.m; ++i) {
        double *row = jac + i * f.n;
        r[i] = model_row(f, i, x, row) - f.y[i];
        if (f.noise != 0.0) r[i] *= 1.0 + f.noise * noise_of(x, f.n, i, f.cell_bits);
    }
    switch (f.defect) {
        case Defect::Right: break;
        case Defect::Factor: jac[f.row * f.n + f.col] *= f.factor; break;
        case Defect::Sign: jac[f.row * f.n + f.col] = -jac[f.row * f.n + f.col]; break;
        case Defect::Swap:
            for (int i = 0; i < f.m; ++i) std::swap(jac[i * f.n], jac[i * f.n + 1]);
            break;
    }
}

void fit_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    ++g_fit.calls;
    double r[30], jac[90];
    caller_residuals(x, r, jac);
    double s = 0.0;
    for (int i = 0; i < g_fit.m; ++i) s += r[i] * r[i];
    *objf = s;
    for (Integer j = 0; j < n; ++j) {
        double a = 0.0;
        for (int i = 0; i < g_fit.m; ++i) a += jac[i * n + j] * r[i];
        g[j] = 2.0 * a;
    }
}
void fit_resjac(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_fit.calls;
    double r[30], jac[90];
    caller_residuals(x, r, jac);
    for (Integer i = 0; i < m; ++i) {
        if (comm->flag != 1) fvec[i] = r[i];
        if (comm->flag != 0)
            for (Integer j = 0; j < n; ++j) fjac[i * tdj + j] = jac[i * n + j];
    }
}
void fit_square(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac, Integer *userflag) {
    ++g_fit.calls;  // every call, the Jacobian's and the values'
    double r[30], jac[90];
    caller_residuals(x, r, jac);
    for (Integer i = 0; i < n; ++i) {
        if (*userflag == 1) fvec[i] = r[i];
        if (*userflag == 2)
            for (Integer j = 0; j < n; ++j) fjac[i * tdfjac + j] = jac[i * n + j];
    }
}

enum class Route { Gradient, LeastSquares, Zeros };
const char *const kRouteNames[] = {"e04hcc", "e04yac", "c05zbc"};

struct Verdict {
    Integer code = -1;
    long calls = 0;
};

Verdict check(Route route, Vec x) {
    const Fit &f = g_fit;
    Recorder rec;
    Zor_Comm comm{};
    g_fit.calls = 0;
    Vec fvec(f.m), fjac(static_cast<std::size_t>(f.m * f.n)), g(f.n);
    double objf = 0.0;
    switch (route) {
        case Route::Gradient:
            e04hcc(f.n, fit_objective, x.data(), &objf, g.data(), &comm, rec.fail());
            break;
        case Route::LeastSquares:
            e04yac(f.m, f.n, fit_resjac, x.data(), fvec.data(), fjac.data(), f.n, &comm, rec.fail());
            break;
        case Route::Zeros:
            c05zbc(f.n, x.data(), fvec.data(), fjac.data(), f.n, fit_square, rec.fail());
            break;
    }
    return {rec.record().code, g_fit.calls};
}

// ---- references in extended precision.
using LD = long double;

// The least-squares solution by Gauss-Newton from x (the square systems:
// Newton), in long double.
Vec solve(const Fit &f, Vec x0) {
    LD x[3], step[3];
    for (int j = 0; j < f.n; ++j) x[j] = x0[j];
    for (int it = 0; it < 200; ++it) {
        LD a[3][3] = {}, b[3] = {}, jrow[3];
        for (int i = 0; i < f.m; ++i) {
            const LD r = model_row(f, i, x, jrow) - static_cast<LD>(f.y[i]);
            for (int p = 0; p < f.n; ++p) {
                b[p] -= jrow[p] * r;
                for (int q = 0; q < f.n; ++q) a[p][q] += jrow[p] * jrow[q];
            }
        }
        // Cholesky of the normal equations.
        LD l[3][3] = {};
        for (int p = 0; p < f.n; ++p)
            for (int q = 0; q <= p; ++q) {
                LD s = a[p][q];
                for (int k = 0; k < q; ++k) s -= l[p][k] * l[q][k];
                l[p][q] = p == q ? std::sqrt(s) : s / l[q][q];
            }
        for (int p = 0; p < f.n; ++p) {
            LD s = b[p];
            for (int k = 0; k < p; ++k) s -= l[p][k] * step[k];
            step[p] = s / l[p][p];
        }
        for (int p = f.n - 1; p >= 0; --p) {
            LD s = step[p];
            for (int k = p + 1; k < f.n; ++k) s -= l[k][p] * step[k];
            step[p] = s / l[p][p];
        }
        LD change = 0;
        for (int j = 0; j < f.n; ++j) {
            x[j] += step[j];
            change = std::fmax(change, std::fabs(step[j]) / (1 + std::fabs(x[j])));
        }
        if (change < 1e-19L) break;
    }
    Vec out(f.n);
    for (int j = 0; j < f.n; ++j) out[j] = static_cast<double>(x[j]);
    return out;
}

// F, noise-free, at x + t d in long double.
LD sum_of_squares(const Fit &f, const LD x[], const Vec &d, LD t) {
    LD p[3], jrow[3], s = 0;
    for (int j = 0; j < f.n; ++j) p[j] = x[j] + t * static_cast<LD>(d[j]);
    for (int i = 0; i < f.m; ++i) {
        const LD r = model_row(f, i, p, jrow) - static_cast<LD>(f.y[i]);
        s += r * r;
    }
    return s;
}

// Whether a wrong Jacobian must be reported at x: along a tested direction
// d its slope error 2 (dJ d).r is eight allowances or more and 16 times
// what the rounding of the residuals moves the caller's slope by and what
// differences of F can resolve there: the least, over steps t from
// 1e-14 to 1e2 times the size of x (a factor 4 apart), of the truncation
// of the central difference of order 4 at t (formed from F in long double
// at the exact points x +- t d, +- 2t d, against the exact slope) plus four
// times the noise of F over t (e, the residuals' noise and four roundings
// of the terms each residual is formed from). Also gives the largest error
// in allowances.
bool must_report(const Fit &f, const Vec &x, double *ratio) {
    LD xl[3], r[30], dr[30], jt[30][3], e = 0, xmax = 1;
    for (int j = 0; j < f.n; ++j) {
        xl[j] = x[j];
        xmax = std::fmax(xmax, std::fabs(xl[j]));
    }
    for (int i = 0; i < f.m; ++i) {
        const LD v = model_row(f, i, xl, jt[i]);
        r[i] = v - static_cast<LD>(f.y[i]);
        dr[i] = static_cast<LD>(f.noise) * std::fabs(r[i]) +
                4 * static_cast<LD>(x02ajc()) * (std::fabs(v) + std::fabs(static_cast<LD>(f.y[i])));
        e += 2 * std::fabs(r[i]) * dr[i] + dr[i] * dr[i];
    }
    Vec rd(f.m), jd(static_cast<std::size_t>(f.m * f.n));
    caller_residuals(x.data(), rd.data(), jd.data());
    bool must = false;
    *ratio = 0.0;
    for (const Vec &d : zor::test::tested_directions(false, f.n)) {
        // rounded: what the rounding of the residuals moves the caller's
        // slope g.d by, 2 sqrt(sum ((J d)_i dr_i)^2) (the same for a right
        // gradient: no check tells an error below it from rounding).
        LD err = 0, slope = 0, exact = 0, rounded = 0;
        for (int i = 0; i < f.m; ++i) {
            LD given = 0, truth = 0;
            for (int j = 0; j < f.n; ++j) {
                given += static_cast<LD>(jd[i * f.n + j]) * d[j];
                truth += jt[i][j] * d[j];
            }
            err += 2 * (given - truth) * r[i];
            slope += 2 * given * r[i];
            exact += 2 * truth * r[i];
            rounded += truth * truth * dr[i] * dr[i];
        }
        LD resolved = 2 * std::sqrt(rounded);
        LD best = std::numeric_limits<LD>::infinity();
        for (LD t = 1e-14L * xmax; t <= 1e2L * xmax; t *= 4) {
            const LD d1 = sum_of_squares(f, xl, d, t) - sum_of_squares(f, xl, d, -t);
            const LD d2 = sum_of_squares(f, xl, d, 2 * t) - sum_of_squares(f, xl, d, -2 * t);
            const LD estimate = (8 * d1 - d2) / (12 * t);
            if (std::isfinite(estimate)) best = std::fmin(best, std::fabs(estimate - exact) + 4 * e / t);
        }
        resolved = std::fmax(resolved, best);
        const LD allowed = std::sqrt(std::sqrt(static_cast<LD>(x02ajc())) * (1 + slope * slope));
        *ratio = std::fmax(*ratio, static_cast<double>(std::fabs(err) / allowed));
        if (std::fabs(err) >= 8 * allowed && std::fabs(err) >= 16 * resolved) must = true;
    }
    return must;
}

// ---- the fits.

// m abscissae t(i) and data y(t, i) for a model of n parameters.
template <class T, class Y>
void sample(Fit &f, int m, int n, T t_of, Y y_of) {
    f.m = m;
    f.n = n;
    for (int i = 0; i < m; ++i) {
        const double t = t_of(i);
        f.t.push_back(t);
        f.y.push_back(y_of(t, i));
    }
}

Fit make_fit(Model model, double C, double noise) {
    Fit f;
    f.model = model;
    f.C = C;
    f.noise = noise;
    switch (model) {
        case Model::Exponential:
            sample(f, 15, 3, [](int i) { return 3.0 * i / 14; },
                   [C](double t, int) { return C * (1.5 * std::exp(-0.7 * t) + 0.2 + 1e-3 * std::sin(5 * t)); });
            break;
        case Model::Logistic:
            // Growth in seconds: y = L / (1 + exp(-r (t - t0))), t up to 1e7 s,
            // r 1e-6 per second, L the size of the data.
            sample(f, 30, 3, [](int i) { return 1e7 * i / 29.0; }, [C](double t, int i) {
                return C / (1 + std::exp(-1e-6 * (t - 5e6))) * (1 + 0.01 * std::sin(static_cast<double>(i)));
            });
            break;
        case Model::Rational:
            sample(f, 14, 2, [](int i) { return 50.0 + 750.0 * i / 13; },
                   [C](double t, int) { return 400.0 * C * 3e-4 * t / (1 + 3e-4 * t) * (1 + 0.01 * std::cos(t)); });
            break;
        case Model::Linear:
        case Model::SquareLinear:
            f.m = model == Model::Linear ? 5 : 3;
            f.n = 3;
            for (int i = 0; i < f.m; ++i) f.y.push_back(C * (1.0 + 0.37 * i - 0.11 * i * i));
            break;
        case Model::Coupled:
            f.m = f.n = 3;
            for (int i = 0; i < f.m; ++i) f.y.push_back(C * (1.0 + 0.1 * i));
            break;
    }
    return f;
}

// The truth the data were made from (the start of the solution's search).
Vec truth(const Fit &f) {
    switch (f.model) {
        case Model::Exponential: return {1.5 * f.C, 0.7, 0.2 * f.C};
        case Model::Logistic: return {f.C, 1e-6, 5e6};
        case Model::Rational: return {400.0 * f.C, 3e-4};
        case Model::Coupled: return {0.5 * f.C, 0.5 * f.C, 0.5 * f.C};
        default: return {0.0, 0.0, 0.0};
    }
}

// The points of a fit: a start, the solution, halfway, and one unit from
// the solution (three times the truth for the logistic, whose rate in
// seconds a unit would leave).
std::vector<std::pair<std::string, Vec>> points(const Fit &f) {
    const Vec tr = truth(f);
    const Vec sol = solve(f, tr);
    Vec start(f.n), half(f.n), away(f.n);
    for (int j = 0; j < f.n; ++j) {
        const double scale = f.model == Model::Linear || f.model == Model::SquareLinear ? f.C : tr[j];
        start[j] = sol[j] + (j % 2 == 0 ? 0.3 : -0.2) * scale;
        half[j] = 0.5 * (start[j] + sol[j]);
        away[j] = f.model == Model::Logistic ? 3.0 * tr[j] : sol[j] + 1.0;
    }
    return {{"start", start}, {"solution", sol}, {"halfway", half}, {"away", away}};
}

// The element of the largest |r_i J_ij| at x.
void largest_contribution(const Vec &x, int *row, int *col) {
    double r[30], jac[90], best = -1.0;
    const Defect keep = g_fit.defect;
    g_fit.defect = Defect::Right;
    caller_residuals(x.data(), r, jac);
    g_fit.defect = keep;
    for (int i = 0; i < g_fit.m; ++i)
        for (int j = 0; j < g_fit.n; ++j)
            if (std::fabs(r[i] * jac[i * g_fit.n + j]) > best) {
                best = std::fabs(r[i] * jac[i * g_fit.n + j]);
                *row = i;
                *col = j;
            }
}

// A defect of the caller's Jacobian and its factor.
struct Variant {
    Defect defect;
    double factor;
};
const Variant kVariants[] = {
    {Defect::Right, 1.0}, {Defect::Factor, 1.01}, {Defect::Factor, 1.1}, {Defect::Sign, 1.0}, {Defect::Swap, 1.0}};

// Gives g_fit the defect vr on the element of the largest |r_i J_ij| at x;
// whether the checks must report it there (*ratio: its error in
// allowances).
bool apply_defect(const Variant &vr, const Vec &x, double *ratio) {
    g_fit.defect = vr.defect;
    g_fit.factor = vr.factor;
    largest_contribution(x, &g_fit.row, &g_fit.col);
    return vr.defect != Defect::Right && must_report(g_fit, x, ratio);
}

TEST(DerivativeFits, RightPassWrongReportedAtEverySizeNoiseAndPoint) {
    const Model models[] = {Model::Exponential, Model::Logistic, Model::Rational,
                            Model::Linear,      Model::SquareLinear, Model::Coupled};
    long calls[3] = {}, checks[3] = {};
    int right[3] = {}, wrong[3] = {};
    for (Model model : models)
        for (double C : {1.0, 1e3, 1e6, 1e9, 1e12, 1e13})
            for (double noise : {0.0, 1e-14, 1e-11, 1e-8}) {
                g_fit = make_fit(model, C, noise);
                const bool square = g_fit.m == g_fit.n;
                for (const auto &[where, x] : points(g_fit))
                    for (const Variant &vr : kVariants) {
                        double ratio = 0.0;
                        const bool must = apply_defect(vr, x, &ratio);
                        for (Route route : {Route::Gradient, Route::LeastSquares, Route::Zeros}) {
                            if (route == Route::Zeros && !square) continue;
                            const int r = static_cast<int>(route);
                            const Verdict v = check(route, x);
                            calls[r] += v.calls;
                            ++checks[r];
                            char what[200];
                            std::snprintf(what, sizeof what, "%s %s C %g noise %g at %s defect %d factor %g (%.3g allowances)",
                                          kRouteNames[r], kModelNames[static_cast<int>(model)], C, noise,
                                          where.c_str(), static_cast<int>(vr.defect), vr.factor, ratio);
                            if (vr.defect == Defect::Right) {
                                ++right[r];
                                EXPECT_EQ(v.code, ZE_NOERROR) << what;
                            } else if (must) {
                                ++wrong[r];
                                EXPECT_EQ(v.code, ZE_DERIV_ERRORS) << what;
                            }
                        }
                    }
            }
    for (int r = 0; r < 3; ++r) {
        RecordProperty(std::string(kRouteNames[r]) + "_wrong_judged", std::to_string(wrong[r]));
        EXPECT_EQ(right[r], r == 2 ? 192 : 576) << kRouteNames[r];
        EXPECT_GE(wrong[r], r == 2 ? 250 : 1000) << kRouteNames[r];
        // The mean cost of a check stays within 28 calls (40 for c05zbc,
        // whose evaluations are pairs of calls).
        const double mean = static_cast<double>(calls[r]) / checks[r];
        EXPECT_LE(mean, r == 2 ? 40.0 : 28.0) << kRouteNames[r];
        RecordProperty(std::string(kRouteNames[r]) + "_calls_per_check", std::to_string(mean));
    }
}

// The exponential fit at its least-squares solution, data of size 1e6, 1e9
// and 1e12: the right gradient passes; one whose J[7][1] is 1 % or 10 % too
// large (an error 2 (0.01) J_71 r_7 in g_1, about 1e19 at 1e12, far above
// the differences' truncation and F's rounding) is reported. At 1e6 with
// residual noise 1e-14 (a fixed function of x's bits) likewise for J[12][2].
TEST(DerivativeFits, ExponentialFitAtItsSolution) {
    for (double C : {1e6, 1e9, 1e12})
        for (double noise : {0.0, 1e-14}) {
            if (noise != 0.0 && C != 1e6) continue;
            g_fit = make_fit(Model::Exponential, C, noise);
            const Vec x = solve(g_fit, truth(g_fit));
            for (double factor : {1.0, 1.01, 1.1}) {
                g_fit.defect = factor == 1.0 ? Defect::Right : Defect::Factor;
                g_fit.row = noise != 0.0 ? 12 : 7;
                g_fit.col = noise != 0.0 ? 2 : 1;
                g_fit.factor = factor;
                for (Route route : {Route::Gradient, Route::LeastSquares}) {
                    SCOPED_TRACE(std::string(kRouteNames[static_cast<int>(route)]) + " C " + std::to_string(C) +
                                 " noise " + std::to_string(noise) + " factor " + std::to_string(factor));
                    EXPECT_EQ(check(route, x).code, factor == 1.0 ? ZE_NOERROR : ZE_DERIV_ERRORS);
                }
            }
        }
}

// A logistic growth in seconds fitted to data with 1 % noise: the right
// gradient passes at a start (0.7e7, 1.3e-6, 3.5e6), at three times the
// truth (1e7, 1e-6, 5e6) and at the truth; at the truth one whose J[22][1]
// is 1 % or 10 % off (38 and 367 allowances along a tested direction) is
// reported.
TEST(DerivativeFits, LogisticGrowthInSeconds) {
    const double data[30] = {
        67097.090514865427, 95720.625545987685, 133141.99079588708, 185646.75322231275, 260593.30138340709,
        367689.20322124974, 503882.86208975973, 707232.35690331063, 963852.55532514991, 1303828.9531247804,
        1721410.7957851784, 2336201.3316552262, 2988037.4932681229, 3694880.328124207,  4591534.2365148347,
        5462872.9480812298, 6339741.0137276826, 7141281.8611841127, 7768267.7174440594, 8271312.2884874549,
        8695551.0694041457, 9128745.3145730272, 9525455.9494023956, 9315457.6121918708, 9694198.9871965181,
        9827271.6092037112, 9737687.2588019706, 9670086.3565925211, 10043912.711833043, 9898556.1767558251};
    g_fit = make_fit(Model::Logistic, 1e7, 0.0);
    g_fit.y.assign(data, data + 30);
    const Vec points[] = {{0.7e7, 1.3e-6, 0.7 * 5e6}, {3e7, 3e-6, 1.5e7}, {1e7, 1e-6, 5e6}};
    for (int k = 0; k < 3; ++k)
        for (double factor : {1.0, 1.01, 1.1}) {
            if (factor != 1.0 && k != 2) continue;
            g_fit.defect = factor == 1.0 ? Defect::Right : Defect::Factor;
            g_fit.row = 22;
            g_fit.col = 1;
            g_fit.factor = factor;
            double ratio = 0.0;
            if (factor != 1.0) {
                EXPECT_TRUE(must_report(g_fit, points[k], &ratio));
                EXPECT_GT(ratio, factor == 1.01 ? 30.0 : 300.0);
            }
            for (Route route : {Route::Gradient, Route::LeastSquares}) {
                SCOPED_TRACE(std::string(kRouteNames[static_cast<int>(route)]) + " point " + std::to_string(k) +
                             " factor " + std::to_string(factor));
                EXPECT_EQ(check(route, points[k]).code, factor == 1.0 ? ZE_NOERROR : ZE_DERIV_ERRORS);
            }
        }
}

// Linear fits to data of size 1e6 whose residuals carry noise 1e-10 or
// 1e-8 that stays constant over cells of 4096 ulps of each x_j: a table at
// the first spacing keeps within one cell and reads only F's rounding,
// while F jumps by about the noise times |F| between cells. At every point
// the right Jacobian passes and each wrong one that must be reported is.
TEST(DerivativeFits, NoiseConstantOverCellsOfX) {
    int wrong = 0;
    for (double noise : {1e-10, 1e-8})
        for (Model model : {Model::Linear, Model::SquareLinear}) {
            g_fit = make_fit(model, 1e6, noise);
            g_fit.cell_bits = 12;
            for (const auto &[where, x] : points(g_fit))
                for (const Variant &vr : kVariants) {
                    double ratio = 0.0;
                    const bool must = apply_defect(vr, x, &ratio);
                    if (vr.defect != Defect::Right && !must) continue;
                    wrong += must;
                    for (Route route : {Route::Gradient, Route::LeastSquares, Route::Zeros}) {
                        if (route == Route::Zeros && g_fit.m != g_fit.n) continue;
                        char what[160];
                        std::snprintf(what, sizeof what, "%s %s noise %g at %s defect %d factor %g (%.3g allowances)",
                                      kRouteNames[static_cast<int>(route)], kModelNames[static_cast<int>(model)],
                                      noise, where.c_str(), static_cast<int>(vr.defect), vr.factor, ratio);
                        SCOPED_TRACE(what);
                        EXPECT_EQ(check(route, x).code, must ? ZE_DERIV_ERRORS : ZE_NOERROR);
                    }
                }
        }
    RecordProperty("wrong_judged", std::to_string(wrong));
    EXPECT_GE(wrong, 20);
}

}  // namespace
