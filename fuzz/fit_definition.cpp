// libFuzzer target: the fit definition of a fitting run.
#include "fuzz/entries/fit_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_fit_definition(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
