/*
 * Holds the small helpers through which the fitting steps reach their files, data records and
 * output sinks. The record pair has to agree on field order and on m, the number of model values,
 * because each pass reads what an earlier step wrote.
 */
#include "boxmodel/fitting/fit_files.h"

#include <algorithm>
#include <cmath>

#include "platform/names.h"
#include "platform/stop.h"

namespace boxmodel::fit_detail {

std::string tmp_file(const BoxState& s, std::string_view name) {
    return platform::prefixed_name(s.files.TMPDIR.view(), name);
}

std::string command_file(const BoxState& s) {
    return platform::prefixed_name(s.files.LOGDIR.view(), "OPT.CMD");
}

platform::RecordSink& listing(BoxState& s) { return *s.io.listing; }
platform::Console& console(BoxState& s) { return *s.io.console; }

void write_record(textinput::RecordFile& f, const FitDataRecord& r, int m) {
    f.write(r.channel, r.species, r.time, r.value, r.weight, platform::Span1<const float>(r.model.data(), m));
}

// Callers loop over a known record count, so a short file is a failure here and not a normal end
// of data.
void read_record(textinput::RecordFile& f, FitDataRecord& r, int m) {
    const textinput::ReadStatus st =
        f.read(r.channel, r.species, r.time, r.value, r.weight, platform::Span1<float>(r.model.data(), m));
    if (st != textinput::ReadStatus::ok) platform::file_failure("read", f.name(), "fewer data records than expected");
}

int total_records(const BoxState& s) {
    int n = 0;
    for (int r = 1; r <= s.fit.NRUN; ++r) n += s.fit.NPTRUN(r);
    return n;
}

// TPRN has to stay beyond TEND. At TEND = 600 the minimum of 1 gives 601; at 5000 the relative
// part gives about 5005.
void end_integration(BoxState& s) {
    s.run.TEND = s.model.TPRN;
    // One minute on, or more where a minute is lost in the rounding of a late time.
    s.model.TPRN = s.run.TEND + std::max(1.0f, std::fabs(s.run.TEND) * 1.0e-3f);
}

bool open_log(const BoxState& s, platform::TextFile& log) {
    return log.try_open(s.fitlog.OPTLOGF.trimmed(), platform::FileStatus::existing, platform::FileAccess::append);
}

}  // namespace boxmodel::fit_detail
