/*
 * Checks how numbers written as text are read into double, float and whole values: accepted text
 * must give an exact value, and refused text must raise ScenarioError with an exact message. The
 * refusals run from a table whose rows pair a reader with its input and message, and ErrorOf turns
 * the throw into a string to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/core/NumberArg.h"

namespace {

// Returns an empty string when nothing was thrown. No expected message is empty, so a reader that
// accepts bad text fails the comparison.
std::string ErrorOf(void (*read)(const std::string&), const std::string& text) {
  try {
    read(text);
  } catch (const eng::ScenarioError& e) {
    return e.what();
  }
  return "";
}

TEST(NumberArgTest, ReadsNumbersAndNamesTheArgumentAndItsRangeOtherwise) {
  EXPECT_EQ(eng::NumberArg("-2.5e3", "X"), -2500.0);
  // Too small for a double is no error, the value becomes zero; 1e400 in the table is refused.
  EXPECT_EQ(eng::NumberArg("1e-400", "X"), 0.0);
  EXPECT_EQ(eng::FloatArg("3.4e38", "X"), 3.4e38f);
  EXPECT_EQ(eng::WholeArg("1e7", "N", 1, eng::kMaxCommandSteps), 10'000'000L);
  // The lower bound itself is allowed.
  EXPECT_EQ(eng::WholeArg("-3", "N", -3, 3), -3L);

  // These lambdas capture nothing, so they convert to the plain function pointers that Case and
  // ErrorOf take.
  const auto number = [](const std::string& t) { eng::NumberArg(t, "the delay"); };
  const auto single = [](const std::string& t) { eng::FloatArg(t, "the value for SetMoney"); };
  const auto steps = [](const std::string& t) { eng::WholeArg(t, "STEPS", 1, 10'000'000); };
  struct Case {
    void (*read)(const std::string&);
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {number, "", "the delay must be a number, not ''"},
      {number, "2s", "the delay must be a number, not '2s'"},
      {number, "nan", "the delay must be a number, not 'nan'"},
      {number, "inf", "the delay must be a number, not 'inf'"},
      {number, "1e400", "the delay must lie within a double's range, not '1e400'"},
      {single, "1e39", "the value for SetMoney must lie within a float's range, not '1e39'"},
      {single, "-1e39", "the value for SetMoney must lie within a float's range, not '-1e39'"},
      {steps, "0", "STEPS must be a whole number from 1 to 1e7, not '0'"},
      {steps, "2.5", "STEPS must be a whole number from 1 to 1e7, not '2.5'"},
      {steps, "1e12", "STEPS must be a whole number from 1 to 1e7, not '1e12'"},
      {steps, "9.3e18", "STEPS must be a whole number from 1 to 1e7, not '9.3e18'"},
      {steps, "many", "STEPS must be a whole number from 1 to 1e7, not 'many'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.read, c.text), c.message) << c.text;
}

}  // namespace
