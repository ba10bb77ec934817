// The derivative checks give one verdict at every size of data.
//
// Families of sums of squares of three kinds (a quadratic with weights, a
// linear least-squares fit whose residual at the solution is orthogonal to
// the columns, an exponential model), with data of size C = 1 to 1e15, at
// random points, at the solution and one unit from it. The caller's
// derivatives are right, or one column (one gradient element) is off by a
// factor 1 + 1e-4 .. 1 + 1e-1, negated, or two are swapped. Through e04hcc,
// e04yac, c05zbc (the first three residuals as a square system) and the
// simple check of e04dgc: a right derivative is never reported, and a wrong
// one whose error along a tested direction is eight allowances or more and
// stands a hundredfold above the rounding of F over the confirmation's first
// step, 0.1 (1 + |x|), is reported. The true and the given gradients are
// closed forms; the errors along the directions are formed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "optim/derivative_checks.h"
#include "support/capture.h"
#include "support/temp_dir.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

enum class Kind { Quadratic, Linear, Exponential };
enum class Defect { Right, Factor, Sign, Swap };

constexpr Integer kN = 3, kM = 4;

struct FamilyState {
    Kind kind = Kind::Quadratic;
    double C = 1.0;
    Defect defect = Defect::Right;
    double factor = 1.0;
    int column = 2;
    Vec xs;  // the solution
    long calls = 0;
};
FamilyState g_f;

// Linear fit: A with a residual direction rho orthogonal to its columns.
constexpr double kA[kM][kN] = {{1.0, 1.0, 0.0}, {1.0, -1.0, 0.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 2.0}};
constexpr double kRho[kM] = {0.0, 0.0, 2.0, -1.0};
constexpr double kW[kM] = {1.0, 3.0, 0.5, 0.0};
constexpr double kT[kM] = {0.0, 0.5, 1.0, 1.5};

double exp_model(const double x[], int i) { return x[0] * std::exp(x[1] * kT[i]) + x[2]; }

// The residuals and the true Jacobian (row-major m x n) at x.
void residuals(const double x[], double r[], double jac[]) {
    const double C = g_f.C;
    for (int i = 0; i < kM; ++i) {
        switch (g_f.kind) {
            case Kind::Quadratic: {
                const double sw = std::sqrt(kW[i]);
                const int j = i < kN ? i : 0;
                r[i] = sw * (x[j] - g_f.xs[j]);
                for (int k = 0; k < kN; ++k) jac[i * kN + k] = k == j ? sw : 0.0;
                break;
            }
            case Kind::Linear: {
                double s = 0.0, c = 0.0;
                for (int k = 0; k < kN; ++k) {
                    s += kA[i][k] * x[k];
                    c += kA[i][k] * g_f.xs[k];
                    jac[i * kN + k] = kA[i][k];
                }
                r[i] = s - (c + 0.25 * C * kRho[i]);
                break;
            }
            case Kind::Exponential: {
                const double e = std::exp(x[1] * kT[i]);
                r[i] = exp_model(x, i) - exp_model(g_f.xs.data(), i);
                jac[i * kN + 0] = e;
                jac[i * kN + 1] = x[0] * kT[i] * e;
                jac[i * kN + 2] = 1.0;
                break;
            }
        }
    }
}

// The Jacobian as the caller gives it.
void spoil(double jac[], Integer m, Integer tdj) {
    for (Integer i = 0; i < m; ++i) {
        double *row = jac + i * tdj;
        switch (g_f.defect) {
            case Defect::Right: break;
            case Defect::Factor: row[g_f.column] *= g_f.factor; break;
            case Defect::Sign: row[g_f.column] = -row[g_f.column]; break;
            case Defect::Swap: std::swap(row[0], row[1]); break;
        }
    }
}

// The sum of the first m residuals squared, with its gradient 2 J^T r into g
// (jac holds kN columns).
double sum_of_squares(Integer m, const double r[], const double jac[], double g[]) {
    double f = 0.0;
    for (Integer i = 0; i < m; ++i) f += r[i] * r[i];
    for (Integer k = 0; k < kN; ++k) {
        double s = 0.0;
        for (Integer i = 0; i < m; ++i) s += jac[i * kN + k] * r[i];
        g[k] = 2.0 * s;
    }
    return f;
}

// F = sum of the first m residuals squared and its gradient 2 J^T r, from
// the true or the given Jacobian.
double objective(Integer m, const double x[], double g[], bool given) {
    double r[kM], jac[kM * kN];
    residuals(x, r, jac);
    if (given) spoil(jac, kM, kN);
    return sum_of_squares(m, r, jac, g);
}

