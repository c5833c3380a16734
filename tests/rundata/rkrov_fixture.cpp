/*
 * Builds runs in memory for the RKROV tests and turns them into binary run files. model_run fills
 * a RUNSET through set_channel and set_c0, a test then edits it as its case needs, and
 * RkrovRun::write_krv hands the result to SAVKRV. Channels, data points and auxiliary entries
 * count from 1 throughout.
 */
#include "tests/rundata/rkrov_fixture.h"

#include "textinput/records.h"

namespace rundata_test {

void set_channel(RUNSET& rs, int c, const char* name, int itset, std::vector<float> values, int side) {
    rs.NAME(c) = name;
    rs.ITSET(c) = static_cast<int16_t>(itset);
    rs.NDAT(c) = static_cast<int16_t>(values.size());
    rs.SIDE(c) = static_cast<int16_t>(side);
    rs.UNITS(c) = 1;
    rs.CHW16(c) = -9999;
    for (std::size_t i = 0; i < values.size(); ++i) rs.DATA(static_cast<int>(i) + 1, c) = values[i];
    // NCHAN only grows here, so setting channel 2 again in a five-channel run leaves the count at
    // 5, while setting channel 6 raises it to 6.
    if (c > rs.NCHAN) rs.NCHAN = static_cast<int16_t>(c);
}

void set_c0(RUNSET& rs, int c, float value) {
    // The count goes up before it is used as the index, so a second call on the same channel
    // appends another entry instead of replacing the first.
    const int k = ++rs.NAUXC(c);
    rs.AUXCOD(k, c) = 1;
    rs.AUXVAL(k, c) = value;
}

std::unique_ptr<RUNSET> model_run() {
    auto rs = std::make_unique<RUNSET>(krovsubs::kBuilder);
    rs->IRUNID = 11234;
    rs->FMTTYP = 2;
    rs->TITLE = "Propene - NOx";
    rs->TZERO = 10930;
    rs->TEND = 11130;
    rs->CHARSET = 7;
    rs->K1 = 0.35f;
    rs->H2O = 1.5e4f;
    rs->SIDES = 1;
    rs->NTSET = 2;
    rs->NPT(1) = 3;
    rs->TIMES(1, 1) = 10930;
    rs->TIMES(2, 1) = 11030;
    rs->TIMES(3, 1) = 11130;
    rs->NPT(2) = 3;  // wavelengths of the spectrum
    rs->TIMES(1, 2) = 3000;
    rs->TIMES(2, 2) = 3500;
    rs->TIMES(3, 2) = 4000;
    // The missing middle value has no line in the expected spectrum, which goes from 0.3000
    // straight to 0.4000.
    set_channel(*rs, 1, "Sdist", 2, {1.0f, krovsubs::MISSING, 2.5f});
    set_channel(*rs, 2, "Tmodel", 1, {300.0f, 301.5f, 303.0f});
    set_channel(*rs, 3, "O3", 1, {0.0f, 0.01f, 0.02f});
    set_c0(*rs, 3, 0.0f);
    set_channel(*rs, 4, "NO", 1, {0.5f, 0.4f, 0.3f});
    set_c0(*rs, 4, 0.5f);
    set_channel(*rs, 5, "NO2-UNC", 1, {0.1f, 0.2f, 0.3f});
    set_c0(*rs, 5, 0.1f);
    return rs;
}

void RkrovRun::write_krv(const std::string& path, RUNSET& rs, const std::string& comment_lines) {
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con(out, in, err);
    platform::FixedClock clock;
    platform::TextFile cmt;
    rs.CMTFIL.clear();
    if (!comment_lines.empty()) {
        write("SAVE.CMT", comment_lines);
        cmt.open("SAVE.CMT", platform::FileStatus::existing);
        rs.CMTFIL = "SAVE.CMT";
    }
    platform::remove_file(path);
    textinput::RecordFile f;
    f.open(path, platform::FileStatus::new_file);
    krovsubs::SAVKRV(rs, f, cmt, con, clock);
    if (cmt.is_open()) cmt.close(platform::Disposition::remove);
}

}  // namespace rundata_test
