// The seeds of the result utilities' fuzz targets and every input that once
// made one of their readers fail, replayed through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "fuzz/entries/calc_index.h"
#include "fuzz/entries/calc_library.h"
#include "fuzz/entries/csvsave_subset.h"
#include "tests/support/scratch_files.h"

namespace {

struct Target {
    const char* name;
    void (*entry)(fuzz::Context&, std::string_view);
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"calc_index", fuzz::fuzz_calc_index},
    {"calc_library", fuzz::fuzz_calc_library},
    {"csvsave_subset", fuzz::fuzz_csvsave_subset},
};

class ResultsReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};
};

TEST_P(ResultsReplay, SeedsAndInputsThatOnceFailed) {
    const std::filesystem::path seeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
    const std::filesystem::path found = std::filesystem::path(BOX_FIXTURES) / "fuzz";
    const auto seed_files = test_support::files_in(seeds / GetParam().name);
    EXPECT_FALSE(seed_files.empty());
    auto files = seed_files;
    const auto failed = test_support::files_in(found / GetParam().name);
    files.insert(files.end(), failed.begin(), failed.end());
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        GetParam().entry(context, test_support::read_file(f));
    }
    for (const char* small : {"", ".", "\n", "\xFC", "\xFD\x01"}) GetParam().entry(context, small);
}

INSTANTIATE_TEST_SUITE_P(Targets, ResultsReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
