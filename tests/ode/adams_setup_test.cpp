// Set-up and release of the Adams integrator's options record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "adams_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using adams_test::Record;
using zor::test::AllocationFailure;
using zor::test::Recorder;

// The arguments of one set-up call.
struct Call {
    Zor_StartKind state = Zor_NewStart;
    Integer neqf = 3;
    Zor_Boolean vectol = TRUE;
    std::vector<double> atol = {1e-8, 1e-8, 1e-8}, rtol = {1e-6, 1e-6, 1e-6};
    Zor_Boolean one_step = FALSE, crit = FALSE;
    double tcrit = 0.0, hmax = 0.0;
    Integer max_step = 500, neqg = 0;
    Zor_Boolean alter_g = FALSE, careful = FALSE;
};

// Runs d02qwc with a recording error record; the call's state and alter_g
// come back in c.
ZorError run(Record &r, Call &c, std::string *text = nullptr) {
    Recorder rec;
    d02qwc(&c.state, c.neqf, c.vectol, c.atol.data(), c.rtol.data(), c.one_step, c.crit, c.tcrit, c.hmax,
           c.max_step, c.neqg, &c.alter_g, c.careful, r.get(), rec.fail());
    EXPECT_EQ(rec.calls().size(), 1u);
    if (text != nullptr && !rec.calls().empty()) *text = rec.calls()[0].text;
    return rec.record();
}

// Which owned arrays the record holds: work, event values, event kinds,
// careful reals, careful Integers, each as its letter or '-' when null.
std::string held(Record &r) {
    std::string s;
    s += r->work != nullptr ? 'w' : '-';
    s += r->event_values != nullptr ? 'v' : '-';
    s += r->event_kind_array != nullptr ? 'k' : '-';
    s += r->event_extra_real != nullptr ? 'r' : '-';
    s += r->event_extra_int != nullptr ? 'i' : '-';
    return s;
}

// Which of the pointers into the owned arrays are set: atol, rtol,
// event_kind, g_values, yp, y_curr, y_prev, phi.
std::string pointing(Record &r) {
    std::string s;
    for (const void *p : {(const void *)r->atol, (const void *)r->rtol, (const void *)r->event_kind,
                          (const void *)r->g_values, (const void *)r->yp, (const void *)r->y_curr,
                          (const void *)r->y_prev, (const void *)r->phi})
        s += p != nullptr ? 'x' : '-';
    return s;
}

// A record whose memory holds garbage, as a caller's uninitialised one.
struct GarbageRecord : Record {
    GarbageRecord() { std::memset(&o, 0xA5, sizeof o); }
};

TEST(AdamsSetup, NewStartFillsTheRecord) {
    Record r;
    Call c;
    c.vectol = 7, c.one_step = 9, c.crit = TRUE, c.tcrit = 4.5, c.hmax = -0.5, c.max_step = 0;
    c.neqg = 2, c.careful = 3;
    const ZorError e = run(r, c);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
    EXPECT_EQ(c.state, Zor_Continue);
    EXPECT_EQ(c.alter_g, FALSE);
    EXPECT_EQ(r->state, Zor_NewStart);
    EXPECT_EQ(r->check_word1, ZOR_CHECK_WORD1);
    EXPECT_EQ(r->check_word2, ZOR_CHECK_WORD2);
    EXPECT_EQ(r->integ_status, -11111);
    EXPECT_EQ(r->setup_status, 1);
    EXPECT_EQ(r->free_fun, &d02qyc);
    EXPECT_EQ(r->neqf, 3);
    EXPECT_EQ(r->neqg, 2);
    EXPECT_EQ(r->vectol, 1);  // stored as 1, whatever non-zero value was passed
    EXPECT_EQ(r->careful_roots, 1);
    EXPECT_EQ(r->alter_g, FALSE);
    EXPECT_EQ(r->crit, TRUE);
    EXPECT_EQ(r->tcrit, 4.5);
    EXPECT_EQ(r->one_step, 9);
    EXPECT_EQ(r->hmax, 0.5);
    EXPECT_EQ(r->max_step, 1000);
    // Items read by the integration only: null until it points them.
    EXPECT_EQ(pointing(r), "xx------");
    ASSERT_EQ(held(r), "wvkri");
    // The private copies sit after the 21 n reals of the work array.
    EXPECT_EQ(r->rtol, r->work + 63);
    EXPECT_EQ(r->atol, r->work + 66);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r->rtol[i], 1e-6);
        EXPECT_EQ(r->atol[i], 1e-8);
    }
}

