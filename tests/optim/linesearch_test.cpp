// The reverse-communication line searches: the step-length searches e04uck
// (slopes) and e04ucj (values only) and the safeguarded univariate
// minimisers e04abz (values only) and e04bbz (slopes).
//
// Main check: tests/data/linesearch_sequences.txt, made by an independent
// transcription of the rules (linesearch_sequences.py), gives for each case
// every step the routine must ask for, the values to supply and the outcome;
// the searches must follow it bit for bit. Beside it: the outcomes fixed on
// the first call, the 15-value limit, the improvement rules, closed-form
// minimisers, the traces and values that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Same bits, NaN equal to NaN.
bool same(double x, double y) {
    if (std::isnan(x) && std::isnan(y)) return true;
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string hex(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// f and its slope at a step.
struct Value {
    double f, g;
};
using Phi = std::function<Value(double)>;

// ---------------------------------------------------------------- step-length searches

struct StepParams {
    double alfmax, alfmin, epsaf, eta, tolabs, tolrel, tolmin, alfa0, oldf, oldg;
};

// One search in progress, driven as the minimiser drives it.
struct StepSearch {
    bool deriv;  // e04uck, else e04ucj
    StepParams p;
    bool debug = false;
    Zor_LineSearchState st{};
    Zor_Boolean done = FALSE, first = TRUE, imprvd = FALSE;
    Integer status = -99;
    double xtry = kNan, alfa, alfbst = kNan, fbest = kNan, gbest = kNan, tolabs;
    int calls = 0;

    StepSearch(bool with_slopes, const StepParams &params) : deriv(with_slopes), p(params) {
        alfa = p.alfa0;
        tolabs = p.tolabs;
    }
    void call(double ftry, double gtry) {
        ++calls;
        if (deriv)
            e04uck(debug ? TRUE : FALSE, &done, &first, &imprvd, &status, p.alfmax, p.epsaf, p.eta, &xtry, ftry,
                   gtry, p.oldf, p.oldg, &tolabs, p.tolrel, p.tolmin, &alfa, &alfbst, &fbest, &gbest, &st);
        else
            e04ucj(debug ? TRUE : FALSE, &done, &first, &imprvd, &status, p.alfmax, p.alfmin, p.epsaf, p.eta,
                   &xtry, ftry, p.oldf, p.oldg, &tolabs, p.tolrel, p.tolmin, &alfa, &alfbst, &fbest, &st);
    }
    // Runs to the end on phi; returns the steps asked for.
    std::vector<double> run(const Phi &phi, int limit = 100) {
        std::vector<double> steps;
        call(kNan, kNan);
        while (done == FALSE && calls < limit) {
            steps.push_back(alfa);
            const Value v = phi(alfa);
            call(v.f, v.g);
        }
        return steps;
    }
};

TEST(StepLengthSearch, FollowsTheReferenceSequences) {
    const auto rows = zor::test::read_reference_table("linesearch_sequences.txt");
    int cases = 0;
    for (std::size_t i = 0; i < rows.size();) {
        const auto &head = rows[i];
        if (head.text(0) != "case" || (head.text(1) != "uck" && head.text(1) != "ucj")) {
            ++i;
            continue;
        }
        ++cases;
        const bool deriv = head.text(1) == "uck";
        const StepParams p{head.real(3), head.real(4), head.real(5), head.real(6),  head.real(7),
                           head.real(8), head.real(9), head.real(10), head.real(11), head.real(12)};
        SCOPED_TRACE(head.text(1) + " " + head.text(2) + " (line " + std::to_string(head.line) + ")");
        StepSearch s(deriv, p);
        s.call(kNan, kNan);
        std::size_t j = i + 1;
        int k = 0;
        for (; j < rows.size() && rows[j].text(0) == "step"; ++j, ++k) {
            ASSERT_FALSE(s.done) << "ended before step " << k;
            ASSERT_TRUE(same(s.alfa, rows[j].real(1)))
                << "step " << k << ": " << hex(s.alfa) << " expected " << hex(rows[j].real(1));
            EXPECT_TRUE(std::isfinite(s.alfa));
            s.call(rows[j].real(2), rows[j].real(3));
        }
        ASSERT_LT(j, rows.size());
        const auto &end = rows[j];
        ASSERT_EQ(end.text(0), "end");
        EXPECT_TRUE(s.done);
        EXPECT_EQ(s.status, end.integer(1));
        EXPECT_TRUE(same(s.alfbst, end.real(2))) << hex(s.alfbst) << " expected " << end.text(2);
        EXPECT_TRUE(same(s.fbest, end.real(3))) << hex(s.fbest) << " expected " << end.text(3);
        if (deriv) {
            EXPECT_TRUE(same(s.gbest, end.real(4))) << hex(s.gbest) << " expected " << end.text(4);
        }
        EXPECT_TRUE(same(s.tolabs, end.real(5))) << hex(s.tolabs) << " expected " << end.text(5);
        EXPECT_EQ(s.calls, end.integer(6));
        EXPECT_LE(s.calls, 16);
        i = j + 1;
    }
    EXPECT_GT(cases, 150);
}

// The outcome of a first call that ends the search, and where the first
// trial goes when it does not.
TEST(StepLengthSearch, FirstCallOutcomes) {
    struct Case {
        const char *what;
        bool deriv;
        double oldg, alfmax, tolabs, tolmin, alfmin, alfa;
        bool done;
        Integer status;   // when done
        double alfa_out;  // the first trial when not done; alfa unchanged when done
    };
    const Case cases[] = {
        {"uck ascent", true, 1.0, 10.0, 1e-6, 1e-9, -1.0, 2.0, true, 7, 2.0},
        {"uck zero slope", true, 0.0, 10.0, 1e-6, 1e-9, -1.0, 2.0, true, 7, 2.0},
        {"ucj zero slope", false, 0.0, 10.0, 1e-6, 1e-9, -1.0, 2.0, true, 7, 2.0},
        {"uck alfmax below tolmin", true, -1.0, 1e-10, 1e-12, 1e-9, -1.0, 2.0, true, 7, 2.0},
        {"ucj alfmax below tolmin", false, -1.0, 1e-10, 1e-12, 1e-9, -1.0, 2.0, true, 7, 2.0},
        {"uck alfmax = tolmin", true, -1.0, 1e-9, 1e-12, 1e-9, -1.0, 2.0, true, 6, 2.0},
        {"ucj alfmax = tolmin", false, -1.0, 1e-9, 1e-12, 1e-9, -1.0, 2.0, true, 6, 2.0},
        {"uck alfmax = tolmin cramped", true, -1.0, 1e-9, 1e-9, 1e-9, -1.0, 2.0, true, 4, 2.0},
        {"ucj alfmax = tolmin cramped", false, -1.0, 1e-9, 2e-9, 1e-9, 5.0, 2.0, true, 4, 2.0},
        {"ucj alfmax = tolmin, alfmin beyond", false, -1.0, 1e-9, 1e-12, 1e-9, 2e-9, 2.0, true, 5, 2.0},
        {"ucj alfmax = tolmin, alfmin at the end", false, -1.0, 1e-9, 1e-12, 1e-9, 1e-9, 2.0, true, 6, 2.0},
        {"uck first trial at alfmax", true, -1.0, 10.0, 1e-6, 1e-9, -1.0, 10.0 - 1e-6, false, 0, 10.0},
        {"ucj first trial at alfmax", false, -1.0, 10.0, 1e-6, 1e-9, -1.0, 50.0, false, 0, 10.0},
        {"uck first trial raised to tolabs", true, -1.0, 10.0, 1e-6, 1e-9, -1.0, 0.0, false, 0, 1e-6},
        {"ucj first trial raised to tolabs", false, -1.0, 10.0, 1e-6, 1e-9, -1.0, 1e-6, false, 0, 1e-6},
        {"uck first trial kept", true, -1.0, 10.0, 1e-6, 1e-9, -1.0, 3.0, false, 0, 3.0},
        {"ucj first trial kept", false, -1.0, 10.0, 1e-6, 1e-9, -1.0, 3.0, false, 0, 3.0},
    };
    // The record needs no values on entry: whatever it holds must not matter.
    const unsigned char fills[] = {0x00, 0x7f, 0xff, 0x41};
    for (const Case &c : cases) {
        for (const unsigned char fill : fills) {
            SCOPED_TRACE(std::string(c.what) + ", record filled with " + std::to_string(fill));
            StepSearch s(c.deriv, {c.alfmax, c.alfmin, 1e-12, 0.5, c.tolabs, 1e-8, c.tolmin, c.alfa, 1.0, c.oldg});
            std::memset(&s.st, fill, sizeof s.st);
            s.call(kNan, kNan);
            EXPECT_FALSE(s.first);
            EXPECT_FALSE(s.imprvd);
            EXPECT_EQ(s.done != 0, c.done);
            EXPECT_EQ(s.alfbst, 0.0);
            EXPECT_EQ(s.fbest, 1.0);
            EXPECT_EQ(s.alfa, c.alfa_out);
            if (c.done) {
                EXPECT_EQ(s.status, c.status);
            } else {
                EXPECT_EQ(s.status, -99);  // written only when the search ends
                EXPECT_EQ(s.xtry, c.alfa_out);
                EXPECT_EQ(s.st.braktd != 0, c.alfa_out == c.alfmax);
            }
        }
    }
}

// At most 15 values are digested: a search that never converges ends on the
// 15th, with status 3 when it moved and 6 when it did not.
TEST(StepLengthSearch, EndsOnTheFifteenthValue) {
    struct Case {
        const char *what;
        Phi phi;
        Integer status;
    };
    const Case cases[] = {
        {"always falling", [](double a) { return Value{-a, -1.0}; }, 3},
        {"never below the start", [](double) { return Value{2.0, 1.0}; }, 6},
        {"NaN everywhere", [](double) { return Value{kNan, kNan}; }, 6},
    };
    for (const bool deriv : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(deriv ? "uck " : "ucj ") + c.what);
            // tolmin 0 and the values far from oldf: the tolerance may shrink
            // but never ends the search.
            StepSearch s(deriv, {1e300, -1e301, 0.0, 0.5, 1e-3, 1e-8, 0.0, 1.0, 1.0, -1.0});
            const auto steps = s.run(c.phi);
            EXPECT_EQ(steps.size(), 15u);
            EXPECT_EQ(s.calls, 16);
            EXPECT_TRUE(s.done);
            EXPECT_EQ(s.status, c.status);
            for (const double a : steps) EXPECT_TRUE(std::isfinite(a));
        }
    }
}

