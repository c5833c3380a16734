// The percentage field, the date of a day number and the average of an
// average assignment.
#include "calibration/helpers.h"

#include <gtest/gtest.h>

namespace {

using calibration::AVGFIT;
using calibration::DY2DAT;
using calibration::pct;

// Ties and negative zero as a Fortran run time writes them (checked with gfortran).
TEST(PercentField, RoundsSignsTiesAndOverflow) {
    // The field has five places for the number and one for "%". Ties go to the even digit: 0.125
    // is 12.5% and prints as 12. A small negative keeps its sign as "-0%". 999.99 gives 99999,
    // which just fits, while 1000 gives 100000 and turns into asterisks, as does a quotient beyond
    // the range of float.
    struct Case {
        float u, x;
        const char* text;
    } const cases[] = {
        {0.1234F, 1.0F, "   12%"}, {-0.05F, 1.0F, "   -5%"},  {0.125F, 1.0F, "   12%"}, {-0.125F, 1.0F, "  -12%"},
        {-0.001F, 1.0F, "   -0%"}, {1.0F, 4.0F, "   25%"},    {0.0F, 3.0F, "    0%"},   {5.0F, 2.0F, "  250%"},
        {999.99F, 1.0F, "99999%"}, {1000.0F, 1.0F, "*****%"}, {-1.0F, -4.0F, "   25%"}, {1.0E30F, 1.0E-30F, "*****%"},
    };
    for (const auto& c : cases) EXPECT_EQ(pct(c.u, c.x).view(), c.text) << c.u << " / " << c.x;
}

TEST(PercentField, ZeroDenominatorIsBlankWithoutDividing) {
    EXPECT_EQ(pct(1.0F, 0.0F).view(), "      ");
    EXPECT_EQ(pct(0.0F, 0.0F).view(), "      ");
}

TEST(DayNumberDate, KnownDaysLeapYearsAndBlanks) {
    // Day 1 is January 1, 1970. 1972 begins on day 731, so its February 29 is 731 + 31 + 28 = 790.
    // The year has two digits and runs from 99 to 00; 32767, the largest int16_t, falls in 2059.
    // Zero and negative days give eight blanks.
    struct Case {
        int16_t day;
        const char* date;
    } const cases[] = {
        {1, "01/01/70"},    {365, "12/31/70"},   {366, "01/01/71"},   {790, "02/29/72"},
        {791, "03/01/72"},  {10957, "12/31/99"}, {10958, "01/01/00"}, {11017, "02/29/00"},
        {8900, "05/14/94"}, {32767, "09/17/59"}, {0, "        "},     {-5, "        "},
    };
    for (const auto& c : cases) {
        platform::FixedString<8> d;
        DY2DAT(c.day, d);
        EXPECT_EQ(d.view(), c.date) << c.day;
    }
}

TEST(Average, CountsOneTwoAndRoundedVariance) {
    // Both start at 7 so that a count of 0 has to write them: average 0, and -1 to say that there
    // is no deviation.
    float avg = 7, sd = 7;
    const float none[1] = {0};
    AVGFIT(0, platform::Span1<const float>(none, 1), avg, sd);
    EXPECT_EQ(avg, 0.0F);
    EXPECT_EQ(sd, -1.0F);
    const float one[1] = {2.5F};
    AVGFIT(1, platform::Span1<const float>(one, 1), avg, sd);
    EXPECT_EQ(avg, 2.5F);
    EXPECT_EQ(sd, 0.0F);
    const float equal[3] = {1.1F, 1.1F, 1.1F};  // a variance that rounding may make negative
    AVGFIT(3, platform::Span1<const float>(equal, 3), avg, sd);
    EXPECT_FLOAT_EQ(avg, 1.1F);
    EXPECT_EQ(sd, 0.0F);
    // The deviations are -0.05, 0.05 and 0. Their squares sum to 0.005, and dividing by n - 1 = 2
    // gives 0.0025, whose root is 0.05. Dividing by 3 would give 0.041 and fail.
    const float three[3] = {1.2F, 1.3F, 1.25F};
    AVGFIT(3, platform::Span1<const float>(three, 3), avg, sd);
    EXPECT_FLOAT_EQ(avg, 1.25F);
    EXPECT_NEAR(sd, 0.05F, 1e-5);
}

}  // namespace
