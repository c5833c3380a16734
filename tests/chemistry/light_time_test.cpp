// Light that follows the time of day: folding of the time, the zenith cosine,
// night rates, the solar spectrum model and its ".SOLPARM" tables.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "boxmodel/chemistry/newphk.h"
#include "boxmodel/chemistry/nwsdst.h"
#include "boxmodel/chemistry/solar_model.h"
#include "boxmodel/chemistry/zenith_fits.h"
#include "light_harness.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace {

using boxmodel::NEWPHK;

// Fixture for light that follows the clock. Both types take their rates from the solar model, with
// parameters per wavelength band, and NEWPHK updates COEF for a given time. NEWPHK remembers the
// last time of day and the night rates, so a test that changes an input must call new_calculation
// before it asks again for a time already handled or for a night rate.
class LightTime : public lighttest::LightTest {
protected:
    void SetUp() override {
        // The base set-up creates the box state that the lines below fill, so it has to run first.
        LightTest::SetUp();
        photolysis_types(2);
        for (int m = 1; m <= boxmodel::NPHBND; ++m) {
            s().rates.PHKPAR(m, 1) = 1.0e-19f;
            s().rates.PHKPAR(m, 2) = m <= 5 ? 1.0e-18f : 0.0f;  // UV only
        }
        s().run.VARYHV = true;
        s().run.LSUN = true;
        boxmodel::set_solar_geometry(s().run);
        new_calculation();
    }
    // What ".INT" does for the light.
    void new_calculation() {
        // No folded time of day can equal this value, so the next NEWPHK call cannot take its time
        // for one already handled. LNGT set to true asks for the night rates to be computed
        // afresh.
        s().run.TODLAST = -1.6e38f;
        s().run.LNGT = true;
    }
    float rate(int j) { return s().model.COEF(s().model.IPHK(j)); }
    float rate_at(float T) {
        NEWPHK(s(), T, out());
        return rate(1);
    }
};

