// Multiple linear regression (g02dac) and the packed-triangle helpers
// (g02aax, g02aay, g02aaz): fits against numpy's pseudo-inverse (full rank,
// weights with zeros, a duplicated column, no constant), the two roads of
// the rank decision and where they meet, the tolerance judged against the
// columns as given (a line through Unix times), rank 0, zero residual
// degrees of freedom, the failures with their texts and what they leave,
// the allocation failures and the leverage fallback, and the order of the
// checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/far_samples.h"
#include "support/reference_table.h"
#include "zorvane/f02.h"
#include "zorvane/g02.h"

using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

constexpr double kUnset = -777.0;  // what an output holds where nothing is written

struct Problem {
    Zor_IncludeMean mean = Zor_MeanInclude;
    Integer n = 0, m = 0, ip = 0;
    double tol = 0.0;
    std::vector<double> x, y, w;  // x row-major n by m; w empty for no weights
    std::vector<Integer> sx;
};

struct Fit {
    std::vector<double> b, se, cov, res, h, q, p, work;
    double rss = kUnset, df = kUnset;
    Zor_Boolean svd = -5;
    Integer rank = -5;
};

// Runs g02dac with every output filled with kUnset; work has exactly the
// documented size, so an access past it shows under the sanitizers.
Fit run(const Problem &pr, ZorError *fail, Integer tdq = 0) {
    Fit f;
    const std::size_t ip = static_cast<std::size_t>(std::max<Integer>(pr.ip, 1));
    const std::size_t n = static_cast<std::size_t>(std::max<Integer>(pr.n, 1));
    if (tdq == 0) tdq = pr.ip + 1;
    f.b.assign(ip, kUnset);
    f.se.assign(ip, kUnset);
    f.cov.assign(ip * (ip + 1) / 2, kUnset);
    f.res.assign(n, kUnset);
    f.h.assign(n, kUnset);
    f.q.assign(n * static_cast<std::size_t>(std::max<Integer>(tdq, 1)), kUnset);
    f.p.assign(ip * (ip + 2), kUnset);
    f.work.assign(ip * ip + 5 * (ip - 1), kUnset);
    g02dac(pr.mean, pr.n, pr.x.data(), pr.m, pr.m, pr.sx.data(), pr.ip, pr.y.data(),
           pr.w.empty() ? nullptr : pr.w.data(), &f.rss, &f.df, f.b.data(), f.se.data(), f.cov.data(), f.res.data(),
           f.h.data(), f.q.data(), tdq, &f.svd, &f.rank, f.p.data(), pr.tol, f.work.data(), fail);
    return f;
}

struct Reference {
    std::string name;
    Problem pr;
    double rss = 0, df = 0;
    Integer rank = 0;
    std::vector<double> b, se, cov, res, h;
};

std::vector<Reference> references() {
    std::vector<Reference> refs;
    for (const auto &row : zor::test::read_reference_table("multiple_regression_reference.txt")) {
        const std::string tag = row.text(0);
        auto rest = [&] {
            std::vector<double> v;
            for (std::size_t j = 1; j < row.size(); ++j) v.push_back(row.real(j));
            return v;
        };
        if (tag == "case") {
            refs.emplace_back();
            Reference &r = refs.back();
            r.name = row.text(1);
            r.pr.mean = static_cast<Zor_IncludeMean>(row.integer(2));
            r.pr.n = static_cast<Integer>(row.integer(3));
            r.pr.m = static_cast<Integer>(row.integer(4));
            r.pr.ip = static_cast<Integer>(row.integer(5));
            r.pr.tol = row.real(6);
            continue;
        }
        Reference &r = refs.back();
        if (tag == "sx") {
            for (std::size_t j = 1; j < row.size(); ++j) r.pr.sx.push_back(static_cast<Integer>(row.integer(j)));
        } else if (tag == "x") {
            for (double v : rest()) r.pr.x.push_back(v);
        } else if (tag == "y") {
            r.pr.y = rest();
        } else if (tag == "w") {
            r.pr.w = rest();
        } else if (tag == "fit") {
            r.rss = row.real(1);
            r.df = row.real(2);
            r.rank = static_cast<Integer>(row.integer(3));
        } else if (tag == "b") {
            r.b = rest();
        } else if (tag == "se") {
            r.se = rest();
        } else if (tag == "cov") {
            r.cov = rest();
        } else if (tag == "res") {
            r.res = rest();
        } else if (tag == "h") {
            r.h = rest();
        }
    }
    return refs;
}

const Reference &reference(const std::string &name) {
    static const std::vector<Reference> refs = references();
    for (const Reference &r : refs)
        if (r.name == name) return r;
    ADD_FAILURE() << "no reference case " << name;
    return refs.front();
}

// got agrees with want within rel times the largest magnitude of want.
void expect_close(const std::vector<double> &got, const std::vector<double> &want, double rel,
                  const std::string &what) {
    ASSERT_GE(got.size(), want.size()) << what;
    double scale = 0.0;
    for (double v : want) scale = std::max(scale, std::fabs(v));
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], rel * scale + 1e-300) << what << "[" << i << "]";
}

// Two fits' statistics agree.
void expect_same_fit(const Fit &a, const Fit &b, double rel, const std::string &what) {
    expect_close(a.b, b.b, rel, what + " b");
    expect_close(a.se, b.se, rel, what + " se");
    expect_close(a.cov, b.cov, rel, what + " cov");
    expect_close(a.res, b.res, rel, what + " res");
    expect_close(a.h, b.h, rel, what + " h");
    EXPECT_NEAR(a.rss, b.rss, rel * b.rss) << what;
    EXPECT_EQ(a.df, b.df) << what;
    EXPECT_EQ(a.rank, b.rank) << what;
}

// The upper triangle of order n packed by columns, as a full row-major matrix.
std::vector<double> unpack_upper(const std::vector<double> &ap, int n) {
    std::vector<double> full(static_cast<std::size_t>(n * n), 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) full[i * n + j] = ap[j * (j + 1) / 2 + i];
    return full;
}

// Whether position k of a triangle of order n packed by columns holds a
// diagonal element.
bool diagonal_position(Zor_UploType uplo, int n, int k) {
    for (int j = 0; j < n; ++j)
        if (k == (uplo == Zor_Upper ? j * (j + 3) / 2 : j * n - j * (j - 1) / 2)) return true;
    return false;
}

Problem four_by_three() {
    Problem pr;
    pr.n = 6, pr.m = 2, pr.ip = 3, pr.tol = 1e-10;
    pr.x = {1, 2, 2, -1, 3, 0.5, -2, 4, 0, 1, 5, -3};
    pr.y = {1.5, 0.25, 4, -2, 0.5, 7};
    pr.sx = {1, 1};
    return pr;
}

}  // namespace

