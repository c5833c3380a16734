// Absorption data scratch file, rates from a spectrum, the P(label)
// normalisation and the block-end decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <fstream>
#include <iterator>
#include <utility>

#include "boxmodel/chemistry/photolysis_pieces.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "light_harness.h"
#include "platform/stop.h"

namespace {

using boxmodel::PHOTKS;
using boxmodel::RDPHK;
using boxmodel::SETPHK;

// Photolysis section of a model file: NO2 with a step at 0.5 (a repeated
// wavelength), O3 with a single point.
const char* kSection =
    "  101  NO2     \n"
    "    4\n"
    " 2.500000E-01 1.000000E+00 5.000000E-01 2.000000E+00 5.000000E-01 4.000000E+00\n"
    " 7.500000E-01 4.000000E+00\n"
    "  102  O3      \n"
    "    1\n"
    " 5.000000E-01 2.000000E+00\n";

// Fixture for the path from a model file to photolysis rates. load_section has RDPHK turn the
// section into the scratch file ABSQY.TMP, flat_spectrum supplies the light, and PHOTKS or SETPHK
// then combines the two into the COEF entries that rate() reads. The section has to be loaded
// first wherever rates are calculated from a spectrum, because the absorption data come from that
// scratch file and IPHK from the section.
class LightPhotks : public lighttest::LightTest {
protected:
    void load_section(const char* text = kSection) {
        write_file("MODEL.MOD", text);
        s().files.TMPDIR = prefix();
        s().model.NPHOTK = 2;
        // A nonzero start value, so that the later check for 0 shows that RDPHK clears the default
        // and not that it was zero all along.
        s().defaults.PHKDEF(1) = 7.0f;
        platform::TextFile model;
        model.open(path("MODEL.MOD"), platform::FileStatus::existing, platform::FileAccess::read_only);
        RDPHK(s(), model, out());
    }
    // A flat spectrum of 1 from 0.25 to 0.75.
    void flat_spectrum(float lo = 0.25f, float hi = 0.75f, float value = 1.0f) {
        auto& sp = s().spectrum;
        sp.SWL(1) = lo;
        sp.SWL(2) = hi;
        sp.SA(1) = value;
        sp.SA(2) = value;
        // The intercepts replace the values in SA in place, with the slopes going to SB. For the
        // flat spectrum of 1 the first piece becomes intercept 1 and slope 0, and the last point
        // keeps its value 1.
        boxmodel::photolysis_pieces(std::as_const(sp.SWL).from(1), std::as_const(sp.SA).from(1), sp.SA.from(1),
                                    sp.SB.from(1), 2);
        s().run.NSWL = 2;
    }
    float rate(int j) { return s().model.COEF(s().model.IPHK(j)); }
};

// The old file content is written first to show that the scratch file is replaced and not appended
// to. The first NO2 piece runs from 1 at 0.25 to 2 at 0.5, so its slope is 1 / 0.25 = 4 and its
// intercept 1 - 4 * 0.25 = 0. The piece between the two points at 0.5 has no width and must be
// stored as zeros without a division.
TEST_F(LightPhotks, ScratchFileHoldsOneRecordPerTypeWithZeroWidthPiecesZeroed) {
    write_file("ABSQY.TMP", "old contents");
    std::feclearexcept(FE_ALL_EXCEPT);
    load_section();
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));  // the repeated wavelength divides by nothing
    EXPECT_EQ(s().model.IPHK(1), 101);
    EXPECT_EQ(s().model.IPHK(2), 102);
    EXPECT_EQ(s().names.PHKNAM(1), "NO2");
    EXPECT_EQ(s().names.PHKNAM(2), "O3");
    EXPECT_EQ(s().defaults.PHKDEF(1), 0.0f);
    std::ifstream f(path("ABSQY.TMP"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Points of NO2: (0.25, A 0, B 4), (0.5, 0, 0) zero width, (0.5, A 4, B 0), (0.75, Q 4, 0).
    const std::vector<unsigned char> expected = {
        0xFC,                                            // escaped record form
        0x04, 0x00,                                      // NWL = 4
        0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x40,  // 0.25, 0, 4
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.5, 0, 0
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x00,  // 0.5, 4, 0
        0x00, 0x00, 0x40, 0x3F, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x00,  // 0.75, 4, 0
        0xFE,
        0x01, 0x00,                                                              // NWL = 1
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,  // 0.5, 2, 0
        0xFE,
    };
    EXPECT_EQ(bytes, expected);
    // Masking with perms::all leaves the permission bits, which must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(std::filesystem::status(path("ABSQY.TMP")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// With a symbolic link already at the scratch file's name, RDPHK must put a regular file in its
// place. Had it opened the existing name for writing, the link's target would have lost its text.
TEST_F(LightPhotks, ScratchFileReplacesALinkInsteadOfWritingThroughIt) {
    write_file("victim", "keep me");
    std::filesystem::create_symlink(path("victim"), path("ABSQY.TMP"));
    load_section();
    std::ifstream v(path("victim"));
    std::string text;
    std::getline(v, text);
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(path("ABSQY.TMP")));
}

// The section ends right after the count, so the limit has to be checked before any point is read;
// otherwise this would end as a layout failure with status 4. The stop itself carries status 0 and
// no message, since the text goes to the console.
TEST_F(LightPhotks, MoreThan1000PointsEndTheProgramWithAConsoleMessage) {
    try {
        load_section("  101  NO2     \n 1001\n");
        FAIL() << "RDPHK returned";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.message, "");
    }
    EXPECT_NE(console_out.str().find("RDPHK:MAXNWL EXCEEDED. NWL=   1001"), std::string::npos) << console_out.str();
}

