#pragma once
// Shared by the chamber-run tests: binary records built value by value from
// the file layout, the two file forms, a small run with every section, a
// comparison of two run data sets, and running the programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KROVSUBS/runset.h"
#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace rundata_test {

using krovsubs::RUNSET;

// The bytes of one record, little-endian, texts blank-padded.
struct Rec {
    std::string b;
    Rec& i16(int v) {
        const auto x = static_cast<int16_t>(v);
        b.append(reinterpret_cast<const char*>(&x), 2);
        return *this;
    }
    Rec& i32(int32_t v) {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Rec& r32(float v) {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Rec& text(const std::string& t, std::size_t w) {
        std::string p = t.substr(0, w);
        p.resize(w, ' ');
        b += p;
        return *this;
    }
};

// 0xFC, then each record with 0xFC and 0xFE escaped by 0xFC, ended by 0xFE.
inline std::string escaped_file(const std::vector<Rec>& recs) {
    std::string out(1, '\xFC');
    for (const Rec& r : recs) {
        for (char c : r.b) {
            const auto u = static_cast<unsigned char>(c);
            if (u == 0xFC || u == 0xFE) out += '\xFC';
            out += c;
        }
        out += '\xFE';
    }
    return out;
}

// 0xFD, then each record framed by a header and a reversed trailer.
inline std::string framed_file(const std::vector<Rec>& recs) {
    auto code = [](int64_t v) {
        for (int n = 1; n <= 4; ++n) {
            const int64_t c = (v << 2) | (n - 1);
            if (c < (int64_t{1} << (8 * n))) return std::pair<int64_t, int>(c, n);
        }
        return std::pair<int64_t, int>(0, 0);
    };
    std::string out(1, '\xFD');
    for (const Rec& r : recs) {
        const auto [h, hn] = code(static_cast<int64_t>(r.b.size()));
        for (int i = 0; i < hn; ++i) out += static_cast<char>((h >> (8 * i)) & 0xFF);
        out += r.b;
        const auto [t, tn] = code(static_cast<int64_t>(r.b.size()) + hn);
        for (int i = tn - 1; i >= 0; --i) out += static_cast<char>((t >> (8 * i)) & 0xFF);
    }
    return out;
}

struct Header {
    int32_t irunid = 65790;  // bytes FE 00 01 00: the first byte needs escaping
    int fmttyp = 2;
    std::string updated = "12/01/94 (10:30)";
    std::string title = "Propene - NOx";
    std::string rundate = "01-DEC-94";
    int32_t tzero = 10930;
    int pstpdt = 1;
    int32_t tend = 11130;
    int icomp = 3;
    int charset = 7;
    float k1 = 0.35f, srate = 0.5f, pr = 1.0f, temp = 300.0f, h2o = 1.5e4f;
    float hdrx[4] = {1, 2, 3, 4};
    int naux = 2, sides = 1, ntset = 1, nchan = 3, nsdist = 2, ninst = 1, ncmt = 0, sdstus = 4;
    float sdfac = 1.0f;
    int itsprt = 5;

    Rec rec() const {
        Rec r;
        r.i32(irunid).i16(fmttyp).text(updated, 16).text(title, 40).text(rundate, 16).i32(tzero).i16(pstpdt);
        r.i32(tend).i16(icomp).i16(charset).r32(k1).r32(srate).r32(pr).r32(temp).r32(h2o);
        for (float x : hdrx) r.r32(x);
        r.i16(naux).i16(sides).i16(ntset).i16(nchan).i16(nsdist).i16(ninst).i16(ncmt).i16(sdstus).r32(sdfac);
        r.i16(itsprt);
        return r;
    }
};

// A channel record: the 17 words (CHW1 ... CHNKOD), 5 reals and the name.
struct Chan {
    int w[17] = {999, 1, 0, 1, 3, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 7, 0};
    float r[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::string name;
    Rec rec() const {
        Rec x;
        for (int v : w) x.i16(v);
        for (float v : r) x.r32(v);
        x.text(name, 8);
        return x;
    }
};
enum ChanWord { kChw1, kInstix, kSide, kItset, kNdat, kNflg, kStatus, kPriory, kChw9, kChw10, kChw11, kPrtord,
                kDigits, kUnits, kChw15, kChw16, kChnkod };

// The run of the golden file: three channels (values with a missing one and
// a flag, values without flags, a special channel with its single value),
// auxiliary entries (one of code 0 that the writer drops), a spectrum, one
// instrument and two comments.
void fill_sample(RUNSET& rs);
// Its file, record by record, as the layout gives it.
std::vector<Rec> sample_records();
// Its comments as the comment scratch file holds them.
inline const char* kSampleComments = ". Present (0): O3\r\n  checked by hand\r\n";

// Every part of two data sets that a file carries.
void expect_same_run(const RUNSET& a, const RUNSET& b);

// A program of the build run in the current directory; console and error
// output land in console.txt and errors.txt. The exit status.
inline int run_program(const std::string& program, const std::vector<std::string>& words,
                       const std::string& input = "/dev/null") {
    std::vector<std::string> args{std::string(BOX_BIN "/") + program};
    args.insert(args.end(), words.begin(), words.end());
    platform::ChildStreams streams;
    streams.input = input;
    streams.output = "console.txt";
    streams.error = "errors.txt";
    return platform::run_child(args, streams);
}

inline std::string slurp(const std::string& path) { return test_support::read_file(path); }
inline std::vector<std::string> lines_of(const std::string& path) { return test_support::text_lines(slurp(path)); }
inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The name of a table row's test: its `what` with blanks and signs as underscores.
struct WhatName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ' || c == ':' || c == '-') c = '_';
        return n;
    }
};

// "MM/DD/YY (HH:MM)" stamps become a fixed text.
std::string mask_stamps(std::string text);

}  // namespace rundata_test
