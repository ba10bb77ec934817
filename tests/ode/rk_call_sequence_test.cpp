// The order in which the routines of the Runge-Kutta suite may be called:
// sequences of set-up, step, range integration, reset of the end point,
// interpolation, error assessment, statistics and release on one record,
// each call against the code it must report. This table holds the
// call-state checks of every routine of the suite.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/message_table.h"
#include "ode/rk_problems.h"
#include "support/capture.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Record;

// Table code for calls that take no ZorError, "free" and "stats". For them the test demands that
// the recorder stayed empty instead of comparing a code.
constexpr Integer kNoReport = -1;

// One call of a sequence with its expected outcome. A null text means that the code alone is
// compared, which suits repeats of a refusal whose wording another row already checks.
struct Call {
    // Matched as a string against the branches of make, so a new operation needs a branch there as
    // well as a table entry.
    const char *op;
    Integer code;
    const char *text = nullptr;  // the whole message, when given
};

// ZE_RK_INVALID_CALL's text where the set-up named `expected` and the call
// was made to `actual`: the library's own wording, which the message texts'
// test checks word for word, with the routines filled in.
std::string invalid_call(const char *expected, const char *actual) {
    // snprintf cuts the message at 511 characters plus the terminator. A longer wording would lose
    // its end here and then fail the full comparison in the table, so the buffer must grow with
    // the library's text.
    char text[512];
    // The table entry serves as the format and is given three strings in this order: the set-up
    // routine, the routine expected, the routine called. A change in the number or order of its
    // placeholders has to be matched here.
    std::snprintf(text, sizeof text, zor::error_message_table[ZE_RK_INVALID_CALL], "zor_ode_ivp_rk_setup(d02pvc)",
                  expected, actual);
    return text;
}

const char *const kNoSetup = "ZE_NO_SETUP:\n  The setup function zor_ode_ivp_rk_setup(d02pvc) has not been called.";
// The texts are compared whole with EXPECT_STREQ, so line breaks, indents and the code name at the
// front all count.
const char *const kPrevCall =
    "ZE_PREV_CALL:\n  The previous call to a function had resulted in a severe error.\n"
    "  You must call zor_ode_ivp_rk_setup(d02pvc) to start another problem.";
// The string has to be defined before kInvalid and live as long as it, because kInvalid points
// into its buffer. Objects at namespace scope in one source file are initialised in the order of
// their definitions, which keeps the pair valid for the table. The other invalid-call texts below
// follow the same pattern.
const std::string kInvalidText = invalid_call("zor_ode_ivp_rk_range(d02pcc)", "zor_ode_ivp_rk_onestep(d02pdc)");
const char *const kInvalid = kInvalidText.c_str();
// The blanks before two of the line breaks belong to the expected message; trimming them makes the
// comparison fail.
const char *const kFreed =
    "ZE_MEMORY_FREED:\n  Internally allocated memory has been freed by a call to \n"
    "  zor_ode_ivp_rk_free(d02ppc) without a subsequent call \n  to the set up function zor_ode_ivp_rk_setup(d02pvc).";
// Expected when the record was set up for single steps. After a range set-up the same
// ZE_MISSING_CALL names d02pcc instead, as in the next text, so the two together check that the
// message follows the task chosen at set-up.
const char *const kMissingStep =
    "ZE_MISSING_CALL:\n  Previous call to zor_ode_ivp_rk_onestep(d02pdc) has not been made\n"
    "  hence zor_ode_ivp_rk_errass(d02pzc) must not be called.";
const char *const kMissingRange =
    "ZE_MISSING_CALL:\n  Previous call to zor_ode_ivp_rk_range(d02pcc) has not been made\n"
    "  hence zor_ode_ivp_rk_errass(d02pzc) must not be called.";
const char *const kNotAsked =
    "ZE_ERRASS_REQ:\n  No error assessment is available as it was not requested in the call\n"
    "  to zor_ode_ivp_rk_setup(d02pvc).";
