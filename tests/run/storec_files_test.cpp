// Layouts of the calculation data file, its text twin, the rate data file and
// the model's comma-separated file.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "boxmodel/run/getcal.h"
#include "boxmodel/run/listing.h"
#include "boxmodel/run/storec.h"
#include "tests/run/storec_harness.h"
#include "textinput/records.h"

namespace output_test {
namespace {

// Bytes from hex pairs ("01 00 FC FE").
std::string hex(const std::string& pairs) {
    std::istringstream in(pairs);
    std::string out, pair;
    while (in >> pair) out.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    return out;
}

// A text of exactly n characters, blank-padded.
std::string text(const std::string& t, std::size_t n) {
    std::string s = t.substr(0, n);
    s.resize(n, ' ');
    return s;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\r\n";
    return all;
}

using StorecFiles = OutputTest;

// Two output times of a TINY calculation numbered 254, whose 16-bit number
// (FE 00) and two of whose values (bytes FE and FC) must be escaped.
TEST_F(StorecFiles, DataFileHoldsHeaderAndOneRecordPerOutputTime) {
    // The counter holds the last number given, so 253 makes STOREC assign 254, which is FE 00 as a
    // little-endian 16-bit number.
    write_file("CALC.PRM", "  253\r\n");
    boxmodel::STOREC(s());
    ASSERT_EQ(s().run.CALCNO, 254);
    // LCSAVE is a species index: 2 constant, 1 build-up, 1 unclassed, 4 active and 2 saved
    // steady-state species end at 10.
    EXPECT_EQ(s().run.LCSAVE, 10);

    // As IEEE single-precision patterns 130048.0 is 47FE0000 and 126.0 is 42FC0000, so their
    // stored bytes run 00 00 FE 47 and 00 00 FC 42. The values go to species 3 to 10 because the
    // constant species 1 and 2 are not stored.
    const float first[] = {1.0f, 130048.0f, 0.5f, 126.0f, 2.0f, 0.25f, -1.0f, 0.0f};
    for (int i = 0; i < 8; ++i) s().model.C(3 + i) = first[i];
    s().run.T = 0.0f;
    // STEPS holds log10(NST + 1): 0 steps give 0.0 here, and 9 steps give 1.0 in the second
    // record.
    s().solver.NST = 0;
    boxmodel::PRNTC(s());
    s().run.T = 10.0f;
    s().model.C(3) = 4.0f;
    s().solver.NST = 9;
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());

    const std::string names = text("HNO3", 16) + text("H2O", 16) + text("NO2", 16) + text("NO", 16) + text("O3", 16) +
                              text("HCHO", 16) + text("O", 16) + text("OH", 16) + text("STEPS", 16);
    // Species 4 to 10, which keep their values between the two records; an FC goes ahead of each
    // data byte that is FC or FE.
    const std::string same = hex("00 00 FC FE 47  00 00 00 3F  00 00 FC FC 42  00 00 00 40  00 00 80 3E  00 00 80 BF  00 00 00 00");
    // The file starts with FC and each record ends with a bare FE, which is why a data byte of
    // that value needs the FC in front. The first record is code 1 and number 254, hence 01 00,
    // then FC FE 00, then the closing FE. The count 09 00 covers eight species and STEPS.
    const std::string expected = hex("FC") + hex("01 00 FC FE 00 FE") + text(s().names.TITLE.str(), 80) + text("TINY", 16) +
                                 hex("FE") + hex("09 00") + names + hex("FE") +
                                 hex("00 00 00 00  00 00 80 3F") + same + hex("00 00 00 00  FE") +
                                 hex("00 00 20 41  00 00 80 40") + same + hex("00 00 80 3F  FE");
    EXPECT_EQ(read_file("CALC0254.CDT"), expected);

    // The stored-calculation reader finds the second record again.
    for (int i = 3; i <= 10; ++i) s().model.C(i) = 99.0f;
    // 99.0 occurs in no record, so a species that still holds it after this call was not read
    // back.
    boxmodel::GETCAL(s(), 254, 10.0f);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.T0, 10.0f);
    EXPECT_EQ(s().model.C(3), 4.0f);
    EXPECT_EQ(s().model.C(4), 130048.0f);
    EXPECT_EQ(s().model.C(6), 126.0f);
    EXPECT_EQ(s().model.C(8), 0.25f);
    EXPECT_EQ(s().model.C(9), 99.0f);  // steady-state species are not taken back
}

