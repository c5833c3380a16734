/*
 * Forwards each engine call to the free function of the same name, adding the state the engine
 * owns. RDLUMP, ILMPSB and LMPSUB share one set of tables, and the mixture state lasts from one
 * ILMPSB call to the next. The lumping:: qualifier selects the free function over the member.
 */
#include "FENDRIL/fendril_engine.h"

#include "FENDRIL/rdlump.h"

namespace lumping {

void FendrilEngine::RDLUMP(LumpProgram& prog, platform::TextFile& control, int16_t MODE) {
    lumping::RDLUMP(prog, s_->tables, control, MODE);
}

void FendrilEngine::ILMPSB(LumpProgram& prog, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE, bool NOPRE,
                           bool TEST) {
    lumping::ILMPSB(prog, s_->tables, s_->mixture, IOUT, NGTYPE, NOPRE, TEST);
}

void FendrilEngine::LDSAR(LumpProgram& prog, platform::TextFile& file, platform::FixedString<4>& SARTYP, bool& IERR) {
    lumping::LDSAR(prog, s_->saroad, file, SARTYP, IERR);
}

void FendrilEngine::LMPEMI(LumpProgram& prog, int16_t IOUT, EmissionProfile& profile, int16_t& NRMODE) {
    lumping::LMPEMI(prog, s_->saroad, s_->profile, IOUT, profile, NRMODE);
}

void FendrilEngine::LMPSUB(LumpProgram& prog, int16_t IOUT, int16_t IPRT, const EmissionProfile& profile) {
    lumping::LMPSUB(prog, s_->tables, IOUT, IPRT, profile);
}

}  // namespace lumping
