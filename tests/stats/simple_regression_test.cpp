// Simple linear regression (g02cac, g02cbc): closed forms, the direct
// formulas and t deviates of the reference table, perfect fits, zero
// degrees of freedom, fractional degrees of freedom, weights of 0, NaN
// data, the failures with their texts and what they write, and the order
// of the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/g01.h"
#include "zorvane/g02.h"

using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

constexpr double kUnset = -777.0;  // what an output holds where nothing is written

struct Line {
    double a = kUnset, b = kUnset, err_a = kUnset, err_b = kUnset, rsq = kUnset, rss = kUnset, df = kUnset;
};

Line fit(Zor_RegressAbout mean, const std::vector<double> &x, const std::vector<double> &y,
         const std::vector<double> &w, ZorError *fail, Integer n = -100) {
    Line l;
    g02cac(mean, n == -100 ? static_cast<Integer>(x.size()) : n, x.data(), y.data(), w.empty() ? nullptr : w.data(),
           &l.a, &l.b, &l.err_a, &l.err_b, &l.rsq, &l.rss, &l.df, fail);
    return l;
}

struct Bands {
    std::vector<double> yhat, yml, ymu, yl, yu, h, res;
    double rms = kUnset;
};

Bands bands(Zor_RegressAbout mean, const std::vector<double> &x, const std::vector<double> &y,
            const std::vector<double> &w, double clm, double clp, ZorError *fail, Integer n = -100) {
    Bands o;
    const std::size_t len = std::max<std::size_t>(x.size(), 1);
    for (auto *v : {&o.yhat, &o.yml, &o.ymu, &o.yl, &o.yu, &o.h, &o.res}) v->assign(len, kUnset);
    g02cbc(mean, n == -100 ? static_cast<Integer>(x.size()) : n, x.data(), y.data(), w.empty() ? nullptr : w.data(),
           clm, clp, o.yhat.data(), o.yml.data(), o.ymu.data(), o.yl.data(), o.yu.data(), o.h.data(), o.res.data(),
           &o.rms, fail);
    return o;
}

bool untouched(const std::vector<double> &v) {
    for (double e : v)
        if (e != kUnset) return false;
    return true;
}

struct Reference {
    Zor_RegressAbout about = 0;
    double clm = 0, clp = 0;
    std::vector<double> x, y, w;
    double a, b, err_a, err_b, rsq, rss, df, rms, t_m, t_p;
    std::vector<std::vector<double>> obs;  // yhat res h yml ymu yl yu
};

std::vector<Reference> references() {
    std::vector<Reference> refs;
    bool in = false;
    for (const auto &row : zor::test::read_reference_table("moments_regression_reference.txt")) {
        const std::string tag = row.text(0);
        auto rest = [&] {
            std::vector<double> v;
            for (std::size_t j = 1; j < row.size(); ++j) v.push_back(row.real(j));
            return v;
        };
        if (tag == "line") {
            refs.emplace_back();
            refs.back().about = static_cast<Zor_RegressAbout>(row.integer(2));
            refs.back().clm = row.real(4);
            refs.back().clp = row.real(5);
            in = true;
        } else if (tag == "moments" || tag == "corr") {
            in = false;
        } else if (!in) {
            continue;
        } else if (tag == "x") {
            refs.back().x = rest();
        } else if (tag == "y") {
            refs.back().y = rest();
        } else if (tag == "w") {
            if (row.text(1) != "none") refs.back().w = rest();
        } else if (tag == "fit") {
            Reference &r = refs.back();
            const auto v = rest();
            r.a = v[0], r.b = v[1], r.err_a = v[2], r.err_b = v[3], r.rsq = v[4], r.rss = v[5], r.df = v[6];
            r.rms = v[7], r.t_m = v[8], r.t_p = v[9];
        } else if (tag == "obs") {
            refs.back().obs.push_back(rest());
        }
    }
    return refs;
}

void expect_rel(double got, double want, double rel, const std::string &what) {
    EXPECT_NEAR(got, want, rel * std::fabs(want) + 1e-300) << what;
}

// A fit of a table of exact lines: rows case <name> <about> <n>, x, y,
// w (or w none), want, then res (one row of n) or obs (n rows).
struct TableLine {
    std::string name;
    Zor_RegressAbout about = 0;
    std::vector<double> x, y, w, want, res;
    std::vector<std::vector<double>> obs;
};

std::vector<TableLine> table_lines(const std::string &file) {
    std::vector<TableLine> cases;
    for (const auto &row : zor::test::read_reference_table(file)) {
        const std::string tag = row.text(0);
        std::vector<double> v;
        for (std::size_t j = 1; j < row.size(); ++j) v.push_back(row.real(j));
        if (tag == "case") {
            cases.emplace_back();
            cases.back().name = row.text(1);
            cases.back().about = static_cast<Zor_RegressAbout>(row.integer(2));
        } else if (tag == "x") {
            cases.back().x = v;
        } else if (tag == "y") {
            cases.back().y = v;
        } else if (tag == "w") {
            if (row.text(1) != "none") cases.back().w = v;
        } else if (tag == "want") {
            cases.back().want = v;
        } else if (tag == "res") {
            cases.back().res = v;
        } else if (tag == "obs") {
            cases.back().obs.push_back(v);
        }
    }
    return cases;
}

// g02cac and g02cbc on a table line: both succeed, with a (about the
// mean), b and rss within rel of want[0 .. 2], and rms within 2 rel of
// rss / df.
struct TableFit {
    Line l;
    Bands o;
};

TableFit fit_table_line(const TableLine &c, double rel) {
    TableFit f;
    const double a = c.want[0], b = c.want[1], rss = c.want[2];
    Recorder rec;
    f.l = fit(c.about, c.x, c.y, c.w, rec.fail());
    expect_success(rec, "g02cac");
    if (c.about == Zor_AboutMean) expect_rel(f.l.a, a, rel, "a");
    expect_rel(f.l.b, b, rel, "b");
    expect_rel(f.l.rss, rss, rel, "rss");
    Recorder rec2;
    f.o = bands(c.about, c.x, c.y, c.w, 0.95, 0.95, rec2.fail());
    expect_success(rec2, "g02cbc");
    expect_rel(f.o.rms, rss / f.l.df, 2 * rel, "rms");
    return f;
}

}  // namespace