TEST_F(StorecFiles, TextTwinListsIntegratedRateChannelsBetweenSpeciesAndSteps) {
    // With LASC the data go to the .CDA text file and no .CDT file appears. INTRATE adds one
    // channel per reaction, so the count is 8 species + 12 rates + STEPS = 21.
    s().run.LASC = true;
    s().run.INTRATE = true;
    boxmodel::STOREC(s());
    s().run.T = 10.0f;
    s().solver.NST = 99;
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());
    EXPECT_FALSE(present("CALC0001.CDT"));
    const std::string title = s().names.TITLE.str();
    // Species i holds 0.125 * i, so the values start at 0.375 for species 3; the rates are 2 * j,
    // from 2 to 24, and the last value is log10(99 + 1) = 2. The label takes the first 64
    // characters of the title, as the date fills the 16 after them.
    EXPECT_EQ(read_file("CALC0001.CDA"),
              crlf({"CALCNO:     1", "DATE  :  06/30/94 (14:05)", "MODEL :  TINY    ", "LABEL :  " + title.substr(0, 64),
                    "SAVED SPECIES:  21",
                    " HNO3         H2O          NO2          NO           O3           HCHO        ",
                    " O            OH           IR#R1        IR#R2        IR#R3        IR#R4       ",
                    " IR#R5        IR#R6        IR#R7        IR#R8        IR#R9        IR#R10      ",
                    // The layout runs on to the blank ahead of the next name field.
                    " IR#R11       IR#R12       STEPS        ", "", "T=      10.0",
                    "   3.7500E-01   5.0000E-01   6.2500E-01   7.5000E-01   8.7500E-01   1.0000E+00",
                    "   1.1250E+00   1.2500E+00   2.0000E+00   4.0000E+00   6.0000E+00   8.0000E+00",
                    "   1.0000E+01   1.2000E+01   1.4000E+01   1.6000E+01   1.8000E+01   2.0000E+01",
                    "   2.2000E+01   2.4000E+01   2.0000E+00"}));
    EXPECT_NE(console_text().find("Data to be saved in file = CALC0001.CDA"), std::string::npos);
}

TEST_F(StorecFiles, RateFileHoldsLabelsAndRatesOfEachOutputTime) {
    s().run.LRATE = true;
    boxmodel::STOREC(s());
    s().run.T = 5.0f;
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());

    textinput::RecordFile f;
    f.open("CALC0001.RDT", platform::FileStatus::existing, platform::FileAccess::read_only);
    std::int16_t code = 0, number = 0, nrxn = 0;
    platform::FixedString<80> title;
    platform::FixedString<16> program;
    platform::Array1<platform::FixedString<4>, 12> labels;
    float t = 0;
    platform::Array1<float, 12> rates;
    ASSERT_EQ(f.read(code, number), textinput::ReadStatus::ok);
    ASSERT_EQ(f.read(title, program), textinput::ReadStatus::ok);
    ASSERT_EQ(f.read(nrxn, labels), textinput::ReadStatus::ok);
    ASSERT_EQ(f.read(t, rates), textinput::ReadStatus::ok);
    // Three header records and one time record were read, so the end must follow. The check of t
    // further down relies on this read leaving t as it was.
    EXPECT_EQ(f.read(t), textinput::ReadStatus::end);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(title, s().names.TITLE);
    EXPECT_EQ(program, "TINY");
    EXPECT_EQ(nrxn, 12);
    EXPECT_EQ(labels(10), "R10");
    EXPECT_EQ(t, 5.0f);
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(rates(j), 0.5f * static_cast<float>(j));
}

TEST_F(StorecFiles, ExistingRateFileOfTheNewNumberStopsTheRun) {
    s().run.LRATE = true;
    // With no counter file the number given is 1, so this file stands in the way of the new
    // calculation's rate file. Its text must survive the stop.
    write_file("CALC0001.RDT", "old");
    std::string message;
    EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }, &message), 0);
    EXPECT_EQ(message, "ERROR IN OPENING CALC. RATE DATA SET");
    EXPECT_EQ(listing().back(), "ERROR IN OPENING CALC. RATE DATA SET");
    EXPECT_EQ(read_file("CALC0001.RDT"), "old");
}

