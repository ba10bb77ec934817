// Rank correlation (g02brc) and the comparison of doubles (compare):
// coefficients against scipy's tau-b and Spearman's coefficient, the closed
// forms of small tied cases, selections, strides, NaN data, the argument
// errors with their texts in check order, and the allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g02.h"

using zor::test::Recorder;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Lies outside [-1, 1], so no coefficient can be mistaken for it, and unlike a NaN it equals
// itself, so EXPECT_EQ can test for cells left alone.
constexpr double kUnset = -777.0;  // what corr holds where nothing is written

// A data matrix by rows, with its coefficients.
struct Data {
    // Rows are observations and columns are variables. Both start at 0 so that a matrix can be
    // built up by counting rows as they are appended.
    Integer n = 0, m = 0;
    std::vector<double> x;  // n by m, stride m
};

// Runs g02brc with corr of p by p at stride tdc, pre-filled with kUnset.
std::vector<double> rank_corr(const Data &d, Integer tdx, const Integer *svar, const Integer *sobs, Integer tdc,
                              ZorError *fail, const std::vector<double> *x_strided = nullptr) {
    // Sized for all m variables even when svar chooses fewer, so the rows and cells past the
    // chosen block can be checked for kUnset.
    std::vector<double> corr(static_cast<std::size_t>(d.m) * tdc, kUnset);
    // d.x is packed at stride m, so a tdx other than d.m needs x_strided to hold the same matrix
    // laid out at that stride.
    g02brc(d.n, d.m, x_strided ? x_strided->data() : d.x.data(), tdx, svar, sobs, corr.data(), tdc, fail);
    return corr;
}

std::vector<double> rank_corr(const Data &d, ZorError *fail = nullptr) {
    return rank_corr(d, d.m, nullptr, nullptr, d.m, fail);
}

// Lets a case be written variable by variable: {1, 2, 3} and {3, 1, 2} become the rows 1 3, 2 1, 3
// 2. There must be at least one column, and each must be as long as the first, whose length gives
// n.
Data columns(const std::vector<std::vector<double>> &cols) {
    Data d;
    d.m = static_cast<Integer>(cols.size());
    d.n = static_cast<Integer>(cols[0].size());
    for (Integer i = 0; i < d.n; ++i)
        for (Integer j = 0; j < d.m; ++j) d.x.push_back(cols[j][i]);
    return d;
}

// A successful call is also recorded, once, with ZE_NOERROR. The ASSERT guards the indexing of
// calls(), but it leaves only this helper: the calling test goes on after it.
void expect_success(const Recorder &rec) {
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "g02brc");
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
}

struct ReferenceCase {
    Data data;
    struct Pair {
        // k < l is expected: the test reads tau below the diagonal and rho above it, so swapped
        // indices would exchange the two.
        int k, l;
        double tau, rho;
    };
    std::vector<Pair> pairs;
};

// Rows build on the ones before them: a case row opens a case, later rows go to the last one
// opened, and each rho row completes the tau row before it. Rows with another tag are skipped.
std::vector<ReferenceCase> reference_cases() {
    std::vector<ReferenceCase> cases;
    for (const auto &row : zor::test::read_reference_table("rank_correlation_reference.txt")) {
        const std::string tag = row.text(0);
        if (tag == "case") {
            cases.emplace_back();
            cases.back().data.n = static_cast<Integer>(row.integer(2));
            cases.back().data.m = static_cast<Integer>(row.integer(3));
        } else if (tag == "x") {
            // Appends, so a matrix may be spread over several x rows; its total size is checked
            // against n * m by the scipy test.
            for (std::size_t j = 1; j < row.size(); ++j) cases.back().data.x.push_back(row.real(j));
        } else if (tag == "tau") {
            cases.back().pairs.push_back({static_cast<int>(row.integer(1)), static_cast<int>(row.integer(2)),
                                          row.real(3), 0.0});
        } else if (tag == "rho") {
            // The indices on the rho row are not read: it must come straight after the tau row of
            // the same pair.
            cases.back().pairs.back().rho = row.real(3);
        }
    }
    return cases;
}

}  // namespace

