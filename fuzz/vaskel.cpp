// libFuzzer target: VASKEL's assignment control files and mixtures.
#include "fuzz/entries/vaskel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_vaskel(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
