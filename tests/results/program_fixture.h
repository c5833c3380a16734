#pragma once
// The result utilities run as programs in a fresh directory: their console
// and error output land in files, stamps are masked for comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/scratch_files.h"

namespace results_test {

inline std::string fixture(const std::string& name) {
    return test_support::read_file(std::string(BOX_FIXTURES "/results/") + name);
}

class ProgramRun : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"results-test"};

    static int run(const std::string& program, const std::vector<std::string>& words) {
        return e2e::run_built(program, words);
    }
    static std::vector<std::string> console() {
        return test_support::text_lines(test_support::read_file("console.txt"));
    }
    static std::string errors() { return test_support::read_file("errors.txt"); }
    static std::string file(const std::string& name) { return test_support::read_file(name); }
    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static bool has_line(const std::vector<std::string>& lines, const std::string& line) {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace results_test
