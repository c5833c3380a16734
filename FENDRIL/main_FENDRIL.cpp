// FENDRIL <input file> <output file> [<parameter file or lumping control file>]
#include "FENDRIL/fendril_engine.h"
#include "FENDRIL/lump_program.h"
#include "FENDRIL/spectral_routines.h"

int main(int argc, char** argv) {
    lumping::FendrilEngine engine;
    lumping::SpectralRoutines spectra;
    return lumping::lumping_main(argc, argv, engine, spectra);
}
