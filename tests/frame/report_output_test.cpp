// The report output x04baz and the debug trace x04aaz: what reaches a file or
// a standard stream, the record's flags and failure codes, and the texts that
// must never be over-read or used as formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/print_messages.h"
#include "frame/report.h"
#include "support/temp_dir.h"
#include "zorvane/x04.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory that the test works in (the current directory while the
// fixture lives), removed with everything in it afterwards.
class ReportOutput : public ::testing::Test {
protected:
    zor::test::WorkInTempDir dir_{"zor_report"};

    static Zor_PrintFile record(const char *name, const char *chapter = "E04") {
        Zor_PrintFile f;
        std::memset(&f, 0, sizeof f);
        std::strncpy(f.name, name, sizeof f.name - 1);
        f.chapter = chapter;
        return f;
    }
    static std::string read(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

};

template <class... A>
std::string formatted(int msgno, A... args) {
    char buf[zor::kReportBufferSize];
    zor::format_text(buf, sizeof buf, zor::e04_print_messages[msgno], args...);
    return buf;
}

std::size_t open_descriptors() {
    std::size_t n = 0;
    for (const auto &e : fs::directory_iterator("/proc/self/fd")) (void)e, ++n;
    return n;
}

TEST_F(ReportOutput, FileReceivesMessagesWithoutTheirNames) {
    Zor_PrintFile f = record("e04fcce.r");
    x04baz(&f, formatted(zor::ZM_NUM_VAR, Integer{5}).c_str(), zor::ZM_NUM_VAR, nullptr);
    // The file is closed again: the message is on disk when the call returns.
    EXPECT_EQ(read("e04fcce.r"), "Number of variables...........  5\n\n");
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(f.to_stdout, 0);
    EXPECT_EQ(f.to_stderr, 0);

    x04baz(&f, nullptr, 0, nullptr);
    x04baz(&f, formatted(zor::ZM_PARAM_TITLE, "e04fcc").c_str(), zor::ZM_PARAM_TITLE, nullptr);
    x04baz(&f, formatted(zor::ZM_NUM_RESIDUALS, Integer{12}).c_str(), zor::ZM_NUM_RESIDUALS, nullptr);
    x04baz(&f, formatted(zor::ZM_NUM_VAR, Integer{3}).c_str(), zor::ZM_NUM_VAR, nullptr);
    x04baz(&f, formatted(zor::ZM_OPTIM_TOL, 1.5e-8).c_str(), zor::ZM_OPTIM_TOL, nullptr);
    x04baz(&f, formatted(zor::ZM_MAX_ITER, Integer{50}).c_str(), zor::ZM_MAX_ITER, nullptr);
    x04baz(&f, formatted(zor::ZM_ALL_OBJ_GOOD, Integer{3}, Integer{5}, Integer{1}, Integer{5}).c_str(),
           zor::ZM_ALL_OBJ_GOOD, nullptr);
    x04baz(&f, formatted(zor::ZM_NO_BOUND, Integer{2}, "FRee", -1.5, 0.25, 1e-3).c_str(), zor::ZM_NO_BOUND,
           nullptr);
    x04baz(&f, nullptr, zor::ZM_SOLN_RES, nullptr);
    x04baz(&f, "a line without a colon\n", 0, nullptr);
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(read("e04fcce.r"),
              "Number of variables...........  5\n\n"
              "Dummy message for Chapter e04\n"
              "\nParameters to e04fcc\n--------------------\n\n"
              "Number of residuals........... 12    Number of variables...........  3\n\n"
              "optim_tol............... 1.50e-08    max_iter................       50\n"
              "\n 3 objective gradient elements out of the 5 assigned,\n"
              " set in columns 1 through 5, seem to be ok.\n"
              "  2    FR  -1.50000e+00     None          None       2.500e-01   1.000e-03\n"
              "\nFinal solution:\n"
              "a line without a colon\n");
}

TEST_F(ReportOutput, TimeSeriesTableSelectedByItsTag) {
    Zor_PrintFile f = record("g13bece.r", "G13");
    char buf[zor::kReportBufferSize];
    x04baz(&f, nullptr, 0, nullptr);
    x04baz(&f, nullptr, zor::ZM_G13BEC_SOLN_TITLE, nullptr);
    zor::format_text(buf, sizeof buf, zor::g13_print_messages[zor::ZM_G13BEC_SOLN], Integer{1}, 0.5, -0.25);
    x04baz(&f, buf, zor::ZM_G13BEC_SOLN, nullptr);
    x04baz(&f, nullptr, 37, nullptr);  // the empty last entry
    zor::format_text(buf, sizeof buf, zor::g13_print_messages[zor::ZM_ITC_S_D], Integer{7}, 1.25, 3.0);
    x04baz(&f, buf, zor::ZM_ITC_S_D, nullptr);
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(read("g13bece.r"),
              "Dummy message for Chapter g13\n"
              "The final values of the parameters and their standard deviations are\n\n"
              "   i            para[i]                 sd\n"
              "   1            0.500000           -0.250000\n"
              "Iter =   7     Residual =   1.250000e+00     Objf =   3.000000e+00\n");
}

// Texts are written byte for byte: a percent sign is never a conversion, and
// a colon at the very end leaves nothing to write (no read past the end).
TEST_F(ReportOutput, TextsAreWrittenCharacterForCharacter) {
    struct Case {
        const char *text, *written;
    } cases[] = {
        {"ZM_OUTFILE: outfile.................  r%d%s.txt\n", "outfile.................  r%d%s.txt\n"},
        {"100% done, no colon %n\n", "100% done, no colon %n\n"},
        {"abc:", ""},
        {":", ""},
        {"a:b", ""},
        {"a:bc", "c"},
        {"::x", "x"},
        {"ZM_A:\nB", "B"},
        {"", ""},
    };
    for (const auto &c : cases) {
        // An exact-size heap copy, so a read past the terminator is caught.
        const std::size_t n = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> text(new char[n]);
        std::memcpy(text.get(), c.text, n);
        Zor_PrintFile f = record("out.r");
        x04baz(&f, text.get(), 0, nullptr);
        EXPECT_EQ(f.error, 0);
        EXPECT_EQ(read("out.r"), c.written) << c.text;
        fs::remove("out.r");
    }
}

TEST_F(ReportOutput, StandardStreamsAreNamedNotOpened) {
    for (const char *name : {"stdout", "stderr"}) {
        const bool out = std::strcmp(name, "stdout") == 0;
        Zor_PrintFile f = record(name);
        if (out)
            testing::internal::CaptureStdout();
        else
            testing::internal::CaptureStderr();
        x04baz(&f, nullptr, zor::ZM_ITER_RES, nullptr);
        x04baz(&f, formatted(zor::ZM_EXIT_ITER, Integer{4}).c_str(), zor::ZM_EXIT_ITER, nullptr);
        const std::string got =
            out ? testing::internal::GetCapturedStdout() : testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, "\nIteration results:\n\nExit after 4 iterations.\n") << name;
        EXPECT_EQ(f.opened, 1);
        EXPECT_EQ(f.to_stdout, out ? 1 : 0);
        EXPECT_EQ(f.to_stderr, out ? 0 : 1);
        EXPECT_EQ(f.error, 0);
        EXPECT_FALSE(fs::exists(name));
    }
}

