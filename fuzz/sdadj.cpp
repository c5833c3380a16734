// libFuzzer target: #SDADJ blocks and the spectrum files they adjust.
#include "fuzz/entries/spectral.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_sdadj(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
