#pragma once
// Photolysis rates from the solar spectrum model, and the ".SOLPARM" tables
// that replace the built-in ones for the rest of the run.
//
//   NWSDST(s);           // COEF(IPHK(j)) = L * sum over 27 bands of I(m) * PHKPAR(m, j)
//   NEWSOL(s, out, in);  // 35 lines from the input: limits, A, B, E, F
//
// L is "#LIGHT1" times "#LIGHT2" when the model has them (ILIGHT > 0), else 1.
// NEWSOL reads its lines whatever the light and chemistry options are, so that
// a ".SOLPARM" block is never taken for commands. A band limit that differs from
// the built-in one ends the program after a console message.
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "textinput/linereader.h"

namespace boxmodel {

void NWSDST(BoxState& s);

void NEWSOL(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in);

}  // namespace boxmodel
