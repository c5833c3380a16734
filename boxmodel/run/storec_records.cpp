#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/program.h"

namespace boxmodel {

namespace {

// Bytes a framed header or trailer takes for `value`, its byte count minus one in the low two bits.
int framed_bytes(std::int64_t value) {
    int n = 1;
    while (n < 4 && ((value << 2) | (n - 1)) >= (std::int64_t{1} << (8 * n))) ++n;
    return n;
}

// One output time: the time, then the values in channel order.
struct OutputRecord {
    std::array<float, 1 + MAXSTORECHAN> v{};
    int n = 0;
    void add(float x) { v[static_cast<std::size_t>(n++)] = x; }
    void add(const float* p, int count) {
        for (int i = 0; i < count; ++i) add(p[i]);
    }
    platform::Span1<const float> values() const { return platform::values(v.data(), n); }
};

void write_binary(textinput::RecordFile& escaped, platform::ByteFile& framed, const OutputRecord& rec) {
    if (framed.is_open())
        write_framed_record(framed, rec.v.data(), sizeof(float) * static_cast<std::size_t>(rec.n));
    else
        escaped.write(rec.values());
}

}  // namespace

void write_framed_record(platform::ByteFile& file, const void* data, std::size_t size) {
    const auto length = static_cast<std::int64_t>(size);
    const int head = framed_bytes(length);
    const std::int64_t head_value = (length << 2) | (head - 1);
    for (int i = 0; i < head; ++i) file.put(static_cast<std::uint8_t>(head_value >> (8 * i)));
    file.write(data, size);
    // The trailer holds length plus header size, most significant byte first.
    const std::int64_t total = length + head;
    const int tail = framed_bytes(total);
    const std::int64_t tail_value = (total << 2) | (tail - 1);
    for (int i = tail - 1; i >= 0; --i) file.put(static_cast<std::uint8_t>(tail_value >> (8 * i)));
}

void store_output_record(BoxState& s) {
    const RunControlBlock& r = s.run;
    if (!r.LSTORE) return;
    if (r.LCSV) {
        write_csv_line(s);
        return;
    }
    const ModelBlock& m = s.model;
    if (r.LCSAVE < m.IFBU || r.LCSAVE > m.NSPEC) {
        platform::FreeFormat line(*s.io.listing, false);
        line << "PRNTC:  ILLEGAL LCSAVE WHEN PASS=T";
        line.end();
        return;
    }
    // The solver's own 32-bit count: a 16-bit copy would wrap negative in long runs.
    const float steps = static_cast<float>(std::log10(static_cast<double>(s.solver.NST) + 1.0));

    // A keyboard break waits until the record is whole and on its way to the
    // file, so a stopped calculation reads back up to its last output time.
    const platform::BreakHold hold;
    OutputRecord rec;
    rec.add(r.T);
    rec.add(m.C.data() + (m.IFBU - 1), r.LCSAVE - m.IFBU + 1);
    if (r.INTRATE) rec.add(s.irates.RINTOUT.data(), m.NRXN);
    rec.add(steps);
    if (r.VARYHV) rec.add(r.COSZ);

    if (r.LASC) {
        static const platform::Layout kGroup("(/,'T=',F10.1,/,(1P,6E13.4))");
        platform::write(s.io.cda, kGroup, rec.values());
    } else {
        write_binary(s.io.cdt, s.io.cdt_framed, rec);
    }

    if (r.LRATE) {
        OutputRecord rates;
        rates.add(r.T);
        rates.add(s.solver.RATE.data(), m.NRXN);
        write_binary(s.io.rdt, s.io.rdt_framed, rates);
    }
    flush_calc_files(s);
}

}  // namespace boxmodel
