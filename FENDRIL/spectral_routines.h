#pragma once
// The spectral commands of the lumping program's builds: #VARYSD= through
// VSDSUB, #SDADJ through SDADJ1, ".SD-" and ".DSD-" through SDADJ.
#include "FENDRIL/lump_program.h"
#include "FENDRIL/sdadj.h"
#include "FENDRIL/vsdsub.h"

namespace lumping {

class SpectralRoutines final : public SpectralCommands {
public:
    void VSDSUB(LumpProgram& prog, int16_t& STATUS, std::string_view varied_name,
                std::string_view photolysis_model) override {
        lumping::VSDSUB(prog, STATUS, varied_name, photolysis_model);
    }
    void SDADJ1(LumpProgram& prog, int16_t& STATUS) override { lumping::SDADJ1(prog, table_, STATUS); }
    void SDADJ(LumpProgram& prog, std::string_view name, std::string_view spectrum_directory,
               int16_t& STATUS) override {
        lumping::SDADJ(prog, table_, name, spectrum_directory, STATUS);
    }

private:
    AdjustmentTable table_;
};

}  // namespace lumping