// Which trial becomes the best point: with slopes, a value within epsaf of
// the best decides by the slope's magnitude; with values only, f must fall
// by epsaf. Both also ask for the decrease from the start.
TEST(StepLengthSearch, ImprovementRules) {
    struct Case {
        bool deriv;
        double ftry, gtry;
        bool improved;
    };
    // oldf 0, oldg -1, epsaf 1e-3: steps up to 20 are judged by the plain
    // change of f; the first trial is at 1.
    const Case cases[] = {
        {true, 5e-4, -0.5, true},    // within epsaf, smaller slope
        {true, 5e-4, 1.0, true},     // within epsaf, slope of the same magnitude
        {true, 5e-4, -1.5, false},   // within epsaf, larger slope
        {true, 1.5e-3, 0.0, false},  // above the best by more than epsaf
        {true, -2e-3, -5.0, true},   // falls by more than epsaf, any slope
        {false, -5e-4, 0.0, false},  // falls, but by less than epsaf
        {false, -1e-3, 0.0, true},   // falls by exactly epsaf
        {false, 5e-4, 0.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.deriv ? "uck" : "ucj") + " ftry " + std::to_string(c.ftry) + " gtry " +
                     std::to_string(c.gtry));
        StepSearch s(c.deriv, {100.0, -1.0, 1e-3, 0.5, 1e-6, 1e-8, 1e-12, 1.0, 0.0, -1.0});
        s.call(kNan, kNan);
        ASSERT_EQ(s.alfa, 1.0);
        s.call(c.ftry, c.gtry);
        EXPECT_EQ(s.imprvd != 0, c.improved);
        EXPECT_EQ(s.alfbst, c.improved ? 1.0 : 0.0);
        EXPECT_EQ(s.fbest, c.improved ? c.ftry : 0.0);
        if (!s.done) {
            // The next call clears imprvd before it digests a worse value.
            s.call(10.0, 10.0);
            EXPECT_FALSE(s.imprvd);
        }
    }
}

