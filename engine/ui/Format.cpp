/*
 * Turns numbers into label text by two routes. The rounded formats have ToDecimal cut the value to
 * a set count of significant digits, then place the decimal point in that digit string themselves.
 * FormatPlain goes through Shortest, which looks for the fewest digits that read back as the same
 * value. Both routes turn NaN and the infinities into words before any digits are made.
 */
#include "engine/ui/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// A value as `digits` significant decimal digits times a power of ten: the first digit stands
// for 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Scientific form puts one digit before the point, hence digits - 1 after it. 12.5 with 7 digits
// prints as 1.250000e+01 and becomes "1250000" with exponent 1.
Decimal ToDecimal(double v, int digits) {
  char buf[64];
#ifdef __EMSCRIPTEN__
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
#else
  // The same correctly rounded digits as printf's %e, without parsing a format each time.
  const auto end =
      std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, digits - 1);
  *end.ptr = '\0';
#endif
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  return d;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// Rounds the significant digits to `decimals` places, halves away from zero, and writes them
// in fixed notation.
std::string Fixed(double v, int significant, int decimals) {
  if (!std::isfinite(v)) return NonFinite(v);
  // Rounding to significant digits first hides binary error: the double 1.005 lies just below its
  // decimal, but 15 digits give 1.00500000000000, whose 5 then rounds up to 1.01.
  const Decimal d = ToDecimal(v, significant);
  std::string s = d.digits;
  int point = d.exponent + 1;  // digits of s before the decimal point
  // Small values get leading zeros so one digit stands before the point: 0.05 has exponent -2, so
  // two zeros go in front and the point is 1.
  if (point < 1) {
    s.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const size_t cut = static_cast<size_t>(point + decimals);
  // Pads so that s[cut], the digit that decides the rounding, exists even for large values.
  if (s.size() <= cut) s.append(cut + 1 - s.size(), '0');
  const bool up = s[cut] >= '5';
  s.resize(cut);
  if (up) {
    size_t i = cut;
    // Carries through nines: 9.996 to two decimals leaves "999", which turns to "000", gains a
    // leading 1 and moves the point, giving 10.00.
    while (i > 0 && s[i - 1] == '9')
      s[--i] = '0';
    if (i > 0) {
      ++s[i - 1];
    } else {
      s.insert(s.begin(), '1');
      ++point;
    }
  }
  std::string out = s.substr(0, static_cast<size_t>(point));
  if (decimals > 0) out += "." + s.substr(static_cast<size_t>(point));
  const bool zero = s.find_first_not_of('0') == std::string::npos;
  return (d.negative && !zero) ? "-" + out : out;
}

// Works in the value's own type: 0.1f gives "0.1", while widened to double it would need many more
// digits.
template <class F>
std::string Shortest(F v) {
  if (!std::isfinite(v)) return NonFinite(v);
  // Negative zero also compares equal to 0, so it loses its sign here.
  if (v == 0) return "0";
  // Fixed notation needs the room: the largest double has 309 digits before the point.
  char buf[512];
#ifdef __EMSCRIPTEN__
  // The browser's libc++ has no floating-point to_chars: the fewest decimals that read back.
  int n = 0;
  for (int decimals = 0; decimals <= 60; ++decimals) {
    n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    if (static_cast<F>(std::strtod(buf, nullptr)) == v) break;
  }
  return std::string(buf, static_cast<size_t>(n));
#else
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
#endif
}

}  // namespace

std::string FormatZero(float v) {
  return Fixed(v, 7, 0);
}
std::string FormatZero(double v) {
  return Fixed(v, 15, 0);
}
std::string FormatFixed2(float v) {
  return Fixed(v, 7, 2);
}
std::string FormatFixed2(double v) {
  return Fixed(v, 15, 2);
}

std::string FormatGeneral(double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  Decimal d = ToDecimal(v, 7);
  while (d.digits.size() > 1 && d.digits.back() == '0')
    d.digits.pop_back();
  const std::string sign = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // The exponent is the one after rounding, so 9999999.6 has become 1.000000e+07 and prints as
  // 1E+07.
  if (d.exponent < -4 || d.exponent >= 7) {
    std::string out = sign + d.digits.substr(0, 1);
    if (n > 1) out += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
  }
  // 0.00025 has exponent -4 and digits "25": three zeros go between the point and the digits.
  if (d.exponent < 0)
    return sign + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  const int intDigits = d.exponent + 1;
  // Puts back zeros stripped above: 1200 is "12" with four integer digits, so two are added.
  if (n <= intDigits) return sign + d.digits + std::string(static_cast<size_t>(intDigits - n), '0');
  return sign + d.digits.substr(0, static_cast<size_t>(intDigits)) + "." +
         d.digits.substr(static_cast<size_t>(intDigits));
}

std::string FormatPlain(float v) {
  return Shortest(v);
}
std::string FormatPlain(double v) {
  return Shortest(v);
}
std::string FormatInt(long long v) {
  return std::to_string(v);
}

}  // namespace eng
