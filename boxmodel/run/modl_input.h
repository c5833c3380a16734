#pragma once
// Reading and echoing lines for the model loader.
#include <initializer_list>
#include <string_view>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// The next line of the model input into s.io.input.LINE; false at the end of
// the input. The end of a file-only input sets s.run.LEOF; from then on (and
// after an input that ended in failure) nothing more is read, so the
// keyboard is never asked.
bool read_input_line(BoxState& s, std::string_view prompt);

// The end of the input where a line is required: exit status 2.
[[noreturn]] void input_ended(BoxState& s);

// A free-format line of texts: into the listing (column 1 on) or onto the console.
void listing_texts(BoxState& s, std::initializer_list<std::string_view> texts);
void console_texts(BoxState& s, std::initializer_list<std::string_view> texts);

}  // namespace boxmodel
