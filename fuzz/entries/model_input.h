#pragma once
// The model input file as the run driver reads it: run header, title and
// options with TINY's model file, then calculation blocks (value lines,
// commands, ".VARYCO" copied and turned into pieces, ".SOLPARM", ...) up to
// ".END" (a new model section) or the end of the input. A fitting run's fit
// definition is read where it stands, after the options.
#include <filesystem>
#include <string_view>

#include "boxmodel/fitting/opt.h"
#include "boxmodel/run/modl.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdvco.h"
#include "fuzz/entries/box_context.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace model_input_entry {

constexpr int kMaxSections = 4;

inline void run_input(BoxRun& run, std::size_t size) {
    auto& s = run.s();
    for (int section = 0; section < kMaxSections; ++section) {
        s.run.LNEWMOD = false;
        boxmodel::MODL(s);
        if (s.run.LEOF) return;
        if (s.run.LOPT) {
            boxmodel::OPTINI(s);
            if (s.run.LABORT) return;
        }
        // Every block takes at least one line of the input.
        for (std::size_t block = 0;; ++block) {
            if (block > size + 1) fault("calculation blocks keep coming past the end of the input");
            s.run.NERR = 0;
            boxmodel::RDCKC(s);
            if (s.run.LNEWMOD || s.run.LEOF) break;
            if (s.run.LRDVCO) boxmodel::RDVCO(s);
        }
        if (s.run.LEOF) return;
    }
}

}  // namespace model_input_entry

inline void fuzz_model_input(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("FUZZ.INT", data);
    const InDirectory here(ctx.dir);
    BoxRun run(ctx);
    auto& s = run.s();
    s.files.MODDIR = std::filesystem::path(ctx.tiny_model).parent_path().string() + "/";
    if (!run.input_from(ctx, "FUZZ.INT")) return;
    ends_normally([&] { model_input_entry::run_input(run, data.size()); });
    ends_normally([&] { boxmodel::drop_varying_coefficients(s); });
}

}  // namespace fuzz
