#pragma once
// Varied spectral distributions: the light spectra of a .VSD file over the
// run, combined with the photolysis absorption data of the model file into
// one L# time-varying coefficient per photolysis type.
#include <cstdint>
#include <string_view>

#include "FENDRIL/lump_program.h"

namespace lumping {

constexpr int MAXWL = 250;   // wavelength intervals of a .VSD file
constexpr int MAXTIM = 200;  // time records of a .VSD file
constexpr int MAXPHK = 30;   // photolysis types of the model file
constexpr int MAXAQ = 1000;  // absorption pairs of one photolysis type

// VSDNAM + ".VSD" and PHFNAM + ".MOD"; the coefficients are written on file
// number ISTAT. On failure, after its message, the output is closed with
// deletion and ISTAT = 0.
void VSDSUB(LumpProgram& prog, int16_t& ISTAT, std::string_view VSDNAM, std::string_view PHFNAM);

}  // namespace lumping
