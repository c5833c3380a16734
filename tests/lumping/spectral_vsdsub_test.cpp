// Varied spectral distributions: the rates of every photolysis type over the
// times of a .VSD file, the model file read up to its photolysis data, and
// the failures that leave no output.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/lumping/spectral_support.h"

namespace {

using spectral_test::SpectralRoutine;
using spectral_test::TimeRecord;

class Vsdsub : public SpectralRoutine {};

const std::vector<float> kBounds{0.30f, 0.31f, 0.32f};

// NO2 averages 1.5 and 2.5 over the two intervals, HCHO 1.0 (its data start
// at 0.305) and 2.0; SDFAC 0.5. At time 0 the intensities 2 and 4 give
// 0.5 * (2*1.5 + 4*2.5) = 6.5 and 0.5 * (2*1 + 4*2) = 5; at 30, 1 and 0 give
// 0.75 and 0.5.
TEST_F(Vsdsub, RateIsSdfacTimesIntensitiesTimesIntervalAverages) {
    write("MODX.MOD", spectral_test::model_file());
    spectral_test::write_vsd("RUN1.VSD", 2, 0.5f, kBounds, {{0.0f, {2, 4}}, {30.0f, {1, 0}}});
    EXPECT_EQ(vsdsub("RUN1", "MODX"), lumping::kOutputUnit) << console();
    EXPECT_EQ(output_lines(), (std::vector<std::string>{"L#NO2     ", "    0.00   6.500E+00", "   30.00   7.500E-01",
                                                        "L#HCHO    ", "    0.00   5.000E+00", "   30.00   5.000E-01"}));
}

// TINY's model file has constant species, coefficients, generated constants
// and a temperature table before its photolysis data: the skipped line count
// lands on NO2EX (0.30, 1E-19) (0.35, 4E-19) (0.40, 6E-19) and HCHOR
// (0.30, 2E-20) (0.33, 1E-20). Over 0.30-0.35-0.40 with intensities 1 and 1:
// 2.5E-19 + 5E-19 and 0.03 * 1.5E-20 / 0.05 = 9E-21.
TEST_F(Vsdsub, ModelFileOfTheGeneratorIsSkippedToItsPhotolysisData) {
    spectral_test::write_vsd("LAMP.VSD", 2, 1.0f, {0.30f, 0.35f, 0.40f}, {{5.0f, {1, 1}}});
    EXPECT_EQ(vsdsub("LAMP", BOX_BIN "/TINY"), lumping::kOutputUnit) << console();
    EXPECT_EQ(output_lines(),
              (std::vector<std::string>{"L#NO2EX   ", "    5.00   7.500E-19", "L#HCHOR   ", "    5.00   9.000E-21"}));
}

// Every delivered build's model file: the skipped lines end where its first
// photolysis type begins, and all its types are read.
struct DeliveredModel {
    const char* build;
    std::size_t types;
};

class VsdsubDelivered : public SpectralRoutine, public ::testing::WithParamInterface<DeliveredModel> {};

TEST_P(VsdsubDelivered, ReadsEveryPhotolysisType) {
    spectral_test::write_vsd("LAMP.VSD", 2, 1.0f, {0.30f, 0.35f, 0.40f}, {{0.0f, {1, 1}}});
    ASSERT_EQ(vsdsub("LAMP", std::string(BOX_BIN "/") + GetParam().build), lumping::kOutputUnit) << console();
    const auto lines = output_lines();
    ASSERT_EQ(lines.size(), 2 * GetParam().types);
    EXPECT_EQ(lines[0], "L#JNO2    ");
}

INSTANTIATE_TEST_SUITE_P(Builds, VsdsubDelivered,
                         ::testing::Values(DeliveredModel{"QURN1", 19}, DeliveredModel{"QURN", 19},
                                           DeliveredModel{"QURN01", 15}, DeliveredModel{"VESTORA", 7}),
                         [](const auto& info) { return std::string(info.param.build); });

TEST_F(Vsdsub, FramedRecordsAreReadToo) {
    write("MODX.MOD", spectral_test::model_file());
    // Each record of n < 63 bytes: a header byte 4n and a trailer byte 4(n+1).
    std::string bytes(1, '\xFD');
    const auto record = [&](const std::vector<float>& floats, bool head) {
        std::string data;
        if (head) {
            const int16_t nwl = 2;
            data.append(reinterpret_cast<const char*>(&nwl), 2);
        }
        for (float f : floats) data.append(reinterpret_cast<const char*>(&f), 4);
        bytes += static_cast<char>(4 * data.size());
        bytes += data;
        bytes += static_cast<char>(4 * (data.size() + 1));
    };
    record({0.5f}, true);
    record(kBounds, false);
    record({0.0f, 2, 4}, false);
    write("RUN1.VSD", bytes);
    EXPECT_EQ(vsdsub("RUN1", "MODX"), lumping::kOutputUnit) << console();
    const auto lines = output_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "    0.00   6.500E+00");
}

TEST_F(Vsdsub, OnlyHeadRecordsIsSuccessWithoutLines) {
    write("MODX.MOD", spectral_test::model_file());
    spectral_test::write_vsd("RUN1.VSD", 2, 0.5f, kBounds, {});
    EXPECT_EQ(vsdsub("RUN1", "MODX"), lumping::kOutputUnit);
    EXPECT_TRUE(output_lines().empty());
    EXPECT_TRUE(exists("OUT.INT"));
}

