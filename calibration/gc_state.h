#pragma once
// The tables of the GC calibration program: chamber species list, CHANGES
// days, species and types, species/type records, calibrations, calibration
// assignments, runs and the GC run-id list, with the fit's kept state.
#include <cstdint>
#include <string>
#include <vector>

#include "FENDRIL/linfit.h"
#include "calibration/cal_tables.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "textinput/fields.h"

namespace calibration {

constexpr int MAXNAM = 400;   // chamber species list
constexpr int MAXBRK = 20;    // CHANGES days
constexpr int MAXVOC = 50;    // species list, unrecognized list
constexpr int Maxtyp = 20;    // type list
constexpr int MAXSPE = 200;   // species/type records
constexpr int MAXCAL = 500;   // calibrations
constexpr int MAXAST = 200;   // calibration assignments
constexpr int MXCALA = 100;   // fit points of one assignment
constexpr int MAXRUN = 4000;  // run entries
constexpr int MAXEC = 200;    // GC run-id list

// Type list entries 1 and 2.
constexpr int16_t kUnknownType = 1, kBlankType = 2;

using Name8 = platform::FixedString<8>;
using Name40 = platform::FixedString<40>;

struct SpeciesTypeRecord {
    int16_t species = 0;
    int16_t type = 0;
    int16_t first_cal = 0;
    float min_unc = 0;  // percent
    float low = 9.9E16F, high = 0.0F;
    int16_t runs = 0;  // runs assigned; after the walk, runs written
    int16_t assignments_tabulated = 0;
    float avg_unc = 0, max_unc = 0, min_unc_seen = 9.99E9F;
};

struct RunEntry {
    Name8 id;
    int16_t day = 0;
    float fold = 0;
    int16_t record = 0;
    int16_t status = 0;  // matching verdict; after the walk the assignment used
    int16_t flag = 0;    // 1: F(old) was 1.0 ("#"); 2: listed under an unknown header ("*")
    float fnew = 0;
};

// Matching verdicts.
constexpr int16_t kDecided = 0, kNoOldFactor = 1, kOutOfRange = 2, kAmbiguous = 3, kNoTypedRecord = 4;

struct Species {
    Name8 name;
    int16_t unknown_record = 0;
    int16_t first_asn = 0;
};

// One point of the plot scratch sequence: a record separator (-record, -1),
// a calibration marker (day, -1) or a run point (day, factor).  Kept in
// memory; separators are marked, so that no day can pass for one.
struct PlotPoint {
    int16_t day;
    float value;
    bool separator = false;
};

struct GcState {
    // Command line.
    Name40 calname, outname, listname;
    bool runs_only = false;
    platform::FixedString<16> stamp;

    // Header of the calibration file.
    platform::FixedString<4> inst;
    Name8 label;
    float global_unc = 0;
    float range_factor = 1.05F;

    int16_t nnam = 0;
    platform::Array1<Name8, MAXNAM> chamber{};
    platform::Array1<bool, MAXNAM> calibrated{};

    int16_t nbrk = 0;
    platform::Array1<int16_t, MAXBRK> breaks{};

    int16_t nvoc = 0;
    platform::Array1<Species, MAXVOC> species{};
    int16_t nbad = 0;
    platform::Array1<Name8, MAXVOC> bad{};

    int16_t ntyp = 2;
    platform::Array1<Name8, Maxtyp> types{};

    int16_t nspe = 0;
    platform::Array1<SpeciesTypeRecord, MAXSPE + 1> records{};  // + the sentinel

    int16_t ncal = 0;
    platform::Array1<Calibration, MAXCAL> cals{};

    int16_t nast = 0;
    platform::Array1<Assignment, MAXAST> asts{};

    int16_t nrun = 0;
    platform::Array1<RunEntry, MAXRUN> runs{};

    bool id_list_exists = false;
    int16_t nid = 0;
    platform::Array1<Name8, MAXEC> ids{};

    lumping::LinFitState fit;
    textinput::FieldTable fields;
    std::vector<PlotPoint> plot;

    GcState() {
        types(1) = "Unknown";
        types(2) = "";
    }

    // Calibrations of record s: first_cal(s) .. first_cal(s+1) - 1.
    int16_t last_cal(int s) const { return static_cast<int16_t>(records(s + 1).first_cal - 1); }
};

}  // namespace calibration
