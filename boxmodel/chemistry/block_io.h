#pragma once
// The box model's connections to the outside: console, clock, the mechanism's
// generated routines, the line reader and field table, and the files that the
// routines open on their fixed file numbers. One per program, in BoxState.
#include <string>

#include "boxmodel/chemistry/mechanism.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/records.h"
#include "textinput/fields.h"
#include "textinput/linereader.h"
#include "textinput/records.h"

namespace boxmodel {

struct BoxState;
struct RunSteps;  // boxmodel/run/run_steps.h

// What the integration calls at output times; the run driver and the fitting
// step fill it in (tests record the calls).
struct IntegrationHooks {
    virtual void PRNTC(BoxState& s) = 0;   // listing and stored results at an output time
    virtual void OPTSAV(BoxState& s) = 0;  // fitting run: first data record of the run
    virtual void OPTSV1(BoxState& s) = 0;  // fitting run: model values at a data time

protected:
    ~IntegrationHooks() = default;
};

struct BoxIO {
    platform::Console* console = nullptr;          // file number 6 (and the keyboard, 5)
    platform::Clock* clock = nullptr;              // date and time of day
    const MechanismRoutines* mech = nullptr;       // the build's generated routines
    IntegrationHooks* hooks = nullptr;             // output-time calls of the integration

    textinput::InputLine input;                    // the line reader and its input-line block
    textinput::FieldTable fields;                  // the last split line

    // The run listing (file number 4): the listing file, or a test's sink.
    platform::RecordSink* listing = nullptr;
    platform::TextFile listing_file;

    textinput::RecordFile cdt;      // 7: CALCnnnn.CDT of the calculation being stored
    platform::TextFile cda;         // 7: CALCnnnn.CDA, the text twin
    platform::TextFile csv;         // the model's comma-separated file, open for the whole run
    textinput::RecordFile rdt;      // 8: CALCnnnn.RDT, the rate data file
    platform::ByteFile cdt_framed;  // 7: a length-framed CALCnnnn.CDT being appended to
    platform::ByteFile rdt_framed;  // 8: a length-framed CALCnnnn.RDT being appended to
    platform::TextFile scratch9;    // 9: short-lived text opens (model file, counter, .SDR, ...)
    textinput::RecordFile record9;  // 9: short-lived binary opens (stored calculations)
    textinput::RecordFile absqy;    // 10: ABSQY.TMP, the absorption data
    platform::TextFile log10;       // 10: the optimisation log while a comment block is copied
    textinput::RecordFile vco;      // 11: VCO.TMP, the pieces of the time-varying coefficients
    platform::TextFile vco_text;    // 11: VCO.TMP while the .VARYCO lines are copied
    platform::TextFile unit12;      // 12: configuration files, the optimisation log, CALC.PRM
    textinput::RecordFile opt_out;  // 7: output data file of a fitting pass
    textinput::RecordFile opt_in;   // 8: input data file of a fitting pass
};

// The integration driver's own values kept between its calls.
struct IntegrationDriverState {
    platform::Array1<float, 64 * 64> PW;  // iteration matrix handed to the solver
    int ITOL = 1;                         // scalar tolerances
    int IOPT = 0;                         // 1 on the first solver call of a calculation
    float TOUT = 0;                       // time the current solver call integrates to
    bool integrated_before = false;       // an integration of this run has begun
    std::string record;                   // buffer of the per-step lines, kept so that steps allocate nothing
};

// The run driver's own values.
struct DriverState {
    std::string command_tail;       // the program's arguments joined by blanks, read by INTINI
    RunSteps* steps = nullptr;      // the routines the run loop calls (tests: doubles)
    float clock_at_start = 0;       // SECNDS reading at the start of the run
    double integration_seconds = 0; // total time spent integrating
    int calculations = 0;           // calculations integrated
    bool any_abort = false;         // some integration of the run failed
    int highest_calcno = 0;         // highest calculation number given in the run
};

}  // namespace boxmodel
