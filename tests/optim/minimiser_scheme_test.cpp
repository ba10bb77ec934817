// The scheme the minimisers share, through a small minimiser built on it the
// way the drivers are (toy_minimiser.h): option checks and their order, the
// report-file test, the merge rules, the option arrays and their owners, the
// listing byte for byte, the communication record and the order of reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "optim/options/minimiser_scheme.h"
#include "optim/toy_minimiser.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/temp_dir.h"
#include "zorvane/x02.h"

namespace fs = std::filesystem;

namespace {

using zor::test::kToyName;
using zor::test::Recorder;
using zor::test::toymin;

// f(x) = sum (x_i - i)^2 with its gradient; one step of the toy reaches the
// minimum.
void squares(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    // The minimum is at x_i = i with value 0. From (5, 5) the sum is 25 + 16 = 41 and the gradient
    // is (10, 8). All these small whole numbers are exact in double, so the tests can compare the
    // x reached with ==, for example against (0, 1).
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double d = x[i] - i;
        f += d * d;
        g[i] = 2.0 * d;
    }
    *objf = f;
}

// Runs the toy on squares from x = (5, 5, ...).
struct Problem {
    Integer n;
    std::vector<double> x, g;
    // The value on entry matters when max_iter is 0. Such tests set it first: 0.0 ends with
    // ZE_NOERROR, 1.0 ends with ZW_TOO_MANY_ITER.
    double objf = -1.0;
    explicit Problem(Integer n_) : n(n_), x(n_, 5.0), g(n_, 0.0) {}
    // x is kept between calls, so a second run on the same Problem starts where the first one
    // stopped. A test that needs the start (5, 5) again has to put it back itself.
    void run(Zor_E04_Options *options, ZorError *fail, Integer nclin = 0, Zor_Comm *comm = nullptr,
             zor::test::ToyObjective f = squares) {
        toymin(n, nclin, f, x.data(), &objf, g.data(), options, comm, fail);
    }
};

