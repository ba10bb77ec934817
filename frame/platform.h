// The small platform layer: message boxes and the clock.
//
// The library shows its error, warning and about boxes through
// message_box(). Here a box is written to standard error (the title on one
// line, then the text); it never blocks and never ends the process. Tests
// install a hook to capture each box instead.
#pragma once

#include <ctime>

namespace zor::platform {

// Flags of a box: an OK button with no icon, or with the error or warning icon.
inline constexpr unsigned kBoxPlain = 0;
inline constexpr unsigned kBoxError = 16;
inline constexpr unsigned kBoxWarning = 48;

void message_box(const char *text, const char *title, unsigned flags);

// A hook receives every box instead of standard error; null restores the
// default. The context pointer is handed back unchanged.
using BoxHook = void (*)(void *context, const char *text, const char *title, unsigned flags);
void set_box_hook(BoxHook hook, void *context);

// Reads the calendar time as the standard time function does (-1 on failure).
std::time_t read_clock();

// A hook replaces the clock (tests use it to make the clock fail); null
// restores the standard time function.
using ClockHook = std::time_t (*)();
void set_clock_hook(ClockHook hook);

}  // namespace zor::platform
