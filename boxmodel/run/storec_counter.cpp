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

// Numbers are shown as the 16-bit values they are kept as, wider ones in full.
void add_number(platform::FreeFormat& line, int n) {
    if (n >= INT16_MIN && n <= INT16_MAX)
        line << static_cast<std::int16_t>(n);
    else
        line << static_cast<std::int32_t>(n);
}

}  // namespace

void refuse_calc_file(BoxState& s, std::string_view message) {
    platform::FreeFormat line(*s.io.listing, false);
    line << message;
    line.end();
    platform::stop(message, 0);
}

void refuse_calc_number(BoxState& s, int number) {
    platform::FreeFormat line(*s.io.console, true);
    line << "Bad Calc data (CDT) number = ";
    add_number(line, number);
    line.end();
    platform::stop("", 0);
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
    // A negative counter would restart the numbering over stored calculations.
    if (last < 0) refuse_calc_number(s, last + 1);
    s.run.NCALC = last;
}

void write_calc_counter(BoxState& s) {
    // One rule: as long as CALC.PRM is kept, no calculation number is given
    // twice. The counter is rewritten whenever a number is given, before the
    // number's files exist, so whatever ends the run later (an input error, a
    // stop, a solver or arithmetic failure, a keyboard break) leaves it at
    // least there; STATUS.TMP, not the counter, tells success from failure.
    // A maximum-only run that stores through MUSTSAVE keeps the counter as it
    // was (LWRCNT off).
    const int last = std::max(s.run.NCALC, s.driver.highest_calcno);
    if (last <= 0 || !s.run.LWRCNT) return;
    static const platform::Layout kCounter("(1X,I4)");
    const std::string name = counter_name(s);
    const std::string fresh = platform::prefixed_name(s.files.CALDIR.view(), "CALCPRM.TMP");
    platform::TextFile& f = s.io.scratch9;
    platform::remove_file(fresh);
    f.open(fresh, platform::FileStatus::new_file);
    const std::int32_t value = last;
    platform::write(f, kCounter, value);
    f.close(platform::Disposition::keep);
    platform::rename_file(fresh, name);
}

}  // namespace boxmodel
