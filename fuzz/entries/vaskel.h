#pragma once
// VASKEL's assignment control file, then one mixture lumped with the tables it gave.
#include <string_view>

#include "VASKEL/vaskel_engine.h"
#include "fuzz/entries/spectral.h"

namespace fuzz {

// The input: the control file; after a line "%%" the block file B that its
// blocks may name; after another the mixture's lines.
inline void fuzz_vaskel(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const auto parts = split_parts(data, 3);
    ctx.dir.write("CTL.LCC", parts[0]);
    ctx.dir.write("B", parts.size() > 1 ? parts[1] : std::string_view());
    ctx.dir.write("MIX.INP", parts.size() > 2 ? parts[2] : std::string_view());
    OutputRun run(ctx);
    auto engine = std::make_unique<vaskel::VaskelEngine>();
    run.prog->shared.MECHDR = ctx.dir.prefix();
    platform::TextFile control;
    control.open(ctx.dir.path("CTL.LCC"), platform::FileStatus::existing, platform::FileAccess::read_only);
    if (!ends_normally([&] { engine->RDLUMP(*run.prog, control, 3); })) return;
    const vaskel::AssignmentTables& t = engine->state().tables;
    if (t.NDECL > t.NSPE || t.IFIRST(t.NDMS + 1) > vaskel::MAXAST + 1) fault("tables beyond their counts");
    run.prog->in.LINE = ctx.dir.path("MIX.INP");
    textinput::FILEIN(run.prog->in, run.console);
    ends_normally([&] { engine->ILMPSB(*run.prog, lumping::kOutputUnit, run.prog->main.NGTYPE, false, false); });
}

}  // namespace fuzz
