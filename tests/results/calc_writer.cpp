#include "calc_writer.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_files.h"

namespace calc_writer {

namespace {

void put_text(std::string& out, const std::string& t, std::size_t width) {
    std::string padded = t.substr(0, width);
    padded.resize(width, ' ');
    out += padded;
}

template <class T>
void put(std::string& out, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0xFC || u == 0xFE) out += '\xFC';
        out += c;
    }
    return out + '\xFE';
}

std::string names_bytes(const Calc& c) {
    std::string r;
    put(r, static_cast<std::int16_t>(c.names.size()));
    for (const auto& n : c.names) put_text(r, n, 16);
    return r;
}

std::string record_bytes(const std::vector<float>& values) {
    std::string r;
    for (float v : values) put(r, v);
    return r;
}

std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

std::string rest_after(std::string_view line, std::string_view keyword) {
    std::string_view r = line.substr(keyword.size());
    if (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    return std::string(r);
}

}  // namespace

std::string data_file_bytes(const Calc& c) {
    std::string out(1, '\xFC');
    std::string r1;
    put(r1, c.format);
    put(r1, c.number);
    out += escaped(r1);
    std::string r2;
    put_text(r2, c.label, 80);
    put_text(r2, c.model, 16);
    out += escaped(r2);
    out += escaped(names_bytes(c));
    for (const auto& rec : c.records) out += escaped(record_bytes(rec));
    return out;
}

std::string library_bytes(const std::vector<Calc>& calcs, std::vector<std::int32_t>& positions) {
    std::string out;
    for (const Calc& c : calcs) {
        positions.push_back(static_cast<std::int32_t>(out.size() + 1));
        out += "LIBCALC ";
        put_text(out, c.label, 80);
        put_text(out, c.model, 16);
        out += names_bytes(c);
        for (const auto& rec : c.records) out += record_bytes(rec);
        if (c.end_record) {
            std::vector<float> end(c.names.size() + 1, 0.0f);
            end[0] = -1.0E30f;
            out += record_bytes(end);
        }
    }
    return out;
}

std::vector<std::int32_t> write_description(std::string_view text, const std::filesystem::path& dir) {
    std::vector<std::int32_t> positions;
    std::string file;
    bool library = false;
    std::vector<Calc> calcs;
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
            std::vector<float> rec;
            for (const auto& v : w) rec.push_back(std::stof(v));
            calcs.back().records.push_back(rec);
        }
    }
    flush();
    return positions;
}

}  // namespace calc_writer