// Reported by the first call after a step has itself ended in a severe error. Step, reset and
// interpolation share this wording, hence the aliases kResetIni and kInterpIni.
const char *const kPrevStepIni =
    "ZE_PREV_CALL_INI:\n  The previous call to the function zor_ode_ivp_rk_onestep(d02pdc) had \n"
    "  resulted in a severe error. You must call zor_ode_ivp_rk_setup(d02pvc)\n  to start another problem.";

// The mirror image of kInvalidText: here the record was set up for single steps and the range
// routine was called.
const std::string kRangeInvalidText = invalid_call("zor_ode_ivp_rk_onestep(d02pdc)", "zor_ode_ivp_rk_range(d02pcc)");
const char *const kRangeInvalid = kRangeInvalidText.c_str();
const char *const kRangeNoSetup =
    "ZE_NO_SETUP:\n  The setup function zor_ode_ivp_rk_setup(d02pvc) has not been called.";
const char *const kRangeFreed = kFreed;
const std::string kInterpInvalidText = invalid_call("zor_ode_ivp_rk_range(d02pcc)", "zor_ode_ivp_rk_interp(d02pxc)");
const char *const kInterpInvalid = kInterpInvalidText.c_str();
const std::string kResetInvalidText = invalid_call("zor_ode_ivp_rk_range(d02pcc)", "zor_ode_ivp_rk_reset_tend(d02pwc)");
const char *const kResetInvalid = kResetInvalidText.c_str();
const char *const kResetMissing =
    "ZE_MISSING_CALL:\n  Previous call to zor_ode_ivp_rk_onestep(d02pdc) has not been made\n"
    "  hence zor_ode_ivp_rk_reset_tend(d02pwc) must not be called.";
const char *const kResetIni = kPrevStepIni;
const char *const kInterpMissing =
    "ZE_MISSING_CALL:\n  Previous call to zor_ode_ivp_rk_onestep(d02pdc) has not been made\n"
    "  hence zor_ode_ivp_rk_interp(d02pxc) must not be called.";
const char *const kInterpIni = kPrevStepIni;
// The numbers are tied to the operations: "interp-neq" passes 2, and set_up gives d02pvc 1.
// Changing either value changes this text.
const char *const kInterpNeq =
    "ZE_NEQ:\n  The value of neq supplied is not the same as\n  that given to the setup function "
    "zor_ode_ivp_rk_setup(d02pvc).\n  neq = 2 but the value given to d02pvc was 1.";

// The problem of every sequence: y' = y^2, y(0) = 1, whose solution 1/(1 - t)
// is finite on [0, 0.5] and becomes infinite at t = 1 (so that [0, 2]
// ends with a step too small, or a breakdown of the error assessment).
void set_up(Record &r, double tend, Zor_Boolean errass, Zor_RK_Task task, double tol, ZorError *fail) {
    // The system has one equation, so the address of a single double serves as the array of length
    // 1 that d02pvc takes for the start value and for the threshold.
    const double y0 = 1.0, thres = 1.0;
    d02pvc(1, 0.0, &y0, tend, tol, &thres, Zor_RK_4_5, task, errass, 0.0, r.get(), fail);
}

Integer one_step(Record &r, Integer neq, ZorError *fail) {
    // Two elements although the problem has one equation, so that the call with neq = 2 passes
    // arrays of the length it states. The values are dropped: sequences judge the reports and read
    // progress from the record itself.
    double t, y[2], yp[2];
    d02pdc(neq, rk_test::blow_up, &t, y, yp, r.get(), nullptr, fail);
    return fail->code;
}

