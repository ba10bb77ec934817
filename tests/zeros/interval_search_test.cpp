// Zero of a function in an interval: the one-step search by reverse
// communication and its direct driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/c05.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

// Tests a bracketing zero finder in two forms: c05azc, which hands back a point and waits for the
// function value there, and c05adc, which calls the function itself. drive() plays the caller of
// the first form, feeding values back until ind is 0, and gathers the requested points, the final
// pair and the code in an Outcome. run_direct() runs the second form, with the function and its
// call count held in globals. The tests compare point sequences with a data file, then fix the
// call protocol, the report texts and the results for NaN, infinite and overflowing input.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The one-step form names its interval [x,y] and the direct form [a,b]; the two texts are
// otherwise equal, so a change of wording has to be made in both.
const char kPoleXY[] =
    "ZE_PROBABLE_POLE:\n  Indicates that the function values in the interval [x,y] might\n"
    "  contain a pole rather than a zero. Reducing xtol may help\n"
    "  in distinguishing between a pole and a zero.";
const char kPoleAB[] =
    "ZE_PROBABLE_POLE:\n  Indicates that the function values in the interval [a,b] might\n"
    "  contain a pole rather than a zero. Reducing xtol may help\n"
    "  in distinguishing between a pole and a zero.";

// The tolerance comes in as text, not as a number, so the caller's literal also fixes the printed
// format: 1e-17 has to appear as 1.00000e-17.
std::string xtol_text(const char *value) {
    return std::string(
               "ZE_XTOL_TOO_SMALL:\n  No further improvement in the solution is possible.\n"
               "  xtol is too small: xtol = ") +
           value;
}

// The functions of the reference table, written as the generating script
// writes them.
double sq2(double x) { return x * x - 2.0; }
// The order of the operations is part of the reference: points are compared for exact equality,
// and another grouping of the same polynomial could round differently and shift the sequence.
double cubic(double x) { return (x * x - 2.0) * x - 5.0; }
double pole(double x) { return 1.0 / (x - 0.3); }
double triple(double x) { return (x - 0.4) * (x - 0.4) * (x - 0.4); }
// This is x to the ninth power, built from four squares and one more factor. Replacing it by
// std::pow could change last bits and so the points that follow.
double flat(double x) { return (x * x) * (x * x) * (x * x) * (x * x) * x; }
// There is no zero here, just a jump from -1 to 1 at 0.123; the search sees a sign change and
// closes in on the jump.
double step_fn(double x) { return x > 0.123 ? 1.0 : -1.0; }
double lin(double x) { return 3.0 * x - 1.0; }
double cos_minus(double x) { return std::cos(x) - x; }

using Fn = double (*)(double);
// The keys are the function names read from the data file. The lookup uses at(), which throws on
// an unknown name, so a new name in the file needs an entry here.
const std::map<std::string, Fn> kFuncs = {{"sq2", sq2},       {"cubic", cubic}, {"pole", pole},
                                          {"triple", triple}, {"flat", flat},   {"step", step_fn},
                                          {"lin", lin}};

// x and y are the last pair left by c05azc, with x the estimate of the zero. The points leave out
// the two starting points, so an empty vector means that the search ended on the starting values
// alone.
struct Outcome {
    std::vector<double> points;  // every x returned with ind = 4
    Integer code = -1;
    double x = 0.0, y = 0.0;
    Integer calls = 0;  // calls of c05azc
};

