// Updating a regression fit: observations added and deleted (g02dcc, with
// the downdate g02dcz), variables added and deleted (g02dec, g02dfc),
// estimates from the updated fit (g02ddc) and a new response (g02dgc),
// each compared with a fit from scratch by numpy; round trips; the
// failures with their texts, the mended ones leaving q as it came, byte for
// byte; allocation failures; the order of the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

constexpr Integer kRows = 14, kCols = 4;
constexpr double kUnset = -777.0;

struct RefFit {
    std::string name;
    Zor_IncludeMean mean = 0;
    std::vector<double> b, se, cov;
    double rss = 0, df = 0;
};

struct Data {
    std::vector<double> x, y, y2, w;  // x row-major kRows by kCols
    std::vector<RefFit> fits;
    const RefFit &fit(const std::string &name) const {
        for (const RefFit &f : fits)
            if (f.name == name) return f;
        ADD_FAILURE() << "no reference fit " << name;
        return fits.front();
    }
    std::vector<double> column(int j) const {
        std::vector<double> c(kRows);
        for (int i = 0; i < kRows; ++i) c[i] = x[i * kCols + j];
        return c;
    }
};

const Data &data() {
    static const Data d = [] {
        Data d;
        for (const auto &row : zor::test::read_reference_table("regression_update_reference.txt")) {
            const std::string tag = row.text(0);
            std::vector<double> rest;
            for (std::size_t j = 1; j < row.size(); ++j) rest.push_back(row.real(j));
            if (tag == "x") d.x.insert(d.x.end(), rest.begin(), rest.end());
            else if (tag == "y") d.y = rest;
            else if (tag == "y2") d.y2 = rest;
            else if (tag == "w") d.w = rest;
            else if (tag == "fit") {
                d.fits.emplace_back();
                d.fits.back().name = row.text(1);
                d.fits.back().mean = static_cast<Zor_IncludeMean>(row.integer(2));
            } else if (tag == "b") d.fits.back().b = rest;
            else if (tag == "se") d.fits.back().se = rest;
            else if (tag == "cov") d.fits.back().cov = rest;
            else if (tag == "rss") {
                d.fits.back().rss = row.real(1);
                d.fits.back().df = row.real(3);
            }
        }
        return d;
    }();
    return d;
}

// A fit by g02dac and the arrays it leaves, with room for one more column.
struct Fit {
    Integer n = 0, ip = 0, tdq = 0;
    std::vector<double> b, se, cov, res, h, q, p, work;
    double rss = kUnset, df = kUnset;
    Zor_Boolean svd = FALSE;
    Integer rank = 0;
};

// Weights: wt where given, else the reference data's where weighted.
Fit fit_by_g02dac(Zor_IncludeMean mean, Integer n, const std::vector<Integer> &sx, const std::vector<double> &y,
                  bool weighted, double tol = 1e-10, const std::vector<double> *x = nullptr, Integer m = kCols,
                  const double wt[] = nullptr) {
    const Data &d = data();
    Fit f;
    f.n = n;
    f.ip = (mean == Zor_MeanInclude ? 1 : 0);
    for (Integer v : sx) f.ip += v > 0 ? 1 : 0;
    f.tdq = f.ip + 2;
    const std::size_t ip = static_cast<std::size_t>(f.ip) + 1;  // room for a variable more
    f.b.assign(ip, kUnset);
    f.se.assign(ip, kUnset);
    f.cov.assign(ip * (ip + 1) / 2, kUnset);
    f.res.assign(n, kUnset);
    f.h.assign(n, kUnset);
    f.q.assign(static_cast<std::size_t>(n) * f.tdq, kUnset);
    f.p.assign(ip * (ip + 2), kUnset);
    f.work.assign(ip * ip + 5 * (ip - 1), kUnset);
    Recorder rec;
    g02dac(mean, n, x != nullptr ? x->data() : d.x.data(), m, m, sx.data(), f.ip, y.data(),
           wt != nullptr ? wt : (weighted ? d.w.data() : nullptr), &f.rss, &f.df, f.b.data(), f.se.data(),
           f.cov.data(), f.res.data(), f.h.data(), f.q.data(), f.tdq, &f.svd, &f.rank, f.p.data(), tol,
           f.work.data(), rec.fail());
    expect_success(rec, "g02dac");
    const std::size_t used = static_cast<std::size_t>(f.ip);
    f.b.resize(used);
    f.se.resize(used);
    f.cov.resize(used * (used + 1) / 2);
    return f;
}

struct Estimates {
    std::vector<double> b, se, cov, p;
    double rss = kUnset, df = kUnset;
    Zor_Boolean svd = -5;
    Integer rank = -5;
};

Estimates estimates(const Fit &f, Integer n, Integer ip, double rss, ZorError *fail, double tol = 1e-10) {
    Estimates e;
    const std::size_t uip = static_cast<std::size_t>(ip);
    e.b.assign(uip, kUnset);
    e.se.assign(uip, kUnset);
    e.cov.assign(uip * (uip + 1) / 2, kUnset);
    e.p.assign(uip * (uip + 2), kUnset);
    e.rss = rss;
    g02ddc(n, ip, f.q.data(), f.tdq, &e.rss, &e.df, e.b.data(), e.se.data(), e.cov.data(), &e.svd, &e.rank,
           e.p.data(), tol, fail);
    return e;
}

void expect_close(const std::vector<double> &got, const std::vector<double> &want, double rel,
                  const std::string &what) {
    ASSERT_GE(got.size(), want.size()) << what;
    double scale = 0.0;
    for (double v : want) scale = std::max(scale, std::fabs(v));
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], rel * scale + 1e-300) << what << "[" << i << "]";
}

void expect_matches(const Estimates &e, const RefFit &r, double rel, const std::string &what) {
    expect_close(e.b, r.b, rel, what + " b");
    expect_close(e.se, r.se, rel, what + " se");
    expect_close(e.cov, r.cov, rel, what + " cov");
    EXPECT_NEAR(e.rss, r.rss, rel * r.rss) << what;
    EXPECT_EQ(e.df, r.df) << what;
}

// R^T R of the fit in q (ip parameters) against Xw^T Xw of the given rows
// and model columns (-1 standing for the constant).
void expect_gram(const Fit &f, Integer ip, const std::vector<int> &rows, const std::vector<int> &cols,
                 const std::string &what) {
    const Data &d = data();
    for (Integer a = 0; a < ip; ++a)
        for (Integer c = a; c < ip; ++c) {
            double rtr = 0.0, xtx = 0.0;
            for (Integer k = 0; k <= a; ++k) rtr += f.q[k * f.tdq + a + 1] * f.q[k * f.tdq + c + 1];
            for (int i : rows) {
                const double va = cols[a] < 0 ? 1.0 : d.x[i * kCols + cols[a]];
                const double vc = cols[c] < 0 ? 1.0 : d.x[i * kCols + cols[c]];
                xtx += d.w[i] * va * vc;
            }
            EXPECT_NEAR(rtr, xtx, 1e-12 * std::max(1.0, std::fabs(xtx)) * 10) << what << " " << a << c;
        }
}

std::vector<int> rows_except(int skip) {
    std::vector<int> r;
    for (int i = 0; i < kRows; ++i)
        if (i != skip) r.push_back(i);
    return r;
}

const std::vector<Integer> kThree = {1, 1, 1, 0};

// A sample's rows (x of m columns row-major, y, w) with those of weight 0
// moved last, the others in turn; and the number of positive weights.
struct Rows {
    std::vector<double> x, y, w;
    Integer positive = 0;
};

Rows zero_weights_last(const std::vector<double> &x, std::size_t m, const std::vector<double> &y,
                       const std::vector<double> &w) {
    Rows r;
    for (const bool zero : {false, true})
        for (std::size_t i = 0; i < y.size(); ++i) {
            if ((w[i] == 0.0) != zero) continue;
            r.x.insert(r.x.end(), x.begin() + static_cast<std::ptrdiff_t>(i * m),
                       x.begin() + static_cast<std::ptrdiff_t>((i + 1) * m));
            r.y.push_back(y[i]);
            r.w.push_back(w[i]);
            if (!zero) ++r.positive;
        }
    return r;
}


Integer observation(Fit &f, Zor_ObservUpdate update, Integer ix, const double *wt, ZorError *fail,
                    const std::vector<Integer> &sx = kThree, Zor_IncludeMean mean = Zor_MeanInclude) {
    g02dcc(update, mean, kCols, sx.data(), f.q.data(), f.tdq, f.ip, data().x.data(), kRows, kCols, ix,
           update == -1 ? 0.0 : data().y[ix - 1], wt, &f.rss, fail);
    return fail->code;
}

}  // namespace

