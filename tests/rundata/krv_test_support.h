#pragma once
// Binary run files written and read in a scratch directory, with the console
// and the clock of the test.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "KROVSUBS/rdkrv.h"
#include "KROVSUBS/savkrv.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/string_records.h"
#include "tests/rundata/run_fixture.h"

namespace rundata_test {

class KrvFiles : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"krv"};
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con{out, in, err};
    platform::FixedClock clock{{1994, 12, 1, 10, 30, 0, 0}};
    platform::StringSink comments;

    static std::unique_ptr<RUNSET> fresh(const krovsubs::Capacities& cap = krovsubs::kConverter) {
        return std::make_unique<RUNSET>(cap);
    }

    // The file SAVKRV makes of `rs`, with these comment scratch lines.
    std::string save(RUNSET& rs, const std::string& comment_lines = "") {
        platform::TextFile cmt;
        if (!comment_lines.empty()) {
            test_support::write_file("RUN.CMT", comment_lines);
            rs.CMTFIL = "RUN.CMT";
            cmt.open("RUN.CMT", platform::FileStatus::existing);
        } else {
            rs.CMTFIL.clear();
        }
        platform::remove_file("RUN.KRV");
        textinput::RecordFile f;
        f.open("RUN.KRV", platform::FileStatus::new_file);
        krovsubs::SAVKRV(rs, f, cmt, con, clock);
        return slurp("RUN.KRV");
    }

    // RDKRV of these bytes; IERR.
    int16_t load(RUNSET& rs, const std::string& bytes) {
        test_support::write_file("IN.KRV", bytes);
        textinput::RecordFile f;
        f.open("IN.KRV", platform::FileStatus::existing, platform::FileAccess::read_only);
        int16_t ierr = 99;
        comments.clear();
        krovsubs::RDKRV(rs, f, comments, con, ierr);
        return ierr;
    }

    std::string console() const { return out.str(); }
};

}  // namespace rundata_test
