// libFuzzer target: olefin-form parameter data sets.
#include "fuzz/entries/lump_datasets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_lump_olefin(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
