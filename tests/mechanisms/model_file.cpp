/*
 * Reads a generated model file as a fixed sequence of fixed-width blocks. read_model_file loads
 * every line into a Lines cursor, takes the block sizes from the header, then consumes the blocks
 * strictly in file order. Nothing marks where a block starts, so blocks the tests don't use must
 * still be read with their exact layout, or everything after them shifts. Running out of lines
 * throws.
 */
#include "model_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mechtest {

namespace {

// A carriage return is cut only at the end, so names from a CR LF file compare equal to plain
// literals.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \r") - b + 1);
}

struct Lines {
    std::vector<std::string> v;
    std::size_t at = 0;
    const std::string& next() {
        if (at >= v.size()) throw std::runtime_error("model file ends early");
        return v[at++];
    }
    // n numbers of a repeated fixed-width layout, several per line
    std::vector<double> numbers(int n, int width, int per_line) {
        std::vector<double> out;
        while (static_cast<int>(out.size()) < n) {
            const std::string& l = next();
            for (int k = 0; k < per_line && static_cast<int>(out.size()) < n; ++k)
                out.push_back(std::stod(l.substr(static_cast<std::size_t>(k * width), static_cast<std::size_t>(width))));
        }
        return out;
    }
};

}  // namespace

int ModelFile::index_of(const std::string& name) const {
    for (std::size_t i = 0; i < species.size(); ++i)
        if (species[i] == name) return static_cast<int>(i) + 1;
    // Positions count from 1, so 0 can't be mistaken for a species.
    return 0;
}

ModelFile read_model_file(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot open " + path);
    Lines L;
    for (std::string l; std::getline(f, l);) L.v.push_back(l);
    ModelFile m;
    L.next();
    L.next();
    const auto r2 = L.numbers(12, 6, 12);
    m.NSPEC = int(r2[0]), m.NACT = int(r2[1]), m.NCONST = int(r2[2]), m.NBUILD = int(r2[3]), m.N2C = int(r2[4]);
    m.NRXN = int(r2[5]), m.NCO = int(r2[6]), m.ICOEF1 = int(r2[7]), m.HIGH = int(r2[8]), m.NPHOTK = int(r2[9]);
    m.NPARM = int(r2[10]), m.NLTEMP = int(r2[11]);
    {
        const std::string& l = L.next();
        m.NVTPTS = std::stoi(l.substr(26, 6)), m.NVTCO = std::stoi(l.substr(32, 6));
    }
    L.next();
    for (int i = 0; i < m.NCONST; i += 2) {
        const std::string& l = L.next();
        for (int k = 0; k < 2 && i + k < m.NCONST; ++k) {
            const std::string part = l.substr(static_cast<std::size_t>(k * 32));
            m.species.push_back(trim(part.substr(0, 16)));
            m.c0.push_back(std::stof(part.substr(16, 14)));
        }
    }
    const int rest = m.NSPEC - m.NCONST;
    // At least one line is consumed even when rest is 0. The added blanks keep substr in range
    // when the last names leave the line short.
    for (int i = 0; i < std::max(rest, 1); i += 5) {
        const std::string l = L.next() + std::string(80, ' ');
        for (int k = 0; k < 5 && i + k < rest; ++k) m.species.push_back(trim(l.substr(static_cast<std::size_t>(k * 16), 16)));
    }
    for (int i = 0; i < m.NCO; i += 3) {
        const std::string l = L.next() + std::string(80, ' ');
        for (int k = 0; k < 3 && i + k < m.NCO; ++k) {
            m.coef_names.push_back(trim(l.substr(static_cast<std::size_t>(k * 26), 8)));
            m.coef_defaults.push_back(std::stof(l.substr(static_cast<std::size_t>(k * 26 + 8), 14)));
        }
    }
    if (m.ICOEF1 <= m.HIGH)
        for (double v : L.numbers(m.HIGH - m.ICOEF1 + 1, 13, 6)) m.constants.push_back(static_cast<float>(v));
    if (m.NVTCO > 0) {
        L.numbers(m.NVTPTS, 13, 6);
        L.numbers(m.NVTCO, 5, 16);
        for (int j = 0; j < m.NVTCO; ++j) L.numbers(m.NVTPTS, 13, 6);
    }
    for (int j = 0; j < m.NPHOTK; ++j) {
        const std::string& h = L.next();
        m.iphk.push_back(std::stoi(h.substr(0, 5)));
        m.phot_names.push_back(trim(h.substr(7, 8)));
        // A count of 14 means 28 numbers, wavelength and value in turn, spread over five lines of
        // up to six.
        const int n = std::stoi(L.next().substr(0, 5));
        m.absorption.push_back(L.numbers(2 * n, 13, 6));
    }
    L.numbers(m.NPARM, 13, 6);
    // Two blocks of the same shape follow each other; only the second is kept, as ktype.
    L.numbers(m.NRXN, 5, 16);
    for (double v : L.numbers(m.NRXN, 5, 16)) m.ktype.push_back(int(v));
    if (m.NLTEMP > 0) L.numbers(m.NLTEMP, 5, 16);
    for (int i = 0; i < m.NRXN; ++i) {
        std::string head = L.next();
        m.rk.push_back(std::stof(head.substr(4, 14)));
        m.text.push_back(trim(L.next()));
        // A reaction may span several pairs of head and text lines. The pair whose head ends in T
        // is its last, and only the first pair is stored.
        while (trim(head).back() != 'T') {
            head = L.next();
            L.next();
        }
    }
    return m;
}

}  // namespace mechtest
