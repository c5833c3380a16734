#pragma once
// The line reader: every line-oriented input of the box model and the lumping
// program (keyboard or file, "@" include files up to four deep, "@#" reader
// commands and "@=" file-name prefix substitutions) comes through INBUF.
//
//   textinput::InputLine in;                 // held in the program's state object
//   textinput::INITIN(in, 3);
//   in.LINE = "RUN5.INP";
//   textinput::FILEIN(in, con);              // all input from that file
//   for (;;) {
//       textinput::INBUF(in, con, prompt, 0);
//       if (in.INSTAT == 2) break;           // end of input; in.IU < 0: it ended in failure
//       ... in.LINE(1:in.LINLEN) ...
//   }
//
// The console writes the reader's messages and echo lines (first character:
// carriage control) and is the keyboard: file number 5.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "textinput/fields.h"

namespace textinput {

constexpr int MAXPRE = 16;               // prefix substitutions
constexpr int max_input_files = 4;       // input files open at once, on numbers 1 to 4
constexpr int16_t keyboard_unit = 5;     // file number of the keyboard
constexpr int line_length = 160;         // characters of a line
constexpr int prefix_line_length = 80;   // characters of a line that take part in a substitution
constexpr int prompt_length = 80;        // characters of a prompt text
constexpr int prefix_key_length = 8;     // characters of a prefix key
constexpr int prefix_value_length = 40;  // characters of a prefix value
// Bounds of a record as read: at most kept_record_length characters are kept
// (the rest of the line is read and dropped); a file whose line has no end
// within longest_record characters is read no further.
constexpr std::size_t kept_record_length = 4096;
constexpr std::size_t longest_record = std::size_t{1} << 20;

// The reader's own state, kept for the whole run.
struct LineReaderState {
    platform::Array1<platform::TextFile, max_input_files> files;  // the input files, by number
    int16_t npre = 0;                                             // prefix definitions
    platform::Array1<platform::FixedString<prefix_key_length>, MAXPRE> key;
    platform::Array1<int16_t, MAXPRE> key_length{};
    platform::Array1<platform::FixedString<prefix_value_length>, MAXPRE> value;
    platform::Array1<int16_t, MAXPRE> value_length{};
    platform::Array1<std::int32_t, max_input_files> line_number{};  // records read from each input file
    std::string record;       // the record last read, at most kept_record_length characters
    bool input_over = false;  // a file-only input has ended: nothing more is read until INITIN or FILEIN
};

// The input-line block that every caller reads after each call.
struct InputLine {
    int16_t IU = keyboard_unit;               // current input: 5 keyboard, 1-4 an input file; -1 input ended in failure
    int16_t LINLEN = 0;                       // length of LINE without trailing blanks
    int16_t INSTAT = 0;                       // 0 line delivered, 1 error (FILEIN, ADDPRE), 2 end of input
    int16_t MAXNST = max_input_files;         // highest file number that may hold an input file
    bool FONLY = false;                       // the end of the outermost file ends the input
    bool ECHO = false;                        // lines read from files are repeated on the console
    platform::FixedString<16> WORD16;         // the callers' work field; the reader never touches it
    platform::FixedString<line_length> LINE;  // the line delivered; also the file-name buffer
    int bad_lines = 0;                        // lines refused as too long since the caller last took the count

    LineReaderState reader;
};

// Next data line into LINE / LINLEN with INSTAT = 0, or INSTAT = 2 at the end of
// the input. PROMPT(1:N), blank-padded as an 80-character text, is written
// before each keyboard read when N > 0 and heads the echo lines.
// A line longer than LINE (trailing blanks aside) is not delivered: it is
// reported on the console with its file and line number and counted in
// bad_lines (comment lines excepted). The end of a file-only input (or
// "@#END" in it) stays the end: later calls return INSTAT = 2 without reading
// the keyboard, until INITIN or FILEIN; a lone "@" still hands over to the keyboard.
void INBUF(InputLine& in, platform::Console& con, std::string_view PROMPT, int16_t N);

// The next record of the current input as it stands, for callers that read
// values running over several lines (no comments, commands or includes):
// true with the record (at most kept_record_length characters) in `record`
// and its first 160 characters in LINE / LINLEN; false at the end of the
// current file or keyboard. A longer record is reported and counted as INBUF does.
bool read_value_record(InputLine& in, platform::Console& con, std::string_view& record);

// Reset: MAXNST = min(NEST, 4) (at least 0), ECHO and FONLY off, prefixes
// dropped, input files closed, IU = 5. INSTAT is left as it was.
void INITIN(InputLine& in, int16_t NEST);

// All further input from the file named in LINE (file-only mode). INSTAT = 1
// when it cannot be opened; the input is then ended (IU = -1).
void FILEIN(InputLine& in, platform::Console& con);

// Defines a prefix substitution from STR(1:L) = "@=key value". The split of
// the definition replaces the caller's field table. INSTAT = 0, or 1 with a
// message when refused.
void ADDPRE(InputLine& in, platform::Console& con, FieldTable& fields, std::string_view STR, int16_t L);

}  // namespace textinput
