// General-form parameter data sets: a temperature line, the parameter names
// (two-letter list or one name a line), then one block per species with its
// OH rate expression, star lines, K(xx) lines and value lines.
#include <algorithm>
#include <string>

#include "FENDRIL/dataset_common.h"
#include "FENDRIL/datasets.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/convert.h"

namespace lumping {

namespace {

using namespace datasets;

// Fields 3 to 12 of the temperature line can hold this many temperatures, which leaves field 13
// for the pressure.
constexpr int kMaxTemperatures = 10;

// Reads one general-form set. Names are collected in local lists first and then registered in the
// shared tables. Each species block ends when its sub-lines do, and only then are its OH values
// stored.
class GeneralReader : public DataSetReader {
public:
    GeneralReader(LumpProgram& prog, LumpTables& t, platform::TextFile& file, bool one_per_line)
        : DataSetReader(prog, t, file), one_per_line_(one_per_line) {}

    void read() {
        // The stage number is printed by error_exit() to show how far the reading had come. It has
        // no effect on the control flow.
        stage_ = 3001;
        create_range_parameters();
        mark_known_parameters();
        temperature_line();
        place_temperature();
        stage_ = 3002;
        names();
        register_names();
        species_blocks([this] { return species(); }, [this] { bad_option(); });
    }

private:
    [[noreturn]] void error_exit() {
        say({"Error reading data from general format ", "lumping file."});
        if (t_.NPSP == 0) say({"No species successfully processed"});
        else say({"Last species processed = ", t_.PSNAME(t_.NPSP).view()});
        platform::FreeFormat ff(*prog_.con, true);
        ff << "RDGENP Code = " << stage_;
        ff.end();
        say({"INLIN = '", line_.trimmed(), "'"});
        fatal_stop();
    }

    [[noreturn]] void stop_with(std::string_view message) {
        say({message});
        fatal_stop();
    }

    void temperature_line() {
        if (!next_line()) error_exit();
        split(13);
        bool err = false;
        int16_t nt = 0;
        textinput::PARSI2(prog_.fields, 2, nt, 0, err, line_.view());
        // An unreadable count, or one below 2, means a single temperature, which is 300 K by
        // default.
        NT_ = (err || nt < 2) ? 1 : nt;
        if (!real(3, 300, TT_[0])) error_exit();
        if (NT_ == 1) return;
        const int last = std::min(NT_, kMaxTemperatures);
        bool cut_short = false;
        for (int i = 2; i <= last; ++i) {
            float x = 0;
            // The first empty, unreadable or zero field ends the list: a count of 4 with only two
            // temperatures given becomes NT_ = 2. That field is the one where the pressure would
            // stand, so no pressure is looked for afterwards.
            if (field(i + 2).empty() || !real(i + 2, 0, x) || x == 0) {
                NT_ = i - 1;
                cut_short = true;
                break;
            }
            TT_[i - 1] = x;
            if (x <= TT_[i - 2]) {
                say({"Bad T order in general", " parm data set."});
                error_exit();
            }
        }
        // The pressure follows the last temperature: three temperatures fill fields 3 to 5 and the
        // pressure is field 6.
        if (!cut_short && NT_ <= kMaxTemperatures) pressure(NT_ + 3);
        // The tables hold ten temperatures, so a larger count is lowered before value_line() uses
        // it to split lines.
        if (NT_ > kMaxTemperatures) {
            static const platform::Layout warn("(' Warning.  Max T = ',F8.2,' used.')");
            platform::write(*prog_.con, warn, TT_[kMaxTemperatures - 1]);
            NT_ = kMaxTemperatures;
        }
    }

    // The first set that gives a pressure fixes it for the control file, and later sets must give
    // exactly the same number. A missing, unreadable or non-positive pressure is ignored.
    void pressure(int k) {
        float P = 0;
        if (field(k).empty() || !real(k, 0, P) || P <= 0) return;
        if (t_.PRESS == 0) {
            t_.PRESS = P;
        } else if (t_.PRESS != P) {
            say({"Pressure in general", " parm data set disagrees with pr", "evious value."});
            error_exit();
        }
    }

