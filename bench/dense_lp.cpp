// The dense active-set linear program (e04mfc) on problems of growing size:
// n variables in [0, 10] and nclin = n / 2 range rows l <= a_i x <= l + r,
// n = 50 to 800, each solve from the middle of the box. The rows have
// entries uniform in [-1, 1]; each problem is built around a known vertex
// x*: n - nclin variables at a bound (lower and upper alternately), the
// others inside, every row at its lower end, and the costs
// c = sum_i lambda_i a_i + sum_j mu_j e_j with lambda_i in [0.5, 1.5] and
// mu_j of the sign of its bound, so that x* is the unique optimum (a run
// that ends elsewhere is reported as an error). The counters give the
// iterations of a solve and the time of one iteration; the growth of both
// with n is what the header of e04mfc quotes. bench/dense_lp_scipy.py runs
// this program and then scipy's linprog on the same problems, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zorvane/e04.h"

namespace {

struct Problem {
    int n = 0, nclin = 0;
    std::vector<double> a, bl, bu, c, xstar;
};

Problem make(int n) {
    Problem p;
    p.n = n;
    p.nclin = n / 2;
    const int m = p.nclin;
    std::uint64_t state = 29 + static_cast<std::uint64_t>(n);
    auto unit = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    const auto nn = static_cast<std::size_t>(n);
    p.a.resize(static_cast<std::size_t>(m) * nn);
    for (double &v : p.a) v = 2 * unit() - 1;
    // The first n - m variables sit at a bound (even ones at 0, odd ones at
    // 10), the last m inside.
    p.xstar.resize(nn);
    p.c.assign(nn, 0.0);
    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (j < n - m) {
            const bool lower = j % 2 == 0;
            p.xstar[k] = lower ? 0.0 : 10.0;
            p.c[k] = (lower ? 1.0 : -1.0) * (0.5 + unit());
        } else {
            p.xstar[k] = 1 + 8 * unit();
        }
    }
    p.bl.assign(nn + static_cast<std::size_t>(m), 0.0);
    p.bu.assign(nn + static_cast<std::size_t>(m), 10.0);
    for (int i = 0; i < m; ++i) {
        const double *row = &p.a[static_cast<std::size_t>(i) * nn];
        double ax = 0.0;
        for (std::size_t k = 0; k < nn; ++k) ax += row[k] * p.xstar[k];
        const double lambda = 0.5 + unit();
        for (std::size_t k = 0; k < nn; ++k) p.c[k] += lambda * row[k];
        p.bl[nn + static_cast<std::size_t>(i)] = ax;
        p.bu[nn + static_cast<std::size_t>(i)] = ax + 1 + 10 * unit();
    }
    return p;
}

void BM_e04mfc_dense(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const Problem p = make(n);
    Integer iterations = 0;
    for (auto _ : state) {
        std::vector<double> x(static_cast<std::size_t>(n), 5.0);
        double objf = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        // These take 4.4 (n + nclin) iterations at n = 200, 7.8 (n + nclin)
        // at 400 and 15 (n + nclin) at 800: beyond the default limit of
        // 5 (n + nclin) from 400 on.
        o.max_iter = 100 * n;
        ZorError fail{};
        fail.print = FALSE;
        e04mfc(n, p.nclin, p.a.data(), n, p.bl.data(), p.bu.data(), p.c.data(), x.data(), &objf, &o, nullptr,
               &fail);
        iterations = o.iter;
        e04xzc(&o, "all", nullptr);
        double err = 0.0;
        for (std::size_t k = 0; k < x.size(); ++k) err = std::max(err, std::fabs(x[k] - p.xstar[k]));
        if (fail.code != 0 || !(err <= 1e-6)) state.SkipWithError("e04mfc missed the optimum");
        benchmark::DoNotOptimize(objf);
    }
    state.counters["iterations"] = static_cast<double>(iterations);
    // Seconds per iteration, averaged over the solves timed.
    const double all_iterations = static_cast<double>(iterations) * static_cast<double>(state.iterations());
    state.counters["per_iteration"] =
        benchmark::Counter(all_iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_e04mfc_dense)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace
