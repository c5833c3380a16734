// libFuzzer target: run image files (.IMG).
#include "fuzz/entries/run_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_run_image(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