TEST(PackedTriangles, OrderConversionRoundTrip) {
    for (int n : {1, 2, 5}) {
        const int len = n * (n + 1) / 2;
        std::vector<double> cols(len), rows(len, kUnset), back(len, kUnset);
        for (int k = 0; k < len; ++k) cols[k] = 10.0 * k + 1.0;
        g02aax(0, n, cols.data(), rows.data());
        // Row i of the upper triangle, in order, from the column-packed input.
        int k = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) EXPECT_EQ(rows[k++], cols[j * (j + 1) / 2 + i]) << n;
        g02aax(1, n, rows.data(), back.data());
        EXPECT_EQ(back, cols) << n;
    }
    std::vector<double> in = {1, 2, 3}, out = {kUnset, kUnset, kUnset};
    g02aax(2, 2, in.data(), out.data());
    g02aax(-1, 2, in.data(), out.data());
    g02aax(0, 0, in.data(), out.data());
    EXPECT_EQ(out, std::vector<double>(3, kUnset));
}

TEST(PackedTriangles, ProductWithTransposeAndInverse) {
    constexpr int n = 4;
    const std::vector<double> upper = {2.0, 0.5, -1.5, 1.0, 0.25, 3.0, -0.75, 2.0, 1.0, 1.25};  // by columns
    const std::vector<double> U = unpack_upper(upper, n);
    for (Zor_DiagType diag : std::vector<Zor_DiagType>{Zor_NonUnitDiag, Zor_UnitDiag, 7}) {
        const bool unit = diag != Zor_NonUnitDiag;
        std::vector<double> Ud = U;
        for (int i = 0; i < n; ++i)
            if (unit) Ud[i * n + i] = 1.0;
        std::vector<double> stored = upper;
        if (unit)
            for (int j = 0; j < n; ++j) stored[j * (j + 3) / 2] = kNaN;  // never read
        // U^T U formed here, and for the lower triangle L = U^T: L^T L = U U^T.
        std::vector<double> ap = stored;
        g02aay(Zor_Upper, diag, n, ap.data());
        const std::vector<double> got = unpack_upper(ap, n);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                double s = 0.0;
                for (int k = 0; k < n; ++k) s += Ud[k * n + i] * Ud[k * n + j];
                EXPECT_NEAR(got[i * n + j], s, 1e-14 * 16) << "upper " << diag << " " << i << j;
            }
        // The lower triangle L = U^T packed by columns is the upper triangle
        // packed by rows.
        std::vector<double> lower(stored.size());
        g02aax(0, n, stored.data(), lower.data());
        std::vector<double> lp = lower;
        g02aay(Zor_Lower, diag, n, lp.data());
        std::vector<double> lup(lp.size());
        g02aax(1, n, lp.data(), lup.data());  // lower by columns = upper by rows
        const std::vector<double> lgot = unpack_upper(lup, n);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                double s = 0.0;
                for (int k = 0; k < n; ++k) s += Ud[i * n + k] * Ud[j * n + k];
                EXPECT_NEAR(lgot[i * n + j], s, 1e-14 * 16) << "lower " << diag << " " << i << j;
            }
        // The inverse: U times it is the identity; inverting twice gives U back.
        for (Zor_UploType uplo : std::vector<Zor_UploType>{Zor_Upper, Zor_Lower}) {
            std::vector<double> inv = uplo == Zor_Upper ? stored : lower;
            g02aaz(uplo, diag, n, inv.data());
            std::vector<double> inv_upper = inv;
            if (uplo == Zor_Lower) g02aax(1, n, inv.data(), inv_upper.data());
            const std::vector<double> V = unpack_upper(inv_upper, n);  // upper: U^-1; lower: (U^T)^-1 transposed
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double s = 0.0;
                    for (int k = 0; k < n; ++k) s += (uplo == Zor_Upper ? Ud[i * n + k] * V[k * n + j]
                                                                        : V[i * n + k] * Ud[k * n + j]);
                    EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << uplo << " " << diag << " " << i << j;
                }
            if (unit)
                for (std::size_t k = 0; k < inv.size(); ++k)
                    if (diagonal_position(uplo, n, static_cast<int>(k))) inv[k] = kNaN;
            g02aaz(uplo, diag, n, inv.data());
            const std::vector<double> &from = uplo == Zor_Upper ? upper : lower;
            for (std::size_t k = 0; k < inv.size(); ++k) {
                const bool on_diag = diagonal_position(uplo, n, static_cast<int>(k));
                EXPECT_NEAR(inv[k], unit && on_diag ? 1.0 : from[k], 1e-13) << uplo << " " << diag << " " << k;
            }
        }
    }
    std::vector<double> one = {3.0};
    g02aaz(Zor_Upper, Zor_NonUnitDiag, 1, one.data());
    EXPECT_EQ(one[0], 1.0 / 3.0);
    g02aay(Zor_Lower, Zor_NonUnitDiag, 1, one.data());
    EXPECT_EQ(one[0], 1.0 / 9.0);
    std::vector<double> id = {1, 0, 1, 0, 0, 1};
    g02aay(Zor_Upper, Zor_NonUnitDiag, 3, id.data());
    EXPECT_EQ(id, (std::vector<double>{1, 0, 1, 0, 0, 1}));
    g02aay(Zor_Upper, Zor_NonUnitDiag, 0, id.data());
    g02aaz(Zor_Lower, Zor_NonUnitDiag, -1, id.data());
    EXPECT_EQ(id, (std::vector<double>{1, 0, 1, 0, 0, 1}));
}

TEST(MultipleRegression, AgreesWithPseudoInverse) {
    for (const char *name : {"plain", "weighted", "duplicate", "duplicate_weighted", "no_constant"}) {
        const Reference &r = reference(name);
        Recorder rec;
        const Fit f = run(r.pr, rec.fail());
        expect_success(rec, "g02dac");
        EXPECT_EQ(f.rank, r.rank) << name;
        EXPECT_EQ(f.df, r.df) << name;
        EXPECT_EQ(f.svd, r.rank < r.pr.ip ? TRUE : FALSE) << name;
        expect_close(f.b, r.b, 1e-12, std::string(name) + " b");
        expect_close(f.se, r.se, 1e-12, std::string(name) + " se");
        expect_close(f.cov, r.cov, 1e-12, std::string(name) + " cov");
        expect_close(f.res, r.res, 1e-12, std::string(name) + " res");
        expect_close(f.h, r.h, 1e-12, std::string(name) + " h");
        EXPECT_NEAR(f.rss, r.rss, 1e-12 * r.rss) << name;
        // Observations of weight 0: residual and leverage vanish.
        for (std::size_t i = 0; i < r.pr.w.size(); ++i)
            if (r.pr.w[i] == 0.0) {
                EXPECT_NEAR(f.res[i], 0.0, 1e-14) << name << " " << i;
                EXPECT_NEAR(f.h[i], 0.0, 1e-14) << name << " " << i;
            }
        // The leverages sum to the rank.
        double trace = 0.0;
        for (double v : f.h) trace += v;
        EXPECT_NEAR(trace, r.rank, 1e-13) << name;
    }
}

