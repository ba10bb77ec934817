// The basic generator: its stream against the integer recurrence recomputed
// independently, seeding, the clock, saving and restoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "frame/platform.h"
#include "random_fixtures.h"

using zor::test::BoxCapture;
using zor::test::draw_uniforms;
using zor::test::expect_replay;
using zor::test::FreshGenerator;
using zor::test::Recorder;
using zor::test::row;
using zor::test::save_state;
using zor::test::SavedState;

namespace {

// Drives the basic generator through its public calls and checks the numbers against reference
// rows looked up by name, or against states built here by hand. The calls share one global
// generator state, so a test first seeds, restores or reloads it, and the order of the draws then
// decides which numbers it sees. A saved state is nine integers and four doubles, each group led
// by a checksum over the entries behind it. Such states are read from the reference rows or packed
// from a chosen sequence value, and the refusal cases damage a good one and reseal it where only a
// later check should object.
const char kCorruptText[] =
    "ZE_STATE_CORRUPT:\n"
    "  The arrays istate and xstate do not hold a valid saved generator\n"
    "  state; they may have been corrupted.";

// The replay check compares doubles. A double holds each integer up to INT_MAX exactly, so the
// conversion cannot hide a difference.
std::vector<double> as_doubles(const Integer *v, int n) { return std::vector<double>(v, v + n); }

// Reads the two rows named prefix + " istate" and prefix + " xstate". The at() calls throw if a
// row is shorter than the nine or four entries needed.
SavedState state_from_table(const std::string &prefix) {
    SavedState s;
    const std::vector<double> &ist = row(prefix + " istate");
    const std::vector<double> &xst = row(prefix + " xstate");
    for (int i = 0; i < 9; ++i) s.istate[i] = static_cast<Integer>(ist.at(i));
    for (int i = 0; i < 4; ++i) s.xstate[i] = xst.at(i);
    return s;
}

// Both checksums made to agree with the other entries, the way a save
// forms them, so that only the other checks can refuse the state.
void seal(SavedState &s) {
    // Unsigned, so that the sum wraps modulo 2^32 instead of overflowing. Three reserved digits of
    // INT_MAX alone add up to 6442450941, which wraps to 2147483645, and a negative digit enters
    // as its value plus 2^32.
    uint32_t sum = 0;
    for (int i = 1; i < 9; ++i) sum += static_cast<uint32_t>(s.istate[i]);
    s.istate[0] = static_cast<Integer>(sum);
    // The real checksum takes in the integer one, so istate[0] has to be final before this line.
    // The brackets fix the order of the additions and with it the rounding.
    s.xstate[0] = ((s.istate[0] / 4096.0 + s.xstate[1]) + s.xstate[2]) + s.xstate[3];
}

// A saved state whose next number belongs to the sequence value x1
// (x1 = 2 mod 4): x0 = x1 / 13^13 mod 2^60.
SavedState state_before(uint64_t x1) {
    const uint64_t a = 302875106592253u;
    uint64_t inv = a;  // Newton's iteration for the inverse mod 2^64
    // An odd a is its own inverse modulo 8, so the start has 3 correct bits and each step doubles
    // them: 6, 12, 24, 48, 96. Five steps already cover 64 bits. The unsigned products wrap modulo
    // 2^64, which is just the reduction wanted.
    for (int i = 0; i < 6; ++i) inv *= 2 - a * inv;
    const uint64_t x0 = (x1 * inv) & ((uint64_t{1} << 60) - 1);
    // The multiplier is 1 mod 4, so x0 is 2 mod 4 like x1. The shift drops a bit that is always
    // zero and leaves an odd y of 59 bits: one digit of 11 bits and four of 12.
    const uint64_t y = x0 >> 1;
    SavedState s{};
    s.istate[1] = static_cast<Integer>(y >> 48);
    s.istate[2] = static_cast<Integer>((y >> 36) & 4095);
    s.istate[3] = static_cast<Integer>((y >> 24) & 4095);
    s.istate[4] = static_cast<Integer>((y >> 12) & 4095);
    s.istate[5] = static_cast<Integer>(y & 4095);
    // The spare values a freshly seeded generator holds, as the test of the most negative seed
    // finds them in dg05ca and bg05ca.
    s.xstate[1] = 256.0, s.xstate[2] = 1.0, s.xstate[3] = -1.0;
    seal(s);
    return s;
}

// The clock hook is a plain function pointer and can carry no data, so the time to report is
// passed through this variable.
std::time_t g_clock_value = 0;
std::time_t fixed_clock() { return g_clock_value; }
// std::time reports failure by returning -1 converted to time_t.
std::time_t failing_clock() { return static_cast<std::time_t>(-1); }

}  // namespace