// The start time is added, the sum is brought into 0 to 1440 minutes, and a time after 720 becomes
// 1440 minus itself. For example, -60 becomes 1380 and then 60, while 720 itself stays.
TEST_F(LightTime, TimeOfDayIsFoldedIntoOneDayAndMirroredAtNoon) {
    struct Case {
        float T, tstart, t;
    };
    const Case cases[] = {
        {1200, 360, 120},   // 26:00 is 02:00
        {900, 0, 540},      // 15:00 is handled as 09:00
        {540, 0, 540},      {720, 0, 720}, {721, 0, 719}, {1540, 0, 100}, {2910, 0, 30},
        {-60, 0, 60},       // 23:00 of the day before, mirrored
        {-900, 0, 540},     // 09:00 of the day before
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(boxmodel::folded_time_of_day(c.T, c.tstart), c.t) << c.T;
}

// Up to and including sunrise the cosine is held at the floor COSZMIN. At latitude 80 the cosine
// of the sunrise hour angle would be -tan(80) * tan(23.5), about -2.47, and at -80 about +2.47.
// Neither has an arc cosine, so SUNRISE is set to 0.
TEST_F(LightTime, SunriseAndZenithCosineAtTheDefaultLatitudeAndDeclination) {
    EXPECT_NEAR(s().run.SUNRISE, 291.62f, 0.01f);
    EXPECT_NEAR(boxmodel::zenith_cosine(s().run, 720), 0.98306f, 1e-5);  // cos(34.06 - 23.5 degrees)
    EXPECT_EQ(boxmodel::zenith_cosine(s().run, 200), s().run.COSZMIN);
    EXPECT_EQ(boxmodel::zenith_cosine(s().run, s().run.SUNRISE), s().run.COSZMIN);
    EXPECT_GT(boxmodel::zenith_cosine(s().run, s().run.SUNRISE + 10), 0.01f);
    // A sun that never sets, and one that never rises, have no sunrise.
    for (float lat : {80.0f, -80.0f}) {
        s().run.LAT = lat;
        boxmodel::set_solar_geometry(s().run);
        EXPECT_EQ(s().run.SUNRISE, 0.0f) << lat;
    }
}

TEST_F(LightTime, ZenithCosineNeverPassesOne) {
    // Latitude equal to declination: in single precision the noon formula gives 1.00000012 here.
    s().run.LAT = 1.07f;
    s().run.DEC = 1.07f;
    boxmodel::set_solar_geometry(s().run);
    // Confirms that the plain formula does exceed 1 on this platform; without that the checks
    // below would prove nothing about the limit.
    ASSERT_GT(s().run.SINSIN - s().run.COSCOS * std::cos(720 * boxmodel::RADIANS_PER_MINUTE), 1.0f);
    for (float t : {719.0f, 719.9f, 720.0f}) {
        NEWPHK(s(), t, out());
        EXPECT_LE(s().run.COSZ, 1.0f) << t;
    }
    // An AB fit at the noon sun gives its rate, not the zero of an impossible sun.
    s().run.LSUN = false;
    s().model.PZMETH(1) = boxmodel::PZ_AB;
    s().rates.PHKPAR(1, 1) = 1.0f;
    s().rates.PHKPAR(2, 1) = 0.1f;
    // The loop ended at 720, so without a new calculation NEWPHK would regard that time as handled
    // and leave the solar model's rate in place.
    new_calculation();
    EXPECT_NEAR(rate_at(720), std::exp(-0.1f), 1e-6);
    EXPECT_EQ(s().run.NERR, 0);
}

// Minute 60 lies before sunrise at about 291.6, so the first call fills NIGHT and clears LNGT.
// Doubling the parameters then has no effect on night times, and 1400 folds to 40, which is night
// too. A new calculation drops the stored rates and picks up the doubled parameters.
TEST_F(LightTime, NightRatesAreComputedOncePerCalculation) {
    const float night = rate_at(60);
    EXPECT_EQ(s().run.COSZ, s().run.COSZMIN);
    EXPECT_FALSE(s().run.LNGT);
    EXPECT_EQ(s().rates.NIGHT(1), night);
    for (int m = 1; m <= boxmodel::NPHBND; ++m) s().rates.PHKPAR(m, 1) *= 2;
    EXPECT_EQ(rate_at(120), night);   // the cache, not the doubled parameters
    EXPECT_EQ(rate_at(1400), night);  // after sunset by the mirror
    EXPECT_GT(rate_at(600), night);
    new_calculation();
    EXPECT_FLOAT_EQ(rate_at(60), 2 * night);
}

TEST_F(LightTime, SameTimeOfDayChangesNothing) {
    const float r = rate_at(600);
    // A marker that no calculation would produce: if it survives the next call, NEWPHK did not
    // write the rate.
    s().model.COEF(101) = -1.0f;
    EXPECT_EQ(rate_at(840), -1.0f);  // 14:00 folds to 10:00, already handled
    EXPECT_EQ(rate_at(601), rate_at(601));
    EXPECT_NE(rate(1), -1.0f);
    EXPECT_NE(rate(1), r);
}

// The band intensities have one form from the knee upward and another below it, and they must
// agree where they meet. Output bands 12 to 18 each add model bands 2m - 12 and 2m - 11, so 18
// takes 24 and 25; bands 19 to 26 take model band m + 7.
TEST_F(LightTime, KneeJoinsBothFormsAndBandsRegroup) {
    boxmodel::SolarModel& sun = s().sun;
    boxmodel::solar_band_intensities(sun, boxmodel::COSZ_KNEE);
    const auto above = sun.I;
    // The next smaller float is the closest cosine that selects the lower form, so the ratio shows
    // the jump between the forms and hardly any real change of the light.
    boxmodel::solar_band_intensities(sun, std::nextafter(boxmodel::COSZ_KNEE, 0.0f));
    for (int m = 1; m <= boxmodel::NPHBND; ++m) EXPECT_NEAR(sun.I(m) / above(m), 1.0f, 2e-5f) << m;
    // Below the knee the bands follow (c / knee)^F.
    boxmodel::solar_band_intensities(sun, boxmodel::COSZ_KNEE / 2);
    EXPECT_NEAR(sun.I(1) / above(1), 0.25f, 1e-5);  // F = 2
    EXPECT_NEAR(sun.I(27) / above(27), std::pow(0.5f, 1.5f), 1e-5);
    // Output bands 12-18 are pairs, 19-26 single bands 26-33, 27 the sum of 34-48.
    const float c = 0.6f;
    boxmodel::solar_band_intensities(sun, c);
    EXPECT_FLOAT_EQ(sun.I(11), boxmodel::band_intensity(sun, 11, c));
    EXPECT_FLOAT_EQ(sun.I(12), boxmodel::band_intensity(sun, 12, c) + boxmodel::band_intensity(sun, 13, c));
    EXPECT_FLOAT_EQ(sun.I(18), boxmodel::band_intensity(sun, 24, c) + boxmodel::band_intensity(sun, 25, c));
    EXPECT_FLOAT_EQ(sun.I(19), boxmodel::band_intensity(sun, 26, c));
    EXPECT_FLOAT_EQ(sun.I(26), boxmodel::band_intensity(sun, 33, c));
    float sum = 0.0f;
    for (int k = 34; k <= 48; ++k) sum += boxmodel::band_intensity(sun, k, c);
    EXPECT_FLOAT_EQ(sun.I(27), sum);
    // The flux factor of band 1 at an overhead sun: A exp(-B).
    EXPECT_NEAR(boxmodel::band_intensity(sun, 1, 1.0f) / (4.71e16f * std::exp(-5.253f)), 1.0f, 1e-6);
}

// ILIGHT is the index of the first of two neighbouring coefficients whose product scales the
// rates: 0.5 * 1 gives half the rate, 0.5 * 4 twice the rate. The time stays at 600, so each
// change needs a new calculation.
TEST_F(LightTime, LightFactorsScaleTheSolarModelRates) {
    const float full = rate_at(600);
    s().model.ILIGHT = 10;
    s().model.COEF(10) = 0.5f;
    s().model.COEF(11) = 1.0f;
    new_calculation();
    EXPECT_FLOAT_EQ(rate_at(600), 0.5f * full);
    s().model.COEF(11) = 4.0f;
    new_calculation();
    EXPECT_FLOAT_EQ(rate_at(600), 2.0f * full);
}

// At night the cosine equals the floor. A negative floor put into the power law below the knee,
// with an exponent such as 1.5, would raise an invalid operation, so the rates must become 0
// without evaluating it. Daytime rates are not affected by the floor.
TEST_F(LightTime, FloorAtOrBelowZeroGivesDarkNightsWithoutInvalidArithmetic) {
    for (float floor : {0.0f, -0.1f}) {
        new_calculation();
        s().run.COSZMIN = floor;
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(rate_at(60), 0.0f) << floor;
        EXPECT_EQ(rate(2), 0.0f) << floor;
        EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO)) << floor;
        EXPECT_GT(rate_at(600), 0.0f) << floor;
    }
}

