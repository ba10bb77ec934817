// Set-up and release of a Runge-Kutta problem, and the call-state table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "frame/alloc.h"
#include "ode/rk_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using rk_test::Record;
using zor::test::Recorder;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTiny = std::sqrt(x02amc());  // the least threshold

struct Args {
    Integer neq = 3;
    double tstart = 0.0, tend = 1.0, tol = 1e-6;
    std::vector<double> y = {1.0, -2.0, 3.0}, thres = {1e-8, 1e-8, 1e-8};
    Zor_RK_method method = Zor_RK_4_5;
    Zor_RK_Task task = Zor_RK_OneStep;
    Zor_Boolean errass = FALSE;
    double hstart = 0.0;
};

ZorError run(Record &r, const Args &a) {
    Recorder rec;
    d02pvc(a.neq, a.tstart, a.y.data(), a.tend, a.tol, a.thres.data(), a.method, a.task, a.errass, a.hstart,
           r.get(), rec.fail());
    EXPECT_EQ(rec.calls().size(), 1u);
    return rec.record();
}

TEST(RkSetup, RecordAfterSuccess) {
    Record r;
    Args a;
    a.tstart = 0.5, a.tend = 2.5, a.tol = 1e-5;
    const ZorError e = run(r, a);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
    EXPECT_EQ(r->check_word1, ZOR_CHECK_WORD1);
    EXPECT_EQ(r->check_word2, ZOR_CHECK_WORD2);
    EXPECT_EQ(r->call_state[0], 0);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(r->call_state[k], -1) << k;
    EXPECT_EQ(r->problem.neq, 3);
    EXPECT_EQ(r->problem.tstart, 0.5);
    EXPECT_EQ(r->problem.tend, 2.5);
    EXPECT_EQ(r->problem.dir, 1.0);
    EXPECT_EQ(r->problem.tol, 1e-5);
    EXPECT_EQ(r->problem.hstart, 0.0);
    EXPECT_EQ(r->step_state.t, 0.5);
    EXPECT_EQ(r->step_state.t_old, 0.5);
    EXPECT_EQ(r->step_state.h, 0.25);  // an eighth of the range
    EXPECT_EQ(r->step_state.h_old, 0.0);
    EXPECT_EQ(r->step_state.first, TRUE);
    EXPECT_EQ(r->step_state.at_tend, FALSE);
    EXPECT_EQ(r->step_state.n_eval + r->step_state.n_steps_ok + r->step_state.n_steps_failed, 0);
    EXPECT_EQ(r->range_task, FALSE);
    EXPECT_EQ(r->interp_nwant, -1);
    EXPECT_EQ(r->interp_work, nullptr);
    EXPECT_EQ(r->gerr.err_assess, FALSE);
    EXPECT_EQ(r->gerr.t_max_err, 0.5);
    EXPECT_EQ(r->mach.round_off, 10 * x02ajc());
    ASSERT_NE(r->work, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.at(r->index.ix_thres)[i], 1e-8);
        EXPECT_EQ(r.at(r->index.ix_y)[i], a.y[i]);
    }
}

