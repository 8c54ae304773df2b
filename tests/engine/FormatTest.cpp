/*
 * Pins down the text that the number formatters give, with tables of a call's result beside the
 * expected string. The cases centre on halves, negative zero, float against double input and the
 * point where exponents begin. Each table is filled before its loop runs, and a mismatch does not
 * stop the later rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Format.h"

namespace {

// The result is held as a std::string, so comparing it with expected compares the characters, not
// the pointers.
struct Case {
  std::string actual;
  const char* expected;
};

TEST(FormatTest, ZeroDecimalsRoundsHalvesAwayFromZero) {
  // A negative value that rounds to zero loses its sign, as -0.4 does, while -0.5 rounds outwards
  // to -1.
  const Case cases[] = {
      {eng::FormatZero(12.5f), "13"},
      {eng::FormatZero(505.75f), "506"},
      // 12.5 x 2.4 in floats is slightly above 30.
      {eng::FormatZero(12.5f * 2.4f), "30"},
      {eng::FormatZero(226.0f), "226"},
      {eng::FormatZero(0.5), "1"},
      {eng::FormatZero(-0.5), "-1"},
      {eng::FormatZero(-2.5f), "-3"},
      {eng::FormatZero(-0.4), "0"},
      {eng::FormatZero(0.0), "0"},
      {eng::FormatZero(9.5), "10"},
      {eng::FormatZero(999999.5), "1000000"},
      {eng::FormatZero(1e9f), "1000000000"},
      {eng::FormatZero(42), "42"},
      // A float shows 7 significant digits: 0.49999997f reads as 0.5.
      {eng::FormatZero(0.49999997f), "1"},
      {eng::FormatZero(0.49999997), "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, TwoDecimals) {
  // The double nearest 1.005 lies slightly below it, yet 1.01 is expected: the half is judged on
  // the decimal digits, not on the exact binary value.
  const Case cases[] = {
      {eng::FormatFixed2(0.0f), "0.00"},       {eng::FormatFixed2(12.345f), "12.35"},
      {eng::FormatFixed2(-3.14159f), "-3.14"}, {eng::FormatFixed2(-0.001f), "0.00"},
      {eng::FormatFixed2(1.005), "1.01"},      {eng::FormatFixed2(99.999f), "100.00"},
      {eng::FormatFixed2(0.05f), "0.05"},      {eng::FormatFixed2(1234.5678), "1234.57"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, GeneralAtMostSevenSignificantDigits) {
  // 1234567 fits in seven digits; 12345678 does not, so it is rounded and gets an exponent. On the
  // small side 0.0001 is still written out and 0.00001 is not.
  const Case cases[] = {
      {eng::FormatGeneral(2.5f), "2.5"},          {eng::FormatGeneral(0.0f), "0"},
      {eng::FormatGeneral(-0.0f), "0"},           {eng::FormatGeneral(1.0f), "1"},
      {eng::FormatGeneral(0.1f), "0.1"},          {eng::FormatGeneral(11.9f), "11.9"},
      {eng::FormatGeneral(27.075f), "27.075"},    {eng::FormatGeneral(1.0 / 3.0), "0.3333333"},
      {eng::FormatGeneral(1234567.0), "1234567"}, {eng::FormatGeneral(12345678.0), "1.234568E+07"},
      {eng::FormatGeneral(0.0001), "0.0001"},     {eng::FormatGeneral(0.00001), "1E-05"},
      {eng::FormatGeneral(-1.5), "-1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, PlainDecimalAndIntegers) {
  // No exponent here, however small the value: 1e-6f is written out in full. The integer 99999998
  // must keep its eight digits, which a detour through a float would turn into 100000000.
  const Case cases[] = {
      {eng::FormatPlain(2.5f), "2.5"},
      {eng::FormatPlain(30.0f), "30"},
      {eng::FormatPlain(0.0f), "0"},
      {eng::FormatPlain(-0.0f), "0"},
      {eng::FormatPlain(0.1f), "0.1"},
      {eng::FormatPlain(15.75f), "15.75"},
      {eng::FormatPlain(1e-6f), "0.000001"},
      {eng::FormatPlain(-4.0), "-4"},
      {eng::FormatInt(0), "0"},
      {eng::FormatInt(-17), "-17"},
      {eng::FormatInt(99999998), "99999998"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
