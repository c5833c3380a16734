// The model file loader with TINY's model file: the blocks it fills, the
// model print, the light coefficients and band averages under SUN, and the
// refusals of malformed or oversized model files.
#include <cmath>

#include "boxmodel/run/modl.h"
#include "driver_fixture.h"

namespace {

using drivertest::DriverTest;
using drivertest::ending_of;

// Tests here call load_model_file directly, so the fixture does what the option reader would have
// done before: it sets up the field parser and the option defaults. A test sets its own options
// afterwards, and they must be in place before load().
class LoaderTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        textinput::PARSE0(s().io.fields, -1, " \t=", 3);
        boxmodel::set_option_defaults(s());
    }
    void load() { boxmodel::load_model_file(s(), setup); }
    // TINY's model file with one text replaced, as the model file of this test.
    void use_model(const std::string& from, const std::string& to) {
        // Each call starts from the untouched TINY text, so changes do not add up over several
        // calls. The first match is the one replaced, so the text searched for has to be long
        // enough to hit the intended record. Numbers are replaced at equal width, such as "    2"
        // by "   25", to keep the columns of the record.
        std::string m = tiny_model();
        const auto at = m.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        m.replace(at, from.size(), to);
        write_file("TINY.MOD", m);
        // Points the loader at the directory of the changed copy; without it the new file would
        // not be the one read.
        s().files.MODDIR = dir + "/";
    }
    boxmodel::SectionSetup setup;
};