TEST(SimpleRegression, SmallDataInClosedForm) {
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 3, 5, 6};
    {
        Recorder rec;
        const Line l = fit(Zor_AboutMean, x, y, {}, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_NEAR(l.b, 1.4, 4e-16);
        EXPECT_NEAR(l.a, 0.5, 1e-15);
        EXPECT_NEAR(l.rss, 0.2, 1e-15);
        EXPECT_NEAR(l.rsq, 0.98, 1e-15);
        EXPECT_EQ(l.df, 2.0);
        EXPECT_NEAR(l.err_a, std::sqrt(0.15), 1e-15);
        EXPECT_NEAR(l.err_b, std::sqrt(0.02), 1e-15);
    }
    {
        // Through the origin: Sxx = 30, Syy = 74, Sxy = 47; a and err_a are
        // left as they were.
        Recorder rec;
        const Line l = fit(Zor_AboutZero, x, y, {}, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_NEAR(l.b, 47.0 / 30.0, 4e-16);
        EXPECT_NEAR(l.rss, 11.0 / 30.0, 1e-15);
        EXPECT_NEAR(l.rsq, 2209.0 / 2220.0, 1e-15);
        EXPECT_EQ(l.df, 3.0);
        EXPECT_NEAR(l.err_b, std::sqrt(11.0 / 2700.0), 1e-16);
        EXPECT_EQ(l.a, kUnset);
        EXPECT_EQ(l.err_a, kUnset);
    }
    {
        // Unit weights fit as no weights.
        const Line u = fit(Zor_AboutMean, x, y, {}, nullptr), w = fit(Zor_AboutMean, x, y, {1, 1, 1, 1}, nullptr);
        EXPECT_NEAR(w.b, u.b, 4e-16);
        EXPECT_NEAR(w.err_a, u.err_a, 1e-15);
        EXPECT_EQ(w.df, u.df);
    }
    {
        // The limits at clm = clp: the mean band lies inside the
        // prediction band, both centred on the fitted value; t for 2
        // degrees of freedom at 0.95 is 4.302652729749464.
        Recorder rec;
        const Bands o = bands(Zor_AboutMean, x, y, {}, 0.95, 0.95, rec.fail());
        expect_success(rec, "g02cbc");
        EXPECT_NEAR(o.rms, 0.1, 1e-15);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(o.yhat[i], 0.5 + 1.4 * x[i], 2e-15);
            EXPECT_NEAR(o.res[i], y[i] - 0.5 - 1.4 * x[i], 2e-15);
            const double hi = (x[i] - 2.5) * (x[i] - 2.5) / 5.0 + 0.25;
            EXPECT_NEAR(o.h[i], hi, 1e-15);
            const double em = 4.302652729749464 * std::sqrt(0.1 * hi);
            EXPECT_NEAR(o.ymu[i] - o.yhat[i], em, 1e-12);
            EXPECT_NEAR(o.yhat[i] - o.yml[i], em, 1e-12);
            EXPECT_GT(o.yu[i] - o.yl[i], o.ymu[i] - o.yml[i]);
            EXPECT_NEAR(o.yu[i] - o.yhat[i], o.yhat[i] - o.yl[i], 1e-14);
        }
    }
}

TEST(SimpleRegression, AgreesWithDirectFormulas) {
    const auto refs = references();
    ASSERT_EQ(refs.size(), 7u);
    for (std::size_t c = 0; c < refs.size(); ++c) {
        const Reference &r = refs[c];
        const std::string what = "case " + std::to_string(c + 1);
        // A data set far from the origin (case 7) loses |xbar| / spread
        // digits in the fitted values' parts.
        const double rel = c == 6 ? 1e-11 : 1e-13;
        Recorder rec;
        const Line l = fit(r.about, r.x, r.y, r.w, rec.fail());
        expect_success(rec, "g02cac");
        expect_rel(l.b, r.b, rel, what + " b");
        expect_rel(l.err_b, r.err_b, rel, what + " err_b");
        expect_rel(l.rss, r.rss, 1e3 * rel, what + " rss");
        expect_rel(l.rsq, r.rsq, rel, what + " rsq");
        expect_rel(l.df, r.df, 1e-15, what + " df");
        if (r.about == Zor_AboutMean) {
            expect_rel(l.a, r.a, rel, what + " a");
            expect_rel(l.err_a, r.err_a, rel, what + " err_a");
        } else {
            EXPECT_EQ(l.a, kUnset);
            EXPECT_EQ(l.err_a, kUnset);
        }
        Recorder rec2;
        const Bands o = bands(r.about, r.x, r.y, r.w, r.clm, r.clp, rec2.fail());
        expect_success(rec2, "g02cbc");
        expect_rel(o.rms, r.rms, 1e3 * rel, what + " rms");
        // The deviates: from g01fbc within 5e-5 from 3 degrees of freedom
        // on; by the beta route within 2e-5 below 3.
        const double t_rel = r.df >= 3.0 ? 5e-5 : 2e-5;
        const double scale = std::sqrt(r.rms);
        for (std::size_t i = 0; i < r.x.size(); ++i) {
            const auto &want = r.obs[i];
            const std::string at = what + " obs " + std::to_string(i);
            // yhat = x b + a rounds its two terms, which may nearly cancel.
            const double parts = std::fabs(r.x[i] * r.b) + (r.about == Zor_AboutMean ? std::fabs(r.a) : 0.0);
            const double fit_tol = rel * (std::fabs(want[0]) + scale) + 1e-15 * parts;
            EXPECT_NEAR(o.yhat[i], want[0], fit_tol) << at;
            EXPECT_NEAR(o.res[i], want[1], fit_tol) << at;
            expect_rel(o.h[i], want[2], rel, at + " h");
            const double half_m = want[4] - want[0], half_p = want[6] - want[0];
            EXPECT_NEAR(o.ymu[i] - o.yhat[i], half_m, t_rel * half_m + rel * std::fabs(want[0])) << at;
            EXPECT_NEAR(o.yhat[i] - o.yml[i], half_m, t_rel * half_m + rel * std::fabs(want[0])) << at;
            EXPECT_NEAR(o.yu[i] - o.yhat[i], half_p, t_rel * half_p + rel * std::fabs(want[0])) << at;
            EXPECT_NEAR(o.yhat[i] - o.yl[i], half_p, t_rel * half_p + rel * std::fabs(want[0])) << at;
        }
        // The weighted cases hold an observation of weight 0: h 0, its
        // limits from the unscaled leverage.
        for (std::size_t i = 0; i < r.w.size(); ++i)
            if (r.w[i] == 0.0) {
                EXPECT_EQ(o.h[i], 0.0);
                EXPECT_GT(o.ymu[i], o.yhat[i]);
            }
    }
}

