// The estimator end to end: least-squares fits against scipy's least_squares
// over the same models, the checks in their order, the option listing and
// the final report, the engine's statuses and the ownership of the output
// arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fitting/bounded_call.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;
// Serves both as an illegal option value and as the mark of an output nobody wrote. NaN compares
// unequal even to itself, so tests look for it with std::isnan, not with an equality check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A model with its series, its orders record and the scipy solution.
struct Model {
    Zor_ArimaOrder arimav{};
    Zor_TransfOrders transfv{};
    Integer nseries = 1, n = 0;
    // xxy holds n rows of nseries values, one row per time point, with the output series in the
    // last column. start and want have one entry per parameter, the constant last.
    Vec xxy, start, want;
    double want_s = 0;

    Model() = default;
    // transfv points to storage that g13byc sets up and the destructor hands to g13bzc, so a
    // member-wise copy would release the same blocks twice. The copy makes its own blocks and
    // takes over the integers alone. Growth of the vector in models() goes through here too,
    // because declaring a copy constructor suppresses the implicit move.
    Model(const Model &o) : arimav(o.arimav), nseries(o.nseries), n(o.n), xxy(o.xxy), start(o.start),
                            want(o.want), want_s(o.want_s) {
        std::memset(&transfv, 0, sizeof transfv);
        if (nseries > 1) {
            g13byc(nseries, &transfv, nullptr);
            // One run over four blocks of nseries - 1 entries. With nseries = 2 it copies 4
            // integers: one delay, one omega order, one delta order and one r.
            for (Integer i = 0; i < 4 * (nseries - 1); ++i) transfv.delay[i] = o.transfv.delay[i];
        }
    }
    // Assignment would also have to release the target's own blocks first. Since no test needs it,
    // it is deleted, not left to the compiler's member-wise version.
    Model &operator=(const Model &) = delete;
    ~Model() {
        // The same condition as where the blocks are made, so nseries must not change after
        // construction. The error cases respect this by altering a separate nseries variable that
        // goes to the call.
        if (nseries > 1) {
            transfv.init_check = ZOR_CHECK_WORD2;  // a case may have spoilt it
            g13bzc(&transfv);
        }
    }
};

// Reads the "fit" rows in file order, and tests pick models by that position. After the label and
// one skipped column a row holds nseries, n, seven ARIMA orders, the transfer orders if there are
// inputs, npara, the start values, the series, the reference sum of squares and the reference
// parameters.
std::vector<Model> models() {
    std::vector<Model> out;
    for (const auto &row : zor::test::read_reference_table("g13_univariate_reference.txt")) {
        if (row.text(0) != "fit") continue;
        // The reference is good until the next emplace_back, which may move the storage, so it is
        // used within this pass of the loop alone.
        Model &m = out.emplace_back();
        std::size_t at = 2;
        m.nseries = static_cast<Integer>(row.integer(at++));
        m.n = static_cast<Integer>(row.integer(at++));
        Integer mr[7];
        for (Integer &v : mr) v = static_cast<Integer>(row.integer(at++));
        // Aggregate initialisation follows the declaration order of the record: d is second, bigd
        // fifth and s last, as the differencing case below also relies on.
        m.arimav = {mr[0], mr[1], mr[2], mr[3], mr[4], mr[5], mr[6]};
        std::memset(&m.transfv, 0, sizeof m.transfv);
        if (m.nseries > 1) {
            g13byc(m.nseries, &m.transfv, nullptr);
            // delay, omega_order, delta_order and r are consecutive blocks.
            for (Integer i = 0; i < 4 * (m.nseries - 1); ++i)
                m.transfv.delay[i] = static_cast<Integer>(row.integer(at++));
        }
        // The count comes before the values it governs and is used twice, for the start values
        // here and for the solution that closes the row.
        const auto npara = static_cast<std::size_t>(row.integer(at++));
        for (std::size_t i = 0; i < npara; ++i) m.start.push_back(row.real(at++));
        for (Integer i = 0; i < m.n * m.nseries; ++i) m.xxy.push_back(row.real(at++));
        m.want_s = row.real(at++);
        for (std::size_t i = 0; i < npara; ++i) m.want.push_back(row.real(at++));
    }
    return out;
}

// What one call gives.
struct Outcome {
    Vec para, sd;
    // NaN start values let a test tell an output that was left alone from one that was computed,
    // as the npara checks do with df.
    double rss = kNaN, objf = kNaN, df = kNaN;
};

// Works on a copy of the parameters, so the shared model stays as read and can be fitted again. An
// empty para selects the model's start values, which means a parameter vector of length zero can't
// be passed through here.
Outcome run(const Model &m, Zor_G13_Options *opt, ZorError *fail, Vec para = {}) {
    Outcome o;
    o.para = para.empty() ? m.start : para;
    o.sd.assign(o.para.size(), kNaN);
    g13bec(&m.arimav, m.nseries, &m.transfv, o.para.data(), static_cast<Integer>(o.para.size()), m.n, m.xxy.data(),
           m.nseries, o.sd.data(), &o.rss, &o.objf, &o.df, opt, fail);
    return o;
}

// With neither listing nor printing a fit opens no report file, so tests using this record need no
// temporary directory. g13bxc has to come first: the record is uninitialised until then, and the
// settings below replace its defaults.
Zor_G13_Options quiet_options(Integer criteria = Zor_LeastSquares) {
    Zor_G13_Options o;
    g13bxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.criteria = criteria;
    // Four times the default of 50, to leave the fits room to converge to the reference tolerance.
    o.max_iter = 200;
    return o;
}

