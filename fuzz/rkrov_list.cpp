// libFuzzer target: the model-input builder's list file with a run file.
#include "fuzz/entries/rkrov_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, ""};
    fuzz::fuzz_rkrov_list(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
