// In-place case conversion of the ASCII letters of a string. Only the
// letters a-z and A-Z change; every other byte, whatever its value, is kept.
#include "zorvane/x04.h"

extern "C" ZOR_API void x04bbz(char *s) {
    for (; *s != '\0'; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

extern "C" ZOR_API void x04bcz(char *s) {
    for (; *s != '\0'; ++s)
        if (*s >= 'A' && *s <= 'Z') *s = static_cast<char>(*s - 'A' + 'a');
}