TEST(RegressionUpdate, ObservationsAddedAndDeleted) {
    const Data &d = data();
    // Twelve observations fitted, the last two added: the fit of all.
    Fit f = fit_by_g02dac(Zor_MeanInclude, 12, kThree, d.y, true);
    for (Integer ix : {13, 14}) {
        Recorder rec;
        observation(f, Zor_AddObservation, ix, &d.w[ix - 1], rec.fail());
        expect_success(rec, "g02dcc");
    }
    {
        Recorder rec;
        const Estimates e = estimates(f, kRows, 4, f.rss, rec.fail());
        expect_success(rec, "g02ddc");
        EXPECT_EQ(e.svd, FALSE);
        EXPECT_EQ(e.rank, 4);
        expect_matches(e, d.fit("all"), 1e-12, "added");
        expect_gram(f, 4, rows_except(-1), {-1, 0, 1, 2}, "added");
    }
    // Observation 4 deleted: the fit without it; added back: the fit of all.
    const double rss_all = f.rss;
    const std::vector<double> q_all = f.q;
    {
        Recorder rec;
        observation(f, Zor_DeleteObservation, 4, &d.w[3], rec.fail());
        expect_success(rec, "g02dcc");
        const Estimates e = estimates(f, kRows - 1, 4, f.rss, rec.fail());
        expect_matches(e, d.fit("drop3"), 1e-11, "deleted");
        expect_gram(f, 4, rows_except(3), {-1, 0, 1, 2}, "deleted");
    }
    {
        Recorder rec;
        observation(f, Zor_AddObservation, 4, &d.w[3], rec.fail());
        expect_success(rec, "g02dcc");
        EXPECT_NEAR(f.rss, rss_all, 1e-12 * rss_all);
        const Estimates e = estimates(f, kRows, 4, f.rss, rec.fail());
        expect_matches(e, d.fit("all"), 1e-11, "round trip");
    }
    // A zero weight changes nothing.
    {
        const std::vector<double> before = f.q;
        const double rss = f.rss, zero = 0.0;
        for (Zor_ObservUpdate u : {Zor_AddObservation, Zor_DeleteObservation}) {
            Recorder rec;
            observation(f, u, 2, &zero, rec.fail());
            expect_success(rec, "g02dcc");
            EXPECT_EQ(std::memcmp(before.data(), f.q.data(), before.size() * sizeof(double)), 0);
            EXPECT_EQ(f.rss, rss);
        }
    }
    static_cast<void>(q_all);
}

TEST(RegressionUpdate, ObservationsThatCannotBeRemoved) {
    // A two-parameter fit built from nothing: one row leaves R singular, so
    // deleting gives ZE_MAT_NOT_UPD at the zero diagonal; with a second row,
    // deleting three times the first (||R^-T v|| >= 1) does too. q and rss
    // are unchanged in both.
    const std::vector<double> x = {1.0, 2.0, 1.0, -1.0, 3.0, 6.0};
    const std::vector<Integer> sx = {1, 1};
    Fit f;
    f.ip = 2, f.tdq = 3;
    f.q.assign(6, 0.0);
    f.rss = 0.0;
    const std::string text =
        "ZE_MAT_NOT_UPD:\n  The R matrix could not be updated: attempt to, either, delete non-existent\n"
        "  observation, or, add an observation to R matrix with zero diagonal element.";
    auto call = [&](Zor_ObservUpdate u, Integer ix, ZorError *fail) {
        g02dcc(u, Zor_MeanZero, 2, sx.data(), f.q.data(), f.tdq, 2, x.data(), 3, 2, ix, 1.0, nullptr, &f.rss, fail);
    };
    {
        Recorder rec;
        call(Zor_AddObservation, 1, rec.fail());
        expect_success(rec, "g02dcc");
    }
    for (int round = 0; round < 2; ++round) {
        const std::vector<double> before = f.q;
        const double rss = f.rss;
        Recorder rec;
        call(Zor_DeleteObservation, round == 0 ? 1 : 3, rec.fail());
        expect_report(rec, "g02dcc", ZE_MAT_NOT_UPD, text);
        EXPECT_EQ(std::memcmp(before.data(), f.q.data(), before.size() * sizeof(double)), 0) << round;
        EXPECT_EQ(f.rss, rss);
        Recorder add;
        if (round == 0) call(Zor_AddObservation, 2, add.fail());
    }
    // rss smaller than the removed square: R and c downdated, rss 0.
    const Data &d = data();
    Fit g = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    g.rss = 0.0;
    Recorder rec;
    observation(g, Zor_DeleteObservation, 4, &d.w[3], rec.fail());
    expect_report(rec, "g02dcc", ZE_RSS_NOT_UPD,
                  "ZE_RSS_NOT_UPD:\n  The rss could not be updated because the input rss was less\n"
                  "  then calculated decrease in rss when the new observation is deleted.");
    EXPECT_EQ(g.rss, 0.0);
    expect_gram(g, 4, rows_except(3), {-1, 0, 1, 2}, "downdated");
}

TEST(RegressionUpdate, DowndateOfTheTriangle) {
    // R^T R - alpha^2 x x^T = R1^T R1, with x taken at a stride.
    const std::vector<double> r0 = {3.0, 1.0, -2.0, 0.0, 2.5, 0.5, 0.0, 0.0, 1.5};
    const std::vector<double> x = {0.5, 99, -0.25, 99, 0.75};
    std::vector<double> r = r0, c(3), s(3);
    double rho = 0.0;
    g02dcz(3, 0.5, x.data(), 2, r.data(), 3, c.data(), s.data(), &rho);
    ASSERT_GT(rho, 0.0);
    const double v[3] = {0.25, -0.125, 0.375};
    for (int a = 0; a < 3; ++a)
        for (int b = a; b < 3; ++b) {
            double before = 0.0, after = 0.0;
            for (int k = 0; k < 3; ++k) {
                before += r0[k * 3 + a] * r0[k * 3 + b];
                after += r[k * 3 + a] * r[k * 3 + b];
            }
            EXPECT_NEAR(after, before - v[a] * v[b], 1e-14 * 20) << a << b;
        }
    // ||R^-T v|| >= 1: -||s|| returned, R unchanged.
    r = r0;
    g02dcz(3, 10.0, x.data(), 2, r.data(), 3, c.data(), s.data(), &rho);
    EXPECT_LT(rho, -1.0);
    EXPECT_EQ(r, r0);
}

TEST(RegressionUpdate, EstimatesFromTheFit) {
    const Data &d = data();
    Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    // rss <= 0 asks for it from the residual part of column 0; a positive
    // one is used as given.
    for (double in : {0.0, -1.0}) {
        Recorder rec;
        const Estimates e = estimates(f, kRows, 4, in, rec.fail());
        expect_success(rec, "g02ddc");
        expect_matches(e, d.fit("all"), 1e-12, "computed rss");
        EXPECT_EQ(e.p[0], kUnset);  // the reflector scalars are not touched
    }
    {
        Recorder rec;
        const Estimates e = estimates(f, kRows, 4, 2.0 * d.fit("all").rss, rec.fail());
        EXPECT_EQ(e.rss, 2.0 * d.fit("all").rss);
        for (std::size_t k = 0; k < e.cov.size(); ++k) EXPECT_NEAR(e.cov[k], 2.0 * d.fit("all").cov[k], 1e-12);
    }
    // The SVD road: rank 0 with tol >= 1 (all of c unexplained), and a
    // duplicated column through g02dac's own SVD road.
    {
        Recorder rec;
        const Estimates e = estimates(f, kRows, 4, 0.0, rec.fail(), 1.5);
        expect_success(rec, "g02ddc");
        EXPECT_EQ(e.svd, TRUE);
        EXPECT_EQ(e.rank, 0);
        EXPECT_EQ(e.df, kRows);
        double yy = 0.0;
        for (int i = 0; i < kRows; ++i) yy += d.w[i] * d.y[i] * d.y[i];
        EXPECT_NEAR(e.rss, yy, 1e-12 * yy);
        for (double v : e.b) EXPECT_EQ(v, 0.0);
    }
    std::vector<double> x5(kRows * 5);
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < 4; ++j) x5[i * 5 + j] = d.x[i * 4 + j];
        x5[i * 5 + 4] = d.x[i * 4 + 1];
    }
    const Fit dup = fit_by_g02dac(Zor_MeanInclude, kRows, {1, 1, 1, 0, 1}, d.y, true, 1e-10, &x5, 5);
    ASSERT_EQ(dup.svd, TRUE);
    {
        Recorder rec;
        const Estimates e = estimates(dup, kRows, 5, 0.0, rec.fail());
        expect_success(rec, "g02ddc");
        EXPECT_EQ(e.svd, TRUE);
        EXPECT_EQ(e.rank, dup.rank);
        expect_close(e.b, dup.b, 1e-12, "svd b");
        expect_close(e.cov, dup.cov, 1e-12, "svd cov");
        expect_close(e.se, dup.se, 1e-12, "svd se");
        EXPECT_NEAR(e.rss, dup.rss, 1e-12 * dup.rss);
        // The minimum-norm solution splits the duplicated coefficient.
        EXPECT_NEAR(e.b[2], e.b[4], 1e-12);
        expect_close({e.b[0], e.b[1], e.b[2] + e.b[4], e.b[3]}, d.fit("all").b, 1e-12, "svd sum");
    }
    // n = ip: no degrees of freedom; b, rank, df and the unscaled cov.
    {
        Recorder rec;
        const Estimates e = estimates(f, 4, 4, 1.0, rec.fail());
        expect_report(rec, "g02ddc", ZE_DOF_LE_ZERO, "ZE_DOF_LE_ZERO:\n  The degrees of freedom for error are <= zero.");
        EXPECT_EQ(e.df, 0.0);
        EXPECT_EQ(e.rank, 4);
        expect_close(e.b, d.fit("all").b, 1e-12, "no dof b");
        const double s2 = d.fit("all").rss / d.fit("all").df;
        for (std::size_t k = 0; k < e.cov.size(); ++k) EXPECT_NEAR(e.cov[k] * s2, d.fit("all").cov[k], 1e-12);
    }
    // A NaN in R: the decomposition fails.
    Fit bad = f;
    bad.q[1 * bad.tdq + 2] = kNaN;
    Recorder rec;
    const Estimates e = estimates(bad, kRows, 4, 1.0, rec.fail());
    expect_report(rec, "g02ddc", ZE_SVD_NOT_CONV, "ZE_SVD_NOT_CONV:\n  The singular value decomposition has failed to converge.");
    EXPECT_EQ(e.svd, TRUE);
    EXPECT_EQ(e.rank, -5);
    EXPECT_EQ(e.df, kUnset);
}

