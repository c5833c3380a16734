/*
 * Turns the text of a mechanism definition into a numbered Mechanism. A first pass cuts the text
 * into statements and gathers declarations, roles and unresolved reactions in a shared Reader;
 * later passes number the species and coefficients, replace names by those numbers, and compute
 * rate constants at the default temperature. The passes must run in the order read_definition
 * gives, since each looks up indices that an earlier one assigned. Indices are 1-based, so vector
 * accesses subtract 1, and 0 stands for none. Problems are appended to the error list and reading
 * goes on, so one run can report many of them.
 */
#include "tools/definition_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "platform/program.h"

namespace zelp {

namespace {

constexpr double GAS_CONSTANT = 0.0019872;  // kcal/(mol K)

// One statement with its "!" comment removed. The words serve statements split by blanks; rest
// keeps the original spacing and suits those whose separators may touch a name, such as "A=B;K 1".
struct Line {
    int number = 0;
    std::vector<std::string> words;
    std::string rest;  // text after the keyword
};

// A reaction still held as words. Names are looked up after the whole text is read, so a reaction
// may use species, coefficients and labels that are declared further down.
struct RawReaction {
    int line = 0;
    std::string label;
    std::vector<std::string> left, right, rate;
    std::string text;
};

// The state shared by all passes. It refers to the caller's error list, which must outlive it, and
// builds the result in m.
struct Reader {
    Reader(std::string_view f, DefinitionErrors& e) : file(f), errors(e) {}
    std::string file;
    DefinitionErrors& errors;
    Mechanism m;

    std::vector<Species> declared;  // declaration order
    // Roles wait here because the index of the name is not known until numbering is done. Entry i
    // belongs to role_lines[i], so both vectors must grow together.
    std::vector<std::pair<std::string, std::string>> roles;  // (role, coefficient), with line below
    std::vector<int> role_lines;
    std::vector<Line> tcoef_lines, constr_lines;
    std::vector<RawReaction> raw;
    bool light_given = false;
    int last_line = 0;  // where errors of the whole definition are reported
    int ttable_line = 0;
    // Each maps a name to its 1-based place in the matching list of m. Lookups are case-sensitive,
    // unlike those of keywords.
    std::map<std::string, int> species_index, coef_index, phot_index, label_index;
    // Maps the value of a generated constant to its coefficient index, so that equal numbers share
    // one entry.
    std::map<double, int> constant_index;

    // Errors of the whole definition (a missing statement, a limit) are
    // reported at its last line.
    void error(int line, const std::string& what) {
        // A line of 0 means that no single statement is to blame, and the last line of the text is
        // named instead.
        errors.messages.push_back(file + " line " + std::to_string(line > 0 ? line : last_line) + ": " + what);
    }
};

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A number of the language: decimal, and within the single-precision range
// that the model file and the generated code hold it in.
bool beyond_single_precision(double v) { return std::fabs(v) > std::numeric_limits<float>::max(); }

// Gives the value when the whole word is a number, otherwise nothing. "1.5e3" gives 1500; "12a"
// fails because strtod stops before the "a", and "0x10" passes strtod but is turned down by the
// character test below.
std::optional<double> number(const std::string& w) {
    if (w.empty()) return std::nullopt;
    const char* b = w.c_str();
    char* e = nullptr;
    const double v = std::strtod(b, &e);
    if (e != b + w.size() || !std::isfinite(v) || beyond_single_precision(v)) return std::nullopt;
    // Hexadecimal, INF and NaN spellings are not numbers of the language.
    for (char c : w)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    return v;
}

// Splits at white space and returns no empty words, so callers may read the first character of any
// word.
std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        // With trailing blanks the scan reaches the end with j equal to i, and no word is added.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A name that reads as a number, such as "2E5", is refused because a count or yield may stand
// before a species. The characters refused below include the separators of the statements and
// anything outside printable ASCII.
bool valid_name(const std::string& n, std::size_t max) {
    if (n.empty() || n.size() > max || n[0] == '#' || number(n)) return false;
    for (char c : n)
        if (c == '=' || c == ';' || c == '!' || c == '*' || c == ',' || c == '"' || c == '\'' ||
            static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126)
            return false;
    return true;
}

// Records a species without numbering it, which place_species does once all classes are complete.
// One list holds every class, so a name can't be declared in two of them. A refused species is
// reported and left out.
void declare_species(Reader& r, int line, const std::string& name, SpeciesClass cls, double value) {
    if (!valid_name(name, 16)) {
        r.error(line, "bad species name \"" + name + "\" (1-16 characters, not a number)");
        return;
    }
    for (const auto& s : r.declared)
        if (s.name == name) {
            r.error(line, "species " + name + " is already declared (line " + std::to_string(s.line) + ")");
            return;
        }
    Species s;
    s.name = name;
    s.cls = cls;
    s.value = value;
    s.line = line;
    r.declared.push_back(s);
}

// Coefficient names also appear in CONSTR expressions, so they keep to
// letters, digits, "_", "." and "$".
bool valid_coef_name(const std::string& n) {
    if (n.empty() || n.size() > 8 || number(n)) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
    });
}

void declare_coef(Reader& r, int line, const std::string& name, double value) {
    if (!valid_coef_name(name)) {
        r.error(line, "bad coefficient name \"" + name + "\" (1-8 letters, digits, _ . $)");
        return;
    }
    if (r.coef_index.count(name)) {
        r.error(line, "coefficient " + name + " is already declared");
        return;
    }
    r.m.coefs.push_back({name, value, line});
    // The size is taken after the push, which makes it the 1-based index of the new entry.
    r.coef_index[name] = static_cast<int>(r.m.coefs.size());
}

