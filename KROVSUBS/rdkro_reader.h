#pragma once
// The run text file reader's state across its routines.
#include <string>
#include <string_view>

#include "KROVSUBS/rdkro.h"

namespace krovsubs {

// A failure of the read: its message has been printed; the status to return.
struct KroFailure {
    int16_t status;
};

struct KroReader {
    RUNSET& rs;
    platform::RecordSource& in;
    platform::RecordSink& cmt;
    platform::Console& con;
    std::string line;  // the current line, at most 255 columns

    static constexpr std::size_t kLineColumns = 255;

    bool next() {
        std::string_view rec;
        if (!in.next_record(rec)) return false;
        line.assign(rec.substr(0, kLineColumns));
        return true;
    }
    std::string trimmed() const {
        std::string t = line;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    void comment(char flag, std::string_view text) {
        std::string l(1, flag);
        l += ' ';
        l += text;
        cmt.put_record(l);
        ++rs.NCMT;
    }
    [[noreturn]] void fail(std::string_view message, int16_t status);
    [[noreturn]] void bad_keyword_line();
    [[noreturn]] void bad_channel_line();
    [[noreturn]] void capacity(std::string_view message, int n = -1);

    // Channel block from its "CHAN" line: 0 at " ENDCHAN", 1000 at the end of the file.
    int RDCHN();
    void aux_block();
};

}  // namespace krovsubs
