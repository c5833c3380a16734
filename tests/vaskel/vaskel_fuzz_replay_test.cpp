// The seeds of the VASKEL fuzz target and every input that once made it fail,
// run again through the fuzzer's entry.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/vaskel.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::Context>;

const Target kTargets[] = {
    {"vaskel", fuzz::fuzz_vaskel},
};

class VaskelReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, ""};
};

TEST_P(VaskelReplay, SeedInputs) { test_support::replay_seeds(context, GetParam()); }

TEST_P(VaskelReplay, InputsThatOnceFailed) { test_support::replay_found(context, GetParam()); }

TEST_P(VaskelReplay, DegenerateInputs) { test_support::replay_degenerate(context, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, VaskelReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