TEST_F(LoaderTest, TinyFillsTheBlocks) {
    // Keeps the model print out of the listing, which the last check of this test relies on.
    s().run.NPMODL = true;
    load();
    const auto& m = s().model;
    EXPECT_EQ(s().names.MODTITLE.trimmed(), "TINY test mechanism");
    EXPECT_EQ(m.NSPEC, 10);
    EXPECT_EQ(m.NRXN, 12);
    EXPECT_EQ(m.NCO, 12);
    EXPECT_EQ(m.NPHOTK, 2);
    // The triples hold the offset, the first and the last index of a class, so the second is the
    // offset plus one. Build-up ends at 3 but the active offset is 4, because the unclassed H2O
    // sits between them as species 4.
    EXPECT_EQ((std::vector<int>{m.IOFCON, m.IFCON, m.ILCON}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{m.IOFBU, m.IFBU, m.ILBU}), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ((std::vector<int>{m.IOFACT, m.IFACT, m.ILACT}), (std::vector<int>{4, 5, 8}));
    EXPECT_EQ((std::vector<int>{m.IOFSS, m.IFSS, m.ILSS, m.NSS}), (std::vector<int>{8, 9, 10, 2}));
    EXPECT_EQ(s().solver.NEQ, 4);
    EXPECT_EQ(s().run.NSAVSS, 2);
    // The option default of TEMP is 0, so the 300 comes from the model file.
    EXPECT_EQ(s().run.TEMP, 300.0f);
    EXPECT_EQ(s().run.T300, 300.0f);
    // These are indices, not values: ITEMP 3 is the coefficient whose default, checked below, is
    // the temperature of 300, and ISPM 1 is species M.
    EXPECT_EQ(m.ITEMP, 3);
    EXPECT_EQ(m.IDIL, 1);
    EXPECT_EQ(m.ISPM, 1);
    EXPECT_EQ(s().names.SPNAM(1), "M");
    EXPECT_EQ(s().names.SPNAM(4), "H2O");
    EXPECT_EQ(s().names.SPNAM(10), "OH");
    EXPECT_EQ(s().defaults.C0DEF(2), 2.1e5f);
    EXPECT_EQ(s().defaults.C0DEF(5), 0.0f);
    EXPECT_EQ(m.C(1), 2.5e8f);
    EXPECT_EQ(s().names.CONAM(7), "KWALL");
    EXPECT_EQ(s().defaults.COEFDEF(3), 300.0f);
    EXPECT_EQ(s().defaults.COEFDEF(10), 1.0e4f);
    // Constant coefficients start at 921, just above the 920 places that variable coefficients may
    // take.
    EXPECT_EQ(m.COEF(921), 2.0f);
    EXPECT_EQ(m.COEF(922), 0.5f);
    EXPECT_EQ(m.NVTPTS, 2);
    EXPECT_EQ(m.VTT(2), 320.0f);
    EXPECT_EQ(m.IVTCO(2), 7);
    // First tabulated coefficient at the second temperature: YOH is 0.7 at 280 and 0.9 at 320. The
    // default temperature of 300 lies halfway, which gives the 0.8 expected of COEFDEF(5) below.
    EXPECT_EQ(m.VTCO(1, 2), 0.9f);
    EXPECT_EQ(m.IPHK(1), 11);
    EXPECT_EQ(s().names.PHKNAM(2), "HCHOR");
    EXPECT_EQ(s().rates.PAR(1), 2600.0f);
    EXPECT_EQ(s().rates.KTYPE(10), 6);
    EXPECT_EQ(s().rates.LTEMP(1), 12);
    EXPECT_EQ(s().names.RXLBL(10), "R10");
    // A times exp(-EA / (0.0019872 T)) with A 2600 and EA 2.9: at 300 the exponent is -4.86 and
    // the result 20.06, the 2.006E+01 that the model print shows for R3.
    EXPECT_NEAR(m.RK(3), 2600.0 * std::exp(-2.9 / (0.0019872 * 300.0)), 1e-3);
    // The coefficients tabulated against temperature start from their values at TEMP.
    EXPECT_NEAR(s().defaults.COEFDEF(5), 0.8f, 1e-6);
    EXPECT_NEAR(s().defaults.COEFDEF(7), 2.0e-4f, 1e-10);
    // Without SUN the absorption tables went to the scratch file.
    EXPECT_TRUE(std::filesystem::exists("ABSQY.TMP"));
    EXPECT_EQ(m.ILIGHT, 0);
    EXPECT_TRUE(listing_lines().empty() || !listed(" REACTIONS:"));
}

TEST_F(LoaderTest, TemperatureOptionOverridesTheModelDefault) {
    // 320 is the last temperature of the table, so the tabulated coefficients take their final
    // entries without interpolation, and RK(3) rises from 20.06 to about 27.2.
    s().run.TEMP = 320.0f;
    s().run.NPMODL = true;
    load();
    EXPECT_EQ(s().defaults.COEFDEF(3), 320.0f);
    EXPECT_NEAR(s().defaults.COEFDEF(5), 0.9f, 1e-6);
    EXPECT_NEAR(s().defaults.COEFDEF(7), 3.0e-4f, 1e-10);
    EXPECT_NEAR(s().model.RK(3), 2600.0 * std::exp(-2.9 / (0.0019872 * 320.0)), 1e-3);
}

TEST_F(LoaderTest, ModelPrintHasOneLineFormPerReactionType) {
    load();
    // Reaction equations start after 48 columns. The LTEMP fields of R10 run past that point, so
    // its equation goes on a line of its own.
    const std::string b48(48, ' ');
    // Two rates can be followed by hand. R10 lies at 300, halfway between reaction 2 at 280 and
    // reaction 3 at 320: (2.2E-05 + 20.06) / 2 = 10.03. R6 starts from 1E-12 times the 2.5E+08 of
    // M, 2.5E-04; divided by 1 + 2.5E-04 / 5E-02 this is 2.488E-04, and 0.6 to the power 1 / (1 +
    // log10(0.005)^2), about 0.92, brings it to 2.294E-04.
    const std::vector<std::string> expected = {
        " R1  )" + std::string(20, ' ') + "PHOT=NO2EX   " + std::string(9, ' ') + "NO2 + HV = NO + O",
        " R2  )   2.200E-05" + std::string(30, ' ') + "O + O2 + M = O3",
        " R3  )   2.006E+01 (  2.600E+03  2.90  0.000)   O3 + NO = NO2",
        " R6  )   2.294E-04 0( 1.000E-12  0.00 -2.000)",
        "                   A( 5.000E-02  0.00  0.000)",
        "                     F = 0.600    N = 1.000     NO2 + O3 = HNO3",
        " R7  )" + std::string(17, ' ') + "K SAME AS RXN R3  " + std::string(7, ' ') + "HCHO + O3 = HCHO + NO2",
        " R8  )" + std::string(16, ' ') + "K = RATE OF RXN R3  " + std::string(6, ' ') + "O3 + NO2 = NO2 + 0.5 HNO3",
        " R9  )" + std::string(20, ' ') + "COEF=KWALL   " + std::string(9, ' ') + "O3 =",
        " R10 )   1.003E+01  LTEMP:    2  280.0    3  320.0",
        b48 + "O + H2O = 2 OH",
        "       1) M                     2) O2              ",
        "   2 TEMPERATURE VARYING COEFFICIENTS:",
        "    TEMPERATURES:     280.        320.    ",
        "     YOH             0.700       0.900    ",
        "  2 TYPES OF ABSORBTION COEFFICIENTS-QUANTUM YIELDS READ IN.",
        "\fTINY test mechanism" + std::string(61, ' '),
        " REACTIONS:",
        "           K       (     A       EA     B   )",
        " CODE LENGTH =   24 STATEMENTS.",
        " DEFAULT TEMPERATURE =  300.0 DEG K.",
    };
    // Lines are looked up one by one, so their order in the listing is not tested.
    for (const auto& line : expected) EXPECT_TRUE(listed(line)) << "missing: [" << line << "]\n" << listing_text();
    EXPECT_TRUE(listed(" CONSTANT SPECIES (  2):"));
    EXPECT_TRUE(listed(" BUILDUP  SPECIES (  1):"));
    EXPECT_TRUE(listed(" ACTIVE   SPECIES (  4):"));
    EXPECT_TRUE(listed(" ST.STATE SPECIES (  2):"));
    EXPECT_TRUE(listed("       5) NO2                   6) NO                    7) O3                    8) HCHO            "));
    EXPECT_TRUE(listed("  12 VARIABLE COEFFICIENTS USED:"));
    // Unclassed species are not listed.
    EXPECT_EQ(listing_text().find("H2O             \n"), std::string::npos);
}

TEST_F(LoaderTest, ContinuationLineOfAReactionIsPrinted) {
    // The number is the length of the text line that follows, 3 for "O =" and 5 for "WALLS". F
    // announces a further length record and T closes the reaction.
    use_model("R12   0.500000E+03    3  T\r\nO =\r\n", "R12   0.500000E+03    3  F\r\nO =\r\n      5  T\r\nWALLS\r\n");
    load();
    EXPECT_TRUE(listed(" R12 )   5.000E+02" + std::string(30, ' ') + "O ="));
    EXPECT_TRUE(listed(std::string(48, ' ') + "WALLS"));
}

TEST_F(LoaderTest, SunGivesLightCoefficientsAndBandAverages) {
    // The SUN option sets both flags, so the test does the same.
    s().run.VARYHV = true;
    s().run.LSUN = true;
    s().run.NPMODL = true;
    load();
    const auto& m = s().model;
    // Two photolysis types add one light coefficient each, plus #LIGHTSP: 12 + 3 = 15, the first
    // of them at ILIGHT 13.
    EXPECT_EQ(m.NCO, 15);
    EXPECT_EQ(m.ILIGHT, 13);
    EXPECT_EQ(s().names.CONAM(13), "#LIGHT1 ");
    EXPECT_EQ(s().names.CONAM(14), "#LIGHT2 ");
    EXPECT_EQ(s().names.CONAM(15), "#LIGHTSP");
    EXPECT_EQ(s().defaults.COEFDEF(13), 1.0f);
    EXPECT_EQ(s().defaults.COEFDEF(14), 1.0f);
    EXPECT_EQ(s().defaults.COEFDEF(15), 0.0f);
    EXPECT_EQ(m.IPHK(2), 12);
    EXPECT_FALSE(std::filesystem::exists("ABSQY.TMP"));
    // NO2EX: 1e-19 at 0.30, 4e-19 at 0.35, 6e-19 at 0.40 micrometres, 0 outside.
    const auto& p = s().rates.PHKPAR;
    // EXPECT_NEAR takes an absolute tolerance, which has to be scaled to values near 1e-19 to mean
    // anything.
    const double rel = 1e-5;
    EXPECT_EQ(p(1, 1), 0.0f);
    // A band average equals the linear table at the middle of the band. Band 2 spans 0.300 to
    // 0.305, so 1e-19 + 0.0025 / 0.05 * 3e-19 = 1.15e-19. From 0.350 on the bands are 0.010 wide:
    // band 12 has its middle at 0.355, giving 4e-19 + 0.005 / 0.05 * 2e-19 = 4.2e-19.
    EXPECT_NEAR(p(2, 1), 1.15e-19, 1.15e-19 * rel);
    EXPECT_NEAR(p(11, 1), 3.85e-19, 3.85e-19 * rel);
    EXPECT_NEAR(p(12, 1), 4.2e-19, 4.2e-19 * rel);
    EXPECT_NEAR(p(13, 1), 4.6e-19, 4.6e-19 * rel);
    EXPECT_NEAR(p(16, 1), 5.8e-19, 5.8e-19 * rel);
    EXPECT_EQ(p(17, 1), 0.0f);
    EXPECT_EQ(p(27, 1), 0.0f);
    // HCHOR: 2e-20 at 0.30 falling to 1e-20 at 0.33; band 0.330-0.335 lies outside.
    EXPECT_NEAR(p(3, 2), 1.75e-20, 1.75e-20 * rel);
    EXPECT_NEAR(p(7, 2), 1.0833333e-20, 1.0833333e-20 * rel);
    EXPECT_EQ(p(8, 2), 0.0f);
    EXPECT_EQ(s().defaults.PHKDEF(1), 0.0f);
}

TEST_F(LoaderTest, ZenithFitsLeaveTheBandsEmpty) {
    s().run.VARYHV = true;
    s().run.NPMODL = true;
    // A value left over on purpose: the zero expected after loading then proves that the loader
    // clears the bands.
    s().rates.PHKPAR(1, 1) = 7.0f;
    load();
    EXPECT_EQ(s().rates.PHKPAR(1, 1), 0.0f);
    EXPECT_EQ(s().model.NCO, 15);
}

TEST_F(LoaderTest, MissingOrForeignModelFileStopsWithStatus0) {
    // The directory holds no TINY.MOD yet, so the open fails; use_model writes one for the second
    // half.
    s().files.MODDIR = dir + "/";
    auto e = ending_of([&] { load(); });
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.message, "MODL: ERROR IN OPENING MODEL FILE.");

    use_model("MV:4/89 ", "MV:5/90 ");
    e = ending_of([&] { load(); });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.message, "WRONG MODEL FILE FORMAT");
    EXPECT_TRUE(listed(" WRONG MODEL FILE FORMAT.  FORMAT = 'MV:5/90 ', SHOULD BE 'MV:4/89 '."));
}

