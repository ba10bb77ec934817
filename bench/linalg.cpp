// The dense factorisations and eigenvalue routines beside LAPACK, on one
// thread, at n = 200, 500, 1000 and 2000: QR (f01qcc / dgeqrf), LU with
// the determinant (f03afc / dgetrf), the general eigenproblem (f02afc
// values, f02agc values and vectors / dgeev), the singular values (f02wec /
// dgesvd, alone and with Q and P'), the symmetric eigenproblem (f02aac
// values, f02abc with vectors / dsyev) and the generalized eigenproblem
// (f02bjc / dggev, values and with vectors); and, of a QR factorisation made
// beforehand, Q^T applied to n columns (f01qdc / dormqr) and Q formed
// (f01qec / dorgqr). The peers are OpenBLAS's own
// LAPACK and the reference LAPACK (its label names the BLAS its file calls),
// loaded through bench/blas_oracle.h when installed.
//
// Our routines take rows, the peers columns: every peer runs on the
// transpose of our matrix, the same problem or one of equal work (QR and LU
// factor A' instead of A; A' has the eigenvalues and singular values of A,
// the pencil (A', B') those of (A, B), and a symmetric A is A').
// Every case copies its matrices afresh inside the timed loop, the same copy
// for all. Names read routine/who/n; compare ours with a peer of the same
// run (bench_peak beside it names the machine's rate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/blas_oracle.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f03.h"

namespace {

using zor::bench::BlasLibrary;

// The general and generalized eigenvalue drivers of LAPACK (column-major).
using dgeev_t = void (*)(const char *jobvl, const char *jobvr, const int *n, double *a,
                         const int *lda, double *wr, double *wi, double *vl, const int *ldvl,
                         double *vr, const int *ldvr, double *work, const int *lwork, int *info,
                         std::size_t, std::size_t);
using dggev_t = void (*)(const char *jobvl, const char *jobvr, const int *n, double *a,
                         const int *lda, double *b, const int *ldb, double *alphar,
                         double *alphai, double *beta, double *vl, const int *ldvl, double *vr,
                         const int *ldvr, double *work, const int *lwork, int *info, std::size_t,
                         std::size_t);
// The forming of Q from a QR factorisation (column-major).
using dorgqr_t = void (*)(const int *m, const int *n, const int *k, double *a, const int *lda,
                          const double *tau, double *work, const int *lwork, int *info);

std::vector<double> general(int n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (double &v : a) v = u(gen);
    return a;
}

std::vector<double> symmetric(int n) {
    std::vector<double> a = general(n, 77);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) a[static_cast<std::size_t>(j) * n + i] = a[static_cast<std::size_t>(i) * n + j];
    return a;
}

enum Job {
    kQr,
    kLu,
    kEigValues,
    kEigVectors,
    kSvdValues,
    kSvdVectors,
    kSymValues,
    kSymVectors,
    kGenValues,
    kGenVectors,
    kQrApply,
    kQrForm
};

struct Case {
    const char *name;
    Job job;
};

const Case kCases[] = {{"f01qcc_qr", kQr},           {"f03afc_lu", kLu},
                       {"f02afc_eig", kEigValues},   {"f02agc_eig_vectors", kEigVectors},
                       {"f02wec_sv", kSvdValues},    {"f02wec_sv_qpt", kSvdVectors},
                       {"f02aac_sym", kSymValues},   {"f02abc_sym_vectors", kSymVectors},
                       {"f02bjc_qz", kGenValues},    {"f02bjc_qz_vectors", kGenVectors},
                       {"f01qdc_qr_apply", kQrApply}, {"f01qec_qr_form", kQrForm}};

// The input matrices of a job at order n (the second one for QZ).
std::vector<double> first(Job job, int n) {
    return job == kSymValues || job == kSymVectors ? symmetric(n) : general(n, 2024);
}

