// The dispatch of the spectral commands to their routines, with a recording
// stand-in for the routines: names, directories, order and the error ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lumping/lumping_support.h"

namespace {

// The routines report success differently: VSDSUB by 1, the two adjustment routines by 0. The
// defaults let a run succeed, and a test changes one to force a failure.
struct Recorder final : lumping::SpectralCommands {
    std::vector<std::string> calls;
    int16_t vsd_status = 1, sdadj1_status = 0, sdadj_status = 0;

    void VSDSUB(lumping::LumpProgram&, int16_t& STATUS, std::string_view name, std::string_view model) override {
        // The incoming STATUS is recorded before it is overwritten, so the expected calls also fix
        // the value 4 that the caller passes in.
        calls.push_back("VSDSUB " + std::to_string(STATUS) + " " + std::string(name) + " " + std::string(model));
        STATUS = vsd_status;
    }
    void SDADJ1(lumping::LumpProgram&, int16_t& STATUS) override {
        calls.push_back("SDADJ1");
        STATUS = sdadj1_status;
    }
    void SDADJ(lumping::LumpProgram&, std::string_view name, std::string_view dir, int16_t& STATUS) override {
        // Trailing blanks are cut from the name; a name of blanks alone gives npos + 1 = 0 and so
        // an empty text. The brackets keep a leading blank visible, as in " Use Run".
        calls.push_back("SDADJ [" + std::string(name.substr(0, name.find_last_not_of(' ') + 1)) + "] " +
                        std::string(dir));
        STATUS = sdadj_status;
    }
};

class SpectralHooks : public lumping_test::InProcess {
protected:
    Recorder spectra;

    // One program run on a fresh state.
    int run(const std::string& prm, const std::string& input) {
        // A new program state per run keeps settings of an earlier run out, while the recorder and
        // its statuses live on through the test.
        prog = std::make_unique<lumping::LumpProgram>();
        prog->con = &con;
        write("MODELING.PRM", prm);
        write("RUN.INP", input);
        try {
            // A stop arrives as an exception, and its status is returned as the exit code would
            // be; a normal return counts as 0.
            lumping::lumping_run(*prog, "RUN.INP RUN.INT", engine, spectra);
        } catch (const platform::ProgramStop& e) {
            return e.status;
        }
        return 0;
    }
};

TEST_F(SpectralHooks, EveryVarysdLineBuildsItsNamesFromTheParameterFileValues) {
    // The directory given on the .LUMP line replaces the one of the parameter file from there on,
    // so C3 alone gets NEW\.
    ASSERT_EQ(run("DFLMOD=QURN\nVARYSD=VS\\\nMOD=MODS\\\nSDR=LAMPS\\\n",
                  "#VARYSD=A1\n#VARYSD=B2\n.LUMP VARYSD=NEW\\\n#VARYSD=C3\n"),
              0);
    EXPECT_EQ(spectra.calls, (std::vector<std::string>{"VSDSUB 4 VS\\A1 MODS\\QURN", "VSDSUB 4 VS\\B2 MODS\\QURN",
                                                       "VSDSUB 4 NEW\\C3 MODS\\QURN"}));
    EXPECT_EQ(test_support::read_file("RUN.INT"), "");
    spectra.calls.clear();
    // Without VARYSD and MOD the names stand bare, and PHFMOD is used in place of DFLMOD.
    ASSERT_EQ(run("DFLMOD=QURN\nPHFMOD=PHOT\n", "#VARYSD=A1\n"), 0);
    EXPECT_EQ(spectra.calls, (std::vector<std::string>{"VSDSUB 4 A1 PHOT"}));
}

TEST_F(SpectralHooks, AdjustmentCommandsGoToTheirRoutinesWhilePending) {
    // Each #SDADJ serves one spectrum line: LAMP1 uses up the first and RUN7 the second. The lines
    // outside a pending adjustment are written out, .DSD-RUN8 as .SD-RUN8.
    ASSERT_EQ(run("DFLMOD=QURN\nSDR=LAMPS/\n", ".SD-BEFORE\n#SDADJ\n.SD-LAMP1\n.SD-AFTER\n#SDADJ\n.DSD-RUN7\n.DSD-RUN8\n"),
              0);
    EXPECT_EQ(spectra.calls,
              (std::vector<std::string>{"SDADJ1", "SDADJ [LAMP1] LAMPS/", "SDADJ1", "SDADJ [ Use Run] LAMPS/"}));
    EXPECT_EQ(test_support::read_file("RUN.INT"), lumping_test::crlf({".SD-BEFORE", ".SD-AFTER", ".SD-RUN8"}));
    EXPECT_EQ(console(), "");
}

TEST_F(SpectralHooks, APendingAdjustmentAtTheEndIsOnlyAWarning) {
    ASSERT_EQ(run("DFLMOD=QURN\n", "#SDADJ\nLINE\n"), 0);
    EXPECT_EQ(console(), "Warning:  #SDADJ input ignored.");
    EXPECT_TRUE(std::filesystem::exists("STATUS.TMP"));
}

TEST_F(SpectralHooks, FailuresOfTheRoutinesAreErrorEnds) {
    spectra.vsd_status = 0;
    EXPECT_EQ(run("DFLMOD=QURN\n", "LINE\n#VARYSD=A1\n"), 2);
    EXPECT_NE(console().find("VARYSD FAILED"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("RUN.INT"));
    // The failing VSDSUB status stays set, which does no harm because the remaining inputs have no
    // #VARYSD line.
    spectra.sdadj1_status = 1;
    EXPECT_EQ(run("DFLMOD=QURN\n", "#SDADJ\n"), 2);
    spectra.sdadj1_status = 0;
    spectra.sdadj_status = 3;
    EXPECT_EQ(run("DFLMOD=QURN\n", "#SDADJ\n.SD-X\n"), 2);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
}

}  // namespace
