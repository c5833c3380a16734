// The seeds of the VASKEL fuzz target and every input that once made it fail,
// run again through the fuzzer's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entries/vaskel.h"
#include "tests/support/scratch_files.h"

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(VaskelReplay, SeedsAndInputsThatOnceFailed) {
    fuzz::Context context{{}, ""};
    const std::filesystem::path fixtures(BOX_FIXTURES);
    const auto seeds = inputs_in(fixtures / ".." / ".." / "fuzz" / "corpus" / "vaskel");
    EXPECT_FALSE(seeds.empty());
    auto all = seeds;
    for (const auto& f : inputs_in(fixtures / "fuzz" / "vaskel")) all.push_back(f);
    for (const auto& f : all) {
        SCOPED_TRACE(f.string());
        fuzz::fuzz_vaskel(context, test_support::read_file(f));
    }
    for (const std::string& input : {std::string(), std::string("\n"), std::string("%%\n%%\n")})
        fuzz::fuzz_vaskel(context, input);
}

}  // namespace
