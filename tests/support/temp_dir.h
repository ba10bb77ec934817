// A fresh directory that is the current directory while the object lives,
// removed with everything in it afterwards: for tests of routines that
// write report files named relative to the current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zor::test {

class WorkInTempDir {
public:
    explicit WorkInTempDir(const char *prefix = "zor_test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary directory";
            return;
        }
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    ~WorkInTempDir() {
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    WorkInTempDir(const WorkInTempDir &) = delete;
    WorkInTempDir &operator=(const WorkInTempDir &) = delete;

    const std::filesystem::path &path() const { return dir_; }

private:
    std::filesystem::path dir_, old_;
};

}  // namespace zor::test
