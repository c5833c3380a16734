// The GC calibration file and the run listing read into the tables: header
// errors, CHANGES days, codes, shared calibrations, assignment ends, species
// grouping and the faults mended in reading.
#include <gtest/gtest.h>

#include <memory>

#include "calibration/gdorvan.h"
#include "tests/calibration/cal_support.h"

namespace {

using calibration::GcState;
using caltest::gc_cal;

// Reads small calibration files and listings into a GcState and checks the tables directly. They
// count from 1. A species' first block adds an Unknown record before its own, so a lone BENZENE
// block is found in records(2).
class GcReading : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"gc-reading"};
    std::unique_ptr<GcState> state = std::make_unique<GcState>();
    // Stays valid over reset(), which assigns into the same object; giving state a new object
    // would leave this reference dangling.
    GcState& s = *state;

    // A fresh state for the next case of a table.
    void reset() { *state = GcState(); }

    // The chamber species list must exist before gc_startup runs. A name not in it, such as
    // XYLENE, ends up in the list of unrecognized species.
    void SetUp() override { caltest::write("EXPTSPEC.PRM", caltest::kChamber); }

    // Reads T.CAL made of the header lines and `body` (and fits it); status 0 when read.
    caltest::Outcome read(const std::vector<std::string>& body, const std::string& first = "GC HP1 HP5890 10") {
        // The order of calls matters: startup opens the file, RDGCAL fills the tables and
        // fit_assignments works on them. The tables keep their contents between calls, so a test
        // that reads a second file calls reset() first. The default header sets a minimum
        // uncertainty of 10%.
        std::vector<std::string> all{first, "Test file", "."};
        all.insert(all.end(), body.begin(), body.end());
        caltest::write("T.CAL", all);
        return caltest::capture([&](platform::Console& con, platform::Clock& clock) {
            if (!calibration::gc_startup(s, con, clock, "T")) return 2;
            calibration::RDGCAL(s, con);
            calibration::fit_assignments(s, con);
            return 0;
        });
    }
    // Reads RUNS.LIS after the calibration file.
    caltest::Outcome listing(const std::vector<std::string>& ls) {
        caltest::write("RUNS.LIS", ls);
        // Set by hand because read() starts up with the word "T" alone, which names no listing.
        // The runs are matched with the records read() left behind, and the indexes tests use are
        // those after sorting.
        s.listname = "RUNS.LIS";
        return caltest::capture([&](platform::Console& con, platform::Clock&) {
            calibration::read_runs(s, con);
            calibration::sort_runs(s);
            return 0;
        });
    }
};

TEST_F(GcReading, HeaderErrorsEndWithStatus2) {
    struct Case {
        const char* first;
        const char* message;
    } const cases[] = {
        {"gc HP1 HP5890", "This is not a GC calibration file."},
        {"GC", "No instrument specified on first record."},
        {"GC HP1", "No instrument label specified."},
        {"GC HP1 HP5890 x", "Error decoding global minimum uncertainty."},
        {"GC HP1 HP5890 10 y", "Bad range factor given on first record"},
    };
    for (const auto& c : cases) {
        // A case must not start with what the one before left in the tables.
        reset();
        GcState& fresh = s;
        caltest::write("T.CAL", {c.first, "."});
        // The result of gc_startup is not used and the body returns 0, so a status of 2 can come
        // solely from a program stop.
        const auto o = caltest::capture([&](platform::Console& con, platform::Clock& clock) {
            calibration::gc_startup(fresh, con, clock, "T");
            calibration::RDGCAL(fresh, con);
            return 0;
        });
        EXPECT_EQ(o.status, 2) << c.first;
        EXPECT_TRUE(o.said(std::string(c.message) + "\nBlank or bad header data in T")) << o.console;
    }
}

TEST_F(GcReading, HeaderDefaults) {
    // With neither number in the header, the minimum uncertainty is 5% and the range factor 1.05;
    // the species record takes over the former.
    ASSERT_EQ(read({"BENZENE", gc_cal(100, 1, 0, 0, "A ")}, "GC HP1 HP5890").status, 0);
    EXPECT_EQ(s.global_unc, 5.0F);
    EXPECT_EQ(s.range_factor, 1.05F);
    EXPECT_EQ(s.records(2).min_unc, 5.0F);
}

