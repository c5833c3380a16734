#pragma once
// Per reaction its rate-constant type and parameters, the temperature tables
// of the table-interpolated reactions, and the per-photolysis-type parameter
// rows of the time-of-day light models.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

// Reaction types (KTYPE).
inline constexpr int KT_SAME = 0;       // same rate constant as another reaction
inline constexpr int KT_RATEOF = 1;     // rate constant is the rate of another reaction
inline constexpr int KT_CONSTANT = 3;   // constant rate constant
inline constexpr int KT_ARRHENIUS = 4;  // A (T/T300)^B exp(-E/RT)
inline constexpr int KT_FALLOFF = 5;    // pressure-dependent fall-off
inline constexpr int KT_TABLE = 6;      // interpolated in a temperature table of other reactions
inline constexpr int KT_PHOTO = 7;      // photolysis
inline constexpr int KT_COEF = 8;       // rate constant is a coefficient

struct RateParameterBlock {
    platform::Array1<float, MAXPAR> PAR{};  // rate parameters
    // Per reaction: first PAR index (types 4, 5), LTEMP index (6), referenced
    // reaction (0, 1), photolysis type (7) or COEF index (8).
    platform::Array1<int, MAXRXN> IPAR{};
    platform::Array1<int, MAXRXN> KTYPE{};    // reaction type 0 to 8
    platform::Array1<int, MAXLTEMP> LTEMP{};  // type-6 tables: PAR index of the first temperature, count, reactions
    // PHKPAR(m, j): solar model, band average m of type j's absorption times
    // quantum yield; zenith-angle fits, A, B, E, F, Z0 in m = 1..5.
    platform::Array2<float, NPHBND, MAXPHK> PHKPAR{};
    platform::Array1<float, MAXPHK> NIGHT{};  // night photolysis rate of each type, computed once per calculation
};

}  // namespace boxmodel
