#include "boxmodel/run/getcal.h"

#include <cmath>
#include <cstdint>

#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "platform/names.h"
#include "textinput/records.h"

namespace boxmodel {

namespace {

// Highest number a stored calculation can have.
constexpr int max_calculation_number = 9999;

void listing_line(BoxState& s, std::string_view text) {
    platform::FreeFormat ff(*s.io.listing, false);
    ff << text;
    ff.end();
}

// The channel names and the data records of one open calculation data file.
struct StoredRecords {
    int16_t nch = 0;
    platform::Array1<platform::FixedString<16>, MAXCHAN> names;
    // Two record buffers: the one holding the best record so far and the one read into.
    platform::Array1<float, MAXCHAN> values[2];
    float time[2] = {0, 0};
};

// Records 1 to 3; false on a read failure (or a file that ends before them).
bool read_header(textinput::RecordFile& f, StoredRecords& r) {
    int16_t format = 0, number = 0;
    platform::FixedString<80> label;
    platform::FixedString<16> program;
    if (f.read(format, number) != textinput::ReadStatus::ok) return false;
    if (f.read(label, program) != textinput::ReadStatus::ok) return false;
    if (f.read(r.nch) != textinput::ReadStatus::ok) return false;
    if (r.nch < 0) return false;
    if (r.nch > MAXCHAN) {
        f.close();
        platform::stop("INCREASE MAXNS (GETCAL)");
    }
    // The count is needed before the names can be taken: read record 3 again.
    int16_t again = 0;
    f.rewind();
    f.read();
    f.read();
    return f.read(again, platform::Span1<platform::FixedString<16>>(r.names.data(), r.nch)) ==
           textinput::ReadStatus::ok;
}

void load_species(BoxState& s, const StoredRecords& r, int k) {
    for (int i = s.model.IFBU; i <= s.model.ILACT; ++i) {
        for (int j = 1; j <= r.nch; ++j) {
            if (r.names(j) == s.names.SPNAM(i)) {
                s.model.C(i) = r.values[k](j);
                break;
            }
        }
    }
}

}  // namespace

std::string calculation_file_name(const BoxState& s, int number, std::string_view extension) {
    std::string digits = std::to_string(number);
    if (number >= 0 && digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return platform::prefixed_name(s.files.CALDIR.view(), "CALC" + digits + std::string(extension));
}

void GETCAL(BoxState& s, int NGET, float TIME) {
    static const platform::Layout kOpen("(' ERROR IN OPENING CALCULATION DATA FILE:',/,' ',A80)");
    // A number beyond the stored range names no calculation (its digits would
    // be cut to those of another one).
    if (NGET <= 0 || NGET > max_calculation_number) {
        listing_line(s, "BAD RUN NO. FOR CALCULATED DATA");
        s.run.IERR = 2;
        return;
    }
    const std::string name = calculation_file_name(s, NGET, ".CDT");
    textinput::RecordFile& f = s.io.record9;
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        platform::write(*s.io.listing, kOpen, platform::FixedString<80>(name));
        s.run.IERR = 3;
        return;
    }
    StoredRecords r;
    if (!read_header(f, r)) {
        f.close();
        listing_line(s, "ERROR IN READING CALCULATION DATA FILE");
        s.run.IERR = 4;
        return;
    }
    const float tolerance = 0.01f * std::fabs(s.run.DPRN);
    int found = -1;  // buffer of the record taken, -1 while none
    int next = 0;    // buffer the next record goes into
    bool any = false;
    for (;;) {
        const textinput::ReadStatus st =
            f.read(r.time[next], platform::Span1<float>(r.values[next].data(), r.nch));
        if (st == textinput::ReadStatus::end) break;
        if (st == textinput::ReadStatus::failure) {
            f.close();
            listing_line(s, "ERROR IN READING CALCULATION DATA FILE");
            s.run.IERR = 4;
            return;
        }
        any = true;
        if (TIME == 0.0f) {
            found = next;
            next = 1 - next;
        } else if (std::fabs(r.time[next] - TIME) <= tolerance) {
            found = next;
            break;
        }
    }
    f.close();
    if (!any) {
        platform::FreeFormat ff(*s.io.console, true);
        ff << "NO DATA POINTS IN CALCULATION FILE";
        ff.end();
        s.run.IERR = 5;
        return;
    }
    if (found < 0) {
        listing_line(s, "GETCAL:  NO DATA FOR TIME SPECIFIED.");
        s.run.IERR = 6;
        return;
    }
    s.run.IERR = 0;
    s.run.T0 = r.time[found];
    load_species(s, r, found);
}

}  // namespace boxmodel