// An improving trial at alfmax with a slope that still points down leaves
// the interval [0, tolmax]: converged at alfmax.
TEST(StepLengthSearch, ImprovingTrialAtAlfmaxEndsWithStatusTwo) {
    StepSearch s(true, {2.0, -1.0, 1e-12, 0.5, 1e-6, 1e-8, 1e-12, 5.0, 1.0, -1.0});
    s.call(kNan, kNan);
    ASSERT_EQ(s.alfa, 2.0);
    s.call(0.5, -0.25);
    EXPECT_TRUE(s.imprvd);
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.alfbst, 2.0);
    EXPECT_EQ(s.gbest, -0.25);
}

// Closed forms and the line-search test functions of More and Thuente: the
// best step reported carries the function's own value, lies below the
// start, and when the slope test holds so does the sufficient decrease.
TEST(StepLengthSearch, AcceptedStepsSatisfyTheirTests) {
    auto gamma = [](double b) { return std::sqrt(1.0 + b * b) - b; };
    auto mt_gamma = [gamma](double b1, double b2) {
        return Phi([=](double a) {
            const double s1 = std::sqrt((1.0 - a) * (1.0 - a) + b2 * b2), s2 = std::sqrt(a * a + b1 * b1);
            return Value{gamma(b1) * s1 + gamma(b2) * s2, gamma(b1) * (a - 1.0) / s1 + gamma(b2) * a / s2};
        });
    };
    const struct {
        const char *name;
        Phi phi;
    } funcs[] = {
        {"(a-2)^2+1", [](double a) { return Value{(a - 2.0) * (a - 2.0) + 1.0, 2.0 * (a - 2.0)}; }},
        {"1-3a+a^3", [](double a) { return Value{1.0 - 3.0 * a + a * a * a, 3.0 * a * a - 3.0}; }},
        {"-a/(a^2+2)",
         [](double a) { return Value{-a / (a * a + 2.0), (a * a - 2.0) / ((a * a + 2.0) * (a * a + 2.0))}; }},
        {"(a+0.004)^5-2(a+0.004)^4",
         [](double a) {
             const double t = a + 0.004;
             return Value{std::pow(t, 5) - 2.0 * std::pow(t, 4), 5.0 * std::pow(t, 4) - 8.0 * std::pow(t, 3)};
         }},
        {"gamma(0.001,0.001)", mt_gamma(0.001, 0.001)},
        {"gamma(0.01,0.001)", mt_gamma(0.01, 0.001)},
        {"gamma(0.001,0.01)", mt_gamma(0.001, 0.01)},
    };
    for (const auto &fn : funcs) {
        for (const bool deriv : {true, false}) {
            for (const double eta : {0.1, 0.5, 0.9}) {
                for (const double alfa0 : {1e-3, 1e-1, 1.0, 10.0, 1000.0}) {
                    SCOPED_TRACE(std::string(fn.name) + (deriv ? " uck" : " ucj") + " eta " +
                                 std::to_string(eta) + " alfa0 " + std::to_string(alfa0));
                    const Value start = fn.phi(0.0);
                    StepSearch s(deriv, {100.0, -1.0, 1e-12, eta, 1e-10, 1e-8, 1e-14, alfa0, start.f, start.g});
                    s.run(fn.phi);
                    ASSERT_TRUE(s.done);
                    if (s.st.moved == 0) {
                        // Nothing beat the start by epsaf (the fifth-power
                        // function is that flat near 0 from far trials).
                        EXPECT_EQ(s.status, 6);
                        EXPECT_EQ(s.alfbst, 0.0);
                        continue;
                    }
                    ASSERT_GE(s.status, 1);
                    ASSERT_LE(s.status, 3);  // 3: 15 values without convergence
                    const Value best = fn.phi(s.alfbst);
                    EXPECT_EQ(s.fbest, best.f);
                    EXPECT_LT(best.f, start.f);
                    const bool sufficient = best.f - start.f - 0.0001 * s.alfbst * start.g <= 1e-12;
                    if (deriv && std::fabs(best.g) <= eta * std::fabs(start.g)) {
                        EXPECT_TRUE(sufficient);
                    }
                    if (!deriv) {
                        EXPECT_TRUE(sufficient || s.st.b - s.st.a <= 4.0 * (s.alfbst * 1e-8 + 1e-10));
                    }
                }
            }
        }
    }
}