TEST_F(LightTime, ChemistryOffGivesZeroRates) {
    s().run.NOCHEM = true;
    s().model.COEF(101) = 5.0f;
    EXPECT_EQ(rate_at(600), 0.0f);
    EXPECT_EQ(rate(2), 0.0f);
}

// ".SOLPARM" tables as a user writes them: seven lines per group, 11 columns a field.
std::string solparm_text(const boxmodel::SolarModel& sun, float a_factor, int bad_limit = 0) {
    // Formats one table, seven values to a line. The 49 wavelength limits fill seven lines, and 48
    // band values also take seven, the last holding six.
    auto group = [](const char* layout, const float* v, int n) {
        std::string t;
        for (const auto& r : platform::write_records(platform::Layout(layout), platform::values(v, n))) t += r + "\n";
        return t;
    };
    float wl[49], a[48], b[48], e[48], f[48];
    for (int k = 1; k <= 49; ++k) wl[k - 1] = sun.WL(k);
    // bad_limit counts from 1, and 0 leaves the limits alone. A shift of 0.001 is the smallest
    // that still shows in the three decimals of F11.3.
    if (bad_limit) wl[bad_limit - 1] += 0.001f;
    for (int k = 1; k <= 48; ++k) {
        a[k - 1] = sun.A(k) * a_factor;
        b[k - 1] = sun.B(k);
        e[k - 1] = sun.E(k);
        f[k - 1] = sun.F(k);
    }
    // The reader takes the groups by position, so their order must stay: limits, then A, B, E and
    // F.
    return group("(7F11.3)", wl, 49) + group("(7E11.3)", a, 48) + group("(7F11.3)", b, 48) +
           group("(7F11.5)", e, 48) + group("(7F11.5)", f, 48);
}

