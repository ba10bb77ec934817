// What the tests of the active-set solvers share: a quiet options record,
// a quiet error record, the infinite bound, a random generator of their
// own, the product-mix problem, and the reading of report and trace files.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace zor::test {

inline constexpr double kInfBound = 1e20;

// An infinite value of a reference table as the solvers' infinite bound.
inline double finite_bound(double v) { return std::isinf(v) ? (v > 0 ? kInfBound : -kInfBound) : v; }

// sum a_k x_k in double-double arithmetic (error-free products by fma and
// error-free sums), rounded once: the exact value to a relative 2^-100 or
// so of sum |a_k x_k|, far below what the checks resolve. magnitude
// receives sum |a_k x_k|.
inline double exact_dot(const double *a, const double *x, Integer n, double *magnitude) {
    double hi = 0.0, lo = 0.0, mag = 0.0;
    for (Integer k = 0; k < n; ++k) {
        const double p = a[k] * x[k];
        const double pe = std::fma(a[k], x[k], -p);
        const double s = hi + p;
        const double bv = s - hi;
        const double se = (hi - (s - bv)) + (p - bv);
        hi = s;
        lo += se + pe;
        mag += std::fabs(p);
    }
    *magnitude = mag;
    return hi + lo;
}

// The distance of constraint j beyond its bounds at x (0 within them): the
// bound of variable j for j < n, else row j - n of a (stride n), its value
// formed by exact_dot; magnitude receives sum |a_k x_k| (|x_j| for a
// bound). A bound of kInfBound or beyond in size is none.
inline double beyond_bounds(Integer j, Integer n, const double *a, const double *bl, const double *bu,
                            const double *x, double *magnitude) {
    double v = 0.0;
    if (j < n) {
        v = x[j];
        *magnitude = std::fabs(v);
    } else {
        v = exact_dot(a + static_cast<std::size_t>(j - n) * static_cast<std::size_t>(n), x, n, magnitude);
    }
    if (bl[j] > -kInfBound && v < bl[j]) return bl[j] - v;
    if (bu[j] < kInfBound && v > bu[j]) return v - bu[j];
    return 0.0;
}

// One run of e04mfc, or of e04nfc (no Hessian) with the options o, on
// n variables and m rows of a (stride n); the code it ends with, and its
// errnum in errnum where given.
inline Integer solve_linear(bool quadratic_solver, Integer n, Integer m, const double *a, const double *bl,
                            const double *bu, const double *c, double *x, double *objf, Zor_E04_Options *o,
                            Integer *errnum = nullptr) {
    ZorError fail{};
    fail.print = FALSE;
    if (quadratic_solver)
        e04nfc(n, m, a, n, bl, bu, c, nullptr, n, nullptr, x, objf, o, nullptr, &fail);
    else
        e04mfc(n, m, a, n, bl, bu, c, x, objf, o, nullptr, &fail);
    if (errnum != nullptr) *errnum = fail.errnum;
    return fail.code;
}

// A quiet options record that the test releases.
struct SolverOptions {
    Zor_E04_Options o{};
    SolverOptions() {
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
    }
    ~SolverOptions() { e04xzc(&o, "all", nullptr); }
    SolverOptions(const SolverOptions &) = delete;
    SolverOptions &operator=(const SolverOptions &) = delete;
};

// The ending of one run of a linear program: the code, objf, x and the
// statuses.
struct LinearEnding {
    Integer code = -1, errnum = 0, iter = 0;
    double objf = 0.0;
    std::vector<double> x;
    std::vector<Integer> state;
};

// count reals of a reference table's row from column *k on, appended to
// v; *k moves past them. The tables of linear programs state A by rows, bl
// and bu (n + m), c (n) so, one problem a row.
template <class Row>
void take_reals(const Row &row, std::size_t count, std::size_t *k, std::vector<double> *v) {
    for (std::size_t i = 0; i < count; ++i) v->push_back(row.real((*k)++));
}

// One run of e04mfc, or of e04nfc with Zor_LP, on n variables and m rows of
// a (stride n) from x, cold or warm from the statuses warm (when given),
// with max_iter (and fmax_iter) set to limit where it is positive.
inline LinearEnding run_linear(bool quadratic_solver, Integer n, Integer m, const double *a, const double *bl,
                               const double *bu, const double *c, std::vector<double> x,
                               const std::vector<Integer> &warm = {}, Integer limit = 0) {
    SolverOptions o;
    o.o.prob = Zor_LP;
    if (limit > 0) {
        o.o.max_iter = limit;
        o.o.fmax_iter = limit;
    }
    std::vector<Integer> state(warm);
    if (!warm.empty()) {
        o.o.start = Zor_Warm;
        o.o.state = state.data();
    }
    LinearEnding r;
    r.x = std::move(x);
    r.code = solve_linear(quadratic_solver, n, m, a, bl, bu, c, r.x.data(), &r.objf, &o.o, &r.errnum);
    r.iter = o.o.iter;
    r.state.assign(o.o.state, o.o.state + (n + m));
    if (!warm.empty()) o.o.state = nullptr;  // the caller's array, not the library's
    return r;
}

// The signature the two minimisers under simple bounds share.
using BoundMinimiser = void (*)(Integer, Zor_ObjFun, Zor_BoundKind, double[], double[], double[], double *,
                                double[], Zor_E04_Options *, Zor_Comm *, ZorError *);

// A small generator of the tests' own (xorshift), so that random problem
// families are the same on every machine and standard library.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform(double a, double b) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return a + (b - a) * static_cast<double>(s >> 11) * 0x1.0p-53;
    }
    Integer integer(Integer a, Integer b) {
        return a + static_cast<Integer>(std::floor(uniform(0, 1) * (b - a + 1)));
    }
};

inline ZorError quiet_error() {
    ZorError e{};
    e.print = FALSE;
    return e;
}

// The product-mix problem: max 3x1 + 5x2 with x1 <= 4, 2x2 <= 12,
// 3x1 + 2x2 <= 18, x >= 0; optimum (2, 6), value -36 as a minimum.
struct Mix {
    double c[2] = {-3, -5}, a[6] = {1, 0, 0, 2, 3, 2};
    double bl[5] = {0, 0, -kInfBound, -kInfBound, -kInfBound}, bu[5] = {kInfBound, kInfBound, 4, 12, 18};
    double x[2] = {0, 0}, objf = 0.0;
};

// The whole of a file, or "" when it cannot be read.
inline std::string read_file(const char *name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A text formatted as the report and trace writers format theirs.
template <class... A>
std::string fmt(const char *f, A... args) {
    char text[300];
    std::snprintf(text, sizeof text, f, args...);
    return text;
}

}  // namespace zor::test
