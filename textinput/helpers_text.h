#pragma once
// Small text helpers shared by the programs: trimmed length, left
// justification, joining file names and re-aligning free-form tokens into
// 16-column slots for a fixed-column read.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fixed_string.h"

namespace textinput {

// Position of the last non-blank character in S(1:N); 0 when N <= 0 or the
// text is blank.  Positions past the end of S count as blanks.
int16_t LENSTR(std::string_view S, int16_t N);

// Leading blanks removed and as many appended.
void MOVLFT(platform::FixedString<16>& S);

// NAME(1:N) = A, B and C joined, each up to its first blank; NAME after N is
// left as it was.  A name longer than NAME is cut to NAME's length.
void FILNAM(int16_t& N, std::span<char> NAME, std::string_view A, std::string_view B, std::string_view C);
template <int M>
void FILNAM(int16_t& N, platform::FixedString<M>& NAME, std::string_view A, std::string_view B, std::string_view C) {
    FILNAM(N, std::span<char>(NAME.data(), M), A, B, C);
}

// LINE(1:16N) rewritten as N right-justified 16-column slots holding the
// first N tokens (N outside 1 to 5 becomes 5).  Tokens end at a blank, ",",
// "=" or TAB, which is consumed; a separator right after a consumed one gives
// an empty slot, so "A , B" gives A, a blank slot and B.  "!" ends the scan.
void ALIN16(int16_t& N, std::span<char, 80> LINE);
template <int M>
    requires(M >= 80)
void ALIN16(int16_t& N, platform::FixedString<M>& LINE) {
    ALIN16(N, std::span<char, 80>(LINE.data(), 80));
}

}  // namespace textinput
