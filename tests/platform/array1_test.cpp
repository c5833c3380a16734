/*
 * Pins down the indexing of the array templates, which count from 1, and the blank padding of
 * fixed-length strings.
 */
#include <gtest/gtest.h>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/stop.h"

using platform::Array1;
using platform::Array2;
using platform::FixedString;

TEST(Array1, OneBasedIndexAndViews) {
    Array1<float, 10> c;
    for (int i = 1; i <= 10; ++i) c(i) = static_cast<float>(i);
    // The view shares storage with c: y(1) is c(4), y(2) is c(5), and 10 - 4 + 1 = 7 elements
    // remain.
    auto y = c.from(4);
    EXPECT_EQ(y(1), 4.0f);
    EXPECT_EQ(y.size(), 7);
    y(2) = 50.0f;
    EXPECT_EQ(c(5), 50.0f);
}

TEST(Array2, ColumnOrder) {
    Array2<int, 3, 2> a;
    a(2, 1) = 7;
    a(1, 2) = 9;
    EXPECT_EQ(a.data()[1], 7);
    // The first index runs fastest: (1 - 1) + (2 - 1) * 3 = 3.
    EXPECT_EQ(a.data()[3], 9);
}

#ifdef BOX_CHECK_BOUNDS
TEST(Array1, OutOfRangeIsAFault) {
    Array1<int, 3> a;
    EXPECT_THROW(a(4), platform::ProgramStop);
    EXPECT_THROW(a(0), platform::ProgramStop);
}
#endif

TEST(FixedString, PaddingAndCut) {
    FixedString<8> s("NO2");
    EXPECT_EQ(s.view(), "NO2     ");
    EXPECT_EQ(s.trimmed(), "NO2");
    FixedString<4> t("ABCDEFG");
    EXPECT_EQ(t.view(), "ABCD");
    EXPECT_TRUE(FixedString<4>().blank());
    EXPECT_EQ(s.sub(1, 2), "NO");
    EXPECT_TRUE(s == "NO2");
    EXPECT_FALSE(s == "NO");
}
