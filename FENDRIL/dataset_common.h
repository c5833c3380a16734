#pragma once
// What the parameter data-set readers share: the line buffer, the range mode
// with its temperatures, rate expressions in either unit, parameter
// registration and new species.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"
#include "platform/fixed_string.h"

namespace lumping::datasets {

constexpr int kMaxNames = 200;  // names of one data set (MAXARO)

using Line = platform::FixedString<80>;
using ParmName = platform::FixedString<6>;

struct RateExpression {
    float A = 0, E = 0, B = 0;
};

class DataSetReader {
public:
    DataSetReader(LumpProgram& prog, LumpTables& t, platform::TextFile& file);

    // Next line into `line`; false at the end of the file (the file is then closed).
    bool next_line();
    // Next line that is not a "!" line (nor, with `skip_blank`, blank in column 1).
    bool next_data_line(bool skip_blank);

    bool range() const { return range_; }
    // "*1" and "*2" as parameters 1 and 2 when the first range-mode data set starts.
    void create_range_parameters();
    // The parameters that existed when the data set was opened (and "*1", "*2").
    void mark_known_parameters() { known_ = t_.NPM; }
    // Index of `name` among the known parameters, else a new one; 0 past MXAAPM.
    int register_name(const ParmName& name, bool kinetic, const Name8& product);
    // First parameter of that name, 0 when none.
    int find_parameter(std::string_view name) const;
    // A new parameter species with all parameters 0; false when the table is full.
    bool new_species(std::string_view name);

    // The species blocks up to the end of the file: "*PPM" and "*NOPPM" lines
    // set the unit of the rate expressions that follow, other "*" lines go to
    // `bad_option` (which ends the program), the others start a species, read
    // by `species` (true when the line in hand afterwards starts the next).
    void species_blocks(const std::function<bool()>& species, const std::function<void()>& bad_option);
    // The expression with "*PPM" units turned into cm3 molecule-1 s-1.
    RateExpression converted(RateExpression r) const;
    float at_temp(const RateExpression& r);
    float at_low(const RateExpression& r);
    float at_high(const RateExpression& r);

    // The N two-letter names of a (I2,1X,25(A2,1X)) list whose first line is
    // in hand; past 25 names they go on from column 1 of the next lines. False
    // when the file ends first.
    bool two_letter_names(int N, const std::function<void(std::string_view)>& each);

    void split(int n);
    std::string_view field(int k, std::size_t width = 80) const;
    // PARSR2 with a default; false on error.
    bool real(int k, float dflt, float& x) const;

    // Free-format console line.
    void say(std::initializer_list<std::string_view> texts) { console_texts(prog_, texts); }

protected:
    LumpProgram& prog_;
    LumpTables& t_;
    platform::TextFile& file_;
    Line line_;
    bool ppm_ = false;
    bool range_ = false;
    int known_ = 0;
};

// An A, E, B line split into at most `n` fields from field `first`: A must
// read; a missing or unreadable E gives E = B = 0, an unreadable B gives B = 0.
bool read_expression(const DataSetReader& r, int first, RateExpression& e);

}  // namespace lumping::datasets