TEST(RegressionUpdate, VariablesAddedAndDeleted) {
    const Data &d = data();
    // Column 3 added to the fit of columns 0 to 2.
    {
        Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
        Recorder rec;
        const std::vector<double> x3 = d.column(3);
        g02dec(kRows, 4, f.q.data(), f.tdq, f.p.data(), d.w.data(), x3.data(), &f.rss, 1e-10, rec.fail());
        expect_success(rec, "g02dec");
        const double rss = d.fit("with_col3").rss;
        EXPECT_NEAR(f.rss, rss, 1e-12 * rss);
        const Estimates e = estimates(f, kRows, 5, f.rss, rec.fail());
        expect_matches(e, d.fit("with_col3"), 1e-11, "column added");
        expect_gram(f, 5, rows_except(-1), {-1, 0, 1, 2, 3}, "column added");
    }
    // The model built variable by variable from the raw response.
    {
        Fit f;
        f.ip = 0, f.tdq = 6;
        f.q.assign(kRows * 6, kUnset);
        f.p.assign(5, kUnset);
        for (int i = 0; i < kRows; ++i) f.q[i * 6] = d.y[i];
        const std::vector<double> ones(kRows, 1.0);
        for (int col = -1; col < 3; ++col) {
            Recorder rec;
            const std::vector<double> v = col < 0 ? ones : d.column(col);
            g02dec(kRows, f.ip, f.q.data(), f.tdq, f.p.data(), d.w.data(), v.data(), &f.rss, 1e-10, rec.fail());
            expect_success(rec, "g02dec");
            ++f.ip;
        }
        Recorder rec;
        const Estimates e = estimates(f, kRows, 4, f.rss, rec.fail());
        expect_matches(e, d.fit("all"), 1e-11, "built up");
    }
    // Parameter 3 (column 1) deleted; parameter 1 (the constant) deleted,
    // which moves every column; the last parameter deleted, which only adds
    // to rss.
    struct Case {
        const char *name;
        Zor_IncludeMean mean;
        std::vector<Integer> sx;
        Integer indx;
        const char *ref;
        std::vector<int> cols;
    };
    const std::vector<Case> cases = {
        {"middle", Zor_MeanInclude, kThree, 3, "without_col1", {-1, 0, 2}},
        {"first", Zor_MeanInclude, {1, 1, 1, 1}, 1, "no_constant", {0, 1, 2, 3}},
        {"last", Zor_MeanInclude, {1, 1, 1, 1}, 5, "all", {-1, 0, 1, 2}},
    };
    for (const Case &c : cases) {
        Fit f = fit_by_g02dac(c.mean, kRows, c.sx, d.y, true);
        Recorder rec;
        g02dfc(f.ip, f.q.data(), f.tdq, c.indx, &f.rss, rec.fail());
        expect_success(rec, "g02dfc");
        const Estimates e = estimates(f, kRows, f.ip - 1, f.rss, rec.fail());
        expect_matches(e, d.fit(c.ref), 1e-11, c.name);
        expect_gram(f, f.ip - 1, rows_except(-1), c.cols, c.name);
    }
    // Add then delete a variable: the starting estimates again.
    Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    const std::vector<double> x3 = d.column(3);
    {
        Recorder rec;
        g02dec(kRows, 4, f.q.data(), f.tdq, f.p.data(), d.w.data(), x3.data(), &f.rss, 1e-10, rec.fail());
        expect_success(rec, "g02dec");
    }
    Recorder rec;
    g02dfc(5, f.q.data(), f.tdq, 5, &f.rss, rec.fail());
    expect_success(rec, "g02dfc");
    expect_matches(estimates(f, kRows, 4, f.rss, rec.fail()), d.fit("all"), 1e-11, "add then delete");
}

TEST(RegressionUpdate, VariablesThatCannotBeAdded) {
    const Data &d = data();
    // A column in the span of the others, and any column when ip = n - 1.
    Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    const std::string text =
        "ZE_NVAR_NOT_IND:\n  The new independent variable is a linear combination of the\n"
        "  existing variables. The (ip+1)th column of q is, therefore, null.";
    std::vector<double> combo(kRows);
    for (int i = 0; i < kRows; ++i) combo[i] = 2.0 * d.x[i * 4] - d.x[i * 4 + 2] + 0.5;
    double rss = kUnset;
    Recorder rec;
    g02dec(kRows, 4, f.q.data(), f.tdq, f.p.data(), d.w.data(), combo.data(), &rss, 1e-8, rec.fail());
    expect_report(rec, "g02dec", ZE_NVAR_NOT_IND, text);
    EXPECT_EQ(f.p[4], 0.0);
    EXPECT_EQ(rss, kUnset);
    Fit g = fit_by_g02dac(Zor_MeanInclude, 5, kThree, d.y, false);
    const std::vector<double> x3 = d.column(3);
    Recorder rec2;
    g02dec(5, 4, g.q.data(), g.tdq, g.p.data(), nullptr, x3.data(), &rss, 1e-10, rec2.fail());
    expect_report(rec2, "g02dec", ZE_NVAR_NOT_IND, text);
    EXPECT_EQ(g.p[4], 0.0);
}

TEST(RegressionUpdate, NewResponse) {
    const Data &d = data();
    // Full rank, by both roads (a tolerance above 1/kappa takes the SVD
    // road at full rank): the fit of y2 from scratch; y itself gives the
    // fit back.
    for (double tol : {1e-10, 0.2}) {
        Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true, tol);
        EXPECT_EQ(f.svd, tol > 0.1 ? TRUE : FALSE);
        ASSERT_EQ(f.rank, 4);
        const Fit start = f;
        for (const bool same : {false, true}) {
            std::vector<double> b(4, kUnset), se(4, kUnset), res(kRows, kUnset);
            Recorder rec;
            g02dgc(kRows, d.w.data(), &f.rss, 4, f.rank, f.cov.data(), f.q.data(), f.tdq, f.svd, f.p.data(),
                   same ? d.y.data() : d.y2.data(), b.data(), se.data(), res.data(), f.work.data(), rec.fail());
            expect_success(rec, "g02dgc");
            if (same) {
                expect_close(b, start.b, 1e-12, "same b");
                expect_close(f.cov, start.cov, 1e-12, "same cov");
                expect_close(res, start.res, 1e-12, "same res");
                EXPECT_NEAR(f.rss, start.rss, 1e-12 * start.rss);
            } else {
                const RefFit &r = d.fit("new_response");
                expect_close(b, r.b, 1e-12, "y2 b");
                expect_close(se, r.se, 1e-12, "y2 se");
                expect_close(f.cov, r.cov, 1e-12, "y2 cov");
                EXPECT_NEAR(f.rss, r.rss, 1e-12 * r.rss);
                double sum = 0.0;
                for (double v : res) sum += v * v;
                EXPECT_NEAR(sum, r.rss, 1e-12 * r.rss);
            }
        }
    }
    // Rank-deficient: the fit g02dac makes of y2 directly.
    std::vector<double> x5(kRows * 5);
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < 4; ++j) x5[i * 5 + j] = d.x[i * 4 + j];
        x5[i * 5 + 4] = d.x[i * 4 + 1];
    }
    const std::vector<Integer> sx = {1, 1, 1, 0, 1};
    Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, sx, d.y, true, 1e-10, &x5, 5);
    const Fit direct = fit_by_g02dac(Zor_MeanInclude, kRows, sx, d.y2, true, 1e-10, &x5, 5);
    ASSERT_EQ(f.svd, TRUE);
    ASSERT_EQ(f.rank, 4);
    std::vector<double> b(5, kUnset), se(5, kUnset), res(kRows, kUnset);
    Recorder rec;
    g02dgc(kRows, d.w.data(), &f.rss, 5, f.rank, f.cov.data(), f.q.data(), f.tdq, f.svd, f.p.data(), d.y2.data(),
           b.data(), se.data(), res.data(), f.work.data(), rec.fail());
    expect_success(rec, "g02dgc");
    expect_close(b, direct.b, 1e-12, "svd b");
    expect_close(se, direct.se, 1e-12, "svd se");
    expect_close(f.cov, direct.cov, 1e-12, "svd cov");
    expect_close(res, direct.res, 1e-12, "svd res");
    EXPECT_NEAR(f.rss, direct.rss, 1e-12 * direct.rss);
}

