#pragma once
// All shared data blocks of one box-model program. A build's main creates one
// BoxState and passes it by reference; nothing else holds run state.
#include "boxmodel/chemistry/block_defaults.h"
#include "boxmodel/chemistry/block_files.h"
#include "boxmodel/chemistry/block_fit.h"
#include "boxmodel/chemistry/block_io.h"
#include "boxmodel/chemistry/block_irates.h"
#include "boxmodel/chemistry/block_model.h"
#include "boxmodel/chemistry/block_names.h"
#include "boxmodel/chemistry/block_rates.h"
#include "boxmodel/chemistry/block_restore.h"
#include "boxmodel/chemistry/block_run_control.h"
#include "boxmodel/chemistry/block_solver.h"
#include "boxmodel/chemistry/block_spectrum.h"
#include "boxmodel/chemistry/solar_model.h"

namespace boxmodel {

struct BoxState {
    ModelBlock model;            // species, coefficients, rate constants, tables of the model file
    RateParameterBlock rates;    // reaction types and rate parameters, photolysis parameter rows
    DefaultsBlock defaults;      // values each calculation starts from
    NamesBlock names;            // species, coefficient, reaction and photolysis names, titles
    RunControlBlock run;         // times, temperature, tolerances, options, error counts
    FileNameBlock files;         // program and input names, directories
    SolverBlock solver;          // stiff solver state and work arrays, derivatives, rates
    IntegratedRateBlock irates;  // integrated reaction rates
    RestoreList restore;         // rate values to put back at the next calculation
    FitControlBlock fit;         // state of a parameter fit
    FitLogBlock fitlog;          // the fit's log file name
    FitWorkBlock fitwork;        // the fitted parameters and the fitting step's working values
    SpectrumBlock spectrum;      // current spectral distribution
    SolarModel sun;              // solar spectrum model of the time-of-day light
    IntegrationDriverState integ;  // the integration driver's saved values
    DriverState driver;          // the run driver's own values
    BoxIO io;                    // console, clock, routines, line reader, open files
};

// The run options' defaults of a new model section, in every block that has
// such a field (the loader's own option values excepted).
inline void set_option_defaults(BoxState& s) {
    s.run.set_option_defaults();
    s.model.NVC = 0;
    s.model.NSAVE = 0;
    s.files.LOGEXTF.clear();
    s.names.TITLEDEF.clear();
}

}  // namespace boxmodel
