/*
 * Creates the files of a new calculation and writes their headers. STOREC calls
 * check_new_calc_files before it saves the number and create_calc_files afterwards, when the
 * number is already logged. The header layouts are also what the append path reads back and
 * compares, so a change to record order, line order or column widths must be made there too.
 */
#include <cstdint>
#include <string>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace boxmodel {

namespace {

void create_text_twin(BoxState& s, const std::string& name, const ChannelNames& names, int count) {
    platform::FreeFormat line(*s.io.console, true);
    line << "Data to be saved in file = " << name;
    line.end();
    platform::TextFile& f = s.io.cda;
    if (!f.try_open(name, platform::FileStatus::unknown)) refuse_calc_file(s, "ERROR IN OPENING CALC. CONC. DATA SET");
    static const platform::Layout kCalcNo("('CALCNO:  ',I4)");
    static const platform::Layout kDate("('DATE  :  ',A16)");
    static const platform::Layout kModel("('MODEL :  ',A8)");
    static const platform::Layout kLabel("('LABEL :  ',A64)");
    // Must stay the fifth line, with the count in columns 15 to 18, where same_text_header looks
    // for it.
    static const platform::Layout kCount("('SAVED SPECIES:',I4)");
    // Each name takes 13 columns, a blank and its first 12 characters, six to a line; 8 names fill
    // one line and two fields of the next.
    static const platform::Layout kNames("((6(1X,A12)))");
    const std::int32_t calcno = s.run.CALCNO;
    const std::int32_t n = count;
    platform::write(f, kCalcNo, calcno);
    platform::write(f, kDate, s.names.TITLE.sub(65, 80));
    platform::write(f, kModel, s.files.PRGNAM);
    platform::write(f, kLabel, s.names.TITLE.sub(1, 64));
    platform::write(f, kCount, n);
    platform::write(f, kNames, platform::values(names.data(), count));
}

// Records 1 and 2, shared by the data and the rate file.
void write_identity(textinput::RecordFile& f, const BoxState& s) {
    // The number fits 16 bits because STOREC has already refused anything outside 1 to 9999.
    f.write(std::int16_t{1}, static_cast<std::int16_t>(s.run.CALCNO));
    f.write(s.names.TITLE, s.files.PRGNAM);
}

void create_data_file(BoxState& s, const std::string& name, const ChannelNames& names, int count) {
    textinput::RecordFile& f = s.io.cdt;
    // Overwritten whatever it held before, even a file of another form.
    platform::remove_file(name);
    if (!f.try_open(name, platform::FileStatus::unknown)) refuse_calc_file(s, "ERROR IN OPENING CALC. CONC. DATA SET");
    write_identity(f, s);
    // The count goes out as a 16-bit value in the same record as the names, the types same_list
    // reads.
    f.write(static_cast<std::int16_t>(count), platform::values(names.data(), count));
}

constexpr std::string_view kRateRefused = "ERROR IN OPENING CALC. RATE DATA SET";

void create_rate_file(BoxState& s) {
    const std::string name = calculation_file_name(s, s.run.CALCNO, ".RDT");
    textinput::RecordFile& f = s.io.rdt;
    // Opened as a new file, so existing rate data is not replaced, unlike the data file, which is
    // removed first.
    if (!f.try_open(name, platform::FileStatus::new_file)) refuse_calc_file(s, kRateRefused);
    write_identity(f, s);
    const int nrxn = s.model.NRXN;
    f.write(static_cast<std::int16_t>(nrxn), platform::values(s.names.RXLBL.data(), nrxn));
}

}  // namespace

void check_new_calc_files(BoxState& s) {
    // Only the rate file is tested, since an old data file is simply overwritten.
    if (s.run.LRATE && platform::file_exists(calculation_file_name(s, s.run.CALCNO, ".RDT")))
        refuse_calc_file(s, kRateRefused);
}

void create_calc_files(BoxState& s, const ChannelNames& names, int count) {
    const std::string name = calculation_file_name(s, s.run.CALCNO, s.run.LASC ? ".CDA" : ".CDT");
    if (s.run.LASC)
        create_text_twin(s, name, names, count);
    else
        create_data_file(s, name, names, count);
    if (s.run.LRATE) create_rate_file(s);
}

}  // namespace boxmodel
