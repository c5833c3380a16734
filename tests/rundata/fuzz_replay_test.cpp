// The chamber-run fuzz targets' seeds and every input that once made one
// fail, run again through the fuzzers' entries.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/rkrov_list.h"
#include "fuzz/entries/run_image.h"
#include "fuzz/entries/run_krv.h"
#include "fuzz/entries/run_text.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::Context>;

// The name becomes part of the gtest name, so it must be unique here and use only letters, digits
// and underscores. A row added to this table gets the three replays below with no other change.
const Target kTargets[] = {
    {"run_krv", fuzz::fuzz_run_krv},
    {"rkrov_list", fuzz::fuzz_rkrov_list},
    {"run_text", fuzz::fuzz_run_text},
    {"run_image", fuzz::fuzz_run_image},
};

class RunFileReplay : public ::testing::TestWithParam<Target> {
protected:
    // gtest builds a new fixture for every test, so nothing one replay leaves in the context
    // reaches the next target or the next kind of input.
    fuzz::Context context{{}, ""};
};

TEST_P(RunFileReplay, SeedInputs) { test_support::replay_seeds(context, GetParam()); }

TEST_P(RunFileReplay, InputsThatOnceFailed) { test_support::replay_found(context, GetParam()); }

TEST_P(RunFileReplay, DegenerateInputs) { test_support::replay_degenerate(context, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, RunFileReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
