// Real matrix-vector kernels beside the reference BLAS and OpenBLAS.
//
// The outside libraries come from bench/blas_oracle.h (loaded locally, a
// libblas.so.3 that is really OpenBLAS refused as the reference, OpenBLAS on
// one thread); their row-major CBLAS entry points run on the same data. A
// library that is not installed simply has no benchmarks registered.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

// Row-major CBLAS constants.
constexpr int kRowMajor = 101;
constexpr int kNoTrans = 111, kTrans = 112;
constexpr int kUpper = 121;
constexpr int kNonUnit = 131;

using GemvFn = void (*)(int, int, int, int, double, const double *, int, const double *, int,
                        double, double *, int);
using TrsvFn = void (*)(int, int, int, int, int, const double *, int, double *, int);

struct OuterBlas {
    const char *label = nullptr;
    GemvFn gemv = nullptr;
    TrsvFn trsv = nullptr;
};

// The CBLAS routines of a loaded library, or an empty entry when it is not
// installed or lacks them.
OuterBlas load(const char *label, const BlasLibrary &lib) {
    OuterBlas b;
    b.gemv = lib.get<GemvFn>("cblas_dgemv");
    b.trsv = lib.get<TrsvFn>("cblas_dtrsv");
    if (b.gemv == nullptr || b.trsv == nullptr) return {};
    b.label = label;
    return b;
}

struct Data {
    std::vector<double> a, x, y;
};

// An n by n matrix with entries in [-1, 1] and a dominant diagonal (so the
// triangular solves stay bounded), and vectors x and y.
Data make_data(int n) {
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Data d;
    d.a.resize(static_cast<std::size_t>(n) * n);
    for (double &v : d.a) v = u(gen);
    for (int i = 0; i < n; ++i) d.a[static_cast<std::size_t>(i) * n + i] = n + 1.0;
    d.x.resize(n);
    d.y.resize(n);
    for (double &v : d.x) v = u(gen);
    for (double &v : d.y) v = u(gen);
    return d;
}

void set_counters(benchmark::State &state, int n) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n * int64_t{n} *
                            int64_t{sizeof(double)});
}

void BM_f06pac(benchmark::State &state, int trans) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    for (auto _ : state) {
        f06pac(trans, n, n, 1.0, d.a.data(), n, d.x.data(), 1, 0.5, d.y.data(), 1);
        benchmark::DoNotOptimize(d.y.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, n);
}

void BM_outer_gemv(benchmark::State &state, GemvFn gemv, int trans) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    for (auto _ : state) {
        gemv(kRowMajor, trans, n, n, 1.0, d.a.data(), n, d.x.data(), 1, 0.5, d.y.data(), 1);
        benchmark::DoNotOptimize(d.y.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, n);
}

// The solves restore x from a saved copy outside the timed region, so every
// iteration solves the same system.
void BM_f06pjc(benchmark::State &state, int trans) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    std::vector<double> x = d.x;
    for (auto _ : state) {
        state.PauseTiming();
        x = d.x;
        state.ResumeTiming();
        f06pjc(Zor_Upper, trans, Zor_NonUnitDiag, n, d.a.data(), n, x.data(), 1);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, n / 2);
}

void BM_outer_trsv(benchmark::State &state, TrsvFn trsv, int trans) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    std::vector<double> x = d.x;
    for (auto _ : state) {
        state.PauseTiming();
        x = d.x;
        state.ResumeTiming();
        trsv(kRowMajor, kUpper, trans, kNonUnit, n, d.a.data(), n, x.data(), 1);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, n / 2);
}

void add_sizes(benchmark::internal::Benchmark *b) {
    b->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
}

int register_all() {
    const OuterBlas outer[] = {
        load("refblas", BlasLibrary::reference()),
        load("openblas", BlasLibrary::openblas()),
    };
    struct Form {
        const char *tag;
        int ours, theirs;
    } forms[] = {{"N", Zor_NoTrans, kNoTrans}, {"T", Zor_Trans, kTrans}};
    for (const Form &f : forms) {
        add_sizes(benchmark::RegisterBenchmark((std::string("gemv_") + f.tag + "/f06pac").c_str(),
                                               BM_f06pac, f.ours));
        for (const OuterBlas &o : outer) {
            if (o.label == nullptr) continue;
            add_sizes(benchmark::RegisterBenchmark(
                (std::string("gemv_") + f.tag + "/" + o.label).c_str(), BM_outer_gemv, o.gemv,
                f.theirs));
        }
    }
    for (const Form &f : forms) {
        add_sizes(benchmark::RegisterBenchmark((std::string("trsv_U") + f.tag + "/f06pjc").c_str(),
                                               BM_f06pjc, f.ours));
        for (const OuterBlas &o : outer) {
            if (o.label == nullptr) continue;
            add_sizes(benchmark::RegisterBenchmark(
                (std::string("trsv_U") + f.tag + "/" + o.label).c_str(), BM_outer_trsv, o.trsv,
                f.theirs));
        }
    }
    return 0;
}

const int registered = register_all();

}  // namespace
