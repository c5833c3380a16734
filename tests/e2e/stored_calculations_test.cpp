// Stored calculations of TINY runs: the calculation data file byte for byte and
// read back by .GET, its text twin, the model CSV file, numbering, the log and
// the index file, and appending.
#include <cmath>
#include <cstdio>

#include "e2e_fixture.h"

namespace {

using e2e::file_lines;
using e2e::mask_stamps;
using e2e::Record;
using e2e::slurp;
using e2e::TinyRun;

// A calculation whose values cannot change: chemistry off, no dilution, no
// NO2 made from NO at the start. Two output times, 0 and 10.
std::string frozen_block(const std::string& label) {
    return ".TITLE\n" + label + "\nDILUT 0\nFNO 0\nNO2 0.1\nNO 0.05\nHNO3 0.01\nH2O 2.5\n.TEND 10\n.DPR 10\n.INT\n";
}

std::string run_input(const std::string& header, const std::string& options, const std::string& blocks) {
    return header + "\n" + options + ".\n" + blocks;
}

// The solver's step counts at the output times, in listing order.
std::vector<int> step_counts(const std::string& listing) {
    std::vector<int> n;
    for (std::size_t at = listing.find(" STEPS, AND"); at != std::string::npos; at = listing.find(" STEPS, AND", at + 1)) {
        std::size_t from = at;
        while (from > 0 && listing[from - 1] >= '0' && listing[from - 1] <= '9') --from;
        n.push_back(std::stoi(listing.substr(from, at - from)));
    }
    return n;
}

float steps_channel(int nst) { return std::log10(static_cast<float>(nst + 1)); }

Record frozen_record(float t, float steps) {
    Record r;
    r.r32(t).r32(0.01f).r32(2.5f).r32(0.1f).r32(0.05f).r32(0).r32(0).r32(0).r32(0).r32(steps);
    return r;
}

// Records 1-3 of calculation `no`, with the stamp the file holds in its title.
std::vector<Record> frozen_header(int no, const std::string& label, const std::string& stamp) {
    Record r1, r2, r3;
    r1.i16(1).i16(static_cast<std::int16_t>(no));
    r2.text(label, 64).text(stamp, 16).text("TINY", 16);
    r3.i16(9);
    for (const char* n : {"HNO3", "H2O", "NO2", "NO", "O3", "HCHO", "O", "OH", "STEPS"}) r3.text(n, 16);
    return {r1, r2, r3};
}

// The stamp of a calculation data file's title (columns 65-80 of record 2).
std::string title_stamp(const std::string& cdt) {
    const auto at = cdt.find("TINY            ");
    return at == std::string::npos || at < 16 ? std::string() : cdt.substr(at - 16, 16);
}

class Stored : public TinyRun {
protected:
    void SetUp() override {
        TinyRun::SetUp();
        model_here();
    }
};

TEST_F(Stored, CalculationDataFileByteForByteAndReadBackByGet) {
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE\nNOCHEM\n", frozen_block("RUNA    LBL2")));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    ASSERT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    const std::string cdt = slurp("CALC0001.CDT");
    const std::string stamp = title_stamp(cdt);
    EXPECT_EQ(mask_stamps(stamp), "MM/DD/YY (hh:mm)");
    const auto steps = step_counts(slurp("RUNA.OUT"));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], 0);
    auto records = frozen_header(1, "RUNA    LBL2", stamp);
    records.push_back(frozen_record(0.0f, 0.0f));
    records.push_back(frozen_record(10.0f, steps_channel(steps[1])));
    EXPECT_EQ(cdt, e2e::record_file(records));

    // A later run starts from it: at 10 minutes, the last record, and the
    // record of the calculation before the last.
    write_file("RUNB.INT", run_input("SECOND RUN", "SAVE\nNOCHEM\n",
                                     ".GET 1 10\nDILUT 0\nFNO 0\n.TEND 20\n.DPR 10\n.INT\n"
                                     ".GET 0 0\nDILUT 0\nFNO 0\n.TEND 30\n.INT\n"
                                     ".GET -2 0\nDILUT 0\nFNO 0\n.TEND 40\n.INT\n"));
    ASSERT_EQ(tiny({"RUNB"}), 0) << errors();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    const std::vector<std::string> stored_values = {
        " .  5C 1.000E-01    6C 5.000E-02    7C 0.000E+00    8C 0.000E+00",
        " .  3C 1.000E-02    4C 2.500E+00",
    };
    const auto listing = file_lines("RUNB.OUT");
    std::vector<std::size_t> times;
    for (std::size_t i = 0; i + 3 < listing.size(); ++i)
        if (listing[i].rfind(" T = ", 0) == 0) times.push_back(i);
    // Output times 10, 20 | 20, 30 | 10, 20, 30, 40: each calculation's first.
    ASSERT_EQ(times.size(), 8u);
    for (std::size_t k : {0u, 2u, 4u}) {
        const std::size_t i = times[k];
        EXPECT_EQ(std::vector<std::string>(listing.begin() + i + 2, listing.begin() + i + 4), stored_values) << listing[i];
    }
    EXPECT_EQ(listing[times[0]].substr(0, 12), " T =  10.00 ");
    EXPECT_EQ(listing[times[2]].substr(0, 12), " T =  20.00 ");
    EXPECT_EQ(listing[times[4]].substr(0, 12), " T =  10.00 ");
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    4"});
    // Calculation 3 started at 20 from calculation 2's last record.
    const auto third = file_lines("CALC.LOG");
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(slurp("CALC0001.CDT"), cdt);
}

