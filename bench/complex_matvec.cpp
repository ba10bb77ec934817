// Complex matrix-vector kernels (general and Hermitian products, triangular
// solve, conjugated rank-one update) beside the reference BLAS and OpenBLAS,
// through their row-major CBLAS entry points. A library that is not
// installed simply has no benchmarks registered.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "blas_oracle.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

// Row-major CBLAS constants.
constexpr int kRowMajor = 101;
// These repeat the integer values of the CBLAS enums, because the function pointer types below
// take plain ints. They only make sense to the CBLAS entry points; the library's own calls take
// the Zor_ constants instead.
constexpr int kNoTrans = 111, kTrans = 112, kConjTrans = 113;
constexpr int kUpper = 121;
constexpr int kNonUnit = 131;

using ZgemvFn = void (*)(int, int, int, int, const void *, const void *, int, const void *, int,
                         const void *, void *, int);
using ZhemvFn = void (*)(int, int, int, const void *, const void *, int, const void *, int,
                         const void *, void *, int);
using ZtrsvFn = void (*)(int, int, int, int, int, const void *, int, void *, int);
using ZgercFn = void (*)(int, int, int, const void *, const void *, int, const void *, int, void *,
                         int);

// The matrix is stored row by row with a leading dimension of n, and both vectors have unit
// stride. One instance serves all iterations of a run, so whatever an operation writes to y or a
// carries over to the next iteration.
struct Data {
    std::vector<Complex> a, x, y;
};

// An n by n matrix with parts in [-1, 1] and a dominant diagonal (so the
// solves stay bounded), and vectors x and y.
Data make_data(int n) {
    // The fixed seed and the fixed drawing order (a, x, y) give every routine the same operands at
    // a given n, so timings of different libraries are comparable.
    std::mt19937_64 gen(2024);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Data d;
    d.a.resize(static_cast<std::size_t>(n) * n);
    for (Complex &v : d.a) v = {u(gen), u(gen)};
    // Runs after the random fill, since it overwrites the diagonal entries; for n = 100 each
    // becomes 101 + 0.5i. The cast comes before the multiplication so that the index is computed
    // in std::size_t rather than int.
    for (int i = 0; i < n; ++i) d.a[static_cast<std::size_t>(i) * n + i] = {n + 1.0, 0.5};
    d.x.resize(n);
    d.y.resize(n);
    for (Complex &v : d.x) v = {u(gen), u(gen)};
    for (Complex &v : d.y) v = {u(gen), u(gen)};
    return d;
}

// The share divides the n * n matrix elements: 1 when the whole matrix is used, 2 when one
// triangle is. With 16-byte elements and n = 1000 that is 16 MB or 8 MB per iteration; the vectors
// are not counted. The leading cast keeps the whole product in 64 bits.
void set_bytes(benchmark::State &state, int n, int share) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n * int64_t{n} *
                            int64_t{sizeof(Complex)} / share);
}

const Complex kAlpha{1.0, 0.25};
// Products repeat on the same y, so the modulus of beta must stay below 1: with 0.5 the values
// settle near 2 * alpha * A * x instead of growing with the iteration count.
const Complex kBeta{0.5, 0.0};

// Runs op(d) once per iteration.
template <class Op>
void loop(benchmark::State &state, int share, Op op) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    for (auto _ : state) {
        op(n, d);
        // Passing the pointers out and then clobbering memory makes the compiler treat the stored
        // results as observed, so the writes of an iteration can't be dropped.
        benchmark::DoNotOptimize(d.y.data());
        benchmark::DoNotOptimize(d.a.data());
        benchmark::ClobberMemory();
    }
    set_bytes(state, n, share);
}

// The solves restore x from a saved copy outside the timed region.
template <class Op>
void solve_loop(benchmark::State &state, Op op) {
    const int n = static_cast<int>(state.range(0));
    Data d = make_data(n);
    std::vector<Complex> x = d.x;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this copy each solve would start from the previous solution, which shrinks by
        // roughly the diagonal n + 1 every time: at n = 100 about 150 solves would reach subnormal
        // numbers. The sizes match, so the assignment reuses the storage of x.
        x = d.x;
        state.ResumeTiming();
        op(n, d, x);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    set_bytes(state, n, 2);
}

void add_sizes(benchmark::internal::Benchmark *b) {
    b->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
}