// PHOTOLYSIS <name> ... END: pairs of wavelength (micrometres) and absorption
// cross-section times quantum yield, any number per line.
void read_photolysis(Reader& r, const Line& head, const std::vector<Line>& lines, std::size_t& k) {
    // The caller's k is moved on to the END line, and the caller's own increment then steps past
    // it. A bad heading doesn't stop the reading, because the data lines would otherwise be taken
    // for unknown statements.
    PhotolysisType p;
    if (head.words.size() != 2 || !valid_coef_name(head.words[1])) {
        r.error(head.number, "PHOTOLYSIS needs one name of 1-8 characters");
    } else {
        p.name = head.words[1];
    }
    // All numbers of the block form one sequence, so a pair may be split over two lines. Pairing
    // starts after END is found.
    std::vector<double> values;
    bool closed = false;
    for (++k; k < lines.size(); ++k) {
        const Line& l = lines[k];
        if (upper(l.words[0]) == "END") {
            closed = true;
            break;
        }
        for (const auto& w : l.words) {
            auto v = number(w);
            if (!v) {
                r.error(l.number, "absorption data of " + p.name + ": \"" + w + "\" is not a number");
                continue;
            }
            values.push_back(*v);
        }
    }
    // Without END the loop has run through all remaining lines, so statements after the heading
    // were read as absorption data.
    if (!closed) r.error(head.number, "PHOTOLYSIS " + p.name + " has no END line");
    if (values.size() % 2 != 0) r.error(head.number, "absorption data of " + p.name + " must come in pairs");
    // Even places hold wavelengths and odd places hold values: 0.30 1.5 0.31 1.2 gives wavelengths
    // 0.30, 0.31 and values 1.5, 1.2. The bound i + 1 drops an unpaired last number, and values[i
    // - 2] is the previous wavelength.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        p.wavelength.push_back(values[i]);
        p.value.push_back(values[i + 1]);
        if (i > 0 && values[i] <= values[i - 2])
            r.error(head.number, "wavelengths of " + p.name + " must increase");
    }
    if (p.wavelength.empty()) r.error(head.number, "photolysis type " + p.name + " has no absorption data");
    if (static_cast<int>(p.wavelength.size()) > MAXPHPTS)
        r.error(head.number, "photolysis type " + p.name + " has more than " + std::to_string(MAXPHPTS) + " points");
    // A type without a usable name can't be referred to, so it is dropped here, after its data
    // have been checked.
    if (p.name.empty()) return;
    if (r.phot_index.count(p.name)) {
        r.error(head.number, "photolysis type " + p.name + " is already declared");
        return;
    }
    r.m.phot.push_back(p);
    r.phot_index[p.name] = static_cast<int>(r.m.phot.size());
}

// "RXN label reactants = products ; rate words"
void read_reaction_line(Reader& r, const Line& l) {
    // Works on rest rather than on the words, so "=" and ";" need no blanks around them. For "R1 A
    // + B = C ; K 2" the label is R1, left is A, +, B, right is C and rate is K, 2.
    std::string body = l.rest;
    const auto eq = body.find('=');
    const auto semi = body.find(';');
    // The first "=" and the first ";" count, and they must come in that order. The lengths taken
    // below rely on it.
    if (eq == std::string::npos || semi == std::string::npos || semi < eq) {
        r.error(l.number, "a reaction reads: RXN label reactants = products ; rate");
        return;
    }
    RawReaction x;
    x.line = l.number;
    auto head = split_words(body.substr(0, eq));
    if (head.empty()) {
        r.error(l.number, "reaction without label");
        return;
    }
    x.label = head[0];
    x.left.assign(head.begin() + 1, head.end());
    x.right = split_words(body.substr(eq + 1, semi - eq - 1));
    x.rate = split_words(body.substr(semi + 1));
    // The printable text is the reaction as written, blanks squeezed.
    std::string text;
    for (const auto& w : x.left) text += (text.empty() ? "" : " ") + w;
    // With no reactants the text starts with "=" and no blank before it; otherwise a blank
    // separates the two, as in "A + B = C".
    text += text.empty() ? "=" : " =";
    for (const auto& w : x.right) text += " " + w;
    x.text = text;
    r.raw.push_back(x);
}

// Tab is allowed because it separates words. The unsigned conversion keeps bytes above 0x7F,
// negative where char is signed, from passing the test for values below 0x20; such bytes are not
// treated as control characters.
bool is_control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

// Spells the byte in hexadecimal, 7 as "0x07", so the message itself holds no control character.
std::string control_name(char c) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return b;
}

// A word that reads as a decimal number too large for single precision is
// refused where it stands and read as 0, so that it causes no second error.
void refuse_huge_numbers(Reader& r, Line& l) {
    for (auto& w : l.words) {
        const char* b = w.c_str();
        char* e = nullptr;
        // strtod overflows on a word such as 1E400, and this loop looks for exactly such words, so
        // the pause covers the conversion.
        platform::FloatTrapPause pause;
        const double v = std::strtod(b, &e);
        // Words that are no number, or a number with something after it, are left for the
        // statement to judge. The letters x and n pick out the hexadecimal, INF and NAN spellings,
        // which number() turns down.
        if (e == b || e != b + w.size() || w.find_first_of("xXnN") != std::string::npos) continue;
        // 3E38 fits in single precision and is kept; 1E39 is finite as a double but is refused.
        if (std::isfinite(v) && !beyond_single_precision(v)) continue;
        r.error(l.number, "the number " + w + " is outside the single-precision range (magnitude at most 3.4E+38)");
        w = "0";
    }
}