// Binary mode keeps the bytes as written, which the exact listing comparisons rely on. A file that
// cannot be opened also gives an empty string, so a test for an empty file must check separately
// that the file exists.
std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test works in a fresh directory of its own, the current directory
// while it runs (the default report file is written there).
class Scheme : public ::testing::Test {
protected:
    // The check words tested by the option checks are set here, so a record has to pass through
    // e04xxc before its options are changed and before a run.
    void SetUp() override { e04xxc(&options_); }
    // Arrays that a run attached to options_ are released here. A test that frees one of them by
    // hand must clear its owner pointer first, or the block would be released twice.
    void TearDown() override { e04xzc(&options_, "all", nullptr); }
    void set_outfile(const char *name) {
        // Clearing the whole field and copying at most size - 1 characters leaves a zero byte at
        // the end, whatever the length of name. With the 80-character field, at most 79 characters
        // of a name are kept.
        std::memset(options_.outfile, 0, sizeof options_.outfile);
        std::strncpy(options_.outfile, name, sizeof options_.outfile - 1);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the directory
    // lasts for the whole test, releases included.
    zor::test::WorkInTempDir dir_{"zor_optim"};
    Zor_E04_Options options_;
};

// ---- the listing ----

// The listing of the toy with its defaults for n = 2 and no constraint, and
// the end of its solution report, as the message texts print them.
const std::string kDefaultListing =
    "\nParameters to toymin\n--------------------\n\n"
    "Number of variables...........  2\n\n"
    "max_line_step........... 1.00e+10    machine precision....... 1.11e-16\n"
    "optim_tol............... 1.05e-08    linesearch_tol.......... 9.00e-01\n"
    "                                     max_iter................       10\n"
    "print_level.........Zor_Soln_Iter    print_gcheck............     TRUE\n"
    "start................... Zor_Cold\n"
    "outfile.................toymine.r\n"
    "\nMemory allocation:\n"
    "s.......................      Zor\n"
    "state...................      Zor\n"
    "ax......................     Null\n";
// The 10 is the default max_iter. The toy goes on iterating after its first step has reached the
// minimum, so the count printed is the limit itself.
const std::string kExit10 = "\nExit after 10 iterations.\n";

TEST_F(Scheme, NullOptionsRunWithTheDefaultsAndListToTheDefaultFile) {
    Problem p(2);
    Recorder rec;
    p.run(nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    // Success is reported as well: a run without errors makes exactly one call, with code
    // ZE_NOERROR.
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, kToyName);
    EXPECT_EQ(p.x[0], 0.0);
    EXPECT_EQ(p.x[1], 1.0);
    EXPECT_EQ(read_file("toymine.r"), kDefaultListing + kExit10);
}

TEST_F(Scheme, ListingOfSetOptionsAndOwners) {
    Integer my_state[3];
    // f_est and the debug pair take space in the listing once they are set. The default listing
    // leaves the left half of the max_iter line blank and has no debug line. The text -2.50e+00
    // fills the nine-character column, so no blank follows the dots.
    options_.f_est = -2.5;
    options_.print_gcheck = FALSE;
    options_.debug = TRUE;
    options_.debug_iter = 3;
    options_.max_iter = 123;
    options_.print_level = Zor_Iter;
    options_.start = Zor_Warm;
    options_.state = my_state;
    set_outfile("listing.txt");
    Problem p(3);
    // One constraint adds the field for linear constraints at the head and changes ax from Null to
    // Zor. The state array set above lists as User because it belongs to the caller.
    p.run(&options_, nullptr, 1);
    EXPECT_EQ(read_file("listing.txt"),
              "\nParameters to toymin\n--------------------\n\n"
              "Linear constraints............  1    Number of variables...........  3\n\n"
              "max_line_step........... 1.00e+10    machine precision....... 1.11e-16\n"
              "optim_tol............... 1.05e-08    linesearch_tol.......... 9.00e-01\n"
              "f_est...................-2.50e+00    max_iter................      123\n"
              "print_level.........     Zor_Iter    print_gcheck............    FALSE\n"
              "start................... Zor_Warm\n"
              "outfile.................listing.txt\n"
              "debug...................     TRUE    debug_iter..............        3\n"
              "\nMemory allocation:\n"
              "s.......................      Zor\n"
              "state...................     User\n"
              "ax......................      Zor\n");
}

TEST_F(Scheme, ListingToStandardOutputAndNoOutfileLineWithoutPrinting) {
    set_outfile("stdout");
    Problem p(2);
    // Capturing has to start before the run, and GetCapturedStdout ends it, so the second run
    // below needs a capture of its own.
    testing::internal::CaptureStdout();
    p.run(&options_, nullptr);
    std::string want = kDefaultListing + kExit10;
    const std::string line = "outfile.................toymine.r\n";
    // Values are right-aligned in nine characters: toymine.r fills the column, while stdout has
    // six letters and gets three blanks in front.
    want.replace(want.find(line), line.size(), "outfile.................   stdout\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
    EXPECT_FALSE(fs::exists("stdout"));

    // The listing switch is still on, so this run prints its options but neither the outfile line
    // nor the solution report. This separates the two kinds of output.
    options_.print_level = Zor_NoPrint;
    testing::internal::CaptureStdout();
    p.run(&options_, nullptr);
    const std::string got = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got.find("outfile"), std::string::npos);
    EXPECT_NE(got.find("print_level.........  Zor_NoPrint"), std::string::npos);
    EXPECT_EQ(got.find("Exit after"), std::string::npos);
}

TEST(ListingTexts, EveryEnumerationTextByteForByte) {
    namespace optim = zor::optim;
    // The array index is the enumeration value. Each level text is 19 characters wide, dots and
    // blanks included: 6 dots + 2 blanks + 11 letters for Zor_NoPrint, and no padding at all for
    // Zor_Soln_Iter_Const. The texts thus replace the end of a dotted label without moving the
    // next column.
    const char *const levels[] = {"......  Zor_NoPrint", "......     Zor_Soln",  "......     Zor_Iter",
                                  "......Zor_Iter_Long", "......Zor_Soln_Iter",  ".Zor_Soln_Iter_Long",
                                  "Zor_Soln_Iter_Const", ".Zor_Soln_Iter_Diag",  ".Zor_Soln_Iter_Full"};
    for (Integer v = 0; v < 9; ++v) EXPECT_STREQ(optim::print_level_text(v), levels[v]);
    const char *const checks[] = {"...  Zor_NoCheck", ".Zor_SimpleCheck", "... Zor_CheckObj",
                                  "... Zor_CheckCon", ".Zor_CheckObjCon", "Zor_XSimpleCheck",
                                  "...Zor_XCheckObj", "...Zor_XCheckCon", "Zor_XCheckObjCon"};
    for (Integer v = 0; v < 9; ++v) EXPECT_STREQ(optim::verify_grad_text(v), checks[v]);
    const char *const inits[] = {"......Zor_Init_None", ".... Zor_Init_F_G_H", "...... Zor_Init_All",
                                 "..... Zor_Init_H_S"};
    for (Integer v = 0; v < 4; ++v) EXPECT_STREQ(optim::init_state_text(v), inits[v]);
    EXPECT_STREQ(optim::line_search_text(Zor_Lin_Deriv), "..Zor_Lin_Deriv");
    EXPECT_STREQ(optim::line_search_text(Zor_Lin_NoDeriv), "Zor_Lin_NoDeriv");
    const char *const probs[] = {"   Zor_FP", "   Zor_LP", "  Zor_QP1", "  Zor_QP2", "  Zor_QP3", "  Zor_QP4"};
    for (Integer v = 0; v < 6; ++v) EXPECT_STREQ(optim::problem_text(v), probs[v]);
    EXPECT_STREQ(optim::start_text(Zor_Cold), " Zor_Cold");
    EXPECT_STREQ(optim::start_text(Zor_Warm), " Zor_Warm");
    EXPECT_STREQ(optim::start_text(Zor_Hot), "  Zor_Hot");
    EXPECT_STREQ(optim::boolean_text(TRUE), " TRUE");
    EXPECT_STREQ(optim::boolean_text(FALSE), "FALSE");
    // Values outside an enumeration list as nothing rather than read past
    // its table.
    for (Integer v : {-1, 9, 100, std::numeric_limits<Integer>::min()}) {
        // -1 lies just below the tables and 9 just past the two with nine entries. The lowest
        // integer catches a range test that negates or subtracts before it compares, since that
        // would overflow.
        EXPECT_STREQ(optim::print_level_text(v), "");
        EXPECT_STREQ(optim::verify_grad_text(v), "");
        EXPECT_STREQ(optim::init_state_text(v), "");
        EXPECT_STREQ(optim::line_search_text(v), "");
        EXPECT_STREQ(optim::problem_text(v), "");
        EXPECT_STREQ(optim::start_text(v), "");
    }
}

// ---- option checks ----

TEST(OptionChecks, OrderOfTheChecks) {
    // The index of a flag is the place of its check in the expected order: n first, then the check
    // word, the enumerations, the numeric ranges, and the report file last. With several flags
    // set, the lowest one should decide the report.
    zor::test::expect_record_check_order({
        {kToyName, 10,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             // The second check word is damaged here and the first one in TextsOfTheFailures, so
             // between them the tests cover both words.
             if (bad[1]) o.check_word2 = 0;
             // Zor_Iter_Long and Zor_Hot are proper enumeration values with listing texts of their
             // own, yet this minimiser does not take them. The check is against what the routine
             // supports, not just against the enumeration.
             if (bad[2]) o.print_level = Zor_Iter_Long;
             if (bad[3]) o.start = Zor_Hot;
             if (bad[4]) o.max_iter = -1;
             if (bad[5]) o.max_line_step = 0.0;
             if (bad[6]) o.optim_tol = 1.0;
             if (bad[7]) o.linesearch_tol = -0.5;
             if (bad[8]) o.crash_tol = 1.5;
             if (bad[9]) std::strcpy(o.outfile, "stdin");
             double objf;
             toymin(bad[0] ? 0 : 2, 0, nullptr, nullptr, &objf, nullptr, &o, nullptr, fail);
         }},
    });
}

