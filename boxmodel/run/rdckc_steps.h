#pragma once
// The pieces of RDCKC: reading, line tests and the commands of a block.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/run/values.h"

namespace boxmodel::rdckc {

// What follows a command.
enum class Next {
    read_line,     // the next line of the block
    finished,      // ".INT", ".INTAPND" or ".END": back to the driver
    end_of_input,  // the input ended
};

// Next line with the prompt; false at the end of the input.
bool read_line(BoxState& s, std::string_view prompt);

// The line begins with this word (exact, upper case).
bool begins(const BoxState& s, std::string_view word);

// LINE(1:80) without trailing blanks.
std::string_view line_text(const BoxState& s);

// A free-format listing line: the text, then the line in double quotes.
void quoted_line(platform::RecordSink& sink, bool console, std::string_view text, std::string_view line);

Next comment_block(BoxState& s);
Next title_line(BoxState& s);
Next label_line(BoxState& s);
Next spectral_distribution(BoxState& s);
Next copy_varying_coefficients(BoxState& s);
Next aloft_calculation(BoxState& s);
Next start_from_stored(BoxState& s);
Next rename_species(BoxState& s);
Next end_of_block(BoxState& s, CalculationBlock& blk);

}  // namespace boxmodel::rdckc
