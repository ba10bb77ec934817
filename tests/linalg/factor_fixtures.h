// Shared pieces of the LU, Cholesky and refinement tests: the reference
// table made by tests/data/lu_cholesky_reference.py, and small dense-matrix
// helpers used as oracles (products, norms, distances in units of the last
// place).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/capture.h"
#include "support/outcome.h"
#include "support/worst.h"
#include "zorvane.h"

namespace factor_test {

inline const char kSuccess[] = "ZE_NOERROR:\n   No error";
inline const char kSingular[] = "ZE_SINGULAR:\n  The matrix a is singular, possibly due to rounding errors.";
inline const char kNotPosDef[] =
    "ZE_NOT_POS_DEF:\n  The matrix is not positive-definite, possibly due to rounding errors.";
inline const char kAllocFail[] = "ZE_ALLOC_FAIL:\n  Memory allocation failed.";
inline const char kIterFail[] =
    "ZE_ITER_FAIL_CONV:\n  The iterative refinement fails to converge,\n"
    "  i.e. the matrix A is too ill-conditioned.";

using zor::test::Outcome;
using zor::test::run;

// Expects exactly one report, of code with text, under routine.
inline void expect_report(const Outcome &o, Integer code, const std::string &text,
                          const std::string &routine) {
    ASSERT_EQ(o.calls, 1) << routine << ": " << o.text;
    EXPECT_EQ(o.code, code) << o.text;
    EXPECT_EQ(o.text, text);
    EXPECT_EQ(o.routine, routine);
}

// The argument-check texts the factorisations and solves share.
inline std::string int_lt(const char *name, long v) {
    return std::string("ZE_INT_ARG_LT:\n  On entry, ") + name + " must not be less than 1: " +
           name + " = " + std::to_string(v) + ".";
}
inline std::string two_int_lt(const char *a, long va, const char *b, long vb) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "ZE_2_INT_ARG_LT:\n  On entry %s = %2ld while %s = %2ld.\n"
                  "  These parameters must satisfy %s >= %s",
                  a, va, b, vb, a, b);
    return buf;
}

// ---- Dense helpers (row-major, trailing dimension = row length) ----

using Real = std::vector<double>;
using Cplx = std::vector<Complex>;

inline Complex cmul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline Complex cadd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex conj(Complex a) { return {a.re, -a.im}; }
inline double cabs(Complex a) { return std::hypot(a.re, a.im); }

// Distance between two doubles in units in the last place, counted across
// zero; the largest distance for a NaN or an infinity against any other value
// (the bits of an infinity lie one step above DBL_MAX), and the distance
// formed without overflow where the signs differ.
inline int64_t ulps(double a, double b) {
    if (a == b) return 0;
    if (!std::isfinite(a) || !std::isfinite(b)) return INT64_MAX;
    int64_t ia, ib;
    std::memcpy(&ia, &a, 8);
    std::memcpy(&ib, &b, 8);
    if (ia < 0) ia = INT64_MIN - ia;
    if (ib < 0) ib = INT64_MIN - ib;
    const uint64_t d = ia > ib ? static_cast<uint64_t>(ia) - static_cast<uint64_t>(ib)
                               : static_cast<uint64_t>(ib) - static_cast<uint64_t>(ia);
    return d > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(d);
}

// Applies the interchanges of a pivot vector to the rows of an n x m matrix
// (row-major, stride m), in the order a factorisation makes them.
template <class T>
void permute_rows(std::vector<T> &a, Integer n, Integer m, const std::vector<Integer> &pivot) {
    for (Integer k = 0; k < n; ++k) {
        const Integer p = pivot[k] - 1;
        for (Integer j = 0; j < m; ++j) std::swap(a[k * m + j], a[p * m + j]);
    }
}

