// Product-moment correlation (g02bxc): closed forms of small data, the
// direct formulas of the reference table, selections, strides, weights
// (a zero weight first included), zero variance, NaN data, the failures in
// check order with what they write, and the allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/g02.h"

using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

constexpr double kUnset = -777.0;  // what an output holds where nothing is written

// A data matrix by rows (stride m) and optional weights.
struct Data {
    Integer n = 0, m = 0;
    std::vector<double> x, w;
    bool weighted = false;
};

// The outputs of g02bxc, m by m at strides m + 1 (r) and m + 2 (v), all
// pre-set to kUnset.
struct Moments {
    double sw = kUnset;
    std::vector<double> mean, std, r, v;
    Integer tdr = 0, tdv = 0;
    double R(int k, int l) const { return r[k * tdr + l]; }
    double V(int k, int l) const { return v[k * tdv + l]; }
};

Moments correlate(const Data &d, const Integer *sx, ZorError *fail, Integer tdx = 0) {
    Moments o;
    o.tdr = d.m + 1, o.tdv = d.m + 2;
    o.mean.assign(d.m, kUnset), o.std.assign(d.m, kUnset);
    o.r.assign(static_cast<std::size_t>(d.m) * o.tdr, kUnset);
    o.v.assign(static_cast<std::size_t>(d.m) * o.tdv, kUnset);
    std::vector<double> x = d.x;
    if (tdx > d.m) {  // the same data at a wider stride, the gaps filled with NaN
        x.assign(static_cast<std::size_t>(d.n) * tdx, kNaN);
        for (Integer i = 0; i < d.n; ++i)
            for (Integer j = 0; j < d.m; ++j) x[i * tdx + j] = d.x[i * d.m + j];
    }
    g02bxc(d.n, d.m, x.data(), tdx > d.m ? tdx : d.m, sx, d.weighted ? d.w.data() : nullptr, &o.sw, o.mean.data(),
           o.std.data(), o.r.data(), o.tdr, o.v.data(), o.tdv, fail);
    return o;
}

Data rows(Integer m, const std::vector<double> &x, const std::vector<double> &w = {}) {
    Data d;
    d.m = m, d.n = static_cast<Integer>(x.size()) / m, d.x = x, d.w = w, d.weighted = !w.empty();
    return d;
}

struct Reference {
    Data data;
    double sw = 0.0;
    std::vector<double> mean, v, r;  // m by m at stride m
};

std::vector<Reference> references() {
    std::vector<Reference> refs;
    bool in = false;
    for (const auto &row : zor::test::read_reference_table("moments_regression_reference.txt")) {
        const std::string tag = row.text(0);
        if (tag == "corr") {
            refs.emplace_back();
            refs.back().data.n = static_cast<Integer>(row.integer(2));
            refs.back().data.m = static_cast<Integer>(row.integer(3));
            in = true;
        } else if (tag == "moments" || tag == "line") {
            in = false;
        } else if (!in) {
            continue;
        } else if (tag == "row") {
            for (std::size_t j = 1; j < row.size(); ++j) refs.back().data.x.push_back(row.real(j));
        } else if (tag == "w") {
            refs.back().data.weighted = row.text(1) != "none";
            if (refs.back().data.weighted)
                for (std::size_t j = 1; j < row.size(); ++j) refs.back().data.w.push_back(row.real(j));
        } else if (tag == "sw") {
            refs.back().sw = row.real(1);
        } else {
            auto &dst = tag == "mean" ? refs.back().mean : tag == "v" ? refs.back().v : refs.back().r;
            for (std::size_t j = 1; j < row.size(); ++j) dst.push_back(row.real(j));
        }
    }
    return refs;
}

}  // namespace

