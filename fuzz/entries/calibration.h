#pragma once
// The calibration programs' readers: the GC calibration file (read, fitted,
// walked and tabulated), the run factor listing (read against a fixed GC
// calibration file, an included file after "%%") and the NOx calibration
// file.  Everything runs in the scratch directory.
#include <memory>
#include <sstream>
#include <string_view>

#include "calibration/dorvan.h"
#include "calibration/gdorvan.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace fuzz {

struct CalibrationIo {
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con{out, in, err};
    platform::FixedClock clock{{2026, 12, 26, 12, 0, 0, 0}};
};

inline void chamber_species(calibration::GcState& s) {
    for (const char* n : {"BENZENE", "TOLUENE", "PROPENE", "NO"}) s.chamber(++s.nnam) = n;
}

// Fits, walk, table and plot after a calibration file was read.
inline void gc_reports(calibration::GcState& s, CalibrationIo& io) {
    calibration::fit_assignments(s, io.con);
    calibration::write_species_file(s, io.con);
    calibration::sort_runs(s);
    calibration::walk_records(s);
    calibration::write_table_and_plot(s);
    calibration::append_log(s, io.con);
}

inline void fuzz_gc_calibration(ScratchDir& dir, std::string_view data) {
    dir.clear();
    InDirectory here(dir);
    dir.write("FUZZ.CAL", data);
    auto state = std::make_unique<calibration::GcState>();
    calibration::GcState& s = *state;
    s.calname = "FUZZ";
    s.outname = "OUT";
    chamber_species(s);
    CalibrationIo io;
    ends_normally([&] {
        calibration::RDGCAL(s, io.con);
        gc_reports(s, io);
    });
}

// A GC calibration file with two species, two types and a CHANGES day.
inline constexpr std::string_view kListingCalibrations =
    "GC HP1 HP5890 10 1.10\n.\nCHANGES\n  9000\n"
    "BENZENE  STD\n  8900     1.200     0.050    3.50         A \n  8920     1.300     0.040    3.50\n"
    "  9010     1.500     0.020    3.70         L \n  9030     1.600     0.020    3.70\n"
    "BENZENE  LOW\n  8910     1.250     0.050    3.50         L \n  8940     1.270     0.050    3.50\n"
    "TOLUENE\n  8950     2.000     0.100    5.00         A-\n  8990     2.200     0.100    5.00         A-\n";

inline void fuzz_gc_listing(ScratchDir& dir, std::string_view data) {
    dir.clear();
    InDirectory here(dir);
    const auto parts = split_parts(data, 2);
    dir.write("RUNS.LIS", parts[0]);
    if (parts.size() > 1) dir.write("INC.LIS", parts[1]);
    dir.write("FUZZ.CAL", kListingCalibrations);
    dir.write("VZGCHP1 .LIS", "EC101\nEC102\n");
    auto state = std::make_unique<calibration::GcState>();
    calibration::GcState& s = *state;
    s.calname = "FUZZ";
    s.outname = "OUT";
    s.listname = "RUNS.LIS";
    chamber_species(s);
    CalibrationIo io;
    ends_normally([&] {
        calibration::RDGCAL(s, io.con);
        calibration::read_runs(s, io.con);
        gc_reports(s, io);
    });
}

// The NOx calibration file, with a listing of its runs (after "%%") when one
// is given, through fits, walk, table and plot.
inline void fuzz_nox_calibration(ScratchDir& dir, std::string_view data) {
    dir.clear();
    InDirectory here(dir);
    const auto parts = split_parts(data, 2);
    dir.write("FUZZ.CAL", parts[0]);
    auto state = std::make_unique<calibration::NoxState>();
    calibration::NoxState& s = *state;
    s.calname = "FUZZ";
    s.outname = "OUT";
    if (parts.size() > 1) {
        dir.write("RUNS.LIS", parts[1]);
        s.listname = "RUNS.LIS";
    }
    CalibrationIo io;
    ends_normally([&] {
        calibration::RDNCAL(s, io.con);
        calibration::fit_nox_assignments(s, io.con);
        calibration::read_nox_runs(s, io.con);
        calibration::walk_nox(s, io.con);
        calibration::write_nox_reports(s, io.con);
    });
}

}  // namespace fuzz
