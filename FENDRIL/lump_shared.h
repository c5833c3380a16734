#pragma once
// The part of the lumping tables that the main routine itself reads and
// writes. Every lumping engine sees it; the tables that only one engine uses
// (groups, parameter species, assignments) live in that engine.
#include <cstdint>

#include "platform/fixed_string.h"

namespace lumping {

struct MainShared {
    bool LPCNEW = true;  // the control file must be read before the next .LUMP or .EMIT
    float TEMP = 0;      // lumping temperature (K); 300 when still 0 at the control-file read
    float THIGH = 0;     // range mode: upper and lower temperature, both nonzero = on
    float TLOW = 0;
    platform::FixedString<4> GRNAME0;  // species-name prefix of .LUMPPRE
    int16_t LPREF = 0;                 // its significant characters, 0 to 4
    bool INTFMT = false;               // integer-format switch of the emissions lumping
    platform::FixedString<60> MECHDR;  // MECH=: joined to data-set and block file names
    platform::FixedString<60> PRMCNV;  // PRMCONV=: kept, read by nothing

    // The prefix's first LPREF characters.
    std::string_view prefix() const { return GRNAME0.view().substr(0, static_cast<std::size_t>(LPREF)); }
};

}  // namespace lumping
