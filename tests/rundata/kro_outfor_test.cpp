// The 9-column value cell of the run text file.
#include <gtest/gtest.h>

#include <cmath>

#include "KROVSUBS/kro_tables.h"
#include "KROVSUBS/runset.h"

namespace rundata_test {
namespace {

// The cell is given with its blanks, since all nine columns are compared.
struct Cell {
    float x;
    const char* cell;
};

class Outfor : public ::testing::TestWithParam<Cell> {};

TEST_P(Outfor, ValueGivesItsCell) {
    platform::FixedString<9> c;
    krovsubs::OUTFOR(c, GetParam().x);
    EXPECT_EQ(c.str(), GetParam().cell) << GetParam().x;
}

// Values from 0.0001 up to 10000 are written without an exponent. The first column is for the
// sign, but a positive value with a two-digit positive exponent uses it for a digit: 1.000E+10
// against -1.00E+10. The number of decimals is chosen before rounding, so 9.9996 keeps three and
// fills the sign column as 10.000, while -99.996 has no column to spare and becomes -100.0. The
// ties are exact in binary; rounding to even would give 12.12 for 12.125.
INSTANTIATE_TEST_SUITE_P(
    Table, Outfor,
    ::testing::Values(Cell{krovsubs::MISSING, "         "}, Cell{0.0f, " 0.0     "}, Cell{-0.0f, " 0.0     "},
                      Cell{5.0e-12f, " 5.00E-12"}, Cell{-5.0e-12f, "-5.00E-12"}, Cell{1.0e-30f, " 1.00E-30"},
                      Cell{5.0e-5f, " 5.000E-5"}, Cell{-5.0e-5f, "-5.000E-5"}, Cell{1.0e-4f, " 0.000100"},
                      Cell{0.005f, " 0.005000"}, Cell{0.01f, " 0.01000 "}, Cell{0.05f, " 0.05000 "},
                      Cell{0.1f, " 0.1000  "}, Cell{0.5f, " 0.5000  "}, Cell{-0.5f, "-0.5000  "},
                      Cell{5.0f, " 5.000   "}, Cell{-5.0f, "-5.000   "}, Cell{50.0f, " 50.00   "},
                      Cell{500.0f, " 500.0   "}, Cell{1234.4f, " 1234.   "}, Cell{12346.0f, " 1.235E+4"},
                      Cell{-12346.0f, "-1.235E+4"}, Cell{1.0e10f, "1.000E+10"}, Cell{3.0e38f, "3.000E+38"},
                      Cell{-9.9999e9f, "-1.00E+10"}, Cell{-3.0e38f, "-3.00E+38"},
                      // Values that round up past their columns.
                      Cell{0.099999f, " 0.10000 "}, Cell{9.9996f, "10.000   "}, Cell{-99.996f, "-100.0   "},
                      Cell{-9999.6f, "-1.000E+4"},
                      // Exact ties round away from zero.
                      Cell{12345.0f, " 1.235E+4"}, Cell{-12345.0f, "-1.235E+4"}, Cell{12.125f, " 12.13   "},
                      Cell{-12.125f, "-12.13   "}, Cell{2.0625f, " 2.063   "}, Cell{1234.5f, " 1235.   "},
                      Cell{0.03125f, " 0.03125 "}, Cell{0.015625f, " 0.01563 "}, Cell{1.5e5f, " 1.500E+5"}));

TEST(Outfor, EveryCellReadsBackAsItsValue) {
    for (float x : {0.123456f, -0.00987f, 3.14159f, -271.828f, 6022.1f, 1.5e-7f, 7.25e6f, -99.996f}) {
        platform::FixedString<9> c;
        krovsubs::OUTFOR(c, x);
        // stof skips leading blanks and stops at trailing ones, but throws on a blank cell, so
        // MISSING cannot be in this list.
        const float back = std::stof(c.str());
        // Four significant digits are off by at most 5 in 10000, which the tolerance covers:
        // 3.14159 comes back as 3.142.
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-3f) << c.str();
    }
}

}  // namespace
}  // namespace rundata_test
