#pragma once
// A box-model state for the listing and stored-calculation tests: model
// blocks filled from a list of species by class (TINY's by default), the
// listing collected in memory, the console in a string, a fixed clock, and a
// fresh current directory per test.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boxmodel/chemistry/box_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "platform/string_records.h"
#include "run_capture.h"
#include "tests/support/scratch_files.h"

namespace output_test {

struct ModelShape {
    std::vector<std::string> constant, buildup, unclassed, active, steady, reactions;
};

// TINY: two constant, one build-up, one unclassed, four active and two
// steady-state species, twelve reactions.
inline ModelShape tiny_shape() {
    return {{"M", "O2"},         {"HNO3"}, {"H2O"}, {"NO2", "NO", "O3", "HCHO"}, {"O", "OH"},
            {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12"}};
}

// Class bounds, names and distinct values as the model loader leaves them.
inline void load_shape(boxmodel::BoxState& s, const ModelShape& m) {
    boxmodel::ModelBlock& b = s.model;
    auto count = [](const std::vector<std::string>& v) { return static_cast<int>(v.size()); };
    b.NCONST = count(m.constant);
    b.NBUILD = count(m.buildup);
    b.N2C = count(m.unclassed);
    b.NACT = count(m.active);
    b.NSS = count(m.steady);
    b.NSPEC = b.NCONST + b.NBUILD + b.N2C + b.NACT + b.NSS;
    b.IOFCON = 0, b.IFCON = 1, b.ILCON = b.NCONST;
    b.IOFBU = b.NCONST, b.IFBU = b.NCONST + 1, b.ILBU = b.NCONST + b.NBUILD;
    b.IOFACT = b.ILBU + b.N2C, b.IFACT = b.IOFACT + 1, b.ILACT = b.IOFACT + b.NACT;
    b.IOFSS = b.ILACT, b.IFSS = b.ILACT + 1, b.ILSS = b.NSPEC;
    int i = 0;
    for (const auto* cls : {&m.constant, &m.buildup, &m.unclassed, &m.active, &m.steady})
        for (const std::string& name : *cls) {
            ++i;
            s.names.SPNAM(i) = name;
            b.C(i) = 0.125f * static_cast<float>(i);
        }
    b.NRXN = count(m.reactions);
    for (int j = 1; j <= b.NRXN; ++j) {
        s.names.RXLBL(j) = m.reactions[static_cast<std::size_t>(j - 1)];
        s.solver.RATE(j) = 0.5f * static_cast<float>(j);
        s.irates.RINTOUT(j) = 2.0f * static_cast<float>(j);
    }
    s.solver.NEQ = b.NACT;
    s.run.NSAVSS = std::min(5, b.NSS);
}

using test_support::read_file;
using test_support::write_file;

inline bool present(const std::string& path) { return std::filesystem::exists(path); }

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_ = std::make_unique<boxmodel::BoxState>();
        s_->io.console = &console_;
        s_->io.clock = &clock_;
        s_->io.listing = &listing_;
        s_->files.PRGNAM = "TINY";
        s_->files.INTNAM = "RUN5";
        s_->names.TITLE = "RUN5    LBL2";
        std::copy_n("06/30/94 (14:05)", 16, s_->names.TITLE.data() + 64);
        load_shape(*s_, tiny_shape());
        s_->run.LSTORE = true;
    }
    void TearDown() override { s_.reset(); }

    boxmodel::BoxState& s() { return *s_; }
    std::vector<std::string> listing() const { return listing_.lines(); }
    std::string console_text() const { return console_out_.str(); }

    // The status of the program stop that `f` ends with (-1 when it returns).
    template <class F>
    int stop_status(F&& f, std::string* message = nullptr) {
        const runtest::Ending end = runtest::ending_of(f);
        if (!end.stopped) return -1;
        if (message) *message = end.message;
        return end.status;
    }

    test_support::ScratchDir scratch_{"output_test"};  // first: the state's files are closed before it goes
    std::ostringstream console_out_, console_err_;
    std::istringstream console_in_;
    platform::Console console_{console_out_, console_in_, console_err_};
    platform::FixedClock clock_{{1994, 6, 30, 14, 5, 0, 0}};
    platform::StringSink listing_;
    std::unique_ptr<boxmodel::BoxState> s_;
};

}  // namespace output_test
