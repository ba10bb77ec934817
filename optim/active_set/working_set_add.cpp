// Additions to the working set: one bound or general constraint with the
// dependence test and the updates of Q, T, gq and Rz, and the bulk addition
// of the crash's general constraints with the temporary bounds that empty
// the null space.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "frame/matrix.h"
#include "frame/report.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace zor::optim {

namespace {

using std::ptrdiff_t;

// Q := the identity of order nfree.
void set_identity(Integer nfree, double q[], Integer ldq) noexcept {
    f06qhc(Zor_GeneralMatrix, nfree, nfree, 0.0, 1.0, q, ldq);
}

// wrk := Q' a_i restricted to the free variables (positions 1..nfree), the
// row gathered by variable first; c is the product's scratch.
void transformed_row(Integer i, Integer n, Integer nz, Integer nfree, Integer ldq,
                     Zor_Boolean unitq, const Integer kx[], const double a[], Integer lda,
                     const double q[], double wrk[], double c[]) noexcept {
    const double *row = a + static_cast<ptrdiff_t>(i - 1) * lda;
    for (Integer j = 0; j < n; ++j) wrk[j] = row[j];
    e04nbw(8, n, nz, nfree, ldq, unitq, kx, wrk, q, c);
}

}  // namespace

Dependence dependence_test(Integer nz, const double w[], bool empty, const tqsize &tq,
                           double condmx) noexcept {
    Dependence d;
    d.dtnew = f06ejc(nz, w, 1);
    Zor_Boolean overflow = FALSE;
    double cond;
    if (empty) {
        d.dtmax = d.dtnew;
        d.dtmin = d.dtnew;
        cond = f06blc(tq.asize, d.dtnew, &overflow);
    } else {
        d.dtmax = tq.dtmax > d.dtnew ? tq.dtmax : d.dtnew;
        d.dtmin = tq.dtmin < d.dtnew ? tq.dtmin : d.dtnew;
        cond = f06blc(d.dtmax, d.dtmin, &overflow);
    }
    d.cond = cond;
    d.dependent = overflow != FALSE || cond >= condmx;
    return d;
}

WarningName::WarningName(const ZorError *fail, const char *fallback) noexcept {
    const char *from = fail != nullptr ? fail->message : fallback;
    const std::size_t len = strnlen(from, sizeof text - 1);
    std::memcpy(text, from, len);
    text[len] = '\0';
}

