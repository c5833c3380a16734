// The calibration programs' fuzz seeds and every input that once made one of
// their readers fail, replayed through the fuzzers' entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries/calibration.h"

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(fuzz::ScratchDir&, std::string_view);

struct Target {
    const char* name;
    Entry entry;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"gc_calibration", fuzz::fuzz_gc_calibration},
    {"gc_listing", fuzz::fuzz_gc_listing},
    {"nox_calibration", fuzz::fuzz_nox_calibration},
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> inputs_in(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class CalibrationReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::ScratchDir dir;
    void replay(const fs::path& where, bool must_exist) {
        const auto files = inputs_in(where / GetParam().name);
        if (must_exist) {
            EXPECT_FALSE(files.empty()) << GetParam().name;
        }
        for (const auto& f : files) {
            SCOPED_TRACE(f.string());
            GetParam().entry(dir, slurp(f));
        }
    }
};

TEST_P(CalibrationReplay, SeedInputs) { replay(fs::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus", true); }

TEST_P(CalibrationReplay, InputsThatOnceFailed) { replay(fs::path(BOX_FIXTURES) / "fuzz", false); }

TEST_P(CalibrationReplay, DegenerateInputs) {
    std::string noise;
    for (int i = 0; i < 512; ++i) noise.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    for (const std::string& in : {std::string(), std::string("."), std::string("\n"), std::string("\r\n\x1a"),
                                  std::string("\n%%\n\n%%\n"), noise})
        GetParam().entry(dir, in);
}

INSTANTIATE_TEST_SUITE_P(Targets, CalibrationReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
