/*
 * Turns a text description into calculation files for the tests, either single data files or
 * libraries of several calculations. The parser collects calculations in a list and writes them
 * out when the next FILE or LIBRARY line or the end of the text is reached. Both kinds share the
 * same name and value records; a data file goes through the escaped record form, whereas a library
 * is the plain bytes joined together, so that byte positions can be counted while it is built.
 */
#include "calc_writer.h"

#include <sstream>
#include <stdexcept>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/scratch_files.h"

namespace calc_writer {

namespace {

e2e::Record names_record(const Calc& c) {
    e2e::Record r;
    r.i16(static_cast<std::int16_t>(c.names.size()));
    for (const auto& n : c.names) r.text(n, 16);
    return r;
}

// The time needs no step of its own, as it is the first value of the record.
e2e::Record values_record(const std::vector<float>& values) {
    e2e::Record r;
    for (float v : values) r.r32(v);
    return r;
}

std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Takes off one blank only, since further blanks belong to the label's columns. The cut is made by
// length, so the keyword must start in the first column of the line.
std::string rest_after(std::string_view line, std::string_view keyword) {
    std::string_view r = line.substr(keyword.size());
    if (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    return std::string(r);
}

}  // namespace

std::string data_file_bytes(const Calc& c) {
    std::vector<e2e::Record> records(2);
    records[0].i16(c.format).i16(c.number);
    records[1].text(c.label, 80).text(c.model, 16);
    records.push_back(names_record(c));
    for (const auto& rec : c.records) records.push_back(values_record(rec));
    return e2e::record_file(records);
}

std::string library_bytes(const std::vector<Calc>& calcs, std::vector<std::int32_t>& positions) {
    std::string out;
    for (const Calc& c : calcs) {
        // Taken before the header is added: the first calculation is at 1, the next at 1 plus the
        // bytes so far. Positions are appended, so a second library in the same description adds
        // its own, again from 1.
        positions.push_back(static_cast<std::int32_t>(out.size() + 1));
        e2e::Record head;
        head.text("LIBCALC", 8).text(c.label, 80).text(c.model, 16);
        out += head.bytes + names_record(c).bytes;
        for (const auto& rec : c.records) out += values_record(rec).bytes;
        if (c.end_record) {
            // As wide as a data record, with zeros after the time, so a reader can take it in with
            // the same read and then test the time.
            std::vector<float> end(c.names.size() + 1, 0.0f);
            end[0] = -1.0E30f;
            out += values_record(end).bytes;
        }
    }
    return out;
}

std::vector<std::int32_t> write_description(std::string_view text, const std::filesystem::path& dir) {
    std::vector<std::int32_t> positions;
    std::string file;
    bool library = false;
    std::vector<Calc> calcs;
    // Writes the pending file and empties the list for the next. It does nothing before the first
    // FILE line, when no name is set.
    auto flush = [&] {
        if (file.empty()) return;
        test_support::write_file(dir / file, library ? library_bytes(calcs, positions) : data_file_bytes(calcs.at(0)));
        calcs.clear();
        file.clear();
    };
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "FILE" || w[0] == "LIBRARY") {
            flush();
            file = w.at(1);
            library = w[0] == "LIBRARY";
            // A data file has exactly one calculation, so it is started here; in a library the
            // CALC lines do this, and a LABEL before the first CALC throws.
            if (!library) calcs.emplace_back();
        } else if (w[0] == "CALC") {
            calcs.emplace_back();
        } else if (calcs.empty()) {
            throw std::invalid_argument("no FILE or CALC before: " + line);
        } else if (w[0] == "IDENTITY") {
            calcs.back().format = static_cast<std::int16_t>(std::stoi(w.at(1)));
            calcs.back().number = static_cast<std::int16_t>(std::stoi(w.at(2)));
        } else if (w[0] == "LABEL") {
            calcs.back().label = rest_after(line, "LABEL");
        } else if (w[0] == "MODEL") {
            calcs.back().model = rest_after(line, "MODEL");
        } else if (w[0] == "NAMES") {
            calcs.back().names.assign(w.begin() + 1, w.end());
        } else if (w[0] == "END") {
            calcs.back().end_record = true;
        } else {
            // A misspelled keyword also lands here, and std::stof throws on a word that does not
            // begin with a number.
            std::vector<float> rec;
            for (const auto& v : w) rec.push_back(std::stof(v));
            calcs.back().records.push_back(rec);
        }
    }
    // The last file has no FILE line after it to write it out.
    flush();
    return positions;
}

}  // namespace calc_writer
