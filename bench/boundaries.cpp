// Calls that cross routine boundaries inside the shipped library: drivers that
// spend much of their time calling the library's other routines (rule
// evaluations, steps, line searches, kernels, the error exit). Linked against
// the shared library as a user's program is, so that the calls between the
// library's own routines go the way they go for a user.
//
// To compare two builds of the library with one program, run it twice with
// LD_LIBRARY_PATH pointing at each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "zorvane.h"

namespace {

ZorError quiet() {
    ZorError e{};
    e.print = FALSE;
    e.handler = nullptr;
    return e;
}

// The four arrays of sub-intervals a quadrature driver hands back.
void release(Zor_QuadProgress &qp) {
    free(qp.sub_int_beg_pts);
    free(qp.sub_int_end_pts);
    free(qp.sub_int_result);
    free(qp.sub_int_error);
}

// Quadrature: the adaptive drivers over an integrand with a singularity and
// a smooth oscillating one.
double f_sing(double x) { return std::log(x) / std::sqrt(x); }
double f_osc(double x) { return std::cos(40.0 * x) * std::exp(-x); }

void Quadrature_d01ajc(benchmark::State &state) {
    for (auto _ : state) {
        double r = 0.0, e = 0.0;
        Zor_QuadProgress qp{};
        ZorError fail = quiet();
        d01ajc(f_sing, 0.0, 1.0, 0.0, 1e-10, 500, &r, &e, &qp, &fail);
        benchmark::DoNotOptimize(r);
        release(qp);
    }
}
BENCHMARK(Quadrature_d01ajc);

void Quadrature_d01akc(benchmark::State &state) {
    for (auto _ : state) {
        double r = 0.0, e = 0.0;
        Zor_QuadProgress qp{};
        ZorError fail = quiet();
        d01akc(f_osc, 0.0, 10.0, 0.0, 1e-10, 500, &r, &e, &qp, &fail);
        benchmark::DoNotOptimize(r);
        release(qp);
    }
}
BENCHMARK(Quadrature_d01akc);

// ODEs: the Adams and BDF drivers and the Runge-Kutta range integrator on
// the Van der Pol oscillator (mu = 5).
void vdp(Integer, double, const double y[], double yp[], Zor_User *) {
    yp[0] = y[1];
    yp[1] = 5.0 * (1.0 - y[0] * y[0]) * y[1] - y[0];
}

void Ode_d02cjc(benchmark::State &state) {
    for (auto _ : state) {
        double t = 0.0, y[2] = {2.0, 0.0};
        Zor_User *user = nullptr;
        ZorError fail = quiet();
        d02cjc(2, vdp, &t, y, 20.0, 1e-8, Zor_Mixed, nullptr, nullptr, user, &fail);
        benchmark::DoNotOptimize(y[0]);
    }
}
BENCHMARK(Ode_d02cjc)->Unit(benchmark::kMicrosecond);

void Ode_d02ejc(benchmark::State &state) {
    for (auto _ : state) {
        double t = 0.0, y[2] = {2.0, 0.0};
        Zor_User *user = nullptr;
        ZorError fail = quiet();
        d02ejc(2, vdp, nullptr, &t, y, 20.0, 1e-6, Zor_Mixed, nullptr, nullptr, user, &fail);
        benchmark::DoNotOptimize(y[0]);
    }
}
BENCHMARK(Ode_d02ejc)->Unit(benchmark::kMicrosecond);

void Ode_d02pcc(benchmark::State &state) {
    for (auto _ : state) {
        const double y0[2] = {2.0, 0.0}, thres[2] = {1e-10, 1e-10};
        double y[2], yp[2], ymax[2], tgot = 0.0;
        Zor_RKState comm{};
        Zor_User *user = nullptr;
        ZorError fail = quiet();
        d02pvc(2, 0.0, y0, 20.0, 1e-8, thres, Zor_RK_4_5, Zor_RK_Range, FALSE, 0.0, &comm, &fail);
        d02pcc(2, vdp, 20.0, &tgot, y, yp, ymax, &comm, user, &fail);
        d02ppc(&comm);
        benchmark::DoNotOptimize(y[0]);
    }
}
BENCHMARK(Ode_d02pcc)->Unit(benchmark::kMicrosecond);

// Optimisation: the bound minimiser with first derivatives, the conjugate
// gradients and the least-squares minimiser on Rosenbrock's function in 10
// variables (chained), no printing.
constexpr Integer kN = 10;

void rosen(Integer n, const double x[], double *f, double g[], Zor_Comm *comm) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) g[i] = 0.0;
    for (Integer i = 0; i + 1 < n; ++i) {
        const double a = x[i + 1] - x[i] * x[i], b = 1.0 - x[i];
        s += 100.0 * a * a + b * b;
        if (comm->flag != 0) {
            g[i] += -400.0 * a * x[i] - 2.0 * b;
            g[i + 1] += 200.0 * a;
        }
    }
    *f = s;
}