// Works in two stages: the text is first cut into non-empty statements, then each is handled by
// its keyword. PHOTOLYSIS needs this, because its reader runs ahead over the lines that follow.
void read_lines(Reader& r, std::string_view text) {
    std::vector<Line> lines;
    int line_number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find('\n', pos);
        // The last line may lack a newline. pos then moves one past the end of the text, which
        // stops the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string s(text.substr(pos, end - pos));
        pos = end + 1;
        ++line_number;
        // The carriage return of a CR LF ending and a closing 0x1A byte must go before the control
        // character test, which would report both.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (!s.empty() && s.back() == '\x1a') s.pop_back();
        // The empty piece after a final newline is not counted: "A\nB\n" gives a last line of 2.
        // The first line is counted even when it is empty, so the number is at least 1.
        if (end < text.size() || !s.empty() || line_number == 1) r.last_line = line_number;
        // Comments included: no definition text may carry a control character
        // into a listing or the generated source.
        if (auto bad = std::find_if(s.begin(), s.end(), is_control); bad != s.end()) {
            // The line is dropped as a whole after the message, so none of its text gets into the
            // mechanism.
            r.error(line_number, "the line holds the control character " + control_name(*bad));
            continue;
        }
        // The comment sign is honoured in every statement, titles included, so a title ends at its
        // first "!".
        if (auto bang = s.find('!'); bang != std::string::npos) s.resize(bang);
        Line l;
        l.number = line_number;
        l.words = split_words(s);
        refuse_huge_numbers(r, l);
        // Blank and comment lines stop here. The code that handles statements reads words[0]
        // without a test and relies on this.
        if (l.words.empty()) continue;
        const auto kw = s.find(l.words[0]);
        l.rest = s.substr(kw + l.words[0].size());
        lines.push_back(l);
        if (end == text.size()) break;
    }

    // An index loop is needed because read_photolysis moves k forward.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        // Keywords are matched in upper case, so "rxn" and "RXN" are the same; w and l.rest keep
        // names as written.
        const std::string kw = upper(l.words[0]);
        const auto& w = l.words;
        if (kw == "TITLE") {
            auto t = l.rest;
            const auto b = t.find_first_not_of(" \t");
            // Taken from rest so that blanks inside the title survive. A later TITLE replaces an
            // earlier one.
            r.m.title = b == std::string::npos ? "" : t.substr(b);
            while (!r.m.title.empty() && std::isspace(static_cast<unsigned char>(r.m.title.back())))
                r.m.title.pop_back();
            if (r.m.title.size() > 80) r.error(l.number, "title longer than 80 characters");
        } else if (kw == "TEMP" || kw == "T300") {
            // The word count is tested before w[1] is read; a missing or extra word gives the same
            // message as a bad number.
            auto v = w.size() == 2 ? number(w[1]) : std::nullopt;
            if (!v || *v <= 0) {
                r.error(l.number, kw + " needs one positive temperature in kelvin");
                continue;
            }
            (kw == "TEMP" ? r.m.temperature : r.m.t300) = *v;
        } else if (kw == "LIGHT") {
            const std::string a = w.size() == 2 ? upper(w[1]) : "";
            if (a == "COEF(4)") {
                r.m.light_species = false;
            } else if (a == "C(1)") {
                r.m.light_species = true;
            } else {
                r.error(l.number, "LIGHT is COEF(4) or C(1)");
                continue;
            }
            if (r.light_given) r.error(l.number, "LIGHT given twice");
            r.light_given = true;
        } else if (kw == "CONSTANT") {
            // Three words, or four with THIRDBODY as the last, are accepted. The value is read
            // only when there is a third word.
            auto v = w.size() >= 3 ? number(w[2]) : std::nullopt;
            const bool third = w.size() == 4 && upper(w[3]) == "THIRDBODY";
            if (!v || (w.size() == 4 && !third) || w.size() > 4) {
                r.error(l.number, "CONSTANT reads: CONSTANT name value [THIRDBODY]");
                continue;
            }
            declare_species(r, l.number, w[1], SpeciesClass::constant, *v);
            if (third) {
                // This role names a species where the others name a coefficient, and place_roles
                // makes the distinction.
                r.roles.push_back({"THIRDBODY", w[1]});
                r.role_lines.push_back(l.number);
            }
        } else if (kw == "BUILDUP" || kw == "UNCLASSED" || kw == "ACTIVE" || kw == "STEADY") {
            const SpeciesClass c = kw == "BUILDUP"     ? SpeciesClass::buildup
                                   : kw == "UNCLASSED" ? SpeciesClass::unclassed
                                   : kw == "ACTIVE"    ? SpeciesClass::active
                                                       : SpeciesClass::steady;
            if (w.size() < 2) r.error(l.number, kw + " names no species");
            // Only constants carry a value of their own; species of the four other classes are
            // recorded with 0.
            for (std::size_t i = 1; i < w.size(); ++i) declare_species(r, l.number, w[i], c, 0.0);
        } else if (kw == "COEF") {
            auto v = w.size() >= 3 ? number(w[2]) : std::nullopt;
            if (!v || w.size() > 4) {
                r.error(l.number, "COEF reads: COEF name default [role]");
                continue;
            }
            declare_coef(r, l.number, w[1], *v);
            if (w.size() == 4) {
                // The role is not checked here. place_roles reports an unknown or repeated one,
                // using the line saved beside it.
                r.roles.push_back({upper(w[3]), w[1]});
                r.role_lines.push_back(l.number);
            }
        } else if (kw == "TTABLE") {
            if (r.ttable_line != 0) r.error(l.number, "TTABLE given twice");
            // A non-zero line also tells read_tcoefs that a table exists.
            r.ttable_line = l.number;
            for (std::size_t i = 1; i < w.size(); ++i) {
                auto v = number(w[i]);
                if (!v || *v <= 0) {
                    r.error(l.number, "table temperature \"" + w[i] + "\" is not a positive number");
                    continue;
                }
                // The comparison is with the last temperature kept. One that is out of order is
                // reported but still stored, which keeps the number of columns that TCOEF lines
                // are checked against.
                if (!r.m.vtt.empty() && *v <= r.m.vtt.back()) r.error(l.number, "table temperatures must increase");
                r.m.vtt.push_back(*v);
            }
            if (r.m.vtt.empty() || static_cast<int>(r.m.vtt.size()) > MAXVTPTS)
                r.error(l.number, "TTABLE needs 1 to " + std::to_string(MAXVTPTS) + " temperatures");
        } else if (kw == "TCOEF") {
            // TCOEF and CONSTR lines are kept for later because they may name coefficients
            // declared below them or the rates of photolysis types.
            r.tcoef_lines.push_back(l);
        } else if (kw == "PHOTOLYSIS") {
            read_photolysis(r, l, lines, k);
        } else if (kw == "CONSTR") {
            r.constr_lines.push_back(l);
        } else if (kw == "RXN") {
            read_reaction_line(r, l);
        } else {
            r.error(l.number, "unknown statement \"" + l.words[0] + "\"");
        }
    }
}


// Renumbers the species so that each class forms one block, in declaration order within it. After
// ACTIVE A, CONSTANT M, ACTIVE B the indices are M 1, A 2, B 3, and the class indices are 1, 1, 2.
// Constants come first and steady-state species last, which check_limits and check_steady_order
// rely on.
void place_species(Reader& r) {
    const SpeciesClass order[] = {SpeciesClass::constant, SpeciesClass::buildup, SpeciesClass::unclassed,
                                  SpeciesClass::active, SpeciesClass::steady};
    for (SpeciesClass c : order) {
        int k = 0;
        for (const auto& d : r.declared) {
            if (d.cls != c) continue;
            Species s = d;
            // The size is read before the push, hence the added 1.
            s.index = static_cast<int>(r.m.species.size()) + 1;
            s.class_index = ++k;
            r.m.species.push_back(s);
            r.species_index[s.name] = s.index;
        }
        (c == SpeciesClass::constant   ? r.m.nconst
         : c == SpeciesClass::buildup  ? r.m.nbuild
         : c == SpeciesClass::unclassed ? r.m.n2c
         : c == SpeciesClass::active   ? r.m.nact
                                       : r.m.nss) = k;
    }
}

