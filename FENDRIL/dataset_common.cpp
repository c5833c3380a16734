/*
 * Gives the data-set readers a single line in hand, line_, and the routines that turn it into
 * table entries. next_line replaces that line, split records its fields in prog_.fields, and field
 * and real read them back against the same line, so split has to run again after each new line.
 * Rate expressions pass through converted for the unit and are then evaluated by at_temp, at_low
 * or at_high. Species and parameters may be added in either order, because each routine zeroes the
 * PARM entries it opens up.
 */
#include "FENDRIL/dataset_common.h"

#include "FENDRIL/rate_expression.h"

namespace lumping::datasets {

DataSetReader::DataSetReader(LumpProgram& prog, LumpTables& t, platform::TextFile& file)
    : prog_(prog), t_(t), file_(file) {
    const MainShared& sh = prog.shared;
    t_.CONV = kPerMolecule / sh.TEMP;
    t_.RT = kGasConstant * sh.TEMP;
    // The product is nonzero only when both limits are given, so one limit alone leaves range mode
    // off.
    range_ = sh.THIGH * sh.TLOW != 0;
    line_ = "<EOF>";
}

bool DataSetReader::next_line() {
    std::string_view record;
    if (!file_.is_open() || !file_.next_record(record)) {
        // Closing here makes later calls return false at once. line_ keeps the last record read,
        // so the result has to be tested and not the text.
        if (file_.is_open()) file_.close(platform::Disposition::keep);
        return false;
    }
    line_ = record;
    return true;
}

bool DataSetReader::next_data_line(bool skip_blank) {
    while (next_line()) {
        if (line_(1) == '!') continue;
        if (skip_blank && line_(1) == ' ') continue;
        return true;
    }
    return false;
}

void DataSetReader::create_range_parameters() {
    // The test on NPM puts the two names at indices 1 and 2, where the group output looks for the
    // OH rate constants at TLOW and THIGH.
    if (!range_ || t_.NPM != 0) return;
    for (const char* n : {"*1", "*2"}) {
        const int p = ++t_.NPM;
        t_.PMNAME(p) = n;
        t_.PMKIN(p) = true;
        t_.PMPROD(p).clear();
        for (int i = 1; i <= t_.NPSP; ++i) t_.PARM(p, i) = 0;
    }
}

int DataSetReader::register_name(const ParmName& name, bool kinetic, const Name8& product) {
    // The search stops at known_, so a name added since mark_known_parameters is not matched and
    // gets a further index if it is registered again.
    for (int p = 1; p <= known_; ++p)
        if (t_.PMNAME(p) == name) return p;
    if (t_.NPM >= MXAAPM) return 0;
    const int p = ++t_.NPM;
    t_.PMNAME(p) = name;
    t_.PMKIN(p) = kinetic;
    t_.PMPROD(p) = product;
    for (int i = 1; i <= t_.NPSP; ++i) t_.PARM(p, i) = 0;
    return p;
}

int DataSetReader::find_parameter(std::string_view name) const {
    const ParmName n(name);
    for (int p = 1; p <= t_.NPM; ++p)
        if (t_.PMNAME(p) == n) return p;
    return 0;
}

bool DataSetReader::new_species(std::string_view name) {
    if (t_.NPSP >= MAXAA) return false;
    const int i = ++t_.NPSP;
    t_.PSNAME(i) = name;
    t_.KOH(i) = 0;
    t_.PSTYPE(i) = 0;
    // Clears up to MXAAPM and not just NPM, so no old value is left in the rows of parameters
    // still to come.
    for (int p = 1; p <= MXAAPM; ++p) t_.PARM(p, i) = 0;
    return true;
}

void DataSetReader::species_blocks(const std::function<bool()>& species, const std::function<void()>& bad_option) {
    bool more = next_data_line(true);
    while (more) {
        if (line_(1) != '*') {
            more = species();
            continue;
        }
        if (line_.sub(2, 4) == "PPM") ppm_ = true;
        else if (line_.sub(2, 6) == "NOPPM") ppm_ = false;
        else bad_option();
        more = next_data_line(true);
    }
}

RateExpression DataSetReader::converted(RateExpression r) const {
    if (ppm_) {
        r.A *= kPpmA;
        // The unit conversion is proportional to temperature, so it raises the power of T by one:
        // B = 0 becomes 1.
        r.B += 1;
    }
    return r;
}

float DataSetReader::at_temp(const RateExpression& r) {
    return rate_at(prog_, t_.CONV, r.A, r.E, r.B, prog_.shared.TEMP, "a parameter data set");
}
float DataSetReader::at_low(const RateExpression& r) {
    const float T = prog_.shared.TLOW;
    // CONV holds for TEMP only, so the factor is formed again for this temperature.
    return rate_at(prog_, kPerMolecule / T, r.A, r.E, r.B, T, "a parameter data set");
}
float DataSetReader::at_high(const RateExpression& r) {
    const float T = prog_.shared.THIGH;
    return rate_at(prog_, kPerMolecule / T, r.A, r.E, r.B, T, "a parameter data set");
}

bool DataSetReader::two_letter_names(int N, const std::function<void(std::string_view)>& each) {
    constexpr int kPerLine = 25;
    int column = 4, on_line = 0;
    for (int k = 0; k < N; ++k) {
        // Tested before a name is taken, so N = 25 reads no further line, while N = 30 takes five
        // names from the next one. The 25th name of the first line stands in columns 76 and 77.
        if (on_line == kPerLine) {
            if (!next_line()) return false;
            column = 1;
            on_line = 0;
        }
        each(line_.sub(column, column + 1));
        column += 3;
        ++on_line;
    }
    return true;
}

void DataSetReader::split(int n) {
    int16_t L = static_cast<int16_t>(line_.len_trim());
    textinput::PARSE0(prog_.fields, static_cast<int16_t>(n), line_.view(), L);
}

std::string_view DataSetReader::field(int k, std::size_t width) const {
    return textinput::field_text(prog_.fields, k, line_.view()).substr(0, width);
}

bool DataSetReader::real(int k, float dflt, float& x) const {
    bool err = false;
    textinput::PARSR2(prog_.fields, static_cast<int16_t>(k), x, dflt, err, line_.view());
    return !err;
}

bool read_expression(const DataSetReader& r, int first, RateExpression& e) {
    float A = 0;
    if (!r.real(first, 0, A)) return false;
    // A must be present: PARSR2's default hides a missing field.
    if (r.field(first).empty()) return false;
    e.A = A;
    if (!r.real(first + 1, 0, e.E)) {
        e.E = e.B = 0;
        return true;
    }
    if (!r.real(first + 2, 0, e.B)) e.B = 0;
    return true;
}

}  // namespace lumping::datasets
