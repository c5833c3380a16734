#pragma once
// The spectral commands' tests: the routines in-process on a fresh main-routine
// state with the console captured and the output open as OUT.INT in a scratch
// directory, and the writers of their input files.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/sdadj.h"
#include "FENDRIL/vsdsub.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "tests/support/scratch_files.h"
#include "textinput/records.h"

namespace spectral_test {

// One time record of a .VSD file: the time and the intensities.
struct TimeRecord {
    float time;
    std::vector<float> intensity;
};

// A .VSD file in the escaped record form.
inline void write_vsd(const std::string& name, int16_t nwl, float sdfac, const std::vector<float>& bounds,
                      const std::vector<TimeRecord>& times) {
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::unknown);
    f.write(nwl, sdfac);
    f.write(std::span<const float>(bounds));
    for (const auto& t : times) f.write(t.time, std::span<const float>(t.intensity));
    f.close();
}

// A model file with every table that precedes the photolysis data: three
// constant species, five others, four coefficients, seven generated constants
// and two temperature-varying coefficients at three temperatures; then the
// photolysis types NO2 (0.30, 1), (0.32, 3) and HCHO (0.305, 2), (0.315, 2), (0.33, 2).
inline std::string model_file(int nphotk = 2) {
    std::ostringstream m;
    m << "MV:4/89 \n"
      << "Hand-made test model\n";
    char counts[80];
    std::snprintf(counts, sizeof counts, "%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d\n", 8, 3, 3, 1, 0, 1, 4, 5, 11, nphotk,
                  1, 0);
    m << counts << "   300.000   300.000    10     3     2\n"
      << "     0     0     1     2     0     0     0     0     0     0     1\n"
      << "M                 2.500000E+08  O2                2.100000E+05\n"
      << "H2O               1.000000E+04\n"
      << "HNO3            NO2             NO              O3              HCHO            \n"
      << "DILUT     1.000000E-03    TEMPK     3.000000E+02    LIGHT     1.000000E+00    \n"
      << "YOH       8.000000E-01    \n"
      << " 1.000000E+00 2.000000E+00 3.000000E+00 4.000000E+00 5.000000E+00 6.000000E+00\n"
      << " 7.000000E+00\n"
      << " 2.800000E+02 3.000000E+02 3.200000E+02\n"
      << "    4    6\n"
      << " 7.000000E-01 8.000000E-01 9.000000E-01\n"
      << " 1.000000E-04 2.000000E-04 3.000000E-04\n"
      << "  101  NO2     \n"
      << "    2\n"
      << " 3.000000E-01 1.000000E+00 3.200000E-01 3.000000E+00\n"
      << "  102  HCHO    \n"
      << "    3\n"
      << " 3.050000E-01 2.000000E+00 3.150000E-01 2.000000E+00 3.300000E-01 2.000000E+00\n"
      << " 1.000000E+00\n";
    return m.str();
}

// The routines in-process with the output open as OUT.INT.
class SpectralRoutine : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"spectral"};
    std::ostringstream out, err;
    std::istringstream keyboard;
    platform::Console con{out, keyboard, err};
    std::unique_ptr<lumping::LumpProgram> prog = std::make_unique<lumping::LumpProgram>();
    lumping::AdjustmentTable table;

    SpectralRoutine() {
        prog->con = &con;
        prog->out.open("OUT.INT", platform::FileStatus::unknown);
    }

    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
    std::string console() const { return out.str(); }

    // The output's lines once closed; none when it was deleted.
    std::vector<std::string> output_lines() {
        if (prog->out.is_open()) prog->out.close();
        return test_support::text_lines(test_support::read_file("OUT.INT"));
    }

    // VSDSUB on <vsd>.VSD and <mod>.MOD; its status on return.
    int16_t vsdsub(const std::string& vsd, const std::string& mod) {
        int16_t status = lumping::kOutputUnit;
        lumping::VSDSUB(*prog, status, vsd, mod);
        return status;
    }

    // SDADJ1 on the lines of a block given as the program's input file.
    int16_t read_block(const std::string& lines) {
        write("BLOCK.INP", lines);
        textinput::INITIN(prog->in, 3);
        prog->in.LINE = "BLOCK.INP";
        textinput::FILEIN(prog->in, con);
        int16_t ierr = -99;
        lumping::SDADJ1(*prog, table, ierr);
        return ierr;
    }

    int16_t adjust(const std::string& name, const std::string& directory = " ") {
        int16_t ierr = -99;
        lumping::SDADJ(*prog, table, name, directory, ierr);
        return ierr;
    }
};

}  // namespace spectral_test