// Registers each operation for the library first, then for every BLAS that offers the symbol. The
// entries of labels and outer correspond by index.
int register_all() {
    const BlasLibrary *outer[] = {&BlasLibrary::reference(), &BlasLibrary::openblas()};
    const char *labels[] = {"refblas", "openblas"};

    struct Form {
        const char *tag;
        int ours, theirs;
    } forms[] = {{"N", Zor_NoTrans, kNoTrans}, {"T", Zor_Trans, kTrans}, {"C", Zor_ConjTrans, kConjTrans}};
    for (const Form &f : forms) {
        // The benchmark bodies run after this function has returned, so they capture these copies
        // by value; a reference to f or forms would dangle.
        const int ours = f.ours, theirs = f.theirs;
        add_sizes(benchmark::RegisterBenchmark(
            (std::string("zgemv_") + f.tag + "/f06sac").c_str(), [ours](benchmark::State &s) {
                loop(s, 1, [ours](int n, Data &d) {
                    f06sac(ours, n, n, kAlpha, d.a.data(), n, d.x.data(), 1, kBeta, d.y.data(), 1);
                });
            }));
        for (int o = 0; o < 2; ++o) {
            auto fn = outer[o]->get<ZgemvFn>("cblas_zgemv");
            if (fn == nullptr) continue;
            add_sizes(benchmark::RegisterBenchmark(
                (std::string("zgemv_") + f.tag + "/" + labels[o]).c_str(),
                [fn, theirs](benchmark::State &s) {
                    loop(s, 1, [fn, theirs](int n, Data &d) {
                        // CBLAS takes complex scalars by address, hence &kAlpha and &kBeta here
                        // where f06sac gets them by value.
                        fn(kRowMajor, theirs, n, n, &kAlpha, d.a.data(), n, d.x.data(), 1, &kBeta,
                           d.y.data(), 1);
                    });
                }));
        }
    }

    add_sizes(benchmark::RegisterBenchmark("zhemv_U/f06scc", [](benchmark::State &s) {
        loop(s, 2, [](int n, Data &d) {
            f06scc(Zor_Upper, n, kAlpha, d.a.data(), n, d.x.data(), 1, kBeta, d.y.data(), 1);
        });
    }));
    for (int o = 0; o < 2; ++o) {
        auto fn = outer[o]->get<ZhemvFn>("cblas_zhemv");
        if (fn == nullptr) continue;
        add_sizes(benchmark::RegisterBenchmark((std::string("zhemv_U/") + labels[o]).c_str(),
                                               [fn](benchmark::State &s) {
                                                   loop(s, 2, [fn](int n, Data &d) {
                                                       fn(kRowMajor, kUpper, n, &kAlpha,
                                                          d.a.data(), n, d.x.data(), 1, &kBeta,
                                                          d.y.data(), 1);
                                                   });
                                               }));
    }

    for (const Form &f : forms) {
        const int ours = f.ours, theirs = f.theirs;
        add_sizes(benchmark::RegisterBenchmark(
            (std::string("ztrsv_U") + f.tag + "/f06sjc").c_str(), [ours](benchmark::State &s) {
                solve_loop(s, [ours](int n, Data &d, std::vector<Complex> &x) {
                    f06sjc(Zor_Upper, ours, Zor_NonUnitDiag, n, d.a.data(), n, x.data(), 1);
                });
            }));
        for (int o = 0; o < 2; ++o) {
            auto fn = outer[o]->get<ZtrsvFn>("cblas_ztrsv");
            if (fn == nullptr) continue;
            add_sizes(benchmark::RegisterBenchmark(
                (std::string("ztrsv_U") + f.tag + "/" + labels[o]).c_str(),
                [fn, theirs](benchmark::State &s) {
                    solve_loop(s, [fn, theirs](int n, Data &d, std::vector<Complex> &x) {
                        fn(kRowMajor, kUpper, theirs, kNonUnit, n, d.a.data(), n, x.data(), 1);
                    });
                }));
        }
    }

    add_sizes(benchmark::RegisterBenchmark("zgerc/f06snc", [](benchmark::State &s) {
        loop(s, 1, [](int n, Data &d) {
            // The update accumulates in a, so alpha is tiny: no element of x or y exceeds sqrt(2)
            // in modulus, so one call moves an entry by at most 2e-9, and a million calls by about
            // 0.002.
            f06snc(n, n, {1e-9, 0.0}, d.x.data(), 1, d.y.data(), 1, d.a.data(), n);
        });
    }));
    for (int o = 0; o < 2; ++o) {
        auto fn = outer[o]->get<ZgercFn>("cblas_zgerc");
        if (fn == nullptr) continue;
        add_sizes(benchmark::RegisterBenchmark(
            (std::string("zgerc/") + labels[o]).c_str(), [fn](benchmark::State &s) {
                loop(s, 1, [fn](int n, Data &d) {
                    const Complex alpha{1e-9, 0.0};
                    fn(kRowMajor, n, n, &alpha, d.x.data(), 1, d.y.data(), 1, d.a.data(), n);
                });
            }));
    }
    return 0;
}

// Initialising this constant runs the registration before main starts; the value itself carries no
// information.
const int registered = register_all();

}  // namespace
