#pragma once
// The lumping control file with the files it may name: texts separated by
// "%%" lines are CTL.LPC, GEN.PRM, ALK.PRM, OLE.PRM, NAM.PRM and SUB.TXT; read
// for mixtures or for emissions by the input's length.
#include "fuzz/entries/lump_support.h"

namespace fuzz {

inline void fuzz_lump_control(Context& ctx, std::string_view data) {
    static constexpr const char* kNames[] = {"CTL.LPC", "GEN.PRM", "ALK.PRM", "OLE.PRM", "NAM.PRM", "SUB.TXT"};
    write_parts(ctx, data, kNames);
    const InDirectory here(ctx.dir);
    LumpRun run;
    run.prog->shared.TEMP = 300;
    const int16_t mode = data.size() % 2 == 0 ? 3 : 2;
    // A second reading of the same file starts from the tables of the first.
    for (int pass = 0; pass < 2; ++pass) {
        const bool read = ends_normally([&] {
            platform::TextFile control;
            control.open("CTL.LPC", platform::FileStatus::existing, platform::FileAccess::read_only);
            run.engine.RDLUMP(*run.prog, control, mode);
        });
        if (!read) return;
    }
}

}  // namespace fuzz
