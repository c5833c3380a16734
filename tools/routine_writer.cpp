/*
 * Translates a Mechanism into C++ source text for four routines that share one parameter list,
 * plus a header with its dimensions. Each builder returns a Code, whose text is wrapped into a
 * function and whose statement count goes into the total. Printed array indices count from 1 while
 * the vectors here count from 0, hence the many "- 1" lookups. In the generated code DIFUN fills
 * RATE and BLDUP only reads it, so BLDUP depends on an earlier DIFUN call with the same array.
 */
#include "tools/routine_writer.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace zelp {

namespace {

std::string idx(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

// Nine significant digits are enough to bring back the same float. A whole number such as 2 prints
// as "2" and needs the added ".0", since "2f" is not a valid literal; "1e-05" needs only the
// suffix.
std::string float_literal(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    std::string s = b;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

// Straight-line statements, wrapped after about a hundred columns.
struct Code {
    std::string text;
    // Counts assignments, not lines, so wrapping a long statement does not change it.
    int statements = 0;
    void assign(const std::string& lhs, const std::vector<std::string>& rhs_terms) {
        std::string line = "    " + lhs + " =";
        for (std::size_t k = 0; k < rhs_terms.size(); ++k) {
            std::string t = rhs_terms[k];
            // The first term keeps its sign as it is. Later ones get a spaced operator: "RATE(4)"
            // becomes "+ RATE(4)" and "-RATE(3)" becomes "- RATE(3)".
            if (k > 0 && t[0] != '-') t = "+ " + t;
            if (k > 0 && t[0] == '-' && t.size() > 1 && t[1] != ' ') t = "- " + t.substr(1);
            // Breaks fall only between terms. A single term longer than the limit is moved to a
            // line of its own and left whole.
            if (line.size() + t.size() + 1 > 100) {
                text += line + "\n";
                line = "        ";
            } else {
                line += " ";
            }
            line += t;
        }
        text += line + ";\n";
        ++statements;
    }
};

// Gives the part of a rate that multiplies the reactants. For reaction 5 with ipar 3, type 0
// borrows RK(3), type 1 gives RK(5)*RK(3), and type 7 uses no RK but a photolysis coefficient
// times the light factor. Other types use their own RK(5).
std::string factor_of(const Mechanism& m, const Reaction& rx, int i) {
    switch (rx.ktype) {
    case 0:
        return idx("RK", rx.ipar);
    case 1:
        return idx("RK", i) + "*" + idx("RK", rx.ipar);
    case 7: {
        std::string f = idx("COEF", m.phot[rx.phot - 1].coef) + "*" + (m.light_species ? "C(1)" : "COEF(4)");
        if (rx.phot_yield.coef) f += "*" + idx("COEF", rx.phot_yield.coef);
        return f;
    }
    default:
        return idx("RK", i);
    }
}

std::string reactant_of(const Mechanism& m, const Reactant& r) {
    if (r.is_coef) return idx("COEF", r.index);
    const Species& s = m.species[r.index - 1];
    // Active species live in Y under their number within the class, the others in C under their
    // overall number. An active species with index 12 and class_index 3 is therefore read as Y(3),
    // not C(12).
    return s.cls == SpeciesClass::active ? idx("Y", s.class_index) : idx("C", s.index);
}

std::string product_rate(const Product& p, int i) {
    // A yield coefficient of 0 means there is none, and the product forms at the plain rate.
    return p.yield.coef ? idx("COEF", p.yield.coef) + "*" + idx("RATE", i) : idx("RATE", i);
}

// One signature serves all the routines so that each fits the ROUTINES table. The attributes keep
// the compiler quiet about parameters a body does not use; SXTRA uses none.
const char* ARGS =
    "([[maybe_unused]] Span1<float> C, [[maybe_unused]] Span1<float> RK, [[maybe_unused]] Span1<float> RATE,\n"
    "            [[maybe_unused]] Span1<float> COEF, [[maybe_unused]] Span1<float> OUT, [[maybe_unused]] Span1<float> Y,\n"
    "            [[maybe_unused]] Span1<float> SS, [[maybe_unused]] float& T, [[maybe_unused]] float& TEMP)";

std::string routine(const char* name, const std::string& body) {
    return std::string("void ") + name + ARGS + " {\n" + body + "}\n\n";
}

// Statements keep the order of m.constr, because a later one may read a C or COEF that an earlier
// one has set.
Code constr_code(const Mechanism& m) {
    Code c;
    for (const auto& st : m.constr) {
        if (st.species) {
            // This form adds to the target instead of replacing it: C(9) = C(9) + C(4)*COEF(12)
            // for target 9, source 4 and coefficient 12.
            c.assign(idx("C", st.target), {idx("C", st.target), idx("C", st.source) + "*" + idx("COEF", st.coef)});
            continue;
        }
        std::vector<std::string> terms;
        for (const auto& t : st.terms) {
            // The sign is split off so that assign can turn it into an operator. A factor of 1 is
            // dropped if coefficients follow: -1 with coefficient 7 gives "-COEF(7)", 2.5 gives
            // "2.5f*COEF(7)", and 1 alone stays "1.0f".
            const double a = t.multiplier < 0 ? -t.multiplier : t.multiplier;
            std::string body;
            if (a != 1.0 || t.coefs.empty()) body = float_literal(a);
            for (int k : t.coefs) body += (body.empty() ? "" : "*") + idx("COEF", k);
            terms.push_back((t.multiplier < 0 ? "-" : "") + body);
        }
        c.assign(idx("COEF", st.target), terms);
    }
    return c;
}

// The blocks must stay in this order. For a reaction with a steady-state reactant, RATE first
// holds the rate without that species' concentration, and block 2 multiplies it in; block 3 needs
// the finished rates.
Code difun_code(const Mechanism& m) {
    Code c;
    const int n = static_cast<int>(m.reactions.size());
    // Block 1: rates, or pseudo-first-order factors of steady-state reactions.
    for (int i = 1; i <= n; ++i) {
        const Reaction& rx = m.reactions[i - 1];
        // With no other reactant the factor is the whole expression, and block 2 writes it out
        // directly instead of reading RATE.
        if (rx.steady && rx.reactants.empty()) continue;
        std::string e = factor_of(m, rx, i);
        for (const auto& r : rx.reactants) e += "*" + reactant_of(m, r);
        c.assign(idx("RATE", i), {e});
    }
    // Block 2: steady-state species in class order, then their reactions' rates.
    for (const auto& s : m.species) {
        // Production terms read RATE, so a steady species formed by another one's reactions must
        // come after it in m.species. Nothing here sorts them.
        if (s.cls != SpeciesClass::steady) continue;
        std::vector<std::string> p, l;
        for (int i = 1; i <= n; ++i) {
            const Reaction& rx = m.reactions[i - 1];
            for (const auto& pr : rx.products)
                if (pr.species == s.index) p.push_back(product_rate(pr, i));
            if (rx.steady == s.index) l.push_back(rx.reactants.empty() ? factor_of(m, rx, i) : idx("RATE", i));
        }
        const std::string ss = idx("SS", s.class_index);
        if (p.empty()) {
            c.assign(ss, {"0.0f"});
        } else {
            std::string num = p.size() > 1 ? "(" : "";
            for (std::size_t k = 0; k < p.size(); ++k) num += (k ? " + " : "") + p[k];
            if (p.size() > 1) num += ")";
            // Production over loss, with COEF(2) in the denominator even if no reaction consumes
            // the species. Formed by reactions 1 and 2 and consumed through 5, it becomes SS(1) =
            // (RATE(1) + RATE(2)) / (COEF(2) + RATE(5)).
            std::string den = "COEF(2)";
            for (const auto& t : l) den += " + " + t;
            c.assign(ss, {num + " / " + (l.empty() ? den : "(" + den + ")")});
        }
        for (int i = 1; i <= n; ++i) {
            const Reaction& rx = m.reactions[i - 1];
            if (rx.steady != s.index) continue;
            // Completes the rate, as in RATE(5) = RATE(5)*SS(1), before the next steady species
            // can use it.
            c.assign(idx("RATE", i), {(rx.reactants.empty() ? factor_of(m, rx, i) : idx("RATE", i)) + "*" + ss});
        }
    }
    // Block 3: derivatives of the active species, dilution first.
    for (const auto& s : m.species) {
        if (s.cls != SpeciesClass::active) continue;
        std::vector<std::string> terms{"-COEF(1)*" + idx("Y", s.class_index)};
        for (int i = 1; i <= n; ++i) {
            const Reaction& rx = m.reactions[i - 1];
            // A species listed twice as a reactant loses the rate twice, which gives the right
            // stoichiometry for a reaction with itself.
            for (const auto& r : rx.reactants)
                if (!r.is_coef && r.index == s.index) terms.push_back("-" + idx("RATE", i));
            for (const auto& pr : rx.products)
                if (pr.species == s.index) terms.push_back(product_rate(pr, i));
        }
        c.assign(idx("OUT", s.class_index), terms);
    }
    return c;
}

// Buildup species get formation terms only, with neither loss nor dilution.
Code bldup_code(const Mechanism& m) {
    Code c;
    for (const auto& s : m.species) {
        if (s.cls != SpeciesClass::buildup) continue;
        std::vector<std::string> terms;
        for (std::size_t i = 1; i <= m.reactions.size(); ++i)
            for (const auto& pr : m.reactions[i - 1].products)
                if (pr.species == s.index) terms.push_back(product_rate(pr, static_cast<int>(i)));
        // Without this term the statement would have no right-hand side.
        if (terms.empty()) terms.push_back("0.0f");
        c.assign(idx("OUT", s.class_index), terms);
    }
    return c;
}

}  // namespace

std::string c_string_literal(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        // The cast keeps bytes above 0x7F positive, so 0xE9 prints as \351. A negative char would
        // be widened to an int with far more than three octal digits. Escaping the question mark
        // keeps trigraphs from forming.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
            s += c;
        } else {
            // Three octal digits always end the escape, whatever follows.
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", u);
            s += b;
        }
    }
    return s + "\"";
}