// Far points and weights of very different sizes: x = 1 .. 5 beside 1e12
// of weight 100 (a came out 1.000244140625 for 1.0000000000031), beside
// 1e15 twice (a 0.875 for 1.0000000000000033, rss 0.178 for 0.1), beside
// 1e20 and -1e20 (a 0 for 0.714), beside 1e300 (rss 0 and a warning),
// near points that underflow where the data are scaled (5e-324 beside
// 1e300: rss 0 and a warning),
// random near groups beside one to three far points from 1e6 to 1e300, and
// weights spanning 2^54 and more at x near 1e5 (a and b 2.7e-11 off). The
// line of the data as given, from exact rational arithmetic
// (tests/data/far_point_regression_reference.py): a, b and rss within a
// few units in the last place, the residuals of g02cbc within the
// accuracy its header states.
TEST(SimpleRegression, FarPointsAndDisparateWeightsGiveTheLineOfTheData) {
    const std::vector<TableLine> cases = table_lines("far_point_regression_reference.txt");
    ASSERT_EQ(cases.size(), 62u);
    const double rel = 4e-16;
    for (const TableLine &c : cases) {
        SCOPED_TRACE(c.name);
        const double a = c.want[0], b = c.want[1], rss = c.want[2];
        const TableFit f = fit_table_line(c, rel);
        const Line &l = f.l;
        const Bands &o = f.o;
        const double s = std::sqrt(rss / l.df);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const double parts = std::fabs(c.x[i] * b) + std::fabs(a);
            EXPECT_NEAR(o.res[i], c.res[i], 1e-13 * (std::fabs(c.res[i]) + s) + 1e-15 * parts) << i;
        }
    }
}

// x that differ only in their last bits (all 3 but one an ulp above: the
// mean rounded onto 3, Sxx came out ulp^2 for 0.9 ulp^2, b and a 10 % and
// rss 25 % off; at 0.1 b 93 % off), weighted and not, up to 2^20 ulps
// apart, at the ends of the range; y so made (rsq -1.06 for 0.17); and
// fits just inside each rule that sends a line of mixed scales to the
// exact sums: one observation beyond 2^26 times the others' spread, the
// farthest beyond 2^26 times the median distance, two groups 2^26 apart,
// and a far point whose residual (-1.6e-19) lies far below the rounding of
// b x (1e17); the x that differ in their last bits about zero as well;
// x, and y, that differ in their last bits beside an observation of weight
// 0 far from them (counted, it sent the line to the sums: a 3e-3 off at 3,
// rsq 0.14). The line of the data as given, from exact rational arithmetic
// (tests/data/last_bits_regression_reference.py): a, b and rss within a
// unit or two in the last place, yhat and res about the mean within 2^-96
// of |a| + |x b| (a and b carried to 2^-100), and the values that take Sxx,
// Syy and the mean from the sums (the errors, rsq, the leverages and the
// limits) to 1e-14 or better.
TEST(SimpleRegression, LastBitsAndFarPointsJustInsideTheRules) {
    const std::vector<TableLine> cases = table_lines("last_bits_regression_reference.txt");
    ASSERT_EQ(cases.size(), 21u);
    const double rel = 4e-16, derived = 1e-14;
    for (const TableLine &c : cases) {
        SCOPED_TRACE(c.name);
        const TableFit f = fit_table_line(c, rel);
        const Line &l = f.l;
        const Bands &o = f.o;
        const double a = c.want[0], b = c.want[1], rss = c.want[2];
        if (c.about == Zor_AboutMean) expect_rel(l.err_a, c.want[3], derived, "err_a");
        expect_rel(l.err_b, c.want[4], derived, "err_b");
        EXPECT_NEAR(l.rsq, c.want[5], derived) << "rsq";
        ZorError quiet = {};
        const double em = g01fbc(Zor_TailCentral, 0.95, l.df, &quiet) * std::sqrt(rss / l.df);
        ASSERT_EQ(c.obs.size(), c.x.size());
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            SCOPED_TRACE(i);
            const double yhat = c.obs[i][0], res = c.obs[i][1], hi = c.obs[i][2];
            // About zero the fit goes by the sums, whose residuals carry
            // the rounding of x b.
            const double parts = c.about == Zor_AboutMean ? 0x1p-96 * (std::fabs(c.x[i] * b) + std::fabs(a))
                                                          : 1e-15 * std::fabs(c.x[i] * b);
            EXPECT_NEAR(o.yhat[i], yhat, parts + rel * std::fabs(yhat));
            EXPECT_NEAR(o.res[i], res, parts + rel * std::fabs(res));
            const double w = c.w.empty() ? 1.0 : c.w[i];
            expect_rel(o.h[i], w * hi, derived, "h");
            // The limits are yhat -+ the half-width, each rounded.
            const double band = 2 * em * std::sqrt(hi);
            EXPECT_NEAR(o.ymu[i] - o.yml[i], band, derived * band + 2 * rel * std::fabs(yhat)) << "mean band";
        }
    }
}

