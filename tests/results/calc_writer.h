#pragma once
// Test tool: calculation data files and calculation libraries written from a
// text description (the library writer itself is outside the system).
//
//   FILE CALC0001.CDT          a calculation data file (binary record form)
//   IDENTITY 1 1               record 1: format code and number (default 1 and 1)
//   LABEL RUNA    first run    record 2: the label (80 columns) ...
//   MODEL TINY                 ... and the model name (16)
//   NAMES O3 NO NO2            record 3
//   0 0.02 0.05 0.1            one data record: time and the values
//   LIBRARY TEST.CDL           a library; each CALC in it starts a calculation
//   CALC
//   LABEL ... MODEL ... NAMES ... records as above
//   END                        the library's end record (time -1.0E30) after a calculation
//
// Blank lines and lines beginning "#" are skipped; values are read as floats.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calc_writer {

struct Calc {
    std::int16_t format = 1;
    std::int16_t number = 1;
    std::string label;
    std::string model;
    std::vector<std::string> names;
    std::vector<std::vector<float>> records;  // time first
    bool end_record = false;                  // libraries: the closing record
};

// The escaped binary record form of a calculation data file.
std::string data_file_bytes(const Calc& c);
// A library holding the calculations one after another; `positions` gets
// each one's 1-based byte position.
std::string library_bytes(const std::vector<Calc>& calcs, std::vector<std::int32_t>& positions);

// Writes every file of the description into `dir`; returns the byte
// positions of the library calculations, in order.
std::vector<std::int32_t> write_description(std::string_view text, const std::filesystem::path& dir);

}  // namespace calc_writer