// Drives c05azc as a caller does, from entry 1 or -1.
Outcome drive(Fn f, double x0, double y0, double xtol, Integer ir, Integer entry,
              int max_points = 1000) {
    // The entry has to be 1 or -1. An ind such as 5 or -2 comes back unchanged from c05azc, and
    // the loop below would then wait for a 0 that does not come.
    Outcome out;
    Zor_ZeroSearchState c;
    for (double &v : c) v = kNaN;  // nothing but element 0 may be read on a first call
    double x = x0, y = y0, fx = 0.0;
    Integer ind = entry;
    ZorError err{};
    // Entry -1 saves two round trips by supplying both end values beforehand: f(x) in fx and f(y)
    // in element 0 of the state. With entry 1 the same values are asked for one at a time, through
    // ind = 2 and ind = 3.
    if (entry == -1) {
        fx = f(x);
        c[0] = f(y);
    }
    for (;;) {
        // The state c has to reach the next call as this call left it; between calls the caller
        // supplies nothing but the new fx.
        c05azc(&x, &y, &fx, xtol, ir, c, &ind, &err);
        ++out.calls;
        // Zero means finished, with success or with failure; the two are told apart by err.code.
        if (ind == 0) break;
        if (ind == 4) {
            out.points.push_back(x);
            // A guard against a search that does not end. It stops with max_points + 1 entries,
            // 1001 by default, so a test on the number of points can notice the runaway.
            if (static_cast<int>(out.points.size()) > max_points) break;
        }
        fx = f(x);
    }
    out.code = err.code;
    out.x = x;
    out.y = y;
    return out;
}

// strtod also reads hexadecimal floating text, for example 0x1.8p+1 as 3.0, which carries a double
// without decimal rounding. Text it cannot read gives 0.
double hex(const std::string &s) { return std::strtod(s.c_str(), nullptr); }

// A case takes four lines: the header, the points, the end result and the steps. The order of the
// fields matters, since they are read by position.
TEST(ZeroInInterval, PointSequencesMatchTheStepByStepReference) {
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/c05_interval_sequence.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::istringstream hdr(line);
        std::string tag, fname, key;
        Integer entry, ir;
        std::string xtol_s, x0_s, y0_s;
        // The labels between the values all go into key and are overwritten; they are skipped, not
        // checked.
        hdr >> tag >> fname >> key >> entry >> key >> ir >> key >> xtol_s >> key >> x0_s >> key >>
            y0_s;
        ASSERT_EQ(tag, "case");
        std::string pts_line, end_line, steps_line;
        // The fourth line has to be consumed even though its content is not compared, or the next
        // header would be read from the wrong place.
        ASSERT_TRUE(std::getline(in, pts_line) && std::getline(in, end_line) &&
                    std::getline(in, steps_line));
        std::istringstream ps(pts_line);
        size_t count;
        ps >> tag >> count;
        std::vector<double> want(count);
        for (double &p : want) {
            std::string h;
            ps >> h;
            p = hex(h);
        }
        std::istringstream es(end_line);
        Integer code;
        std::string xs, ys;
        es >> tag >> code >> xs >> ys;

        SCOPED_TRACE(line);
        const Outcome got = drive(kFuncs.at(fname), hex(x0_s), hex(y0_s), hex(xtol_s), ir, entry);
        // The sizes have to agree before the loop below may index both vectors; ASSERT leaves the
        // test when they do not.
        ASSERT_EQ(got.points.size(), want.size());
        // Equality is exact, without a tolerance, so a change in the order of the arithmetic
        // inside the search can show here even when the zero is still found.
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got.points[i], want[i]) << "point " << i;
        EXPECT_EQ(got.code, code);
        EXPECT_EQ(got.x, hex(xs));
        EXPECT_EQ(got.y, hex(ys));
        ++cases;
    }
    // The count catches a data file that is empty or cut short, which the loop alone would pass.
    EXPECT_EQ(cases, 32);
}

// The cubic is 16 at 3 and -61 at -4, so the starting points do bracket a zero.
TEST(ZeroInInterval, EntriesOneAndMinusOneReachTheSamePoints) {
    const Outcome one = drive(cubic, 3.0, -4.0, 1e-13, 0, 1);
    const Outcome minus = drive(cubic, 3.0, -4.0, 1e-13, 0, -1);
    EXPECT_EQ(one.points, minus.points);
    EXPECT_EQ(one.calls, minus.calls + 2);  // entries 1 and 2 return for evaluations
    EXPECT_EQ(one.code, 0);
    EXPECT_NEAR(one.x, 2.0945514815423265, 1e-13);
}

