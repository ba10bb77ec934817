// The error exit: every report of the library passes through here.
#include <cstdio>
#include <cstring>

#include "frame/platform.h"
#include "frame/report.h"
#include "zorvane/p01.h"

namespace {

// An error text has 'E' after the first 'Z' among its first five
// characters (ZE_...); a warning text has anything else there (ZW_...). With
// no 'Z' there the sixth character decides; a shorter text with no 'Z' counts
// as an error.
bool is_error_text(const char *text) {
    for (int i = 0; i < 5 && text[i] != '\0'; ++i)
        if (text[i] == 'Z') return text[i + 1] == 'E';
    if (std::strlen(text) < 6) return true;
    return text[5] == 'E';
}

}  // namespace

extern "C" ZOR_API void p01acc(const char *text, Integer code, const char *routine, ZorError *fail) {
    const char *msg = text != nullptr ? text : zor::message_text(code);
    const char *name = routine != nullptr ? routine : "";

    if (code != ZE_NOERROR && (fail == nullptr || fail->print != 0)) {
        char box[564];
        if (is_error_text(msg)) {
            std::snprintf(box, sizeof box, "Error Detected by ZOR Routine %s: %s", name, msg);
            zor::platform::message_box(box, "ZOR_RUNTIME_ERROR", zor::platform::kBoxError);
        } else {
            std::snprintf(box, sizeof box, "Warning From ZOR Routine %s: %s", name, msg);
            zor::platform::message_box(box, "ZOR_RUNTIME_WARNING", zor::platform::kBoxWarning);
        }
    }

    if (fail != nullptr) {
        fail->code = code;
        // The handler runs with the new code stored and the previous text
        // still in the record.
        if (fail->handler != nullptr) fail->handler(msg, code, name);
        // Copied with a bound: the record holds at most 511 characters. The
        // text may lie inside the record's own message (a caller passing it
        // back), so the copy allows overlap.
        const std::size_t len = strnlen(msg, sizeof fail->message - 1);
        std::memmove(fail->message, msg, len);
        fail->message[len] = '\0';
    } else if (code != ZE_NOERROR) {
        zor::platform::message_box("...Program Aborted\n", "Program Aborted", zor::platform::kBoxError);
    }
}