// The start-time output of a second calculation counts the steps of its own
// integration (none yet), in the listing and in the STEPS channel.
TEST_F(Stored, StartOfALaterCalculationCountsNoSteps) {
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE\nNOCHEM\n", frozen_block("RUNA") + frozen_block("RUNB")));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    const auto steps = step_counts(slurp("RUNA.OUT"));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2], 0);
    const std::string cdt = slurp("CALC0002.CDT");
    auto records = frozen_header(2, "RUNB", title_stamp(cdt));
    records.push_back(frozen_record(0.0f, 0.0f));
    records.push_back(frozen_record(10.0f, steps_channel(steps[3])));
    EXPECT_EQ(cdt, e2e::record_file(records));
}

TEST_F(Stored, GetOfMissingOrTooEarlyCalculationsIsABadLine) {
    write_file("RUNA.INT", run_input("FIRST RUN", "ERROK\n", ".GET 0 0\n.TEND 10\n.INT\n.GET 7 0\n.TEND 10\n.INT\n"));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    const std::string listing = slurp("RUNA.OUT");
    EXPECT_TRUE(has(listing, " BAD LINE = \".GET    0\"")) << listing;
    EXPECT_TRUE(has(listing, " ERROR IN OPENING CALCULATION DATA FILE:\r\n CALC0007.CDT")) << listing;
    EXPECT_TRUE(has(console(), "INPUT ERROR.  BAD LINE = \".GET 7 0\""));
}

TEST_F(Stored, TextTwinLayout) {
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE ASC\nNOCHEM\n", frozen_block("RUNA    LBL2")));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_FALSE(exists("CALC0001.CDT"));
    EXPECT_TRUE(has(console(), "Data to be saved in file = CALC0001.CDA"));
    const auto steps = step_counts(slurp("RUNA.OUT"));
    ASSERT_EQ(steps.size(), 2u);
    char last[16];
    std::snprintf(last, sizeof last, "%13.4E", static_cast<double>(steps_channel(steps[1])));
    std::string expected = e2e::fixture("stored_asc.CDA");
    expected.replace(expected.find("{STEPS}"), 7, last);
    EXPECT_EQ(mask_stamps(slurp("CALC0001.CDA")), expected);

    // "SAVE ASCII" is no ASC word: the binary file is written.
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE ASCII\nNOCHEM\n", frozen_block("RUNA    LBL2")));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_TRUE(exists("CALC0002.CDT"));
    EXPECT_FALSE(exists("CALC0002.CDA"));
}

TEST_F(Stored, ModelCsvFileHoldsEveryCalculationOfTheRun) {
    write_file("RUNA.INT",
               run_input("FIRST RUN", "SAVE CSV\nNOCHEM\n", frozen_block("RUNA    LBL2") + frozen_block("RUNB")));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_EQ(mask_stamps(slurp("RUNA.CSV")), e2e::fixture("two_calcs.CSV"));
    EXPECT_TRUE(has(console(), "File = RUNA.CSV created."));
    // No number is given: no data file, no log line, no counter.
    EXPECT_FALSE(exists("CALC0001.CDT"));
    EXPECT_FALSE(exists("CALC.LOG"));
    EXPECT_FALSE(exists("CALC.PRM"));
}

