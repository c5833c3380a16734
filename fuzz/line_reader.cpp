// libFuzzer target: the line reader with include files.
#include "fuzz/entries/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Context context{{}, BOX_TINY_MODEL};
    fuzz::fuzz_line_reader(context, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
