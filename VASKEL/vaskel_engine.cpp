/*
 * Connects the assignment code to the engine interface. RDLUMP fills the tables held through s_
 * and ILMPSB uses them for each mixture, so the control file has to be read first. The emission
 * methods all end in no_emissions, which reports and does not return.
 */
#include "VASKEL/vaskel_engine.h"

#include "VASKEL/ilmpsb.h"
#include "VASKEL/rdlump.h"

namespace vaskel {

namespace {

[[noreturn]] void no_emissions(lumping::LumpProgram& prog) {
    lumping::console_texts(prog, {"Emissions lumping not supported."});
    lumping::fatal_stop();
}

}  // namespace

void VaskelEngine::RDLUMP(lumping::LumpProgram& prog, platform::TextFile& control, int16_t) {
    // The qualifier is needed: the plain name would find this member function instead.
    vaskel::RDLUMP(prog, s_->tables, control);
}

void VaskelEngine::ILMPSB(lumping::LumpProgram& prog, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE, bool,
                          bool) {
    NGTYPE(1) = 0;
    vaskel::ILMPSB(prog, s_->tables, s_->mixture, IOUT);
}

void VaskelEngine::LDSAR(lumping::LumpProgram& prog, platform::TextFile&, platform::FixedString<4>&, bool&) {
    no_emissions(prog);
}

void VaskelEngine::LMPEMI(lumping::LumpProgram& prog, int16_t, lumping::EmissionProfile&, int16_t&) {
    no_emissions(prog);
}

void VaskelEngine::LMPSUB(lumping::LumpProgram& prog, int16_t, int16_t, const lumping::EmissionProfile&) {
    no_emissions(prog);
}

}  // namespace vaskel
