// The reduced Hessian of the quadratic-programming phase: forming and
// factorising Z'HZ for the first working set, bringing a new last column
// into its factor Rz, the search direction from Rz, and the default
// Hessian-vector product of the quadratic solver.
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x04.h"

namespace {

using zor::Matrix;

using zor::optim::iter_traced;

using zor::optim::truth;

// z := column j of Z in variable order; returns the jthcol argument of the
// product (the variable when Q is the identity, else 0).
Integer null_space_column(bool unitq, Integer n, Integer nfree, Integer ldq, const Integer kx[],
                          const double q[], Integer j, double z[]) noexcept {
    for (Integer i = 0; i < n; ++i) z[i] = 0.0;
    if (unitq) {
        z[kx[j - 1] - 1] = 1.0;
        return kx[j - 1];
    }
    const auto Q = Matrix<const double>::from_one(q, ldq);
    for (Integer i = 1; i <= nfree; ++i) z[kx[i - 1] - 1] = Q(i, j);
    return 0;
}

}  // namespace

bool zor::optim::hessian_product(Zor_QPHessFun qphess, Integer n, Integer jthcol, const double h[],
                                 Integer tdh, const double x[], double hx[],
                                 Zor_Comm *comm) noexcept {
    comm->flag = 0;
    ++comm->nf;
    qphess(n, jthcol, h, tdh, x, hx, comm);
    comm->first = FALSE;
    return comm->flag >= 0;
}

extern "C" ZOR_API void e04nfx(Zor_Boolean unitq, Zor_QPHessFun qphess, Integer max_df, Integer n,
                               Integer ngq, Integer *nrz, Integer nz, Integer nfree, Integer ldq,
                               Integer tdh, Integer ldr, Integer kx[], double *hsize,
                               double rank_tol, double gq[], const double h[], double rt[],
                               double q[], double work[], double hz[], Zor_Comm *comm,
                               const debug_ctl *dbg) {
    *nrz = 0;
    if (nz < 1) return;
    const bool unit = unitq != FALSE;
    const Integer m = nz < max_df ? nz : max_df;
    if (m < 1) return;
    auto R = Matrix<double>::from_one(rt, ldr);
    for (Integer j = 1; j <= m; ++j) {
        const Integer jthcol = null_space_column(unit, n, nfree, ldq, kx, q, j, work);
        if (!zor::optim::hessian_product(qphess, n, jthcol, h, tdh, work, hz, comm)) return;
        e04nbw(4, n, m, nfree, ldq, unitq, kx, hz, q, work);
        for (Integer i = 1; i <= j; ++i) R(i, j) = hz[i - 1];
        *hsize = std::fmax(*hsize, std::fabs(hz[j - 1]));
    }
    const double dmin = *hsize * rank_tol;
    double dmax = 0.0;
    const auto Q = Matrix<double>::from_one(q, ldq);
    for (Integer k = 1; k <= m; ++k) {
        const Integer p = k - 1 + f06jlc(m - k + 1, &R(k, k), ldr + 1);
        dmax = R(p, p);
        if (dmax <= dmin) break;
        if (p != k) {
            if (unit) {
                const Integer t = kx[k - 1];
                kx[k - 1] = kx[p - 1];
                kx[p - 1] = t;
            } else {
                for (Integer i = 1; i <= nfree; ++i) {
                    const double t = Q(i, k);
                    Q(i, k) = Q(i, p);
                    Q(i, p) = t;
                }
            }
            for (Integer g = 0; g < ngq; ++g) {
                double *v = gq + static_cast<std::ptrdiff_t>(g) * n;
                const double t = v[k - 1];
                v[k - 1] = v[p - 1];
                v[p - 1] = t;
            }
            // The symmetric swap of rows and columns k < p in the upper
            // triangle.
            auto swap = [](double &a, double &b) {
                const double t = a;
                a = b;
                b = t;
            };
            swap(R(k, k), R(p, p));
            for (Integer i = 1; i < k; ++i) swap(R(i, k), R(i, p));
            for (Integer i = k + 1; i < p; ++i) swap(R(k, i), R(i, p));
            for (Integer i = p + 1; i <= m; ++i) swap(R(k, i), R(p, i));
        }
        const double piv = std::sqrt(dmax);
        R(k, k) = piv;
        ++*nrz;
        if (k < m) {
            for (Integer i = k + 1; i <= m; ++i) R(k, i) /= piv;
            f06ppc(Zor_Upper, m - k, -1.0, &R(k, k + 1), 1, &R(k + 1, k + 1), ldr);
        }
    }
    if (*nrz < nz && iter_traced(dbg, 1)) {
        zor::optim::trace("\ne04nfx:\n  Indefinite reduced Hessian.\n");
        zor::optim::trace("   nrz = %1ld  nz = %1ld\n", *nrz, nz);
        zor::optim::trace("   dmax = %9.2e dmin = %9.2e\n", dmax, dmin);
    }
}