// Separate records keep separate searches: interleaved calls give the
// sequences each search gives alone.
TEST(StepLengthSearch, SearchesWithSeparateRecordsAreIndependent) {
    const Phi quad = [](double a) { return Value{(a - 2.0) * (a - 2.0) + 1.0, 2.0 * (a - 2.0)}; };
    const Phi cube = [](double a) { return Value{1.0 - 3.0 * a + a * a * a, 3.0 * a * a - 3.0}; };
    for (const bool deriv : {true, false}) {
        StepSearch alone1(deriv, {10.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 0.1, 5.0, -4.0});
        StepSearch alone2(deriv, {10.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 3.0, 1.0, -3.0});
        const auto steps1 = alone1.run(quad), steps2 = alone2.run(cube);
        StepSearch s1 = StepSearch(deriv, alone1.p), s2 = StepSearch(deriv, alone2.p);
        std::vector<double> got1, got2;
        s1.call(kNan, kNan);
        s2.call(kNan, kNan);
        while (!s1.done || !s2.done) {
            if (!s1.done) {
                got1.push_back(s1.alfa);
                const Value v = quad(s1.alfa);
                s1.call(v.f, v.g);
            }
            if (!s2.done) {
                got2.push_back(s2.alfa);
                const Value v = cube(s2.alfa);
                s2.call(v.f, v.g);
            }
        }
        EXPECT_EQ(got1, steps1);
        EXPECT_EQ(got2, steps2);
        EXPECT_EQ(s1.status, alone1.status);
        EXPECT_EQ(s2.status, alone2.status);
    }
}

