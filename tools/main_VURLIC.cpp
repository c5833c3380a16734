// VURLIC: the compile-and-link command for a generated mechanism.
#include "platform/program.h"
#include "tools/vurlic_program.h"
#include "vurlic_toolchain.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        return zelp::run_vurlic(env.console, env.words, installed_toolchain());
    });
}
