// Constrained estimates (g02dkc, g02dkz), estimable functions (g02dnc,
// g02dnz) and influence statistics (g02fac). Analysis-of-variance fits by
// g02dac are compared with numpy's constrained least squares (by
// reparametrisation) and closed-form functions; the influence statistics
// with the textbook formulas, the studentised residual from refits without
// each observation. Failures with their texts, outputs left as they came,
// allocation failures and the order of the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/g02.h"

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::BoxCapture;
using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::Recorder;

namespace {

// Sentinel written into output arrays before a call. The checks for untouched outputs compare with
// it exactly, which works because -777 has an exact double representation.
constexpr double kUnset = -777.0;

// One linear function of the parameters, with its coefficients in f, constant first. For a
// function that is not estimable the reference stat, se and t are not compared, because the test
// expects zeros from the routine instead.
struct Function {
    std::string name;
    bool estimable = false;
    double stat = 0, se = 0, t = 0;
    std::vector<double> f;
};

// One fit with its reference results. bmn is the minimum-norm solution that g02dac should return,
// while b, se and cov belong to the solution under the constraints in c. cov is a packed triangle
// of ip (ip + 1) / 2 values.
struct AnovaCase {
    std::string name;
    Integer n = 0, m = 0, ip = 0, iconst = 0;
    std::vector<double> x, y, c;  // x n by m, c ip by iconst, row-major
    double rss = 0, df = 0;
    Integer rank = 0;
    std::vector<double> bmn, b, se, cov;
    std::vector<Function> funcs;
};

// Here ip counts the constant as well as the columns of x: the tests fit two columns and pass 3 to
// g02fac. A row of rows holds the four statistics in the order in which g02fac stores them.
struct InfluenceCase {
    Integer n = 0, ip = 0;
    double rms = 0;
    std::vector<double> x, y, res, h, rows;  // rows n by 4
};

struct Data {
    std::vector<AnovaCase> anova;
    InfluenceCase infl;
};

// Reads the reference table on the first call and hands out the same constant object afterwards.
// Rows carry no case name: a row that belongs to an analysis of variance goes to the case opened
// last, so a "case" row has to come before its data.
const Data &data() {
    static const Data d = [] {
        Data d;
        for (const auto &row : zor::test::read_reference_table("constrained_estimates_reference.txt")) {
            const std::string tag = row.text(0);
            std::vector<double> rest;
            // The conversion runs before the tag is looked at, so it also meets the name in field
            // 1 of "case" and "func" rows. Those branches ignore rest and read their fields again
            // by type.
            for (std::size_t j = 1; j < row.size(); ++j) rest.push_back(row.real(j));
            if (tag == "case") {
                // Opens a new case; the rows that follow reach it through back(). Rows tagged x
                // and c are appended, so a matrix may be spread over several lines, whereas y,
                // bmn, b, se and cov are replaced by a single line.
                d.anova.emplace_back();
                AnovaCase &a = d.anova.back();
                a.name = row.text(1);
                a.n = static_cast<Integer>(row.integer(2));
                a.m = static_cast<Integer>(row.integer(3));
                a.ip = static_cast<Integer>(row.integer(4));
                a.iconst = static_cast<Integer>(row.integer(5));
            } else if (tag == "x") d.anova.back().x.insert(d.anova.back().x.end(), rest.begin(), rest.end());
            else if (tag == "y") d.anova.back().y = rest;
            else if (tag == "c") d.anova.back().c.insert(d.anova.back().c.end(), rest.begin(), rest.end());
            else if (tag == "fit") {
                d.anova.back().rss = row.real(1);
                d.anova.back().df = row.real(2);
                d.anova.back().rank = static_cast<Integer>(row.integer(3));
            } else if (tag == "bmn") d.anova.back().bmn = rest;
            else if (tag == "b") d.anova.back().b = rest;
            else if (tag == "se") d.anova.back().se = rest;
            else if (tag == "cov") d.anova.back().cov = rest;
            else if (tag == "func") {
                Function f;
                f.name = row.text(1);
                f.estimable = row.integer(2) != 0;
                f.stat = row.real(3);
                f.se = row.real(4);
                f.t = row.real(5);
                // The coefficients start at field 6, after the tag, name, flag and three
                // statistics. Their number comes from the row length and is not checked against ip
                // here.
                for (std::size_t j = 6; j < row.size(); ++j) f.f.push_back(row.real(j));
                d.anova.back().funcs.push_back(f);
            } else if (tag == "ix") d.infl.x = rest;
            else if (tag == "iy") d.infl.y = rest;
            else if (tag == "infl") {
                // The influence data form a single set outside the list of cases, so these rows do
                // not depend on a preceding "case" row.
                d.infl.n = static_cast<Integer>(row.integer(1));
                d.infl.ip = static_cast<Integer>(row.integer(2));
                d.infl.rms = row.real(3);
            } else if (tag == "res") d.infl.res = rest;
            else if (tag == "h") d.infl.h = rest;
            else if (tag == "row") d.infl.rows.insert(d.infl.rows.end(), rest.begin(), rest.end());
        }
        return d;
    }();
    return d;
}

// Looks a case up by name. An unknown name records a failure and then yields the first case, so
// that the caller still gets a valid reference; this needs at least one case in the table.
const AnovaCase &anova(const std::string &name) {
    for (const AnovaCase &a : data().anova)
        if (a.name == name) return a;
    ADD_FAILURE() << "no reference case " << name;
    return data().anova.front();
}

// What a call of g02dac leaves behind, kept together because the later routines need b, cov, p and
// the rank from the same fit. In p the matrix P^T starts after the first 2 ip elements and is
// stored by rows.
struct Fit {
    Integer ip = 0, rank = 0;
    double rss = 0, df = 0;
    Zor_Boolean svd = FALSE;
    std::vector<double> b, se, cov, res, h, q, p, work;
};

// The fit of g02dac with a constant and every column of x.
Fit fit(Integer n, Integer m, const std::vector<double> &x, const std::vector<double> &y, double tol) {
    Fit f;
    // The constant adds one parameter to the m columns, and q gets one column more than there are
    // parameters. Two columns of x give ip = 3 and tdq = 4.
    const Integer ip = m + 1, tdq = ip + 1;
    f.ip = ip;
    std::vector<Integer> sx(m, 1);
    f.b.assign(ip, kUnset);
    f.se.assign(ip, kUnset);
    // Packed triangle of a symmetric matrix: ip = 4 needs 10 values.
    f.cov.assign(ip * (ip + 1) / 2, kUnset);
    f.res.assign(n, kUnset);
    f.h.assign(n, kUnset);
    f.q.assign(static_cast<std::size_t>(n) * tdq, kUnset);
    // Room for 2 ip leading values and the ip by ip matrix P^T: ip = 4 gives 24, of which the last
    // 16 are P^T.
    f.p.assign(ip * (ip + 2), kUnset);
    f.work.assign(ip * ip + 5 * (ip - 1), kUnset);
    Recorder rec;
    g02dac(Zor_MeanInclude, n, x.data(), m, m, sx.data(), ip, y.data(), nullptr, &f.rss, &f.df, f.b.data(),
           f.se.data(), f.cov.data(), f.res.data(), f.h.data(), f.q.data(), tdq, &f.svd, &f.rank, f.p.data(), tol,
           f.work.data(), rec.fail());
    expect_success(rec, "g02dac");
    return f;
}

// Fits a reference case and checks that the fit is rank deficient as the table says, since the
// constraint tests rely on a null space in p. The tolerance 1e-6 is the one handed to g02dac for
// judging the rank.
Fit fit(const AnovaCase &a) {
    Fit f = fit(a.n, a.m, a.x, a.y, 1e-6);
    EXPECT_EQ(f.svd, TRUE) << a.name;
    EXPECT_EQ(f.rank, a.rank) << a.name;
    EXPECT_NEAR(f.rss, a.rss, 1e-12 * a.rss) << a.name;
    return f;
}

// Compares vectors with one tolerance taken from the largest reference entry. For want = {3, 0,
// -4} and rel = 1e-12 an entry may be off by 4e-12, including the one whose reference is 0. If
// want is zero throughout, the tolerance is 0 and the match must be exact.
void expect_close(const std::vector<double> &got, const std::vector<double> &want, double rel, const std::string &what) {
    // A fatal assertion in a helper leaves only the helper. It prevents the loop from indexing
    // past the shorter vector, but the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    double scale = 0.0;
    for (double w : want) scale = std::max(scale, std::fabs(w));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], rel * scale) << what << " [" << i << "]";
}

