#pragma once
// The lumping engine of FENDRIL: the control file with its parameter data
// sets, the lumping of mixtures by groups, and the emissions lumping.
#include <memory>

#include "FENDRIL/emissions.h"
#include "FENDRIL/ilmpsb.h"
#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"

namespace lumping {

struct FendrilState {
    LumpTables tables;
    MixtureState mixture;
    SaroadTables saroad;
    ProfileState profile;
};

class FendrilEngine final : public LumpEngine {
public:
    FendrilEngine() : s_(std::make_unique<FendrilState>()) {}

    std::string_view LPCTYP() const override { return "LPC"; }
    void RDLUMP(LumpProgram& prog, platform::TextFile& control, int16_t MODE) override;
    void ILMPSB(LumpProgram& prog, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE, bool NOPRE,
                bool TEST) override;
    void LDSAR(LumpProgram& prog, platform::TextFile& file, platform::FixedString<4>& SARTYP, bool& IERR) override;
    void LMPEMI(LumpProgram& prog, int16_t IOUT, EmissionProfile& profile, int16_t& NRMODE) override;
    void LMPSUB(LumpProgram& prog, int16_t IOUT, int16_t IPRT, const EmissionProfile& profile) override;

    FendrilState& state() { return *s_; }

private:
    std::unique_ptr<FendrilState> s_;
};

}  // namespace lumping