// Photolysis rates live in named coefficients after the declared ones, under
// the photolysis type's name.
void place_photolysis_rates(Reader& r) {
    for (auto& p : r.m.phot) {
        if (r.coef_index.count(p.name)) {
            // The message points to the COEF line, and the type is left without a coefficient.
            r.error(r.m.coefs[r.coef_index[p.name] - 1].line,
                    "coefficient " + p.name + " has the name of a photolysis type");
            continue;
        }
        r.m.coefs.push_back({p.name, 0.0, 0});
        p.coef = static_cast<int>(r.m.coefs.size());
        // Registering the name lets TCOEF, CONSTR and "#name" factors refer to the photolysis rate
        // like any other coefficient.
        r.coef_index[p.name] = p.coef;
    }
}

void place_roles(Reader& r) {
    for (std::size_t i = 0; i < r.roles.size(); ++i) {
        const auto& [role, name] = r.roles[i];
        const int line = r.role_lines[i];
        // Picks the field of the mechanism that receives the index. A non-zero field has already
        // been given, which is how a repeated role is noticed.
        int* slot = role == "DILUTION"      ? &r.m.idil
                    : role == "TEMPERATURE" ? &r.m.itemp
                    : role == "VOLUME"      ? &r.m.ivol
                    : role == "INTERNAL"    ? &r.m.iint1
                    : role == "DILVOL"      ? &r.m.idilv
                    : role == "ALOFT"       ? &r.m.indva
                    : role == "THIRDBODY"   ? &r.m.ispm
                                            : nullptr;
        if (!slot) {
            r.error(line, "unknown coefficient role " + role +
                              " (DILUTION, TEMPERATURE, VOLUME, INTERNAL, DILVOL or ALOFT)");
            continue;
        }
        if (*slot != 0) {
            r.error(line, "role " + role + " given twice");
            continue;
        }
        *slot = role == "THIRDBODY" ? r.species_index[name] : r.coef_index[name];
    }
}

// The leading "#" is optional here, so statements that expect a coefficient accept "#KD" and "KD"
// alike. Where "#" is required, the caller tests for it. An unknown name is reported here, and
// callers need not report it again.
std::optional<int> find_coef(Reader& r, int line, const std::string& word) {
    const std::string name = !word.empty() && word[0] == '#' ? word.substr(1) : word;
    auto it = r.coef_index.find(name);
    if (it == r.coef_index.end()) {
        r.error(line, "unknown coefficient " + name);
        return std::nullopt;
    }
    return it->second;
}

int constant_coef(Reader& r, double v) {
    auto it = r.constant_index.find(v);
    if (it != r.constant_index.end()) return it->second;
    r.m.constants.push_back(v);
    // Asked after the push, so that the new constant is counted.
    const int k = r.m.highest_constant();
    r.constant_index[v] = k;
    return k;
}

// A yield or a further factor: a number (1 stands for nothing) or "#name".
std::optional<Factor> factor(Reader& r, int line, const std::string& w) {
    if (!w.empty() && w[0] == '#') {
        auto c = find_coef(r, line, w);
        if (!c) return std::nullopt;
        return Factor{*c};
    }
    auto v = number(w);
    if (!v) {
        r.error(line, "\"" + w + "\" is neither a number nor a #coefficient");
        return std::nullopt;
    }
    // Index 0 stands for a factor of 1 and uses no constant, so "1", "1.0" and "1E0" all give 0,
    // while "0.5" gets a generated entry.
    return Factor{*v == 1.0 ? 0 : constant_coef(r, *v)};
}

// Terms separated by "+" words.
std::vector<std::vector<std::string>> terms(const std::vector<std::string>& words) {
    // An empty term is kept so that callers can report a stray sign: A, + gives {A} and {}. No
    // words at all give no terms, which permits a reaction with an empty side.
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> cur;
    for (const auto& w : words) {
        if (w == "+") {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(w);
        }
    }
    if (!cur.empty() || !out.empty()) out.push_back(cur);
    return out;
}

const Species* find_species(Reader& r, const std::string& name) {
    auto it = r.species_index.find(name);
    // The pointer leads into m.species, so it holds as long as that vector doesn't grow;
    // place_species has finished filling it before the first lookup.
    return it == r.species_index.end() ? nullptr : &r.m.species[it->second - 1];
}

// Sorts each term into one of two places: a steady-state species goes into rx.steady, while other
// species and coefficients go into the reactant list. A bad term is reported and skipped, and the
// rest are still checked.
void resolve_reactants(Reader& r, const RawReaction& x, Reaction& rx, bool photolysis) {
    for (const auto& t : terms(x.left)) {
        if (t.empty() || t.size() > 2) {
            r.error(x.line, "reaction " + x.label + ": bad reactant term");
            continue;
        }
        int count = 1;
        if (t.size() == 2) {
            auto n = number(t[0]);
            // The count must be whole, so 1.5 is refused along with 0 and 4.
            if (!n || *n < 1 || *n > 3 || *n != std::floor(*n)) {
                r.error(x.line, "reaction " + x.label + ": a reactant count is 1, 2 or 3");
                continue;
            }
            count = static_cast<int>(*n);
        }
        const std::string& name = t.back();
        Reactant re;
        if (name[0] == '#') {
            auto c = find_coef(r, x.line, name);
            if (!c) continue;
            re.is_coef = true;
            re.index = *c;
        } else {
            const Species* s = find_species(r, name);
            // In a photolysis reaction HV stands for light and adds no reactant. A declared
            // species called HV is found first and is treated as a species.
            if (!s && photolysis && upper(name) == "HV") continue;
            if (!s) {
                r.error(x.line, "reaction " + x.label + ": unknown species " + name);
                continue;
            }
            if (s->cls == SpeciesClass::buildup) {
                r.error(x.line, "reaction " + x.label + ": build-up species " + name + " cannot react");
                continue;
            }
            if (s->cls == SpeciesClass::steady) {
                // A reaction can consume one steady-state species, once: "2 X" is refused just as
                // "X + Y" is when both are steady-state.
                if (rx.steady != 0 || count > 1) {
                    r.error(x.line, "reaction " + x.label + ": more than one steady-state reactant");
                    continue;
                }
                rx.steady = s->index;
                continue;
            }
            re.index = s->index;
        }
        // A count is stored as repeated entries, so "2 NO" adds NO twice.
        for (int k = 0; k < count; ++k) rx.reactants.push_back(re);
    }
}