// The layout of the work array for each pair, with and without the error
// assessment: the secondary integration of the 5(4) pair has stage slots
// of its own (the interpolant needs the main stages of the last step).
TEST(RkSetup, WorkLayout) {
    struct Case {
        Zor_RK_method method;
        Zor_Boolean errass;
        Integer s, zstages, zy;
    };
    const Integer n = 5;
    const Case cases[] = {
        {Zor_RK_2_3, FALSE, 3, 1, 1},           {Zor_RK_2_3, TRUE, 3, 1 + 7 * n, 1 + 10 * n},
        {Zor_RK_4_5, FALSE, 7, 1, 1},           {Zor_RK_4_5, TRUE, 7, 1 + 14 * n, 1 + 21 * n},
        {Zor_RK_7_8, FALSE, 9, 1, 1},           {Zor_RK_7_8, TRUE, 9, 1 + 7 * n, 1 + 16 * n},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " errass " << c.errass);
        Record r;
        Args a;
        a.neq = n, a.y.assign(n, 2.0), a.thres.assign(n, 0.5), a.method = c.method, a.errass = c.errass;
        const long before = zor::testing::allocation_count();
        ASSERT_EQ(run(r, a).code, ZE_NOERROR);
        EXPECT_EQ(zor::testing::allocation_count() - before, 1);
        const Zor_RKWorkIndex &ix = r->index;
        const Integer expect[8] = {1, 1 + n, 1 + 2 * n, 1 + 3 * n, 1 + 4 * n, 1 + 5 * n, 1 + 6 * n, 1 + 7 * n};
        const Integer got[8] = {ix.ix_thres, ix.ix_errest, ix.ix_weight, ix.ix_yold,
                                ix.ix_scratch, ix.ix_y, ix.ix_yp, ix.ix_stages};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], expect[k]) << k;
        const Zor_RKGlobalErr &g = r->gerr;
        EXPECT_EQ(g.err_assess, c.errass);
        EXPECT_EQ(g.ix_zstages, c.zstages);
        EXPECT_EQ(g.ix_zy, c.zy);
        if (c.errass) {
            EXPECT_EQ(g.ix_zyp, c.zy + n);
            EXPECT_EQ(g.ix_zerrest, c.zy + 2 * n);
            EXPECT_EQ(g.ix_zerr, c.zy + 3 * n);
            EXPECT_EQ(g.ix_zynew, c.zy + 4 * n);
            for (int i = 0; i < n; ++i) EXPECT_EQ(r.at(g.ix_zerr)[i], 0.0);
            // The last vector ends the array (AddressSanitizer sees any write past it).
            r.at(g.ix_zynew)[n - 1] = 1.0;
        } else {
            EXPECT_EQ(g.ix_zyp + g.ix_zerrest + g.ix_zerr + g.ix_zynew, 4);
            r.at(ix.ix_stages)[c.s * n - 1] = 1.0;
        }
    }
}

// The caller's first step: kept (as |hstart|) only between hmin and the
// range; otherwise the set-up's guess, an eighth of the range.
TEST(RkSetup, InitialStep) {
    struct Case {
        double tstart, tend, hstart, stored, h, dir;
    };
    const Case cases[] = {
        {0.0, 1.0, -0.01, 0.01, 0.01, 1.0}, {0.0, 1.0, 2.0, 0.0, 0.125, 1.0},
        {0.0, 1.0, 1.0, 1.0, 1.0, 1.0},     {0.0, 1.0, kNaN, 0.0, 0.125, 1.0},
        {0.0, 1.0, 1e-300, 0.0, 0.125, 1.0}, {1.0, 0.0, 0.0, 0.0, 0.125, -1.0},
        {1.0, 0.0, 0.25, 0.25, 0.25, -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tstart << " " << c.tend << " " << c.hstart);
        Record r;
        Args a;
        a.tstart = c.tstart, a.tend = c.tend, a.hstart = c.hstart;
        ASSERT_EQ(run(r, a).code, ZE_NOERROR);
        EXPECT_EQ(r->problem.hstart, c.stored);
        EXPECT_EQ(r->step_state.h, c.h);
        EXPECT_EQ(r->problem.dir, c.dir);
    }
    // A range shorter than eight smallest steps: the guess is the smallest
    // step itself, that of the elapsed times (sqrt(x02amc()) here).
    {
        Record r;
        Args a;
        a.tstart = 0.0, a.tend = 4.0 * kTiny;
        ASSERT_EQ(run(r, a).code, ZE_NOERROR);
        EXPECT_EQ(r->step_state.h, kTiny);
    }
    // A range shorter than eight smallest steps at the precision of t but
    // not of the elapsed time (1e-13 from t = 1): an eighth of the range,
    // the guess of the same range from t = 0, where the first step call
    // bounds the step too.
    Record r;
    Args a;
    a.tstart = 1.0, a.tend = 1.0 + 1e-13;
    ASSERT_EQ(run(r, a).code, ZE_NOERROR);
    EXPECT_EQ(r->step_state.h, (a.tend - a.tstart) / 8.0);
}