extern "C" ZOR_API void e04nfy(Zor_Boolean *singlr, Zor_Boolean *posdef, Zor_Boolean *renewr,
                               Zor_Boolean unitq, Integer n, Integer nrz, Integer nfree,
                               Integer ldq, Integer tdh, Integer ldr, const Integer kx[],
                               double *hsize, double *rzz, double rank_tol, Zor_QPHessFun qphess,
                               const double h[], double rt[], const double q[], double hz[],
                               double work[], Zor_Comm *comm, const debug_ctl *dbg) {
    if (nrz < 1) {
        *posdef = TRUE;
        *renewr = FALSE;
        *singlr = FALSE;
        *rzz = 1.0;
        return;
    }
    auto R = Matrix<double>::from_one(rt, ldr);
    // The diagonal element of Z'HZ that a new last column's curvature is
    // formed from (0 when the column is not new): drz = w(nrz) - |r|^2
    // carries rounding errors of the size of rank_tol |w(nrz)|, which the
    // leading diagonal of Rz does not measure.
    double wsize = 0.0;
    // A new column's drz is the curvature along p = z - Z1 y, z the new
    // column of Z, Z1 the columns before it, y = R11^-1 r (R11 the leading
    // triangle): a difference of terms of the size of |p|^2 = 1 + |y|^2
    // times the curvature of a unit direction, which is what the leading
    // diagonal of Rz measures. psize is |p|^2 (1 when the column is not
    // new). A new column nearly in the span of the others (|y| large) whose
    // zero curvature rounds to a small positive value is flat, not
    // positive: taken as positive, the unit step to a minimum that is not
    // there went 1e13 out along a direction of descent.
    double psize = 1.0;
    if (*renewr != FALSE) {
        const Integer jthcol = null_space_column(unitq != FALSE, n, nfree, ldq, kx, q, nrz, work);
        if (!zor::optim::hessian_product(qphess, n, jthcol, h, tdh, work, hz, comm)) return;
        e04nbw(4, n, nrz, nfree, ldq, unitq, kx, hz, q, work);
        for (Integer i = 1; i <= nrz; ++i) R(i, nrz) = hz[i - 1];
        double drz = hz[nrz - 1];
        if (nrz > 1) {
            f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, nrz - 1, rt, ldr, &R(1, nrz), ldr);
            for (Integer i = 1; i < nrz; ++i) drz -= R(i, nrz) * R(i, nrz);
            for (Integer i = 1; i < nrz; ++i) work[i - 1] = R(i, nrz);
            f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, nrz - 1, rt, ldr, work, 1);
            const double ynorm = f06ejc(nrz - 1, work, 1);
            psize += ynorm * ynorm;
        }
        R(nrz, nrz) = 1.0;
        *rzz = drz;
        *hsize = std::fmax(*hsize, std::fabs(hz[nrz - 1]));
        wsize = std::fabs(hz[nrz - 1]);
    }
    const double drz = *rzz * R(nrz, nrz) * R(nrz, nrz);
    double rdsmin = *hsize * rank_tol;
    if (nrz > 1) {
        double dzmax = 0.0;
        for (Integer i = 1; i < nrz; ++i) dzmax = std::fmax(dzmax, std::fabs(R(i, i)));
        rdsmin = dzmax * dzmax * rank_tol;
    }
    // (rank_tol = 0 keeps a zero tolerance whatever |y|.)
    const double drzmin = rdsmin > 0.0 ? rdsmin * psize : rdsmin;
    if (drz > drzmin) {
        *posdef = TRUE;
        R(nrz, nrz) = std::sqrt(drz);
        *rzz = 1.0;
        *singlr = FALSE;
        *renewr = FALSE;
    } else {
        *posdef = FALSE;
        R(nrz, nrz) = 1.0;
        *rzz = drz;
        // Zero curvature to within the rounding of drz counts as singular,
        // not as negative.
        *singlr = drz >= -std::fmax(drzmin, wsize * rank_tol) ? TRUE : FALSE;
        *renewr = drz < -10.0 * *hsize ? TRUE : FALSE;
    }
    if (iter_traced(dbg, 1)) {
        zor::optim::trace("\ne04nfy:\n");
        zor::optim::trace("   nrz = %1ld  rdsmin = %14.4e drznew = %14.4e\n", nrz, rdsmin, drz);
        zor::optim::trace("   *hsize = %14.4e rzz = %14.4e\n", *hsize, R(nrz, nrz));
        zor::optim::trace("   *posdef = ");
        zor::optim::trace(truth(*posdef != FALSE));
        zor::optim::trace("  *singlr = ");
        zor::optim::trace(truth(*singlr != FALSE));
        zor::optim::trace("  *renewr = ");
        zor::optim::trace(*renewr != FALSE ? "TRUE\n" : "FALSE\n");
    }
}