// X b with the constant column first.
std::vector<double> fitted(const AnovaCase &a, const std::vector<double> &b) {
    std::vector<double> v(a.n);
    for (Integer i = 0; i < a.n; ++i) {
        // The constant is not stored in x, so b[0] enters directly and column j of x goes with b[j
        // + 1].
        double s = b[0];
        for (Integer j = 0; j < a.m; ++j) s += a.x[i * a.m + j] * b[j + 1];
        v[i] = s;
    }
    return v;
}

// ---- Constrained estimates ----

TEST(ConstrainedEstimates, AnalysisOfVarianceAgainstNumpy) {
    for (const AnovaCase &a : data().anova) {
        SCOPED_TRACE(a.name);
        Fit f = fit(a);
        expect_close(f.b, a.bmn, 1e-12, "minimum-norm b");
        // g02dkc replaces b in place, so it works on a copy; f.b stays the minimum-norm solution
        // for the comparison of fitted values below.
        std::vector<double> b = f.b, se(a.ip, kUnset), cov(f.cov.size(), kUnset);
        Recorder rec;
        g02dkc(a.ip, a.iconst, f.p.data(), a.c.data(), a.iconst, b.data(), f.rss, f.df, se.data(), cov.data(),
               rec.fail());
        expect_success(rec, "g02dkc");
        expect_close(b, a.b, 1e-12, "b");
        expect_close(se, a.se, 1e-12, "se");
        expect_close(cov, a.cov, 1e-12, "cov");
        // The constraints hold (the effects of each factor sum to zero) and
        // the fitted values are those of the minimum-norm solution.
        for (Integer k = 0; k < a.iconst; ++k) {
            double s = 0.0;
            // Constraint k is column k of c. As c is stored by rows with iconst values in a row,
            // its element for parameter l sits at l * iconst + k.
            for (Integer l = 0; l < a.ip; ++l) s += a.c[l * a.iconst + k] * b[l];
            // The target is 0, which offers no scale for a relative tolerance, so the bound is
            // absolute.
            EXPECT_NEAR(s, 0.0, 1e-13) << "constraint " << k;
        }
        // Without full rank many parameter vectors give the same X b. Agreement here shows that
        // the constraints moved b along the null space and left the fit alone.
        expect_close(fitted(a, b), fitted(a, f.b), 1e-13, "fitted values");
    }
}