// g02dgc fits a new response about its level only where the fit's first
// column is exactly the constant column sqrt(w_i) (the mean, or a column of
// ones given as data): a first column that is a constant near 1 (1 + 1e-13,
// 1 - 3e-14, one unit in the last place above 1) in a model without the
// mean is fitted as given, as g02dac fits it, so that b_0 is not off by the
// level times the constant's distance from 1. n = 10000, with and without
// weights; b, se and rss against g02dac's fit of the same response (with
// the mean where the column is ones). Before,
// a constant within 16 eps sqrt(n) of 1 was taken for the mean: b_0 1e-13
// relative off (g02dac within 8e-15 of the exact fit).
TEST(RegressionUpdate, NewResponseBesideAConstantColumnNearOne) {
    constexpr Integer n = 10000, m = 2, ip = 2;
    constexpr auto un = static_cast<std::size_t>(n);
    for (const double c : {1.0 + 1e-13, 1.0 - 3e-14, 1.0 + 0x1p-52, 1.0})
        for (const bool weighted : {false, true}) {
            char label[64];
            std::snprintf(label, sizeof label, "constant 1 %+.3g%s", c - 1.0, weighted ? ", weighted" : "");
            SCOPED_TRACE(label);
            std::vector<double> x(un * m), y(un), other(un), w(un);
            for (std::size_t i = 0; i < un; ++i) {
                const double t = static_cast<double>(i);
                x[i * m] = c;
                x[i * m + 1] = std::sin(0.37 * t);
                other[i] = 0.5 + x[i * m + 1] + 0.1 * std::cos(1.3 * t);
                y[i] = 0.5 + 2.0 * x[i * m + 1] + 0.1 * std::sin(2.9 * t);
                w[i] = i % 9 == 4 ? 0.0 : 0.5 + static_cast<double>(i % 4) / 4.0;
            }
            const double *wt = weighted ? w.data() : nullptr;
            const std::vector<Integer> sx = {1, 1};
            Fit f = fit_by_g02dac(Zor_MeanZero, n, sx, other, false, 0.0, &x, m, wt);
            // A column of ones is the mean: g02dac with the mean fits about
            // the level as well.
            const Fit direct = c == 1.0 ? fit_by_g02dac(Zor_MeanInclude, n, {0, 1}, y, false, 0.0, &x, m, wt)
                                        : fit_by_g02dac(Zor_MeanZero, n, sx, y, false, 0.0, &x, m, wt);
            Recorder rec;
            g02dgc(n, wt, &f.rss, ip, f.rank, f.cov.data(), f.q.data(), f.tdq, f.svd, f.p.data(), y.data(),
                   f.b.data(), f.se.data(), f.res.data(), f.work.data(), rec.fail());
            expect_success(rec, "g02dgc");
            EXPECT_NEAR(f.b[0], direct.b[0], 1e-14 * std::fabs(direct.b[0]));
            EXPECT_NEAR(f.b[1], direct.b[1], 1e-14 * std::fabs(direct.b[1]));
            expect_close(f.se, direct.se, 1e-13, "se");
            EXPECT_NEAR(f.rss, direct.rss, 1e-13 * direct.rss);
        }
}

// A straight line with the mean, responses at 0, 1e12 and 1e15, with and
// without weights (eight of them 0, the first observation's among them),
// against exact fits (tests/data/far_level_updates/line_fits.py): g02ddc on
// g02dac's q called as its header says (n the rows of q and rss computed
// without weights; with them n the positive weights and g02dac's rss, or
// rss computed with the zero weights last) and g02dgc taking the response
// over from the fit of another give the exact df, rss, b and se. Before,
// g02dgc fitted the response as given (at 1e15 rss 6 % off, the residuals
// off by 2).
TEST(RegressionUpdate, FarLevelsAndZeroWeightsAgainstExactLines) {
    constexpr Integer n = 40, ip = 2;
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("far_level_updates/line_fits.txt")) {
        const double level = row.real(1);
        const bool weighted = row.integer(2) != 0;
        SCOPED_TRACE("line " + std::to_string(row.line));
        std::vector<double> x(n), y(n), other(n), w(n, 1.0);
        for (Integer i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            x[u] = static_cast<double>(i);
            const double noise = static_cast<double>(((37 * i) % 11) - 5) / 8.0;
            y[u] = level + (0.25 * x[u] + noise);
            other[u] = level + (noise - 0.5 * x[u]);
            if (weighted) w[u] = i % 5 == 0 ? 0.0 : 1.0 + static_cast<double>(i % 3) / 2.0;
        }
        const double *wt = weighted ? w.data() : nullptr;
        const double df = row.real(3), rss = row.real(4), b0 = row.real(5), b1 = row.real(6);
        const double se0 = row.real(7), se1 = row.real(8);
        const auto expect_line = [&](double got_rss, const std::vector<double> &b, const std::vector<double> &se) {
            EXPECT_NEAR(got_rss, rss, 1e-12 * rss);
            EXPECT_NEAR(b[0], b0, 2.0 * 0x1p-52 * level + 1e-12);
            EXPECT_NEAR(b[1], b1, 1e-12 * std::fabs(b1));
            EXPECT_NEAR(se[0], se0, 1e-12 * se0);
            EXPECT_NEAR(se[1], se1, 1e-12 * se1);
        };
        const std::vector<Integer> sx = {1};
        Fit f = fit_by_g02dac(Zor_MeanInclude, n, sx, y, false, 0.0, &x, 1, wt);
        const Rows last = zero_weights_last(x, 1, y, w);
        std::vector<std::pair<Fit, double>> calls = {{f, weighted ? f.rss : 0.0}};
        if (weighted) calls.emplace_back(fit_by_g02dac(Zor_MeanInclude, n, sx, last.y, false, 0.0, &last.x, 1,
                                                       last.w.data()),
                                         0.0);
        for (const auto &[fit, rss_in] : calls) {
            Recorder rec_d;
            const Estimates e = estimates(fit, last.positive, ip, rss_in, rec_d.fail(), 0.0);
            expect_success(rec_d, "g02ddc");
            EXPECT_EQ(e.df, df);
            expect_line(e.rss, e.b, e.se);
        }
        f = fit_by_g02dac(Zor_MeanInclude, n, sx, other, false, 0.0, &x, 1, wt);
        Recorder rec;
        g02dgc(n, wt, &f.rss, ip, f.rank, f.cov.data(), f.q.data(), f.tdq, f.svd, f.p.data(), y.data(), f.b.data(),
               f.se.data(), f.res.data(), f.work.data(), rec.fail());
        expect_success(rec, "g02dgc");
        expect_line(f.rss, f.b, f.se);
        double sum = 0.0;
        for (const double r : f.res) sum += r * r;
        EXPECT_NEAR(sum, rss, 1e-12 * rss);
        ++cases;
    }
    EXPECT_EQ(cases, 6);
}

