// All eigenvalues of a real symmetric tridiagonal matrix by the QL method
// with implicit origin shifts (f02avc), and the same with the plane
// rotations accumulated into a real (f02amc) or complex (f02ayc) matrix.
//
// Method. e is shifted down at entry so that e[i] couples rows i and i+1
// and e[n-1] = 0 ends every search. For l = 0 .. n-1 the element e[m],
// m >= l, that splits the matrix is the first one not above the bound b, a
// running maximum of acheps (|d[l]| + |e[l]|) that only grows during the
// call. While e[l] is not negligible a shift from the leading 2 x 2 block
// at l is subtracted from the diagonal and a QL sweep from m up to l is
// made. The shift d[l] = e[l] / (p + sign(p) sqrt(p^2 + 1)), p = delta /
// 2 e[l], is formed in one of two branches so that a large p is never
// squared. One budget of 30 n sweeps serves the whole call.
//
// The vector routines keep the rotations of a sweep in blocks of at most
// 128 (cosines and negated sines, by increasing index) and apply each block
// to the columns it touches with one call of the rotation-sequence kernel,
// the highest rotation first, instead of one pass over z per rotation; the
// result is the same rotation by rotation. f02ayc is f02amc step for step on
// complex columns, both parts rotated alike.
#include <cmath>
#include <type_traits>

#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"

namespace {

constexpr Integer kBlock = 128;

// Applies the rotation block for indices lo .. hi (c and -s at positions
// 0 .. hi - lo) to columns lo .. hi + 1 of the n-row matrix z.
void apply_block(Integer n, Integer lo, Integer hi, const double c[], const double s[], double z[],
                 Integer tdz) {
    const Integer nr = hi - lo + 1;
    f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Backward, n, nr + 1, 1, nr + 1, c, s, z + lo, tdz);
}

void apply_block(Integer n, Integer lo, Integer hi, const double c[], const double s[], Complex z[],
                 Integer tdz) {
    const Integer nr = hi - lo + 1;
    f06vxc(Zor_RightSide, Zor_VariablePivot, Zor_Backward, n, nr + 1, 1, nr + 1, c, s, z + lo, tdz);
}

// No vectors: the eigenvalues only.
struct NoVectors {};

template <class T>
struct Vectors {
    T *z;
    Integer tdz;
};

