#pragma once
// The run data set: one chamber run in memory (header, time sets, channels
// with values and flags, auxiliary entries, instruments, spectrum, the comment
// being passed and the control words). Every run-file reader fills it, every
// writer writes it out. The two programs differ only in the values per
// channel and the flag list they accept, so the arrays are sized for the
// larger of each and `cap` holds the program's own limits.
#include <cstdint>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace krovsubs {

using platform::Array1;
using platform::Array2;
using platform::FixedString;

constexpr int MAXC = 80;    // channels
constexpr int MAXT = 40;    // time sets
constexpr int MAXI = 20;    // instruments (entry 0 = no instrument)
constexpr int MAXW = 45;    // spectrum points
constexpr int MAXAUX = 10;  // auxiliary entries per channel
constexpr int MAXCMT = 80;  // characters of one comment
constexpr int MAXN_STORE = 400;
constexpr int MAXFLG_STORE = 176;

constexpr float MISSING = 9.9999E9f;      // a missing value
constexpr float INITIAL_SDEV = -9.9999E9f;  // SDEV marking INIT as an initial value

struct Capacities {
    int16_t MAXN;    // times per time set and values per channel
    int16_t MAXFLG;  // flagged values of one channel in a binary run file
    bool builder;    // the model-input builder's reactions to its limits
};
inline constexpr Capacities kConverter{350, 176, false};
inline constexpr Capacities kBuilder{400, 100, true};

struct Instrument {
    int16_t INSNUM = 0;
    Array1<int16_t, 6> INSW{};
    FixedString<8> INSNAM;
    FixedString<40> INSDSC;
    float INSR = 0.0f;
};

struct RUNSET {
    explicit RUNSET(const Capacities& c) : cap(c) {}

    Capacities cap;

    // Header, in the order of the binary header record.
    int32_t IRUNID = 0;
    int16_t FMTTYP = 0;
    FixedString<16> UPDATED;
    FixedString<40> TITLE;
    FixedString<16> RUNDATE;
    int32_t TZERO = 0;
    int16_t PSTPDT = 0;
    int32_t TEND = 0;
    int16_t ICOMP = 0;
    int16_t CHARSET = 0;
    float K1 = 0.0f;
    float SRATE = 0.0f;
    float PR = 0.0f;
    float TEMP = 0.0f;
    float H2O = 0.0f;
    Array1<float, 4> HDRX{};
    int16_t NAUX = 0;
    int16_t SIDES = 0;
    int16_t NTSET = 0;
    int16_t NCHAN = 0;
    int16_t NSDIST = 0;
    int16_t NINST = 0;
    int16_t NCMT = 0;
    int16_t SDSTUS = 0;
    float SDFAC = 0.0f;
    int16_t ITSPRT = 0;

    // Time sets.
    Array1<int16_t, MAXT> NPT{};
    Array2<int32_t, MAXN_STORE, MAXT> TIMES{};

    // Channels, in the order of the binary channel record.
    Array1<int16_t, MAXC> CHW1{}, INSTIX{}, SIDE{}, ITSET{}, NDAT{}, NFLG{}, STATUS{}, PRIORY{}, CHW9{}, CHW10{},
        CHW11{}, PRTORD{}, DIGITS{}, UNITS{}, CHW15{}, CHW16{}, CHNKOD{};
    Array1<float, MAXC> CALFAC{}, ZERCOR{}, CHR3{}, INIT{}, SDEV{};
    Array1<FixedString<8>, MAXC> NAME;
    Array2<float, MAXN_STORE, MAXC> DATA{};
    Array2<FixedString<2>, MAXN_STORE, MAXC> DFLAG;

    // Auxiliary entries of the channels.
    Array1<int16_t, MAXC> NAUXC{};
    Array2<int16_t, MAXAUX, MAXC> AUXCOD{}, AUXSRC{};
    Array2<float, MAXAUX, MAXC> AUXVAL{};

    // Instruments 0 to MAXI.
    Instrument& INST(int i) {
        platform::check_index(i + 1, MAXI + 1);
        return inst_[i];
    }
    const Instrument& INST(int i) const {
        platform::check_index(i + 1, MAXI + 1);
        return inst_[i];
    }

    // Spectrum of the light source.
    Array1<int16_t, MAXW> WAVL{};
    Array1<float, MAXW> SDIST{};

    // The comment being passed between a run file and the comment scratch file.
    FixedString<1> CMTFLG;
    FixedString<MAXCMT> CMTTXT;

    // Control words.
    FixedString<64> CMTFIL;
    bool LCHNGD = false;
    bool LNOCMT = false;
    bool LCMT1R = false;

private:
    Instrument inst_[MAXI + 1];
};

// Every header value, count, time set, channel, flag, auxiliary entry,
// instrument and spectrum point back to its empty state; the capacities,
// the comment buffer and the control words stay. Readers start from here so
// that nothing of the previous run carries over.
void clear_run(RUNSET& rs);

// The time set of channel c when it names one of the run's time sets, else 0.
int channel_time_set(const RUNSET& rs, int c);

// The values of channel c's time set past the NDAT values its file held are
// missing, so that no writer takes the empty store for measured zeros.
void missing_past_ndat(RUNSET& rs, int c);

// Count n of a table, at most its capacity (users of a set never go past a table).
inline int bounded(int n, int capacity) { return n < 0 ? 0 : (n > capacity ? capacity : n); }

// Clock value d HH MM in minutes.
int32_t clock_minutes(int32_t clock);

}  // namespace krovsubs