    // Leaves I2_ at 0 when one column is enough, either for a single-temperature set, whose
    // temperature is not compared with T, or for an exact match. Otherwise the two neighbours are
    // weighted: between 280 and 300 K, T = 295 gives W1_ = 0.25 and W2_ = 0.75.
    void place_temperature() {
        I1_ = 1;
        I2_ = 0;
        if (NT_ == 1) return;
        const float T = prog_.shared.TEMP;
        bool placed = false;
        if (T >= TT_[0]) {
            for (int i = 1; i <= NT_ && !placed; ++i) {
                if (T == TT_[i - 1]) {
                    I1_ = i;
                    placed = true;
                }
            }
            for (int i = 2; i <= NT_ && !placed; ++i) {
                if (TT_[i - 1] > T) {
                    I2_ = i;
                    I1_ = i - 1;
                    W1_ = (TT_[I2_ - 1] - T) / (TT_[I2_ - 1] - TT_[I1_ - 1]);
                    W2_ = (T - TT_[I1_ - 1]) / (TT_[I2_ - 1] - TT_[I1_ - 1]);
                    placed = true;
                }
            }
        }
        if (!placed) {
            static const platform::Layout msg(
                "(' Aborted because temperature out of range in general parm data set.  TEMPR=',F6.2)");
            platform::write(*prog_.con, msg, T);
            fatal_stop();
        }
    }

    void add_name(std::string_view name, std::string_view product, bool kinetic) {
        if (count_ >= kMaxNames) stop_with("INCREASE MAXARO IN RDGENP");
        names_[count_] = name;
        products_[count_] = product;
        kinetic_[count_] = kinetic;
        ++count_;
    }

    void names() {
        static const char* const plain[] = {"O3", "N3", "OA"};
        // In range mode each kinetic name is followed by two places for its values at TLOW and
        // THIGH. kinetic_line() writes to the two parameters after the kinetic one, so this order
        // must be kept.
        static const char* const ranged[] = {"O3", "*3", "*4", "N3", "*5", "*6", "OA", "*7", "*8"};
        if (range()) {
            for (const char* n : ranged) add_name(n, "", true);
        } else {
            for (const char* n : plain) add_name(n, "", true);
        }
        if (one_per_line_) return names_one_per_line();
        if (!next_line()) error_exit();
        bool err = false;
        const int16_t N = textinput::INTV(line_.sub(1, 2), 2, err);
        if (err || N < 0) error_exit();
        // The count is checked before the list is read, with the built-in kinetic names included.
        if (count_ + N > kMaxNames) stop_with("INCREASE MAXARO IN RDGENP");
        if (!two_letter_names(N, [&](std::string_view name) { add_name(name, "", false); })) error_exit();
    }

    void names_one_per_line() {
        // A blank in column 1 or the end of the file closes the list.
        while (next_line() && line_(1) != ' ') {
            if (t_.PRODMD) {
                split(2);
                add_name(field(1, 6), field(2, 8), false);
            } else {
                add_name(line_.sub(1, 6), "", false);
            }
        }
    }

    void register_names() {
        // A built-in kinetic name already registered as an ordinary parameter stops the run,
        // because star_line() scales ordinary parameters but not kinetic ones.
        for (int k = 0; k < count_; ++k) {
            if (kinetic_[k]) {
                for (int p = 1; p <= t_.NPM; ++p) {
                    if (t_.PMNAME(p) == names_[k] && !t_.PMKIN(p)) {
                        static const platform::Layout msg("(' Error.  \"',A6,'\" used for non-kinetic parameter name')");
                        platform::write(*prog_.con, msg, names_[k]);
                        fatal_stop();
                    }
                }
            }
            if (register_name(names_[k], kinetic_[k], products_[k]) == 0) stop_with("INCREASE MXAAPM IN LUMPSPEC");
        }
    }

    [[noreturn]] void bad_option() {
        say({"Unrecognized option = ", line_.trimmed()});
        error_exit();
    }

    // One species and its sub-lines; true when the line in hand starts the next.
    bool species() {
        // The table must have room before new_species(), since the rows of PARM and KOH are then
        // indexed by the new NPSP.
        if (t_.NPSP >= MAXAA) stop_with("INCREASE MAXAA IN LUMPSPEC");
        stage_ = 4303;
        static const platform::Layout layout("(A8,T31,3F10.0)");
        Name8 name;
        RateExpression oh;
        if (platform::read_string(line_.view(), layout, name, oh.A, oh.E, oh.B) != platform::ReadStatus::ok)
            error_exit();
        new_species(name.view());
        oh = converted(oh);
        const int i = t_.NPSP;
        bool more = false;
        while ((more = next_line())) {
            // A blank column 1 ends the block with more still true, so the search for the next
            // species goes on below. At the end of the file more is false, and the species in hand
            // is still completed.
            if (line_(1) == ' ') break;
            if (line_(1) == '!') continue;
            if (line_(1) == '*') star_line(i);
            else if (line_.sub(1, 2) == "K(") kinetic_line(i, oh);
            else value_line(i);
        }
        // This waits until all sub-lines are read, because a K(OH) line may replace the expression
        // of the species line.
        t_.KOH(i) = at_temp(oh);
        if (range()) {
            t_.PARM(1, i) = at_low(oh);
            t_.PARM(2, i) = at_high(oh);
        }
        return more && next_data_line(true);
    }

