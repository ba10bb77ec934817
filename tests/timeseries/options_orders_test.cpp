// The options record (g13bxc, g13xzc), the orders record (g13byc, g13bzc),
// the flat copy of the orders (g13bxz), and the steps the estimator and the
// forecaster share: orders checks, model counts, option merging and output
// arrays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/capture.h"
#include "timeseries/model_setup.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

using zor::test::AllocationFailure;
using zor::test::Recorder;

namespace {

// The ASSERT leaves only this helper, so the test goes on after a failure, but calls()[0] is never
// read from an empty list. Exactly one report is required: a second one counts as a failure too.
void expect_report(const Recorder &rec, const char *routine, Integer code, const std::string &text) {
    ASSERT_EQ(rec.calls().size(), 1u) << text;
    EXPECT_EQ(rec.calls()[0].routine, routine);
    EXPECT_EQ(rec.calls()[0].code, code);
    EXPECT_EQ(rec.calls()[0].text, text);
}

// A non-zero pattern makes any field that an initialiser forgets to write stand out, where zeroed
// memory could pass for a proper null or 0.
void fill_junk(void *p, std::size_t n) { std::memset(p, 0x5a, n); }

// Starts from junk so that g13bxc must write every field the tests rely on. routine_name is set by
// hand after the fill, because g13bxc does not write it and it would otherwise be a wild pointer.
Zor_G13_Options fresh_options() {
    Zor_G13_Options o;
    fill_junk(&o, sizeof o);
    o.routine_name = "mine";
    g13bxc(&o);
    return o;
}

// Never needs to run: the merge test only compares its address.
void my_print(const Zor_G13_MonitorState *, Zor_Comm *) {}

}  // namespace

TEST(OptionsRecord, InitialiserWritesEveryUnsetValue) {
    const Zor_G13_Options o = fresh_options();
    EXPECT_EQ(o.arrays_attached, 0);
    EXPECT_STREQ(o.routine_name, "mine");  // left alone
    EXPECT_EQ(o.check_word1, ZOR_CHECK_WORD1);
    EXPECT_EQ(o.check_word2, ZOR_CHECK_WORD2);
    EXPECT_EQ(o.cfixed, FALSE);
    // Two marks stand for "unset": -1 for criteria and print_level, -11111 for the numeric
    // settings. The merge replaces them by defaults, so 0 stays usable as a real value.
    EXPECT_EQ(o.criteria, -1);
    EXPECT_EQ(o.max_iter, -11111);
    EXPECT_EQ(o.alpha, -11111.0);
    EXPECT_EQ(o.beta, -11111.0);
    EXPECT_EQ(o.delta, -11111.0);
    EXPECT_EQ(o.gamma, -11111.0);
    EXPECT_EQ(o.iter, 0);
    EXPECT_EQ(o.tdcorr, -11111);
    EXPECT_EQ(o.nresid, 0);
    EXPECT_EQ(o.tdinput_resp, -11111);
    EXPECT_EQ(o.lenstate, -11111);
    EXPECT_EQ(o.nstate, 0);
    EXPECT_EQ(o.print_level, -1);
    EXPECT_EQ(o.list, TRUE);
    EXPECT_EQ(o.print_fun, nullptr);
    // Walks the addresses of the five arrays and their five owner copies. Null in both is what
    // lets a release directly after initialisation find nothing to free.
    for (double *const *p : {&o.corr, &o.corr_owner, &o.resid, &o.resid_owner, &o.input_resp, &o.input_resp_owner,
                             &o.noise, &o.noise_owner, &o.state, &o.state_owner})
        EXPECT_EQ(*p, nullptr);
    for (char c : o.outfile) EXPECT_EQ(c, '\0');
}

