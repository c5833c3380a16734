// The seeds of the result utilities' fuzz targets and every input that once
// made one of their readers fail, replayed through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ResultsReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};
};

TEST_P(ResultsReplay, SeedsAndInputsThatOnceFailed) {
    const std::filesystem::path seeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
    const std::filesystem::path found = std::filesystem::path(BOX_FIXTURES) / "fuzz";
    const auto seed_files = inputs_in(seeds / GetParam().name);
    EXPECT_FALSE(seed_files.empty());
    auto files = seed_files;
    const auto failed = inputs_in(found / GetParam().name);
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
