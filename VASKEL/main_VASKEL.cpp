// VASKEL <input file> <output file> [<parameter file or assignment control file>]
#include "FENDRIL/lump_program.h"
#include "FENDRIL/spectral_routines.h"
#include "VASKEL/vaskel_engine.h"

int main(int argc, char** argv) {
    vaskel::VaskelEngine engine;
    lumping::SpectralRoutines spectra;
    return lumping::lumping_main(argc, argv, engine, spectra);
}