TEST(ZeroInInterval, FirstCallsFollowTheProtocol) {
    Zor_ZeroSearchState c{};
    double x = 1.0, y = 2.0, fx = 123.0;
    Integer ind = 1;
    Recorder rec;
    // Marks are planted in the record to see which fields a call resets: the 9 has to become 0,
    // while the 77 has to stay.
    rec.record().code = 9;
    rec.record().errnum = 77;
    c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, rec.fail());
    EXPECT_EQ(ind, 2);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_EQ(rec.record().errnum, 77);  // errnum is never touched
    fx = sq2(x);
    c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, rec.fail());
    EXPECT_EQ(ind, 3);
    // The second return exchanges x and y, so that the point to evaluate is again in x. A caller
    // therefore evaluates at x whatever ind asks for.
    EXPECT_EQ(x, 2.0);  // the starting y is asked for next
    EXPECT_EQ(y, 1.0);
    fx = sq2(x);
    c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, rec.fail());
    EXPECT_EQ(ind, 4);
    // f(1) = -1 and f(2) = 2, so the first new point has to lie strictly inside the bracket.
    EXPECT_GT(x, 1.0);
    EXPECT_LT(x, 2.0);
    EXPECT_TRUE(rec.calls().empty());  // no report on normal returns
}

TEST(ZeroInInterval, SuccessNeverCallsTheErrorExit) {
    Zor_ZeroSearchState c;
    double x = 1.0, y = 2.0, fx = sq2(1.0);
    // Entry -1 expects f(y) here before the first call. The other elements are left unset on
    // purpose, as the first call must not depend on them.
    c[0] = sq2(2.0);
    Integer ind = -1;
    Recorder rec;
    std::snprintf(rec.record().message, sizeof rec.record().message, "untouched");
    while (true) {
        c05azc(&x, &y, &fx, 1e-12, 1, c, &ind, rec.fail());
        if (ind == 0) break;
        fx = sq2(x);
    }
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_STREQ(rec.record().message, "untouched");
    EXPECT_LE(std::fabs(x - std::sqrt(2.0)), 1e-12);
    EXPECT_LE(std::fabs(y - x), 1e-12);
    // Together with the check on the width this says more than closeness: the values at x and y
    // still differ in sign, so a zero lies within 1e-12 of x.
    EXPECT_LT(sq2(x) * sq2(y), 0.0);  // the final bracket still brackets
}

TEST(ZeroInInterval, ExactZeroEndsTheSearchAtOnce) {
    // At the first point and at the second point.
    struct Case {
        Fn f;
        double zero;
    } cases[] = {{[](double v) { return v - 1.0; }, 1.0}, {[](double v) { return v - 2.0; }, 2.0}};
    for (const auto &cs : cases) {
        for (Integer entry : {1, -1}) {
            const Outcome o = drive(cs.f, 1.0, 2.0, 1e-10, 1, entry);
            EXPECT_EQ(o.code, 0);
            // Both end values are enough to see the zero, so no new point is asked for, and x and
            // y both end on it whichever end it was.
            EXPECT_TRUE(o.points.empty());
            EXPECT_EQ(o.x, cs.zero);
            EXPECT_EQ(o.y, cs.zero);
        }
    }
    // At a new point: 2x - 1 vanishes at the first secant point 0.5.
    const Outcome o = drive([](double v) { return 2.0 * v - 1.0; }, 0.0, 1.0, 1e-10, 1, 1);
    // f(0) = -1 and f(1) = 1, so the secant crosses at exactly 0.5, where the function is exactly
    // 0. One point is enough.
    ASSERT_EQ(o.points.size(), 1u);
    EXPECT_EQ(o.points[0], 0.5);
    EXPECT_EQ(o.x, 0.5);
    EXPECT_EQ(o.y, 0.5);
}

TEST(ZeroInInterval, CloseStartingPointsEndAtTheFirstStepWithTheStartingY) {
    // The interval is at most 0.5 wide and the tolerance is 1.0, so the search ends before a new
    // point. The values are f(1) = -1, f(1.5) = 0.25 and f(1.45) = 0.1025.
    for (Integer entry : {1, -1}) {
        // |f(1)| > |f(1.5)| and |f(1.45)| < |f(1.5)|: the result is the starting y either way.
        const Outcome a = drive(sq2, 1.0, 1.5, 1.0, 1, entry);
        EXPECT_EQ(a.code, 0);
        EXPECT_TRUE(a.points.empty());
        EXPECT_EQ(a.x, 1.5);
        const Outcome b = drive(sq2, 1.0, 1.45, 1.0, 1, entry);
        EXPECT_EQ(b.code, 0);
        EXPECT_EQ(b.x, 1.45);
    }
}

