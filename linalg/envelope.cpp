// Symmetric positive-definite systems in envelope (variable-bandwidth)
// storage: the factorisation A = L D L^T (f01mcc) and the solves with its
// factors (f04mcc and its stages f04mcz, f04mcx, f04mcy, f04mcw, f04mcv).
//
// Storage. Row i of the lower triangle is kept from its first non-zero
// column f_i = i + 1 - row[i] up to the diagonal, rows one after another
// with no gap, so row i starts at p_i = row[0] + ... + row[i-1]. L has no
// non-zero outside the envelope of A, so it takes A's place exactly and no
// workspace is needed.
//
// Method of f01mcc (row-oriented): for row i, each off-diagonal element is
// reduced by the inner product of row j of L and the undivided row i over
// the columns both rows hold, max(f_i, f_j) .. j-1; then the row is divided
// by the pivots and the diagonal reduced. To reach row j in constant time
// the routine keeps the running end positions p_(i+1) in row[] while it
// works and turns them back into lengths before it returns.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f04.h"

namespace {

using std::ptrdiff_t;

inline ptrdiff_t at(Integer i, ptrdiff_t rs, ptrdiff_t cs, Integer j) noexcept {
    return i * rs + j * cs;
}

// Checks n and row[] as both documented routines do; false after a report.
// f01mcc names the row by its index in both checks, f04mcc only in the first.
bool check_rows(const char *name, Integer n, Integer lal, const Integer row[], bool index_both,
                ZorError *fail) {
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    std::int64_t total = 0;
    for (Integer i = 0; i < n; ++i) {
        if (row[i] >= 1 && row[i] <= i + 1) {
            total += row[i];
            continue;
        }
        char rname[32];
        zor::format_text(rname, sizeof rname, "row[%ld]", i);
        if (row[i] < 1) {
            zor::report(fail, name, ZE_INT_ARG_LT, rname, "1", rname, row[i]);
        } else {
            zor::report(fail, name, ZE_2_INT_ARG_GT, index_both ? rname : "row[i]", row[i], "i",
                        i, "row[i]", "i+1");
        }
        return false;
    }
    if (lal < total) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "lal", lal, "row[0]+..+row[n-1]", total, "lal",
                    "row[0]+..+row[n-1]");
        return false;
    }
    return true;
}

// Turns the running end positions back into row lengths.
void restore_rows(Integer n, Integer row[]) noexcept {
    for (Integer i = n - 1; i > 0; --i) row[i] -= row[i - 1];
}

}  // namespace