// The iteration shared by the three routines. Returns false at once for a
// non-finite d[i] or e[i] (i >= 1), and when the budget runs out (d, e and
// z then hold the state of the failed sweep's start).
// f02avc inserts each eigenvalue into the sorted run d[0 .. l] as it
// converges; the vector routines store it and sort at the end.
template <class V>
bool ql_iterate(Integer n, double acheps, double d[], double e[], V vec) {
    constexpr bool kVectors = !std::is_same_v<V, NoVectors>;
    // A NaN or infinite element leaves every eigenvalue undefined (an
    // infinite one would make every bound infinite and pass d back as it
    // came): reported as not converging, before anything is changed.
    for (Integer i = 0; i < n; ++i)
        if (!std::isfinite(d[i]) || (i > 0 && !std::isfinite(e[i]))) return false;
    for (Integer i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0.0;
    double f = 0.0, b = 0.0;
    long long budget = 30LL * n;
    double bc[kBlock], bs[kBlock];
    for (Integer l = 0; l < n; ++l) {
        const double hb = acheps * (std::fabs(d[l]) + std::fabs(e[l]));
        if (hb > b) b = hb;
        Integer m = l;
        while (std::fabs(e[m]) > b) ++m;
        if (m != l) {
            do {
                if (budget < 1) return false;
                --budget;
                double g = d[l];
                const double delta = d[l + 1] - g;
                if (std::fabs(delta) < std::fabs(e[l])) {
                    const double t = (delta * 0.5) / e[l];
                    const double r = std::sqrt(t * t + 1.0);
                    const double q = t >= 0.0 ? t + r : t - r;
                    d[l] = e[l] / q;
                } else {
                    const double t = (e[l] * 2.0) / delta;
                    const double r = std::sqrt(t * t + 1.0);
                    d[l] = (e[l] * t) / (r + 1.0);
                }
                double h = g - d[l];
                for (Integer i = l + 1; i < n; ++i) d[i] = d[i] - h;
                f = f + h;
                double p = d[m], c = 1.0, s = 0.0;
                Integer hi = m - 1;
                Integer lo = hi - (kBlock - 1) > l ? hi - (kBlock - 1) : l;
                for (Integer i = m - 1; i >= l; --i) {
                    g = c * e[i];
                    h = c * p;
                    if (std::fabs(p) >= std::fabs(e[i])) {
                        c = e[i] / p;
                        const double r = std::sqrt(c * c + 1.0);
                        e[i + 1] = r * s * p;
                        s = c / r;
                        c = 1.0 / r;
                    } else {
                        c = p / e[i];
                        const double r = std::sqrt(c * c + 1.0);
                        e[i + 1] = e[i] * s * r;
                        s = 1.0 / r;
                        c = c / r;
                    }
                    p = c * d[i] - s * g;
                    d[i + 1] = h + s * (c * g + s * d[i]);
                    if constexpr (kVectors) {
                        bc[i - lo] = c;
                        bs[i - lo] = -s;
                        if (i == lo) {
                            apply_block(n, lo, hi, bc, bs, vec.z, vec.tdz);
                            hi = lo - 1;
                            lo = hi - (kBlock - 1) > l ? hi - (kBlock - 1) : l;
                        }
                    }
                }
                e[l] = s * p;
                d[l] = c * p;
            } while (std::fabs(e[l]) > b);
        }
        if constexpr (kVectors) {
            d[l] = d[l] + f;
        } else {
            const double p = d[l] + f;
            Integer i = l;
            while (i >= 1 && !(d[i - 1] <= p)) {
                d[i] = d[i - 1];
                --i;
            }
            d[i] = p;
        }
    }
    if constexpr (kVectors) {
        const zor::Matrix Z(vec.z, vec.tdz);
        // Selection sort; the first of equal minima wins, so equal values
        // keep their order and their columns stay where they are.
        for (Integer i = 0; i < n; ++i) {
            Integer k = i;
            double p = d[i];
            for (Integer j = i + 1; j < n; ++j)
                if (d[j] < p) {
                    k = j;
                    p = d[j];
                }
            if (k != i) {
                d[k] = d[i];
                d[i] = p;
                for (Integer r = 0; r < n; ++r) {
                    const auto t = Z(r, i);
                    Z(r, i) = Z(r, k);
                    Z(r, k) = t;
                }
            }
        }
    }
    return true;
}

void report_budget(ZorError *fail, const char *name, Integer n) {
    zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30LL * n);
}

}  // namespace

extern "C" ZOR_API void f02avc(Integer n, double acheps, double d[], double e[], ZorError *fail) {
    static const char *const name = "f02avc";
    if (n < 1) return;
    zor::clear_code(fail);
    if (!ql_iterate(n, acheps, d, e, NoVectors{})) {
        report_budget(fail, name, n);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f02amc(Integer n, double acheps, double d[], double e[], double z[],
                               Integer tdz, ZorError *fail) {
    static const char *const name = "f02amc";
    if (n < 1) return;
    zor::clear_code(fail);
    if (!ql_iterate(n, acheps, d, e, Vectors<double>{z, tdz})) {
        report_budget(fail, name, n);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f02ayc(Integer n, double acheps, double d[], double e[], Complex z[],
                               Integer tdz, ZorError *fail) {
    static const char *const name = "f02ayc";
    if (n < 1) return;
    // The code is not cleared, and success is reported whenever a record
    // is passed.
    if (!ql_iterate(n, acheps, d, e, Vectors<Complex>{z, tdz})) {
        report_budget(fail, name, n);
        return;
    }
    zor::report_success(fail, name);
}