TEST_F(Vsdsub, TwoHundredTimesAreAcceptedTwoHundredAndOneRefused) {
    write("MODX.MOD", spectral_test::model_file());
    std::vector<TimeRecord> times;
    for (int k = 0; k < 200; ++k) times.push_back({static_cast<float>(k), {1, 1}});
    spectral_test::write_vsd("T200.VSD", 2, 1.0f, kBounds, times);
    times.push_back({200.0f, {1, 1}});
    spectral_test::write_vsd("T201.VSD", 2, 1.0f, kBounds, times);

    EXPECT_EQ(vsdsub("T200", "MODX"), lumping::kOutputUnit) << console();
    EXPECT_EQ(output_lines().size(), 2u * 201u);

    prog->out.open("OUT.INT", platform::FileStatus::unknown);
    EXPECT_EQ(vsdsub("T201", "MODX"), 0);
    EXPECT_NE(console().find("INCREASE MAXTIM IN VSDSUB"), std::string::npos);
    EXPECT_FALSE(prog->out.is_open());
    EXPECT_FALSE(exists("OUT.INT"));
}

// Every failure: the message, status 0, the output closed and deleted.
struct FailureCase {
    const char* name;
    int16_t nwl;
    float sdfac;
    std::vector<float> bounds;
    std::vector<TimeRecord> times;
    std::string model;  // the model file, "" for none
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class VsdsubFailure : public SpectralRoutine, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(VsdsubFailure, ReportsAndDeletesTheOutput) {
    const FailureCase& c = GetParam();
    prog->out.put_record("written before");
    if (!c.model.empty()) write("MODX.MOD", c.model);
    spectral_test::write_vsd("RUN1.VSD", c.nwl, c.sdfac, c.bounds, c.times);
    EXPECT_EQ(vsdsub("RUN1", "MODX"), 0);
    EXPECT_NE(console().find(c.message), std::string::npos) << console();
    EXPECT_FALSE(prog->out.is_open());
    EXPECT_FALSE(exists("OUT.INT"));
}

const std::string kModel = spectral_test::model_file();

INSTANTIATE_TEST_SUITE_P(
    Cases, VsdsubFailure,
    ::testing::Values(
        // A time record with one intensity of two ends early: bad data, not a shorter series.
        FailureCase{"ShortTimeRecord", 2, 1.0f, kBounds, {{0, {1, 1}}, {10, {1}}, {20, {1, 1}}}, kModel,
                    "ERROR READING #VARYSD INPUT DATA"},
        FailureCase{"ShortBoundsRecord", 2, 1.0f, {0.30f, 0.31f}, {}, kModel, "ERROR READING #VARYSD INPUT DATA"},
        FailureCase{"TooManyIntervals", 251, 1.0f, kBounds, {}, kModel, "INCREASE MAXWL IN VSDSUB"},
        FailureCase{"NoIntervals", 0, 1.0f, {0.30f}, {}, kModel, "NO WAVELENGTH INTERVALS IN "},
        FailureCase{"BoundsDescend", 2, 1.0f, {0.30f, 0.29f, 0.32f}, {}, kModel, "WAVELENGTH BOUNDS NOT ASCENDING IN "},
        FailureCase{"ZeroWidthInterval", 2, 1.0f, {0.30f, 0.30f, 0.32f}, {}, kModel,
                    "WAVELENGTH BOUNDS NOT ASCENDING IN "},
        FailureCase{"NoModelFile", 2, 1.0f, kBounds, {}, "", "CAN'T OPEN MODX.MOD"},
        FailureCase{"NoPhotolyses", 2, 1.0f, kBounds, {}, spectral_test::model_file(0), "NO PHOTOLYSES IN .MOD FILE"},
        FailureCase{"TooManyPhotolyses", 2, 1.0f, kBounds, {}, spectral_test::model_file(31),
                    "INCREASE MAXPHK IN VSDSUB"},
        FailureCase{"ModelFileEndsEarly", 2, 1.0f, kBounds, {}, kModel.substr(0, 200), "ERROR READING "},
        FailureCase{"NegativeSdfac", 2, -1.0f, kBounds, {}, kModel, "NEGATIVE SDFAC IN .VSD FILE NOT SUPPORTED"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vsdsub, MissingVsdFileIsAnOpeningError) {
    EXPECT_EQ(vsdsub("NONE", "MODX"), 0);
    EXPECT_NE(console().find("ERROR OPENING NONE.VSD"), std::string::npos);
    EXPECT_FALSE(exists("OUT.INT"));
}

TEST_F(Vsdsub, TooManyAbsorptionPairsIsAFailure) {
    std::string model = kModel;
    model.replace(model.find("NO2     \n    2\n") + 9, 6, " 1001\n");
    write("MODX.MOD", model);
    spectral_test::write_vsd("RUN1.VSD", 2, 1.0f, kBounds, {});
    EXPECT_EQ(vsdsub("RUN1", "MODX"), 0);
    EXPECT_NE(console().find("INCREASE MAXAQ IN VSDSUB"), std::string::npos);
}

}  // namespace
