/*
 * LDSAR reports failure through IERR, LMPEMI sets NDMS to 0 and leaves NRMODE alone, and LMPSUB
 * writes nothing.
 */
#include "FENDRIL/emissions.h"
namespace lumping {
void LDSAR(LumpProgram&, SaroadTables&, platform::TextFile&, platform::FixedString<4>&, bool& IERR) { IERR = true; }
void LMPEMI(LumpProgram&, const SaroadTables&, ProfileState&, int16_t, EmissionProfile& p, int16_t&) { p.NDMS = 0; }
void LMPSUB(LumpProgram&, LumpTables&, int16_t, int16_t, const EmissionProfile&) {}
}  // namespace lumping