TEST_F(StorecFiles, DataFileThatCannotBeCreatedStopsTheRun) {
    std::filesystem::create_directory("CALC0001.CDT");
    std::string message;
    EXPECT_EQ(stop_status([&] { boxmodel::STOREC(s()); }, &message), 0);
    EXPECT_EQ(message, "ERROR IN OPENING CALC. CONC. DATA SET");
}

TEST_F(StorecFiles, ModelCsvFileCollectsTheRunsCalculations) {
    s().run.LCSV = true;
    boxmodel::STOREC(s());
    s().run.T = 10.0f;
    boxmodel::PRNTC(s());
    s().names.TITLE = "RUN6";
    s().run.INTRATE = true;
    boxmodel::STOREC(s());
    s().run.T = 20.0f;
    boxmodel::PRNTC(s());
    s().io.csv.close();

    // Columns run active, build-up, steady-state, unlike the index order of the data file; the
    // unclassed H2O has no column, which leaves 7 of the 8 stored species.
    const std::string heading = "Time    ,NO2       ,NO        ,O3        ,HCHO      ,HNO3      ,O         ,OH        ,";
    const std::string values = ", 6.250E-01, 7.500E-01, 8.750E-01, 1.000E+00, 3.750E-01, 1.125E+00, 1.250E+00,";
    std::string rate_heading;
    for (int j = 1; j <= 12; ++j) rate_heading += "   " + text("IR#R" + std::to_string(j), 7) + ",";
    // Date and model appear once at the top, while each STOREC adds its own label, species count
    // and heading. INTRATE was turned on between the two, so the count rises from 7 to 7 + 12 =
    // 19. There is no STEPS column.
    EXPECT_EQ(read_file("RUN5.CSV"),
              crlf({"Date  ,06/30/94 (14:05)", "Model  ,TINY    ", "", "Label  ,RUN5    LBL2", "Species,    7", "",
                    heading, "   10.0" + values, "", "Label  ,RUN6", "Species,   19", "", heading + rate_heading,
                    "   20.0" + values +
                        " 2.000E+00, 4.000E+00, 6.000E+00, 8.000E+00, 1.000E+01, 1.200E+01, 1.400E+01, 1.600E+01, 1.800E+01, "
                        "2.000E+01, 2.200E+01, 2.400E+01,"}));
    // No number, no log, no data file: the listing's "CALC NO. 0 STORED." follows.
    EXPECT_EQ(s().run.CALCNO, 0);
    EXPECT_FALSE(present("CALC.LOG"));
    EXPECT_FALSE(present("CALC.PRM"));
    EXPECT_FALSE(present("CALC0001.CDT"));
}

