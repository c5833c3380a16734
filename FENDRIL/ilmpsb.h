#pragma once
// The lumping of one mixture: explicit species keep their names, parameter
// species are collected into the control file's groups, and each group used
// becomes one lumped species with its amount, averaged kOH and parameters.
#include <cstdint>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"

namespace lumping {

// What the mixture lumping keeps between mixtures.
struct MixtureState {
    bool reset_pending = true;
    bool keep_model_species = true;
    bool nolump = false;
    bool rename = true;
    bool parms = true;
    bool range_fit = false;
    int16_t saved_nmsp = 0;
    platform::Array1<Name8, MAXGRP> member;
    platform::Array1<bool, MAXGRP> used{};
    platform::Array1<bool, MAXGRP> free_group{};
    platform::Array1<int16_t, 9> count{};
    platform::Array1<int16_t, 9> base_digit{};
};

void ILMPSB(LumpProgram& prog, LumpTables& t, MixtureState& m, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE,
            bool NOPRE, bool TEST);

// A name after the substitutions (chains followed; amount times their
// factors). A chain longer than the table is a cycle: the program ends naming the species.
void substitute(LumpProgram& prog, const LumpTables& t, Name8& name, float& amount, float* carbon = nullptr,
                float* mass = nullptr);

// A name that becomes a model species (carbon number and second factor 0);
// past NMODSP the program ends.
void add_model_species(LumpProgram& prog, LumpTables& t, const Name8& name);

}  // namespace lumping
