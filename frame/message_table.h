// The table of error and warning texts, indexed by code.
#pragma once

namespace zor {

inline constexpr int kMessageTableSize = 347;

// Entry c is the text of code c: its name, a colon, a line break and the
// message body; entry 346 is empty. Reporting routines use an entry as the
// format of their message (through report()).
extern const char *const error_message_table[kMessageTableSize];

}  // namespace zor
