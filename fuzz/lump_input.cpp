// libFuzzer target: the run input file as the lumping program's main routine reads it.
#include "fuzz/entries/lump_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_lump_input(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