// Residuals far smaller than the terms a - y and b x that cancel in them:
// x just beyond 2^-26 of the largest |x| apart (at 0.1, 1e-200 and
// -3e250), with |b x| 3e8 times the residuals (rss came 2.3e-8 off, the
// errors 1.1e-8, rsq 3.3e-9); lines through Unix times, 1 s apart (rss
// 5.8e-5 off with residuals of 1e-7) and about zero (1e-8); x about 1e5
// with a spread of 20 (3.8e-12); data on a line up to their own rounding
// (rss 19 times the exact value). The line of the data as given, from exact
// rational arithmetic (tests/data/last_bits_regression_reference.py, table
// cancelling_residuals_reference.txt): rss and rms within a few units in
// the last place, the errors and rsq to 1e-14, the residuals of g02cbc
// within the rounding of a, and a and b as the sums give them (a within
// 2^-40 of the largest |b x|).
TEST(SimpleRegression, ResidualsThatCancelGiveTheirSumOfSquares) {
    const std::vector<TableLine> cases = table_lines("cancelling_residuals_reference.txt");
    ASSERT_EQ(cases.size(), 12u);
    for (const TableLine &c : cases) {
        SCOPED_TRACE(c.name);
        const double a = c.want[0], b = c.want[1], rss = c.want[2];
        double big = 0.0;
        for (double x : c.x) big = std::max(big, std::fabs(b * x));
        Recorder rec;
        const Line l = fit(c.about, c.x, c.y, c.w, rec.fail());
        expect_success(rec, "g02cac");
        if (c.about == Zor_AboutMean) {
            EXPECT_NEAR(l.a, a, 0x1p-40 * big);
            expect_rel(l.err_a, c.want[3], 1e-14, "err_a");
        }
        expect_rel(l.b, b, 1e-15, "b");
        expect_rel(l.rss, rss, 2e-15, "rss");
        expect_rel(l.err_b, c.want[4], 1e-14, "err_b");
        EXPECT_NEAR(l.rsq, c.want[5], 1e-14) << "rsq";
        Recorder rec2;
        const Bands o = bands(c.about, c.x, c.y, c.w, 0.95, 0.95, rec2.fail());
        expect_success(rec2, "g02cbc");
        expect_rel(o.rms, rss / l.df, 4e-15, "rms");
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const double res = c.obs[i][1], parts = std::fabs(c.x[i] * b) + std::fabs(a);
            EXPECT_NEAR(o.res[i], res, 0x1p-40 * parts + 4e-16 * std::fabs(res)) << i;
        }
    }
}

TEST(SimpleRegression, PerfectFitWarnsWithoutSuccess) {
    const std::vector<double> x = {0, 1, 2}, y = {1, 3, 5};
    {
        Recorder rec;
        const Line l = fit(Zor_AboutMean, x, y, {}, rec.fail());
        expect_report(rec, "g02cac", ZW_RSS_EQ_ZERO,
                      "ZW_RSS_EQ_ZERO:\n  Residual sum of squares is zero, i.e. a perfect fit was obtained.");
        EXPECT_EQ(l.b, 2.0);
        EXPECT_EQ(l.a, 1.0);
        EXPECT_EQ(l.rss, 0.0);
        EXPECT_EQ(l.rsq, 1.0);
        EXPECT_EQ(l.err_a, 0.0);
        EXPECT_EQ(l.err_b, 0.0);
        EXPECT_EQ(l.df, 1.0);
    }
    // Perfect fits in g02cbc, also all y equal (b = 0, a = ybar) and a
    // fractional df (weights summing to 2.5): every limit is its fitted
    // value.
    struct Case {
        std::vector<double> y, w;
    };
    for (const Case &c : {Case{y, {}}, Case{{4, 4, 4}, {}}, Case{y, {1.0, 0.5, 1.0}}}) {
        Recorder rec;
        const Bands o = bands(Zor_AboutMean, x, c.y, c.w, 0.95, 0.99, rec.fail());
        expect_report(rec, "g02cbc", ZW_RMS_EQ_ZERO,
                      "ZW_RMS_EQ_ZERO:\n  Residual mean sum of squares is zero, i.e. a perfect fit was obtained.");
        EXPECT_EQ(o.rms, 0.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(o.yhat[i], c.y[i]);
            EXPECT_EQ(o.res[i], 0.0);
            EXPECT_EQ(o.yml[i], o.yhat[i]);
            EXPECT_EQ(o.ymu[i], o.yhat[i]);
            EXPECT_EQ(o.yl[i], o.yhat[i]);
            EXPECT_EQ(o.yu[i], o.yhat[i]);
        }
    }
    // All y equal is no fit at all for g02cac.
    Recorder rec;
    const Line l = fit(Zor_AboutMean, x, {4, 4, 4}, {}, rec.fail());
    expect_report(rec, "g02cac", ZE_X_OR_Y_IDEN, "ZE_X_OR_Y_IDEN:\n  On entry, all elements of x and/or y are equal.");
    EXPECT_EQ(l.b, kUnset);
}