TEST_F(GcReading, AssignmentEndsAtReading) {
    // Line ending 30 days after its last calibration, average 60, or the day
    // before the next opening.
    struct Case {
        const char* kind;
        int next_day;
        // The last calibration is on day 100: a line gives 100 + 30 = 130, an average 100 + 60 =
        // 160. An opening on day 120 comes before both, so the end is 119.
        int end;
    } const cases[] = {{"L ", 200, 130}, {"A ", 200, 160}, {"L ", 120, 119}, {"A ", 120, 119}};
    for (const auto& c : cases) {
        reset();
        ASSERT_EQ(read({"BENZENE", gc_cal(90, 1, 0, 0, c.kind), gc_cal(100, 1.1, 0, 0, "  "),
                        gc_cal(c.next_day, 1.2, 0, 0, "A ")})
                      .status,
                  0);
        EXPECT_EQ(s.asts(1).end, c.end) << c.kind << c.next_day;
        // The second assignment has one calibration and no successor, so it runs its full 60 days,
        // to 260 or 180.
        EXPECT_EQ(s.asts(2).end, c.next_day + 60);
    }
}

TEST_F(GcReading, FirstBlankCodeOpensAnAverageAndZeroFactorIsRejected) {
    // The zero factor keeps its place in the table as a rejected entry, and the calibration after
    // it still joins the assignment. The negative deviation and retention time of the third are
    // stored as 0.
    ASSERT_EQ(
        read({"BENZENE", gc_cal(10, 1, 0, 0, "  "), gc_cal(20, 0, 0, 0, "  "), gc_cal(30, 1.2, -1, -2, "  ")}).status,
        0);
    EXPECT_EQ(s.asts(1).kind, calibration::kAverage);
    EXPECT_EQ(s.cals(2).member, calibration::kRejected);
    EXPECT_EQ(s.cals(3).member, calibration::kMember);
    EXPECT_EQ(s.cals(3).sdev, 0.0F);
    EXPECT_EQ(s.cals(3).rtime, 0.0F);
}

TEST_F(GcReading, SharedCalibrationEndsOneAssignmentAndOpensTheNext) {
    ASSERT_EQ(read({"BENZENE", gc_cal(10, 1, 0, 0, "A-"), gc_cal(20, 1.1, 0, 0, "  "), gc_cal(40, 1.2, 0, 0, "L-"),
                    gc_cal(50, 1.3, 0, 0, "  ")})
                  .status,
              0);
    // "A-" on the first calibration shares nothing.
    EXPECT_EQ(s.ncal, 5);
    EXPECT_EQ(s.asts(1).last, 3);
    EXPECT_EQ(s.cals(3).member, calibration::kMember);
    // An entry that opens an assignment holds that assignment's number here; one that merely
    // belongs to it holds kMember.
    EXPECT_EQ(s.cals(4).member, 2);
    EXPECT_EQ(s.cals(4).day, 40);
    // The first assignment's fit includes day 40, but it applies no further than the day before.
    EXPECT_EQ(s.asts(1).end, 39);
    EXPECT_EQ(s.asts(2).first, 4);
}

TEST_F(GcReading, ChangesDaysInsertNullCalibrations) {
    // Three changes lie between the calibrations of days 40 and 80. The entries become 40, 50
    // (closing), 70 (opening), 80 and 90; day 60 leaves none.
    ASSERT_EQ(read({"CHANGES", "    50", "    60", "    70", "BENZENE", gc_cal(40, 1, 0, 0, "A "),
                    gc_cal(80, 1.5, 0, 0, "L "), gc_cal(90, 1.6, 0, 0, "  ")})
                  .status,
              0);
    // A closing null on the first day passed, an opening one on the last; the
    // line joins the new assignment.
    ASSERT_EQ(s.ncal, 5);
    EXPECT_EQ(s.cals(2).day, 50);
    EXPECT_EQ(s.cals(2).member, calibration::kClosing);
    EXPECT_EQ(s.cals(3).day, 70);
    EXPECT_EQ(s.cals(3).member, 2);
    // The null calibration opened this assignment, but the "L" on day 80 decides its kind.
    EXPECT_EQ(s.asts(2).kind, calibration::kLine);
    EXPECT_EQ(s.cals(4).member, calibration::kMember);
    // A null closing ends the assignment on its own day, 50, and not on the day before as a real
    // calibration does.
    EXPECT_EQ(s.asts(1).end, 50);
}

