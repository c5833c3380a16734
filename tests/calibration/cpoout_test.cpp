// The editor commands of one run, for ordinary and flagged ids and every status.
#include "calibration/cpoout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/string_records.h"

namespace {

// Collects in memory what is written for one run. F is the factor, U its uncertainty, and umin a
// share of F, so 0.1 stands for 10%.
std::vector<std::string> commands(int16_t status, const char* id, float F, float U, float umin = 0.1F) {
    platform::StringSink sink;
    calibration::CPOOUT(sink, status, "BENZENE", id, F, U, "HP1", umin);
    return sink.lines();
}

using Lines = std::vector<std::string>;

TEST(Cpoout, OrdinaryIds) {
    // The floor is 0.1 * 2.0 = 0.2; 0.3 is above it and is written unchanged.
    EXPECT_EQ(commands(0, "EC101", 2.0F, 0.3F), (Lines{"EC101   ", "CAL BENZENE  HP1  2.000E+00,, 3.000E-01  20", ""}));
    // The uncertainty is at least the minimum share of the factor.
    EXPECT_EQ(commands(1, "EC101", 2.0F, 0.1F), (Lines{"EC101   ", "CAL BENZENE  HP1  2.000E+00,, 2.000E-01  20", ""}));
    // One usable calibration: SA = -1 follows as an error value.
    EXPECT_EQ(commands(0, "EC101", 2.0F, -1.0F), (Lines{"EC101   ", "CAL BENZENE  HP1  2.000E+00,, 2.000E-01  20",
                                                        "AUX BENZENE  HP1   820   20 -1.000E+00", ""}));
    // Status -1 writes no factor. A negative U is an error value and goes out as it is, under code
    // 820.
    EXPECT_EQ(commands(-1, "EC101", 0.0F, -24.0F, 0.0F),
              (Lines{"EC101   ", "AUX BENZENE  HP1   820   20 -2.400E+01", ""}));
    // Here the uncertainty is relative: 0.5 / 2.0 = 0.25.
    EXPECT_EQ(commands(-1, "EC101", 2.0F, 0.5F), (Lines{"EC101   ", "AUX BENZENE  HP1   120   20  2.500E-01", ""}));
    // F = 0 cannot be a divisor; the minimum share 0.1 is written.
    EXPECT_EQ(commands(-1, "EC101", 0.0F, 0.05F), (Lines{"EC101   ", "AUX BENZENE  HP1   120   20  1.000E-01", ""}));
    // Status -2 writes the factor under 32 and the absolute uncertainty, raised to 0.2, under 132.
    EXPECT_EQ(commands(-2, "EC101", 2.0F, 0.1F), (Lines{"EC101   ", "AUX BENZENE  HP1    32   20  2.000E+00",
                                                        "AUX BENZENE  HP1   132   20  2.000E-01", ""}));
    // A negative U is not raised to the floor, and its code is the base plus 800 instead of plus
    // 100.
    EXPECT_EQ(commands(-2, "EC101", 2.0F, -1.0F), (Lines{"EC101   ", "AUX BENZENE  HP1    32   20  2.000E+00",
                                                         "AUX BENZENE  HP1   832   20 -1.000E+00", ""}));
}

TEST(Cpoout, FlaggedIds) {
    // The two-character flag is cut from the padded id, which leaves six columns instead of eight.
    EXPECT_EQ(commands(1, "1#EC101", 2.0F, 0.3F), (Lines{"EC101 ", "AUX BENZENE  HP1    30   20  2.000E+00",
                                                         "AUX BENZENE  HP1   130   20  3.000E-01", ""}));
    // With "*" the layout changes: a 0 stands in the instrument's place and HP1 follows the code.
    EXPECT_EQ(commands(2, "2*EC101", 2.0F, -1.0F), (Lines{"EC101 ", "AUX BENZENE  0      31 HP1   2.000E+00",
                                                          "AUX BENZENE  0     831 HP1  -1.000E+00", ""}));
    // Beyond its assignment's end: the base codes of status -2.
    EXPECT_EQ(commands(-2, "2*EC101", 2.0F, 0.1F), (Lines{"EC101 ", "AUX BENZENE  0      40 HP1   2.000E+00",
                                                          "AUX BENZENE  0     140 HP1   2.000E-01", ""}));
    EXPECT_EQ(commands(-2, "1#EC101", 2.0F, 0.1F), (Lines{"EC101 ", "AUX BENZENE  HP1    32   20  2.000E+00",
                                                          "AUX BENZENE  HP1   132   20  2.000E-01", ""}));
    // The same error path as for an ordinary id, but under 840 instead of 820.
    EXPECT_EQ(commands(-1, "3#EC101", 0.0F, -26.0F), (Lines{"EC101 ", "AUX BENZENE  HP1   840   20 -2.600E+01", ""}));
}

}  // namespace
