/*
 * Sends each message box and clock reading to an installed hook if there is one, and otherwise to
 * standard error or the standard time function. The hooks are plain globals shared by the whole
 * process and carry no locking, so install them before other threads call in.
 */
#include "frame/platform.h"

#include <cstdio>

namespace zor::platform {

namespace {
BoxHook g_box_hook = nullptr;
void *g_box_context = nullptr;
ClockHook g_clock_hook = nullptr;
}  // namespace

void message_box(const char *text, const char *title, unsigned flags) {
    if (g_box_hook != nullptr) {
        g_box_hook(g_box_context, text, title, flags);
        return;
    }
    // A null title or text becomes an empty string, because a null pointer for %s is undefined;
    // its newline is still printed, so a box takes at least two lines. The flags do not show in
    // this output; only a hook receives them.
    std::fprintf(stderr, "%s\n%s\n", title != nullptr ? title : "", text != nullptr ? text : "");
    std::fflush(stderr);
}

void set_box_hook(BoxHook hook, void *context) {
    g_box_hook = hook;
    // Clearing the hook drops its context too, so no stale pointer is kept. The context is
    // borrowed: it must stay valid for as long as the hook is installed.
    g_box_context = hook != nullptr ? context : nullptr;
}

std::time_t read_clock() {
    if (g_clock_hook != nullptr) return g_clock_hook();
    std::time_t now;
    return std::time(&now);
}

void set_clock_hook(ClockHook hook) { g_clock_hook = hook; }

}  // namespace zor::platform