TEST(OptionChecks, TextsOfTheFailures) {
    struct Case {
        const char *what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*set)(Zor_E04_Options &);
        Integer code;
        // Null means that the code alone is compared. The NaN cases use this because the printed
        // form of a NaN differs between platforms.
        const char *text;
    };
    // The values sit on or near the edge of each range. A linesearch_tol of 1.0 fails because its
    // upper end is open, while crash_tol is closed at 1.0 and needs 1.5 to fail. The lower limit
    // of optim_tol is the machine precision, so 1e-20 is too small.
    const Case cases[] = {
        {"check word", [](Zor_E04_Options &o) { o.check_word1 = 1; }, ZE_OPT_NOT_INIT,
         "ZE_OPT_NOT_INIT:\n  The options structure has not been initialised using e04xxc."},
        {"print_level", [](Zor_E04_Options &o) { o.print_level = 9; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter options.print_level had an illegal value."},
        {"max_iter", [](Zor_E04_Options &o) { o.max_iter = -3; }, ZE_INVALID_INT_RANGE_1,
         "ZE_INVALID_INT_RANGE_1:\n  Value -3 given to options.max_iter not valid.\n  Correct range is max_iter >=  0."},
        {"max_line_step", [](Zor_E04_Options &o) { o.max_line_step = -1.0; }, ZE_INVALID_REAL_RANGE_F,
         "ZE_INVALID_REAL_RANGE_F:\n  Value -1.00e+00 given to options.max_line_step not valid.\n  Correct range is "
         "max_line_step > 0.0."},
        {"optim_tol", [](Zor_E04_Options &o) { o.optim_tol = 1e-20; }, ZE_INVALID_REAL_RANGE_EF,
         "ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e-20 given to options.optim_tol not valid.\n  Correct range is "
         "1.11e-16 <= optim_tol < 1.0."},
        {"linesearch_tol", [](Zor_E04_Options &o) { o.linesearch_tol = 1.0; }, ZE_INVALID_REAL_RANGE_FF,
         "ZE_INVALID_REAL_RANGE_FF:\n  Value 1.00e+00 given to options.linesearch_tol not valid.\n  Correct range is "
         "0.0 <= linesearch_tol < 1.0."},
        {"crash_tol", [](Zor_E04_Options &o) { o.crash_tol = 1.5; }, ZE_INVALID_REAL_RANGE_FF,
         "ZE_INVALID_REAL_RANGE_FF:\n  Value 1.50e+00 given to options.crash_tol not valid.\n  Correct range is "
         "0.0 <= crash_tol <= 1.0."},
        {"stdin", [](Zor_E04_Options &o) { std::strcpy(o.outfile, "stdin"); }, ZE_NOT_APPEND_FILE,
         "ZE_NOT_APPEND_FILE:\n  Cannot open file stdin for appending."},
        {"no such folder", [](Zor_E04_Options &o) { std::strcpy(o.outfile, "/no/such/folder/r"); },
         ZE_NOT_APPEND_FILE, "ZE_NOT_APPEND_FILE:\n  Cannot open file /no/such/folder/r for appending."},
        // A NaN is not inside any range.
        {"NaN optim_tol", [](Zor_E04_Options &o) { o.optim_tol = std::nan(""); }, ZE_INVALID_REAL_RANGE_EF,
         nullptr},
        {"NaN crash_tol", [](Zor_E04_Options &o) { o.crash_tol = std::nan(""); }, ZE_INVALID_REAL_RANGE_FF,
         nullptr},
        {"NaN max_line_step", [](Zor_E04_Options &o) { o.max_line_step = std::nan(""); },
         ZE_INVALID_REAL_RANGE_F, nullptr},
    };
    for (const Case &c : cases) {
        Zor_E04_Options o;
        // Initialising must come before the change under test, or the check word failure would
        // hide the one expected.
        e04xxc(&o);
        c.set(o);
        // The copy is taken after the bad value is set, so the comparison below covers that option
        // too. It compares bytes because a NaN is not equal to itself under ==.
        const Zor_E04_Options before = o;
        Problem p(2);
        Recorder rec;
        p.run(&o, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u) << c.what;
        EXPECT_EQ(rec.record().code, c.code) << c.what;
        if (c.text != nullptr) {
            EXPECT_EQ(std::string(rec.record().message), c.text) << c.what;
        }
        // Nothing ran and the caller's record is as it was.
        EXPECT_EQ(p.x[0], 5.0) << c.what;
        EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0) << c.what;
    }
}

