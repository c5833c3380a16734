// libFuzzer target: binary record files of both forms and byte streams.
#include "fuzz/entries/binary_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_binary_records(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