TEST(MultipleRegression, FitArraysHoldTheFactorisation) {
    // R^T R equals Xw^T Xw; column 0 of q is Q^T yw, whose tail holds the
    // residual sum of squares; the SVD road leaves U, s and scaled P^T.
    for (const char *name : {"weighted", "duplicate"}) {
        const Reference &r = reference(name);
        Recorder rec;
        const Integer tdq = r.pr.ip + 3;
        const Fit f = run(r.pr, rec.fail(), tdq);
        expect_success(rec, "g02dac");
        const Integer ip = r.pr.ip, n = r.pr.n;
        std::vector<std::vector<double>> xw(n);
        for (Integer i = 0; i < n; ++i) {
            const double s = r.pr.w.empty() ? 1.0 : std::sqrt(r.pr.w[i]);
            if (r.pr.mean == Zor_MeanInclude) xw[i].push_back(s);
            for (Integer j = 0; j < r.pr.m; ++j)
                if (r.pr.sx[j] > 0) xw[i].push_back(s * r.pr.x[i * r.pr.m + j]);
        }
        for (Integer a = 0; a < ip; ++a)
            for (Integer c = a; c < ip; ++c) {
                double rtr = 0.0, xtx = 0.0;
                for (Integer k = 0; k <= a; ++k) rtr += f.q[k * tdq + a + 1] * f.q[k * tdq + c + 1];
                for (Integer i = 0; i < n; ++i) xtx += xw[i][a] * xw[i][c];
                EXPECT_NEAR(rtr, xtx, 1e-12 * 100) << name << " " << a << c;
            }
        double tail = 0.0;
        for (Integer i = ip; i < n; ++i) tail += f.q[i * tdq] * f.q[i * tdq];
        if (f.svd == FALSE) {
            EXPECT_NEAR(tail, f.rss, 1e-12 * f.rss) << name;
        }
        if (f.svd != FALSE) {
            // R = U S P^T: rebuild R from work, p[ip..] and the unscaled rows of P^T.
            const double *s = f.p.data() + ip, *pt = f.p.data() + 2 * ip;
            for (Integer k = 1; k < ip; ++k) EXPECT_GE(s[k - 1], s[k]);
            for (Integer a = 0; a < ip; ++a)
                for (Integer c = 0; c < ip; ++c) {
                    double v = 0.0;
                    for (Integer k = 0; k < ip; ++k) {
                        const double row = k < f.rank ? pt[k * ip + c] * s[k] : pt[k * ip + c];
                        v += f.work[a * ip + k] * s[k] * row;
                    }
                    const double want = c >= a ? f.q[a * tdq + c + 1] : 0.0;
                    EXPECT_NEAR(v, want, 1e-12 * 30) << name << " " << a << c;
                }
        }
    }
}

TEST(MultipleRegression, RoadsMeetWhereEverySingularValueCounts) {
    // A tolerance just above 1/kappa sends the fit down the SVD road while
    // every singular value still exceeds tol s_0: the results are those of
    // the full-rank road.
    const Reference &r = reference("weighted");
    Recorder rec;
    const Fit full = run(r.pr, rec.fail());
    ASSERT_EQ(full.svd, FALSE);
    std::vector<double> w(r.pr.ip);
    Integer ind = 0;
    const double kappa = f02wdz(r.pr.ip, full.q.data() + 1, r.pr.ip + 1, w.data(), &ind);
    ASSERT_EQ(ind, 0);
    Problem pr = r.pr;
    pr.tol = 1.001 / kappa;
    Recorder rec2;
    const Fit viasvd = run(pr, rec2.fail());
    expect_success(rec2, "g02dac");
    ASSERT_EQ(viasvd.svd, TRUE);
    ASSERT_EQ(viasvd.rank, pr.ip);
    expect_same_fit(viasvd, full, 1e-12, "svd road at full rank");
    // tol = 0 takes the full-rank road even for a singular design.
    Problem dup = reference("duplicate").pr;
    dup.tol = 0.0;
    Recorder rec3;
    const Fit forced = run(dup, rec3.fail());
    EXPECT_EQ(forced.svd, FALSE);
    EXPECT_EQ(forced.rank, dup.ip);
}

// The tolerance against the columns as given: a straight line through Unix
// times (x from 1.7e9, 1 s apart, 20 observations) has R of condition about
// 1e17 from the scale of x beside the constant alone. tol = 1e-6 takes the
// SVD road and keeps rank 1, with code 0 and a line nowhere near the data;
// tol = 0 solves with R and keeps what the columns' condition allows; the
// x centred at their first value (exactly) give R of condition near 10,
// and tol = 1e-6 fits the line at full rank. The line of the data from
// exact rational arithmetic (case unix_times of
// tests/data/cancelling_residuals_reference.txt, made by
// tests/data/last_bits_regression_reference.py).
TEST(MultipleRegression, ToleranceAgainstColumnsAsGiven) {
    Problem pr;
    double a = 0.0, b = 0.0, rss = 0.0;
    bool in = false;
    for (const auto &row : zor::test::read_reference_table("cancelling_residuals_reference.txt")) {
        const std::string tag = row.text(0);
        if (tag == "case") in = row.text(1) == "unix_times";
        if (!in) continue;
        for (std::size_t j = 1; j < row.size() && (tag == "x" || tag == "y"); ++j)
            (tag == "x" ? pr.x : pr.y).push_back(row.real(j));
        if (tag == "want") a = row.real(1), b = row.real(2), rss = row.real(3);
    }
    ASSERT_EQ(pr.x.size(), 20u);
    ASSERT_EQ(pr.y.size(), 20u);
    pr.n = 20, pr.m = 1, pr.ip = 2, pr.sx = {1};
    // rel bounds a, b (a of the centred fit taken back, b times x0 added)
    // and rel_rss rss.
    struct Case {
        double tol;
        bool centred;
        Zor_Boolean svd;
        Integer rank;
        double rel, rel_rss;
    };
    const double x0 = pr.x[0];
    for (const Case &c : {Case{1e-6, false, TRUE, 1, 0, 0}, Case{0.0, false, FALSE, 2, 1e-7, 1e-6},
                          Case{1e-6, true, FALSE, 2, 1e-11, 1e-9}}) {
        SCOPED_TRACE(std::to_string(c.tol) + (c.centred ? " centred" : ""));
        Problem q = pr;
        q.tol = c.tol;
        if (c.centred)
            for (double &v : q.x) v -= x0;
        Recorder rec;
        const Fit f = run(q, rec.fail());
        expect_success(rec, "g02dac");
        EXPECT_EQ(f.svd, c.svd);
        EXPECT_EQ(f.rank, c.rank);
        if (c.rank < 2) {
            EXPECT_GT(std::fabs(f.b[1] - b), 0.5 * b);  // nowhere near the line
            continue;
        }
        EXPECT_NEAR(c.centred ? f.b[0] - f.b[1] * x0 : f.b[0], a, c.rel * std::fabs(a));
        EXPECT_NEAR(f.b[1], b, c.rel * b);
        EXPECT_NEAR(f.rss, rss, c.rel_rss * rss);
    }
}

