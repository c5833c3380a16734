// Zenith-angle photolysis fits: the .FZS file and the rates of the fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boxmodel/chemistry/zenith_fits.h"
#include "light_harness.h"

namespace {

using boxmodel::PZCALC;
using boxmodel::SETPZ;

// Gives SETPZ a model with two photolysis types, NO2 and HCHO, and two ordinary coefficients,
// DILUTE and JEXTRA. A line in the file can therefore name a known type, a coefficient that has
// yet to become a type, or nothing at all.
class FzsFits : public lighttest::LightTest {
protected:
    // The base class goes first because the rest writes into the state behind s(). PARSE0 has to
    // set the delimiters before the first read(), since SETPZ splits its lines with the same field
    // table.
    void SetUp() override {
        LightTest::SetUp();
        photolysis_types(2);
        s().names.PHKNAM(1) = "NO2";
        s().names.PHKNAM(2) = "HCHO";
        s().model.NCO = 2;
        s().names.CONAM(1) = "DILUTE";
        s().names.CONAM(2) = "JEXTRA";
        // The box model's delimiter set: blank, TAB and "=".
        textinput::PARSE0(fields, -1, "=", 1);
    }
    void read(const std::string& text) {
        write_file("FITS.FZS", text);
        SETPZ(s(), path("FITS.FZS"), out(), fields);
    }
    // Looks for a whole line, so the leading blank and the column spacing in the expected texts
    // count.
    bool listed(const std::string& line) const {
        const auto l = listing_lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    textinput::FieldTable fields;
};

TEST_F(FzsFits, FileWithEveryKindOfLine) {
    read("! fits for the test\n"
         "JZS LABEL  = summer 1990\n"
         "OPT METHOD = ABEF\n"
         "NO2 1.0 0.5 0.1 1.5 0.2\n"
         "HCHO\t2.0 0.3 0.05 1.2 0.25 -2\n"
         "DILUTE,1 2 3 4 5\n"  // a comma is no separator here: no such name
         "JEXTRA=3.0 0.4 0.02 1.0 0.1 5\n"
         "UNKNOWN 1 1 1 1 1\n");
    EXPECT_EQ(s().run.NERR, 0);
    // Two types from the fixture plus JEXTRA. DILUTE is also a coefficient, but the comma makes
    // "DILUTE,1" one word that matches no name, so it adds no type; like UNKNOWN, it is passed
    // over without an error.
    ASSERT_EQ(s().model.NPHOTK, 3);
    EXPECT_EQ(s().model.PZMETH(1), boxmodel::PZ_ABEF);
    EXPECT_EQ(s().model.PZMETH(2), boxmodel::PZ_AB);    // -2 chooses AB for its line
    EXPECT_EQ(s().model.PZMETH(3), boxmodel::PZ_ABEF);  // any positive number is ABEF
    EXPECT_EQ(s().model.IPHK(3), 2);                    // the coefficient became a photolysis type
    EXPECT_EQ(s().names.PHKNAM(3), "JEXTRA");
    EXPECT_EQ(s().defaults.PHKDEF(3), 0.0f);
    // Rows follow the type numbers: NO2, HCHO, then JEXTRA, which was added last. The tables count
    // from 1 and this array from 0, hence the j - 1 and m - 1 below.
    const float expected[3][5] = {{1.0f, 0.5f, 0.1f, 1.5f, 0.2f}, {2.0f, 0.3f, 0.05f, 1.2f, 0.25f},
                                  {3.0f, 0.4f, 0.02f, 1.0f, 0.1f}};
    for (int j = 1; j <= 3; ++j)
        for (int m = 1; m <= 5; ++m) EXPECT_EQ(s().rates.PHKPAR(m, j), expected[j - 1][m - 1]) << j << "," << m;
    EXPECT_TRUE(listed(" Phot(Z) values read from file = " + path("FITS.FZS")));
    EXPECT_TRUE(listed(" JZS LABEL  = summer 1990"));
    EXPECT_TRUE(listed(" OPT METHOD = ABEF"));
    EXPECT_TRUE(listed(" F(Z) PARMS FOR NO2      =   1.000E+00   5.000E-01   1.000E-01   1.500E+00   2.000E-01"));
    EXPECT_FALSE(listed(" F(Z) PARMS FOR UNKNOWN  =   1.000E+00   1.000E+00   1.000E+00   1.000E+00   1.000E+00"));
}

struct MethodCase {
    const char* line;
    int method;  // 0: the line is an error
};

TEST_F(FzsFits, MethodWords) {
    // Letters after ABEF are ignored, but a stray letter after AB is an error, even with blanks
    // between. So is a second blank after the equals sign.
    const MethodCase cases[] = {
        {"OPT METHOD = AB", boxmodel::PZ_AB},       {"OPT METHOD = ABE", boxmodel::PZ_ABE},
        {"OPT METHOD = ABEF", boxmodel::PZ_ABEF},   {"OPT METHOD = ABEFXYZ", boxmodel::PZ_ABEF},
        {"OPT METHOD = ABX", 0},                    {"OPT METHOD = AB   X", 0},
        {"OPT METHOD =  AB", 0},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh state, because NERR is compared with 0 or 1 and not with a
        // running total, and a method left by the previous case would hide a rejected line.
        reset();
        read(std::string(c.line) + "\nNO2 1 2 3 4 5\n");
        EXPECT_EQ(s().model.PZMETH(1), c.method) << c.line;
        // The fit line that follows a bad method line adds no second error, since reading has
        // already stopped.
        EXPECT_EQ(s().run.NERR, c.method == 0 ? 1 : 0) << c.line;
    }
}

TEST_F(FzsFits, ReadErrorsStopTheFileAndCountOneError) {
    struct Case {
        const char* name;
        std::string text;
        std::string bad;   // the line reported
        const char* note;  // a line before the report, or nullptr
        float fitted;      // PZMETH(1) after the read: fits before the error stay
    };
    // In the second case NO2 is stored, HCHO has four numbers instead of five, and reading ends
    // there, so JEXTRA never becomes a type. A blank line ends the file in the same way and is
    // reported with empty quotes, leaving the HCHO line after it unread.
    const Case cases[] = {
        {"fit before any method", "NO2 1 2 3 4 5\n", "NO2 1 2 3 4 5", " UNDEFNIED OPT METHOD", 0},
        {"missing parameter", "OPT METHOD = AB\nNO2 1 2 3 4 5\nHCHO 1 2 3 4\nJEXTRA 1 2 3 4 5\n", "HCHO 1 2 3 4",
         nullptr, 2},
        {"bad parameter", "OPT METHOD = AB\nHCHO 1 2 3 4 Z\n", "HCHO 1 2 3 4 Z", nullptr, 0},
        {"bad method number", "OPT METHOD = AB\nHCHO 1 2 3 4 5 X\n", "HCHO 1 2 3 4 5 X", nullptr, 0},
        {"blank line", "OPT METHOD = AB\nNO2 1 2 3 4 5\n\nHCHO 1 2 3 4 5\n", "", nullptr, 2},
    };
    for (const auto& c : cases) {
        reset();
        read(c.text);
        EXPECT_EQ(s().run.NERR, 1) << c.name;
        EXPECT_EQ(s().model.PZMETH(1), c.fitted) << c.name;
        EXPECT_EQ(s().model.PZMETH(2), 0) << c.name;
        EXPECT_EQ(s().model.NPHOTK, 2) << c.name;  // JEXTRA after the error is not read
        EXPECT_TRUE(listed(" Error reading phot(z) file.  Bad line = \"" + c.bad + "\"")) << c.name;
        if (c.note) {
            EXPECT_TRUE(listed(c.note)) << c.name;
        }
        EXPECT_NE(console_out.str().find("Error reading phot(Z) file = " + path("FITS.FZS")), std::string::npos)
            << c.name;
    }
}

// With 24 types the table is full. JEXTRA is a coefficient and not yet a type, so it would need a
// 25th entry; the read reports this, counts one error and leaves NPHOTK as it was.
TEST_F(FzsFits, NoRoomForAnotherType) {
    photolysis_types(24);
    s().names.PHKNAM(1) = "NO2";
    read("OPT METHOD = AB\nJEXTRA 1 2 3 4 5\n");
    EXPECT_EQ(s().model.NPHOTK, 24);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" INCREASE MAXPHK"));
}

