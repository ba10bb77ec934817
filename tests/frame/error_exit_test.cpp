// The error exit: boxes, the record, the handler and their order.
#include <gtest/gtest.h>

#include <string>

#include "support/capture.h"
#include "zorvane/p01.h"

using zor::test::BoxCapture;
using zor::test::Recorder;

// Drives p01acc with a text, a code, a routine name and an error record, and checks the three
// places where its effects show: the boxes caught by BoxCapture, the handler calls logged by
// Recorder, and the fields left in the record. A null text makes p01acc supply the text that
// belongs to the code. For a non-zero code, the record decides what is shown: a null record gives
// a report box and then an abort box, a record with print set gives the report box alone, and a
// quiet record gives none. Each capture object has to exist before the call it observes.
TEST(ErrorExit, CodeZeroWithNullRecordDoesNothing) {
    BoxCapture boxes;
    p01acc(nullptr, ZE_NOERROR, "m01cac", nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ErrorExit, SuccessIntoPrintingRecordShowsNoBoxButCallsHandler) {
    BoxCapture boxes;
    Recorder rec;
    rec.record().print = TRUE;
    // Starting from a stale 77 proves that success really stores 0 instead of leaving the field
    // alone.
    rec.record().code = 77;
    p01acc(nullptr, ZE_NOERROR, "m01cac", rec.fail());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(rec.record().code, 0);
    // ASSERT stops the test here if the handler was not called, since indexing an empty call list
    // below would be undefined.
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].text, "ZE_NOERROR:\n   No error");
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "m01cac");
    EXPECT_STREQ(rec.record().message, "ZE_NOERROR:\n   No error");
}

