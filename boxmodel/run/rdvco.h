#pragma once
// Time-varying coefficients: the ".VARYCO" text in VCO.TMP turned into one
// binary record per straight-line piece, each record holding the piece's end
// time and, for every varying coefficient v, its intercept A(v) and slope B(v)
// (value = A + B*T). The last record ends at 1.0E30.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace boxmodel {

inline constexpr int MAXVCPTS = 1600;  // data points of all ".VARYCO" coefficients
inline constexpr float VCO_LAST_END = 1.0e30f;  // end time of the last piece

// Reads the ".VARYCO" text of <TMP dir>VCO.TMP (s.io.vco_text), adds the aloft
// coefficients of stored calculation IGETALO when one was asked for, rewrites
// VCO.TMP as piece records (s.io.vco) and loads the piece in force at T0 into
// TVC, VCA, VCB. Sets NVC, IVC, IVCTEMP, IVCDIL; counts input errors in NERR.
void RDVCO(BoxState& s);

// Next piece record of s.io.vco into TVC, VCA(1..NVC), VCB(1..NVC); false at
// the end of the file (a damaged record ends the program, status 4).
bool read_piece(BoxState& s);

// The working data of RDVCO, shared by its parts.
namespace vco_detail {

enum class Kind { linear = 1, step = 2 };

// The ".VARYCO" coefficients as read: points of all of them in input order.
struct VaryingInput {
    int npts = 0;
    platform::Array1<float, MAXVCPTS> TP{};  // times, minutes
    platform::Array1<float, MAXVCPTS> VP{};  // values
    int ncoef = 0;                           // coefficients kept (the open one included)
    platform::Array1<int, MAXVCO> first{};   // first point of each coefficient
    platform::Array1<int, MAXVCO> last{};    // last point of each closed coefficient
    platform::Array1<Kind, MAXVCO> kind{};
    platform::Array1<platform::FixedString<8>, MAXVCO> name{};
};

// One free-format line on the run listing.
void listing_line(BoxState& s, std::string_view text);

// Reads the text (s.io.vco_text, columns 1-80 of each line) into `w`; sets
// IVC, IVCTEMP, IVCDIL and NVC. Returns the number of coefficients kept.
int read_varyco_text(BoxState& s, VaryingInput& w);

// Aloft values: the active species' channels of a stored calculation, read
// record by record from s.io.record9.
struct AloftData {
    bool remaining = false;  // records still to come (false: no aloft data, or they ended)
    int first_coef = 0;      // coefficient number of the first active species' aloft value
    int nch = 0;
    platform::Array1<int, MAXACT> channel{};     // channel of each active species (0: none)
    platform::Array1<float, MAXNS> values{};     // channel values of the record at TA
    platform::Array1<float, MAXNS> previous{};   // channel values of the record before it
    float TA = VCO_LAST_END;                     // time of the current record
    float TA_previous = VCO_LAST_END;
};

// Opens the stored calculation IGETALO, maps the active species to its
// channels and reads the first data record; adds NACT coefficients to NVC.
void open_aloft(BoxState& s, AloftData& a, int ncoef);

// Moves on by one record: the record at TA becomes the previous one and the
// next is read. Records whose time is not after the previous one take over
// its values (a calculation appended to another repeats the end time: the
// values step there). False when the file has ended; it is then closed.
bool next_aloft_record(BoxState& s, AloftData& a);

// Value of active species i in the current (or the previous) record; 0 when
// the stored calculation has no channel of its name.
float aloft_value(const AloftData& a, int i, bool previous = false);

// Writes the piece records to s.io.vco: `ncoef` ".VARYCO" coefficients, then
// the aloft coefficients when `a.remaining`.
void build_pieces(BoxState& s, const VaryingInput& w, AloftData& a, int ncoef);

}  // namespace vco_detail

}  // namespace boxmodel
