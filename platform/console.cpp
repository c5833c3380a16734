/*
 * Writes records to a terminal or stream under carriage control and reads lines back. A record
 * leaves its newline unwritten, and line_open_ carries that debt to the next record, to finish()
 * or to a read whose typed Enter settles it. Prompts and error messages work through the same
 * flag.
 */
#include "platform/console.h"

#include <unistd.h>

#include <iostream>
#include <limits>

#include "platform/files.h"

namespace platform {

Console::Console() : Console(std::cout, std::cin, std::cerr, ::isatty(0) == 1) {
    // Echo depends on standard input, progress flushing on standard output, as either may be
    // redirected alone.
    flush_progress_ = ::isatty(1) == 1;
}

Console::Console(std::ostream& out, std::istream& in, std::ostream& err, bool input_echoes)
    : out_(&out), in_(&in), err_(&err), input_echoes_(input_echoes) {}

void Console::put_record(std::string_view record) {
    const char control = record.empty() ? ' ' : record.front();
    const std::string_view text = record.empty() ? record : record.substr(1);
    switch (control) {
        case '+':
            if (line_open_) out_->put('\r');
            break;
        case '0':
            if (line_open_) out_->put('\n');
            out_->put('\n');
            break;
        default:  // ' ', '1' (a new page is a new line on a terminal) and any other character
            if (line_open_) out_->put('\n');
            break;
    }
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    if (control != '+' || flush_progress_) out_->flush();
    line_open_ = true;
}

void Console::put_text(std::string_view text) {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    out_->flush();
    line_open_ = true;
}

bool Console::read_line(std::string& line) {
    // As a text file's lines: a bounded part is kept, the rest read and dropped.
    std::size_t length = 0;
    return read_line(line, TextFile::kept_line_length, std::numeric_limits<std::size_t>::max(), length);
}

bool Console::read_line(std::string& line, std::size_t keep, std::size_t limit, std::size_t& length) {
    out_->flush();
    line.clear();
    length = 0;
    std::streambuf* in = in_->rdbuf();
    bool any = false;
    char last = 0;
    for (;;) {
        const int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (!any) {
                // Reading the stream buffer directly bypasses the stream's own state, so the end
                // is recorded here by hand.
                in_->setstate(std::ios::eofbit | std::ios::failbit);
                return false;
            }
            break;
        }
        any = true;
        if (c == '\n') break;
        last = static_cast<char>(c);
        if (line.size() < keep) line.push_back(last);
        // Characters beyond keep still count. With limit 5 the sixth one returns length 6, and the
        // rest of the line stays for the next read.
        if (++length > limit) return true;
    }
    if (length > 0 && last == '\r') {
        --length;
        // The CR may not have been kept: with keep 3, "abc" and a CR give length 3 and line is
        // already right.
        if (line.size() > length) line.resize(length);
    }
    if (input_echoes_) line_open_ = false;
    return true;
}

void Console::error_line(std::string_view message) {
    // Finishing first flushes earlier output, so it comes out ahead of the message.
    finish();
    err_->write(message.data(), static_cast<std::streamsize>(message.size()));
    err_->put('\n');
    err_->flush();
}

void Console::finish() {
    if (line_open_) out_->put('\n');
    line_open_ = false;
    out_->flush();
}

}  // namespace platform
