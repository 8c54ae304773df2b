#pragma once

#include <string>

namespace eng {

// The most frames one pointer command may slide over: far beyond any gesture, and few enough
// that a run told to stop leaves its loop at once.
inline constexpr long kMaxCommandSteps = 10'000'000;

// Numbers read from a command's arguments. Each throws ScenarioError naming `what` and the
// range it must lie in.
double NumberArg(const std::string& text, const std::string& what);
float FloatArg(const std::string& text, const std::string& what);
long WholeArg(const std::string& text, const std::string& what, long min, long max);

}  // namespace eng
