// Every seed input and every input that once made a reader fail, run again
// through the same entries the fuzzers use: each must end normally or with a
// stop, never with a fault, an overrun or undefined behaviour (the sanitizer
// build checks the last two).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/entries/binary_records.h"
#include "fuzz/entries/fields.h"
#include "fuzz/entries/fit_definition.h"
#include "fuzz/entries/format_reader.h"
#include "fuzz/entries/line_reader.h"
#include "fuzz/entries/model_file.h"
#include "fuzz/entries/model_input.h"
#include "fuzz/entries/spectra.h"
#include "tests/support/scratch_files.h"

namespace {

using Entry = void (*)(fuzz::Context&, std::string_view);

struct Target {
    const char* name;
    Entry entry;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"format_reader", fuzz::fuzz_format_reader}, {"fields", fuzz::fuzz_fields},
    {"line_reader", fuzz::fuzz_line_reader},     {"binary_records", fuzz::fuzz_binary_records},
    {"sdr", fuzz::fuzz_sdr},                     {"fzs", fuzz::fuzz_fzs},
    {"model_file", fuzz::fuzz_model_file},       {"model_input", fuzz::fuzz_model_input},
    {"fit_definition", fuzz::fuzz_fit_definition},
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kSeeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
const std::filesystem::path kFound = std::filesystem::path(BOX_FIXTURES) / "fuzz";

class Replay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};

    void replay_all(const std::filesystem::path& dir, bool must_exist) {
        const auto files = test_support::files_in(dir / GetParam().name);
        if (must_exist) {
            EXPECT_FALSE(files.empty()) << "no inputs for " << GetParam().name;
        }
        for (const auto& f : files) {
            SCOPED_TRACE(f.string());
            GetParam().entry(context, slurp(f));
        }
    }
};

TEST_P(Replay, SeedInputs) { replay_all(kSeeds, true); }

TEST_P(Replay, InputsThatOnceFailed) { replay_all(kFound, false); }

// Inputs no seed covers: nothing, one character, a line end, binary noise.
TEST_P(Replay, DegenerateInputs) {
    const std::string noise = [] {
        std::string t;
        for (int i = 0; i < 512; ++i) t.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
        return t;
    }();
    for (const std::string& in : {std::string(), std::string("."), std::string("\n"), std::string("\r\n\x1a"),
                                  std::string("\n%%\n\n%%\n"), noise}) {
        GetParam().entry(context, in);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
