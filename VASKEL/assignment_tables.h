#pragma once
// The assignment tables of VASKEL: model species, detailed species with their
// assignments to model species, and substitutions; and the accumulators of
// one mixture.
#include <cstdint>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace vaskel {

using Name8 = platform::FixedString<8>;

constexpr int MAXSPE = 60;    // model species
constexpr int MAXDMS = 400;   // detailed species
constexpr int MAXAST = 1200;  // assignments
constexpr int MAXSUB = 200;   // substitutions
constexpr int MAXUNK = 100;   // unrecognised species of one mixture

struct AssignmentTables {
    int16_t NSPE = 0;   // model species
    int16_t NDECL = 0;  // model species 1 to NDECL are declared; the others are reported as comments
    platform::Array1<Name8, MAXSPE> SPENAM;
    int16_t NDMS = 0;  // detailed species
    platform::Array1<Name8, MAXDMS> DMSNAM;
    // The assignments of detailed species n are IFIRST(n) to IFIRST(n+1) - 1.
    platform::Array1<int16_t, MAXDMS + 1> IFIRST{};
    platform::Array1<int16_t, MAXAST> IASPE{};  // model species of each assignment
    platform::Array1<float, MAXAST> ASCOEF{};   // its coefficient
    int16_t NSUB = 0;
    platform::Array1<Name8, MAXSUB> SUBFRM, SUBTO;
    platform::Array1<float, MAXSUB> SUBFAC{};  // never 0
    bool no_species_block = true;               // no SPECIES line read yet

    int16_t next_assignment() const { return IFIRST(NDMS + 1); }
};

struct AssignmentMixture {
    platform::Array1<float, MAXSPE> amount{};
    int16_t NUNK = 0;
    platform::Array1<Name8, MAXUNK> UNKNAM;
    platform::Array1<float, MAXUNK> UNKAMT{};
    float FAC = 1;
};

// Index of a model or detailed species, 0 when absent.
template <int N>
int find_name(const platform::Array1<Name8, N>& names, int count, const Name8& name) {
    for (int i = 1; i <= count; ++i)
        if (names(i) == name) return i;
    return 0;
}

}  // namespace vaskel