// ---------------------------------------------------------------- traces

std::string read_file(const char *name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class... A>
std::string fmt(const char *f, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, f, args...);
    return text;
}

const std::string kSeparator = std::string(57, '_') + "\n";

TEST(StepLengthSearchTrace, NothingWithoutDebugAndOnlyTheSeparatorForAnAscent) {
    const zor::test::WorkInTempDir dir("zor_linesearch");
    for (const bool deriv : {true, false}) {
        StepSearch quiet(deriv, {10.0, -1.0, 1e-12, 0.5, 1e-6, 1e-8, 1e-12, 1.0, 5.0, -4.0});
        quiet.run([](double a) { return Value{(a - 2.0) * (a - 2.0) + 1.0, 2.0 * (a - 2.0)}; });
    }
    EXPECT_FALSE(std::ifstream("ZorDebug_file").good());
    for (const bool deriv : {true, false}) {
        StepSearch up(deriv, {10.0, -1.0, 1e-12, 0.5, 1e-6, 1e-8, 1e-12, 1.0, 5.0, 0.5});
        up.debug = true;
        up.call(kNan, kNan);
        EXPECT_TRUE(up.done);
        EXPECT_EQ(up.status, 7);
    }
    EXPECT_EQ(read_file("ZorDebug_file"), kSeparator + kSeparator);
}

// The first two calls on (a-2)^2 + 1 from alfa = 1 (an improvement, then an
// extrapolation replaced by the exact fit at 2), text by text.
TEST(StepLengthSearchTrace, SlopeSearchTexts) {
    const zor::test::WorkInTempDir dir("zor_linesearch");
    const double alfmax = 10.0, epsaf = 1e-12, tolabs = 1e-6, tolrel = 1e-8;
    StepSearch s(true, {alfmax, -1.0, epsaf, 0.1, tolabs, tolrel, 1e-12, 1.0, 5.0, -4.0});
    s.debug = true;
    s.call(kNan, kNan);
    std::string want = fmt("\nalfmax = %22.14e  oldf = %22.14e  oldg = %16.8e", alfmax, 5.0, -4.0) +
                       fmt("  tolabs = %16.8e\n", tolabs) +
                       fmt("st->alfuzz = %22.14e  epsaf = %22.14e", s.st.alfuzz, epsaf) +
                       fmt("                      tolrel = %16.8e\n", tolrel) + "st->crampd = FALSE\n\n" +
                       kSeparator;
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    EXPECT_EQ(s.st.alfuzz, 2.0 * epsaf / 0.0004);

    s.call(2.0, -2.0);  // f and slope at alfa = 1
    ASSERT_FALSE(s.done);
    const double tol = 1.0 * tolrel + tolabs;
    want += fmt("\n*alfa = %22.14e  ftry = %22.14e   gtry = %16.8e", 1.0, 2.0, -2.0) +
            fmt("  ctry = %16.8e\n\n", 2.0 - 5.0 - 0.0001 * 1.0 * -4.0) +
            fmt("st->a = %22.14e  st->b = %22.14e", 1.0, s.st.b + 1.0) + fmt("  st->b - st->a = %16.8e", s.st.b) +
            fmt("  tol = %16.8e\n", tol) + "st->nsamea = 0  st->nsameb = 1" + "  st->braktd = FALSE" +
            "  closef = FALSE\n" + "imprvd = TRUE" + "  conv1 = FALSE" + "  conv2 = FALSE" +
            "  st->extrap = TRUE\n" + fmt("albst = %22.14e", 1.0) + fmt("  fbest = %22.14e", 2.0) +
            fmt("  gbest = %22.14e", -2.0) + fmt("  cbest = %16.8e\n", 2.0 - 5.0 - 0.0001 * 1.0 * -4.0) +
            fmt("alfaw = %22.14e", 0.0) + fmt("  st->fw = %22.14e", 5.0) + fmt("  st->gw = %22.14e\n", -4.0) +
            "Cubic\n" + fmt("Polynomial fit accepted, xtry = %22.14e\n", s.xtry) + kSeparator;
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    EXPECT_NEAR(s.alfa, 2.0, 1e-12);
}

