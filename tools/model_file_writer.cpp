/*
 * Turns a Mechanism into formatted text records and hands them to a RecordSink in one fixed order:
 * header, names, tables, reactions. The header carries the counts of the groups that follow, so a
 * group and its count have to be changed together. Reals are narrowed to float and integers to
 * int16_t before they are formatted. The layouts are function-local statics, and no other state
 * outlives a call.
 */
#include "tools/model_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fixed_string.h"
#include "platform/format_writer.h"

namespace zelp {

namespace {

using platform::FixedString;
using platform::Layout;
using platform::values;
using platform::write;

// Counts pass through here on their way to the records. The cast does no range check, so a value
// has to fit in 16 bits, at most 32767.
int16_t i16(std::size_t v) { return static_cast<int16_t>(v); }
int16_t i16(int v) { return static_cast<int16_t>(v); }

std::vector<float> reals(const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); }
std::vector<int16_t> ints(const std::vector<int>& v) { return std::vector<int16_t>(v.begin(), v.end()); }

// A group of reals that takes one line even when it is empty.
void write_reals(platform::RecordSink& out, const std::vector<double>& v) {
    // Six reals fill a line and the layout starts over for the rest, so 8 values take two lines,
    // of 6 and 2.
    static const Layout kReals("(1P,6E13.6)");
    const auto f = reals(v);
    write(out, kReals, values(f.data(), static_cast<int>(f.size())));
}

void write_ints(platform::RecordSink& out, const std::vector<int>& v) {
    // Sixteen to a line: 20 values make lines of 16 and 4. Five columns are just enough for 32767,
    // without a blank between neighbours.
    static const Layout kInts("(16I5)");
    const auto n = ints(v);
    write(out, kInts, values(n.data(), static_cast<int>(n.size())));
}

void write_header(platform::RecordSink& out, const Mechanism& m, int code_length) {
    static const Layout kFormat("(A8)");
    // The slash ends the title line, and the twelve counts go on the next one, within the same
    // write call.
    static const Layout kTitle("(A80,/,12I6)");
    static const Layout kTemps("(2F10.3,3I6)");
    static const Layout kIndices("(11I6)");
    write(out, kFormat, MODEL_FILE_FORMAT);
    write(out, kTitle, FixedString<80>(m.title), i16(m.species.size()), i16(m.nact), i16(m.nconst), i16(m.nbuild),
          i16(m.n2c), i16(m.reactions.size()), i16(m.coefs.size()), i16(ICOEF1), i16(m.highest_constant()),
          i16(m.phot.size()), i16(m.par.size()), i16(m.ltemp.size()));
    write(out, kTemps, static_cast<float>(m.temperature), static_cast<float>(m.t300), i16(code_length),
          i16(m.vtt.size()), i16(m.ivtco.size()));
    // The zeros hold places 1, 2, 6 and 8 of the eleven, which keeps idil third and ispm last.
    const int16_t reserved = 0;
    write(out, kIndices, reserved, reserved, i16(m.idil), i16(m.itemp), i16(m.ivol), reserved, i16(m.iint1),
          reserved, i16(m.idilv), i16(m.indva), i16(m.ispm));
}

void write_names(platform::RecordSink& out, const Mechanism& m) {
    static const Layout kConstants("(A16,1P,E14.6,2X,A16,E14.6)");
    static const Layout kSpecies("(5A16)");
    static const Layout kCoefs("(3(A8,1P,E14.6,4X))");
    // Two constants share a line, and the constants must be the first nconst entries of m.species.
    // With nconst = 5 the lines hold entries 0 and 1, 2 and 3, then 4 alone.
    for (int k = 0; k < m.nconst; k += 2) {
        const Species& a = m.species[k];
        if (k + 1 < m.nconst) {
            const Species& b = m.species[k + 1];
            write(out, kConstants, FixedString<16>(a.name), static_cast<float>(a.value), FixedString<16>(b.name),
                  static_cast<float>(b.value));
        } else {
            write(out, kConstants, FixedString<16>(a.name), static_cast<float>(a.value));
        }
    }
    std::vector<FixedString<16>> names;
    // Species after the constants are written by name only, without a value.
    for (std::size_t k = m.nconst; k < m.species.size(); ++k) names.emplace_back(m.species[k].name);
    write(out, kSpecies, values(names.data(), static_cast<int>(names.size())));
    for (std::size_t k = 0; k < m.coefs.size(); k += 3) {
        FixedString<8> n[3];
        float v[3] = {};
        // Seven coefficients give groups of 3, 3 and 1. Each group size has its own write call
        // below, so a short last group prints no padding entries.
        const std::size_t count = std::min<std::size_t>(3, m.coefs.size() - k);
        for (std::size_t j = 0; j < count; ++j) {
            n[j] = m.coefs[k + j].name;
            v[j] = static_cast<float>(m.coefs[k + j].value);
        }
        if (count == 3) write(out, kCoefs, n[0], v[0], n[1], v[1], n[2], v[2]);
        if (count == 2) write(out, kCoefs, n[0], v[0], n[1], v[1]);
        if (count == 1) write(out, kCoefs, n[0], v[0]);
    }
    // The test matters because write_reals would put out a line even for an empty group.
    if (!m.constants.empty()) write_reals(out, m.constants);
}

void write_tables(platform::RecordSink& out, const Mechanism& m) {
    static const Layout kPhotType("(I5,2X,A8)");
    static const Layout kCount("(I5)");
    // ivtco alone decides whether all three temperature groups appear. Each row of vtco starts on
    // a new line.
    if (!m.ivtco.empty()) {
        write_reals(out, m.vtt);
        write_ints(out, m.ivtco);
        for (const auto& row : m.vtco) write_reals(out, row);
    }
    for (const auto& p : m.phot) {
        write(out, kPhotType, i16(p.coef), FixedString<8>(p.name));
        // The count is of points, not of numbers: 10 points are announced as 10 and followed by 20
        // reals on four lines. value must be at least as long as wavelength.
        write(out, kCount, i16(p.wavelength.size()));
        std::vector<double> pairs;
        for (std::size_t k = 0; k < p.wavelength.size(); ++k) {
            pairs.push_back(p.wavelength[k]);
            pairs.push_back(p.value[k]);
        }
        write_reals(out, pairs);
    }
}

void write_reactions(platform::RecordSink& out, const Mechanism& m) {
    static const Layout kFirst("(A4,E14.6,I5,2X,L1,/,A)");
    static const Layout kMore("(2X,I5,2X,L1,/,A)");
    std::vector<int> ipar, ktype;
    for (const auto& rx : m.reactions) {
        ipar.push_back(rx.ipar);
        ktype.push_back(rx.ktype);
    }
    // par has no guard, so an empty one still takes a line, whereas an empty ltemp takes none.
    write_reals(out, m.par);
    write_ints(out, ipar);
    write_ints(out, ktype);
    if (!m.ltemp.empty()) write_ints(out, m.ltemp);
    for (const auto& rx : m.reactions) {
        // The printable text in pieces of at most 80 characters.
        for (std::size_t at = 0; at == 0 || at < rx.text.size(); at += 80) {
            const std::string piece = rx.text.substr(at, 80);
            // A text of 200 characters gives pieces of 80, 80 and 40, and only the third is
            // flagged last. One of exactly 80 gives a single piece, already last. An empty text
            // still gets its first record, with length 0 and the flag set.
            const bool last = at + 80 >= rx.text.size();
            if (at == 0)
                write(out, kFirst, FixedString<4>(rx.label), static_cast<float>(rx.rk), i16(piece.size()), last,
                      piece);
            else
                write(out, kMore, i16(piece.size()), last, piece);
        }
    }
}

}  // namespace

void write_model_file(platform::RecordSink& out, const Mechanism& m, int code_length) {
    write_header(out, m, code_length);
    write_names(out, m);
    write_tables(out, m);
    write_reactions(out, m);
}

}  // namespace zelp
