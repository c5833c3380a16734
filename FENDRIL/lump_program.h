#pragma once
// The lumping program's main routine, shared by every build of it.
//
// The main routine reads the command line and the parameter file, copies the
// run input file to the model input file and hands its lumping commands to a
// lumping engine; the spectral commands go to a second plug-in. A build
// plugs in as follows:
//
//   struct MyEngine final : lumping::LumpEngine { ... };     // control file, mixtures, emissions
//   int main(int argc, char** argv) {
//       MyEngine engine;
//       lumping::SpectralCommands spectra;                   // or a build's own
//       return lumping::lumping_main(argc, argv, engine, spectra);
//   }
//
// Engines read further input lines through prog.in (INBUF), write to prog.out
// (file number 4), and end the program on their own fatal errors with
// fatal_stop() (exit 2, the output kept). The main routine owns the error end
// (output and STATUS.TMP removed, exit 2).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FENDRIL/linfit.h"
#include "FENDRIL/lump_shared.h"
#include "platform/array1.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "textinput/fields.h"
#include "textinput/linereader.h"

namespace lumping {

constexpr int16_t kOutputUnit = 4;  // the model input file

constexpr int MAXDMS_PROFILE = 200;  // detailed species of one emission profile

// The emitted-species list of one .EMIT block: moles, carbon number and
// molecular weight per detailed species, with the block's totals.
struct EmissionProfile {
    int16_t NDMS = 0;
    platform::Array1<platform::FixedString<8>, MAXDMS_PROFILE> DMSNAM;
    platform::Array1<float, MAXDMS_PROFILE> DMSMOL{}, DMSCN{}, DMSMW{};
    float TOTMOL = 0, TOTC = 0, TOTWT = 0, UNKWT = 0;
};

// The main routine's own values (kept for the whole run).
struct MainValues {
    std::string default_model;     // DFLMOD=, or the first MODEL= line
    std::string control_file;      // third word, LPC=, .LUMP LPC
    std::string third_word;        // the command line's third word
    std::string model_prefix;      // MPR=, MODPRE=
    std::string varysd_prefix;     // VARYSD=, .LUMP VARYSD= (never extended)
    std::string model_directory;   // MOD= (never extended)
    std::string photolysis_model;  // PHFMOD=
    std::string spectrum_directory;  // SDR=
    std::string saroad_file;       // SARPRM=
    platform::FixedString<4> saroad_type;  // SARTYPE=
    platform::Array1<int16_t, 10> NGTYPE{};
    bool no_prefix = false;
    bool saroad_unread = true;
    bool intin_pending = false;
    bool sdadj_pending = false;
    bool test_mixture = false;
    bool emit_seen = false;  // an .EMIT line was processed
};

struct LumpProgram;

// The lumping of one build: its control file, one mixture, and the emission entry points.
struct LumpEngine {
    // Extension of the control file and name of its configuration key ("LPC").
    virtual std::string_view LPCTYP() const = 0;
    // Reads the control file open in `control` (closed on return); MODE 3 for .LUMP, 2 for .EMIT.
    virtual void RDLUMP(LumpProgram& prog, platform::TextFile& control, int16_t MODE) = 0;
    // One mixture, read from the input up to a "." line.
    virtual void ILMPSB(LumpProgram& prog, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE, bool NOPRE,
                        bool TEST) = 0;
    // The SAROAD assignment file open in `file`; IERR on failure.
    virtual void LDSAR(LumpProgram& prog, platform::TextFile& file, platform::FixedString<4>& SARTYP, bool& IERR) = 0;
    // One .EMIT block read from the input into the profile (NDMS = 0: nothing to lump).
    virtual void LMPEMI(LumpProgram& prog, int16_t IOUT, EmissionProfile& profile, int16_t& NRMODE) = 0;
    // The profile lumped into model species with its reports.
    virtual void LMPSUB(LumpProgram& prog, int16_t IOUT, int16_t IPRT, const EmissionProfile& profile) = 0;

protected:
    ~LumpEngine() = default;
};

// The spectral commands (#VARYSD=, #SDADJ, .SD-, .DSD-). Each reports
// success through its status; this base has none of them built and reports
// failure, so that a build without them ends with the commands' error end.
struct SpectralCommands {
    virtual ~SpectralCommands() = default;
    // Varied spectrum: STATUS holds the output file number on entry, 0 on return is a failure.
    virtual void VSDSUB(LumpProgram& prog, int16_t& STATUS, std::string_view varied_name,
                        std::string_view photolysis_model);
    // The #SDADJ adjustment block; nonzero status is a failure.
    virtual void SDADJ1(LumpProgram& prog, int16_t& STATUS);
    // One adjusted spectrum (text from column 5 of .SD-, or " Use Run"); nonzero status is a failure.
    virtual void SDADJ(LumpProgram& prog, std::string_view name, std::string_view spectrum_directory,
                       int16_t& STATUS);
};

struct LumpProgram {
    platform::Console* con = nullptr;
    textinput::InputLine in;
    textinput::FieldTable fields;
    platform::TextFile out;  // file number 4
    std::string input_name;
    std::string output_name;
    MainValues main;
    MainShared shared;
    EmissionProfile profile;
    LinFitState fit;

    // The sink of a file number: the output for 4, none for 0.
    platform::RecordSink* sink(int16_t unit);
};

// The whole program: exit status 0 after the status line, 2 on every error it reports.
int lumping_main(int argc, char** argv, LumpEngine& engine, SpectralCommands& spectra);
// The same on a state of the caller's, without the program frame: an error
// ends with platform::ProgramStop after the output and STATUS.TMP are dealt with.
void lumping_run(LumpProgram& prog, const std::string& command_tail, LumpEngine& engine, SpectralCommands& spectra);

// A fatal error of a routine called by the main routine: the messages are on
// the console already; STATUS.TMP is removed, the output kept, exit 2.
[[noreturn]] void fatal_stop(std::string_view stderr_message = {});

// Free-format console lines of texts put back to back.
void console_texts(LumpProgram& prog, std::initializer_list<std::string_view> texts);

}  // namespace lumping
