/*
 * Writes the model's comma-separated file: a heading block for each calculation and a line for
 * each output time. Headings and values both take their column counts from CsvColumns and list the
 * groups in the same order, which keeps them aligned. The file stays open between calculations,
 * and its being open is what tells a later call to skip the Date and Model lines.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace boxmodel {

namespace {

// Species columns of the CSV file: the active, the build-up and the saved
// steady-state species; unclassed species are not written.
struct CsvColumns {
    // A class whose last index lies below its first counts as empty: IFBU 5 with ILBU 7 gives 3
    // columns, with ILBU 4 none.
    int nact, nbuild, nss, nrxn;
    explicit CsvColumns(const BoxState& s)
        : nact(std::max(0, s.model.ILACT - s.model.IFACT + 1)),
          nbuild(std::max(0, s.model.ILBU - s.model.IFBU + 1)),
          nss(saved_steady_state(s)),
          nrxn(s.run.INTRATE ? s.model.NRXN : 0) {}
    int count() const { return nact + nbuild + nss + nrxn; }
};

// n elements of a one-based array from index `first` (none when n is 0).
template <class T, int N>
platform::Span1<const T> part(const platform::Array1<T, N>& a, int first, int n) {
    // For an empty part `first` is not used, as it need not be a valid index then.
    return n > 0 ? platform::values(a.data() + (first - 1), n) : platform::values(a.data(), 0);
}

}  // namespace

void CSVFILE(BoxState& s) {
    platform::TextFile& f = s.io.csv;
    if (!f.is_open()) {
        f.open(std::string(s.files.INTNAM.trimmed()) + ".CSV", platform::FileStatus::unknown);
        static const platform::Layout kDate("('Date  ,',A)");
        static const platform::Layout kModel("('Model  ,',A8)");
        platform::write(f, kDate, s.names.TITLE.sub(65, 80));
        platform::write(f, kModel, s.files.PRGNAM);
    }
    const ModelBlock& m = s.model;
    const CsvColumns cols(s);
    platform::Array1<platform::FixedString<7>, MAXRXN> rate_names;
    // "IR#" takes three of the seven characters and leaves four for the reaction label.
    for (int j = 1; j <= cols.nrxn; ++j) rate_names(j) = "IR#" + std::string(s.names.RXLBL(j).view());
    static const platform::Layout kBlock("(/,'Label  ,',A,/,'Species,',I5,/,/,'Time    ',500(',',A10))");
    const std::int32_t count = cols.count();
    const platform::FixedString<64> label(s.names.TITLE.sub(1, 64));
    platform::write(f, kBlock, label.trimmed(), count, part(s.names.SPNAM, m.IFACT, cols.nact), part(s.names.SPNAM, m.IFBU, cols.nbuild),
                    part(s.names.SPNAM, m.IFSS, cols.nss), part(rate_names, 1, cols.nrxn));
}

void write_csv_line(BoxState& s) {
    const ModelBlock& m = s.model;
    const CsvColumns cols(s);
    // F7.1 stands before 1P because the scale factor would multiply a time printed after it by
    // ten.
    static const platform::Layout kLine("(F7.1,500(',',1P,E10.3))");
    platform::write(s.io.csv, kLine, s.run.T, part(m.C, m.IFACT, cols.nact), part(m.C, m.IFBU, cols.nbuild),
                    part(m.C, m.IFSS, cols.nss), part(s.irates.RINTOUT, 1, cols.nrxn));
}

}  // namespace boxmodel