TEST(StepLengthSearchTrace, ValueSearchTexts) {
    const zor::test::WorkInTempDir dir("zor_linesearch");
    const double alfmax = 10.0, epsaf = 1e-12, tolabs = 1e-6, tolrel = 1e-8;
    StepSearch s(false, {alfmax, -1.0, epsaf, 0.5, tolabs, tolrel, 1e-12, 1.0, 5.0, -4.0});
    s.debug = true;
    s.call(kNan, kNan);
    std::string want = fmt("\nalfmax = %22.14e\n", alfmax) + fmt("oldf = %22.14e\n", 5.0) +
                       fmt("oldg = %16.8e\n", -4.0) + fmt("tolabs = %16.8e\n", tolabs) +
                       fmt("st->alfuzz = %22.14e\n", s.st.alfuzz) + fmt("epsaf = %22.14e\n", epsaf) +
                       fmt("tolrel = %16.8e\n", tolrel) + "st->crampd = FALSE\n\n" + kSeparator;
    EXPECT_EQ(read_file("ZorDebug_file"), want);

    s.call(2.0, kNan);
    ASSERT_FALSE(s.done);
    const double tol = 1.0 * tolrel + tolabs;
    want += fmt("\nalfa = %22.14e\n", 1.0) + fmt("ftry = %22.14e\n", 2.0) +
            fmt("ctry = %16.8e\n", 2.0 - 5.0 - 0.0001 * 1.0 * -4.0) + fmt("st->a = %22.14e\n", 0.0) +
            fmt("st->b = %22.14e\n", s.st.b + 1.0) + fmt("st->b - st->a = %16.8e\n", s.st.b + 1.0) +
            fmt("tol = %16.8e\n", tol) + "st->nsamea =   0\n" + "st->nsameb =   1\n" + "st->braktd = FALSE\n" +
            "closef = FALSE\n" + "imprvd = TRUE\n" + "conv1 = FALSE\n" + "conv2 = FALSE\n" + "conv3 = FALSE\n" +
            "st->extrap = TRUE\n" + fmt("albst = %22.14e\n", 1.0) + fmt("fbest = %22.14e\n", 2.0) +
            fmt("cbe = %16.8e\n", 2.0 - 5.0 - 0.0001 * 1.0 * -4.0) + fmt("alfaw = %22.14e\n", 0.0) +
            fmt("st->fw = %22.14e\n", 5.0) + "Parabolic fit, 2 points\n" +
            fmt("Polynomial fit accepted, xtry = %22.14e\n", 1.0) + kSeparator;
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    EXPECT_EQ(s.alfa, 2.0);
}

// A whole search writes one separator per call, and its v point once it has one.
TEST(StepLengthSearchTrace, OneSeparatorPerCall) {
    const zor::test::WorkInTempDir dir("zor_linesearch");
    int calls = 0;
    for (const bool deriv : {true, false}) {
        StepSearch s(deriv, {10.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 0.3, 1.0, -0.5});
        s.debug = true;
        s.run([](double a) { return Value{std::cos(40.0 * a) * 0.05 + (a - 0.7) * (a - 0.7), 0.0}; });
        calls += s.calls;
    }
    const std::string text = read_file("ZorDebug_file");
    int separators = 0;
    for (std::size_t at = text.find(kSeparator); at != std::string::npos; at = text.find(kSeparator, at + 1))
        ++separators;
    EXPECT_EQ(separators, calls);
    EXPECT_EQ(text.compare(text.size() - kSeparator.size(), kSeparator.size(), kSeparator), 0);
    EXPECT_NE(text.find("alfav = "), std::string::npos);
}

// ---------------------------------------------------------------- univariate minimisers

struct UniParams {
    double tolrel, tolabs, eta, alfmin, alfmax, xtry0, f0, g0;
};

struct Univariate {
    bool vo;  // e04abz, else e04bbz
    UniParams p;
    double xtry, ftry, gtry, alfbst = kNan, fbest = kNan, gbest = kNan, xw = kNan, fw = kNan, gw = kNan,
                             xv = kNan, fv = kNan, a = kNan, fa = kNan, b = kNan, oldf = kNan, hilim = kNan,
                             room = kNan, prevstep = kNan, step = kNan, bracket = kNan, factor = kNan,
                             sdslope = kNan, etaslope = kNan, tol = kNan;
    Integer state = 1, code = -99;
    int calls = 0;

    Univariate(bool values_only, const UniParams &params) : vo(values_only), p(params) {
        xtry = p.xtry0;
        ftry = p.f0;
        gtry = p.g0;
    }
    void call() {
        ++calls;
        if (vo)
            e04abz(p.tolrel, p.tolabs, p.eta, p.alfmin, p.alfmax, &xtry, &ftry, p.g0, &alfbst, &fbest, &xw, &fw,
                   &xv, &fv, &a, &fa, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope,
                   &etaslope, &tol, &state, &code);
        else
            e04bbz(p.tolrel, p.tolabs, p.eta, p.alfmax, &xtry, &ftry, &gtry, &alfbst, &fbest, &gbest, &xw, &fw,
                   &gw, &a, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope, &etaslope,
                   &tol, &state, &code);
    }
    void run(const Phi &phi, int limit = 2000) {
        call();
        while (code == 1 && calls < limit) {
            const Value v = phi(alfbst + xtry);
            ftry = v.f;
            gtry = v.g;
            call();
        }
    }
};

