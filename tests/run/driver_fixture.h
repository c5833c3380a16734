#pragma once
// Shared set-up of the run-driver and model-loader tests: a fresh box state in
// a fresh current directory, a listing and a console that collect their lines,
// a fixed clock, and helpers for input files and stops.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/string_records.h"
#include "run_capture.h"
#include "tests/support/scratch_files.h"
#include "textinput/linereader.h"

namespace drivertest {

using runtest::Ending;
using runtest::ending_of;

inline std::string slurp(const std::string& path) { return test_support::read_file(path); }

// Lines of a text file without their CR LF ends.
inline std::vector<std::string> file_lines(const std::string& path) {
    return test_support::text_lines(test_support::read_file(path));
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<boxmodel::BoxState>();
        console = std::make_unique<platform::Console>(console_out, console_in, console_err);
        auto& st = s();
        st.io.listing = &listing;
        st.io.console = console.get();
        st.io.clock = &clock;
        st.files.PRGNAM = "TINY";
        st.files.INTNAM = "RUN5";
        st.files.MODDIR = BOX_BIN "/";
        textinput::INITIN(st.io.input, 3);
    }
    void TearDown() override {
        textinput::INITIN(s().io.input, 0);
        state.reset();
    }

    boxmodel::BoxState& s() { return *state; }
    static void write_file(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    // All further input of the line reader from this text (file-only mode).
    void input_from(const std::string& text) {
        write_file("input.INT", text);
        s().io.input.LINE = "input.INT";
        textinput::FILEIN(s().io.input, *console);
        ASSERT_EQ(s().io.input.INSTAT, 0);
    }
    std::vector<std::string> listing_lines() const { return listing.lines(); }
    std::string listing_text() const { return runtest::listing_text(listing); }
    bool listed(const std::string& line) const { return runtest::has_line(listing, line); }
    // The model file of TINY as the generator wrote it.
    static std::string tiny_model() { return slurp(BOX_BIN "/TINY.MOD"); }

    test_support::ScratchDir scratch{"driver_test"};  // first: the state's files are closed before it goes
    const std::string dir = scratch.path().string();
    std::unique_ptr<boxmodel::BoxState> state;
    platform::StringSink listing;
    std::ostringstream console_out, console_err;
    std::istringstream console_in;
    std::unique_ptr<platform::Console> console;
    platform::FixedClock clock{{1994, 6, 30, 10, 15, 0, 0}};
};

}  // namespace drivertest