TEST_F(Stored, NumberingLogAndIndexAcrossRunsAndSections) {
    const std::string three = frozen_block("RUNA    LBL2") + frozen_block("RUNB") + frozen_block("RUNC");
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE\nNOCHEM\nLOGEXT=IDX\n", three));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_TRUE(has(console(), "File = IDX.EXT created."));
    EXPECT_TRUE(has(console(), "CALC.PRM Initialized."));
    EXPECT_TRUE(has(console(), "CalcNo for \"RUNB    \" logged in file = IDX.EXT"));
    EXPECT_EQ(slurp("CALC.PRM"), "    3\r\n");
    const std::string pad(36, ' ');
    const std::vector<std::string> log3 = {
        "   1 RUNA    LBL2" + pad + " TINY     MM/DD/YY (hh:mm)",
        "   2 RUNB        " + pad + " TINY     MM/DD/YY (hh:mm)",
        "   3 RUNC        " + pad + " TINY     MM/DD/YY (hh:mm)",
    };
    EXPECT_EQ(e2e::split_lines(mask_stamps(slurp("CALC.LOG"))), log3);
    const std::vector<std::string> idx3 = {"Created by INT: MM/DD/YY (hh:mm)", ".", "3  1", "RUNA       1", "RUNB       2",
                                           "RUNC       3"};
    EXPECT_EQ(e2e::split_lines(mask_stamps(slurp("IDX.EXT"))), idx3);
    for (const char* f : {"CALC0001.CDT", "CALC0002.CDT", "CALC0003.CDT"}) EXPECT_TRUE(exists(f)) << f;

    // Two sections of one run never give a number twice; an existing index
    // file only grows.
    const std::string idx_before = slurp("IDX.EXT");
    write_file("RUND.INT", run_input("SECOND RUN", "SAVE\nNOCHEM\nLOGEXT=IDX\n", frozen_block("RUND") + ".END\n") +
                               run_input("THIRD RUN", "SAVE\nNOCHEM\nLOGEXT=IDX\n", frozen_block("RUNE")));
    ASSERT_EQ(tiny({"RUND"}), 0) << errors();
    EXPECT_FALSE(has(console(), "created.\r\n CalcNo")) << console();
    EXPECT_FALSE(has(console(), "File = IDX.EXT created."));
    EXPECT_EQ(slurp("CALC.PRM"), "    5\r\n");
    auto log5 = e2e::split_lines(mask_stamps(slurp("CALC.LOG")));
    ASSERT_EQ(log5.size(), 5u);
    EXPECT_EQ(log5[3].substr(0, 17), "   4 RUND        ");
    EXPECT_EQ(log5[4].substr(0, 17), "   5 RUNE        ");
    EXPECT_EQ(slurp("IDX.EXT"), idx_before + "RUND       4\r\nRUNE       5\r\n");
    const std::string listing = slurp("RUND.OUT");
    EXPECT_TRUE(has(listing, " -- THIS WILL BE STORED AS CALC NO.    4"));
    EXPECT_TRUE(has(listing, " CALC NO.    5 STORED."));
}

TEST_F(Stored, AppendedCalculationContinuesTheFile) {
    write_file("RUNA.INT", run_input("FIRST RUN", "SAVE\nNOCHEM\nLOGEXT=IDX\n",
                                     frozen_block("RUNA    LBL2") + ".CONT\nDILUT 0\nFNO 0\n.TEND 20\n.INTAPND 0\n"));
    ASSERT_EQ(tiny({"RUNA"}), 0) << errors();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    const std::string listing = slurp("RUNA.OUT");
    EXPECT_TRUE(has(listing, " *NOTE*  THIS IS A CONTINUATION OF THE LAST CALC."));
    EXPECT_TRUE(has(listing, "\r\n THIS CALCULATION IS PART OF A MULTI-PART SET.\r\n"));
    const auto steps = step_counts(listing);
    ASSERT_EQ(steps.size(), 4u);
    const std::string cdt = slurp("CALC0001.CDT");
    auto records = frozen_header(1, "RUNA    LBL2", title_stamp(cdt));
    records.push_back(frozen_record(0.0f, 0.0f));
    records.push_back(frozen_record(10.0f, steps_channel(steps[1])));
    records.push_back(frozen_record(10.0f, steps_channel(steps[2])));
    records.push_back(frozen_record(20.0f, steps_channel(steps[3])));
    EXPECT_EQ(cdt, e2e::record_file(records));
    // No new number: one log line, one index entry, counter 1.
    EXPECT_EQ(file_lines("CALC.LOG").size(), 1u);
    EXPECT_EQ(file_lines("IDX.EXT").back(), "RUNA       1");
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_FALSE(exists("CALC0002.CDT"));

    // Another channel list (the integrated rates) may not be appended: the
    // run stops and the stored file stays as it was.
    write_file("RUNB.INT", run_input("SECOND RUN", "SAVE INTRATE\nNOCHEM\n", ".CONT\n.TEND 30\n.INTAPND 1\n"));
    std::filesystem::remove("STATUS.TMP");
    EXPECT_EQ(tiny({"RUNB"}), 0);
    EXPECT_TRUE(has(errors(), "ERROR IN OPENING CALC DATA SET TO APPEND.")) << errors();
    EXPECT_FALSE(exists("STATUS.TMP"));
    EXPECT_EQ(slurp("CALC0001.CDT"), cdt);
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
}

}  // namespace