TEST_F(GcReading, CalibrationOnAChangesDayOpensAnAverage) {
    // The calibration of day 50 itself takes the role of the change, so no null entry is added.
    // Its blank code would otherwise have continued the line.
    ASSERT_EQ(read({"CHANGES", "    50", "BENZENE", gc_cal(40, 1, 0, 0, "L "), gc_cal(50, 1.5, 0, 0, "  "),
                    gc_cal(60, 1.6, 0, 0, "  ")})
                  .status,
              0);
    EXPECT_EQ(s.cals(2).member, 2);
    EXPECT_EQ(s.asts(2).kind, calibration::kAverage);
    EXPECT_EQ(s.asts(1).end, 49);
}

TEST_F(GcReading, FirstCalibrationOnAChangesDayKeepsItsAssignment) {
    // The record starts after the change: its line is not split by a null
    // calibration on that same day, and a later CHANGES day still counts.
    ASSERT_EQ(read({"CHANGES", "    50", "    80", "BENZENE", gc_cal(50, 1, 0, 0, "L "), gc_cal(60, 1.1, 0, 0, "  "),
                    gc_cal(70, 1.2, 0, 0, "  "), gc_cal(90, 1.4, 0, 0, "  ")})
                  .status,
              0);
    ASSERT_EQ(s.nast, 2);
    EXPECT_EQ(s.asts(1).kind, calibration::kLine);
    EXPECT_EQ(s.asts(1).first, 1);
    EXPECT_EQ(s.asts(1).last, 3);
    // One change between two calibrations gives one null entry, on day 80, which both ends the
    // line and opens assignment 2.
    EXPECT_EQ(s.asts(1).end, 80);
    EXPECT_EQ(s.cals(4).day, 80);
    EXPECT_EQ(s.cals(4).member, 2);
    // A rejected first calibration opens nothing: the change still opens
    // the assignment of the next line on its day.
    reset();
    ASSERT_EQ(read({"CHANGES", "    50", "BENZENE", gc_cal(50, 1, 0, 0, "X "), gc_cal(60, 1.1, 0, 0, "  ")}).status, 0);
    ASSERT_EQ(s.nast, 1);
    // Entry 1 is the rejected line and entry 2 the null calibration, both on day 50; the
    // assignment starts with the null one.
    EXPECT_EQ(s.asts(1).start, 50);
    EXPECT_EQ(s.cals(2).day, 50);
    EXPECT_EQ(s.cals(2).member, 1);
}

TEST_F(GcReading, ClosingCodeAfterChangesDaysClosesWithoutOpening) {
    // The change has already ended the line on day 50, so the "-" of day 60 does not move the end
    // to 59, and no new assignment is opened.
    ASSERT_EQ(read({"CHANGES", "    50", "BENZENE", gc_cal(40, 1, 0, 0, "L "), gc_cal(60, 0, 0, 0, "- ")}).status, 0);
    EXPECT_EQ(s.nast, 1);
    EXPECT_EQ(s.asts(1).end, 50);
    EXPECT_EQ(s.cals(3).member, calibration::kClosing);
}

TEST_F(GcReading, ChangesErrors) {
    // Days must rise strictly: a repeated day is refused too.
    EXPECT_TRUE(read({"CHANGES", "    50", "    50"}).said("\"CHANGES\" days not ascending order"));
    reset();
    // The unrecognized BADONE stands just before CHANGES, so the check must hold while a species
    // is being skipped.
    const auto late = read(
        {"BENZENE", gc_cal(40, 1, 0, 0, "L "), "TOLUENE", gc_cal(40, 1, 0, 0, "L "), "BADONE", "CHANGES", "    50"});
    EXPECT_EQ(late.status, 2);
    EXPECT_TRUE(late.said("\"CHANGES\" input must come first."));
    reset();
    // An "X" on a CHANGES day is an error here because a calibration came before it; as a block's
    // first line it is accepted.
    const auto x = read({"CHANGES", "    50", "BENZENE", gc_cal(40, 1, 0, 0, "L "), gc_cal(50, 1, 0, 0, "X ")});
    EXPECT_EQ(x.status, 2);
    EXPECT_TRUE(x.said("on the same day as a \"CHANGES\" day."));
}

