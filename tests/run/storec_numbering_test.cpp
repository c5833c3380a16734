// Calculation numbers: the counter file, the calculation log, the index
// entry and the numbering across model sections.
#include <string>

#include "boxmodel/run/storec.h"
#include "tests/run/storec_harness.h"

namespace output_test {
namespace {

using StorecNumbering = OutputTest;

// One calculation stored and its files closed, as the run driver does.
void store_one(boxmodel::BoxState& s) {
    boxmodel::STOREC(s);
    boxmodel::close_calc_files(s);
}

std::string log_line(int number, const std::string& title) {
    std::string n = std::to_string(number);
    std::string t = title;
    t.resize(48, ' ');
    return std::string(4 - n.size(), ' ') + n + " " + t + " TINY     06/30/94 (14:05)\r\n";
}

TEST_F(StorecNumbering, MissingCounterIsCreatedAndTheFirstCalculationIsOne) {
    std::filesystem::create_directory("calcs");
    s().files.CALDIR = "calcs/";
    store_one(s());
    EXPECT_NE(console_text().find("calcs/CALC.PRM Initialized."), std::string::npos);
    EXPECT_EQ(s().run.CALCNO, 1);
    EXPECT_EQ(s().run.NCALC, 1);
    EXPECT_TRUE(present("calcs/CALC0001.CDT"));
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " -- THIS WILL BE STORED AS CALC NO.    1"}));
    EXPECT_EQ(read_file("CALC.LOG"), log_line(1, "RUN5    LBL2"));
    // Counted as soon as the number is given; no scratch file stays behind.
    EXPECT_EQ(read_file("calcs/CALC.PRM"), "    1\r\n");
    EXPECT_FALSE(present("calcs/CALCPRM.TMP"));
}

TEST_F(StorecNumbering, CalculationsOfOneSectionGetConsecutiveNumbers) {
    write_file("CALC.PRM", "   41\r\n");
    std::filesystem::create_directory("logs");
    s().files.LOGDIR = "logs/";
    const char* titles[] = {"RUN5    A", "RUN5    B", "RUN5    C"};
    for (const char* t : titles) {
        s().names.TITLE = t;
        store_one(s());
    }
    EXPECT_EQ(s().run.CALCNO, 44);
    EXPECT_EQ(read_file("logs/CALC.LOG"), log_line(42, titles[0]) + log_line(43, titles[1]) + log_line(44, titles[2]));
    // The counter follows every number given.
    EXPECT_EQ(read_file("CALC.PRM"), "   44\r\n");
    for (const char* f : {"CALC0042.CDT", "CALC0043.CDT", "CALC0044.CDT"}) EXPECT_TRUE(present(f)) << f;
}

TEST_F(StorecNumbering, LaterModelSectionNeverReusesANumber) {
    write_file("CALC.PRM", "    7\r\n");
    store_one(s());
    store_one(s());
    // A new model section starts counting from the counter file again,
    // made to hold the number from before the run (as a run with the counter
    // kept off, a maximum-only MUSTSAVE run, leaves it).
    write_file("CALC.PRM", "    7\r\n");
    s().run.NCALC = 0;
    s().run.CALCNO = 0;
    store_one(s());
    EXPECT_EQ(s().run.CALCNO, 10);
    // A section that stored nothing leaves the counter at the run's highest.
    s().run.NCALC = 0;
    boxmodel::write_calc_counter(s());
    EXPECT_EQ(read_file("CALC.PRM"), "   10\r\n");
}

TEST_F(StorecNumbering, CounterIsLeftAloneWhenNothingIsToBeWritten) {
    struct Case {
        const char* what;
        int ncalc;
        bool lwrcnt;
    };
    const Case cases[] = {
        {"nothing numbered", 0, true},
        {"MUSTSAVE section that stored nothing", -1, true},
        {"counter not to be rewritten", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("CALC.PRM", "    3\r\n");
        s().run.NCALC = c.ncalc;
        s().run.LWRCNT = c.lwrcnt;
        boxmodel::write_calc_counter(s());
        EXPECT_EQ(read_file("CALC.PRM"), "    3\r\n");
    }
}

// A failed integration does not take its number back: the number's files
// exist, so the counter keeps it (the status file tells of the failure).
TEST_F(StorecNumbering, AbortedRunKeepsItsNumbers) {
    write_file("CALC.PRM", "    3\r\n");
    store_one(s());
    s().run.LABORT = true;
    boxmodel::write_calc_counter(s());
    EXPECT_EQ(read_file("CALC.PRM"), "    4\r\n");
}

TEST_F(StorecNumbering, NumberOutside1To9999StopsBeforeAnythingIsStored) {
    struct Case {
        const char* counter;
        const char* shown;
    };
    for (const Case& c : {Case{" 9999\r\n", "Bad Calc data (CDT) number =   10000"},
                          Case{"  -5\r\n", "Bad Calc data (CDT) number =      -4"}}) {
        SCOPED_TRACE(c.counter);
        write_file("CALC.PRM", c.counter);
        s().run.NCALC = 0;
        s().run.CALCNO = 0;
        EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }), 0);
        EXPECT_NE(console_text().find(c.shown), std::string::npos) << console_text();
        EXPECT_FALSE(present("CALC.LOG"));
        EXPECT_EQ(read_file("CALC.PRM"), c.counter);
        for (const auto& e : std::filesystem::directory_iterator("."))
            EXPECT_FALSE(e.path().filename().string().starts_with("CALC1")) << e.path();
        EXPECT_FALSE(present("CALC0001.CDT"));
    }
}

TEST_F(StorecNumbering, UnreadableCounterIsAFileFailure) {
    write_file("CALC.PRM", "last=7\r\n");
    EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }), 4);
}

TEST_F(StorecNumbering, CounterThatCannotBeOpenedStopsTheRun) {
    s().files.CALDIR = "nowhere/";
    std::string message;
    EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }, &message), 0);
    EXPECT_EQ(message, "ERROR IN OPENING CALC.PRM DATA SET");
    EXPECT_EQ(listing().back(), "ERROR IN OPENING CALC.PRM DATA SET");
}

TEST_F(StorecNumbering, NewCalculationIsEnteredInTheIndexFile) {
    write_file("RUNS.EXT", "Created by INT: 06/30/94 (14:00)\r\n.\r\n3  1\r\n");
    s().files.LOGEXTF = "RUNS.EXT";
    store_one(s());
    store_one(s());
    EXPECT_EQ(read_file("RUNS.EXT"), "Created by INT: 06/30/94 (14:00)\r\n.\r\n3  1\r\nRUN5       1\r\nRUN5       2\r\n");
    EXPECT_NE(console_text().find("CalcNo for \"RUN5    \" logged in file = RUNS.EXT"), std::string::npos);
}

TEST_F(StorecNumbering, MissingIndexFileIsAFileFailure) {
    s().files.LOGEXTF = "GONE.EXT";
    EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }), 4);
}

}  // namespace
}  // namespace output_test