// NIST SmLs08 and SmLs09 as one-way analyses of variance (the mean and
// the indicators of groups 2 to 9, tol 0, full rank), with and without
// weights, against the exact within-group sum of squares, group means,
// effects and standard errors of the responses as stored (rationals, from
// tests/data/far_anova_reference.py). The responses lie about 1e12 with a
// spread of 0.14: fitted as given, Q^T yw carried the rounding of 1e12 into
// every residual (SmLs09: rss 1444 for 180, the intercept less 1e12 0.683
// for 0.400, 45 standard errors off). The estimates come back in the
// caller's units, the intercept to the spacing of the doubles at 1e12,
// and column 0 of q holds c of the caller's response (R b = c in its first
// row).
TEST(MultipleRegression, OneWayAnalysisFarFromZeroAgainstExactValues) {
    std::map<std::string, std::vector<double>> means;
    for (const auto &row : zor::test::read_reference_table("far_anova_reference.txt"))
        if (row.text(0) == "means")
            for (std::size_t g = 0; g < 9; ++g) means[row.text(1)].push_back(row.real(2 + g));
    int cases = 0;
    for (const auto &row : zor::test::read_reference_table("far_anova_reference.txt")) {
        if (row.text(0) != "anova") continue;
        SCOPED_TRACE(row.text(1));
        const int pairs = static_cast<int>(row.integer(2));
        const bool weighted = row.integer(3) != 0;
        Problem pr;
        pr.y = zor::test::smls_responses(pairs);
        pr.n = static_cast<Integer>(pr.y.size()), pr.m = 9, pr.ip = 9;
        pr.sx = {0, 1, 1, 1, 1, 1, 1, 1, 1};
        const Integer group = 2 * pairs + 1;
        pr.x.assign(static_cast<std::size_t>(pr.n) * 9, 0.0);
        for (Integer i = 0; i < pr.n; ++i) {
            pr.x[static_cast<std::size_t>(i) * 9 + static_cast<std::size_t>(i / group)] = 1.0;
            if (weighted) pr.w.push_back(1.0 + static_cast<double>(i % 3) / 2.0);
        }
        Recorder rec;
        const Fit f = run(pr, rec.fail());
        expect_success(rec, "g02dac");
        ASSERT_EQ(f.rank, 9);
        EXPECT_EQ(f.svd, FALSE);
        const double rss = row.real(4);
        EXPECT_NEAR(f.rss, rss, 1e-13 * rss);
        EXPECT_NEAR(f.b[0], 1e12 + row.real(5), 0x1p-13);  // 1e12 + 0.4 to its spacing, 2^-13
        for (std::size_t g = 1; g < 9; ++g) EXPECT_NEAR(f.b[g], row.real(5 + g), 1e-13) << "effect " << g;
        for (std::size_t j = 0; j < 9; ++j) {
            const double se = row.real(14 + j);
            // R of columns of 18,009 rows: sums of that many squares.
            EXPECT_NEAR(f.se[j], se, 2e-12 * se) << "se " << j;
            EXPECT_NEAR(f.cov[j * (j + 3) / 2], se * se, 4e-12 * se * se) << "cov " << j;
        }
        // Residuals sqrt(w) (y - m_g), y - 1e12 exact.
        const std::vector<double> &m = means.at(row.text(1));
        double worst = 0.0;
        for (Integer i = 0; i < pr.n; ++i) {
            const double s = weighted ? std::sqrt(pr.w[static_cast<std::size_t>(i)]) : 1.0;
            const double want = s * ((pr.y[static_cast<std::size_t>(i)] - 1e12) - m[static_cast<std::size_t>(i / group)]);
            worst = std::max(worst, std::fabs(f.res[static_cast<std::size_t>(i)] - want));
        }
        EXPECT_LT(worst, 5e-12);  // reflections of 18,009 rows, applied twice
        double c0 = 0.0;
        for (Integer j = 0; j < pr.ip; ++j) c0 += f.q[static_cast<std::size_t>(j + 1)] * f.b[static_cast<std::size_t>(j)];
        EXPECT_NEAR(f.q[0], c0, 1e-15 * std::fabs(c0));
        ++cases;
    }
    EXPECT_EQ(cases, 4);
}

// A constant added to the response moves the intercept by that constant
// and nothing else: fits of y and y + 2^40 (y on a grid of 2^-10, so that
// the sum is exact), with and without weights, on the full-rank road and
// on the SVD road at full rank (tol just above 1/kappa). Fitted as given,
// the residuals of y + 2^40 carried 2^40 eps (2.4e-4) of rounding. Below
// full rank b moves by the level times the minimum-norm coefficients of the
// constant column, and the rest stays: see
// RankDeficientWithTheMeanFarFromZeroAgainstExactValues.
TEST(MultipleRegression, ConstantAddedToTheResponseMovesTheInterceptAlone) {
    const double shift = 0x1p40;
    for (const char *name : {"plain", "weighted"}) {
        for (const bool svd_road : {false, true}) {
            SCOPED_TRACE(std::string(name) + (svd_road ? " svd" : ""));
            Problem pr = reference(name).pr;
            ASSERT_EQ(pr.mean, Zor_MeanInclude);
            for (double &v : pr.y) v = std::round(v * 1024.0) / 1024.0;
            Fit near_fit, far_fit;
            {
                Recorder rec;
                near_fit = run(pr, rec.fail());
                expect_success(rec, "g02dac");
            }
            if (svd_road) {
                std::vector<double> w(static_cast<std::size_t>(pr.ip));
                Integer ind = 0;
                pr.tol = 1.001 / f02wdz(pr.ip, near_fit.q.data() + 1, pr.ip + 1, w.data(), &ind);
                Recorder rec;
                near_fit = run(pr, rec.fail());
                expect_success(rec, "g02dac");
                ASSERT_EQ(near_fit.svd, TRUE);
                ASSERT_EQ(near_fit.rank, pr.ip);
            }
            Problem far = pr;
            for (double &v : far.y) v += shift;
            {
                Recorder rec;
                far_fit = run(far, rec.fail());
                expect_success(rec, "g02dac");
            }
            EXPECT_EQ(far_fit.svd, near_fit.svd);
            EXPECT_NEAR(far_fit.b[0] - shift, near_fit.b[0], 0x1p-12);  // the spacing of the doubles at 2^40
            far_fit.b[0] = near_fit.b[0];
            expect_same_fit(far_fit, near_fit, 1e-13, "shifted");
        }
    }
}

