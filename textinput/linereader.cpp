#include "textinput/linereader.h"

#include <algorithm>

#include "platform/format_writer.h"
#include "textinput/linereader_internal.h"

namespace textinput {

using namespace linereader_detail;

namespace {

enum class Read { line, end_of_file };

// One record of the current input into LINE, cut to 160 characters or
// blank-padded; LINLEN is its length without trailing blanks.
Read read_record(InputLine& in, platform::Console& con) {
    in.LINE.clear();
    std::string_view record;
    if (in.IU == keyboard_unit) {
        if (!con.read_line(in.reader.keyboard_line)) return Read::end_of_file;
        record = in.reader.keyboard_line;
    } else if (!in.reader.files(in.IU).next_record(record)) {
        return Read::end_of_file;
    }
    in.LINE = record;
    in.LINLEN = static_cast<int16_t>(in.LINE.len_trim());
    return Read::line;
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

void INBUF(InputLine& in, platform::Console& con, std::string_view PROMPT, int16_t N) {
    // An input that ended in failure stays ended until INITIN or FILEIN.
    if (in.IU < 1 || (in.IU > max_input_files && in.IU != keyboard_unit)) {
        in.INSTAT = 2;
        return;
    }
    in.INSTAT = 0;
    // PROMPT is an 80-character text: PROMPT(1:N) past the caller's text is blanks.
    const platform::FixedString<prompt_length> padded(PROMPT);
    const std::string_view prompt = padded.view().substr(0, static_cast<std::size_t>(std::clamp<int>(N, 0, prompt_length)));
    for (;;) {
        if (in.IU == keyboard_unit && N > 0) write_free_texts(con, {prompt});
        if (read_record(in, con) == Read::end_of_file) {
            if (end_of_file(in, con)) return;
            continue;
        }
        if (in.ECHO && in.IU != keyboard_unit) write_echo(con, prompt, line_text(in));
        if (in.LINE(1) == '!') continue;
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
