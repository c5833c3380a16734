#pragma once
// Shared set-up of the calculation-input tests: TINY's model file loaded into
// a fresh box state by the model loader, a listing and a console that collect
// their lines, a fixed clock, and a temporary directory for TMP=, CAL= and the
// input files. The split delimiters are those of a model section ("=").
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/run/modl.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/values.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/string_records.h"
#include "run_capture.h"
#include "tests/support/scratch_files.h"
#include "textinput/linereader.h"

namespace rdckctest {

// TINY's reactions, species and coefficients by number.
enum Reaction { R1 = 1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12 };
enum Species { M = 1, O2, HNO3, H2O, NO2, NO, O3, HCHO, O, OH };
enum Coef { DILUT = 1, SSDEN, TEMPK, LIGHT, YOH, YNO2, KWALL, FNO, SUMY, H2OC, NO2EX, HCHOR };

class BlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<boxmodel::BoxState>();
        console = std::make_unique<platform::Console>(console_out, console_in, console_err);
        auto& st = s();
        st.io.listing = &listing;
        st.io.console = console.get();
        st.io.clock = &clock;
        st.files.TMPDIR = dir + "/";
        st.files.CALDIR = dir + "/";
        st.files.MODDIR = BOX_BIN "/";
        st.files.PRGNAM = "TINY";
        textinput::INITIN(st.io.input, 3);
        textinput::PARSE0(st.io.fields, -1, "=", 1);
        boxmodel::set_option_defaults(st);
        st.run.NPMODL = true;
        st.run.LECHO = false;
        boxmodel::SectionSetup setup;
        boxmodel::load_model_file(st, setup);
        listing.clear();
        st.run.LECHO = true;
    }
    void TearDown() override {
        textinput::INITIN(s().io.input, 0);
        boxmodel::drop_varying_coefficients(s());
        s().io.log10.close();
    }

    boxmodel::BoxState& s() { return *state; }
    std::string path(const std::string& leaf) const { return dir + "/" + leaf; }
    void write_file(const std::string& leaf, const std::string& text) const {
        test_support::write_file(path(leaf), text);
    }
    // All further input of the line reader from this text.
    void input_from(const std::string& text) {
        static int n = 0;
        const std::string leaf = "input" + std::to_string(++n) + ".INT";
        write_file(leaf, text);
        s().io.input.LINE = path(leaf);
        textinput::FILEIN(s().io.input, *console);
        ASSERT_EQ(s().io.input.INSTAT, 0);
    }
    // One block read from the text.
    void block(const std::string& text) {
        input_from(text);
        boxmodel::RDCKC(s());
    }
    // A value line applied on its own, as RDCKC would.
    bool value(const std::string& line) {
        s().io.input.LINE = line;
        return boxmodel::value_line(s(), blk);
    }
    std::vector<std::string> lines() const { return listing.lines(); }
    bool listed(const std::string& text) const { return runtest::has_line(listing, text); }
    std::string listing_text() const { return runtest::listing_text(listing); }

    test_support::TempDir temp{"rdckc_test"};  // first: the state's files are closed before it goes
    const std::string dir = temp.path().string();
    std::unique_ptr<boxmodel::BoxState> state;
    boxmodel::CalculationBlock blk;
    platform::StringSink listing;
    std::ostringstream console_out, console_err;
    std::istringstream console_in;
    std::unique_ptr<platform::Console> console;
    platform::FixedClock clock{platform::DateTime{1994, 6, 30, 14, 5, 0, 0}};
};

}  // namespace rdckctest
