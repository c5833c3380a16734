#pragma once
// Run text files written and read in a scratch directory.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "KROVSUBS/rdkro.h"
#include "KROVSUBS/savkro.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/string_records.h"
#include "tests/rundata/run_fixture.h"

namespace rundata_test {

class KroFiles : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"kro"};
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con{out, in, err};
    platform::StringSink comments;
    bool complete = true;

    static std::unique_ptr<RUNSET> fresh() { return std::make_unique<RUNSET>(krovsubs::kConverter); }

    // The text SAVKRO makes of `rs` with these comment scratch lines.
    std::string save(RUNSET& rs, const std::string& comment_lines = "") {
        test_support::write_file("RUN.CMT", comment_lines);
        platform::TextFile cmt;
        cmt.open("RUN.CMT", platform::FileStatus::existing);
        rs.CMTFIL = "RUN.CMT";
        platform::remove_file("RUN.KRO");
        platform::TextFile f;
        f.open("RUN.KRO", platform::FileStatus::new_file);
        complete = krovsubs::SAVKRO(rs, f, cmt, con, "VZ1234");
        f.close();
        return slurp("RUN.KRO");
    }

    // RDKRO of this text; IERR.
    int16_t load(RUNSET& rs, const std::string& text) {
        platform::StringSource src(text);
        comments.clear();
        int16_t ierr = 99;
        krovsubs::RDKRO(rs, src, comments, con, "VZ1234", ierr);
        return ierr;
    }

    // The comments read, as comment scratch lines.
    std::string comment_file() const {
        std::string s;
        for (const std::string& l : comments.records()) s += l + "\r\n";
        return s;
    }
    std::string console() {
        con.finish();
        return out.str();
    }
};

// Lines joined with CR LF, the last one too.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace rundata_test