// Each refusal: its code, its text and the state of the record after it.
TEST(RkSetup, Refusals) {
    const double eps = x02ajc();
    struct Case {
        const char *what;
        void (*change)(Args &);
        Integer code;
        const char *text;  // the whole message, or its start when it ends in '*'
    };
    const Case cases[] = {
        {"task", [](Args &a) { a.task = 2, a.neq = 0; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter task had an illegal value."},
        {"neq", [](Args &a) { a.neq = 0; }, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, neq must not be less than 1: neq = 0."},
        {"errass", [](Args &a) { a.errass = 2; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter errass had an illegal value."},
        {"method", [](Args &a) { a.method = 0; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter method had an illegal value."},
        {"tstart = tend", [](Args &a) { a.tend = a.tstart = 2.5; }, ZE_2_REAL_ARG_EQ,
         "ZE_2_REAL_ARG_EQ:\n  On entry tstart = 2.5 while tend = 2.5.\n  These parameters must satisfy tstart != tend"},
        {"tol large", [](Args &a) { a.tol = 0.0100001; }, ZE_REAL_RANGE_CONS,
         "ZE_REAL_RANGE_CONS:\n  On entry, tol = 0.0100001 and 10*machine precision = 1.11131e-15.\n"
         "  The parameter tol must satisfy 10*machine precision  <= tol <= 0.01."},
        {"tol small", [](Args &a) { a.tol = 9 * x02ajc(); }, ZE_REAL_RANGE_CONS,
         "ZE_REAL_RANGE_CONS:\n  On entry, tol = 1.00018e-15 and*"},
        {"tol NaN", [](Args &a) { a.tol = kNaN; }, ZE_REAL_RANGE_CONS,
         "ZE_REAL_RANGE_CONS:\n  On entry, tol = nan and*"},
        {"thres zero", [](Args &a) { a.thres[1] = 0.0, a.thres[2] = 0.0; }, ZE_REAL_ARRAY_INPUT,
         "ZE_REAL_ARRAY_INPUT:\n  On entry thres[1] = 0\n  Constraint thres[1] >=  1.49167e-154"},
        {"thres NaN", [](Args &a) { a.thres[0] = kNaN; }, ZE_REAL_ARRAY_INPUT,
         "ZE_REAL_ARRAY_INPUT:\n  On entry thres[0] = nan\n*"},
        {"range", [](Args &a) { a.tstart = 1e300, a.tend = 1e300 * (1 + 1e-15); }, ZE_2_REAL_ARG_TOO_CLOSE,
         "ZE_2_REAL_ARG_TOO_CLOSE:\n  On entry tend = 1e+300 while tstart = 1e+300.\n"
         "  These parameters must satisfy abs(tend-tstart) >= 2.00035e+286."},
        {"tstart NaN", [](Args &a) { a.tstart = kNaN; }, ZE_2_REAL_ARG_TOO_CLOSE,
         "ZE_2_REAL_ARG_TOO_CLOSE:\n  On entry tend = 1 while tstart = nan.*"},
    };
    (void)eps;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Record r;
        Args a;
        c.change(a);
        zor::test::BoxCapture boxes;
        const ZorError e = run(r, a);
        EXPECT_EQ(e.code, c.code);
        const std::string text(c.text);
        if (text.back() == '*') {
            EXPECT_EQ(std::string(e.message).substr(0, text.size() - 1), text.substr(0, text.size() - 1));
        } else {
            EXPECT_EQ(std::string(e.message), text);
        }
        EXPECT_TRUE(boxes.boxes().empty());
        // The record refuses the integrators until a set-up succeeds; the
        // check words and the machine constants stay.
        EXPECT_EQ(r->call_state[0], 1);
        EXPECT_EQ(r->check_word1, ZOR_CHECK_WORD1);
        EXPECT_EQ(r->mach.eps, x02ajc());
        const bool late = c.code == ZE_2_REAL_ARG_TOO_CLOSE;
        EXPECT_EQ(r->work != nullptr, late);  // attached after a failed distance test
        if (late) {
            EXPECT_EQ(r->coeffs.method_no, Zor_RK_4_5);
        }
        // A new set-up on the same record starts afresh.
        d02ppc(r.get());
        EXPECT_EQ(r->work, nullptr);
        ASSERT_EQ(run(r, Args{}).code, ZE_NOERROR);
        EXPECT_EQ(r->call_state[0], 0);
        EXPECT_EQ(r->call_state[7], -1);
    }
}

TEST(RkSetup, TolAndThresholdLimitsAccepted) {
    for (double tol : {0.01, 10 * x02ajc()}) {
        Record r;
        Args a;
        a.tol = tol, a.thres = {kTiny, 1.0, std::numeric_limits<double>::max()};
        EXPECT_EQ(run(r, a).code, ZE_NOERROR) << tol;
    }
}

TEST(RkSetup, NoRecordShowsTheBox) {
    zor::test::BoxCapture boxes;
    Record r;
    Args a;
    a.neq = -4;
    d02pvc(a.neq, 0.0, nullptr, 1.0, 1e-4, nullptr, Zor_RK_2_3, Zor_RK_Range, FALSE, 0.0, r.get(), nullptr);
    ASSERT_GE(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("neq = -4"), std::string::npos);
    EXPECT_EQ(r->call_state[0], 1);
    boxes.clear();
    a.task = Zor_RK_Range;
    d02pvc(3, 0.0, a.y.data(), 1.0, 1e-4, a.thres.data(), Zor_RK_2_3, Zor_RK_Range, FALSE, 0.0, r.get(), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(r->range_task, TRUE);
    EXPECT_EQ(r->call_state[0], 0);
}

TEST(RkSetup, AllocationFailure) {
    Record r;
    Recorder rec;
    Args a;
    {
        zor::test::AllocationFailure fail_first(1);
        d02pvc(a.neq, 0.0, a.y.data(), 1.0, 1e-4, a.thres.data(), Zor_RK_7_8, Zor_RK_OneStep, TRUE, 0.0, r.get(),
               rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_STREQ(rec.record().message, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    EXPECT_EQ(r->work, nullptr);
    EXPECT_EQ(r->call_state[0], 1);
}

// A work array whose positions an Integer cannot hold is refused as an
// allocation failure before anything is allocated. The thresholds of so
// many equations are one 2 MiB block of ones mapped again and again, so
// that the test needs no more memory than that.
TEST(RkSetup, WorkArrayBeyondIntegerPositions) {
    // 5(4) with the assessment: (7 + 7 + 7 + 5) neq reals.
    const Integer neq = 82595525;  // 26 neq = 2^31 + 2
    const std::size_t chunk = std::size_t{2} << 20, count = chunk / sizeof(double);
    const std::size_t bytes = (static_cast<std::size_t>(neq) * sizeof(double) + chunk - 1) / chunk * chunk;
    const int fd = memfd_create("thres", 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(chunk)), 0);
    void *block = mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::fill_n(static_cast<double *>(block), count, 1.0);
    char *area = static_cast<char *>(mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    bool mapped = true;
    for (std::size_t off = 0; off < bytes && mapped; off += chunk)
        mapped = mmap(area + off, chunk, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
    if (mapped) {
        Record r;
        Recorder rec;
        const long before = zor::testing::allocation_count();
        d02pvc(neq, 0.0, nullptr, 1.0, 1e-4, reinterpret_cast<const double *>(area), Zor_RK_4_5, Zor_RK_OneStep,
               TRUE, 0.0, r.get(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(zor::testing::allocation_count(), before);
        EXPECT_EQ(r->work, nullptr);
        EXPECT_EQ(r->call_state[0], 1);
    }
    munmap(area, bytes);
    munmap(block, chunk);
    close(fd);
    EXPECT_TRUE(mapped);
}

// Release: frees what the set-up and the interpolation allocated, marks it
// in the table, and leaves alone a record that was never set up.
TEST(RkRelease, FreesAndMarks) {
    Record r;
    ASSERT_EQ(run(r, Args{}).code, ZE_NOERROR);
    r->interp_work = zor::alloc_array<double>(10);
    d02ppc(r.get());
    EXPECT_EQ(r->work, nullptr);
    EXPECT_EQ(r->interp_work, nullptr);
    EXPECT_EQ(r->call_state[7], 8);
    EXPECT_EQ(r->call_state[0], 0);
    d02ppc(r.get());  // nothing left to free
    EXPECT_EQ(r->call_state[7], 8);

    Zor_RKState never;
    std::memset(&never, 0x5a, sizeof never);
    Zor_RKState copy;
    std::memcpy(&copy, &never, sizeof copy);
    d02ppc(&never);
    EXPECT_EQ(std::memcmp(&copy, &never, sizeof copy), 0);
    d02ppc(nullptr);
}

// The call-state table.
TEST(RkCallState, RecordAndQuery) {
    Record r;
    ASSERT_EQ(run(r, Args{}).code, ZE_NOERROR);
    Integer v = 5;
    d02pdm(0, "d02pdc", &v, r.get());
    EXPECT_EQ(r->call_state[4], 5);
    v = 99;
    d02pdm(1, "d02pdc", &v, r.get());
    EXPECT_EQ(v, 5);
    d02pdm(1, "d02pxc", &v, r.get());
    EXPECT_EQ(v, -1);
    // An unknown name records nothing and reads as "not called".
    Integer before[8];
    std::memcpy(before, r->call_state, sizeof before);
    v = 3;
    d02pdm(0, "d02pvd", &v, r.get());
    d02pdm(0, nullptr, &v, r.get());
    EXPECT_EQ(std::memcmp(before, r->call_state, sizeof before), 0);
    d02pdm(1, "d02px", &v, r.get());
    EXPECT_EQ(v, -1);
    // A severe error anywhere answers every query, unknown names included.
    v = 1;
    d02pdm(0, "d02pwc", &v, r.get());
    for (const char *name : {"d02pvc", "d02pdc", "d02ppc", "unknown"}) {
        v = 0;
        d02pdm(1, name, &v, r.get());
        EXPECT_EQ(v, 1) << name;
    }
    // -1 for the set-up resets every slot.
    v = -1;
    d02pdm(0, "d02pvc", &v, r.get());
    for (Integer s : r->call_state) EXPECT_EQ(s, -1);
    // -1 for another routine is stored as it stands.
    d02pdm(0, "d02pcc", &v, r.get());
    EXPECT_EQ(r->call_state[1], -1);
}

TEST(RkCallState, AbsentCheckWordsResetOnEveryLook) {
    Zor_RKState s;
    std::memset(&s, 0, sizeof s);
    for (Integer &c : s.call_state) c = 1;
    Integer v = 7;
    d02pdm(1, "d02pdc", &v, &s);
    EXPECT_EQ(v, -1);
    v = 0;
    d02pdm(0, "d02pdc", &v, &s);
    EXPECT_EQ(s.call_state[4], 0);
    v = 9;
    s.check_word1 = ZOR_CHECK_WORD1;  // one word alone is not enough
    d02pdm(1, "d02pdc", &v, &s);
    EXPECT_EQ(v, -1);
}

TEST(RkCallState, OutcomeRecording) {
    Record r;
    ASSERT_EQ(run(r, Args{}).code, ZE_NOERROR);
    struct Case {
        Integer outcome, recorded, out;
    };
    for (const Case &c : {Case{-2, -2, 0}, Case{0, 0, 0}, Case{5, 5, 5}}) {
        Integer outcome = c.outcome, out = 77;
        d02pdp(&outcome, "d02pcc", &out, r.get());
        EXPECT_EQ(r->call_state[1], c.recorded);
        EXPECT_EQ(outcome, c.out);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
