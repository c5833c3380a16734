// ".SOLPARM" takes its table lines from the input whatever the options, so
// that they are never read as commands.
#include <cstdio>
#include <string>

#include "boxmodel/chemistry/solar_model.h"
#include "rdckc_fixture.h"

namespace rdckctest {
namespace {

// Five groups of seven lines: the band limits, then A, B, E and F.
std::string solar_tables() {
    std::string t;
    char field[32];
    for (int group = 0; group < 5; ++group) {
        for (int line = 0; line < 7; ++line) {
            for (int k = 7 * line + 1; k <= 7 * line + 7; ++k) {
                const float v = group == 0 ? boxmodel::builtin_band_limit(k) : 0.5f;
                std::snprintf(field, sizeof field, group == 1 ? "%11.3E" : "%11.3f", v);
                t += field;
            }
            t += "\n";
        }
    }
    return t;
}

TEST_F(BlockTest, SolarTablesAreConsumedWithChemistryOff) {
    s().run.NOCHEM = true;
    block(".SOLPARM\n" + solar_tables() + "NO2 0.1\n.INT\n");
    EXPECT_EQ(s().run.NERR, 0) << listing_text();
    EXPECT_EQ(s().model.C(NO2), 0.1f);
    EXPECT_EQ(s().sun.A(1), 0.5f);
    EXPECT_EQ(s().sun.F(48), 0.5f);
    EXPECT_FALSE(s().run.LEOF);
}

}  // namespace
}  // namespace rdckctest