void add_to_working_set(Zor_Boolean *unitq, Zor_Boolean rset, Integer *inform, Integer ifix,
                        Integer iadd, Integer jadd, Integer *tfirst, Integer nactiv, Integer nz,
                        Integer nfree, Integer nrz, Integer ngq, Integer n, Integer lda,
                        Integer ldq, Integer ldr, Integer ldt, Integer kx[], double condmx,
                        double *rzz, const double a[], double r[], double t[], double gq[],
                        double q[], double wrk[], double c[], double s[], tqsize *tq,
                        const debug_ctl *dbg, const char *routine, ZorError *fail) noexcept {
    const double condbd = 1.0 / std::pow(x02ajc(), 0.9);
    const bool general = jadd > n;
    const bool traced = set_traced(dbg, 1);
    if (traced) {
        trace(general ? "\ne04nfr:\n  General constraint added\n" : "\ne04nfr:\n  Simple bound added\n");
        trace("  nactiv = %1ld  nrz = %1ld  nz = %1ld  nfree = %1ld", nactiv, nrz, nz, nfree);
        if (general)
            trace("  iadd = %1ld  jadd = %1ld  unitq = ", iadd, jadd);
        else
            trace("  ifix = %1ld  jadd = %1ld  unitq = ", ifix, jadd);
        trace(*unitq != FALSE ? "TRUE\n" : "FALSE\n");
    }
    if (!general && nz < 1) {
        // No column of Z is left to give up: the bound cannot join.
        *inform = 1;
        return;
    }
    const auto T = Matrix<double>::from_one(t, ldt);
    const auto Q = Matrix<double>::from_one(q, ldq);
    *inform = 0;

    double dtmax = tq->dtmax, dtmin = tq->dtmin, cond = 0.0;
    bool overflow = false;
    Dependence dep;
    bool tested = false;  // a general constraint is in the working set afterwards

    if (general) {
        transformed_row(iadd, n, nz, nfree, ldq, *unitq, kx, a, lda, q, wrk, c);
        dep = dependence_test(nz, wrk, nactiv == 0, *tq, condmx);
        tested = true;
        if (dep.dependent) {
            *inform = 1;
            if (traced) {
                trace("e04nfr:\n  Dependent constraint rejected.\n");
                if (nactiv == 0)
                    trace("  asize = %8.2e  dtnew = %8.2e\n", tq->asize, dep.dtnew);
                else
                    trace("  asize = %8.2e  dtmax = %8.2e  dtmin = %8.2e  dtnew = %8.2e\n",
                          tq->asize, tq->dtmax, tq->dtmin, dep.dtnew);
            }
            return;
        }
        dtmax = dep.dtmax;
        dtmin = dep.dtmin;
        if (*unitq != FALSE) {
            set_identity(nfree, q, ldq);
            *unitq = FALSE;
            *tfirst = 0;
        }
    } else if (*unitq == FALSE) {
        // The row of the variable to fix, and the last free variable in its place.
        for (Integer k = 1; k <= nfree; ++k) wrk[k - 1] = Q(ifix, k);
        if (ifix != nfree)
            for (Integer k = 1; k <= nfree; ++k) Q(ifix, k) = Q(nfree, k);
        kx[ifix - 1] = kx[nfree - 1];
        kx[nfree - 1] = jadd;
    } else {
        // The permutation that moves position ifix to the end of the free set.
        for (Integer i = 1; i < nfree; ++i) wrk[i - 1] = static_cast<double>(i < ifix ? i : i + 1);
        for (Integer i = ifix; i < nfree; ++i) kx[i - 1] = kx[i];
        kx[nfree - 1] = jadd;
    }

    const Integer m = general ? nz : nfree;
    bool rotated = false;  // Rz was restored by rotations from the left
    if (*unitq == FALSE) {
        // Rotations in the planes (k, k+1), k = 1..m-1, reduce wrk(1..m) to
        // a multiple of its last element; Q, gq and Rz follow.
        if (m > 1) {
            f06fqc(Zor_VariablePivot, Zor_Forward, m - 1, &wrk[m - 1], wrk, 1, c, s);
            f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, ngq, n, 1, m, c, s, gq, n);
            f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, nfree, nfree, 1, m, c, s, q, ldq);
            if (rset != FALSE && nrz > 1) {
                f06qvc(Zor_RightSide, nrz, 1, nrz, c, s, r, ldr);
                f06qrc(Zor_LeftSide, nrz, 1, nrz, c, s, r, ldr);
                rotated = true;
            }
        }
    } else if (!general) {
        f06qkc(Zor_RightSide, Zor_NoTrans, nfree - 1, wrk, ngq, gq, n);
        if (rset != FALSE && ifix < nrz) {
            f06qnc(Zor_RightSide, nrz, ifix, nrz, s, r, ldr);
            f06qrc(Zor_LeftSide, nrz, ifix, nrz, c, s, r, ldr);
            rotated = true;
        } else if (rset != FALSE && ifix == nrz) {
            // The last column of Rz leaves whole, and with it the curvature
            // rzz held for it: what stays is an ordinary Cholesky factor.
            *rzz = 1.0;
        }
    }
    if (rotated && *rzz != 1.0) {
        const double cl = c[nrz - 2], sl = s[nrz - 2];
        *rzz = cl * cl + sl * sl * *rzz;
    }

    if (*unitq == FALSE) {
        if (general) {
            // The new first row of T.
            --*tfirst;
            if (*tfirst < 1) {
                *tfirst = 1;
                for (Integer j = nactiv; j >= 1; --j)
                    for (Integer i = j; i >= 1; --i) T(i + 1, nz + j) = T(i, nz + j);
            }
            for (Integer k = nz; k <= nz + nactiv; ++k) T(*tfirst, k) = wrk[k - 1];
        } else {
            if (wrk[nfree - 1] < 0.0)
                for (Integer l = 0; l < ngq; ++l) {
                    double &g = gq[static_cast<ptrdiff_t>(l) * n + nfree - 1];
                    g = -g;
                }
            if (nactiv > 0) {
                // T moves one column to the left under the rotations of the
                // planes nz..nfree-1; the sub-diagonal the later ones leave
                // is its new diagonal.
                const Integer tf = *tfirst;
                T(tf, nz) = s[nz - 1] * T(tf, nz + 1);
                T(tf, nz + 1) = c[nz - 1] * T(tf, nz + 1);
                if (nactiv > 1) {
                    f06qvc(Zor_RightSide, nactiv, 1, nactiv, c + nz, s + nz, T.ptr(tf, nz + 1), ldt);
                    for (Integer k = 1; k < nactiv; ++k) T(tf + k, nz + k) = s[nz + k - 1];
                }
                f06flc(nactiv, T.ptr(tf, nz), ldt + 1, &dtmax, &dtmin);
                // One row left: the ratio of its diagonal to itself says
                // nothing, so it is measured against the largest row of A,
                // as the first general constraint is.
                Zor_Boolean fl = FALSE;
                cond = nactiv == 1 ? f06blc(tq->asize, dtmin, &fl) : f06blc(dtmax, dtmin, &fl);
                overflow = fl != FALSE;
                tested = true;
            }
        }
    }
    if (general) cond = dep.cond;

    if (!tested) return;
    if (!general && (overflow || cond >= condmx)) {
        *inform = 1;
        if (traced) {
            trace("e04nfr:\n  Dependent constraint rejected.\n");
            trace("  asize = %8.2e  dtmax = %8.2e  dtmin = %8.2e\n", tq->asize, dtmax, dtmin);
        }
        return;
    }
    tq->dtmax = dtmax;
    tq->dtmin = dtmin;
    if (cond >= condbd) {
        if (fail != nullptr) fail->errnum = jadd;
        report(fail, routine, ZW_OVERFLOW_WARN, jadd);
    }
}


