// Real matrix-vector kernels beside the reference BLAS and OpenBLAS.
//
// The outside libraries are loaded with dlopen(RTLD_LOCAL) so that their
// identical cblas_* symbols do not clash; OpenBLAS runs on one thread. A
// library that is not installed simply has no benchmarks registered.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "zorvane/f06.h"

namespace {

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

// Loads the first path that gives both routines. With reject_openblas set, a
// library that turns out to be OpenBLAS (the system's libblas.so.3 may point
// at it) is refused, so that "reference" means the reference BLAS.
OuterBlas load(const char *label, std::initializer_list<const char *> paths, bool reject_openblas,
               bool single_thread) {
    for (const char *p : paths) {
        void *h = dlopen(p, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) continue;
        auto set_threads = reinterpret_cast<void (*)(int)>(dlsym(h, "openblas_set_num_threads"));
        if (reject_openblas && set_threads != nullptr) {
            dlclose(h);
            continue;
        }
        OuterBlas b;
        b.label = label;
        b.gemv = reinterpret_cast<GemvFn>(dlsym(h, "cblas_dgemv"));
        b.trsv = reinterpret_cast<TrsvFn>(dlsym(h, "cblas_dtrsv"));
        if (b.gemv == nullptr || b.trsv == nullptr) {
            dlclose(h);
            continue;
        }
        if (single_thread && set_threads != nullptr) set_threads(1);
        return b;
    }
    return {};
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
    // OpenBLAS reads its thread count when loaded; the call below settles it
    // for a library that was already loaded.
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    const OuterBlas outer[] = {
        load("refblas",
             {"/usr/lib/x86_64-linux-gnu/blas/libblas.so.3", "libblas.so.3"}, true, false),
        load("openblas", {"libopenblas.so.0"}, false, true),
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
