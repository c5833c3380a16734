#include "boxmodel/run/modl.h"

namespace boxmodel {

void MODL(BoxState& s) {
    // From the first model section on, "=" is the only delimiter besides blanks and TABs.
    textinput::PARSE0(s.io.fields, -1, " \t=", 3);
    SectionSetup setup;
    if (!modl_header(s, setup)) return;
    modl_options(s, setup);
    load_model_file(s, setup);
    maxima_list(s);
}

}  // namespace boxmodel
