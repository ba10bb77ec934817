// Level-1 vector kernels at a few sizes, unit stride: ours, and where they
// are installed the reference BLAS and OpenBLAS (one thread) on the same
// data. Names read op/library/n; bytes_per_second counts the vector bytes
// each call reads and writes.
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

// Each size is 16 times the one before, taking a vector from 128 bytes to 512 KiB.
const std::vector<long> kSizes = {16, 256, 4096, 65536};

// The operands of one run, filled from fixed formulas so that ours and the peers start from
// identical values. The entries of x stay within 3 of zero and those of y between -1.5 and 0.5,
// which lets the updating operations repeat in place for a long time without overflow.
struct Vectors {
    std::vector<double> x, y;
    explicit Vectors(long n) : x(n), y(n) {
        for (long i = 0; i < n; ++i) {
            x[i] = std::sin(0.1 * i + 0.3) * 3.0;
            y[i] = std::cos(0.07 * i) - 0.5;
        }
    }
};

// One benchmark body: runs the operation on vectors of n elements.
using Body = std::function<void(benchmark::State &, Vectors &, int n)>;

// Registers one op/who row at every size. The lambda holds its own copy of body because it runs
// long after this function has returned. Each run builds fresh vectors outside the timed loop, so
// no operation sees data changed by another.
void add(const std::string &op, const char *who, long bytes_per_element, Body body) {
    benchmark::RegisterBenchmark((op + "/" + who).c_str(),
                                 [body, bytes_per_element](benchmark::State &state) {
                                     const int n = static_cast<int>(state.range(0));
                                     Vectors v(n);
                                     body(state, v, n);
                                     // Must follow body, whose loop settles the iteration count.
                                     // For ddot at n = 16 this gives 16 * 16 = 256 bytes an
                                     // iteration.
                                     state.SetBytesProcessed(state.iterations() * n *
                                                             bytes_per_element);
                                 })
        ->ArgsProduct({kSizes});
}

// Registers op for ours and for each loaded library that has the symbol.
template <class F>
void add_all(const std::string &op, const char *symbol, long bytes_per_element, Body ours,
             std::function<Body(F)> theirs) {
    // Ours is registered unconditionally, so each operation has a row even with no library
    // installed.
    add(op, "ours", bytes_per_element, std::move(ours));
    for (const BlasLibrary *lib : {&BlasLibrary::reference(), &BlasLibrary::openblas()}) {
        // The lookup is made per operation, so a library lacking one symbol loses that row and
        // keeps its others.
        const F f = lib->get<F>(symbol);
        const char *who = lib == &BlasLibrary::reference() ? "refblas" : "openblas";
        if (f != nullptr) add(op, who, bytes_per_element, theirs(f));
    }
}

// The Fortran interface takes its arguments by address, so the unit stride needs an object. At
// namespace scope it outlives registration, and the lambdas can use it without capturing it.
const int kOne = 1;

