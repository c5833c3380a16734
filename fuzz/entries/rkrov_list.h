#pragma once
// The model-input builder on a list file: texts separated by lines "%%", the
// list file first, then the binary run file VZ1234.KRV that its lines may name.
#include <string_view>

#include "fuzz/entries/run_files.h"
#include "rundata/rkrov.h"

namespace fuzz {

inline void fuzz_rkrov_list(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const auto parts = split_parts(data, 2);
    ctx.dir.write("LIST.TXT", parts[0]);
    if (parts.size() > 1) ctx.dir.write("VZ1234.KRV", parts[1]);
    RunFiles run;
    InDirectory here(ctx.dir);
    ends_normally([&] { rundata::RKROV(run.console, run.clock, "LIST.TXT OUT.LIS ERROK"); });
}

}  // namespace fuzz