// The two literals pin the start without the reference table. The reload puts the default start
// back, because the replay has to begin at the first number again.
TEST_F(FreshGenerator, DefaultStartGivesTheRecurrenceFromItsFirstNumber) {
    EXPECT_EQ(g05cac(), 0.18629807732689174);
    EXPECT_EQ(g05cac(), 0.1288061072480965);
    zor::random::testing::reload();
    expect_replay(draw_uniforms(200), row("stream default"), 0, "default start");  // three block ends
}

TEST_F(FreshGenerator, SeededStreamsFollowTheRecurrence) {
    // The comma operator seeds first and yields the draw, so each value is the first number of its
    // stream.
    EXPECT_EQ((g05cbc(0), g05cac()), 0.7951240249182501);
    EXPECT_EQ((g05cbc(1), g05cac()), 0.38537207475475027);
    EXPECT_EQ((g05cbc(INT_MIN), g05cac()), 0.507350825538806);
    for (int seed : {0, 1, -1, 7, 11, 12345, INT_MAX, -INT_MAX, INT_MIN}) {
        g05cbc(seed);
        expect_replay(draw_uniforms(130), row("stream seed " + std::to_string(seed)), 0,
                      "seed " + std::to_string(seed));
    }
}

// The recurrence is a pure multiplication and x0 = 2(2|seed| + 1), so the
// stream of seed t is that of seed s times (2t + 1)/(2s + 1) modulo 2^60:
// seed 1's numbers are frac(3u) of seed 0's, seed 3s + 1's frac(3u) of seed
// s's, seed 2's frac(5u), up to the rounding of the doubles (a few units of
// 2^-53). Numbers of unrelated seeds differ from frac(3u) by far more.
TEST_F(FreshGenerator, SeedsWhoseRatioIsSmallGiveRelatedStreams) {
    struct Pair {
        int from, to;
        double factor;
        bool related;
    };
    // With x0 = 2(2|seed| + 1), seeds 0, 1 and 4 start from 2, 6 and 18, each three times the one
    // before, and seeds 7 and 22 from 30 and 90. The last two pairs are controls whose factor is
    // not their ratio: seed 3 starts from 14, seven times seed 0's value and not three.
    const Pair pairs[] = {{0, 1, 3.0, true}, {1, 4, 3.0, true}, {7, 22, 3.0, true}, {0, 2, 5.0, true},
                          {0, 1, 5.0, false}, {0, 3, 3.0, false}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(std::to_string(p.from) + " to " + std::to_string(p.to) + " by " + std::to_string(p.factor));
        g05cbc(p.from);
        const std::vector<double> u = draw_uniforms(500);  // several block ends
        g05cbc(p.to);
        const std::vector<double> v = draw_uniforms(500);
        double worst = 0.0;
        for (std::size_t k = 0; k < u.size(); ++k) {
            // The first numbers of seeds 0 and 1 show it: 3 * 0.79512402... = 2.38537207..., and
            // taking away 0.38537207... leaves 2.
            const double d = p.factor * u[k] - v[k];  // an integer plus rounding
            worst = std::max(worst, std::fabs(d - std::nearbyint(d)));
        }
        // u and v are each rounded by at most 2^-54, and the product and
        // difference below 8 by at most 2^-51 each.
        if (p.related)
            EXPECT_LE(worst, (p.factor + 1.0) * 0x1p-54 + 2.0 * 0x1p-51);
        else
            EXPECT_GT(worst, 0.4);
    }
}

// The default start is made on first use. A draw that set it up without noticing the earlier
// seeding would replace seed 7's stream.
TEST_F(FreshGenerator, SeedingBeforeFirstUseIsNotUndoneByTheDefaultStart) {
    g05cbc(7);
    expect_replay(draw_uniforms(130), row("stream seed 7"), 0, "seed 7 on a fresh generator");
}

TEST_F(FreshGenerator, MostNegativeSeedLeavesNegativePieces) {
    g05cbc(INT_MIN);
    // x0 = 2 - 2^33 in pieces of 15 bits, taken from the truncating divisions.
    EXPECT_EQ(ag05ca.pieces[0][0], 2);
    // The pieces weigh 1, 2^15, 2^30 and 2^45, so 2 - 8 * 2^30 gives back 2 - 2^33.
    EXPECT_EQ(ag05ca.pieces[1][0], 0);
    EXPECT_EQ(ag05ca.pieces[2][0], -8);
    EXPECT_EQ(ag05ca.pieces[3][0], 0);
    EXPECT_EQ(cg05ca.index, 1);
    // Only the start in column 0 may keep negative pieces. The columns after it must be reduced to
    // 0..32767.
    for (int i = 1; i < 64; ++i)
        for (int j = 0; j < 4; ++j) ASSERT_TRUE(ag05ca.pieces[j][i] >= 0 && ag05ca.pieces[j][i] < 32768);
    EXPECT_EQ(bg05ca[0], 1.0);
    EXPECT_EQ(bg05ca[1], -1.0);
    EXPECT_EQ(dg05ca, 256.0);
}

