/*
 * Finds out what the first word of a value line refers to, without changing the state. The forms
 * are told apart by their punctuation first, then the names are searched as species, as "+"
 * species and as coefficients, so the order of the tests decides between equal names.
 * value_name_known runs the same resolution and then turns down the targets that the value line
 * would refuse, ignore or count as an error.
 */
#include "boxmodel/run/values_word.h"

#include <array>
#include <string_view>
#include <utility>

#include "boxmodel/run/values.h"

namespace boxmodel {

namespace {

using Word = platform::FixedString<16>;

// The reaction whose label is the word's characters from `from` up to the
// first ")" or four characters; 0 when none has it.
int reaction_of_label(const BoxState& s, const Word& word, int from) {
    // Ends one past the label: for "K(R3)" with `from` 3 it stops at 5, leaving columns 3 and 4. A
    // label of four characters is complete without its ")".
    int to = from;
    while (to < from + 4 && word(to) != ')') ++to;
    const platform::FixedString<4> label(word.sub(from, to - 1));
    for (int i = 1; i <= s.model.NRXN; ++i)
        if (s.names.RXLBL(i) == label) return i;
    return 0;
}

bool changeable(int kt) { return kt != KT_SAME && kt != KT_RATEOF && kt != 2; }

// The target starts as bad, so each early return refuses the word. P is accepted for photolysis
// reactions only.
ValueTarget rate_form(const BoxState& s, const Word& word) {
    ValueTarget t;
    if (word(1) != 'P' && word(1) != 'K') return t;
    const int i = reaction_of_label(s, word, 3);
    if (i == 0 || !changeable(s.rates.KTYPE(i))) return t;
    const int kt = s.rates.KTYPE(i);
    t.index = i;
    t.param = s.rates.IPAR(i);
    if (word(1) == 'P')
        t.kind = kt == KT_PHOTO ? ValueKind::photolysis_reference : ValueKind::bad;
    else
        t.kind = kt == KT_PHOTO ? ValueKind::photolysis_rate : ValueKind::rate_constant;
    return t;
}

ValueTarget parameter_form(const BoxState& s, const Word& word) {
    ValueTarget t;
    const char digit = word(3);
    if (digit < '1' || digit > '9') return t;
    const int n = digit - '0';
    const int i = reaction_of_label(s, word, 5);
    if (i == 0) return t;
    const int kt = s.rates.KTYPE(i);
    // An Arrhenius reaction has parameters 1 to 3, a falloff reaction 1 to 8. They lie one after
    // another from IPAR, so with IPAR 10, "KP2(R1)" means PAR(11).
    if (!((kt == KT_ARRHENIUS && n <= 3) || (kt == KT_FALLOFF && n <= 8))) return t;
    t.kind = ValueKind::rate_parameter;
    t.index = i;
    t.param = s.rates.IPAR(i) + n - 1;
    return t;
}

RunValue run_value_of(const Word& word) {
    // Tested in this order: the first word that begins the text wins.
    static constexpr std::array<std::pair<std::string_view, RunValue>, 11> kWords{{
        {".TEM", RunValue::TEM},
        {".T0", RunValue::T0},
        {".TEND+", RunValue::TEND_PLUS},
        {".TEND", RunValue::TEND},
        {".DPR", RunValue::DPR},
        {".DIL", RunValue::DIL},
        {".LAT", RunValue::LAT},
        {".DEC", RunValue::DEC},
        {".O3S", RunValue::O3S},
        {".TSTART", RunValue::TSTART},
        {".UVFAC", RunValue::UVFAC},
    }};
    // A longer word must stand before its own beginning: with ".TEND" first, ".TEND+" would never
    // be reached.
    for (const auto& [text, value] : kWords)
        if (word.view().starts_with(text)) return value;
    return RunValue::unknown;
}

}  // namespace

ValueTarget resolve_value_word(const BoxState& s, const Word& word) {
    // A word with "(" in column 2 is settled here, even when the result is bad; it is not looked
    // up as a name.
    if (word(2) == '(') return rate_form(s, word);
    if (word(1) == 'K' && word(2) == 'P' && word(4) == '(') return parameter_form(s, word);

    ValueTarget t;
    if (word(1) == '.') {
        t.kind = ValueKind::run_value;
        t.run = run_value_of(word);
        return t;
    }
    const ModelBlock& m = s.model;
    const NamesBlock& n = s.names;
    // Species come before coefficients, so a name that both have means the species unless "#"
    // precedes it.
    for (int i = 1; i <= m.NSPEC; ++i) {
        if (n.SPNAM(i) == word) {
            t.kind = ValueKind::species;
            t.index = i;
            return t;
        }
    }
    if (word(1) == '+') {
        for (int i = 1; i <= m.NSPEC; ++i) {
            if (word.sub(2, 16) == n.SPNAM(i).sub(1, 15)) {
                t.kind = ValueKind::species_add;
                t.index = i;
                return t;
            }
        }
    }
    t.kind = ValueKind::coefficient;
    if (word(1) == '#') {
        // If nothing matches without the "#", the search below tries the word again with it.
        for (int i = 1; i <= m.NCO; ++i) {
            if (word.sub(2, 9) == n.CONAM(i).view()) {
                t.index = i;
                return t;
            }
        }
    }
    for (int i = 1; i <= m.NCO; ++i) {
        // Only the first eight characters of the word count here.
        if (word.sub(1, 8) == n.CONAM(i).view()) {
            t.index = i;
            return t;
        }
    }
    t.kind = ValueKind::not_found;
    return t;
}

// Must be kept in step with the handlers of value_line. .LAT, .DEC and .O3S are refused where that
// function would only report them as ignored.
bool value_name_known(const BoxState& s, std::string_view name) {
    const ValueTarget t = resolve_value_word(s, Word(name));
    const ModelBlock& m = s.model;
    switch (t.kind) {
    case ValueKind::bad:
    case ValueKind::not_found:
        return false;
    case ValueKind::coefficient:
        return t.index != m.IINT1 && t.index != m.IDILV;
    case ValueKind::run_value:
        switch (t.run) {
        case RunValue::TEM: return m.ITEMP != 0;
        case RunValue::DIL: return m.IDIL != 0;
        case RunValue::LAT:
        case RunValue::DEC: return s.run.VARYHV;
        case RunValue::O3S:
        case RunValue::unknown: return false;
        default: return true;
        }
    default:
        return true;
    }
}

}  // namespace boxmodel