TEST_F(LightTime, SolparmTablesReplaceTheBuiltInOnes) {
    const float before = rate_at(600);
    const float night = rate_at(60);
    input_from(solparm_text(s().sun, 2.0f) + ".INT\n");
    // Cleared by hand, so that finding it true afterwards shows that reading new tables makes the
    // stored night rates invalid.
    s().run.LNGT = false;
    NEWPHK(s(), -1.0f, out(), *input);
    EXPECT_TRUE(s().run.LNGT);
    EXPECT_FALSE(s().sun.knee_valid);
    EXPECT_EQ(s().sun.A(1), 9.42e16f);
    EXPECT_EQ(s().sun.E(1), 0.046f);
    new_calculation();
    // Doubled flux factors, rounded to the three digits of E11.3.
    EXPECT_NEAR(rate_at(600) / before, 2.0f, 1e-3);
    EXPECT_NEAR(rate_at(60) / night, 2.0f, 1e-3);  // the knee follows the new tables
    // The next line read is the one after the tables, which shows that exactly the 35 table lines
    // were consumed.
    textinput::INBUF(*input, console, "RDCKC: ", 7);
    EXPECT_EQ(input->LINE.trimmed(), ".INT");
}

// With chemistry off the tables have no effect on the rates, but their lines must still be taken
// from the input, or the next command would be read from the middle of a table.
TEST_F(LightTime, SolparmTablesAreReadEvenWithChemistryOff) {
    s().run.NOCHEM = true;
    input_from(solparm_text(s().sun, 1.0f) + ".INT\n");
    NEWPHK(s(), -1.0f, out(), *input);
    textinput::INBUF(*input, console, "RDCKC: ", 7);
    EXPECT_EQ(input->LINE.trimmed(), ".INT");
}

TEST_F(LightTime, SolparmWavelengthMismatchEndsTheProgram) {
    input_from(solparm_text(s().sun, 1.0f, 5));
    try {
        boxmodel::NEWSOL(s(), out(), *input);
        FAIL() << "mismatch accepted";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_NE(console_out.str().find("WL FROM .INT( 0.316) DOES NOT MATCH WL FROM PROG( 0.315)"), std::string::npos)
        << console_out.str();
}

// Half the text ends inside the tables. Running out of input ends with status 4, which sets it
// apart from the status 0 of a wavelength mismatch.
TEST_F(LightTime, SolparmCutShortIsAnInputFailure) {
    const std::string text = solparm_text(s().sun, 1.0f);
    input_from(text.substr(0, text.size() / 2));
    try {
        boxmodel::NEWSOL(s(), out(), *input);
        FAIL() << "short tables accepted";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 4);
    }
}

}  // namespace