void family_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *) {
    ++g_f.calls;
    *objf = objective(kM, x, g, true);
}
void family_resjac(Integer m, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_f.calls;
    double r[kM], jac[kM * kN];
    residuals(x, r, jac);
    spoil(jac, kM, kN);
    if (comm->flag != 1)
        for (Integer i = 0; i < m; ++i) fvec[i] = r[i];
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer k = 0; k < kN; ++k) fjac[i * tdj + k] = jac[i * kN + k];
}
void family_square(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac, Integer *userflag) {
    if (*userflag == 1) ++g_f.calls;  // one evaluation: the Jacobian's call, then the values'
    double r[kM], jac[kM * kN];
    residuals(x, r, jac);
    spoil(jac, kM, kN);
    if (*userflag == 1)
        for (Integer i = 0; i < n; ++i) fvec[i] = r[i];
    if (*userflag == 2)
        for (Integer i = 0; i < n; ++i)
            for (Integer k = 0; k < n; ++k) fjac[i * tdfjac + k] = jac[i * kN + k];
}

enum class Route { Gradient, LeastSquares, Zeros, ConjugateGradient };
const char *const kRouteNames[] = {"e04hcc", "e04yac", "c05zbc", "e04dgc"};

// Whether a wrong derivative must be reported through the route at x: its
// error along a tested direction is at least eight allowances and a hundred
// times the rounding of F over the first step of the confirmation.
bool must_report(Route route, const Vec &x) {
    const Integer m = route == Route::Zeros ? kN : kM;
    Vec gt(kN), gc(kN);
    const double f = objective(m, x.data(), gt.data(), false);
    objective(m, x.data(), gc.data(), true);
    const std::vector<Vec> dirs = zor::test::tested_directions(route == Route::ConjugateGradient, kN);
    double xmax = 0.0;
    for (double e : x) xmax = std::fmax(xmax, std::fabs(e));
    const double rounding = x02ajc() * std::fabs(f) / (0.1 * (1.0 + xmax));
    for (const Vec &d : dirs) {
        double st = 0.0, sc = 0.0;
        for (Integer j = 0; j < kN; ++j) {
            st += gt[j] * d[j];
            sc += gc[j] * d[j];
        }
        const double allowed = route == Route::ConjugateGradient ? 0.9 * (1.0 + std::fabs(sc))
                                                                 : std::pow(x02ajc(), 0.25) * std::hypot(1.0, sc);
        const double error = std::fabs(st - sc);
        if (error >= 8.0 * allowed && error >= 100.0 * rounding) return true;
    }
    return false;
}

struct Verdict {
    bool reported = false;
    long evaluations = 0;
};

Verdict run(Route route, Vec x) {
    Recorder rec;
    Zor_Comm comm{};
    Verdict v;
    g_f.calls = 0;
    switch (route) {
        case Route::Gradient: {
            double f = 0.0;
            Vec g(kN);
            e04hcc(kN, family_objective, x.data(), &f, g.data(), &comm, rec.fail());
            break;
        }
        case Route::LeastSquares: {
            Vec f(kM), jac(kM * kN);
            e04yac(kM, kN, family_resjac, x.data(), f.data(), jac.data(), kN, &comm, rec.fail());
            break;
        }
        case Route::Zeros: {
            Vec f(kN), jac(kN * kN);
            c05zbc(kN, x.data(), f.data(), jac.data(), kN, family_square, rec.fail());
            break;
        }
        case Route::ConjugateGradient: {
            Vec g(kN);
            double f = 0.0;
            Zor_E04_Options o;
            zor::test::start_check_only(&o);
            e04dgc(kN, family_objective, x.data(), &f, g.data(), &o, &comm, rec.fail());
            e04xzc(&o, "all", nullptr);
            break;
        }
    }
    v.reported = rec.record().code == ZE_DERIV_ERRORS;
    v.evaluations = g_f.calls;
    return v;
}

// A uniform number in [-1, 1) from a fixed sequence.
double draw(std::uint64_t &s) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s >> 11) * 0x1p-52 - 1.0;
}