// A column given twice beside the mean and a third column (rank 3 of 4),
// responses at 0, 1e9 and 1e12, with and without weights (six of them 0),
// against the exact minimum-norm fits (tests/data/far_level_updates/
// duplicated_column.py). g02dac, which has the design, gives the exact b,
// the two coefficients of the column even. g02ddc on its q called as its
// header says (without weights n the rows of q and rss computed; with them
// n the positive weights and g02dac's rss, or rss computed with the zero
// weights last) and g02dgc taking the response over from the fit of
// another give the exact df, rss and se, b_0 and b_2 and the sum of the two
// coefficients; how they share that sum they take from R, whose null
// direction is the design's only to its rounding: b lies within the
// headers' figure |t| 8 eps sqrt(n) s_0 / s_(r-1) (2-norm) of the exact
// one, t = c_0 / R00 (about the level).
TEST(RegressionUpdate, ColumnTwiceFarFromZeroAgainstExactFits) {
    constexpr Integer n = 40, m = 3, ip = 4;
    constexpr auto uip = static_cast<std::size_t>(ip);
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("far_level_updates/duplicated_column.txt")) {
        const double level = row.real(1);
        const bool weighted = row.integer(2) != 0;
        SCOPED_TRACE("line " + std::to_string(row.line));
        std::vector<double> x(n * m), y(n), other(n), w(n, 1.0);
        for (Integer i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const double x1 = static_cast<double>(i), x2 = static_cast<double>(((7 * i * i) % 13) - 6) / 4.0;
            const double noise = static_cast<double>(((29 * i) % 17) - 8) / 16.0;
            x[u * 3] = x1;
            x[u * 3 + 1] = x2;
            x[u * 3 + 2] = x1;
            y[u] = level + (x1 / 16.0 - 2.0 * x2 + noise);
            other[u] = level + (noise - 0.5 * x2);
            if (weighted) w[u] = i % 7 == 3 ? 0.0 : 1.0 + static_cast<double>(i % 3) / 2.0;
        }
        const double *wt = weighted ? w.data() : nullptr;
        const double df = row.real(3), rss = row.real(4);
        std::vector<double> exact_b(uip), exact_se(uip);
        for (std::size_t j = 0; j < uip; ++j) {
            exact_b[j] = row.real(5 + j);
            exact_se[j] = row.real(9 + j);
        }
        const double spacing = level * 0x1p-52;
        // b of the exact fit: b_0 to the spacing at the level, b_2 and
        // b_1 + b_3 to 1e-12, and the whole within figure of it.
        const auto expect_b = [&](const std::vector<double> &b, double figure, const char *who) {
            EXPECT_NEAR(b[0], exact_b[0], 2.0 * spacing + 1e-12) << who;
            EXPECT_NEAR(b[2], exact_b[2], 1e-12 * std::fabs(exact_b[2])) << who;
            EXPECT_NEAR(b[1] + b[3], 2.0 * exact_b[1], 2e-12 * exact_b[1]) << who;
            double off = 0.0;
            for (std::size_t j = 0; j < uip; ++j) off += (b[j] - exact_b[j]) * (b[j] - exact_b[j]);
            EXPECT_LE(std::sqrt(off), figure + 2.0 * spacing + 1e-12) << who;
        };
        const auto expect_se = [&](double got_rss, const std::vector<double> &se, const char *who) {
            EXPECT_NEAR(got_rss, rss, 1e-12 * rss) << who;
            for (std::size_t j = 0; j < uip; ++j) EXPECT_NEAR(se[j], exact_se[j], 2e-12 * exact_se[j]) << who << j;
        };
        const std::vector<Integer> sx(static_cast<std::size_t>(m), 1);
        Fit f = fit_by_g02dac(Zor_MeanInclude, n, sx, y, false, 1e-10, &x, m, wt);
        ASSERT_EQ(f.svd, TRUE);
        ASSERT_EQ(f.rank, 3);
        const auto figure = [](const Fit &fit, Integer rows, const double sv[]) {
            return std::fabs(fit.q[0] / fit.q[1]) * 8.0 * 0x1p-52 * std::sqrt(static_cast<double>(rows)) * sv[0] /
                   sv[2];
        };
        EXPECT_EQ(f.df, df);
        expect_se(f.rss, f.se, "g02dac se");
        expect_b(f.b, 0.0, "g02dac");
        EXPECT_NEAR(f.b[1], exact_b[1], 1e-12 * exact_b[1]);  // the design's split: even
        EXPECT_NEAR(f.b[3], exact_b[3], 1e-12 * exact_b[3]);
        const Rows last = zero_weights_last(x, m, y, w);
        std::vector<std::pair<Fit, double>> calls = {{f, weighted ? f.rss : 0.0}};
        if (weighted) calls.emplace_back(fit_by_g02dac(Zor_MeanInclude, n, sx, last.y, false, 1e-10, &last.x, m,
                                                       last.w.data()),
                                         0.0);
        for (const auto &[fit, rss_in] : calls) {
            Recorder rec_d;
            const Estimates e = estimates(fit, last.positive, ip, rss_in, rec_d.fail());
            expect_success(rec_d, "g02ddc");
            EXPECT_EQ(e.svd, TRUE);
            EXPECT_EQ(e.rank, 3);
            EXPECT_EQ(e.df, df);
            expect_se(e.rss, e.se, "g02ddc se");
            expect_b(e.b, figure(fit, last.positive, e.p.data() + uip), "g02ddc");
        }
        f = fit_by_g02dac(Zor_MeanInclude, n, sx, other, false, 1e-10, &x, m, wt);
        ASSERT_EQ(f.rank, 3);
        Recorder rec;
        g02dgc(n, wt, &f.rss, ip, f.rank, f.cov.data(), f.q.data(), f.tdq, f.svd, f.p.data(), y.data(),
               f.b.data(), f.se.data(), f.res.data(), f.work.data(), rec.fail());
        expect_success(rec, "g02dgc");
        expect_se(f.rss, f.se, "g02dgc se");
        expect_b(f.b, figure(f, n, f.p.data() + uip), "g02dgc");  // c_0 in q now that of y
        ++cases;
    }
    EXPECT_EQ(cases, 6);
}

// g02ddc's degrees of freedom are n - rank for the caller's n, whatever the
// values in q and wherever a row stands: with rss computed from g02dac's
// q (n its rows) df, rss and se are g02dac's for an observation whose
// model row and response are 0.0 (a calibration's blank through the
// origin, the control row of indicators without the mean: in q a row of
// zeros, as a row of weight 0 is), a first observation that is tiny beside
// the others, and one of weight 1e-40, each first, in the middle and last.
// The same under powers of two of the response and the weights. Before,
// such a row standing among the first ip was taken for one of weight 0 and
// left out of df (df 19 for 20, se 2.7 % high), last it counted.
TEST(RegressionUpdate, DegreesOfFreedomOfEveryObservationInAnyOrder) {
    struct Case {
        const char *name;
        Zor_IncludeMean mean;
        Integer n, m;
        std::function<void(Integer, double *, double &, double &)> row;  // model row, response, weight
    };
    const std::vector<Case> cases = {
        {"a blank (0, 0) beside a line through the origin", Zor_MeanZero, 21, 1,
         [](Integer i, double *x, double &y, double &w) {
             x[0] = i == 0 ? 0.0 : static_cast<double>(i);
             y = i == 0 ? 0.0 : 2.5 * x[0] + 0.3 * std::sin(7.0 * i);
             w = 1.0;
         }},
        {"a control row (0, 0 | 0) beside two indicators", Zor_MeanZero, 17, 2,
         [](Integer i, double *x, double &y, double &w) {
             x[0] = i > 0 && i <= 8 ? 1.0 : 0.0;
             x[1] = i > 8 ? 1.0 : 0.0;
             y = i == 0 ? 0.0 : 3.0 + x[1] + 0.5 * std::sin(1.7 * i);
             w = 1.0;
         }},
        {"a tiny observation (-2e-12, 3e-12) beside x up to 1e3", Zor_MeanZero, 21, 1,
         [](Integer i, double *x, double &y, double &w) {
             x[0] = i == 0 ? -2e-12 : 50.0 * i;
             y = i == 0 ? 3e-12 : 0.8 * x[0] + std::cos(3.0 * i);
             w = 1.0;
         }},
        {"an observation of weight 1e-40", Zor_MeanZero, 21, 1,
         [](Integer i, double *x, double &y, double &w) {
             x[0] = i == 0 ? -3.0 : 1.0 + 0.45 * i;
             y = i == 0 ? -2.0 : 0.7 * x[0] + 0.2 * std::sin(5.0 * i);
             w = i == 0 ? 1e-40 : 1.0;
         }},
        {"a blank beside a line with the mean", Zor_MeanInclude, 12, 1,
         [](Integer i, double *x, double &y, double &w) {
             x[0] = i == 0 ? 0.0 : static_cast<double>(i);
             y = i == 0 ? 0.0 : 1.0 + 0.5 * x[0] + 0.25 * std::cos(2.0 * i);
             w = 1.0;
         }},
    };
    for (const Case &c : cases) {
        const auto un = static_cast<std::size_t>(c.n), um = static_cast<std::size_t>(c.m);
        for (const Integer at : {Integer{0}, c.n / 2, c.n - 1}) {
            SCOPED_TRACE(std::string(c.name) + ", at row " + std::to_string(at));
            // Row `at` holds the case's row 0, the others follow in turn.
            std::vector<double> x(un * um), y(un), w(un);
            for (Integer i = 0; i < c.n; ++i) {
                const auto r = static_cast<std::size_t>((i + at) % c.n);
                c.row(i, &x[r * um], y[r], w[r]);
            }
            const std::vector<Integer> sx(um, 1);
            const Fit f = fit_by_g02dac(c.mean, c.n, sx, y, false, 0.0, &x, c.m, w.data());
            for (const double rss_in : {0.0, f.rss}) {
                Recorder rec;
                const Estimates e = estimates(f, c.n, f.ip, rss_in, rec.fail(), 0.0);
                expect_success(rec, "g02ddc");
                EXPECT_EQ(e.df, f.df);
                EXPECT_NEAR(e.rss, f.rss, 1e-13 * f.rss);
                expect_close(e.se, f.se, 1e-13, "se");
                expect_close(e.b, f.b, 1e-13, "b");
                // The response times 2^k and the weights times 4^j: b and se
                // times 2^k, rss times 4^(k+j), df the same, bit for bit.
                for (const auto &[k, j] : {std::pair{-40, 0}, std::pair{60, 3}}) {
                    std::vector<double> ys(y), ws(w);
                    for (double &v : ys) v = std::ldexp(v, k);
                    for (double &v : ws) v = std::ldexp(v, 2 * j);
                    const Fit g = fit_by_g02dac(c.mean, c.n, sx, ys, false, 0.0, &x, c.m, ws.data());
                    Recorder rec_s;
                    const Estimates es = estimates(g, c.n, g.ip, rss_in == 0.0 ? 0.0 : g.rss, rec_s.fail(), 0.0);
                    expect_success(rec_s, "g02ddc");
                    EXPECT_EQ(es.df, e.df);
                    EXPECT_EQ(es.rss, std::ldexp(e.rss, 2 * (k + j)));
                    for (std::size_t i = 0; i < e.b.size(); ++i) {
                        EXPECT_EQ(es.b[i], std::ldexp(e.b[i], k)) << k << " " << j;
                        EXPECT_EQ(es.se[i], std::ldexp(e.se[i], k)) << k << " " << j;
                    }
                }
            }
        }
    }
}

