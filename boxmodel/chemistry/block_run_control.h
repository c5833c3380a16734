#pragma once
// Times, temperature, tolerances, light geometry, error counts and the run's
// option flags, shared by the run control, the chemistry and the fitting.
// The in-class values are the run options' defaults, which every model
// section starts from (set_option_defaults).
#include <cstdint>

namespace boxmodel {

struct RunControlBlock {
    int IERR = 0;       // return code of several readers (0 ok)
    float TEMP = 0.0f;  // temperature, K (0 before a model is loaded: the model's default is used)
    float T = 0.0f;     // current model time, minutes
    float T0 = 0.0f;    // start time of the calculation, minutes
    float TEND = 360.0f;  // end time of the calculation, minutes
    float DPRN = 10.0f;   // output interval, minutes
    float CMIN = 0.01f;   // lower concentration scale: absolute tolerance is EPS * CMIN
    float CMAX = 1.0f;    // value of the option CMAX (printed only)
    float EPS = 1.0e-4f;  // relative tolerance of the solver
    int MF = 22;          // solver method flag
    int CALCNO = 0;       // number of the calculation being stored (0: none in this section)
    float LAT = 34.06f;   // latitude, degrees
    float DEC = 23.5f;    // solar declination, degrees
    float TSTART = 0.0f;  // time of day at model time 0, minutes after midnight
    float T300 = 0.0f;    // reference temperature of the rate expressions' power term, K
    int NSAVSS = -1;      // steady-state species saved with a calculation (-1: not given)
    int LCSAVE = -1;      // index in C of the last species saved with a calculation
    int NERR = 0;         // input errors of the current model section or calculation
    int IVCTEMP = 0;      // time-varying coefficient driving the temperature (0: none)
    int IVCDIL = 0;       // time-varying coefficient that is the dilution volume (0: none)
    int MAXSTP = 500;     // step limit per solver call
    int NERRT = 0;        // input errors of the whole run
    float VALUE = 0.0f;   // scratch value shared by several routines
    float SUNRISE = 0.0f; // time of day of sunrise, minutes after midnight
    float PHREF = 0.0f;   // rate that the normalisation photolysis shall have
    float TLASTD = -1.6e38f;   // model time of the last derivative evaluation that updated the time-dependent inputs
    float TODLAST = -1.6e38f;  // last time of day handled by the light routine, minutes
    int NSWL = 0;         // points of the current spectral distribution
    int NCALC = 0;        // last calculation number, as in the calculation counter file

    bool LSTORE = false;    // store the calculations
    bool WRITDY = false;    // print derivatives at output times
    bool WRITR = false;     // print reaction rates at output times
    bool DEBUG = false;     // per-step line of the solver hook
    bool NPMODL = false;    // do not print the model
    bool LSTOPERR = true;   // stop the run at the first calculation with input errors
    bool VARYHV = false;    // light varies with the time of day
    bool LWRCNT = true;     // the calculation counter file may be rewritten at the end
    bool LEOF = false;      // the model input file has ended
    bool LABORT = false;    // the run was aborted (solver failure or bad fitting input)
    bool WRITCO = false;    // print coefficients; write the final coefficients at the end
    bool LNEWMOD = false;   // a ".END" line ended the model section
    bool LAPPEND = false;   // the calculation is appended to a stored one
    bool SHOWT = true;      // progress line during integration
    bool LRATE = false;     // write the rate data file
    bool NOPRNT = false;    // no print at output times
    bool LOPT = false;      // fitting run
    bool LECHO = true;      // echo input lines into the listing and keep the listing
    bool LRDVCO = false;    // the calculation has time-varying coefficients to build
    bool LNGT = true;       // night photolysis rates must be computed afresh
    bool LNEWSD = false;    // a new spectral distribution was read
    bool LPHKSET = false;   // a photolysis rate was set directly by input in this calculation

    float SINSIN = 0.0f;    // sin(LAT) * sin(DEC)
    float COSCOS = 0.0f;    // cos(LAT) * cos(DEC)
    float UVFAC = 1.0f;     // value of the option or command UVFAC
    float COSZ = 0.0f;      // current cosine of the solar zenith angle
    float COSZMIN = 1.0e-6f;  // floor of the zenith cosine
    float TCALC = 0.0f;     // during an integration the clock at its start (s after midnight), then the seconds it took

    bool INTRATE = false;   // integrate the reaction rates
    bool NOCHEM = false;    // chemistry off: rate constants and photolysis rates zero
    bool LSUN = false;      // solar-spectrum light model (else zenith-angle fits)
    bool LMAXONLY = false;  // run only to find a species' maximum
    bool LCONT = false;     // the calculation continues the previous one
    int PHREFI = 0;         // photolysis type used for normalisation (0: none)
    bool LASC = false;      // write the text twin of the calculation data file
    bool LCSV = false;      // write the model's comma-separated file

    int16_t ISTATE = 1;     // solver status: 1 start, 2 after success, negative after failure
    bool LFIRST = false;    // true only during the hook call at the start time
    float TOLD = 0.0f;      // time of the last accepted step the hook integrated to
    int NGET = 0;           // calculation number asked for by ".GET"
    bool pz_warnings = true;  // zenith-fit warnings still enabled; the first one disables them for the run

    // The run options' defaults, set at the start of every model section.
    void set_option_defaults() {
        const RunControlBlock d;
        MF = d.MF;
        MAXSTP = d.MAXSTP;
        SHOWT = d.SHOWT;
        LSTOPERR = d.LSTOPERR;
        PHREFI = d.PHREFI;
        PHREF = d.PHREF;
        LSTORE = d.LSTORE;
        NCALC = d.NCALC;
        LWRCNT = d.LWRCNT;
        LRATE = d.LRATE;
        LASC = d.LASC;
        LCSV = d.LCSV;
        NSAVSS = d.NSAVSS;
        LCSAVE = d.LCSAVE;
        WRITDY = d.WRITDY;
        WRITR = d.WRITR;
        DEBUG = d.DEBUG;
        NPMODL = d.NPMODL;
        INTRATE = d.INTRATE;
        NOCHEM = d.NOCHEM;
        CMAX = d.CMAX;
        TEMP = d.TEMP;
        IVCTEMP = d.IVCTEMP;
        IVCDIL = d.IVCDIL;
        T0 = d.T0;
        TEND = d.TEND;
        DPRN = d.DPRN;
        EPS = d.EPS;
        CMIN = d.CMIN;
        CALCNO = d.CALCNO;
        VARYHV = d.VARYHV;
        LSUN = d.LSUN;
        WRITCO = d.WRITCO;
        NOPRNT = d.NOPRNT;
        LAT = d.LAT;
        DEC = d.DEC;
        COSZMIN = d.COSZMIN;
        TSTART = d.TSTART;
        LECHO = d.LECHO;
        UVFAC = d.UVFAC;
    }
};

}  // namespace boxmodel