TEST(DerivativeFamily, OneVerdictAtEverySizeOfData) {
    zor::test::WorkInTempDir here;
    struct Variant {
        Defect defect;
        double factor;
    };
    const Variant variants[] = {{Defect::Right, 1.0},  {Defect::Factor, 1.0 + 1e-4}, {Defect::Factor, 1.0 + 1e-3},
                                {Defect::Factor, 1.01}, {Defect::Factor, 1.1},       {Defect::Sign, 1.0},
                                {Defect::Swap, 1.0}};
    const Kind kinds[] = {Kind::Quadratic, Kind::Linear, Kind::Exponential};
    const char *const kind_names[] = {"quadratic", "linear fit", "exponential"};
    const Route routes[] = {Route::Gradient, Route::LeastSquares, Route::Zeros, Route::ConjugateGradient};
    int right[4] = {}, wrong[4] = {};
    long calls[4] = {};
    int checks[4] = {};
    std::uint64_t seed = 147;
    for (int kind = 0; kind < 3; ++kind)
        for (double C : {1.0, 1e3, 1e6, 1e9, 1e12, 1e15})
            for (int where = 0; where < 4; ++where) {
                g_f = FamilyState{};
                g_f.kind = kinds[kind];
                g_f.C = C;
                g_f.xs = kinds[kind] == Kind::Exponential ? Vec{C, 0.5, -0.3 * C} : Vec{0.7 * C, -1.3 * C, 0.4 * C};
                // Two random points within C of the solution (the
                // exponential's rate within 1 of it), the solution, one
                // unit from it.
                Vec x = g_f.xs;
                if (where < 2) {
                    for (int j = 0; j < kN; ++j)
                        x[j] += (kinds[kind] == Kind::Exponential && j == 1 ? 1.0 : C) * draw(seed);
                } else if (where == 3) {
                    x[0] += 1.0;
                    x[1] -= 1.0;
                    x[2] += 1.0;
                }
                for (const Variant &vr : variants)
                    for (int r = 0; r < 4; ++r) {
                        g_f.defect = vr.defect;
                        g_f.factor = vr.factor;
                        const bool is_right = vr.defect == Defect::Right;
                        const Verdict v = run(routes[r], x);
                        calls[r] += v.evaluations;
                        ++checks[r];
                        const std::string what = std::string(kRouteNames[r]) + " " + kind_names[kind] +
                                                 " C " + std::to_string(C) + " point " + std::to_string(where) +
                                                 " defect " + std::to_string(static_cast<int>(vr.defect)) +
                                                 " factor " + std::to_string(vr.factor);
                        if (is_right) {
                            ++right[r];
                            EXPECT_FALSE(v.reported) << what;
                        } else if (must_report(routes[r], x)) {
                            ++wrong[r];
                            EXPECT_TRUE(v.reported) << what;
                        }
                    }
            }
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(right[r], 72) << kRouteNames[r];
        // The conjugate-gradient check allows 0.9 (1 + |g.dx|): few of
        // these errors reach eight times that.
        EXPECT_GE(wrong[r], r == 3 ? 3 : 150) << kRouteNames[r];
        // The mean cost of a check, for the record of the test run.
        RecordProperty(std::string(kRouteNames[r]) + "_evaluations_per_check",
                       std::to_string(static_cast<double>(calls[r]) / checks[r]));
    }
}

}  // namespace

// ---- narrow bumps: F = K |x - c|^2 + B exp(-((x3 - m)/w)^2), x3 half a
// width below the centre m, c a few thousandths from x, with widths 3e-8
// and 1e-7 (resolved only by steps a little below the forward step) and
// heights from 1e-12 to 1e-2: the right gradient is never reported, and one
// that leaves out the bump's slope is, wherever that slope moves a tested
// slope by eight allowances and the bump stands far above F's rounding.
// Both rest on the rounding of F as the difference tables measure it: one
// too large hides the errors, one too small refuses the right gradients.
struct BumpState {
    double K = 1.0, B = 0.0, w = 1.0, m = 0.0;
    double c[3] = {0.0, 0.0, 0.0};
    bool with_bump_slope = true;
};
BumpState g_bump;

double bump_slope(double x3) {
    const double z = (x3 - g_bump.m) / g_bump.w;
    return -2.0 * z / g_bump.w * g_bump.B * std::exp(-z * z);
}
void bump_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double r = x[i] - g_bump.c[i];
        s += g_bump.K * r * r;
        g[i] = 2.0 * g_bump.K * r;
    }
    const double z = (x[2] - g_bump.m) / g_bump.w;
    *objf = s + g_bump.B * std::exp(-z * z);
    if (g_bump.with_bump_slope) g[2] += bump_slope(x[2]);
}

