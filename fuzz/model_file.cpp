// libFuzzer target: the model file loader.
#include "fuzz/entries/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_model_file(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
