#pragma once
// A fresh directory per test, made the current one for the test's duration.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_files.h"

namespace platform_test {

class InScratchDir : public ::testing::Test {
protected:
    static void write_bytes(const std::string& path, const std::string& bytes) { test_support::write_file(path, bytes); }
    static std::string read_bytes(const std::string& path) { return test_support::read_file(path); }
    static bool present(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    }

    test_support::ScratchDir scratch_{"platform_test"};
    const std::filesystem::path& dir_ = scratch_.path();
};

}  // namespace platform_test
