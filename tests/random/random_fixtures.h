// Helpers of the random-number tests: the reference table of
// tests/data/random_reference.py, a fresh generator per test, saved states
// and distribution checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "random/generator.h"
#include "support/capture.h"
#include "zorvane/g05.h"

namespace zor::test {

// Every line "name: v1 v2 ..." of random_reference.txt and
// random_sampling_reference.txt (hexadecimal doubles or decimal integers),
// read once.
inline const std::map<std::string, std::vector<double>> &random_reference() {
    static const std::map<std::string, std::vector<double>> table = [] {
        std::map<std::string, std::vector<double>> t;
        for (const char *file : {"/random_reference.txt", "/random_sampling_reference.txt"}) {
            std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + file);
            std::string line;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#') continue;
                const auto colon = line.find(": ");
                if (colon == std::string::npos) continue;
                std::istringstream values(line.substr(colon + 2));
                std::vector<double> v;
                std::string word;
                while (values >> word) v.push_back(std::strtod(word.c_str(), nullptr));
                t[line.substr(0, colon)] = std::move(v);
            }
        }
        return t;
    }();
    return table;
}

// The row of the reference table called name (fails the test when missing).
inline const std::vector<double> &row(const std::string &name) {
    static const std::vector<double> empty;
    const auto &t = random_reference();
    const auto it = t.find(name);
    if (it == t.end()) {
        ADD_FAILURE() << "reference row missing: " << name;
        return empty;
    }
    return it->second;
}

// A generator as after loading the library: every test that looks at the
// stream starts from here.
class FreshGenerator : public ::testing::Test {
protected:
    void SetUp() override { zor::random::testing::reload(); }
    void TearDown() override { zor::random::testing::reload(); }
};

// Difference in units in the last place (0 for equal values, huge for
// different signs, a NaN, or an infinity against a finite value: the bits of
// an infinity lie one step above DBL_MAX).
inline int64_t ulp_distance(double a, double b) {
    if (a == b) return 0;
    if (!std::isfinite(a) || !std::isfinite(b) || (a < 0) != (b < 0)) return INT64_MAX;
    int64_t ia, ib;
    std::memcpy(&ia, &a, 8);
    std::memcpy(&ib, &b, 8);
    return ia > ib ? ia - ib : ib - ia;
}

// got equals want entry by entry within ulps (0: bit for bit).
inline void expect_replay(const std::vector<double> &got, const std::vector<double> &want, int64_t ulps,
                          const std::string &what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_LE(ulp_distance(got[i], want[i]), ulps)
            << what << " entry " << i << ": got " << got[i] << " want " << want[i];
    }
}

inline std::vector<double> draw_uniforms(std::size_t n) {
    std::vector<double> v(n);
    for (double &u : v) u = g05cac();
    return v;
}

// The record holds exactly one report: code with its text, under routine.
inline void expect_report_once(const Recorder &rec, const char *routine, Integer code, const std::string &text) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
    EXPECT_EQ(rec.calls()[0].text, text);
}

// The record holds exactly one report, success.
inline void expect_success_once(const Recorder &rec, const char *routine) {
    ASSERT_EQ(rec.calls().size(), 1u) << routine;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    EXPECT_EQ(rec.calls()[0].record_code, ZE_NOERROR);
}

struct SavedState {
    Integer istate[9];
    double xstate[4];
};

inline SavedState save_state() {
    SavedState s;
    g05cfc(s.istate, s.xstate);
    return s;
}

// Pearson's statistic of samples over the 20 equiprobable bins whose 19
// inner edges are given, and the sample mean.
struct SampleCheck {
    double chi2, mean;
};

inline SampleCheck check_sample(const std::vector<double> &x, const std::vector<double> &edges) {
    std::vector<double> count(edges.size() + 1, 0.0);
    double sum = 0.0;
    for (double v : x) {
        const auto bin = std::upper_bound(edges.begin(), edges.end(), v) - edges.begin();
        count[bin] += 1.0;
        sum += v;
    }
    const double expected = static_cast<double>(x.size()) / count.size();
    double chi2 = 0.0;
    for (double c : count) chi2 += (c - expected) * (c - expected) / expected;
    return {chi2, sum / x.size()};
}

// The sample follows the distribution called name in the reference table:
// chi-square over 20 bins below its 1e-4 upper quantile, and the mean within
// six standard errors.
inline void expect_distribution(const std::vector<double> &x, const std::string &name) {
    const SampleCheck c = check_sample(x, row("bins " + name));
    const std::vector<double> &m = row("moments " + name);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_LT(c.chi2, row("chi2 19 df 1e-4").at(0)) << name;
    EXPECT_LT(std::fabs(c.mean - m[0]), 6.0 * std::sqrt(m[1] / x.size())) << name << " mean " << c.mean;
}

}  // namespace zor::test
