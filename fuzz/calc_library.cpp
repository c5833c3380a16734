// libFuzzer target: calculation libraries and data files summarised.
#include "fuzz/entries/calc_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_calc_library(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