TEST_F(GcReading, RefusedLineLeavesNoTrace) {
    const auto o =
        read({"BENZENE", gc_cal(100, 1, 0, 0, "L "), gc_cal(200, 50, 0, 0, "Q "), gc_cal(150, 1.1, 0, 0, "  ")});
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.said("Unrecoginzed calibration code = Q \nBad record for BENZENE\nRecord = \""));
    // Neither the range nor the last day took the refused line.
    EXPECT_EQ(s.ncal, 2);
    EXPECT_EQ(s.cals(2).day, 150);
    EXPECT_FLOAT_EQ(s.records(2).high, 1.1F * 1.05F);
}

TEST_F(GcReading, RefusedLineBeyondChangesDaysAsksForAFix) {
    const auto o = read({"CHANGES", "    50", "BENZENE", gc_cal(40, 1, 0, 0, "L "), gc_cal(60, 1.2, 0, 0, "QQ"),
                         gc_cal(70, 1.3, 0, 0, "  ")});
    ASSERT_EQ(o.status, 0);
    // The message asks for a new run because the refused line lay beyond a pending change. Reading
    // goes on, and the status stays 0.
    EXPECT_TRUE(o.said("Unrecoginzed calibration code = QQ.  Fix and re-run.\nBad record for BENZENE\n"));
    // The next line still finds the CHANGES day before it and opens there.
    ASSERT_EQ(s.ncal, 3);
    EXPECT_EQ(s.cals(2).day, 50);
    EXPECT_EQ(s.cals(2).member, 2);
    EXPECT_EQ(s.cals(3).day, 70);
    EXPECT_EQ(s.cals(3).member, calibration::kMember);
}

TEST_F(GcReading, DayOutOfOrderIsABadRecord) {
    const auto o =
        read({"BENZENE", gc_cal(100, 1, 0, 0, "L "), gc_cal(90, 1, 0, 0, "  "), gc_cal(100, 1.2, 0, 0, "  ")});
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.said("Calibration day out of order\nBad record for BENZENE"));
    // Day 90 is dropped, while a second calibration on day 100 is kept: equal days are in order.
    EXPECT_EQ(s.ncal, 2);
}

TEST_F(GcReading, SpeciesRecordsNamesAndTypes) {
    // Covers a name of nine characters, a typed block without calibrations, a minimum given as 0,
    // a species not in the chamber list, and an empty block at the end.
    const auto o = read({"LONGNAME9 STD", gc_cal(10, 1, 0, 0, "L "), "BENZENE STD", "TOLUENE STD 0",
                         gc_cal(10, 1, 0, 0, "L "), "XYLENE", gc_cal(10, 1, 0, 0, "L "), "PROPENE"});
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.said("VOC name too long: LONGNAME9"));
    EXPECT_TRUE(o.said("No calibrations given for BENZENE STD\nSpecies ignored."));
    ASSERT_EQ(s.nbad, 2);
    EXPECT_EQ(s.bad(1).view(), "LONGNAME");
    EXPECT_EQ(s.bad(2).view(), "XYLENE  ");
    // BENZENE keeps its Unknown record; PROPENE, last in the file, its empty record.
    ASSERT_EQ(s.nspe, 5);
    EXPECT_EQ(s.records(1).type, calibration::kUnknownType);
    EXPECT_EQ(s.records(3).species, 2);
    // The 0 on the TOLUENE line does not count as a minimum; the header's 10 applies.
    EXPECT_EQ(s.records(3).min_unc, 10.0F);
    // An empty record is stored as a range whose last index is one below its first.
    EXPECT_EQ(s.last_cal(5), s.records(5).first_cal - 1);
}

TEST_F(GcReading, FullUnrecognizedListGoesOn) {
    std::vector<std::string> body;
    // One name more than the list holds. This overflow is reported without a stop, and BENZENE
    // after it is still read.
    for (int i = 1; i <= 51; ++i) body.push_back("BAD" + std::to_string(i));
    body.insert(body.end(), {"BENZENE", gc_cal(10, 1, 0, 0, "L ")});
    const auto o = read(body);
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.said("INCREASE MAXVOC for BAD list"));
    EXPECT_EQ(s.nbad, 50);
}