// A channel that cannot be opened for appending: nothing is written through
// the record, then or later.
TEST_F(ReportOutput, UnopenableChannelsStoreNotAppendFile) {
    for (const char *name : {"stdin", "no_such_dir/out.r", ""}) {
        Zor_PrintFile f = record(name);
        x04baz(&f, nullptr, zor::ZM_SOLN_RES, nullptr);
        EXPECT_EQ(f.error, ZE_NOT_APPEND_FILE) << name;
        EXPECT_EQ(f.opened, 1);
        fs::create_directory("no_such_dir");  // openable now, but the record has failed
        x04baz(&f, "later text\n", 0, nullptr);
        EXPECT_EQ(f.error, ZE_NOT_APPEND_FILE);
        EXPECT_FALSE(fs::exists("no_such_dir/out.r"));
        EXPECT_FALSE(fs::exists("stdin"));
        fs::remove_all("no_such_dir");
    }
}

// A failing close stores 57; a failing write stores 58 and the file is still
// closed; the first failure stays and stops all further output.
TEST_F(ReportOutput, WriteAndCloseFailuresAreRecorded) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Zor_PrintFile f = record("/dev/full");
    x04baz(&f, "short text\n", 0, nullptr);  // buffered: the loss shows at the close
    EXPECT_EQ(f.error, ZE_NOT_CLOSE_FILE);

    const std::size_t before = open_descriptors();
    const std::string big(1 << 16, 'x');  // larger than the stream's buffer
    Zor_PrintFile g = record("/dev/full");
    x04baz(&g, big.c_str(), 0, nullptr);
    EXPECT_EQ(g.error, ZE_WRITE_ERROR);
    EXPECT_EQ(open_descriptors(), before);

    // Further messages are skipped: the record names a good file now, but
    // nothing reaches it and the first code stays.
    std::strcpy(g.name, "good.r");
    x04baz(&g, "more\n", 0, nullptr);
    EXPECT_EQ(g.error, ZE_WRITE_ERROR);
    EXPECT_FALSE(fs::exists("good.r"));
}

