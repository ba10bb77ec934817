// Complex vector kernels at a few sizes, unit stride: ours, and where they
// are installed the reference BLAS and OpenBLAS (one thread) on the same
// data; and the complex rotation sequences and norm on square matrices.
// Names read op/library/n; bytes_per_second counts the bytes each call
// reads and writes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

// Fortran interfaces of the complex level-1 routines; a complex function
// value comes back in two registers, as a struct of two doubles does.
using zdotc_t = Complex (*)(const int *n, const Complex *x, const int *incx, const Complex *y,
                            const int *incy);
using zaxpy_t = void (*)(const int *n, const Complex *alpha, const Complex *x, const int *incx,
                         Complex *y, const int *incy);
using zscal_t = void (*)(const int *n, const Complex *alpha, Complex *x, const int *incx);
using dznrm2_t = double (*)(const int *n, const Complex *x, const int *incx);

// At 16 bytes an element, these lengths take a vector from 256 bytes to 1 MiB. The list is filled
// during static initialisation, so it has to stay above kRegistered, whose initialiser reads it.
const std::vector<long> kSizes = {16, 256, 4096, 65536};
// Fortran takes the stride by address. At namespace scope the lambdas can use it without a
// capture, and its address stays valid whenever a benchmark runs.
const int kOne = 1;

// The fill depends only on the index, so each library starts from identical values, and a rerun
// does too.
struct Vectors {
    std::vector<Complex> x, y;
    explicit Vectors(long n) : x(n), y(n) {
        for (long i = 0; i < n; ++i) {
            x[i] = Complex{std::sin(0.1 * i + 0.3) * 3.0, std::cos(0.2 * i)};
            y[i] = Complex{std::cos(0.07 * i) - 0.5, std::sin(0.03 * i)};
        }
    }
};

using Body = std::function<void(benchmark::State &, Vectors &, int n)>;

// The body runs the timed loop itself, so building the vectors stays outside the measured time.
// The lambda captures body and bytes_per_element by value because it runs long after this call has
// returned.
void add(const std::string &op, const char *who, long bytes_per_element, Body body) {
    benchmark::RegisterBenchmark((op + "/" + who).c_str(),
                                 [body, bytes_per_element](benchmark::State &state) {
                                     const int n = static_cast<int>(state.range(0));
                                     Vectors v(n);
                                     body(state, v, n);
                                     // Set after the body, once the iteration count is final. For
                                     // zdotc at n = 4096 each iteration counts 4096 * 32 = 131072
                                     // bytes.
                                     state.SetBytesProcessed(state.iterations() * n *
                                                             bytes_per_element);
                                 })
        ->ArgsProduct({kSizes});
}

// F can't be deduced from a lambda passed as std::function, so callers name it explicitly.
template <class F>
void add_all(const std::string &op, const char *symbol, long bytes_per_element, Body ours,
             std::function<Body(F)> theirs) {
    add(op, "ours", bytes_per_element, std::move(ours));
    for (const BlasLibrary *lib : {&BlasLibrary::reference(), &BlasLibrary::openblas()}) {
        // get gives null both for a library that did not load and for a missing symbol, so the one
        // test below covers both cases.
        const F f = lib->get<F>(symbol);
        const char *who = lib == &BlasLibrary::reference() ? "refblas" : "openblas";
        if (f != nullptr) add(op, who, bytes_per_element, theirs(f));
    }
}