TEST(ProductMomentCorrelation, SmallDataInClosedForm) {
    // (1, 2), (2, 4), (3, 7): means (2, 13/3), v = ((1, 2.5), (2.5, 19/3)).
    const Data d = rows(2, {1, 2, 2, 4, 3, 7});
    for (const std::vector<double> &w : {std::vector<double>{}, std::vector<double>{1.0, 1.0, 1.0}}) {
        Data dw = d;
        dw.w = w, dw.weighted = !w.empty();
        Recorder rec;
        const Moments o = correlate(dw, nullptr, rec.fail());
        expect_success(rec, "g02bxc");
        EXPECT_EQ(o.sw, 3.0);
        EXPECT_NEAR(o.mean[0], 2.0, 1e-15);
        EXPECT_NEAR(o.mean[1], 13.0 / 3.0, 1e-15);
        EXPECT_NEAR(o.V(0, 0), 1.0, 1e-15);
        EXPECT_NEAR(o.V(0, 1), 2.5, 1e-15);
        EXPECT_EQ(o.V(1, 0), o.V(0, 1));
        EXPECT_NEAR(o.V(1, 1), 19.0 / 3.0, 2e-15);
        EXPECT_NEAR(o.std[0], 1.0, 1e-15);
        EXPECT_NEAR(o.std[1], std::sqrt(19.0 / 3.0), 2e-15);
        EXPECT_NEAR(o.R(0, 0), 1.0, 2e-16);
        EXPECT_NEAR(o.R(1, 1), 1.0, 2e-16);
        EXPECT_NEAR(o.R(0, 1), 2.5 / std::sqrt(19.0 / 3.0), 2e-16);
        EXPECT_EQ(o.R(1, 0), o.R(0, 1));
        // Nothing beyond the p by p block.
        EXPECT_EQ(o.r[2], kUnset);
        EXPECT_EQ(o.v[2], kUnset);
        EXPECT_EQ(o.v[3], kUnset);
    }
    // Weights (0, 1, 1): the first observation leaves no trace.
    Data dw = d;
    dw.w = {0.0, 1.0, 1.0}, dw.weighted = true;
    const Moments o = correlate(dw, nullptr, nullptr);
    EXPECT_EQ(o.sw, 2.0);
    EXPECT_EQ(o.mean[0], 2.5);
    EXPECT_EQ(o.mean[1], 5.5);
    EXPECT_EQ(o.V(0, 0), 0.5);
    EXPECT_EQ(o.V(0, 1), 1.5);
    EXPECT_EQ(o.V(1, 1), 4.5);
    EXPECT_NEAR(o.R(0, 1), 1.0, 2e-16);
}

TEST(ProductMomentCorrelation, ZeroWeightObservationsEnterNothing) {
    // A large, infinite or NaN value in an observation of weight 0, first
    // or later, changes no bit of the results.
    const Data base = rows(2, {1.5, 2.0, 2.0, 4.5, 3.0, 7.0, 4.25, 6.0}, {1.0, 2.0, 0.5, 1.5});
    const Moments want = correlate(base, nullptr, nullptr);
    for (const double junk : {1e300, zor::test::kInf, kNaN}) {
        for (const int at : {0, 2}) {
            Data d = rows(2, {}, {});
            d.n = 5, d.weighted = true;
            for (int i = 0, k = 0; i < 5; ++i) {
                if (i == at) {
                    d.x.push_back(junk), d.x.push_back(-junk), d.w.push_back(0.0);
                } else {
                    d.x.push_back(base.x[2 * k]), d.x.push_back(base.x[2 * k + 1]), d.w.push_back(base.w[k]);
                    ++k;
                }
            }
            Recorder rec;
            const Moments o = correlate(d, nullptr, rec.fail());
            expect_success(rec, "g02bxc");
            EXPECT_EQ(o.sw, want.sw);
            EXPECT_EQ(o.mean, want.mean) << junk << " at " << at;
            EXPECT_EQ(o.std, want.std) << junk << " at " << at;
            EXPECT_EQ(o.V(0, 1), want.V(0, 1));
            EXPECT_EQ(o.R(0, 1), want.R(0, 1));
        }
    }
}

