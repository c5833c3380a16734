#pragma once
// Mixture blocks against a fixed control file: the input is what follows a
// ".LUMP" line of the run input (mixture lines up to ".", and possibly more
// commands and mixtures). The control file has groups of every weight, test
// groups, substitutions (one chain, one cycle) and model species; with an odd
// input length it also sets the range mode, with an even one a model-program prefix.
#include <string>

#include "fuzz/entries/lump_support.h"

namespace fuzz {

namespace lump_mixture_entry {

inline std::string species(const char* name, const char* A, const char* E) {
    std::string line(60, ' ');
    line.replace(0, std::string_view(name).size(), name);
    line.replace(30, std::string_view(A).size(), A);
    line.replace(40, std::string_view(E).size(), E);
    return line + "\n";
}

inline std::string data_set() {
    return "x 1 300\n 2 PP XX\n" + species("ALKA", "1.0E-12", "0.5") + "PP 1\nK(O3) 1.0E-17\n\n" +
           species("ALKB", "5.0E-11", "0") + "*ALKA 0.5\nXX 2\n\n" + species("ETHENE", "8.5E-12", "0") + "PP 3\n\n" +
           species("SLOW", "1.0E-15", "0") + "XX 1\n";
}

inline std::string control(bool range) {
    return std::string(range ? "THIGH 330\nTLOW 270\n" : "") +
           "INTOH 5.0\nPARM 1 1 DS.PRM\nPARM 2 1 DS.PRM\nGROUP 1 ALK1 A1 0 0\nGROUP 1 ALK2 A2 1 5000\n"
           "GROUP 2 ARO1 R1 2 0 1.0E4 0.2 1\nGROUP 2 ARO2 R2 0 1.0E9\nGROUP=TEST\nGROUP 1 TST1 T1 0 0\n"
           "REPLACE\nX Y 2\nY ALKA 3\nC1 C2\nC2 C1\nEND\nSPECIES\nHCHO 1 30 9.0E-12\nEND\n";
}

}  // namespace lump_mixture_entry

inline void fuzz_lump_mixture(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const bool odd = data.size() % 2 == 1;
    ctx.dir.write("RUN.INP", ".LUMP\n" + std::string(data));
    ctx.dir.write("MODELING.PRM", odd ? "DFLMOD=QURN\nLPC=CTL\n" : "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\n");
    ctx.dir.write("CTL.LPC", lump_mixture_entry::control(odd));
    ctx.dir.write("DS.PRM", lump_mixture_entry::data_set());
    const InDirectory here(ctx.dir);
    LumpRun run;
    lumping::SpectralCommands spectra;
    ends_normally([&] { lumping::lumping_run(*run.prog, "RUN.INP RUN.INT", run.engine, spectra); });
}

}  // namespace fuzz