// The byte counts below are 8 for each double read or written per element: ddot reads x and y, 16;
// daxpy also writes y, 24; dswap reads and writes both, 32.
void register_all() {
    using namespace zor::bench;
    for (const BlasLibrary *lib : {&BlasLibrary::reference(), &BlasLibrary::openblas()}) {
        // The notes go to stderr, which keeps them out of results written to stdout.
        if (lib->ok())
            std::fprintf(stderr, "%s: %s\n", lib->label(), lib->path().c_str());
        else
            std::fprintf(stderr, "%s: not installed, comparison skipped\n", lib->label());
    }

    add_all<ddot_t>(
        "ddot", "ddot_", 16,
        [](benchmark::State &st, Vectors &v, int n) {
            // The returned value is the only product of the call, so it is consumed to keep the
            // call from being optimised away.
            for (auto _ : st) benchmark::DoNotOptimize(f06eac(n, v.x.data(), 1, v.y.data(), 1));
        },
        [](ddot_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne, v.y.data(), &kOne));
            };
        });

    // y grows by 1e-9*x a call: stays finite and normal however long it runs.
    add_all<daxpy_t>(
        "daxpy", "daxpy_", 24,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                // After 1e9 calls y has moved by about one x, at most 3 in size.
                f06ecc(n, 1e-9, v.x.data(), 1, v.y.data(), 1);
                // The result lies in memory rather than in a return value, so the compiler must be
                // made to treat the writes as seen.
                benchmark::ClobberMemory();
            }
        },
        [](daxpy_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                const double a = 1e-9;
                for (auto _ : st) {
                    f(&n, &a, v.x.data(), &kOne, v.y.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    // A factor just off -1, so the general path runs and values stay normal.
    add_all<dscal_t>(
        "dscal", "dscal_", 16,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                // The sign flips at each call and the size grows by one part in 1e7, so ten
                // million calls multiply the data by about 2.7.
                f06edc(n, -1.0000001, v.x.data(), 1);
                benchmark::ClobberMemory();
            }
        },
        [](dscal_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                // Must equal the factor used for ours, or the two rows would time different work.
                const double a = -1.0000001;
                for (auto _ : st) {
                    f(&n, &a, v.x.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    add_all<dcopy_t>(
        "dcopy", "dcopy_", 16,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                // From the second call on, y already equals x, but the same bytes are still read
                // and written.
                f06efc(n, v.x.data(), 1, v.y.data(), 1);
                benchmark::ClobberMemory();
            }
        },
        [](dcopy_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) {
                    f(&n, v.x.data(), &kOne, v.y.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    add_all<dswap_t>(
        "dswap", "dswap_", 32,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                // Two calls restore the original vectors, so the values never grow.
                f06egc(n, v.x.data(), 1, v.y.data(), 1);
                benchmark::ClobberMemory();
            }
        },
        [](dswap_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) {
                    f(&n, v.x.data(), &kOne, v.y.data(), &kOne);
                    benchmark::ClobberMemory();
                }
            };
        });

    add_all<dnrm2_t>(
        "dnrm2", "dnrm2_", 8,
        [](benchmark::State &st, Vectors &v, int n) {
            // Only x is read here, hence 8 bytes an element although Vectors also builds y.
            for (auto _ : st) benchmark::DoNotOptimize(f06ejc(n, v.x.data(), 1));
        },
        [](dnrm2_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne));
            };
        });

    add_all<dasum_t>(
        "dasum", "dasum_", 8,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) benchmark::DoNotOptimize(f06ekc(n, v.x.data(), 1));
        },
        [](dasum_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne));
            };
        });

    // (0.6, 0.8) keeps the norm of each pair, so the data stay bounded.
    add_all<drot_t>(
        "drot", "drot_", 32,
        [](benchmark::State &st, Vectors &v, int n) {
            for (auto _ : st) {
                f06epc(n, v.x.data(), 1, v.y.data(), 1, 0.6, 0.8);
                benchmark::ClobberMemory();
            }
        },
        [](drot_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                const double c = 0.6, s = 0.8;
                for (auto _ : st) {
                    // The pair (1, 0) becomes (0.6, -0.8) and then (-0.28, -0.96), each of norm 1.
                    // Changing c or s without keeping c * c + s * s = 1 would make the data grow
                    // or shrink with every call.
                    f(&n, v.x.data(), &kOne, v.y.data(), &kOne, &c, &s);
                    benchmark::ClobberMemory();
                }
            };
        });

    add_all<idamax_t>(
        "idamax", "idamax_", 8,
        [](benchmark::State &st, Vectors &v, int n) {
            // The index is consumed but not compared with a peer's, so a difference in index base
            // would not affect the timing.
            for (auto _ : st) benchmark::DoNotOptimize(f06jlc(n, v.x.data(), 1));
        },
        [](idamax_t f) -> Body {
            return [f](benchmark::State &st, Vectors &v, int n) {
                for (auto _ : st) benchmark::DoNotOptimize(f(&n, v.x.data(), &kOne));
            };
        });
}

// The comma expression turns the void call into an initialiser, so registration happens during
// static initialisation. This must stay below kSizes, which is built at run time in order of
// definition and is read by add.
const int registered = (register_all(), 0);

}  // namespace
