/*
 * Collects typed values into one line buffer and hands the line to the sink when the next piece
 * would take it past 80 characters, or when end() is called. Numbers are formatted and justified
 * to a fixed width first, texts go in as they are, and add() alone decides about line breaks. A
 * piece is never split, so a text longer than a line goes out whole. Destruction writes nothing:
 * the last line needs end().
 */
#include "platform/free_format.h"

#include "platform/format_output_fields.h"

namespace platform {

FreeFormat::FreeFormat(RecordSink& sink, bool console) : sink_(sink), console_(console) {
    line_.reserve(2 * kLineColumns);
    start_line();
}

void FreeFormat::start_line() {
    line_.clear();
    if (console_) line_.push_back(' ');
}

void FreeFormat::add(const char* chars, int n) {
    // A console line holding just its spacing blank counts as empty, so an overlong text does not
    // push out a blank record first.
    const std::size_t empty = console_ ? 1 : 0;
    // With 73 characters a 7-column integer still fits (80); with 74 it starts a new line.
    if (line_.size() > empty && line_.size() + static_cast<std::size_t>(n) > kLineColumns) {
        sink_.put_record(line_);
        start_line();
    }
    line_.append(chars, static_cast<std::size_t>(n));
}

void FreeFormat::end() {
    sink_.put_record(line_);
    start_line();
}

FreeFormat& FreeFormat::operator<<(std::string_view text) {
    if (!text.empty()) add(text.data(), static_cast<int>(text.size()));
    return *this;
}

namespace {
// Right-justifies a field's characters in w columns (asterisks when they do not fit).
int justify(char* field, const char* content, int n, int w) {
    int k = 0;
    // A negative length marks a value that does not fit.
    if (n < 0) {
        for (; k < w; ++k) field[k] = '*';
        return k;
    }
    for (; k < w - n; ++k) field[k] = ' ';
    for (int i = 0; i < n; ++i) field[k++] = content[i];
    return k;
}
}  // namespace

FreeFormat& FreeFormat::operator<<(int16_t v) {
    char c[kMaxFieldChars], f[kMaxFieldChars];
    add(f, justify(f, c, format_integer_field(c, v, 7, -1), 7));
    return *this;
}

FreeFormat& FreeFormat::operator<<(int32_t v) {
    char c[kMaxFieldChars], f[kMaxFieldChars];
    add(f, justify(f, c, format_integer_field(c, v, 12, -1), 12));
    return *this;
}

FreeFormat& FreeFormat::operator<<(float v) {
    char c[kMaxFieldChars], f[kMaxFieldChars];
    add(f, justify(f, c, format_general_field(c, v, 15, 6, 0, 0), 15));
    return *this;
}

FreeFormat& FreeFormat::operator<<(double v) {
    char c[kMaxFieldChars], f[kMaxFieldChars];
    add(f, justify(f, c, format_general_field(c, v, 25, 15, 3, 0), 25));
    return *this;
}

}  // namespace platform