TEST_F(FzsFits, MissingOrBlankFile) {
    // An empty name and one that begins with a blank both mean that no file was given: nothing is
    // listed and no error is counted. Only a real name with no file behind it is an error.
    SETPZ(s(), "", out(), fields);
    SETPZ(s(), " FITS", out(), fields);
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_TRUE(listing_lines().empty());
    SETPZ(s(), path("NONE.FZS"), out(), fields);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" Specified phot(Z) file does not exist."));
    EXPECT_NE(console_out.str().find("Phot(Z) file = " + path("NONE.FZS") + " does not exist."), std::string::npos);
}

TEST(FzsFitRates, MethodsAtTheirDefinitions) {
    using boxmodel::zenith_fit_rate;
    const float A = 2.0f, B = 0.4f, E = 0.05f, F = 1.5f, Z0 = 0.2f;
    // With a cosine of 0.5 this is 2 * exp(-0.8), about 0.899.
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_AB, A, B, E, F, Z0, 0.5f), A * std::exp(-B / 0.5f));
    // 0.25 is the square of the cosine. The root is sqrt(1.05 / 0.30) = 1.871 and the rate 2 *
    // exp(-0.748), about 0.946. E keeps the denominator above zero as the cosine goes to 0. ABEF
    // gives the same value because 0.5 lies above Z0.
    const float abe = A * std::exp(-B * std::sqrt((1 + E) / (0.25f + E)));
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_ABE, A, B, E, F, Z0, 0.5f), abe);
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_ABEF, A, B, E, F, Z0, 0.5f), abe);
    // Both branches of ABEF meet at Z0; below it the rate falls as (c/Z0)^F.
    const float at_z0 = zenith_fit_rate(boxmodel::PZ_ABE, A, B, E, F, Z0, Z0);
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_ABEF, A, B, E, F, Z0, Z0), at_z0);
    // The largest float below Z0 already takes the lower branch, so a jump between the branches
    // would show here.
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_ABEF, A, B, E, F, Z0, std::nextafter(Z0, 0.0f)), at_z0);
    // Half of Z0 gives the factor 0.5 to the power 1.5, about 0.354.
    EXPECT_FLOAT_EQ(zenith_fit_rate(boxmodel::PZ_ABEF, A, B, E, F, Z0, 0.1f), at_z0 * std::pow(0.5f, F));
    // No sun for the fit where its air-mass term has no meaning.
    EXPECT_EQ(zenith_fit_rate(boxmodel::PZ_ABE, A, B, -0.5f, F, Z0, 0.5f), 0.0f);
}