// Rank-deficient models with the mean and a response far from zero, against
// exact minimum-norm fits (rationals, tests/data/rank_deficient_far_reference.txt,
// made by tests/data/rank_deficient_far_reference.py), tol 1e-10, the SVD
// road at rank ip - 1: NIST SmLs09 with the mean and all nine group
// indicators as given and less 1e12, SmLs08 so with weights, five groups
// at 1e9 so, and a column about 2e3 twice beside the mean with responses
// about 1e9, without and with weights (zeros among them). The dropped
// direction as the decomposition of R gave it is off the design's null
// space by the rounding of R, and y0 times that went into b and the
// residuals: SmLs09 rss 193.28 for 180.01, five groups rss below the
// least-squares minimum with b0 + b_k off the cell means, the duplicated
// column's coefficients split unevenly. rss and se to the exact values;
// b to the spacing of the doubles at the level; the fitted values of b
// (summed exactly where the level is, then the small parts) on the exact
// ones, so that rss is that of the b returned; residuals on y less the
// fitted values.
TEST(MultipleRegression, RankDeficientWithTheMeanFarFromZeroAgainstExactValues) {
    struct Case {
        std::string name;
        Problem pr;
        Integer rank = 0;
        double rss = 0, level = 0;
        std::vector<double> b, se, fit;
    };
    std::vector<Case> cases;
    for (const auto &row : zor::test::read_reference_table("rank_deficient_far_reference.txt")) {
        const std::string tag = row.text(0);
        std::vector<double> rest;
        for (std::size_t j = 1; j < row.size() && tag != "case"; ++j) rest.push_back(row.real(j));
        if (tag == "case") {
            cases.emplace_back();
            Case &c = cases.back();
            c.name = row.text(1);
            c.pr.n = static_cast<Integer>(row.integer(2));
            c.pr.m = static_cast<Integer>(row.integer(3));
            c.pr.ip = static_cast<Integer>(row.integer(4));
            c.rank = static_cast<Integer>(row.integer(5));
            c.rss = row.real(6);
            c.level = row.real(7);
            c.pr.tol = 1e-10;
            c.pr.sx.assign(static_cast<std::size_t>(c.pr.m), 1);
            continue;
        }
        Case &c = cases.back();
        if (tag == "x") c.pr.x.insert(c.pr.x.end(), rest.begin(), rest.end());
        if (tag == "y") c.pr.y = rest;
        if (tag == "w") c.pr.w = rest;
        if (tag == "b") c.b = rest;
        if (tag == "se") c.se = rest;
        if (tag == "fit") c.fit = rest;
    }
    ASSERT_EQ(cases.size(), 6u);
    std::map<std::string, Fit> fits;
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        Problem &pr = c.pr;
        const bool smls = c.name.rfind("smls", 0) == 0;
        const auto n = static_cast<std::size_t>(pr.n), m = static_cast<std::size_t>(pr.m);
        std::vector<std::size_t> group(n);  // the fitted value of observation i is fit[group[i]]
        for (std::size_t i = 0; i < n; ++i) group[i] = i;
        if (smls) {
            pr.y = zor::test::smls_responses(static_cast<int>((n / 9 - 1) / 2));
            if (c.name.find("_less") != std::string::npos)
                for (double &v : pr.y) v -= 1e12;
            pr.x.assign(n * 9, 0.0);
            for (std::size_t i = 0; i < n; ++i) {
                group[i] = i / (n / 9);
                pr.x[i * 9 + group[i]] = 1.0;
                if (c.name.find("_w") != std::string::npos) pr.w.push_back(1.0 + static_cast<double>(i % 3) / 2.0);
            }
        }
        ASSERT_EQ(pr.y.size(), n);
        Recorder rec;
        const Fit f = run(pr, rec.fail());
        expect_success(rec, "g02dac");
        fits[c.name] = f;
        EXPECT_EQ(f.svd, TRUE);
        ASSERT_EQ(f.rank, c.rank);
        EXPECT_EQ(f.rank, pr.ip - 1);
        EXPECT_NEAR(f.rss, c.rss, 1e-12 * c.rss);
        // b and the fitted values: the spacing of the doubles at the level,
        // beside the accuracy of the fit of the response less the level.
        const double spacing = c.level * 0x1p-52;
        double spread = 0.0;
        for (double v : c.fit) spread = std::max(spread, std::fabs(v));
        for (std::size_t j = 0; j < c.b.size(); ++j) {
            EXPECT_NEAR(f.b[j], c.b[j], 2.0 * spacing + 1e-12 * spread) << "b " << j;
            EXPECT_NEAR(f.se[j], c.se[j], 2e-12 * c.se[j]) << "se " << j;
        }
        // The fitted values of b: the part at the level exactly (b_0 - level
        // within a factor 2 of the level, and a group's sum within a factor 2
        // of it), then the rest; and the residuals on y less them.
        double worst_fit = 0.0, worst_res = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double fitted = f.b[0] - c.level;
            for (std::size_t j = 0; j < m; ++j) fitted += pr.x[i * m + j] * f.b[j + 1];
            worst_fit = std::max(worst_fit, std::fabs(fitted - c.fit[group[i]]));
            const double s = pr.w.empty() ? 1.0 : std::sqrt(pr.w[i]);
            const double want = s * ((pr.y[i] - c.level) - c.fit[group[i]]);
            worst_res = std::max(worst_res, std::fabs(f.res[i] - want));
        }
        EXPECT_LE(worst_fit, 4.0 * spacing + 1e-12 * spread);
        EXPECT_LE(worst_res, 8.0 * static_cast<double>(n) * 0x1p-52 * spread);  // reflections over n rows
        // The routines that take the fit over agree with the exact fit in
        // rss, se and df: g02ddc on q called as its header says (n the
        // positive weights; rss computed from q's rows where no weight is 0,
        // else g02dac's), and g02dgc given the same response.
        // Their b lies off the exact one by no more than their stated
        // figure, the level t = c_0 / R00 times 8 eps sqrt(n) s_0 / s_(r-1)
        // in 2-norm (they have R, not the design, to find the null
        // directions by), beside what g02dac's own b is allowed.
        const auto ip = static_cast<std::size_t>(pr.ip);
        const auto expect_b_within_figure = [&](const std::vector<double> &b, const double sv[], const char *who) {
            const double t = f.q[0] / f.q[1];
            const double figure = std::fabs(t) * 8.0 * 0x1p-52 * std::sqrt(static_cast<double>(n)) * sv[0] /
                                  sv[static_cast<std::size_t>(c.rank) - 1];
            double off = 0.0;
            for (std::size_t j = 0; j < ip; ++j) off += (b[j] - c.b[j]) * (b[j] - c.b[j]);
            EXPECT_LE(std::sqrt(off), figure + std::sqrt(static_cast<double>(ip)) * (2.0 * spacing + 1e-12 * spread))
                << who;
        };
        {
            std::vector<double> b(ip), se(ip), cov(ip * (ip + 1) / 2), p(ip * (ip + 2));
            const auto zeros = std::count(pr.w.begin(), pr.w.end(), 0.0);
            double rss = zeros > 0 ? f.rss : 0.0, df = 0.0;
            Zor_Boolean svd = FALSE;
            Integer rank = 0;
            Recorder rec_d;
            g02ddc(pr.n - static_cast<Integer>(zeros), pr.ip, f.q.data(), pr.ip + 1, &rss, &df, b.data(), se.data(), cov.data(), &svd, &rank,
                   p.data(), pr.tol, rec_d.fail());
            expect_success(rec_d, "g02ddc");
            EXPECT_EQ(rank, c.rank);
            EXPECT_EQ(df, f.df);
            EXPECT_NEAR(rss, c.rss, 1e-12 * c.rss) << "g02ddc";
            for (std::size_t j = 0; j < ip; ++j) EXPECT_NEAR(se[j], c.se[j], 2e-12 * c.se[j]) << "g02ddc se " << j;
            expect_b_within_figure(b, p.data() + ip, "g02ddc b");
        }
        {
            Fit g = f;
            std::vector<double> b(ip), se(ip), res(n);
            Recorder rec_g;
            g02dgc(pr.n, pr.w.empty() ? nullptr : pr.w.data(), &g.rss, pr.ip, f.rank, g.cov.data(), g.q.data(),
                   pr.ip + 1, f.svd, f.p.data(), pr.y.data(), b.data(), se.data(), res.data(), f.work.data(),
                   rec_g.fail());
            expect_success(rec_g, "g02dgc");
            EXPECT_NEAR(g.rss, c.rss, 1e-12 * c.rss) << "g02dgc";
            for (std::size_t j = 0; j < ip; ++j) EXPECT_NEAR(se[j], c.se[j], 2e-12 * c.se[j]) << "g02dgc se " << j;
            expect_b_within_figure(b, f.p.data() + ip, "g02dgc b");
        }
        if (c.name.rfind("dup", 0) == 0) {
            EXPECT_NEAR(f.b[1], f.b[2], 4e-15 * std::fabs(c.b[1]));  // the minimum-norm split is even
            // A column left out (NaN) between the two: the same fit, bit for bit.
            Problem gap = pr;
            gap.m = 3;
            gap.sx = {1, 0, 1};
            gap.x.clear();
            for (std::size_t i = 0; i < n; ++i) gap.x.insert(gap.x.end(), {pr.x[i * 2], kNaN, pr.x[i * 2 + 1]});
            Recorder rec_gap;
            const Fit g = run(gap, rec_gap.fail());
            expect_success(rec_gap, "g02dac");
            EXPECT_EQ(g.b, f.b);
            EXPECT_EQ(g.res, f.res);
            EXPECT_EQ(g.rss, f.rss);
        }
    }
    // A constant taken from the response changes b alone.
    const Fit &far = fits.at("smls09_all"), &near = fits.at("smls09_all_less");
    Fit moved = far;
    moved.b = near.b;
    expect_same_fit(moved, near, 1e-11, "less 1e12");
}

