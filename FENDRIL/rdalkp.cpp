// Alkane-form parameter data sets: OH rate constants and parameter values
// tabulated at up to three temperatures, interpolated to the lumping temperature.
#include <algorithm>

#include "FENDRIL/dataset_common.h"
#include "FENDRIL/datasets.h"
#include "FENDRIL/rate_expression.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "textinput/convert.h"

namespace lumping {

namespace {

using namespace datasets;

// Reads one alkane-form set line by line. The temperature line fixes the interval and its weights
// once, and species() then interpolates with them, so temperatures() and place_temperature() must
// run first.
class AlkaneReader : public DataSetReader {
public:
    using DataSetReader::DataSetReader;

    void read() {
        create_range_parameters();
        mark_known_parameters();
        temperatures();
        place_temperature();
        names();
        while (next_data_line(false)) {
            if (line_.blank()) continue;
            species();
        }
    }

private:
    [[noreturn]] void read_error() {
        static const platform::Layout msg("(' ERROR IN READING ALKANE PARMS')");
        platform::write(*prog_.con, msg);
        fatal_stop("ABORT IN RDALKP");
    }

    void temperatures() {
        static const platform::Layout layout("(5X,I1,F9.2,2F10.2)");
        if (!next_line()) read_error();
        int16_t nt = 0;
        if (platform::read_string(line_.view(), layout, nt, TT_[0], TT_[1], TT_[2]) != platform::ReadStatus::ok)
            read_error();
        if (nt < 1) read_error();
        // The line holds three temperatures at most, so a larger count is cut to 3.
        NT_ = nt > 3 ? 3 : nt;
        const MainShared& sh = prog_.shared;
        // In range mode the first and last tabulated OH constants are stored as the values at TLOW
        // and THIGH, so the ends of the table must equal those two temperatures exactly.
        if (range() && NT_ > 1 && (TT_[0] != sh.TLOW || TT_[NT_ - 1] != sh.THIGH)) {
            say({"T's in alkane parm file", " disagree with THIGH and/or TLOW."});
            read_error();
        }
    }

    // The order of the table is checked first, for every table of two or
    // more temperatures, so no weight comes from a table out of order.
    void place_temperature() {
        const float T = prog_.shared.TEMP;
        for (int i = 2; i <= NT_; ++i) {
            if (TT_[i - 2] >= TT_[i - 1]) {
                static const platform::Layout msg("(' BAD TEMPERATURE ORDER IN THE ALKANE DATA SET.')");
                platform::write(*prog_.con, msg);
                fatal_stop("ABORT IN RDALKP");
            }
        }
        bool in_range = T >= TT_[0];
        // A single temperature leaves nothing to interpolate, so T must equal it. With 270, 300
        // and 330 K, T = 300 falls in the first interval with weights 0 and 1, and T = 315 in the
        // second with 0.5 and 0.5.
        if (in_range && NT_ == 1) {
            in_range = T == TT_[0];
        } else if (in_range && T <= TT_[1]) {
            I1_ = 1;
            I2_ = 2;
        } else if (in_range) {
            in_range = NT_ == 3 && T <= TT_[2];
            I1_ = 2;
            I2_ = 3;
        }
        if (!in_range) {
            static const platform::Layout msg(
                "(' TEMPERATURE GIVEN OUT OF RANGE OF THOSE IN THE ALKANE PARM DATA SET.  TEMPR=',F6.2)");
            platform::write(*prog_.con, msg, T);
            fatal_stop("ABORT IN RDALKP");
        }
        // With one temperature I1_ and I2_ are both 1 and the divisor would be zero. With more,
        // the strict order checked above keeps it positive.
        if (NT_ > 1) {
            W1_ = (TT_[I2_ - 1] - T) / (TT_[I2_ - 1] - TT_[I1_ - 1]);
            W2_ = (T - TT_[I1_ - 1]) / (TT_[I2_ - 1] - TT_[I1_ - 1]);
        }
    }

    void names() {
        if (!next_line()) read_error();
        bool err = false;
        NP_ = textinput::INTV(line_.sub(1, 2), 2, err);
        if (err || NP_ < 0) read_error();
        if (NP_ > MXAAPM) fatal_stop("INREASE MXAAPM IN LUMPSPEC");
        int k = 0;
        const bool complete = two_letter_names(NP_, [&](std::string_view name) {
            // index_ links each value column of the file to its place in the parameter table. A
            // result of 0 is taken as a full table.
            index_[k] = register_name(name, false, Name8());
            if (index_[k++] == 0) fatal_stop("INREASE MXAAPM IN LUMPSPEC");
        });
        if (!complete) read_error();
    }

    void species() {
        static const platform::Layout layout("(A8,8X,2I3,T31,3F10.0)");
        Name8 name;
        int16_t unused1 = 0, unused2 = 0;
        float k[3]{};
        if (platform::read_string(line_.view(), layout, name, unused1, unused2, k[0], k[1], k[2]) !=
            platform::ReadStatus::ok)
            read_error();
        if (!new_species(name.view())) fatal_stop("TOO MANY MODEL SPECIES");
        // Each next_line() replaces line_, so the name and rate constants are taken from it before
        // the value lines are read. The values of all NT_ temperatures are read, even those not
        // interpolated, to stay in step with the file.
        for (int t = 0; t < NT_; ++t) values_at(t);
        const int i = t_.NPSP;
        const auto between = [&](float a, float b) { return W1_ * a + W2_ * b; };
        const auto rate = [&](float F, float k_cm3) { return scaled_rate(prog_, F, k_cm3, "a parameter data set"); };
        // CONV holds the unit factor at the lumping temperature. The range values below need the
        // factors of their own temperatures instead.
        t_.KOH(i) = rate(t_.CONV, NT_ == 1 ? k[0] : between(k[I1_ - 1], k[I2_ - 1]));
        if (range()) {
            t_.PARM(1, i) = rate(kPerMolecule / prog_.shared.TLOW, k[0]);
            t_.PARM(2, i) = rate(kPerMolecule / prog_.shared.THIGH, k[NT_ - 1]);
        }
        for (int n = 0; n < NP_; ++n) {
            const float v = NT_ == 1 ? value_[0][n] : between(value_[I1_ - 1][n], value_[I2_ - 1][n]);
            t_.PARM(index_[n], i) = v;
        }
    }

    // The NP values at temperature t: eight to a line (one line when there are none).
    void values_at(int t) {
        static const platform::Layout layout("(8F10.5)");
        // Ten values take two lines: m is 8, then 2.
        int n = 0;
        do {
            if (!next_line()) read_error();
            const int m = std::min(8, NP_ - n);
            if (m > 0 && platform::read_string(line_.view(), layout, platform::Span1<float>(&value_[t][n], m)) !=
                             platform::ReadStatus::ok)
                read_error();
            n += 8;
        } while (n < NP_);
    }

    int NT_ = 1;
    float TT_[3]{};
    // The two temperatures in use are numbered from 1, so TT_, k and value_ are indexed with one
    // less.
    int I1_ = 1, I2_ = 1;
    float W1_ = 1, W2_ = 0;
    int NP_ = 0;
    int index_[MXAAPM]{};
    float value_[3][MXAAPM]{};
};

}  // namespace

void RDALKP(LumpProgram& prog, LumpTables& t, platform::TextFile& file) { AlkaneReader(prog, t, file).read(); }

}  // namespace lumping
