// Eigenvalues, and eigenvectors, of a real general matrix: balancing with
// radix 2, reduction to upper Hessenberg form, the double-shift QR
// iteration, and for the vectors the back-substitution in the real Schur
// form, completed into complex columns and normalised.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/x02.h"

namespace {

// The checks both drivers share; true when they pass.
bool check_sizes(const char *name, Integer n, Integer tda, ZorError *fail) noexcept {
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return false;
    }
    return true;
}

// Scales column j of v (rows 0..n-1) to Euclidean length 1 with its first
// element of largest modulus real and positive.
void normalise_column(Integer n, Complex v[], Integer tdv, Integer j) noexcept {
    double big = 0.0;
    const zor::Matrix<Complex> V(v, tdv);
    for (Integer i = 0; i < n; ++i) {
        const Complex e = V(i, j);
        if (std::fabs(e.re) > big) big = std::fabs(e.re);
        if (std::fabs(e.im) > big) big = std::fabs(e.im);
    }
    for (Integer i = 0; i < n; ++i) {
        Complex &e = V(i, j);
        e.re = e.re / big;
        e.im = e.im / big;
    }
    double sum = 0.0, best = 0.0;
    Complex c{0.0, 0.0};
    for (Integer i = 0; i < n; ++i) {
        const Complex e = V(i, j);
        const double m2 = e.re * e.re + e.im * e.im;
        sum = sum + m2;
        if (m2 > best) {
            best = m2;
            c = Complex{e.re, -e.im};
        }
    }
    const double s = std::sqrt((c.re * c.re + c.im * c.im) * sum);
    for (Integer i = 0; i < n; ++i) {
        Complex &e = V(i, j);
        const double re = (e.re * c.re - e.im * c.im) / s;
        const double im = (e.im * c.re + e.re * c.im) / s;
        e.re = re;
        e.im = im;
    }
}

}  // namespace

extern "C" ZOR_API void f02afc(Integer n, double a[], Integer tda, Complex r[], Integer iter[],
                               ZorError *fail) {
    static const char name[] = "f02afc";
    zor::clear_code(fail);
    if (!check_sizes(name, n, tda, fail)) return;
    const double eps = x02ajc();
    Integer low = 0, high = 0;
    {
        zor::Buffer<double> record(static_cast<std::size_t>(n));
        if (!record.ok()) {
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        f01atc(n, 2, a, tda, &low, &high, record.data());
    }  // the eigenvalues do not need the balancing record
    f01akc(n, low, high, a, tda, iter);
    ZorError inner = zor::quiet_record();
    f02apc(n, eps, a, tda, r, iter, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30 * static_cast<std::int64_t>(n));
        return;
    }
    if (fail == nullptr || fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f02agc(Integer n, double a[], Integer tda, Complex r[], Complex v[],
                               Integer tdv, Integer iter[], ZorError *fail) {
    static const char name[] = "f02agc";
    zor::clear_code(fail);
    if (!check_sizes(name, n, tda, fail)) return;
    if (tdv < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdv", tdv, "n", n, "tdv", "n");
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    zor::Buffer<double> w(nn);
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> record(static_cast<std::size_t>(n));
    if (!record.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    const double eps = x02ajc();
    Integer low = 0, high = 0;
    f01atc(n, 2, a, tda, &low, &high, record.data());
    f01akc(n, low, high, a, tda, iter);
    f01apc(n, low, high, iter, a, tda, w.data(), n);
    // Balancing applied to W now, so that W carries the given matrix into
    // its Hessenberg form and the iteration runs over the whole matrix.
    f01auc(n, low, high, n, record.data(), w.data(), n);
    ZorError inner = zor::quiet_record();
    f02aqc(n, 1, n, eps, a, tda, w.data(), n, r, iter, &inner);
    const zor::Matrix<Complex> V(v, tdv);
    const zor::Matrix<const double> W(w.data(), n);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) V(i, j).re = W(i, j);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30 * static_cast<std::int64_t>(n));
        return;
    }

    // Complete the complex columns: the first member of a pair takes its
    // imaginary part from the next column, the second is its conjugate.
    for (Integer j = 0; j < n; ++j) {
        const double im = r[j].im;
        if (im > 0.0 && j + 1 < n) {
            for (Integer i = 0; i < n; ++i) V(i, j).im = V(i, j + 1).re;
        } else if (im < 0.0 && j > 0) {
            for (Integer i = 0; i < n; ++i) {
                const Complex prev = V(i, j - 1);
                V(i, j) = Complex{prev.re, -prev.im};
            }
        } else {
            for (Integer i = 0; i < n; ++i) V(i, j).im = 0.0;
        }
    }
    for (Integer j = 0; j < n; ++j) normalise_column(n, v, tdv, j);
    if (fail == nullptr || fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
