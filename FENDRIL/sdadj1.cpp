/*
 * Fills the AdjustmentTable from the input lines of a block, one wavelength and value per line,
 * and scales the values so that the largest is 1. Wavelengths are checked as they arrive, the
 * number of points and the scale after "#END". A failing call leaves the table partly filled or
 * unscaled, so it may be used only when IERR is 0.
 */
#include <string>

#include "FENDRIL/lump_main_steps.h"
#include "FENDRIL/sdadj.h"

namespace lumping {

namespace {

void read_error(LumpProgram& prog, std::string_view line, int16_t& IERR) {
    console_texts(prog, {"Error reading #SDADJ data."});
    console_texts(prog, {"Bad line = ", main_steps::trim_right(line)});
    IERR = 2;
}

}  // namespace

void SDADJ1(LumpProgram& prog, AdjustmentTable& a, int16_t& IERR) {
    a.NWLA = 0;
    for (;;) {
        textinput::INBUF(prog.in, *prog.con, "SDADJ: ", 7);
        if (prog.in.INSTAT == 2) return read_error(prog, {}, IERR);
        const std::string line(prog.in.LINE.view().substr(0, static_cast<std::size_t>(prog.in.LINLEN)));
        if (line.starts_with("#END")) break;
        if (a.NWLA == MAXWLA) {
            console_texts(prog, {"INCREASE MAXWLA IN SDADJ"});
            IERR = 1;
            return;
        }
        ++a.NWLA;
        textinput::PARSE0(prog.fields, 2, line, prog.in.LINLEN);
        bool bad_wl = false, bad_value = false;
        float wl = 0, value = 0;
        textinput::PARSER(prog.fields, 1, wl, bad_wl, line);
        textinput::PARSER(prog.fields, 2, value, bad_value, line);
        if (bad_wl || bad_value) return read_error(prog, line, IERR);
        // Strictly ascending: a repeated wavelength fails as well as a smaller one.
        if (a.NWLA > 1 && !(wl > a.WLA(a.NWLA - 1))) {
            console_texts(prog, {"Bad WL order"});
            return read_error(prog, line, IERR);
        }
        a.WLA(a.NWLA) = wl;
        a.FACA(a.NWLA) = value;
    }
    // SDADJ takes the step between the first two points to place its extra one.
    if (a.NWLA < 2) {
        console_texts(prog, {"#SDADJ input requires at least two wl's"});
        IERR = 6;
        return;
    }
    // Starting from 0 makes a block without a positive value fail below, before the division.
    // Values 2, 4 and 1 become 0.5, 1 and 0.25.
    float largest = 0;
    for (int i = 1; i <= a.NWLA; ++i) largest = std::max(largest, a.FACA(i));
    if (largest == 0) {
        console_texts(prog, {"All SD's zero in #SDADJ input"});
        IERR = 7;
        return;
    }
    for (int i = 1; i <= a.NWLA; ++i) a.FACA(i) /= largest;
    IERR = 0;
}

}  // namespace lumping
