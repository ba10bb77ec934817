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
                const double want = g(ts, static_cast<Integer>(i + 1));
                EXPECT_NEAR(gs, want, 1e-10 * (1.0 + std::fabs(want))) << tout << ' ' << i;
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

// sin(y - 1/2) over [0, 20]: the steps grow until one step holds two
// zeros, which the sign test at its ends cannot see. The careful search
// reports all seven zeros 1/2 + k pi in order, with alternating kinds; the
// plain search only some of them, each a true zero.
TEST(AdamsCarefulSearch, TwoCrossingsInOneLongStep) {
    const double pi = 3.141592653589793;
    for (Zor_Boolean careful : {FALSE, TRUE}) {
        Problem p;
        p.g = [](double y, Integer) { return std::sin(y - 0.5); };
        const auto s = stops(p, 1, careful, 20.0);
        if (careful) {
            ASSERT_EQ(s.size(), 7u);
        } else {
            EXPECT_LT(s.size(), 7u);
        }
        for (std::size_t k = 0; k < s.size(); ++k) {
            const double z = 0.5 + pi * std::round((s[k].t - 0.5) / pi);
            EXPECT_NEAR(s[k].t, z, 1e-9 * z) << careful << ' ' << k;
            EXPECT_EQ(s[k].type, 1);
            if (careful) {
                const double root = 0.5 + pi * static_cast<double>(k);
                EXPECT_NEAR(s[k].t, root, 1e-9 * root) << k;
                EXPECT_EQ(s[k].kind, k % 2 == 0 ? 1 : -1) << k;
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

// ---- The extremum analysis on its own ----------------------------------

// An interpolant that is exactly y = t, y' = 1.
void line(double xout, double yout[], double ypout[], Integer, double, const double[], const double[],
          const double[], const Zor_AdamsStep *) {
    yout[0] = xout;
    ypout[0] = 1.0;
}

// The state d02qfg works on, for m functions of y on y = t: each function's
// history is three samples at ts, its left end the last of them, and the
// stretch to analyse ends at tr.
struct Analysis {
    explicit Analysis(std::size_t m)
        : g_left(m), g_right(m), g_latest(m), t_left(m), t_zero(m), zero_gap(m), samples(6 * m), cand_ends(2 * m),
          probe_flag(m, -1), sample_next(m, 1), cand_event(m), kind(m), calls(m) {
        const double small = x02amc();
        d.small = small;
        d.u = x02ajc();
        d.fouru = 4.0 * d.u;
        d.u_1_2 = std::sqrt(d.u);
        d.u_3_4 = std::pow(d.u, 0.75);
        d.u_7_8 = std::pow(d.u, 0.875);
        d.big = std::sqrt(1.0 / small);
        d.careful_roots = 1;
        for (std::size_t i = 0; i < m; ++i) {
            t_zero[i] = d.big;
            zero_gap[i] = d.big;
        }
    }
    // Sets function i's history and the stretch [ts[2], tr].
    void history(std::size_t i, const std::function<double(double)> &g, const double ts[3], double tr) {
        const std::size_t m = t_left.size();
        for (std::size_t k = 0; k < 3; ++k) {
            samples[3 * i + k] = ts[k];
            samples[3 * m + 3 * i + k] = g(ts[k]);
        }
        t_left[i] = ts[2];
        g_left[i] = g(ts[2]);
        g_right[i] = g(tr);
        d.direction = tr > ts[2] ? 1.0 : -1.0;
        d.tchecked = ts[2];
        s.right = tr;
        s.examined_right = tr;
    }
    // Runs the analysis to its end, answering every request from g.
    void run(const std::function<double(double, Integer)> &g) {
        Integer request = 0, kreq = 0;
        double treq = 0.0, gval = 0.0, t = 0.0, y[1] = {0.0}, yp[1] = {0.0};
        const Integer m = static_cast<Integer>(t_left.size());
        for (int round = 0; round < 100000; ++round) {
            d02qfg(&request, &treq, &kreq, gval, 1, &t, y, yp, 0.0, s.right, y, y, y, line, m, g_left.data(),
                   g_right.data(), g_latest.data(), t_left.data(), t_zero.data(), zero_gap.data(), samples.data(),
                   cand_ends.data(), probe_flag.data(), sample_next.data(), cand_event.data(), kind.data(), &status,
                   &index, &type, &step, &d, &s);
            if (request != 11) return;
            ASSERT_EQ(y[0], treq);
            gval = g(treq, kreq);
            ++calls[static_cast<std::size_t>(kreq - 1)];
        }
        FAIL() << "the analysis does not end";
    }
    Zor_AdamsDriverState d{};
    Zor_EventSearch s{};
    Zor_AdamsStep step{};
    std::vector<double> g_left, g_right, g_latest, t_left, t_zero, zero_gap, samples, cand_ends;
    std::vector<Integer> probe_flag, sample_next, cand_event, kind;
    Integer status = 0, index = 0, type = 0;
    std::vector<int> calls;
};

// One function whose samples at 1, 2 and 4 lie before a dip, a touching
// zero or a minimum above zero inside [4, 8]: the analysis moves tR back to
// a point inside the dip, lists a candidate interval around the touching
// zero (or hits it exactly), and leaves a function that stays positive
// alone, within its evaluation limit, its samples still values of g.
TEST(AdamsExtremumAnalysis, DipTouchAndMinimumAboveZero) {
    const double ts[3] = {1.0, 2.0, 4.0};
    for (double dir : {1.0, -1.0}) {
        const double tsd[3] = {dir * ts[0], dir * ts[1], dir * ts[2]};
        struct Case {
            double lift;  // g = (y - c)^2 + lift
            int outcome;  // 0 nothing, 1 a sign change, 2 a touching zero
        };
        for (const Case &k : {Case{-1e-6, 1}, Case{0.0, 2}, Case{1.0, 0}, Case{1e-3, 0}}) {
            const double c = dir * 5.3;
            auto g = [=](double y) { return (y - c) * (y - c) + k.lift; };
            Analysis a(1);
            a.history(0, g, tsd, 8.0 * dir);
            a.run([&](double y, Integer) { return g(y); });
            EXPECT_LE(a.calls[0], 53) << dir << ' ' << k.lift;
            if (k.outcome == 1) {
                ASSERT_EQ(a.d.root_now, 1) << dir;
                EXPECT_LE(g(a.s.right), 0.0);
                EXPECT_GT((a.s.right - 4.0 * dir) * dir, 0.0);
                EXPECT_EQ(a.kind[0], -1);
            } else if (k.outcome == 2) {
                if (a.d.root_now != 0) {
                    EXPECT_EQ(g(a.s.right), 0.0);
                } else {
                    ASSERT_EQ(a.s.ncand, 1) << dir;
                    EXPECT_EQ(a.cand_event[0], 1);
                    EXPECT_LT((a.cand_ends[0] - c) * dir, 0.0);
                    EXPECT_GT((a.cand_ends[1] - c) * dir, 0.0);
                }
            } else {
                EXPECT_EQ(a.d.root_now, 0) << dir << ' ' << k.lift;
                EXPECT_EQ(a.s.ncand, 0);
                EXPECT_EQ(a.s.right, 8.0 * dir);
            }
            for (std::size_t s = 0; s < 3; ++s) EXPECT_EQ(a.samples[3 + s], g(a.samples[s])) << dir << ' ' << k.lift;
            EXPECT_GE(a.sample_next[0], 1);
            EXPECT_LE(a.sample_next[0], 3);
        }
    }
}

// Only functions whose probes are in and whose left end lies before tR are
// analysed; without the careful search nothing happens at all.
TEST(AdamsExtremumAnalysis, WhoIsAnalysed) {
    const double ts[3] = {1.0, 2.0, 4.0};
    auto g = [](double y) { return (y - 5.0) * (y - 5.0) - 1e-6; };
    Analysis a(3);
    for (std::size_t i = 0; i < 3; ++i) a.history(i, g, ts, 8.0);
    a.probe_flag[0] = 0;
    a.t_left[1] = 8.0;
    a.run([&](double y, Integer) { return g(y); });
    EXPECT_EQ(a.calls[0], 0);
    EXPECT_EQ(a.calls[1], 0);
    EXPECT_GT(a.calls[2], 0);
    EXPECT_EQ(a.d.root_now, 1);

    Analysis off(1);
    off.history(0, g, ts, 8.0);
    off.d.careful_roots = 0;
    off.run([&](double y, Integer) { return g(y); });
    EXPECT_EQ(off.calls[0], 0);
    EXPECT_EQ(off.d.root_now, 0);
    EXPECT_EQ(off.s.right, 8.0);
}

// Samples that give no usable parabola: a constant function, and a linear
// one so small that the parabola's terms underflow (its curvature is zero
// where the roots would be divided by it). The analysis halves instead,
// finds no zero, and ends within its evaluation limit with finite samples.
TEST(AdamsExtremumAnalysis, DegenerateSamples) {
    const double ts[3] = {1.0, 2.0, 4.0};
    const std::function<double(double)> gs[] = {[](double) { return 3.0; },
                                                 [](double y) { return std::ldexp(y - 10.0, -600); },
                                                 [](double y) { return -1e-170 * (y - 9.0) * (y - 9.0); }};
    for (const auto &g : gs) {
        Analysis a(1);
        a.history(0, g, ts, 8.0);
        a.run([&](double y, Integer) { return g(y); });
        EXPECT_EQ(a.d.root_now, 0);
        EXPECT_EQ(a.s.ncand, 0);
        EXPECT_LE(a.calls[0], 60);
        for (std::size_t s = 0; s < 6; ++s) EXPECT_TRUE(std::isfinite(a.samples[s]));
        EXPECT_TRUE(std::isfinite(a.s.an_v) && std::isfinite(a.s.an_r1) && std::isfinite(a.s.an_r2));
    }
}

}  // namespace
