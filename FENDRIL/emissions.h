#pragma once
// Emission profiles: the SAROAD assignment tables, the profile input of an
// .EMIT block and the emissions lumping with its carbon and mass reports.
#include <cstdint>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"

namespace lumping {

constexpr int MAXSPE = 1000;  // SAROAD entries
constexpr int MAXCLS = 1000;  // detailed assignments
constexpr int MAXCLM = 100;   // mixture members
constexpr int MAXUNK = 100;   // unknown SAROAD numbers listed per profile

struct SaroadTables {
    int16_t NSAR = 0, NDET = 0, NMIX = 0;
    platform::Array1<int32_t, MAXSPE> SARNUM{};
    platform::Array1<int16_t, MAXSPE> SARNC{};
    platform::Array1<float, MAXSPE> SARMW{};
    platform::Array1<int16_t, MAXSPE> SARFST{}, SARLST{};
    platform::Array1<Name8, MAXCLS> DETNAM;
    platform::Array1<float, MAXCLS> DETFRC{};
    platform::Array1<Name8, MAXCLM> MIXNAM;
    platform::Array1<float, MAXCLM> MIXMOL{};
    platform::Array1<int16_t, MAXCLM> MIXNC{};
    platform::Array1<float, MAXCLM> MIXMW{};
};

// The profile reader's own values, set anew for each block.
struct ProfileState {
    float factor = 1;
    float nonmethane_carbon = 0;
    int16_t nunk = 0;
    platform::Array1<int32_t, MAXUNK> unk_number{};
    platform::Array1<float, MAXUNK> unk_weight{};
};

void LDSAR(LumpProgram& prog, SaroadTables& sar, platform::TextFile& file, platform::FixedString<4>& SARTYP,
           bool& IERR);
void LMPEMI(LumpProgram& prog, const SaroadTables& sar, ProfileState& st, int16_t IOUT, EmissionProfile& profile,
            int16_t& NRMODE);
void LMPSUB(LumpProgram& prog, LumpTables& t, int16_t IOUT, int16_t IPRT, const EmissionProfile& profile);

}  // namespace lumping