// A square complex matrix and a rotation sequence over all its rows.
void matrix_benchmarks() {
    for (const char *name : {"f06txc_left", "f06txc_right", "f06vxc_left", "f06vgc_frobenius",
                             "f06vgc_one"}) {
        const std::string op = name;
        benchmark::RegisterBenchmark((op + "/ours").c_str(), [op](benchmark::State &state) {
            const int n = static_cast<int>(state.range(0));
            std::vector<Complex> a(static_cast<std::size_t>(n) * n);
            for (std::size_t p = 0; p < a.size(); ++p)
                a[p] = Complex{std::sin(0.01 * p), std::cos(0.013 * p)};
            std::vector<double> c(n), sr(n);
            std::vector<Complex> s(n);
            for (int k = 0; k < n; ++k) {
                // The angles run from 0.1 to just under 0.8; for n = 64, k = 32 gives 0.1 + 0.35 =
                // 0.45.
                const double t = 0.1 + 0.7 * k / n;
                c[k] = std::cos(t);
                sr[k] = std::sin(t);
                // Since 0.36 + 0.64 = 1, the modulus of s[k] is sin(t), and c[k]^2 + |s[k]|^2 = 1
                // as a rotation needs.
                s[k] = Complex{std::sin(t) * 0.6, std::sin(t) * 0.8};
            }
            // The rotations overwrite a and it is not refilled between iterations. Being unitary,
            // they keep its norm up to rounding, so the values neither blow up nor fade however
            // long the loop runs.
            for (auto _ : state) {
                if (op == "f06txc_left")
                    f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, n, n, 1, n, c.data(),
                           s.data(), a.data(), n);
                else if (op == "f06txc_right")
                    f06txc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n, n, 1, n, c.data(),
                           s.data(), a.data(), n);
                else if (op == "f06vxc_left")
                    f06vxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, n, n, 1, n, c.data(),
                           sr.data(), a.data(), n);
                else if (op == "f06vgc_frobenius")
                    benchmark::DoNotOptimize(
                        f06vgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, n, n, a.data(), n));
                else
                    benchmark::DoNotOptimize(
                        f06vgc(Zor_OneNorm, Zor_GeneralMatrix, n, n, a.data(), n));
                benchmark::ClobberMemory();
            }
            // Each element counts once at 16 bytes, so n = 64 gives 65536 bytes per iteration.
            state.SetBytesProcessed(state.iterations() * static_cast<long>(n) * n * 16);
        })->Arg(64)->Arg(512);
    }
}

// The status lines go to stderr, apart from the benchmark results on stdout.
void register_all() {
    for (const BlasLibrary *lib : {&BlasLibrary::reference(), &BlasLibrary::openblas()}) {
        if (lib->ok())
            std::fprintf(stderr, "%s: %s\n", lib->label(), lib->path().c_str());
        else
            std::fprintf(stderr, "%s: not installed, comparison skipped\n", lib->label());
    }

    // 32 bytes per element: one 16-byte read from each of x and y.
    add_all<zdotc_t>(
        "zdotc", "zdotc_", 32,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) benchmark::DoNotOptimize(f06gbc(n, v.x.data(), 1, v.y.data(), 1));
        },
        [](zdotc_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne, v.y.data(), &kOne));
            };
        });

    // Static, so the lambdas need no capture and the peer can take its address after this function
    // returns. The value is tiny because y accumulates over all iterations: a million of them move
    // an element by less than 0.005. The 48 bytes are reads of x and y plus the write of y.
    static const Complex alpha{1e-9, -1e-9};
    add_all<zaxpy_t>(
        "zaxpy", "zaxpy_", 48,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                f06gcc(n, alpha, v.x.data(), 1, v.y.data(), 1);
                benchmark::ClobberMemory();
            }
        },
        [](zaxpy_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) {
                    f(&n, &alpha, v.x.data(), &kOne, v.y.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    // Modulus 1 (0.36 + 0.64), so scaling the same x again and again keeps its size; another
    // modulus would drift towards overflow or subnormal numbers and distort the timing.
    static const Complex unit{0.6, 0.8};
    add_all<zscal_t>(
        "zscal", "zscal_", 32,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                f06gdc(n, unit, v.x.data(), 1);
                benchmark::ClobberMemory();
            }
        },
        [](zscal_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) {
                    f(&n, &unit, v.x.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    // x is only read, hence 16 bytes per element.
    add_all<dznrm2_t>(
        "dznrm2", "dznrm2_", 16,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) benchmark::DoNotOptimize(f06jjc(n, v.x.data(), 1));
        },
        [](dznrm2_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne));
            };
        });

    matrix_benchmarks();
}

// The comma expression turns a void call into an initialiser, so registration happens before main.
// It must come after the constants above, which are initialised in order of definition.
const int kRegistered = (register_all(), 0);

}  // namespace
