#include "textinput/linereader.h"

#include <algorithm>

#include "platform/format_writer.h"
#include "textinput/linereader_internal.h"

namespace textinput {

using namespace linereader_detail;

namespace {

enum class Read { line, long_line, end_of_file };

// The name of the current input in messages.
std::string_view input_name(const InputLine& in) {
    return in.IU == keyboard_unit ? std::string_view("(keyboard)") : std::string_view(in.reader.files(in.IU).name());
}

// One record of the current input into in.reader.record, bounded. A file
// whose line has no end within the bound is given up: message, then the
// end of that file.
Read read_bounded(InputLine& in, platform::Console& con) {
    std::size_t length = 0;
    std::string& record = in.reader.record;
    const bool got = in.IU == keyboard_unit
                         ? con.read_line(record, kept_record_length, longest_record, length)
                         : in.reader.files(in.IU).read_line(record, kept_record_length, longest_record, length);
    if (!got) return Read::end_of_file;
    if (in.IU != keyboard_unit) ++in.reader.line_number(in.IU);
    if (length > longest_record) {
        static const platform::Layout unended("(' INBUF:  No line end within',I8,' characters in file = ',A,"
                                              "'; the rest of the file is skipped.')");
        platform::write(con, unended, static_cast<std::int32_t>(longest_record), input_name(in));
        ++in.bad_lines;
        return Read::end_of_file;
    }
    const std::size_t used = record.find_last_not_of(' ') + 1;
    return length > record.size() || used > static_cast<std::size_t>(line_length) ? Read::long_line : Read::line;
}

// A record longer than `bound`: reported and counted, never delivered cut.
void report_long_line(InputLine& in, platform::Console& con, std::size_t bound) {
    static const platform::Layout too_long("(' INBUF:  Line',I7,' of file = ',A,' is longer than',I5,"
                                           "' characters; it is skipped.')");
    const std::int32_t number = in.IU == keyboard_unit ? 0 : in.reader.line_number(in.IU);
    platform::write(con, too_long, number, input_name(in), static_cast<std::int32_t>(bound));
    ++in.bad_lines;
}

// One record of the current input into LINE, blank-padded; LINLEN is its
// length without trailing blanks.
Read read_record(InputLine& in, platform::Console& con) {
    in.LINE.clear();
    const Read r = read_bounded(in, con);
    if (r == Read::end_of_file) return r;
    in.LINE = in.reader.record;
    in.LINLEN = static_cast<int16_t>(in.LINE.len_trim());
    return r;
}

void write_echo(platform::Console& con, std::string_view label, std::string_view text) {
    static const platform::Layout echo("(' ',A,1X,A)");
    platform::write(con, echo, label, text);
}

std::string_view line_text(const InputLine& in) {
    return in.LINE.view().substr(0, static_cast<std::size_t>(in.LINLEN));
}

bool starts_with(const InputLine& in, std::string_view command) {
    return in.LINE.view().starts_with(command);
}

// The end of the file on IU. True when the input ends with it.
bool end_of_file(InputLine& in, platform::Console& con) {
    if (in.IU == keyboard_unit) {
        in.INSTAT = 2;
        return true;
    }
    if (in.ECHO) write_closed(con, in.IU);
    in.reader.files(in.IU).close(platform::Disposition::keep);
    if (in.IU == 1) {
        in.IU = keyboard_unit;
        if (in.FONLY) {
            in.INSTAT = 2;
            in.reader.input_over = true;
            return true;
        }
        return false;
    }
    --in.IU;
    return false;
}

// "@#SK": records are dropped up to and including the next one that begins
// "@#". True when the input ended meanwhile.
bool skip_records(InputLine& in, platform::Console& con) {
    for (;;) {
        if (read_record(in, con) == Read::end_of_file) return end_of_file(in, con);
        if (in.ECHO && in.IU != keyboard_unit) write_echo(con, "(SKIP)", line_text(in));
        if (starts_with(in, "@#")) return false;
    }
}

// A failure or the nesting limit ends the input: files closed, IU = -1, so
// that the caller can tell and a further call reads nothing.
void end_in_failure(InputLine& in, platform::Console& con, int upto) {
    close_input_files(in, con, upto, false);
    in.IU = -1;
    in.INSTAT = 2;
}

enum class Command { read_on, end_of_input };

Command reader_command(InputLine& in, platform::Console& con) {
    if (starts_with(in, "@#END")) {
        if (files_open(in) && in.FONLY) in.reader.input_over = true;
        if (files_open(in)) close_input_files(in, con, in.IU, true);
        in.IU = keyboard_unit;
        in.INSTAT = 2;
        return Command::end_of_input;
    }
    if (starts_with(in, "@#SH")) {
        in.ECHO = true;
    } else if (starts_with(in, "@#NS")) {
        in.ECHO = false;
    } else if (starts_with(in, "@#SK")) {
        if (skip_records(in, con)) return Command::end_of_input;
    }
    return Command::read_on;
}

enum class Include { opened, retry, end_of_input };

// "@name": the file named after the "@", with a prefix substitution, opened
// on the next number.
Include open_include(InputLine& in, platform::Console& con) {
    std::copy(in.LINE.data() + 1, in.LINE.data() + line_length, in.LINE.data());
    in.LINE(line_length) = ' ';
    --in.LINLEN;
    apply_prefix(in);
    const int16_t from = in.IU;
    const int16_t unit = from == keyboard_unit ? 1 : static_cast<int16_t>(from + 1);
    if (in.reader.files(unit).try_open(line_text(in), platform::FileStatus::existing,
                                       platform::FileAccess::read_only)) {
        in.IU = unit;
        in.reader.line_number(unit) = 0;
        if (in.ECHO) {
            static const platform::Layout opened(
                "(' ---------- INPUT FROM FILE = ',A,',  UNIT =',I3,' ----------',/,' ')");
            platform::write(con, opened, line_text(in), unit);
        }
        return Include::opened;
    }
    static const platform::Layout failed("(' INBUF:  Error opening @file = ',A)");
    platform::write(con, failed, line_text(in));
    if (unit == 1) {
        static const platform::Layout again("(' Try again. ')");
        platform::write(con, again);
        in.IU = keyboard_unit;
        return Include::retry;
    }
    end_in_failure(in, con, from);
    return Include::end_of_input;
}

}  // namespace

bool read_value_record(InputLine& in, platform::Console& con, std::string_view& record) {
    if (in.reader.input_over || !(files_open(in) || in.IU == keyboard_unit)) return false;
    const Read r = read_bounded(in, con);
    if (r == Read::end_of_file) return false;
    // Values may run past LINE; only what the reader cannot keep is refused.
    if (r == Read::long_line && in.reader.record.size() >= kept_record_length)
        report_long_line(in, con, kept_record_length);
    in.LINE = in.reader.record;
    in.LINLEN = static_cast<int16_t>(in.LINE.len_trim());
    record = in.reader.record;
    return true;
}

void INBUF(InputLine& in, platform::Console& con, std::string_view PROMPT, int16_t N) {
    // An input that ended in failure, or a file-only input at its end, stays
    // ended until INITIN or FILEIN.
    if (in.reader.input_over || in.IU < 1 || (in.IU > max_input_files && in.IU != keyboard_unit)) {
        in.INSTAT = 2;
        return;
    }
    in.INSTAT = 0;
    // PROMPT is an 80-character text: PROMPT(1:N) past the caller's text is blanks.
    const platform::FixedString<prompt_length> padded(PROMPT);
    const std::string_view prompt = padded.view().substr(0, static_cast<std::size_t>(std::clamp<int>(N, 0, prompt_length)));
    for (;;) {
        if (in.IU == keyboard_unit && N > 0) write_free_texts(con, {prompt});
        const Read r = read_record(in, con);
        if (r == Read::end_of_file) {
            if (end_of_file(in, con)) return;
            continue;
        }
        if (in.ECHO && in.IU != keyboard_unit) write_echo(con, prompt, line_text(in));
        if (in.LINE(1) == '!') continue;
        if (r == Read::long_line) {
            report_long_line(in, con, line_length);
            continue;
        }
        if (in.LINE(1) != '@') return;
        if (in.LINE(2) == '@') {
            std::copy(in.LINE.data() + 1, in.LINE.data() + in.LINLEN, in.LINE.data());
            in.LINE(in.LINLEN) = ' ';
            --in.LINLEN;
            return;
        }
        if (in.LINE(2) == '#') {
            if (reader_command(in, con) == Command::end_of_input) return;
            continue;
        }
        // The next number would pass the limit (a lone "@" at the deepest level included).
        const bool deepest = in.IU != keyboard_unit && in.IU >= in.MAXNST;
        const bool no_files_allowed = in.IU == keyboard_unit && in.MAXNST < 1 && in.LINLEN > 1;
        if (deepest || no_files_allowed) {
            static const platform::Layout nesting("(' INDIRECT NESTING OF MORE THAN',I2,' NOT ALLOWED')");
            platform::write(con, nesting, in.MAXNST);
            end_in_failure(in, con, in.IU == keyboard_unit ? 0 : in.IU);
            return;
        }
        if (in.LINLEN == 1) {
            if (files_open(in)) close_input_files(in, con, in.IU, true);
            in.IU = keyboard_unit;
            continue;
        }
        if (open_include(in, con) == Include::end_of_input) return;
    }
}

}  // namespace textinput
