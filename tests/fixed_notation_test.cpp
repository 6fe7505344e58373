// The numbers of the too-large-difference message, made without the C
// library's printf: the same text on every system.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "comparison/fixed_notation.h"

namespace {

double const infinity = std::numeric_limits<double>::infinity();
double const nan = std::numeric_limits<double>::quiet_NaN();

struct formatting_case {
  double value;
  char const *text;
};

TEST(SixDecimals, PrintsAsTheGnuCLibrary) {
  formatting_case const cases[] = {
      {0.0, "0.000000"},
      {-0.0, "-0.000000"},
      {1.0, "1.000000"},
      {-2.5, "-2.500000"},
      {1e-9, "0.000000"},
      {-1e-300, "-0.000000"},             // the sign stays on what rounds to zero
      {DBL_TRUE_MIN, "0.000000"},         // the smallest subnormal
      {5e-7, "0.000000"},                 // just below half a millionth
      {1.5e-6, "0.000002"},               // just above
      {0.0078125, "0.007812"},            // an exact tie goes to the even digit
      {0.0234375, "0.023438"},            // and up when that is the even one
      {9.9999999, "10.000000"},           // the carry reaches the whole part
      {999999.9999996, "1000000.000000"}, // and adds a digit to it
      {123456.0000005, "123456.000001"},  // just above a tie
      {4503599627370497.5, "4503599627370498.000000"},
      {1e23, "99999999999999991611392.000000"}, // all the digits of the double
      {std::ldexp(1.0, 70), "1180591620717411303424.000000"},
      {infinity, "inf"},
      {-infinity, "-inf"},
      {nan, "nan"},
      {std::copysign(nan, -1.0), "-nan"},
  };
  for (auto const &c : cases) EXPECT_STREQ(six_decimals(c.value).text, c.text);
}

TEST(SixDecimals, TheLargestDoubleInFull) {
  std::string text = six_decimals(DBL_MAX).text;
  EXPECT_EQ(text.size(), 309 + 7u);
  EXPECT_EQ(text.substr(0, 20), "17976931348623157081");
  EXPECT_EQ(text.substr(text.size() - 17), "4124858368.000000");
}

struct difference_case {
  double judge, team;
  char const *text;
};

// A NaN difference shows the sign x86-64 gives it, on every processor.
TEST(ReportedDifference, NanSignsAsOnX86) {
  double const negative_nan = std::copysign(nan, -1.0);
  difference_case const cases[] = {
      {nan, negative_nan, "nan"}, // the judge value's NaN passes through
      {negative_nan, nan, "-nan"},
      {1, negative_nan, "-nan"}, // else the team value's
      {infinity, nan, "nan"},
      {infinity, infinity, "-nan"}, // the default NaN has its sign
                                    // bit set
      {-infinity, -infinity, "-nan"},
      {infinity, -infinity, "inf"},
      {1, 3, "-2.000000"},
      {-0.0, 0.0, "-0.000000"},
      {0.0, -0.0, "0.000000"},
  };
  for (auto const &c : cases)
    EXPECT_STREQ(six_decimals(reported_difference(c.judge, c.team)).text, c.text)
        << c.judge << " - " << c.team;
}

#if defined(__x86_64__) || defined(_M_X64)
// On x86-64 the hardware's own subtraction is the reference.
TEST(ReportedDifference, MatchesTheHardwareHere) {
  double const values[] = {nan, std::copysign(nan, -1.0), infinity, -infinity, 1.0, -0.0};
  for (double judge : values) {
    for (double team : values) {
      volatile double j = judge, t = team; // computed at run time, not by the compiler
      double hardware = j - t;
      double reported = reported_difference(judge, team);
      EXPECT_EQ(std::signbit(hardware), std::signbit(reported)) << judge << " - " << team;
      EXPECT_EQ(std::isnan(hardware), std::isnan(reported)) << judge << " - " << team;
    }
  }
}
#endif

#if defined(__GLIBC__)
std::string glibc_text(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Against the C library that defines the text: doubles of every exponent from
// random bits, and values near the ties of the sixth decimal.
TEST(SixDecimals, AgreesWithGlibc) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 30000; ++i) {
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    ASSERT_EQ(six_decimals(value).text, glibc_text(value)) << bits;
  }
  std::uniform_int_distribution<std::int64_t> millionths(-2000000000000, 2000000000000);
  for (int i = 0; i < 30000; ++i) {
    double tie = (static_cast<double>(millionths(random)) + 0.5) / 1e6;
    for (double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
      ASSERT_EQ(six_decimals(value).text, glibc_text(value)) << value;
  }
}
#endif

} // namespace