void ours(benchmark::State &state, Job job) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t nn = static_cast<std::size_t>(n) * n;
    const std::vector<double> a0 = first(job, n), b0 = general(n, 4048);
    std::vector<double> a(nn), b(nn), v(nn), w(nn), r(n), e(n);
    std::vector<Complex> cr(n), cv(nn);
    std::vector<Integer> ip(n), iter(n);
    // The QR factorisation the application and forming of Q start from.
    std::vector<double> qr = a0, zeta(n);
    if (job == kQrApply || job == kQrForm) {
        ZorError fail{};
        f01qcc(n, n, qr.data(), n, zeta.data(), &fail);
    }
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        ZorError fail{};
        switch (job) {
            case kQr: f01qcc(n, n, a.data(), n, r.data(), &fail); break;
            case kQrApply:
                std::copy(b0.begin(), b0.end(), b.begin());
                f01qdc(Zor_Trans, Zor_ScalarsSeparate, n, n, qr.data(), n, zeta.data(), n, b.data(), n,
                       &fail);
                break;
            case kQrForm:
                std::copy(qr.begin(), qr.end(), a.begin());
                f01qec(Zor_ScalarsSeparate, n, n, n, a.data(), n, zeta.data(), &fail);
                break;
            case kLu: {
                double d1 = 0.0;
                Integer id = 0;
                f03afc(n, a.data(), n, ip.data(), &d1, &id, &fail);
                break;
            }
            case kEigValues: f02afc(n, a.data(), n, cr.data(), iter.data(), &fail); break;
            case kEigVectors: f02agc(n, a.data(), n, cr.data(), cv.data(), n, iter.data(), &fail); break;
            case kSvdValues:
            case kSvdVectors: {
                const Zor_Boolean want = job == kSvdVectors ? TRUE : FALSE;
                Integer it = 0, failinfo = 0;
                f02wec(n, n, a.data(), n, 0, nullptr, 0, want, v.data(), n, r.data(), want, w.data(), n,
                       &it, e.data(), &failinfo, &fail);
                break;
            }
            case kSymValues: f02aac(n, a.data(), n, r.data(), &fail); break;
            case kSymVectors: f02abc(n, a.data(), n, r.data(), v.data(), n, &fail); break;
            case kGenValues:
            case kGenVectors:
                std::copy(b0.begin(), b0.end(), b.begin());
                f02bjc(n, a.data(), n, b.data(), n, 0.0, cr.data(), r.data(), job == kGenVectors ? TRUE : FALSE,
                       v.data(), n, iter.data(), &fail);
                break;
        }
        if (fail.code != 0) state.SkipWithError("failed");
        benchmark::DoNotOptimize(a.data());
    }
}