// The three texts have a letter inside the type's index, one point where the count promises two,
// and no count at all. Each ends with status 4, unlike the size limit, which ends with 0.
TEST_F(LightPhotks, SectionThatDoesNotMatchItsLayoutIsAFileFailure) {
    for (const char* text : {"  1x1  NO2     \n    2\n", "  101  NO2     \n    2\n 3.0E-01 1.0E+00\n",
                             "  101  NO2     \n"}) {
        reset();
        try {
            load_section(text);
            FAIL() << text;
        } catch (const platform::ProgramStop& e) {
            EXPECT_EQ(e.status, 4) << text;
        }
    }
}

// Mode 1 calculates the rates from the scratch file. On the first piece the function is 4x, whose
// integral 2x^2 from 0.25 to 0.5 is 0.5 - 0.125 = 0.375; the second piece adds 4 * 0.25 = 1.
TEST_F(LightPhotks, RatesAreTheIntegralOverTheOverlapAndEchoed) {
    load_section();
    flat_spectrum();
    PHOTKS(s(), 1, out());
    EXPECT_EQ(s().run.IERR, 0);
    // 0.25-0.5: the line from 1 to 2 gives 0.375; 0.5-0.75 at 4 gives 1.
    EXPECT_FLOAT_EQ(rate(1), 1.375f);
    EXPECT_EQ(rate(2), 0.0f);  // a single point is no function
    const std::vector<std::string> expected = {" ", "      PHOT (NO2     ) =  1.375E+00",
                                               "      PHOT (O3      ) =  0.000E+00"};
    EXPECT_EQ(listing_lines(), expected);
}

TEST_F(LightPhotks, PartialOverlapCountsOnlyTheSharedRange) {
    load_section();
    flat_spectrum(0.30f, 0.60f);
    PHOTKS(s(), 1, out());
    // 0.3-0.5 on the line 4x (value 1.2 to 2) gives 0.32; 0.5-0.6 at 4 gives 0.4.
    EXPECT_NEAR(rate(1), 0.72f, 1e-6);
}

// PHREFI picks the reference type and PHREF the rate it shall get. The calculated 1.375 is to
// become 2.75, so the common factor is 2. Both fields are cleared after success, so that a later
// call does not scale again.
TEST_F(LightPhotks, NormalisationScalesEveryRateAndClearsTheRequest) {
    load_section();
    flat_spectrum();
    s().run.PHREFI = 1;
    s().run.PHREF = 2.75f;
    s().model.COEF(102) = 0.0f;
    PHOTKS(s(), 1, out());
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_FLOAT_EQ(rate(1), 2.75f);
    EXPECT_EQ(s().run.PHREFI, 0);
    EXPECT_EQ(s().run.PHREF, 0.0f);
    ASSERT_GE(listing_lines().size(), 1u);
    EXPECT_EQ(listing_lines()[0], "0PHOTOLYSIS RATES NORMALIZED TO GIVE PHOT(NO2     ) =   2.75    .  FACTOR =   2.00    ");
}

// O3 has a single point and so a rate of 0, from which no factor can be formed. The calculated
// rates stay unscaled, the request stays set, and the exact listing shows that the usual echo of
// the rates is left out.
TEST_F(LightPhotks, NormalisationToAZeroRateLeavesRatesAndRequest) {
    load_section();
    flat_spectrum();
    s().run.PHREFI = 2;
    s().run.PHREF = 1.0f;
    PHOTKS(s(), 1, out());
    EXPECT_EQ(s().run.IERR, 2);
    EXPECT_FLOAT_EQ(rate(1), 1.375f);
    EXPECT_EQ(s().run.PHREFI, 2);
    const std::vector<std::string> expected = {"", " ATTEMPT TO NORMALIZE PHOTKS USING PHOT O3  ",
                                               " WHOSE RATE IS ZERO WITH THIS SDIST."};
    EXPECT_EQ(listing_lines(), expected);
}

// Mode 2 starts from the rates already in COEF. The second type goes from 6 to 2, a factor of 1/3,
// which takes the first from 3 to 1. With LECHO off nothing is listed.
TEST_F(LightPhotks, ModeTwoNormalisesTheCurrentRatesWithoutTheFile) {
    s().files.TMPDIR = prefix();  // no ABSQY.TMP there
    photolysis_types(2);
    s().run.NSWL = 2;
    s().model.COEF(101) = 3.0f;
    s().model.COEF(102) = 6.0f;
    s().run.PHREFI = 2;
    s().run.PHREF = 2.0f;
    s().run.LECHO = false;
    PHOTKS(s(), 2, out());
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_FLOAT_EQ(rate(1), 1.0f);
    EXPECT_FLOAT_EQ(rate(2), 2.0f);
    EXPECT_TRUE(listing_lines().empty());
}