// max |P A - L U| / max |A| for a Crout factorisation of the n x n A held
// in lu (stride n): L with its diagonal below, unit upper U above.
inline double lu_residual(const Real &a, const Real &lu, const std::vector<Integer> &pivot, Integer n) {
    Real pa = a;
    permute_rows(pa, n, n, pivot);
    double worst = 0.0, amax = 0.0;
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (Integer k = 0; k <= std::min(i, j); ++k) {
                const double l = lu[i * n + k];
                const double u = k == j ? 1.0 : lu[k * n + j];
                s += static_cast<long double>(l) * u;
            }
            worst = zor::test::worst(worst, std::fabs(static_cast<double>(pa[i * n + j] - s)));
            amax = std::fmax(amax, std::fabs(a[i * n + j]));
        }
    return worst / amax;
}

inline double lu_residual(const Cplx &a, const Cplx &lu, const std::vector<Integer> &pivot, Integer n) {
    Cplx pa = a;
    permute_rows(pa, n, n, pivot);
    double worst = 0.0, amax = 0.0;
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            Complex s{0.0, 0.0};
            for (Integer k = 0; k <= std::min(i, j); ++k) {
                const Complex u = k == j ? Complex{1.0, 0.0} : lu[k * n + j];
                s = cadd(s, cmul(lu[i * n + k], u));
            }
            worst = zor::test::worst(worst, cabs({pa[i * n + j].re - s.re, pa[i * n + j].im - s.im}));
            amax = std::fmax(amax, cabs(a[i * n + j]));
        }
    return worst / amax;
}

// ---- The reference table ----

struct RefCase {
    std::string kind, name;
    Integer n = 0, nrhs = 0;
    Real a, b, x, inv;           // real kinds
    Cplx ca, cb, cx;             // complex kinds
    double det_m = 0, det_m_im = 0;  // det = (det_m + i det_m_im) 2^det_e
    int det_e = 0;
};

inline double read_hex(std::istream &in) {
    std::string t;
    in >> t;
    return std::strtod(t.c_str(), nullptr);
}

inline const std::vector<RefCase> &reference_cases() {
    static const std::vector<RefCase> cases = [] {
        std::vector<RefCase> out;
        std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/lu_cholesky_reference.txt");
        std::string word;
        while (in >> word) {
            if (word == "#") {
                std::getline(in, word);
                continue;
            }
            if (word != "case") break;
            RefCase c;
            in >> c.kind >> c.name >> c.n >> c.nrhs;
            const bool cplx = c.kind == "complex" || c.kind == "hpd";
            auto read_real = [&](Real &v, std::size_t count) {
                v.resize(count);
                for (auto &e : v) e = read_hex(in);
            };
            auto read_cplx = [&](Cplx &v, std::size_t count) {
                v.resize(count);
                for (auto &e : v) {
                    e.re = read_hex(in);
                    e.im = read_hex(in);
                }
            };
            const std::size_t nn = static_cast<std::size_t>(c.n) * c.n;
            const std::size_t nr = static_cast<std::size_t>(c.n) * c.nrhs;
            if (cplx) {
                read_cplx(c.ca, nn);
                read_cplx(c.cb, nr);
                read_cplx(c.cx, nr);
            } else {
                read_real(c.a, nn);
                read_real(c.b, nr);
                read_real(c.x, nr);
            }
            in >> word;  // "det"
            c.det_m = read_hex(in);
            if (cplx) c.det_m_im = read_hex(in);
            in >> c.det_e;
            if (c.kind == "spd") read_real(c.inv, nn);
            out.push_back(std::move(c));
        }
        return out;
    }();
    return cases;
}

inline std::vector<const RefCase *> reference_cases(const std::string &kind) {
    std::vector<const RefCase *> out;
    for (const auto &c : reference_cases())
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// log2 |d1 2^id| - log2 |det|, and the relative difference of the
// mantissas once brought to the same exponent.
inline double det_rel_error(double d1, Integer id, const RefCase &c) {
    const double ours = std::ldexp(d1, id - c.det_e);  // both scaled by 2^-det_e
    return std::fabs(ours - c.det_m) / std::fabs(c.det_m);
}

}  // namespace factor_test
