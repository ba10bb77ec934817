// The fingerprint's driver: runs every chapter's table of entries with the
// processor's own choice of instruction-set level, then with each level it
// supports forced, and prints one line per entry and level:
//
//     <name> <level> <hash of every bit> <hash with every NaN as one pattern>
//
// Message boxes (argument errors reported with print set, or with no
// record, and the f06 reports by position) go into the hash of the entry
// that raised them instead of standard error. Afterwards standard error
// lists every name the public headers declare that no entry covers.
// With the argument --times every line also goes to standard error with the
// seconds the entry took, to keep the whole run short.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "frame/isa.h"
#include "frame/platform.h"
#include "tools/fingerprint/fingerprint.h"

namespace {

// Every routine and data object the public headers declare, generated at
// configure time from the headers by write_names.cmake.
const char *const kDeclared[] = {
#include "declared_names.inc"
};

const fingerprint::Table *const kTables[] = {&fingerprint::kFrame,     &fingerprint::kKernels,
                                             &fingerprint::kLinalg,    &fingerprint::kZeros,
                                             &fingerprint::kRandom,    &fingerprint::kQuadrature,
                                             &fingerprint::kTransforms, &fingerprint::kSpecfun,
                                             &fingerprint::kInterpolation,
                                             // optimisation and statistics
                                             &fingerprint::kOptim, &fingerprint::kStats,
                                             // ordinary differential equations, curve fitting
                                             &fingerprint::kOde, &fingerprint::kFitting,
                                             // the late chapters
                                             &fingerprint::kSurface, &fingerprint::kTransport,
                                             &fingerprint::kOdeDrivers, &fingerprint::kTimeSeries,
                                             &fingerprint::kOptimDrivers, &fingerprint::kOptimBlocks};

// The hash of the entry running now: message boxes go there.
fingerprint::Hash *g_current = nullptr;

void box_into_hash(void *, const char *text, const char *title, unsigned flags) {
    if (g_current == nullptr) return;
    g_current->text("box:");
    g_current->text(title);
    g_current->text(text);
    g_current->num(static_cast<Integer>(flags));
}

// Whether `name` is the entry's name or one of the blank-separated codes of
// its `also`.
bool covers(const fingerprint::Entry &e, const char *name) {
    if (std::strcmp(e.name, name) == 0) return true;
    if (e.also == nullptr) return false;
    const std::size_t len = std::strlen(name);
    for (const char *p = e.also; *p != '\0';) {
        while (*p == ' ') ++p;
        const char *end = p;
        while (*end != '\0' && *end != ' ') ++end;
        if (static_cast<std::size_t>(end - p) == len && std::strncmp(p, name, len) == 0) return true;
        p = end;
    }
    return false;
}

bool covered(const char *name) {
    for (const fingerprint::Table *t : kTables)
        for (std::size_t i = 0; i < t->count; ++i)
            if (covers(t->entries[i], name)) return true;
    return false;
}

const char *level_name(int level) {
    switch (level) {
        case 0: return "sse2";
        case 1: return "avx2";
        case 2: return "avx512";
        default: return "choice";
    }
}

}  // namespace

int main(int argc, char **argv) {
    // --times prints each entry's time on stderr; --only NAME runs one entry.
    bool times = false;
    const char *only = nullptr;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--times") == 0) times = true;
        else if (std::strcmp(argv[a], "--only") == 0 && a + 1 < argc) only = argv[++a];
    }
    zor::platform::set_box_hook(box_into_hash, nullptr);
    const int top = static_cast<int>(zor::simd_level_supported());
    // -1: the processor's own choice (every family picks its level); then
    // each level forced in turn.
    for (int level = -1; level <= top; ++level) {
        if (level < 0)
            zor::release_simd_level();
        else
            zor::force_simd_level(static_cast<zor::SimdLevel>(level));
        for (const fingerprint::Table *t : kTables)
            for (std::size_t i = 0; i < t->count; ++i) {
                if (only != nullptr && std::strcmp(only, t->entries[i].name) != 0) continue;
                fingerprint::Hash h;
                const auto start = std::chrono::steady_clock::now();
                g_current = &h;
                t->entries[i].run(h);
                g_current = nullptr;
                if (times)
                    std::fprintf(stderr, "%s %s %.3f s\n", t->entries[i].name, level_name(level),
                                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                std::printf("%s %s %016llx %016llx\n", t->entries[i].name, level_name(level),
                            static_cast<unsigned long long>(h.bits()),
                            static_cast<unsigned long long>(h.nan_one()));
                std::fflush(stdout);
            }
    }
    zor::release_simd_level();
    zor::platform::set_box_hook(nullptr, nullptr);

    std::size_t missing = 0;
    for (const char *name : kDeclared)
        if (!covered(name)) {
            std::fprintf(stderr, "not covered: %s\n", name);
            ++missing;
        }
    std::fprintf(stderr, "%zu of %zu declared names not covered\n", missing, sizeof kDeclared / sizeof kDeclared[0]);
    return 0;
}
