// libFuzzer target: GC calibration files.
#include "fuzz/entries/calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the directory made on the first call serves every later input too.
    static fuzz::ScratchDir dir;
    fuzz::fuzz_gc_calibration(dir, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
