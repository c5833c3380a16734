// The 8-character number form of the summary tables; the expected texts were
// checked once against a Fortran compiler's edit descriptors.
#include "results/fmtou4.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    float x;
    const char* text;
};

const Case kCases[] = {
    // The documented values.
    {0.0f, "  0.0   "},
    {0.005f, " 5.00E-3"},
    {1234.5f, " 1.23E+3"},
    {1.0E12f, " 1.0E+12"},
    {-50.0f, "-50.000 "},
    {150.0f, "150.00  "},
    {0.05f, " 0.05000"},
    {0.5f, " 0.5000 "},
    {5.0f, " 5.000  "},
    {50.0f, "50.00   "},
    // Negatives in every range.
    {-0.0f, "  0.0   "},
    {-0.005f, "-5.00E-3"},
    {-1234.5f, "-1.23E+3"},
    {-1.0E12f, "-1.0E+12"},
    {-5.0f, "-5.000  "},
    {-0.5f, "-0.5000 "},
    {-0.05f, "-0.05000"},
    {-9.99f, "-9.990  "},
    {-9.995f, " -9.995 "},
    {-99.99f, "-99.990 "},
    // Rounding at the edges of the ranges.
    {-99.995f, "-1.00E+2"},
    {999.99f, "999.99  "},
    {999.995f, " 1.00E+3"},
    {99.995f, "100.00  "},
    {9.9995f, "10.000  "},
    {0.0099999f, " 1.00E-2"},
    {0.099999f, " 0.10000"},
    {0.999995f, " 1.0000 "},
    // Very large and very small.
    {3.4E38f, " 3.4E+38"},
    {1.0E-38f, " 1.0E-38"},
    {1.0E-5f, " 1.00E-5"},
};

TEST(Fmtou4, FormsOfEveryRange) {
    for (const Case& c : kCases) {
        platform::FixedString<8> text;
        results::FMTOU4(c.x, text);
        EXPECT_EQ(text.view(), c.text) << "X = " << c.x;
    }
}

}  // namespace