TEST(ZeroInInterval, ArgumentErrors) {
    BoxCapture boxes;
    Zor_ZeroSearchState c{};
    for (Integer bad : {0, 5, -2}) {
        double x = 1.0, y = 2.0, fx = 0.0;
        Integer ind = bad;
        Recorder rec;
        c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, rec.fail());
        // A bad ind is reported but left as it was, unlike the other argument errors below, which
        // set ind to 0.
        EXPECT_EQ(ind, bad);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_ARG_INVALID);
        EXPECT_EQ(rec.calls()[0].routine, "c05azc");
        EXPECT_EQ(rec.calls()[0].text, "ZE_ARG_INVALID:\n  On entry, ind = " + std::to_string(bad) +
                                           "\n Constraint ind must be one of -1, 1, 2, 3, 4");
    }
    // The row with xtol = -1 and ir = 7 is wrong twice and fixes the order of the checks: xtol
    // comes first. The NaN row has to be refused although NaN <= 0.0 is false, so a plain
    // comparison of that form would let it through.
    struct Case {
        double xtol;
        Integer ir;
        Integer code;
        const char *text;
    } cases[] = {
        {0.0, 0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, xtol must not be less than or equal to 0.0: xtol = 0."},
        {-1.0, 7, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, xtol must not be less than or equal to 0.0: xtol = -1."},
        {kNaN, 0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, xtol must not be less than or equal to 0.0: xtol = nan."},
        {1e-8, 3, ZE_ARG_INVALID,
         "ZE_ARG_INVALID:\n  On entry, ir = 3\n Constraint ir must be one of 0, 1, 2"},
        {1e-8, -1, ZE_ARG_INVALID,
         "ZE_ARG_INVALID:\n  On entry, ir = -1\n Constraint ir must be one of 0, 1, 2"},
    };
    for (const auto &cs : cases) {
        // The arguments are checked on a continuing call, entry 4, as well as on the first one.
        for (Integer entry : {1, 4}) {
            double x = 1.0, y = 2.0, fx = 0.5;
            Integer ind = entry;
            Recorder rec;
            c05azc(&x, &y, &fx, cs.xtol, cs.ir, c, &ind, rec.fail());
            EXPECT_EQ(ind, 0);
            EXPECT_EQ(x, 1.0);
            EXPECT_EQ(y, 2.0);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].code, cs.code);
            EXPECT_EQ(rec.calls()[0].text, cs.text);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // Without a record the failure shows its box.
    double x = 1.0, y = 2.0, fx = 0.0;
    Integer ind = 9;
    c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, nullptr);
    ASSERT_GE(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("c05azc"), std::string::npos);
}

TEST(ZeroInInterval, SameSignAtTheStartLeavesTheStartingPointsExchanged) {
    // The signs are compared as signs: values whose product underflows to 0
    // (1e-200 * 3e-200), or overflows, are no bracket either.
    struct Case {
        Fn f;
        double x0, y0;
    } cases[] = {
        {sq2, 2.0, 3.0},
        {[](double v) { return 1e-200 * v; }, 1.0, 3.0},
        {[](double v) { return -1e-200 * v; }, 1.0, 3.0},
        {[](double v) { return 1e200 * v; }, 1.0, 3.0},
    };
    for (const auto &cs : cases) {
        for (Integer entry : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "f(x0) = " << cs.f(cs.x0) << ", entry " << entry);
            const Outcome o = drive(cs.f, cs.x0, cs.y0, 1e-10, 1, entry);
            EXPECT_EQ(o.code, ZE_FUNC_END_VAL);
            EXPECT_TRUE(o.points.empty());
            // For 2 and 3 the result is x = 3 and y = 2. Entry 1 comes to this through the
            // exchange at its second return; entry -1 has no such return and still has to give the
            // same pair.
            EXPECT_EQ(o.x, cs.y0);
            EXPECT_EQ(o.y, cs.x0);
        }
    }
    Zor_ZeroSearchState c;
    double x = 2.0, y = 3.0, fx = sq2(2.0);
    c[0] = sq2(3.0);
    Integer ind = -1;
    Recorder rec;
    c05azc(&x, &y, &fx, 1e-10, 1, c, &ind, rec.fail());
    EXPECT_EQ(ind, 0);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].text,
              "ZE_FUNC_END_VAL:\n  On entry, f(x) and f(y) have the same sign, with f(x) != 0.0.");
}

