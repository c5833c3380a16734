// The compile and link commands of VURLIC: file operands can never be read as options.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/vurlic_program.h"

namespace {

bool has(const std::vector<std::string>& args, const std::string& a) {
    return std::find(args.begin(), args.end(), a) != args.end();
}

TEST(VurlicSteps, RelativeFileOperandsAreDotPrefixedAndAbsoluteOnesKept) {
    const zelp::Toolchain tools{"/usr/bin/c++", {"-O2"}, {"/src"}, {"/lib/libbox.a"}, {}};
    const auto dashed = zelp::vurlic_steps(tools, "-models/MECH7", "-models/MECH7.cpp");
    EXPECT_TRUE(has(dashed.compile, "./-models/MECH7.cpp"));
    EXPECT_TRUE(has(dashed.compile, "./-models/MECH7.OBJ"));
    EXPECT_TRUE(has(dashed.link, "./-models/MECH7.OBJ"));
    EXPECT_TRUE(has(dashed.link, "./-models/MECH7"));
    for (const auto* args : {&dashed.compile, &dashed.link})
        for (const auto& a : *args) EXPECT_NE(a.rfind("-models", 0), 0u) << a;
    EXPECT_EQ(dashed.object, "-models/MECH7.OBJ");  // the file removed afterwards, as a name

    const auto absolute = zelp::vurlic_steps(tools, "/m/MECH7", "/m/MECH7.cpp");
    EXPECT_TRUE(has(absolute.compile, "/m/MECH7.cpp"));
    EXPECT_TRUE(has(absolute.link, "/m/MECH7"));
}

}  // namespace
