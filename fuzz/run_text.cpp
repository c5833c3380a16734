// libFuzzer target: run text files (.KRO).
#include "fuzz/entries/run_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_run_text(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