TEST(ZeroInInterval, PoleAndTooSmallTolerance) {
    Recorder rec;
    Zor_ZeroSearchState c;
    // The recorder and the state are shared by the runs below. Calls add up in the recorder from
    // run to run, and each run refills just element 0 of the state, so the rest may hold values
    // from the run before.
    auto run = [&](Fn f, double x, double y, double xtol) {
        double fx = f(x);
        c[0] = f(y);
        Integer ind = -1;
        while (true) {
            c05azc(&x, &y, &fx, xtol, 1, c, &ind, rec.fail());
            if (ind == 0) break;
            fx = f(x);
        }
    };
    run(pole, 0.0, 1.0, 1e-12);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_PROBABLE_POLE);
    EXPECT_EQ(rec.calls()[0].text, kPoleXY);
    // Coarse tolerance: success at the pole.
    run(pole, 0.0, 1.0, 0.1);
    EXPECT_EQ(rec.calls().size(), 1u);
    // The record still held the pole code of the first run, so a 0 shows that a new search clears
    // it.
    EXPECT_EQ(rec.record().code, 0);
    // Doubles near 1.414 lie about 2.2e-16 apart, so a bracket cannot shrink to 1e-17 there and
    // the search has to report that it can go no further.
    run(sq2, 1.0, 2.0, 1e-17);
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[1].code, ZE_XTOL_TOO_SMALL);
    EXPECT_EQ(rec.calls()[1].text, xtol_text("1.00000e-17"));
}

TEST(ZeroInInterval, RelativeTestAtAZeroEstimate) {
    // With ir = 2 and a zero at 0 the tolerance shrinks with b: only an
    // exact zero or the precision limit ends the search.
    const Outcome o = drive([](double v) { return v + 1e-300; }, -1.0, 1.0, 1e-6, 2, -1);
    // The zero is at -1e-300. At -1 and 1 the added term is lost in rounding, so the secant
    // crosses at 0, where the value is 1e-300 and not 0. Either ending is accepted, but the
    // estimate has to be close.
    EXPECT_TRUE(o.code == 0 || o.code == ZE_XTOL_TOO_SMALL);
    EXPECT_LE(std::fabs(o.x + 1e-300), 1e-290);
}

TEST(ZeroInInterval, BisectionEveryFourthStepBoundsTheWork) {
    // A triple zero: the interpolation crawls and bisection is forced; the
    // bracket at least halves every four new points.
    const Outcome o = drive(triple, -1.0, 2.0, 1e-10, 1, -1);
    EXPECT_EQ(o.code, 0);
    EXPECT_LE(std::fabs(o.x - 0.4), 1e-10);
    // The bracket is 3 wide at the start, and 35 halvings bring it to about 8.7e-11, below the
    // tolerance. Four points for each of 36 halvings allow 144 points, one halving to spare.
    EXPECT_LE(o.points.size(), 4u * 36u);
}

