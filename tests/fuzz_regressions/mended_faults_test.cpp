// The faults fuzzing found, each pinned by what the mended code now does.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/fixed_string.h"
#include "platform/format_layout.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "textinput/convert.h"
#include "textinput/fields.h"
#include "textinput/helpers_text.h"

namespace {

// A minimum digit count beyond the room of any field: "does not fit", so the
// field is w asterisks (none for I0 / Z0), where digits once ran past the
// field buffer.
TEST(MendedFaults, MinimumDigitsBeyondTheFieldRoom) {
    struct Case {
        const char* layout;
        std::string expected;
    };
    const Case cases[] = {
        {"(I0.2545)", ""},
        {"(Z0.1200)", ""},
        {"(I5.3)", "  005"},  // ordinary minimum digits are unchanged
        {"(I0.4)", "0005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::write_string(platform::Layout(c.layout), int32_t{5}), c.expected) << c.layout;
    // A field wider than the room: asterisks only.
    const std::string wide = platform::write_string(platform::Layout("(I1500.1500)"), int32_t{-5});
    EXPECT_FALSE(wide.empty());
    EXPECT_EQ(wide.find_first_not_of('*'), std::string::npos);
}

// Group repeats that multiply out past any record once overflowed the record
// position (and spun for 10^12 items): such a layout is refused when built.
TEST(MendedFaults, LayoutReachingPastAnyRecordIsRefused) {
    for (const char* bad : {"(999999(999999X),I5)", "(1000(1000(1000I5)))", "(20(1000000X))", "(5000(5000/))",
                            "(,5(00(),500908(,5(00(),500908()X,)X,)))", "(999999(999999()),I5)"})
        EXPECT_THROW(platform::Layout{bad}, std::logic_error) << bad;
    for (const char* good : {"(F7.1,500(',',1P,E10.3))", "(1000000X,I5)", "(1200(1X,1P,E12.4))", "(10(10(10I5)))"})
        EXPECT_NO_THROW(platform::Layout{good}) << good;
    int32_t n = 0;
    EXPECT_EQ(platform::read_string("    7", platform::Layout("(1000000X,I5)"), n), platform::ReadStatus::ok);
    EXPECT_EQ(n, 0);  // the field lies past the record: blanks
}

// A short layout whose one pass ended sixteen million records took 10-15 s
// and more than 1 GB under the sanitizers: record ends are bounded on their
// own, far below the span, and such a layout is refused when built.
TEST(MendedFaults, LayoutEndingMillionsOfRecordsIsRefused) {
    for (const char* bad : {"(16(1000000/),A)", "(2(524289/))", "(3(400000(I1/)))", "(1000000X,2(600000/))"})
        EXPECT_THROW(platform::Layout{bad}, std::logic_error) << bad;
    for (const char* good : {"(2(524288/))", "(1000000/)", "(A80,/,12I6)", "(1P,6E13.6)"})
        EXPECT_NO_THROW(platform::Layout{good}) << good;
}

// Empty views without storage (a field with no text) are converted and copied
// as blanks; they were once handed to memcpy as null pointers.
TEST(MendedFaults, EmptyTextsWithoutStorage) {
    const std::string_view none;
    bool err = true;
    EXPECT_EQ(textinput::INTV(none, 3, err), 0);
    EXPECT_FALSE(err);
    int32_t i4 = 9;
    textinput::INTV4(i4, none, 3, err);
    EXPECT_FALSE(err);
    EXPECT_EQ(i4, 0);
    EXPECT_EQ(textinput::REALV(none, 16, err), 0.0f);
    EXPECT_FALSE(err);

    platform::FixedString<8> f("ABC");
    f = none;
    EXPECT_TRUE(f.blank());

    textinput::FieldTable t;
    const std::string line = "A '' C";
    textinput::PARSE0(t, 5, line, static_cast<int>(line.size()));
    ASSERT_EQ(t.count, 3);
    const std::string_view empty_field = textinput::field_text(t, 2, line);
    EXPECT_TRUE(empty_field.empty());
    platform::FixedString<16> name("OLD");
    int16_t n = 0;
    textinput::FILNAM(n, name, "RUN", empty_field, ".INT");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(name.trimmed(), "RUN.INT");
}

}  // namespace
