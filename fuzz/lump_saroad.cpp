// libFuzzer target: the SAROAD assignment file.
#include "fuzz/entries/lump_emissions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_lump_saroad(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
