// Both zero finders against the mpmath reference table
// (tests/data/c02_zeros_reference.py): random real and complex
// coefficients, coefficients over 240 orders of magnitude, Wilkinson-type
// products, geometrically spread zeros, a cluster and conjugate pairs.
//
// Each zero must lie within K n eps (kappa + |x|) of its reference x, kappa
// the condition number the script wrote, and every computed zero must have
// a backward error below K' n eps.
#include <gtest/gtest.h>

#include <vector>

#include "polynomial_support.h"

using namespace c02_test;

namespace {

// Bounds in units of n eps: errors up to 1.7 n eps (kappa + |x|) and
// backward errors up to 7.2 n eps were seen on this table (4.2 n and 69 n on
// the roots of unity of degree 31, C02afc.KnownZeros); a zero is accepted
// as soon as |p| is below its rounding-error bound, without a last step,
// and each deflation passes its error on to the later zeros.
constexpr double kForward = 8.0;
constexpr double kBackward = 32.0;

std::vector<long double> tolerances(const RefCase &c) {
    std::vector<long double> t;
    for (size_t i = 0; i < c.zeros.size(); ++i)
        t.push_back(static_cast<long double>(kEps) * (c.kappa[i] + std::abs(c.zeros[i])));
    return t;
}

}  // namespace

TEST(C02Reference, TableIsComplete) {
    const auto cases = load_reference();
    ASSERT_EQ(cases.size(), 22u);
    for (const auto &c : cases) {
        EXPECT_EQ(c.a.size(), c.zeros.size() + 1) << c.name;
        EXPECT_EQ(c.kappa.size(), c.zeros.size()) << c.name;
    }
}

TEST(C02Reference, ComplexFinderMatchesReference) {
    for (const auto &c : load_reference()) {
        const Outcome o = run_complex(c.a);
        ASSERT_EQ(o.code, ZE_NOERROR) << c.name;
        const double n = static_cast<double>(c.zeros.size());
        const double fwd = match_ratio(o.z, c.zeros, tolerances(c)) / n;
        const double bwd = backward_ratio(c.a, o.z) / n;
        EXPECT_LE(fwd, kForward) << c.name;
        EXPECT_LE(bwd, kBackward) << c.name;
        expect_vieta(c.a, o.z, times(tolerances(c), kForward * n));
        RecordProperty(c.name + "_complex_forward", std::to_string(fwd));
        RecordProperty(c.name + "_complex_backward", std::to_string(bwd));
    }
}

TEST(C02Reference, RealFinderMatchesReference) {
    for (const auto &c : load_reference()) {
        if (!c.real) continue;
        std::vector<double> a;
        for (const Complex &v : c.a) a.push_back(v.re);
        const Outcome o = run_real(a);
        ASSERT_EQ(o.code, ZE_NOERROR) << c.name;
        const double n = static_cast<double>(c.zeros.size());
        const double fwd = match_ratio(o.z, c.zeros, tolerances(c)) / n;
        const double bwd = backward_ratio(c.a, o.z) / n;
        EXPECT_LE(fwd, kForward) << c.name;
        EXPECT_LE(bwd, kBackward) << c.name;
        expect_vieta(c.a, o.z, times(tolerances(c), kForward * n));
        RecordProperty(c.name + "_real_forward", std::to_string(fwd));
        RecordProperty(c.name + "_real_backward", std::to_string(bwd));
    }
}
