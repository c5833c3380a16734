#pragma once
// The calculation input reader: one calculation block of the model input
// file, from the line after the options (or the previous block) up to ".INT",
// ".INTAPND", ".END" or the end of the input.
//
//   RDCKC(s);
//   if (s.run.LNEWMOD || s.run.LEOF) ...   // block abandoned
//   else ... s.run.LAPPEND, CALCNO, LCONT, LRDVCO, model.IGETALO ...
//
// Every block starts from the model section's defaults (the previous block's
// rate changes undone); input errors are counted in run.NERR and reading goes
// on. Input comes through s.io.input, messages go to *s.io.listing and
// *s.io.console.
//
// The varying-coefficient file VCO.TMP (file number 11: s.io.vco_text while a
// ".VARYCO" block is copied, s.io.vco once its pieces are built) is handled
// here too: the run driver calls drop_varying_coefficients at a new model
// section and at the end of the run.
#include <string>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

void RDCKC(BoxState& s);

// The bad-line report for the line in s.io.input.LINE (listing and console)
// and one input error.
void bad_line_error(BoxState& s);

// <TMP dir>VCO.TMP.
std::string varying_coefficient_file_name(const FileNameBlock& files);

// Closes VCO.TMP in either form, deleting it, and sets NVC = 0.
void drop_varying_coefficients(BoxState& s);

// TVC, VCA(1..NVC), VCB(1..NVC) from the first piece record of VCO.TMP.
void load_first_piece(BoxState& s);

// Reads piece records while t is not below TVC, so that the piece in force at t is loaded.
void advance_pieces(BoxState& s, float t);

}  // namespace boxmodel
