#pragma once
// The spectral distribution of ".SD-": from <SDR dir><name>.SDR when
// names.SDFILE holds a name, else from the input lines that follow
// (prompt "SDIST: ").
//
//   s.names.SDFILE = "BLKLT";  s.run.LNEWSD = true;
//   SDREAD(s, out, in);        // s.run.IERR: 0 read, 2 failed (message on the listing)
//
// The spectrum becomes straight-line pieces in s.spectrum with s.run.NSWL points.
// A failure leaves no spectrum: NSWL = 0 and LNEWSD cleared, so no rates are
// computed from a partly read one. More than 1200 points stop the program.
// An in-line spectrum that runs to the end of the input leaves in.INSTAT = 2
// for the command reader to see.
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "textinput/linereader.h"

namespace boxmodel {

void SDREAD(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in);

}  // namespace boxmodel
