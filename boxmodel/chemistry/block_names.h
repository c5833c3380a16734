#pragma once
// Names of the model's species, coefficients, reactions and photolysis types,
// the calculation title and the command-line words; all blank-padded.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace boxmodel {

struct NamesBlock {
    platform::Array1<platform::FixedString<16>, MAXNS> SPNAM{};  // species names
    platform::Array1<platform::FixedString<8>, MAXCO> CONAM{};   // named coefficients
    platform::FixedString<12> SDFILE;    // spectral distribution file of ".SD-" (blank: in-line)
    platform::FixedString<80> MODTITLE;  // title of the model file
    // Calculation title: six 8-column label slots in columns 1-48 (slot 1 the
    // run identifier), the calculation's date stamp in columns 65-80.
    platform::FixedString<80> TITLE;
    platform::FixedString<80> TITLEDEF;  // title each calculation starts from
    platform::Array1<platform::FixedString<8>, MAXPHK> PHKNAM{};  // photolysis type names
    platform::Array1<platform::FixedString<4>, MAXRXN> RXLBL{};   // reaction labels
    platform::Array1<platform::FixedString<8>, MAXRUN> RUNLBL{};  // labels of the fitted runs
    platform::FixedString<8> PRMARG;   // base name of the parameter file from the command line
    platform::FixedString<16> CMDW3;   // third command-line word ("MAX")
    platform::FixedString<16> CMDW4;   // fourth command-line word (the species of "MAX")
};

}  // namespace boxmodel