std::string source_file_name(const std::string& model) { return model + ".cpp"; }
std::string header_file_name(const std::string& model) { return model + ".h"; }

GeneratedSource generate_routines(const Mechanism& m) {
    // The prefix makes a valid identifier even of a model name that starts with a digit.
    const std::string ns = "mech_" + m.model;
    GeneratedSource g;
    g.header = "#pragma once\n"
               "// Mechanism routines of the build " + m.model + ", generated by ZELP from " + m.model + ".QEB.\n"
               "#include \"boxmodel/chemistry/mechanism.h\"\n\n"
               "namespace " + ns + " {\n\n"
               "extern const boxmodel::MechanismRoutines ROUTINES;\n"
               "extern const char TITLE[];  // the definition's TITLE\n\n"
               "constexpr int NSPEC = " + std::to_string(m.species.size()) + ";\n"
               "constexpr int NCONST = " + std::to_string(m.nconst) + ";\n"
               "constexpr int NBUILD = " + std::to_string(m.nbuild) + ";\n"
               "constexpr int N2C = " + std::to_string(m.n2c) + ";\n"
               "constexpr int NACT = " + std::to_string(m.nact) + ";\n"
               "constexpr int NSS = " + std::to_string(m.nss) + ";\n"
               "constexpr int NRXN = " + std::to_string(m.reactions.size()) + ";\n"
               "constexpr int NCO = " + std::to_string(m.coefs.size()) + ";\n"
               "constexpr int HIGHEST_COEF = " + std::to_string(m.highest_constant()) + ";\n\n"
               "}  // namespace " + ns + "\n";

    const Code constr = constr_code(m), difun = difun_code(m), bldup = bldup_code(m);
    g.statements = constr.statements + difun.statements + bldup.statements;
    std::string s;
    s += "// Mechanism routines of the build " + m.model + ", generated by ZELP from " + m.model + ".QEB.\n";
    s += "#include \"" + header_file_name(m.model) + "\"\n\n";
    // Defining BOX_ROUTINES_ONLY leaves out main and the includes it needs, so that the routines
    // can be linked into a program with its own main.
    s += "#ifndef BOX_ROUTINES_ONLY\n#include \"boxmodel/run/intmain.h\"\n#include \"platform/fixed_string.h\"\n#endif\n\n";
    s += "namespace " + ns + " {\n\nnamespace {\n\nusing platform::Span1;\n\n";
    s += routine("CONSTR", constr.text);
    s += routine("DIFUN", difun.text);
    s += routine("BLDUP", bldup.text);
    s += routine("SXTRA", "");
    s += "}  // namespace\n\n";
    // The routines sit in an unnamed namespace and are reached through this table. The extern
    // declarations in the included header give the const table and TITLE external linkage, which
    // const objects lack by default.
    s += "const boxmodel::MechanismRoutines ROUTINES{CONSTR, DIFUN, BLDUP, SXTRA};\n";
    // Definition text reaches the source only as a checked, escaped literal.
    s += "const char TITLE[] = " + c_string_literal(m.title) + ";\n\n";
    s += "}  // namespace " + ns + "\n";
    s += "\n#ifndef BOX_ROUTINES_ONLY\n"
         "int main(int argc, char** argv) {\n"
         "    return boxmodel::INTMAIN(platform::FixedString<16>(\"" + m.model + "\"), " + ns +
         "::ROUTINES, argc, argv);\n"
         "}\n#endif\n";
    g.source = s;
    return g;
}

}  // namespace zelp