TEST(ConstrainedEstimates, LayoutAndConstraintStride) {
    // P^T moved to the front of an array with a wider row stride, and c
    // with padding: the auxiliary gives the same numbers.
    const AnovaCase &a = anova("twoway");
    Fit f = fit(a);
    // The strides exceed the row lengths by 3 and 2. The padding keeps kUnset, so a routine that
    // read it as data would give visibly different numbers.
    const Integer ip = a.ip, k = a.iconst, ld = ip + 3, tdc = k + 2;
    std::vector<double> pt(static_cast<std::size_t>(ip) * ld, kUnset), c(static_cast<std::size_t>(ip) * tdc, kUnset);
    // Copies P^T from behind the first 2 ip elements of p. With ip = 4, for instance, element (1,
    // 2) moves from p[8 + 4 + 2] = p[14] to pt[7 + 2] = pt[9].
    for (Integer i = 0; i < ip; ++i)
        for (Integer j = 0; j < ip; ++j) pt[i * ld + j] = f.p[2 * ip + i * ip + j];
    for (Integer i = 0; i < ip; ++i)
        for (Integer j = 0; j < k; ++j) c[i * tdc + j] = a.c[i * k + j];
    // g02dkz takes the residual variance itself, where g02dkc takes rss and df separately.
    const double s = f.rss / f.df;
    std::vector<double> b0 = f.b, se0(ip), cov0(f.cov.size()), b1 = f.b, se1(ip), cov1(f.cov.size());
    Integer status0 = -1, status1 = -1;
    // A stride of 0 goes with p as g02dac filled it, P^T lying after the first 2 ip elements. The
    // second call passes P^T from its first element with an explicit stride.
    g02dkz(ip, k, f.p.data(), 0, a.c.data(), k, b0.data(), s, se0.data(), cov0.data(), &status0);
    g02dkz(ip, k, pt.data(), ld, c.data(), tdc, b1.data(), s, se1.data(), cov1.data(), &status1);
    EXPECT_EQ(status0, 0);
    EXPECT_EQ(status1, 0);
    // Exact equality is intended: the layout may change where the numbers are read from but not
    // the arithmetic. The comparison with the reference at the end guards against both calls being
    // wrong in the same way.
    EXPECT_EQ(b0, b1);
    EXPECT_EQ(se0, se1);
    EXPECT_EQ(cov0, cov1);
    expect_close(b0, a.b, 1e-12, "b");
}

TEST(ConstrainedEstimates, ConstraintsThatDoNotFixTheNullSpace) {
    // A constraint with no component along the null space (an all-zero
    // column, and the contrast of two groups, which is estimable) leaves
    // c^T P0 singular: b, se and cov stay as they came.
    const AnovaCase &a = anova("oneway");
    Fit f = fit(a);
    const std::vector<std::vector<double>> bad = {{0, 0, 0, 0}, {0, 1, -1, 0}};
    for (const auto &c : bad) {
        std::vector<double> b = f.b, se(a.ip, kUnset), cov(f.cov.size(), kUnset);
        Recorder rec;
        g02dkc(a.ip, 1, f.p.data(), c.data(), 1, b.data(), f.rss, f.df, se.data(), cov.data(), rec.fail());
        expect_report(rec, "g02dkc", ZE_MAT_NOT_FULL_RANK,
                      "ZE_MAT_NOT_FULL_RANK:\n  Matrix c does not give a model of full rank.");
        // b went in as the minimum-norm solution and has to come out bit for bit, so a caller can
        // try again with other constraints on the same b.
        EXPECT_EQ(b, f.b);
        EXPECT_EQ(se, std::vector<double>(a.ip, kUnset));
        EXPECT_EQ(cov, std::vector<double>(f.cov.size(), kUnset));
    }
    // A constraint only slightly off the row space still fixes the null
    // space: the estimates satisfy it and keep the fitted values.
    {
        // Picks the null vector by its position, so the fifth "func" row of this case must remain
        // the null vector when the table is edited.
        const std::vector<double> &null = a.funcs[4].f;
        std::vector<double> c = {0, 1, -1, 0};
        // The contrast has no component along null, and null has unit length, so the component of
        // c along it becomes 1e-6 instead of 0. That is small but leaves the system solvable.
        for (Integer j = 0; j < a.ip; ++j) c[j] += 1e-6 * null[j];
        std::vector<double> b = f.b, se(a.ip), cov(f.cov.size());
        Recorder rec;
        g02dkc(a.ip, 1, f.p.data(), c.data(), 1, b.data(), f.rss, f.df, se.data(), cov.data(), rec.fail());
        expect_success(rec, "g02dkc");
        double s = 0.0;
        for (Integer j = 0; j < a.ip; ++j) s += c[j] * b[j];
        // Solving with a component of 1e-6 can enlarge rounding errors by about a million, hence
        // 1e-8 here where well-placed constraints are held to 1e-13.
        EXPECT_NEAR(s, 0.0, 1e-8);
        expect_close(fitted(a, b), fitted(a, f.b), 1e-8, "fitted values");
    }
    // The auxiliary hands back the solver's code itself.
    std::vector<double> b = f.b, se(a.ip), cov(f.cov.size());
    Integer status = -1;
    const std::vector<double> zero(a.ip, 0.0);
    // The residual variance 1.0 is arbitrary because the call is expected to stop before results
    // matter. The zero constraint is the same singular case that g02dkc reports as
    // ZE_MAT_NOT_FULL_RANK.
    g02dkz(a.ip, 1, f.p.data(), 0, zero.data(), 1, b.data(), 1.0, se.data(), cov.data(), &status);
    // The particular code is left open: it must signal a failure and must differ from the one for
    // a failed allocation, since the two lead to different reports.
    EXPECT_NE(status, 0);
    EXPECT_NE(status, ZE_ALLOC_FAIL);
}

