#pragma once

#include <concepts>
#include <string>

namespace eng {

// The game's number formats, in one place so every label agrees. A 32-bit float is first
// rounded to 7 significant digits and a double to 15, as the labels always showed them; then
// halves go away from zero. A result that rounds to zero never shows a minus sign.

// Format "0": no decimals. 12.5 -> "13", 505.75 -> "506".
std::string FormatZero(float v);
std::string FormatZero(double v);
// Format "0.00": two decimals. 1.005 -> "1.01".
std::string FormatFixed2(float v);
std::string FormatFixed2(double v);
// The general format: at most 7 significant digits, no trailing zeros, exponent form (1E+07)
// only when the exponent is below -4 or at least 7. 2.5 -> "2.5", 0 -> "0".
std::string FormatGeneral(double v);
// A plain decimal number: the shortest text that reads back as the same float, never in
// exponent form. 2.5f -> "2.5", 30.0f -> "30", 0.1f -> "0.1".
std::string FormatPlain(float v);
std::string FormatPlain(double v);
// A whole number in decimal.
std::string FormatInt(long long v);

// Whole numbers go straight to decimal, so an int never picks a float overload by accident.
template <std::integral I>
std::string FormatZero(I v) {
  return FormatInt(static_cast<long long>(v));
}

}  // namespace eng