TEST_F(LoaderTest, IllegalReactionTypeStopsWhilePrinting) {
    // Turns a reaction type of 3 into 2, a value the print has no form for. NPMODL stays off so
    // that the print runs.
    use_model("    7    3    4    3    7", "    7    3    4    2    7");
    const auto e = ending_of([&] { load(); });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.message, "MODEL INCOMPATIBLE");
    EXPECT_TRUE(listed(" MODEL COMPATIBILITY ERROR.  ILLEGAL IND =       2"));
}

TEST_F(LoaderTest, TooManySpeciesGivesTheLimitReport) {
    // One species over the limit of 140. The steady-state count in the report is what remains
    // after the other classes: 141 - 2 constant - 1 build-up - 1 unclassed - 4 active = 133.
    use_model("    10     4     2", "   141     4     2");
    const auto e = ending_of([&] { load(); });
    EXPECT_EQ(e.status, 2);
    const std::vector<std::string> report = {
        "",
        " PROGRAM HALTED BECAUSE MODEL EXCEEDS MAXIMUM DIMENSIONS FOR THIS VERSION",
        "GIVEN BELOW IS CURRENT AND MAXIMUM VALUES OF RELEVANT PARAMETERS.",
        " TOTAL SPECIES:   141   140",
        " ACTIVE SPECIES:     4    64",
        " BUILDUP SPECIES:     1    30",
        " STEADY STATE SPECIES:   133  N/A",
        " REACTIONS:    12   400",
        " VARIABLE COEFFICIENTS:    12   920",
        " HIGHEST INDEX IN COEF ARRAY (CONSTANT COEFS):   922  1070",
        " PHOTOLYSIS REACTIONS:     2    24",
    };
    // Compares the entire listing, so nothing may be printed ahead of the report.
    EXPECT_EQ(listing_lines(), report);
    EXPECT_NE(console_out.str().find("MODEL EXCEEDS PROGRAM LIMITS. SEE '.OUT' FILE."), std::string::npos);
}