    // Takes over parameters from an earlier species. Without a factor every parameter is copied,
    // kinetic ones included, overwriting what earlier sub-lines stored. With a factor only the
    // non-kinetic ones are added: 1 plus 0.5 times 4 gives 3.
    void star_line(int i) {
        stage_ = 4350;
        if (line_(2) == ' ') error_exit();
        Line saved = line_;
        // The star is blanked so that the name splits off as field 1. The saved line is put back
        // afterwards.
        line_(1) = ' ';
        split(2);
        stage_ = 4352;
        const Name8 other = field(1, 8);
        float f = -999;
        if (!real(2, -999, f)) error_exit();
        int j = 0;
        // The search stops before the species in hand, so a species cannot refer to itself.
        for (int s = 1; s <= t_.NPSP - 1 && j == 0; ++s)
            if (t_.PSNAME(s) == other) j = s;
        if (f != -999) {
            stage_ = 4353;
            if (f == 0) error_exit();
        }
        if (j == 0) {
            stage_ = 4354;
            say({"UNKNOWN DMS = ", other.view(), " REFERENCED."});
            line_ = saved;
            error_exit();
        }
        for (int p = 1; p <= t_.NPM; ++p) {
            if (f == -999) t_.PARM(p, i) = t_.PARM(p, j);
            else if (!t_.PMKIN(p)) t_.PARM(p, i) += f * t_.PARM(p, j);
        }
        line_ = saved;
    }

    // Fields 2 to 4 hold A, E and B. For OH the expression goes back to species() through the
    // reference, and for other names the value at the lumping temperature is stored here.
    void kinetic_line(int i, RateExpression& oh) {
        split(4);
        RateExpression e;
        if (!read_expression(*this, 2, e)) {
            say({"Error reading kinetic parameter input", ".  Input line is:"});
            say({line_.trimmed()});
            fatal_stop();
        }
        e = converted(e);
        const std::string_view xx = line_.sub(3, 4);
        if (xx == "OH") {
            oh = e;
            return;
        }
        const int p = find_parameter(xx);
        if (p == 0) {
            say({"Unrecognized kinetic parm: ", line_.sub(1, 5)});
            fatal_stop();
        }
        t_.PARM(p, i) = at_temp(e);
        // The range values go into the two parameters that follow a kinetic one, inside the table.
        if (range() && t_.PMKIN(p) && p + 2 <= t_.NPM) {
            t_.PARM(p + 1, i) = at_low(e);
            t_.PARM(p + 2, i) = at_high(e);
        }
    }

    // Field 1 is the name and field n + 1 the value at temperature n. With I1_ = 2 and I2_ = 3,
    // fields 3 and 4 are interpolated.
    void value_line(int i) {
        stage_ = 4355;
        split(NT_ + 1);
        const int p = find_parameter(field(1, 6));
        if (p == 0) {
            static const platform::Layout msg(
                "(\" Unrecognized parm = '\",A2,\"' for \",A8,' in general parameter data set.')");
            platform::write(*prog_.con, msg, line_.sub(1, 2), t_.PSNAME(i));
            fatal_stop();
        }
        const auto value = [&](int k, float& v) { return !field(k).empty() && real(k, 0, v); };
        float V = 0;
        if (NT_ == 1) {
            // A missing first value is made up for by field 2 alone. A missing second value is
            // accepted only when I1_ is 1, where field 2 is the one already read; otherwise the
            // line is an error.
            if (!value(2, V)) error_exit();
        } else if (!value(I1_ + 1, V)) {
            // A single value stands for every temperature.
            if (I1_ == 1 || !value(2, V)) error_exit();
        } else if (I2_ != 0) {
            float V2 = 0;
            if (value(I2_ + 1, V2)) V = W1_ * V + W2_ * V2;
            else if (I1_ > 1) error_exit();
        }
        // Values are added, so repeated lines for one parameter sum up, and they also add to what
        // a star line brought in.
        t_.PARM(p, i) += V;
    }

    bool one_per_line_;
    int16_t stage_ = 3001;
    int NT_ = 1;
    float TT_[kMaxTemperatures]{};
    // I2_ = 0 means that no second column is used and the value at I1_ stands as it is.
    int I1_ = 1, I2_ = 0;
    float W1_ = 1, W2_ = 0;
    int count_ = 0;
    ParmName names_[kMaxNames];
    Name8 products_[kMaxNames];
    bool kinetic_[kMaxNames]{};
};

}  // namespace

// The two entry points differ only in how the parameter names are listed: here a count and
// two-letter names, in RDGN2P one name a line.
void RDGENP(LumpProgram& prog, LumpTables& t, platform::TextFile& file) { GeneralReader(prog, t, file, false).read(); }

void RDGN2P(LumpProgram& prog, LumpTables& t, platform::TextFile& file) { GeneralReader(prog, t, file, true).read(); }

}  // namespace lumping
