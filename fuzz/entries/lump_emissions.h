#pragma once
// The emission readers: the SAROAD assignment file on its own (the input is
// the file, read for the type "ARB " or, with an odd length, "CMU "), and
// .EMIT blocks (the input is what follows an ".EMIT" line of the run input)
// against a fixed SAROAD file and control file.
#include <string>

#include "fuzz/entries/lump_mixture.h"
#include "fuzz/entries/lump_support.h"

namespace fuzz {

namespace lump_emissions_entry {

inline std::string assignment(char type, int number, int nc, const char* mw, const char* name) {
    std::string line(67, ' ');
    line[0] = type;
    const std::string n = std::to_string(number);
    line.replace(6 - n.size(), n.size(), n);
    const std::string c = std::to_string(nc);
    line.replace(41 - c.size(), c.size(), c);
    line.replace(49 - std::string_view(mw).size(), std::string_view(mw).size(), mw);
    line.replace(59, std::string_view(name).size(), name);
    return line + "\n";
}

inline std::string saroad_file() {
    return "fixed SAROAD file of the emission fuzz target\n.\n3       ARB  \n" +
           assignment(' ', 43201, 1, "16.04", "METHANE") + assignment(' ', 43202, 2, "30.07", "ETHANE") +
           assignment(' ', 43212, 4, "58.12", "ALKA") + assignment('3', 43212, 4, "58.12", "ALKB") +
           assignment(' ', 45201, 6, "78.11", "SLOW") + assignment(' ', 43100, 4, "58.12", "INERT") +
           assignment(' ', 43101, 1, "0.00", "INERT") + assignment(' ', 43300, 6, "86.18", "+2") +
           "       0.5000 ALKA       0.5000 ALKB\n" + assignment(' ', 99999, 3, "0.00", "+2") +
           "        ALKA     0.10000E-01   4   58.12\n        HCHO     0.50000E-02   1   30.03\n";
}

}  // namespace lump_emissions_entry

inline void fuzz_lump_saroad(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("SAROAD.PRM", data);
    const InDirectory here(ctx.dir);
    LumpRun run;
    platform::FixedString<4> type = data.size() % 2 == 1 ? "CMU " : "    ";
    ends_normally([&] {
        platform::TextFile file;
        file.open("SAROAD.PRM", platform::FileStatus::existing, platform::FileAccess::read_only);
        bool ierr = false;
        run.engine.LDSAR(*run.prog, file, type, ierr);
    });
}

inline void fuzz_lump_emit(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const bool odd = data.size() % 2 == 1;
    ctx.dir.write("RUN.INP", ".EMIT\n" + std::string(data));
    ctx.dir.write("MODELING.PRM", odd ? "DFLMOD=QURN\nLPC=CTL\n" : "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\nSARTYPE=ARB\n");
    ctx.dir.write("CTL.LPC", lump_mixture_entry::control(odd));
    ctx.dir.write("DS.PRM", lump_mixture_entry::data_set());
    ctx.dir.write("SAROAD.PRM", lump_emissions_entry::saroad_file());
    const InDirectory here(ctx.dir);
    LumpRun run;
    lumping::SpectralCommands spectra;
    ends_normally([&] { lumping::lumping_run(*run.prog, "RUN.INP RUN.INT", run.engine, spectra); });
}

}  // namespace fuzz
