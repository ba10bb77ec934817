#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/message_table.h"
#include "frame/report.h"

namespace zor {

namespace {

// One conversion of a format: its text ("%-10.4e") and what it consumes.
struct Conversion {
    enum Need { Literal, Int, Real, Str, Invalid } need;
    char length = 0;  // 0, 'h' (hh or h), 'l', 'L' (ll), 'j', 'z', 't'
    char kind = 0;    // the conversion character
    std::size_t begin = 0, end = 0;  // [begin, end) of the text in the format
};

// Parses the conversion starting at fmt[pos] == '%'.
Conversion parse(const char *fmt, std::size_t pos) {
    Conversion c{Conversion::Invalid};
    c.begin = pos;
    std::size_t i = pos + 1;
    if (fmt[i] == '%') {
        c.need = Conversion::Literal;
        c.end = i + 1;
        return c;
    }
    while (fmt[i] != '\0' && std::strchr("-+ #0'", fmt[i]) != nullptr) ++i;
    bool star = false;
    if (fmt[i] == '*') star = true, ++i;
    while (fmt[i] >= '0' && fmt[i] <= '9') ++i;
    if (fmt[i] == '.') {
        ++i;
        if (fmt[i] == '*') star = true, ++i;
        while (fmt[i] >= '0' && fmt[i] <= '9') ++i;
    }
    if (fmt[i] == 'h') {
        c.length = 'h';
        ++i;
        if (fmt[i] == 'h') ++i;
    } else if (fmt[i] == 'l') {
        c.length = 'l';
        ++i;
        if (fmt[i] == 'l') c.length = 'L', ++i;
    } else if (fmt[i] == 'j' || fmt[i] == 'z' || fmt[i] == 't' || fmt[i] == 'L') {
        c.length = fmt[i] == 'L' ? 'D' : fmt[i];
        ++i;
    }
    c.kind = fmt[i];
    c.end = fmt[i] != '\0' ? i + 1 : i;
    if (star || c.kind == '\0') return c;  // a '*' takes an argument of its own: not used
    switch (c.kind) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
            if (c.length != 'D') c.need = Conversion::Int;
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            if (c.length == 0 || c.length == 'l') c.need = Conversion::Real;
            break;
        case 's':
            if (c.length == 0) c.need = Conversion::Str;
            break;
        default:
            break;
    }
    return c;
}

const char *kind_name(FormatArg::Kind k) {
    switch (k) {
        case FormatArg::Int: return "an integer";
        case FormatArg::Real: return "a real";
        case FormatArg::Str: return "a string";
    }
    return "?";
}

// Appends text to out at *pos, keeping room for the terminator.
void append(char *out, std::size_t cap, std::size_t *pos, const char *text, std::size_t len) {
    if (*pos + 1 >= cap) return;
    std::size_t room = cap - 1 - *pos;
    if (len > room) len = room;
    std::memcpy(out + *pos, text, len);
    *pos += len;
    out[*pos] = '\0';
}

// Formats one value with the conversion text spec, giving the value the type
// that the conversion's length modifier asks for.
int format_one(char *buf, std::size_t cap, const char *spec, const Conversion &c, const FormatArg &a) {
    if (c.need == Conversion::Int) {
        long long v = a.i;
        if (a.kind == FormatArg::Real)
            v = std::isfinite(a.d) && std::fabs(a.d) < 9.2e18 ? static_cast<long long>(a.d) : 0;
        const bool is_signed = c.kind == 'd' || c.kind == 'i';
        switch (c.length) {
            case 'l':
                return is_signed ? std::snprintf(buf, cap, spec, static_cast<long>(v))
                                 : std::snprintf(buf, cap, spec, static_cast<unsigned long>(v));
            case 'L':
                return is_signed ? std::snprintf(buf, cap, spec, v)
                                 : std::snprintf(buf, cap, spec, static_cast<unsigned long long>(v));
            case 'j':
                return std::snprintf(buf, cap, spec, static_cast<std::intmax_t>(v));
            case 'z':
                return std::snprintf(buf, cap, spec, static_cast<std::size_t>(v));
            case 't':
                return std::snprintf(buf, cap, spec, static_cast<std::ptrdiff_t>(v));
            default:  // int, and the char and short forms, which take an int
                return is_signed || c.kind == 'c' ? std::snprintf(buf, cap, spec, static_cast<int>(v))
                                                  : std::snprintf(buf, cap, spec, static_cast<unsigned>(v));
        }
    }
    if (c.need == Conversion::Real) {
        const double v = a.kind == FormatArg::Real ? a.d : static_cast<double>(a.i);
        return std::snprintf(buf, cap, spec, v);
    }
    // A string conversion.
    if (a.kind == FormatArg::Str) return std::snprintf(buf, cap, spec, a.s != nullptr ? a.s : "(null)");
    if (a.kind == FormatArg::Int) return std::snprintf(buf, cap, "%lld", a.i);
    return std::snprintf(buf, cap, "%g", a.d);
}

}  // namespace

