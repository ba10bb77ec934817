// The one way routines report: a type-safe formatter and the report helpers.
//
// Table texts are printf formats ("%ld" for Integers, "%g" for reals, "%s"
// for names). Routines never hand a table text to snprintf themselves: they
// call report() with the values, and each conversion is filled from the
// matching argument by its kind. Integers are widened to long, so "%ld" is
// always given a long. When the library is built with format checks (test
// and debug builds), a conversion that does not match its argument, or a
// count of arguments that does not match the text, stops the process with a
// diagnostic, so that any test reaching the error path catches it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "zorvane/p01.h"
#include "zorvane/types.h"

namespace zor {

// One value to format.
struct FormatArg {
    enum Kind { Int, Real, Str } kind;
    long long i = 0;
    double d = 0.0;
    const char *s = nullptr;
};

template <class T>
FormatArg format_arg(T v) noexcept {
    if constexpr (std::is_same_v<T, bool>) {
        static_assert(!std::is_same_v<T, bool>, "pass a flag as an Integer");
        return {FormatArg::Int};
    } else if constexpr (std::is_integral_v<T>) {
        FormatArg a{FormatArg::Int};
        a.i = static_cast<long long>(v);
        return a;
    } else if constexpr (std::is_floating_point_v<T>) {
        FormatArg a{FormatArg::Real};
        a.d = static_cast<double>(v);
        return a;
    } else if constexpr (std::is_convertible_v<T, const char *>) {
        FormatArg a{FormatArg::Str};
        a.s = v;
        return a;
    } else {
        static_assert(std::is_integral_v<T>, "report values are Integers, reals or strings");
        return {FormatArg::Int};
    }
}

// Checks fmt's conversions against the kinds of args: null when they match,
// otherwise a static description of the first mismatch.
const char *check_format(const char *fmt, const FormatArg *args, std::size_t nargs) noexcept;

// With format checks built in, stops the process with a diagnostic when
// check_format() finds a mismatch; otherwise does nothing.
void check_or_die(const char *fmt, const FormatArg *args, std::size_t nargs) noexcept;

// Formats fmt with args into out (capacity cap, always terminated; longer
// output is cut). With format checks built in, a mismatch stops the process;
// otherwise a mismatched value is converted as sensibly as it can be.
void format_args(char *out, std::size_t cap, const char *fmt, const FormatArg *args,
                 std::size_t nargs) noexcept;

template <class... A>
void format_text(char *out, std::size_t cap, const char *fmt, A... args) noexcept {
    if constexpr (sizeof...(A) == 0) {
        format_args(out, cap, fmt, nullptr, 0);
    } else {
        const FormatArg list[] = {format_arg(args)...};
        format_args(out, cap, fmt, list, sizeof...(A));
    }
}

// The text of a code from the table ("" for a code outside it).
const char *message_text(Integer code) noexcept;

// Size of the buffer every report is formatted into.
inline constexpr std::size_t kReportBufferSize = 512;

// Reports code under routine's name: the table text of code, formatted with
// args, through the error exit. With no args the text is passed as it stands
// (as a null text), which is right for texts without conversions.
template <class... A>
void report(ZorError *fail, const char *routine, Integer code, A... args) noexcept {
    if constexpr (sizeof...(A) == 0) {
        check_or_die(message_text(code), nullptr, 0);  // the text must hold no conversion
        p01acc(nullptr, code, routine, fail);
    } else {
        char buf[kReportBufferSize];
        format_text(buf, sizeof buf, message_text(code), args...);
        p01acc(buf, code, routine, fail);
    }
}

// Reports success (code 0) when the caller passed a record.
inline void report_success(ZorError *fail, const char *routine) noexcept {
    if (fail != nullptr) p01acc(nullptr, ZE_NOERROR, routine, fail);
}

// A record of the library's own for a call of another documented routine:
// code 0, no box, no handler, errnum 0.
inline ZorError quiet_record() noexcept {
    ZorError e{};
    e.code = ZE_NOERROR;
    e.print = FALSE;
    e.handler = nullptr;
    e.errnum = 0;
    return e;
}

// Reports the failure of an inner documented routine again under routine's
// name: inner's code with inner's text as that routine formatted it (the
// argument names and values it gave), so the caller's record, box and
// handler read as if routine had found the failure itself. Where the inner
// text would name arguments the caller never passed, report the code alone
// instead: report(fail, routine, code).
inline void report_inner(ZorError *fail, const char *routine, const ZorError &inner) noexcept {
    p01acc(inner.message, inner.code, routine, fail);
}

// Clears the code of a caller's record at entry, when there is one.
inline void clear_code(ZorError *fail) noexcept {
    if (fail != nullptr) fail->code = ZE_NOERROR;
}

}  // namespace zor
