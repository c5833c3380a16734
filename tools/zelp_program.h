#pragma once
// ZELP <model>: reads the mechanism definition <model>.QEB in the current
// directory and writes the generated source <model>.cpp (with <model>.h) and
// the model file <model>.MOD into the model directory (MOD= of MODELING.PRM,
// the current directory without it), and the listing <model>.PRO into the
// current directory. On errors only the listing is written, and generated
// files left from an earlier run are removed. Returns the exit status.
#include <string>
#include <vector>

#include "platform/console.h"

namespace zelp {

int run_zelp(platform::Console& console, const std::vector<std::string>& words);

// A build name becomes file names and an identifier: 1-8 letters, digits or underscores.
bool valid_model_name(const std::string& name);

}  // namespace zelp
