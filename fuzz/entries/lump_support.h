#pragma once
// A fresh lumping-program state for one fuzz input: the console on string
// streams (an empty keyboard) and FENDRIL's engine.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FENDRIL/fendril_engine.h"
#include "FENDRIL/lump_program.h"
#include "fuzz/fuzz_support.h"
#include "platform/console.h"

namespace fuzz {

struct LumpRun {
    LumpRun() { prog->con = &console; }
    ~LumpRun() { textinput::INITIN(prog->in, 0); }
    LumpRun(const LumpRun&) = delete;
    LumpRun& operator=(const LumpRun&) = delete;

    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console console{out, keyboard, err};
    std::unique_ptr<lumping::LumpProgram> prog = std::make_unique<lumping::LumpProgram>();
    lumping::FendrilEngine engine;
};

// The texts of one input written as the named files of the scratch directory.
template <std::size_t N>
void write_parts(Context& ctx, std::string_view data, const char* const (&names)[N]) {
    ctx.dir.clear();
    const auto parts = split_parts(data, N);
    for (std::size_t i = 0; i < parts.size(); ++i) ctx.dir.write(names[i], parts[i]);
}

// A data set read the way a control file's PARM line reads it, at a lumping
// temperature and range mode chosen by the input's length.
inline void read_one_data_set(Context& ctx, std::string_view data, int code) {
    ctx.dir.clear();
    ctx.dir.write("DS.PRM", data);
    const InDirectory here(ctx.dir);
    LumpRun run;
    static constexpr float kTemps[] = {300, 298, 305, 270, 330};
    run.prog->shared.TEMP = kTemps[data.size() % 5];
    if (data.size() % 2 == 1) {
        run.prog->shared.TLOW = 270;
        run.prog->shared.THIGH = 330;
    }
    ctx.dir.write("CTL.LPC", "PARM 1 " + std::to_string(code) + " DS.PRM\nPARM 2 " + std::to_string(code) +
                                 " DS.PRM\nGROUP 1 ALK1 A1 0 0\n");
    ends_normally([&] {
        platform::TextFile control;
        control.open("CTL.LPC", platform::FileStatus::existing, platform::FileAccess::read_only);
        run.engine.RDLUMP(*run.prog, control, 3);
    });
}

}  // namespace fuzz
