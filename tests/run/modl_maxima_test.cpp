// The list of tracked maxima that closes the model loader (the command line's
// "MAX <species>" and the MAXCAL= key), and model files whose species classes
// leave a record empty.
#include "boxmodel/run/modl.h"
#include "driver_fixture.h"

namespace {

using drivertest::DriverTest;

class MaximaTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        textinput::PARSE0(s().io.fields, -1, " \t=", 3);
        boxmodel::set_option_defaults(s());
        s().run.NPMODL = true;
        boxmodel::SectionSetup setup;
        boxmodel::load_model_file(s(), setup);
        listing.clear();
    }
};

// TINY's active species are NO2, NO, O3 and HCHO (indices 5 to 8, IOFACT 4).
TEST_F(MaximaTest, ConfiguredNamesThatAreActiveAreTrackedOthersSkippedSilently) {
    s().files.MAXCALF = "O3 NO2 XYZ";
    boxmodel::maxima_list(s());
    const auto& m = s().model;
    ASSERT_EQ(m.NMAXSP, 2);
    EXPECT_EQ(m.IMAX(1), 3);
    EXPECT_EQ(m.IMAX(2), 1);
    EXPECT_EQ(m.CMAXV(1), 0.0f);
    EXPECT_EQ(m.TMAXV(2), 0.0f);
    EXPECT_EQ(listing_lines(),
              (std::vector<std::string>{"--- WILL REPORT MAX OF O3", "--- WILL REPORT MAX OF NO2"}));
    EXPECT_EQ(console_out.str(), "");
    EXPECT_EQ(s().run.NERR, 0);
    // No command-line word: the counter starts afresh and the run stays a normal one.
    EXPECT_EQ(s().run.NCALC, 0);
    EXPECT_FALSE(s().run.LMAXONLY);
    EXPECT_TRUE(s().run.LECHO);
}

TEST_F(MaximaTest, AtMostEightMaximaAreTracked) {
    s().names.CMDW3 = "MAX";
    s().names.CMDW4 = "O3";
    s().files.MAXCALF = "NO2 NO O3 HCHO NO2 NO O3 HCHO NO2";
    boxmodel::maxima_list(s());
    EXPECT_EQ(s().model.NMAXSP, 8);
    EXPECT_EQ(s().model.IMAX(1), 3);
    EXPECT_EQ(s().model.IMAX(2), 1);
    EXPECT_EQ(s().model.IMAX(8), 3);
}

TEST_F(MaximaTest, CommandLineMaximumMakesAQuietMaximumOnlyRun) {
    s().names.CMDW3 = "MAX";
    s().names.CMDW4 = "HCHO";
    s().run.LSTORE = true;  // SAVE: stored only when MUSTSAVE asks for it
    boxmodel::maxima_list(s());
    const auto& r = s().run;
    ASSERT_EQ(s().model.NMAXSP, 1);
    EXPECT_EQ(s().model.IMAX(1), 4);
    EXPECT_TRUE(listed("--- THIS CALC IS TO FIND MAX OF HCHO ONLY ---")) << listing_text();
    EXPECT_FALSE(r.LSTORE);
    EXPECT_TRUE(r.LMAXONLY);
    EXPECT_TRUE(r.LWRCNT);
    EXPECT_FALSE(r.LECHO);
    EXPECT_TRUE(r.NPMODL);
    EXPECT_TRUE(r.NOPRNT);
    EXPECT_EQ(r.NERR, 0);
}

TEST_F(MaximaTest, CommandLineMaximumWithMustsaveStoresWithoutRewritingTheCounter) {
    s().names.CMDW3 = "MAX";
    s().names.CMDW4 = "NO";
    s().run.LSTORE = true;
    s().run.NCALC = -1;  // MUSTSAVE
    s().run.WRITR = s().run.WRITDY = true;
    boxmodel::maxima_list(s());
    const auto& r = s().run;
    EXPECT_EQ(s().model.NMAXSP, 1);
    EXPECT_TRUE(r.LSTORE);
    EXPECT_FALSE(r.LMAXONLY);
    EXPECT_FALSE(r.LWRCNT);
    EXPECT_EQ(r.NCALC, 0);
    EXPECT_FALSE(r.WRITR);
    EXPECT_FALSE(r.WRITDY);
}

