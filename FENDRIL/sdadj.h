#pragma once
// Spectral-distribution adjustment: the measured spectrum of an #SDADJ block
// reshapes the spectrum of an .SDR file, and the result is written into the
// model input file as an in-line spectrum after a ".SD-" line.
//
//   AdjustmentTable a;
//   SDADJ1(prog, a, ierr);                        // the block, from the line reader
//   SDADJ(prog, a, "BLKLT", sdr_directory, ierr); // BLKLT.SDR adjusted, written on file number 4
//   SDADJ(prog, a, " Use Run", sdr_directory, ierr);  // the block's own spectrum
#include <array>
#include <cstdint>
#include <string_view>

#include "FENDRIL/lump_program.h"

namespace lumping {

constexpr int MAXWLA = 500;   // points of an #SDADJ block
constexpr int MAXWLS = 1200;  // points of an adjusted .SDR file

// The adjustment points, kept from SDADJ1 to the next SDADJ. Element 0 is the
// extra point SDADJ puts in front when the first value is not 0.
struct AdjustmentTable {
    int16_t NWLA = 0;
    std::array<float, MAXWLA + 1> wla{}, faca{};

    float& WLA(int i) { return wla.at(static_cast<std::size_t>(i)); }
    float& FACA(int i) { return faca.at(static_cast<std::size_t>(i)); }
};

// The #SDADJ block up to its "#END" line, normalised to a largest value of 1;
// IERR 0 on success, else after its message.
void SDADJ1(LumpProgram& prog, AdjustmentTable& a, int16_t& IERR);

// NAME: the text after ".SD-", or " Use Run" for the block's own spectrum;
// SDRDIR: the SDR= directory. IERR 0 on success, else after its message.
void SDADJ(LumpProgram& prog, AdjustmentTable& a, std::string_view NAME, std::string_view SDRDIR, int16_t& IERR);

}  // namespace lumping