TEST(UnivariateMinimiser, FollowsTheReferenceSequences) {
    const auto rows = zor::test::read_reference_table("linesearch_sequences.txt");
    int cases = 0;
    for (std::size_t i = 0; i < rows.size();) {
        const auto &head = rows[i];
        if (head.text(0) != "case" || (head.text(1) != "abz" && head.text(1) != "bbz")) {
            ++i;
            continue;
        }
        ++cases;
        const bool vo = head.text(1) == "abz";
        const UniParams p{head.real(3), head.real(4), head.real(5),  head.real(6),
                          head.real(7), head.real(8), head.real(9), head.real(10)};
        SCOPED_TRACE(head.text(1) + " " + head.text(2) + " (line " + std::to_string(head.line) + ")");
        Univariate u(vo, p);
        u.call();
        std::size_t j = i + 1;
        int k = 0;
        for (; j < rows.size() && rows[j].text(0) == "step"; ++j, ++k) {
            ASSERT_EQ(u.code, 1) << "ended before step " << k;
            const double point = u.alfbst + u.xtry;
            ASSERT_TRUE(same(point, rows[j].real(1)))
                << "step " << k << ": " << hex(point) << " expected " << hex(rows[j].real(1));
            EXPECT_EQ(u.state, rows[j].integer(4)) << "step " << k;
            u.ftry = rows[j].real(2);
            u.gtry = rows[j].real(3);
            u.call();
        }
        ASSERT_LT(j, rows.size());
        const auto &end = rows[j];
        ASSERT_EQ(end.text(0), "end");
        EXPECT_EQ(u.code, end.integer(1));
        if (u.code != 2) {
            EXPECT_TRUE(same(u.alfbst, end.real(2))) << hex(u.alfbst) << " expected " << end.text(2);
            EXPECT_TRUE(same(u.fbest, end.real(3))) << hex(u.fbest) << " expected " << end.text(3);
            if (!vo) {
                EXPECT_TRUE(same(u.gbest, end.real(4))) << hex(u.gbest) << " expected " << end.text(4);
            }
            EXPECT_EQ(u.state, end.integer(5));
        }
        EXPECT_EQ(u.calls, end.integer(6));
        i = j + 1;
    }
    EXPECT_GT(cases, 150);
}

// Invalid input on the first call: code 2, and nothing but tol changes.
// A slope of exactly 0 is accepted. A state the routines do not know counts
// as the start of a search.
TEST(UnivariateMinimiser, FirstCallChecks) {
    struct Case {
        const char *what;
        double xtry, alfmax, tolabs, slope;
        Integer code;
    };
    const Case cases[] = {
        {"step zero", 0.0, 10.0, 1e-6, -1.0, 2},
        {"step negative", -1.0, 10.0, 1e-6, -1.0, 2},
        {"step NaN", kNan, 10.0, 1e-6, -1.0, 2},
        {"alfmax = 2 tolabs", 1.0, 2e-6, 1e-6, -1.0, 2},
        {"alfmax below 2 tolabs", 1.0, 1e-6, 1e-6, -1.0, 2},
        {"positive slope", 1.0, 10.0, 1e-6, 1e-300, 2},
        {"NaN slope", 1.0, 10.0, 1e-6, kNan, 2},
        {"zero slope", 1.0, 10.0, 1e-6, 0.0, 1},
        {"alfmax just above 2 tolabs", 1.0, 2.0000001e-6, 1e-6, -1.0, 1},
    };
    for (const bool vo : {true, false}) {
        for (const Case &c : cases) {
            for (const Integer state : {1, 0, 6, -3, 99}) {
                SCOPED_TRACE(std::string(vo ? "abz " : "bbz ") + c.what + " state " + std::to_string(state));
                Univariate u(vo, {1e-8, c.tolabs, 0.5, 0.0, c.alfmax, c.xtry, 3.0, c.slope});
                u.state = state;
                u.call();
                EXPECT_EQ(u.code, c.code);
                EXPECT_EQ(u.tol, c.tolabs);
                if (c.code == 2) {
                    EXPECT_EQ(u.state, state);
                    EXPECT_TRUE(same(u.xtry, c.xtry));
                    EXPECT_EQ(u.ftry, 3.0);
                    for (const double v : {u.alfbst, u.fbest, u.xw, u.fw, u.a, u.b, u.room, u.step, u.bracket})
                        EXPECT_TRUE(std::isnan(v));
                } else {
                    EXPECT_EQ(u.state, 2);
                    EXPECT_EQ(u.alfbst, 0.0);
                    EXPECT_EQ(u.xtry, std::fmin(1.0, c.alfmax));
                    EXPECT_EQ(u.bracket, -1.0);
                }
            }
        }
    }
}

