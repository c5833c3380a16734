#pragma once
// The run input file writer: the chamber run in the run data set becomes the
// run input file <label>.INP (<label>S.INP for a base case) of the lumping
// program, one file per chamber side asked for.
#include <cstdint>
#include <string>

#include "KROVSUBS/runset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/records.h"
#include "textinput/fields.h"

namespace rundata {

using krovsubs::FixedString;

constexpr int MAXC0 = 50;  // initial concentrations of one file
constexpr int MAXSD = 20;  // "Sd-" spectrum channels

// The run line the builder hands over.
struct RunLine {
    FixedString<64> name;  // with its side letter
    int16_t length = 0;    // without the side letter
    int16_t side = 0;      // 0 none, 1 "A" or "R", 2 "B"
    FixedString<80> rest;  // the list line after the name
};

// State kept between calls, and the tables of the file being written.
struct RsubState {
    bool keys_read = false;
    FixedString<60> inpdir;  // INP=
    FixedString<60> vsdpre;  // VARYSD=
    bool errok = false;

    int nc0 = 0;
    krovsubs::Array1<FixedString<8>, MAXC0> c0name;
    krovsubs::Array1<float, MAXC0> c0val{};
    int nsd = 0;
    krovsubs::Array1<int16_t, MAXSD> sdchan{};
    int tchan = 0, schan = 0, mschan = 0;
    // The values of one channel that are not missing, with their times.
    krovsubs::Array1<int32_t, krovsubs::MAXN_STORE> ptimes{};
    krovsubs::Array1<float, krovsubs::MAXN_STORE> pvalues{};

    FixedString<8> label, base;
    int side = 0;
    bool undefined = false;
    bool basecase = false;
    bool varyco_open = false;
    bool lump_open = false;
    FixedString<8> testname;
    float level = 0.0f;
    float testhc = 0.0f;
    char mark = ' ';
};

// What RSUB works with: the builder's run data set, comment scratch file,
// listing, console and clock.
struct RsubContext {
    krovsubs::RUNSET& rs;
    platform::TextFile& cmt;  // the run's comments, flag, blank, text
    platform::RecordSink& listing;
    platform::Console& console;
    platform::Clock& clock;
    RunLine& run;
    RsubState& st;
    textinput::FieldTable& fields;
};

// Start of a builder run: files with undefined inputs are kept when the third
// command word begins "ERROK".
void RSUB1(RsubContext& ctx, std::string_view word3, int16_t& IERR);
// The run input file(s) of the current run; IERR 0 written, 1 not written.
void RSUB(RsubContext& ctx, int16_t& IERR);
// End of a builder run.
void RSUB2(RsubContext& ctx, int16_t& IERR);

// Clock value d HH MM in minutes, as a 16-bit integer.
int16_t MCLK(int32_t C);

}  // namespace rundata
