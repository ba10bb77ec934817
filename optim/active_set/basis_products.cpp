// Products with the orthogonal factor of the working set in variable order,
// the unit column appended to the reduced-Hessian factor, and the vector
// dump of the traces.
#include <cstddef>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x04.h"

namespace {

using std::ptrdiff_t;

// y(1..m) := Q(1..m, first..first+cols-1) x (no transpose) or its transpose
// times x; a product over no columns (or rows) is zero.
void product(bool transpose, Integer m, Integer first, Integer cols, const double q[], Integer ldq,
             const double x[], double y[]) {
    const Integer len = transpose ? cols : m;
    if (m < 1 || cols < 1) {
        for (Integer i = 0; i < len; ++i) y[i] = 0.0;
        return;
    }
    f06pac(transpose ? Zor_Trans : Zor_NoTrans, m, cols, 1.0, q + (first - 1), ldq, x, 1, 0.0, y,
           1);
}

}  // namespace

extern "C" ZOR_API void e04nbw(Integer mode, Integer n, Integer nz, Integer nfree, Integer ldq,
                               Zor_Boolean unitq, const Integer kx[], double v[], const double q[],
                               double wrk[]) {
    if (mode < 1 || mode > 8 || n < 1) return;
    const bool unit = unitq != FALSE;
    const Integer nactiv = nfree - nz;
    if (mode <= 3) {
        // Input in (free, fixed) order; the columns of Q used.
        const Integer first = mode == 2 ? nz + 1 : 1;
        const Integer cols = mode == 1 ? nz : (mode == 2 ? nactiv : nfree);
        for (Integer i = 0; i < n; ++i) wrk[i] = v[i];
        // v(1..nfree) := the product in free order.
        if (unit) {
            for (Integer i = 1; i <= nfree; ++i)
                v[i - 1] = (i >= first && i < first + cols) ? wrk[i - 1] : 0.0;
        } else {
            product(false, nfree, first, cols, q, ldq, wrk + (first - 1), v);
        }
        // Scatter to variable order: the free part, then the fixed part
        // (zero for Z alone).
        for (Integer i = 0; i < nfree; ++i) wrk[i] = v[i];
        for (Integer i = 0; i < n; ++i) {
            const Integer j = kx[i];
            v[j - 1] = i < nfree ? wrk[i] : (mode == 1 ? 0.0 : wrk[i]);
        }
        return;
    }
    // Input by variable: gather in the order of kx.
    for (Integer i = 0; i < n; ++i) wrk[i] = v[kx[i] - 1];
    Integer first = 1, cols = nfree;
    if (mode == 4) cols = nz;
    if (mode == 5 || mode == 7) {
        first = nz + 1;
        cols = nactiv;
    }
    if (unit) {
        for (Integer i = first; i < first + cols; ++i) v[i - 1] = wrk[i - 1];
    } else {
        product(true, nfree, first, cols, q, ldq, wrk, v + (first - 1));
    }
    if (mode == 5 || mode == 6)
        for (Integer i = nfree; i < n; ++i) v[i] = wrk[i];
}

extern "C" ZOR_API void e04mfy(Integer nrz, Integer ldr, double rt[], double value) {
    if (nrz < 1) return;
    const auto R = zor::Matrix<double>::from_one(rt, ldr);
    for (Integer i = 1; i < nrz; ++i) R(i, nrz) = 0.0;
    R(nrz, nrz) = value;
}

extern "C" ZOR_API void e04mfn(const char *routine, const char *label, const double v[],
                               Integer count) {
    if (count < 1) {
        zor::optim::trace("\n %6s\n %s\n", routine, label);
        return;
    }
    zor::optim::trace("\n %6s\n %s ... ", routine, label);
    for (Integer i = 1; i <= count; ++i) {
        zor::optim::trace(" %15.5e", v[i - 1]);
        if (i % 5 == 0 || i == count) x04aaz("\n");
    }
}
