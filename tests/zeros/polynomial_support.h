// Helpers of the polynomial zero-finder tests: calls with a recording error
// record, comparison of zero sets as multisets, backward errors in extended
// precision, and the loader of the mpmath reference table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/worst.h"
#include "zorvane/c02.h"

namespace c02_test {

// The test side may use std::complex freely: it is the oracle, not the code
// under test.
using LC = std::complex<long double>;

inline constexpr double kEps = 0x1.004p-53;
inline constexpr double kHuge = 0x1.fffffffffffffp+1023;
// The preset of zeros not reached: -1/(2^-1022 sqrt 2).
inline const double kPreset = -(1.0 / (0x1p-1022 * std::sqrt(2.0)));

inline LC lc(Complex z) { return LC(z.re, z.im); }

struct Outcome {
    std::vector<Complex> z;
    Integer code = -1;
    std::vector<zor::test::HandlerCall> calls;
};

inline Outcome run_complex(const std::vector<Complex> &a, Zor_Boolean scale = TRUE) {
    Outcome o;
    const Integer n = static_cast<Integer>(a.size()) - 1;
    o.z.assign(static_cast<size_t>(n), Complex{-7.0, -7.0});
    zor::test::Recorder rec;
    c02afc(n, a.data(), scale, o.z.data(), rec.fail());
    o.code = rec.record().code;
    o.calls = rec.calls();
    return o;
}

inline Outcome run_real(const std::vector<double> &a, Zor_Boolean scale = TRUE) {
    Outcome o;
    const Integer n = static_cast<Integer>(a.size()) - 1;
    o.z.assign(static_cast<size_t>(n), Complex{-7.0, -7.0});
    zor::test::Recorder rec;
    c02agc(n, a.data(), scale, o.z.data(), rec.fail());
    o.code = rec.record().code;
    o.calls = rec.calls();
    return o;
}

inline std::vector<Complex> as_complex(const std::vector<double> &a) {
    std::vector<Complex> c;
    for (double v : a) c.push_back(Complex{v, 0.0});
    return c;
}

// Pairs every expected zero with a distinct computed zero, tightest
// tolerance first, each time taking the nearest unused computed zero.
// Returns the largest |computed - expected| / tol over the pairs (tol[i]
// the tolerance of expected[i]), or infinity when the counts differ or a
// paired zero is NaN (a NaN distance would drop out of the maximum). An
// exact match has no error, also where its tolerance is 0 (the zero 0 of an
// odd polynomial with a[n] = 0).
inline double match_ratio(const std::vector<Complex> &computed, const std::vector<LC> &expected,
                          const std::vector<long double> &tol) {
    if (computed.size() != expected.size()) return INFINITY;
    std::vector<size_t> order(expected.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return tol[x] < tol[y]; });
    std::vector<bool> used(computed.size(), false);
    long double worst = 0.0L;
    for (size_t i : order) {
        size_t best = computed.size();
        long double bd = INFINITY;
        for (size_t j = 0; j < computed.size(); ++j) {
            if (used[j]) continue;
            const long double dj = std::abs(lc(computed[j]) - expected[i]);
            const long double d = std::isnan(dj) ? INFINITY : dj;
            if (d < bd || best == computed.size()) {
                bd = d;
                best = j;
            }
        }
        used[best] = true;
        worst = zor::test::worst(worst, bd == 0.0L ? 0.0L : bd / tol[i]);
    }
    return static_cast<double>(worst);
}

// The largest over the zeros of |p(z)| / (eps sum |a_i| |z|^(n-i)), p and
// the sum evaluated in long double: a backward error in units of eps
// (infinity for a NaN or infinite zero, whose ratio would otherwise drop out
// of the maximum as NaN).
inline double backward_ratio(const std::vector<Complex> &a, const std::vector<Complex> &z) {
    long double worst = 0.0L;
    for (const Complex &w : z) {
        const LC x = lc(w);
        const long double ax = std::abs(x);
        LC p = 0.0L;
        long double s = 0.0L;
        for (const Complex &c : a) {
            p = p * x + lc(c);
            s = s * ax + std::abs(lc(c));
        }
        // An exact zero (p = 0, also where s = 0 at z = 0) has no error.
        const long double ratio = std::abs(p) == 0.0L ? 0.0L : std::abs(p) / (static_cast<long double>(kEps) * s);
        worst = zor::test::worst(worst, ratio);
    }
    return static_cast<double>(worst);
}

// Checks the sum and the product of the zeros against -a[1]/a[0] and
// (-1)^n a[n]/a[0]; tol[i] is the allowed error of zero i, so the sum may be
// off by sum tol[i] and the product by |product| sum tol[i]/|z_i|.
inline void expect_vieta(const std::vector<Complex> &a, const std::vector<Complex> &z,
                         const std::vector<long double> &tol) {
    const size_t n = z.size();
    LC sum = 0.0L, prod = 1.0L;
    long double sum_tol = 0.0L, rel_tol = 0.0L;
    for (size_t i = 0; i < n; ++i) {
        sum += lc(z[i]);
        prod *= lc(z[i]);
        sum_tol += tol[i];
        rel_tol += tol[i] / std::abs(lc(z[i]));
    }
    const LC want_sum = -lc(a[1]) / lc(a[0]);
    LC want_prod = lc(a[n]) / lc(a[0]);
    if (n % 2 == 1) want_prod = -want_prod;
    EXPECT_LE(std::abs(sum - want_sum), sum_tol);
    if (want_prod == 0.0L) {
        EXPECT_EQ(prod, 0.0L);  // a zero at the origin is found exactly
    } else {
        EXPECT_LE(std::abs(prod - want_prod), rel_tol * std::abs(want_prod));
    }
}

// Multiplies every tolerance by k.
inline std::vector<long double> times(std::vector<long double> t, long double k) {
    for (long double &v : t) v *= k;
    return t;
}

struct RefCase {
    std::string name;
    bool real = false;
    std::vector<Complex> a;
    std::vector<LC> zeros;
    std::vector<long double> kappa;
};

inline std::vector<RefCase> load_reference() {
    std::vector<RefCase> cases;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/c02_zeros_reference.txt");
    std::string line;
    RefCase cur;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "case") {
            cur = RefCase{};
            std::string kind;
            int n = 0;
            s >> cur.name >> kind >> n;
            cur.real = kind == "r";
        } else if (tag == "a") {
            std::string re, im;
            s >> re >> im;
            cur.a.push_back(Complex{std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr)});
        } else if (tag == "z") {
            std::string re, im, k;
            s >> re >> im >> k;
            cur.zeros.emplace_back(std::strtold(re.c_str(), nullptr), std::strtold(im.c_str(), nullptr));
            cur.kappa.push_back(std::strtold(k.c_str(), nullptr));
        } else if (tag == "end") {
            cases.push_back(cur);
        }
    }
    return cases;
}

}  // namespace c02_test