// A tolerance that drops a direction of the design that is not null (tol
// 0.3 on designs of full rank, with the mean, with and without weights):
// b is the minimum-norm solution of the rank-r model (nothing along the
// dropped direction) and the residuals are those of that b, the level's
// part along the dropped direction included (y near zero here, so that
// y - x b is formed directly to rounding).
TEST(MultipleRegression, DroppedDirectionThatIsNotNull) {
    for (const char *name : {"plain", "weighted"}) {
        SCOPED_TRACE(name);
        Problem pr = reference(name).pr;
        ASSERT_EQ(pr.mean, Zor_MeanInclude);
        pr.tol = 0.3;
        for (double &v : pr.y) v += 3.0;  // a level well beside the spread
        Recorder rec;
        const Fit f = run(pr, rec.fail());
        expect_success(rec, "g02dac");
        ASSERT_EQ(f.svd, TRUE);
        ASSERT_GT(f.rank, 0);
        ASSERT_LT(f.rank, pr.ip);
        const auto ip = static_cast<std::size_t>(pr.ip), m = static_cast<std::size_t>(pr.m);
        // P^T rows beyond the rank are unscaled: b has no part along them.
        const double *pt = f.p.data() + 2 * ip;
        double bnorm = 0.0;
        for (double v : f.b) bnorm = std::max(bnorm, std::fabs(v));
        for (std::size_t k = static_cast<std::size_t>(f.rank); k < ip; ++k) {
            double t = 0.0;
            for (std::size_t j = 0; j < ip; ++j) t += pt[k * ip + j] * f.b[j];
            EXPECT_NEAR(t, 0.0, 1e-14 * bnorm) << k;
        }
        double rss = 0.0, scale = 0.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(pr.n); ++i) {
            double fitted = f.b[0];
            std::size_t c = 1;
            for (std::size_t j = 0; j < m; ++j)
                if (pr.sx[j] > 0) fitted += pr.x[i * m + j] * f.b[c++];
            const double s = pr.w.empty() ? 1.0 : std::sqrt(pr.w[i]);
            const double want = s * (pr.y[i] - fitted);
            scale = std::max(scale, std::fabs(want));
            EXPECT_NEAR(f.res[i], want, 1e-13 * (std::fabs(pr.y[i]) + 1.0)) << i;
            rss += want * want;
        }
        EXPECT_GT(scale, 0.1);
        EXPECT_NEAR(f.rss, rss, 1e-13 * rss);
    }
}

TEST(MultipleRegression, RankZeroLeavesTheWeightedResponse) {
    for (const char *name : {"weighted", "duplicate"}) {
        Problem pr = reference(name).pr;
        pr.tol = 1.5;
        Recorder rec;
        const Fit f = run(pr, rec.fail());
        expect_success(rec, "g02dac");
        EXPECT_EQ(f.svd, TRUE);
        EXPECT_EQ(f.rank, 0);
        Integer neff = pr.n;
        if (!pr.w.empty()) neff = static_cast<Integer>(std::count_if(pr.w.begin(), pr.w.end(), [](double v) { return v > 0; }));
        EXPECT_EQ(f.df, neff);
        double rss = 0.0;
        for (Integer i = 0; i < pr.n; ++i) {
            const double yw = pr.y[i] * (pr.w.empty() ? 1.0 : std::sqrt(pr.w[i]));
            EXPECT_NEAR(f.res[i], yw, 1e-13 * 20) << name << " " << i;
            EXPECT_EQ(f.h[i], 0.0);
            rss += yw * yw;
        }
        EXPECT_NEAR(f.rss, rss, 1e-13 * rss);
        for (double v : f.b) EXPECT_EQ(v, 0.0);
        for (double v : f.se) EXPECT_EQ(v, 0.0);
        for (double v : f.cov) EXPECT_EQ(v, 0.0);
    }
}