void add_list_to_working_set(Zor_Boolean *unitq, Zor_Boolean vertex, Integer k1, Integer k2,
                             Integer *tfirst, Integer *nactiv, Integer *nartif, Integer *nz,
                             Integer *nfree, Integer *nrejtd, Integer ngq, Integer n, Integer ldq,
                             Integer lda, Integer ldt, Integer state[], Integer kactiv[],
                             Integer kx[], const double a[], double t[], double gq[], double q[],
                             double wrk[], double c[], double s[], tqsize *tq,
                             const debug_ctl *dbg, const char *routine, ZorError *fail) noexcept {
    const double eps = x02ajc();
    const double condmx = 1.0 / std::sqrt(eps);
    // Temporary bounds are never refused.
    const double condmx_bounds = std::sqrt(1.0 / x02amc());
    const bool traced = set_traced(dbg, 1);
    const auto T = Matrix<double>::from_one(t, ldt);
    const auto Q = Matrix<double>::from_one(q, ldq);

    if (*nactiv == 0) {
        tq->dtmax = 0.0;
        tq->dtmin = 1.0;
        if (*unitq != FALSE) {
            set_identity(*nfree, q, ldq);
            *unitq = FALSE;
        }
    } else {
        f06flc(*nactiv, T.ptr(*tfirst, *nz + 1), ldt + 1, &tq->dtmax, &tq->dtmin);
    }

    for (Integer k = k1; k <= k2; ++k) {
        const Integer iadd = kactiv[k - 1];
        const Integer jadd = n + iadd;
        if (*nactiv == *nfree) {
            // No room: the constraint stays out of the working set.
            state[jadd - 1] = 0;
            kactiv[k - 1] = -iadd;
            continue;
        }
        if (traced) {
            trace("\ne04nfq:\n Constraint added\n");
            trace("   *nactiv = %1ld  *nz = %1ld  *nfree = %1ld\n", *nactiv, *nz, *nfree);
            trace("iadd = %1ld  jadd = %1ld\n", iadd, jadd);
        }
        transformed_row(iadd, n, *nz, *nfree, ldq, *unitq, kx, a, lda, q, wrk, c);
        const Dependence dep = dependence_test(*nz, wrk, *nactiv == 0, *tq, condmx);
        if (dep.dependent) {
            if (traced) {
                trace("\ne04nfq:\n  Dependent constraint rejected.\n");
                if (*nactiv == 0) {
                    trace("  asize = %9.2e  dtnew = %9.2e\n", tq->asize, dep.dtnew);
                } else {
                    trace("  asize = %9.2e  dtmax = %9.2e", tq->asize, tq->dtmax);
                    trace("  dtmin = %9.2e  dtnew = %9.2e\n", tq->dtmin, dep.dtnew);
                }
            }
            state[jadd - 1] = 0;
            kactiv[k - 1] = -iadd;
            continue;
        }
        const Integer nzk = *nz;
        if (nzk > 1) {
            // A reflection P = I - u u' with u = (z, zeta) maps wrk(1..nz)
            // onto its last element; Q and gq take it on their first nz
            // columns (components) as X := X - (X u) u'.
            double zeta = 0.0;
            f06frc(nzk - 1, &wrk[nzk - 1], wrk, 1, 0.0, &zeta);
            if (zeta != 0.0) {
                const double beta = wrk[nzk - 1];
                wrk[nzk - 1] = zeta;
                f06pac(Zor_NoTrans, *nfree, nzk, 1.0, q, ldq, wrk, 1, 0.0, c, 1);
                f06pmc(*nfree, nzk, -1.0, c, 1, wrk, 1, q, ldq);
                f06pac(Zor_NoTrans, ngq, nzk, 1.0, gq, n, wrk, 1, 0.0, s, 1);
                f06pmc(ngq, nzk, -1.0, s, 1, wrk, 1, gq, n);
                wrk[nzk - 1] = beta;
            }
        }
        --*tfirst;
        ++*nactiv;
        --*nz;
        for (Integer j = *nz + 1; j <= *nz + *nactiv; ++j) T(*tfirst, j) = wrk[j - 1];
        tq->dtmax = dep.dtmax;
        tq->dtmin = dep.dtmin;
    }

    // The accepted constraints to the front, in their order.
    if (*nactiv < k2 - k1 + 1) {
        Integer front = k1;
        for (Integer k = k1; k <= k2; ++k) {
            const Integer v = kactiv[k - 1];
            if (v <= 0) continue;
            for (Integer l = k; l > front; --l) kactiv[l - 1] = kactiv[l - 2];
            kactiv[front - 1] = v;
            ++front;
        }
    }

    if (vertex != FALSE) {
        Integer rzero = 0;
        double rzz = 1.0;
        while (*nz > 0) {
            Integer ifix = *nfree;
            if (*unitq == FALSE) {
                // The free variable whose row of Z is largest.
                double best = -1.0;
                for (Integer i = 1; i <= *nfree; ++i) {
                    const double norm = f06ejc(*nz, Q.row(i), 1);
                    if (norm > best) {
                        best = norm;
                        ifix = i;
                    }
                }
            }
            const Integer jadd = kx[ifix - 1];
            if (*unitq == FALSE) {
                Integer inform = 0;
                add_to_working_set(unitq, FALSE, &inform, ifix, 0, jadd, tfirst, *nactiv, *nz,
                                   *nfree, rzero, ngq, n, lda, ldq, ldt, ldt, kx, condmx_bounds,
                                   &rzz, a, t, t, gq, q, wrk, c, s, tq, dbg, routine, fail);
            }
            --*nfree;
            --*nz;
            ++*nartif;
            state[jadd - 1] = 4;
        }
    }

    if (*tfirst > 1) {
        const Integer tf = *tfirst;
        for (Integer i = 1; i <= *nactiv; ++i)
            for (Integer j = i; j <= *nactiv; ++j) T(i, *nz + j) = T(tf + i - 1, *nz + j);
    }
    *tfirst = 1;
    if (*nactiv == 0) {
        tq->dtmax = 1.0;
        tq->dtmin = 1.0;
    }
    *nrejtd = k2 - *nactiv;
}

}  // namespace zor::optim

