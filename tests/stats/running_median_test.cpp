// Running-median smoothing (g10cac) and its steps (g10cap .. g10caz): the
// worked examples, closed forms of each step (each must read the values it
// received, never those it has replaced), a table made by a plain model
// that copies instead of working in place, NaN data, and the argument
// errors with their texts in check order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/g10.h"

using zor::test::Recorder;

namespace {

using Seq = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnset = -777.0;

struct Split {
    Seq smooth, rough;
};

Split smooth_twice(Zor_SmoothType kind, const Seq &y, ZorError *fail = nullptr) {
    Split s{Seq(y.size(), kUnset), Seq(y.size(), kUnset)};
    g10cac(kind, static_cast<Integer>(y.size()), y.data(), s.smooth.data(), s.rough.data(), fail);
    return s;
}

void expect_success(const Recorder &rec) {
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "g10cac");
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
}

// y with one step applied in place.
template <class Step>
Seq applied(Seq y, Step step) {
    step(y.data(), static_cast<Integer>(y.size()));
    return y;
}

const Seq kExample = {4, 1, 3, 6, 6, 4, 1, 6, 2, 4, 2};

}  // namespace

TEST(RunningMedian, WorkedExamplesAreExact) {
    // Every value is a binary fraction, so the results hold exactly.
    struct Case {
        Zor_SmoothType kind;
        Seq smooth;
    };
    const Case cases[] = {
        {Zor_3RSSH, {3, 3, 3, 13 / 4.0, 15 / 4.0, 4, 4, 7 / 2.0, 5 / 2.0, 2, 2}},
        {Zor_4253H,
         {4, 4, 271 / 64.0, 301 / 64.0, 79 / 16.0, 301 / 64.0, 255 / 64.0, 13 / 4.0, 377 / 128.0, 349 / 128.0,
          75 / 32.0}},
    };
    for (const Case &c : cases) {
        Recorder rec;
        const Split s = smooth_twice(c.kind, kExample, rec.fail());
        expect_success(rec);
        EXPECT_EQ(s.smooth, c.smooth) << "smoother " << c.kind;
        for (std::size_t i = 0; i < kExample.size(); ++i) EXPECT_EQ(s.rough[i], kExample[i] - c.smooth[i]) << i;
    }
    // The steps of the first: 3R, then S splits the peak flat.
    Seq y = applied(kExample, g10cas);
    EXPECT_EQ(y, (Seq{3, 3, 3, 6, 6, 4, 4, 4, 2, 2, 2}));
    Integer changed = 0;
    g10caq(y.data(), 11, &changed);
    EXPECT_EQ(y, (Seq{3, 3, 3, 3, 4, 4, 4, 4, 2, 2, 2}));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(applied(kExample, g10cay), (Seq{3, 3, 3, 13 / 4.0, 15 / 4.0, 4, 4, 7 / 2.0, 5 / 2.0, 2, 2}));
}

TEST(RunningMedian, LinesPassAndSpikesGo) {
    for (Zor_SmoothType kind : {Zor_3RSSH, Zor_4253H}) {
        for (Integer n : {7, 8, 25}) {
            Seq line(n), spike(n, 0.0);
            for (Integer i = 0; i < n; ++i) line[i] = i + 1.0;
            spike[n / 2] = 10.0;
            Split s = smooth_twice(kind, line);
            EXPECT_EQ(s.smooth, line) << kind << " n=" << n;
            EXPECT_EQ(s.rough, Seq(n, 0.0)) << kind << " n=" << n;
            s = smooth_twice(kind, spike);
            EXPECT_EQ(s.smooth, Seq(n, 0.0)) << kind << " n=" << n;
            EXPECT_EQ(s.rough, spike) << kind << " n=" << n;
        }
    }
}