// 3 build-up, 2 unclassed, 10 active and 4 steady-state species with two of
// them saved, integrated rates and light following the sun.
TEST_F(StorecFiles, ChannelListFollowsTheClassOrder) {
    load_shape(s(), {{"M"}, {"B1", "B2", "B3"}, {"U1", "U2"}, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
                     {"S1", "S2", "S3", "S4"}, {"K1", "K2"}});
    // load_shape has just set NSAVSS to min(5, 4) = 4, so the 2 has to be put in after it.
    s().run.NSAVSS = 2;
    s().run.INTRATE = true;
    s().run.VARYHV = true;
    boxmodel::ChannelNames names;
    // 3 + 2 + 10 + 2 = 17 species, then 2 rates, then STEPS and COSZ. The constant M is left out,
    // so channel k is species k + 1.
    ASSERT_EQ(boxmodel::calc_channels(s(), names), 17 + 2 + 2);
    EXPECT_EQ(names(1), "B1");
    EXPECT_EQ(names(4), "U1");
    EXPECT_EQ(names(6), "A1");
    EXPECT_EQ(names(15), "A10");
    EXPECT_EQ(names(16), "S1");
    EXPECT_EQ(names(17), "S2");
    EXPECT_EQ(names(18), "IR#K1");
    EXPECT_EQ(names(19), "IR#K2");
    EXPECT_EQ(names(20), "STEPS");
    EXPECT_EQ(names(21), "COSZ");

    s().run.COSZ = 0.75f;
    s().solver.NST = 3;
    boxmodel::STOREC(s());
    EXPECT_EQ(s().run.LCSAVE, 18);
    s().run.T = 30.0f;
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());
    textinput::RecordFile f;
    f.open("CALC0001.CDT", platform::FileStatus::existing, platform::FileAccess::read_only);
    f.read();
    f.read();
    f.read();
    // Time comes first, then the 21 channels, so channel k is at rec(k + 1) and, with one constant
    // species, species i is at rec(i). The three reads above pass over the header records.
    platform::Array1<float, 22> rec;
    ASSERT_EQ(f.read(rec), textinput::ReadStatus::ok);
    EXPECT_EQ(rec(1), 30.0f);
    EXPECT_EQ(rec(2), s().model.C(2));
    EXPECT_EQ(rec(18), s().model.C(18));
    EXPECT_EQ(rec(19), 2.0f);
    EXPECT_EQ(rec(20), 4.0f);
    EXPECT_EQ(rec(21), static_cast<float>(std::log10(4.0)));
    EXPECT_EQ(rec(22), 0.75f);
}

TEST_F(StorecFiles, MoreSavedSteadyStateSpeciesThanTheModelHasSavesThemAll) {
    s().run.NSAVSS = 9;
    EXPECT_EQ(boxmodel::saved_steady_state(s()), 2);
    boxmodel::ChannelNames names;
    // 1 + 1 + 4 species, the 2 steady-state ones that exist, and STEPS; the request for 9 is cut
    // to 2.
    EXPECT_EQ(boxmodel::calc_channels(s(), names), 9);
    EXPECT_EQ(names(8), "OH");
    s().run.LCSV = true;
    boxmodel::STOREC(s());
    s().io.csv.close();
    EXPECT_NE(read_file("RUN5.CSV").find("Species,    7\r\n"), std::string::npos);
}

// The logarithm of the solver's own step count, also beyond a 16-bit count.
TEST_F(StorecFiles, StepsChannelIsTheLogOfTheFullStepCount) {
    boxmodel::STOREC(s());
    s().solver.NST = 40000;
    // 40000 - 65536 = -25536 is what a 16-bit count shows after 40000 steps. The channel has to
    // come from NST, as a negative count has no real logarithm.
    s().solver.IWORK(11) = static_cast<std::int16_t>(-25536);
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());
    textinput::RecordFile f;
    f.open("CALC0001.CDT", platform::FileStatus::existing, platform::FileAccess::read_only);
    f.read();
    f.read();
    f.read();
    platform::Array1<float, 10> rec;
    ASSERT_EQ(f.read(rec), textinput::ReadStatus::ok);
    EXPECT_EQ(rec(10), static_cast<float>(std::log10(40001.0)));
}

TEST_F(StorecFiles, IllegalLastSavedSpeciesWritesNoRecord) {
    boxmodel::STOREC(s());
    // STOREC sets LCSAVE, so the bad value is put in after it. Species 2 is the last constant one,
    // below the first stored species 3, and leaves nothing to write.
    s().run.LCSAVE = 2;
    s().run.NOPRNT = true;
    boxmodel::PRNTC(s());
    boxmodel::close_calc_files(s());
    EXPECT_EQ(listing().back(), "PRNTC:  ILLEGAL LCSAVE WHEN PASS=T");
    textinput::RecordFile f;
    f.open("CALC0001.CDT", platform::FileStatus::existing, platform::FileAccess::read_only);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.read(), textinput::ReadStatus::ok);
    EXPECT_EQ(f.read(), textinput::ReadStatus::end);
}

TEST_F(StorecFiles, NothingIsStoredWhenStoringIsOff) {
    s().run.LSTORE = false;
    s().run.NOPRNT = true;
    boxmodel::PRNTC(s());
    // With storing off and NOPRNT on, PRNTC must leave both the listing and the directory empty.
    EXPECT_TRUE(listing().empty());
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

}  // namespace
}  // namespace output_test