TEST(ProductMomentCorrelation, AgreesWithDirectFormulas) {
    const auto refs = references();
    ASSERT_EQ(refs.size(), 3u);
    for (const Reference &ref : refs) {
        const Data &d = ref.data;
        ASSERT_EQ(d.x.size(), static_cast<std::size_t>(d.n) * d.m);
        Recorder rec;
        const Moments o = correlate(d, nullptr, rec.fail(), d.m + 3);
        expect_success(rec, "g02bxc");
        EXPECT_NEAR(o.sw, ref.sw, 1e-15 * ref.sw);
        for (Integer k = 0; k < d.m; ++k) {
            EXPECT_NEAR(o.mean[k], ref.mean[k], 2e-15 * std::fabs(ref.mean[k]));
            const double vkk = ref.v[k * d.m + k];
            // Deviations from the running means carry their rounding:
            // relative to the spread, the error grows with |mean| / std.
            const double c = 1.0 + std::fabs(ref.mean[k]) / std::sqrt(vkk);
            EXPECT_NEAR(o.std[k], std::sqrt(vkk), 4e-16 * c * std::sqrt(vkk));
            for (Integer l = 0; l < d.m; ++l) {
                const double vll = ref.v[l * d.m + l];
                const double cl = c + std::fabs(ref.mean[l]) / std::sqrt(vll);
                EXPECT_NEAR(o.V(k, l), ref.v[k * d.m + l], 4e-16 * cl * std::sqrt(vkk * vll)) << k << l;
                EXPECT_NEAR(o.R(k, l), ref.r[k * d.m + l], 4e-16 * cl) << k << l;
            }
        }
        // A selection of columns 1 and 3 gives their block of the whole.
        if (d.m != 4) continue;
        const Integer sx[] = {0, 1, 0, 2};
        const Moments s = correlate(d, sx, nullptr);
        EXPECT_EQ(s.mean[0], o.mean[1]);
        EXPECT_EQ(s.mean[1], o.mean[3]);
        EXPECT_EQ(s.mean[2], kUnset);
        EXPECT_EQ(s.V(0, 1), o.V(1, 3));
        EXPECT_EQ(s.R(1, 0), o.R(3, 1));
        EXPECT_EQ(s.V(1, 1), o.V(3, 3));
        EXPECT_EQ(s.V(0, 2), kUnset);
        EXPECT_EQ(s.V(2, 0), kUnset);
    }
}

TEST(ProductMomentCorrelation, SingleSelectedVariable) {
    const Integer sx[] = {0, 1};
    Recorder rec;
    const Moments o = correlate(rows(2, {1, 2, 2, 4, 3, 7}), sx, rec.fail());
    expect_success(rec, "g02bxc");
    EXPECT_NEAR(o.mean[0], 13.0 / 3.0, 1e-15);
    EXPECT_NEAR(o.V(0, 0), 19.0 / 3.0, 2e-15);
    EXPECT_NEAR(o.R(0, 0), 1.0, 2e-16);
    EXPECT_EQ(o.mean[1], kUnset);
    EXPECT_EQ(o.R(0, 1), kUnset);
    EXPECT_EQ(o.R(1, 0), kUnset);
}

TEST(ProductMomentCorrelation, ZeroVarianceVariable) {
    // Column 1 is constant: its std, its row and column of v and r are 0
    // (diagonal of r included); the others as usual, then ZE_VAR_EQ_ZERO.
    Recorder rec;
    const Moments o = correlate(rows(3, {1, 5, 2, 2, 5, 4, 3, 5, 7}), nullptr, rec.fail());
    expect_report(rec, "g02bxc", ZE_VAR_EQ_ZERO,
                  "ZE_VAR_EQ_ZERO:\n  At least one variable has zero variance. In this case v and std are as \n"
                  "  calculated, but r will contain zero for any correlation involving a \n"
                  "  variable with zero variance.");
    EXPECT_EQ(o.std[1], 0.0);
    EXPECT_EQ(o.mean[1], 5.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(o.R(1, k), 0.0) << k;
        EXPECT_EQ(o.R(k, 1), 0.0) << k;
        EXPECT_EQ(o.V(1, k), 0.0) << k;
        EXPECT_EQ(o.V(k, 1), 0.0) << k;
    }
    EXPECT_NEAR(o.R(0, 2), 2.5 / std::sqrt(19.0 / 3.0), 2e-16);
    EXPECT_NEAR(o.V(2, 2), 19.0 / 3.0, 2e-15);
    EXPECT_NEAR(o.std[0], 1.0, 1e-15);
}