TEST(RunningMedian, AgreesWithPlainModel) {
    // Window medians against numpy's medians (scipy's medfilt in the
    // interior), and both smoothers against a model that copies every
    // sequence before changing it: bit for bit.
    int windows = 0, smooths = 0;
    for (const auto &row : zor::test::read_reference_table("running_median_reference.txt")) {
        const Integer n = static_cast<Integer>(row.integer(2));
        auto part = [&](int which) {
            Seq v(n);
            for (Integer i = 0; i < n; ++i) v[i] = row.real(3 + which * n + i);
            return v;
        };
        const Seq y = part(0);
        if (row.text(0) == "window") {
            const Integer span = static_cast<Integer>(row.integer(1));
            Seq z = y, window(span);
            Integer index[5];
            g10cao(z.data(), n, span, window.data(), index);
            EXPECT_EQ(z, part(1)) << "line " << row.line;
            // index sorts the last window.
            for (Integer k = 0; k + 1 < span; ++k) EXPECT_LE(window[index[k]], window[index[k + 1]]);
            ++windows;
        } else {
            const Split s = smooth_twice(static_cast<Zor_SmoothType>(row.integer(1)), y);
            EXPECT_EQ(s.smooth, part(1)) << "line " << row.line;
            EXPECT_EQ(s.rough, part(2)) << "line " << row.line;
            ++smooths;
        }
    }
    EXPECT_EQ(windows, 22);
    EXPECT_EQ(smooths, 22);
}

