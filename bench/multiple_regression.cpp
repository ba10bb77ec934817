// The multiple-regression fit (g02dac) beside LAPACK doing the same work on
// the same weighted design: dgeqrf, dormqr for Q^T y and for the first ip
// columns of Q, dtrtrs for the estimates, dtrtri for R^-1, and the hat
// diagonal from the rows of those columns. g02dac does somewhat more (the
// condition estimate of R, the covariance matrix R^-1 R^-T, the residuals
// by one more application of Q).
//
// Peers are the reference LAPACK and OpenBLAS (one thread), loaded through
// bench/blas_oracle.h; one that is not installed has no benchmark. LAPACK
// is given the design by columns (the constant column first), g02dac the
// same values by rows; every case rebuilds its input inside the timed
// loop, both the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/g02.h"

namespace {

using zor::bench::BlasLibrary;

struct Data {
    int n, ip;
    std::vector<double> x, y;  // x row-major n by ip-1
};

Data make_data(int n, int ip) {
    std::mt19937_64 gen(4242);
    std::normal_distribution<double> g(0.0, 1.0);
    Data d{n, ip, std::vector<double>(static_cast<std::size_t>(n) * (ip - 1)), std::vector<double>(n)};
    for (double &v : d.x) v = g(gen);
    for (double &v : d.y) v = g(gen);
    return d;
}

void ours(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0)), ip = static_cast<int>(state.range(1));
    const Data d = make_data(n, ip);
    const int m = ip - 1;
    std::vector<Integer> sx(m, 1);
    std::vector<double> b(ip), se(ip), cov(ip * (ip + 1) / 2), res(n), h(n),
        q(static_cast<std::size_t>(n) * (ip + 1)), p(ip * (ip + 2)), work(ip * ip + 5 * (ip - 1));
    double rss = 0.0, df = 0.0;
    Zor_Boolean svd = FALSE;
    Integer rank = 0;
    for (auto _ : state) {
        ZorError fail{};
        g02dac(Zor_MeanInclude, n, d.x.data(), m, m, sx.data(), ip, d.y.data(), nullptr, &rss, &df, b.data(),
               se.data(), cov.data(), res.data(), h.data(), q.data(), ip + 1, &svd, &rank, p.data(), 1e-10,
               work.data(), &fail);
        if (fail.code != 0) state.SkipWithError("g02dac failed");
        benchmark::DoNotOptimize(h.data());
    }
}

void peer(benchmark::State &state, const BlasLibrary *lib) {
    const int n = static_cast<int>(state.range(0)), ip = static_cast<int>(state.range(1));
    const Data d = make_data(n, ip);
    const auto dgeqrf = lib->get<zor::bench::dgeqrf_t>("dgeqrf_");
    const auto dormqr = lib->get<zor::bench::dormqr_t>("dormqr_");
    const auto dtrtrs = lib->get<zor::bench::dtrtrs_t>("dtrtrs_");
    const auto dtrtri = lib->get<zor::bench::dtrtri_t>("dtrtri_");
    const std::size_t un = static_cast<std::size_t>(n);
    std::vector<double> a(un * ip), y(n), qcols(un * ip), tau(ip), rinv(static_cast<std::size_t>(ip) * ip), h(n);
    const int one = 1;
    int info = 0, lwork = -1;
    double query = 0.0, query2 = 0.0;
    dgeqrf(&n, &ip, a.data(), &n, tau.data(), &query, &lwork, &info);
    dormqr("L", "N", &n, &ip, &ip, a.data(), &n, tau.data(), qcols.data(), &n, &query2, &lwork, &info, 1, 1);
    lwork = static_cast<int>(std::max(query, query2)) + 1;
    std::vector<double> work(lwork);
    for (auto _ : state) {
        for (std::size_t i = 0; i < un; ++i) {
            a[i] = 1.0;
            for (int j = 1; j < ip; ++j) a[j * un + i] = d.x[i * (ip - 1) + j - 1];
            y[i] = d.y[i];
        }
        std::fill(qcols.begin(), qcols.end(), 0.0);
        for (int k = 0; k < ip; ++k) qcols[k * un + k] = 1.0;
        dgeqrf(&n, &ip, a.data(), &n, tau.data(), work.data(), &lwork, &info);
        dormqr("L", "T", &n, &one, &ip, a.data(), &n, tau.data(), y.data(), &n, work.data(), &lwork, &info, 1, 1);
        dormqr("L", "N", &n, &ip, &ip, a.data(), &n, tau.data(), qcols.data(), &n, work.data(), &lwork, &info, 1, 1);
        dtrtrs("U", "N", "N", &ip, &one, a.data(), &n, y.data(), &n, &info, 1, 1, 1);
        for (int j = 0; j < ip; ++j)
            for (int i = 0; i < ip; ++i) rinv[j * ip + i] = i <= j ? a[j * un + i] : 0.0;
        dtrtri("U", "N", &ip, rinv.data(), &ip, &info, 1, 1);
        std::fill(h.begin(), h.end(), 0.0);
        for (int k = 0; k < ip; ++k)
            for (std::size_t i = 0; i < un; ++i) h[i] += qcols[k * un + i] * qcols[k * un + i];
        if (info != 0) state.SkipWithError("LAPACK failed");
        benchmark::DoNotOptimize(h.data());
        benchmark::DoNotOptimize(rinv.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void sizes(benchmark::internal::Benchmark *b) {
    for (int n : {10000, 100000})
        for (int ip : {10, 50}) b->Args({n, ip});
    b->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

int register_all() {
    benchmark::RegisterBenchmark("g02dac", ours)->Apply(sizes);
    const BlasLibrary *libs[] = {&BlasLibrary::reference_lapack(), &BlasLibrary::openblas()};
    const char *names[] = {"lapack_reference", "lapack_openblas"};
    for (int i = 0; i < 2; ++i) {
        if (!libs[i]->ok() || libs[i]->get<zor::bench::dgeqrf_t>("dgeqrf_") == nullptr) continue;
        benchmark::RegisterBenchmark(names[i], peer, libs[i])->Apply(sizes);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
