#pragma once
// The lumping program's main routine on a run input file: texts separated by
// "%%" lines are RUN.INP, MODELING.PRM, CTL.LPC, DS.PRM (general form) and
// INC.INP; the program runs as "FENDRIL RUN.INP RUN.INT CTL".
#include "fuzz/entries/lump_support.h"

namespace fuzz {

inline void fuzz_lump_input(Context& ctx, std::string_view data) {
    static constexpr const char* kNames[] = {"RUN.INP", "MODELING.PRM", "CTL.LPC", "DS.PRM", "INC.INP"};
    write_parts(ctx, data, kNames);
    const InDirectory here(ctx.dir);
    LumpRun run;
    lumping::SpectralCommands spectra;
    ends_normally([&] { lumping::lumping_run(*run.prog, "RUN.INP RUN.INT CTL", run.engine, spectra); });
}

}  // namespace fuzz
