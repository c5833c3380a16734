#pragma once
// The console: lines with carriage control, keyboard (or redirected) input,
// and standard error for stop messages.
//
//   platform::Console con;                 // std::cout / std::cin / std::cerr
//   con.put_record(" Reading RUN5.INT");   // first character is the spacing: ' ' new line
//   con.put_record("0Results");            // '0' blank line first, '1' new page (a new line)
//   con.put_record("+INT QURN1:   3 Calcs");  // '+' overwrites the current line
//   std::string answer; con.read_line(answer);
//   con.finish();                          // the last line's newline (run_program does this)
//
// Tests inject streams: Console con(out, in, err). The newline that ends a line
// is written only when the next line starts or at finish(), so that a '+'
// line can return over it with '\r' and a prompt keeps the cursor behind it.
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/records.h"

namespace platform {

class Console final : public RecordSink {
public:
    // Standard streams; input echoes its newline when standard input is a terminal.
    Console();
    // Injected streams. `input_echoes`: reading a line moves the cursor to a new
    // line by itself (a typing user's Enter), so the pending newline is dropped.
    Console(std::ostream& out, std::istream& in, std::ostream& err, bool input_echoes = false);

    // A line whose first character is its carriage control; an empty record is an empty line.
    void put_record(std::string_view record) override;
    // Text added to the current line without spacing (prompts written piecewise).
    void put_text(std::string_view text);

    // One line of input without its line end (a CR before LF dropped), at most
    // TextFile::kept_line_length characters of it; false at the end of input.
    bool read_line(std::string& line);
    // The same with bounds, as TextFile::read_line(line, keep, limit, length).
    bool read_line(std::string& line, std::size_t keep, std::size_t limit, std::size_t& length);

    // A message for standard error, on a line of its own.
    void error_line(std::string_view message);

    // Ends the current line if it is still open and flushes (at exit, before starting a child program).
    void finish();

    std::ostream& out() { return *out_; }
    std::istream& in() { return *in_; }
    std::ostream& err() { return *err_; }

private:
    std::ostream* out_;
    std::istream* in_;
    std::ostream* err_;
    bool input_echoes_;
    bool line_open_ = false;  // a line has been written whose newline is still owed
    // A '+' line (a progress line overwriting the last) is flushed at once
    // only for a watching terminal; into a file or pipe it leaves with the
    // next line, so a run's progress costs a few writes, not one per update.
    bool flush_progress_ = true;
};

}  // namespace platform