// A product is one word, or a yield followed by a species: "0.5 HO2" or "#Y HO2". Species of every
// class are accepted, and a species named in two terms gets two entries.
void resolve_products(Reader& r, const RawReaction& x, Reaction& rx) {
    for (const auto& t : terms(x.right)) {
        if (t.empty() || t.size() > 2) {
            r.error(x.line, "reaction " + x.label + ": bad product term (yield and species)");
            continue;
        }
        const Species* s = find_species(r, t.back());
        if (!s) {
            r.error(x.line, "reaction " + x.label + ": unknown species " + t.back());
            continue;
        }
        Product p;
        p.species = s->index;
        if (t.size() == 2) {
            auto f = factor(r, x.line, t[0]);
            // factor() has already reported the problem, and the product is left out rather than
            // stored with a wrong yield.
            if (!f) continue;
            p.yield = *f;
        }
        rx.products.push_back(p);
    }
}

// All labels are entered before the first reaction is resolved, so a label further down is found
// too. Callers that need an earlier reaction must compare the numbers themselves.
std::optional<int> find_label(Reader& r, const RawReaction& x, const std::string& label) {
    auto it = r.label_index.find(label);
    if (it == r.label_index.end()) {
        r.error(x.line, "reaction " + x.label + ": no reaction is labelled " + label);
        return std::nullopt;
    }
    return it->second;
}

// Picks the rate form from its keyword and word count, and sets the ktype code that
// place_parameters works by. Parameters go to par, references to other reactions go to refs, and a
// wrong word count ends in the message that lists all forms.
void resolve_rate(Reader& r, const RawReaction& x, Reaction& rx, int number_of_this) {
    const auto& w = x.rate;
    const std::string kw = w.empty() ? "" : upper(w[0]);
    // Reads words from up to, but not including, to. Missing trailing words count as 0, so "ARR 2"
    // gives 2, 0, 0. It stops at the first bad word, leaving out shorter than asked.
    auto nums = [&](std::size_t from, std::size_t to, std::vector<double>& out) {
        for (std::size_t i = from; i < to; ++i) {
            auto v = i < w.size() ? number(w[i]) : std::optional<double>(0.0);
            if (!v) {
                r.error(x.line, "reaction " + x.label + ": \"" + w[i] + "\" is not a number");
                return false;
            }
            out.push_back(*v);
        }
        return true;
    };
    if (kw == "K" && w.size() == 2) {
        rx.ktype = 3;
        std::vector<double> v;
        if (nums(1, 2, v)) rx.rk = v[0];
    } else if (kw == "ARR" && w.size() >= 2 && w.size() <= 4) {
        rx.ktype = 4;
        // After a bad word par may hold fewer than three values. That is tolerable because
        // place_parameters, which reads all three, is run only when there are no errors.
        nums(1, 4, rx.par);
    } else if (kw == "FALL" && w.size() == 9) {
        rx.ktype = 5;
        // nums() must come first: the tests on par are reached only when all eight values are
        // there. N is a divisor in the fall-off formula, so 0 is refused.
        if (nums(1, 9, rx.par) && (rx.par[0] <= 0 || rx.par[3] <= 0 || rx.par[6] <= 0 || rx.par[7] == 0))
            r.error(x.line, "reaction " + x.label + ": fall-off needs A0 > 0, AINF > 0, F > 0 and N not 0");
    } else if (kw == "TTAB" && w.size() >= 3 && w.size() % 2 == 1) {
        // The keyword and whole pairs make an odd count: three words for one point, five for two.
        rx.ktype = 6;
        for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
            auto t = number(w[i]);
            auto j = find_label(r, x, w[i + 1]);
            if (!t || *t <= 0) {
                r.error(x.line, "reaction " + x.label + ": bad table temperature \"" + w[i] + "\"");
                continue;
            }
            if (!rx.par.empty() && *t <= rx.par.back())
                r.error(x.line, "reaction " + x.label + ": table temperatures must increase");
            rx.par.push_back(*t);
            if (!j) continue;
            // place_parameters computes the rate constants in reaction order and reads those of
            // the table's reactions on the way, so they have to be ready by then.
            if (*j >= number_of_this)
                r.error(x.line, "reaction " + x.label + ": table reaction " + w[i + 1] + " must come before it");
            // Entry k of refs belongs to temperature k of par. The two lengths differ only after a
            // label that was not found, which is an error.
            rx.refs.push_back(*j);
        }
    } else if (kw == "PHOT" && (w.size() == 2 || w.size() == 3)) {
        rx.ktype = 7;
        auto it = r.phot_index.find(w[1]);
        if (it == r.phot_index.end()) {
            r.error(x.line, "reaction " + x.label + ": unknown photolysis type " + w[1]);
        } else {
            rx.phot = it->second;
        }
        if (w.size() == 3)
            if (auto f = factor(r, x.line, w[2])) rx.phot_yield = *f;
    } else if (kw == "COEF" && w.size() == 2) {
        rx.ktype = 8;
        if (auto c = find_coef(r, x.line, w[1])) rx.coef = *c;
    } else if (kw == "SAME" && w.size() == 2) {
        rx.ktype = 0;
        if (auto j = find_label(r, x, w[1])) rx.refs.push_back(*j);
    } else if (kw == "RATIO" && w.size() == 3) {
        rx.ktype = 1;
        std::vector<double> v;
        // For RATIO, rk holds the factor itself and not a rate constant; place_parameters leaves
        // it so.
        if (nums(1, 2, v)) rx.rk = v[0];
        if (auto j = find_label(r, x, w[2])) rx.refs.push_back(*j);
    } else {
        r.error(x.line, "reaction " + x.label +
                            ": rate is one of K k | ARR A EA B | FALL A0 E0 B0 AINF EINF BINF F N | "
                            "TTAB T1 label1 ... | PHOT type [yield] | COEF name | SAME label | RATIO factor label");
    }
}

