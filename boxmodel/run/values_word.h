#pragma once
// What the first word of a value line names: the resolution shared by the
// value line itself and the check of the fitting set-up's parameter names.
#include "boxmodel/chemistry/box_state.h"
#include "platform/fixed_string.h"

namespace boxmodel {

enum class ValueKind {
    bad,                   // a rate form that names nothing changeable: bad line
    not_found,             // neither species nor coefficient
    photolysis_reference,  // P(label): the normalisation target
    photolysis_rate,       // K(label) of a photolysis reaction
    rate_constant,         // K(label) of any other changeable reaction
    rate_parameter,        // KPn(label)
    run_value,             // a word beginning with "."
    species,               // species name: set
    species_add,           // "+" and a species name: add
    coefficient,           // named coefficient ("#" forces it)
};

enum class RunValue { TEM, T0, TEND_PLUS, TEND, DPR, DIL, LAT, DEC, O3S, TSTART, UVFAC, unknown };

struct ValueTarget {
    ValueKind kind = ValueKind::bad;
    int index = 0;  // reaction, species or coefficient number
    int param = 0;  // IPAR of the reaction; for KPn the PAR index changed
    RunValue run = RunValue::unknown;
};

ValueTarget resolve_value_word(const BoxState& s, const platform::FixedString<16>& word);

}  // namespace boxmodel