void peer(benchmark::State &state, const BlasLibrary *lib, Job job) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t nn = static_cast<std::size_t>(n) * n;
    // Our rows are the peer's columns: the peer sees A' (see the top).
    const std::vector<double> a0 = first(job, n), b0 = general(n, 4048);
    std::vector<double> a(nn), b(nn), vl(1), vr(nn), u(nn), vt(nn), wr(n), wi(n), be(n);
    std::vector<int> ipiv(n);
    int info = 0, lwork = -1;
    double query = 0.0;
    const int one = 1;
    const char *jv = job == kEigVectors || job == kGenVectors ? "V" : "N";
    const char *js = job == kSvdVectors ? "A" : "N";
    const char *jz = job == kSymVectors ? "V" : "N";
    auto dgeqrf = lib->get<zor::bench::dgeqrf_t>("dgeqrf_");
    auto dgetrf = lib->get<zor::bench::dgetrf_t>("dgetrf_");
    auto dgeev = lib->get<dgeev_t>("dgeev_");
    auto dgesvd = lib->get<zor::bench::dgesvd_t>("dgesvd_");
    auto dsyev = lib->get<zor::bench::dsyev_t>("dsyev_");
    auto dggev = lib->get<dggev_t>("dggev_");
    auto dormqr = lib->get<zor::bench::dormqr_t>("dormqr_");
    auto dorgqr = lib->get<dorgqr_t>("dorgqr_");
    // The QR factorisation the application and forming of Q start from.
    std::vector<double> qr = a0;
    if (job == kQrApply || job == kQrForm) {
        std::vector<double> w1(static_cast<std::size_t>(n) * 64);
        int lw = static_cast<int>(w1.size());
        dgeqrf(&n, &n, qr.data(), &n, wr.data(), w1.data(), &lw, &info);
    }
    // Workspace queries first.
    switch (job) {
        case kQr: dgeqrf(&n, &n, a.data(), &n, wr.data(), &query, &lwork, &info); break;
        case kQrApply:
            dormqr("L", "T", &n, &n, &n, qr.data(), &n, wr.data(), b.data(), &n, &query, &lwork, &info, 1, 1);
            break;
        case kQrForm: dorgqr(&n, &n, &n, a.data(), &n, wr.data(), &query, &lwork, &info); break;
        case kLu: query = 1; break;
        case kEigValues:
        case kEigVectors:
            dgeev("N", jv, &n, a.data(), &n, wr.data(), wi.data(), vl.data(), &one, vr.data(), &n, &query,
                  &lwork, &info, 1, 1);
            break;
        case kSvdValues:
        case kSvdVectors:
            dgesvd(js, js, &n, &n, a.data(), &n, wr.data(), u.data(), &n, vt.data(), &n, &query, &lwork,
                   &info, 1, 1);
            break;
        case kSymValues:
        case kSymVectors: dsyev(jz, "U", &n, a.data(), &n, wr.data(), &query, &lwork, &info, 1, 1); break;
        case kGenValues:
        case kGenVectors:
            dggev("N", jv, &n, a.data(), &n, b.data(), &n, wr.data(), wi.data(), be.data(), vl.data(), &one,
                  vr.data(), &n, &query, &lwork, &info, 1, 1);
            break;
    }
    lwork = std::max(1, static_cast<int>(query));
    std::vector<double> work(static_cast<std::size_t>(lwork));
    for (auto _ : state) {
        std::copy(a0.begin(), a0.end(), a.begin());
        info = 0;
        switch (job) {
            case kQr: dgeqrf(&n, &n, a.data(), &n, wr.data(), work.data(), &lwork, &info); break;
            case kQrApply:
                std::copy(b0.begin(), b0.end(), b.begin());
                dormqr("L", "T", &n, &n, &n, qr.data(), &n, wr.data(), b.data(), &n, work.data(), &lwork,
                       &info, 1, 1);
                break;
            case kQrForm:
                std::copy(qr.begin(), qr.end(), a.begin());
                dorgqr(&n, &n, &n, a.data(), &n, wr.data(), work.data(), &lwork, &info);
                break;
            case kLu: dgetrf(&n, &n, a.data(), &n, ipiv.data(), &info); break;
            case kEigValues:
            case kEigVectors:
                dgeev("N", jv, &n, a.data(), &n, wr.data(), wi.data(), vl.data(), &one, vr.data(), &n,
                      work.data(), &lwork, &info, 1, 1);
                break;
            case kSvdValues:
            case kSvdVectors:
                dgesvd(js, js, &n, &n, a.data(), &n, wr.data(), u.data(), &n, vt.data(), &n, work.data(),
                       &lwork, &info, 1, 1);
                break;
            case kSymValues:
            case kSymVectors:
                dsyev(jz, "U", &n, a.data(), &n, wr.data(), work.data(), &lwork, &info, 1, 1);
                break;
            case kGenValues:
            case kGenVectors:
                std::copy(b0.begin(), b0.end(), b.begin());
                dggev("N", jv, &n, a.data(), &n, b.data(), &n, wr.data(), wi.data(), be.data(), vl.data(),
                      &one, vr.data(), &n, work.data(), &lwork, &info, 1, 1);
                break;
        }
        if (info < 0) state.SkipWithError("argument refused");
        benchmark::DoNotOptimize(a.data());
    }
    state.SetLabel(lib == &BlasLibrary::reference_lapack() ? "on " + lib->blas_behind() : lib->path());
}

// The symbol each job needs of a peer.
const char *peer_symbol(Job job) {
    switch (job) {
        case kQr: return "dgeqrf_";
        case kQrApply: return "dormqr_";
        case kQrForm: return "dorgqr_";
        case kLu: return "dgetrf_";
        case kEigValues:
        case kEigVectors: return "dgeev_";
        case kSvdValues:
        case kSvdVectors: return "dgesvd_";
        case kSymValues:
        case kSymVectors: return "dsyev_";
        default: return "dggev_";
    }
}

void sizes(benchmark::internal::Benchmark *b) {
    b->ArgName("n")->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

int register_all() {
    const BlasLibrary *libs[] = {&BlasLibrary::openblas(), &BlasLibrary::reference_lapack()};
    const char *tags[] = {"openblas", "reference"};
    for (const Case &c : kCases) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), ours, c.job)->Apply(sizes);
        for (int i = 0; i < 2; ++i)
            if (libs[i]->ok() && libs[i]->get<void *>(peer_symbol(c.job)) != nullptr)
                benchmark::RegisterBenchmark((std::string(c.name) + "/" + tags[i]).c_str(), peer, libs[i], c.job)
                    ->Apply(sizes);
    }
    return 0;
}

const int registered = register_all();

}  // namespace
