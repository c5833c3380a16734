/*
 * Averages a table of points, joined by straight lines, over each interval between neighbouring
 * bounds. Outside the table the curve counts as 0, but the mean is still taken over the full width
 * of the interval.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/array1.h"
#include "platform/stop.h"
#include "textinput/pfalin.h"

namespace {

// N bounds enclose N-1 intervals, so `xb` must hold at least one value or the size wraps around.
// The -99 shows up in any interval the call does not write.
std::vector<float> means(std::vector<float> x, std::vector<float> y, std::vector<float> xb) {
    std::vector<float> out(xb.size() - 1, -99.0f);
    textinput::PFALIN(platform::Span1<float>(out.data(), static_cast<int>(out.size())), static_cast<int16_t>(x.size()),
                      platform::Span1<const float>(x.data(), static_cast<int>(x.size())),
                      platform::Span1<const float>(y.data(), static_cast<int>(y.size())), static_cast<int16_t>(out.size()),
                      platform::Span1<const float>(xb.data(), static_cast<int>(xb.size())));
    return out;
}

// From 0.300 to 0.305 the line rises from 1 to 2, so the mean is 1.5. Where the table ends at 1
// with value 2, the interval 0.5 to 1.5 holds an area of 1 over a width of 1, hence 1.0 and not 2.
TEST(Pfalin, IntervalMeans) {
    struct Case {
        const char* what;
        std::vector<float> x, y, xb, expected;
    } cases[] = {
        {"table inside the bounds", {0.30f, 0.31f}, {1, 3}, {0.295f, 0.300f, 0.305f, 0.310f, 0.315f}, {0, 1.5f, 2.5f, 0}},
        {"start interpolated", {0, 2}, {0, 2}, {1, 2}, {1.5f}},
        {"points inside one interval", {0, 1, 2}, {0, 1, 0}, {0, 2}, {0.5f}},
        {"point on a bound", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0.5f, 1.5f}},
        {"interval past the end of the table", {0, 1}, {2, 2}, {0.5f, 1.5f}, {1.0f}},
        {"interval over the start of the table", {1, 2}, {2, 2}, {0, 2}, {1.0f}},
        {"table spans several intervals", {0, 4}, {0, 4}, {0, 1, 2, 3, 4}, {0.5f, 1.5f, 2.5f, 3.5f}},
        {"single point", {1}, {5}, {0, 2}, {0}},
        {"table below the bounds", {0, 1}, {5, 5}, {2, 3, 4}, {0, 0}},
        {"table ends at the first bound", {0, 1}, {5, 5}, {1, 2}, {0}},
        {"table above the bounds", {5, 6}, {5, 5}, {1, 2, 3}, {0, 0}},
        {"zero-width interval after the table", {0, 2}, {1, 1}, {0, 1, 3, 3}, {1, 0.5f, 0}},
        {"zero-width interval before the table", {2, 3}, {1, 1}, {0, 0, 2.5f}, {0, 0.2f}},
    };
    for (const auto& c : cases) {
        const std::vector<float> got = means(c.x, c.y, c.xb);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t j = 0; j < got.size(); ++j) EXPECT_NEAR(got[j], c.expected[j], 1e-4f) << c.what << " interval " << j + 1;
    }
}

// A zero-width interval gives 0 when it lies outside the table, but within it the program stops,
// here with status 0.
TEST(Pfalin, ZeroWidthIntervalInsideTheTableStops) {
    try {
        means({0.30f, 0.31f}, {1, 3}, {0.300f, 0.305f, 0.305f, 0.310f});
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.message, "BAD SWL ON CALL TO PFALIN");
        EXPECT_EQ(s.status, 0);
    }
}

// The first point of the table already counts as inside, so bounds 1 and 1 stop the program.
TEST(Pfalin, ZeroWidthIntervalAtTheFirstPointStops) {
    EXPECT_THROW(means({1, 2}, {1, 1}, {1, 1, 2}), platform::ProgramStop);
}

}  // namespace
