/*
 * Reads one stored calculation and feeds its records to the accumulation routines. summarise_calc
 * chooses between a data file of its own and a position inside a library; both paths read the
 * header into s.header, check the channel count, call start_columns, add the records and call
 * finish_columns. The header and record buffers in SummaryState are reused by the next
 * calculation, so nothing in them outlasts a call.
 */
#include "results/talwix_calc.h"

#include "platform/files.h"
#include "platform/names.h"
#include "results/console_lines.h"
#include "textinput/records.h"

namespace results {

namespace {

// A library record whose time lies below this ends the calculation.
constexpr float kLibraryEnd = -1.0E10f;

// The messages of a header that cannot be read; the caller writes the BadCDT row.
CalcRead bad_header(platform::RecordSink& console, HeaderStep step, const std::string& file, const IndexEntry& e) {
    // The step that failed selects the first message; any step other than identity and label is
    // reported as a failure on the names.
    switch (step) {
        case HeaderStep::identity:
            show(console, "ERROR IN READING HEADER DATA");
            break;
        case HeaderStep::label:
            show(console, "ERROR IN READING LABEL");
            break;
        default:
            show(console, "ERROR IN READING NAMES");
            break;
    }
    show(console, "Calc file = " + file + "; Calc ID = " + std::string(e.run.trimmed()));
    return CalcRead::bad;
}

CalcRead too_many(platform::RecordSink& console, const IndexEntry& e) {
    show(console, "Too many channels for calc " + std::string(e.run.trimmed()));
    show(console, "INCREASE MAXCCH");
    return CalcRead::too_many_channels;
}

// The span covers exactly the channels of the current header, so a read takes that many values.
// The count must have been checked against MAXCCH first, because s.record has no more room than
// that.
platform::Span1<float> record_values(SummaryState& s) { return {s.record.data(), s.header.count}; }

CalcRead summarise_data_file(SummaryState& s, const IndexEntry& e, platform::RecordSink& console, std::string& file) {
    file = calc_file_name(s.caldir, e.number, ".CDT");
    // Tested apart from the open, so that a file which exists but cannot be opened is reported as
    // a bad header and not as missing.
    if (!platform::file_exists(file)) return CalcRead::missing;
    textinput::RecordFile f;
    if (!f.try_open(file, platform::FileStatus::existing, platform::FileAccess::read_only))
        return bad_header(console, HeaderStep::identity, file, e);
    HeaderStep step = read_identity(f, s.header);
    // The label and names follow the identity in the file, so they are read only if it succeeded.
    if (step == HeaderStep::ok) step = read_label_and_names(f, s.header, MAXCCH);
    // Must precede the general test below, which would turn this case into a BadCDT row and let
    // the program continue.
    if (step == HeaderStep::too_many) return too_many(console, e);
    if (step != HeaderStep::ok) return bad_header(console, step, file, e);
    start_columns(s);
    // Doubles as the number of the current record: it is raised before the call, so add_record
    // sees 1 for the first. Any read status other than ok ends the loop, and the records up to
    // there are summarised.
    std::int32_t records = 0;
    float time = 0.0f, previous_time = 0.0f;
    while (f.read(time, record_values(s)) == textinput::ReadStatus::ok) add_record(s, ++records, time, previous_time);
    f.close();
    finish_columns(s, records);
    return CalcRead::summarised;
}

CalcRead summarise_library(SummaryState& s, const IndexEntry& e, platform::RecordSink& console, std::string& file) {
    // Library 0 is the model's own, looked for in the CAL= directory. The others were named by
    // CDL= lines and are used as written there, without that directory.
    file = e.number == 0 ? platform::prefixed_name(s.caldir, std::string(s.model.trimmed()) + ".CDL")
                         : std::string(s.index.library(e.number).trimmed());
    textinput::ByteStream f;
    if (!f.try_open(file, platform::FileStatus::existing)) return CalcRead::missing;
    // The eight characters at the entry's position are read to get past them and are not compared
    // with the run id.
    platform::FixedString<8> unused;
    if (f.read_at(e.position, unused) != textinput::ReadStatus::ok)
        return bad_header(console, HeaderStep::identity, file, e);
    if (f.read(s.header.label, s.header.model) != textinput::ReadStatus::ok)
        return bad_header(console, HeaderStep::label, file, e);
    // A negative count is refused here and one above MAXCCH just below, before the count serves as
    // the length of a span.
    if (f.read(s.header.count) != textinput::ReadStatus::ok || s.header.count < 0)
        return bad_header(console, HeaderStep::names, file, e);
    if (s.header.count > MAXCCH) return too_many(console, e);
    if (f.read(platform::Span1<ChannelName>(s.header.names.data(), s.header.count)) != textinput::ReadStatus::ok)
        return bad_header(console, HeaderStep::names, file, e);
    start_columns(s);
    std::int32_t records = 0;
    float time = 0.0f, previous_time = 0.0f;
    // Inside a library the end of the file does not mark the end of a calculation, so a very low
    // time does. That closing record is read but not added.
    while (f.read(time, record_values(s)) == textinput::ReadStatus::ok && !(time < kLibraryEnd))
        add_record(s, ++records, time, previous_time);
    f.close();
    finish_columns(s, records);
    return CalcRead::summarised;
}

}  // namespace

CalcRead summarise_calc(SummaryState& s, const IndexEntry& e, platform::RecordSink& console, std::string& file) {
    return e.in_library ? summarise_library(s, e, console, file) : summarise_data_file(s, e, console, file);
}

}  // namespace results
