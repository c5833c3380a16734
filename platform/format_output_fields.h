#pragma once
// Conversion of one value to the characters of one output field, as the layout writer does
// it.  Each routine writes the field's visible characters (without the leading blanks that
// right-justify it) into `out` and returns their count, or -1 when the value does not fit in
// w columns (the caller then writes w asterisks).  w = 0 (I0, F0.d, Z0) means "as many
// columns as needed".  Rounding is to nearest on the exact binary value, ties to even.
#include <cstdint>

namespace platform {

// Room for the characters of any field these routines produce.
constexpr int kMaxFieldChars = 1100;

int format_integer_field(char* out, int64_t v, int w, int m);                  // Iw, Iw.m
int format_hex_field(char* out, uint64_t bits, int nbits, int w, int m);       // Zw, Zw.m
int format_fixed_field(char* out, double x, int w, int d, int k);              // Fw.d after kP
int format_exponent_field(char* out, double x, int w, int d, int e, int k);    // Ew.d[Ee], Dw.d
// Gw.d[Ee]: a fixed-form result includes the blanks that stand in for the exponent.
int format_general_field(char* out, double x, int w, int d, int e, int k);

}  // namespace platform