TEST(ZeroInInterval, ValuesThatAreNotNumbersEndTheSearch) {
    // Fault mended: every comparison with NaN is false, and the search went on for ever.
    Fn nan_at_0 = [](double v) { return v == 0.0 ? kNaN : v - 0.7; };
    Fn nan_at_1 = [](double v) { return v == 1.0 ? kNaN : v - 0.7; };
    struct Case {
        Fn f;
        Integer entry;
    } cases[] = {
        {nan_at_0, 1},   // entry 2
        {nan_at_0, -1},  // entry -1, the first value
        {nan_at_1, 1},   // entry 3
        {nan_at_1, -1},  // entry -1, element 0
    };
    for (const auto &cs : cases) {
        // The limit of 50 turns an endless search into a failed check on the points instead of a
        // test that hangs.
        const Outcome o = drive(cs.f, 0.0, 1.0, 1e-10, 1, cs.entry, 50);
        EXPECT_EQ(o.code, ZE_FUNC_END_VAL);
        EXPECT_TRUE(o.points.empty());
    }
    // NaN at a new point.
    const Outcome n = drive([](double v) { return v > 0.1 && v < 1.0 ? kNaN : v - 0.7; }, 0.0, 1.0,
                            1e-10, 1, -1, 50);
    // The first secant point is 0.7, from the end values -0.7 and 0.3, and gives NaN. This code
    // differs from the one for a NaN at a starting point, where no bracket was established.
    EXPECT_EQ(n.code, ZE_XTOL_TOO_SMALL);
    EXPECT_LE(n.points.size(), 2u);
    // An end point that is NaN: the half-bracket is NaN.
    const Outcome e =
        drive([](double v) { return std::isnan(v) ? 1.0 : -1.0; }, 0.0, kNaN, 1e-10, 1, -1, 50);
    // The function gives 1 for a NaN argument and -1 at 0, so the signs do differ and the test for
    // a bracket passes; the width of the interval has to reveal the fault in the input.
    EXPECT_EQ(e.code, ZE_XTOL_TOO_SMALL);
    EXPECT_TRUE(e.points.empty());
    // Infinite values of one sign on each side: interpolation gives inf/inf,
    // replaced by bisection; the search converges to the jump.
    const Outcome s =
        drive([](double v) { return v > 0.123 ? kInf : -kInf; }, -2.0, 5.0, 1e-9, 1, -1, 500);
    EXPECT_EQ(s.code, 0);
    EXPECT_LE(std::fabs(s.x - 0.123), 1e-9);
    EXPECT_LE(std::fabs(s.y - 0.123), 1e-9);
}

// ---- the direct form ----

int g_calls = 0;
// c05adc is given a plain function with no argument for user data, so the function under test and
// its counter are passed through globals. g_f has to be set before counted() runs.
Fn g_f = nullptr;
double counted(double x) {
    ++g_calls;
    return g_f(x);
}

// Sets both globals afresh, so g_calls afterwards belongs to this run alone and has to be read
// before the next one.
Integer run_direct(Fn f, double a, double b, double xtol, double ftol, double *x, Recorder &rec) {
    g_calls = 0;
    g_f = f;
    c05adc(a, b, x, counted, xtol, ftol, rec.fail());
    return rec.record().code;
}

TEST(ZeroInIntervalDirect, ClosedFormZeros) {
    struct Case {
        Fn f;
        double a, b, zero;
    } cases[] = {
        {sq2, 0.0, 2.0, 1.4142135623730951},
        {sq2, 2.0, 0.0, 1.4142135623730951},  // a > b
        {cos_minus, 0.0, 1.0, 0.7390851332151607},
        {cubic, 2.0, 3.0, 2.0945514815423265},
        {triple, -1.0, 2.0, 0.4},
    };
    for (const auto &cs : cases) {
        for (double xtol : {1e-5, 1e-12}) {
            Recorder rec;
            rec.record().errnum = 5;
            double x = 0.0;
            EXPECT_EQ(run_direct(cs.f, cs.a, cs.b, xtol, 0.0, &x, rec), 0);
            EXPECT_LE(std::fabs(x - cs.zero), xtol) << cs.zero;
            // The direct form clears errnum, where the one-step form leaves it alone. It also
            // reports a success, as one call with code 0.
            EXPECT_EQ(rec.record().errnum, 0);
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].routine, "c05adc");
            EXPECT_EQ(rec.calls()[0].code, 0);
        }
    }
}

TEST(ZeroInIntervalDirect, CallsAgreeWithTheOneStepSearch) {
    Recorder rec;
    double x;
    ASSERT_EQ(run_direct(cubic, 2.0, 3.0, 1e-14, 0.0, &x, rec), 0);
    // The ends go in as x = b and y = a, the arrangement that entry 1 reaches after its exchange.
    // The exact match of x and of the evaluation count, two ends plus the new points, depends on
    // this order and on ir = 1.
    const Outcome o = drive(cubic, 3.0, 2.0, 1e-14, 1, -1);
    EXPECT_EQ(g_calls, static_cast<int>(o.points.size()) + 2);
    EXPECT_EQ(x, o.x);
}

