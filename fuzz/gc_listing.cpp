// libFuzzer target: run factor listings read by the GC calibration program.
#include "fuzz/entries/calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchDir dir;
    fuzz::fuzz_gc_listing(dir, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
