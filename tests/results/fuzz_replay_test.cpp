// The seeds of the result utilities' fuzz targets and every input that once
// made one of their readers fail, replayed through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/calc_index.h"
#include "fuzz/entries/calc_library.h"
#include "fuzz/entries/csvsave_subset.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::Context>;

const Target kTargets[] = {
    {"calc_index", fuzz::fuzz_calc_index},
    {"calc_library", fuzz::fuzz_calc_library},
    {"csvsave_subset", fuzz::fuzz_csvsave_subset},
};

class ResultsReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};
};

TEST_P(ResultsReplay, SeedInputs) { test_support::replay_seeds(context, GetParam()); }

TEST_P(ResultsReplay, InputsThatOnceFailed) { test_support::replay_found(context, GetParam()); }

TEST_P(ResultsReplay, DegenerateInputs) { test_support::replay_degenerate(context, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, ResultsReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