// Binary mode keeps line ends as written, since one test compares a whole file. A missing file
// gives an empty string, so a later find simply reports npos.
std::string slurp(const std::filesystem::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Clearing the field and copying at most size - 1 characters leaves a terminating zero at the end.
// The unterminated name in the listing test is therefore set by hand, not through this helper.
void set_outfile(Zor_G13_Options &o, const char *name) {
    std::memset(o.outfile, 0, sizeof o.outfile);
    std::strncpy(o.outfile, name, sizeof o.outfile - 1);
}

// The format must contain exactly one conversion, for a double. Text beyond 127 characters would
// be cut off.
std::string fmt(const char *f, double a) {
    char b[128];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

}  // namespace

TEST(ModelEstimator, LeastSquaresMatchesScipy) {
    auto ms = models();
    // The other tests index up to ms[4] without checking the size, so a shortened reference table
    // shows up here first.
    ASSERT_EQ(ms.size(), 5u);
    for (const Model &m : ms) {
        Zor_G13_Options opt = quiet_options();
        Recorder rec;
        const Outcome o = run(m, &opt, rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        EXPECT_NEAR(o.rss, m.want_s, 1e-6 * m.want_s);
        // Under the least-squares criterion the objective is the residual sum of squares itself,
        // hence exact equality.
        EXPECT_EQ(o.objf, o.rss);
        // The parameters get a looser tolerance than the sum of squares. Near a minimum the sum is
        // flat: an error e in a parameter changes it by the order of e squared, so two optimisers
        // can agree closely on the sum and less closely on the parameters.
        for (std::size_t i = 0; i < m.want.size(); ++i) EXPECT_NEAR(o.para[i], m.want[i], 2e-3) << i;
        // Values lost to differencing: d for the ordinary part and s for each seasonal one. With d
        // = 1, s = 12 and bigd = 1 that is 13.
        const Integer nd = m.arimav.d + m.arimav.s * m.arimav.bigd;
        const auto npara = static_cast<Integer>(m.start.size());
        // npara includes the constant, so this comes to n - nd - npara. With n = 100, no
        // differencing and 3 parameters: 100 - 0 - 2 - 1 = 97.
        EXPECT_EQ(o.df, m.n - nd - (npara - 1) - 1.0);
        // Outputs attached and consistent with each other.
        EXPECT_GE(opt.iter, 1);
        EXPECT_EQ(opt.arrays_attached, 1);
        EXPECT_STREQ(opt.routine_name, "g13bec");
        EXPECT_EQ(opt.tdcorr, npara);
        EXPECT_EQ(opt.nresid, m.n - nd);
        double ss = 0;
        for (Integer t = 0; t < opt.nresid; ++t) ss += opt.resid[t] * opt.resid[t];
        // A one-sided check: the returned residuals may account for less than the reported sum but
        // not for more, apart from rounding.
        EXPECT_LE(ss, o.rss * (1 + 1e-9));
        // corr is stored by rows with stride tdcorr, which equals npara here, so element (i, i) is
        // at i * npara + i.
        for (Integer i = 0; i < npara; ++i) EXPECT_EQ(opt.corr[i * npara + i], 1.0);
        if (m.nseries > 1) {
            // One column for each input. The loop below indexes as for a single input:
            // input_resp[t] is row t, and t * 2 + 1 is the output column of a two-series row.
            EXPECT_EQ(opt.tdinput_resp, m.nseries - 1);
            // The output is the sum of the input responses and the noise.
            for (Integer t = 0; t < m.n; ++t)
                EXPECT_NEAR(opt.input_resp[t] + opt.noise[t], m.xxy[static_cast<std::size_t>(t * 2 + 1)], 1e-9);
        } else {
            // Without inputs there is nothing to subtract, so the noise is the series itself and
            // is compared exactly.
            EXPECT_EQ(opt.input_resp, nullptr);
            for (Integer t = 0; t < m.n; ++t) EXPECT_EQ(opt.noise[t], m.xxy[static_cast<std::size_t>(t)]);
        }
        EXPECT_GE(opt.nstate, 0);
        EXPECT_LE(opt.nstate, opt.lenstate);
        g13xzc(&opt);
    }
}

TEST(ModelEstimator, DefaultsAreWrittenBackAndCriteriaAgree) {
    auto ms = models();
    const Model &m = ms[1];  // ARMA(1,1)
    // Apart from printing and listing, nothing is set after g13bxc. The values checked after the
    // run are thus the defaults in force, read back from the caller's record.
    Zor_G13_Options opt;
    g13bxc(&opt);
    opt.print_level = Zor_NoPrint;
    opt.list = FALSE;
    Recorder rec;
    const Outcome exact = run(m, &opt, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(opt.criteria, Zor_Exact);
    EXPECT_EQ(opt.max_iter, 50);
    EXPECT_EQ(opt.alpha, 0.01);
    EXPECT_EQ(opt.beta, 10.0);
    EXPECT_EQ(opt.delta, 1000.0);
    // The floor of 1e-7 applies whenever x02ajc() is below 1e-9; above that the first term takes
    // over.
    EXPECT_EQ(opt.gamma, std::max(100.0 * x02ajc(), 1.0e-7));
    EXPECT_EQ(opt.cfixed, FALSE);
    // The exact criterion's estimates lie near the least-squares ones, and its
    // value there is not above its value at the least-squares estimate.
    for (std::size_t i = 0; i < m.want.size(); ++i) EXPECT_NEAR(exact.para[i], m.want[i], 0.15);
    // With no iterations allowed the call evaluates the criterion at the parameters it is given.
    // Passing the least-squares solution thus yields the exact objective at that point for the
    // comparison. The same record is used again, so its arrays from the first run are replaced.
    opt.max_iter = 0;
    const Outcome at_ls = run(m, &opt, nullptr, m.want);
    EXPECT_LE(exact.objf, at_ls.objf * (1 + 1e-9));
    // Marginal, and a fixed constant: its sd is 0, df counts one more.
    Zor_G13_Options mo = quiet_options(Zor_Marginal);
    mo.cfixed = TRUE;
    Vec start = m.start;
    // The constant is the last parameter. A value that is not the estimate shows that cfixed holds
    // it exactly as supplied.
    start.back() = 0.25;
    Recorder rec2;
    const Outcome marg = run(m, &mo, rec2.fail(), start);
    EXPECT_EQ(rec2.record().code, ZE_NOERROR);
    EXPECT_EQ(marg.para.back(), 0.25);
    EXPECT_EQ(marg.sd.back(), 0.0);
    // With the constant held, phi and theta are the two free parameters, so n - 2 remains instead
    // of the n - 3 of the full fit.
    EXPECT_EQ(marg.df, m.n - 2.0);
    g13xzc(&opt);
    g13xzc(&mo);
}

TEST(ModelEstimator, ArgumentAndOptionErrors) {
    auto ms = models();
    const Model &m = ms[3];  // AR(1) and one kind-2 input
    struct Case {
        const char *what;
        // Spoils one thing in an otherwise valid call. The arguments are the options, the model
        // copy, and the nseries, tdxxy and nxxy that are passed to g13bec.
        std::function<void(Zor_G13_Options &, Model &, Integer &, Integer &, Integer &)> set;
        Integer code;
        const char *text;  // part of the report
    };
    // NaN makes every ordered comparison false, so these cases demand that it be refused by the
    // report of a bound. For gamma that is the upper bound, because it is tested before the lower
    // one.
    const std::vector<Case> cases = {
        {"not initialised", [](auto &o, auto &, auto &, auto &, auto &) { o.check_word2 = 0; },
         ZE_G13_OPTIONS_NOT_INIT, "zor_tsa_options_init"},
        {"print level 3", [](auto &o, auto &, auto &, auto &, auto &) { o.print_level = 3; }, ZE_BAD_PARAM,
         "parameter options.print_level had"},
        {"stdin", [](auto &o, auto &, auto &, auto &, auto &) { set_outfile(o, "stdin"); }, ZE_NOT_APPEND_FILE,
         "Cannot open file stdin for appending."},
        {"directory", [](auto &o, auto &, auto &, auto &, auto &) { set_outfile(o, "/"); }, ZE_NOT_APPEND_FILE,
         "Cannot open file / for appending."},
        {"cfixed 2", [](auto &o, auto &, auto &, auto &, auto &) { o.cfixed = 2; }, ZE_BAD_PARAM, "options.cfixed"},
        {"criteria 3", [](auto &o, auto &, auto &, auto &, auto &) { o.criteria = 3; }, ZE_BAD_PARAM,
         "options.criteria"},
        {"max_iter", [](auto &o, auto &, auto &, auto &, auto &) { o.max_iter = -1; }, ZE_INT_ARG_LT,
         "options.max_iter must not be less than 0: options.max_iter = -1."},
        {"alpha 0", [](auto &o, auto &, auto &, auto &, auto &) { o.alpha = 0.0; }, ZE_REAL_ARG_LE,
         "options.alpha must not be less than or equal to 0.0: options.alpha = 0."},
        {"alpha NaN", [](auto &o, auto &, auto &, auto &, auto &) { o.alpha = kNaN; }, ZE_REAL_ARG_LE,
         "options.alpha = nan"},
        {"beta 1", [](auto &o, auto &, auto &, auto &, auto &) { o.beta = 1.0; }, ZE_REAL_ARG_LE,
         "options.beta must not be less than or equal to 1.0: options.beta = 1."},
        {"beta NaN", [](auto &o, auto &, auto &, auto &, auto &) { o.beta = kNaN; }, ZE_REAL_ARG_LE,
         "options.beta = nan"},
        {"delta", [](auto &o, auto &, auto &, auto &, auto &) { o.delta = 0.5; }, ZE_REAL_ARG_LT,
         "options.delta must not be less than 1.0: options.delta = 0.5."},
        {"delta NaN", [](auto &o, auto &, auto &, auto &, auto &) { o.delta = kNaN; }, ZE_REAL_ARG_LT,
         "options.delta = nan"},
        {"gamma 1", [](auto &o, auto &, auto &, auto &, auto &) { o.gamma = 1.0; }, ZE_REAL_ARG_GE,
         "options.gamma must not be greater than or equal to 1.0: options.gamma = 1."},
        {"gamma NaN", [](auto &o, auto &, auto &, auto &, auto &) { o.gamma = kNaN; }, ZE_REAL_ARG_GE,
         "options.gamma = nan"},
        {"gamma < 0", [](auto &o, auto &, auto &, auto &, auto &) { o.gamma = -1e-3; }, ZE_REAL_ARG_LT,
         "options.gamma must not be less than 0.0"},
        {"nseries 0", [](auto &, auto &, auto &ns, auto &, auto &) { ns = 0; }, ZE_INT_ARG_LT,
         "nseries must not be less than 1: nseries = 0."},
        {"tdxxy", [](auto &, auto &, auto &, auto &td, auto &) { td = 1; }, ZE_2_INT_ARG_LT,
         "On entry tdxxy =  1 while nseries =  2."},
        {"negative p", [](auto &, auto &mm, auto &, auto &, auto &) { mm.arimav.p = -1; }, ZE_INT_ARG_LT,
         "arimav.p must not be less than 0"},
        {"seasonal without s", [](auto &, auto &mm, auto &, auto &, auto &) { mm.arimav.bigq = 1; },
         ZE_2_INT_ARG_CONS, "arimav.s"},
        {"differencing too long",
         [](auto &, auto &mm, auto &, auto &, auto &nx) {
             // d = 2 and one seasonal difference at s = 4 use up 2 + 4 * 1 = 6 values. A series of
             // length 6 would have none left, so it is refused.
             mm.arimav = {1, 2, 0, 0, 1, 0, 4};
             nx = 6;
         },
         ZE_DIFORDER_LEN_INCONSIST, "nxxy = 6, arimav.d = 2,\n  arimav.s = 4, arimav.bigd = 1"},
        {"orders not made", [](auto &, auto &mm, auto &, auto &, auto &) { mm.transfv.init_check = 0; },
         ZE_G13_ORDERS_NOT_INIT, "transfv"},
        {"orders for fewer series", [](auto &, auto &, auto &ns, auto &td, auto &) { ns = 3, td = 3; },
         ZE_NSER_INCONSIST, "was 2 which is not equal to the value 3"},
        {"kind 4", [](auto &, auto &mm, auto &, auto &, auto &) { mm.transfv.r[0] = 4; }, ZE_INT_ARRAY_2,
         "transfv.r"},
        {"kind 0", [](auto &, auto &mm, auto &, auto &, auto &) { mm.transfv.r[0] = 0; }, ZE_INT_ARRAY_2,
         "transfv.r"},
        {"negative omega order", [](auto &, auto &mm, auto &, auto &, auto &) { mm.transfv.omega_order[0] = -1; },
         ZE_INT_ARRAY_1, "transfv.omega_order"},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case keeps a spoilt order or init_check from reaching the next
        // one. The copy builds its own transfer blocks, so writing to them leaves the shared model
        // intact.
        Model mm = m;
        Zor_G13_Options opt = quiet_options();
        Integer nseries = mm.nseries, tdxxy = mm.nseries, nxxy = mm.n;
        c.set(opt, mm, nseries, tdxxy, nxxy);
        // 7 marks the outputs as unwritten. The three scalars are checked together below: 7 + 7 +
        // 7 = 21.
        Vec para = mm.start, sd(para.size(), 7.0);
        double rss = 7, objf = 7, df = 7;
        Recorder rec;
        // The model's data has two columns. The case that passes tdxxy = 3 claims three, so it
        // gets this buffer of nxxy * 3 values in order that no read can run past the end.
        std::vector<double> wide(static_cast<std::size_t>(nxxy) * 3, 0.0);
        g13bec(&mm.arimav, nseries, &mm.transfv, para.data(), static_cast<Integer>(para.size()), nxxy,
               tdxxy > 2 ? wide.data() : mm.xxy.data(), tdxxy, sd.data(), &rss, &objf, &df, &opt, rec.fail());
        // Exactly one report: the first failed check must end the call. This is an ASSERT because
        // the lines below index calls()[0].
        ASSERT_EQ(rec.calls().size(), 1u) << c.what;
        EXPECT_EQ(rec.calls()[0].routine, "g13bec") << c.what;
        EXPECT_EQ(rec.calls()[0].code, c.code) << c.what;
        EXPECT_NE(rec.calls()[0].text.find(c.text), std::string::npos) << c.what << ": " << rec.calls()[0].text;
        EXPECT_EQ(para, mm.start) << c.what;
        EXPECT_EQ(sd[0], 7.0) << c.what;
        EXPECT_EQ(rss + objf + df, 21.0) << c.what;
        EXPECT_EQ(opt.arrays_attached, 0) << c.what << ": nothing attached";
    }
}

// Every real option at +inf, -inf and NaN: refused before any work by the
// report that names the option (its bound where the value lies beyond it,
// ZE_BAD_PARAM for an infinity that passes the bound), nothing written to
// the outputs or the caller's record, and the call returns (an infinite
// beta made the search for a reducing step loop for ever). The largest
// finite values are taken.
TEST(ModelEstimator, NonFiniteRealOptionsAreRefusedByName) {
    auto ms = models();
    const Model &m = ms[3];  // AR(1) and one kind-2 input: every part of the engine
    struct Case {
        // A pointer to member lets one table and one loop serve all four real options.
        double Zor_G13_Options::*field;
        double value;
        Integer code;
        const char *text;
    };
    const std::vector<Case> cases = {
        {&Zor_G13_Options::alpha, kInf, ZE_BAD_PARAM, "On entry parameter options.alpha had an illegal value."},
        {&Zor_G13_Options::alpha, -kInf, ZE_REAL_ARG_LE,
         "options.alpha must not be less than or equal to 0.0: options.alpha = -inf."},
        {&Zor_G13_Options::alpha, kNaN, ZE_REAL_ARG_LE, "options.alpha = nan."},
        {&Zor_G13_Options::beta, kInf, ZE_BAD_PARAM, "On entry parameter options.beta had an illegal value."},
        {&Zor_G13_Options::beta, -kInf, ZE_REAL_ARG_LE,
         "options.beta must not be less than or equal to 1.0: options.beta = -inf."},
        {&Zor_G13_Options::beta, kNaN, ZE_REAL_ARG_LE, "options.beta = nan."},
        {&Zor_G13_Options::delta, kInf, ZE_BAD_PARAM, "On entry parameter options.delta had an illegal value."},
        {&Zor_G13_Options::delta, -kInf, ZE_REAL_ARG_LT, "options.delta must not be less than 1.0: options.delta = -inf."},
        {&Zor_G13_Options::delta, kNaN, ZE_REAL_ARG_LT, "options.delta = nan."},
        {&Zor_G13_Options::gamma, kInf, ZE_REAL_ARG_GE,
         "options.gamma must not be greater than or equal to 1.0: options.gamma = inf."},
        {&Zor_G13_Options::gamma, -kInf, ZE_REAL_ARG_LT, "options.gamma must not be less than 0.0: options.gamma = -inf."},
        {&Zor_G13_Options::gamma, kNaN, ZE_REAL_ARG_GE, "options.gamma = nan."},
    };
    for (const Case &c : cases) {
        Zor_G13_Options opt = quiet_options();
        opt.*c.field = c.value;
        // An arbitrary mark: a refused call that reset or counted iterations would change it and
        // fail the byte comparison.
        opt.iter = 777;
        Zor_G13_Options before;
        // The bytes are copied, not the struct assigned, because assignment need not carry over
        // padding and the memcmp below compares padding too.
        std::memcpy(&before, &opt, sizeof opt);
        Vec para = m.start, sd(para.size(), 7.0);
        double rss = 7, objf = 7, df = 7;
        Recorder rec;
        // The time limit turns an endless search into a failed test instead of a hung run.
        fitting_test::within_seconds(30, "g13bec with a non-finite option", [&] {
            g13bec(&m.arimav, m.nseries, &m.transfv, para.data(), static_cast<Integer>(para.size()), m.n,
                   m.xxy.data(), m.nseries, sd.data(), &rss, &objf, &df, &opt, rec.fail());
        });
        // Guards the index, so that a call that reported nothing still gives a readable failure
        // message.
        const std::string what = rec.calls().empty() ? "no report" : rec.calls()[0].text;
        ASSERT_EQ(rec.calls().size(), 1u) << what;
        EXPECT_EQ(rec.calls()[0].code, c.code) << what;
        EXPECT_NE(rec.calls()[0].text.find(c.text), std::string::npos) << what;
        EXPECT_EQ(para, m.start) << what;
        EXPECT_EQ(sd, Vec(para.size(), 7.0)) << what;
        EXPECT_EQ(rss + objf + df, 21.0) << what;
        EXPECT_EQ(std::memcmp(&opt, &before, sizeof opt), 0) << what << ": the caller's record is left as it was";
    }
    // The largest finite values are in range and run to an outcome of the
    // estimation, not to a refusal.
    for (double Zor_G13_Options::*field : {&Zor_G13_Options::alpha, &Zor_G13_Options::beta, &Zor_G13_Options::delta}) {
        Zor_G13_Options opt = quiet_options();
        opt.*field = std::numeric_limits<double>::max();
        Recorder rec;
        Outcome o;
        fitting_test::within_seconds(30, "g13bec with the largest finite option", [&] { o = run(m, &opt, rec.fail()); });
        EXPECT_NE(rec.record().code, ZE_BAD_PARAM) << rec.record().message;
        EXPECT_NE(rec.record().code, ZE_REAL_ARG_LE) << rec.record().message;
        // Attached arrays show that the call got past the argument checks and into the estimation.
        EXPECT_EQ(opt.arrays_attached, 1);
        g13xzc(&opt);
    }
}

TEST(ModelEstimator, CheckOrder) {
    auto ms = models();
    Model &m = ms[3];
    Vec para = m.start, sd(para.size());
    double r, f, d;
    // bad[0] to bad[12] are numbered in the order in which the checks must fire, so with several
    // faults present the lowest number has to be reported.
    zor::test::expect_record_check_order({
        {"g13bec", 13,
         [&](zor::test::BadArgs bad, ZorError *fail) {
             Zor_G13_Options o = quiet_options();
             if (bad[0]) o.print_level = 5;
             if (bad[1]) o.cfixed = -1;
             if (bad[2]) o.criteria = 7;
             if (bad[3]) o.max_iter = -2;
             // One field can't hold two bad values, so the earlier fault wins through else if.
             // -1.0 breaks the bound on alpha, while infinity passes it and is refused by the
             // check that follows. beta and delta work the same way.
             if (bad[4]) o.alpha = -1.0;
             else if (bad[5]) o.alpha = kInf;
             if (bad[6]) o.beta = 0.5;
             else if (bad[7]) o.beta = kInf;
             if (bad[8]) o.delta = 0.0;
             else if (bad[9]) o.delta = kInf;
             // Both faults are bound violations here, upper before lower: infinity already fails
             // the upper bound, so gamma has no separate case for it.
             if (bad[10]) o.gamma = 2.0;
             else if (bad[11]) o.gamma = -2.0;
             const Integer nseries = bad[12] ? 0 : 2;
             g13bec(&m.arimav, nseries, &m.transfv, para.data(), 4, m.n, m.xxy.data(), 2, sd.data(), &r, &f, &d,
                    &o, fail);
         }},
    });
}

TEST(ModelEstimator, ModelCountChecksAndListing) {
    zor::test::WorkInTempDir dir("zor_g13bec");
    auto ms = models();
    // nseries = 1 without ARIMA parameters: refused only with the constant
    // held; with it estimated the model has the one parameter.
    Model white = Model(ms[0]);
    white.arimav.p = 0;
    {
        Zor_G13_Options o = quiet_options();
        o.cfixed = TRUE;
        Recorder rec;
        run(white, &o, rec.fail(), {0.5});
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_INVALID_NSER);
        o.cfixed = FALSE;
        Recorder rec2;
        // The same record serves again after the refusal, now with the constant as the one free
        // parameter.
        const Outcome out = run(white, &o, rec2.fail(), {0.5});
        EXPECT_EQ(rec2.record().code, ZE_NOERROR);
        double mean = 0;
        for (double v : white.xxy) mean += v;
        // The constant that minimises the sum of (x - c) squared is the sample mean, so the fit
        // has a closed-form answer and can be held to 1e-10.
        EXPECT_NEAR(out.para[0], mean / white.n, 1e-10);
        g13xzc(&o);
    }
    // npara one off either way: refused after the listing; df not written.
    for (Integer extra : {-1, 1}) {
        Zor_G13_Options o = quiet_options();
        o.list = TRUE;
        set_outfile(o, "npara.txt");
        Vec para = ms[1].start;
        // The model has 3 parameters, so lengths 2 and 4 are tried. The size is made signed before
        // extra is added, because extra may be -1.
        para.resize(static_cast<std::size_t>(static_cast<Integer>(para.size()) + extra), 0.0);
        Recorder rec;
        const Outcome out = run(ms[1], &o, rec.fail(), para);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NPARA_MR_MT_INCONSIST);
        EXPECT_TRUE(std::isnan(out.df));
        EXPECT_NE(slurp("npara.txt").find("Parameters to g13bec"), std::string::npos);
        g13xzc(&o);
    }
    // A negative npara is the same inconsistency, not an allocation failure.
    {
        Zor_G13_Options o = quiet_options();
        // The buffers are real although npara is -1, and df starts at -7 to show that it is not
        // written. With a single series the null transfv does not stop the call from reaching the
        // npara check.
        double para[3] = {0, 0, 0}, sd[3], r, f, d = -7;
        Recorder rec;
        g13bec(&ms[1].arimav, 1, nullptr, para, -1, ms[1].n, ms[1].xxy.data(), 1, sd, &r, &f, &d, &o, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_NPARA_MR_MT_INCONSIST);
        EXPECT_EQ(d, -7.0);
        g13xzc(&o);
    }
}

TEST(ModelEstimator, ListingAndFinalReportTexts) {
    // The default report file has a relative name, so the working directory has to be a temporary
    // one.
    zor::test::WorkInTempDir dir("zor_g13bec");
    auto ms = models();
    const Model &m = ms[1];
    // Without an options record: all defaults, listing and report appended
    // to the default file (twice: appended, never truncated).
    std::ofstream("g13bece.r") << "earlier\n";
    Recorder rec;
    const Outcome o = run(m, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    // The complete file is compared, including the earlier line, so any change in spacing, order
    // or number format fails. Adjacent literals join into one string.
    std::string want = "earlier\n"
                       "\nParameters to g13bec\n____________________\n\n"
                       "nseries......................   1\n\n"
                       "criteria............... Zor_Exact    cfixed..................... FALSE\n"
                       "alpha................... 1.00e-02    beta.................... 1.00e+01\n"
                       "delta................... 1.00e+03    gamma...................";
    want += fmt("%9.2e", std::max(100.0 * x02ajc(), 1.0e-7)) + "\n";
    want += "print_level.." "........... Zor_Soln\n"
            "outfile................ g13bece.r\n\n";
    // A call without an options record can't return its iteration count. The same fit is repeated
    // with a default record, which takes the same path and leaves the count in q.iter.
    Integer iters = -99;
    {
        // The iteration count the report shows.
        Zor_G13_Options q;
        g13bxc(&q);
        q.print_level = Zor_NoPrint;
        q.list = FALSE;
        run(m, &q, nullptr);
        iters = q.iter;
        g13xzc(&q);
    }
    char line[128];
    std::snprintf(line, sizeof line, "\n\nThe number of iterations carried out is %4d\n\n", static_cast<int>(iters));
    want += line;
    want += "The final values of the parameters and their standard deviations are\n\n"
            "   i            para[i]                 sd\n";
    for (std::size_t i = 0; i < o.para.size(); ++i) {
        std::snprintf(line, sizeof line, "%4d%20.6f%20.6f\n", static_cast<int>(i + 1), o.para[i], o.sd[i]);
        want += line;
    }
    want += "\n\nThe residual sum of squares =  " + fmt("%15.6e", o.rss) + "\n\n";
    want += "The objective function =  " + fmt("%15.6e", o.objf) + "\n\n";
    want += "The degrees of freedom = " + fmt("%8.2f", o.df) + "\n";
    EXPECT_EQ(slurp("g13bece.r"), want);

    // "stdout": written there, no file of that name; least squares, cfixed,
    // no printing: the listing only, with no outfile line.
    Zor_G13_Options so;
    g13bxc(&so);
    set_outfile(so, "stdout");
    so.print_level = Zor_NoPrint;
    so.criteria = Zor_LeastSquares;
    so.cfixed = TRUE;
    // Capturing has to start before the run, and the matching Get call ends it; assertions come
    // after that so their own output is not captured.
    testing::internal::CaptureStdout();
    run(m, &so, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::filesystem::exists("stdout"));
    EXPECT_EQ(out,
              "\nParameters to g13bec\n____________________\n\n"
              "nseries......................   1\n\n"
              "criteria....." "... Zor_LeastSquares" "    cfixed....................." ". TRUE\n"
              "alpha................... 1.00e-02    beta.................... 1.00e+01\n"
              "delta................... 1.00e+03    gamma..................." +
                  fmt("%9.2e", so.gamma) +
                  "\n"
                  "print_level.." "........ Zor_NoPrint\n");
    g13xzc(&so);

    // The iteration lines at Zor_Soln_Iter, with the marginal criterion,
    // into a file whose 80-character name is not terminated: 79 are used.
    Zor_G13_Options it;
    g13bxc(&it);
    // Fills the field to its last byte with no terminating zero, so the library has to limit the
    // length itself when it forms the file name.
    std::memset(it.outfile, 'f', sizeof it.outfile);
    it.print_level = Zor_Soln_Iter;
    it.criteria = Zor_Marginal;
    run(m, &it, nullptr);
    const std::string name(79, 'f');
    ASSERT_TRUE(std::filesystem::exists(name));
    const std::string text = slurp(name);
    EXPECT_NE(text.find("criteria....." "....... Zor_Marginal"), std::string::npos);
    EXPECT_NE(text.find("print_level.." "...... Zor_Soln_Iter\noutfile................ " + name + "\n\n"),
              std::string::npos);
    // Iteration 0 is the state at the start values, reported before any step is taken.
    EXPECT_NE(text.find("Iter =   0     Residual ="), std::string::npos);
    EXPECT_NE(text.find("The number of iterations"), std::string::npos);
    g13xzc(&it);

    // A file that can be opened: it exists even when a later check fails.
    Zor_G13_Options early;
    g13bxc(&early);
    set_outfile(early, "early.txt");
    Recorder r2;
    // The null pointers are not reached: nseries = 0 is refused first. The file exists all the
    // same, because the options, outfile among them, are checked before the arguments.
    g13bec(&m.arimav, 0, nullptr, nullptr, 3, m.n, m.xxy.data(), 1, nullptr, nullptr, nullptr, nullptr, &early,
           r2.fail());
    EXPECT_EQ(r2.record().code, ZE_INT_ARG_LT);
    EXPECT_TRUE(std::filesystem::exists("early.txt"));
}

namespace {

// A copy by value of what the print function is shown, so the checks after the run don't depend on
// the library's arrays still being there.
struct Seen {
    Integer iter, npara, nparest;
    Zor_Boolean it_prt, sol_prt;
    double rss, objf, df;
    std::vector<Integer> kind, series;
};
// The print function is a plain function and can't capture, so the states go through this shared
// vector. It must be cleared before each run.
std::vector<Seen> seen;

void record_states(const Zor_G13_MonitorState *st, Zor_Comm *comm) {
    Seen s{st->iter, st->npara, st->nparest, comm->it_prt, comm->sol_prt, st->rss, st->objf, st->df, {}, {}};
    // kind and series have nparest entries, one for each estimated parameter, not npara.
    s.kind.assign(st->kind, st->kind + st->nparest);
    s.series.assign(st->series, st->series + st->nparest);
    seen.push_back(s);
}

}  // namespace

TEST(ModelEstimator, PrintFunctionGetsTheStates) {
    zor::test::WorkInTempDir dir("zor_g13bec");
    auto ms = models();
    const Model &m = ms[3];  // AR(1), a kind-2 input with omega_0, delta_1, the constant
    for (Integer level : {Zor_Soln, Zor_Soln_Iter}) {
        Zor_G13_Options o = quiet_options();
        o.print_level = level;
        o.print_fun = record_states;
        seen.clear();
        const Outcome out = run(m, &o, nullptr);
        ASSERT_FALSE(seen.empty());
        const Seen &last = seen.back();
        EXPECT_EQ(last.sol_prt, TRUE);
        EXPECT_EQ(last.it_prt, FALSE);
        EXPECT_EQ(last.iter, o.iter);
        EXPECT_EQ(last.rss, out.rss);
        EXPECT_EQ(last.df, out.df);
        EXPECT_EQ(last.npara, 4);
        EXPECT_EQ(last.nparest, 4);
        // In parameter order: phi is kind 1, omega 6, delta 7 and the constant 8. The series
        // entries below give 1 for the two input parameters and 0 for phi and the constant, which
        // belong to no input.
        EXPECT_EQ(last.kind, (std::vector<Integer>{1, 6, 7, 8}));
        EXPECT_EQ(last.series, (std::vector<Integer>{0, 1, 1, 0}));
        std::size_t finals = 0;
        for (const Seen &s : seen) finals += s.sol_prt == TRUE ? 1 : 0;
        EXPECT_EQ(finals, 1u);
        if (level == Zor_Soln_Iter) {
            // At least two iteration states and the final one; the first is an iteration state.
            EXPECT_GT(seen.size(), 2u);
            EXPECT_EQ(seen.front().it_prt, TRUE);
        }
        g13xzc(&o);
    }
    // Nothing written: no file appears.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ModelEstimator, EngineStatusesKeepTheReportAndOutputs) {
    zor::test::WorkInTempDir dir("zor_g13bec");
    auto ms = models();
    struct Case {
        const char *what;
        const Model *m;
        Vec para;
        Integer max_iter;
        Integer code;
        Integer iter;  // -2: not compared
    };
    // theta = 1 puts the moving-average root on the unit circle. delta = 1.5 makes the input
    // response grow, 1, 1.5, 2.25 and so on. With phi = theta = 0.3 the two factors cancel, so
    // moving both together leaves the model unchanged and the matrix is singular; max_iter = 0
    // keeps the fit at that point.
    const std::vector<Case> cases = {
        {"theta on the boundary", &ms[1], {0.5, 1.0, 0.0}, 50, ZE_ARIMA_TEST_FAILED, -1},
        {"delta outside", &ms[3], {0.1, 1.0, 1.5, 0.0}, 50, ZE_DELTA_TEST_FAILED, -1},
        {"cancelling phi and theta", &ms[1], {0.3, 0.3, 0.0}, 0, ZE_MAT_NOT_POS_DEF, 0},
    };
    for (const Case &c : cases) {
        Zor_G13_Options o = quiet_options();
        o.max_iter = c.max_iter;
        o.print_level = Zor_Soln;
        set_outfile(o, "status.txt");
        Recorder rec;
        const Outcome out = run(*c.m, &o, rec.fail(), c.para);
        ASSERT_EQ(rec.calls().size(), 1u) << c.what;
        EXPECT_EQ(rec.calls()[0].code, c.code) << c.what;
        EXPECT_EQ(o.iter, c.iter) << c.what;
        EXPECT_FALSE(std::isnan(out.df)) << c.what;
        // iter = -1 means the start values themselves were refused, so the parameters must come
        // back unchanged.
        if (c.iter == -1) {
            EXPECT_EQ(out.para, c.para) << c.what;
        }
        char line[80];
        std::snprintf(line, sizeof line, "carried out is %4d\n", static_cast<int>(c.iter));
        EXPECT_NE(slurp("status.txt").find(line), std::string::npos) << c.what;
        // Reports are appended, and the first two cases expect the same line with -1. Without the
        // removal the second could pass on the text of the first.
        std::filesystem::remove("status.txt");
        EXPECT_NE(o.noise, nullptr);
        g13xzc(&o);
    }
    // The iteration limit, formatted with the max_iter in force.
    Zor_G13_Options o = quiet_options();
    o.max_iter = 1;
    Recorder rec;
    run(ms[4], &o, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_ITER_FAIL_NIT);
    EXPECT_NE(rec.calls()[0].text.find("options.max_iter = 1."), std::string::npos);
    EXPECT_EQ(o.iter, 1);
    g13xzc(&o);
}

TEST(ModelEstimator, OutputArraysBelongToTheirOwners) {
    auto ms = models();
    const Model &m = ms[3];
    Zor_G13_Options o = quiet_options();
    Vec mine(static_cast<std::size_t>(m.n), kNaN);
    // A non-null pointer set before the call marks the array as the caller's. Length n is enough,
    // since differencing can only shorten the residuals.
    o.resid = mine.data();
    run(m, &o, nullptr);
    double *first_noise = o.noise;
    EXPECT_EQ(o.resid, mine.data());
    // The owner field tells the two kinds apart: null for a caller's array, equal to the array
    // pointer for one the library allocated, as noise shows below.
    EXPECT_EQ(o.resid_owner, nullptr);
    EXPECT_FALSE(std::isnan(mine[0]));
    // The second call frees the library's arrays of the first and keeps the
    // caller's (LeakSanitizer sees the rest).
    run(m, &o, nullptr);
    EXPECT_EQ(o.resid, mine.data());
    EXPECT_NE(o.noise, nullptr);
    EXPECT_EQ(o.noise, o.noise_owner);
    (void)first_noise;
    // A caller's corr too narrow: refused before anything is freed.
    Vec corr(4);
    double *noise = o.noise;
    double *old_corr = o.corr;
    // Releases the library's arrays while the record still points to them; overwriting corr first
    // would lose its block.
    g13xzc(&o);
    o.corr = corr.data();
    // The model has 4 parameters, so a row of corr needs 4 entries and a stride of 2 is too small.
    o.tdcorr = 2;
    o.noise = nullptr;
    Recorder rec;
    run(m, &o, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_2_INT_ARG_LT);
    EXPECT_NE(rec.calls()[0].text.find("options.tdcorr"), std::string::npos);
    (void)noise;
    (void)old_corr;
    // Detaches the test's own vector before the record is released.
    o.corr = nullptr;
    g13xzc(&o);
    // Allocation refused at each of the first few requests: ZE_ALLOC_FAIL,
    // nothing leaks.
    for (long k = 1; k <= 6; ++k) {
        Zor_G13_Options a = quiet_options();
        Recorder r;
        {
            zor::test::AllocationFailure refuse(k);
            run(m, &a, r.fail());
        }
        ASSERT_FALSE(r.calls().empty());
        EXPECT_EQ(r.calls()[0].code, ZE_ALLOC_FAIL) << k;
        g13xzc(&a);
    }
}

TEST(ModelEstimator, OutputFailureAfterASuccessfulFit) {
    // Without an options record the default file is not probed first: a
    // directory of that name makes the listing fail, which is reported once
    // the fit has succeeded; the results are still written.
    zor::test::WorkInTempDir dir("zor_g13bec");
    // A directory can't be opened for appending, which gives an output failure that does not
    // depend on file permissions.
    std::filesystem::create_directory("g13bece.r");
    auto ms = models();
    Recorder rec;
    const Outcome o = run(ms[0], nullptr, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_NOT_APPEND_FILE);
    EXPECT_NE(rec.calls()[0].text.find("Cannot open file g13bece.r for appending."), std::string::npos);
    EXPECT_GT(o.rss, 0.0);
    EXPECT_FALSE(std::isnan(o.sd[0]));
    // phi and the constant are estimated, which leaves n - 2.
    EXPECT_EQ(o.df, ms[0].n - 2.0);
    // An engine failure takes precedence over the output failure.
    Recorder rec2;
    // theta = 1 makes the engine fail while the directory still blocks the output. Both things go
    // wrong, yet a single report is expected.
    run(ms[1], nullptr, rec2.fail(), {0.5, 1.0, 0.0});
    ASSERT_EQ(rec2.calls().size(), 1u);
    EXPECT_EQ(rec2.calls()[0].code, ZE_ARIMA_TEST_FAILED);
}
