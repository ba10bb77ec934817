// Deletion of a bound or general constraint from the working set, and the
// growth of the reduced-Hessian subspace by one column of Z.
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

namespace {

using std::ptrdiff_t;

// Exchanges components i and j (1-based) of each of the ngq vectors.
void swap_components(Integer ngq, Integer n, double gq[], Integer i, Integer j) noexcept {
    for (Integer l = 0; l < ngq; ++l) {
        double *g = gq + static_cast<ptrdiff_t>(l) * n;
        const double v = g[i - 1];
        g[i - 1] = g[j - 1];
        g[j - 1] = v;
    }
}

}  // namespace

extern "C" ZOR_API void e04nfp(Zor_Boolean unitq, Integer tfirst, Integer n, Integer *nactiv,
                               Integer *nfree, Integer ngq, Integer *nz, Integer *nrz, Integer lda,
                               Integer ldq, Integer ldt, Integer jdel, Integer kdel,
                               Integer kactiv[], Integer kx[], const double a[], double t[],
                               double gq[], const double /*gqw*/[], double q[], double c[],
                               double s[], tqsize *tq) {
    const auto T = zor::Matrix<double>::from_one(t, ldt);
    const auto Q = zor::Matrix<double>::from_one(q, ldq);
    const auto A = zor::Matrix<const double>::from_one(a, lda);
    const bool stored = unitq == FALSE;

    if (jdel > 0) {
        const Integer nz0 = *nz;
        Integer k;  // columns of the Hessenberg part to restore
        if (jdel > n) {
            // Row kdel of T goes; the rows below move up, and the entries
            // of kactiv after the deleted one move down a place.
            const Integer na = *nactiv;
            for (Integer i = kdel; i < na; ++i)
                for (Integer j = i + 1; j <= na; ++j)
                    T(tfirst + i - 1, nz0 + j) = T(tfirst + i, nz0 + j);
            for (Integer l = na + 1 - kdel; l < na; ++l) kactiv[l - 1] = kactiv[l];
            --*nactiv;
            k = kdel - 1;
        } else {
            // The variable joins the free set at position nfree + 1.
            const Integer p = nz0 + kdel;
            ++*nfree;
            const Integer nf = *nfree;
            if (nf < p) {
                kx[p - 1] = kx[nf - 1];
                kx[nf - 1] = jdel;
                swap_components(ngq, n, gq, nf, p);
            }
            if (stored) {
                for (Integer i = 1; i < nf; ++i) {
                    Q(nf, i) = 0.0;
                    Q(i, nf) = 0.0;
                }
                Q(nf, nf) = 1.0;
                // The variable's column of the working set becomes the last
                // column of T.
                for (Integer j = 1; j <= *nactiv; ++j)
                    T(tfirst + *nactiv - j, nf) = A(kactiv[j - 1], jdel);
            }
            k = *nactiv;
        }
        ++*nz;
        const Integer nzn = *nz;
        if (*nactiv == 0) {
            tq->dtmax = 1.0;
            tq->dtmin = 1.0;
        } else {
            if (k > 0) {
                // Rotations from the right, the last plane first, make the
                // Hessenberg block triangular about the new diagonal; a last
                // one in the plane nz clears the first column of T.
                if (k > 1) {
                    for (Integer r = 1; r < k; ++r) s[nzn + r - 1] = T(tfirst + r, nzn + r);
                    f06qrc(Zor_RightSide, *nactiv, 1, k, c + nzn, s + nzn, T.ptr(tfirst, nzn + 1), ldt);
                }
                double cs, sn;
                f06bac(&T(tfirst, nzn + 1), &T(tfirst, nzn), &cs, &sn);
                T(tfirst, nzn) = 0.0;
                c[nzn - 1] = cs;
                s[nzn - 1] = -sn;
                f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Backward, *nfree, *nfree, nzn, nzn + k,
                       c, s, q, ldq);
                f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Backward, ngq, n, nzn, nzn + k, c, s,
                       gq, n);
            }
            f06flc(*nactiv, T.ptr(tfirst, nzn + 1), ldt + 1, &tq->dtmax, &tq->dtmin);
        }
    }

    // One more column of Z joins the subspace of Rz.
    if (*nrz < *nz) {
        Integer r;
        if (jdel <= 0)
            r = -jdel;
        else
            r = *nrz + f06jlc(*nz - *nrz, gq + *nrz, 1);
        const Integer next = *nrz + 1;
        if (r > next) {
            if (stored) {
                for (Integer i = 1; i <= *nfree; ++i) {
                    const double v = Q(i, next);
                    Q(i, next) = Q(i, r);
                    Q(i, r) = v;
                }
            } else {
                const Integer v = kx[next - 1];
                kx[next - 1] = kx[r - 1];
                kx[r - 1] = v;
            }
            swap_components(ngq, n, gq, next, r);
        }
        *nrz = next;
    }
}
