#pragma once
// Conversion of one input field as a formatted read does it, usable without a layout:
//
//   int32_t n;  if (!platform::read_integer_field(" 12 ", n)) ...           // like I4
//   double x;   if (!platform::read_real_field("  15", 1, 0, x)) ...        // like F4.1: 1.5
//
// Blanks anywhere in the field are ignored and a blank field reads as 0.  A real field
// without a decimal point has `d` implied decimals; the scale factor `scale` (kP) divides
// the value by 10^scale only when the field has no exponent.  Exponents may be written
// "1.5E-3", "1.5D-3", "1.5-3" or "1.5+3".  INF, NaN, hexadecimal forms, stray characters
// and integers outside the range of the target type are refused (false, target unchanged).
// Magnitudes below the smallest normal number read as zero; above the largest, refused.
#include <cstdint>
#include <string_view>

namespace platform {

bool read_integer_field(std::string_view field, int32_t& v);
bool read_integer_field(std::string_view field, int16_t& v);

bool read_real_field(std::string_view field, int d, int scale, double& v);
bool read_real_field(std::string_view field, int d, int scale, float& v);

// Logical field: optional blanks, optional '.', then T or F (either case); the rest is ignored.
bool read_logical_field(std::string_view field, bool& v);

// Hexadecimal field (Zw) into the bits of the target; blanks ignored, blank field 0.
bool read_hex_field(std::string_view field, int32_t& v);
bool read_hex_field(std::string_view field, int16_t& v);

}  // namespace platform