extern "C" ZOR_API void f01mcc(Integer n, const double a[], Integer lal, Integer row[],
                               double al[], double d[], ZorError *fail) {
    static const char *const name = "f01mcc";
    if (!check_rows(name, n, lal, row, true, fail)) return;
    zor::clear_code(fail);

    // row[i] := p_(i+1), the end of row i; the sum fits since it is at most
    // lal.
    for (Integer i = 1; i < n; ++i) row[i] += row[i - 1];
    auto start = [row](Integer i) -> ptrdiff_t { return i == 0 ? 0 : row[i - 1]; };
    auto first = [row, &start](Integer i) -> Integer {
        return static_cast<Integer>(i + 1 - (row[i] - start(i)));
    };

    bool negative = false;
    for (Integer i = 0; i < n; ++i) {
        const ptrdiff_t pi = start(i);
        const Integer fi = first(i);
        // W(i, j) = L(i, j) d(j), not yet divided.
        for (Integer j = fi; j < i; ++j) {
            const ptrdiff_t pj = start(j);
            const Integer fj = first(j);
            double s = a[pi + (j - fi)];
            for (Integer l = std::max(fi, fj); l < j; ++l)
                s = s - al[pj + (l - fj)] * al[pi + (l - fi)];
            al[pi + (j - fi)] = s;
        }
        // A(i, i) is read before the 1.0 goes into its place (al may be a).
        const ptrdiff_t diag = pi + (i - fi);
        double s = a[diag];
        al[diag] = 1.0;
        for (Integer l = fi; l < i; ++l) {
            const double w = al[pi + (l - fi)];
            const double lil = w / d[l];
            al[pi + (l - fi)] = lil;
            s = s - lil * w;
        }
        if (s > 0.0) {
            d[i] = s;
        } else if (s == 0.0) {
            restore_rows(n, row);
            zor::report(fail, name, ZE_NOT_POS_DEF);
            return;
        } else {
            // A negative pivot, or one that is not a number: the
            // factorisation goes on and is reported as unreliable.
            d[i] = s;
            negative = true;
        }
    }
    restore_rows(n, row);
    if (negative) {
        zor::report(fail, name, ZE_NOT_POS_DEF_FACT);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f04mcv(Integer n, Integer nrhs, const double b[], Integer brs, Integer bcs,
                               Integer bext, double alpha, double x[], Integer xrs, Integer xcs,
                               Integer xext) {
    (void)bext;
    (void)xext;
    for (Integer j = 0; j < nrhs; ++j) {
        if (alpha == 1.0) {
            for (Integer i = 0; i < n; ++i) x[at(i, xrs, xcs, j)] = b[at(i, brs, bcs, j)];
        } else {
            for (Integer i = 0; i < n; ++i) x[at(i, xrs, xcs, j)] = alpha * b[at(i, brs, bcs, j)];
        }
    }
}

extern "C" ZOR_API void f04mcx(Integer n, const double al[], Integer lal, const Integer row[],
                               Integer nrhs, const double b[], Integer brs, Integer bcs,
                               Integer bext, double x[], Integer xrs, Integer xcs, Integer xext) {
    (void)lal;
    (void)bext;
    (void)xext;
    for (Integer j = 0; j < nrhs; ++j) {
        ptrdiff_t pos = 0;
        for (Integer i = 0; i < n; ++i) {
            const Integer fi = i + 1 - row[i];
            double s = 0.0;
            for (Integer k = fi; k < i; ++k) s = s + al[pos++] * x[at(k, xrs, xcs, j)];
            ++pos;  // the unit diagonal
            x[at(i, xrs, xcs, j)] = b[at(i, brs, bcs, j)] - s;
        }
    }
}

extern "C" ZOR_API void f04mcy(Integer n, const double d[], Integer nrhs, const double b[],
                               Integer brs, Integer bcs, Integer bext, double x[], Integer xrs,
                               Integer xcs, Integer xext) {
    (void)bext;
    (void)xext;
    for (Integer j = 0; j < nrhs; ++j)
        for (Integer i = 0; i < n; ++i) x[at(i, xrs, xcs, j)] = b[at(i, brs, bcs, j)] / d[i];
}

extern "C" ZOR_API void f04mcw(Integer n, const double al[], Integer lal, const Integer row[],
                               Integer nrhs, const double b[], Integer brs, Integer bcs,
                               Integer bext, double x[], Integer xrs, Integer xcs, Integer xext) {
    (void)lal;
    f04mcv(n, nrhs, b, brs, bcs, bext, 1.0, x, xrs, xcs, xext);
    ptrdiff_t total = 0;
    for (Integer i = 0; i < n; ++i) total += row[i];
    for (Integer j = 0; j < nrhs; ++j) {
        ptrdiff_t pos = total - 1;
        for (Integer i = n - 1; i >= 0; --i) {
            const Integer fi = i + 1 - row[i];
            --pos;  // the unit diagonal
            const double t = x[at(i, xrs, xcs, j)];
            for (Integer k = i - 1; k >= fi; --k) {
                x[at(k, xrs, xcs, j)] = x[at(k, xrs, xcs, j)] - al[pos] * t;
                --pos;
            }
        }
    }
}

extern "C" ZOR_API void f04mcz(Integer n, const double al[], Integer lal, const double d[],
                               const Integer row[], Integer nrhs, const double b[], Integer brs,
                               Integer bcs, Integer bext, Zor_EnvelopeSolve selct, double x[],
                               Integer xrs, Integer xcs, Integer xext) {
    switch (selct) {
    case Zor_LDLTSolve:
        f04mcx(n, al, lal, row, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        f04mcy(n, d, nrhs, x, xrs, xcs, xext, x, xrs, xcs, xext);
        f04mcw(n, al, lal, row, nrhs, x, xrs, xcs, xext, x, xrs, xcs, xext);
        break;
    case Zor_LDSolve:
        f04mcx(n, al, lal, row, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        f04mcy(n, d, nrhs, x, xrs, xcs, xext, x, xrs, xcs, xext);
        break;
    case Zor_DLTSolve:
        f04mcy(n, d, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        f04mcw(n, al, lal, row, nrhs, x, xrs, xcs, xext, x, xrs, xcs, xext);
        break;
    case Zor_LLTSolve:
        f04mcx(n, al, lal, row, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        f04mcw(n, al, lal, row, nrhs, x, xrs, xcs, xext, x, xrs, xcs, xext);
        break;
    case Zor_LSolve:
        f04mcx(n, al, lal, row, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        break;
    case Zor_LTSolve:
        f04mcw(n, al, lal, row, nrhs, b, brs, bcs, bext, x, xrs, xcs, xext);
        break;
    default:
        break;
    }
}

extern "C" ZOR_API void f04mcc(Zor_EnvelopeSolve selct, Integer n, Integer nrhs, const double al[],
                               Integer lal, const double d[], const Integer row[], const double b[],
                               Integer tdb, double x[], Integer tdx, ZorError *fail) {
    static const char *const name = "f04mcc";
    if (!check_rows(name, n, lal, row, false, fail)) return;
    if (nrhs < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "nrhs", "1", "nrhs", nrhs);
        return;
    }
    if (tdb < nrhs) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "nrhs", nrhs, "tdb", "nrhs");
        return;
    }
    if (tdx < nrhs) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdx", tdx, "nrhs", nrhs, "tdx", "nrhs");
        return;
    }
    if (selct < Zor_LDLTSolve || selct > Zor_LTSolve) {
        zor::report(fail, name, ZE_BAD_PARAM, "selct");
        return;
    }
    if (selct <= Zor_DLTSolve) {
        for (Integer i = 0; i < n; ++i)
            if (d[i] == 0.0) {
                zor::report(fail, name, ZE_ZERO_DIAG, "D", "d", i);
                return;
            }
    }
    ptrdiff_t end = 0;
    for (Integer i = 0; i < n; ++i) {
        end += row[i];
        if (al[end - 1] != 1.0) {
            zor::report(fail, name, ZE_NOT_UNIT_DIAG, "L", "al", static_cast<long long>(end - 1));
            return;
        }
    }
    // The extents are carried along and never used; they are limited to the
    // Integer range rather than allowed to wrap.
    auto extent = [n](Integer td) {
        const std::int64_t e = static_cast<std::int64_t>(n) * td;
        return static_cast<Integer>(std::min<std::int64_t>(e, INT32_MAX));
    };
    f04mcz(n, al, lal, d, row, nrhs, b, tdb, 1, extent(tdb), selct, x, tdx, 1, extent(tdx));
    zor::report_success(fail, name);
}