// Makes one call of the sequence; what it reported lands in rec.
void make(Record &r, const std::string &op, zor::test::Recorder &rec) {
    // One error argument serves the whole operation, so a looping operation such as "run" reuses
    // it for each step. The branches for "free" and "stats" do not pass it on, which is why those
    // calls leave the recorder empty.
    ZorError *fail = rec.fail();
    if (op == "setup") {
        // The usual start: tend = 0.5 stays clear of the singularity at t = 1, and the assessment
        // is requested so that "errass" can succeed after a step.
        set_up(r, 0.5, TRUE, Zor_RK_OneStep, 1e-4, fail);
    } else if (op == "setup-noerr") {
        set_up(r, 0.5, FALSE, Zor_RK_OneStep, 1e-4, fail);
    } else if (op == "setup-range") {
        set_up(r, 0.5, TRUE, Zor_RK_Range, 1e-4, fail);
    } else if (op == "setup-bad") {
        // The tolerance 1.0 is what makes this set-up fail, with ZE_REAL_RANGE_CONS; the other
        // arguments equal those of "setup".
        set_up(r, 0.5, TRUE, Zor_RK_OneStep, 1.0, fail);
    } else if (op == "setup-far") {
        // Same interval and tolerance as "setup-far-noerr", but with the assessment on, "run" ends
        // with ZE_RK_PDC_GLOBAL_ERROR_T; without it the run goes on until ZE_RK_PDC_STEP. Swapping
        // the two set-ups changes the expected code.
        set_up(r, 2.0, TRUE, Zor_RK_OneStep, 1e-6, fail);
    } else if (op == "setup-far-noerr") {
        set_up(r, 2.0, FALSE, Zor_RK_OneStep, 1e-6, fail);
    } else if (op == "step") {
        one_step(r, 1, fail);
    } else if (op == "step-neq") {
        one_step(r, 2, fail);
    } else if (op == "run") {
        // Steps until a call reports something other than success, or
        // tend is reached; the record then holds that last report.
        while (one_step(r, 1, fail) == ZE_NOERROR && !r->step_state.at_tend) {
        }
    } else if (op == "errass" || op == "errass-neq") {
        double rms[2], m, tm;
        d02pzc(op == "errass" ? 1 : 2, rms, &m, &tm, r.get(), fail);
    } else if (op == "setup-78") {
        // Calls d02pvc directly because set_up fixes the 4(5) pair. With the 7(8) pair a step
        // succeeds but interpolation is refused with ZE_RK_PX_METHOD.
        const double y0 = 1.0, thres = 1.0;
        d02pvc(1, 0.0, &y0, 0.5, 1e-4, &thres, Zor_RK_7_8, Zor_RK_OneStep, FALSE, 0.0, r.get(), fail);
    } else if (op == "setup-range-78") {
        const double y0 = 1.0, thres = 1.0;
        d02pvc(1, 0.0, &y0, 0.5, 1e-4, &thres, Zor_RK_7_8, Zor_RK_Range, FALSE, 0.0, r.get(), fail);
    } else if (op == "setup-stiff") {
        // The end is put far away, at 1000, to leave the integration room to meet the stiffness
        // report before it reaches tend.
        const double y0 = 1.0, thres = 1.0;
        d02pvc(1, 0.0, &y0, 1000.0, 1e-4, &thres, Zor_RK_4_5, Zor_RK_OneStep, FALSE, 0.0, r.get(), fail);
    } else if (op == "run-stiff") {
        // Steps y' = -1e4 (y - cos t) - sin t until the stiffness report.
        double t, y, yp;
        // Both success and ZW_RK_TOO_MANY let the stepping continue; any other code ends it. There
        // is no test for tend: a step beyond the end would report ZE_RK_PDC_TEND and so end the
        // loop too, failing the row with the wrong code.
        do {
            d02pdc(1, rk_test::prothero_robinson, &t, &y, &yp, r.get(), nullptr, fail);
        } while (fail->code == ZE_NOERROR || fail->code == ZW_RK_TOO_MANY);
    } else if (op == "range" || op == "range-end" || op == "range-neq") {
        double tgot, y[2], yp[2], ymax[2];
        // "range" stops halfway, at 0.25, and "range-end" goes to 0.5, the tend of the range
        // set-ups. A further "range" after that is therefore refused with ZE_RK_TGOT_EQ_TEND.
        d02pcc(op == "range-neq" ? 2 : 1, rk_test::blow_up, op == "range-end" ? 0.5 : 0.25, &tgot, y, yp, ymax,
               r.get(), nullptr, fail);
    } else if (op == "reset") {
        // The new end is taken relative to the time reached, since the length of the steps is up
        // to the integrator; a fixed value could fall behind t.
        d02pwc(r->step_state.t + 0.1, r.get(), fail);
    } else if (op == "reset-close") {
        // Close to t but still a different double: just below 0.5 doubles are about 5.6e-17 apart,
        // so 1e-15 is some 18 spacings. The reset is thus refused with ZE_RK_STEP for being too
        // near, not for being equal.
        d02pwc(r->step_state.t + 1e-15, r.get(), fail);
    } else if (op == "interp" || op == "interp-neq") {
        double y[2], yp[2];
        // The point 0.01 is fixed, wherever the last step ended, and the interpolated values are
        // not examined; the sequences check the report alone.
        d02pxc(op == "interp" ? 1 : 2, 0.01, Zor_SolDer, 1, y, yp, rk_test::blow_up, r.get(), nullptr, fail);
    } else if (op == "free") {
        d02ppc(r.get());
    } else if (op == "stats") {
        Integer n, c, ok;
        double w, h;
        d02pyc(&n, &c, &w, &ok, &h, r.get());
    } else {
        // FAIL returns from make only, which has to be a void function for it. The caller carries
        // on with its own checks of the recorder.
        FAIL() << "unknown operation " << op;
    }
}