const char *check_format(const char *fmt, const FormatArg *args, std::size_t nargs) noexcept {
    if (fmt == nullptr) return "null format";
    std::size_t used = 0;
    for (std::size_t pos = 0; fmt[pos] != '\0';) {
        if (fmt[pos] != '%') {
            ++pos;
            continue;
        }
        const Conversion c = parse(fmt, pos);
        pos = c.end;
        if (c.need == Conversion::Literal) continue;
        if (c.need == Conversion::Invalid) return "a conversion the reporting helper does not accept";
        if (used == nargs) return "more conversions than arguments";
        const FormatArg &a = args[used++];
        const bool ok = (c.need == Conversion::Int && a.kind == FormatArg::Int) ||
                        (c.need == Conversion::Real && a.kind == FormatArg::Real) ||
                        (c.need == Conversion::Str && a.kind == FormatArg::Str);
        if (!ok) {
            static thread_local char why[96];
            std::snprintf(why, sizeof why, "conversion %zu is given %s", used, kind_name(a.kind));
            return why;
        }
    }
    if (used != nargs) return "more arguments than conversions";
    return nullptr;
}

void check_or_die(const char *fmt, const FormatArg *args, std::size_t nargs) noexcept {
#ifdef ZOR_FORMAT_CHECKS
    if (const char *why = check_format(fmt, args, nargs)) {
        std::fprintf(stderr, "zorvane: report format mismatch: %s\n  format: \"%s\"\n", why,
                     fmt != nullptr ? fmt : "(null)");
        std::abort();
    }
#else
    (void)fmt, (void)args, (void)nargs;
#endif
}

void format_args(char *out, std::size_t cap, const char *fmt, const FormatArg *args,
                 std::size_t nargs) noexcept {
    check_or_die(fmt, args, nargs);
    if (out == nullptr || cap == 0) return;
    out[0] = '\0';
    if (fmt == nullptr) return;
    std::size_t at = 0, used = 0;
    char spec[64];
    char piece[kReportBufferSize];
    for (std::size_t pos = 0; fmt[pos] != '\0';) {
        if (fmt[pos] != '%') {
            std::size_t next = pos;
            while (fmt[next] != '\0' && fmt[next] != '%') ++next;
            append(out, cap, &at, fmt + pos, next - pos);
            pos = next;
            continue;
        }
        const Conversion c = parse(fmt, pos);
        pos = c.end;
        const std::size_t len = c.end - c.begin;
        if (c.need == Conversion::Literal) {
            append(out, cap, &at, "%", 1);
        } else if (c.need == Conversion::Invalid || used == nargs || len >= sizeof spec) {
            append(out, cap, &at, fmt + c.begin, len);  // left as it stands
        } else {
            std::memcpy(spec, fmt + c.begin, len);
            spec[len] = '\0';
            int n = format_one(piece, sizeof piece, spec, c, args[used++]);
            if (n > 0) {
                std::size_t m = static_cast<std::size_t>(n);
                append(out, cap, &at, piece, m < sizeof piece ? m : sizeof piece - 1);
            }
        }
    }
}

const char *message_text(Integer code) noexcept {
    if (code < 0 || code >= kMessageTableSize) return error_message_table[kMessageTableSize - 1];
    return error_message_table[code];
}

}  // namespace zor
