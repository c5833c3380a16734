/*
 * Measures, shifts, joins and re-slots blank-padded text in storage the caller owns, without
 * allocating. ALIN16 relies on LENSTR to find where its scan stops, and FILNAM cuts each part with
 * up_to_blank.
 */
#include "textinput/helpers_text.h"

#include <algorithm>
#include <cstring>

namespace textinput {

namespace {

constexpr int SLOT = 16;
constexpr int MAXSLOT = 5;

// With no blank, find gives npos and the minimum turns that into the full length.
std::string_view up_to_blank(std::string_view s) { return s.substr(0, std::min(s.find(' '), s.size())); }

bool ends_token(char c) { return c == ' ' || c == ',' || c == '=' || c == '\t'; }

}  // namespace

int16_t LENSTR(std::string_view S, int16_t N) {
    int n = std::min<int>(N, static_cast<int>(S.size()));
    while (n > 0 && S[static_cast<std::size_t>(n - 1)] == ' ') --n;
    return static_cast<int16_t>(std::max(n, 0));
}

void MOVLFT(platform::FixedString<16>& S) {
    int lead = 0;
    while (lead < 16 && S(lead + 1) == ' ') ++lead;
    if (lead == 0 || lead == 16) return;
    // Source and target overlap, so this must be memmove; with lead = 3, columns 4 to 16 move to 1
    // to 13 and 14 to 16 are blanked.
    std::memmove(S.data(), S.data() + lead, static_cast<std::size_t>(16 - lead));
    std::memset(S.data() + (16 - lead), ' ', static_cast<std::size_t>(lead));
}

void FILNAM(int16_t& N, std::span<char> NAME, std::string_view A, std::string_view B, std::string_view C) {
    std::size_t n = 0;
    for (std::string_view part : {A, B, C}) {
        const std::string_view p = up_to_blank(part);
        // n never exceeds NAME.size(), so the unsigned subtraction cannot wrap; once NAME is full,
        // k is 0.
        const std::size_t k = std::min(p.size(), NAME.size() - n);
        if (k > 0) std::memcpy(NAME.data() + n, p.data(), k);  // an empty part may have no storage
        n += k;
    }
    N = static_cast<int16_t>(std::min<std::size_t>(n, INT16_MAX));
}

void ALIN16(int16_t& N, std::span<char, 80> LINE) {
    if (N <= 0 || N > MAXSLOT) N = MAXSLOT;
    const int l = LENSTR(std::string_view(LINE.data(), LINE.size()), static_cast<int16_t>(SLOT * N));
    // Slots are built apart from LINE because a slot can cover columns not scanned yet.
    char slots[MAXSLOT][SLOT];
    std::memset(slots, ' ', sizeof slots);
    int p = 0;  // last position consumed
    for (int k = 0; k < N; ++k) {
        while (p < l && (LINE[static_cast<std::size_t>(p)] == ' ' || LINE[static_cast<std::size_t>(p)] == '\t')) ++p;
        if (p >= l || LINE[static_cast<std::size_t>(p)] == '!') break;
        char token[SLOT];
        int len = 0;
        while (p < l && len < SLOT) {
            const char c = LINE[static_cast<std::size_t>(p++)];
            if (ends_token(c)) break;
            token[len++] = c;
        }
        // Right-justifies: a token of 3 characters lands in columns 14 to 16 of its slot.
        std::memcpy(slots[k] + (SLOT - len), token, static_cast<std::size_t>(len));
    }
    std::memcpy(LINE.data(), slots, static_cast<std::size_t>(SLOT * N));
}

}  // namespace textinput