// Ownership is told by comparing pointers: an array is freed only when it equals its owner copy.
// The record here mixes equal pairs, a missing owner copy and a differing one.
TEST(OptionsRecord, ReleaseFreesOnlyLibraryArraysInOrder) {
    Zor_G13_Options o = fresh_options();
    double mine[4];
    o.corr = o.corr_owner = static_cast<double *>(std::malloc(8 * sizeof(double)));
    o.resid = mine;  // the caller's: no owner copy
    o.noise = o.noise_owner = static_cast<double *>(std::malloc(sizeof(double)));
    o.state = mine;  // the caller's, over an owner copy of another array
    // An address inside a stack array: if the release freed through the owner copy without
    // comparing it with state, free would be handed a pointer that malloc never returned.
    o.state_owner = mine + 1;
    o.tdcorr = 3;
    o.nresid = 4;
    o.arrays_attached = 1;
    g13xzc(&o);
    EXPECT_EQ(o.corr, nullptr);
    EXPECT_EQ(o.corr_owner, nullptr);
    EXPECT_EQ(o.noise, nullptr);
    EXPECT_EQ(o.resid, mine);
    EXPECT_EQ(o.state, mine);
    EXPECT_EQ(o.state_owner, mine + 1);
    // Only pointers of freed arrays are cleared. The dimensions and arrays_attached keep their
    // values, so they do not tell whether an array is still there.
    EXPECT_EQ(o.tdcorr, 3);
    EXPECT_EQ(o.nresid, 4);
    EXPECT_EQ(o.arrays_attached, 1);
    g13xzc(&o);  // twice in a row: nothing left to free
    g13xzc(nullptr);

    // A record without its check words is not touched.
    Zor_G13_Options bare = fresh_options();
    // corr equals corr_owner, so the check word is the only thing that can stop the release. The
    // test then still owns p and frees it itself.
    bare.check_word2 = 0;
    double *p = static_cast<double *>(std::malloc(sizeof(double)));
    bare.corr = bare.corr_owner = p;
    g13xzc(&bare);
    EXPECT_EQ(bare.corr, p);
    std::free(p);
}

// Four series mean three inputs, hence four arrays of 3 Integers in one block of 12: delay at 0,
// omega_order at 3, delta_order at 6 and r at 9. Only the start of the block, held in delay, may
// go to free.
TEST(OrdersRecord, PreparesOneBlockForTheInputs) {
    Zor_TransfOrders t;
    fill_junk(&t, sizeof t);
    Recorder rec;
    g13byc(4, &t, rec.fail());
    // g13byc reports on success as well, with ZE_NOERROR, unlike check_arima_orders and
    // attach_outputs, which stay silent when all is well.
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "g13byc");
    EXPECT_EQ(rec.calls()[0].code, ZE_NOERROR);
    EXPECT_EQ(t.init_check, ZOR_CHECK_WORD2);
    ASSERT_NE(t.delay, nullptr);
    EXPECT_EQ(t.delay_owner, t.delay);
    EXPECT_EQ(t.omega_order, t.delay + 3);
    EXPECT_EQ(t.delta_order, t.delay + 6);
    EXPECT_EQ(t.r, t.delay + 9);
    EXPECT_EQ(t.omega_order_owner, t.omega_order);
    EXPECT_EQ(t.delta_order_owner, t.delta_order);
    EXPECT_EQ(t.r_owner, t.r);
    for (int i = 0; i < 12; ++i) t.delay[i] = i;  // the whole block is writable
    g13bzc(&t);
    for (Integer *const *p : {&t.delay, &t.delay_owner, &t.omega_order, &t.omega_order_owner, &t.delta_order,
                              &t.delta_order_owner, &t.r, &t.r_owner})
        EXPECT_EQ(*p, nullptr);
    // The check word outlives the arrays, so it alone does not prove that a record is usable; the
    // pointers must be looked at too.
    EXPECT_EQ(t.init_check, ZOR_CHECK_WORD2);
    g13bzc(&t);  // nothing owned any more
    g13bzc(nullptr);
}