// Labels are numbered in a pass of their own, so that SAME and RATIO may point to later reactions.
// The second pass resolves each reaction in the order written.
void resolve_reactions(Reader& r) {
    for (const auto& x : r.raw) {
        const std::string& l = x.label;
        // Labels may be plain numbers, which valid_name refuses in a name. The letter put in front
        // gets "12" tested as "L12", and the limit becomes 5 for the same reason.
        if (l.empty() || l.size() > 4 || l[0] == '#' || !valid_name("L" + l, 5))
            r.error(x.line, "reaction label \"" + l + "\" must be 1-4 characters");
        else if (r.label_index.count(l))
            r.error(x.line, "reaction label " + l + " is used twice");
        else
            r.label_index[l] = static_cast<int>(r.label_index.size()) + 1;
    }
    int n = 0;
    for (const auto& x : r.raw) {
        ++n;
        Reaction rx;
        rx.label = x.label;
        rx.text = x.text;
        rx.line = x.line;
        // Must be known before the reactants are resolved, because HV is accepted only in a
        // photolysis reaction.
        const bool photolysis = !x.rate.empty() && upper(x.rate[0]) == "PHOT";
        resolve_reactants(r, x, rx, photolysis);
        resolve_products(r, x, rx);
        resolve_rate(r, x, rx, n);
        r.m.reactions.push_back(rx);
    }
    // Shared and tabulated constants must come from reactions that have one of their own.
    for (auto& rx : r.m.reactions)
        for (int j : rx.refs) {
            // The types refused are SAME, RATIO and PHOT. With them excluded no chain of shared
            // constants can arise, and place_parameters can follow each reference in a single
            // step.
            const int kt = r.m.reactions[j - 1].ktype;
            if (kt == 0 || kt == 1 || kt == 7)
                r.error(rx.line, "reaction " + rx.label + ": reaction " + r.m.reactions[j - 1].label +
                                     " has no rate constant of its own to share");
        }
}

// Computes a * (T/T300)^b * exp(-e/(R*T)), with e in kcal/mol. At T = T300 the power is 1; with e
// = 2 and T = 298 the exponential is about 0.034.
double power_arrhenius(const Mechanism& m, double a, double e, double b) {
    const double t = m.temperature;
    return a * std::pow(t / m.t300, b) * std::exp(-e / (GAS_CONSTANT * t));
}

// Rate parameters, their pointers and the rate constants at the default temperature.
void place_parameters(Reader& r) {
    Mechanism& m = r.m;
    // Large parameters may overflow here; the results are checked below.
    const platform::FloatTrapPause pause;
    // The value of the species with the THIRDBODY role multiplies the low-pressure constant of
    // fall-off reactions; without such a species the factor is 1.
    const double third = m.ispm > 0 ? m.species[m.ispm - 1].value : 1.0;
    for (auto& rx : m.reactions) {
        switch (rx.ktype) {
        case 4:
        case 5:
            // Taken before the append, so it is the 1-based place of the first parameter. If an
            // ARR reaction starts at 1 and takes three values, the next one starts at 4.
            rx.ipar = static_cast<int>(m.par.size()) + 1;
            m.par.insert(m.par.end(), rx.par.begin(), rx.par.end());
            if (rx.ktype == 4) {
                rx.rk = power_arrhenius(m, rx.par[0], rx.par[1], rx.par[2]);
            } else if (rx.par.size() == 8) {
                const auto& p = rx.par;
                const double k0 = power_arrhenius(m, p[0], p[1], p[2]) * third;
                const double ki = power_arrhenius(m, p[3], p[4], p[5]);
                // Underflow can turn either constant into 0, and the ratio or its logarithm would
                // then not be finite.
                if (k0 == 0.0 || ki == 0.0) {
                    rx.rk = 0.0;
                } else {
                    const double ratio = k0 / ki;
                    // The factor 0.43429 turns the natural logarithm into a decimal one. When k0
                    // equals ki the logarithm is 0 and the result is k0 / 2 * F: with both at
                    // 2E-12 and F = 0.6 that is 6E-13.
                    const double lg = std::log(ratio) * 0.43429 / p[7];
                    rx.rk = k0 / (1.0 + ratio) * std::pow(p[6], 1.0 / (1.0 + lg * lg));
                }
            }
            break;
        case 6: {
            // Each table takes one run in ltemp: the place of its first temperature in par, the
            // number of points, then the reaction numbers. With three values already in par, a
            // first table over reactions 1 and 2 is stored as 4, 2, 1, 2.
            rx.ipar = static_cast<int>(m.ltemp.size()) + 1;
            m.ltemp.push_back(static_cast<int>(m.par.size()) + 1);
            m.ltemp.push_back(static_cast<int>(rx.refs.size()));
            m.ltemp.insert(m.ltemp.end(), rx.refs.begin(), rx.refs.end());
            m.par.insert(m.par.end(), rx.par.begin(), rx.par.end());
            const double t = m.temperature;
            const std::size_t n = std::min(rx.par.size(), rx.refs.size());
            // Starts from the last point, which stands if the default temperature lies above the
            // whole table.
            rx.rk = n ? m.reactions[rx.refs[n - 1] - 1].rk : 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                const double kk = m.reactions[rx.refs[k] - 1].rk;
                if (rx.par[k] == t) {
                    rx.rk = kk;
                    break;
                }
                if (rx.par[k] > t) {
                    // Below the first temperature the first rate constant is used unchanged, since
                    // there is no earlier point to interpolate from.
                    if (k == 0) {
                        rx.rk = kk;
                    } else {
                        const double kp = m.reactions[rx.refs[k - 1] - 1].rk;
                        // Linear between the two neighbours: rate constants 1 and 3 at 280 and 320
                        // give 1 + 2 * 10 / 40 = 1.5 at 290.
                        rx.rk = kp + (kk - kp) * (t - rx.par[k - 1]) / (rx.par[k] - rx.par[k - 1]);
                    }
                    break;
                }
            }
            break;
        }
        case 7:
            // The pointer is the number of the photolysis type, and the rate constant is left at 0
            // here.
            rx.ipar = rx.phot;
            rx.rk = 0.0;
            break;
        case 8:
            rx.ipar = rx.coef;
            rx.rk = rx.coef > 0 ? m.coefs[rx.coef - 1].value : 0.0;
            break;
        default:
            break;
        }
    }
    // A separate pass, because the reaction referred to may come later and its rate constant must
    // be computed first. Only SAME copies it.
    for (auto& rx : m.reactions) {
        if (rx.ktype != 0 && rx.ktype != 1) continue;
        rx.ipar = rx.refs.empty() ? 0 : rx.refs[0];
        const double shared = rx.refs.empty() ? 0.0 : m.reactions[rx.refs[0] - 1].rk;
        if (rx.ktype == 0) rx.rk = shared;
    }
    // Runs after the shared constants are filled in. The finiteness test also catches NaN, which
    // compares false with any limit, as when both fall-off constants overflow.
    for (const auto& rx : m.reactions)
        if (!std::isfinite(rx.rk) || beyond_single_precision(rx.rk))
            r.error(rx.line, "reaction " + rx.label +
                                 ": the rate constant at the default temperature is outside the single-precision range");
}