// e04abz: a first trial with exactly the starting value is an improvement
// and, w and v both lying at the start, closes the bracket.
TEST(UnivariateMinimiser, EqualFirstValueClosesTheBracketWithValuesOnly) {
    Univariate u(true, {1e-8, 1e-6, 0.5, 0.0, 10.0, 1.0, 3.0, -1.0});
    u.call();
    ASSERT_EQ(u.code, 1);
    u.ftry = 3.0;
    u.call();
    EXPECT_EQ(u.alfbst, 1.0);
    EXPECT_EQ(u.fbest, 3.0);
    EXPECT_EQ(u.bracket, 1.0);
    EXPECT_EQ(u.code, 1);
}

// Closed forms: with a small eta the search phase runs until the bracket is
// small, and the result lies at the minimiser within the tolerance.
TEST(UnivariateMinimiser, FindsKnownMinimisers) {
    const struct {
        const char *name;
        Phi phi;
        double at;
    } funcs[] = {
        {"(a-2)^2+1", [](double a) { return Value{(a - 2.0) * (a - 2.0) + 1.0, 2.0 * (a - 2.0)}; }, 2.0},
        {"1-3a+a^3", [](double a) { return Value{1.0 - 3.0 * a + a * a * a, 3.0 * a * a - 3.0}; }, 1.0},
        {"-a/(a^2+2)",
         [](double a) { return Value{-a / (a * a + 2.0), (a * a - 2.0) / ((a * a + 2.0) * (a * a + 2.0))}; },
         std::sqrt(2.0)},
        {"(a+0.004)^5-2(a+0.004)^4",
         [](double a) {
             const double t = a + 0.004;
             return Value{std::pow(t, 5) - 2.0 * std::pow(t, 4), 5.0 * std::pow(t, 4) - 8.0 * std::pow(t, 3)};
         },
         1.6 - 0.004},
        {"exp(-50a)+a",
         [](double a) { return Value{std::exp(-50.0 * a) + a, 1.0 - 50.0 * std::exp(-50.0 * a)}; },
         std::log(50.0) / 50.0},
    };
    for (const auto &fn : funcs) {
        for (const bool vo : {true, false}) {
            for (const double x0 : {1e-3, 0.3, 1.0, 5.0}) {
                SCOPED_TRACE(std::string(fn.name) + (vo ? " abz" : " bbz") + " x0 " + std::to_string(x0));
                const Value start = fn.phi(0.0);
                Univariate u(vo, {1e-9, 1e-9, 1e-9, 0.0, 20.0, x0, start.f, start.g});
                u.run(fn.phi);
                ASSERT_EQ(u.code, 0);
                EXPECT_NEAR(u.alfbst, fn.at, 1e-6 * fn.at);
                EXPECT_EQ(u.fbest, fn.phi(u.alfbst).f);
                EXPECT_GT(start.f - u.fbest, -0.0001 * start.g * u.alfbst);
            }
        }
    }
}

// Values that are not finite end the search within its limits: by the
// bracket test and the reductions down to tolabs.
TEST(UnivariateMinimiser, NonFiniteValuesEndTheSearch) {
    const struct {
        const char *name;
        Phi phi;
        Integer code;
    } funcs[] = {
        {"NaN everywhere", [](double) { return Value{kNan, kNan}; }, 3},
        {"+inf everywhere", [](double) { return Value{kInf, kInf}; }, 3},
        {"NaN beyond 1", [](double a) { return a > 1.0 ? Value{kNan, kNan} : Value{(a - 2.0) * (a - 2.0), 2.0 * (a - 2.0)}; }, 0},
        {"-inf beyond 1", [](double a) { return a > 1.0 ? Value{-kInf, kNan} : Value{(a - 2.0) * (a - 2.0), 2.0 * (a - 2.0)}; }, 0},
    };
    for (const auto &fn : funcs) {
        for (const bool vo : {true, false}) {
            SCOPED_TRACE(std::string(fn.name) + (vo ? " abz" : " bbz"));
            Univariate u(vo, {1e-8, 1e-6, 0.1, 0.0, 20.0, 5.0, 4.0, -4.0});
            u.run(fn.phi);
            EXPECT_EQ(u.code, fn.code);
            EXPECT_LT(u.calls, 200);
            EXPECT_TRUE(std::isfinite(u.alfbst));
        }
    }
}

}  // namespace