// All x equal, or all y equal, of values whose mean the sums round off
// them (x = 0.1 three times summed to 0.30000000000000004, whose third
// left Sxx = 6e-34 and a slope of 0 with err_b 3e16 and no report; 42 of
// the 96 cases of the loop below were taken as fits), with and without
// weights (an observation of weight 0 holding another value), and near the
// ends of the range. g02cac reports ZE_X_OR_Y_IDEN; g02cbc reports ZE_X_IDEN for x, and
// for y fits b = 0 and a = that value: every fitted value and limit is it,
// every residual and rms 0, with the warning. Also through a line of mixed
// scales (x = 1 .. 5 beside 1e12), which g02cbc forms from the exact sums.
TEST(SimpleRegression, EqualValuesAreRecognisedWhateverTheirMeanRoundsTo) {
    const char *const iden = "ZE_X_OR_Y_IDEN:\n  On entry, all elements of x and/or y are equal.";
    const char *const x_iden = "ZE_X_IDEN:\n  On entry, all elements of x are equal.";
    const char *const rms_zero =
        "ZW_RMS_EQ_ZERO:\n  Residual mean sum of squares is zero, i.e. a perfect fit was obtained.";
    const std::vector<double> others = {-1.1, -0.68, -0.16, 0.25, 0.31, 1.7, 2.2, 3.9, 4.05, 6.5};
    const std::vector<double> weights = {0.7, 0.0, 1.6, 2.9, 0.45, 1.0, 3.3, 0.2, 1.9, 0.8};
    for (const double v : {0.1, 0.7, 1.0 / 3.0, 3.0, 1e5 + 0.1, -2.43e10, 1e-300, 3e300}) {
        for (const std::size_t n : {3u, 7u, 10u}) {
            for (const bool weighted : {false, true}) {
                for (const bool x_equal : {true, false}) {
                    SCOPED_TRACE(std::to_string(v) + " n " + std::to_string(n) + (weighted ? " weighted" : "") +
                                 (x_equal ? " x" : " y"));
                    std::vector<double> same(n, v), other(others.begin(), others.begin() + n), w;
                    if (weighted) {
                        w.assign(weights.begin(), weights.begin() + n);
                        same[1] = 2 * v;  // of weight 0
                    }
                    const std::vector<double> &x = x_equal ? same : other, &y = x_equal ? other : same;
                    Recorder rec;
                    const Line l = fit(Zor_AboutMean, x, y, w, rec.fail());
                    expect_report(rec, "g02cac", ZE_X_OR_Y_IDEN, iden);
                    EXPECT_EQ(l.b, kUnset);
                    EXPECT_EQ(l.rss, kUnset);
                    Recorder rec2;
                    const Bands o = bands(Zor_AboutMean, x, y, w, 0.95, 0.99, rec2.fail());
                    if (x_equal) {
                        expect_report(rec2, "g02cbc", ZE_X_IDEN, x_iden);
                        EXPECT_TRUE(untouched(o.yhat) && untouched(o.res) && untouched(o.h));
                        EXPECT_EQ(o.rms, kUnset);
                        continue;
                    }
                    expect_report(rec2, "g02cbc", ZW_RMS_EQ_ZERO, rms_zero);
                    EXPECT_EQ(o.rms, 0.0);
                    for (std::size_t i = 0; i < n; ++i) {
                        EXPECT_EQ(o.yhat[i], v) << i;
                        EXPECT_EQ(o.res[i], weighted && i == 1 ? v : 0.0) << i;
                        EXPECT_EQ(o.yml[i], v) << i;
                        EXPECT_EQ(o.ymu[i], v) << i;
                        EXPECT_EQ(o.yl[i], v) << i;
                        EXPECT_EQ(o.yu[i], v) << i;
                    }
                }
            }
        }
    }
    // y all 0.1 beside x of mixed scales, weighted or not.
    const std::vector<double> x = {1, 2, 3, 4, 5, 1e12}, y(6, 0.1);
    for (const std::vector<double> &w : {std::vector<double>{}, std::vector<double>{1, 2, 1, 3, 1, 100}}) {
        Recorder rec;
        fit(Zor_AboutMean, x, y, w, rec.fail());
        expect_report(rec, "g02cac", ZE_X_OR_Y_IDEN, iden);
        Recorder rec2;
        const Bands o = bands(Zor_AboutMean, x, y, w, 0.95, 0.99, rec2.fail());
        expect_report(rec2, "g02cbc", ZW_RMS_EQ_ZERO, rms_zero);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(o.yhat[i], 0.1) << i;
            EXPECT_EQ(o.res[i], 0.0) << i;
        }
    }
}

// All x equal beside y far from unit magnitude (and the reverse), where the
// data enter the sums scaled by powers of two: the common value must come
// back in the data's own units, or the spread of equal values is taken for
// a fit (x = 0.1 three times beside y = (1, 2, 4) 1e200 gave code 0 with
// b = -2.9e185 and rms = inf).
TEST(SimpleRegression, EqualValuesBesideDataFarFromUnitMagnitude) {
    struct Case {
        std::vector<double> x, y;
        bool x_equal;
    };
    const std::vector<Case> cases = {
        {{0.1, 0.1, 0.1}, {1e200, 2e200, 4e200}, true},
        {{0.1, 0.1, 0.1}, {1e-200, 2e-200, 4e-200}, true},
        {{3e250, 3e250, 3e250, 3e250}, {1.0, 2.0, 4.0, 3.5}, true},
        {{1e200, 2e200, 4e200}, {0.1, 0.1, 0.1}, false},
        {{1.0, 2.0, 4.0, 3.5}, {7e-250, 7e-250, 7e-250, 7e-250}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x[0]) + " " + std::to_string(c.y[0]));
        Recorder rec;
        const Line l = fit(Zor_AboutMean, c.x, c.y, {}, rec.fail());
        expect_code(rec, "g02cac", ZE_X_OR_Y_IDEN);
        EXPECT_EQ(l.b, kUnset);
        Recorder rec2;
        const Bands o = bands(Zor_AboutMean, c.x, c.y, {}, 0.95, 0.99, rec2.fail());
        if (c.x_equal) {
            expect_code(rec2, "g02cbc", ZE_X_IDEN);
            EXPECT_TRUE(untouched(o.res));
            continue;
        }
        expect_code(rec2, "g02cbc", ZW_RMS_EQ_ZERO);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_EQ(o.yhat[i], c.y[0]) << i;
            EXPECT_EQ(o.res[i], 0.0) << i;
        }
    }
}