TEST(MultipleRegression, OneParameterModels) {
    // The weighted mean: b = sum w y / sum w, h_i = w_i / sum w; work holds
    // a single double on both roads.
    Problem pr;
    pr.n = 5, pr.m = 1, pr.ip = 1, pr.tol = 0.0;
    pr.x = {9, 9, 9, 9, 9};
    pr.y = {1.0, 2.0, 4.0, -3.0, 6.0};
    pr.w = {1.0, 0.5, 2.0, 0.0, 1.5};
    pr.sx = {0};
    const double sw = 5.0, mean = (1.0 + 1.0 + 8.0 + 9.0) / sw;
    double rss = 0.0;
    for (int i = 0; i < 5; ++i) rss += pr.w[i] * (pr.y[i] - mean) * (pr.y[i] - mean);
    for (double tol : {0.0, 0.5, 2.0}) {
        pr.tol = tol;
        Recorder rec;
        const Fit f = run(pr, rec.fail());
        expect_success(rec, "g02dac");
        if (tol < 1.0) {
            EXPECT_EQ(f.svd, FALSE) << tol;
            EXPECT_NEAR(f.b[0], mean, 1e-15 * 4);
            EXPECT_NEAR(f.rss, rss, 1e-14 * rss);
            EXPECT_EQ(f.df, 3.0);
            EXPECT_NEAR(f.se[0], std::sqrt(rss / 3.0 / sw), 1e-15);
            for (int i = 0; i < 5; ++i) EXPECT_NEAR(f.h[i], pr.w[i] / sw, 1e-15) << i;
        } else {
            EXPECT_EQ(f.svd, TRUE);  // kappa = 1, tol 2
            EXPECT_EQ(f.rank, 0);
            EXPECT_EQ(f.b[0], 0.0);
            EXPECT_EQ(f.df, 4.0);
        }
    }
}

TEST(MultipleRegression, ZeroResidualDegreesOfFreedom) {
    // n = ip: the model interpolates; b solves X b = y exactly, h = 1, rss and
    // res zero, cov unscaled and se left alone. With weights, zeros leave
    // neff = ip.
    Problem pr = four_by_three();
    pr.n = 3;
    pr.x.resize(6);
    pr.y.resize(3);
    for (bool weighted : {false, true}) {
        Problem p2 = pr;
        if (weighted) {
            p2 = four_by_three();
            p2.w = {2.0, 0.0, 0.5, 0.0, 3.0, 0.0};
            // rows 0, 2, 4 count
        }
        Recorder rec;
        const Fit f = run(p2, rec.fail());
        expect_report(rec, "g02dac", ZE_ZERO_DOF_RESID,
                      "ZE_ZERO_DOF_RESID:\n  The degrees of freedom for the residuals are zero, i.e. the designated\n"
                      "  number of parameters = the effective number of observations.");
        EXPECT_EQ(f.df, 0.0);
        EXPECT_EQ(f.rank, 3);
        EXPECT_EQ(f.rss, 0.0);
        for (double v : f.res) EXPECT_EQ(v, 0.0);
        for (double v : f.se) EXPECT_EQ(v, kUnset);
        for (Integer i = 0; i < p2.n; ++i) {
            const bool counts = p2.w.empty() || p2.w[i] > 0.0;
            EXPECT_NEAR(f.h[i], counts ? 1.0 : 0.0, 1e-14) << weighted << " " << i;
            if (!counts) continue;
            const double fitted = f.b[0] + f.b[1] * p2.x[i * 2] + f.b[2] * p2.x[i * 2 + 1];
            EXPECT_NEAR(fitted, p2.y[i], 1e-13) << weighted << " " << i;
        }
        // cov is (X_w^T X_w)^-1: times X_w^T X_w it is the identity.
        std::vector<double> c(9);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) c[a * 3 + b] = f.cov[a <= b ? b * (b + 1) / 2 + a : a * (a + 1) / 2 + b];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double s = 0.0;
                for (int k = 0; k < 3; ++k) {
                    double xtx = 0.0;
                    for (Integer i = 0; i < p2.n; ++i) {
                        const double w = p2.w.empty() ? 1.0 : p2.w[i];
                        const double xk[3] = {1.0, p2.x[i * 2], p2.x[i * 2 + 1]};
                        const double xb[3] = {1.0, p2.x[i * 2], p2.x[i * 2 + 1]};
                        xtx += w * xk[k] * xb[b];
                    }
                    s += c[a * 3 + k] * xtx;
                }
                EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-12) << weighted << " " << a << b;
            }
    }
}

