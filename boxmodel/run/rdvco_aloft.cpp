// Aloft values from a stored calculation: its active-species channels are fed
// to the model as coefficients that follow the stored records in time.
#include <cstdint>
#include <string>

#include "boxmodel/run/getcal.h"
#include "boxmodel/run/rdvco.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "textinput/records.h"

namespace boxmodel::vco_detail {

namespace {

[[noreturn]] void read_failure(BoxState& s) {
    s.io.record9.close();
    listing_line(s, "RDVCO: ERROR READING CALCULATION DATA SET");
    platform::stop("INPUT ERROR READING CALC DATA");
}

// Reads one data record into `time` and `values`; false at the end of the file.
bool read_record(BoxState& s, const AloftData& a, float& time, platform::Array1<float, MAXNS>& values) {
    // The record length comes from a.nch, so read_channels must have run before. End of file is an
    // ordinary result for the callers, while a damaged record ends the program here.
    const textinput::ReadStatus st = s.io.record9.read(time, platform::Span1<float>(values.data(), a.nch));
    if (st == textinput::ReadStatus::failure) read_failure(s);
    return st == textinput::ReadStatus::ok;
}

// Records 1 to 3; the channel of each active species.
void read_channels(BoxState& s, AloftData& a) {
    textinput::RecordFile& f = s.io.record9;
    int16_t format = 0, number = 0, nch = 0;
    platform::FixedString<80> label;
    platform::FixedString<16> program;
    // The tests run left to right and stop at the first failure, which keeps the reads in file
    // order. A negative channel count is treated like a damaged record.
    if (f.read(format, number) != textinput::ReadStatus::ok || f.read(label, program) != textinput::ReadStatus::ok ||
        f.read(nch) != textinput::ReadStatus::ok || nch < 0)
        read_failure(s);
    // Checked before the names are read, since the name array below has room for MAXCHAN entries.
    if (nch > MAXCHAN) {
        f.close();
        platform::FreeFormat ff(*s.io.listing, false);
        ff << "RDVCO: TOO MANY CHANNELS IN CALCULATION DATA SET.  MAX =" << static_cast<int16_t>(MAXCHAN);
        ff.end();
        platform::stop("INCREASE MAXNS (RDVCO)");
    }
    a.nch = nch;
    // The names follow the count in the same record: read it again for them.
    platform::Array1<platform::FixedString<16>, MAXCHAN> names;
    // Going back and skipping two records puts the file at record 3 again. After the names are
    // read it stands at the first data record, where open_aloft goes on.
    f.rewind();
    f.read();
    f.read();
    if (f.read(nch, platform::Span1<platform::FixedString<16>>(names.data(), a.nch)) != textinput::ReadStatus::ok)
        read_failure(s);
    // Names are compared over all 16 characters and the first match wins, should a name occur
    // twice. A species without a channel keeps 0 and later gets the value 0 instead of an error.
    for (int i = 1; i <= s.model.NACT; ++i) {
        a.channel(i) = 0;
        for (int j = 1; j <= a.nch; ++j) {
            if (names(j) == s.names.SPNAM(s.model.IOFACT + i)) {
                a.channel(i) = j;
                break;
            }
        }
    }
}

}  // namespace

void open_aloft(BoxState& s, AloftData& a, int ncoef) {
    static const platform::Layout kOpen("(' RDVCO: ERROR OPENING CALCULATION DATA SET:',/,' ',A80)");
    if (s.model.INDVA == 0) {
        listing_line(s, ".GETALO SPECIFIED BUT INDVA NOT SET");
        platform::stop(".GETALO SPECIFIED BUT INDVA NOT SET");
    }
    // The aloft values share the coefficient slots with the ".VARYCO" ones.
    if (ncoef + s.model.NACT > MAXVCO) {
        platform::FreeFormat ff(*s.io.listing, false);
        ff << "TOO MANY VAR. COEF'S.  MAX =" << static_cast<int16_t>(MAXVCO);
        ff.end();
        platform::stop("TOO MANY VAR. COEF'S");
    }
    const std::string name = calculation_file_name(s, s.model.IGETALO, ".CDT");
    textinput::RecordFile& f = s.io.record9;
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        platform::write(*s.io.listing, kOpen, platform::FixedString<80>(name));
        f.close();
        platform::stop("ERROR OPENING CALC DATA SET");
    }
    read_channels(s, a);
    if (!read_record(s, a, a.TA, a.values)) {
        f.close();
        listing_line(s, "RDVCO: NO DATA POINTS IN CALCULATION DATA SET");
        platform::stop("NO DATA IN CALC DATA SET");
    }
    // The aloft coefficients follow the text ones and point to consecutive targets from INDVA on:
    // with ncoef = 2, INDVA = 40 and NACT = 3, coefficients 3, 4 and 5 get IVC 40, 41 and 42, and
    // NVC becomes 5.
    a.first_coef = ncoef + 1;
    for (int i = 1; i <= s.model.NACT; ++i) s.model.IVC(ncoef + i) = s.model.INDVA + i - 1;
    s.model.NVC = ncoef + s.model.NACT;
    a.remaining = true;
}

// With the current record at 60 and further ones at 60 and 90, the second record at 60 only
// replaces the previous values, and the call returns with the interval 60 to 90. At the end of the
// file TA goes back to the last accepted time, which end_aloft prints and compares with T0.
bool next_aloft_record(BoxState& s, AloftData& a) {
    a.TA_previous = a.TA;
    a.previous = a.values;
    for (;;) {
        if (!read_record(s, a, a.TA, a.values)) {
            s.io.record9.close();
            a.TA = a.TA_previous;
            return false;
        }
        if (a.TA > a.TA_previous) return true;
        a.previous = a.values;
    }
}

float aloft_value(const AloftData& a, int i, bool previous) {
    const int j = a.channel(i);
    if (j == 0) return 0.0f;
    return previous ? a.previous(j) : a.values(j);
}

}  // namespace boxmodel::vco_detail