namespace {

// y - a - b x of doubles x, y, a, b, exactly, rounded at the end: the
// terms y, -a, -(b x) and the rounding error of b x (exact by fma) are
// summed into an expansion of non-overlapping parts, each addition split
// into its rounded sum and the exact error of that rounding, and the parts
// are added from the smallest (within an ulp of the exact value).
double exact_residual(double x, double y, double a, double b) {
    const double p = b * x;
    std::vector<double> parts;
    for (const double t : {y, -a, -p, -std::fma(b, x, -p)}) {
        std::vector<double> grown;
        double q = t;
        for (const double c : parts) {
            const double sum = q + c, bv = sum - q;
            const double err = (q - (sum - bv)) + (c - bv);
            if (err != 0.0) grown.push_back(err);
            q = sum;
        }
        grown.push_back(q);
        parts = grown;
    }
    double r = 0.0;
    for (const double c : parts) r += c;
    return r;
}

}  // namespace

// A line through Unix times a minute apart with residuals of 1e-7, where a
// and b x are 3e8 times the residuals, so that y - a - b x cancels all but
// a few bits when rounded step by step (3.3 % off): every residual of
// g02cbc is y - a - b x at the line g02cac returns, to a few ulps of
// itself, with and without weights.
TEST(SimpleRegression, ResidualsFarFromTheOriginAreThoseOfTheLineReturned) {
    const std::size_t n = 20;
    std::vector<double> x(n), y(n), w(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = 1.7e9 + 60.0 * static_cast<double>(i);
        y[i] = 2.5e-3 * x[i] + 7.0 + 1e-7 * (static_cast<double>((7 * i) % 11) - 5.0) / 5.0;
        w[i] = 1.0 + static_cast<double>(i % 3);
    }
    for (const std::vector<double> &wt : {std::vector<double>{}, w}) {
        SCOPED_TRACE(wt.empty() ? "unweighted" : "weighted");
        Recorder rec;
        const Line l = fit(Zor_AboutMean, x, y, wt, rec.fail());
        expect_success(rec, "g02cac");
        Recorder rec2;
        const Bands o = bands(Zor_AboutMean, x, y, wt, 0.95, 0.95, rec2.fail());
        expect_success(rec2, "g02cbc");
        for (std::size_t i = 0; i < n; ++i) {
            const double want = exact_residual(x[i], y[i], l.a, l.b);
            EXPECT_NEAR(o.res[i], want, 1e-15 * std::fabs(want)) << i;
        }
    }
}

TEST(SimpleRegression, NoDegreesOfFreedom) {
    const char *const zero_dof =
        "ZE_ZERO_DOF_RESID:\n  The degrees of freedom for the residuals are zero, i.e. the designated\n"
        "  number of parameters = the effective number of observations.";
    const char *const sw_low =
        "ZE_SW_LOW:\n  On entry, the sum of elements of wt must be greater than 1.0 if mean = Zor_AboutZero\n"
        "  or greater than 2.0 if mean = Zor_AboutMean.";
    {
        // Two points about the mean: the line through them, df = 0.
        Recorder rec;
        const Line l = fit(Zor_AboutMean, {1, 3}, {2, 8}, {}, rec.fail());
        expect_report(rec, "g02cac", ZE_ZERO_DOF_RESID, zero_dof);
        EXPECT_EQ(l.b, 3.0);
        EXPECT_EQ(l.a, -1.0);
        EXPECT_EQ(l.df, 0.0);
        EXPECT_EQ(l.rss, kUnset);
        EXPECT_EQ(l.err_a, kUnset);
        EXPECT_EQ(l.err_b, kUnset);
    }
    {
        // One point through the origin: b = y/x, err_b holds Sxx = x^2.
        Recorder rec;
        const Line l = fit(Zor_AboutZero, {2}, {5}, {}, rec.fail());
        expect_report(rec, "g02cac", ZE_ZERO_DOF_RESID, zero_dof);
        EXPECT_EQ(l.b, 2.5);
        EXPECT_EQ(l.err_b, 4.0);
        EXPECT_EQ(l.df, 0.0);
        EXPECT_EQ(l.a, kUnset);
        EXPECT_EQ(l.rsq, kUnset);
    }
    {
        // Weights 0.5 on four points: W = 2.0 is not enough about the mean.
        Recorder rec;
        const Line l = fit(Zor_AboutMean, {1, 2, 3, 4}, {2, 3, 5, 6}, {0.5, 0.5, 0.5, 0.5}, rec.fail());
        expect_report(rec, "g02cac", ZE_SW_LOW, sw_low);
        EXPECT_EQ(l.df, 0.0);
        EXPECT_NEAR(l.b, 1.4, 4e-16);
        EXPECT_EQ(l.rss, kUnset);
        Recorder rec2;
        const Line z = fit(Zor_AboutZero, {1, 2}, {2, 3}, {0.5, 0.5}, rec2.fail());
        expect_report(rec2, "g02cac", ZE_SW_LOW, sw_low);
        EXPECT_EQ(z.err_b, 2.5);  // Sxx
        EXPECT_EQ(z.df, 0.0);
    }
    {
        // g02cbc: yhat and res written, rms, h and the limits not.
        Recorder rec;
        const Bands o = bands(Zor_AboutMean, {1, 3}, {2, 8}, {}, 0.9, 0.9, rec.fail());
        expect_report(rec, "g02cbc", ZE_ZERO_DOF_RESID, zero_dof);
        EXPECT_EQ(o.yhat[0], 2.0);
        EXPECT_EQ(o.yhat[1], 8.0);
        EXPECT_EQ(o.res[0], 0.0);
        EXPECT_EQ(o.rms, kUnset);
        EXPECT_TRUE(untouched(o.h) && untouched(o.yml) && untouched(o.ymu) && untouched(o.yl) && untouched(o.yu));
        Recorder rec2;
        const Bands w = bands(Zor_AboutZero, {1, 2}, {2, 3}, {0.5, 0.5}, 0.9, 0.9, rec2.fail());
        expect_report(rec2, "g02cbc", ZE_SW_LOW, sw_low);
        EXPECT_NEAR(w.yhat[1], 2 * 1.6, 1e-15);
        EXPECT_EQ(w.rms, kUnset);
        EXPECT_TRUE(untouched(w.h) && untouched(w.yu));
    }
}

