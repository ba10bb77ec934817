// Loads outside BLAS libraries at run time so that a benchmark can run their
// routines on the same data as ours.
//
// Each library is opened with dlopen(RTLD_NOW | RTLD_LOCAL): the reference
// BLAS and OpenBLAS define the same Fortran symbols (ddot_, dgemv_, ...), and
// local binding keeps them from resolving to each other. A library that is
// not installed gives an empty handle (ok() false) and the caller skips its
// comparison. OpenBLAS is held to one thread.
//
// Use:
//   const auto &ref = zor::bench::BlasLibrary::reference();
//   if (ref.ok()) {
//       auto ddot = ref.get<zor::bench::ddot_t>("ddot_");
//       ...
//   }
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zor::bench {

// Fortran interfaces of the level-1 routines (every argument by address).
using ddot_t = double (*)(const int *n, const double *x, const int *incx, const double *y,
                          const int *incy);
using daxpy_t = void (*)(const int *n, const double *alpha, const double *x, const int *incx,
                         double *y, const int *incy);
using dscal_t = void (*)(const int *n, const double *alpha, double *x, const int *incx);
using dcopy_t = void (*)(const int *n, const double *x, const int *incx, double *y,
                         const int *incy);
using dswap_t = void (*)(const int *n, double *x, const int *incx, double *y, const int *incy);
using dnrm2_t = double (*)(const int *n, const double *x, const int *incx);
using dasum_t = double (*)(const int *n, const double *x, const int *incx);
using drot_t = void (*)(const int *n, double *x, const int *incx, double *y, const int *incy,
                        const double *c, const double *s);
using idamax_t = int (*)(const int *n, const double *x, const int *incx);

// Level-2 and level-3 routines. Option texts are passed with their hidden
// lengths, as the Fortran calling convention has them.
using dgemv_t = void (*)(const char *trans, const int *m, const int *n, const double *alpha,
                         const double *a, const int *lda, const double *x, const int *incx,
                         const double *beta, double *y, const int *incy, std::size_t);
using dtrsv_t = void (*)(const char *uplo, const char *trans, const char *diag, const int *n,
                         const double *a, const int *lda, double *x, const int *incx, std::size_t,
                         std::size_t, std::size_t);
using dgemm_t = void (*)(const char *transa, const char *transb, const int *m, const int *n,
                         const int *k, const double *alpha, const double *a, const int *lda,
                         const double *b, const int *ldb, const double *beta, double *c,
                         const int *ldc, std::size_t, std::size_t);
using dtrsm_t = void (*)(const char *side, const char *uplo, const char *transa, const char *diag,
                         const int *m, const int *n, const double *alpha, const double *a,
                         const int *lda, double *b, const int *ldb, std::size_t, std::size_t,
                         std::size_t, std::size_t);
using dsyrk_t = void (*)(const char *uplo, const char *trans, const int *n, const int *k,
                         const double *alpha, const double *a, const int *lda, const double *beta,
                         double *c, const int *ldc, std::size_t, std::size_t);
using dsyr2k_t = void (*)(const char *uplo, const char *trans, const int *n, const int *k,
                          const double *alpha, const double *a, const int *lda, const double *b,
                          const int *ldb, const double *beta, double *c, const int *ldc,
                          std::size_t, std::size_t);
using dtrmm_t = void (*)(const char *side, const char *uplo, const char *transa, const char *diag,
                         const int *m, const int *n, const double *alpha, const double *a,
                         const int *lda, double *b, const int *ldb, std::size_t, std::size_t,
                         std::size_t, std::size_t);

// LAPACK's singular value decomposition (column-major).
using dgesvd_t = void (*)(const char *jobu, const char *jobvt, const int *m, const int *n,
                          double *a, const int *lda, double *s, double *u, const int *ldu,
                          double *vt, const int *ldvt, double *work, const int *lwork, int *info,
                          std::size_t, std::size_t);

// LAPACK's symmetric eigenvalue driver (column-major; jobz 'N' or 'V').
using dsyev_t = void (*)(const char *jobz, const char *uplo, const int *n, double *a,
                         const int *lda, double *w, double *work, const int *lwork, int *info,
                         std::size_t, std::size_t);
// LAPACK's LU and Cholesky factorisations (column-major).
using dgetrf_t = void (*)(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                          int *info);
using dpotrf_t = void (*)(const char *uplo, const int *n, double *a, const int *lda, int *info,
                          std::size_t);

// LAPACK's QR factorisation, the application of its Q, and the triangular
// solve and inverse (column-major).
using dgeqrf_t = void (*)(const int *m, const int *n, double *a, const int *lda, double *tau,
                          double *work, const int *lwork, int *info);
using dormqr_t = void (*)(const char *side, const char *trans, const int *m, const int *n,
                          const int *k, const double *a, const int *lda, const double *tau, double *c,
                          const int *ldc, double *work, const int *lwork, int *info, std::size_t,
                          std::size_t);
using dtrtrs_t = void (*)(const char *uplo, const char *trans, const char *diag, const int *n,
                          const int *nrhs, const double *a, const int *lda, double *b, const int *ldb,
                          int *info, std::size_t, std::size_t, std::size_t);
using dtrtri_t = void (*)(const char *uplo, const char *diag, const int *n, double *a, const int *lda,
                          int *info, std::size_t, std::size_t);

class BlasLibrary {
public:
    // The reference BLAS: $ZOR_REFERENCE_BLAS, the Debian reference build, or
    // libblas.so.3 when that is not OpenBLAS behind the alternatives link.
    static const BlasLibrary &reference() {
        static const BlasLibrary lib = [] {
            BlasLibrary l("reference BLAS");
            const char *env = std::getenv("ZOR_REFERENCE_BLAS");
            const char *paths[] = {env, "/usr/lib/x86_64-linux-gnu/blas/libblas.so.3",
                                   "/usr/lib/aarch64-linux-gnu/blas/libblas.so.3",
                                   "libblas.so.3"};
            for (const char *p : paths) {
                if (p == nullptr || !l.open(p)) continue;
                if (l.get<void *>("openblas_set_num_threads") == nullptr) break;
                l.close();  // the alternatives link leads to OpenBLAS
            }
            return l;
        }();
        return lib;
    }

    // OpenBLAS on one thread: $ZOR_OPENBLAS or libopenblas.so.0.
    static const BlasLibrary &openblas() {
        static const BlasLibrary lib = [] {
            BlasLibrary l("OpenBLAS");
            setenv("OPENBLAS_NUM_THREADS", "1", 1);  // read when the library loads
            const char *env = std::getenv("ZOR_OPENBLAS");
            const char *paths[] = {env, "libopenblas.so.0"};
            for (const char *p : paths) {
                if (p != nullptr && l.open(p)) break;
            }
            if (auto set = l.get<void (*)(int)>("openblas_set_num_threads")) set(1);
            return l;
        }();
        return lib;
    }

    // The reference LAPACK by its own file ($ZOR_REFERENCE_LAPACK or
    // Debian's build), not through the alternatives link, which may lead
    // to OpenBLAS. It calls the BLAS its file was linked against; see
    // blas_behind().
    static const BlasLibrary &reference_lapack() {
        static const BlasLibrary lib = [] {
            BlasLibrary l("reference LAPACK");
            const char *env = std::getenv("ZOR_REFERENCE_LAPACK");
            const char *paths[] = {env, "/usr/lib/x86_64-linux-gnu/lapack/liblapack.so.3",
                                   "/usr/lib/aarch64-linux-gnu/lapack/liblapack.so.3"};
            for (const char *p : paths) {
                if (p == nullptr || !l.open(p)) continue;
                if (l.get<void *>("openblas_set_num_threads") == nullptr) break;
                l.close();
            }
            return l;
        }();
        return lib;
    }

    // The file that provides dgemm_ to this library (itself, or the BLAS
    // it was linked against), or "" when it is not loaded.
    std::string blas_behind() const {
        void *f = get<void *>("dgemm_");
        Dl_info info;
        if (f == nullptr || dladdr(f, &info) == 0 || info.dli_fname == nullptr) return "";
        // Through the alternatives links to the file itself.
        char *real = realpath(info.dli_fname, nullptr);
        if (real == nullptr) return info.dli_fname;
        std::string out = real;
        std::free(real);
        return out;
    }

    bool ok() const { return handle_ != nullptr; }
    const char *label() const { return label_; }
    const std::string &path() const { return path_; }

    // The symbol name from the library, or null (also when not loaded).
    template <class F>
    F get(const char *name) const {
        if (handle_ == nullptr) return nullptr;
        return reinterpret_cast<F>(dlsym(handle_, name));
    }

    BlasLibrary(const BlasLibrary &) = delete;
    BlasLibrary &operator=(const BlasLibrary &) = delete;
    BlasLibrary(BlasLibrary &&o) noexcept : label_(o.label_), path_(o.path_), handle_(o.handle_) {
        o.handle_ = nullptr;
    }
    ~BlasLibrary() { close(); }

private:
    explicit BlasLibrary(const char *label) : label_(label) {}
    bool open(const char *p) {
        handle_ = dlopen(p, RTLD_NOW | RTLD_LOCAL);
        if (handle_ != nullptr) path_ = p;
        return handle_ != nullptr;
    }
    void close() {
        if (handle_ != nullptr) dlclose(handle_);
        handle_ = nullptr;
        path_.clear();
    }

    const char *label_;
    std::string path_;
    void *handle_ = nullptr;
};

}  // namespace zor::bench
