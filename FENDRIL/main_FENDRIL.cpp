// FENDRIL <input file> <output file> [<parameter file or lumping control file>]
#include "FENDRIL/fendril_engine.h"
#include "FENDRIL/lump_program.h"

int main(int argc, char** argv) {
    lumping::FendrilEngine engine;
    lumping::SpectralCommands spectra;
    return lumping::lumping_main(argc, argv, engine, spectra);
}
