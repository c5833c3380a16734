/*
 * Plugs one lumping scheme into the LumpEngine interface, so callers can work through the base
 * class and hand the LumpProgram to each processing call. What the engine itself keeps between
 * calls, the assignment tables and the mixture, sits in one heap-allocated VaskelState created
 * with the engine.
 */
#pragma once
// The lumping engine of VASKEL: the assignment control file, mixtures lumped
// by assignments, and emission entry points that refuse emissions lumping.
#include <memory>

#include "FENDRIL/lump_program.h"
#include "VASKEL/assignment_tables.h"

namespace vaskel {

struct VaskelState {
    AssignmentTables tables;
    AssignmentMixture mixture;
};

class VaskelEngine final : public lumping::LumpEngine {
public:
    VaskelEngine() : s_(std::make_unique<VaskelState>()) {}

    std::string_view LPCTYP() const override { return "LCC"; }
    void RDLUMP(lumping::LumpProgram& prog, platform::TextFile& control, int16_t MODE) override;
    void ILMPSB(lumping::LumpProgram& prog, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE, bool NOPRE,
                bool TEST) override;
    void LDSAR(lumping::LumpProgram& prog, platform::TextFile& file, platform::FixedString<4>& SARTYP,
               bool& IERR) override;
    void LMPEMI(lumping::LumpProgram& prog, int16_t IOUT, lumping::EmissionProfile& profile,
                int16_t& NRMODE) override;
    void LMPSUB(lumping::LumpProgram& prog, int16_t IOUT, int16_t IPRT,
                const lumping::EmissionProfile& profile) override;

    // The reference is valid only while the engine lives, and changes made through it are seen by
    // later calls.
    VaskelState& state() { return *s_; }

private:
    // Sole owner of the state, which also makes the engine non-copyable.
    std::unique_ptr<VaskelState> s_;
};

}  // namespace vaskel
