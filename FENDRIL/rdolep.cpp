// Olefin-form parameter data sets: a fixed set of twenty parameter names;
// each species has a kind that says whether it takes the kinetics of the one
// before it and whether its products are listed or given by two indices.
#include <algorithm>

#include "FENDRIL/dataset_common.h"
#include "FENDRIL/datasets.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"

namespace lumping {

namespace {

using namespace datasets;

// The order fixes the slots: P1 to P8 sit at 0 to 7, so product index k uses slot k - 1, and O3,
// N3 and OA are each followed by two starred names for the low and high ends of the range. Moving
// a name means changing Slot and kNonKinetic with it.
constexpr const char* kNames[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "PN", "GA",
                                  "ET", "O3", "*3", "*4", "N3", "*5", "*6", "OA", "*7", "*8"};
// Slots 11 to 19 hold kinetics and are what copy_kinetics carries over; the lower ones belong to
// the species itself.
constexpr int kNonKinetic = 11;
constexpr int kCount = 20;
enum Slot { PN = 8, GA = 9, ET = 10, O3 = 11, N3 = 14, OA = 17 };

class OlefinReader : public DataSetReader {
public:
    using DataSetReader::DataSetReader;

    void read() {
        create_range_parameters();
        mark_known_parameters();
        for (int n = 0; n < kCount; ++n) {
            index_[n] = 0;
            // Outside range mode the starred names keep index 0, which set and copy_kinetics take
            // as nothing to store.
            if (kNames[n][0] == '*' && !range()) continue;
            index_[n] = register_name(kNames[n], n >= kNonKinetic, Name8());
            if (index_[n] == 0) {
                say({"INCREASE MXAAPM IN LUMPSPEC"});
                fatal_stop();
            }
        }
        species_blocks([this] { return species(); }, [this] { bad_option(); });
    }

private:
    [[noreturn]] void ending() {
        // With fewer than two species read, the missing names stay blank and PSNAME is not asked
        // for an index below 1.
        const Name8 current = t_.NPSP >= 1 ? t_.PSNAME(t_.NPSP) : Name8();
        const Name8 last = t_.NPSP >= 2 ? t_.PSNAME(t_.NPSP - 1) : Name8();
        say({"Current, last model compound processed = ", current.view(), ", ", last.view()});
        fatal_stop();
    }
    [[noreturn]] void bad_input() {
        say({"Bad input in olefin lumping parm file."});
        ending();
    }
    [[noreturn]] void read_error() {
        say({"Error reading input in olefin lumping parm file", ".  Input line is:"});
        say({line_.trimmed()});
        ending();
    }

    [[noreturn]] void bad_option() {
        say({"Unrecognized option = ", line_.trimmed()});
        read_error();
    }

    void set(int slot, int i, float v) {
        if (index_[slot] != 0) t_.PARM(index_[slot], i) = v;
    }

    // One species; true when the line in hand starts the next.
    bool species() {
        if (t_.NPSP >= MAXAA) {
            say({"INCREASE MAXAA IN LUMPSPEC"});
            fatal_stop();
        }
        // Columns 1-8 hold the name, 20-22 IA, 23-25 IB, 26-28 NK and 29-40 X.
        static const platform::Layout layout("(A8,11X,3I3,G12.0)");
        Name8 name;
        int16_t IA = 0, IB = 0, NK = 0;
        float X = 0;
        if (platform::read_string(line_.view(), layout, name, IA, IB, NK, X) != platform::ReadStatus::ok) read_error();
        new_species(name.view());
        const int i = t_.NPSP;
        // NK 1 and 3 take the kinetics of the species before, other values read four lines of
        // their own; NK 2 and 3 list the products, other values use IA and IB. A negative NK also
        // sends X to GA instead of PN and sets ET to 1.
        if (NK == 1 || NK == 3) {
            // Until one species of this data set has had its own kinetics, entry i - 1 has none to
            // copy.
            if (first_) bad_input();
            copy_kinetics(i);
        } else {
            first_ = false;
            if (!kinetics(i)) return false;
        }
        set(PN, i, NK < 0 ? 0.0F : X);
        set(GA, i, NK < 0 ? X : 0.0F);
        set(ET, i, NK < 0 ? 1.0F : 0.0F);
        if (NK == 2 || NK == 3) return listed_products(i);
        indexed_products(i, IA, IB);
        return next_data_line(true);
    }

    void copy_kinetics(int i) {
        t_.KOH(i) = t_.KOH(i - 1);
        // In range mode parameters 1 and 2 hold the low and high ends of KOH, so they must travel
        // with it.
        if (range()) {
            t_.PARM(1, i) = t_.PARM(1, i - 1);
            t_.PARM(2, i) = t_.PARM(2, i - 1);
        }
        for (int n = kNonKinetic; n < kCount; ++n)
            if (index_[n] != 0) t_.PARM(index_[n], i) = t_.PARM(index_[n], i - 1);
    }

    // Four rate-expression lines: OH, O3, NO3, O(3P). False when the file ended.
    bool kinetics(int i) {
        for (int n = 0; n < 4; ++n) {
            if (!next_data_line(false)) return false;
            split(3);
            RateExpression e;
            if (!read_expression(*this, 1, e)) read_error();
            e = converted(e);
            const float k = at_temp(e);
            const float lo = range() ? at_low(e) : 0.0F;
            const float hi = range() ? at_high(e) : 0.0F;
            if (n == 0) {
                t_.KOH(i) = k;
                if (range()) {
                    t_.PARM(1, i) = lo;
                    t_.PARM(2, i) = hi;
                }
            } else {
                // The line number picks the middle-temperature slot, and the two after it take the
                // low and high values: the NO3 line (n = 2) fills 14, 15 and 16.
                const int slot = n == 1 ? O3 : (n == 2 ? N3 : OA);
                set(slot, i, k);
                if (range()) {
                    set(slot + 1, i, lo);
                    set(slot + 2, i, hi);
                }
            }
        }
        return true;
    }

    bool listed_products(int i) {
        while (next_line()) {
            if (line_(1) == '!') continue;
            if (line_(1) == ' ') return next_data_line(true);
            split(2);
            float v = 0;
            if (field(2).empty() || !real(2, 0, v)) bad_input();
            const int p = find_parameter(field(1, 2));
            if (p == 0) {
                static const platform::Layout msg(
                    "(\" Unrecognized parm = '\",A2,\"' for \",A8,' in olefin parameter data set.')");
                platform::write(*prog_.con, msg, line_.sub(1, 2), t_.PSNAME(i));
                bad_input();
            }
            // Amounts add up, so a parameter listed twice gets the sum, and a listed PN, GA or ET
            // adds to what species stored just before.
            t_.PARM(p, i) += v;
        }
        return false;
    }

    void indexed_products(int i, int IA, int IB) {
        if (IA < 0 || IA > 8 || IB < 0 || IB > 8) bad_input();
        // Leaving here keeps the branch for equal indices from using slot -1. Otherwise IA = IB =
        // 3 gives P3 = 2, while IA = 2 with IB = 0 gives P2 = 1.
        if (IA == 0 && IB == 0) return;
        if (IA == IB) {
            set(IA - 1, i, 2);
        } else {
            if (IA != 0) set(IA - 1, i, 1);
            if (IB != 0) set(IB - 1, i, 1);
        }
    }

    bool first_ = true;
    int index_[kCount]{};
};

}  // namespace

void RDOLEP(LumpProgram& prog, LumpTables& t, platform::TextFile& file) { OlefinReader(prog, t, file).read(); }

}  // namespace lumping
