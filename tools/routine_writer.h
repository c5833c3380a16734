#pragma once
// The generated source of a build: its four mechanism routines as
// straight-line code, the routine table, and the main that enters the run
// driver; plus a small header that declares the table for other code.
#include <string>
#include <string_view>

#include "tools/mechanism_definition.h"

namespace zelp {

struct GeneratedSource {
    std::string source;
    std::string header;
    int statements = 0;  // code length reported in the model file
};

GeneratedSource generate_routines(const Mechanism& m);

// File names of the generated source and header for a build name.
std::string source_file_name(const std::string& model);
std::string header_file_name(const std::string& model);

// A text as a C++ string literal: printable ASCII as it is, everything else
// (and quote, backslash, question mark) as three-digit octal escapes.
std::string c_string_literal(std::string_view text);

}  // namespace zelp
