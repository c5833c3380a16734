// A fresh box-model state holds the stated starting values, and a new model
// section puts every run option back to its default.
#include <gtest/gtest.h>

#include <memory>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {
namespace {

// Pairs an option with its default through a pointer to member. One table can then check any
// RunControlBlock and, in the section test, also overwrite each option it lists.
struct RealField {
    const char* name;
    float RunControlBlock::*field;
    float expected;
};
struct IntField {
    const char* name;
    int RunControlBlock::*field;
    int expected;
};
struct FlagField {
    const char* name;
    bool RunControlBlock::*field;
    bool expected;
};

// The comparison is exact, so each default is written as a float literal; a double such as 1.0e-4
// would not equal the stored float. An option without a row in these tables is missed by both the
// fresh-state test and the section test.
const RealField kRealOptions[] = {
    {"TEMP", &RunControlBlock::TEMP, 0.0f},       {"T0", &RunControlBlock::T0, 0.0f},
    {"TEND", &RunControlBlock::TEND, 360.0f},     {"DPRN", &RunControlBlock::DPRN, 10.0f},
    {"EPS", &RunControlBlock::EPS, 1.0e-4f},      {"CMIN", &RunControlBlock::CMIN, 0.01f},
    {"CMAX", &RunControlBlock::CMAX, 1.0f},       {"LAT", &RunControlBlock::LAT, 34.06f},
    {"DEC", &RunControlBlock::DEC, 23.5f},        {"COSZMIN", &RunControlBlock::COSZMIN, 1.0e-6f},
    {"TSTART", &RunControlBlock::TSTART, 0.0f},   {"PHREF", &RunControlBlock::PHREF, 0.0f},
    {"UVFAC", &RunControlBlock::UVFAC, 1.0f},
};
// Two of these defaults are -1 and not 0, so clearing the block to zero would not be a correct
// reset.
const IntField kIntOptions[] = {
    {"MF", &RunControlBlock::MF, 22},           {"MAXSTP", &RunControlBlock::MAXSTP, 500},
    {"PHREFI", &RunControlBlock::PHREFI, 0},    {"NCALC", &RunControlBlock::NCALC, 0},
    {"NSAVSS", &RunControlBlock::NSAVSS, -1},   {"LCSAVE", &RunControlBlock::LCSAVE, -1},
    {"IVCTEMP", &RunControlBlock::IVCTEMP, 0},  {"IVCDIL", &RunControlBlock::IVCDIL, 0},
    {"CALCNO", &RunControlBlock::CALCNO, 0},
};
// SHOWT, LSTOPERR, LWRCNT and LECHO start as true, the others as false. The section test sets each
// flag to the opposite of the value given here.
const FlagField kFlagOptions[] = {
    {"SHOWT", &RunControlBlock::SHOWT, true},      {"LSTOPERR", &RunControlBlock::LSTOPERR, true},
    {"LSTORE", &RunControlBlock::LSTORE, false},   {"LWRCNT", &RunControlBlock::LWRCNT, true},
    {"LRATE", &RunControlBlock::LRATE, false},     {"LASC", &RunControlBlock::LASC, false},
    {"LCSV", &RunControlBlock::LCSV, false},       {"WRITDY", &RunControlBlock::WRITDY, false},
    {"WRITR", &RunControlBlock::WRITR, false},     {"DEBUG", &RunControlBlock::DEBUG, false},
    {"NPMODL", &RunControlBlock::NPMODL, false},   {"INTRATE", &RunControlBlock::INTRATE, false},
    {"NOCHEM", &RunControlBlock::NOCHEM, false},   {"VARYHV", &RunControlBlock::VARYHV, false},
    {"LSUN", &RunControlBlock::LSUN, false},       {"WRITCO", &RunControlBlock::WRITCO, false},
    {"NOPRNT", &RunControlBlock::NOPRNT, false},   {"LECHO", &RunControlBlock::LECHO, true},
};

// Compares every option in the three tables with its default. The text in when goes into the
// failure message, because the same check serves a fresh state and one that has been reset.
void expect_option_defaults(const RunControlBlock& run, const char* when) {
    for (const auto& f : kRealOptions) EXPECT_EQ(run.*f.field, f.expected) << f.name << " " << when;
    for (const auto& f : kIntOptions) EXPECT_EQ(run.*f.field, f.expected) << f.name << " " << when;
    for (const auto& f : kFlagOptions) EXPECT_EQ(run.*f.field, f.expected) << f.name << " " << when;
}

TEST(BoxStateFresh, RunOptionsStartAtTheirDefaults) {
    auto s = std::make_unique<BoxState>();
    expect_option_defaults(s->run, "fresh");
    // These four defaults live outside RunControlBlock, where the tables cannot reach them, so
    // both this test and the section test check them one by one.
    EXPECT_EQ(s->model.NVC, 0);
    EXPECT_EQ(s->model.NSAVE, 0);
    EXPECT_TRUE(s->names.TITLEDEF.blank());
    EXPECT_TRUE(s->files.LOGEXTF.blank());
}

// These fields are kept out of the option tables because they describe the progress of a run. For
// NERRT, LEOF and LABORT the section test checks that a new model section leaves them alone.
TEST(BoxStateFresh, RunStateBeforeTheFirstCalculation) {
    auto s = std::make_unique<BoxState>();
    EXPECT_EQ(s->run.NERR, 0);
    EXPECT_EQ(s->run.NERRT, 0);
    EXPECT_FALSE(s->run.LEOF);
    EXPECT_FALSE(s->run.LABORT);
    EXPECT_FALSE(s->run.LOPT);
    EXPECT_EQ(s->run.ISTATE, 1);
    EXPECT_EQ(s->run.TODLAST, -1.6e38f);  // no time of day handled yet
    EXPECT_TRUE(s->run.LNGT);
    EXPECT_TRUE(s->run.pz_warnings);      // the zenith-angle fits may warn once per run
    EXPECT_EQ(s->model.IGETALO, -9999);   // no aloft data asked for
    EXPECT_EQ(s->model.NMAXSP, 0);
    EXPECT_EQ(s->model.ILIGHT, 0);
}

TEST(BoxStateFresh, FitControlDefaults) {
    auto s = std::make_unique<BoxState>();
    EXPECT_EQ(s->fit.INDOPT, OPT_BEFORE_FIRST);
    EXPECT_EQ(s->fit.NPAR, 0);
    EXPECT_EQ(s->fit.MAXITR, 100);
    EXPECT_EQ(s->fit.FLAMDA, 0.001f);
    EXPECT_EQ(s->fit.MINFAC, 1.0001f);
    EXPECT_EQ(s->fit.MINCHI, 0.0f);
    EXPECT_FALSE(s->fit.LOPTPR);
    EXPECT_TRUE(s->fitlog.OPTLOGF.blank());
}

// view() returns the full width with its blanks, so each comparison checks the declared length as
// well as the content. The tables are indexed from 1, which makes SPNAM(MAXNS) the last name and
// not one past the end.
TEST(BoxStateFresh, NamesAreBlankPadded) {
    auto s = std::make_unique<BoxState>();
    const auto& n = s->names;
    EXPECT_EQ(n.SPNAM(1).view(), std::string(16, ' '));
    EXPECT_EQ(n.SPNAM(MAXNS).view(), std::string(16, ' '));
    EXPECT_EQ(n.CONAM(MAXCO).view(), std::string(8, ' '));
    EXPECT_EQ(n.RXLBL(MAXRXN).view(), std::string(4, ' '));
    EXPECT_EQ(n.PHKNAM(MAXPHK).view(), std::string(8, ' '));
    EXPECT_EQ(n.RUNLBL(MAXRUN).view(), std::string(8, ' '));
    EXPECT_EQ(n.TITLE.view(), std::string(80, ' '));
    EXPECT_EQ(n.SDFILE.view(), std::string(12, ' '));
    EXPECT_EQ(n.CMDW3.view(), std::string(16, ' '));
    EXPECT_EQ(s->files.PRGNAM.view(), std::string(16, ' '));
    EXPECT_EQ(s->files.TMPDIR.view(), std::string(40, ' '));
    EXPECT_EQ(s->files.MAXCALF.view(), std::string(80, ' '));
}

// Only the last element of each table is read. That is enough to show that the table reaches its
// stated size, with both indexes at their maximum for VTCO and PHKPAR, and that its far end is
// cleared.
TEST(BoxStateFresh, TablesStartAtZero) {
    auto s = std::make_unique<BoxState>();
    EXPECT_EQ(s->model.C(MAXNS), 0.0f);
    EXPECT_EQ(s->model.COEF(MAXCOEF), 0.0f);
    EXPECT_EQ(s->model.RK(MAXRXN), 0.0f);
    EXPECT_EQ(s->model.VTCO(MAXVTCO, MAXVTPTS), 0.0f);
    EXPECT_EQ(s->rates.PAR(MAXPAR), 0.0f);
    EXPECT_EQ(s->rates.KTYPE(MAXRXN), 0);
    EXPECT_EQ(s->rates.PHKPAR(NPHBND, MAXPHK), 0.0f);
    EXPECT_EQ(s->restore.SAVEI(MAXNKP), 0);
    EXPECT_EQ(s->defaults.COEFDEF(MAXCO), 0.0f);
    EXPECT_EQ(s->irates.RINT(MAXRXN), 0.0f);
    EXPECT_EQ(s->spectrum.SWL(MAXSWL), 0.0f);
}

// Spoils every option, calls set_option_defaults and checks the result against the same tables as
// the fresh state, so the two sets of defaults cannot drift apart unnoticed.
TEST(BoxStateSection, NewSectionRestoresEveryOptionButKeepsTheRunsCounts) {
    auto s = std::make_unique<BoxState>();
    auto& run = s->run;
    // 123, 77 and the negated flag each differ from every default in their table. If a default
    // were ever changed to one of these values, the test could no longer tell whether that option
    // had been reset.
    for (const auto& f : kRealOptions) run.*f.field = 123.0f;
    for (const auto& f : kIntOptions) run.*f.field = 77;
    for (const auto& f : kFlagOptions) run.*f.field = !f.expected;
    s->model.NVC = 3;
    s->model.NSAVE = 5;
    s->names.TITLEDEF = "OLD TITLE";
    s->files.LOGEXTF = "RUNS.EXT";
    // From here on the values must survive the call. Each one differs from what a fresh state
    // would hold or, for T300, from zero, so a reset that cleared the whole state would be
    // noticed.
    run.NERRT = 4;
    run.LEOF = true;
    run.LABORT = true;
    run.T300 = 298.0f;
    s->fit.ITER = 9;

    set_option_defaults(*s);

    expect_option_defaults(run, "after a new section");
    EXPECT_EQ(s->model.NVC, 0);
    EXPECT_EQ(s->model.NSAVE, 0);
    EXPECT_TRUE(s->names.TITLEDEF.blank());
    EXPECT_TRUE(s->files.LOGEXTF.blank());
    // Not options: they belong to the run or to the model file.
    EXPECT_EQ(run.NERRT, 4);
    EXPECT_TRUE(run.LEOF);
    EXPECT_TRUE(run.LABORT);
    EXPECT_EQ(run.T300, 298.0f);
    EXPECT_EQ(s->fit.ITER, 9);
}

}  // namespace
}  // namespace boxmodel