TEST(SimpleRegression, FractionalDegreesOfFreedom) {
    // Weights summing to 2.5 about the mean give df = 0.5; the deviate
    // comes by the beta route: t(0.5) at central 0.95 is 164.5576735
    // (scipy), not 0, so the limits are wide and not equal to the fit.
    const std::vector<double> x = {1, 2, 4, 7}, y = {1.5, 2.1, 4.4, 6.2};
    const std::vector<double> w = {0.5, 0.75, 0.75, 0.5};
    Recorder rec;
    const Line l = fit(Zor_AboutMean, x, y, w, rec.fail());
    expect_success(rec, "g02cac");
    EXPECT_EQ(l.df, 0.5);
    Recorder rec2;
    const Bands o = bands(Zor_AboutMean, x, y, w, 0.95, 0.95, rec2.fail());
    expect_success(rec2, "g02cbc");
    const double s = std::sqrt(o.rms);
    for (int i = 0; i < 4; ++i) {
        const double hi = i == 0 ? o.h[i] / 0.5 : o.h[i] / w[i];
        EXPECT_NEAR((o.ymu[i] - o.yhat[i]) / (s * std::sqrt(hi)), 164.55767352096103, 164.56 * 2e-6);
    }
    // With df = 0.05 the deviate at 0.99 is 1.1404359e39 (mpmath), from a
    // beta deviate of 3.8e-80 far in its lower tail, which the beta route
    // reaches: the limits are that wide (within the route's 5e-6 in the
    // beta deviate, half that in t). At 0.5 it is 119583.376.
    const std::vector<double> wz = {0.3, 0.25, 0.25, 0.25};  // W = 1.05 about zero
    Recorder rec3;
    const Bands z = bands(Zor_AboutZero, x, y, wz, 0.5, 0.99, rec3.fail());
    expect_success(rec3, "g02cbc");
    const double sz = std::sqrt(z.rms);
    const double t99 = 1.1404359422183367e39;
    for (int i = 0; i < 4; ++i) {
        const double hi = z.h[i] / wz[i];
        EXPECT_NEAR((z.ymu[i] - z.yhat[i]) / (sz * std::sqrt(hi)), 119583.37585467176, 119583.4 * 1e-6);
        EXPECT_NEAR((z.yu[i] - z.yhat[i]) / (sz * std::sqrt(hi + 1.0)), t99, t99 * 1e-5);
        EXPECT_NEAR((z.yhat[i] - z.yl[i]) / (sz * std::sqrt(hi + 1.0)), t99, t99 * 1e-5);
    }
}

TEST(SimpleRegression, ZeroWeightObservationsEnterNoSum) {
    // An observation of weight 0 holding a huge value, an infinity or a NaN
    // changes no result of the others; its own fitted value is the line's.
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 3, 5, 6}, w = {1, 2, 1, 1};
    const Line want = fit(Zor_AboutMean, x, y, w, nullptr);
    const Bands want_b = bands(Zor_AboutMean, x, y, w, 0.9, 0.95, nullptr);
    for (const double junk : {1e300, kInf, kNaN}) {
        std::vector<double> xj = x, yj = y, wj = w;
        xj.insert(xj.begin() + 1, junk), yj.insert(yj.begin() + 1, -junk), wj.insert(wj.begin() + 1, 0.0);
        Recorder rec;
        const Line l = fit(Zor_AboutMean, xj, yj, wj, rec.fail());
        expect_success(rec, "g02cac");
        EXPECT_EQ(l.a, want.a);
        EXPECT_EQ(l.b, want.b);
        EXPECT_EQ(l.rss, want.rss);
        EXPECT_EQ(l.err_a, want.err_a);
        const Bands o = bands(Zor_AboutMean, xj, yj, wj, 0.9, 0.95, nullptr);
        EXPECT_EQ(o.rms, want_b.rms);
        EXPECT_EQ(o.ymu[0], want_b.ymu[0]);
        EXPECT_EQ(o.yl[4], want_b.yl[3]);
        EXPECT_EQ(o.h[1], 0.0);
    }
}

TEST(SimpleRegression, NaNDataGiveNaNResults) {
    // An infinity is taken as a NaN is (the line through it has no finite
    // coefficients to report).
    for (const double bad : {kNaN, kInf, -kInf}) {
        for (const Zor_RegressAbout about : {Zor_AboutMean, Zor_AboutZero}) {
            SCOPED_TRACE(bad);
            const std::vector<double> x = {1, 2, bad, 4}, y = {2, 3, 5, 6};
            Recorder rec;
            const Line l = fit(about, x, y, {}, rec.fail());
            expect_success(rec, "g02cac");
            EXPECT_TRUE(std::isnan(l.b) && std::isnan(l.rss) && std::isnan(l.rsq) && std::isnan(l.err_b));
            if (about == Zor_AboutMean) {
                EXPECT_TRUE(std::isnan(l.a) && std::isnan(l.err_a));
            }
            Recorder rec2;
            const Bands o = bands(about, y, x, {}, 0.9, 0.9, rec2.fail());  // the NaN in y
            expect_success(rec2, "g02cbc");
            EXPECT_TRUE(std::isnan(o.rms));
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(std::isnan(o.yhat[i]) && std::isnan(o.ymu[i]) && std::isnan(o.yl[i]));
        }
    }
}

