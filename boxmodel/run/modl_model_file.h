#pragma once
// Pieces of the model loader shared by the loading and the model print.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "platform/format_reader.h"

namespace boxmodel {

// A read of the model file that did not match its layout: exit status 4.
void expect_record(platform::ReadStatus status, const platform::TextFile& file);

// Model print, before the reactions: classes, coefficients, the coefficient
// table, the photolysis count and the reactions' heading.
void print_model_tables(BoxState& s);
// The line of reaction i for its type (types 4-6 get their rate constant at
// the run's temperature first); an illegal type stops the program.
void print_reaction(BoxState& s, int i, std::string_view text);
// A continuation line of a reaction's text.
void print_reaction_text(BoxState& s, std::string_view text);

}  // namespace boxmodel