void read_tcoefs(Reader& r) {
    for (const auto& l : r.tcoef_lines) {
        if (r.ttable_line == 0) {
            r.error(l.number, "TCOEF needs a TTABLE line");
            continue;
        }
        // The two extra words are the keyword and the name, so a table of three temperatures needs
        // five words.
        if (l.words.size() != r.m.vtt.size() + 2) {
            r.error(l.number, "TCOEF needs a name and one value per table temperature");
            continue;
        }
        auto c = find_coef(r, l.number, l.words[1]);
        if (!c) continue;
        if (std::find(r.m.ivtco.begin(), r.m.ivtco.end(), *c) != r.m.ivtco.end()) {
            r.error(l.number, "coefficient " + l.words[1] + " is tabulated twice");
            continue;
        }
        std::vector<double> v;
        for (std::size_t i = 2; i < l.words.size(); ++i) {
            auto x = number(l.words[i]);
            if (!x) r.error(l.number, "\"" + l.words[i] + "\" is not a number");
            // A bad value is stored as 0 after its message, which keeps the row as long as the
            // table.
            v.push_back(x.value_or(0.0));
        }
        // Row i of vtco belongs to the coefficient ivtco[i], so both are added together.
        r.m.ivtco.push_back(*c);
        r.m.vtco.push_back(v);
    }
}

// CONSTR #X = sum of terms | CONSTR species += species * #coef
void read_constr(Reader& r) {
    // Products of numbers may overflow; they are checked against the single-precision range.
    const platform::FloatTrapPause pause;
    for (const auto& l : r.constr_lines) {
        const std::string& s = l.rest;
        ConstrStatement st;
        // Looked for before the plain "=", which is also part of "+=".
        if (auto inc = s.find("+="); inc != std::string::npos) {
            auto lhs = split_words(s.substr(0, inc));
            std::string rhs = s.substr(inc + 2);
            const auto star = rhs.find('*');
            auto a = split_words(rhs.substr(0, star == std::string::npos ? rhs.size() : star));
            auto b = star == std::string::npos ? std::vector<std::string>{} : split_words(rhs.substr(star + 1));
            // The sizes are tested first, so b[0][0] is read only when there is a word. Without a
            // "*", b is empty and the statement is refused.
            if (lhs.size() != 1 || a.size() != 1 || b.size() != 1 || b[0][0] != '#') {
                r.error(l.number, "CONSTR reads: CONSTR species += species * #coefficient");
                continue;
            }
            const Species* t = find_species(r, lhs[0]);
            const Species* f = find_species(r, a[0]);
            auto c = find_coef(r, l.number, b[0]);
            // find_coef has already reported an unknown coefficient, so a message is added here
            // only for a species.
            if (!t || !f) r.error(l.number, "CONSTR: unknown species " + (t ? a[0] : lhs[0]));
            if (!t || !f || !c) continue;
            st.species = true;
            st.target = t->index;
            st.source = f->index;
            st.coef = *c;
            r.m.constr.push_back(st);
            continue;
        }
        const auto eq = s.find('=');
        auto lhs = split_words(s.substr(0, eq == std::string::npos ? 0 : eq));
        if (eq == std::string::npos || lhs.size() != 1 || lhs[0][0] != '#') {
            r.error(l.number, "CONSTR reads: CONSTR #coefficient = expression");
            continue;
        }
        auto target = find_coef(r, l.number, lhs[0]);
        // With an unknown target the token loop below is skipped, and the statement is dropped at
        // the test of ok.
        bool ok = target.has_value();
        // Tokens: "+", "-", "*", numbers and #names.
        std::vector<std::string> tok;
        const std::string e = s.substr(eq + 1);
        // Blanks are optional between tokens. A sign directly after E belongs to a number, so
        // "1E-3*#A" gives 1E-3, *, #A. A name has no such rule: "#E-3" gives #E, -, 3. Other
        // characters end up in a token that the next loop refuses.
        for (std::size_t i = 0; i < e.size();) {
            const char c = e[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '+' || c == '-' || c == '*') {
                tok.emplace_back(1, c);
                ++i;
            } else {
                std::size_t j = i + 1;
                if (c == '#') {
                    while (j < e.size() && (std::isalnum(static_cast<unsigned char>(e[j])) || e[j] == '_' ||
                                            e[j] == '.' || e[j] == '$'))
                        ++j;
                } else {
                    while (j < e.size() && (std::isalnum(static_cast<unsigned char>(e[j])) || e[j] == '.' ||
                                            ((e[j] == '+' || e[j] == '-') && (e[j - 1] == 'E' || e[j - 1] == 'e'))))
                        ++j;
                }
                tok.push_back(e.substr(i, j - i));
                i = j;
            }
        }
        // The expression is read as a sum of products. Numbers in a term are folded into its
        // multiplier and coefficients are listed: "2*#A - 0.5*3" gives one term with multiplier 2
        // and #A, and one with -1.5 and no coefficient.
        ConstrTerm term;
        bool want_operand = true, have_operand = false;
        double sign = 1.0;
        for (std::size_t i = 0; i < tok.size() && ok; ++i) {
            const std::string& t = tok[i];
            if (want_operand) {
                // Signs are accepted at the start of a term, where each minus flips the sign: "#A
                // + -2" adds -2. After "*" an operand has already been read, so "2 * -3" is
                // refused.
                if ((t == "+" || t == "-") && !have_operand && term.coefs.empty() && term.multiplier == 1.0) {
                    if (t == "-") sign = -sign;
                    continue;
                }
                if (t[0] == '#') {
                    auto c = find_coef(r, l.number, t);
                    if (!c) ok = false;
                    else term.coefs.push_back(*c);
                } else if (auto v = number(t)) {
                    term.multiplier *= *v;
                } else {
                    r.error(l.number, "CONSTR: \"" + t + "\" is neither a number nor a #coefficient");
                    ok = false;
                }
                want_operand = false;
                have_operand = true;
            } else if (t == "*") {
                want_operand = true;
            } else if (t == "+" || t == "-") {
                // The next sign closes the term before it. That term takes the sign that stood in
                // front of it, and the new sign is kept for the following term.
                term.multiplier *= sign;
                st.terms.push_back(term);
                term = ConstrTerm{};
                sign = t == "-" ? -1.0 : 1.0;
                want_operand = true;
                have_operand = false;
            } else {
                r.error(l.number, "CONSTR: operator expected before \"" + t + "\"");
                ok = false;
            }
        }
        // Catches an empty expression and one that ends in an operator, because both leave an
        // operand wanted.
        if (ok && (want_operand || !have_operand)) {
            r.error(l.number, "CONSTR: the expression is incomplete");
            ok = false;
        }
        if (!ok) continue;
        // No operator follows the last term, so its sign is applied here. It is stored after the
        // range test, so a refused statement adds nothing.
        term.multiplier *= sign;
        for (const auto& t : st.terms)
            if (beyond_single_precision(t.multiplier)) ok = false;
        if (!ok || beyond_single_precision(term.multiplier)) {
            r.error(l.number, "CONSTR: a product of numbers is outside the single-precision range");
            continue;
        }
        st.terms.push_back(term);
        st.target = *target;
        r.m.constr.push_back(st);
    }
}

