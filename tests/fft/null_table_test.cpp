// A null trigonometric table passed to the transforms of many sequences is a
// table that was never initialised: ZE_C06_NOT_TRIG with the text of a table
// that does not match, before x or y is touched (they are null here, so any
// access would crash), at lengths that reach every kind of pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/c06.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

std::string not_trig(const char *size, const char *table) {
    return std::string("ZE_C06_NOT_TRIG:\n  Value of ") + size + " and " + table +
           " array are incompatible\n  or " + table + " array not initialized.";
}

std::vector<double> table(Integer n) {
    std::vector<double> t(2 * static_cast<std::size_t>(n));
    c06gzc(n, t.data(), nullptr);
    return t;
}

struct Routine {
    const char *name;
    void (*run)(Integer m, Integer n, const double *trig, ZorError *fail);
};

// Every routine that takes one table, with null data arrays.
const Routine kOneTable[] = {
    {"c06fpc", [](Integer m, Integer n, const double *t, ZorError *f) { c06fpc(m, n, nullptr, t, f); }},
    {"c06fqc", [](Integer m, Integer n, const double *t, ZorError *f) { c06fqc(m, n, nullptr, t, f); }},
    {"c06frc", [](Integer m, Integer n, const double *t, ZorError *f) { c06frc(m, n, nullptr, nullptr, t, f); }},
    {"c06hac", [](Integer m, Integer n, const double *t, ZorError *f) { c06hac(m, n, nullptr, t, f); }},
    {"c06hbc", [](Integer m, Integer n, const double *t, ZorError *f) { c06hbc(m, n, nullptr, t, f); }},
    {"c06hcc",
     [](Integer m, Integer n, const double *t, ZorError *f) { c06hcc(Zor_ForwardTransform, m, n, nullptr, t, f); }},
    {"c06hcc",
     [](Integer m, Integer n, const double *t, ZorError *f) { c06hcc(Zor_BackwardTransform, m, n, nullptr, t, f); }},
    {"c06hdc",
     [](Integer m, Integer n, const double *t, ZorError *f) { c06hdc(Zor_ForwardTransform, m, n, nullptr, t, f); }},
    {"c06hdc",
     [](Integer m, Integer n, const double *t, ZorError *f) { c06hdc(Zor_BackwardTransform, m, n, nullptr, t, f); }},
};

// Lengths of one pass, of the special radices, of the general pass (97) and
// of several passes; n <= 8 used to return success from c06fpc, the others
// crashed.
const Integer kLengths[] = {1, 2, 5, 8, 16, 97, 1000};

// One report, ZE_C06_NOT_TRIG, over any code the record held (the sine and
// cosine transforms clear it at entry, the others report over it).
TEST(NullTable, ReportedAsATableThatDoesNotMatch) {
    for (const Routine &r : kOneTable) {
        for (Integer n : kLengths) {
            SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(n));
            Recorder rec;
            rec.record().code = 66;
            r.run(3, n, nullptr, rec.fail());
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].routine, r.name);
            EXPECT_EQ(rec.calls()[0].code, ZE_C06_NOT_TRIG);
            EXPECT_EQ(rec.calls()[0].text, not_trig("n", "trig"));
            EXPECT_EQ(rec.record().code, ZE_C06_NOT_TRIG);
        }
    }
}

// The sizes are checked before the table, as for a table that does not
// match: a failing size is the only report (both sizes where the routine
// reports both).
TEST(NullTable, SizesComeFirst) {
    for (const Routine &r : kOneTable) {
        SCOPED_TRACE(r.name);
        Recorder rec;
        r.run(0, 8, nullptr, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_INT_ARG_LT);
        Recorder rec2;
        r.run(2, 0, nullptr, rec2.fail());
        ASSERT_EQ(rec2.calls().size(), 1u);
        EXPECT_EQ(rec2.calls()[0].code, ZE_INT_ARG_LT);
    }
}

// The two-dimensional transform checks both tables and reports each that
// is null, trigm's first.
TEST(NullTable, TwoDimensionalReportsEachNullTable) {
    const auto t8 = table(8), t6 = table(6);
    struct Case {
        const double *trigm, *trign;
        std::vector<std::string> texts;
    } cases[] = {
        {nullptr, nullptr, {not_trig("m", "trigm"), not_trig("n", "trign")}},
        {nullptr, t8.data(), {not_trig("m", "trigm")}},
        {t6.data(), nullptr, {not_trig("n", "trign")}},
    };
    for (const auto &c : cases) {
        Recorder rec;
        c06fuc(6, 8, nullptr, nullptr, c.trigm, c.trign, rec.fail());
        ASSERT_EQ(rec.calls().size(), c.texts.size());
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            EXPECT_EQ(rec.calls()[k].routine, std::string("c06fuc"));
            EXPECT_EQ(rec.calls()[k].code, ZE_C06_NOT_TRIG);
            EXPECT_EQ(rec.calls()[k].text, c.texts[k]);
        }
    }
    // Sizes first: with m < 1 neither table is examined.
    Recorder rec;
    c06fuc(0, 8, nullptr, nullptr, nullptr, nullptr, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_INT_ARG_LT);
}

// Without a record the failure shows its box and the abort box, and the
// routine returns.
TEST(NullTable, WithoutARecordShowsTheBox) {
    BoxCapture boxes;
    c06fpc(2, 16, nullptr, nullptr, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Error Detected by ZOR Routine c06fpc: " + not_trig("n", "trig"));
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

}  // namespace