TEST(DerivativeFamily, NarrowBumpsRightAndLeftOut) {
    Vec u(kN), v(kN);
    e04hcz(kN, u.data(), v.data());
    int right = 0, wrong = 0;
    for (double K : {1.0, 1e3})
        for (double X : {0.0, 1.0, 1e3, 1e6})
            for (double w : {3.1622776601683795e-8, 1e-7})
                for (int e = -24; e <= -4; ++e) {
                    g_bump = BumpState{};
                    g_bump.K = K;
                    g_bump.B = std::pow(10.0, 0.5 * e);
                    g_bump.w = w;
                    Vec x{X, -0.3 * X, 0.5 + X};
                    g_bump.m = x[2] + 0.5 * w;
                    g_bump.c[0] = x[0] - 1e-3;
                    g_bump.c[1] = x[1] + 2e-3;
                    g_bump.c[2] = x[2] - 3e-3;
                    for (bool with_slope : {true, false}) {
                        g_bump.with_bump_slope = with_slope;
                        double f = 0.0;
                        Vec g(kN);
                        Recorder rec;
                        e04hcc(kN, bump_objective, x.data(), &f, g.data(), nullptr, rec.fail());
                        const bool reported = rec.record().code == ZE_DERIV_ERRORS;
                        const std::string what = "K " + std::to_string(K) + " X " + std::to_string(X) + " w " +
                                                 std::to_string(w) + " B " + std::to_string(g_bump.B);
                        if (with_slope) {
                            ++right;
                            EXPECT_FALSE(reported) << "right, " << what;
                            continue;
                        }
                        // The slope left out, along each tested direction,
                        // against the allowance of the caller's slope there.
                        bool must = false;
                        for (const Vec *d : {&u, &v}) {
                            double sc = 0.0;
                            for (Integer j = 0; j < kN; ++j) sc += g[j] * (*d)[j];
                            const double error = std::fabs(bump_slope(x[2]) * (*d)[2]);
                            must = must || error >= 8.0 * std::pow(x02ajc(), 0.25) * std::hypot(1.0, sc);
                        }
                        must = must && g_bump.B >= 1e6 * x02ajc() * std::fabs(f);
                        if (must) {
                            ++wrong;
                            EXPECT_TRUE(reported) << "bump left out, " << what;
                        }
                    }
                }
    EXPECT_EQ(right, 336);
    EXPECT_GE(wrong, 150);
}

// ---- an exponential model r_i = b0 exp(-b1 t_i) + b2 - y_i with data
// y_i = C (1.5 exp(-0.7 t_i) + 0.2), t_i = 0 .. 3, C = 1e10 .. 1e13, at
// b = 0 and at b = (1, 1, 0): F's rounding hides the slope at the first
// step of the confirmation, and the longer steps reach where the
// exponentials have vanished and F is a quadratic in b0 and b2 alone. The
// right gradient and Jacobian (closed forms) are not reported.
namespace {

constexpr Integer kExpM = 12;
double g_exp_C = 1.0;

void exp_fit(const double b[], double r[], double jac[]) {
    for (Integer i = 0; i < kExpM; ++i) {
        const double t = 3.0 * static_cast<double>(i) / static_cast<double>(kExpM - 1);
        const double e = std::exp(-b[1] * t);
        r[i] = b[0] * e + b[2] - g_exp_C * (1.5 * std::exp(-0.7 * t) + 0.2);
        jac[i * kN + 0] = e;
        jac[i * kN + 1] = -b[0] * t * e;
        jac[i * kN + 2] = 1.0;
    }
}
void exp_fit_objective(Integer, const double b[], double *objf, double g[], Zor_Comm *) {
    double r[kExpM], jac[kExpM * kN];
    exp_fit(b, r, jac);
    *objf = sum_of_squares(kExpM, r, jac, g);
}
void exp_fit_resjac(Integer m, Integer, const double b[], double fvec[], double fjac[], Integer tdj,
                    Zor_Comm *comm) {
    double r[kExpM], jac[kExpM * kN];
    exp_fit(b, r, jac);
    if (comm->flag != 1)
        for (Integer i = 0; i < m; ++i) fvec[i] = r[i];
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer k = 0; k < kN; ++k) fjac[i * tdj + k] = jac[i * kN + k];
}

}  // namespace

TEST(DerivativeFamily, ExponentialModelOfLargeDataRightAtZero) {
    for (double C : {1e10, 1e11, 1e12, 1e13})
        for (const Vec &start : {Vec{0.0, 0.0, 0.0}, Vec{1.0, 1.0, 0.0}}) {
            g_exp_C = C;
            const std::string what = "C " + std::to_string(C) + " b1 " + std::to_string(start[1]);
            {
                Vec x = start, g(kN);
                double f = 0.0;
                Zor_Comm comm{};
                Recorder rec;
                e04hcc(kN, exp_fit_objective, x.data(), &f, g.data(), &comm, rec.fail());
                EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS) << "e04hcc " << what;
            }
            {
                Vec x = start, f(kExpM), jac(kExpM * kN);
                Zor_Comm comm{};
                Recorder rec;
                e04yac(kExpM, kN, exp_fit_resjac, x.data(), f.data(), jac.data(), kN, &comm, rec.fail());
                EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS) << "e04yac " << what;
            }
        }
}
