/*
 * Builds calculation file names, reads the calculation counter and reads the three header records
 * shared by the export and channel programs. Reading is split in two steps: read_identity must
 * come first, and read_label_and_names then continues from record 2 on the same open file.
 */
#include "results/calc_files.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/list_directed.h"
#include "platform/names.h"
#include "platform/stop.h"

namespace results {

std::string calc_file_name(std::string_view dir, int number, std::string_view extension) {
    std::string digits = std::to_string(number);
    // 7 becomes "0007", while 12345 keeps its five digits.
    if (number >= 0 && digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return platform::prefixed_name(dir, "CALC" + digits + std::string(extension));
}

CounterStatus read_last_calc(std::string_view dir, std::int32_t& last) {
    platform::TextFile f;
    if (!f.try_open(platform::prefixed_name(dir, "CALC.PRM"), platform::FileStatus::existing,
                    platform::FileAccess::read_only))
        return CounterStatus::missing;
    last = 0;
    platform::ListReader in(f);
    const platform::ReadStatus st = in.read(last);
    if (st == platform::ReadStatus::error) platform::file_failure("read", f.name(), "no calculation number");
    if (st == platform::ReadStatus::end) last = 0;
    f.close();
    return CounterStatus::read;
}

std::int32_t counted_back(std::int32_t number, std::int32_t last) {
    if (number > 0) return number;
    // The sum is formed in 64 bits because a large negative number plus a negative counter would
    // overflow 32 bits; the clamp then makes the narrowing exact.
    const std::int64_t n = std::int64_t{number} + last;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

HeaderStep read_identity(textinput::RecordFile& f, CalcHeader& h) {
    return f.read(h.format, h.number) == textinput::ReadStatus::ok ? HeaderStep::ok : HeaderStep::identity;
}

HeaderStep read_label_and_names(textinput::RecordFile& f, CalcHeader& h, int max_channels) {
    if (f.read(h.label, h.model) != textinput::ReadStatus::ok) return HeaderStep::label;
    // A negative count is refused here, before it can be used as the length of the name span.
    if (f.read(h.count) != textinput::ReadStatus::ok || h.count < 0) return HeaderStep::names;
    // Checked before the names are read, since h.names has a fixed size; h.count keeps the excess
    // value.
    if (h.count > max_channels) return HeaderStep::too_many;
    // The count comes first in the record that holds the names: read record 3 again.
    f.rewind();
    std::int16_t again = 0;
    // Two empty reads step over records 1 and 2, and `again` takes up the count that precedes the
    // names.
    if (f.read() != textinput::ReadStatus::ok || f.read() != textinput::ReadStatus::ok) return HeaderStep::names;
    if (f.read(again, platform::Span1<ChannelName>(h.names.data(), h.count)) != textinput::ReadStatus::ok)
        return HeaderStep::names;
    return HeaderStep::ok;
}

}  // namespace results
