#pragma once
// The lumping tables of this program's engine: parameter species with their
// parameters, substitutions, model species, groups with their accumulators and
// the explicit species of the mixture in hand. Filled by the control-file
// reader and the parameter data sets, used by the mixture and emissions lumping.
#include <cstdint>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace lumping {

constexpr int MAXAA = 260;   // parameter species
constexpr int MXAAPM = 180;  // parameters per species
constexpr int MAXSUB = 300;  // substitutions
constexpr int NMODSP = 60;   // model species
constexpr int MAXGRP = 16;   // groups, group 1 included
constexpr int MAXEXP = 100;  // explicit species of one mixture
constexpr int MAXINP = 20;   // PARM lines of the run

using Name8 = platform::FixedString<8>;

struct LumpTables {
    int16_t NPSP = 0;
    int16_t NSUBST = 0;
    int16_t NPM = 0;
    int16_t NMSP = 0;
    float INTOH = 0;  // ppm-min; 1.0E20 = not given, negative = infinite
    bool SHORTF = true;
    int16_t NGRP = 0;
    int16_t NEXPL = 0;
    float RT = 0, CONV = 0, TRATIO = 0;
    float PRESS = 0;
    bool PRODMD = false;

    // Parameter species.
    platform::Array1<Name8, MAXAA> PSNAME;
    platform::Array1<float, MAXAA> KOH{};
    platform::Array1<int16_t, MAXAA> PSTYPE{};
    platform::Array2<float, MXAAPM, MAXAA> PARM{};

    // Parameters.
    platform::Array1<platform::FixedString<6>, MXAAPM> PMNAME;
    platform::Array1<bool, MXAAPM> PMKIN{};
    platform::Array1<Name8, MXAAPM> PMPROD;

    // Substitutions.
    platform::Array1<Name8, MAXSUB> SUBFRM, SUBTO;
    platform::Array1<float, MAXSUB> SUBFAC{};

    // Model species.
    platform::Array1<Name8, NMODSP> MSNAME;
    platform::Array1<int16_t, NMODSP> MSNC{};
    platform::Array1<float, NMODSP> MSAUX{};
    platform::Array1<float, NMODSP> MSKOH{};

    // Groups 1 to NGRP (element 0 of the names, the prefix, is in MainShared).
    platform::Array1<platform::FixedString<4>, MAXGRP> GRNAME;
    platform::Array1<platform::FixedString<2>, MAXGRP> GRSHRT;
    platform::Array1<int16_t, MAXGRP> GRTYPE{}, GRWT{};
    platform::Array1<float, MAXGRP> GRKLO{}, GRKREF{}, GRA{}, GRE{}, GRB{};
    platform::Array1<float, MAXGRP> GRAMT{}, GRKSUM{}, GRWSUM{};
    platform::Array2<float, MXAAPM, MAXGRP> GRPSUM{};
    // Carbon and mass sums of the emissions lumping.
    platform::Array1<float, MAXGRP> GRCARB{}, GRWC{}, GRMASS{}, GRWM{};

    // Explicit species of the mixture or profile in hand.
    platform::Array1<Name8, MAXEXP> EXNAME;
    platform::Array1<float, MAXEXP> EXAMT{}, EXCARB{}, EXMASS{};

    // PARM types recorded over the whole run.
    int16_t NINP = 0;
    platform::Array1<int16_t, MAXINP> INPTYP{};
};

}  // namespace lumping
