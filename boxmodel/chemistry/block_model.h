#pragma once
// The loaded mechanism and the current calculation's values. The species
// array C holds, in this order, the constant, build-up, unclassed, active and
// steady-state species; each class has an offset (index before its first
// species), a first and a last index into C.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

struct ModelBlock {
    int NSPEC = 0;   // total species
    int NCONST = 0;  // constant species
    int NBUILD = 0;  // build-up species
    int NSS = 0;     // steady-state species, NSPEC - ILACT

    int IOFCON = 0, IFCON = 0, ILCON = 0;  // constant class: offset, first, last
    int IOFBU = 0, IFBU = 0, ILBU = 0;     // build-up class
    int IOFACT = 0, IFACT = 0, ILACT = 0;  // active class
    int IOFSS = 0, IFSS = 0, ILSS = 0;     // steady-state class

    int NRXN = 0;     // reactions
    int NCO = 0;      // named coefficients
    int NPHOTK = 0;   // photolysis types
    int CODELEN = 0;  // statements in the generated routines (printed only)
    float TPRN = 0;   // next output time of the running integration, minutes
    int N2C = 0;      // unclassed species between the build-up and the active class
    int NPARM = 0;    // rate parameters in PAR

    platform::Array1<int, 4> reserved{};  // the four reserved indices of the model file, kept as read
    int highest_coef = 0;                 // highest COEF index of the generated constants

    int IDIL = 0;   // COEF index of the dilution rate (0 = none)
    int ITEMP = 0;  // COEF index of the temperature (0 = the model has none)
    int IVOL = 0;   // COEF index of the volume whose slope gives dilution
    int IINT1 = 0;  // COEF index of a coefficient set by the program only
    int IDILV = 0;  // COEF index of the dilution computed from the volume
    int INDVA = 0;  // first COEF index of the aloft values, one per active species (0 = none)
    int ILIGHT = 0; // COEF index of "#LIGHT1" while the light follows the sun, else 0
    int ISPM = 0;   // species index of the third body M (0 = none)

    int NSAVE = 0;         // entries in the restore list
    int NVC = 0;           // time-varying coefficients
    int IGETALO = -9999;   // calculation number of the aloft data (-9999 = none asked for)
    int NACT = 0;          // active species, also the solver's equation count
    float TVC = 0;         // end of the current piece of the time-varying coefficients, minutes

    platform::Array1<float, MAXNS> C{};       // species values, ppm
    platform::Array1<float, MAXCOEF> COEF{};  // coefficients: named, generated constants, photolysis rates
    platform::Array1<float, MAXRXN> RK{};     // rate constant of each reaction
    platform::Array1<int, MAXPHK> IPHK{};     // COEF index of each photolysis type's rate
    platform::Array1<int, MAXVCO> IVC{};      // target of each time-varying coefficient: COEF index, or NCO + species

    int NLTEMP = 0;  // entries of LTEMP
    int ICOEF1 = 0;  // first COEF index of the generated constants

    int NVTCO = 0;                                  // temperature-varying coefficients
    int NVTPTS = 0;                                 // temperatures of their table
    platform::Array1<float, MAXVTPTS> VTT{};        // table temperatures, increasing, K
    platform::Array1<int, MAXVTCO> IVTCO{};         // COEF index of each temperature-varying coefficient
    platform::Array2<float, MAXVTCO, MAXVTPTS> VTCO{};  // VTCO(k, j): coefficient k at temperature VTT(j)

    platform::Array1<int, MAXRUN> NCHRUN{};  // data channels of each fitted run
    platform::Array1<int, MAXPHK> PZMETH{};  // zenith-angle fit method of each photolysis type (0 = no fit)

    int NMAXSP = 0;                               // tracked maxima (negative: tracking suspended)
    platform::Array1<int, MAXMAXSP> IMAX{};       // index of each tracked species within the active class
    platform::Array1<float, MAXMAXSP> CMAXV{};    // maximum so far, ppm
    platform::Array1<float, MAXMAXSP> TMAXV{};    // time of that maximum, minutes
};

}  // namespace boxmodel