// Starts from a file that has been read without error: NO2 uses ABEF, and HCHO uses ABE through
// the -3 at the end of its line.
class FzsRates : public FzsFits {
protected:
    void SetUp() override {
        FzsFits::SetUp();
        read("OPT METHOD = ABEF\nNO2 1.0 0.5 0.1 1.5 0.2\nHCHO 2.0 0.3 0.05 1.2 0.25 -3\n");
        // Reading the file has listed its own lines. They are removed so that the tests can count
        // and compare what PZCALC alone writes.
        listing.clear();
        s().run.NERR = 0;
    }
    // PZCALC leaves each rate in the model's coefficient table, and IPHK gives the place there for
    // photolysis type j.
    float rate(int j) { return s().model.COEF(s().model.IPHK(j)); }
    int warnings() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // counts the lines that begin with "**".
        for (const auto& l : listing_lines()) n += l.rfind("**", 0) == 0;
        return n;
    }
};

TEST_F(FzsRates, EveryTypeByItsMethod) {
    // 0.6 lies above the Z0 of both types (0.2 and 0.25), so ABEF takes its upper branch here.
    s().run.COSZ = 0.6f;
    PZCALC(s(), out());
    EXPECT_FLOAT_EQ(rate(1), boxmodel::zenith_fit_rate(boxmodel::PZ_ABEF, 1.0f, 0.5f, 0.1f, 1.5f, 0.2f, 0.6f));
    EXPECT_FLOAT_EQ(rate(2), boxmodel::zenith_fit_rate(boxmodel::PZ_ABE, 2.0f, 0.3f, 0.05f, 1.2f, 0.25f, 0.6f));
    EXPECT_EQ(warnings(), 0);
}

