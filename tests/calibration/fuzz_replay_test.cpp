// The calibration programs' fuzz seeds and every input that once made one of
// their readers fail, replayed through the fuzzers' entries.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/calibration.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::ScratchDir>;

const Target kTargets[] = {
    {"gc_calibration", fuzz::fuzz_gc_calibration},
    {"gc_listing", fuzz::fuzz_gc_listing},
    {"nox_calibration", fuzz::fuzz_nox_calibration},
};

class CalibrationReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::ScratchDir dir;
};

TEST_P(CalibrationReplay, SeedInputs) { test_support::replay_seeds(dir, GetParam()); }

TEST_P(CalibrationReplay, InputsThatOnceFailed) { test_support::replay_found(dir, GetParam()); }

TEST_P(CalibrationReplay, DegenerateInputs) { test_support::replay_degenerate(dir, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, CalibrationReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
