// libFuzzer target: the model input file: header, options, calculation blocks.
#include "fuzz/entries/model_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_model_input(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
