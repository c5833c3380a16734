// libFuzzer target: mixture blocks lumped against a fixed control file.
#include "fuzz/entries/lump_mixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_lump_mixture(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
