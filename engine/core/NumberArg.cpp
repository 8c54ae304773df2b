/*
 * Parses command arguments into numbers, throwing ScenarioError when the text does not fit. The
 * double parser reads the text, and the float and whole-number versions call it, then check their
 * own range before they narrow the result.
 */
#include "engine/core/NumberArg.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/CommandTable.h"

namespace eng {
namespace {

// 1e12 reads better than 1000000000000 in a message.
std::string Bound(long v) {
  // 1000000 is stripped to 1 with six zeros and gives "1e6"; 2000000 stops at 2 and 1000 has too
  // few zeros, so both print in full.
  int zeros = 0;
  long rest = v;
  while (rest >= 10 && rest % 10 == 0) {
    rest /= 10;
    ++zeros;
  }
  return rest == 1 && zeros >= 6 ? "1e" + std::to_string(zeros) : std::to_string(v);
}

}  // namespace

double NumberArg(const std::string& text, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" leaves `end` short of the text's
  // end.
  const bool whole = !text.empty() && end == text.c_str() + text.size();
  // ERANGE can also mean a value too close to zero, which is let through; only overflow, as in
  // "1e400", throws here.
  if (whole && errno == ERANGE && std::fabs(v) > 1.0) {
    throw ScenarioError(what + " must lie within a double's range, not '" + text + "'");
  }
  // "inf" and "nan" parse without ERANGE and are turned away here.
  if (whole && std::isfinite(v)) return v;
  throw ScenarioError(what + " must be a number, not '" + text + "'");
}

float FloatArg(const std::string& text, const std::string& what) {
  const double v = NumberArg(text, what);
  // Narrowing a double beyond a float's range is undefined behaviour.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw ScenarioError(what + " must lie within a float's range, not '" + text + "'");
  }
  return static_cast<float>(v);
}

long WholeArg(const std::string& text, const std::string& what, long min, long max) {
  const std::string range = Bound(min) + " to " + Bound(max);
  double v = 0.0;
  // Caught and thrown anew so that the message gives the whole-number range.
  try {
    v = NumberArg(text, what);
  } catch (const ScenarioError&) {
    throw ScenarioError(what + " must be a whole number from " + range + ", not '" + text + "'");
  }
  // Compared as doubles first, so the conversion below is always defined.
  if (v != std::floor(v) || v < static_cast<double>(min) || v > static_cast<double>(max)) {
    throw ScenarioError(what + " must be a whole number from " + range + ", not '" + text + "'");
  }
  return static_cast<long>(v);
}

}  // namespace eng
