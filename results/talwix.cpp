/*
 * Turns a list of run ids into a comma-separated table of values taken from stored calculations.
 * TALWIX splits the command tail, builds the column table, loads the calculation index into memory
 * and then works through the run list, looking up an id, summarising its calculation and writing
 * the row. SummaryState carries the data between these steps: the model name and the columns must
 * be set before a calculation is summarised, and s.result holds the current run's values alone, so
 * its row has to be written before the next calculation is read.
 */
#include "results/talwix.h"

#include <string>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/names.h"
#include "results/console_lines.h"
#include "results/fmtou4.h"
#include "textinput/fields.h"
#include "textinput/helpers_time.h"

namespace results {

namespace {

constexpr int kMaxFields = 18;
// Fields 1 to 3 are the run list, the output file and the model, so 18 fields leave room for 15
// column words.
constexpr int kFirstColumnWord = 4;
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kColumnWordWidth = 10;
constexpr std::size_t kRunListWidth = 80;

constexpr const char* kUsage[] = {
    "Outputs summary of model calculations of maximum conc's for species in runs.",
    "Use TALWIX infile outfile[/A] model spec1 [spec2 ... spec9]",
    "Spec = name/n ... maximum to day n",
    "Spec = name/I ... initial value",
    "Spec = name/F ... final value",
    "Spec = name/A ... average value",
    "Spec = name/D ... integrated value (dose)",
    "Spec = name-n ... value at hour n",
    "Spec = RCT[n] ... day 1 maxO3 and hourly D(O3-NO) to hour n (dflt=6)",
};

// False after the message that ends the program.
bool parse_column_words(SummaryState& s, platform::RecordSink& console, const textinput::FieldTable& fields,
                 std::string_view tail) {
    s.columns.count = 0;
    // Stops at the first empty field or when the table is full. One word can add several columns
    // (RCT6 adds 7), so the table may fill before the fields run out, and words after that are not
    // looked at. The count test also protects add_column_word, which adds a single column without
    // checking for room.
    for (int k = kFirstColumnWord; k <= kMaxFields && s.columns.count < MAXOUT; ++k) {
        const std::string_view word = textinput::field_text(fields, k, tail).substr(0, kColumnWordWidth);
        if (word.empty()) break;
        switch (add_column_word(s.columns, word)) {
            case ColumnWordResult::added:
                break;
            case ColumnWordResult::too_many:
                show(console, "Increase MAXOUT");
                return false;
            case ColumnWordResult::unrecognized:
                show(console, "Unrecongnized option: " + std::string(word));
                return false;
        }
    }
    if (s.columns.count == 0) {
        show(console, "No species listed");
        return false;
    }
    return true;
}

void read_directories(SummaryState& s) {
    platform::ConfigKey keys[] = {{"CAL=", 40}, {"EXT=", 40}};
    platform::read_config("MODELING.PRM", keys);
    // A key that MODELING.PRM does not give falls back to the current directory.
    s.caldir = keys[0].found ? keys[0].value : ".\\";
    s.extdir = keys[1].found ? keys[1].value : ".\\";
}

void write_headings(SummaryState& s, platform::TextFile& out, platform::Clock& clock) {
    // The repeat count 99 just has to be at least MAXOUT; the number of headings passed decides
    // how many are written.
    static const platform::Layout kHead("('Model = ',A8,'.  File created ',A,/,/,'RunID,Msg',99(',',A10))");
    platform::FixedString<16> stamp;
    textinput::TMARK(clock, stamp);
    platform::Array1<platform::FixedString<10>, MAXOUT> headings;
    for (int j = 1; j <= s.columns.count; ++j) headings(j) = s.columns.col(j).heading;
    platform::write(out, kHead, s.model, stamp, platform::values(headings.data(), s.columns.count));
}

void write_row(SummaryState& s, platform::TextFile& out, const platform::FixedString<8>& run) {
    static const platform::Layout kRow("(A8,',',99(',',A8,2X))");
    platform::Array1<platform::FixedString<8>, MAXOUT> texts;
    for (int j = 1; j <= s.columns.count; ++j) {
        const float v = s.result.value(j);
        // A negative value means the column got nothing, for example because the calculation lacks
        // the channel and the starting -1 is still there. Its text is then left as initialised.
        if (v >= 0.0f) FMTOU4(v, texts(j));
    }
    platform::write(out, kRow, run, platform::values(texts.data(), s.columns.count));
}

// False when the calculation ends the program (its messages are shown).
bool summary_row(SummaryState& s, platform::RecordSink& console, platform::TextFile& out,
                 const platform::FixedString<8>& run) {
    const std::string id(run.trimmed());
    const int k = find_entry(s.index, run);
    if (k == 0) {
        show(console, id + " not found on " + std::string(s.model.trimmed()) + ".EXT");
        // The run keeps its place in the table with a status word instead of values, and returning
        // true lets the run list go on.
        out.put_record(run.str() + ",NoCalc");
        return true;
    }
    // Receives the name that summarise_calc tried to read, which the message for a missing file
    // needs.
    std::string file;
    switch (summarise_calc(s, s.index.entry(k), console, file)) {
        case CalcRead::summarised:
            write_row(s, out, run);
            break;
        case CalcRead::missing:
            show(console, id + " file = " + file + " does not exist.");
            out.put_record(run.str() + ",NoCDT");
            break;
        case CalcRead::bad:
            out.put_record(run.str() + ",BadCDT");
            break;
        // Unlike the other failures this one writes no row and stops the whole run list, since the
        // channel limit has to be raised first.
        case CalcRead::too_many_channels:
            return false;
    }
    return true;
}

}  // namespace

int TALWIX(SummaryState& s, platform::RecordSink& console, platform::Clock& clock, std::string_view command_tail) {
    textinput::FieldTable fields;
    const std::string tail(command_tail);
    textinput::PARSE0(fields, kMaxFields, tail, static_cast<int>(tail.size()));
    const std::string_view infile = textinput::field_text(fields, 1, tail).substr(0, kNameWidth);
    std::string_view outfile = textinput::field_text(fields, 2, tail).substr(0, kNameWidth);
    const std::string_view model = textinput::field_text(fields, 3, tail).substr(0, 8);
    if (infile.empty() || infile[0] == '?' || outfile.empty() || model.empty()) {
        show_lines(console, kUsage);
        return 0;
    }
    // The suffix is tested after the cut to 40 characters and must be a capital A: "SUM.CSV/A"
    // appends to SUM.CSV.
    const bool append = outfile.ends_with("/A");
    if (append) outfile.remove_suffix(2);
    // Must come before the files are opened, because the names of the index and of the model's own
    // library are built from it.
    s.model = model;
    if (!parse_column_words(s, console, fields, tail)) return 0;
    read_directories(s);

    const std::string index_name = platform::prefixed_name(s.extdir, std::string(s.model.trimmed()) + ".EXT");
    platform::TextFile index;
    if (!index.try_open(index_name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        show(console, "File = " + index_name + " does not exist");
        return 0;
    }
    const IndexResult indexed = read_calc_index(index, s.index, console, index_name);
    index.close();
    if (indexed == IndexResult::too_many_calcs) return 0;

    platform::TextFile runs;
    if (!runs.try_open(infile, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        show(console, "File = " + std::string(infile) + " does not exist");
        return 0;
    }
    // The output is opened last, so a bad column word, a missing index or a missing run list
    // leaves an existing table untouched.
    platform::TextFile out;
    // /A on a file that does not exist yet is handled as a plain creation, so no separating blank
    // record lands at its top.
    const bool appending = append && platform::file_exists(outfile);
    out.open(outfile, platform::FileStatus::unknown,
             appending ? platform::FileAccess::append : platform::FileAccess::read_write);
    if (appending) out.put_record("");
    write_headings(s, out, clock);

    std::string_view line;
    while (runs.next_record(line)) {
        // Text past column 80 is ignored. A line starting with '!' leaves no trace in the output,
        // while an empty line or one starting with a space gives an empty record, so the run list
        // can space out groups of rows.
        line = line.substr(0, kRunListWidth);
        if (line.starts_with('!')) continue;
        if (line.empty() || line[0] == ' ') {
            out.put_record("");
            continue;
        }
        // The run id is the first 8 characters; the rest of the line is not used.
        if (!summary_row(s, console, out, platform::FixedString<8>(line.substr(0, 8)))) {
            out.close();
            return 0;
        }
    }
    runs.close();
    out.close();
    show(console,
         append ? "Appended to file = " + std::string(outfile) : "File = " + std::string(outfile) + " created.");
    return 0;
}

}  // namespace results