// One spectrum point spans no range, so the first call is refused. Five points pass that check,
// and the second call is refused because of VARYHV. IERR is already 2 by then, so it is the second
// listing line that proves the second refusal.
TEST_F(LightPhotks, RefusedWithoutSpectrumOrUnderVaryingLight) {
    photolysis_types(1);
    s().run.NSWL = 1;
    PHOTKS(s(), 1, out());
    EXPECT_EQ(s().run.IERR, 2);
    s().run.NSWL = 5;
    s().run.VARYHV = true;
    PHOTKS(s(), 1, out());
    EXPECT_EQ(s().run.IERR, 2);
    const std::vector<std::string> expected = {"ERROR:  ATTEMPT TO CALC. PHOTKS W/O SDIST",
                                               "ERROR: ILLEGAL RDCKC PHOTKS CALL WITH VARYHV=T"};
    EXPECT_EQ(listing_lines(), expected);
}

// Reference 2 names the type with a zero rate, which would be an error with chemistry on. With
// NOCHEM set, both requests must end in zero rates and the same closing line.
TEST_F(LightPhotks, ChemistryOffZeroesEveryRateNormalisedOrNot) {
    for (int reference : {1, 2}) {
        reset();
        load_section();
        flat_spectrum();
        s().run.NOCHEM = true;
        s().run.PHREFI = reference;
        s().run.PHREF = 1.0f;
        PHOTKS(s(), 1, out());
        EXPECT_EQ(rate(1), 0.0f) << reference;
        EXPECT_EQ(rate(2), 0.0f) << reference;
        EXPECT_EQ(listing_lines().back(), " ALL PHOTKS SET TO ZERO.") << reference;
    }
}

// One row of the SETPHK table. The first four values after the name are the inputs LNEWSD,
// LPHKSET, PHREFI and NSWL; errors is the expected NERR counted from 0, and rate1 the expected
// rate of NO2, where 9 means untouched.
struct SetphkCase {
    const char* name;
    bool new_spectrum;
    bool rate_set;
    int reference;
    int nswl;
    int errors;
    float rate1;
    const char* message;  // listing line expected, or nullptr
};

// A new spectrum leads to a calculation, a reference alone to a scaling of the current rates, and
// neither to no change. A rate set by K(label) is overwritten all the same, but counts as an
// error.
TEST_F(LightPhotks, SetphkDecisionTable) {
    const SetphkCase cases[] = {
        {"new spectrum", true, false, 0, 2, 0, 1.375f, nullptr},
        {"new spectrum overwrites K(label)", true, true, 0, 2, 1, 1.375f,
         "ERROR.  PREVIOUSLY MODIFIED PHOT. K RE-CALCULATED"},
        {"new spectrum, none read", true, false, 0, 0, 1, 9.0f, "ERROR:  ATTEMPT TO CALC. PHOTKS W/O SDIST"},
        {"normalise current rates", false, false, 1, 2, 0, 2.0f, nullptr},
        {"normalise a K(label) rate", false, true, 1, 2, 1, 2.0f, "ERROR.  PREVIOUSLY MODIFIED PHOT. K RE-NORMALIZED"},
        {"normalise to a zero rate", false, false, 2, 2, 1, 9.0f, " WHOSE RATE IS ZERO WITH THIS SDIST."},
        {"nothing asked", false, true, 0, 2, 0, 9.0f, nullptr},
    };
    for (const auto& c : cases) {
        reset();
        load_section();
        if (c.nswl == 2) flat_spectrum();
        s().run.NSWL = c.nswl;
        // These start rates tell the outcomes apart: 1.375 is a fresh calculation, 2 is the 9
        // scaled by 2/9 to PHREF, and 9 is no change. The zero for the second type makes reference
        // 2 fail.
        s().model.COEF(101) = 9.0f;
        s().model.COEF(102) = 0.0f;
        s().run.LNEWSD = c.new_spectrum;
        s().run.LPHKSET = c.rate_set;
        s().run.PHREFI = c.reference;
        s().run.PHREF = 2.0f;
        s().run.NERR = 0;
        listing.clear();
        SETPHK(s(), out());
        EXPECT_EQ(s().run.NERR, c.errors) << c.name;
        EXPECT_FLOAT_EQ(rate(1), c.rate1) << c.name;
        // The new-spectrum flag is cleared even when the calculation was refused for lack of a
        // spectrum, so the same request is not repeated at the next block end.
        EXPECT_FALSE(s().run.LNEWSD) << c.name;
        const auto lines = listing_lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.front(), "+") << c.name;
        if (c.message) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << c.name;
        }
        // These are the two rows in which a K(label) rate was overwritten or rescaled. Once
        // reported, the mark is dropped, since the rate is no longer the one the user set.
        if (c.errors == 1 && c.rate_set) {
            EXPECT_FALSE(s().run.LPHKSET) << c.name;
        }
    }
}

}  // namespace
