// Samples far from zero whose exact moments tests/data/far_moments_reference.py
// and far_anova_reference.py tabulate: each is built value by value as
// the script builds it, so the doubles agree bit for bit.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zor::test {

struct FarSample {
    std::vector<double> x, w;  // w empty: unweighted
};

// NIST SmLs07, SmLs08 and SmLs09's responses (pairs = 10, 100, 1000): nine
// groups of 2 pairs + 1 values about 1e12 + 0.2 .. 0.6, each its middle
// value then pairs a tenth below and above it, read from their decimals.
inline std::vector<double> smls_responses(int pairs) {
    const int mid[9] = {4, 3, 5, 3, 5, 3, 5, 3, 5};
    auto decimal = [](int tenths) {
        char text[32];
        std::snprintf(text, sizeof text, "1000000000000.%d", tenths);
        return std::strtod(text, nullptr);
    };
    std::vector<double> y;
    for (const int m : mid) {
        y.push_back(decimal(m));
        for (int r = 0; r < pairs; ++r) {
            y.push_back(decimal(m - 1));
            y.push_back(decimal(m + 1));
        }
    }
    return y;
}

// Unix times a millisecond apart.
inline std::vector<double> time_stamps(int n) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.7e9 + 0.001 * static_cast<double>(i);
    return x;
}

// The sample of a reference row by its name: smls09, timestamps (n values),
// skewed, weighted, series.
inline FarSample far_sample(const std::string &name, int n) {
    FarSample s;
    if (name == "smls09") {
        s.x = smls_responses(1000);
    } else if (name == "timestamps") {
        s.x = time_stamps(n);
    } else if (name == "skewed") {
        for (int i = 0; i < 40000; ++i) s.x.push_back(-2.5e7 + static_cast<double>((i % 50) * (i % 50)) * 0.01);
    } else if (name == "weighted") {
        for (int i = 0; i < 5000; ++i) {
            s.x.push_back(3e9 + static_cast<double>((37 * i) % 101) / 64.0);
            s.w.push_back(i % 17 == 0 ? 0.0 : 1.0 + static_cast<double>(i % 4) / 4.0);
        }
    } else if (name == "series") {
        for (int i = 0; i < 20000; ++i)
            s.x.push_back(1e9 + static_cast<double>((37 * i) % 101) / 64.0 + 0.125 * static_cast<double>((i / 7) % 5));
    }
    return s;
}

}  // namespace zor::test
