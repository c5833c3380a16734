// The seeds of the VASKEL fuzz target and every input that once made it fail,
// run again through the fuzzer's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/entries/vaskel.h"
#include "tests/support/scratch_files.h"

namespace {

TEST(VaskelReplay, SeedsAndInputsThatOnceFailed) {
    fuzz::Context context{{}, ""};
    const std::filesystem::path fixtures(BOX_FIXTURES);
    auto inputs = test_support::files_in(fixtures / ".." / ".." / "fuzz" / "corpus" / "vaskel");
    EXPECT_FALSE(inputs.empty());
    for (const auto& f : test_support::files_in(fixtures / "fuzz" / "vaskel")) inputs.push_back(f);
    for (const auto& f : inputs) {
        SCOPED_TRACE(f.string());
        fuzz::fuzz_vaskel(context, test_support::read_file(f));
    }
    for (const std::string& input : {std::string(), std::string("\n"), std::string("%%\n%%\n")})
        fuzz::fuzz_vaskel(context, input);
}

}  // namespace