TEST(RkCallSequence, Table) {
    const Integer OK = ZE_NOERROR;
    struct Sequence {
        const char *what;
        std::vector<Call> calls;
    };
    // Most rows end with a follow-up call, because a refusal must also leave its mark on the
    // record. In "neq of the assessment", "errass-neq" gives ZE_NEQ and the next "errass", though
    // correct in itself, gives ZE_PREV_CALL. When a step itself broke down, the next call gives
    // ZE_PREV_CALL_INI and the one after it ZE_PREV_CALL. A record never set up behaves
    // differently: "step" repeats ZE_NO_SETUP.
    const std::vector<Sequence> table = {
        {"never set up", {{"step", ZE_NO_SETUP, kNoSetup}, {"step", ZE_NO_SETUP}, {"free", kNoReport},
                          {"step", ZE_NO_SETUP}}},
        // The assessment has no set-up check of its own: on a record never
        // set up (here all zero) the neq comparison fails first.
        {"assessment never set up", {{"errass", ZE_NEQ}}},
        {"failed set-up", {{"setup-bad", ZE_REAL_RANGE_CONS}, {"step", ZE_PREV_CALL, kPrevCall},
                           {"errass", ZE_PREV_CALL, kPrevCall}}},
        {"set up for the range routine", {{"setup-range", OK}, {"step", ZE_RK_INVALID_CALL, kInvalid},
                                          {"step", ZE_PREV_CALL}}},
        {"assessment before the range routine", {{"setup-range", OK}, {"errass", ZE_MISSING_CALL, kMissingRange}}},
        {"assessment before a step", {{"setup", OK}, {"errass", ZE_MISSING_CALL, kMissingStep},
                                      {"step", ZE_PREV_CALL}}},
        {"assessment not asked for", {{"setup-noerr", OK}, {"step", OK}, {"errass", ZE_ERRASS_REQ, kNotAsked},
                                      {"step", ZE_PREV_CALL}}},
        {"assessment between steps",
         {{"setup", OK}, {"step", OK}, {"errass", OK}, {"errass", OK}, {"step", OK}, {"errass", OK}}},
        {"released before a step", {{"setup", OK}, {"free", kNoReport}, {"step", ZE_MEMORY_FREED, kFreed},
                                    {"errass", ZE_PREV_CALL}}},
        {"released after a step", {{"setup", OK}, {"step", OK}, {"free", kNoReport},
                                   {"errass", ZE_MEMORY_FREED, kFreed}, {"step", ZE_PREV_CALL}}},
        {"released twice", {{"setup", OK}, {"free", kNoReport}, {"free", kNoReport}, {"step", ZE_MEMORY_FREED}}},
        {"set up again after release", {{"setup", OK}, {"step", OK}, {"free", kNoReport}, {"setup", OK},
                                        {"errass", ZE_MISSING_CALL}, {"free", kNoReport}, {"setup", OK},
                                        {"step", OK}}},
        {"set up again after a severe error", {{"setup", OK}, {"step-neq", ZE_NEQ}, {"step", ZE_PREV_CALL},
                                               {"free", kNoReport}, {"setup", OK}, {"step", OK},
                                               {"errass", OK}}},
        {"past tend", {{"setup", OK}, {"run", OK}, {"errass", OK}, {"step", ZE_RK_PDC_TEND},
                       {"step", ZE_PREV_CALL}, {"errass", ZE_PREV_CALL}}},
        {"neq of the assessment", {{"setup", OK}, {"step", OK}, {"errass-neq", ZE_NEQ}, {"errass", ZE_PREV_CALL}}},
        {"step too small", {{"setup-far-noerr", OK}, {"run", ZE_RK_PDC_STEP},
                            {"step", ZE_PREV_CALL_INI, kPrevStepIni}, {"step", ZE_PREV_CALL}}},
        {"assessment after a step too small", {{"setup-far-noerr", OK}, {"run", ZE_RK_PDC_STEP},
                                               {"errass", ZE_ERRASS_REQ}}},
        {"assessment broke down", {{"setup-far", OK}, {"run", ZE_RK_PDC_GLOBAL_ERROR_T}, {"errass", OK},
                                   {"errass", ZE_PREV_CALL_INI}, {"step", ZE_PREV_CALL}}},
        {"step after the breakdown", {{"setup-far", OK}, {"run", ZE_RK_PDC_GLOBAL_ERROR_T},
                                      {"step", ZE_PREV_CALL_INI}, {"errass", ZE_PREV_CALL}}},
        // Range integration, reset and interpolation.
        {"range on a one-step set-up", {{"setup", OK}, {"range", ZE_RK_INVALID_CALL, kRangeInvalid},
                                        {"step", ZE_PREV_CALL}}},
        {"range never set up", {{"range", ZE_NO_SETUP, kRangeNoSetup}}},
        {"range after a failed set-up", {{"setup-bad", ZE_REAL_RANGE_CONS}, {"range", ZE_PREV_CALL}}},
        {"range released", {{"setup-range", OK}, {"range", OK}, {"free", kNoReport},
                            {"range", ZE_MEMORY_FREED, kRangeFreed}}},
        {"range then assessment and interpolation", {{"setup-range", OK}, {"range", OK}, {"errass", OK},
                                                     {"stats", kNoReport}, {"interp", ZE_RK_INVALID_CALL,
                                                      kInterpInvalid}}},
        {"range to the end", {{"setup-range", OK}, {"range", OK}, {"range-end", OK},
                              {"range", ZE_RK_TGOT_EQ_TEND}, {"range", ZE_PREV_CALL}}},
        {"range neq", {{"setup-range", OK}, {"range-neq", ZE_NEQ}, {"range", ZE_PREV_CALL}}},
        {"range of the large pair", {{"setup-range-78", OK}, {"range", OK}, {"range-end", OK}}},
        {"reset on a range set-up", {{"setup-range", OK}, {"range", OK}, {"reset", ZE_RK_INVALID_CALL,
                                     kResetInvalid}, {"range", ZE_PREV_CALL}}},
        {"reset before a step", {{"setup", OK}, {"reset", ZE_MISSING_CALL, kResetMissing}, {"step", ZE_PREV_CALL}}},
        {"reset never set up", {{"reset", ZE_MISSING_CALL}}},
        {"reset between steps", {{"setup", OK}, {"step", OK}, {"reset", OK}, {"step", OK}, {"reset", OK},
                                 {"interp", OK}}},
        {"reset too close", {{"setup", OK}, {"step", OK}, {"reset-close", ZE_RK_STEP}, {"step", ZE_PREV_CALL}}},
        {"reset after a step too small", {{"setup-far-noerr", OK}, {"run", ZE_RK_PDC_STEP},
                                          {"reset", ZE_PREV_CALL_INI, kResetIni}}},
        {"reset released", {{"setup", OK}, {"step", OK}, {"free", kNoReport}, {"reset", ZE_MEMORY_FREED}}},
        {"interpolation before a step", {{"setup", OK}, {"interp", ZE_MISSING_CALL, kInterpMissing},
                                         {"step", ZE_PREV_CALL}}},
        {"interpolation between steps", {{"setup", OK}, {"step", OK}, {"interp", OK}, {"interp", OK},
                                         {"step", OK}, {"interp", OK}, {"errass", OK}}},
        {"interpolation after the stiff report", {{"setup-stiff", OK}, {"run-stiff", ZE_STIFF_PROBLEM},
                                                  {"interp", ZE_PREV_CALL_INI, kInterpIni}}},
        {"interpolation after a step too small", {{"setup-far-noerr", OK}, {"run", ZE_RK_PDC_STEP},
                                                  {"interp", ZE_PREV_CALL_INI}}},
        {"interpolation of the large pair", {{"setup-78", OK}, {"step", OK}, {"interp", ZE_RK_PX_METHOD},
                                             {"step", ZE_PREV_CALL}, {"interp", ZE_PREV_CALL}}},
        {"interpolation neq", {{"setup", OK}, {"step", OK}, {"interp-neq", ZE_NEQ, kInterpNeq},
                               {"interp", ZE_PREV_CALL}}},
        {"interpolation released", {{"setup", OK}, {"step", OK}, {"free", kNoReport},
                                    {"interp", ZE_MEMORY_FREED}}},
        {"interpolation never set up", {{"interp", ZE_MISSING_CALL}}},
        {"statistics report nothing", {{"stats", kNoReport}, {"setup", OK}, {"stats", kNoReport}, {"step", OK},
                                       {"stats", kNoReport}, {"errass", OK}}},
    };
    for (const Sequence &s : table) {
        SCOPED_TRACE(s.what);
        // A new record for each sequence, kept across its calls: the state left by one call is
        // what the next is tested against, and nothing passes between rows.
        Record r;
        for (std::size_t k = 0; k < s.calls.size(); ++k) {
            const Call &c = s.calls[k];
            SCOPED_TRACE(testing::Message() << "call " << k << " (" << c.op << ")");
            // A new recorder for each call, so that a report from an earlier call cannot satisfy
            // the check of this one.
            zor::test::Recorder rec;
            make(r, c.op, rec);
            if (c.code == kNoReport) {
                EXPECT_TRUE(rec.calls().empty());
                continue;
            }
            // Success counts as a report too, so rows expecting OK also need an entry here. The
            // assertion comes before the record is read, and its failure leaves the whole test,
            // skipping the remaining sequences.
            ASSERT_FALSE(rec.calls().empty());
            EXPECT_EQ(rec.record().code, c.code) << rec.record().message;
            if (c.text != nullptr) {
                EXPECT_STREQ(rec.record().message, c.text);
            }
        }
    }
}

// A refused direct call of the one-step routine on a record set up for
// the range routine also clears its range task.
TEST(RkCallSequence, InvalidCallClearsTheRangeTask) {
    Record r;
    ZorError e{};
    set_up(r, 0.5, FALSE, Zor_RK_Range, 1e-4, &e);
    // Establishes that the set-up did set the task; otherwise finding it FALSE after the refusal
    // would prove nothing.
    ASSERT_EQ(r->range_task, TRUE);
    EXPECT_EQ(one_step(r, 1, &e), ZE_RK_INVALID_CALL);
    EXPECT_EQ(r->range_task, FALSE);
    EXPECT_EQ(r->call_state[4], 1);
    // From inside the range routine (its slot holds -2) the call is made.
    d02ppc(r.get());
    // The refusal above would make the next step report ZE_PREV_CALL, so the record is released
    // and set up afresh with the same arguments. The slot written below is then the one difference
    // from the refused call.
    set_up(r, 0.5, FALSE, Zor_RK_Range, 1e-4, &e);
    Integer inside = -2;
    d02pdm(0, "d02pcc", &inside, r.get());
    EXPECT_EQ(one_step(r, 1, &e), ZE_NOERROR);
}

}  // namespace