// An exact fit's rss of 0.0 handed on to g02ddc asks it to compute rss,
// which then comes out 0.0 again: df stays n - rank and the routine
// succeeds, se 0. Constant responses on a column of ones built up by
// g02dcc (from a q of zeros, as g02dac would, g02dac's df) and fitted by
// g02dac with the mean, with and without weights (then n the positive
// weights, the zero weight last). Before, g02ddc took the zero rows of q
// for observations of weight 0: df 0 and ZE_DOF_LE_ZERO.
TEST(RegressionUpdate, ExactFitWithRssZero) {
    constexpr Integer n = 3, tdq = 2;
    std::vector<double> q(n * tdq, 0.0);
    double rss = 0.0;
    const double one = 1.0;
    for (Integer i = 0; i < n; ++i) {
        Recorder rec;
        g02dcc(Zor_AddObservation, Zor_MeanZero, 1, nullptr, q.data(), tdq, 1, &one, 1, 1, 1, 5.0, nullptr, &rss,
               rec.fail());
        expect_success(rec, "g02dcc");
    }
    ASSERT_EQ(rss, 0.0);
    {
        Fit f;
        f.tdq = tdq;
        f.q = q;
        Recorder rec;
        const Estimates e = estimates(f, n, 1, rss, rec.fail(), 0.0);
        expect_success(rec, "g02ddc");
        EXPECT_EQ(e.df, 2.0);
        EXPECT_EQ(e.rss, 0.0);
        EXPECT_NEAR(e.b[0], 5.0, 4e-16 * 5.0);
        EXPECT_EQ(e.se[0], 0.0);
    }
    for (const bool weighted : {false, true}) {
        SCOPED_TRACE(weighted ? "weighted" : "unweighted");
        const std::vector<double> x(6, 0.0), y(6, 5.0), w = {1.0, 2.0, 0.5, 3.0, 1.5, 0.0};
        const Fit f = fit_by_g02dac(Zor_MeanInclude, 6, {0}, y, false, 0.0, &x, 1, weighted ? w.data() : nullptr);
        ASSERT_EQ(f.rss, 0.0);
        Recorder rec;
        const Estimates e = estimates(f, weighted ? 5 : 6, 1, f.rss, rec.fail(), 0.0);
        expect_success(rec, "g02ddc");
        EXPECT_EQ(e.df, f.df);
        EXPECT_EQ(e.rss, 0.0);
        EXPECT_NEAR(e.b[0], 5.0, 4e-16 * 5.0);
        EXPECT_EQ(e.se[0], 0.0);
    }
}

// A weighted fit of 30 rows, three of weight 0 (the first among them),
// taken further as the header of g02ddc says: n the number of positive
// weights (27), with the rss that g02dac, g02dfc, g02dec or g02dcc
// returned, or, with every zero weight placed last, with rss computed.
// Each gives g02dac's df, rss, b, se and cov on the same data and model:
// g02ddc on g02dac's q, after g02dfc deletes x1, after g02dec adds x2 to
// the mean, x0 and x1, and after g02dcc adds row 6 to the fit of the
// others. Before, with rss computed and n = 30, g02dfc's fit gave df 25
// (g02dac 24).
TEST(RegressionUpdate, FitsWithZeroWeightsCalledAsTheHeaderSays) {
    constexpr Integer n = 30, m = 3, neff = 27;
    constexpr auto un = static_cast<std::size_t>(n);
    std::vector<double> x(un * m), y(un), w(un);
    for (std::size_t i = 0; i < un; ++i) {
        const double t = static_cast<double>(i);
        x[i * m] = t;
        x[i * m + 1] = static_cast<double>((7 * i) % 11) - 5.0;
        x[i * m + 2] = static_cast<double>((i * i) % 13) / 4.0;
        y[i] = 2.0 + 0.5 * t - x[i * m + 1] + 0.25 * x[i * m + 2] + 0.3 * std::sin(1.9 * t);
        w[i] = i == 0 || i == 11 || i == 23 ? 0.0 : 1.0 + static_cast<double>(i % 3) / 2.0;
    }
    // The same data with the rows of weight 0 moved last, the others in turn.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < un; ++i)
        if (w[i] > 0.0) order.push_back(i);
    for (std::size_t i = 0; i < un; ++i)
        if (w[i] == 0.0) order.push_back(i);
    std::vector<double> xl(un * m), yl(un), wl(un);
    for (std::size_t i = 0; i < un; ++i) {
        for (std::size_t j = 0; j < m; ++j) xl[i * m + j] = x[order[i] * m + j];
        yl[i] = y[order[i]];
        wl[i] = w[order[i]];
    }
    const auto expect_fit = [](const Estimates &e, const Fit &ref, const char *what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(e.df, ref.df);
        EXPECT_NEAR(e.rss, ref.rss, 1e-12 * ref.rss);
        expect_close(e.b, ref.b, 1e-12, "b");
        expect_close(e.se, ref.se, 1e-12, "se");
        expect_close(e.cov, ref.cov, 1e-12, "cov");
    };
    const std::vector<Integer> all = {1, 1, 1}, no_x1 = {1, 0, 1}, no_x2 = {1, 1, 0};
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "zero weights last" : "zero weights among the others");
        const std::vector<double> &xs = last ? xl : x, &ys = last ? yl : y, &ws = last ? wl : w;
        const Fit full = fit_by_g02dac(Zor_MeanInclude, n, all, ys, false, 0.0, &xs, m, ws.data());
        const Fit without_x1 = fit_by_g02dac(Zor_MeanInclude, n, no_x1, ys, false, 0.0, &xs, m, ws.data());
        ASSERT_EQ(full.df, static_cast<double>(neff - 4));
        // Each fit's rss, and where the zero weights stand last also rss
        // computed from q.
        const auto run = [&](const Fit &f, Integer ip, double rss, const Fit &ref, const char *what) {
            for (const double in : last ? std::vector<double>{rss, 0.0} : std::vector<double>{rss}) {
                Recorder rec;
                expect_fit(estimates(f, neff, ip, in, rec.fail(), 0.0), ref, what);
                expect_success(rec, "g02ddc");
            }
        };
        run(full, 4, full.rss, full, "g02dac");
        {
            Fit f = full;
            Recorder rec;
            g02dfc(4, f.q.data(), f.tdq, 3, &f.rss, rec.fail());
            expect_success(rec, "g02dfc");
            run(f, 3, f.rss, without_x1, "g02dfc");
        }
        {
            Fit f = fit_by_g02dac(Zor_MeanInclude, n, no_x2, ys, false, 0.0, &xs, m, ws.data());
            std::vector<double> x2(un);
            for (std::size_t i = 0; i < un; ++i) x2[i] = xs[i * m + 2];
            Recorder rec;
            g02dec(n, 3, f.q.data(), f.tdq, f.p.data(), ws.data(), x2.data(), &f.rss, 1e-10, rec.fail());
            expect_success(rec, "g02dec");
            run(f, 4, f.rss, full, "g02dec");
        }
        {
            // Row 6 (weight 1.0, among the positive ones in both orders)
            // moved to the end, fitted without it and added.
            const std::size_t row = last ? 5 : 6;
            ASSERT_GT(ws[row], 0.0);
            std::vector<double> xr, yr, wr;
            for (std::size_t i = 0; i <= un; ++i) {
                const std::size_t k = i == un ? row : i;
                if (i == row) continue;
                for (std::size_t j = 0; j < m; ++j) xr.push_back(xs[k * m + j]);
                yr.push_back(ys[k]);
                wr.push_back(ws[k]);
            }
            Fit f = fit_by_g02dac(Zor_MeanInclude, n - 1, all, yr, false, 0.0, &xr, m, wr.data());
            Recorder rec;
            g02dcc(Zor_AddObservation, Zor_MeanInclude, m, all.data(), f.q.data(), f.tdq, 4, xr.data(), n, m, n,
                   yr[un - 1], &wr[un - 1], &f.rss, rec.fail());
            expect_success(rec, "g02dcc");
            Recorder rec_d;
            expect_fit(estimates(f, neff, 4, f.rss, rec_d.fail(), 0.0), full, "g02dcc");
            expect_success(rec_d, "g02ddc");
        }
    }
}

