// The careful event search of the Adams integrator, through d02qfc: event
// functions that dip to zero and back inside one step, which the sign test
// at the step ends cannot see, found by probing the step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "adams_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using adams_test::Record;
using zor::test::Recorder;

// y' = 1 from y(0) = 0, so y = t exactly in the interpolant, and event
// functions of y are known in closed form along the solution.
struct Problem {
    std::function<double(double y, Integer k)> g;
    int g_calls = 0;
};
Problem &problem(Zor_User *u) { return *reinterpret_cast<Problem *>(u); }

void fcn(Integer, double, const double[], double yp[], Zor_User *) { yp[0] = 1.0; }
double gfn(Integer, double, const double y[], const double[], Integer k, Zor_User *u) {
    ++problem(u).g_calls;
    return problem(u).g(y[0], k);
}

void set_up(Record &r, Integer neqg, Zor_Boolean careful, double tol = 1e-8) {
    Zor_StartKind state = Zor_NewStart;
    Zor_Boolean alter_g = FALSE;
    Recorder rec;
    d02qwc(&state, 1, FALSE, &tol, &tol, FALSE, FALSE, 0.0, 0.0, 0, neqg, &alter_g, careful, r.get(), rec.fail());
    ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
}

struct Stop {
    double t;
    Integer index, type;
    double zero_gap;  // the first function's, careful search only
    Integer kind = 0; // event_kind of the stopping function
};

// The value the search uses for "no distance known".
double r_big() { return std::sqrt(1.0 / x02akc()); }

