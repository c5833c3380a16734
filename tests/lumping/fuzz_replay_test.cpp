// The lumping readers' seed inputs and every input that once made one fail,
// run again through the entries the fuzzers use: each must end normally or
// with a stop, never with a fault (the sanitizer build checks overruns and
// undefined behaviour).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "fuzz/entries/lump_control.h"
#include "fuzz/entries/lump_datasets.h"
#include "fuzz/entries/lump_emissions.h"
#include "fuzz/entries/lump_input.h"
#include "fuzz/entries/lump_mixture.h"
#include "fuzz/entries/spectral.h"
#include "tests/support/scratch_files.h"

namespace {

using Entry = void (*)(fuzz::Context&, std::string_view);

struct Target {
    const char* name;
    Entry entry;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"lump_input", fuzz::fuzz_lump_input},     {"lump_control", fuzz::fuzz_lump_control},
    {"lump_general", fuzz::fuzz_lump_general}, {"lump_alkane", fuzz::fuzz_lump_alkane},
    {"lump_olefin", fuzz::fuzz_lump_olefin},   {"lump_mixture", fuzz::fuzz_lump_mixture},
    {"lump_saroad", fuzz::fuzz_lump_saroad},   {"lump_emit", fuzz::fuzz_lump_emit},
    {"vsd", fuzz::fuzz_vsd},                   {"sdadj", fuzz::fuzz_sdadj},
};

const std::filesystem::path kSeeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
const std::filesystem::path kFound = std::filesystem::path(BOX_FIXTURES) / "fuzz";

class LumpingReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};  // the varied spectra are read against TINY

    void replay_all(const std::filesystem::path& dir, bool must_exist) {
        const auto files = test_support::files_in(dir / GetParam().name);
        if (must_exist) {
            EXPECT_FALSE(files.empty()) << "no inputs for " << GetParam().name;
        }
        for (const auto& f : files) {
            SCOPED_TRACE(f.string());
            GetParam().entry(context, test_support::read_file(f));
        }
    }
};

TEST_P(LumpingReplay, SeedInputs) { replay_all(kSeeds, true); }

TEST_P(LumpingReplay, InputsThatOnceFailed) { replay_all(kFound, false); }

TEST_P(LumpingReplay, DegenerateInputs) {
    for (const char* text : {"", ".", "\n", "\n%%\n", "\xFF\xFE\x00\x01", "%%\n%%\n%%\n"}) GetParam().entry(context, text);
}

INSTANTIATE_TEST_SUITE_P(Targets, LumpingReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