TEST(RegressionUpdate, FailuresLeaveTheFitAsItCame) {
    // A negative weight is found before anything is written: the caller's
    // response in column 0 (g02dec with ip = 0), the fit's c (g02dgc), and a
    // zero diagonal element of R (g02dfc) leave q and rss as they were,
    // byte for byte.
    const Data &d = data();
    std::vector<double> w = d.w;
    w[9] = -0.5;
    {
        std::vector<double> q(kRows * 3);
        for (int i = 0; i < kRows; ++i) q[i * 3] = d.y[i], q[i * 3 + 1] = 5.0, q[i * 3 + 2] = 6.0;
        const std::vector<double> before = q;
        std::vector<double> p(2, kUnset);
        double rss = kUnset;
        Recorder rec;
        const std::vector<double> x0 = d.column(0);
        g02dec(kRows, 0, q.data(), 3, p.data(), w.data(), x0.data(), &rss, 1e-10, rec.fail());
        expect_report(rec, "g02dec", ZE_REAL_ARG_LT,
                      "ZE_REAL_ARG_LT:\n  On entry, wt[  9] must not be less than 0.0: wt[  9] = -0.5.");
        EXPECT_EQ(std::memcmp(before.data(), q.data(), q.size() * sizeof(double)), 0);
        EXPECT_EQ(p[0], kUnset);
    }
    {
        Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
        const std::vector<double> before = f.q, cov = f.cov;
        const double rss = f.rss;
        std::vector<double> b(4, kUnset), se(4, kUnset), res(kRows, kUnset);
        Recorder rec;
        g02dgc(kRows, w.data(), &f.rss, 4, 4, f.cov.data(), f.q.data(), f.tdq, FALSE, f.p.data(), d.y2.data(),
               b.data(), se.data(), res.data(), f.work.data(), rec.fail());
        expect_report(rec, "g02dgc", ZE_REAL_ARG_LT,
                      "ZE_REAL_ARG_LT:\n  On entry, wt[  9] must not be less than 0: wt[  9] = -0.5.");
        EXPECT_EQ(std::memcmp(before.data(), f.q.data(), before.size() * sizeof(double)), 0);
        EXPECT_EQ(f.cov, cov);
        EXPECT_EQ(f.rss, rss);
        EXPECT_EQ(b, std::vector<double>(4, kUnset));
    }
    {
        Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, {1, 1, 1, 1}, d.y, true);
        f.q[3 * f.tdq + 4] = 0.0;  // R(3, 3)
        const std::vector<double> before = f.q;
        const double rss = f.rss;
        Recorder rec;
        g02dfc(5, f.q.data(), f.tdq, 1, &f.rss, rec.fail());
        expect_report(rec, "g02dfc", ZE_DIAG_ELEM_ZERO,
                      "ZE_DIAG_ELEM_ZERO:\n  On entry, a diagonal element, q[ 3][ 4], of R is zero.");
        EXPECT_EQ(std::memcmp(before.data(), f.q.data(), before.size() * sizeof(double)), 0);
        EXPECT_EQ(f.rss, rss);
        // Below the deleted parameter the diagonal is not looked at.
        Recorder rec2;
        g02dfc(5, f.q.data(), f.tdq, 5, &f.rss, rec2.fail());
        expect_success(rec2, "g02dfc");
    }
}

