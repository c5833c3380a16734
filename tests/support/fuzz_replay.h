#pragma once
// Every seed input and every input that once made a reader fail, run again
// through the entries the fuzzers use, and a few inputs no seed covers: each
// must end normally or with a stop, never with a fault, an overrun or undefined
// behaviour (the sanitizer build checks the last two). Shared by the replay
// tests of every program's fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_files.h"

namespace test_support {

// A fuzz target: its name (the folder of its seeds and found inputs) and its
// entry, which takes the target's context (a state or a scratch directory).
template <class Context>
struct ReplayTarget {
    const char* name;
    void (*entry)(Context&, std::string_view);
};

template <class Context>
void PrintTo(const ReplayTarget<Context>& t, std::ostream* os) {
    *os << t.name;
}

inline std::filesystem::path fuzz_seeds() { return std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus"; }
inline std::filesystem::path fuzz_found() { return std::filesystem::path(BOX_FIXTURES) / "fuzz"; }

template <class Context>
void replay_folder(Context& context, const ReplayTarget<Context>& target, const std::filesystem::path& dir,
                   bool must_exist) {
    const auto files = files_in(dir / target.name);
    if (must_exist) {
        EXPECT_FALSE(files.empty()) << "no inputs for " << target.name;
    }
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        target.entry(context, read_file(f));
    }
}

template <class Context>
void replay_seeds(Context& context, const ReplayTarget<Context>& target) {
    replay_folder(context, target, fuzz_seeds(), true);
}

template <class Context>
void replay_found(Context& context, const ReplayTarget<Context>& target) {
    replay_folder(context, target, fuzz_found(), false);
}

// Nothing, one character, line ends, the markers of the binary record forms, the
// separators of the multi-file inputs, binary noise.
template <class Context>
void replay_degenerate(Context& context, const ReplayTarget<Context>& target) {
    std::string noise;
    for (int i = 0; i < 512; ++i) noise.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    const std::vector<std::string> inputs = {
        std::string(),        std::string("."),          std::string("\n"),
        std::string("\r\n\x1a"), std::string("\n%%\n\n%%\n"), std::string("%%\n%%\n%%\n"),
        std::string("\xFC"),  std::string("\xFD"),       std::string("\xFD\x01"),
        std::string("\xFC\xFE\xFE"), std::string("\xFF\xFE\x00\x01", 4), noise};
    for (const std::string& in : inputs) target.entry(context, in);
}

}  // namespace test_support
