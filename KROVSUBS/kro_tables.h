#pragma once
// What the run text file's writer and reader share: the labels of the
// auxiliary entries and their sources, the qualifier letters, the header
// keywords, and the value cell.
#include <string>
#include <string_view>

#include "platform/fixed_string.h"

namespace krovsubs {

constexpr int NLABEL = 40;
constexpr std::string_view kQualifiers = "UMNC567WI";

// Entry label J (1 to 40) and source label S (0 to 40), 6 characters each.
std::string_view entry_label(int J);
std::string_view source_label(int S);

// True when a line of this text would be taken by the run text file reader
// as one of its keywords (and so not read back as a comment).
bool reads_as_keyword(std::string_view line);

// The 9-character value cell of X; a missing value is 9 blanks.
void OUTFOR(platform::FixedString<9>& CELL, float X);

}  // namespace krovsubs
