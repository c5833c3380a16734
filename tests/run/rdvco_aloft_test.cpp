// Aloft values: the active species of a stored calculation fed to the model
// as coefficients that follow its records in time.
#include <gmock/gmock.h>

#include <cmath>

#include "boxmodel/run/rdvco.h"
#include "rdvco_fixture.h"

namespace vcotest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// End time of the final piece, later than any model time, so the last values hold without limit.
constexpr float kLast = 1.0e30f;

// Supplies a stored calculation whose channels differ from the model's active species in order and
// in content, so that values must be matched by name and not by position.
class RdvcoAloft : public VcoTest {
protected:
    // Channels NO2, XX, O3 (no channel for NO), records every 60 minutes up to 300.
    void stored_calculation() {
        std::vector<StoredRecord> r;
        for (int k = 0; k <= 5; ++k) {
            const float t = 60.0f * k;
            // NO2 runs from 0 to 0.05 and O3 from 0.1 to 0.2, both linear in time. The 99 of the
            // channel the model doesn't know would stand out if it were picked up.
            r.push_back({t, {0.01f * k, 99.0f, 0.1f + 0.02f * k}});
        }
        write_cdt("CALC0012.CDT", {"NO2", "XX", "O3"}, r);
        // Selects the file just written, as ".GETALO 12" would.
        s().model.IGETALO = 12;
    }
};

// The coefficient from the text takes slot 1 and the three aloft species follow in slots 2 to 4.
// Piece ends are the merged stored times and breakpoints: 90 and 150 split the hourly intervals.
// NO has no channel and must be 0 throughout.
TEST_F(RdvcoAloft, AloftCoefficientsFollowTheStoredRecords) {
    stored_calculation();
    copy_varyco({"L#EMIS", "90 1.0", "150 3.0"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 4);
    EXPECT_EQ(s().model.IVC(1), 3);
    EXPECT_EQ(s().model.IVC(2), 4);  // O3 -> INDVA
    EXPECT_EQ(s().model.IVC(3), 5);  // NO
    EXPECT_EQ(s().model.IVC(4), 6);  // NO2
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(0.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f, 240.0f, 300.0f, kLast));
    // Four A values and four B values, one pair per slot.
    for (const auto& x : p) EXPECT_EQ(x.ab.size(), 8u);
    // The steps fall inside pieces as well as on their ends, so both the slopes and the joins are
    // checked.
    for (float t = 0; t < 300; t += 7.5f) {
        EXPECT_NEAR(value_at(p, 2, t), 0.1f + 0.02f * t / 60.0f, 1e-6) << t;
        EXPECT_EQ(value_at(p, 3, t), 0.0f) << t;
        EXPECT_NEAR(value_at(p, 4, t), 0.01f * t / 60.0f, 1e-6) << t;
    }
    // Halfway between 1.0 at minute 90 and 3.0 at minute 150.
    EXPECT_NEAR(value_at(p, 1, 120), 2.0f, 1e-5);
    // After the last stored time every aloft value is 0; the coefficient keeps its last value.
    EXPECT_EQ(value_at(p, 2, 301), 0.0f);
    EXPECT_EQ(value_at(p, 4, 1000), 0.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 1000), 3.0f);
    // The piece ending at 0 is already over at the start, so the one ending at 60 is loaded.
    EXPECT_EQ(s().model.TVC, 0.0f + 60.0f);
}

// All three breakpoints coincide with stored times and must not produce pieces of zero length. A
// "C" coefficient holds each value until the next breakpoint, unlike the straight lines of "L": it
// is still 1 at minute 100 and jumps to 3 at 120.
TEST_F(RdvcoAloft, BreakpointsOnStoredTimesAreWrittenOnce) {
    stored_calculation();
    copy_varyco({"C#VOL", "60 1.0", "120 3.0", "300 4"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f, kLast));
    EXPECT_FLOAT_EQ(value_at(p, 1, 100), 1.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 200), 3.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 400), 4.0f);
    // O3 keeps its own slope beside the stepped coefficient: 0.1 + 0.02*2.5 = 0.15.
    EXPECT_NEAR(value_at(p, 2, 150), 0.15f, 1e-6);
}

TEST_F(RdvcoAloft, EchoShowsTheLastAloftTime) {
    stored_calculation();
    s().run.LECHO = true;
    copy_varyco({"L#EMIS", "0 1", "10 2"});
    boxmodel::RDVCO(s());
    EXPECT_TRUE(listing_has(" LAST ALOFT TIME =  300.0"));
}

