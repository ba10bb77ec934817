// Identification of the library: the about box and the banner.
#include <cstdio>

#include "frame/platform.h"
#include "zorvane/a00.h"

extern "C" ZOR_API void a00aac(void) {
    char text[500];
    std::snprintf(text, sizeof text, "%s%s%s%s", "Zorvane Vosk 3\r\n", "Microsoft Windows 95 DLL\r\n",
                  "Implementation code QWTRP517K\r\n", "(c) 2026 the Zorvane developers");
    zor::platform::message_box(text, "About Zorvane", zor::platform::kBoxPlain);
}

extern "C" ZOR_API void a00abc(FILE *stream) {
    std::fputs("*** Zorvane Implementation ***\n", stream);
    std::fputs("    Microsoft Windows 95 DLL\n", stream);
    std::fputs("    Implementation code (QWTV518XB)\n", stream);
    std::fputs("    Vosk 3\n", stream);
}