TEST(ErrorExit, QuietRecordGetsCodeHandlerAndTextWithoutBox) {
    BoxCapture boxes;
    Recorder rec;
    p01acc(nullptr, ZE_ALLOC_FAIL, "f03afc", rec.fail());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
    EXPECT_STREQ(rec.record().message, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
}

// Pins the order of the steps: the code is stored, the handler runs, and only then is the message
// replaced. A handler that reads the record's message therefore still finds the previous report
// and must take the new text from its argument.
TEST(ErrorExit, HandlerSeesNewCodeAndPreviousMessage) {
    Recorder rec;
    p01acc(nullptr, ZE_ALLOC_FAIL, "first", rec.fail());
    p01acc("ZE_BAD_PARAM:\n  On entry parameter order had an illegal value.", ZE_BAD_PARAM, "second",
           rec.fail());
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[1].record_code, ZE_BAD_PARAM);
    EXPECT_EQ(rec.calls()[1].record_message, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    EXPECT_EQ(rec.calls()[1].text, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value.");
    EXPECT_STREQ(rec.record().message, "ZE_BAD_PARAM:\n  On entry parameter order had an illegal value.");
}

TEST(ErrorExit, ErrorIntoPrintingRecordShowsErrorBoxOnly) {
    BoxCapture boxes;
    Recorder rec;
    rec.record().print = TRUE;
    p01acc(nullptr, ZE_ALLOC_FAIL, "m01cac", rec.fail());
    // One box, not two: passing a record suppresses the abort box, even though the code is an
    // error.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const auto &b = boxes.boxes()[0];
    EXPECT_EQ(b.title, "ZOR_RUNTIME_ERROR");
    EXPECT_EQ(b.flags, 16u);
    EXPECT_EQ(b.text, "Error Detected by ZOR Routine m01cac: ZE_ALLOC_FAIL:\n  Memory allocation failed.");
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
}

TEST(ErrorExit, ErrorWithNullRecordShowsErrorThenProgramAborted) {
    BoxCapture boxes;
    p01acc(nullptr, ZE_SYSTEM_TIME, "x05aac", nullptr);
    // The box count is read after the call, so p01acc has to return here even when it has
    // announced an abort.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine x05aac: ZE_SYSTEM_TIME:\n"
              "  Call to system function to obtain time has failed");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
    EXPECT_EQ(boxes.boxes()[1].text, "...Program Aborted\n");
    EXPECT_EQ(boxes.boxes()[1].flags, 16u);
}

TEST(ErrorExit, WarningWithNullRecordShowsWarningThenProgramAborted) {
    BoxCapture boxes;
    p01acc(nullptr, ZW_SOLN_NOT_UNIQUE, "e04mfc", nullptr);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_WARNING");
    EXPECT_EQ(boxes.boxes()[0].flags, 48u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Warning From ZOR Routine e04mfc: ZW_SOLN_NOT_UNIQUE:\n  Optimal solution is not unique.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(ErrorExit, TextDecidesKindOfBoxAndCodeIsStoredUnchanged) {
    BoxCapture boxes;
    Recorder rec;
    rec.record().print = TRUE;
    // The ZW_ text and the ZE_ code disagree on purpose, so the box title shows which of them was
    // used.
    p01acc("ZW_DEAD_POINT:\n  some text", ZE_ALLOC_FAIL, "r", rec.fail());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_WARNING");
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    EXPECT_STREQ(rec.record().message, "ZW_DEAD_POINT:\n  some text");
}

// Classification of texts that do not start with the code name.
TEST(ErrorExit, ClassificationOfUnusualTexts) {
    // The expected titles follow one rule: find a 'Z' among the first five characters and look at
    // the character after it, or at the sixth character if there is none; 'E' means error and
    // anything else warning. In "abcdefZE" the 'Z' comes too late, so the sixth character 'f'
    // makes it a warning.
    struct Case {
        const char *text;
        const char *title;
    } cases[] = {
        {"", "ZOR_RUNTIME_ERROR"},              // no 'Z', shorter than six characters
        {"abc", "ZOR_RUNTIME_ERROR"},
        {"Z", "ZOR_RUNTIME_WARNING"},           // 'Z' followed by the terminator
        {"  ZE_X", "ZOR_RUNTIME_ERROR"},        // 'Z' within the first five characters
        {"    ZW", "ZOR_RUNTIME_WARNING"},
        {"abcdeE", "ZOR_RUNTIME_ERROR"},        // no 'Z': the sixth character decides
        {"abcdeW", "ZOR_RUNTIME_WARNING"},
        {"abcdefZE", "ZOR_RUNTIME_WARNING"},
    };
    for (const auto &c : cases) {
        // A fresh capture for each case keeps the count at two, the report box and the abort box.
        BoxCapture boxes;
        p01acc(c.text, 5, "r", nullptr);
        ASSERT_EQ(boxes.boxes().size(), 2u) << '"' << c.text << '"';
        EXPECT_EQ(boxes.boxes()[0].title, c.title) << '"' << c.text << '"';
    }
}

TEST(ErrorExit, CodeOutsideTableWithNullTextStaysInBounds) {
    BoxCapture boxes;
    Recorder rec;
    rec.record().print = TRUE;
    for (Integer code : {-1, 347, 100000, INT32_MIN}) {
        p01acc(nullptr, code, "r", rec.fail());
        EXPECT_EQ(rec.record().code, code);
        EXPECT_STREQ(rec.record().message, "");
    }
    EXPECT_EQ(boxes.boxes().size(), 4u);
}

TEST(ErrorExit, LongTextsAreCutSafely) {
    BoxCapture boxes;
    Recorder rec;
    rec.record().print = TRUE;
    std::string text = "ZE_X:\n  " + std::string(900, 'a');
    p01acc(text.c_str(), 52, "r", rec.fail());
    // 511 characters and the terminator fill 512 bytes; the full text has 8 + 900 = 908.
    EXPECT_EQ(std::string(rec.record().message), text.substr(0, 511));
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].text, text);  // the handler gets the whole text
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The label and its space take 33 characters, which leaves 530 for the text, so the box is cut
    // at a different point from the record's message.
    EXPECT_EQ(boxes.boxes()[0].text.size(), 563u);
    EXPECT_EQ(boxes.boxes()[0].text.substr(0, 32), "Error Detected by ZOR Routine r:");
}

TEST(ErrorExit, RecordWithoutHandlerAndNonBooleanPrint) {
    BoxCapture boxes;
    // Value-initialisation leaves the handler null and errnum 0, so the last check can detect a
    // write.
    ZorError fail{};
    fail.print = 7;  // any non-zero value asks for a box
    p01acc(nullptr, ZE_NULL_ARRAY, "r", &fail);
    EXPECT_EQ(fail.code, ZE_NULL_ARRAY);
    // The %s stays in the message because the text for a code is copied without being formatted.
    EXPECT_STREQ(fail.message, "ZE_NULL_ARRAY:\n  Array %s has null address");
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(fail.errnum, 0);  // never written by the error exit
}

TEST(ErrorExit, TextTakenFromTheRecordsOwnMessage) {
    // A caller may pass (part of) its record's own message as the text: the
    // copy into the record must cope with the overlap.
    Recorder rec;
    const std::string tail = "ZE_ALLOC_FAIL:\n  " + std::string(300, 'q');
    const std::string first = "ZE_INTERNAL_ERROR:\n  " + tail;
    p01acc(first.c_str(), ZE_INTERNAL_ERROR, "r", rec.fail());
    ASSERT_EQ(std::string(rec.record().message), first);
    // The source starts 21 characters into the destination buffer and 317 characters move down, so
    // the two ranges overlap.
    p01acc(rec.record().message + (first.size() - tail.size()), ZE_ALLOC_FAIL, "r", rec.fail());
    EXPECT_EQ(std::string(rec.record().message), tail);
    // Here source and destination are the same address, and the message must survive unchanged.
    p01acc(rec.record().message, ZE_ALLOC_FAIL, "r", rec.fail());
    EXPECT_EQ(std::string(rec.record().message), tail);
    ASSERT_EQ(rec.calls().size(), 3u);
    EXPECT_EQ(rec.calls()[1].text, tail);
}