TEST(RegressionUpdate, ArgumentErrors) {
    const Data &d = data();
    Fit f = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    const std::vector<double> before = f.q;
    auto dcc = [&](Zor_ObservUpdate u, Zor_IncludeMean mean, Integer m, std::vector<Integer> sx, Integer tdq,
                   Integer ip, Integer nr, Integer tdx, Integer ix, const double *wt, double rss) {
        return [=, &f](ZorError *fail) {
            double r = rss;
            g02dcc(u, mean, m, sx.data(), f.q.data(), tdq, ip, d.x.data(), nr, tdx, ix, 1.0, wt, &r, fail);
            return 0.0;
        };
    };
    static const double negative = -2.0;
    using zor::test::ArgumentCase;
    const std::vector<Integer> sx = kThree;
    const std::vector<ArgumentCase> cases = {
        {"m", dcc(0, 0, 0, sx, 6, 4, 14, 4, 1, nullptr, 1.0), "g02dcc", ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0."},
        {"ix", dcc(0, 0, 4, sx, 6, 4, 14, 4, 15, nullptr, 1.0), "g02dcc", ZE_2_INT_ARG_GT,
         "ZE_2_INT_ARG_GT:\n  On entry ix = 15 while nr = 14.\n  These parameters must satisfy ix <= nr"},
        {"rss", dcc(0, 0, 4, sx, 6, 4, 14, 4, 1, nullptr, -1.0), "g02dcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, rss must not be less than 0.0e0: rss = -1."},
        {"update", dcc(2, 0, 4, sx, 6, 4, 14, 4, 1, nullptr, 1.0), "g02dcc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter update had an illegal value."},
        {"sx with mean", dcc(0, 0, 4, {1, 0, -1, 0}, 6, 3, 14, 4, 1, nullptr, 1.0), "g02dcc", ZE_IP_INCOMP_WITH_SX,
         "ZE_IP_INCOMP_WITH_SX:\n  On entry, for mean = Zor_MeanInclude, number of non-zero values of sx\n"
         "  must be equal to ip-1: number of non-zero values of sx = 1, ip-1 = 2."},
        {"sx without mean", dcc(0, 1, 4, sx, 6, 4, 14, 4, 1, nullptr, 1.0), "g02dcc", ZE_IP_INCOMP_WITH_SX,
         "ZE_IP_INCOMP_WITH_SX:\n  On entry, for mean = Zor_MeanZero, number of non-zero values of sx\n"
         "  must be equal to ip: number of non-zero values of sx = 3, ip = 4."},
        {"wt", dcc(1, 0, 4, sx, 6, 4, 14, 4, 1, &negative, 1.0), "g02dcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, wt must not be less than 0.0: wt = -2."},
        {"ddc n", [&](ZorError *fail) { return estimates(f, 3, 4, 1.0, fail).rss == 1.0 ? 0.0 : 1.0; }, "g02ddc",
         ZE_2_INT_ARG_LT, "ZE_2_INT_ARG_LT:\n  On entry n =  3 while ip =  4.\n  These parameters must satisfy n >= ip"},
        {"ddc tol", [&](ZorError *fail) { return estimates(f, 14, 4, 1.0, fail, -1.0).rss == 1.0 ? 0.0 : 1.0; },
         "g02ddc", ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, tol must not be less than 0.0e0: tol = -1."},
        {"dec ip", [&](ZorError *fail) {
             double rss;
             g02dec(4, 4, f.q.data(), 6, f.p.data(), nullptr, d.y.data(), &rss, 1e-10, fail);
             return 0.0;
         }, "g02dec", ZE_2_INT_ARG_GE, "ZE_2_INT_ARG_GE:\n  On entry ip =  4 while n =  4.\n  These parameters must satisfy ip < n"},
        {"dec tol", [&](ZorError *fail) {
             double rss;
             g02dec(14, 4, f.q.data(), 6, f.p.data(), nullptr, d.y.data(), &rss, 0.0, fail);
             return 0.0;
         }, "g02dec", ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE:\n  On entry, tol must not be less than or equal to 0.0: tol = 0."},
        {"dfc indx", [&](ZorError *fail) {
             double rss = 1.0;
             g02dfc(4, f.q.data(), 6, 5, &rss, fail);
             return 0.0;
         }, "g02dfc", ZE_2_INT_ARG_GT, "ZE_2_INT_ARG_GT:\n  On entry indx =  5 while ip =  4.\n  These parameters must satisfy indx <= ip"},
        {"dfc rss", [&](ZorError *fail) {
             double rss = -0.5;
             g02dfc(4, f.q.data(), 6, 2, &rss, fail);
             return 0.0;
         }, "g02dfc", ZE_REAL_ARG_LT, "ZE_REAL_ARG_LT:\n  On entry, rss must not be less than 0.0: rss = -0.5."},
        {"dgc rank", [&](ZorError *fail) {
             double rss = 1.0;
             g02dgc(14, nullptr, &rss, 4, 3, f.cov.data(), f.q.data(), 6, FALSE, f.p.data(), d.y.data(), f.b.data(),
                    f.se.data(), f.res.data(), f.work.data(), fail);
             return 0.0;
         }, "g02dgc", ZE_SVD_RANK_NE_IP,
         "ZE_SVD_RANK_NE_IP:\n  On entry, the boolean variable, svd, is FALSE and rank\n  must be equal to ip: rank = 3, ip = 4."},
        {"dgc rank svd", [&](ZorError *fail) {
             double rss = 1.0;
             g02dgc(14, nullptr, &rss, 4, 5, f.cov.data(), f.q.data(), 6, 7, f.p.data(), d.y.data(), f.b.data(),
                    f.se.data(), f.res.data(), f.work.data(), fail);
             return 0.0;
         }, "g02dgc", ZE_SVD_RANK_GT_IP,
         "ZE_SVD_RANK_GT_IP:\n  On entry, the Boolean variable, svd, is TRUE and rank\n  must not be greater than ip: rank = 5, ip = 4."},
        {"dgc rss", [&](ZorError *fail) {
             double rss = 0.0;
             g02dgc(14, nullptr, &rss, 4, 4, f.cov.data(), f.q.data(), 6, FALSE, f.p.data(), d.y.data(), f.b.data(),
                    f.se.data(), f.res.data(), f.work.data(), fail);
             return 0.0;
         }, "g02dgc", ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE:\n  On entry, rss must not be less than or equal to 0.0e0: rss = 0."},
    };
    zor::test::expect_argument_errors(cases);
    EXPECT_EQ(std::memcmp(before.data(), f.q.data(), before.size() * sizeof(double)), 0);
}

TEST(RegressionUpdate, AllocationFailures) {
    // The workspaces of g02dcc, g02ddc and g02dfc are their first
    // allocation; g02dec and g02dgc allocate only inside the application of
    // Q. Each failure is ZE_ALLOC_FAIL.
    const Data &d = data();
    const Fit start = fit_by_g02dac(Zor_MeanInclude, kRows, kThree, d.y, true);
    const std::vector<double> x3 = d.column(3);
    // A fit whose first weight is 0, estimated as g02ddc's header says (n
    // the positive weights, g02dac's rss).
    std::vector<double> w0 = d.w;
    w0[0] = 0.0;
    std::vector<double> q0(static_cast<std::size_t>(kRows) * 5), scratch(64);
    double rss0 = 0.0;
    {
        double df = 0.0;
        Zor_Boolean svd = FALSE;
        Integer rank = 0;
        std::vector<double> b(4), se(4), cov(10), res(kRows), h(kRows), p(24), work(31);
        g02dac(Zor_MeanInclude, kRows, d.x.data(), kCols, kCols, kThree.data(), 4, d.y.data(), w0.data(), &rss0, &df,
               b.data(), se.data(), cov.data(), res.data(), h.data(), q0.data(), 5, &svd, &rank, p.data(), 1e-10,
               work.data(), nullptr);
        ASSERT_EQ(df, static_cast<double>(kRows - 5));
    }
    struct Call {
        const char *name;
        std::function<void(Fit &, ZorError *)> run;
    };
    const std::vector<Call> calls = {
        {"g02dcc", [&](Fit &f, ZorError *e) { observation(f, Zor_AddObservation, 2, &d.w[1], e); }},
        {"g02ddc", [&](Fit &f, ZorError *e) { estimates(f, kRows, 4, 0.0, e); }},
        {"g02ddc", [&](Fit &f, ZorError *e) { estimates(f, kRows, 4, 0.0, e, 0.5); }},
        {"g02ddc", [&](Fit &, ZorError *e) {
             double rss = rss0, df = 0.0;
             Zor_Boolean svd = FALSE;
             Integer rank = 0;
             g02ddc(kRows - 1, 4, q0.data(), 5, &rss, &df, scratch.data(), scratch.data() + 4, scratch.data() + 8, &svd,
                    &rank, scratch.data() + 20, 1e-10, e);
             if (e->code == ZE_NOERROR) {
                 EXPECT_EQ(df, static_cast<double>(kRows - 5));
             }
         }},
        {"g02dfc", [&](Fit &f, ZorError *e) { g02dfc(4, f.q.data(), f.tdq, 2, &f.rss, e); }},
        {"g02dec", [&](Fit &f, ZorError *e) {
             g02dec(kRows, 4, f.q.data(), f.tdq, f.p.data(), d.w.data(), x3.data(), &f.rss, 1e-10, e);
         }},
        {"g02dgc", [&](Fit &f, ZorError *e) {
             g02dgc(kRows, d.w.data(), &f.rss, 4, 4, f.cov.data(), f.q.data(), f.tdq, FALSE, f.p.data(), d.y2.data(),
                    f.b.data(), f.se.data(), f.res.data(), f.work.data(), e);
         }},
    };
    for (const Call &c : calls) {
        int failures = 0;
        for (long k = 1; k < 50; ++k) {
            Fit f = start;
            zor::test::BoxCapture boxes;
            Recorder rec;
            {
                zor::test::AllocationFailure fail_nth(k);
                c.run(f, rec.fail());
            }
            ASSERT_EQ(rec.calls().size(), 1u) << c.name;
            if (rec.calls()[0].code == ZE_NOERROR) break;
            expect_report(rec, c.name, ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            ++failures;
        }
        EXPECT_GE(failures, 1) << c.name;
    }
}

TEST(RegressionUpdate, CheckOrder) {
    using zor::test::BadArgs;
    static std::vector<double> q(4 * 6, 1.0), p(24, 1.0), big(64, 1.0);
    static const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8}, good = {1, 1, 1, 1}, neg = {1, -1, 1, 1};
    static const std::vector<Integer> sx = {1, 1}, sx_few = {1, 0};
    static const double wneg = -1.0;
    zor::test::expect_record_check_order({
        // m, ip, tdq, nr, tdx, ix < 1, ix > nr, rss, mean, update, sx, wt;
        // checks 1 and 2 share ip, so ip < 1 is ip = 0 with tdq still >= 1.
        {"g02dcc", 12,
         [](BadArgs b, ZorError *f) {
             double rss = b[7] ? -1.0 : 1.0;
             g02dcc(b[9] ? 4 : Zor_AddObservation, b[8] ? 3 : Zor_MeanInclude, b[0] ? 0 : 2,
                    (b[10] ? sx_few : sx).data(), q.data(), b[2] ? 3 : 6, b[1] ? 0 : 3, x.data(), b[3] ? 0 : 4,
                    b[4] ? 1 : 2, b[5] ? 0 : (b[6] ? 5 : 1), 1.0, b[11] ? &wneg : nullptr, &rss, f);
         }},
        {"g02ddc", 5,
         [](BadArgs b, ZorError *f) {
             double rss = 1.0, df;
             Zor_Boolean svd;
             Integer rank;
             double *o = big.data();
             g02ddc(b[0] ? 0 : (b[2] ? 2 : 4), b[1] ? 0 : 3, q.data(), b[3] ? 3 : 6, &rss, &df, o, o + 4, o + 8, &svd,
                    &rank, p.data(), b[4] ? -1.0 : 0.0, f);
         }},
        {"g02dec", 6,
         [](BadArgs b, ZorError *f) {
             double rss;
             g02dec(b[0] ? 0 : 4, b[1] ? -1 : (b[2] ? 4 : 2), q.data(), b[3] ? 3 : 6, p.data(),
                    (b[5] ? neg : good).data(), x.data(), &rss, b[4] ? 0.0 : 1e-10, f);
         }},
        {"g02dfc", 5,
         [](BadArgs b, ZorError *f) {
             double rss = b[4] ? -1.0 : 1.0;
             g02dfc(b[0] ? 0 : 3, q.data(), b[1] ? 3 : 6, b[2] ? 0 : (b[3] ? 4 : 1), &rss, f);
         }},
        {"g02dgc", 8,
         [](BadArgs b, ZorError *f) {
             double rss = b[6] ? 0.0 : 1.0;
             double *o = big.data();
             // svd FALSE with rank 4 fails check 3, svd TRUE with rank 4
             // check 4; with both asked, check 3's form is taken.
             const Zor_Boolean svd = b[4] && !b[3] ? TRUE : FALSE;
             g02dgc(b[1] ? 2 : 4, (b[7] ? neg : good).data(), &rss, b[0] ? 0 : 3,
                    b[2] ? 0 : (b[3] || b[4] ? 4 : 3), o, q.data(), b[5] ? 3 : 6, svd, p.data(), x.data(), o + 8,
                    o + 12, o + 16, o + 24, f);
         }},
    });
}