TEST(RunningMedian, MedianOfThree) {
    struct Case {
        double a, b, c;
        Integer changed_before;
        double out;
        Integer changed;
    };
    const Case cases[] = {
        {1, 5, 3, 0, 3, 1},  {1, 2, 3, 0, 2, 0},  {3, 5, 3, 0, 3, 1},  {3, 2, 1, 0, 2, 0},
        {5, 1, 3, 0, 3, 1},  {2, 2, 9, 0, 2, 0},  {4, 9, 1, 0, 4, 1},
        // changed is only ever set.
        {1, 2, 3, 1, 2, 1},
        // A NaN anywhere keeps the candidate.
        {kNaN, 5, 3, 0, 5, 0},
        // Differences whose product underflows still order the values.
        {1e-170, 3e-170, 2e-170, 0, 2e-170, 1},
        {3e-170, 1e-170, 2e-170, 0, 2e-170, 1},
        {1e-170, 3e-170, 5e-170, 0, 3e-170, 0},
    };
    for (const Case &c : cases) {
        double out = kUnset;
        Integer changed = c.changed_before;
        g10cap(c.a, c.b, c.c, &out, &changed);
        EXPECT_EQ(out, c.out) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(changed, c.changed) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(RunningMedian, StepsReadTheirEntryValues) {
    // An alternating sequence tells a step that reads its entry values from
    // one that reads values it has just written.
    const Seq zigzag = {0, 5, 0, 5, 0, 5, 0};
    Integer changed = 0;
    Seq y = zigzag;
    g10caw(y.data(), 7, &changed);
    EXPECT_EQ(y, (Seq{0, 0, 5, 0, 5, 0, 0}));
    EXPECT_EQ(changed, 1);
    changed = 0;
    y = {1, 2, 3, 4, 5, 6, 7};
    g10caw(y.data(), 7, &changed);
    EXPECT_EQ(changed, 0);

    // Hanning is the (1, 2, 1)/4 filter of the entry values.
    EXPECT_EQ(applied(Seq{0, 0, 0, 4, 0, 0, 8}, g10cat), (Seq{0, 0, 1, 2, 1, 2, 8}));

    // Span 2: means of neighbouring entry values, then the last value.
    {
        Seq z = {2, 4, 8, 16, 32, 64, 128};
        g10cax(z.data(), 7, -1.0);
        EXPECT_EQ(z, (Seq{2, 6, 12, 24, 48, 96, -1}));
    }

    // End-point rule: the extrapolation 3 y[1] - 2 y[2] is a, the end value
    // the candidate b.
    EXPECT_EQ(applied(Seq{10, 1, 2, 3, 4, 5, -10}, g10car), (Seq{1, 1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(applied(Seq{-1.5, 1, 2, 3, 4, 5, 6}, g10car), (Seq{-1, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(applied(Seq{0.5, 1, 2, 3, 4, 5, 6}, g10car), (Seq{0.5, 1, 2, 3, 4, 5, 6}));
}

TEST(RunningMedian, SplittingAtTheEndsAndOnEntryValues) {
    struct Case {
        const char *what;
        Seq y, want;
        Integer changed;
    };
    const Case cases[] = {
        // y[-1] is read as y[2]: a flat at i = 1 re-smooths its right member
        // only: median(3*3 - 2*4, 5, 3).
        {"flat at 1", {5, 5, 3, 4, 9, 2, 7}, {5, 3, 3, 4, 9, 2, 7}, 1},
        // y[n] is read as y[n-3]: a flat at n-1 re-smooths its left member
        // only: median(3*4 - 2*1, 2, 4).
        {"flat at n-1", {0, 1, 0, 1, 4, 2, 2}, {0, 1, 0, 1, 4, 4, 2}, 1},
        // The flat at 4 becomes 5, 7, which makes a new flat 7, 7 at 5; the
        // test reads entry values, so that one is not split in this step.
        {"flat made by the step", {8, 3, 5, 3, 3, 7, 4, 0, 6}, {8, 3, 5, 5, 7, 7, 4, 0, 6}, 1},
        {"no flat", {1, 2, 2, 3, 4, 4, 5}, {1, 2, 2, 3, 4, 4, 5}, 0},
    };
    for (const Case &c : cases) {
        Seq y = c.y;
        Integer changed = 0;
        g10caq(y.data(), static_cast<Integer>(y.size()), &changed);
        EXPECT_EQ(y, c.want) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

TEST(RunningMedian, WindowSteps) {
    // Span 4 and 5 window medians at positions 2 on, the ends kept.
    const Seq y = {5, 1, 4, 2, 8, 0, 7, 3};
    Seq z = y, window(5, kUnset);
    Integer index[5] = {-1, -1, -1, -1, -1};
    g10cao(z.data(), 8, 4, window.data(), index);
    // Windows {5,1,4,2} {1,4,2,8} {4,2,8,0} {2,8,0,7} {8,0,7,3}.
    EXPECT_EQ(z, (Seq{5, 1, 3, 3, 3, 4.5, 5, 3}));
    z = y;
    g10cao(z.data(), 8, 5, window.data(), index);
    // Windows {5,1,4,2,8} {1,4,2,8,0} {4,2,8,0,7} {2,8,0,7,3}.
    EXPECT_EQ(z, (Seq{5, 1, 4, 2, 4, 3, 7, 3}));

    // Any other span returns at once, touching nothing.
    for (Integer span : {-1, 0, 3, 6}) {
        Seq w(6, kUnset);
        Integer idx[6] = {-1, -1, -1, -1, -1, -1};
        z = y;
        g10cao(z.data(), 8, span, w.data(), idx);
        EXPECT_EQ(z, y) << span;
        EXPECT_EQ(w, Seq(6, kUnset)) << span;
        for (Integer v : idx) EXPECT_EQ(v, -1) << span;
    }

    // Span-4 step: y[1] and y[n-1] become means of entry values; last the
    // entry y[n-1].
    z = y;
    double last = kUnset;
    g10cav(z.data(), 8, &last, window.data());
    EXPECT_EQ(z, (Seq{5, 3, 3, 3, 3, 4.5, 5, 5}));
    EXPECT_EQ(last, 3.0);

    // Span-5 step: y[1] and y[n-2] are medians of three entry values.
    z = y;
    g10cau(z.data(), 8, window.data());
    EXPECT_EQ(z, (Seq{5, 4, 4, 2, 4, 3, 3, 3}));
}

TEST(RunningMedian, NaNGivesNoSmooth) {
    for (Zor_SmoothType kind : {Zor_3RSSH, Zor_4253H}) {
        for (std::size_t at : {0u, 5u, 10u}) {
            Seq y = kExample;
            y[at] = kNaN;
            Recorder rec;
            const Split s = smooth_twice(kind, y, rec.fail());
            expect_success(rec);
            for (std::size_t i = 0; i < y.size(); ++i) {
                EXPECT_TRUE(std::isnan(s.smooth[i])) << kind << " " << at << " " << i;
                EXPECT_TRUE(std::isnan(s.rough[i])) << kind << " " << at << " " << i;
            }
        }
    }
}

TEST(RunningMedian, ScalingByPowersOfTwoCommutes) {
    // Medians choose values and the means halve and quarter, so scaling the
    // data by 2^e scales both parts by 2^e, tiny and huge data included.
    Seq wave(30);
    for (int i = 0; i < 30; ++i) wave[i] = std::sin(0.8 * i) + (i % 5 == 2 ? 3.0 : 0.0);
    for (const Seq &y : {kExample, wave}) {
        for (Zor_SmoothType kind : {Zor_3RSSH, Zor_4253H}) {
            const Split plain = smooth_twice(kind, y);
            for (int e : {-560, 900}) {
                Seq scaled = y;
                for (double &v : scaled) v = std::ldexp(v, e);
                const Split s = smooth_twice(kind, scaled);
                for (std::size_t i = 0; i < y.size(); ++i) {
                    EXPECT_EQ(s.smooth[i], std::ldexp(plain.smooth[i], e)) << kind << " 2^" << e << " " << i;
                    EXPECT_EQ(s.rough[i], std::ldexp(plain.rough[i], e)) << kind << " 2^" << e << " " << i;
                }
            }
        }
    }
}

TEST(RunningMedian, RoughIsDataLessSmooth) {
    Seq y(40);
    for (int i = 0; i < 40; ++i) y[i] = std::sin(0.37 * i) * 3.1 + (i % 7 == 3 ? 5.3 : 0.0);
    for (Zor_SmoothType kind : {Zor_3RSSH, Zor_4253H}) {
        const Split s = smooth_twice(kind, y);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(s.rough[i], y[i] - s.smooth[i]) << kind << " " << i;
    }
}

TEST(RunningMedian, ArgumentErrorsWithTheirTexts) {
    struct Case {
        Zor_SmoothType kind;
        Integer n;
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {2, 11, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter smoother had an illegal value."},
        {-1, 11, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter smoother had an illegal value."},
        {Zor_3RSSH, 6, ZE_INT_ARG_LE, "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 6: n = 6."},
        {Zor_4253H, -3, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 6: n = -3."},
    };
    for (const Case &c : cases) {
        Seq smooth(11, kUnset), rough(11, kUnset);
        Recorder rec;
        g10cac(c.kind, c.n, kExample.data(), smooth.data(), rough.data(), rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u) << c.text;
        EXPECT_EQ(rec.calls()[0].routine, "g10cac");
        EXPECT_EQ(rec.calls()[0].code, c.code);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(smooth, Seq(11, kUnset));
        EXPECT_EQ(rough, Seq(11, kUnset));
    }
    // n = 7 is accepted; a record's old code is cleared first; no record, no
    // box on success.
    Recorder rec;
    rec.record().code = ZE_INTERNAL_ERROR;
    smooth_twice(Zor_4253H, Seq{1, 2, 3, 4, 5, 6, 7}, rec.fail());
    expect_success(rec);
    EXPECT_EQ(rec.calls()[0].record_code, ZE_NOERROR);
    zor::test::BoxCapture boxes;
    smooth_twice(Zor_3RSSH, kExample);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(RunningMedian, CheckOrder) {
    using zor::test::BadArgs;
    zor::test::expect_record_check_order({
        {"g10cac", 2,
         [](BadArgs b, ZorError *f) { g10cac(b[0] ? 7 : Zor_3RSSH, b[1] ? 6 : 9, nullptr, nullptr, nullptr, f); }},
    });
}
