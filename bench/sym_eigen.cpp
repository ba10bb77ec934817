// The real symmetric eigenvalue drivers, values only (f02aac) and with
// vectors (f02abc), beside dsyev (jobz 'N' and 'V') of the reference LAPACK
// and of OpenBLAS (one thread), on the same random symmetric matrices; and
// their first phase alone, the tridiagonal reduction without Q (f01agc) and
// with Q formed (f01ajc), beside dsytrd (the reduction, Q left as
// reflections).
//
// The peers are loaded through bench/blas_oracle.h; a library that is not
// installed has no benchmarks registered. dsyev works on columns and is
// given the lower triangle ('L'), which for a symmetric matrix held in full
// is the same data. Every case copies the matrix afresh inside the timed
// loop. The label of the reference LAPACK names the BLAS it calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"

namespace {

using zor::bench::BlasLibrary;

std::vector<double> make_matrix(int n) {
    std::mt19937_64 gen(4242);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) a[static_cast<std::size_t>(i) * n + j] = a[static_cast<std::size_t>(j) * n + i] = u(gen);
    return a;
}

void ours(benchmark::State &state, bool vectors) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0.size()), v(vectors ? a0.size() : 1), r(n);
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        ZorError fail{};
        if (vectors)
            f02abc(n, a.data(), n, r.data(), v.data(), n, &fail);
        else
            f02aac(n, a.data(), n, r.data(), &fail);
        if (fail.code != 0) state.SkipWithError("driver failed");
        benchmark::DoNotOptimize(r.data());
    }
}

// The reductions alone: f01agc works in place, f01ajc reads a and writes z.
void ours_reduction(benchmark::State &state, bool with_q) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0.size()), z(with_q ? a0.size() : 1), d(n), e(n);
    for (auto _ : state) {
        if (with_q) {
            f01ajc(n, a0.data(), n, d.data(), e.data(), z.data(), n);
        } else {
            std::copy(a0.begin(), a0.end(), a.begin());
            f01agc(n, a.data(), n, d.data(), e.data(), e.data());
        }
        benchmark::DoNotOptimize(d.data());
    }
}

using dsytrd_t = void (*)(const char *uplo, const int *n, double *a, const int *lda, double *d,
                          double *e, double *tau, double *work, const int *lwork, int *info,
                          std::size_t uplo_len);

void peer_reduction(benchmark::State &state, const BlasLibrary *lib) {
    const int n = static_cast<int>(state.range(0));
    const auto dsytrd = lib->get<dsytrd_t>("dsytrd_");
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0), d(n), e(n), tau(n);
    const char uplo = 'L';
    int lwork = -1, info = 0;
    double query = 0.0;
    dsytrd(&uplo, &n, a.data(), &n, d.data(), e.data(), tau.data(), &query, &lwork, &info, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(std::max(lwork, 1));
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        dsytrd(&uplo, &n, a.data(), &n, d.data(), e.data(), tau.data(), work.data(), &lwork, &info,
               1);
        if (info != 0) state.SkipWithError("dsytrd failed");
        benchmark::DoNotOptimize(d.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void peer(benchmark::State &state, const BlasLibrary *lib, bool vectors) {
    const int n = static_cast<int>(state.range(0));
    const auto dsyev = lib->get<zor::bench::dsyev_t>("dsyev_");
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0.size()), w(n);
    const char jobz = vectors ? 'V' : 'N', uplo = 'L';
    int lwork = -1, info = 0;
    double query = 0.0;
    std::copy(a0.begin(), a0.end(), a.begin());
    dsyev(&jobz, &uplo, &n, a.data(), &n, w.data(), &query, &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(std::max(lwork, 1));
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        dsyev(&jobz, &uplo, &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
        if (info != 0) state.SkipWithError("dsyev failed");
        benchmark::DoNotOptimize(w.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void sizes(benchmark::internal::Benchmark *b) {
    b->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

int register_all() {
    for (const bool vectors : {false, true}) {
        benchmark::RegisterBenchmark(vectors ? "f02abc" : "f02aac", ours, vectors)->Apply(sizes);
        const BlasLibrary *libs[] = {&BlasLibrary::reference_lapack(), &BlasLibrary::openblas()};
        const char *names[] = {"dsyev_reference", "dsyev_openblas"};
        for (int i = 0; i < 2; ++i) {
            if (!libs[i]->ok() || libs[i]->get<zor::bench::dsyev_t>("dsyev_") == nullptr) continue;
            benchmark::RegisterBenchmark((std::string(names[i]) + (vectors ? "/V" : "/N")).c_str(), peer,
                                         libs[i], vectors)
                ->Apply(sizes);
        }
    }
    benchmark::RegisterBenchmark("f01agc", ours_reduction, false)->Apply(sizes);
    benchmark::RegisterBenchmark("f01ajc", ours_reduction, true)->Apply(sizes);
    const BlasLibrary *libs[] = {&BlasLibrary::reference_lapack(), &BlasLibrary::openblas()};
    const char *names[] = {"dsytrd_reference", "dsytrd_openblas"};
    for (int i = 0; i < 2; ++i) {
        if (!libs[i]->ok() || libs[i]->get<dsytrd_t>("dsytrd_") == nullptr) continue;
        benchmark::RegisterBenchmark(names[i], peer_reduction, libs[i])->Apply(sizes);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
