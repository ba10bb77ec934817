// Printed-report output and the debug trace.
//
// A report file is opened in append mode, written and closed again for every
// message, so each message is on disk when x04baz returns and several reports
// writing to one file interleave in the order of their messages. The standard
// streams are written to but never flushed, closed or tested. Texts are
// written character for character; they are never used as formats.
#include <cstdio>
#include <cstring>

#include "frame/print_messages.h"
#include "zorvane/x04.h"

namespace {

// Entry msgno of the table that the chapter tag selects; null for an unknown
// tag or a number outside the table.
const char *table_entry(const char *chapter, Integer msgno) {
    if (chapter == nullptr) return nullptr;
    const char *const *table = nullptr;
    int count = 0;
    if (std::strcmp(chapter, "E04") == 0) {
        table = zor::e04_print_messages;
        count = zor::kE04PrintMessageCount;
    } else if (std::strcmp(chapter, "G13") == 0) {
        table = zor::g13_print_messages;
        count = zor::kG13PrintMessageCount;
    }
    if (table == nullptr || msgno < 0 || msgno >= count) return nullptr;
    return table[msgno];
}

// Sets *stream to the channel that the record names, or stores
// ZE_NOT_APPEND_FILE in the record and leaves *stream null. The name field
// may be filled to its last character without a terminator, so it is copied
// with a bound before it is compared or opened.
void select_print_stream(std::FILE **stream, Zor_PrintFile *file) {
    char name[sizeof file->name + 1];
    const std::size_t len = strnlen(file->name, sizeof file->name);
    std::memcpy(name, file->name, len);
    name[len] = '\0';

    *stream = nullptr;
    if (file->opened == 0) {
        file->opened = 1;
        if (std::strcmp(name, "stdout") == 0) {
            file->to_stdout = TRUE;
            *stream = stdout;
            return;
        }
        if (std::strcmp(name, "stderr") == 0) {
            file->to_stderr = TRUE;
            *stream = stderr;
            return;
        }
        if (std::strcmp(name, "stdin") == 0) {
            file->error = ZE_NOT_APPEND_FILE;
            return;
        }
    } else if (file->to_stdout != 0) {
        *stream = stdout;
        return;
    } else if (file->to_stderr != 0) {
        *stream = stderr;
        return;
    }
    *stream = std::fopen(name, "a");
    if (*stream == nullptr) file->error = ZE_NOT_APPEND_FILE;
}

// The part of a message that reaches the output: what follows its first
// colon and the blank after it, or the whole text when it has no colon. A
// colon at the very end leaves nothing (never a read past the terminator).
const char *printed_part(const char *text) {
    const char *colon = std::strchr(text, ':');
    if (colon == nullptr) return text;
    return colon[1] == '\0' ? colon + 1 : colon + 2;
}

void write_message(Zor_PrintFile *file, const char *text) {
    std::FILE *stream = nullptr;
    select_print_stream(&stream, file);
    if (stream == nullptr) return;

    const char *out = printed_part(text);
    const std::size_t len = std::strlen(out);
    const std::size_t put = len > 0 ? std::fwrite(out, 1, len, stream) : 0;
    if (file->to_stdout != 0 || file->to_stderr != 0) return;

    // A file is closed on every path; a write error is the failure recorded.
    if (put != len || std::ferror(stream) != 0) {
        file->error = ZE_WRITE_ERROR;
        std::fclose(stream);
    } else if (std::fclose(stream) != 0) {
        file->error = ZE_NOT_CLOSE_FILE;
    }
}

}  // namespace

extern "C" ZOR_API void x04baz(Zor_PrintFile *file, const char *text, Integer msgno,
                               const Zor_PrintControl *control) {
    if (text == nullptr) text = table_entry(file->chapter, msgno);
    if (text == nullptr) return;  // no such message: nothing to write or pass on

    if ((control == nullptr || control->print != 0) && file->error == 0) write_message(file, text);

    if (control != nullptr && control->function != nullptr && file->error == 0)
        control->function(text, msgno, control->data);
}

extern "C" ZOR_API void x04aaz(const char *text) {
    std::FILE *f = std::fopen("ZorDebug_file", "a");
    if (f == nullptr) return;
    const std::size_t len = std::strlen(text);
    if (len > 0) std::fwrite(text, 1, len, f);
    std::fclose(f);
}
