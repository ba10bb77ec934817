// Size sweeps in one process: every timed batch runs after an untimed call
// of another size (alternately 17 and min(2n + 1, 257)), so that a call's
// cost cannot depend on having run the same size just before, as it did when
// workspace went back to the heap after every call. Ours on the instruction
// set the CPU offers, and OpenBLAS (one thread) where installed, on the same
// data.
//
// The clock is the calling thread's CPU time, so that on a shared, loaded
// machine the time the thread waits for a core is not counted (the cache it
// finds after waiting still is: repeat and give ranges). Reading that clock
// costs about a microsecond or two on some hosts (a system call), more than a
// whole product of order 8, so it is read around a batch of calls sized to
// about 20 microseconds of work, never around one small call. Calls that
// overwrite their operand (the solves) each get a fresh copy of it, made
// before the clock starts.
//
// The counter faults gives the page faults of one call, on average; the
// time column is that of a batch (batch calls), per_call that of one call.
//
// Names read op/who/n. GFLOPS counts the defined operations (2n^3 for dgemm
// and dsyr2k, 8n^3 for zgemm, n^3 for dsyrk and the solve, 4n^3 for zherk);
// c06frc reports ns per value (64 sequences of n). Read GFLOPS as a share of
// the machine's peak with bench_peak, run beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/c06.h"
#include "zorvane/f06.h"

