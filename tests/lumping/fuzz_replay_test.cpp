// The lumping readers' seed inputs and every input that once made one fail,
// run again through the entries the fuzzers use.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/lump_control.h"
#include "fuzz/entries/lump_datasets.h"
#include "fuzz/entries/lump_emissions.h"
#include "fuzz/entries/lump_input.h"
#include "fuzz/entries/lump_mixture.h"
#include "fuzz/entries/spectral.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::Context>;

const Target kTargets[] = {
    {"lump_input", fuzz::fuzz_lump_input},     {"lump_control", fuzz::fuzz_lump_control},
    {"lump_general", fuzz::fuzz_lump_general}, {"lump_alkane", fuzz::fuzz_lump_alkane},
    {"lump_olefin", fuzz::fuzz_lump_olefin},   {"lump_mixture", fuzz::fuzz_lump_mixture},
    {"lump_saroad", fuzz::fuzz_lump_saroad},   {"lump_emit", fuzz::fuzz_lump_emit},
    {"vsd", fuzz::fuzz_vsd},                   {"sdadj", fuzz::fuzz_sdadj},
};

class LumpingReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};  // the varied spectra are read against TINY
};

TEST_P(LumpingReplay, SeedInputs) { test_support::replay_seeds(context, GetParam()); }

TEST_P(LumpingReplay, InputsThatOnceFailed) { test_support::replay_found(context, GetParam()); }

TEST_P(LumpingReplay, DegenerateInputs) { test_support::replay_degenerate(context, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, LumpingReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