void rosen_res(Integer m, Integer n, const double x[], double fvec[], Zor_Comm *) {
    (void)m;
    for (Integer i = 0; i + 1 < n; ++i) {
        fvec[2 * i] = 10.0 * (x[i + 1] - x[i] * x[i]);
        fvec[2 * i + 1] = 1.0 - x[i];
    }
}

Zor_E04_Options silent_options() {
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.print_gcheck = FALSE;
    return o;
}

void start(double x[]) {
    for (Integer i = 0; i < kN; ++i) x[i] = (i % 2 == 0) ? -1.2 : 1.0;
}

void Optim_e04kbc(benchmark::State &state) {
    for (auto _ : state) {
        double x[kN], g[kN], bl[kN], bu[kN], f = 0.0;
        start(x);
        for (Integer i = 0; i < kN; ++i) {
            bl[i] = -2.0;
            bu[i] = 2.0;
        }
        Zor_E04_Options o = silent_options();
        Zor_Comm comm{};
        ZorError fail = quiet();
        e04kbc(kN, rosen, Zor_BoundsGiven, bl, bu, x, &f, g, &o, &comm, &fail);
        e04xzc(&o, "all", &fail);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(Optim_e04kbc)->Unit(benchmark::kMicrosecond);

void Optim_e04dgc(benchmark::State &state) {
    for (auto _ : state) {
        double x[kN], g[kN], f = 0.0;
        start(x);
        Zor_E04_Options o = silent_options();
        Zor_Comm comm{};
        ZorError fail = quiet();
        e04dgc(kN, rosen, x, &f, g, &o, &comm, &fail);
        e04xzc(&o, "all", &fail);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(Optim_e04dgc)->Unit(benchmark::kMicrosecond);

void Optim_e04fcc(benchmark::State &state) {
    constexpr Integer m = 2 * (kN - 1);
    for (auto _ : state) {
        double x[kN], fvec[m], fjac[m * kN], f = 0.0;
        start(x);
        Zor_E04_Options o = silent_options();
        Zor_Comm comm{};
        ZorError fail = quiet();
        e04fcc(m, kN, rosen_res, x, &f, fvec, fjac, kN, &o, &comm, &fail);
        e04xzc(&o, "all", &fail);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(Optim_e04fcc)->Unit(benchmark::kMicrosecond);

// The reporting path: a routine that refuses its argument formats the
// table text and goes through the error exit.
void Reporting_refused_argument(benchmark::State &state) {
    double r = 0.0, e = 0.0;
    for (auto _ : state) {
        Zor_QuadProgress qp{};
        ZorError fail = quiet();
        d01ajc(f_osc, 0.0, 1.0, 0.0, 1e-10, 0, &r, &e, &qp, &fail);
        benchmark::DoNotOptimize(fail.message);
    }
}
BENCHMARK(Reporting_refused_argument);

// Rank correlation: the ranking routine calls back the library's
// comparison function for every comparison.
void Stats_g02brc(benchmark::State &state) {
    const Integer n = static_cast<Integer>(state.range(0));
    std::vector<double> x(static_cast<std::size_t>(n) * 2);
    unsigned s = 12345u;
    for (auto &v : x) {
        s = s * 1103515245u + 12345u;
        v = static_cast<double>((s >> 8) % 1000u);
    }
    const Integer svar[2] = {1, 1};
    double corr[4];
    for (auto _ : state) {
        ZorError fail = quiet();
        g02brc(n, 2, x.data(), 2, svar, nullptr, corr, 2, &fail);
        benchmark::DoNotOptimize(corr[0]);
    }
}
BENCHMARK(Stats_g02brc)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
