// The chamber-run fuzz targets' seeds and every input that once made one
// fail, run again through the fuzzers' entries: each must end normally or
// with a stop, never with a fault, an overrun or undefined behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entries/rkrov_list.h"
#include "fuzz/entries/run_image.h"
#include "fuzz/entries/run_krv.h"
#include "fuzz/entries/run_text.h"
#include "tests/rundata/run_fixture.h"

namespace rundata_test {
namespace {

using Entry = void (*)(fuzz::Context&, std::string_view);

struct Target {
    const char* name;
    Entry entry;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {{"run_krv", fuzz::fuzz_run_krv},
                           {"rkrov_list", fuzz::fuzz_rkrov_list},
                           {"run_text", fuzz::fuzz_run_text},
                           {"run_image", fuzz::fuzz_run_image}};

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

const std::filesystem::path kSeeds = std::filesystem::path(BOX_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
const std::filesystem::path kFound = std::filesystem::path(BOX_FIXTURES) / "fuzz";

class RunFileReplay : public ::testing::TestWithParam<Target> {
protected:
    fuzz::Context context{{}, ""};
};

TEST_P(RunFileReplay, SeedsAndInputsThatOnceFailed) {
    const auto seeds = inputs_in(kSeeds / GetParam().name);
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
    auto all = seeds;
    const auto found = inputs_in(kFound / GetParam().name);
    all.insert(all.end(), found.begin(), found.end());
    for (const auto& f : all) {
        SCOPED_TRACE(f.string());
        GetParam().entry(context, slurp(f.string()));
    }
}

TEST_P(RunFileReplay, DegenerateInputs) {
    std::string noise;
    for (int i = 0; i < 512; ++i) noise.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    for (const std::string& in : {std::string(), std::string("\xFC"), std::string("\xFD"), std::string("\n%%\n"),
                                  std::string("\xFC\xFE\xFE"), noise})
        GetParam().entry(context, in);
}

INSTANTIATE_TEST_SUITE_P(Targets, RunFileReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace rundata_test