// Integrates from 0 towards tout, collecting every stop.
// zero_gap, when given, receives the first function's distance between its
// last two zeros at the end (careful search only).
std::vector<Stop> stops(Problem &p, Integer neqg, Zor_Boolean careful, double tout, double *zero_gap = nullptr,
                        int limit = 20) {
    Record r;
    set_up(r, neqg, careful);
    double t = 0.0, y[1] = {0.0};
    std::vector<Stop> out;
    for (int call = 0; call < limit; ++call) {
        Recorder rec;
        d02qfc(1, fcn, &t, y, tout, gfn, reinterpret_cast<Zor_User *>(&p), r.get(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        if (rec.record().code != ZE_NOERROR || r->root == FALSE) break;
        out.push_back({t, r->event_index, r->event_type, careful ? r->event_extra_real[0] : 0.0});
        out.back().kind = r->event_kind[r->event_index - 1];
    }
    if (zero_gap != nullptr) *zero_gap = r->event_extra_real[0];
    return out;
}

// g = (y - a)((y - a - b)^2 - eps): a crossing at a, then a dip whose two
// roots a + b -+ sqrt(eps) lie inside one later step. The sign test at the
// step ends stops only at a; probing the step after that stop finds the dip.
// Backwards the same with a, b negative.
TEST(AdamsCarefulSearch, DipAfterAStopIsFound) {
    for (double dir : {1.0, -1.0}) {
        for (double b0 : {0.3, 0.5}) {
            const double a = 2.0 * dir, b = b0 * dir, eps = 0.01;
            const double roots[] = {a, a + b - 0.1 * dir, a + b + 0.1 * dir};
            for (Zor_Boolean careful : {FALSE, TRUE}) {
                Problem p;
                p.g = [=](double y, Integer) { return (y - a) * ((y - a - b) * (y - a - b) - eps); };
                double gap = 0.0;
                const auto s = stops(p, 1, careful, 20.0 * dir, careful ? &gap : nullptr);
                ASSERT_EQ(s.size(), careful ? 3u : 1u) << b;
                for (std::size_t k = 0; k < s.size(); ++k) {
                    EXPECT_NEAR(s[k].t, roots[k], 1e-9 * std::fabs(roots[k])) << b << ' ' << k;
                    EXPECT_EQ(s[k].index, 1);
                    EXPECT_EQ(s[k].type, 1);
                }
                // At the last stop the distance between the last two zeros
                // is 2 sqrt(eps); far beyond it the function forgets it.
                if (careful) {
                    EXPECT_NEAR(s[2].zero_gap, 0.2, 1e-8);
                    EXPECT_EQ(gap, r_big());
                }
            }
        }
    }
}

// Whatever the careful search reports is a true root, each once and in
// order, over a table of dips placed at various distances after the first
// crossing (some inside a step, some spread over several).
TEST(AdamsCarefulSearch, ReportsOnlyTrueRoots) {
    for (double a : {1.0, 2.0, 3.0}) {
        for (double b : {0.3, 0.5, 1.0, 2.0}) {
            for (double eps : {0.01, 1e-4}) {
                const double r = std::sqrt(eps);
                const double roots[] = {a, a + b - r, a + b + r};
                Problem p;
                p.g = [=](double y, Integer) { return (y - a) * ((y - a - b) * (y - a - b) - eps); };
                const auto s = stops(p, 1, TRUE, 20.0);
                double last = -1.0;
                for (const Stop &x : s) {
                    double miss = 1.0;
                    for (double z : roots) miss = std::fmin(miss, std::fabs(x.t - z));
                    EXPECT_LT(miss, 1e-8) << a << ' ' << b << ' ' << eps << " at " << x.t;
                    EXPECT_GT(x.t, last);
                    last = x.t;
                }
                EXPECT_FALSE(s.empty());
            }
        }
    }
}

// Functions that change sign cleanly at every zero are reported alike with
// and without the careful search: sin(y - 1/2), and y - 1/2 and y - 7/2 as two
// functions.
TEST(AdamsCarefulSearch, CleanCrossingsAsWithoutIt) {
    struct Case {
        Integer neqg;
        std::function<double(double, Integer)> g;
        std::vector<double> roots;
        std::vector<Integer> index;
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        {1, [](double y, Integer) { return std::sin(y - 0.5); }, {0.5, 0.5 + pi}, {1, 1}},
        {2, [](double y, Integer k) { return k == 1 ? y - 3.5 : y - 0.5; }, {0.5, 3.5}, {2, 1}},
    };
    for (const Case &c : cases) {
        for (Zor_Boolean careful : {FALSE, TRUE}) {
            Problem p;
            p.g = c.g;
            const auto s = stops(p, c.neqg, careful, 4.0);
            ASSERT_EQ(s.size(), c.roots.size()) << careful;
            for (std::size_t k = 0; k < s.size(); ++k) {
                EXPECT_NEAR(s[k].t, c.roots[k], 1e-9 * c.roots[k]) << careful << ' ' << k;
                EXPECT_EQ(s[k].index, c.index[k]);
                EXPECT_EQ(s[k].type, 1);
            }
        }
    }
}

// The sample history after each call: once probed, every function holds
// three distinct samples, each the function's value at its abscissa, and
// the next slot is one of the three.
TEST(AdamsCarefulSearch, SamplesHoldTheFunctionValues) {
    Problem p;
    auto g = [](double y, Integer k) { return k == 1 ? y - 50.0 : (y - 3.0) * (y - 40.0); };
    p.g = g;
    Record r;
    set_up(r, 2, TRUE);
    double t = 0.0, y[1] = {0.0};
    const std::size_t m = 2;
    for (double tout : {1e-6, 0.01, 0.5, 2.0, 4.0, 20.0}) {
        Recorder rec;
        d02qfc(1, fcn, &t, y, tout, gfn, reinterpret_cast<Zor_User *>(&p), r.get(), rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        ASSERT_NE(r->event_extra_real, nullptr);
        const double *samples = r->event_extra_real + m;
        const Integer *flag = r->event_extra_int, *next = r->event_extra_int + m;
        for (std::size_t i = 0; i < m; ++i) {
            ASSERT_EQ(flag[i], -1) << tout << ' ' << i;
            EXPECT_GE(next[i], 1);
            EXPECT_LE(next[i], 3);
            for (std::size_t k = 0; k < 3; ++k) {
                const double ts = samples[3 * i + k], gs = samples[3 * m + 3 * i + k];
                EXPECT_NEAR(gs, g(ts, static_cast<Integer>(i + 1)), 1e-10 * (1.0 + std::fabs(gs))) << tout << ' ' << i;
                for (std::size_t l = 0; l < k; ++l) EXPECT_NE(ts, samples[3 * i + l]);
            }
        }
    }
}

// g = (y - t0)^2 - eps: both roots t0 -+ sqrt(eps) lie inside one long
// step well after the start, where no probe of the step lands; the
// parabola through the sample history predicts the dip. Forwards and
// (mirrored) backwards. The careful search stops at both roots, first the
// one where g turns negative; for eps = 1e-6 and t0 = 5 the sign test at
// the step ends sees nothing.
TEST(AdamsCarefulSearch, DipInsideALaterLongStep) {
    for (double dir : {1.0, -1.0}) {
        for (double t0 : {5.0, 5.3, 7.123, 2.0 + 3.141592653589793}) {
            for (double eps : {1e-2, 1e-4, 1e-6}) {
                const double c = dir * t0, r = std::sqrt(eps);
                Problem p;
                p.g = [=](double y, Integer) { return (y - c) * (y - c) - eps; };
                const auto s = stops(p, 1, TRUE, 20.0 * dir);
                ASSERT_EQ(s.size(), 2u) << dir << ' ' << t0 << ' ' << eps;
                const double roots[] = {c - dir * r, c + dir * r};
                const Integer kinds[] = {-1, 1};
                for (std::size_t k = 0; k < 2; ++k) {
                    EXPECT_NEAR(s[k].t, roots[k], 1e-9 * t0) << dir << ' ' << t0 << ' ' << eps << ' ' << k;
                    EXPECT_EQ(s[k].index, 1);
                    EXPECT_EQ(s[k].type, 1);
                    EXPECT_EQ(s[k].kind, kinds[k]);
                }
                if (t0 == 5.0 && eps == 1e-6) {
                    Problem q;
                    q.g = p.g;
                    EXPECT_TRUE(stops(q, 1, FALSE, 20.0 * dir).empty()) << dir;
                }
            }
        }
    }
}

// g = (y - t0)^2 touches zero without changing sign: the stable parabola
// gives a candidate interval, whose search without a bracket reports the
// zero with event_type 2 and event_kind 2. g = (y - t0)^2 + d never
// vanishes: no stop, however close d is to 0.
TEST(AdamsCarefulSearch, TouchingZeroIsReportedWithoutSignChange) {
    for (double dir : {1.0, -1.0}) {
        for (double t0 : {5.0, 5.3, 7.123, 2.0 + 3.141592653589793}) {
            const double c = dir * t0;
            Problem p;
            p.g = [=](double y, Integer) { return (y - c) * (y - c); };
            const auto s = stops(p, 1, TRUE, 20.0 * dir);
            ASSERT_EQ(s.size(), 1u) << dir << ' ' << t0;
            EXPECT_NEAR(s[0].t, c, 1e-10 * t0) << dir << ' ' << t0;
            EXPECT_EQ(s[0].index, 1);
            EXPECT_EQ(s[0].type, 2);
            EXPECT_EQ(s[0].kind, 2);
            Problem q;
            q.g = p.g;
            EXPECT_TRUE(stops(q, 1, FALSE, 20.0 * dir).empty());
            for (double d : {1.0, 1e-4, 1e-8, 1e-12}) {
                Problem above;
                above.g = [=](double y, Integer) { return (y - c) * (y - c) + d; };
                EXPECT_TRUE(stops(above, 1, TRUE, 20.0 * dir).empty()) << dir << ' ' << t0 << ' ' << d;
            }
        }
    }
}

// Several functions with dips in the same long step, and one touching zero
// after them: every zero is reported once, in order, with its function.
TEST(AdamsCarefulSearch, SeveralDipsInOneStep) {
    Problem p;
    p.g = [](double y, Integer k) {
        if (k == 1) return (y - 5.0) * (y - 5.0) - 1e-6;
        if (k == 2) return (y - 5.5) * (y - 5.5) - 1e-6;
        return (y - 6.2) * (y - 6.2);
    };
    const auto s = stops(p, 3, TRUE, 20.0);
    struct Expect {
        double t;
        Integer index, type, kind;
    };
    const Expect want[] = {{4.999, 1, 1, -1}, {5.001, 1, 1, 1}, {5.499, 2, 1, -1}, {5.501, 2, 1, 1}, {6.2, 3, 2, 2}};
    ASSERT_EQ(s.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(s[k].t, want[k].t, 1e-9 * want[k].t) << k;
        EXPECT_EQ(s[k].index, want[k].index) << k;
        EXPECT_EQ(s[k].type, want[k].type) << k;
        EXPECT_EQ(s[k].kind, want[k].kind) << k;
    }
    Problem q;
    q.g = p.g;
    EXPECT_TRUE(stops(q, 3, FALSE, 20.0).empty());
}

// A narrow dip soon after a crossing of the same function (the distance
// between its zeros then sizes the probes): g = (y - 5)((y - 5 - b)^2 - eps).
TEST(AdamsCarefulSearch, NarrowDipSoonAfterACrossing) {
    for (double b : {0.05, 0.2}) {
        const double eps = 1e-6, r = 1e-3;
        Problem p;
        p.g = [=](double y, Integer) { return (y - 5.0) * ((y - 5.0 - b) * (y - 5.0 - b) - eps); };
        const auto s = stops(p, 1, TRUE, 20.0);
        const double roots[] = {5.0, 5.0 + b - r, 5.0 + b + r};
        ASSERT_EQ(s.size(), 3u) << b;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(s[k].t, roots[k], 1e-9 * roots[k]) << b << ' ' << k;
            EXPECT_EQ(s[k].type, 1) << b << ' ' << k;
        }
        EXPECT_NEAR(s[2].zero_gap, 2.0 * r, 1e-9) << b;
    }
}

// The careful search costs evaluations of g, but a bounded number: for a
// function that approaches zero without reaching it the analysis gives up
// after its evaluation limit in every step, so the whole run stays within a
// small multiple of the plain one.
TEST(AdamsCarefulSearch, EvaluationsStayBounded) {
    for (double d : {1e-12, 1e-6, 1.0}) {
        Problem plain, careful;
        plain.g = [=](double y, Integer) { return (y - 5.3) * (y - 5.3) + d; };
        careful.g = plain.g;
        EXPECT_TRUE(stops(plain, 1, FALSE, 20.0).empty());
        EXPECT_TRUE(stops(careful, 1, TRUE, 20.0).empty());
        EXPECT_GT(careful.g_calls, plain.g_calls);
        EXPECT_LT(careful.g_calls, 4 * plain.g_calls) << d;
    }
}

}  // namespace
