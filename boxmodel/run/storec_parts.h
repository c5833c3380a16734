#pragma once
// The steps of STOREC and of the output records, shared by their files.
#include <cstddef>
#include <string_view>

#include "boxmodel/run/storec.h"
#include "platform/files.h"

namespace boxmodel {

// A result file that cannot be opened: the message on the listing, then a
// stop with the same message (status 0).
[[noreturn]] void refuse_calc_file(BoxState& s, std::string_view message);

// The stop for a calculation number outside 1-9999: the number on the console, status 0.
[[noreturn]] void refuse_calc_number(BoxState& s, int number);

// NCALC from <CAL dir>CALC.PRM, which is created holding 0 when it holds no
// number. A negative number stops the run before anything is stored.
void read_calc_counter(BoxState& s);

// Checks that can refuse a new calculation, made before any of its files
// exist: the rate data file must not exist.
void check_new_calc_files(BoxState& s);

// New files of calculation CALCNO with their headers: the .CDT (or .CDA with
// LASC) on file number 7, the .RDT on 8 with LRATE.
void create_calc_files(BoxState& s, const ChannelNames& names, int count);

// The stored files of calculation CALCNO opened to take more records, after
// checking that they hold the same channels as the current calculation.
void open_calc_files_to_append(BoxState& s, const ChannelNames& names, int count);

// What the calculation's open data and rate files hold is handed to the system.
void flush_calc_files(BoxState& s);

// One record in the length-framed form, at the end of `file`.
void write_framed_record(platform::ByteFile& file, const void* data, std::size_t size);

// The model CSV file's line of the current output time.
void write_csv_line(BoxState& s);

}  // namespace boxmodel
