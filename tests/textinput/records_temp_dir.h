/*
 * Gives the record tests a scratch directory with helpers that turn plain file names into full
 * paths and move exact bytes in and out.
 */
#pragma once
// A fresh directory per test, removed with everything in it afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_files.h"

namespace textinput_test {

struct TempDir {
    test_support::TempDir made{"textinput"};
    // Refers to the path held by made, so made must stay declared first: members are initialised
    // in declaration order.
    const std::filesystem::path& path = made.path();

    std::string file(const std::string& name) const { return (path / name).string(); }

    void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The explicit size keeps zero bytes, which would otherwise end the text early.
        test_support::write_file(file(name), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void write_text(const std::string& name, const std::string& text) const { test_support::write_file(file(name), text); }
    std::vector<std::uint8_t> read_bytes(const std::string& name) const {
        const std::string bytes = test_support::read_file(file(name));
        return {bytes.begin(), bytes.end()};
    }
};

}  // namespace textinput_test
