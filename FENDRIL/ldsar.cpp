// The SAROAD assignment file: for each SAROAD number its carbon number,
// molecular weight and the detailed model species that stand for it.
#include <string>

#include "FENDRIL/emissions.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "textinput/convert.h"

namespace lumping {

namespace {

using Line = platform::FixedString<80>;

// Works through the file in a single pass: past the header, then type lines and assignments as
// they come. The sign of SARFST tells users of the tables where a number's species lie: positive
// for a range in DETNAM/DETFRC, negative for one in MIXNAM and its companions, with SARLST
// positive in both cases.
class SaroadReader {
public:
    SaroadReader(LumpProgram& prog, SaroadTables& sar, platform::TextFile& file, const platform::FixedString<4>& type)
        : prog_(prog), s_(sar), file_(file), type_(type) {}

    // False with the messages written on any failure.
    bool read() {
        if (!skip_header()) {
            console_texts(prog_, {"SAROAD File = ", file_.name(), " has no \".\" line to end its header."});
            return false;
        }
        s_.NSAR = s_.NDET = s_.NMIX = 0;
        while (next()) {
            // Columns 1-6 decide the kind of line. This test comes first, so a comment cannot pass
            // for a type line.
            if (line_(1) == '!' || line_.sub(1, 6) == "      ") continue;
            // Column 1 filled with columns 2-6 blank is a type line; an assignment has its SAROAD
            // number there.
            if (line_(1) != ' ' && line_.sub(2, 6) == "     ") {
                if (!type_line()) return read_error();
                continue;
            }
            // assignment() also reads the continuation lines that belong to it, so next() here
            // lands on a fresh entry.
            const Outcome o = assignment();
            if (o == Outcome::read_error) return read_error();
            if (o == Outcome::limit) return false;
        }
        return true;
    }

private:
    enum class Outcome { stored, read_error, limit };

    bool next() {
        std::string_view record;
        if (!file_.next_record(record)) return false;
        line_ = record;
        return true;
    }

    bool skip_header() {
        while (next())
            if (line_(1) == '.') return true;
        return false;
    }

    // The first line naming the wanted type in columns 9-12 fixes its digit; later ones are
    // ignored. Until then selected_ is 0 and only assignments of type 0 are stored, so the type
    // line must come before the assignments that depend on it.
    bool type_line() {
        if (selected_ != 0 || !(line_.sub(9, 12) == type_.view())) return true;
        bool err = false;
        selected_ = textinput::INTV(line_.sub(1, 1), 1, err);
        return !err;
    }

    // The numbers shown are the last ones stored, which helps to find the place; the failing line
    // itself may not have got that far.
    bool read_error() {
        static const platform::Layout head("(' Error reading SAROAD assignment data.  NSP=',I4)");
        static const platform::Layout number("(A,' SAROAD no. =',I10)");
        platform::write(*prog_.con, head, s_.NSAR);
        if (s_.NSAR > 0) platform::write(*prog_.con, number, " Current", s_.SARNUM(s_.NSAR));
        if (s_.NSAR > 1) platform::write(*prog_.con, number, " Last", s_.SARNUM(s_.NSAR - 1));
        return false;
    }

    // Returns false so that the room checks can pass its result straight on.
    bool limit(std::string_view first, std::string_view second) {
        console_texts(prog_, {first});
        console_texts(prog_, {second});
        return false;
    }

    Outcome assignment() {
        static const platform::Layout head("(I1,I5,53X,A8)");
        static const platform::Layout numbers("(38X,I3,F8.2)");
        int16_t type = 0, nc = 0;
        int32_t number = 0;
        float mw = 0;
        Name8 name;
        if (platform::read_string(line_.view(), head, type, number, name) != platform::ReadStatus::ok ||
            platform::read_string(line_.view(), numbers, nc, mw) != platform::ReadStatus::ok)
            return Outcome::read_error;
        // A name such as "+6" is a count of species given on the following lines, not a species.
        int16_t n = 1;
        const bool plus = name(1) == '+';
        if (plus) {
            bool err = false;
            n = textinput::INTV(name.trimmed(), static_cast<int16_t>(name.len_trim()), err);
            if (err || n < 1) return Outcome::read_error;
        }
        // With carbon number 1, INERT needs no conversion and is stored like any other single
        // species.
        const bool inert_carbons = name == "INERT" && nc != 1;
        const bool used = !name.blank() && (type == 0 || type == selected_) && number != 0;
        // An assignment that is not wanted must still consume its continuation lines, or they
        // would be taken for assignments themselves.
        if (!used) return skip_continuations(plus, n, mw) ? Outcome::stored : Outcome::read_error;
        // An inert compound counts as carbon atoms: without a carbon number and
        // a molecular weight it cannot be counted at all.
        if (inert_carbons && (nc <= 0 || mw <= 0)) {
            static const platform::Layout warn(
                "(' Warning:  INERT entry for SAROAD no.',I6,' needs a carbon number and a molecular weight;',"
                "' it is treated as unassigned.')");
            platform::write(*prog_.con, warn, number);
            return Outcome::stored;
        }
        // A repeat directly after the same stored number replaces it: the detail counts go back to
        // where they stood before it and NSAR stays. A repeat further down gets an entry of its
        // own.
        if (number == previous_) {
            s_.NDET = saved_ndet_;
            s_.NMIX = saved_nmix_;
        } else {
            if (s_.NSAR >= MAXSPE) {
                limit("Too many SAROAD species in SAROAD assignment file.", "Increase MAXSPE in SARSPEC");
                return Outcome::limit;
            }
            saved_ndet_ = s_.NDET;
            saved_nmix_ = s_.NMIX;
            previous_ = number;
            s_.SARNUM(++s_.NSAR) = number;
        }
        const int k = s_.NSAR;
        s_.SARNC(k) = nc;
        s_.SARMW(k) = mw;
        if (inert_carbons) return inert(k, nc, mw);
        if (!plus) return single(k, name);
        // With a molecular weight for the whole compound the lines give fractions of it; without
        // one, each species brings its own moles per weight, carbon number and molecular weight.
        return mw != 0 ? split(k, n) : mixture(k, n);
    }

