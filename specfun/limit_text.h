// The limit of an argument message written with a format of its own (such
// as "%7.1g") before it fills the "%s" slot of the table text.
#pragma once

#include "frame/report.h"

namespace zor::specfun {

struct LimitText {
    char text[32];
};

inline LimitText limit_text(const char *format, double limit) noexcept {
    LimitText t;
    zor::format_text(t.text, sizeof t.text, format, limit);
    return t;
}

}  // namespace zor::specfun
