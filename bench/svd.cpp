// The general singular value decomposition (f02wec) beside dgesvd of the
// reference LAPACK and of OpenBLAS (one thread), on the same square
// matrices: values only, and with both sets of vectors.
//
// The peers are loaded through bench/blas_oracle.h; a library that is not
// installed has no benchmarks registered. dgesvd works on columns: it is
// given the same array, which it reads as A^T, whose singular values and
// cost are those of A. Every case copies the matrix afresh inside the
// timed loop, the same copy for all. The label names the BLAS under the
// reference LAPACK.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f02.h"

namespace {

using zor::bench::BlasLibrary;

std::vector<double> make_matrix(int n) {
    std::mt19937_64 gen(777);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (double &v : a) v = u(gen);
    return a;
}

void ours(benchmark::State &state, bool vectors) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0.size()), pt(vectors ? a0.size() : 1), sv(n), e(n);
    Integer iter = 0, failinfo = 0;
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        ZorError fail{};
        f02wec(n, n, a.data(), n, 0, nullptr, 0, vectors ? TRUE : FALSE, nullptr, 0, sv.data(),
               vectors ? TRUE : FALSE, pt.data(), n, &iter, e.data(), &failinfo, &fail);
        if (fail.code != 0) state.SkipWithError("f02wec failed");
        benchmark::DoNotOptimize(sv.data());
    }
    state.SetLabel("iter " + std::to_string(iter));
}

void peer(benchmark::State &state, const BlasLibrary *lib, bool vectors) {
    const int n = static_cast<int>(state.range(0));
    const auto dgesvd = lib->get<zor::bench::dgesvd_t>("dgesvd_");
    const std::vector<double> a0 = make_matrix(n);
    std::vector<double> a(a0.size()), u(vectors ? a0.size() : 1), vt(vectors ? a0.size() : 1), s(n);
    const char job = vectors ? 'S' : 'N';
    const int ld = n, ldv = vectors ? n : 1;
    // Workspace query.
    int lwork = -1, info = 0;
    double query = 0.0;
    std::copy(a0.begin(), a0.end(), a.begin());
    dgesvd(&job, &job, &n, &n, a.data(), &ld, s.data(), u.data(), &ldv, vt.data(), &ldv, &query,
           &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(std::max(lwork, 1));
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        dgesvd(&job, &job, &n, &n, a.data(), &ld, s.data(), u.data(), &ldv, vt.data(), &ldv,
               work.data(), &lwork, &info, 1, 1);
        if (info != 0) state.SkipWithError("dgesvd failed");
        benchmark::DoNotOptimize(s.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

void sizes(benchmark::internal::Benchmark *b) {
    b->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

int register_all() {
    for (const bool vectors : {false, true}) {
        const std::string what = vectors ? "vectors" : "values";
        benchmark::RegisterBenchmark(("f02wec/" + what).c_str(), ours, vectors)->Apply(sizes);
        const BlasLibrary *libs[] = {&BlasLibrary::reference_lapack(), &BlasLibrary::openblas()};
        const char *names[] = {"dgesvd_reference", "dgesvd_openblas"};
        for (int i = 0; i < 2; ++i) {
            if (!libs[i]->ok() || libs[i]->get<zor::bench::dgesvd_t>("dgesvd_") == nullptr) continue;
            benchmark::RegisterBenchmark((std::string(names[i]) + "/" + what).c_str(), peer, libs[i], vectors)
                ->Apply(sizes);
        }
    }
    return 0;
}

const int registered = register_all();

}  // namespace
