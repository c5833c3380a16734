// libFuzzer target: the calculation index file of the summary program.
#include "fuzz/entries/calc_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_calc_index(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