// A null text with an unknown chapter tag or a number outside the table
// writes nothing, opens nothing and passes nothing on.
TEST_F(ReportOutput, MissingMessagesWriteNothing) {
    static int calls;
    calls = 0;
    Zor_PrintControl control{};
    control.print = TRUE;
    control.function = [](const char *, Integer, void *) { ++calls; };
    struct Case {
        const char *chapter;
        Integer msgno;
    } cases[] = {{"F01", 1},        {nullptr, 1},   {"e04", 1},  {"E04 ", 1}, {"E04", -1},
                 {"E04", 184},      {"G13", 38},    {"G13", -1}, {"E04", INT32_MIN},
                 {"E04", INT32_MAX}};
    for (const auto &c : cases) {
        Zor_PrintFile f = record("out.r", c.chapter);
        x04baz(&f, nullptr, c.msgno, nullptr);
        x04baz(&f, nullptr, c.msgno, &control);
        EXPECT_EQ(f.opened, 0) << c.msgno;
        EXPECT_EQ(f.error, 0);
        EXPECT_FALSE(fs::exists("out.r")) << (c.chapter ? c.chapter : "(null)") << ' ' << c.msgno;
    }
    EXPECT_EQ(calls, 0);

    // A given text needs no table: the tag does not matter then.
    Zor_PrintFile f = record("out.r", "F01");
    x04baz(&f, "ZM_X: given\n", 999, nullptr);
    EXPECT_EQ(read("out.r"), "given\n");
}

TEST_F(ReportOutput, TwoRecordsOnOneFileInterleaveInCallOrder) {
    Zor_PrintFile a = record("shared.r");
    Zor_PrintFile b = record("shared.r", "G13");
    x04baz(&a, "A: a1\n", 0, nullptr);
    x04baz(&b, "B: b1\n", 0, nullptr);
    x04baz(&a, "A: a2\n", 0, nullptr);
    x04baz(&b, nullptr, zor::ZM_REQ_WA, nullptr);  // unformatted: the conversion stays as it stands
    EXPECT_EQ(read("shared.r"), "a1\nb1\na2\n\n\nThe required minimum dimension of wa is %6ld\n");
}

// The name may fill all 80 characters with no terminator; the file opened is
// named by those 80 characters alone, not by what follows in memory.
TEST_F(ReportOutput, UnterminatedNameIsReadWithinItsField) {
    Zor_PrintFile f = record("");
    std::memset(f.name, 'n', sizeof f.name);
    f.chapter = "E04";
    x04baz(&f, nullptr, zor::ZM_MEM_ALLOC, nullptr);
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(read(std::string(80, 'n')), "\nMemory allocation:\n");
    std::size_t files = 0;
    for (const auto &e : fs::directory_iterator(".")) (void)e, ++files;
    EXPECT_EQ(files, 1u);
}

struct ControlCall {
    std::string text;
    Integer msgno;
    void *data;
};
std::vector<ControlCall> g_control_calls;

void control_function(const char *text, Integer msgno, void *data) {
    g_control_calls.push_back({text, msgno, data});
}

TEST_F(ReportOutput, ControlRecordSuppressesOutputAndReceivesMessages) {
    g_control_calls.clear();
    int token = 0;
    Zor_PrintControl control{};
    control.function = control_function;
    control.data = &token;

    control.print = FALSE;  // nothing written, the function still called
    Zor_PrintFile f = record("out.r");
    x04baz(&f, nullptr, zor::ZM_END_LINE, &control);
    EXPECT_FALSE(fs::exists("out.r"));
    EXPECT_EQ(f.opened, 0);

    control.print = 3;  // any non-zero value prints
    x04baz(&f, "ZM_OK_GRAD: ok\n", zor::ZM_OK_GRAD, &control);
    EXPECT_EQ(read("out.r"), "ok\n");

    control.function = nullptr;
    x04baz(&f, "ZM_X: y\n", 5, &control);
    EXPECT_EQ(read("out.r"), "ok\ny\n");

    ASSERT_EQ(g_control_calls.size(), 2u);
    EXPECT_EQ(g_control_calls[0].text, "ZM_END_LINE: \n");
    EXPECT_EQ(g_control_calls[0].msgno, zor::ZM_END_LINE);
    EXPECT_EQ(g_control_calls[0].data, &token);
    EXPECT_EQ(g_control_calls[1].text, "ZM_OK_GRAD: ok\n");

    // After an output failure the function is no longer called.
    control.function = control_function;
    Zor_PrintFile bad = record("stdin");
    x04baz(&bad, "ZM_X: lost\n", 1, &control);
    EXPECT_EQ(bad.error, ZE_NOT_APPEND_FILE);
    EXPECT_EQ(g_control_calls.size(), 2u);
}

TEST_F(ReportOutput, DebugTraceAppendsToItsFixedFile) {
    x04aaz("e04dgz:\n");
    x04aaz("  iter = %2ld  100%");
    x04aaz("");
    x04aaz(" tail\n");
    EXPECT_EQ(read("ZorDebug_file"), "e04dgz:\n  iter = %2ld  100% tail\n");
}

TEST_F(ReportOutput, DebugTraceIgnoresAFileItCannotOpen) {
    fs::create_directory("ZorDebug_file");
    x04aaz("lost\n");
    EXPECT_TRUE(fs::is_directory("ZorDebug_file"));
    EXPECT_TRUE(fs::is_empty("ZorDebug_file"));
}

}  // namespace