// Rows p = (0, 0), (1, 1), (2, -1) times s, one of weight W, the two
// others of weight w far below it (W / w from 1e170 to 1e613): the sums of
// squares, S = (W w (|p_h - p_a|^2 + |p_h - p_b|^2) + w^2 |p_a - p_b|^2) /
// (W + 2 w) for the heavy row h beside a and b, lie near w, far below W
// times the rounding of the mean; the standard deviations
// sqrt(S / (W + 2 w - 1)) and the correlation S_xy / sqrt(S_xx S_yy) are
// well inside the range. The update f = w / sw underflowed to 0 (and with
// weights summing beyond 2^1021 the light weights themselves, scaled), so
// that the sums were 0: ZE_VAR_EQ_ZERO, std 0 and r 0 for 0.3162 and
// 2.24e-175. v = S / (sw - 1) lies below the range and is 0.
TEST(ProductMomentCorrelation, LightObservationsBesideVeryHeavyOnes) {
    struct Case {
        double W, w;
        int heavy;
        double s;
    };
    const Case cases[] = {{1e200, 1e-150, 0, 1.0},  {1e200, 1e-150, 1, 1.0},    {1e300, 1e-300, 2, 1.0},
                          {1e308, 1e-20, 0, 1.0},    {1e308, 1e-20, 1, 1e-100}, {1e200, 1e-150, 0, 1e300},
                          {1e250, 1e-80, 2, 1e-200}, {0x1p1022, 1e-250, 0, 1.0},  {1e308, 1e-300, 2, 1.0},
                          {0x1p1023, 1e-305, 1, 1e100}};
    const double p[3][2] = {{0, 0}, {1, 1}, {2, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " " + std::to_string(c.w) + " " + std::to_string(c.heavy) + " " +
                     std::to_string(c.s));
        std::vector<double> x, w;
        for (int i = 0; i < 3; ++i) {
            x.push_back(p[i][0] * c.s), x.push_back(p[i][1] * c.s);
            w.push_back(i == c.heavy ? c.W : c.w);
        }
        // S / (w s^2) for the pair of variables (k, l); W / (W + 2 w) and
        // w / (W + 2 w) to a part in 1e80 at least.
        const int a = (c.heavy + 1) % 3, b = (c.heavy + 2) % 3;
        auto sums = [&](int k, int l) {
            const double *h = p[c.heavy], *u = p[a], *v = p[b];
            return (h[k] - u[k]) * (h[l] - u[l]) + (h[k] - v[k]) * (h[l] - v[l]);
        };
        Recorder rec;
        const Moments o = correlate(rows(2, x, w), nullptr, rec.fail());
        expect_success(rec, "g02bxc");
        EXPECT_EQ(o.sw, c.W);
        // std = s sqrt(S / (w s^2)) sqrt(w / W), each factor in the range.
        for (int k = 0; k < 2; ++k) {
            const double want = c.s * std::sqrt(sums(k, k)) * (std::sqrt(c.w) / std::sqrt(c.W));
            EXPECT_NEAR(o.std[k], want, 4e-16 * want) << k;
            EXPECT_NEAR(o.mean[k], p[c.heavy][k] * c.s, 1e-15 * c.s) << k;
        }
        const double r = sums(0, 1) / std::sqrt(sums(0, 0) * sums(1, 1));
        EXPECT_NEAR(o.R(0, 1), r, 4e-16) << o.R(0, 1);
        EXPECT_NEAR(o.R(1, 0), r, 4e-16);
        EXPECT_NEAR(o.R(0, 0), 1.0, 4e-16);
        EXPECT_NEAR(o.R(1, 1), 1.0, 4e-16);
    }
}

