// The seeds of the spectral fuzz targets and every input that once made them
// fail, run again through the fuzzers' entries: each must end normally or with
// a stop (the sanitizer build checks for overruns and undefined behaviour).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entries/spectral.h"
#include "tests/support/scratch_files.h"

namespace {

using Entry = void (*)(fuzz::Context&, std::string_view);

// The name serves twice: as the subdirectory that holds the target's inputs and as the suffix of
// the test name, so it must be valid for both.
struct Target {
    const char* name;
    Entry entry;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// A directory that does not exist gives an empty list, not an error. The sorting makes the order
// of the runs repeatable, since the iterator promises none.
std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class SpectralReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};

    void replay(const std::filesystem::path& dir) {
        // One context serves all files of a test, so what an entry leaves in it is there for the
        // next input. The trace names the file in a failure message.
        for (const auto& f : inputs_in(dir / GetParam().name)) {
            SCOPED_TRACE(f.string());
            GetParam().entry(context, test_support::read_file(f));
        }
    }
};

TEST_P(SpectralReplay, SeedInputs) {
    const std::filesystem::path seeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
    // An empty list would let the replay pass without running anything, so a wrong path has to
    // fail here. The test of once failing inputs has no such check, and a target without any
    // passes.
    EXPECT_FALSE(inputs_in(seeds / GetParam().name).empty());
    replay(seeds);
}

TEST_P(SpectralReplay, InputsThatOnceFailed) { replay(std::filesystem::path(BOX_FIXTURES) / "fuzz"); }

TEST_P(SpectralReplay, InputsNoSeedCovers) {
    for (const std::string& input : {std::string(), std::string("\n"), std::string("\xFC"), std::string("\xFD\x10"),
                                    std::string("%%\n"), std::string("\n%%\n")})
        GetParam().entry(context, input);
}

INSTANTIATE_TEST_SUITE_P(Targets, SpectralReplay,
                         ::testing::Values(Target{"vsd", fuzz::fuzz_vsd}, Target{"sdadj", fuzz::fuzz_sdadj}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
