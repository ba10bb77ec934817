// Shared pieces of the stiff integrator's tests: a state record with the
// machine constants the integrator would fill in, and the caller's arrays
// of one problem (rwork with its four vectors, ysave, wkjac).
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace stiff_test {

// A zeroed state with the constants of a problem of neq equations in the
// norm kind given (1 maximum, 2 root-mean-square).
inline Zor_StiffState make_state(Integer neq, Integer norm_kind) {
    Zor_StiffState s{};
    s.consts.eps = x02ajc();
    s.consts.tiny = x02amc();
    s.consts.sqrt_tiny = std::sqrt(s.consts.tiny);
    s.consts.huge = x02alc();
    s.consts.sqrt_eps = std::sqrt(s.consts.eps);
    s.consts.sqrt_neq = std::sqrt(static_cast<double>(neq));
    s.consts.norm_kind = norm_kind;
    return s;
}

// The caller's arrays of a problem with neqmax equations at most and ny2dim
// history columns. rwork starts filled with a sentinel so that tests can
// tell which slots a routine wrote.
struct Arrays {
    static constexpr double kSentinel = -777.0;
    Integer neqmax;
    std::vector<double> rwork, ysave, wkjac;
    explicit Arrays(Integer nmax, Integer ny2dim = 6)
        : neqmax(nmax),
          rwork(50 + 4 * static_cast<std::size_t>(nmax), kSentinel),
          ysave(static_cast<std::size_t>(nmax) * ny2dim, 0.0),
          wkjac(static_cast<std::size_t>(nmax) * (nmax + 1), 0.0) {}
    double *ewt() { return rwork.data() + 50; }
    double *acor() { return rwork.data() + 50 + neqmax; }
    double *resid() { return rwork.data() + 50 + 2 * neqmax; }
    double *dmask() { return rwork.data() + 50 + 3 * neqmax; }
    // Element (i, j) of the history, columns from 0.
    double &hist(Integer i, Integer j) { return ysave[static_cast<std::size_t>(j) * neqmax + i]; }
    // Element (i, j) of the n x n iteration matrix (leading dimension n).
    double &p(Integer i, Integer j, Integer n) { return wkjac[static_cast<std::size_t>(j) * n + i]; }
};

}  // namespace stiff_test