TEST(ProductMomentCorrelation, NaNValueSpoilsOnlyItsVariable) {
    // An infinity is taken as a NaN is.
    for (const double bad : {kNaN, zor::test::kInf, -zor::test::kInf}) {
        SCOPED_TRACE(bad);
        Recorder rec;
        const Moments o = correlate(rows(3, {1, 2, 10, 2, bad, 11, 3, 7, 13}), nullptr, rec.fail());
        expect_success(rec, "g02bxc");
        EXPECT_TRUE(std::isnan(o.mean[1]));
        EXPECT_TRUE(std::isnan(o.std[1]));
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isnan(o.R(1, k)) && std::isnan(o.R(k, 1))) << k;
            EXPECT_TRUE(std::isnan(o.V(1, k)) && std::isnan(o.V(k, 1))) << k;
        }
        // Columns 0 and 2: (1, 2, 3) and (10, 11, 13).
        EXPECT_NEAR(o.V(0, 2), 1.5, 1e-15);
        EXPECT_NEAR(o.R(0, 2), 1.5 / std::sqrt(7.0 / 3.0), 4e-16);
    }
}

TEST(ProductMomentCorrelation, FailuresAndWhatTheyWrite) {
    const Data d = rows(2, {1, 2, 2, 4, 3, 7});
    struct Case {
        const char *what;
        Integer n, m, tdx, tdr, tdv;
        std::vector<Integer> sx;
        std::vector<double> w;
        Integer code;
        const char *text;
    };
    const std::vector<Case> cases = {
        {"n", 1, 2, 2, 2, 2, {}, {}, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 1: n = 1."},
        {"m", 3, 0, 2, 2, 2, {}, {}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0."},
        {"tdx", 3, 2, 1, 2, 2, {}, {}, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdx =  1 while m =  2.\n  These parameters must satisfy tdx >= m"},
        {"tdv", 3, 2, 2, 1, 1, {}, {}, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdv =  1 while m =  2.\n  These parameters must satisfy tdv >= m"},
        {"tdr", 3, 2, 2, 1, 2, {}, {}, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdr =  1 while m =  2.\n  These parameters must satisfy tdr >= m"},
        {"weight", 3, 2, 2, 2, 2, {1, -1}, {1.0, 0.0, -1.0}, ZE_NEG_WEIGHT,
         "ZE_NEG_WEIGHT:\n  On entry, at least one of the weights is negative."},
        // NaN and infinite weights are refused as negative ones are.
        {"NaN weight", 3, 2, 2, 2, 2, {}, {1.0, kNaN, 1.0}, ZE_NEG_WEIGHT,
         "ZE_NEG_WEIGHT:\n  On entry, at least one of the weights is negative."},
        {"infinite weight", 3, 2, 2, 2, 2, {}, {1.0, 1.0, zor::test::kInf}, ZE_NEG_WEIGHT,
         "ZE_NEG_WEIGHT:\n  On entry, at least one of the weights is negative."},
        {"sx", 3, 2, 2, 2, 2, {0, -1}, {}, ZE_NEG_SX, "ZE_NEG_SX:\n  On entry, at least one element of sx is negative."},
        {"no sx", 3, 2, 2, 2, 2, {0, 0}, {}, ZE_POS_SX, "ZE_POS_SX:\n  On entry, sx does not contain a positive element."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        double sw = kUnset;
        std::vector<double> mean(2, kUnset), std(2, kUnset), r(4, kUnset), v(4, kUnset);
        g02bxc(c.n, c.m, d.x.data(), c.tdx, c.sx.empty() ? nullptr : c.sx.data(), c.w.empty() ? nullptr : c.w.data(),
               &sw, mean.data(), std.data(), r.data(), c.tdr, v.data(), c.tdv, rec.fail());
        expect_report(rec, "g02bxc", c.code, c.text);
        EXPECT_EQ(sw, kUnset) << c.what;
        EXPECT_EQ(mean, std::vector<double>(2, kUnset)) << c.what;
        EXPECT_EQ(r, std::vector<double>(4, kUnset)) << c.what;
        EXPECT_EQ(v, std::vector<double>(4, kUnset)) << c.what;
    }
    // Weights summing to 1.0 (1.0 itself is refused): sw and the means are
    // written, std, r and v are not. With no positive weight the means are
    // those of observation 0.
    for (const std::vector<double> &w : {std::vector<double>{0.25, 0.5, 0.25}, std::vector<double>{0.0, 0.0, 0.0}}) {
        Data dw = d;
        dw.w = w, dw.weighted = true;
        Recorder rec;
        const Moments o = correlate(dw, nullptr, rec.fail());
        expect_report(rec, "g02bxc", ZE_SW_LT_ONE, "ZE_SW_LT_ONE:\n  On entry, the sum of weights is less than 1.0.");
        EXPECT_EQ(o.sw, w[0] + w[1] + w[2]);
        if (o.sw == 0.0) {
            EXPECT_EQ(o.mean[0], 1.0);
            EXPECT_EQ(o.mean[1], 2.0);
        } else {
            EXPECT_EQ(o.mean[0], 2.0);
            EXPECT_EQ(o.mean[1], 4.25);
        }
        EXPECT_EQ(o.std[0], kUnset);
        EXPECT_EQ(o.R(0, 0), kUnset);
        EXPECT_EQ(o.V(0, 0), kUnset);
    }
}

TEST(ProductMomentCorrelation, CheckOrder) {
    using zor::test::BadArgs;
    static const std::vector<double> good = {1.0, 1.0, 1.0}, negative = {1.0, -1.0, 1.0};
    static const std::vector<Integer> all = {1, 1}, neg = {1, -1}, none = {0, 0}, neg_none = {0, -1};
    zor::test::expect_record_check_order({
        {"g02bxc", 8,
         [](BadArgs b, ZorError *f) {
             const Integer m = b[1] ? 0 : 2;
             const std::vector<Integer> &sx = b[6] ? (b[7] ? neg_none : neg) : (b[7] ? none : all);
             double sw;
             g02bxc(b[0] ? 1 : 3, m, nullptr, b[2] ? m - 1 : m, sx.data(), b[5] ? negative.data() : good.data(), &sw,
                    nullptr, nullptr, nullptr, b[4] ? m - 1 : m, nullptr, b[3] ? m - 1 : m, f);
         }},
    });
}

TEST(ProductMomentCorrelation, AllocationFailures) {
    // Two pieces with a null sx (the ones, then the sums), one with sx.
    const Data d = rows(2, {1, 2, 2, 4, 3, 7});
    const Integer sx[] = {1, 1};
    const Moments want = correlate(d, nullptr, nullptr);
    for (const auto &[k, sel] : std::vector<std::pair<long, const Integer *>>{{1, nullptr}, {2, nullptr}, {1, sx}}) {
        Recorder rec;
        Moments o;
        {
            zor::test::AllocationFailure fail_kth(k);
            o = correlate(d, sel, rec.fail());
        }
        expect_report(rec, "g02bxc", ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(o.sw, kUnset) << k;
        EXPECT_EQ(o.mean[0], kUnset) << k;
    }
    for (const Integer *sel : {static_cast<const Integer *>(nullptr), sx}) {
        Recorder rec;
        Moments o;
        {
            zor::test::AllocationFailure fail_kth(sel ? 2 : 3);
            o = correlate(d, sel, rec.fail());
        }
        expect_success(rec, "g02bxc");
        EXPECT_EQ(o.r, want.r);
        EXPECT_EQ(o.v, want.v);
    }
    // The sums do not depend on what the scratch space held.
    zor::testing::scratch_fill(0x7f);
    const Moments again = correlate(d, nullptr, nullptr);
    zor::testing::scratch_fill(-1);
    EXPECT_EQ(again.v, want.v);
    EXPECT_EQ(again.r, want.r);
}
