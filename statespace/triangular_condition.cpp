// Reciprocal condition number of a triangular matrix, shared by the
// square-root filter steps.
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/g13.h"

extern "C" ZOR_API void g13exy(Integer uplo, Integer n, const double a[], Integer tda,
                               double *rcond, Integer *ifail) {
    *rcond = 0.0;
    if (n < 1) {
        *ifail = 1;
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    zor::Scratch<double> real(nn);
    zor::Scratch<Complex> mat(nn), inv(nn);
    if (!real.ok() || !mat.ok() || !inv.ok()) {
        *ifail = 2;
        return;
    }
    const bool upper = uplo == 0;
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            const std::size_t at = static_cast<std::size_t>(i) * n + j;
            const bool inside = upper ? j >= i : j <= i;
            mat[at] = Complex{inside ? a[std::int64_t{i} * tda + j] : 0.0, 0.0};
            inv[at] = Complex{i == j ? 1.0 : 0.0, 0.0};
        }
    const Zor_MatrixType shape = upper ? Zor_UpperMatrix : Zor_LowerMatrix;
    const double anorm = f06qgc(Zor_OneNorm, shape, n, n, a, tda);

    // The solver copies the identity into the solution before it reads it,
    // so the inverse is formed in place.
    ZorError inner = zor::quiet_record();
    f04adc(n, n, mat.data(), n, inv.data(), n, inv.data(), n, &inner);
    if (inner.code != ZE_NOERROR) {
        // Workspace the solver could not get is no property of the matrix.
        *ifail = inner.code == ZE_ALLOC_FAIL ? 2 : 1;
        return;
    }
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            const std::size_t at = static_cast<std::size_t>(i) * n + j;
            const bool inside = upper ? j >= i : j <= i;
            real[at] = inside ? inv[at].re : 0.0;
        }
    const double ainvnorm = f06qgc(Zor_OneNorm, shape, n, n, real.data(), n);
    *rcond = 1.0 / (anorm * ainvnorm);
    *ifail = 0;
}
