// libFuzzer target: binary run files of both record forms.
#include "fuzz/entries/run_krv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_run_krv(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