TEST_F(Scheme, NotSetValuesAndTheEdgesOfTheRangesPass) {
    Problem p(2);
    Recorder rec;
    p.run(&options_, rec.fail());  // every option not set
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    options_.max_iter = 0;
    // The lower end of the optim_tol range is part of it, so a value equal to the machine
    // precision must pass.
    options_.optim_tol = x02ajc();  // the machine precision itself
    options_.linesearch_tol = 0.0;
    options_.crash_tol = 1.0;  // a closed range
    // The range is open at zero, so a tiny positive value has to pass where 0.0 is refused.
    options_.max_line_step = 1e-300;
    // The first run left its own result in objf. With max_iter = 0 the value on entry decides the
    // outcome, so it is set to the minimum to end without a warning.
    p.objf = 0.0;
    p.run(&options_, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(options_.iter, 0);
}

TEST_F(Scheme, ReportFileTestCreatesTheFileAndAcceptsTheStreams) {
    for (const char *name : {"stderr", "stdout"}) {
        set_outfile(name);
        // Both outputs are off, so the run writes nothing to the real streams and only the
        // handling of the names is tested.
        options_.list = FALSE;
        options_.print_level = Zor_NoPrint;
        Problem p(1);
        Recorder rec;
        p.run(&options_, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR) << name;
        EXPECT_FALSE(fs::exists(name));
    }
    // A file is opened for appending and closed again before anything runs,
    // so a listing switched off still leaves it (empty) behind.
    set_outfile("made.r");
    Problem p(1);
    // The listing and print level are still off from the loop above, so the opening test alone
    // accounts for the file.
    p.run(&options_, nullptr);
    EXPECT_TRUE(fs::exists("made.r"));
    EXPECT_EQ(read_file("made.r"), "");
}

// outfile filled to its last character without a terminator: 79 characters
// are used wherever it is read.
TEST_F(Scheme, UnterminatedOutfileIsReadTo79Characters) {
    // All 80 characters are now nonzero, so a plain string read would run on into whatever follows
    // the field.
    std::memset(options_.outfile, 'a', sizeof options_.outfile);
    options_.max_iter = 0;
    Problem p(1);
    p.objf = 0.0;
    Recorder rec;
    p.run(&options_, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    const std::string name(79, 'a');
    ASSERT_TRUE(fs::exists(name));
    EXPECT_NE(read_file(name).find("outfile................." + name + "\n"), std::string::npos);
    // The caller's record keeps its 80 characters.
    EXPECT_EQ(options_.outfile[79], 'a');
}

// ---- merge rules ----

TEST_F(Scheme, SwitchesOnByDefaultAreTurnedOffOnlyByFalse) {
    struct Case {
        Integer value;
        bool on;
    };
    // Values other than TRUE and FALSE count as on here. This is the opposite of debug, where 2
    // counts as off (see DebugIterFollowsDebug).
    for (const Case c : {Case{FALSE, false}, Case{TRUE, true}, Case{2, true}, Case{-1, true}}) {
        // The release comes before the initialisation. e04xxc also has to work on a record with
        // undefined contents, as in SetUp, so it cannot free old arrays, and those of the previous
        // round would be lost.
        e04xzc(&options_, "all", nullptr);
        e04xxc(&options_);
        set_outfile("m.r");
        options_.list = c.value;
        options_.print_gcheck = c.value;
        // With the solution report off, an empty file can only mean that the listing was switched
        // off.
        options_.print_level = Zor_NoPrint;
        Problem p(1);
        p.run(&options_, nullptr);
        const std::string out = read_file("m.r");
        // Reports are appended, so the file is removed to keep the text of one run out of the next
        // check.
        fs::remove("m.r");
        if (!c.on) {
            EXPECT_EQ(out, "") << c.value;
            // print_gcheck, unseen without the listing, is shown by a listing.
            options_.list = TRUE;
            p.run(&options_, nullptr);
            EXPECT_NE(read_file("m.r").find("print_gcheck............    FALSE\n"), std::string::npos);
            fs::remove("m.r");
        } else {
            EXPECT_NE(out.find("Parameters to toymin"), std::string::npos) << c.value;
            EXPECT_NE(out.find("print_gcheck............     TRUE\n"), std::string::npos) << c.value;
        }
    }
}

TEST(MergeDebug, DebugIterFollowsDebug) {
    struct Case {
        Zor_Boolean debug;
        Integer debug_iter, max_iter;
        Zor_Boolean want_debug;
        Integer want_iter;
    };
    // With debug TRUE, debug_iter is kept if it is not negative and otherwise becomes 0;
    // ZOR_CHECK_WORD1 also becomes 0. With debug off it becomes max_iter + 1, one past the last
    // iteration: 50 gives 51 and 0 gives 1.
    const Case cases[] = {
        {TRUE, 5, 50, TRUE, 5},
        {TRUE, 1, 50, TRUE, 1},
        {TRUE, 0, 50, TRUE, 0},
        {TRUE, -7, 50, TRUE, 0},
        {TRUE, ZOR_CHECK_WORD1, 50, TRUE, 0},
        {FALSE, 5, 50, FALSE, 51},
        {2, 5, 50, FALSE, 51},  // only TRUE turns the traces on
        {FALSE, 5, 0, FALSE, 1},
        {FALSE, 5, INT32_MAX, FALSE, INT32_MAX},  // no successor: no overflow
    };
    for (const Case &c : cases) {
        Zor_E04_Options caller, in;
        e04xxc(&caller);
        e04xxc(&in);
        caller.debug = c.debug;
        caller.debug_iter = c.debug_iter;
        in.max_iter = c.max_iter;
        zor::optim::merge_debug(&caller, in);
        EXPECT_EQ(in.debug, c.want_debug) << c.debug << " " << c.debug_iter;
        EXPECT_EQ(in.debug_iter, c.want_iter) << c.debug << " " << c.debug_iter;
    }
    Zor_E04_Options in;
    e04xxc(&in);
    in.max_iter = 7;
    // Without a caller's record the result is the same as with debug off: 7 + 1 = 8.
    zor::optim::merge_debug(nullptr, in);
    EXPECT_EQ(in.debug, FALSE);
    EXPECT_EQ(in.debug_iter, 8);
}

TEST_F(Scheme, MergeWritesTheCodeAndTakesOutfileAndPrintFun) {
    options_.list = FALSE;
    Problem p(1);
    p.run(&options_, nullptr);
    ASSERT_NE(options_.routine_name, nullptr);
    EXPECT_STREQ(options_.routine_name, kToyName);
    EXPECT_TRUE(fs::exists("toymine.r"));  // an empty outfile keeps the default
}

// ---- option arrays ----

TEST_F(Scheme, ArraysAttachedToTheRecordStayWithIt) {
    Problem p(2);
    p.run(&options_, nullptr, 1);
    EXPECT_EQ(options_.arrays_allocated, TRUE);
    // An array counts as the library's when its pointer equals its owner copy. The run has one
    // constraint so that ax is needed too.
    for (auto pair : {std::pair<void *, void *>{options_.s, options_.s_owner},
                      std::pair<void *, void *>{options_.state, options_.state_owner},
                      std::pair<void *, void *>{options_.ax, options_.ax_owner}}) {
        EXPECT_NE(pair.first, nullptr);
        EXPECT_EQ(pair.first, pair.second);
    }
    // The run's results are in them.
    EXPECT_EQ(options_.state[1], 1);
    EXPECT_EQ(options_.ax[0], p.x[0]);
    EXPECT_EQ(options_.v, nullptr);  // not an array of this minimiser

    // A cold run replaces s and state; a warm run keeps state.
    const long before_cold = zor::testing::allocation_count();
    p.run(&options_, nullptr, 1);
    const long cold = zor::testing::allocation_count() - before_cold;
    Integer *const state = options_.state;
    options_.start = Zor_Warm;
    const long before_warm = zor::testing::allocation_count();
    p.run(&options_, nullptr, 1);
    const long warm = zor::testing::allocation_count() - before_warm;
    EXPECT_EQ(cold - warm, 1);
    EXPECT_EQ(options_.state, state);
    EXPECT_EQ(options_.state_owner, state);

    // After a release every array is allocated afresh.
    e04xzc(&options_, "all", nullptr);
    EXPECT_EQ(options_.s, nullptr);
    // The release took the state array away, so there is nothing for a warm start to keep.
    options_.start = Zor_Cold;
    p.run(&options_, nullptr, 1);
    EXPECT_NE(options_.s, nullptr);
    EXPECT_EQ(options_.s, options_.s_owner);
}

TEST_F(Scheme, CallersArraysAreUsedAndNeverFreed) {
    // The starting values are ones the run does not produce, so the checks below show that it
    // wrote into these arrays.
    double my_s[2] = {-1.0, -1.0};
    Integer my_state[2] = {-9, -9};
    Problem p(2);
    p.run(&options_, nullptr);  // the library's s and state attached
    // From here on s and s_owner differ, which marks s as the caller's. The library block can then
    // be reached through the owner copy alone, so the test keeps its address to free it at the
    // end.
    double *const orphan = options_.s_owner;
    options_.s = my_s;  // in place of the library's: its owner copy is left
    // This is the other way to swap an array: releasing it by name first clears the owner, so no
    // library block is left behind.
    e04xzc(&options_, "state", nullptr);
    EXPECT_EQ(options_.state_owner, nullptr);
    options_.state = my_state;
    set_outfile("owners.r");
    // The first run ended at the minimum, so the start is put back to give the second run a step
    // to make.
    p.x = {5.0, 5.0};
    p.run(&options_, nullptr);
    EXPECT_EQ(options_.s, my_s);
    EXPECT_EQ(options_.s_owner, orphan);
    EXPECT_EQ(options_.state, my_state);
    EXPECT_EQ(options_.state_owner, nullptr);
    EXPECT_EQ(my_s[0], 0.0);  // |g| at the last iteration, written by the run
    EXPECT_EQ(my_state[1], 1);
    const std::string out = read_file("owners.r");
    EXPECT_NE(out.find("s.......................     User\n"), std::string::npos);
    EXPECT_NE(out.find("state...................     User\n"), std::string::npos);
    // Release leaves the caller's arrays and pointers.
    e04xzc(&options_, "all", nullptr);
    EXPECT_EQ(options_.s, my_s);
    EXPECT_EQ(options_.state, my_state);
    // The release left this block alone because s no longer pointed to it. The owner is cleared
    // after the free so that TearDown does not meet a dangling pointer.
    std::free(orphan);
    options_.s_owner = nullptr;
}

// A record that holds a library array although its flag was never set (a
// copy of another record, say): the array is used and stays the library's.
TEST_F(Scheme, LibraryArrayInARecordWithoutTheFlagIsKept) {
    // malloc is used because the block is handed over as the library's own, and its release is
    // left to e04xzc in TearDown.
    double *s = static_cast<double *>(std::malloc(2 * sizeof(double)));
    options_.s = options_.s_owner = s;
    set_outfile("flag.r");
    Problem p(2);
    p.run(&options_, nullptr);
    EXPECT_EQ(options_.s, s);
    EXPECT_EQ(options_.s_owner, s);
    EXPECT_NE(read_file("flag.r").find("s.......................      Zor\n"), std::string::npos);
}

TEST_F(Scheme, AllocationFailuresAreReportedAndLeakNothing) {
    // Allocations of a run with one constraint: work, s, state, ax.
    for (const bool with_record : {false, true}) {
        // Round k makes the k-th allocation fail, and the loop ends at the first k for which the
        // run succeeds. Four allocations mean success at k = 5. The limit of 10 at the end stops
        // the loop if a run keeps failing.
        for (long k = 1;; ++k) {
            Zor_E04_Options o;
            e04xxc(&o);
            Problem p(2);
            Recorder rec;
            {
                // The inner block ends the forced failure before the checks, whose strings and
                // messages may allocate memory themselves.
                zor::test::AllocationFailure fail_nth(k);
                p.run(with_record ? &o : nullptr, rec.fail(), 1);
            }
            if (rec.record().code == ZE_NOERROR) {
                EXPECT_EQ(k, 5) << "four allocations fail in turn";
                e04xzc(&o, "all", nullptr);
                break;
            }
            EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << k;
            EXPECT_EQ(std::string(rec.record().message), "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            EXPECT_EQ(p.x[0], 5.0);
            if (with_record) {
                // What was attached before the failure stays with the record.
                EXPECT_EQ(o.s != nullptr, k > 2) << k;
                EXPECT_EQ(o.state != nullptr, k > 3) << k;
                EXPECT_EQ(o.ax, nullptr);
                // Arrays attached before the failure are still held by this record, which goes out
                // of scope at the end of the round.
                e04xzc(&o, "all", nullptr);
            }
            ASSERT_LT(k, 10);
        }
    }
}

// ---- the communication record ----

struct Seen {
    int calls = 0;
    Zor_Comm first_call;
    bool work_set = false;
    int stop_at = 0;
    Integer stop_flag = 0;
};
// The objective is a plain function pointer and cannot carry data, so it reports through this
// global. Each test that uses it assigns a fresh Seen first, or counts from an earlier test would
// remain.
Seen g_seen;

void watching(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    // The record is copied on entry to the first call, before this function changes anything, so
    // it shows what the minimiser itself set up.
    if (g_seen.calls == 0) g_seen.first_call = *comm;
    ++g_seen.calls;
    g_seen.work_set = comm->work != nullptr && comm->iwork != nullptr && comm->qp_info != nullptr;
    squares(n, x, objf, g, comm);
    // calls is at least 1 here, so the default stop_at of 0 never matches and the flag is left
    // alone.
    if (g_seen.calls == g_seen.stop_at) comm->flag = g_seen.stop_flag;
}

TEST_F(Scheme, CommIsStartedAndItsLibraryPointersPutBack) {
    g_seen = Seen{};
    double sentinel_work[1];
    Integer sentinel_iwork[1];
    int sentinel_info, a, b, c;
    Zor_Comm comm;
    // The fields get values different from those expected at the first call, so a field that the
    // run fails to set shows up in the checks.
    comm.flag = 99;
    comm.first = FALSE;
    comm.nf = 77;
    comm.it_prt = comm.sol_prt = comm.g_prt = comm.new_lm = TRUE;
    comm.work = sentinel_work;
    comm.iwork = sentinel_iwork;
    comm.qp_info = &sentinel_info;
    comm.caller_data[0] = &a;
    comm.caller_data[1] = &b;
    comm.caller_data[2] = &c;
    options_.max_iter = 3;
    options_.list = FALSE;
    Problem p(2);
    p.run(&options_, nullptr, 0, &comm, watching);
    const Zor_Comm &f = g_seen.first_call;
    EXPECT_EQ(f.flag, 2);
    EXPECT_EQ(f.first, TRUE);
    // The count already includes the call in progress. After three iterations it ends at 3, one
    // evaluation for each.
    EXPECT_EQ(f.nf, 1);
    EXPECT_EQ(f.it_prt, FALSE);
    EXPECT_EQ(f.sol_prt, FALSE);
    EXPECT_EQ(f.g_prt, FALSE);
    EXPECT_EQ(f.new_lm, FALSE);
    EXPECT_TRUE(g_seen.work_set);
    EXPECT_NE(f.work, sentinel_work);
    EXPECT_EQ(comm.first, FALSE);
    EXPECT_EQ(comm.nf, 3);
    EXPECT_EQ(options_.nf, 3);
    EXPECT_EQ(options_.iter, 3);
    // Put back: nothing points into the released workspace.
    EXPECT_EQ(comm.work, sentinel_work);
    EXPECT_EQ(comm.iwork, sentinel_iwork);
    EXPECT_EQ(comm.qp_info, &sentinel_info);
    EXPECT_EQ(comm.caller_data[0], &a);
    EXPECT_EQ(comm.caller_data[1], &b);
    EXPECT_EQ(comm.caller_data[2], &c);
}

TEST_F(Scheme, NullCommGivesTheRunAZeroedRecord) {
    g_seen = Seen{};
    options_.list = FALSE;
    options_.max_iter = 1;
    Problem p(1);
    Recorder rec;
    p.run(&options_, rec.fail(), 0, nullptr, watching);
    ASSERT_EQ(g_seen.calls, 1);
    for (void *w : g_seen.first_call.caller_data) EXPECT_EQ(w, nullptr);
    EXPECT_EQ(g_seen.first_call.first, TRUE);
}

// ---- reports ----

TEST_F(Scheme, UserStopIsReportedWithItsFlag) {
    g_seen = Seen{};
    g_seen.stop_at = 2;
    g_seen.stop_flag = -3;
    options_.list = FALSE;
    Problem p(2);
    Recorder rec;
    // A value from before the run, so that the -3 found later must have been written by the
    // report.
    rec.record().errnum = 12;
    p.run(&options_, rec.fail(), 0, nullptr, watching);
    EXPECT_EQ(g_seen.calls, 2);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.record().code, ZE_USER_STOP);
    EXPECT_EQ(rec.record().errnum, -3);
    EXPECT_EQ(std::string(rec.record().message), "ZE_USER_STOP:\n  User requested termination, user flag value = -3");
    // The stop came in the second evaluation, so one iteration had been completed.
    EXPECT_EQ(options_.iter, 1);
}

TEST_F(Scheme, CoreStatusThenOutputFailureThenNoSuccess) {
    // On Linux this device can be opened like a file, but writing to it fails for lack of space.
    // The opening test therefore passes and the failure appears only once output is written out.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The warning of the core first; the failure of the report output
    // replaces it; no success report follows.
    set_outfile("/dev/full");
    // No iterations are allowed and objf starts at 1.0, away from the minimum, so the core ends
    // with its warning before the output failure is reported.
    options_.max_iter = 0;
    Problem p(2);
    p.objf = 1.0;
    Recorder rec;
    p.run(&options_, rec.fail());
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(rec.calls()[1].code, ZE_NOT_CLOSE_FILE);
    EXPECT_EQ(rec.calls()[1].routine, kToyName);
    EXPECT_EQ(std::string(rec.record().message), "ZE_NOT_CLOSE_FILE:\n  Cannot close file /dev/full.");

    // A user stop, then the output failure.
    g_seen = Seen{};
    g_seen.stop_at = 1;
    g_seen.stop_flag = -1;
    // The limit was 0 above. It has to allow at least one evaluation, or the objective would not
    // be called and could not ask for the stop.
    options_.max_iter = 5;
    Recorder rec2;
    p.run(&options_, rec2.fail(), 0, nullptr, watching);
    ASSERT_EQ(rec2.calls().size(), 2u);
    EXPECT_EQ(rec2.calls()[0].code, ZE_USER_STOP);
    EXPECT_EQ(rec2.calls()[1].code, ZE_NOT_CLOSE_FILE);
    // The second report replaces the code and the message but leaves errnum, so the user's flag
    // value survives.
    EXPECT_EQ(rec2.record().errnum, -1);
}

TEST_F(Scheme, WarningWithoutOutputFailureEndsTheReports) {
    options_.list = FALSE;
    options_.max_iter = 0;
    Problem p(2);
    p.objf = 1.0;
    Recorder rec;
    p.run(&options_, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.record().code, ZW_TOO_MANY_ITER);
    EXPECT_EQ(std::string(rec.record().message),
              "ZW_TOO_MANY_ITER:\n  The maximum number of iterations, 0, have been performed.");
}

// ---- the print function ----

struct Printed {
    int calls = 0;
    Zor_MonitorState st;
    Zor_Boolean it_prt = FALSE;
    Integer stop = 0;
};
Printed g_printed;

void printer(const Zor_MonitorState *st, Zor_Comm *comm) {
    ++g_printed.calls;
    // The state is copied because the checks run after the minimiser has returned. Pointers inside
    // it are copied as pointers, so an array they lead to should not be read later.
    g_printed.st = *st;
    g_printed.it_prt = comm->it_prt;
    if (g_printed.stop != 0) comm->flag = g_printed.stop;
}

TEST_F(Scheme, PrintFunctionReplacesTheReportAndMayStop) {
    g_printed = Printed{};
    options_.print_fun = printer;
    options_.max_iter = 2;
    set_outfile("pf.r");
    Zor_Comm comm;
    std::memset(&comm, 0, sizeof comm);
    Problem p(2);
    p.run(&options_, nullptr, 0, &comm);
    // There is one call for each iteration. Iterations count from 0, so with max_iter = 2 the last
    // state seen has iter = 1.
    EXPECT_EQ(g_printed.calls, 2);
    EXPECT_EQ(g_printed.it_prt, TRUE);
    // it_prt is TRUE while the print function runs, as recorded there, and is back to FALSE when
    // the run returns.
    EXPECT_EQ(comm.it_prt, FALSE);
    EXPECT_EQ(g_printed.st.iter, 1);
    EXPECT_EQ(g_printed.st.n, 2);
    EXPECT_EQ(g_printed.st.endstate, -1);
    EXPECT_EQ(g_printed.st.gcheck, nullptr);
    // The listing is still printed; the solution report is not.
    const std::string out = read_file("pf.r");
    EXPECT_NE(out.find("Parameters to toymin"), std::string::npos);
    EXPECT_EQ(out.find("Exit after"), std::string::npos);

    g_printed = Printed{};
    // A nonzero flag set by the print function ends the run just as one set by the objective does,
    // and its value goes into errnum. The stop comes at the first call, hence the count of 1.
    g_printed.stop = -8;
    Recorder rec;
    p.run(&options_, rec.fail(), 0, &comm);
    EXPECT_EQ(g_printed.calls, 1);
    EXPECT_EQ(rec.record().code, ZE_USER_STOP);
    EXPECT_EQ(rec.record().errnum, -8);
}

}  // namespace