    bool skip_continuations(bool plus, int n, float mw) {
        if (!plus) return true;
        // Fractions stand four to a line, rounded up, so 5 species take 2 lines; mixture species
        // take one line each.
        const int lines = mw != 0 ? (n + 3) / 4 : n;
        for (int i = 0; i < lines; ++i)
            if (!next()) return false;
        return true;
    }

    bool detailed_room(int n) {
        if (s_.NDET + n <= MAXCLS) return true;
        return limit("Too many DMS used in SAROAD assignment file.", "Increase MAXCLS in SARSPEC");
    }
    bool mixture_room(int n) {
        if (s_.NMIX + n <= MAXCLM) return true;
        return limit("Too many mixture DMS used in SAROAD assignment file.", "Increase MAXCLM in SARSPEC");
    }

    Outcome single(int k, const Name8& name) {
        if (!detailed_room(1)) return Outcome::limit;
        const int j = ++s_.NDET;
        s_.SARFST(k) = s_.SARLST(k) = static_cast<int16_t>(j);
        s_.DETNAM(j) = name;
        s_.DETFRC(j) = 1.0F;
        return Outcome::stored;
    }

    // The range is reserved before the lines are read. With n = 6 the second line fills two
    // entries and its last two pairs are dropped by the NDET bound.
    Outcome split(int k, int n) {
        if (!detailed_room(n)) return Outcome::limit;
        s_.SARFST(k) = static_cast<int16_t>(s_.NDET + 1);
        const int first = s_.NDET + 1;
        s_.NDET = static_cast<int16_t>(s_.NDET + n);
        s_.SARLST(k) = s_.NDET;
        static const platform::Layout layout("(6X,F7.4,1X,A8,F9.4,1X,A8,F9.4,1X,A8,F9.4,1X,A8)");
        for (int j = first; j <= s_.NDET; j += 4) {
            if (!next()) return Outcome::read_error;
            float f[4]{};
            Name8 names[4];
            if (platform::read_string(line_.view(), layout, f[0], names[0], f[1], names[1], f[2], names[2], f[3],
                                      names[3]) != platform::ReadStatus::ok)
                return Outcome::read_error;
            for (int i = 0; i < 4 && j + i <= s_.NDET; ++i) {
                s_.DETFRC(j + i) = f[i];
                s_.DETNAM(j + i) = names[i];
            }
        }
        return Outcome::stored;
    }

    Outcome mixture(int k, int n) {
        if (!mixture_room(n)) return Outcome::limit;
        // Negative marks the mixture tables: with NMIX = 10 and n = 3, SARFST is -11 and SARLST
        // 13.
        s_.SARFST(k) = static_cast<int16_t>(-(s_.NMIX + 1));
        static const platform::Layout layout("(8X,A8,E12.5,I4,F8.2)");
        for (int i = 0; i < n; ++i) {
            if (!next()) return Outcome::read_error;
            const int j = ++s_.NMIX;
            if (platform::read_string(line_.view(), layout, s_.MIXNAM(j), s_.MIXMOL(j), s_.MIXNC(j), s_.MIXMW(j)) !=
                platform::ReadStatus::ok)
                return Outcome::read_error;
        }
        s_.SARLST(k) = s_.NMIX;
        return Outcome::stored;
    }

    // Turns the compound into one-carbon pieces. With nc = 6 and mw = 78 a piece weighs 13 and a
    // unit of weight gives 6/78 = 0.0769 moles, so the mass is kept: 0.0769 * 13 = 1.
    Outcome inert(int k, int16_t nc, float mw) {
        if (!mixture_room(1)) return Outcome::limit;
        const int j = ++s_.NMIX;
        s_.SARFST(k) = static_cast<int16_t>(-j);
        s_.SARLST(k) = static_cast<int16_t>(j);
        s_.MIXNAM(j) = "INERT";
        s_.MIXNC(j) = 1;
        s_.MIXMW(j) = mw / nc;
        s_.MIXMOL(j) = nc / mw;
        return Outcome::stored;
    }

    LumpProgram& prog_;
    SaroadTables& s_;
    platform::TextFile& file_;
    const platform::FixedString<4>& type_;
    Line line_;
    int16_t selected_ = 0;
    int32_t previous_ = 0;
    // Values of NDET and NMIX just before the entry of previous_ was stored.
    int16_t saved_ndet_ = 0, saved_nmix_ = 0;
};

}  // namespace

void LDSAR(LumpProgram& prog, SaroadTables& sar, platform::TextFile& file, platform::FixedString<4>& SARTYP,
           bool& IERR) {
    // The default is written back into the caller's variable.
    if (SARTYP(1) == ' ') SARTYP = "ARB ";
    IERR = !SaroadReader(prog, sar, file, SARTYP).read();
    // On failure the file is left open to the caller.
    if (!IERR) file.close(platform::Disposition::keep);
}

}  // namespace lumping