TEST(ConstrainedEstimates, ZeroVarianceGivesZeroStandardError) {
    // A parameter fixed by the constraint to 0 (c = e_1 in the one-way
    // design) has variance 0 up to rounding: its se is 0 or tiny, never NaN.
    const AnovaCase &a = anova("oneway");
    Fit f = fit(a);
    const std::vector<double> c = {0, 1, 0, 0};
    std::vector<double> b = f.b, se(a.ip, kUnset), cov(f.cov.size(), kUnset);
    Recorder rec;
    g02dkc(a.ip, 1, f.p.data(), c.data(), 1, b.data(), f.rss, f.df, se.data(), cov.data(), rec.fail());
    expect_success(rec, "g02dkc");
    EXPECT_NEAR(b[1], 0.0, 1e-14);
    // Rounding can turn a variance of 0 into a tiny negative number, whose plain square root would
    // be NaN.
    EXPECT_FALSE(std::isnan(se[1]));
    // The bound is wide because a square root magnifies small errors: a variance of 1e-15 left by
    // rounding already gives a standard error near 3e-8.
    EXPECT_LT(se[1], 1e-7);
    expect_close(fitted(a, b), fitted(a, f.b), 1e-13, "fitted values");
}

TEST(ConstrainedEstimates, AllocationFailures) {
    // Every allocation of the call in turn: each failure is ZE_ALLOC_FAIL
    // with the outputs as they came, until the call succeeds.
    const AnovaCase &a = anova("twoway");
    Fit f = fit(a);
    int failures = 0;
    // Pass n lets the nth allocation fail. Once n exceeds the number of allocations in the call
    // nothing fails any more, and that success ends the sweep; 40 merely bounds the loop.
    for (long n = 1; n < 40; ++n) {
        // The outputs are set up anew in each pass, so a value written during one failing call
        // cannot be mistaken for the work of another.
        std::vector<double> b = f.b, se(a.ip, kUnset), cov(f.cov.size(), kUnset);
        Recorder rec;
        {
            // The inner scope ends the injected failure before the checks, which build vectors and
            // so allocate memory themselves.
            AllocationFailure af(n);
            g02dkc(a.ip, a.iconst, f.p.data(), a.c.data(), a.iconst, b.data(), f.rss, f.df, se.data(), cov.data(),
                   rec.fail());
        }
        // Success after the sweep must also give the right estimates, which shows that the earlier
        // failures left f.p usable.
        if (rec.record().code == ZE_NOERROR) {
            expect_close(b, a.b, 1e-12, "b after the sweep");
            break;
        }
        ++failures;
        expect_code(rec, "g02dkc", ZE_ALLOC_FAIL);
        EXPECT_EQ(b, f.b) << n;
        EXPECT_EQ(se, std::vector<double>(a.ip, kUnset)) << n;
        EXPECT_EQ(cov, std::vector<double>(f.cov.size(), kUnset)) << n;
    }
    EXPECT_GE(failures, 2);  // both workspaces at least
    // The second workspace failing after the first was had.
    std::vector<double> b = f.b, se(a.ip), cov(f.cov.size());
    Integer status = -1;
    {
        // Counting starts at 1, so here the first allocation is granted and the second refused.
        // The auxiliary has no error record and reports through status.
        AllocationFailure af(2);
        g02dkz(a.ip, a.iconst, f.p.data(), 0, a.c.data(), a.iconst, b.data(), 1.0, se.data(), cov.data(), &status);
    }
    EXPECT_EQ(status, ZE_ALLOC_FAIL);
    EXPECT_EQ(b, f.b);
}

