#pragma once
// VURLIC <MOD dir><model> [SAVE]: compiles the generated source
// <MOD dir><model>.cpp against the installed box-model libraries and links
// the build's executable <MOD dir><model>. The object file <MOD dir><model>.OBJ
// is a temporary file, kept only with SAVE. Returns the exit status.
#include <string>
#include <vector>

#include "platform/console.h"

namespace zelp {

// What the compile and the link need, fixed when the toolkit was built.
struct Toolchain {
    std::string compiler;
    std::vector<std::string> compile_flags;  // language level, optimisation, checks
    std::vector<std::string> include_dirs;
    std::vector<std::string> libraries;      // full paths, in link order
    std::vector<std::string> link_flags;
};

struct VurlicSteps {
    std::vector<std::string> compile, link;
    std::string object;
};

// The two commands (argument vectors) for a build path such as "/models/MECH7".
VurlicSteps vurlic_steps(const Toolchain& tools, const std::string& build, const std::string& source);

int run_vurlic(platform::Console& console, const std::vector<std::string>& words, const Toolchain& tools);

}  // namespace zelp
