// libFuzzer target: the lumping control file with the files it names.
#include "fuzz/entries/lump_control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_lump_control(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