TEST(ZeroInIntervalDirect, FunctionToleranceAndEndPoints) {
    Recorder rec;
    double x = 9.0;
    // f(a) = 0: one call.
    EXPECT_EQ(run_direct([](double v) { return v - 1.0; }, 1.0, 5.0, 1e-10, 0.0, &x, rec), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(g_calls, 1);
    // f(b) = 0: two calls, x = b.
    EXPECT_EQ(run_direct([](double v) { return v - 1.0; }, 5.0, 1.0, 1e-10, 0.0, &x, rec), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(g_calls, 2);
    // |f(a)| < ftol ends at a even with no sign change; f(b) not evaluated.
    EXPECT_EQ(run_direct(sq2, 1.414, 5.0, 1e-10, 0.01, &x, rec), 0);
    // f(1.414) is about -0.0006, within the function tolerance of 0.01. The other end gives 23, so
    // a test of the sign would have had nothing to refuse had it come first with 1.414 and a root
    // between, but here the early end saves the second evaluation.
    EXPECT_EQ(x, 1.414);
    EXPECT_EQ(g_calls, 1);
    // |f(b)| < ftol.
    EXPECT_EQ(run_direct(sq2, 5.0, 1.414, 1e-10, 0.01, &x, rec), 0);
    EXPECT_EQ(x, 1.414);
    EXPECT_EQ(g_calls, 2);
    // ftol ends the search early at a new point.
    EXPECT_EQ(run_direct(sq2, 0.0, 2.0, 1e-14, 1e-3, &x, rec), 0);
    EXPECT_LT(std::fabs(sq2(x)), 1e-3);
    // |b - a| <= xtol: x = a after two calls.
    EXPECT_EQ(run_direct(sq2, 1.4, 1.5, 0.2, 0.0, &x, rec), 0);
    EXPECT_EQ(x, 1.4);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(run_direct(sq2, 1.5, 1.4, 0.2, 0.0, &x, rec), 0);
    // The result is a and not the better end: f(1.5) = 0.25 is larger in size than f(1.4) = -0.04.
    EXPECT_EQ(x, 1.5);
}

TEST(ZeroInIntervalDirect, Failures) {
    BoxCapture boxes;
    struct Case {
        Fn f;
        double a, b, xtol;
        Integer code;
        std::string text;
        // The number of evaluations expected, or -1 where it is not checked. A 0 means the
        // arguments are refused before the function is called; 3 means two ends and one new point.
        int calls;
    } cases[] = {
        {sq2, 0.0, 2.0, 0.0, ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, xtol must not be less than or equal to 0.0: xtol = 0.", 0},
        {sq2, 1.0, 1.0, 0.0, ZE_REAL_ARG_LE,  // xtol is checked first
         "ZE_REAL_ARG_LE:\n  On entry, xtol must not be less than or equal to 0.0: xtol = 0.", 0},
        {sq2, 1.5, 1.5, 1e-8, ZE_2_REAL_ARG_EQ,
         "ZE_2_REAL_ARG_EQ:\n  On entry a = 1.5 while b = 1.5.\n  These parameters must satisfy a "
         "!= b",
         0},
        {sq2, 2.0, 3.0, 1e-8, ZE_FUNC_END_VAL,
         "ZE_FUNC_END_VAL:\n  On entry, f(a) and f(b) have the same sign, with f(a) != 0.0.", 2},
        {pole, 0.0, 1.0, 1e-12, ZE_PROBABLE_POLE, kPoleAB, -1},
        {sq2, 1.0, 2.0, 1e-17, ZE_XTOL_TOO_SMALL, xtol_text("1.00000e-17"), -1},
        // Fault mended: starting values that are NaN, or NaN at a new point.
        {[](double v) { return v == 0.0 ? kNaN : 1.0; }, 0.0, 1.0, 1e-8, ZE_FUNC_END_VAL,
         "ZE_FUNC_END_VAL:\n  On entry, f(a) and f(b) have the same sign, with f(a) != 0.0.", 2},
        {[](double v) { return v == 0.0 ? kNaN : -1.0; }, 1.0, 0.0, 1e-8, ZE_FUNC_END_VAL,
         "ZE_FUNC_END_VAL:\n  On entry, f(a) and f(b) have the same sign, with f(a) != 0.0.", 2},
        {[](double v) { return v == 0.0 ? kNaN : -1.0; }, 0.0, 1.0, 1e-8, ZE_FUNC_END_VAL,
         "ZE_FUNC_END_VAL:\n  On entry, f(a) and f(b) have the same sign, with f(a) != 0.0.", 2},
        {[](double v) { return v > 0.0 && v < 1.0 ? kNaN : v - 0.5; }, 0.0, 1.0, 1e-8,
         ZE_XTOL_TOO_SMALL, xtol_text("1.00000e-08"), 3},
    };
    for (const auto &cs : cases) {
        Recorder rec;
        double x = -99.0;
        SCOPED_TRACE(cs.text);
        EXPECT_EQ(run_direct(cs.f, cs.a, cs.b, cs.xtol, 0.0, &x, rec), cs.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "c05adc");
        EXPECT_EQ(rec.calls()[0].text, cs.text);
        if (cs.calls >= 0) {
            EXPECT_EQ(g_calls, cs.calls);
        }
        // Among the rows with this code just the one from 2 to 3 has a = 2.0; the NaN rows are
        // left out of the check on x.
        if (cs.code == ZE_FUNC_END_VAL && cs.a == 2.0) {
            EXPECT_EQ(x, cs.b);
        }
    }
    // The pole: x is close to it.
    Recorder rec;
    double x;
    run_direct(pole, 0.0, 1.0, 1e-12, 0.0, &x, rec);
    EXPECT_LE(std::fabs(x - 0.3), 1e-12);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

// Brackets at and beyond the ends of the range, side by side: infinite end
// points cannot be halved and fail; finite ends whose difference overflows
// are halved before the subtraction and the search finds the zero.
TEST(ZeroInIntervalHostile, InfiniteAndOverflowingBrackets) {
    // The width of this bracket, big - (-big), overflows to infinity, while big / 2 - (-big / 2)
    // is big itself and finite.
    const double big = std::numeric_limits<double>::max();
    // At an infinite end the value is infinite with the sign of that end, so these brackets pass
    // the sign test and fail later, on their width.
    const Fn shifted = [](double v) { return v - 0.7; };
    const struct {
        const char *what;
        double a, b;
        Integer code;
    } cases[] = {
        {"(-Inf, +Inf)", -kInf, kInf, ZE_XTOL_TOO_SMALL},
        {"(0, +Inf)", 0.0, kInf, ZE_XTOL_TOO_SMALL},
        {"(-Inf, 1)", -kInf, 1.0, ZE_XTOL_TOO_SMALL},
        {"(-DBL_MAX, DBL_MAX)", -big, big, ZE_NOERROR},
        {"(DBL_MAX, -DBL_MAX)", big, -big, ZE_NOERROR},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.what);
        for (Integer entry : {1, -1}) {
            // From a width near 2^1025 down to 1e-10 takes about 1059 halvings; at up to four
            // points each that is some 4236 points, so the default limit of 1000 could be too
            // small.
            const Outcome o = drive(shifted, cs.a, cs.b, 1e-10, 1, entry, 5000);
            EXPECT_EQ(o.code, cs.code) << "entry " << entry;
            if (cs.code == ZE_NOERROR) {
                EXPECT_NEAR(o.x, 0.7, 1e-10);
            }
        }
        Recorder rec;
        double x = -99.0;
        EXPECT_EQ(run_direct(shifted, cs.a, cs.b, 1e-10, 0.0, &x, rec), cs.code);
        if (cs.code == ZE_NOERROR) {
            EXPECT_NEAR(x, 0.7, 1e-10);
        } else {
            EXPECT_FALSE(std::isinf(x) && rec.record().code == ZE_NOERROR);
        }
    }
}