TEST_F(GcReading, FullCalibrationTable) {
    std::vector<std::string> body{"BENZENE"};
    // Fills the table exactly, with one average over days 1 to 500.
    for (int d = 1; d <= 500; ++d) body.push_back(gc_cal(d, 1, 0, 0, d == 1 ? "A " : "  "));
    auto full = body;
    full.push_back(gc_cal(600, 1, 0, 0, "  "));
    const auto o = read(full);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("Increase MAXCAL"));
    // A shared calibration needs a second slot.
    reset();
    // Leaves 499 entries, so the "A-" line asks for entries 500 and 501. The capitals in its
    // message tell this check from the one for an ordinary line.
    body.pop_back();
    body.push_back(gc_cal(600, 1, 0, 0, "A-"));
    const auto shared = read(body);
    EXPECT_EQ(shared.status, 2);
    EXPECT_TRUE(shared.said("INCREASE MAXCAL"));
}

TEST_F(GcReading, NoUsableDataAndNoAssignments) {
    EXPECT_TRUE(read({}).said("No useable data in calibration file."));
    reset();
    // The file does have a calibration, but a rejected one opens no assignment, which is a
    // different error from an empty file.
    const auto o = read({"BENZENE", gc_cal(10, 1, 0, 0, "X ")});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("LOGIC ERR - NO ASSIGNMENTS"));
}

TEST_F(GcReading, OverLongKeyValuesAndWordsAreRefused) {
    // The directory has 34 characters and passes 40 once EXPTSPEC.PRM is joined to it, 46 in all.
    caltest::write("MODELING.PRM", {"KROVDATA=/a/directory/name/of/thirty/chars/"});
    auto o = read({"BENZENE", gc_cal(10, 1, 0, 0, "L ")});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("exceeds 40 characters"));
    // The directory is put before the file name, so the copy that SetUp wrote into the scratch
    // directory is not found.
    caltest::write("MODELING.PRM", {"KROVDATA=sub/"});
    o = caltest::capture([&](platform::Console& con, platform::Clock& clock) {
        return calibration::gc_startup(s, con, clock, "T") ? 0 : 2;
    });
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("File = sub/EXPTSPEC.PRM does not exist."));
    o = caltest::capture([&](platform::Console& con, platform::Clock& clock) {
        // One character over the limit of 40. MODELING.PRM still names sub/, so the word is
        // refused before the species file is looked for.
        return calibration::gc_startup(s, con, clock, "T " + std::string(41, 'O')) ? 0 : 2;
    });
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("Command word too long"));
}

TEST_F(GcReading, ReturningSpeciesIsMatchedWithItsOwnRecords) {
    // P type A, Q type A, P type B: a run of P in B's range belongs to P.
    ASSERT_EQ(read({"BENZENE A", gc_cal(10, 1, 0, 0, "A "), "TOLUENE A", gc_cal(10, 5, 0, 0, "A "), "BENZENE B",
                    gc_cal(10, 10, 0, 0, "A ")})
                  .status,
              0);
    ASSERT_EQ(listing({caltest::header("BENZENE", "HP1"), caltest::run("R1", 20, 10.0),
                       caltest::header("TOLUENE", "HP1"), caltest::run("R2", 20, 10.0)})
                  .status,
              0);
    ASSERT_EQ(s.nrun, 2);
    // Record 2 is BENZENE A, whose range ends near 1.05; the search must go past TOLUENE's records
    // 3 and 4 to reach type B.
    EXPECT_EQ(s.runs(1).record, 5);  // BENZENE B
    EXPECT_EQ(s.runs(1).status, calibration::kDecided);
    EXPECT_EQ(s.runs(2).record, 3);  // TOLUENE's Unknown record: out of range
    // TOLUENE's range ends at 5 * 1.05 = 5.25. The factor 10.0 would fit BENZENE B, but that
    // record belongs to another species.
    EXPECT_EQ(s.runs(2).status, calibration::kOutOfRange);
}

