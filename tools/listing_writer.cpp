/*
 * Turns a checked mechanism into a plain-text report, handing it to the sink one record at a time.
 * write_listing fixes the order of the sections, while the small helpers format numbers, columns
 * and rate expressions as strings. When errors were reported, the report ends after them, so the
 * tables, which follow 1-based indices into the mechanism's vectors without range checks, are
 * built only for a definition that passed.
 */
#include "tools/listing_writer.h"

#include <cstdio>
#include <string>

namespace zelp {

namespace {

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6E", v);
    return b;
}

// Widens only: text already w characters or longer comes back whole, so a long name pushes later
// columns to the right instead of being cut.
std::string pad(std::string s, std::size_t w) {
    if (s.size() < w) s.append(w - s.size(), ' ');
    return s;
}

const char* class_word(SpeciesClass c) {
    switch (c) {
    case SpeciesClass::constant: return "CONSTANT";
    case SpeciesClass::buildup: return "BUILDUP";
    case SpeciesClass::unclassed: return "UNCLASSED";
    case SpeciesClass::active: return "ACTIVE";
    default: return "ST.STATE";
    }
}

// The meaning of rk, par, refs and ipar depends on ktype, so each case reads just the fields its
// type uses. Reaction numbers are 1-based: an ipar of 3 takes its label from reactions[2].
std::string rate_text(const Mechanism& m, const Reaction& rx) {
    auto label = [&](int j) { return m.reactions[j - 1].label; };
    switch (rx.ktype) {
    case 0: return "K SAME AS RXN " + label(rx.ipar);
    case 1: return "K = " + num(rx.rk) + " * K OF RXN " + label(rx.ipar);
    case 3: return "K = " + num(rx.rk);
    case 4: return "ARRHENIUS A=" + num(rx.par[0]) + " EA=" + num(rx.par[1]) + " B=" + num(rx.par[2]);
    case 5: {
        std::string s = "FALL-OFF";
        for (double p : rx.par) s += " " + num(p);
        return s;
    }
    case 6: {
        std::string s = "TEMPERATURE TABLE";
        // par and refs run in parallel here, temperature k belonging to reaction k, so par needs
        // at least as many entries as refs.
        for (std::size_t k = 0; k < rx.refs.size(); ++k) s += " " + num(rx.par[k]) + ":" + label(rx.refs[k]);
        return s;
    }
    case 7: {
        std::string s = "PHOT=" + m.phot[rx.phot - 1].name;
        // A phot_yield.coef of 0 stands for a factor of 1 and is left out.
        if (rx.phot_yield.coef) s += " * COEF(" + std::to_string(rx.phot_yield.coef) + ")";
        return s;
    }
    // Type 8 lands here; its coef must be at least 1 because it is a 1-based COEF index.
    default: return "COEF=" + m.coefs[rx.coef - 1].name;
    }
}

}  // namespace

void write_listing(platform::RecordSink& out, const Mechanism& m, const DefinitionErrors& errors, int code_length) {
    out.put_record("ZELP listing of " + m.model + ".QEB");
    out.put_record("Title: " + m.title);
    out.put_record("");
    if (!errors.empty()) {
        for (const auto& e : errors.messages) out.put_record(e);
        out.put_record("");
        out.put_record(std::to_string(errors.messages.size()) + " error(s): no routines and no model file written.");
        return;
    }
    out.put_record("Default temperature " + num(m.temperature) + " K, T300 " + num(m.t300) + " K, light factor " +
                   (m.light_species ? "C(1)" : "COEF(4)"));
    out.put_record("");
    out.put_record("Species (index in C, class, index in class, default):");
    for (const auto& s : m.species)
        out.put_record("  " + pad(std::to_string(s.index), 5) + pad(s.name, 18) + pad(class_word(s.cls), 11) +
                       pad(std::to_string(s.class_index), 5) + (s.cls == SpeciesClass::constant ? num(s.value) : ""));
    out.put_record("");
    out.put_record("Coefficients (COEF index, name, default):");
    for (std::size_t k = 0; k < m.coefs.size(); ++k)
        out.put_record("  " + pad(std::to_string(k + 1), 5) + pad(m.coefs[k].name, 10) + num(m.coefs[k].value));
    // Generated constants are numbered from ICOEF1, not from the last named coefficient: with
    // ICOEF1 at 921, constants[0] is listed as 921 and constants[2] as 923.
    for (std::size_t k = 0; k < m.constants.size(); ++k)
        out.put_record("  " + pad(std::to_string(ICOEF1 + static_cast<int>(k)), 5) + pad("(const)", 10) +
                       num(m.constants[k]));
    out.put_record("");
    out.put_record("Photolysis types (type, rate coefficient, points):");
    for (std::size_t j = 0; j < m.phot.size(); ++j)
        out.put_record("  " + pad(std::to_string(j + 1), 5) + pad(m.phot[j].name, 10) + "COEF(" +
                       std::to_string(m.phot[j].coef) + ")  " + std::to_string(m.phot[j].wavelength.size()));
    if (!m.ivtco.empty()) {
        out.put_record("");
        std::string t = "Temperature table at";
        for (double v : m.vtt) t += " " + num(v);
        out.put_record(t);
        for (std::size_t k = 0; k < m.ivtco.size(); ++k) {
            // Row k of vtco holds the values for coefficient ivtco[k], in the column order of the
            // vtt temperatures printed above.
            std::string line = "  " + pad(m.coefs[m.ivtco[k] - 1].name, 10);
            for (double v : m.vtco[k]) line += " " + num(v);
            out.put_record(line);
        }
    }
    out.put_record("");
    out.put_record("Reactions (number, label, type, rate constant at the default temperature):");
    for (std::size_t i = 0; i < m.reactions.size(); ++i) {
        const Reaction& rx = m.reactions[i];
        out.put_record("  " + pad(std::to_string(i + 1), 5) + pad(rx.label, 6) + std::to_string(rx.ktype) + "  " +
                       num(rx.rk) + "  " + rx.text);
        out.put_record("             " + rate_text(m, rx));
    }
    out.put_record("");
    out.put_record(std::to_string(m.species.size()) + " species, " + std::to_string(m.reactions.size()) +
                   " reactions, " + std::to_string(m.coefs.size()) + " coefficients, " +
                   std::to_string(code_length) + " statements generated.");
}

}  // namespace zelp