TEST(OrdersRecord, OneSeriesAndBadCounts) {
    Zor_TransfOrders t;
    fill_junk(&t, sizeof t);
    t.init_check = 5;
    Recorder rec;
    // One series has no inputs, so there is nothing to allocate. The pointers are still set to
    // null over the junk, which keeps a later release harmless.
    g13byc(1, &t, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(t.init_check, 5);  // not written for one series
    EXPECT_EQ(t.delay, nullptr);
    EXPECT_EQ(t.r_owner, nullptr);

    Zor_TransfOrders before;
    fill_junk(&before, sizeof before);
    // A byte copy of the junk, compared again after the call, shows that a refused count leaves
    // the whole record unwritten.
    Zor_TransfOrders u = before;
    Recorder rec2;
    g13byc(0, &u, rec2.fail());
    expect_report(rec2, "g13byc", ZE_INT_ARG_LT,
                  "ZE_INT_ARG_LT:\n  On entry, nseries must not be less than 1: nseries = 0.");
    EXPECT_EQ(std::memcmp(&u, &before, sizeof u), 0);

    Recorder rec3;
    g13byc(3, nullptr, rec3.fail());  // ignored
    EXPECT_EQ(rec3.record().code, ZE_NOERROR);
}

TEST(OrdersRecord, AllocationFailureLeavesTheCheckWordSet) {
    Zor_TransfOrders t;
    fill_junk(&t, sizeof t);
    Recorder rec;
    {
        // Makes the first allocation fail. The inner scope ends the failure before the checks
        // below, which need memory for their own strings.
        AllocationFailure first(1);
        g13byc(3, &t, rec.fail());
    }
    expect_report(rec, "g13byc", ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    // After a failed allocation the record carries a valid check word with null pointers.
    // check_transfer_orders therefore has to test each pointer, and g13bzc has to accept such a
    // record.
    EXPECT_EQ(t.init_check, ZOR_CHECK_WORD2);
    EXPECT_EQ(t.delay, nullptr);
    EXPECT_EQ(t.omega_order_owner, nullptr);
    g13bzc(&t);
}

// Each of the four arrays is compared with its own owner copy. delta_order and r still match and
// are cleared, while omega_order and delay were replaced and stay, along with their owner copies.
TEST(OrdersRecord, ReleaseLeavesSubstitutedArrays) {
    Zor_TransfOrders t;
    g13byc(3, &t, nullptr);
    Integer mine[2] = {1, 2};
    Integer *const owner_omega = t.omega_order_owner;
    t.omega_order = mine;  // the caller's
    t.delay = mine;        // the caller's: the block is not freed through it
    // The block is released only while delay still equals delay_owner. Here it does not, so the
    // address is kept for the test to free at the end.
    Integer *const block = t.delay_owner;
    g13bzc(&t);
    EXPECT_EQ(t.r, nullptr);
    EXPECT_EQ(t.delta_order, nullptr);
    EXPECT_EQ(t.omega_order, mine);
    EXPECT_EQ(t.omega_order_owner, owner_omega);
    EXPECT_EQ(t.delay, mine);
    EXPECT_EQ(t.delay_owner, block);
    std::free(block);
}

TEST(OrdersRecord, FlatCopy) {
    // Seven different values in field order p, d, q, bigp, bigd, bigq, s, so that any swap in the
    // copy shows.
    const Zor_ArimaOrder a{1, 2, 3, 4, 5, 6, 7};
    Zor_TransfOrders t;
    g13byc(3, &t, nullptr);
    // Two inputs, one pair per array: delay 10, 11; omega_order 20, 21; delta_order 30, 31; r 1,
    // 3. For nseries 3 the flat copy equals the block itself.
    const Integer values[8] = {10, 11, 20, 21, 30, 31, 1, 3};
    std::memcpy(t.delay, values, sizeof values);
    Integer out7[7], flat[8];
    g13bxz(&a, &t, 3, out7, flat);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out7[i], i + 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(flat[i], values[i]);
    // With a larger record than the call needs, the blocks of the call.
    Integer flat1[4] = {-9, -9, -9, -9};
    // Two series need one input, so one value is taken from the start of each array: 10, 20, 30,
    // 1. Copying the first four Integers of the block would give 10, 11, 20, 21 instead.
    g13bxz(&a, &t, 2, out7, flat1);
    const Integer want[4] = {10, 20, 30, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flat1[i], want[i]);
    g13bxz(&a, nullptr, 1, out7, nullptr);  // one series: transfv not read
    g13bzc(&t);
}

// ---- shared steps of the drivers ----

TEST(ModelSetup, ArimaOrdersSignAndSeason) {
    // Signs come first, then the season against the seasonal orders. The fourth case has both bigd
    // 2 and bigq 1 with s 0, and the report names bigd, which fixes the order of those two checks.
    struct Case {
        Zor_ArimaOrder a;
        Integer code;
        const char *text;
    } cases[] = {
        {{-1, 0, 0, 0, 0, 0, 0}, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, arimav.p must not be less than 0: arimav.p = -1."},
        {{0, 0, 0, 0, 0, -2, 4}, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, arimav.bigq must not be less than 0: arimav.bigq = -2."},
        {{0, 0, 0, 0, 0, 0, -4}, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, arimav.s must not be less than 0: arimav.s = -4."},
        {{1, 1, 1, 0, 2, 1, 0}, ZE_2_INT_ARG_CONS,
         "ZE_2_INT_ARG_CONS:\n  On entry arimav.s = 0 while arimav.bigd = 2.\n"
         "  These parameters must satisfy arimav.s>0 when arimav.bigd>0"},
        {{0, 0, 0, 0, 0, 3, 0}, ZE_2_INT_ARG_CONS,
         "ZE_2_INT_ARG_CONS:\n  On entry arimav.s = 0 while arimav.bigq = 3.\n"
         "  These parameters must satisfy arimav.s>0 when arimav.bigq>0"},
    };
    for (const auto &c : cases) {
        Recorder rec;
        EXPECT_FALSE(zor::timeseries::check_arima_orders(rec.fail(), "g13bec", c.a));
        expect_report(rec, "g13bec", c.code, c.text);
    }
    Recorder ok;
    EXPECT_TRUE(zor::timeseries::check_arima_orders(ok.fail(), "g13bec", {2, 1, 0, 1, 1, 1, 12}));
    // Success makes no call at all, so a caller must go by the returned value and not wait for a
    // ZE_NOERROR report.
    EXPECT_TRUE(ok.calls().empty());
}

// Works on one record and breaks it step by step. The order of the steps matters, since each
// expected report depends on the faults left in place by the lines before it.
TEST(ModelSetup, TransferOrdersChecks) {
    using zor::timeseries::check_transfer_orders;
    const std::string not_init =
        "ZE_G13_ORDERS_NOT_INIT:\n  On entry, the orders array structure, transfv, has not been successfully\n"
        "  initialised using function zor_tsa_transf_orders (g13byc).";
    Zor_TransfOrders t;
    g13byc(3, &t, nullptr);  // two inputs
    // Two inputs, read by array: delay 0, 2; omega_order 1, 0; delta_order 0, 3; r 2, 3. Input 0
    // is thus of kind 2 and input 1 of kind 3.
    const Integer good[8] = {0, 2, 1, 0, 0, 3, 2, 3};
    std::memcpy(t.delay, good, sizeof good);

    // A null error argument is allowed, and so is a null record when there is only one series.
    EXPECT_TRUE(check_transfer_orders(nullptr, "g13bec", 3, &t));
    EXPECT_TRUE(check_transfer_orders(nullptr, "g13bec", 2, &t));  // made for more inputs: accepted
    EXPECT_TRUE(check_transfer_orders(nullptr, "g13bec", 1, nullptr));

    auto outcome = [&](Zor_TransfOrders *rec_t, Integer nseries, Integer code, const std::string &text) {
        Recorder rec;
        EXPECT_FALSE(check_transfer_orders(rec.fail(), "g13bjc", nseries, rec_t));
        expect_report(rec, "g13bjc", code, text);
    };
    outcome(nullptr, 2, ZE_G13_ORDERS_NOT_INIT, not_init);
    // Four series need three inputs but the record holds two. Too few is an error, while too many
    // was accepted above, although the message speaks of "not equal".
    outcome(&t, 4, ZE_NSER_INCONSIST,
            "ZE_NSER_INCONSIST:\n  Value of nseries passed to zor_tsa_transf_orders(g13byc)\n"
            "  was 3 which is not equal to the value 4 passed in this function.");

    // The count comes from the owner copies: arrays of the caller's
    // elsewhere in memory change nothing.
    Integer mine[16] = {0, 2, 5, 5, 0, 3, 5, 5, 2, 3};
    // A shallow copy: the owner copies still point into the block of t, two Integers apart, which
    // gives 2 + 1 = 3 series. The copy must not be released, or the block of t would go with it.
    Zor_TransfOrders moved = t;
    moved.delay = mine;
    moved.omega_order = mine + 4;  // four apart, not the record's two
    moved.delta_order = mine + 8;
    moved.r = mine + 12;
    mine[12] = 2;
    mine[13] = 3;
    EXPECT_TRUE(check_transfer_orders(nullptr, "g13bec", 3, &moved));
    // The replaced arrays lie four apart, so a count taken from them would be 4 + 1 = 5 and this
    // call would pass. The report of 3 proves that the owner copies were used.
    outcome(&moved, 5, ZE_NSER_INCONSIST,
            "ZE_NSER_INCONSIST:\n  Value of nseries passed to zor_tsa_transf_orders(g13byc)\n"
            "  was 3 which is not equal to the value 5 passed in this function.");

    // Missing pieces.
    for (int which = 0; which < 7; ++which) {
        // A fresh copy for each round keeps t whole, so every round has exactly one piece missing.
        Zor_TransfOrders bad = t;
        switch (which) {
        case 0: bad.init_check = 0; break;
        case 1: bad.delay = nullptr; break;
        case 2: bad.delay_owner = nullptr; break;
        case 3: bad.omega_order = nullptr; break;
        case 4: bad.omega_order_owner = nullptr; break;
        case 5: bad.delta_order = nullptr; break;
        default: bad.r = nullptr; break;
        }
        // nseries 2 is within what the record was made for, so only the missing piece can cause
        // the report.
        outcome(&bad, 2, ZE_G13_ORDERS_NOT_INIT, not_init);
    }

    // Kinds, then signs of the orders of kinds 2 and 3.
    t.r[1] = 4;
    t.delay[0] = -1;  // input 0 is of kind 2 but the kind check comes first
    outcome(&t, 3, ZE_INT_ARRAY_2,
            "ZE_INT_ARRAY_2:\n  Value 4 given to transfv.r[1] not valid.\n  Correct range for elements of transfv.r "
            "is 1 <= r[i] <= 3.");
    // 4 lies just above the range of kinds and 0 just below it, so both ends are tested.
    t.r[1] = 0;
    outcome(&t, 3, ZE_INT_ARRAY_2,
            "ZE_INT_ARRAY_2:\n  Value 0 given to transfv.r[1] not valid.\n  Correct range for elements of transfv.r "
            "is 1 <= r[i] <= 3.");
    // With the kinds valid again, the -1 left in delay[0] is reached and reported.
    t.r[1] = 3;
    outcome(&t, 3, ZE_INT_ARRAY_1,
            "ZE_INT_ARRAY_1:\n  Value -1 given to transfv.delay[0] not valid.\n  Correct range for elements of "
            "transfv.delay is transfv.delay[i] >= 0.");
    t.delay[0] = 0;
    // Belongs to input 1, which is of kind 3 at this point, so its sign is checked. The next step
    // makes the same input kind 1 and leaves the -3 in place to show that it is then skipped.
    t.delta_order[1] = -3;
    outcome(&t, 3, ZE_INT_ARRAY_1,
            "ZE_INT_ARRAY_1:\n  Value -3 given to transfv.delta_order[1] not valid.\n  Correct range for elements of "
            "transfv.delta_order is transfv.delta_order[i] >= 0.");
    // A plain regressor's other orders are ignored.
    t.r[1] = 1;
    EXPECT_TRUE(check_transfer_orders(nullptr, "g13bec", 3, &t));
    g13bzc(&t);
}

TEST(ModelSetup, CountsOfAModel) {
    // p 2, d 1, q 1, P 1, D 1, Q 2, s 4; inputs: kind 1; kind 2 (b 2, 1, 2);
    // kind 3 (b 1, 3, 1).
    const Integer mr[7] = {2, 1, 1, 1, 1, 2, 4};
    // Laid out like the flat copy from g13bxz, with three inputs per array: delay 0, 2, 1;
    // omega_order 0, 1, 3; delta_order 0, 2, 1; r 1, 2, 3.
    const Integer mt[12] = {0, 2, 1, 0, 1, 3, 0, 2, 1, 1, 2, 3};
    const auto c = zor::timeseries::count_model(mr, mt, 3);
    // p + q + P + Q = 2 + 1 + 1 + 2; the differencing orders d and D add no parameters.
    EXPECT_EQ(c.narima, 6);
    // A kind 1 input counts one parameter. The others count 1 + omega_order + delta_order: 1 + 1 +
    // 2 = 4 for kind 2 and 1 + 3 + 1 = 5 for kind 3. The delay adds none.
    EXPECT_EQ(c.ninput, 1 + 4 + 5);
    // One more than narima and ninput together: 6 + 10 + 1.
    EXPECT_EQ(c.npara, 17);
    // d + s D = 1 + 4 * 1.
    EXPECT_EQ(c.nd, 5);
    EXPECT_EQ(c.npre_sum, 4);
    EXPECT_EQ(c.nkind1, 1);
    // max(s Q, p) + s P + s D + d + q + (2 + 1 + 2) + (1 + 3 + 1)
    EXPECT_EQ(c.lenstate, 8 + 4 + 4 + 1 + 1 + 5 + 5);
    EXPECT_FALSE(c.input_without_parameters);
    // Large orders: formed in 64 bits.
    const Integer big[7] = {0, 0, 0, 0, 3, 2, 1000000000};
    // nd is s D = 3 * 1000000000 and lenstate adds s Q = 2 * 1000000000. Both exceed the 32-bit
    // range, so the products must be widened before multiplying. With no inputs the second array
    // may be null.
    const auto b = zor::timeseries::count_model(big, nullptr, 0);
    EXPECT_EQ(b.nd, 3000000000LL);
    EXPECT_EQ(b.lenstate, 5000000000LL);
}

TEST(ModelSetup, EstimatorMergeWritesDefaultsBack) {
    Zor_G13_Options internal, caller = fresh_options();
    zor::timeseries::estimator_defaults(internal);
    // Works both ways: set values go from the caller to the internal record, and the defaults used
    // for unset ones are written back to the caller, along with the routine name. A caller who
    // reuses the record then passes those defaults as set values.
    zor::timeseries::merge_estimator_options(caller, internal);
    EXPECT_STREQ(caller.routine_name, "g13bec");
    EXPECT_EQ(caller.criteria, Zor_Exact);
    EXPECT_EQ(caller.max_iter, 50);
    EXPECT_EQ(caller.alpha, 0.01);
    EXPECT_EQ(caller.beta, 10.0);
    EXPECT_EQ(caller.delta, 1000.0);
    EXPECT_EQ(caller.gamma, std::max(100.0 * x02ajc(), 1.0e-7));
    EXPECT_STREQ(internal.outfile, "g13bece.r");
    EXPECT_EQ(internal.print_level, Zor_Soln);
    EXPECT_EQ(internal.list, TRUE);

    // Set values are taken; an unlisted print level is not; an 80-character
    // outfile without terminator is cut to 79.
    Zor_G13_Options c2 = fresh_options();
    c2.criteria = Zor_Marginal;
    // Zero iterations is a real request and must not be mistaken for an unset value.
    c2.max_iter = 0;
    c2.gamma = 0.5;
    c2.cfixed = TRUE;
    c2.list = FALSE;
    c2.print_level = Zor_Iter_Long;
    c2.print_fun = my_print;
    // Fills all 80 characters, so there is no terminator to stop a plain string copy; the merge
    // must stop by the array size.
    std::memset(c2.outfile, 'f', sizeof c2.outfile);
    Zor_G13_Options in2;
    zor::timeseries::estimator_defaults(in2);
    zor::timeseries::merge_estimator_options(c2, in2);
    EXPECT_EQ(in2.criteria, Zor_Marginal);
    EXPECT_EQ(in2.max_iter, 0);
    EXPECT_EQ(in2.gamma, 0.5);
    EXPECT_EQ(in2.alpha, 0.01);
    EXPECT_EQ(in2.cfixed, TRUE);
    EXPECT_EQ(in2.list, FALSE);
    EXPECT_EQ(in2.print_level, Zor_Soln);
    EXPECT_EQ(in2.print_fun, my_print);
    EXPECT_EQ(std::string(in2.outfile), std::string(79, 'f'));

    // The levels the estimator accepts. One outside this list, such as Zor_Iter_Long above, falls
    // back to Zor_Soln without a report.
    for (Integer level : {Zor_NoPrint, Zor_Soln, Zor_Iter, Zor_Soln_Iter, Zor_Soln_Iter_Full}) {
        Zor_G13_Options c3 = fresh_options(), in3;
        c3.print_level = level;
        zor::timeseries::estimator_defaults(in3);
        zor::timeseries::merge_estimator_options(c3, in3);
        EXPECT_EQ(in3.print_level, level);
    }
}

// Gives max_iter and print_level real values, so that the internal defaults of 0 and Zor_NoPrint
// can only remain if the merge ignores them.
TEST(ModelSetup, ForecasterMergeTakesOnlyCfixed) {
    Zor_G13_Options caller = fresh_options(), internal;
    caller.cfixed = TRUE;
    caller.max_iter = 7;
    caller.print_level = Zor_Soln_Iter;
    zor::timeseries::forecaster_defaults(internal);
    zor::timeseries::merge_forecaster_options(caller, internal);
    EXPECT_STREQ(caller.routine_name, "g13bjc");
    EXPECT_EQ(internal.cfixed, TRUE);
    EXPECT_EQ(internal.max_iter, 0);
    EXPECT_EQ(internal.criteria, Zor_LeastSquares);
    EXPECT_EQ(internal.print_level, Zor_NoPrint);
    EXPECT_EQ(caller.max_iter, 7);
}

namespace {

// Asks for all five arrays. The sizes give corr 4 x 4 = 16 values, input_resp 10 x 2 = 20 and
// state 6, so the tests write to elements 15, 19 and 5, the last of each.
zor::timeseries::OutputNeeds estimator_needs() {
    zor::timeseries::OutputNeeds n;
    n.corr = n.resid = n.input_resp = n.noise = n.state = true;
    n.npara = 4;
    n.nresid = 9;
    n.nrows = 10;
    n.nin = 2;
    n.lenstate = 6;
    return n;
}

}  // namespace

TEST(ModelSetup, AttachAllocatesAndRenews) {
    using zor::timeseries::attach_outputs;
    Zor_G13_Options caller = fresh_options(), internal;
    zor::timeseries::estimator_defaults(internal);
    Recorder rec;
    ASSERT_TRUE(attach_outputs(rec.fail(), "g13bec", &caller, internal, estimator_needs()));
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(caller.arrays_attached, 1);
    EXPECT_EQ(caller.tdcorr, 4);
    EXPECT_EQ(caller.nresid, 9);
    EXPECT_EQ(caller.tdinput_resp, 2);
    EXPECT_EQ(caller.lenstate, 6);
    for (auto f : {&Zor_G13_Options::corr, &Zor_G13_Options::resid, &Zor_G13_Options::input_resp,
                   &Zor_G13_Options::noise, &Zor_G13_Options::state}) {
        // Both records share the same arrays: results written through the internal record are seen
        // by the caller, and the arrays must be released through only one of the two.
        ASSERT_NE(caller.*f, nullptr);
        EXPECT_EQ(internal.*f, caller.*f);
    }
    EXPECT_EQ(caller.corr_owner, caller.corr);
    caller.corr[15] = 1.0;  // 4 x 4
    caller.input_resp[19] = 1.0;
    caller.state[5] = 1.0;

    // A second call with a caller's own resid: the library's arrays are
    // renewed, the caller's survives.
    double mine[9];
    // Once resid points elsewhere, the library no longer frees the old array, even though
    // resid_owner still holds its address. The test keeps the address and frees it at the end.
    double *const replaced = caller.resid;  // the caller drops the library's array and frees it
    caller.resid = mine;
    Zor_G13_Options internal2;
    zor::timeseries::estimator_defaults(internal2);
    ASSERT_TRUE(attach_outputs(nullptr, "g13bec", &caller, internal2, estimator_needs()));
    EXPECT_EQ(caller.resid, mine);
    EXPECT_EQ(internal2.resid, mine);
    EXPECT_EQ(internal2.resid_owner, caller.resid_owner);
    g13xzc(&caller);
    EXPECT_EQ(caller.resid, mine);
    EXPECT_EQ(caller.corr, nullptr);
    std::free(replaced);

    // Without a caller record, into the internal record alone; no input
    // array for one series, no state of length 0.
    Zor_G13_Options alone;
    zor::timeseries::estimator_defaults(alone);
    auto need = estimator_needs();
    // The request flags stay true; a size of 0 alone is enough to leave input_resp and state null.
    need.nin = 0;
    need.lenstate = 0;
    ASSERT_TRUE(attach_outputs(nullptr, "g13bec", nullptr, alone, need));
    EXPECT_EQ(alone.input_resp, nullptr);
    EXPECT_EQ(alone.state, nullptr);
    EXPECT_NE(alone.noise, nullptr);
    g13xzc(&alone);
    EXPECT_EQ(alone.noise, nullptr);
}

// Each case puts one array of the caller's own in place, with a dimension one too small, and
// checks that attach_outputs refuses before it renews anything.
TEST(ModelSetup, AttachChecksTheCallersArraysFirst) {
    using zor::timeseries::attach_outputs;
    struct Case {
        int which;
        const char *text;
    } cases[] = {
        {0, "ZE_2_INT_ARG_LT:\n  On entry options.tdcorr =  3 while npara =  4.\n"
            "  These parameters must satisfy options.tdcorr >= npara"},
        {1, "ZE_2_INT_ARG_LT:\n  On entry options.tdinput_resp =  1 while nseries - 1 =  2.\n"
            "  These parameters must satisfy options.tdinput_resp >= nseries-1"},
        {2, "ZE_2_INT_ARG_LT:\n  On entry options.lenstate =  5 while state length =  6.\n"
            "  These parameters must satisfy options.lenstate >= state length"},
    };
    double mine[64];
    for (const auto &c : cases) {
        Zor_G13_Options caller = fresh_options(), internal;
        zor::timeseries::estimator_defaults(internal);
        ASSERT_TRUE(attach_outputs(nullptr, "g13bec", &caller, internal, estimator_needs()));
        switch (c.which) {
        case 0:
            g13xzc(&caller);  // frees corr too: put the caller's in its place
            // The release above cleared noise, so a new library-style array, equal to its owner
            // copy, is put there. Without it, the later comparison of noise would only compare
            // null with null.
            caller.noise = caller.noise_owner = static_cast<double *>(std::malloc(10 * sizeof(double)));
            caller.corr = mine;
            caller.tdcorr = 3;
            break;
        case 1:
            // input_resp_owner keeps the old address, now freed. That does no harm, because it
            // differs from input_resp and so is neither freed nor renewed.
            std::free(caller.input_resp);  // replaced by the caller's own
            caller.input_resp = mine;
            caller.tdinput_resp = 1;
            break;
        default:
            std::free(caller.state);
            caller.state = mine;
            caller.lenstate = 5;
            break;
        }
        double *const noise_before = caller.noise;
        Recorder rec;
        Zor_G13_Options internal2;
        zor::timeseries::estimator_defaults(internal2);
        EXPECT_FALSE(attach_outputs(rec.fail(), "g13bec", &caller, internal2, estimator_needs()));
        expect_report(rec, "g13bec", ZE_2_INT_ARG_LT, c.text);
        EXPECT_EQ(caller.noise, noise_before) << "nothing freed before the check";
        // Frees the library arrays that the refused call left in place; mine differs from its
        // owner copy and is passed over.
        g13xzc(&caller);
    }
}

TEST(ModelSetup, AttachAllocationFailure) {
    // Five arrays are requested, so each k makes a different one of the five allocations fail.
    for (long k = 1; k <= 5; ++k) {
        Zor_G13_Options caller = fresh_options(), internal;
        zor::timeseries::estimator_defaults(internal);
        Recorder rec;
        {
            AllocationFailure nth(k);
            EXPECT_FALSE(zor::timeseries::attach_outputs(rec.fail(), "g13bec", &caller, internal, estimator_needs()));
        }
        expect_report(rec, "g13bec", ZE_ALLOC_FAIL, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        // What was attached before the failure stays with the caller's record.
        EXPECT_EQ(caller.corr != nullptr, k > 1) << k;
        g13xzc(&caller);
    }
}
