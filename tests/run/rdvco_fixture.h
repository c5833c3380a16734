#pragma once
// Shared set-up of the time-varying coefficient and stored-calculation tests:
// a small model filled by hand, a listing and a console that collect their
// lines, a temporary directory as TMP= and CAL=, hand-made calculation data
// files, and an independent decoder of the piece file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "platform/string_records.h"
#include "run_capture.h"
#include "tests/support/scratch_files.h"
#include "textinput/records.h"

namespace vcotest {

// One record of a calculation data file: the time and the channel values.
struct StoredRecord {
    float time;
    std::vector<float> values;
};

// A piece record: end time, then (A, B) of every coefficient.
struct Piece {
    float tend;
    std::vector<float> ab;
    float a(int v) const { return ab.at(2 * (v - 1)); }
    float b(int v) const { return ab.at(2 * (v - 1) + 1); }
};

class VcoTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<boxmodel::BoxState>();
        console = std::make_unique<platform::Console>(console_out, console_in, console_err);
        auto& st = s();
        st.io.listing = &listing;
        st.io.console = console.get();
        st.files.TMPDIR = dir + "/";
        st.files.CALDIR = dir + "/";
        st.run.LECHO = false;
        st.run.T0 = 0;
        st.run.DPRN = 10;
        // Coefficients TEMP (the temperature), VOL (the volume), EMIS, then
        // the aloft values of the three active species from COEF 4 on.
        st.model.NCO = 6;
        const char* coefs[] = {"TEMP", "VOL", "EMIS", "ALO3", "ALNO", "ALNO2"};
        for (int i = 1; i <= 6; ++i) st.names.CONAM(i) = coefs[i - 1];
        st.model.ITEMP = 1;
        st.model.IVOL = 2;
        st.model.INDVA = 4;
        // Species: 2 constant, 1 build-up, 1 unclassed, 3 active, 1 steady-state.
        const char* species[] = {"H2O", "LONGCONSTANT", "CO2BU", "UNCL", "O3", "NO", "NO2", "OH"};
        st.model.NSPEC = 8;
        for (int i = 1; i <= 8; ++i) st.names.SPNAM(i) = species[i - 1];
        st.model.NCONST = 2;
        st.model.IOFCON = 0, st.model.IFCON = 1, st.model.ILCON = 2;
        st.model.NBUILD = 1;
        st.model.IOFBU = 2, st.model.IFBU = 3, st.model.ILBU = 3;
        st.model.N2C = 1;
        st.model.NACT = 3;
        st.model.IOFACT = 4, st.model.IFACT = 5, st.model.ILACT = 7;
        st.model.NSS = 1;
        st.model.IOFSS = 7, st.model.IFSS = 8, st.model.ILSS = 8;
        st.model.IGETALO = -9999;
    }
    void TearDown() override {
        s().io.vco.close(platform::Disposition::remove);
        s().io.vco_text.close(platform::Disposition::remove);
        s().io.record9.close();
        // Emptied, so that a case that set up again starts without the files of the last.
        for (const auto& e : std::filesystem::directory_iterator(temp.path())) std::filesystem::remove_all(e.path());
    }

    boxmodel::BoxState& s() { return *state; }
    std::string path(const std::string& leaf) const { return dir + "/" + leaf; }
    std::string vco_path() const { return path("VCO.TMP"); }

    // The ".VARYCO" lines as the calculation input reader leaves them: copied
    // into VCO.TMP, the file still open.
    void copy_varyco(const std::vector<std::string>& lines) {
        auto& f = s().io.vco_text;
        f.open(vco_path(), platform::FileStatus::scratch);
        for (const auto& l : lines) f.put_record(l);
    }

    // The records of a binary record file in the escaped form, decoded byte by byte.
    static std::vector<std::vector<unsigned char>> raw_records(const std::string& file) {
        const std::string text = test_support::read_file(file);
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        std::vector<std::vector<unsigned char>> records;
        EXPECT_FALSE(bytes.empty());
        if (bytes.empty()) return records;
        EXPECT_EQ(bytes[0], 0xFC);
        std::vector<unsigned char> cur;
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            if (bytes[i] == 0xFC && i + 1 < bytes.size()) {
                cur.push_back(bytes[++i]);
            } else if (bytes[i] == 0xFE) {
                records.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(bytes[i]);
            }
        }
        EXPECT_TRUE(cur.empty()) << "bytes after the last record end";
        return records;
    }

    // The piece records of VCO.TMP.
    std::vector<Piece> pieces() const {
        std::vector<Piece> out;
        for (const auto& r : raw_records(vco_path())) {
            EXPECT_EQ(r.size() % 4, 0u);
            std::vector<float> f(r.size() / 4);
            std::memcpy(f.data(), r.data(), f.size() * 4);
            EXPECT_FALSE(f.empty());
            if (f.empty()) continue;
            out.push_back({f[0], std::vector<float>(f.begin() + 1, f.end())});
        }
        return out;
    }
    static std::vector<float> end_times(const std::vector<Piece>& p) {
        std::vector<float> t;
        for (const auto& x : p) t.push_back(x.tend);
        return t;
    }
    // Value of coefficient v at time t, read as the integration does: the
    // piece in force is the first whose end time is above t.
    static float value_at(const std::vector<Piece>& p, int v, float t) {
        for (const auto& x : p)
            if (t < x.tend) return x.a(v) + x.b(v) * t;
        ADD_FAILURE() << "no piece for time " << t;
        return 0;
    }

    // A calculation data file CALCnnnn.CDT written from the record layout.
    void write_cdt(const std::string& leaf, const std::vector<std::string>& channels,
                   const std::vector<StoredRecord>& records, int16_t declared = -1) {
        textinput::RecordFile f;
        f.open(path(leaf), platform::FileStatus::unknown);
        f.write(int16_t(1), int16_t(7));
        f.write(platform::FixedString<80>("RUN1    LABEL2"), platform::FixedString<16>("TINY"));
        std::vector<platform::FixedString<16>> names(channels.begin(), channels.end());
        const int16_t n = declared >= 0 ? declared : static_cast<int16_t>(channels.size());
        f.write(n, platform::Span1<const platform::FixedString<16>>(names.data(), static_cast<int>(names.size())));
        for (const auto& r : records)
            f.write(r.time, platform::Span1<const float>(r.values.data(), static_cast<int>(r.values.size())));
        f.close();
    }

    // Runs `f`, which must stop the program with `message`.
    static void expect_stop(const std::function<void()>& f, const std::string& message) {
        const runtest::Ending end = runtest::ending_of(f);
        if (!end.stopped) {
            ADD_FAILURE() << "no stop, expected \"" << message << "\"";
            return;
        }
        EXPECT_EQ(end.message, message);
        EXPECT_EQ(end.status, 0);
    }

    std::vector<std::string> listing_lines() const { return listing.lines(); }
    bool listing_has(const std::string& line) const { return runtest::has_line(listing, line); }
    std::string listing_text() const { return runtest::listing_text(listing); }

    test_support::TempDir temp{"vco_test"};  // first: the state's files are closed before it goes
    const std::string dir = temp.path().string();
    std::unique_ptr<boxmodel::BoxState> state;
    platform::StringSink listing;
    std::ostringstream console_out, console_err;
    std::istringstream console_in;
    std::unique_ptr<platform::Console> console;
};

}  // namespace vcotest