TEST(MultipleRegression, ArgumentErrors) {
    const Problem good = four_by_three();
    struct Case {
        const char *what;
        Problem pr;
        Integer tdq;
        Integer code;
        std::string text;
    };
    auto with = [&](auto change) {
        Problem p = good;
        change(p);
        return p;
    };
    const std::vector<Case> cases = {
        {"n", with([](Problem &p) { p.n = 1; }), 4, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1."},
        {"m", with([](Problem &p) { p.m = 0; }), 4, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0."},
        {"ip", with([](Problem &p) { p.ip = 0; }), 4, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, ip must not be less than 1: ip = 0."},
        {"ip > n", with([](Problem &p) { p.n = 2; }), 4, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry n =  2 while ip =  3.\n  These parameters must satisfy n >= ip"},
        {"tdq", good, 3, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdq =  3 while ip+1 =  4.\n  These parameters must satisfy tdq >= ip+1"},
        {"tol", with([](Problem &p) { p.tol = -0.5; }), 4, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, tol must not be less than 0.0e0: tol = -0.5."},
        {"mean", with([](Problem &p) { p.mean = 2; }), 4, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter mean had an illegal value."},
        {"sx", with([](Problem &p) { p.sx = {1, -2}; }), 4, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, sx[  1] must not be less than 0: sx[  1] = -2."},
        {"ip against sx", with([](Problem &p) { p.sx = {1, 0}; }), 4, ZE_BAD_SX_OR_IP,
         "ZE_BAD_SX_OR_IP:\n  Either a value of sx is < 0, or ip is incompatible with\n"
         "  mean and sx, or ip > the effective number of observations."},
        {"ip against mean", with([](Problem &p) { p.mean = Zor_MeanZero; }), 4, ZE_BAD_SX_OR_IP,
         "ZE_BAD_SX_OR_IP:\n  Either a value of sx is < 0, or ip is incompatible with\n"
         "  mean and sx, or ip > the effective number of observations."},
        {"ip > neff", with([](Problem &p) { p.w = {1, 0, 0, 2, 0, 0}; }), 4, ZE_BAD_SX_OR_IP,
         "ZE_BAD_SX_OR_IP:\n  Either a value of sx is < 0, or ip is incompatible with\n"
         "  mean and sx, or ip > the effective number of observations."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Fit f = run(c.pr, rec.fail(), c.tdq);
        expect_report(rec, "g02dac", c.code, c.text);
        EXPECT_EQ(f.svd, FALSE) << c.what;
        for (const auto *v : {&f.b, &f.se, &f.h, &f.q, &f.p}) EXPECT_EQ(*v, std::vector<double>(v->size(), kUnset)) << c.what;
        EXPECT_EQ(f.rss, kUnset);
    }
    // A negative weight at index 7 names wt[  7] twice; the square roots of
    // the weights before it may be in res, nothing else is written.
    Problem pr = good;
    pr.n = 9;
    pr.x.resize(18, 1.0);
    pr.y.resize(9, 1.0);
    pr.w = {1, 4, 1, 1, 1, 1, 1, -0.25, 1};
    Recorder rec;
    const Fit f = run(pr, rec.fail());
    expect_report(rec, "g02dac", ZE_REAL_ARG_LT,
                  "ZE_REAL_ARG_LT:\n  On entry, wt[  7] must not be less than 0: wt[  7] = -0.25.");
    EXPECT_EQ(f.svd, FALSE);
    EXPECT_EQ(f.cov, std::vector<double>(6, kUnset));
    // A negative sx: cov is zero by then.
    Recorder rec2;
    const Fit g = run(with([](Problem &p) { p.sx = {-1, 1}; }), rec2.fail());
    expect_code(rec2, "g02dac", ZE_INT_ARG_LT);
    EXPECT_EQ(g.cov, std::vector<double>(6, 0.0));
}

TEST(MultipleRegression, DecompositionFailure) {
    // A NaN in the data: R holds NaNs, the condition estimate sends the fit
    // down the SVD road and the decomposition fails.
    Problem pr = four_by_three();
    pr.x[3] = kNaN;
    Recorder rec;
    const Fit f = run(pr, rec.fail());
    expect_report(rec, "g02dac", ZE_SVD_NOT_CONV,
                  "ZE_SVD_NOT_CONV:\n  The singular value decomposition has failed to converge.");
    EXPECT_EQ(f.svd, TRUE);
    EXPECT_EQ(f.cov, std::vector<double>(6, 0.0));
    EXPECT_EQ(f.rss, kUnset);
    EXPECT_EQ(f.df, kUnset);
    EXPECT_EQ(f.rank, -5);
    EXPECT_EQ(f.h, std::vector<double>(6, kUnset));
}

TEST(MultipleRegression, AllocationFailures) {
    // Each allocation of a full-rank fit and of a fit by the SVD road fails
    // in turn. Every failure is ZE_ALLOC_FAIL with the factorisation in q,
    // except the leverage workspace, whose failure takes the slow road to
    // the same results; a failure inside the bidiagonal iteration also shows
    // its box.
    for (const char *name : {"weighted", "duplicate"}) {
        const Reference &r = reference(name);
        Fit clean;
        {
            Recorder rec;
            clean = run(r.pr, rec.fail());
            expect_success(rec, "g02dac");
        }
        long total = 0;
        {
            Recorder rec;
            const long before = zor::testing::allocation_count();
            run(r.pr, rec.fail());
            total = zor::testing::allocation_count() - before;
        }
        int fallbacks = 0, failures = 0, boxed = 0;
        for (long k = 1; k <= total; ++k) {
            zor::test::BoxCapture boxes;
            Recorder rec;
            Fit f;
            {
                zor::test::AllocationFailure fail_nth(k);
                f = run(r.pr, rec.fail());
            }
            ASSERT_GE(rec.calls().size(), 1u);
            const Integer code = rec.calls().back().code;
            if (code == ZE_NOERROR) {
                expect_same_fit(f, clean, 1e-13, std::string(name) + " after failing allocation " + std::to_string(k));
                ++fallbacks;
                continue;
            }
            EXPECT_EQ(code, ZE_ALLOC_FAIL) << name << " " << k;
            EXPECT_EQ(rec.calls().back().text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            ++failures;
            // q holds the factorisation whatever failed: R^T R as in the clean fit.
            for (Integer j = 0; j < r.pr.ip; ++j)
                EXPECT_NEAR(std::fabs(f.q[j * (r.pr.ip + 1) + j + 1]), std::fabs(clean.q[j * (r.pr.ip + 1) + j + 1]), 1e-12 * 10);
            if (!boxes.boxes().empty()) {
                EXPECT_EQ(boxes.boxes()[0].text, "Error found during call to f02syc from f02wuc\n");
                ++boxed;
            }
        }
        EXPECT_EQ(fallbacks, 1) << name;
        EXPECT_GE(failures, 3) << name;
        if (std::string(name) == "duplicate") {
            EXPECT_EQ(boxed, 1) << name;
        }
    }
}

TEST(MultipleRegression, CheckOrder) {
    using zor::test::BadArgs;
    static const std::vector<double> x = {1, 2, 2, -1, 3, 0.5, -2, 4}, y = {1, 2, 3, 4};
    static const std::vector<double> good = {1, 1, 1, 1}, negative = {1, -1, 1, 1}, few = {1, 0, 0, 1},
                                     both = {0, -1, 0, 1};
    static const std::vector<Integer> sx_good = {1, 1}, sx_negative = {1, -1};
    zor::test::expect_record_check_order({
        {"g02dac", 11,
         [](BadArgs b, ZorError *f) {
             std::vector<double> out(64);
             Zor_Boolean svd;
             Integer rank;
             double rss, df;
             const std::vector<double> &w = b[8] ? (b[10] ? both : negative) : (b[10] ? few : good);
             double *o = out.data();
             g02dac(b[7] ? 5 : Zor_MeanInclude, b[0] ? 1 : (b[3] ? 2 : 4), x.data(), b[4] ? 1 : 2, b[1] ? 0 : 2,
                    b[9] ? sx_negative.data() : sx_good.data(), b[2] ? 0 : 3, y.data(), w.data(), &rss, &df, o,
                    o + 4, o + 8, o + 16, o + 20, o + 24, b[5] ? 3 : 4, &svd, &rank, o + 40, b[6] ? -1.0 : 0.0,
                    o + 56, f);
         }},
    });
}
