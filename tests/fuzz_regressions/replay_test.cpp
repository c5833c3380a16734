// Every seed input and every input that once made a reader fail, run again
// through the same entries the fuzzers use: each must end normally or with a
// stop, never with a fault, an overrun or undefined behaviour (the sanitizer
// build checks the last two).
#include <gtest/gtest.h>

#include <string>

#include "fuzz/entries/binary_records.h"
#include "fuzz/entries/fields.h"
#include "fuzz/entries/fit_definition.h"
#include "fuzz/entries/format_reader.h"
#include "fuzz/entries/line_reader.h"
#include "fuzz/entries/model_file.h"
#include "fuzz/entries/model_input.h"
#include "fuzz/entries/spectra.h"
#include "tests/support/fuzz_replay.h"

namespace {

using Target = test_support::ReplayTarget<fuzz::Context>;

const Target kTargets[] = {
    {"format_reader", fuzz::fuzz_format_reader}, {"fields", fuzz::fuzz_fields},
    {"line_reader", fuzz::fuzz_line_reader},     {"binary_records", fuzz::fuzz_binary_records},
    {"sdr", fuzz::fuzz_sdr},                     {"fzs", fuzz::fuzz_fzs},
    {"model_file", fuzz::fuzz_model_file},       {"model_input", fuzz::fuzz_model_input},
    {"fit_definition", fuzz::fuzz_fit_definition},
};

class Replay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, BOX_BIN "/TINY.MOD"};
};

TEST_P(Replay, SeedInputs) { test_support::replay_seeds(context, GetParam()); }

TEST_P(Replay, InputsThatOnceFailed) { test_support::replay_found(context, GetParam()); }

TEST_P(Replay, DegenerateInputs) { test_support::replay_degenerate(context, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