extern "C" ZOR_API void e04nfr(Zor_Boolean *unitq, Zor_Boolean rset, Integer *inform, Integer ifix,
                               Integer iadd, Integer jadd, Integer *tfirst, Integer nactiv,
                               Integer nz, Integer nfree, Integer nrz, Integer ngq, Integer n,
                               Integer lda, Integer ldq, Integer ldr, Integer ldt, Integer kx[],
                               double condmx, double *rzz, const double a[], double r[],
                               double t[], double gq[], const double /*gqw*/[], double q[],
                               double wrk[], double c[], double s[], tqsize *tq,
                               const debug_ctl *dbg, ZorError *fail) {
    const zor::optim::WarningName name(fail, "e04nfr");
    zor::optim::add_to_working_set(unitq, rset, inform, ifix, iadd, jadd, tfirst, nactiv, nz, nfree,
                                   nrz, ngq, n, lda, ldq, ldr, ldt, kx, condmx, rzz, a, r, t, gq, q,
                                   wrk, c, s, tq, dbg, name.text, fail);
}

extern "C" ZOR_API void e04nfq(Zor_Boolean *unitq, Zor_Boolean vertex, Integer k1, Integer k2,
                               Integer *tfirst, Integer *nactiv, Integer *nartif, Integer *nz,
                               Integer *nfree, Integer *nrejtd, Integer ngq, Integer n, Integer ldq,
                               Integer lda, Integer ldt, Integer state[], Integer kactiv[],
                               Integer kx[], const double a[], double t[], double gq[],
                               const double /*gqw*/[], double q[], double wrk[], double c[],
                               double s[], tqsize *tq, const debug_ctl *dbg, ZorError *fail) {
    const zor::optim::WarningName name(fail, "e04nfq");
    zor::optim::add_list_to_working_set(unitq, vertex, k1, k2, tfirst, nactiv, nartif, nz, nfree,
                                        nrejtd, ngq, n, ldq, lda, ldt, state, kactiv, kx, a, t, gq,
                                        q, wrk, c, s, tq, dbg, name.text, fail);
}
