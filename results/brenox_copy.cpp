/*
 * Copies one calculation data file to comma-separated text: header records and first data record
 * are read, columns are chosen, the output is opened, and then data records are streamed one line
 * at a time. Everything that can cause a skip is checked before the output is opened, so a skipped
 * calculation leaves no file behind and does not touch the named one. The record, column, heading
 * and row arrays in the shared state are overwritten by the next calculation, whereas the named
 * file and the count of copies carry over between calls.
 */
#include <string>

#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "results/brenox.h"
#include "results/console_lines.h"
#include "textinput/records.h"

namespace results {

namespace {

// A skipped result means its message has been shown already; for read_error the caller shows the
// message.
enum class Opened { header, skipped, read_error };

// Records 1-3 and the first data record; the messages of a skip are shown.
Opened read_start(ExportState& s, platform::RecordSink& console, textinput::RecordFile& f, const std::string& file,
                  float& time) {
    if (read_identity(f, s.header) != HeaderStep::ok) return Opened::read_error;
    if (s.header.format != 1) {
        platform::FreeFormat line(console, true);
        line << "File = " << file << " has unrecognized format code = " << s.header.format;
        line.end();
        return Opened::skipped;
    }
    const HeaderStep step = read_label_and_names(f, s.header, MAXCHN);
    if (step == HeaderStep::too_many) {
        show(console, "Increase MAXCHN");
        return Opened::skipped;
    }
    if (step != HeaderStep::ok) return Opened::read_error;
    // The first data record is read ahead of the output so that a file without data is found while
    // nothing has been created. Its time and values wait in `time` and s.record until copy_calc
    // writes them as the first line.
    const textinput::ReadStatus first = f.read(time, platform::Span1<float>(s.record.data(), s.header.count));
    if (first == textinput::ReadStatus::end) {
        show(console, "No data in file = " + file);
        return Opened::skipped;
    }
    return first == textinput::ReadStatus::ok ? Opened::header : Opened::read_error;
}

// The columns: every channel, or the first channel of each subset name.
void choose_columns(ExportState& s) {
    // Subset order decides column order, not the order in the calculation: names NO, O3 against
    // channels O3, CO, NO give columns 3, 1. A subset name with no matching channel adds no
    // column, so the count can end at 0, which the caller must check.
    s.columns = 0;
    if (s.subset.count == 0) {
        for (int k = 1; k <= s.header.count; ++k) s.column(++s.columns) = k;
    } else {
        for (int i = 1; i <= s.subset.count; ++i) {
            for (int k = 1; k <= s.header.count; ++k) {
                if (s.header.names(k) == s.subset.name(i)) {
                    s.column(++s.columns) = k;
                    break;
                }
            }
        }
    }
    for (int j = 1; j <= s.columns; ++j) s.heading(j) = s.header.names(s.column(j));
}

// The file the calculation goes to.
platform::TextFile& open_output(ExportState& s, platform::RecordSink& console, platform::TextFile& own, int number) {
    // `own` belongs to the caller and must outlive the returned reference. It is used when there
    // is no common name; otherwise the reference is to the file kept in the state.
    if (s.csvname.empty()) {
        const std::string name = calc_file_name(s.csvdir, number, ".CSV");
        if (!own.try_open(name, platform::FileStatus::unknown)) {
            show(console, "Error opening output file = " + name);
            platform::stop("", 2);
        }
        return own;
    }
    if (!s.named.is_open()) {
        const std::string name = s.csvname + ".CSV";
        // Appending needs an existing file. With "/A" and no such file, the name is opened as a
        // new one and gets no leading blank line.
        const bool appending = s.append && platform::file_exists(name);
        s.named.open(name, platform::FileStatus::unknown,
                     appending ? platform::FileAccess::append : platform::FileAccess::read_write);
        if (appending) s.named.put_record("");
    } else {
        // The file is open from an earlier calculation of this run, so an empty record separates
        // the two blocks.
        s.named.put_record("");
    }
    return s.named;
}

void write_line(ExportState& s, platform::TextFile& out, float time) {
    static const platform::Layout kData("(F7.1,500(',',1P,E10.3))");
    // The record holds values in channel order; gathering them first gives the writer one
    // contiguous run in column order, matching the headings.
    for (int j = 1; j <= s.columns; ++j) s.row(j) = s.record(s.column(j));
    platform::write_buffered(s.line_buffer, out, kData, time, platform::values(s.row.data(), s.columns));
}

void write_header(ExportState& s, platform::TextFile& out, int number) {
    static const platform::Layout kHeader(
        "('CalcNO ,',I5,/,'Label  ,',A,/,'Model  ,',A,/,'Species,',I5,/,/,'Time   ',500(',',A10))");
    platform::write(out, kHeader, static_cast<std::int32_t>(number), s.header.label.trimmed(), s.header.model.trimmed(),
                    static_cast<std::int32_t>(s.columns), platform::values(s.heading.data(), s.columns));
}

}  // namespace

bool copy_calc(ExportState& s, platform::RecordSink& console, int number) {
    const std::string file = calc_file_name(s.caldir, number, ".CDT");
    textinput::RecordFile f;
    if (!platform::file_exists(file)) {
        show(console, "File = " + file + " does not exist.");
        return false;
    }
    float time = 0.0f;
    // A file that exists but cannot be opened is reported the same way as one with unreadable
    // header records.
    const Opened opened = f.try_open(file, platform::FileStatus::existing, platform::FileAccess::read_only)
                              ? read_start(s, console, f, file, time)
                              : Opened::read_error;
    if (opened == Opened::read_error) show(console, "Error reading file = " + file);
    if (opened != Opened::header) return false;
    choose_columns(s);
    // This must come before open_output, which would otherwise create or extend a file for a
    // calculation with nothing to write.
    if (s.columns == 0) {
        show(console, "No species to save");
        return false;
    }
    platform::TextFile own;
    platform::TextFile& out = open_output(s, console, own, number);
    write_header(s, out, number);
    // Writes the record that read_start left in the state; the loop below overwrites it with the
    // second one.
    write_line(s, out, time);
    const platform::Span1<float> values(s.record.data(), s.header.count);
    for (;;) {
        const textinput::ReadStatus st = f.read(time, values);
        if (st == textinput::ReadStatus::end) break;
        // A failure part way keeps the lines written so far, and the calculation still counts as
        // copied.
        if (st == textinput::ReadStatus::failure) {
            show(console, "Error reading input data.  Output truncated.");
            break;
        }
        write_line(s, out, time);
    }
    f.close();
    if (s.csvname.empty()) {
        own.close();
        show(console, "File = " + calc_file_name(s.csvdir, number, ".CSV") + " created.");
    } else {
        static const platform::Layout kCopied("(' Calc',I5,' (',A,') copied to ',A,'.CSV')");
        // A name longer than 30 characters leaves room for 8 characters of the label instead of
        // 24, which limits the length of the console line.
        const std::string_view label = s.header.label.sub(1, s.csvname.size() > 30 ? 8 : 24);
        platform::write(console, kCopied, static_cast<std::int32_t>(number), label, s.csvname);
        ++s.copied;
    }
    return true;
}

}  // namespace results
