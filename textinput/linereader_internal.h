#pragma once
// Pieces of the line reader shared by its entry points.
#include <initializer_list>
#include <string_view>

#include "platform/console.h"
#include "textinput/linereader.h"

namespace textinput::linereader_detail {

// Input files are open: IU is one of their numbers.
inline bool files_open(const InputLine& in) {
    return in.IU >= 1 && in.IU <= max_input_files;
}

// Closes numbers 1 to `upto`, each preceded by the closing message when
// `messages` is set and ECHO is on.
void close_input_files(InputLine& in, platform::Console& con, int upto, bool messages);

// The closing message of one input file.
void write_closed(platform::Console& con, int unit);

// Replaces LINE(1:LINLEN) by the first prefix substitution whose key starts it.
void apply_prefix(InputLine& in);

// A free-format console line of texts.
void write_free_texts(platform::Console& con, std::initializer_list<std::string_view> texts);

}  // namespace textinput::linereader_detail
