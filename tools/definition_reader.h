#pragma once
// Reads and checks a mechanism definition (<model>.QEB, language described in
// tools/README.md) into a Mechanism. Every problem found is reported as
// "<file> line <n>: <what>" (line 0 for problems of the whole mechanism);
// the mechanism is usable only when no error was reported.
#include <string>
#include <string_view>
#include <vector>

#include "tools/mechanism_definition.h"

namespace zelp {

struct DefinitionErrors {
    std::vector<std::string> messages;
    bool empty() const { return messages.empty(); }
};

// `file_name` only labels the messages; `text` is the whole definition.
Mechanism read_definition(std::string_view model, std::string_view file_name, std::string_view text,
                          DefinitionErrors& errors);

}  // namespace zelp