TEST_F(RdvcoAloft, RepeatedStoredTimesStepTheValues) {
    // An appended calculation starts at the end time of the one before: 100 appears twice.
    write_cdt("CALC0003.CDT", {"O3"},
              {{0, {1.0f}}, {100, {2.0f}}, {100, {5.0f}}, {200, {6.0f}}, {200, {7.0f}}, {300, {9.0f}}});
    s().model.IGETALO = 3;
    copy_varyco({"L#EMIS", "0 1", "500 2"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    // Between two records at the same time the slope would be a division by zero, so each A and B
    // is checked before any value is used.
    for (const auto& x : p)
        for (float v : x.ab) ASSERT_TRUE(std::isfinite(v)) << "end " << x.tend;
    // The repeated times 100 and 200 each end one piece. The coefficient's breakpoint at 500 adds
    // a piece after the aloft data has run out.
    ASSERT_THAT(end_times(p), ElementsAre(0.0f, 100.0f, 200.0f, 300.0f, 500.0f, kLast));
    EXPECT_NEAR(value_at(p, 2, 50), 1.5f, 1e-5);
    // Just before the repeated time the first of its records counts: 1 + 0.01*99.99 = 1.9999,
    // hence the wider tolerance.
    EXPECT_NEAR(value_at(p, 2, 99.99f), 2.0f, 1e-3);
    // From the repeated time on the second record counts, so the value steps from 2 to 5 and then
    // rises towards 6 at 200.
    EXPECT_NEAR(value_at(p, 2, 100), 5.0f, 1e-5);
    EXPECT_NEAR(value_at(p, 2, 150), 5.5f, 1e-5);
    EXPECT_NEAR(value_at(p, 2, 200), 7.0f, 1e-5);
    EXPECT_NEAR(value_at(p, 2, 250), 8.0f, 1e-5);
    // The last stored time already belongs to the next piece, so the 9 is approached but gives way
    // to 0.
    EXPECT_EQ(value_at(p, 2, 300), 0.0f);
}

// The second record at 100 has no later record to run to, so its 5 never appears. The value climbs
// to 2, passing 1.75 at minute 75, and is 0 from minute 100.
TEST_F(RdvcoAloft, RepeatedLastTimeEndsTheAloftData) {
    write_cdt("CALC0003.CDT", {"O3"}, {{0, {1.0f}}, {100, {2.0f}}, {100, {5.0f}}});
    s().model.IGETALO = 3;
    copy_varyco({"L#EMIS", "0 1", "50 2"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(0.0f, 50.0f, 100.0f, kLast));
    EXPECT_NEAR(value_at(p, 2, 75), 1.75f, 1e-5);
    EXPECT_EQ(value_at(p, 2, 100), 0.0f);
}

TEST_F(RdvcoAloft, T0InsideTheAloftDataLoadsItsPiece) {
    stored_calculation();
    s().run.T0 = 130;
    copy_varyco({"L#EMIS", "0 1", "10 2"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.TVC, 180.0f);
    // B multiplies the model time itself, not the time since the start of the piece. At 130 the
    // sum for O3, in slot 2, is about 0.1433.
    EXPECT_NEAR(s().solver.VCA(2) + s().solver.VCB(2) * 130.0f, 0.1f + 0.02f * 130.0f / 60.0f, 1e-6);
}

// Each row sets up one fault and expects a stop text, a listing message and a closed data file.
TEST_F(RdvcoAloft, FailuresStop) {
    struct Case {
        const char* what;
        // Runs after the fresh set-up of its row, so it changes the new state and not the one
        // being torn down.
        std::function<void()> prepare;
        const char* stop;
        const char* listing;
    };
    // The last stored time has to be later than T0: a start at exactly 300 is refused although a
    // record at 300 exists.
    const Case cases[] = {
        {"model without aloft values", [&] { stored_calculation(), s().model.INDVA = 0; },
         ".GETALO SPECIFIED BUT INDVA NOT SET", ".GETALO SPECIFIED BUT INDVA NOT SET"},
        {"missing file", [&] { s().model.IGETALO = 44; }, "ERROR OPENING CALC DATA SET",
         " RDVCO: ERROR OPENING CALCULATION DATA SET:"},
        {"no data record", [&] { write_cdt("CALC0005.CDT", {"O3"}, {}), s().model.IGETALO = 5; },
         "NO DATA IN CALC DATA SET", "RDVCO: NO DATA POINTS IN CALCULATION DATA SET"},
        {"short data record",
         [&] { write_cdt("CALC0005.CDT", {"O3", "NO"}, {{0, {1, 2}}, {10, {1}}}), s().model.IGETALO = 5; },
         "INPUT ERROR READING CALC DATA", "RDVCO: ERROR READING CALCULATION DATA SET"},
        {"channel names missing",
         [&] { write_cdt("CALC0005.CDT", {"O3"}, {{0, {1}}}, 2), s().model.IGETALO = 5; },
         "INPUT ERROR READING CALC DATA", "RDVCO: ERROR READING CALCULATION DATA SET"},
        {"aloft data end before T0", [&] { stored_calculation(), s().run.T0 = 300; },
         "LAST TIME OF ALOFT DATA IS BEFORE T0", "RDVCO ERR: LAST TIME OF ALOFT DATA IS BEFORE T0"},
        {"too many channels",
         [&] {
             // Names and values both have 141 entries, so the file is consistent in itself and
             // only the channel count can cause the stop.
             std::vector<std::string> names(141, "X");
             write_cdt("CALC0005.CDT", names, {{0, std::vector<float>(141, 1.0f)}});
             s().model.IGETALO = 5;
         },
         "INCREASE MAXNS (RDVCO)", "RDVCO: TOO MANY CHANNELS IN CALCULATION DATA SET.  MAX ="},
    };
    for (const auto& c : cases) {
        // The framework calls these two once per test, not per row. Calling them by hand keeps the
        // effects of one stop out of the next row, and tearing down first closes what the old
        // state still holds.
        TearDown();
        SetUp();
        listing.clear();
        c.prepare();
        copy_varyco({"L#EMIS", "0 1", "10 2"});
        expect_stop([&] { boxmodel::RDVCO(s()); }, c.stop);
        EXPECT_THAT(listing_text(), HasSubstr(c.listing)) << c.what;
        // A stop must not leave the calculation file open, whichever point the reading had
        // reached.
        EXPECT_FALSE(s().io.record9.is_open()) << c.what;
    }
}

TEST_F(RdvcoAloft, MissingFileIsNamed) {
    s().model.IGETALO = 44;
    copy_varyco({"L#EMIS", "0 1", "10 2"});
    expect_stop([&] { boxmodel::RDVCO(s()); }, "ERROR OPENING CALC DATA SET");
    const std::string name = path("CALC0044.CDT");
    // The name is listed in a field of 80 columns. The subtraction is unsigned, so the path must
    // not be longer than that.
    EXPECT_TRUE(listing_has(" " + name + std::string(80 - name.size(), ' ')));
}

// Aloft values share the coefficient slots: 72 + 3 = 75 is refused and 71 + 3 = 74 accepted, so
// both sides of the limit are covered.
TEST_F(RdvcoAloft, AloftValuesMustFitBesideTheCoefficients) {
    stored_calculation();
    std::vector<std::string> lines;
    for (int i = 0; i < 72; ++i) {
        lines.push_back("L#EMIS");
        lines.push_back("0 1");
        lines.push_back("10 2");
    }
    copy_varyco(lines);
    expect_stop([&] { boxmodel::RDVCO(s()); }, "TOO MANY VAR. COEF'S");
    // 71 fit with the 3 aloft values.
    TearDown();
    SetUp();
    stored_calculation();
    // Each coefficient takes three lines, so this drops exactly the last one.
    lines.resize(71 * 3);
    copy_varyco(lines);
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 74);
}

// The name is built in capitals, so a file in small letters must be found by a second try where
// the file system tells them apart. The 1.5, halfway from 1 to 2, shows that its records were
// read.
TEST_F(RdvcoAloft, StoredCalculationFoundInLowerCase) {
    write_cdt("calc0009.cdt", {"O3"}, {{0, {1.0f}}, {10, {2.0f}}});
    s().model.IGETALO = 9;
    copy_varyco({"L#EMIS", "0 1", "5 2"});
    boxmodel::RDVCO(s());
    EXPECT_NEAR(value_at(pieces(), 2, 5), 1.5f, 1e-6);
}

}  // namespace
}  // namespace vcotest