TEST_F(FreshGenerator, ExtremeNumbersAreStrictlyInsideTheUnitInterval) {
    Recorder rec;
    SavedState top = state_before((uint64_t{1} << 60) - 2);  // x / 2^60 rounds to 1.0
    g05cgc(top.istate, top.xstate, rec.fail());
    EXPECT_EQ(g05cac(), 1.0 - 0x1p-53);
    SavedState bottom = state_before(2);
    g05cgc(bottom.istate, bottom.xstate, rec.fail());
    EXPECT_EQ(g05cac(), 0x1p-59);
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
}

TEST_F(FreshGenerator, ClockSeedsDifferEvenWithinOneSecondAndWhenTheClockFails) {
    BoxCapture boxes;
    // Each clock seed has to differ from the one before it: when the time has not moved on, or
    // cannot be read, the previous seed plus one is used. The numbers are drawn right after each
    // call, because the next call replaces the stream.
    g_clock_value = 1000000;
    zor::platform::set_clock_hook(&fixed_clock);
    g05ccc();
    const std::vector<double> first = draw_uniforms(5);
    g05ccc();  // same second: seed 1000001
    const std::vector<double> second = draw_uniforms(5);
    zor::platform::set_clock_hook(&failing_clock);
    g05ccc();  // clock fails: seed 1000002
    const std::vector<double> third = draw_uniforms(5);
    g_clock_value = INT_MAX;
    zor::platform::set_clock_hook(&fixed_clock);
    g05ccc();
    g05ccc();  // past the largest Integer: wraps to the most negative seed
    const std::vector<double> wrapped = draw_uniforms(5);
    // The hook is removed before the checks, so a failing assertion cannot leave it installed.
    zor::platform::set_clock_hook(nullptr);

    const int seeds[] = {1000000, 1000001, 1000002};
    const std::vector<double> *got[] = {&first, &second, &third};
    for (int k = 0; k < 3; ++k) {
        g05cbc(seeds[k]);
        EXPECT_EQ(*got[k], draw_uniforms(5)) << seeds[k];
    }
    // Both iterators must point into the same vector, so this relies on row returning a reference
    // to its stored data.
    expect_replay(wrapped, std::vector<double>(row("stream seed -2147483648").begin(),
                                               row("stream seed -2147483648").begin() + 5),
                  0, "wrapped clock seed");
    // Only the failing clock showed boxes: its error and the abort notice.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_NE(boxes.boxes()[0].text.find("ZE_SYSTEM_TIME"), std::string::npos);
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST_F(FreshGenerator, SavedStatesMatchTheirIndependentPackingAndRestoreExactly) {
    struct Case {
        int seed, draws;
    };
    // The draw counts 62, 63 and 70 put the save just before, at and after the 63rd number, where
    // a block ends. The seeds include a negative one and the largest.
    const Case cases[] = {{7, 0}, {7, 62}, {7, 63}, {7, 70}, {-99, 125}, {2147483647, 3}};
    for (const Case &c : cases) {
        const std::string name = "save seed " + std::to_string(c.seed) + " draw " + std::to_string(c.draws);
        g05cbc(c.seed);
        draw_uniforms(c.draws);
        SavedState s = save_state();
        expect_replay(as_doubles(s.istate, 9), row(name + " istate"), 0, name);
        expect_replay(std::vector<double>(s.xstate, s.xstate + 4), row(name + " xstate"), 0, name);
        // These 70 draws also move the generator away from the saved point, so the second replay
        // can succeed only if g05cgc really puts the state back.
        expect_replay(draw_uniforms(70), row(name + " next"), 0, name);
        Recorder rec;
        // A stale code is planted to show that a successful restore clears the record.
        rec.record().code = 99;
        g05cgc(s.istate, s.xstate, rec.fail());
        zor::test::expect_success_once(rec, "g05cgc");
        expect_replay(draw_uniforms(70), row(name + " next"), 0, name + " after restore");
    }
}

// The save itself has to make the default start. Forty draws then move the generator on before the
// restore brings back its first number.
TEST_F(FreshGenerator, SavingBeforeAnyUseSavesTheDefaultStart) {
    SavedState s = save_state();
    expect_replay(as_doubles(s.istate, 9), row("save default istate"), 0, "default");
    expect_replay(std::vector<double>(s.xstate, s.xstate + 4), row("save default xstate"), 0, "default");
    draw_uniforms(40);
    g05cgc(s.istate, s.xstate, nullptr);
    expect_replay(draw_uniforms(200), row("stream default"), 0, "default after restore");
}

// The restore comes before any draw or seeding, so the later save and draws must not bring the
// default start in over it. The reserved word has to survive the round trip even when negative.
TEST_F(FreshGenerator, RestoreBeforeFirstUseKeepsTheRestoredStateAndReservedWord) {
    const SavedState s = state_from_table("handmade");
    g05cgc(s.istate, s.xstate, nullptr);
    EXPECT_EQ(ag05ca.reserved[0], -123456789);
    SavedState again = save_state();  // nothing taken yet: the same arrays
    for (int i = 0; i < 9; ++i) EXPECT_EQ(again.istate[i], s.istate[i]) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again.xstate[i], s.xstate[i]) << i;
    expect_replay(draw_uniforms(70), row("handmade next"), 0, "handmade state");
}

