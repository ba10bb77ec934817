// The options record: initialisation (e04xxc), release of the library's
// arrays (e04xzc) and the clearing of the monitoring record (e04paz).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/e04.h"

namespace {

using zor::test::Recorder;

// The record starts as garbage, so a field that e04xxc fails to store shows up as a wrong value
// instead of passing by luck. unitq, nfree and nactiv get their own values after the fill and
// before the call, because they must come through it unchanged.
TEST(OptionsInit, StoresTheNotSetValuesAndKeepsTheSolveOutputs) {
    Zor_E04_Options o;
    std::memset(&o, 0x5a, sizeof o);
    o.unitq = 7;
    o.nfree = 8;
    o.nactiv = 9;
    e04xxc(&o);

    EXPECT_EQ(o.routine_name, nullptr);
    EXPECT_EQ(o.check_word1, -11111);
    EXPECT_EQ(o.check_word2, -23456);
    // Pointers to members let one loop read fields of the record by table row; the name serves
    // only to tell which row failed.
    struct IntField {
        const char *name;
        Integer Zor_E04_Options::*field;
        Integer value;
    };
    // The not-set value differs by field: -11111 for many, -1 for some such as minlin and prob,
    // -111 for deriv_check. The last three rows are no defaults but the 7, 8 and 9 stored before
    // the call.
    const IntField ints[] = {
        {"minlin", &Zor_E04_Options::minlin, -1},
        {"grade", &Zor_E04_Options::grade, -11111},
        {"nf", &Zor_E04_Options::nf, 0},
        {"iter", &Zor_E04_Options::iter, 0},
        {"max_iter", &Zor_E04_Options::max_iter, -11111},
        {"tdv", &Zor_E04_Options::tdv, -11111},
        {"init_state", &Zor_E04_Options::init_state, -1},
        {"obj_check_start", &Zor_E04_Options::obj_check_start, -11111},
        {"obj_check_stop", &Zor_E04_Options::obj_check_stop, -11111},
        {"verify_grad", &Zor_E04_Options::verify_grad, -1},
        {"local_search", &Zor_E04_Options::local_search, TRUE},
        {"deriv_check", &Zor_E04_Options::deriv_check, -111},
        {"list", &Zor_E04_Options::list, TRUE},
        {"print_gcheck", &Zor_E04_Options::print_gcheck, TRUE},
        {"print_level", &Zor_E04_Options::print_level, -1},
        {"fcheck", &Zor_E04_Options::fcheck, -11111},
        {"reset_ftol", &Zor_E04_Options::reset_ftol, -11111},
        {"fmax_iter", &Zor_E04_Options::fmax_iter, -11111},
        {"hrows", &Zor_E04_Options::hrows, -11111},
        {"max_df", &Zor_E04_Options::max_df, -11111},
        {"prob", &Zor_E04_Options::prob, -1},
        {"start", &Zor_E04_Options::start, -1},
        {"debug_iter", &Zor_E04_Options::debug_iter, -11111},
        {"debug", &Zor_E04_Options::debug, FALSE},
        {"arrays_allocated", &Zor_E04_Options::arrays_allocated, FALSE},
        {"unitq", &Zor_E04_Options::unitq, 7},
        {"nfree", &Zor_E04_Options::nfree, 8},
        {"nactiv", &Zor_E04_Options::nactiv, 9},
    };
    for (const IntField &f : ints) EXPECT_EQ(o.*f.field, f.value) << f.name;

    double Zor_E04_Options::*const reals[] = {
        &Zor_E04_Options::f_est,     &Zor_E04_Options::step_max,  &Zor_E04_Options::max_line_step,
        &Zor_E04_Options::f_prec,    &Zor_E04_Options::linesearch_tol, &Zor_E04_Options::optim_tol,
        &Zor_E04_Options::crash_tol, &Zor_E04_Options::ftol,      &Zor_E04_Options::inf_bound,
        &Zor_E04_Options::inf_step,  &Zor_E04_Options::rank_tol,
    };
    // Exact comparison is right here, since -11111 has an exact double representation and is
    // stored, not computed.
    for (auto f : reals) EXPECT_EQ(o.*f, -11111.0);

    // Each array is listed with its owner copy, as release compares the two. state and state_owner
    // point to Integer, so they cannot join this table and are tested after it.
    double *Zor_E04_Options::*const arrays[] = {
        &Zor_E04_Options::s,        &Zor_E04_Options::s_owner,     &Zor_E04_Options::v,
        &Zor_E04_Options::v_owner,  &Zor_E04_Options::delta,       &Zor_E04_Options::delta_owner,
        &Zor_E04_Options::hesl,     &Zor_E04_Options::hesl_owner,  &Zor_E04_Options::hesd,
        &Zor_E04_Options::hesd_owner, &Zor_E04_Options::ax,        &Zor_E04_Options::ax_owner,
        &Zor_E04_Options::lambda,   &Zor_E04_Options::lambda_owner,
    };
    for (auto f : arrays) EXPECT_EQ(o.*f, nullptr);
    EXPECT_EQ(o.state, nullptr);
    EXPECT_EQ(o.state_owner, nullptr);
    EXPECT_EQ(o.print_fun, nullptr);
    // The whole buffer must be zero, not just its first character.
    for (char c : o.outfile) EXPECT_EQ(c, '\0');
}

// There is nothing to compare: the test passes when the call returns.
TEST(OptionsInit, NullRecordDoesNothing) { e04xxc(nullptr); }

TEST(MonitorClear, EveryFieldZeroButEndstate) {
    Zor_MonitorState st;
    // A nonzero fill makes the byte loop below prove that e04paz wrote the whole record.
    std::memset(&st, 0xab, sizeof st);
    e04paz(&st);
    EXPECT_EQ(st.endstate, -1);
    EXPECT_EQ(st.x, nullptr);
    EXPECT_EQ(st.gcheck, nullptr);
    EXPECT_EQ(st.f, 0.0);
    EXPECT_EQ(st.events.refine_err, 0.0);
    // Every other byte, padding included, is zero.
    st.endstate = 0;
    // endstate was set to 0 by hand just above, since its -1 has nonzero bytes and would fail the
    // loop. Going by bytes also covers fields that are not named here, including ones added to the
    // record later.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&st);
    for (std::size_t i = 0; i < sizeof st; ++i) EXPECT_EQ(p[i], 0u) << "byte " << i;
    e04paz(nullptr);
}

// ---- release ----

// A record with every array library-owned (malloc'd, pointer and owner copy
// equal), as minimisers leave it.
struct OwnedRecord {
    Zor_E04_Options o;
    OwnedRecord() {
        // This must come before the allocations: it sets the pointers to null and would otherwise
        // drop the arrays just attached. It also stores the check words, without which e04xzc
        // releases nothing.
        e04xxc(&o);
        double *Zor_E04_Options::*const reals[][2] = {
            {&Zor_E04_Options::s, &Zor_E04_Options::s_owner},
            {&Zor_E04_Options::v, &Zor_E04_Options::v_owner},
            {&Zor_E04_Options::hesl, &Zor_E04_Options::hesl_owner},
            {&Zor_E04_Options::hesd, &Zor_E04_Options::hesd_owner},
            {&Zor_E04_Options::delta, &Zor_E04_Options::delta_owner},
            {&Zor_E04_Options::ax, &Zor_E04_Options::ax_owner},
            {&Zor_E04_Options::lambda, &Zor_E04_Options::lambda_owner},
        };
        // The assignment runs from right to left, so the owner copy and the array pointer receive
        // the same address, which is what marks the array as the library's.
        for (auto &f : reals) o.*f[0] = o.*f[1] = static_cast<double *>(std::malloc(4 * sizeof(double)));
        o.state = o.state_owner = static_cast<Integer *>(std::malloc(4 * sizeof(Integer)));
        // Set after e04xxc, which stores FALSE here.
        o.arrays_allocated = TRUE;
    }
    ~OwnedRecord() {
        // A test may have cleared the first check word, and e04xzc would then leave the arrays
        // allocated. Arrays that a test has already released are null by now, so this second
        // release passes over them.
        o.check_word1 = ZOR_CHECK_WORD1;
        e04xzc(&o, "all", nullptr);
    }
    // The names of the arrays still attached (pointer not null).
    std::vector<std::string> attached() const {
        // The order of these tests is part of the result: the release test compares this vector
        // element by element with its own list of names.
        std::vector<std::string> names;
        if (o.s) names.push_back("s");
        if (o.v) names.push_back("v");
        if (o.hesl) names.push_back("hesl");
        if (o.hesd) names.push_back("hesd");
        if (o.state) names.push_back("state");
        if (o.delta) names.push_back("delta");
        if (o.ax) names.push_back("ax");
        if (o.lambda) names.push_back("lambda");
        return names;
    }
};

TEST(OptionsRelease, EachNameReleasesItsArrayAndAllOrEmptyReleaseEvery) {
    // Keep this in the order in which attached() adds its names, or the comparison with left
    // fails.
    const std::vector<std::string> every{"s", "v", "hesl", "hesd", "state", "delta", "ax", "lambda"};
    for (const std::string &name : {std::string("all"), std::string("")}) {
        OwnedRecord r;
        Recorder rec;
        e04xzc(&r.o, name.c_str(), rec.fail());
        EXPECT_TRUE(r.attached().empty()) << "'" << name << "'";
        EXPECT_EQ(r.o.s_owner, nullptr);
        EXPECT_EQ(r.o.state_owner, nullptr);
        EXPECT_EQ(r.o.lambda_owner, nullptr);
        // The handler is called once even on success, with ZE_NOERROR. ASSERT stops the test here,
        // before calls()[0] is read from an empty list.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
        EXPECT_EQ(rec.calls()[0].routine, "e04xzc");
        // The record stays initialised and usable.
        EXPECT_EQ(r.o.check_word1, ZOR_CHECK_WORD1);
        EXPECT_EQ(r.o.check_word2, ZOR_CHECK_WORD2);
    }
    for (const std::string &name : every) {
        OwnedRecord r;
        Recorder rec;
        e04xzc(&r.o, name.c_str(), rec.fail());
        // What must remain is the full list without the released name: for "hesl" that is s, v,
        // hesd, state, delta, ax, lambda.
        std::vector<std::string> left;
        for (const std::string &other : every)
            if (other != name) left.push_back(other);
        EXPECT_EQ(r.attached(), left) << name;
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
}

// An array is freed only when its pointer is not null and equals its owner copy. In the other
// combinations both pointers must stay as they were.
TEST(OptionsRelease, OnlyLibraryOwnedArraysAreFreed) {
    double mine[3] = {1.0, 2.0, 3.0};
    struct Case {
        const char *what;
        bool array_mine, owner_set, owner_equal;
        bool freed;
    };
    const Case cases[] = {
        {"library's", false, true, true, true},
        {"caller's, no owner copy", true, false, false, false},
        {"caller's in place of a library one", true, true, false, false},
        {"none, with an owner copy left", false, true, false, false},
        {"none", false, false, false, false},
    };
    for (const Case &c : cases) {
        Zor_E04_Options o;
        e04xxc(&o);
        double *lib = static_cast<double *>(std::malloc(3 * sizeof(double)));
        // lib is allocated in each case but attached only as the row says. For "caller's in place
        // of a library one", s is mine and s_owner is lib; for "none, with an owner copy left", s
        // is null and s_owner is lib.
        o.s_owner = c.owner_set ? lib : nullptr;
        o.s = c.array_mine ? mine : (c.owner_equal ? lib : nullptr);
        e04xzc(&o, "s", nullptr);
        // Here e04xzc has freed lib, so the test must not free it again; in the other branch lib
        // still belongs to the test.
        if (c.freed) {
            EXPECT_EQ(o.s, nullptr) << c.what;
            EXPECT_EQ(o.s_owner, nullptr) << c.what;
        } else {
            EXPECT_EQ(o.s, c.array_mine ? mine : nullptr) << c.what;
            EXPECT_EQ(o.s_owner, c.owner_set ? lib : nullptr) << c.what;
            std::free(lib);  // the orphaned owner copy, or an array never attached
        }
    }
    EXPECT_EQ(mine[0], 1.0);
    EXPECT_EQ(mine[2], 3.0);
}

TEST(OptionsRelease, UnknownOrNullNameReleasesNothing) {
    struct Case {
        const char *name;
        const char *shown;
    };
    // Names match exactly: case, a trailing blank, two names run together and a longer name with a
    // valid beginning all count. shown is separate from name because a null name appears as NULL
    // in the message.
    const Case cases[] = {{"S", "S"}, {"ALL", "ALL"}, {"all ", "all "}, {"sv", "sv"}, {"lambdas", "lambdas"},
                          {nullptr, "NULL"}};
    for (const Case &c : cases) {
        OwnedRecord r;
        Recorder rec;
        e04xzc(&r.o, c.name, rec.fail());
        EXPECT_EQ(r.attached().size(), 8u) << c.shown;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.record().code, ZE_STR_UNKNOWN);
        EXPECT_EQ(rec.calls()[0].routine, "e04xzc");
        EXPECT_EQ(std::string(rec.record().message),
                  std::string("ZE_STR_UNKNOWN:\n  The name ") + c.shown +
                      " is not that of an array of the options structure.");
    }
}

TEST(OptionsRelease, RecordWithoutTheFirstCheckWordIsLeftAlone) {
    {
        OwnedRecord r;
        // The destructor puts this word back, so the arrays are still freed at the end of the
        // block.
        r.o.check_word1 = 0;
        Recorder rec;
        e04xzc(&r.o, "all", rec.fail());
        EXPECT_EQ(r.attached().size(), 8u);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        ASSERT_EQ(rec.calls().size(), 1u);
        // Nor is a bad name looked at.
        e04xzc(&r.o, "bad", rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
    {
        // Only the first check word is tested.
        OwnedRecord r;
        r.o.check_word2 = 0;
        e04xzc(&r.o, "all", nullptr);
        EXPECT_TRUE(r.attached().empty());
    }
    Recorder rec;
    // A code that is neither success nor a leftover of an earlier call shows that e04xzc itself
    // stores ZE_NOERROR when there is no record.
    rec.record().code = 99;
    e04xzc(nullptr, "all", rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    ASSERT_EQ(rec.calls().size(), 1u);
    zor::test::BoxCapture boxes;
    // The null name would be an error with a valid record. No box appears, so the record is tested
    // before the name.
    e04xzc(nullptr, nullptr, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(OptionsRelease, BadNameWithoutRecordShowsTheBoxes) {
    OwnedRecord r;
    zor::test::BoxCapture boxes;
    // With no error record to fill, the message goes to the boxes, which the capture collects.
    e04xzc(&r.o, "x", nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_NE(boxes.boxes()[0].text.find("e04xzc"), std::string::npos);
    EXPECT_NE(boxes.boxes()[0].text.find("The name x is not"), std::string::npos);
    EXPECT_EQ(r.attached().size(), 8u);
}

TEST(OptionsRelease, CheckOrder) {
    // One check: the name.
    zor::test::expect_record_check_order({
        {"e04xzc", 1,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             // The name is looked at only in a record with its first check word, so the record
             // must be initialised. It has no arrays attached, so "all" succeeds with nothing to
             // free, and "t" is the bad name.
             e04xxc(&o);
             e04xzc(&o, bad[0] ? "t" : "all", fail);
         }},
    });
}

}  // namespace
