// The spectral commands of a run input file as FENDRIL turns them into model input.
#include <string>
#include <vector>

#include "tests/lumping/lumping_support.h"
#include "tests/lumping/spectral_support.h"

namespace {

using lumping_test::crlf;

// Unlike the dispatch tests, these go through the real routines, so the model, varied spectrum and
// lamp files must all exist before a run.
class SpectralCommands : public lumping_test::FendrilRun {
protected:
    void SetUp() override {
        write("MODELING.PRM", "VARYSD=V\nDFLMOD=MODX\nSDR=LAMPS/\n");
        write("MODX.MOD", spectral_test::model_file());
        spectral_test::write_vsd("VRUN1.VSD", 2, 0.5f, {0.30f, 0.31f, 0.32f}, {{0.0f, {2, 4}}, {30.0f, {1, 0}}});
        // The directory has to be there before the lamp file is written into it.
        std::filesystem::create_directory("LAMPS");
        write("LAMPS/LAMP.SDR", "Lamp label\n0.30 5\n0.35 5\n0.40 2\n0.45 2\n");
    }
};

TEST_F(SpectralCommands, BecomeCoefficientsAndInLineSpectra) {
    // The first block becomes 0, 0.5 and 1 after division by its largest value 4. Divided by the
    // lamp's 5, 5 and 2 that gives the factors 0, 0.1 and 0.5, and the last one also holds at
    // 0.45, where 0.5 * 2 = 1. The first .DSD-OTHER comes with nothing pending and is just
    // rewritten as .SD-OTHER; the second takes the new block itself, 1/4 and 4/4.
    write("RUN.INP",
          "MODEL=QURN\n.VARYCO\n#VARYSD=RUN1\n.END\n#SDADJ\n0.30 0\n0.35 2\n0.40 4\n#END\n.SD-LAMP\n.DSD-OTHER\n"
          "#SDADJ\n0.30 1\n0.35 4\n#END\n.DSD-OTHER\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << read("errors.txt") << console();
    EXPECT_EQ(read("RUN.INT"),
              crlf({"MODEL=MODX", ".VARYCO", "L#NO2     ", "    0.00   6.500E+00", "   30.00   7.500E-01", "L#HCHO    ",
                    "    0.00   5.000E+00", "   30.00   5.000E-01", ".END", ".SD-", "Adjusted LAMPS/LAMP.SDR",
                    "! Adjusted LAMPS/LAMP.SDR", "! Adjustments:", "!    wl    Fac", "!  0.3000  0.0000",
                    "!  0.3500  0.1000", "!  0.4000  0.5000", "!", "  0.3000  0.000E+00", "  0.3500  5.000E-01",
                    "  0.4000  1.000E+00", "  0.4500  1.000E+00", "#END", ".SD-OTHER", ".SD-",
                    "Measured spectrum of the run (#SDADJ)", "  0.3000  2.500E-01", "  0.3500  1.000E+00", "#END"}));
    // The model comes from DFLMOD, which also replaces the QURN of the input's MODEL line.
    EXPECT_EQ(status_line(), "MODX");
}

TEST_F(SpectralCommands, PendingBlockAtTheEndIsAWarning) {
    // .SD-LAMP uses up the first block, so the warning can come only from the second.
    write("RUN.INP", "#SDADJ\n0.30 1\n0.35 4\n#END\n.SD-LAMP\n#SDADJ\n0.30 1\n0.35 4\n#END\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0);
    EXPECT_NE(console().find("Warning:  #SDADJ input ignored."), std::string::npos);
}

struct FailingRun {
    const char* name;
    const char* input;
    const char* message;
};

void PrintTo(const FailingRun& c, std::ostream* os) { *os << c.name; }

// The files of SetUp are in place for these cases too, so a run fails because of its input and not
// for want of the model or lamp.
class SpectralFailure : public SpectralCommands, public ::testing::WithParamInterface<FailingRun> {};

TEST_P(SpectralFailure, IsAnErrorEndWithoutOutputOrStatus) {
    write("RUN.INP", GetParam().input);
    EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find(GetParam().message), std::string::npos) << console();
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

// The cases fail at different stages: a varied spectrum that cannot be found, a block with a
// single point, and a good block whose lamp file is absent, which is noticed only at the .SD-
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpectralFailure,
    ::testing::Values(FailingRun{"MissingVariedSpectrum", ".VARYCO\n#VARYSD=NONE\n", "VARYSD FAILED"},
                      FailingRun{"BadBlock", "#SDADJ\n0.30 1\n#END\n", "#SDADJ input requires at least two wl's"},
                      FailingRun{"MissingSpectrumFile", "#SDADJ\n0.30 1\n0.35 4\n#END\n.SD-NONE\n",
                                 "File = LAMPS/NONE.SDR does not exist."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
