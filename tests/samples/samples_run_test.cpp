// Every sample input runs to its end with its intended build, with results a
// chemist would accept.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sample_run.h"

namespace {

using samples::SampleDir;

struct Sample {
    const char* build;
    std::vector<std::string> words;  // command line after the program name
    const char* status;              // first six columns of the status file
};

void PrintTo(const Sample& s, std::ostream* os) { *os << s.build << " " << s.words[0]; }

const Sample kSamples[] = {
    {"QURN1", {"DARKTIT"}, "INT OK"}, {"QURN1", {"SOLAR24"}, "INT OK"},     {"QURN", {"CHAMB6H"}, "INT OK"},
    {"QURN", {"CONTIN"}, "INT OK"},   {"QURN", {"FITO3", "FIT"}, "OPT OK"}, {"VESTORA", {"VESTDARK"}, "INT OK"},
};

class SampleRun : public ::testing::TestWithParam<Sample> {};

TEST_P(SampleRun, RunsToItsEnd) {
    const Sample& s = GetParam();
    if (!samples::build_exists(s.build)) GTEST_SKIP() << s.build << " is not built";
    SampleDir dir;
    ASSERT_EQ(dir.run(s.build, s.words), 0) << samples::slurp(dir.path("errors.txt"));
    const auto status = dir.status();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status[0].substr(0, 6), s.status) << samples::slurp(dir.path(s.words[0] + ".OUT"));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRun, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& i) { return i.param.words[0]; });

// "MAX <name> value time" lines of the status file.
double status_max(const std::vector<std::string>& status, const std::string& name, double& time) {
    for (const auto& line : status) {
        std::istringstream in(line);
        std::string word, species;
        double v = 0.0;
        if (in >> word >> species >> v >> time && word == "MAX" && species == name) return v;
    }
    throw std::runtime_error("no maximum of " + name);
}

// The 24-hour solar run ends normally once NOx is used up, and its ozone
// peaks in the afternoon at a level typical of a polluted air mass.
TEST(SolarDay, OzonePeaksInTheAfternoon) {
    if (!samples::build_exists("QURN1")) GTEST_SKIP();
    SampleDir dir;
    ASSERT_EQ(dir.run("QURN1", {"SOLAR24"}), 0);
    const auto status = dir.status();
    ASSERT_FALSE(status.empty());
    ASSERT_EQ(status[0].substr(0, 6), "INT OK");
    double t = 0.0;
    const double o3 = status_max(status, "O3", t);
    EXPECT_GT(o3, 0.15);
    EXPECT_LT(o3, 0.60);
    // model time 0 is 06:00: the peak falls between noon and 20:00
    EXPECT_GT(t, 360.0);
    EXPECT_LT(t, 840.0);
}

// The fitted O3 wall loss matches the decay of the data: ln(0.500/0.485)/300 min.
TEST(WallLossFit, RecoversTheDecayRateOfTheData) {
    if (!samples::build_exists("QURN")) GTEST_SKIP();
    SampleDir dir;
    ASSERT_EQ(dir.run("QURN", {"FITO3", "FIT"}), 0);
    const auto status = dir.status();
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].substr(0, 10), "OPT OK   1");
    std::istringstream in(status[1]);
    std::string name;
    double k = 0.0;
    ASSERT_TRUE(in >> name >> k);
    EXPECT_EQ(name, "KO3W");
    EXPECT_NEAR(k, std::log(0.500 / 0.485) / 300.0, 0.03 * 1.0e-4);
}

}  // namespace