TEST_F(LoaderTest, TooManyPhotolysisTypesStopsWithStatus0) {
    // 25 is one over the limit of 24. Unlike the species limit this ends with status 0 and its own
    // console message.
    use_model("   921   922     2    13", "   921   922    25    13");
    const auto e = ending_of([&] { load(); });
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(console_out.str().find("MODL:MAXPHK EXCEEDED. NPHOTK=     25"), std::string::npos) << console_out.str();
}

// A null line marks the case of the absorption points, which needs SUN and has its expected text
// built in the loop.
struct ExtraLimitCase {
    const char* from;
    const char* to;
    const char* line;
};

TEST_F(LoaderTest, UntestedCapacitiesAreRefusedWithALimitLine) {
    // The counts go one over a fixed limit, except for the species classes: there 4 + 2 + 1 + 5 =
    // 12 is held against the model's own total of 10.
    const ExtraLimitCase cases[] = {
        {"   922     2    13     4", "   922     2  1201     4", " RATE PARAMETERS:  1201  1200"},
        {"   922     2    13     4", "   922     2    13    41", " TEMPERATURE TABLE ENTRIES:    41    40"},
        {"    24     2     2", "    24     5     2", " COEFFICIENT TABLE TEMPERATURES:     5     4"},
        {"    24     2     2", "    24     2    51", " TEMPERATURE VARYING COEFFICIENTS:    51    50"},
        {"    10     4     2     1     1", "    10     4     2     1     5", " SPECIES IN CLASSES:    12    10"},
        {"    3\r\n 3.000000E-01 1.000000E-19", " 1001\r\n 3.000000E-01 1.000000E-19", nullptr},
        {"R12   0.500000E+03    3", "R12   0.500000E+03   81", " CHARACTERS IN A LINE OF REACTION TEXT:    81    80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        listing.clear();
        // Both flags are written in every round, since the state is shared by the cases and SUN
        // would otherwise carry over.
        s().run.VARYHV = c.line == nullptr;  // the loader reads the absorption points itself under SUN
        s().run.LSUN = c.line == nullptr;
        use_model(c.from, c.to);
        const auto e = ending_of([&] { load(); });
        EXPECT_TRUE(e.stopped);
        EXPECT_EQ(e.status, 2);
        const std::string want = c.line ? c.line : " ABSORPTION POINTS OF A PHOTOLYSIS TYPE:  1001  1000";
        EXPECT_TRUE(listed(want)) << listing_text();
        // The specific line comes along with the general limit report, not in place of it.
        EXPECT_TRUE(listed(" TOTAL SPECIES:    10   140"));
    }
}

TEST_F(LoaderTest, LightCoefficientsMustStayBelowTheConstants) {
    // Moves the constants down to 14 and 15. SUN raises the variable coefficients to 15, but only
    // 13 fit below the first constant, hence "15 13" in the message.
    use_model("   921   922     2", "    14    15     2");
    s().run.VARYHV = true;
    s().run.LSUN = true;
    const auto e = ending_of([&] { load(); });
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(listed(" COEFFICIENTS BELOW THE CONSTANTS:    15    13")) << listing_text();
}

TEST_F(LoaderTest, ReferenceOutsideTheTablesIsAFileFailure) {
    // Reaction R7 ("same as") pointing at reaction 13 of 12.
    use_model("    1    0    1    0    2    4    3", "    1    0    1    0    2    4   13");
    const auto e = ending_of([&] { load(); });
    // A reference beyond the last reaction has a status of its own, different from the 2 of the
    // limit reports.
    EXPECT_EQ(e.status, 4);
}

}  // namespace