TEST(SimpleRegression, FailuresAndTheirTexts) {
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 3, 5, 6};
    const std::string bad_mean = "ZE_BAD_PARAM:\n  On entry parameter mean had an illegal value.";
    const std::string neg = "ZE_NEG_WEIGHT:\n  On entry, at least one of the weights is negative.";
    const std::string low =
        "ZE_WT_LOW:\n  On entry, wt must contain 1 positive element if mean = Zor_AboutZero or at least\n"
        "  2 positive elements if mean = Zor_AboutMean.";
    struct Case {
        Zor_RegressAbout about;
        Integer n;
        std::vector<double> xx, w;
        Integer code;
        std::string text_cac, text_cbc;
    };
    const std::vector<Case> cases = {
        {2, 4, x, {}, ZE_BAD_PARAM, bad_mean, bad_mean},
        {-1, 4, x, {}, ZE_BAD_PARAM, bad_mean, bad_mean},
        {Zor_AboutMean, 1, x, {}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1.", ""},
        {Zor_AboutZero, 0, x, {}, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0.", ""},
        {Zor_AboutMean, 4, x, {1, 0, -1, 1}, ZE_NEG_WEIGHT, neg, neg},
        // NaN and infinite weights are refused as negative ones are.
        {Zor_AboutMean, 4, x, {1, kNaN, 1, 1}, ZE_NEG_WEIGHT, neg, neg},
        {Zor_AboutZero, 4, x, {1, 1, kInf, 1}, ZE_NEG_WEIGHT, neg, neg},
        {Zor_AboutMean, 4, x, {0, 0, 3, 0}, ZE_WT_LOW, low, low},
        {Zor_AboutZero, 4, x, {0, 0, 0, 0}, ZE_WT_LOW, low, low},
        {Zor_AboutMean, 4, {2, 2, 2, 2}, {}, ZE_X_OR_Y_IDEN, "", "ZE_X_IDEN:\n  On entry, all elements of x are equal."},
        {Zor_AboutZero, 4, {0, 0, 0, 0}, {1, 1, 0, 1}, ZE_X_OR_Y_IDEN, "",
         "ZE_X_IDEN:\n  On entry, all elements of x are equal."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Line l = fit(c.about, c.xx, y, c.w, rec.fail(), c.n);
        if (!c.text_cac.empty()) {
            expect_report(rec, "g02cac", c.code, c.text_cac);
        } else {
            expect_report(rec, "g02cac", ZE_X_OR_Y_IDEN, "ZE_X_OR_Y_IDEN:\n  On entry, all elements of x and/or y are equal.");
        }
        EXPECT_EQ(l.a, kUnset);
        EXPECT_EQ(l.b, kUnset);
        EXPECT_EQ(l.err_b, kUnset);
        EXPECT_EQ(l.df, kUnset);
        Recorder rec2;
        const Bands o = bands(c.about, c.xx, y, c.w, 0.9, 0.9, rec2.fail(), c.n);
        expect_report(rec2, "g02cbc", c.code == ZE_X_OR_Y_IDEN ? ZE_X_IDEN : c.code,
                      c.text_cbc.empty() ? c.text_cac : c.text_cbc);
        EXPECT_TRUE(untouched(o.yhat) && untouched(o.res) && untouched(o.h) && untouched(o.yu));
        EXPECT_EQ(o.rms, kUnset);
    }
    // The levels, NaN included (reported by the first check naming it).
    struct Level {
        double clm, clp;
        Integer code;
        const char *text;
    };
    const std::vector<Level> levels = {
        {1.0, 0.5, ZE_REAL_ARG_GE, "ZE_REAL_ARG_GE:\n  On entry, clm must not be greater than or equal to 1.0: clm = 1."},
        {0.0, 0.5, ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE:\n  On entry, clm must not be less than or equal to 0.0: clm = 0."},
        {kNaN, 0.5, ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, clm must not be greater than or equal to 1.0: clm = nan."},
        {0.5, 2.0, ZE_REAL_ARG_GE, "ZE_REAL_ARG_GE:\n  On entry, clp must not be greater than or equal to 1.0: clp = 2."},
        {0.5, -0.5, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, clp must not be less than or equal to 0.0: clp = -0.5."},
        {0.5, kNaN, ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, clp must not be greater than or equal to 1.0: clp = nan."},
    };
    for (const Level &c : levels) {
        Recorder rec;
        const Bands o = bands(Zor_AboutMean, x, y, {}, c.clm, c.clp, rec.fail());
        expect_report(rec, "g02cbc", c.code, c.text);
        EXPECT_TRUE(untouched(o.yhat) && untouched(o.yml));
    }
}

TEST(SimpleRegression, CheckOrder) {
    using zor::test::BadArgs;
    static const std::vector<double> x = {1, 2, 3, 4}, flat = {2, 2, 2, 2}, y = {2, 3, 5, 6};
    static const std::vector<double> good = {1, 1, 1, 1}, neg = {1, -1, 1, 1}, low = {0, 1, 0, 0},
                                     neg_low = {0, -1, 0, 0};
    auto weights = [](bool negative, bool few) -> const std::vector<double> & {
        return negative ? (few ? neg_low : neg) : (few ? low : good);
    };
    zor::test::expect_record_check_order({
        {"g02cac", 5,
         [weights](BadArgs b, ZorError *f) {
             double a, bb, ea, eb, rsq, rss, df;
             g02cac(b[0] ? 3 : Zor_AboutMean, b[1] ? 1 : 4, b[4] ? flat.data() : x.data(), y.data(),
                    weights(b[2], b[3]).data(), &a, &bb, &ea, &eb, &rsq, &rss, &df, f);
         }},
        // clm >= 1 and clm <= 0 cannot both hold: check 3 is clm <= 0 alone,
        // and likewise for clp.
        {"g02cbc", 9,
         [weights](BadArgs b, ZorError *f) {
             std::vector<double> out(4 * 7);
             double rms;
             const double clm = b[2] ? 1.0 : (b[3] ? 0.0 : 0.9);
             const double clp = b[4] ? 1.0 : (b[5] ? 0.0 : 0.9);
             double *o = out.data();
             g02cbc(b[0] ? 3 : Zor_AboutMean, b[1] ? 1 : 4, b[8] ? flat.data() : x.data(), y.data(),
                    weights(b[6], b[7]).data(), clm, clp, o, o + 4, o + 8, o + 12, o + 16, o + 20, o + 24, &rms, f);
         }},
    });
}