TEST(AdamsSetup, ScalarTolerancesAndNoEventFunctions) {
    Record r;
    Call c;
    c.vectol = FALSE, c.neqg = -3, c.alter_g = 5, c.careful = TRUE;
    c.atol = {0.0}, c.rtol = {1e-5};  // one entry each: a read past it is caught under the sanitizers
    const ZorError e = run(r, c);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
    EXPECT_EQ(c.alter_g, 5);  // unchanged without event functions
    EXPECT_EQ(r->neqg, 0);
    EXPECT_EQ(r->careful_roots, FALSE);
    EXPECT_EQ(r->vectol, 0);
    EXPECT_EQ(held(r), "w----");
    EXPECT_EQ(r->rtol, r->work + 63);
    EXPECT_EQ(r->atol, r->work + 64);
    EXPECT_EQ(r->rtol[0], 1e-5);
    EXPECT_EQ(r->atol[0], 0.0);
}

// Every argument error with the text the caller sees.
TEST(AdamsSetup, ArgumentErrors) {
    struct Case {
        const char *what;
        void (*change)(Call &);
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {"neqf", [](Call &c) { c.neqf = 0; }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, neqf must not be less than 1: neqf = 0."},
        {"crit", [](Call &c) { c.crit = 2; }, ZE_BOOL_NOT_SET,
         "ZE_BOOL_NOT_SET:\n  The Boolean argument crit has not been set to TRUE or FALSE.\n"},
        {"atol", [](Call &c) { c.atol[1] = -1.0; }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, a_tol[1] must not be less than 0.0: a_tol[1] = -1."},
        {"atol NaN", [](Call &c) { c.atol[2] = std::numeric_limits<double>::quiet_NaN(); }, ZE_REAL_ARG_LT,
         nullptr},
        {"rtol", [](Call &c) { c.rtol[2] = -1e-3; }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, rtol[2] must not be less than 0.0: rtol[2] = -0.001."},
        {"atol before rtol", [](Call &c) { c.rtol[0] = -1.0, c.atol[2] = -1.0; }, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, a_tol[2] must not be less than 0.0: a_tol[2] = -1."},
        {"pure relative below 4 eps", [](Call &c) { c.atol[1] = 0.0, c.rtol[1] = 1e-17; }, ZE_REAL_LT_COND,
         "ZE_REAL_LT_COND:\n  When a_tol[1] = 0.0, rtol[1] must not be less than 4*eps.\n"
         "  rtol[1] = 1.0000e-17, 4*eps = 4.4452e-16."},
    };
    for (const Case &k : cases) {
        Record r;
        Call c;
        k.change(c);
        std::string text;
        const ZorError e = run(r, c, &text);
        EXPECT_EQ(e.code, k.code) << k.what;
        if (k.text != nullptr) {
            EXPECT_EQ(text, k.text) << k.what;
        }
        EXPECT_EQ(r->setup_status, 2) << k.what;
        EXPECT_EQ(c.state, Zor_NewStart) << k.what;  // the caller's state is left as it was
        // What was stored before the failing check stays.
        EXPECT_EQ(r->check_word1, ZOR_CHECK_WORD1) << k.what;
        EXPECT_EQ(r->check_word2, ZOR_CHECK_WORD2) << k.what;
        EXPECT_EQ(r->integ_status, -11111) << k.what;
        EXPECT_EQ(r->free_fun, &d02qyc) << k.what;
    }
    // A pure relative tolerance just above 4 eps is accepted.
    Record r;
    Call c;
    c.atol[1] = 0.0, c.rtol[1] = 4.5e-16;
    EXPECT_EQ(run(r, c).code, ZE_NOERROR);
}

TEST(AdamsSetup, StartKindErrors) {
    Record fresh;
    Call c;
    c.state = Zor_ReStart;
    std::string text;
    EXPECT_EQ(run(fresh, c, &text).code, ZE_STATE);
    EXPECT_EQ(text, "ZE_STATE:\n  state not equal to Zor_NewStart on first call.");
    EXPECT_EQ(fresh->setup_status, 2);
    EXPECT_EQ(c.state, Zor_ReStart);

    Record r;
    Call ok;
    ASSERT_EQ(run(r, ok).code, ZE_NOERROR);
    Call bad;
    bad.state = 7;
    bad.crit = 2;  // not reached: the start kind ends the call
    EXPECT_EQ(run(r, bad, &text).code, ZE_BAD_PARAM);
    EXPECT_EQ(text, "ZE_BAD_PARAM:\n  On entry parameter state had an illegal value.");
    EXPECT_EQ(r->setup_status, 2);
}

// A new start that fails on a record whose memory held garbage leaves only
// null array pointers behind, so the release frees nothing it should not.
TEST(AdamsSetup, FailedNewStartOnGarbageIsReleasable) {
    {
        GarbageRecord r;
        Call c;
        c.neqf = 0;
        EXPECT_EQ(run(r, c).code, ZE_INT_ARG_LT);
        EXPECT_EQ(held(r), "-----");
        EXPECT_EQ(pointing(r), "--------");
    }  // released here
    for (long nth = 1; nth <= 5; ++nth) {
        GarbageRecord r;
        Call c;
        c.neqg = 2, c.careful = TRUE;
        std::string text;
        {
            AllocationFailure f(nth);
            EXPECT_EQ(run(r, c, &text).code, ZE_ALLOC_FAIL) << nth;
        }
        EXPECT_EQ(text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        EXPECT_EQ(r->setup_status, 2);
        EXPECT_EQ(held(r), "-----") << nth;
        EXPECT_EQ(pointing(r), "--------") << nth;
    }
}

TEST(AdamsSetup, ReStartAndContinuationChecks) {
    struct Case {
        Zor_StartKind state;
        void (*change)(Call &);
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {Zor_ReStart, [](Call &c) { c.neqf = 4, c.atol.push_back(1e-8), c.rtol.push_back(1e-6); }, ZE_NEQF_CHANGED,
         "ZE_NEQF_CHANGED:\n  state = Zor_ReStart but neqf has been changed. neqf was 3 but is now 4."},
        {Zor_Continue, [](Call &c) { c.vectol = FALSE; }, ZE_VECTOL_CHANGED,
         "ZE_VECTOL_CHANGED:\n  state = Zor_Continue but vectol has been changed.\n"
         "  vectol was TRUE but is now FALSE."},
        {Zor_ReStart, [](Call &c) { c.neqg = 3; }, ZE_NEQG_CHANGED,
         "ZE_NEQG_CHANGED:\n  alter_g = FALSE but neqg has been changed. neqg was 2 but is now 3."},
    };
    for (const Case &k : cases) {
        Record r;
        Call first;
        first.neqg = 2;
        ASSERT_EQ(run(r, first).code, ZE_NOERROR);
        double *values = r->event_values, *extra = r->event_extra_real;
        Integer *kinds = r->event_kind_array;
        Call c;
        c.state = k.state, c.neqg = 2, c.careful = TRUE;
        k.change(c);
        std::string text;
        EXPECT_EQ(run(r, c, &text).code, k.code);
        EXPECT_EQ(text, k.text);
        EXPECT_EQ(r->setup_status, 2);
        EXPECT_EQ(r->state, k.state);
        // Neither the event functions' count nor the careful choice was
        // stored, and the arrays stay.
        EXPECT_EQ(r->neqg, 2);
        EXPECT_EQ(r->careful_roots, FALSE);
        EXPECT_EQ(r->event_values, values);
        EXPECT_EQ(r->event_kind_array, kinds);
        EXPECT_EQ(r->event_extra_real, extra);
    }
    // A record set up with scalar tolerances.
    Record r;
    Call first;
    first.vectol = FALSE;
    ASSERT_EQ(run(r, first).code, ZE_NOERROR);
    Call c;
    c.state = Zor_Continue;
    std::string text;
    EXPECT_EQ(run(r, c, &text).code, ZE_VECTOL_CHANGED);
    EXPECT_EQ(text,
              "ZE_VECTOL_CHANGED:\n  state = Zor_Continue but vectol has been changed.\n"
              "  vectol was FALSE but is now TRUE.");
}

TEST(AdamsSetup, ReStartChangesTheEventFunctions) {
    Record r;
    Call first;
    first.neqg = 2;
    ASSERT_EQ(run(r, first).code, ZE_NOERROR);
    EXPECT_EQ(r->event_extra_real, nullptr);

    // As the integration leaves them: pointing into the event arrays.
    r->event_kind = r->event_kind_array;
    r->g_values = r->event_values;
    Call c;
    c.state = Zor_ReStart, c.neqg = 3, c.alter_g = TRUE, c.careful = TRUE;
    c.rtol = {1e-4, 1e-4, 1e-4}, c.crit = TRUE, c.tcrit = -2.0, c.max_step = 7, c.hmax = 3.0;
    ASSERT_EQ(run(r, c).code, ZE_NOERROR);
    EXPECT_EQ(c.state, Zor_Continue);
    EXPECT_EQ(c.alter_g, FALSE);
    EXPECT_EQ(r->state, Zor_ReStart);
    EXPECT_EQ(r->alter_g, TRUE);
    EXPECT_EQ(r->neqg, 3);
    EXPECT_EQ(r->careful_roots, TRUE);
    ASSERT_EQ(held(r), "wvkri");
    EXPECT_EQ(pointing(r), "xx------");  // event_kind and g_values not left in the freed arrays
    // Sized for three functions (an overrun is caught under the sanitizers).
    for (int i = 0; i < 15; ++i) r->event_values[i] = 0.0;
    for (int i = 0; i < 27; ++i) r->event_extra_real[i] = 0.0;
    for (int i = 0; i < 3; ++i) r->event_kind_array[i] = 0;
    for (int i = 0; i < 9; ++i) r->event_extra_int[i] = 0;
    EXPECT_EQ(r->rtol[2], 1e-4);
    EXPECT_EQ(r->crit, TRUE);
    EXPECT_EQ(r->tcrit, -2.0);
    EXPECT_EQ(r->max_step, 7);
    EXPECT_EQ(r->hmax, 3.0);
    EXPECT_EQ(r->integ_status, -11111);  // a re-start keeps the statuses of the integration

    // Dropping the event functions keeps the arrays; bringing the same
    // number back allocates them afresh.
    Call none;
    none.state = Zor_Continue, none.neqg = 0;
    ASSERT_EQ(run(r, none).code, ZE_NOERROR);
    EXPECT_EQ(r->neqg, 0);
    EXPECT_NE(r->event_values, nullptr);
    // Without event functions the caller's alter_g is neither read nor written.
    Zor_StartKind cont = Zor_Continue;
    const double tol[3] = {1e-6, 1e-6, 1e-6};
    d02qwc(&cont, 3, TRUE, tol, tol, FALSE, FALSE, 0.0, 0.0, 0, 0, nullptr, FALSE, r.get(), nullptr);
    EXPECT_EQ(r->setup_status, 1);
    Call back;
    back.state = Zor_Continue, back.neqg = 3, back.alter_g = TRUE;
    ASSERT_EQ(run(r, back).code, ZE_NOERROR);
    EXPECT_EQ(r->neqg, 3);
    EXPECT_EQ(r->careful_roots, FALSE);
    for (int i = 0; i < 15; ++i) r->event_values[i] = 0.0;
}

// A failed allocation while the event arrays change leaves the old arrays,
// the old count and the old careful choice, and frees whatever it took.
TEST(AdamsSetup, FailedReallocationKeepsTheOldArrays) {
    for (long nth = 1; nth <= 4; ++nth) {
        Record r;
        Call first;
        first.neqg = 2;
        ASSERT_EQ(run(r, first).code, ZE_NOERROR);
        double *values = r->event_values;
        Integer *kinds = r->event_kind_array;
        Call c;
        c.state = Zor_ReStart, c.neqg = 5, c.alter_g = TRUE, c.careful = TRUE;
        {
            AllocationFailure f(nth);
            EXPECT_EQ(run(r, c).code, ZE_ALLOC_FAIL) << nth;
        }
        EXPECT_EQ(c.state, Zor_ReStart);
        EXPECT_EQ(c.alter_g, TRUE);
        EXPECT_EQ(r->setup_status, 2);
        EXPECT_EQ(r->neqg, 2) << nth;
        EXPECT_EQ(r->careful_roots, FALSE) << nth;
        EXPECT_EQ(r->event_values, values) << nth;
        EXPECT_EQ(r->event_kind_array, kinds) << nth;
        EXPECT_EQ(r->event_extra_real, nullptr) << nth;
        EXPECT_EQ(r->event_extra_int, nullptr) << nth;
        // The next set-up sees the change again and makes it.
        Call again = c;
        again.alter_g = TRUE;
        ASSERT_EQ(run(r, again).code, ZE_NOERROR);
        EXPECT_EQ(r->neqg, 5);
        for (int i = 0; i < 25; ++i) r->event_values[i] = 0.0;
        for (int i = 0; i < 45; ++i) r->event_extra_real[i] = 0.0;
    }
}

// After the release every routine refuses the record until a new start.
TEST(AdamsSetup, ReleasedRecordIsRefused) {
    Record r;
    Call c;
    c.neqg = 1, c.careful = TRUE;
    ASSERT_EQ(run(r, c).code, ZE_NOERROR);
    r->integ_status = 1;
    r->nsucc = 4;
    d02qyc(r.get());
    EXPECT_EQ(held(r), "-----");
    EXPECT_EQ(pointing(r), "--------");
    EXPECT_NE(r->check_word1, ZOR_CHECK_WORD1);
    EXPECT_NE(r->check_word2, ZOR_CHECK_WORD2);
    EXPECT_EQ(r->integ_status, -11111);
    EXPECT_EQ(r->nsucc, 4);  // counters stay
    d02qyc(r.get());         // a second release does nothing
    d02qyc(nullptr);

    for (Zor_StartKind s : {Zor_ReStart, Zor_Continue}) {
        Call again;
        again.state = s;
        EXPECT_EQ(run(r, again).code, ZE_STATE);
        EXPECT_EQ(r->work, nullptr);
    }
    Recorder rec;
    double y[3], yp[3];
    d02qzc(3, 0.0, 3, y, yp, r.get(), rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NO_INTEGRATE);

    // A new start makes the record usable again.
    Call fresh;
    EXPECT_EQ(run(r, fresh).code, ZE_NOERROR);
    EXPECT_NE(r->work, nullptr);
}

}  // namespace