TEST(Compare, ThreeWayWithNaNAfterEverything) {
    struct Case {
        double a, b;
        Integer want;
    };
    // Zeros of either sign tie, and equal infinities do too. With a NaN on either side, or on
    // both, the result is 1. The last row sets a huge magnitude against a tiny one, where only the
    // order may count.
    const Case cases[] = {
        {1.0, 2.0, -1}, {2.0, 2.0, 0},   {3.0, 2.0, 1},    {-0.0, 0.0, 0},   {-kInf, kInf, -1},
        {kInf, kInf, 0}, {kNaN, 1.0, 1}, {1.0, kNaN, 1},   {kNaN, kNaN, 1},  {-1e308, 1e-308, -1},
    };
    for (const Case &c : cases) EXPECT_EQ(compare(&c.a, &c.b), c.want) << c.a << " " << c.b;
}

TEST(RankCorrelation, AgreesWithScipy) {
    // tau-b and Spearman's coefficient of scipy, every pair of every case,
    // with a wider row stride for corr than for x.
    const auto cases = reference_cases();
    // Other tests index cases 0, 1 and 5 of the same table, so its length and order matter beyond
    // this test.
    ASSERT_EQ(cases.size(), 6u);
    double worst = 0.0;
    for (const ReferenceCase &c : cases) {
        const Data &d = c.data;
        // g02brc is handed a bare pointer and reads n * m values, so a short table must stop the
        // test here.
        ASSERT_EQ(d.x.size(), static_cast<std::size_t>(d.n) * d.m);
        const Integer tdc = d.m + 2;
        Recorder rec;
        const auto corr = rank_corr(d, d.m, nullptr, nullptr, tdc, rec.fail());
        expect_success(rec);
        for (Integer k = 0; k < d.m; ++k) EXPECT_EQ(corr[k * tdc + k], 1.0);
        for (const auto &p : c.pairs) {
            // With m = 3 and tdc = 5, the pair (0, 2) has its tau in corr[10] and its rho in
            // corr[2].
            const double tau = corr[p.l * tdc + p.k], rho = corr[p.k * tdc + p.l];
            // The spacing of doubles in [0.5, 1) is 2^-53, about 1.11e-16, so coefficients of that
            // size may differ from the reference by one unit in the last place and no more.
            EXPECT_NEAR(tau, p.tau, 1.2e-16) << "n=" << d.n << " pair " << p.k << "," << p.l;
            EXPECT_NEAR(rho, p.rho, 1.2e-16) << "n=" << d.n << " pair " << p.k << "," << p.l;
            worst = zor::test::worst(zor::test::worst(worst, std::abs(tau - p.tau)), std::abs(rho - p.rho));
        }
        // Nothing beyond the m by m block of each row.
        for (Integer k = 0; k < d.m; ++k)
            for (Integer j = d.m; j < tdc; ++j) EXPECT_EQ(corr[k * tdc + j], kUnset);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", worst);
    // Only reported, not asserted: the limits above decide whether the test passes.
    RecordProperty("largest_abs_error", text);
}

TEST(RankCorrelation, ClosedFormsOfSmallCases) {
    struct Case {
        const char *what;
        std::vector<std::vector<double>> cols;
        double tau, rho;
    };
    // In "one swap" one of six pairs is discordant, so S = 5 - 1 = 4 over 6; the squared rank
    // differences sum to 2 and rho = 1 - 6 * 2 / 60 = 0.8. In "one tie" U is 30 without ties, less
    // (8 - 2) / 2 = 3 for the run of two, and rho's numerator is (27 + 30 - 6 * 0.5) / 2 = 27.
    const Case cases[] = {
        {"one swap", {{1, 2, 3, 4}, {1, 3, 2, 4}}, 4.0 / 6.0, 0.8},
        // The tie shares rank 1.5; T = 5 and 6, S = 5; U = 27 and 30, D = 0.5.
        {"one tie", {{1, 2, 2, 3}, {1, 2, 3, 4}}, 5.0 / std::sqrt(30.0), 27.0 / std::sqrt(810.0)},
        {"reversed", {{1, 2, 3, 4, 5}, {50, 40, 30, 20, 10}}, -1.0, -1.0},
        {"monotone, not linear", {{1, 2, 3, 4, 5}, {1, 8, 27, 64, 125}}, 1.0, 1.0},
        {"two observations", {{1, 2}, {7, -7}}, -1.0, -1.0},
        {"infinities rank at the ends", {{-kInf, 0, 1, kInf}, {1, 2, 3, 4}}, 1.0, 1.0},
        // A constant variable correlates 0.0 with everything.
        {"constant", {{3, 3, 3, 3}, {1, 2, 3, 4}}, 0.0, 0.0},
        {"both tied throughout", {{3, 3, 3}, {5, 5, 5}}, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        const Data d = columns(c.cols);
        Recorder rec;
        const auto corr = rank_corr(d, rec.fail());
        expect_success(rec);
        EXPECT_EQ(corr[0], 1.0) << c.what;
        EXPECT_EQ(corr[3], 1.0) << c.what;
        // Allows 4 units in the last place, since the expected values are themselves rounded
        // quotients and square roots.
        EXPECT_DOUBLE_EQ(corr[2], c.tau) << c.what;
        EXPECT_DOUBLE_EQ(corr[1], c.rho) << c.what;
    }
}

TEST(RankCorrelation, SelectionsEqualTheChosenSubmatrix) {
    // Choosing rows and columns gives, bit for bit, the coefficients of the
    // matrix made of the chosen ones; x's stride beyond m changes nothing.
    const auto cases = reference_cases();
    const Data &full = cases[1].data;  // 30 by 4, many ties
    // Entries act as flags, not as column numbers: any positive value chooses its column, even 7
    // with only four columns. Columns 0, 2 and 3 are chosen here.
    std::vector<Integer> sobs(full.n), svar = {3, 0, 1, 7};
    // Drops rows 1, 4, 7 and so on, 10 of the 30. The + 1 keeps row 0, whose plain index would
    // read as "left out".
    for (Integer i = 0; i < full.n; ++i) sobs[i] = (i % 3 == 1) ? 0 : i + 1;
    Data sub;
    sub.m = 3;
    for (Integer i = 0; i < full.n; ++i) {
        if (sobs[i] == 0) continue;
        ++sub.n;
        for (Integer j : {0, 2, 3}) sub.x.push_back(full.x[i * full.m + j]);
    }
    const auto want = rank_corr(sub);

    const Integer tdx = full.m + 3;
    // If a padding cell were taken for data, the NaN would reach the coefficients and fail the
    // comparisons below.
    std::vector<double> wide(static_cast<std::size_t>(full.n) * tdx, kNaN);  // padding never read
    for (Integer i = 0; i < full.n; ++i)
        for (Integer j = 0; j < full.m; ++j) wide[i * tdx + j] = full.x[i * full.m + j];
    Recorder rec;
    const Integer tdc = full.m;  // tdc >= m is asked although only 3 by 3 is written
    const auto got = rank_corr(full, tdx, svar.data(), sobs.data(), tdc, rec.fail(), &wide);
    expect_success(rec);
    for (Integer k = 0; k < 3; ++k) {
        for (Integer l = 0; l < 3; ++l) EXPECT_EQ(got[k * tdc + l], want[k * 3 + l]) << k << "," << l;
        // The chosen variables are packed into the leading 3 by 3 block in their original order,
        // not left at their old columns, so the fourth cell of each row stays unset.
        EXPECT_EQ(got[k * tdc + 3], kUnset);
    }
    EXPECT_EQ(got[3 * tdc], kUnset);
}

TEST(RankCorrelation, OneVariableChosen) {
    const Data d = columns({{1, 2, 3}, {3, 1, 2}});
    const Integer svar[] = {0, 2};
    Recorder rec;
    const auto corr = rank_corr(d, d.m, svar, nullptr, d.m, rec.fail());
    expect_success(rec);
    EXPECT_EQ(corr[0], 1.0);
    // One variable gives a 1 by 1 block, so only corr[0] is written.
    for (std::size_t i = 1; i < corr.size(); ++i) EXPECT_EQ(corr[i], kUnset);
}

TEST(RankCorrelation, NaNMakesItsVariablesCoefficientsNaN) {
    // Column 1 holds a NaN: its coefficients with 0 and 2 are NaN; the pair
    // (0, 2) is what it is without column 1; the diagonal stays 1.0.
    const Data d = columns({{1, 4, 2, 8, 5}, {1, kNaN, 3, 4, 5}, {2, 3, 1, 9, 4}});
    const auto corr = rank_corr(d);
    const auto without = rank_corr(columns({{1, 4, 2, 8, 5}, {2, 3, 1, 9, 4}}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(corr[k * 3 + k], 1.0);
    // In the 3 by 3 matrix these are (0, 1), (1, 0), (1, 2) and (2, 1), the cells that involve
    // column 1.
    for (int idx : {1, 3, 5, 7}) EXPECT_TRUE(std::isnan(corr[idx])) << idx;
    EXPECT_EQ(corr[2], without[1]);  // Spearman (0, 2)
    EXPECT_EQ(corr[6], without[2]);  // Kendall (0, 2)

    // A NaN in an observation left out is never read.
    const Integer sobs[] = {1, 0, 1, 1, 1};
    const auto chosen = rank_corr(d, d.m, nullptr, sobs, d.m, nullptr);
    for (double v : chosen) EXPECT_FALSE(std::isnan(v));
}

TEST(RankCorrelation, ArgumentErrorsWithTheirTexts) {
    const Data d = columns({{1, 2, 3, 4}, {2, 1, 4, 3}});
    // neg_obs has two negative entries, and the first, at index 2, must be the one reported. In
    // one_obs the 3 is a single positive flag, so it selects one observation, not three.
    const Integer neg_obs[] = {1, 1, -1, -5}, one_obs[] = {0, 3, 0, 0};
    const Integer neg_var[] = {1, -2}, no_var[] = {0, 0};
    struct Case {
        const char *what;
        Integer n, m, tdx, tdc;
        const Integer *svar, *sobs;
        Integer code;
        const char *text;
    };
    // The two sobs cases also pass the bad neg_var, which pins the order: both sobs checks come
    // before those of svar.
    const Case cases[] = {
        {"n", 1, 2, 2, 2, nullptr, nullptr, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1."},
        {"m", 4, 1, 2, 2, nullptr, nullptr, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, m must not be less than 2: m = 1."},
        {"tdx", 4, 2, 1, 2, nullptr, nullptr, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdx =  1 while m =  2.\n  These parameters must satisfy tdx >= m"},
        {"tdc", 4, 2, 2, 0, nullptr, nullptr, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdc =  0 while m =  2.\n  These parameters must satisfy tdc >= m"},
        {"sobs negative", 4, 2, 2, 2, neg_var, neg_obs, ZE_INT_ARRAY_1,
         "ZE_INT_ARRAY_1:\n  Value -1 given to sobs[2] not valid.\n"
         "  Correct range for elements of sobs is sobs[i] >= 0."},
        {"one observation", 4, 2, 2, 2, neg_var, one_obs, ZE_SOBS_LOW,
         "ZE_SOBS_LOW:\n  Too few observations have been selected.\n"
         "  On entry, sobs must contain at least 2 positive elements."},
        {"svar negative", 4, 2, 2, 2, neg_var, nullptr, ZE_INT_ARRAY_1,
         "ZE_INT_ARRAY_1:\n  Value -2 given to svar[1] not valid.\n"
         "  Correct range for elements of svar is svar[i] >= 0."},
        {"no variable", 4, 2, 2, 2, no_var, nullptr, ZE_SVAR_LOW,
         "ZE_SVAR_LOW:\n  No variables have been selected.\n"
         "  On entry, svar must contain at least 1 positive element."},
    };
    for (const Case &c : cases) {
        std::vector<double> corr(8, kUnset);
        Recorder rec;
        // Called directly because rank_corr takes n and m from the data and sizes corr from them,
        // which would not allow these bad values.
        g02brc(c.n, c.m, d.x.data(), c.tdx, c.svar, c.sobs, corr.data(), c.tdc, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u) << c.what;
        EXPECT_EQ(rec.calls()[0].routine, "g02brc") << c.what;
        EXPECT_EQ(rec.calls()[0].code, c.code) << c.what;
        EXPECT_EQ(rec.calls()[0].text, c.text) << c.what;
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        for (double v : corr) EXPECT_EQ(v, kUnset) << c.what;
    }

    // With no record the error box and the abort box are shown.
    zor::test::BoxCapture boxes;
    // corr may be null because the check of n ends the call before any output is touched. The box
    // capture has to be in place before this call.
    g02brc(1, 2, d.x.data(), 2, nullptr, nullptr, nullptr, 2, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine g02brc: ZE_INT_ARG_LT:\n  On entry, n must not be less than 2: n = 1.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(RankCorrelation, CheckOrder) {
    using zor::test::BadArgs;
    zor::test::expect_record_check_order({
        {"g02brc", 4,
         [](BadArgs b, ZorError *f) {
             // Both strides follow m, so each flag breaks its own check alone: with a bad m = 1 a
             // good tdx is 1 and a bad one 0.
             const Integer m = b[1] ? 1 : 3;
             g02brc(b[0] ? 0 : 5, m, nullptr, b[2] ? m - 1 : m, nullptr, nullptr, nullptr, b[3] ? m - 1 : m, f);
         }},
    });
}

TEST(RankCorrelation, AllocationFailuresWriteNothing) {
    // Five pieces: the index vector, the values, the rank rows, T and U.
    const auto cases = reference_cases();
    const Data &d = cases[0].data;
    const auto want = rank_corr(d);
    // Each allocation fails in turn. If g02brc gains or loses a workspace, this bound and the 6
    // below must change together.
    for (long k = 1; k <= 5; ++k) {
        Recorder rec;
        std::vector<double> corr;
        {
            // Scoped so that allocation works normally again before the recorder is inspected and
            // the expectations run.
            zor::test::AllocationFailure fail_kth(k);
            corr = rank_corr(d, rec.fail());
        }
        ASSERT_EQ(rec.calls().size(), 1u) << k;
        EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL) << k;
        EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.") << k;
        for (double v : corr) EXPECT_EQ(v, kUnset) << k;
    }
    // A sixth allocation does not happen: the call succeeds.
    Recorder rec;
    std::vector<double> corr;
    {
        zor::test::AllocationFailure fail_kth(6);
        corr = rank_corr(d, rec.fail());
    }
    expect_success(rec);
    EXPECT_EQ(corr, want);
}

TEST(RankCorrelation, ResultDoesNotDependOnOldWorkspace) {
    const auto cases = reference_cases();
    const Data &d = cases[5].data;
    const auto want = rank_corr(d);
    // Repeated through a double, 0x00 gives 0.0, 0xFF a NaN and 0x7F a finite value near 1.4e306,
    // so reading workspace before writing it should disturb the result.
    for (int fill : {0x00, 0xFF, 0x7F}) {
        zor::testing::scratch_fill(fill);
        const auto got = rank_corr(d);
        // Put back before the check, so the fill does not carry over into the next round or later
        // tests.
        zor::testing::scratch_fill(-1);
        EXPECT_EQ(got, want) << fill;
    }
}