extern "C" ZOR_API void e04nfv(Zor_Boolean delreg, Zor_Boolean posdef, Zor_Boolean convpt,
                               Zor_Boolean unitgz, Zor_Boolean unitq, Integer n, Integer nclin,
                               Integer nfree, Integer lda, Integer ldq, Integer ldr, Integer nrz,
                               Integer issave, Integer jdsave, const Integer kx[], double *pnorm,
                               double *gtp, const double a[], double ad[], double d[],
                               const double gq[], const double rt[], const double q[],
                               double work[], const debug_ctl *dbg) {
    for (Integer i = 0; i < n; ++i) d[i] = 0.0;
    *pnorm = 0.0;
    *gtp = 0.0;
    if (nrz >= 1) {
        const auto R = Matrix<const double>::from_one(rt, ldr);
        if (posdef == FALSE) {
            d[nrz - 1] = gq[nrz - 1] <= 0.0 ? 1.0 : -1.0;
        } else if (unitgz == FALSE) {
            for (Integer i = 0; i < nrz; ++i) d[i] = -gq[i];
            f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, nrz, rt, ldr, d, 1);
        } else {
            d[nrz - 1] = -gq[nrz - 1] / R(nrz, nrz);
        }
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, nrz, rt, ldr, d, 1);
        *pnorm = f06ejc(nrz, d, 1);
        for (Integer i = 0; i < nrz; ++i) *gtp += d[i] * gq[i];
        e04nbw(1, n, nrz, nfree, ldq, unitq, kx, d, q, work);
    }
    if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, d, 1, 0.0, ad, 1);
    double atd = 0.0;
    if (delreg != FALSE && (*gtp > 0.0 || convpt != FALSE)) {
        atd = jdsave > n ? ad[jdsave - n - 1] : d[jdsave - 1];
        if ((issave == 1 && atd < 0.0) || (issave != 1 && atd > 0.0)) {
            for (Integer i = 0; i < n; ++i) d[i] = -d[i];
            for (Integer i = 0; i < nclin; ++i) ad[i] = -ad[i];
            *gtp = -*gtp;
        }
    }
    if (iter_traced(dbg, 2)) {
        e04mfn("e04nfv", "     d", d, n);
        e04mfn("e04nfv", "    Ad", ad, nclin);
    }
    if (delreg != FALSE && iter_traced(dbg, 1)) {
        zor::optim::trace("\ne04nfv:\n   delreg = ");
        zor::optim::trace("TRUE");
        zor::optim::trace("  jdsave = %7ld  issave = %7ld   atd = %15.5e\n", jdsave, issave, atd);
    }
}

extern "C" ZOR_API void e04nfu(Integer n, Integer jthcol, const double h[], Integer tdh,
                               const double x[], double hx[], Zor_Comm *comm) {
    if (n < 1) return;
    Zor_QPProblem prob = Zor_QP1;
    Integer hr = n;
    if (comm != nullptr && comm->qp_info != nullptr) {
        const auto *info = static_cast<const Zor_QPInfo *>(comm->qp_info);
        prob = info->prob;
        hr = info->hrows < n ? info->hrows : n;
    }
    for (Integer i = 0; i < n; ++i) hx[i] = 0.0;
    if (hr < 1 || h == nullptr) return;
    const auto H = Matrix<const double>::from_one(h, tdh);
    if (prob == Zor_QP1 || prob == Zor_QP2) {
        if (jthcol == 0) {
            f06pcc(Zor_Upper, hr, 1.0, h, tdh, x, 1, 0.0, hx, 1);
        } else if (jthcol >= 1 && jthcol <= hr) {
            for (Integer i = 1; i <= hr; ++i) hx[i - 1] = i <= jthcol ? H(i, jthcol) : H(jthcol, i);
        }
        return;
    }
    if (prob != Zor_QP3 && prob != Zor_QP4) return;
    // y = R x (or the column jthcol of R cut to its first rows) goes into
    // hx(1..hr); then hx = R'y, the rectangle to the right first since it
    // still reads y.
    if (jthcol == 0) {
        for (Integer i = 0; i < hr; ++i) hx[i] = x[i];
        f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, hr, h, tdh, hx, 1);
        if (n > hr) f06pac(Zor_NoTrans, hr, n - hr, 1.0, h + hr, tdh, x + hr, 1, 1.0, hx, 1);
    } else if (jthcol >= 1 && jthcol <= n) {
        const Integer rows = jthcol < hr ? jthcol : hr;
        for (Integer i = 1; i <= rows; ++i) hx[i - 1] = H(i, jthcol);
    } else {
        return;
    }
    if (n > hr) f06pac(Zor_Trans, hr, n - hr, 1.0, h + hr, tdh, hx, 1, 0.0, hx + hr, 1);
    f06pfc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, hr, h, tdh, hx, 1);
}