TEST_F(GcReading, TypeInferenceVerdicts) {
    // Two types whose ranges overlap; two assignments of type B apart in time.
    ASSERT_EQ(read({"BENZENE A", gc_cal(10, 1.0, 0, 0, "A "), gc_cal(20, 1.1, 0, 0, "  "), "BENZENE B",
                    gc_cal(10, 1.05, 0, 0, "A "), gc_cal(300, 1.2, 0, 0, "A ")})
                  .status,
              0);
    // Type A reaches up to 1.1 * 1.05 = 1.155 and type B to 1.2 * 1.05 = 1.26, so 1.05 and 1.15
    // fit both. For ONEWIN the day decides: type A's average ended on day 20 + 60 = 80, and just
    // type B has an assignment at day 310.
    ASSERT_EQ(listing({caltest::header("BENZENE", "HP1"), caltest::run("AMBIG", 15, 1.05),
                       caltest::run("ONEWIN", 310, 1.15), caltest::run("FAR", 15, 5.0), caltest::run("NOOLD", 15, 0.0),
                       caltest::run("FLAG", 15, 1.0), caltest::run("NEAR1", 15, 1.0001)})
                  .status,
              0);
    // Searches by id because sorting moves the runs. An id not found gives a default entry, so the
    // expectation fails instead of reading past the table.
    auto find = [&](const char* id) {
        for (int i = 1; i <= s.nrun; ++i)
            if (s.runs(i).id.trimmed() == id) return s.runs(i);
        return calibration::RunEntry{};
    };
    EXPECT_EQ(find("AMBIG").status, calibration::kAmbiguous);
    EXPECT_EQ(find("ONEWIN").record, 3);
    EXPECT_EQ(find("FAR").status, calibration::kOutOfRange);
    EXPECT_EQ(find("NOOLD").status, calibration::kNoOldFactor);
    // An old factor of exactly 1.0 sets the flag; 1.0001 does not.
    EXPECT_EQ(find("NEAR1").flag, 0);
    // The flagged run matches the windows of both types on its day.
    EXPECT_EQ(find("1#FLAG").record, 2);
    EXPECT_EQ(find("2#FLAG").record, 3);
}

TEST_F(GcReading, ListingBlocksIncludesAndErrors) {
    ASSERT_EQ(read({"BENZENE", gc_cal(10, 1, 0, 0, "A ")}).status, 0);
    caltest::write("INC.LIS", {caltest::header("BENZENE", "HP1"), caltest::run("R3", 12, 1.0)});
    // The line that ends a block is itself a header, then an include.
    ASSERT_EQ(listing({caltest::header("BENZENE", "HP1"), caltest::run("R1", 11, 1.02),
                       caltest::header("BENZENE", "HP1"), caltest::run("R2", 12, 1.02), "@INC.LIS"})
                  .status,
              0);
    EXPECT_EQ(s.nrun, 3);
    // The "xx" stands in the columns of the day.
    const auto bad = listing({caltest::header("BENZENE", "HP1"), "  R9                       xx  1.0"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.said("Bad data record in RUNS.LIS\n  R9"));
    // DEEPER.LIS does not exist, yet the message is about the level: the depth is checked before
    // the file is opened.
    caltest::write("INC.LIS", {"@DEEPER.LIS"});
    const auto deep = listing({"@INC.LIS"});
    EXPECT_EQ(deep.status, 2);
    EXPECT_TRUE(deep.said("Too many included file levels."));
    const auto missing = listing({"@NONE.LIS"});
    EXPECT_TRUE(missing.said("File = NONE.LIS does not exist"));
}

TEST_F(GcReading, RunsLeftOutByTheIdListDoNotFillTheTable) {
    // The file name holds the instrument padded to four columns, hence the blank before ".LIS".
    caltest::write("VZGCHP1 .LIS", {"EC1"});
    ASSERT_EQ(read({"BENZENE", gc_cal(10, 1, 0, 0, "A ")}).status, 0);
    std::vector<std::string> ls{caltest::header("BENZENE", "HP1")};
    for (int i = 0; i < calibration::MAXRUN; ++i) ls.push_back(caltest::run("R" + std::to_string(i), 20, 1.02));
    // Runs under a header that starts with another word than RKROV2 are taken if their id matches
    // the list. EC9 does not match EC1 and takes no entry, so the full table is no error.
    ls.push_back(caltest::header("BENZENE", "HP1", "unknown"));
    ls.push_back(caltest::run("EC9", 20, 1.02));
    const auto full = listing(ls);
    EXPECT_EQ(full.status, 0) << full.console;
    EXPECT_EQ(s.nrun, calibration::MAXRUN);
    // One more entry is refused.
    reset();
    ASSERT_EQ(read({"BENZENE", gc_cal(10, 1, 0, 0, "A ")}).status, 0);
    // EC1 is in the list and asks for entry MAXRUN + 1, which stops the program.
    ls.push_back(caltest::run("EC1", 20, 1.02));
    const auto over = listing(ls);
    EXPECT_EQ(over.status, 2);
    EXPECT_TRUE(over.said("INCREASE MAXRUN\nBad data record in RUNS.LIS"));
}

}  // namespace