TEST_F(FzsRates, ZeroCosineIsSilentNegativeWarnsOncePerRun) {
    s().model.COEF(101) = 7.0f;
    s().run.COSZ = 0.0f;
    PZCALC(s(), out());
    EXPECT_EQ(rate(1), 0.0f);
    EXPECT_EQ(warnings(), 0);
    EXPECT_EQ(s().run.NERR, 0);
    // Zero is the sun at the horizon and gives zero rates silently. Below zero the rates are zero
    // too, but the cosine is reported and counted in both NERR and NERRT.
    s().run.COSZ = -0.1f;
    s().run.NERRT = 3;
    PZCALC(s(), out());
    EXPECT_EQ(rate(2), 0.0f);
    ASSERT_EQ(listing_lines().size(), 1u);
    EXPECT_EQ(listing_lines()[0], "**BAD COSZ ON CALL TO PZCALC:   -0.100000    ");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_EQ(s().run.NERRT, 4);  // counted for the run although the driver already added this block's errors
    // Neither a repeated negative cosine nor one above 1 is reported again. The undefined method
    // set afterwards stays silent as well, because all these warnings share one allowance per run.
    for (float c : {-0.1f, 1.5f}) {
        s().run.COSZ = c;
        PZCALC(s(), out());
    }
    s().model.PZMETH(1) = 0;
    s().run.COSZ = 0.5f;
    PZCALC(s(), out());
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(s().run.NERR, 1);
}

TEST_F(FzsRates, UndefinedAndUnknownMethodsWarnOnceOnListingAndConsole) {
    s().model.PZMETH(1) = 0;
    s().model.PZMETH(2) = 7;
    s().run.COSZ = 0.5f;
    PZCALC(s(), out());
    EXPECT_EQ(rate(1), 0.0f);
    EXPECT_EQ(rate(2), 0.0f);
    // Both types are reported in the first call, so the allowance is used up by the call and not
    // by its first message. Unlike a bad cosine, these warnings leave NERR at 0.
    const std::vector<std::string> expected = {"** PHOTK(NO2) UNDEFINED.  SET TO ZERO.",
                                               "** PHOTK(HCHO) HAS UNRECOGNIZED OPT METHOD =       7"};
    EXPECT_EQ(listing_lines(), expected);
    EXPECT_NE(console_out.str().find("** PHOTK(NO2) UNDEFINED.  SET TO ZERO."), std::string::npos);
    EXPECT_EQ(s().run.NERR, 0);
    PZCALC(s(), out());
    // This bad cosine would normally count as an error. With the warnings used up it is neither
    // listed nor counted.
    s().run.COSZ = -1.0f;
    PZCALC(s(), out());
    EXPECT_EQ(listing_lines().size(), 2u);
    EXPECT_EQ(s().run.NERR, 0);
}

}  // namespace
