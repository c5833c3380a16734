// libFuzzer target: the CSVSAVE= channel subset.
#include "fuzz/entries/csvsave_subset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_csvsave_subset(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