void check_limits(Reader& r) {
    const Mechanism& m = r.m;
    // Reported at the declaration that passes the limit where there is one.
    auto limit = [&](const char* what, long n, long max, int line = 0) {
        if (n > max)
            r.error(line, std::string("too many ") + what + ": " + std::to_string(n) + ", at most " + std::to_string(max));
    };
    // Gives the line of the first declaration beyond the limit, counting one class, or all classes
    // when cls is empty. It gives 0 when the limit is kept, and error() then falls back to the
    // last line.
    auto declared_past = [&](std::optional<SpeciesClass> cls, long max) {
        long k = 0;
        for (const auto& d : r.declared)
            if ((!cls || d.cls == *cls) && ++k > max) return d.line;
        return 0;
    };
    limit("species", static_cast<long>(m.species.size()), MAXNS, declared_past(std::nullopt, MAXNS));
    limit("active species", m.nact, MAXACT, declared_past(SpeciesClass::active, MAXACT));
    limit("build-up species", m.nbuild, MAXBU, declared_past(SpeciesClass::buildup, MAXBU));
    // Entry MAXRXN counted from 0 is the first reaction too many, and its line is the one
    // reported.
    limit("reactions", static_cast<long>(m.reactions.size()), MAXRXN,
          m.reactions.size() > MAXRXN ? m.reactions[MAXRXN].line : 0);
    limit("photolysis types", static_cast<long>(m.phot.size()), MAXPHK);
    limit("named coefficients (photolysis rates and the three light coefficients included)",
          static_cast<long>(m.coefs.size()) + LIGHT_COEFS, MAXCO);
    limit("coefficient indices (generated constants)", m.highest_constant(), MAXCOEF);
    limit("rate parameters", static_cast<long>(m.par.size()), MAXPAR);
    limit("temperature-table entries", static_cast<long>(m.ltemp.size()), MAXLT);
    limit("temperature-varying coefficients", static_cast<long>(m.ivtco.size()), MAXVTCO);
    if (m.coefs.size() < 2 || m.coefs[0].line == 0 || m.coefs[1].line == 0)
        r.error(0, "COEF(1) (first-order loss of every active species) and COEF(2) (added to every steady-state "
                   "denominator) must be declared as the first two coefficients");
    // The light factor is demanded when a reaction uses a PHOT rate; declaring a photolysis type
    // alone does not require it.
    const bool photolysis = std::any_of(m.reactions.begin(), m.reactions.end(), [](auto& x) { return x.ktype == 7; });
    if (photolysis && !m.light_species && (m.coefs.size() < 4 || m.coefs[3].line == 0))
        r.error(0, "the light factor COEF(4) must be a declared coefficient (or use LIGHT C(1))");
    // Constants are numbered first, so species 1 is a constant as soon as there is at least one.
    if (photolysis && m.light_species && m.nconst < 1)
        r.error(0, "the light factor C(1) needs a constant species");
    if (m.title.empty()) r.error(0, "the mechanism has no TITLE");
}

// Steady-state species are computed in class order, so one may only be formed
// from steady-state species before it.
void check_steady_order(Reader& r) {
    // Works on the final indices, which follow declaration order within the class. With X at 10
    // and Y at 11, X forming Y passes and Y forming X is reported; X forming X is reported too,
    // since equal indices count as out of order.
    for (const auto& rx : r.m.reactions) {
        if (rx.steady == 0) continue;
        for (const auto& p : rx.products) {
            const Species& s = r.m.species[p.species - 1];
            if (s.cls == SpeciesClass::steady && p.species <= rx.steady)
                r.error(rx.line, "reaction " + rx.label + ": steady-state species " + s.name + " is formed from " +
                                     r.m.species[rx.steady - 1].name + ", which is not declared before it");
        }
    }
}

}  // namespace

// The mechanism is returned even when errors were found, and may then be incomplete, so the caller
// has to look at the error list before using it.
Mechanism read_definition(std::string_view model, std::string_view file_name, std::string_view text,
                          DefinitionErrors& errors) {
    Reader r(file_name, errors);
    r.m.model = std::string(model);
    read_lines(r, text);
    place_species(r);
    // Comes after all COEF lines are read, so generated entries follow the declared ones and don't
    // shift COEF(1), COEF(2) or COEF(4).
    place_photolysis_rates(r);
    place_roles(r);
    resolve_reactions(r);
    read_tcoefs(r);
    read_constr(r);
    // Computing the rate constants relies on complete parameter lists and valid references, so any
    // message already in the list, including one from before this call, skips it.
    if (errors.empty()) place_parameters(r);
    // Placed after the parameters so that their totals are counted. If that step was skipped, the
    // rate parameter and temperature-table lists are still empty here.
    check_limits(r);
    check_steady_order(r);
    return r.m;
}

}  // namespace zelp
