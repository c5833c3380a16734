#include <algorithm>
#include <cstdint>
#include <string>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/list_directed.h"
#include "platform/names.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {

std::string counter_name(const BoxState& s) { return platform::prefixed_name(s.files.CALDIR.view(), "CALC.PRM"); }

}  // namespace

void refuse_calc_file(BoxState& s, std::string_view message) {
    platform::FreeFormat line(*s.io.listing, false);
    line << message;
    line.end();
    platform::stop(message, 0);
}

void read_calc_counter(BoxState& s) {
    platform::TextFile& f = s.io.unit12;
    if (!f.try_open(counter_name(s), platform::FileStatus::unknown)) refuse_calc_file(s, "ERROR IN OPENING CALC.PRM DATA SET");
    std::int32_t last = 0;
    platform::ListReader in(f);
    const platform::ReadStatus st = in.read(last);
    if (st == platform::ReadStatus::end) {
        last = 0;
        f.rewind();
        f.put_record("    0");
        platform::FreeFormat line(*s.io.console, true);
        line << s.files.CALDIR.trimmed() << "CALC.PRM Initialized.";
        line.end();
    } else if (st != platform::ReadStatus::ok) {
        platform::file_failure("read", f.name(), "no calculation number");
    }
    f.close(platform::Disposition::keep);
    s.run.NCALC = last;
}

void write_calc_counter(BoxState& s) {
    // The highest number given in the run, whichever model section gave it; a
    // section that numbered nothing (NCALC still -1 after MUSTSAVE) writes nothing.
    const int last = std::max(s.run.NCALC, s.driver.highest_calcno);
    if (last <= 0 || !s.run.LWRCNT || s.run.LABORT) return;
    static const platform::Layout kCounter("(1X,I4)");
    platform::TextFile& f = s.io.scratch9;
    f.open(counter_name(s), platform::FileStatus::unknown);
    f.rewind();
    const std::int32_t value = last;
    platform::write(f, kCounter, value);
    f.close(platform::Disposition::keep);
}

}  // namespace boxmodel
