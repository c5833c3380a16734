/*
 * Follows a species name through the substitution table until no entry fits, scaling its
 * quantities on the way, and appends zeroed entries to the model species table.
 */
#include "FENDRIL/ilmpsb.h"
#include "FENDRIL/lump_ends.h"

namespace lumping {

void substitute(LumpProgram& prog, const LumpTables& t, Name8& name, float& amount, float* carbon, float* mass) {
    const Name8 given = name;
    int replaced = 0;
    for (int s = 1; s <= t.NSUBST; ++s) {
        if (t.SUBFRM(s) != name) continue;
        // Every chain without a cycle ends within as many steps as there are substitutions.
        if (++replaced > t.NSUBST) {
            console_texts(prog, {"SUBSTITUTIONS FORM A CYCLE FOR SPECIES = \"", given.trimmed(), "\""});
            error_end();
        }
        name = t.SUBTO(s);
        amount *= t.SUBFAC(s);
        // With factor 2, an amount of 3 and a carbon of 4 become 6 and 2, so their product stays
        // 12.
        if (carbon != nullptr) *carbon /= t.SUBFAC(s);
        if (mass != nullptr) *mass /= t.SUBFAC(s);
        // The scan restarts at entry 1, since the new name may itself be replaced.
        s = 0;
    }
}

void add_model_species(LumpProgram& prog, LumpTables& t, const Name8& name) {
    if (t.NMSP >= NMODSP) {
        console_texts(prog, {"INCREASE MMODSP IN LUMPSPEC"});
        fatal_stop();
    }
    const int s = ++t.NMSP;
    t.MSNAME(s) = name;
    t.MSNC(s) = 0;
    t.MSAUX(s) = 0;
    t.MSKOH(s) = 0;
}

}  // namespace lumping
