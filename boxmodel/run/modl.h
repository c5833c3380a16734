#pragma once
// The model loader of one model section: run header and title, run options,
// the model file <MOD dir><program>.MOD into the model, rate-parameter,
// names and defaults blocks (with the model print), and the list of species
// whose maxima are tracked.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "platform/fixed_string.h"

namespace boxmodel {

// What the loader keeps from the header and options for the rest of the section.
struct SectionSetup {
    platform::FixedString<16> stamp;   // date and time at the start of the section
    float XTRA = 0.0f;                 // option XTRA (printed only)
    platform::FixedString<60> pzfile;  // zenith-angle fit file of P(Z)= (blank: none)
    bool log_append = false;           // the optimisation log was named by OPTLOG
    bool line_held = false;            // held_line is the first option line, read ahead
    platform::FixedString<160> held_line;
};

// One model section. Ends the program with status 2 when the input ends in
// the header, title or options; when it ends at the header of a section that
// follows ".END" (s.run.LNEWMOD), sets s.run.LEOF and returns: the run is over.
void MODL(BoxState& s);

// The parts of MODL, in the order MODL calls them. modl_header returns false
// at the end of the input after ".END" (see MODL).
bool modl_header(BoxState& s, SectionSetup& setup);
void modl_options(BoxState& s, SectionSetup& setup);
void load_model_file(BoxState& s, const SectionSetup& setup);
void maxima_list(BoxState& s);

// Upper wavelength bounds of the solar-model bands, micrometres: band m spans
// solar_band_bounds()(m) to (m + 1).
const platform::Array1<float, NPHBND + 1>& solar_band_bounds();

}  // namespace boxmodel
