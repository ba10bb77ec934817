// A scratch directory for the entries whose routines write files (reports,
// debug traces): the files' bytes go into the hash.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

// A scratch directory for output written to files: created, entered, and
// on leaving emptied of the named files and removed.
class ScratchDir {
public:
    ScratchDir() {
        std::strcpy(path_, "/tmp/zor_fingerprint.XXXXXX");
        ok_ = mkdtemp(path_) != nullptr;
        back_ = open(".", O_RDONLY);
        if (ok_ && back_ >= 0) ok_ = chdir(path_) == 0;
    }
    ~ScratchDir() {
        if (back_ >= 0) {
            if (fchdir(back_) != 0) std::perror("fchdir");
            close(back_);
        }
        if (ok_) rmdir(path_);
    }
    bool ok() const { return ok_; }
    // Hashes the file's contents (or that it is missing) and removes it.
    void take(Hash &h, const char *name) const {
        std::FILE *f = std::fopen(name, "rb");
        if (f == nullptr) {
            h.text("missing");
            return;
        }
        char buf[4096];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) h.bytes(buf, got);
        std::fclose(f);
        std::remove(name);
    }

private:
    char path_[64];
    int back_ = -1;
    bool ok_ = false;
};

}  // namespace fingerprint
