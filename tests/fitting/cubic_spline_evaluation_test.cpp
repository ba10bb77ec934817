// Value (e02bbc), value and derivatives (e02bcc) and integral (e02bdc) of a
// cubic spline in B-spline form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cubic_spline_support.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/e02.h"

using zor::test::BadArgs;
using zor::test::BoxCapture;
using zor::test::near_rel;
using zor::test::Recorder;
using zor::test::RecordChecks;
using zor::test::spline_reference;

namespace {

// The tests run the three evaluators on spline records and compare the results with stored
// reference values, with splines whose value is known in closed form, and with exact error texts.
// Most of them take a Held from reference_spline, pass its record to a routine with a Recorder as
// the error argument, and then read back what was reported. Outputs are loaded with a marker
// before a call that should fail, so that a later read tells an untouched output from a written
// one. The last test hands combinations of bad arguments to the shared order-of-checks helper.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A record over vectors the test keeps.
struct Held {
    // The record s holds raw pointers into these vectors. Writing an element in place changes what
    // the routines read, as several tests do with h.c; resizing a vector could leave the record
    // pointing at freed storage.
    std::vector<double> lamda, c;
    Zor_Spline s{};
    // The pointers are taken only after the vectors have reached their members. Moving a Held
    // keeps them good, because a moved vector hands over its buffer, but the s of a copied Held
    // would still point into the source.
    Held(std::vector<double> l, std::vector<double> coef) : lamda(std::move(l)), c(std::move(coef)) {
        // n counts the knots, not the intervals; the coefficients number n - 4.
        s.n = static_cast<Integer>(lamda.size());
        s.lamda = lamda.data();
        s.c = c.data();
    }
};

// Each call builds its own vectors from the table, so a test may overwrite knots or coefficients
// without disturbing the others. An unknown id throws from at() and fails the test.
Held reference_spline(const std::string &id) {
    const auto &f = spline_reference().cases.at("spline").at(id);
    return Held(f.at("lamda"), f.at("c"));
}

TEST(SplineEvaluation, ValuesAndOneSidedDerivativesMatchTheReference) {
    const auto &evals = spline_reference().evals;
    // Without this count an empty table would let the loops below pass with nothing compared.
    ASSERT_EQ(evals.size(), 3u);
    int points = 0;
    for (const auto &[id, rows] : evals) {
        Held h = reference_spline(id);
        for (const auto &row : rows) {
            // A row holds the side, x, and then the value and the three derivatives, which is why
            // derivative d is compared with row[2 + d].
            const Integer side = static_cast<Integer>(row[0]);
            const double x = row[1];
            SCOPED_TRACE(id + " side " + std::to_string(side) + " x " + std::to_string(x));
            // An element that the routine failed to write would stay NaN instead of holding a
            // plausible number.
            double s[4] = {kNaN, kNaN, kNaN, kNaN};
            ZorError err{};
            e02bcc(side, x, s, &h.s, &err);
            ASSERT_EQ(err.code, 0);
            for (int d = 0; d < 4; ++d) EXPECT_TRUE(near_rel(s[d], row[2 + d], 1e-14)) << "derivative " << d;
            // e02bbc takes no side argument and uses the piece to the right of a knot, so only the
            // rows for the right side can be compared with it.
            if (side == Zor_DerivRight) {
                double v = kNaN;
                Recorder rec;
                e02bbc(x, &v, &h.s, rec.fail());
                // e02bbc reports success too, as one call with code 0. e02bcc stays silent when it
                // succeeds.
                ASSERT_EQ(rec.calls().size(), 1u);
                EXPECT_EQ(rec.calls()[0].code, 0);
                EXPECT_EQ(rec.calls()[0].routine, "e02bbc");
                EXPECT_TRUE(near_rel(v, row[2], 1e-13));
                EXPECT_TRUE(near_rel(v, s[0], 1e-13));  // the same interval as e02bbc
            }
            ++points;
        }
    }
    // The rows must add up to 44, so a shortened table fails here.
    EXPECT_EQ(points, 2 * (11 + 4 + 7));
}

// A cubic spline keeps 3 - k continuous derivatives at a knot of multiplicity k: two at 1.2, but
// only one at 2.0.
TEST(SplineEvaluation, LeftAndRightDifferOnlyWhereThePiecesDo) {
    // At the simple knot 1.2 the value and the first two derivatives agree
    // from both sides while the third jumps; at the double knot 2.0 the
    // second derivative jumps too.
    Held h = reference_spline("double");
    double l[4], r[4];
    e02bcc(Zor_DerivLeft, 1.2, l, &h.s, nullptr);
    e02bcc(Zor_DerivRight, 1.2, r, &h.s, nullptr);
    for (int d = 0; d < 3; ++d) EXPECT_TRUE(near_rel(l[d], r[d], 1e-12)) << d;
    // The third derivative is constant on each piece, so a gap this wide shows that the two sides
    // really used different pieces.
    EXPECT_GT(std::fabs(l[3] - r[3]), 1.0);
    e02bcc(Zor_DerivLeft, 2.0, l, &h.s, nullptr);
    e02bcc(Zor_DerivRight, 2.0, r, &h.s, nullptr);
    EXPECT_TRUE(near_rel(l[1], r[1], 1e-12));
    EXPECT_GT(std::fabs(l[2] - r[2]), 1.0);
}

TEST(SplineEvaluation, StraightLineCoefficientsGiveTheLine) {
    // c[i] = alpha + beta (lamda[i+1] + lamda[i+2] + lamda[i+3]) / 3 is the
    // line alpha + beta x.
    const double alpha = 1.5, beta = -0.75;
    for (const char *id : {"double", "plain", "many"}) {
        SCOPED_TRACE(id);
        Held h = reference_spline(id);
        const Integer n = h.s.n;
        for (Integer i = 0; i < n - 4; ++i)
            h.c[i] = alpha + beta * (h.lamda[i + 1] + h.lamda[i + 2] + h.lamda[i + 3]) / 3.0;
        // The spline is defined from lamda[3] to lamda[n-4], which for "double" is 0 to 4 with n =
        // 13.
        const double a = h.lamda[3], b = h.lamda[n - 4];
        for (int k = 0; k <= 50; ++k) {
            const double x = a + (b - a) * k / 50.0;
            // Both sides are asked at the ends of the range as well, where one side has no piece;
            // the line is expected there too.
            for (Integer side : {Zor_DerivLeft, Zor_DerivRight}) {
                double s[4];
                e02bcc(side, x, s, &h.s, nullptr);
                // The tolerances widen with the order of the derivative, since each
                // differentiation divides by knot spacings and so enlarges the rounding error.
                EXPECT_NEAR(s[0], alpha + beta * x, 1e-13);
                EXPECT_NEAR(s[1], beta, 1e-12);
                EXPECT_NEAR(s[2], 0.0, 1e-10);
                EXPECT_NEAR(s[3], 0.0, 1e-8);
            }
            double v;
            e02bbc(x, &v, &h.s, nullptr);
            EXPECT_NEAR(v, alpha + beta * x, 1e-13);
        }
    }
}

TEST(SplineEvaluation, OtherSidesActAsRightAwayFromInteriorKnots) {
    Held h = reference_spline("double");
    for (double x : {0.3, 2.6, 4.0}) {  // inside intervals and the right end
        for (Integer side : {2, -1, 1000}) {
            double s[4], want[4];
            Recorder rec;
            e02bcc(side, x, s, &h.s, rec.fail());
            e02bcc(Zor_DerivRight, x, want, &h.s, nullptr);
            EXPECT_TRUE(rec.calls().empty());
            // Away from a knot both sides name the same piece, so the results must agree bit for
            // bit, not just closely.
            EXPECT_EQ(0, std::memcmp(s, want, sizeof s)) << x << " " << side;
        }
    }
}

TEST(SplineEvaluation, UnknownSideOnAKnotIsReported) {
    Held h = reference_spline("double");
    // The left end 0.0 counts as a knot here, whereas the test above accepts an unknown side at
    // the right end 4.0.
    for (double x : {0.0, 0.5, 2.0, 3.1}) {  // lamda[3], simple knots and the double knot
        double s[4] = {7, 7, 7, 7};
        Recorder rec;
        e02bcc(2, x, s, &h.s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u) << x;
        EXPECT_EQ(rec.calls()[0].code, ZE_BAD_PARAM);
        EXPECT_EQ(rec.calls()[0].text, "ZE_BAD_PARAM:\n  On entry parameter derivs had an illegal value.");
        EXPECT_EQ(rec.calls()[0].routine, "e02bcc");
        // A rejected side leaves the output as it was.
        EXPECT_EQ(s[0], 7.0);
    }
}

TEST(SplineEvaluation, SuccessLeavesTheRecordOfAnEarlierFailure) {
    Held h = reference_spline("plain");
    Recorder rec;
    double s[4] = {};
    e02bcc(Zor_DerivLeft, 9.0, s, &h.s, rec.fail());
    ASSERT_EQ(rec.record().code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
    const std::string message = rec.record().message;
    // This call succeeds without touching the record or calling the handler, so a caller who
    // reuses a record must clear it to tell the two outcomes apart.
    e02bcc(Zor_DerivLeft, 2.0, s, &h.s, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
    EXPECT_EQ(rec.record().message, message);
    EXPECT_EQ(rec.calls().size(), 1u);
    // s started at zero, so a nonzero value shows that the second call did compute.
    EXPECT_NE(s[0], 0.0);
}

TEST(SplineEvaluation, PointsOutsideTheRange) {
    Held h = reference_spline("double");
    // The nearest double beyond the end must already be refused: the range test has no tolerance.
    // NaN is refused as well, although it compares false with both ends.
    const double hair = std::nextafter(4.0, 5.0);
    for (double x : {hair, std::nextafter(0.0, -1.0), -1e300, kNaN}) {
        SCOPED_TRACE(x);
        double v = 5.0;
        Recorder rec;
        e02bbc(x, &v, &h.s, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
        // On a point out of range e02bbc sets the value to zero, while e02bcc below leaves its
        // four outputs alone.
        EXPECT_EQ(v, 0.0);
        double s[4] = {5, 5, 5, 5};
        Recorder rec2;
        e02bcc(Zor_DerivRight, x, s, &h.s, rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_ABSCI_OUTSIDE_KNOT_INTVL);
        EXPECT_EQ(rec2.calls()[0].routine, "e02bcc");
        EXPECT_EQ(s[0], 5.0);
        EXPECT_EQ(s[3], 5.0);
    }
    Recorder rec;
    double v;
    e02bbc(4.5, &v, &h.s, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].text,
              "ZE_ABSCI_OUTSIDE_KNOT_INTVL:\n  On entry, x must satisfy\n  spline.lamda[3] <= x <= "
              "spline.lamda[spline.n-4]:\n  spline.lamda[3] = 0.0000,  x = 4.5000,  spline.lamda[9] = "
              "4.0000.");
}

TEST(SplineEvaluation, ShortRecordsAndAnEmptyRange) {
    Held h = reference_spline("plain");
    // Only the count is made bad; the arrays keep their full length.
    h.s.n = 7;
    const std::string short_text = "ZE_INT_ARG_LT:\n  On entry, spline.n must not be less than 8: spline.n = 7.";
    double v = 3.0, s[4] = {3, 3, 3, 3}, integral = 3.0;
    Recorder r1;
    e02bbc(2.0, &v, &h.s, r1.fail());
    EXPECT_EQ(r1.calls().at(0).text, short_text);
    // Unlike a point out of range, a short record leaves the value unwritten.
    EXPECT_EQ(v, 3.0);
    Recorder r2;
    e02bcc(Zor_DerivRight, 2.0, s, &h.s, r2.fail());
    EXPECT_EQ(r2.calls().at(0).text, short_text);
    Recorder r3;
    e02bdc(&h.s, &integral, r3.fail());
    EXPECT_EQ(r3.calls().at(0).text, short_text);
    EXPECT_EQ(integral, 3.0);

    // lamda[n-4] = lamda[3].
    Held flat({1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4});
    // x = 1 equals both ends of the range, so a test of x alone would accept it; the empty range
    // needs a check of its own.
    Recorder r4;
    e02bcc(Zor_DerivRight, 1.0, s, &flat.s, r4.fail());
    EXPECT_EQ(r4.calls().at(0).text,
              "ZE_SPLINE_RANGE_INVALID:\n  On entry, the cubic spline range is invalid, spline.lamda[3] = "
              "1 while\n  spline.lamda[spline.n-4] = 1. These must satisfy spline.lamda[3] < "
              "spline.lamda[spline.n-4]");
    EXPECT_EQ(s[0], 3.0);
}

// ---- e02bdc ----

TEST(SplineIntegral, MatchesTheReferenceAndTheClosedForm) {
    for (const char *id : {"double", "plain", "many"}) {
        SCOPED_TRACE(id);
        Held h = reference_spline(id);
        double integral = kNaN;
        Recorder rec;
        e02bdc(&h.s, &integral, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, 0);
        EXPECT_EQ(rec.calls()[0].routine, "e02bdc");
        EXPECT_TRUE(near_rel(integral, spline_reference().cases.at("spline").at(id).at("integral")[0], 1e-14));
        // Constant coefficients K: K times the length of the range.
        for (double &c : h.c) c = -2.5;
        // The B-splines sum to one over the range, so equal coefficients give a constant. For
        // "double" the integral is -2.5 * 4 = -10.
        e02bdc(&h.s, &integral, nullptr);
        EXPECT_TRUE(near_rel(integral, -2.5 * (h.lamda[h.s.n - 4] - h.lamda[3]), 1e-15));
    }
}

// One text serves for all these knot faults, including the empty range, for which e02bcc has a
// separate code.
TEST(SplineIntegral, KnotsThatBreakTheRulesAreReported) {
    const char kText[] =
        "ZE_KNOTS_CONS:\n  On entry, the knots must satisfy the following constraints,\n  "
        "spline.lamda[spline.n-4] > spline.lamda[3],\n  spline.lamda[j] >= spline.lamda[j-1], for j = "
        "1,2,....spline.n-1,\n  with equality in the cases j = 1,2,3,spline.n-3,spline.n-2 and "
        "spline.n-1.";
    struct Case {
        const char *what;
        std::vector<double> lamda;
    } cases[] = {
        {"empty range", {1, 1, 1, 1, 1, 1, 1, 1}},
        {"reversed range", {2, 2, 2, 2, 1, 1, 1, 1}},
        {"left ends not clamped", {0, 0.5, 1, 1, 2, 3, 3, 3, 3}},
        {"right ends not clamped", {1, 1, 1, 1, 2, 3, 3, 3, 4}},
        {"interior knot decreasing", {0, 0, 0, 0, 2, 1, 3, 3, 3, 3}},
        {"NaN interior knot", {0, 0, 0, 0, kNaN, 3, 3, 3, 3}},
        {"NaN end knot", {kNaN, 0, 0, 0, 1, 3, 3, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The coefficients are ordinary and match the knots in number, so only the knots can cause
        // the failure.
        Held h(c.lamda, std::vector<double>(c.lamda.size() - 4, 1.0));
        double integral = 9.0;
        Recorder rec;
        e02bdc(&h.s, &integral, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, kText);
        EXPECT_EQ(integral, 9.0);
    }
}

TEST(CheckOrder, SplineEvaluators) {
    // The side is tested only for a point on a knot inside a non-empty
    // range, so it can fail together with neither range test: e02bcc has
    // two lists.
    static const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    static const std::vector<double> plain = {0, 0, 0, 0, 2, 2, 2, 2};
    static const std::vector<double> flat = {3, 3, 3, 3, 3, 3, 3, 3};
    static const std::vector<double> coef = {1, 2, 3, 4, 5};
    // The record points into the static vectors, which outlive the stored lambdas. The casts only
    // satisfy the pointer types of the record: the vectors are const and must not be written
    // through it.
    auto record = [](Integer n, const std::vector<double> &l) {
        Zor_Spline s{};
        s.n = n;
        s.lamda = const_cast<double *>(l.data());
        s.c = const_cast<double *>(coef.data());
        return s;
    };
    const std::vector<RecordChecks> family = {
        {"e02bbc", 2,
         [=](BadArgs b, ZorError *f) {
             const Zor_Spline s = record(b[0] ? 7 : 9, knots);
             double v;
             e02bbc(b[1] ? 5.0 : 1.5, &v, &s, f);
         }},
        {"e02bcc", 2,
         [=](BadArgs b, ZorError *f) {
             const Zor_Spline s = record(b[0] ? 7 : 9, knots);
             double v[4];
             // x = 1 is the interior knot of knots, so side 2 is illegal here; side 0 is accepted.
             e02bcc(b[1] ? 2 : 0, 1.0, v, &s, f);
         }},
        {"e02bcc", 3,
         [=](BadArgs b, ZorError *f) {
             const Zor_Spline s = record(b[0] ? 7 : 8, b[1] ? flat : plain);
             double v[4];
             // x = 1 lies inside plain but outside flat, so with the flat knots the empty range
             // has to be reported ahead of the position of x.
             e02bcc(0, b[2] ? 5.0 : 1.0, v, &s, f);
         }},
        {"e02bdc", 2,
         [=](BadArgs b, ZorError *f) {
             const Zor_Spline s = record(b[0] ? 7 : 8, b[1] ? flat : plain);
             double v;
             e02bdc(&s, &v, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
