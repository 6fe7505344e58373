#include <gtest/gtest.h>

#include <cmath>

#include "number.h"

namespace {

struct number_case {
  char const *text;
  bool is_number;
  double value;
};

// What the C library's scan makes of texts at the edges of the syntax.
number_case const number_cases[] = {
    {"1", true, 1},
    {"-.5", true, -0.5},
    {"+7.", true, 7},
    {"1e", true, 1},
    {"1e+", true, 1},
    {"0x1p3", true, 8},
    {"0x1p", true, 1},
    {"1e5000", true, HUGE_VAL},
    {"-1e-400", true, -0.0},
    {"INFINITY", true, HUGE_VAL},
    {"-inf", true, -HUGE_VAL},
    {"  3 ", true, 3},
    {"", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"0x", false, 0},
    {"infin", false, 0},
    {"nan(1)", false, 0},
    {"1.5x", false, 0},
    {"1,5", false, 0},
    {"1 2", false, 0},
};

TEST(IsFloat, FollowsTheScan) {
  for (auto const &c : number_cases) {
    double value = 42;
    EXPECT_EQ(isfloat(c.text, value), c.is_number) << c.text;
    if (c.is_number) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    } else {
      EXPECT_EQ(value, 42) << "left unchanged: " << c.text;
    }
  }
}

TEST(IsFloat, ReadsNan) {
  double value = 0;
  EXPECT_TRUE(isfloat("NaN", value));
  EXPECT_TRUE(std::isnan(value));
}

} // namespace
