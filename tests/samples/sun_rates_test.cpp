// Photolysis rates of the delivered builds under the measured-sun sample
// spectrum SOLAR40N.SDR, without normalisation. The expected numbers are hand
// sums over the evaluated tables and the flux on its 1-nm bins (flux at each
// bin centre times the table interpolated there, times 1 nm): J(NO2) =
// 0.6246 and J(O3 -> O1D) = 2.566E-3 per minute, J(HCHO -> H + HCO) =
// 2.253E-3 and J(H2O2) = 5.018E-4 per minute. The box model integrates the
// straight lines between the points exactly, which differs from the bin sums
// by less than 0.2 % (O1D +0.16 %, HCHO -0.13 %).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "sample_run.h"

namespace {

using samples::SampleDir;

// " PHOT (JNO2    ) =  6.246E-01" lines of the listing.
std::map<std::string, double> listed_photolysis_rates(const std::string& listing) {
    std::map<std::string, double> rates;
    for (const std::string& line : samples::lines_of(listing)) {
        const auto open = line.find("PHOT (");
        const auto eq = line.find(") =");
        if (open == std::string::npos || eq == std::string::npos) continue;
        rates[samples::trimmed(line.substr(open + 6, eq - open - 6))] = std::stod(line.substr(eq + 3));
    }
    return rates;
}

class SunRates : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!samples::build_exists(GetParam())) GTEST_SKIP() << GetParam() << " is not built";
    }
};

TEST_P(SunRates, MeasuredSunGivesTheReferenceRates) {
    const std::string build = GetParam();
    SampleDir dir;
    dir.write("SUN.INT", "Rates under the 40 N noon sun (" + build + ")\nMODEL " + build +
                             "\n.\n.SD-SOLAR40N\n.T0 0.0\n.TEND 1.0\n.DPR 1.0\nNO2 0.01\n.INT\n");
    ASSERT_EQ(dir.run(build, {"SUN"}), 0);
    ASSERT_FALSE(dir.status().empty());
    EXPECT_EQ(dir.status()[0].substr(0, 6), "INT OK");
    const auto j = listed_photolysis_rates(dir.path("SUN.OUT"));
    for (const char* type : {"JNO2", "JO3O1D", "JHCHOR", "JH2O2"}) ASSERT_EQ(j.count(type), 1u) << type;
    EXPECT_NEAR(j.at("JNO2"), 0.625, 0.625 * 0.03);
    EXPECT_NEAR(j.at("JO3O1D"), 2.57e-3, 2.57e-3 * 0.03);
    EXPECT_NEAR(j.at("JHCHOR") / j.at("JNO2"), 2.2534e-3 / 0.62458, 0.05 * 2.2534e-3 / 0.62458);
    EXPECT_NEAR(j.at("JH2O2") / j.at("JNO2"), 5.0175e-4 / 0.62458, 0.05 * 5.0175e-4 / 0.62458);
}

INSTANTIATE_TEST_SUITE_P(Builds, SunRates, ::testing::Values("QURN1", "QURN", "QURN01", "VESTORA"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
