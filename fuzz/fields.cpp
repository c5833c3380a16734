// libFuzzer target: field splitting, field accessors and number conversions.
#include "fuzz/entries/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_fields(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
