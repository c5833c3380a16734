/*
 * Reopens the files of a stored calculation so that more records can follow the old ones. Each
 * file is first opened read-only and its header compared with the current channels, then closed
 * and opened again at its end. A missing file or a header that differs ends the run through
 * refuse_calc_file. A binary file lands on one of two streams according to the form found, and
 * write_binary later picks the record format by seeing which is open.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/files.h"
#include "platform/format_reader.h"
#include "textinput/records.h"

namespace boxmodel {

namespace {

constexpr std::string_view kAppendRefused = "ERROR IN OPENING CALC DATA SET TO APPEND.";

// A stored binary file's third record: its count and `count` names of N
// characters, as the current calculation has them.
template <int N>
bool same_list(textinput::RecordFile& f, platform::Span1<const platform::FixedString<N>> expected) {
    // Records 1 and 2 are passed over without comparing them, so a changed title or program name
    // does not prevent appending.
    if (f.read() != textinput::ReadStatus::ok || f.read() != textinput::ReadStatus::ok) return false;
    platform::Array1<platform::FixedString<N>, MAXSTORECHAN> stored;
    std::int16_t n = 0;
    const int count = expected.size();
    if (f.read(n, platform::Span1<platform::FixedString<N>>(stored.data(), count)) != textinput::ReadStatus::ok) return false;
    // The read asks for as many names as the current calculation has, so the stored count needs
    // its own test.
    if (n != count) return false;
    for (int i = 1; i <= count; ++i)
        if (!(stored(i) == expected(i))) return false;
    return true;
}

// The binary file `name` holds the expected list: opened on `escaped`, or on
// `framed` when it is a length-framed file, at its end.
template <int N>
void open_binary(BoxState& s, const std::string& name, platform::Span1<const platform::FixedString<N>> expected,
                 textinput::RecordFile& escaped, platform::ByteFile& framed) {
    textinput::RecordFile check;
    if (!check.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) refuse_calc_file(s, kAppendRefused);
    const bool same = same_list(check, expected);
    const textinput::RecordForm form = check.form();
    check.close(platform::Disposition::keep);
    if (!same) refuse_calc_file(s, kAppendRefused);
    // The form must be kept, since one file cannot mix the two kinds of record.
    if (form == textinput::RecordForm::framed)
        framed.open(name, platform::FileStatus::existing, platform::FileAccess::append);
    else
        escaped.open(name, platform::FileStatus::existing, platform::FileAccess::append);
}

// The text twin's header: line 5 the channel count, from line 6 the names'
// first 12 characters, six to a line in 13 columns each.
bool same_text_header(platform::TextFile& f, const ChannelNames& names, int count) {
    std::string line;
    for (int k = 1; k <= 5; ++k)
        if (!f.read_line(line)) return false;
    static const platform::Layout kCount("(14X,I4)");
    std::int32_t n = 0;
    // The 14 columns skipped are the text "SAVED SPECIES:" that create_text_twin puts before the
    // count.
    if (platform::read_string(line, kCount, n) != platform::ReadStatus::ok || n != count) return false;
    for (int i = 1; i <= count; ++i) {
        const int column = (i - 1) % 6;
        // A new line is read at names 1, 7, 13 and so on. Name 8 has column 1 and starts at offset
        // 14, after the first 13-column field and one blank.
        if (column == 0 && !f.read_line(line)) return false;
        const std::size_t at = 1 + 13 * static_cast<std::size_t>(column);
        // A line that ends before the column gives empty text, because substr beyond the end would
        // throw.
        const std::string_view rest = at < line.size() ? std::string_view(line).substr(at) : std::string_view();
        const platform::FixedString<12> stored(rest.substr(0, 12));
        // The file holds just 12 characters of a name, so names that differ only after the twelfth
        // pass as equal.
        if (!(stored == names(i).sub(1, 12))) return false;
    }
    return true;
}

void open_text_twin(BoxState& s, const std::string& name, const ChannelNames& names, int count) {
    platform::TextFile check;
    if (!check.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) refuse_calc_file(s, kAppendRefused);
    const bool same = same_text_header(check, names, count);
    check.close(platform::Disposition::keep);
    if (!same) refuse_calc_file(s, kAppendRefused);
    s.io.cda.open(name, platform::FileStatus::existing, platform::FileAccess::append);
}

}  // namespace

void open_calc_files_to_append(BoxState& s, const ChannelNames& names, int count) {
    const int calcno = s.run.CALCNO;
    if (s.run.LASC)
        open_text_twin(s, calculation_file_name(s, calcno, ".CDA"), names, count);
    else
        open_binary(s, calculation_file_name(s, calcno, ".CDT"), platform::values(names.data(), count), s.io.cdt, s.io.cdt_framed);
    // The rate file is compared with the reaction labels, not with the channel names.
    if (s.run.LRATE)
        open_binary(s, calculation_file_name(s, calcno, ".RDT"), platform::values(s.names.RXLBL.data(), s.model.NRXN), s.io.rdt,
                    s.io.rdt_framed);
}

}  // namespace boxmodel