namespace {

using zor::bench::BlasLibrary;

// Fortran zgemm: complex values as (re, im) pairs, every argument by address.
using zgemm_t = void (*)(const char *transa, const char *transb, const int *m, const int *n,
                         const int *k, const double *alpha, const double *a, const int *lda,
                         const double *b, const int *ldb, const double *beta, double *c,
                         const int *ldc, std::size_t, std::size_t);

// Fortran zherk: real alpha and beta, complex A and C.
using zherk_t = void (*)(const char *uplo, const char *trans, const int *n, const int *k,
                         const double *alpha, const double *a, const int *lda, const double *beta,
                         double *c, const int *ldc, std::size_t, std::size_t);

struct Operands {
    std::vector<double> a, b, c;
    explicit Operands(int n, int values) {
        std::mt19937_64 gen(7);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        // n x n elements, or 64 sequences of n for the transforms.
        const std::size_t nn = std::max<std::size_t>(static_cast<std::size_t>(n) * n, 64 * static_cast<std::size_t>(n)) * values;
        a.resize(nn), b.resize(nn), c.resize(nn);
        for (double &v : a) v = u(gen);
        for (double &v : b) v = u(gen);
        for (double &v : c) v = u(gen);
        // A dominant diagonal keeps the solves bounded.
        for (int i = 0; i < n; ++i) a[(static_cast<std::size_t>(i) * n + i) * values] = n + 1.0;
    }
};

double thread_seconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Page faults the calling thread has taken: fresh pages of workspace the
// heap handed back to the system and took again.
long thread_faults() {
    rusage u;
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// body(s, n) runs the operation once at size n on operands s.
using Body = std::function<void(Operands &, int n)>;

struct Op {
    const char *name;
    int values;           // doubles per element: 1 real, 2 complex
    double flops_per_n3;  // 0: report ns per value instead
    bool restore_b;       // the call overwrites b
};

const int kSizes[] = {16, 24, 32, 48, 64, 96, 100, 128, 150, 192, 200, 201, 256, 300, 400, 500, 700, 1000, 1500, 2000};
// The general product below and around its small-size edges as well.
const int kSmallSizes[] = {2, 4, 6, 8, 10, 12, 14, 20, 21, 28, 33, 40, 56};
// The rank updates across the sizes where their packed operands outgrow the
// thread's kept scratch space.
const int kRankSizes[] = {1000, 1400, 1450, 1500, 1700, 1800, 1900, 2000, 2500, 3000};

// Calls per timed batch: about 20 microseconds of work at 10 GFLOPS, at most
// 4096 calls, and for calls that overwrite b at most 4 MiB of copies of b.
int batch_size(const Op &op, int n) {
    const double n3 = static_cast<double>(n) * n * n;
    const double per = std::max(op.flops_per_n3, 1.0) * n3;
    int reps = static_cast<int>(std::clamp(2e5 / per, 1.0, 4096.0));
    if (op.restore_b) {
        const double bytes = static_cast<double>(n) * n * op.values * sizeof(double);
        reps = std::max(1, std::min(reps, static_cast<int>((4 << 20) / bytes)));
    }
    return reps;
}

void add(const Op &op, const std::string &who, Body body, int n) {
    benchmark::RegisterBenchmark(
        (std::string(op.name) + "/" + who + "/" + std::to_string(n)).c_str(),
        [=](benchmark::State &state) {
            const int partner = std::min(2 * n + 1, 257);
            const int reps = batch_size(op, n);
            Operands s(n, op.values), other(partner, op.values);
            const std::vector<double> b0 = s.b, other_b0 = other.b;
            // Calls that overwrite b work each on a copy of their own,
            // swapped in (three pointers) for its call.
            std::vector<std::vector<double>> copies(op.restore_b ? reps : 0, b0);
            int turn = 0;
            long faults = 0;
            for (auto _ : state) {
                // Another size first, untimed.
                const int m = (turn++ & 1) ? partner : 17;
                body(other, m);
                if (op.restore_b) {
                    other.b = other_b0;
                    for (std::vector<double> &x : copies) x = b0;
                }
                const long f0 = thread_faults();
                const double t0 = thread_seconds();
                for (int r = 0; r < reps; ++r) {
                    if (op.restore_b) s.b.swap(copies[r]);
                    body(s, n);
                    if (op.restore_b) s.b.swap(copies[r]);
                }
                benchmark::ClobberMemory();
                state.SetIterationTime(thread_seconds() - t0);
                faults += thread_faults() - f0;
            }
            const double n3 = static_cast<double>(n) * n * n;
            state.counters["faults"] = benchmark::Counter(
                static_cast<double>(faults) / reps / static_cast<double>(state.iterations()));
            // The time column is that of a batch; per_call that of one call.
            const double calls = static_cast<double>(state.iterations()) * reps;
            state.counters["batch"] = reps;
            state.counters["per_call"] =
                benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            if (op.flops_per_n3 > 0)
                state.counters["GFLOPS"] = benchmark::Counter(op.flops_per_n3 * n3 * 1e-9 * calls,
                                                              benchmark::Counter::kIsRate);
            else
                state.counters["ns_per_value"] = benchmark::Counter(
                    64.0 * n * calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(n >= 1000 ? 0.5 : 0.1);
}

const double kMinusOne = -1.0, kOne = 1.0;

// Trigonometric tables of the transform lengths, made before any timing.
std::map<int, std::vector<double>> g_trig;
const double kZMinusOne[2] = {-1.0, 0.0}, kZOne[2] = {1.0, 0.0};

int register_all() {
    const BlasLibrary &ob = BlasLibrary::openblas();
    if (ob.ok())
        std::fprintf(stderr, "%s: %s\n", ob.label(), ob.path().c_str());
    else
        std::fprintf(stderr, "%s: not installed, comparison skipped\n", ob.label());
    auto gemm = ob.ok() ? ob.get<zor::bench::dgemm_t>("dgemm_") : nullptr;
    auto zgemm = ob.ok() ? ob.get<zgemm_t>("zgemm_") : nullptr;
    auto syrk = ob.ok() ? ob.get<zor::bench::dsyrk_t>("dsyrk_") : nullptr;
    auto trsm = ob.ok() ? ob.get<zor::bench::dtrsm_t>("dtrsm_") : nullptr;
    auto trmm = ob.ok() ? ob.get<zor::bench::dtrmm_t>("dtrmm_") : nullptr;

    const Op dgemm{"dgemm", 1, 2.0, false}, zgemm_op{"zgemm", 2, 8.0, false}, dsyrk{"dsyrk", 1, 1.0, false},
        frc{"c06frc", 1, 0.0, false};
    // The four left solves op(A)*X = B row-major: lun, lut, lln, llt (upper
    // or lower, untransposed or transposed, non-unit diagonal). lun and llt
    // take the nearest solved rows first, lut and lln the farthest.
    // The right solves X*op(A) = B likewise: run, rut, rln, rlt.
    struct Solve {
        Op op;
        Zor_SideType side;
        Zor_UploType uplo;
        Zor_TransType trans;
        const char *ob_side, *ob_uplo, *ob_trans;
    };
    const Solve solves[] = {
        {{"dtrsm_lun", 1, 1.0, true}, Zor_LeftSide, Zor_Upper, Zor_NoTrans, "R", "L", "N"},
        {{"dtrsm_lut", 1, 1.0, true}, Zor_LeftSide, Zor_Upper, Zor_Trans, "R", "L", "T"},
        {{"dtrsm_lln", 1, 1.0, true}, Zor_LeftSide, Zor_Lower, Zor_NoTrans, "R", "U", "N"},
        {{"dtrsm_llt", 1, 1.0, true}, Zor_LeftSide, Zor_Lower, Zor_Trans, "R", "U", "T"},
        {{"dtrsm_run", 1, 1.0, true}, Zor_RightSide, Zor_Upper, Zor_NoTrans, "L", "L", "N"},
        {{"dtrsm_rut", 1, 1.0, true}, Zor_RightSide, Zor_Upper, Zor_Trans, "L", "L", "T"},
        {{"dtrsm_rln", 1, 1.0, true}, Zor_RightSide, Zor_Lower, Zor_NoTrans, "L", "U", "N"},
        {{"dtrsm_rlt", 1, 1.0, true}, Zor_RightSide, Zor_Lower, Zor_Trans, "L", "U", "T"}};
    // C := C - A*B row-major, the same as C' := C' - B'*A' column-ordered.
    auto add_dgemm = [&](int n) {
        add(dgemm, "ours", [](Operands &s, int k) {
            f06yac(Zor_NoTrans, Zor_NoTrans, k, k, k, -1.0, s.a.data(), k, s.b.data(), k, 1.0, s.c.data(), k);
        }, n);
        if (gemm)
            add(dgemm, "openblas", [gemm](Operands &s, int k) {
                gemm("N", "N", &k, &k, &k, &kMinusOne, s.b.data(), &k, s.a.data(), &k, &kOne, s.c.data(), &k, 1, 1);
            }, n);
    };
    // Upper triangle of C := C - A*A' row-major; column-ordered the lower
    // triangle of C := C - (A')'*(A').
    auto add_dsyrk = [&](int n) {
        add(dsyrk, "ours", [](Operands &s, int k) {
            f06ypc(Zor_Upper, Zor_NoTrans, k, k, -1.0, s.a.data(), k, 1.0, s.c.data(), k);
        }, n);
        if (syrk)
            add(dsyrk, "openblas", [syrk](Operands &s, int k) {
                syrk("L", "T", &k, &k, &kMinusOne, s.a.data(), &k, &kOne, s.c.data(), &k, 1, 1);
            }, n);
    };
    for (int n : kSizes) {
        add_dgemm(n);
        add(zgemm_op, "ours", [](Operands &s, int k) {
            const Complex m1{-1.0, 0.0}, one{1.0, 0.0};
            f06zac(Zor_NoTrans, Zor_NoTrans, k, k, k, m1, reinterpret_cast<const Complex *>(s.a.data()), k,
                   reinterpret_cast<const Complex *>(s.b.data()), k, one, reinterpret_cast<Complex *>(s.c.data()), k);
        }, n);
        if (zgemm)
            add(zgemm_op, "openblas", [zgemm](Operands &s, int k) {
                zgemm("N", "N", &k, &k, &k, kZMinusOne, s.b.data(), &k, s.a.data(), &k, kZOne, s.c.data(), &k, 1, 1);
            }, n);
        add_dsyrk(n);
        // The triangular products B := op(A)*B and B := B*op(A) in the same
        // eight orders (names dtrmm_...), beside OpenBLAS on the same terms.
        static const char *const kProducts[] = {"dtrmm_lun", "dtrmm_lut", "dtrmm_lln", "dtrmm_llt",
                                                "dtrmm_run", "dtrmm_rut", "dtrmm_rln", "dtrmm_rlt"};
        for (std::size_t h = 0; h < std::size(solves); ++h) {
            const Solve &sv = solves[h];
            const Op op{kProducts[h], 1, 1.0, true};
            add(op, "ours", [sv](Operands &s, int k) {
                f06yfc(sv.side, sv.uplo, sv.trans, Zor_NonUnitDiag, k, k, 1.0, s.a.data(), k, s.b.data(), k);
            }, n);
            if (trmm)
                add(op, "openblas", [trmm, sv](Operands &s, int k) {
                    trmm(sv.ob_side, sv.ob_uplo, sv.ob_trans, "N", &k, &k, &kOne, s.a.data(), &k, s.b.data(), &k, 1,
                         1, 1, 1);
                }, n);
        }
        // Solve op(A)*X = B row-major; column-ordered X'*op(A)' = B' on the
        // other side, the array read as A' (the other triangle).
        for (const Solve &sv : solves) {
            add(sv.op, "ours", [sv](Operands &s, int k) {
                f06yjc(sv.side, sv.uplo, sv.trans, Zor_NonUnitDiag, k, k, 1.0, s.a.data(), k, s.b.data(), k);
            }, n);
            if (trsm)
                add(sv.op, "openblas", [trsm, sv](Operands &s, int k) {
                    trsm(sv.ob_side, sv.ob_uplo, sv.ob_trans, "N", &k, &k, &kOne, s.a.data(), &k, s.b.data(), &k, 1,
                         1, 1, 1);
                }, n);
        }
    }
    // The general product at small sizes, where a call is a few hundred
    // flops.
    for (int n : kSmallSizes) add_dgemm(n);
    // The rank-k, rank-2k and Hermitian rank-k updates (upper triangle,
    // untransposed, row-major; column-ordered the lower triangle of the
    // transposed form) where their packed operands pass the kept scratch
    // space.
    auto syr2k = ob.ok() ? ob.get<zor::bench::dsyr2k_t>("dsyr2k_") : nullptr;
    auto zherk = ob.ok() ? ob.get<zherk_t>("zherk_") : nullptr;
    const Op dsyr2k{"dsyr2k", 1, 2.0, false}, zherk_op{"zherk", 2, 4.0, false};
    for (int n : kRankSizes) {
        if (std::find(std::begin(kSizes), std::end(kSizes), n) == std::end(kSizes)) add_dsyrk(n);
        add(dsyr2k, "ours", [](Operands &s, int k) {
            f06yrc(Zor_Upper, Zor_NoTrans, k, k, -1.0, s.a.data(), k, s.b.data(), k, 1.0, s.c.data(), k);
        }, n);
        if (syr2k)
            add(dsyr2k, "openblas", [syr2k](Operands &s, int k) {
                syr2k("L", "T", &k, &k, &kMinusOne, s.a.data(), &k, s.b.data(), &k, &kOne, s.c.data(), &k, 1, 1);
            }, n);
        if (n > 2000) continue;  // complex operands of 2500 hold 300 MB
        add(zherk_op, "ours", [](Operands &s, int k) {
            f06zpc(Zor_Upper, Zor_NoTrans, k, k, -1.0, reinterpret_cast<const Complex *>(s.a.data()), k, 1.0,
                   reinterpret_cast<Complex *>(s.c.data()), k);
        }, n);
        if (zherk)
            add(zherk_op, "openblas", [zherk](Operands &s, int k) {
                zherk("L", "C", &k, &k, &kMinusOne, s.a.data(), &k, &kOne, s.c.data(), &k, 1, 1);
            }, n);
    }
    // 64 complex sequences of n values (real and imaginary parts apart).
    for (int n : {16, 30, 64, 100, 128, 200, 256, 500, 512, 1000, 1024, 2000, 2048, 4096}) {
        for (int k : {n, 17, std::min(2 * n + 1, 257)}) {
            std::vector<double> &t = g_trig[k];
            if (t.empty()) t.resize(2 * static_cast<std::size_t>(k)), c06gzc(k, t.data(), nullptr);
        }
        add(frc, "ours", [](Operands &s, int k) {
            c06frc(64, k, s.a.data(), s.b.data(), g_trig.at(k).data(), nullptr);
        }, n);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