TEST(ConstrainedEstimates, ArgumentErrors) {
    // 64 values cover both inputs at ip = 4, where p takes 24 and c at most 16.
    const std::vector<double> one(64, 1.0);
    std::vector<double> b(4, kUnset), se(4, kUnset), cov(10, kUnset);
    // The rows are chosen so that the expected check is the first to fail. With ip = 0 the rule
    // iconst < ip is broken too, yet ip must be the one reported; with iconst = 4 the stride is
    // also 4 so that the check of tdc passes.
    struct Case {
        Integer ip, iconst, tdc;
        double rss, df;
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 1, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ip must not be less than 1: ip = 0."},
        {4, 0, 1, 1, 1, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, iconst must not be less than or equal to 0: iconst = 0."},
        {4, 2, 1, 1, 1, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdc =  1 while iconst =  2.\n  These parameters must satisfy tdc >= iconst"},
        {4, 4, 4, 1, 1, ZE_2_INT_ARG_GE,
         "ZE_2_INT_ARG_GE:\n  On entry iconst =  4 while ip =  4.\n  These parameters must satisfy iconst < ip"},
        {4, 1, 1, 0, 1, ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE:\n  On entry, rss must not be less than or equal to 0.0: rss = 0."},
        {4, 1, 1, 1, -2, ZE_REAL_ARG_LE, "ZE_REAL_ARG_LE:\n  On entry, df must not be less than or equal to 0.0: df = -2."},
    };
    for (const Case &c : cases) {
        Recorder rec;
        g02dkc(c.ip, c.iconst, one.data(), one.data(), c.tdc, b.data(), c.rss, c.df, se.data(), cov.data(),
               rec.fail());
        expect_report(rec, "g02dkc", c.code, c.text);
    }
    // The output arrays are shared by the whole table, so one look after the loop shows that no
    // rejected call wrote to them.
    EXPECT_EQ(b, std::vector<double>(4, kUnset));
    EXPECT_EQ(se, std::vector<double>(4, kUnset));
    EXPECT_EQ(cov, std::vector<double>(10, kUnset));
}

// ---- Estimable functions ----

struct FunctionResult {
    // -1 is neither TRUE nor FALSE, so it marks an est that was not written, as kUnset does for
    // the statistics.
    Zor_Boolean est = -1;
    double stat = kUnset, se = kUnset, t = kUnset;
};

// Calls g02dnc with the results of a fit. The recorder belongs to the caller, because some tests
// expect success and others a notice or an error, and members that the routine leaves alone keep
// their markers.
FunctionResult estimable(const Fit &f, const std::vector<double> &fv, double tol, Recorder &rec) {
    FunctionResult r;
    g02dnc(f.ip, f.rank, f.b.data(), f.cov.data(), f.p.data(), fv.data(), &r.est, &r.stat, &r.se, &r.t, tol,
           rec.fail());
    return r;
}

TEST(EstimableFunctions, AgainstClosedForm) {
    // Rows of the design and a contrast are estimable, a single effect and
    // a null vector are not; the statistics against f'b and sqrt(f'Vf).
    for (const AnovaCase &a : data().anova) {
        Fit f = fit(a);
        for (const Function &fn : a.funcs) {
            SCOPED_TRACE(a.name + " " + fn.name);
            Recorder rec;
            const FunctionResult r = estimable(f, fn.f, 0.0, rec);
            expect_success(rec, "g02dnc");
            EXPECT_EQ(r.est, fn.estimable ? TRUE : FALSE);
            if (fn.estimable) {
                // The tolerance is purely relative, so a reference statistic of exactly 0 would
                // have to be met exactly.
                EXPECT_NEAR(r.stat, fn.stat, 1e-12 * std::fabs(fn.stat));
                EXPECT_NEAR(r.se, fn.se, 1e-12 * fn.se);
                EXPECT_NEAR(r.t, fn.t, 1e-12 * std::fabs(fn.t));
            } else {
                // The zeros are written by the routine: an output left alone would still hold
                // kUnset and fail here.
                EXPECT_EQ(r.stat, 0.0);
                EXPECT_EQ(r.se, 0.0);
                EXPECT_EQ(r.t, 0.0);
            }
        }
    }
}

TEST(EstimableFunctions, Tolerance) {
    // A row of the design moved along the null direction by delta: with tol
    // <= 0 the limit is sqrt(machine precision), about 1.05e-8.
    const AnovaCase &a = anova("oneway");
    Fit f = fit(a);
    const std::vector<double> &row = a.funcs[0].f, &null = a.funcs[4].f;  // null is a unit vector
    // The deltas lie just on either side of the limit in force. The default limit of about 1.05e-8
    // accepts 1.00e-8 and rejects 1.10e-8, which tol = 1e-6 accepts again; 1e-3 passes with 1e-2
    // but not with 1e-4.
    struct Case {
        double delta, tol;
        Zor_Boolean est;
    };
    const Case cases[] = {{1.00e-8, 0.0, TRUE},  {1.10e-8, 0.0, FALSE}, {1.00e-8, -1.0, TRUE},
                          {1.10e-8, -1.0, FALSE}, {1.10e-8, 1e-6, TRUE}, {1e-3, 1e-2, TRUE},
                          {1e-3, 1e-4, FALSE}};
    for (const Case &c : cases) {
        std::vector<double> fv(a.ip);
        // The design row has no component along null, and null has unit length, so the component
        // of fv along it is delta itself and can be set directly against the limit.
        for (Integer j = 0; j < a.ip; ++j) fv[j] = row[j] + c.delta * null[j];
        Recorder rec;
        EXPECT_EQ(estimable(f, fv, c.tol, rec).est, c.est) << c.delta << " " << c.tol;
        expect_success(rec, "g02dnc");
    }
}

TEST(EstimableFunctions, LayoutOfTheAuxiliary) {
    const AnovaCase &a = anova("twoway");
    Fit f = fit(a);
    // Two padding columns per row keep kUnset, so using the row length in place of the stride
    // would pick up wrong values.
    const Integer ip = a.ip, ld = ip + 2;
    std::vector<double> pt(static_cast<std::size_t>(ip) * ld, kUnset);
    for (Integer i = 0; i < ip; ++i)
        for (Integer j = 0; j < ip; ++j) pt[i * ld + j] = f.p[2 * ip + i * ip + j];
    for (const Function &fn : a.funcs) {
        FunctionResult r0, r1;
        Integer s0 = -1, s1 = -1;
        // Stride 0 reads P^T out of p as g02dac left it; the second call reads the padded copy
        // from its start. The results must agree exactly, for estimable functions and for the
        // others.
        g02dnz(ip, f.rank, f.b.data(), f.cov.data(), f.p.data(), 0, fn.f.data(), &r0.est, &r0.stat, &r0.se, &r0.t,
               0.0, &s0);
        g02dnz(ip, f.rank, f.b.data(), f.cov.data(), pt.data(), ld, fn.f.data(), &r1.est, &r1.stat, &r1.se, &r1.t,
               0.0, &s1);
        EXPECT_EQ(s0, 0);
        EXPECT_EQ(s1, 0);
        EXPECT_EQ(r0.est, fn.estimable ? TRUE : FALSE) << fn.name;
        EXPECT_EQ(r1.est, r0.est);
        EXPECT_EQ(r1.stat, r0.stat);
        EXPECT_EQ(r1.se, r0.se);
        EXPECT_EQ(r1.t, r0.t);
    }
}

TEST(EstimableFunctions, FullRankIsReportedAndComputed) {
    const InfluenceCase &ic = data().infl;
    Fit f = fit(ic.n, 2, ic.x, ic.y, 0.0);
    // Fatal, because the literal sizes below and the expected notice hold only for three
    // parameters at full rank.
    ASSERT_EQ(f.rank, 3);
    const std::vector<double> fv = {1.0, 0.5, -2.0};
    // f'b and sqrt(f'Vf) from the packed covariance, element by element.
    double stat = 0.0, var = 0.0;
    for (int i = 0; i < 3; ++i) {
        stat += fv[i] * f.b[i];
        for (int j = 0; j < 3; ++j) {
            // The packed index needs the larger subscript as the column: element (0, 2) is at 2 *
            // 3 / 2 + 0 = 3 and (1, 1) at 1 * 2 / 2 + 1 = 2. Ordering i and j lets the double loop
            // use the stored triangle for both halves.
            const int lo = std::min(i, j), hi = std::max(i, j);
            var += fv[i] * fv[j] * f.cov[hi * (hi + 1) / 2 + lo];
        }
    }
    Recorder rec;
    const FunctionResult r = estimable(f, fv, 0.0, rec);
    // The code is set although the results are complete, so a caller that treats any code other
    // than ZE_NOERROR as a failure would discard valid numbers.
    expect_report(rec, "g02dnc", ZE_RANK_EQ_IP,
                  "ZE_RANK_EQ_IP:\n  On entry, rank = ip. In this case, the boolean variable\n"
                  "  est is returned as TRUE and all statistics are calculated.");
    EXPECT_EQ(rec.record().code, ZE_RANK_EQ_IP);
    EXPECT_EQ(r.est, TRUE);
    // The small absolute term keeps the bound usable if the terms of f'b nearly cancel.
    EXPECT_NEAR(r.stat, stat, 1e-14 * std::fabs(stat) + 1e-15);
    EXPECT_NEAR(r.se, std::sqrt(var), 1e-14 * std::sqrt(var));
    EXPECT_NEAR(r.t, stat / std::sqrt(var), 1e-13 * std::fabs(stat / std::sqrt(var)));
    // Without a record the notice shows a box, the results are the same.
    BoxCapture boxes;
    FunctionResult r2;
    g02dnc(3, 3, f.b.data(), f.cov.data(), f.p.data(), fv.data(), &r2.est, &r2.stat, &r2.se, &r2.t, 0.0, nullptr);
    // Fatal, so that the first box is not read from an empty list.
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes()[0].text.find("ZE_RANK_EQ_IP"), std::string::npos);
    EXPECT_EQ(r2.stat, r.stat);
    EXPECT_EQ(r2.se, r.se);
}

TEST(EstimableFunctions, NonPositiveVariance) {
    // cov zero, then negative definite: ZE_STDES_ZERO with est TRUE, stat
    // f'b, se_stat the variance and t_stat not written; at full rank both
    // notices are reported and the record ends with the second.
    const std::vector<double> b = {1.0, 2.0, 3.0}, fv = {1.0, 1.0, 1.0};
    // In packed order the diagonal of a 3 by 3 matrix sits at positions 0, 2 and 5, so negative is
    // minus the identity.
    const std::vector<double> zero(6, 0.0), negative = {-1.0, 0.0, -1.0, 0.0, 0.0, -1.0};
    std::vector<double> p(15, 0.0);
    // P^T starts at 2 ip = 6, and row 2, column 2 of a 3 by 3 matrix is 8 elements further on. The
    // other elements of p can stay zero.
    p[6 + 8] = 1.0;  // the null direction e_3 in the last row of P^T
    const char *text = "ZE_STDES_ZERO:\n  se(F) = 0.0 probably due to rounding error, or incorrectly\n"
                       "  specified inputs cov and f.";
    struct Case {
        const std::vector<double> *cov;
        Integer rank;
        double var;
    };
    const std::vector<double> fv2 = {1.0, 1.0, 0.0};
    // With minus the identity as cov the variance is minus the sum of squares of f: -2 for fv2 and
    // -3 for fv. The statistics follow from b = {1, 2, 3}: 1 + 2 = 3 and 1 + 2 + 3 = 6. At rank 3
    // there is no null space, so fv may have a component along e_3.
    for (const Case &c : {Case{&zero, 2, 0.0}, Case{&negative, 2, -2.0}, Case{&negative, 3, -3.0}}) {
        const std::vector<double> &f = c.rank == 2 ? fv2 : fv;  // estimable: no e_3 component
        FunctionResult r;
        Recorder rec;
        g02dnc(3, c.rank, b.data(), c.cov->data(), p.data(), f.data(), &r.est, &r.stat, &r.se, &r.t, 0.0, rec.fail());
        EXPECT_EQ(r.est, TRUE);
        EXPECT_EQ(r.stat, c.rank == 2 ? 3.0 : 6.0);
        EXPECT_EQ(r.se, c.var);
        EXPECT_EQ(r.t, kUnset);
        EXPECT_EQ(rec.record().code, ZE_STDES_ZERO);
        // Fatal, as the lines below index the recorded calls. At full rank two reports arrive for
        // one call, the rank notice first, and the record itself then holds the later code.
        ASSERT_EQ(rec.calls().size(), c.rank == 3 ? 2u : 1u);
        if (c.rank == 3) {
            EXPECT_EQ(rec.calls()[0].code, ZE_RANK_EQ_IP);
        }
        EXPECT_EQ(rec.calls().back().text, text);
    }
}

TEST(EstimableFunctions, AllocationFailure) {
    const AnovaCase &a = anova("oneway");
    Fit f = fit(a);
    FunctionResult r;
    Recorder rec;
    {
        // The first allocation fails, so the routine has to give up before it has set even est.
        // The fit and the recorder are made beforehand and are not affected.
        AllocationFailure af(1);
        g02dnc(f.ip, f.rank, f.b.data(), f.cov.data(), f.p.data(), a.funcs[0].f.data(), &r.est, &r.stat, &r.se,
               &r.t, 0.0, rec.fail());
    }
    expect_code(rec, "g02dnc", ZE_ALLOC_FAIL);
    EXPECT_EQ(r.est, -1);
    EXPECT_EQ(r.stat, kUnset);
    EXPECT_EQ(r.se, kUnset);
    EXPECT_EQ(r.t, kUnset);
}

TEST(EstimableFunctions, ArgumentErrors) {
    struct Case {
        Integer ip, rank;
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ip must not be less than 1: ip = 0."},
        {3, 0, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, rank must not be less than 1: rank = 0."},
        {3, 4, ZE_2_INT_ARG_GT,
         "ZE_2_INT_ARG_GT:\n  On entry ip =  3 while rank =  4.\n  These parameters must satisfy rank <= ip"},
    };
    for (const Case &c : cases) {
        FunctionResult r;
        Recorder rec;
        // Null arrays are enough because these errors must be found before any data are read. With
        // ip = 0 the rule rank <= ip is broken as well, but the report must name ip.
        g02dnc(c.ip, c.rank, nullptr, nullptr, nullptr, nullptr, &r.est, &r.stat, &r.se, &r.t, 0.0, rec.fail());
        expect_report(rec, "g02dnc", c.code, c.text);
        EXPECT_EQ(r.est, -1);
        EXPECT_EQ(r.stat, kUnset);
    }
}

// ---- Influence statistics ----

TEST(InfluenceStatistics, AgainstTextbookFormulas) {
    // The residuals, leverages and rms of numpy's fit, and the same of
    // g02dac's: both against the textbook values, all residuals and the
    // first five.
    const InfluenceCase &ic = data().infl;
    for (Integer nres : {ic.n, Integer{5}}) {
        // The array has room for n rows even when five are requested, so that the remaining rows
        // can be checked for stray writes.
        std::vector<double> infl(4 * ic.n, kUnset);
        Recorder rec;
        g02fac(ic.n, ic.ip, nres, ic.res.data(), ic.h.data(), ic.rms, infl.data(), rec.fail());
        expect_success(rec, "g02fac");
        for (Integer i = 0; i < ic.n; ++i)
            for (int j = 0; j < 4; ++j) {
                const double want = ic.rows[4 * i + j], got = infl[4 * i + j];
                if (i < nres) {
                    EXPECT_NEAR(got, want, 1e-12 * std::fabs(want) + 1e-15) << i << " " << j;
                }
                else EXPECT_EQ(got, kUnset);
            }
    }
    Fit f = fit(ic.n, 2, ic.x, ic.y, 0.0);
    std::vector<double> infl(4 * ic.n);
    Recorder rec;
    // The fit has two columns and a constant, hence ip = 3, and rss / df is the mean square that
    // the table gives as rms.
    g02fac(ic.n, 3, ic.n, f.res.data(), f.h.data(), f.rss / f.df, infl.data(), rec.fail());
    expect_success(rec, "g02fac");
    expect_close(infl, ic.rows, 1e-11, "from g02dac's fit");
}

TEST(InfluenceStatistics, ZeroResidualAndLargeResidual) {
    // A zero residual gives a zero row whatever its leverage (1.0 here).
    // With n = ip + 2 (d = 2), rms = 1 and h = 0.5, q = 2 res^2: res = 1
    // makes d - q = 0, rejected; just below it t is large and finite.
    {
        // The leverage 1.0 is refused when the residual is not zero, as the leverage test below
        // shows. Success here means that a zero residual is dealt with before its leverage is
        // checked.
        const std::vector<double> res = {0.0, 0.5}, h = {1.0, 0.5};
        std::vector<double> infl(8, kUnset);
        Recorder rec;
        g02fac(4, 2, 2, res.data(), h.data(), 1.0, infl.data(), rec.fail());
        expect_success(rec, "g02fac");
        for (int j = 0; j < 4; ++j) EXPECT_EQ(infl[j], 0.0);
        // r = 0.5/sqrt(0.5), q = 0.5, t = r sqrt(1/1.5), D = 0.5 0.5/(0.5 2),
        // T = 1 * 1 * t.
        const double r = 0.5 / std::sqrt(0.5), t = r * std::sqrt(1.0 / 1.5);
        EXPECT_NEAR(infl[4], r, 1e-15);
        EXPECT_NEAR(infl[5], t, 1e-15);
        EXPECT_NEAR(infl[6], 0.25, 1e-15);
        EXPECT_NEAR(infl[7], t, 1e-15);
    }
    {
        // For 0.999 q is about 1.996, which leaves d - q near 0.004 and gives a t of about 22. The
        // third residual would be acceptable by itself; it is there to show that work stops at the
        // second.
        const std::vector<double> res = {0.999, 1.0, 0.1}, h = {0.5, 0.5, 0.5};
        std::vector<double> infl(12, kUnset);
        Recorder rec;
        g02fac(4, 2, 3, res.data(), h.data(), 1.0, infl.data(), rec.fail());
        expect_report(rec, "g02fac", ZE_RESID_LARG,
                      "ZE_RESID_LARG:\n  On entry, the value of a residual is too large for the\n"
                      "  given value of rms: res[ 1] = 1, rms = 1.");
        EXPECT_TRUE(std::isfinite(infl[1]));
        EXPECT_GT(infl[1], 10.0);
        // Neither the rejected row nor the one after it may be written, while the row before it
        // keeps its results.
        for (int j = 4; j < 12; ++j) EXPECT_EQ(infl[j], kUnset) << j;
    }
}

TEST(InfluenceStatistics, LeverageOutOfRangeStopsAtItsRow) {
    // The residuals are not zero, so the leverage check applies to them, and they are small enough
    // for these leverages not to trigger the check for a large residual.
    const std::vector<double> res(12, 0.3);
    struct Case {
        std::vector<double> h;
        // The index of the offending row, counted from 0 as in the message. It is also the number
        // of rows that must be complete when the routine stops.
        Integer row, code;
        const char *text;
    };
    const Case cases[] = {
        {{0.2, 0.3, 0.0, 0.2}, 2, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, h[ 2] must not be less than or equal to 0.0e0: h[ 2] = 0."},
        {{0.2, -0.5, 0.2, 0.2}, 1, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, h[ 1] must not be less than or equal to 0.0e0: h[ 1] = -0.5."},
        {{0.2, 0.3, 0.4, 1.0}, 3, ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, h[ 3] must not be greater than or equal to 1.0e0: h[ 3] = 1."},
    };
    for (const Case &c : cases) {
        std::vector<double> infl(16, kUnset);
        Recorder rec;
        g02fac(10, 3, 4, res.data(), c.h.data(), 0.5, infl.data(), rec.fail());
        expect_report(rec, "g02fac", c.code, c.text);
        for (Integer i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Rows before the offending one hold results. From that row on the markers must
                // survive, so a caller can tell how far the computation went.
                if (i < c.row) {
                    EXPECT_NE(infl[4 * i + j], kUnset);
                }
                else EXPECT_EQ(infl[4 * i + j], kUnset);
            }
    }
}

TEST(InfluenceStatistics, ArgumentErrors) {
    struct Case {
        Integer n, ip, nres;
        double rms;
        Integer code;
        const char *text;
    };
    // The limits are strict where the messages say so: n = 4 with ip = 3 is refused because n must
    // exceed ip + 1 = 4.
    const Case cases[] = {
        {10, 0, 1, 1, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, ip must not be less than 1: ip = 0."},
        {4, 3, 1, 1, ZE_2_INT_ARG_LE,
         "ZE_2_INT_ARG_LE:\n  On entry n =  4 while ip+1 =  4.\n  These parameters must satisfy n > ip+1"},
        {10, 3, 1, 0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, rms must not be less than or equal to 0.0e0: rms = 0."},
        {10, 3, 0, 1, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, nres must not be less than 1: nres = 0."},
        {10, 3, 11, 1, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry n = 10 while nres = 11.\n  These parameters must satisfy n >= nres"},
    };
    for (const Case &c : cases) {
        Recorder rec;
        // The arrays are null, so a check made after the first access to the data would crash
        // instead of reporting.
        g02fac(c.n, c.ip, c.nres, nullptr, nullptr, c.rms, nullptr, rec.fail());
        expect_report(rec, "g02fac", c.code, c.text);
    }
}

TEST(ConstrainedEstimates, CheckOrder) {
    // An entry gives a routine, its number of checks and a call in which b[i] spoils the argument
    // of check i, numbered in the expected order. Whoever adds or reorders a check has to adapt
    // the count and the indices together.
    zor::test::expect_record_check_order({
        // ip, iconst < 1, tdc, iconst >= ip, rss, df
        {"g02dkc", 6,
         [](BadArgs b, ZorError *f) {
             // Two checks concern iconst, and one value cannot fail both, so b[1] takes precedence
             // over b[3]. The value 5 exceeds ip = 4, and the good stride 6 is wide enough for it,
             // so spoiling check 3 does not also trip the check of tdc.
             g02dkc(b[0] ? 0 : 4, b[1] ? 0 : (b[3] ? 5 : 1), nullptr, nullptr, b[2] ? 0 : 6, nullptr,
                    b[4] ? 0.0 : 1.0, b[5] ? 0.0 : 1.0, nullptr, nullptr, f);
         }},
        // ip, rank < 1, rank > ip
        {"g02dnc", 3,
         [](BadArgs b, ZorError *f) {
             Zor_Boolean est;
             double s, se, t;
             // The good rank 2 lies below ip = 3, so the arguments do not call for the full-rank
             // notice. As above, the earlier of the two rank checks wins when both are to be
             // spoiled.
             g02dnc(b[0] ? 0 : 3, b[1] ? 0 : (b[2] ? 5 : 2), nullptr, nullptr, nullptr, nullptr, &est, &s, &se, &t,
                    0.0, f);
         }},
        // ip, n <= ip+1, rms, nres < 1, nres > n
        {"g02fac", 5,
         [](BadArgs b, ZorError *f) {
             // The good values are n = 10, ip = 2 and nres = 1. Setting n = 3 breaks n > ip + 1,
             // as 3 is not greater than 3, and nres = 11 exceeds n = 10.
             g02fac(b[1] ? 3 : 10, b[0] ? 0 : 2, b[3] ? 0 : (b[4] ? 11 : 1), nullptr, nullptr, b[2] ? 0.0 : 1.0,
                    nullptr, f);
         }},
    });
}

}  // namespace
