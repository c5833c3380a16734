#pragma once
// The tables of the NOx calibration program: one species, its calibrations,
// calibration assignments and runs, with the fit's kept state (two-point
// variant).
#include <cstdint>

#include "FENDRIL/linfit.h"
#include "calibration/cal_tables.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "textinput/fields.h"

namespace calibration {

namespace nox {

constexpr int MAXCAL = 500;
constexpr int MAXAST = 120;
constexpr int MXCALA = 200;
constexpr int MAXRUN = 4000;

// Species classes: the commands each one gets.
enum class SpeciesClass { no, no2_uncertainty, other };

struct Run {
    platform::FixedString<8> id;
    int16_t day = 0;
    float fold = 0;
    int16_t asn = 0;  // assignment used (0: none)
    float fnew = 0;
};

}  // namespace nox

struct NoxState {
    platform::FixedString<40> calname, outname, listname;
    platform::FixedString<16> stamp;

    platform::FixedString<8> species;
    platform::FixedString<4> instno;  // right-justified
    platform::FixedString<8> instid;
    float min_unc = 0.02F;  // fraction
    nox::SpeciesClass cls = nox::SpeciesClass::other;

    int16_t ncal = 0;
    platform::Array1<Calibration, nox::MAXCAL> cals{};
    int16_t nast = 0;
    platform::Array1<Assignment, nox::MAXAST> asts{};
    int16_t nrun = 0;
    platform::Array1<nox::Run, nox::MAXRUN> runs{};

    lumping::LinFitState fit;
    textinput::FieldTable fields;

    NoxState() { fit.two_point_variant = true; }
};

}  // namespace calibration