TEST_F(FreshGenerator, ImpossibleOrDamagedStatesAreRefusedWithTheGeneratorUntouched) {
    const SavedState good = state_from_table("save seed 7 draw 70");
    struct Case {
        const char *what;
        void (*damage)(SavedState &);
    };
    // The first cases leave a checksum disagreeing with the entries. Those that call seal have
    // matching sums, so the range, parity and reserved word checks must refuse them. The all-zero
    // state also agrees with both of its sums and is refused for the zero checksum.
    const Case cases[] = {
        {"digit changed without its checksum", [](SavedState &s) { s.istate[3] += 1; }},
        {"integer checksum changed", [](SavedState &s) { s.istate[0] += 1; }},
        {"spare changed beyond the bound", [](SavedState &s) { s.xstate[2] += 1e-9; }},
        {"real checksum zero", [](SavedState &s) { s.xstate[0] = 0.0; }},
        {"NaN spare", [](SavedState &s) { s.xstate[3] = std::nan(""); seal(s); }},
        {"all zero (zero checksum)", [](SavedState &s) { s = SavedState{}; }},
        {"top digit above 11 bits", [](SavedState &s) { s.istate[1] = 2048; seal(s); }},
        {"negative digit", [](SavedState &s) { s.istate[2] = -1, s.istate[3] += 4096; seal(s); }},
        {"digit above 12 bits", [](SavedState &s) { s.istate[5] += 4096; seal(s); }},
        {"even position", [](SavedState &s) { s.istate[5] -= 1; seal(s); }},
        {"position zero", [](SavedState &s) { for (int i = 1; i < 6; ++i) s.istate[i] = 0; seal(s); }},
        {"reserved word too large", [](SavedState &s) { s.istate[6] = 200; seal(s); }},
        {"reserved digits overflowing the sum",
         [](SavedState &s) { s.istate[6] = s.istate[7] = s.istate[8] = INT_MAX; seal(s); }},
    };
    g05cbc(3);
    const double next = g05cac();
    for (const Case &c : cases) {
        // Reseeding makes the first number of seed 3 due again. The saves take no number, so that
        // same number must follow the refused restore.
        g05cbc(3);
        const SavedState before = save_state();
        SavedState bad = good;
        c.damage(bad);
        Recorder rec;
        g05cgc(bad.istate, bad.xstate, rec.fail());
        zor::test::expect_report_once(rec, "g05cgc", ZE_STATE_CORRUPT, kCorruptText);
        const SavedState after = save_state();
        for (int i = 0; i < 9; ++i) ASSERT_EQ(after.istate[i], before.istate[i]) << c.what;
        for (int i = 0; i < 4; ++i) ASSERT_EQ(after.xstate[i], before.xstate[i]) << c.what;
        EXPECT_EQ(g05cac(), next) << c.what;
    }
    // Without a record the error box and the abort notice are shown.
    BoxCapture boxes;
    SavedState bad = good;
    bad.istate[0] += 1;
    g05cgc(bad.istate, bad.xstate, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
    EXPECT_NE(boxes.boxes()[0].text.find(kCorruptText), std::string::npos);
}

TEST_F(FreshGenerator, RealChecksumAllowsRoundingWithinItsBound) {
    SavedState s = state_from_table("save seed 7 draw 70");
    // One unit in the last place stands for rounding in the sum, whereas the change of 1e-9 to a
    // spare in the refusal cases is beyond the bound.
    s.xstate[0] = std::nextafter(s.xstate[0], 0.0);
    Recorder rec;
    g05cgc(s.istate, s.xstate, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    expect_replay(draw_uniforms(70), row("save seed 7 draw 70 next"), 0, "checksum one ulp off");
}
