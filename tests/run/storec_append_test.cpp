// .INTAPND blocks: records added to a stored calculation's files, refused
// when the files do not hold the current calculation's channels.
#include <cstdint>
#include <cstring>
#include <string>

#include "boxmodel/run/listing.h"
#include "boxmodel/run/storec.h"
#include "tests/run/storec_harness.h"
#include "textinput/records.h"

namespace output_test {
namespace {

// Stores small calculations, reopens them as a .INTAPND block would, and checks that records are
// added at the end or that the program stops with the file unchanged. STOREC opens the files, new
// or existing by LAPPEND, PRNTC writes a record at the current time, and close_calc_files must
// come before a file is read back. CALCNO goes in as a request, possibly 0 or negative, and comes
// out as the real number, while NCALC keeps the last number used. A refusal is provoked by
// changing the state between storing and appending.
class StorecAppend : public OutputTest {
protected:
    // A calculation stored with one output record at time t.
    void store_calculation(float t) {
        s().run.LAPPEND = false;
        boxmodel::STOREC(s());
        output_at(t);
        boxmodel::close_calc_files(s());
    }
    // The data record reaches the calculation files even though NOPRNT is set.
    void output_at(float t) {
        s().run.T = t;
        s().run.NOPRNT = true;
        boxmodel::PRNTC(s());
    }
    // A .INTAPND block continuing calculation `number` (0 the last, -k the k-th before).
    void append_to(int number) {
        s().run.LAPPEND = true;
        s().run.CALCNO = number;
        boxmodel::STOREC(s());
    }
    // Times of the data records of a binary calculation file.
    static std::vector<float> record_times(const std::string& name, textinput::RecordForm* form = nullptr) {
        textinput::RecordFile f;
        f.open(name, platform::FileStatus::existing, platform::FileAccess::read_only);
        if (form) *form = f.form();
        std::vector<float> times;
        // The records before the data are passed over. After them a read into one float takes the
        // time at the head of each record and leaves its channel values unread.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f.read(), textinput::ReadStatus::ok);
        float t = 0;
        while (f.read(t) == textinput::ReadStatus::ok) times.push_back(t);
        return times;
    }
    void expect_refused(const std::string& unchanged_file) {
        // The content must be taken before the attempt, since the comparison at the end shows that
        // a refused append has written nothing.
        const std::string before = read_file(unchanged_file);
        std::string message;
        EXPECT_EQ(stop_status([&] { append_to(0); }, &message), 0);
        EXPECT_EQ(message, "ERROR IN OPENING CALC DATA SET TO APPEND.");
        EXPECT_EQ(listing().back(), "ERROR IN OPENING CALC DATA SET TO APPEND.");
        EXPECT_EQ(read_file(unchanged_file), before);
    }
};

TEST_F(StorecAppend, ContinuationAddsRecordsToTheLastCalculation) {
    s().files.LOGEXTF = "RUNS.EXT";
    write_file("RUNS.EXT", ".\r\n3  1\r\n");
    store_calculation(0.0f);
    const std::string log = read_file("CALC.LOG");
    const std::string index = read_file("RUNS.EXT");
    // The log, the index and the listing length are saved after storing, so that anything the
    // continuation adds to them shows up below.
    const std::size_t listed = listing().size();

    append_to(0);
    // The request 0 has been replaced by the number it stands for, and NCALC has not moved because
    // no new calculation was begun.
    EXPECT_EQ(s().run.CALCNO, 1);
    EXPECT_EQ(s().run.NCALC, 1);
    output_at(10.0f);
    output_at(20.0f);
    boxmodel::close_calc_files(s());

    EXPECT_EQ(record_times("CALC0001.CDT"), (std::vector<float>{0.0f, 10.0f, 20.0f}));
    // No log line, no index entry, no "will be stored" line, no new file.
    EXPECT_EQ(read_file("CALC.LOG"), log);
    EXPECT_EQ(read_file("RUNS.EXT"), index);
    EXPECT_EQ(listing().size(), listed);
    EXPECT_FALSE(present("CALC0002.CDT"));
}

// With two calculations stored, -1 means 2 - 1 = 1. The second file is read as well, to show that
// the records did not go to the last one.
TEST_F(StorecAppend, NegativeNumberCountsBackFromTheLast) {
    store_calculation(0.0f);
    store_calculation(0.0f);
    append_to(-1);
    EXPECT_EQ(s().run.CALCNO, 1);
    output_at(5.0f);
    boxmodel::close_calc_files(s());
    EXPECT_EQ(record_times("CALC0001.CDT"), (std::vector<float>{0.0f, 5.0f}));
    EXPECT_EQ(record_times("CALC0002.CDT"), (std::vector<float>{0.0f}));
}

// CALC.PRM holds the last number used, so after 11 the two calculations become 12 and 13.
// Continuing 12 must leave NCALC at 13, or the next new calculation would take a number already in
// use.
TEST_F(StorecAppend, PositiveNumberNamesTheCalculation) {
    write_file("CALC.PRM", "   11\r\n");
    store_calculation(0.0f);
    store_calculation(0.0f);
    append_to(12);
    EXPECT_EQ(s().run.CALCNO, 12);
    EXPECT_EQ(s().run.NCALC, 13);
}

// CALC.PRM names calculation 4 as the last, but its file does not exist. The failed append must
// not create it.
TEST_F(StorecAppend, MissingFileIsRefused) {
    write_file("CALC.PRM", "    4\r\n");
    std::string message;
    EXPECT_EQ(stop_status([&] { append_to(0); }, &message), 0);
    EXPECT_EQ(message, "ERROR IN OPENING CALC DATA SET TO APPEND.");
    EXPECT_FALSE(present("CALC0004.CDT"));
}

TEST_F(StorecAppend, DifferentChannelsAreRefused) {
    struct Case {
        const char* what;
        void (*change)(boxmodel::BoxState&);
    };
    // The changes cover more than the number of channels: renaming a species leaves the count as
    // it was, so the names themselves have to be compared.
    const Case cases[] = {
        {"integrated rates added", [](boxmodel::BoxState& st) { st.run.INTRATE = true; }},
        {"one steady-state species fewer", [](boxmodel::BoxState& st) { st.run.NSAVSS = 1; }},
        {"a species renamed", [](boxmodel::BoxState& st) { st.names.SPNAM(5) = "NO2X"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts again from the same shape, or the change of one case would already be
        // in the file stored by the next. INTRATE is lowered by hand.
        load_shape(s(), tiny_shape());
        s().run.INTRATE = false;
        store_calculation(0.0f);
        c.change(s());
        // The file name is built from NCALC, so it follows the numbering from round to round. The
        // three fixed zeros suit one-digit numbers only.
        expect_refused("CALC000" + std::to_string(s().run.NCALC) + ".CDT");
    }
}

TEST_F(StorecAppend, TextTwinIsContinuedWhenItsHeaderMatches) {
    s().run.LASC = true;
    s().run.INTRATE = true;
    store_calculation(0.0f);
    append_to(0);
    output_at(10.0f);
    boxmodel::close_calc_files(s());
    const std::string cda = read_file("CALC0001.CDA");
    EXPECT_NE(cda.find("\r\nT=       0.0\r\n"), std::string::npos);
    EXPECT_NE(cda.find("\r\nT=      10.0\r\n"), std::string::npos);
    // The first and the last match are at the same place, so continuing the file has not written a
    // second header.
    EXPECT_EQ(cda.find("CALCNO:"), cda.rfind("CALCNO:"));

    // The file was stored with integrated rates, so without them the current channels no longer
    // match its header.
    s().run.INTRATE = false;
    expect_refused("CALC0001.CDA");
}

TEST_F(StorecAppend, RateFileIsContinuedAndChecked) {
    s().run.LRATE = true;
    store_calculation(0.0f);
    append_to(0);
    output_at(10.0f);
    boxmodel::close_calc_files(s());
    EXPECT_EQ(record_times("CALC0001.RDT"), (std::vector<float>{0.0f, 10.0f}));

    // Changing one reaction label is enough for a refusal, so the rate file is checked against its
    // own labels.
    s().names.RXLBL(3) = "R3X";
    expect_refused("CALC0001.RDT");
}

// A record in the length-framed form: header of the length, data, trailer
// of length plus header size with its bytes in reverse order.
std::string framed(const std::string& data) {
    // The low two bits hold the number of bytes less one, the value stands above them, and n grows
    // until the whole fits. Up to 63 one byte is enough; 100 gives 400, too big for a byte, so it
    // becomes 401 in two bytes. Four bytes is the most.
    auto coded = [](std::int64_t v) {
        int n = 1;
        while (n < 4 && ((v << 2) | (n - 1)) >= (std::int64_t{1} << (8 * n))) ++n;
        return std::make_pair((v << 2) | (n - 1), n);
    };
    const auto [head, nh] = coded(static_cast<std::int64_t>(data.size()));
    // The trailer counts the header's bytes too: for 100 bytes of data it codes 102, which is 409
    // in two bytes.
    const auto [tail, nt] = coded(static_cast<std::int64_t>(data.size()) + nh);
    std::string r;
    for (int i = 0; i < nh; ++i) r.push_back(static_cast<char>(head >> (8 * i)));
    r += data;
    // The high byte goes first, so a reader going backwards meets the low byte, with the size
    // bits, before the others. For 100 bytes of data the header is 91 01 and the trailer 01 99 in
    // hexadecimal.
    for (int i = nt - 1; i >= 0; --i) r.push_back(static_cast<char>(tail >> (8 * i)));
    return r;
}

// Joins the values' bytes as they lie in memory, left to right and without gaps, so the argument
// types set the layout: an int16_t gives two bytes, a float four.
template <class... T>
std::string bytes_of(const T&... v) {
    std::string b;
    (b.append(reinterpret_cast<const char*>(&v), sizeof v), ...);
    return b;
}

TEST_F(StorecAppend, LengthFramedFileIsContinuedInItsOwnForm) {
    boxmodel::ChannelNames names;
    // The header is built from the channels of the current state, since any other names or count
    // would have the file refused.
    const int n = boxmodel::calc_channels(s(), names);
    std::string rec3 = bytes_of(static_cast<std::int16_t>(n));
    for (int i = 1; i <= n; ++i) rec3 += names(i).str();
    std::string data = bytes_of(0.0f);
    for (int i = 0; i < n; ++i) data += bytes_of(1.5f);
    // One byte precedes the first record, then come the three header records and one data record
    // at time 0, all framed. The append must recognise this form and keep it, not write its own.
    write_file("CALC0003.CDT", "\xFD" + framed(bytes_of(std::int16_t{1}, std::int16_t{3})) +
                                   framed(s().names.TITLE.str() + s().files.PRGNAM.str()) + framed(rec3) + framed(data));
    write_file("CALC.PRM", "    3\r\n");

    append_to(0);
    s().solver.NST = 9;
    output_at(10.0f);
    boxmodel::close_calc_files(s());

    textinput::RecordForm form{};
    EXPECT_EQ(record_times("CALC0003.CDT", &form), (std::vector<float>{0.0f, 10.0f}));
    EXPECT_EQ(form, textinput::RecordForm::framed);
    textinput::RecordFile f;
    f.open("CALC0003.CDT", platform::FileStatus::existing, platform::FileAccess::read_only);
    // Three header records and the old data record are passed over, which leaves the appended one
    // to be read.
    for (int k = 0; k < 4; ++k) f.read();
    platform::Array1<float, 10> rec;
    ASSERT_EQ(f.read(rec), textinput::ReadStatus::ok);
    // Element 1 is the time, so element 2 is the first channel.
    EXPECT_EQ(rec(2), s().model.C(3));
    EXPECT_EQ(rec(10), 1.0f);
}

}  // namespace
}  // namespace output_test
