// The monotone piecewise cubic against tests/data/monotone_cubic_reference.txt
// (made by monotone_cubic_reference.py: the shape-preserving derivatives of
// an independent implementation, and values, derivatives and integrals of the
// Hermite cubics at 40 digits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/e01.h"

namespace {

// Loads a table of named data sets once and holds each stage of the monotone cubic against it:
// derivative estimates, then values and slopes, then integrals. The later stages are fed the
// table's own derivatives, not the ones estimated here, so an error in the estimates shows up in
// one test only. Tolerances grow with the size of each set's data through the small helper
// methods. The tests all walk the same map, so the check on its size is what keeps an empty table
// from passing unnoticed.
struct DataSet {
    std::vector<double> x, f, d;
    std::vector<double> z, value, slope;          // evaluation points
    std::vector<double> a, b, integral;           // limits and integrals

    double fscale() const {
        double s = 0.0;
        for (double v : f) s = std::max(s, std::fabs(v));
        return s;
    }
    double dscale() const {
        double s = 0.0;
        for (double v : d) s = std::max(s, std::fabs(v));
        return s;
    }
    // Divides fscale() in the slope tolerance: a rounding error in f is magnified by 1/h in a
    // difference quotient, and the shortest interval magnifies it most. It stays infinite with
    // fewer than two points.
    double min_step() const {
        double h = INFINITY;
        for (std::size_t i = 1; i < x.size(); ++i) h = std::min(h, x[i] - x[i - 1]);
        return h;
    }
    double span() const { return x.back() - x.front(); }
    // The comparisons are strict: a limit exactly on the first or last abscissa is inside and must
    // not bring the warning.
    bool outside(double v) const { return v < x.front() || v > x.back(); }
};

const std::map<std::string, DataSet> &reference() {
    static const std::map<std::string, DataSet> sets = [] {
        std::map<std::string, DataSet> out;
        for (const auto &row : zor::test::read_reference_table("monotone_cubic_reference.txt")) {
            // The set is created the first time its name appears, so rows of different sets may be
            // mixed; within a set, order matters because each row appends.
            DataSet &s = out[row.text(1)];
            if (row.text(0) == "data") {
                const std::size_t n = static_cast<std::size_t>(row.integer(2));
                // The row holds n, then all x, all f and all d. With n = 3, x is in columns 3 to
                // 5, f in 6 to 8 and d in 9 to 11.
                for (std::size_t i = 0; i < n; ++i) {
                    s.x.push_back(row.real(3 + i));
                    s.f.push_back(row.real(3 + n + i));
                    s.d.push_back(row.real(3 + 2 * n + i));
                }
            } else if (row.text(0) == "point") {
                s.z.push_back(row.real(2));
                s.value.push_back(row.real(3));
                s.slope.push_back(row.real(4));
            } else {
                // A row of any other kind lands here and is read as lower limit, upper limit and
                // integral.
                s.a.push_back(row.real(2));
                s.b.push_back(row.real(3));
                s.integral.push_back(row.real(4));
            }
        }
        return out;
    }();
    return sets;
}

TEST(HermiteReference, TableRead) {
    ASSERT_EQ(reference().size(), 9u);
    for (const auto &[name, s] : reference()) {
        EXPECT_GE(s.x.size(), 2u) << name;
        EXPECT_FALSE(s.z.empty()) << name;
        EXPECT_FALSE(s.a.empty()) << name;
    }
}

// The derivative estimates agree with the independent ones to a few ulps;
// zeros (turns, flat intervals, end estimates of the wrong sign) exactly.
TEST(HermiteReference, DerivativeEstimates) {
    for (const auto &[name, s] : reference()) {
        const Integer n = static_cast<Integer>(s.x.size());
        // NaN compares unequal to everything, so an entry the routine leaves unwritten fails
        // below.
        std::vector<double> d(s.x.size(), NAN);
        zor::test::Recorder rec;
        e01bec(n, s.x.data(), s.f.data(), d.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << name;
        ASSERT_EQ(rec.calls().size(), 1u) << name;
        EXPECT_EQ(rec.calls()[0].routine, "e01bec");
        for (std::size_t i = 0; i < d.size(); ++i) {
            // At the ends the three-point formula subtracts two terms, and the
            // two implementations round them differently: the tolerance
            // follows the terms' size.
            double size = std::fabs(s.d[i]);
            if (n >= 3 && (i == 0 || i + 1 == d.size())) {
                // e is the end interval and nb its neighbour. For 5 points the right end gives e =
                // 3 and nb = 2. The n >= 3 guard is needed because d.size() - 3 would wrap around
                // for two points.
                const std::size_t e = i == 0 ? 0 : d.size() - 2, nb = i == 0 ? 1 : d.size() - 3;
                const double he = s.x[e + 1] - s.x[e], hb = s.x[nb + 1] - s.x[nb];
                const double dele = (s.f[e + 1] - s.f[e]) / he, delb = (s.f[nb + 1] - s.f[nb]) / hb;
                size = std::fabs((2.0 * he + hb) / (he + hb) * dele) + std::fabs(he / (he + hb) * delb);
            }
            // At an end, size can be well above 0 although the expected slope is 0, so the
            // tolerance would let a small nonzero estimate through; hence the exact comparison.
            if (s.d[i] == 0.0) {
                EXPECT_EQ(d[i], 0.0) << name << " d[" << i << "]";
            } else {
                EXPECT_NEAR(d[i], s.d[i], 4.0 * DBL_EPSILON * size) << name << " d[" << i << "]";
            }
        }
    }
}

// Values and first derivatives at points in table order (nodes, random
// points, midpoints, then points outside), which is not sorted; e01bfc gives
// the bits of e01bgc's values.
TEST(HermiteReference, ValuesAndDerivatives) {
    for (const auto &[name, s] : reference()) {
        const Integer n = static_cast<Integer>(s.x.size());
        const Integer m = static_cast<Integer>(s.z.size());
        std::vector<double> pf(s.z.size(), NAN), pd(s.z.size(), NAN), pf1(s.z.size(), NAN);
        zor::test::Recorder rec;
        e01bgc(n, s.x.data(), s.f.data(), s.d.data(), m, s.z.data(), pf.data(), pd.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZW_EXTRAPOLATE) << name;  // the table ends with points outside
        ASSERT_EQ(rec.calls().size(), 1u) << name;
        EXPECT_EQ(rec.calls()[0].routine, "e01bgc");
        // Both terms are in units of f: a slope times the span is the most a slope of that size
        // can change the value across the data.
        const double vtol = 16.0 * DBL_EPSILON * (s.fscale() + s.dscale() * s.span());
        const double dtol = 16.0 * DBL_EPSILON * (s.dscale() + s.fscale() / s.min_step());
        for (std::size_t i = 0; i < s.z.size(); ++i) {
            EXPECT_NEAR(pf[i], s.value[i], vtol) << name << " z = " << s.z[i];
            EXPECT_NEAR(pd[i], s.slope[i], dtol) << name << " z = " << s.z[i];
        }

        zor::test::Recorder rec1;
        e01bfc(n, s.x.data(), s.f.data(), s.d.data(), m, s.z.data(), pf1.data(), rec1.fail());
        EXPECT_EQ(rec1.record().code, ZW_EXTRAPOLATE) << name;
        EXPECT_EQ(rec1.calls()[0].routine, "e01bfc");
        for (std::size_t i = 0; i < s.z.size(); ++i) EXPECT_EQ(pf1[i], pf[i]) << name << " z = " << s.z[i];
    }
}

TEST(HermiteReference, Integrals) {
    for (const auto &[name, s] : reference()) {
        const Integer n = static_cast<Integer>(s.x.size());
        // Follows the two parts of a Hermite integral, f times length and d times length squared.
        const double scale = s.fscale() * s.span() + s.dscale() * s.span() * s.span();
        for (std::size_t i = 0; i < s.a.size(); ++i) {
            double value = NAN;
            zor::test::Recorder rec;
            e01bhc(n, s.x.data(), s.f.data(), s.d.data(), s.a[i], s.b[i], &value, rec.fail());
            // One limit outside is enough for the warning, and the integral is still compared,
            // since it is returned all the same.
            const bool out = s.outside(s.a[i]) || s.outside(s.b[i]);
            EXPECT_EQ(rec.record().code, out ? ZW_INTERVAL_EXTRAPOLATE : ZE_NOERROR) << name << " row " << i;
            EXPECT_EQ(rec.calls().size(), 1u);
            EXPECT_NEAR(value, s.integral[i], 16.0 * DBL_EPSILON * scale)
                << name << " from " << s.a[i] << " to " << s.b[i];
        }
    }
}

}  // namespace
