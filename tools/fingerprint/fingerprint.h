// The result fingerprint: every exported routine of every chapter runs over
// fixed inputs on every instruction-set level this processor runs, and the
// bits of everything it writes (results, codes, errnum, message texts) go
// into two 64-bit hashes per routine and level: one of every bit, and one
// that reads every NaN as a single pattern (a NaN made from two NaNs takes
// the sign of one of them, which the compiler's order of commutative
// operands decides; the second column tells such a change from a change of
// value). A restructuring must leave every line unchanged:
//
//     cmake --build build --target fingerprint && ./build/fingerprint > before.txt
//     ... change ...
//     cmake --build build --target fingerprint && ./build/fingerprint | diff before.txt -
//
// Each chapter's cases live in a file of their own that fills a table of
// entries; main.cpp runs every table. Not part of the test suite: it proves
// nothing by itself, only that two builds agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zorvane.h"

namespace fingerprint {

// Two FNV-1a hashes fed together: `bits` sees every byte as given, `nan_one`
// sees each NaN double as the one pattern 0x7ff8000000000000.
class Hash {
public:
    void bytes(const void *p, std::size_t n) noexcept {
        feed(bits_, p, n);
        feed(nan_one_, p, n);
    }
    void num(double v) noexcept {
        feed(bits_, &v, sizeof v);
        const double w = v != v ? canonical_nan() : v;
        feed(nan_one_, &w, sizeof w);
    }
    void num(Integer v) noexcept { bytes(&v, sizeof v); }
    void array(const double *x, std::size_t n) noexcept {
        for (std::size_t i = 0; i < n; ++i) num(x[i]);
    }
    void array(const Complex *x, std::size_t n) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            num(x[i].re);
            num(x[i].im);
        }
    }
    void array(const Integer *x, std::size_t n) noexcept { bytes(x, n * sizeof(Integer)); }
    void text(const char *s) noexcept {
        if (s != nullptr) bytes(s, std::strlen(s));
    }
    // The record a routine left: code, errnum and message.
    void record(const ZorError &e) noexcept {
        num(e.code);
        num(e.errnum);
        text(e.message);
    }
    std::uint64_t bits() const noexcept { return bits_; }
    std::uint64_t nan_one() const noexcept { return nan_one_; }

private:
    static double canonical_nan() noexcept {
        const std::uint64_t u = 0x7ff8000000000000ull;
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    static void feed(std::uint64_t &h, const void *p, std::size_t n) noexcept {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    std::uint64_t bits_ = 1469598103934665603ull;
    std::uint64_t nan_one_ = 1469598103934665603ull;
};

// A record that shows whether a routine writes it at all: code -777, no box,
// no handler.
inline ZorError fresh() noexcept {
    ZorError e;
    std::memset(&e, 0, sizeof e);
    e.code = -777;
    e.print = 0;
    e.handler = nullptr;
    return e;
}

// Deterministic values in [-1, 1).
struct Lcg {
    std::uint64_t s;
    explicit Lcg(std::uint64_t seed) noexcept : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double next() noexcept {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) * 0x1.0p-52 - 1.0;
    }
    void fill(double *x, std::size_t n) noexcept {
        for (std::size_t i = 0; i < n; ++i) x[i] = next();
    }
    void fill(Complex *x, std::size_t n) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            x[i].re = next();
            x[i].im = next();
        }
    }
};

// One routine's cases: runs the routine over its fixed inputs (argument
// errors, edge cases and ordinary cases) and feeds every output into h.
// Several routines that only make sense together (a factorisation and its
// solve) may share an entry named after the first and list the others in
// `also`, so the tool can tell which exported names it covers.
struct Entry {
    const char *name;
    void (*run)(Hash &h);
    const char *also = nullptr;  // blank-separated further codes run by `run`, or null
};

struct Table {
    const Entry *entries;
    std::size_t count;
};

// Each chapter file defines one of these (e.g. `const Table kLinalg = {...}`)
// and main.cpp lists them.
extern const Table kFrame, kKernels, kLinalg, kZeros, kRandom, kQuadrature, kTransforms, kSpecfun;
extern const Table kInterpolation;
// Optimisation and statistics.
extern const Table kOptim, kStats;
// Ordinary differential equations and curve fitting.
extern const Table kOde, kFitting;
// The late chapters: surfaces, the transportation problem.
extern const Table kSurface, kTransport, kOdeDrivers, kTimeSeries, kOptimDrivers, kOptimBlocks;

}  // namespace fingerprint
