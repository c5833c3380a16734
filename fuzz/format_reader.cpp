// libFuzzer target: formatted-record layouts, reads and writes.
#include "fuzz/entries/format_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_format_reader(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