// The console shows each message in full (a layout's first character would be
// taken as carriage control there).
TEST_F(MaximaTest, BadCommandLineWordsAreInputErrors) {
    struct Case {
        const char* word3;
        const char* word4;
        const char* message;  // on the console and in the listing
    };
    const Case cases[] = {
        {"MAX", "HNO3", "INVALID MAX OPTION.  HNO3 IS NOT AN ACTIVE SPECIES"},
        {"MAX", "XYZ", "INVALID MAX OPTION.  XYZ IS NOT AN ACTIVE SPECIES"},
        {"MAXIMUM", "O3", "UNCRCOGNIZED OPTION = MAXIMUM         "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word3 + std::string(" ") + c.word4);
        listing.clear();
        console_out.str("");
        s().run.NERR = 0;
        s().run.NCALC = -1;
        s().names.CMDW3 = c.word3;
        s().names.CMDW4 = c.word4;
        boxmodel::maxima_list(s());
        EXPECT_EQ(s().model.NMAXSP, 0);
        EXPECT_EQ(s().run.NERR, 1);
        EXPECT_TRUE(listed(c.message)) << listing_text();
        std::string shown = console_out.str();
        if (!shown.empty() && shown.front() == '\n') shown.erase(0, 1);
        EXPECT_EQ(shown, c.message);
        // Only a blank third word restarts the counter.
        EXPECT_EQ(s().run.NCALC, -1);
        EXPECT_TRUE(s().run.LECHO);
    }
}

class ClassRecordTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        textinput::PARSE0(s().io.fields, -1, " \t=", 3);
        boxmodel::set_option_defaults(s());
        s().run.NPMODL = true;
    }
    // TINY's model file with its counts and species records replaced.
    void use_model(const std::string& counts, const std::string& species) {
        std::string m = tiny_model();
        const std::string old_counts = "    10     4     2     1     1";
        auto at = m.find(old_counts);
        ASSERT_NE(at, std::string::npos);
        m.replace(at, old_counts.size(), counts);
        const std::string first = "M                 2.500000E+08";
        const std::string after = "DILUT     1.000000E-03";
        const auto from = m.find(first);
        const auto to = m.find(after);
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        m.replace(from, to - from, species);
        write_file("TINY.MOD", m);
        s().files.MODDIR = dir + "/";
    }
};

TEST_F(ClassRecordTest, NoConstantSpeciesSkipsTheConstantsRecord) {
    // The constants become unclassed species; the third body is not one of them.
    use_model("    10     4     0     1     3",
              "HNO3            M               O2              H2O             NO2             \r\n"
              "NO              O3              HCHO            O               OH              \r\n");
    std::string m = drivertest::slurp("TINY.MOD");
    const std::string ispm = "     0     0     0     0     0     0     1\r\n";
    const auto at = m.find(ispm);
    ASSERT_NE(at, std::string::npos);
    m.replace(at, ispm.size(), "     0     0     0     0     0     0     0\r\n");
    write_file("TINY.MOD", m);
    boxmodel::SectionSetup setup;
    boxmodel::load_model_file(s(), setup);
    const auto& n = s().names;
    EXPECT_EQ(s().model.NCONST, 0);
    EXPECT_EQ(n.SPNAM(1), "HNO3");
    EXPECT_EQ(n.SPNAM(10), "OH");
    EXPECT_EQ(s().defaults.C0DEF(2), 0.0f);
    EXPECT_EQ(n.CONAM(1), "DILUT");
    EXPECT_EQ(s().model.IFACT, 5);
}

TEST_F(ClassRecordTest, EverySpeciesConstantStillReadsOneBlankNamesLine) {
    use_model("     2     0     2     0     0",
              "M                 2.500000E+08  O2                2.100000E+05\r\n"
              "\r\n");
    boxmodel::SectionSetup setup;
    boxmodel::load_model_file(s(), setup);
    const auto& m = s().model;
    EXPECT_EQ(m.NSPEC, 2);
    EXPECT_EQ(m.NACT, 0);
    EXPECT_EQ(m.NSS, 0);
    EXPECT_EQ(s().names.SPNAM(2), "O2");
    EXPECT_EQ(s().defaults.C0DEF(2), 2.1e5f);
    // The record after the blank line is read where it is.
    EXPECT_EQ(s().names.CONAM(1), "DILUT");
    EXPECT_EQ(s().defaults.COEFDEF(10), 1.0e4f);
}

}  // namespace
