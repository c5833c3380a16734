#pragma once
// Photolysis rates under fixed light: the integral over wavelength of each
// type's absorption cross-section times quantum yield and the calculation's
// spectral distribution.
//
//   RDPHK(s, model_file, out);   // loader: absorption tables -> <TMP dir>ABSQY.TMP
//   SETPHK(s, out);              // block end, ".SETHV", ".SETDEF": rates when needed
//   PHOTKS(s, 1, out);           // all rates from ABSQY.TMP and s.spectrum, then P(label)
//   PHOTKS(s, 2, out);           // only the pending P(label) normalisation
//
// ABSQY.TMP holds one binary record per photolysis type: the point count
// (16-bit) and per point its wavelength, the intercept and the slope of the
// straight line to the next point (32-bit reals); the last point carries its
// value and a slope of 0. A repeated wavelength gives a zero-width piece with
// intercept and slope 0.
#include <cstdint>
#include <string>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "platform/files.h"

namespace boxmodel {

// Name of the absorption scratch file in the TMP= directory.
std::string absorption_file_name(const FileNameBlock& files);

// Reads the NPHOTK absorption tables from the model file (positioned at the
// photolysis section), sets IPHK, PHKNAM and PHKDEF = 0, and writes ABSQY.TMP.
void RDPHK(BoxState& s, platform::TextFile& model_file, PhotolysisOutput& out);

// MODE 1: compute and normalise; MODE 2: normalise the current rates. run.IERR = 2 on error.
void PHOTKS(BoxState& s, int16_t MODE, PhotolysisOutput& out);

// Recomputes or normalises the rates as the block asked; errors are counted in run.NERR.
void SETPHK(BoxState& s, PhotolysisOutput& out);

}  // namespace boxmodel
