#pragma once
// The steps of the fit set-up, shared by its source files.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "platform/files.h"
#include "textinput/records.h"

namespace boxmodel::fit_detail {

// A bad fit definition: the message on the console and, after a read error,
// the line last read. Both return false, the set-up's verdict.
bool definition_error(BoxState& s, std::string_view message);
bool read_error(BoxState& s);

// The parameter section with its "*" controls. False after a definition error.
bool read_parameters(BoxState& s);
void list_parameters(BoxState& s);

// The runs up to "*END" or the end of the input, into OPTDAT0.TMP and
// INTOPT.TMP. False after a definition error.
bool read_runs(BoxState& s, textinput::RecordFile& data, platform::TextFile& setup);

}  // namespace boxmodel::fit_detail
