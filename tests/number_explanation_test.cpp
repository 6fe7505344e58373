// The exact decimal arithmetic of the number explanation, which says when two
// texts are within a tolerance in decimal although their doubles are not:
// held to integer arithmetic on the same texts, scaled to a common unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "explanation/number_explanation.h"

namespace {

// texts_within on three texts; the third is the limit.
int within(std::string const &judge, std::string const &team, std::string const &limit) {
  decimal_number j, t, l;
  if (!read_decimal_number(judge.data(), judge.size(), j) ||
      !read_decimal_number(team.data(), team.size(), t) ||
      !read_decimal_number(limit.data(), limit.size(), l))
    return -2;
  return texts_within(j, t, l);
}

TEST(ExactDecimal, ReadsOnlyWholeDecimalTexts) {
  struct reading {
    char const *text;
    bool read;
  };
  reading const readings[] = {
      {"0", true},       {"-0.5", true},   {"+.5", true},  {"5.", true},   {"1e-3", true},
      {"1E+3", true},    {"007", true},    {".", false},   {"", false},    {"1e", false},
      {"1e+", false},    {"0x1p3", false}, {"inf", false}, {"nan", false}, {"1.5x", false},
      {"1e1001", false}, {"--1", false},
  };
  for (reading const &r : readings) {
    decimal_number d;
    EXPECT_EQ(read_decimal_number(r.text, std::strlen(r.text), d), r.read) << r.text;
  }
}

TEST(ExactDecimal, EdgesOfTheLimit) {
  struct edge {
    char const *judge, *team, *limit;
    int within;
  };
  edge const edges[] = {
      {"1.1", "1.0", "0.1", 1},
      {"1.1", "1.0", "0.09999", 0},
      {"-0.05", "0.05", "0.1", 1},
      {"-0.05", "0.0500001", "0.1", 0},
      {"1e-3", "0.0011", "1e-4", 1},
      {"100", "99.9999", "1e-4", 1},
      {"2.345678", "2.345679", "1e-6", 1},
      {"5", "5.00000000000000000000000000000000001", "1e-35", 1},
      {"5", "5.00000000000000000000000000000000002", "1e-35", 0},
      {"0", "-0", "0", 1},
      {"1e300", "1", "1", -1},
  };
  for (edge const &e : edges)
    EXPECT_EQ(within(e.judge, e.team, e.limit), e.within)
        << e.judge << " " << e.team << " " << e.limit;
}

// A decimal text of the value m * 10^e: plain (e at most 0), or with the
// point `point` digits from the right and an exponent.
std::string text_of(std::int64_t m, int e, int point, bool exponent_form) {
  std::string digits = std::to_string(m < 0 ? -m : m);
  int shift = exponent_form ? point : -e; // digits after the point
  while (static_cast<int>(digits.size()) <= shift) digits.insert(0, "0");
  if (shift > 0) digits.insert(digits.size() - static_cast<std::size_t>(shift), ".");
  return (m < 0 ? "-" : "") + digits + (exponent_form ? "e" + std::to_string(e + point) : "");
}

// m * 10^(e + 24), e from -24 on: a value in units of 10^-24.
__int128 in_units(std::int64_t m, int e) {
  __int128 v = m;
  for (int i = 0; i < e + 24; ++i) v *= 10;
  return v;
}

struct random_decimals {
  std::mt19937_64 random{7};
  std::int64_t mantissa[3];
  int exponent[3];
  std::string text[3];

  // Judge, team and limit of up to `digits` digits, exponents -12 to 0; a
  // third of the teams lie exactly the limit away, where it matters most.
  void draw(std::int64_t below, int i) {
    for (int k = 0; k < 3; ++k) {
      mantissa[k] = static_cast<std::int64_t>(random() % below) * (random() % 2 ? 1 : -1);
      exponent[k] = -static_cast<int>(random() % 13);
    }
    mantissa[2] = std::abs(mantissa[2]);
    if (i % 3 == 0) {
      mantissa[1] = mantissa[0] + (random() % 2 ? 1 : -1) * mantissa[2];
      exponent[1] = exponent[2] = exponent[0];
    }
    for (int k = 0; k < 3; ++k)
      text[k] = text_of(mantissa[k], exponent[k], static_cast<int>(random() % 8), random() % 2);
  }

  decimal_number read(int k) const {
    decimal_number d;
    EXPECT_TRUE(read_decimal_number(text[k].data(), text[k].size(), d)) << text[k];
    return d;
  }
};

// |judge - team| against a limit, and against a tolerance times |judge| as
// the relative test makes it, on random texts of every form: in integer
// arithmetic, values in units of 10^-24 (12-digit mantissas) and products in
// units of 10^-24 too (6-digit mantissas, so that they fit in 128 bits).
TEST(ExactDecimal, AgreesWithIntegerArithmetic) {
  random_decimals d;
  for (int i = 0; i < 20000; ++i) {
    d.draw(1000000000000, i);
    __int128 gap = in_units(d.mantissa[0], d.exponent[0]) - in_units(d.mantissa[1], d.exponent[1]);
    if (gap < 0) gap = -gap;
    ASSERT_EQ(texts_within(d.read(0), d.read(1), d.read(2)),
              gap <= in_units(d.mantissa[2], d.exponent[2]) ? 1 : 0)
        << d.text[0] << " " << d.text[1] << " " << d.text[2];
  }
  for (int i = 0; i < 20000; ++i) {
    d.draw(1000000, i);
    __int128 gap = in_units(d.mantissa[0], d.exponent[0]) - in_units(d.mantissa[1], d.exponent[1]);
    if (gap < 0) gap = -gap;
    __int128 limit =
        in_units(d.mantissa[2] * std::abs(d.mantissa[0]), d.exponent[2] + d.exponent[0]);
    decimal_number scaled;
    ASSERT_TRUE(product(d.read(2), d.read(0), scaled));
    ASSERT_EQ(texts_within(d.read(0), d.read(1), scaled), gap <= limit ? 1 : 0)
        << d.text[0] << " " << d.text[1] << " " << d.text[2] << " (relative)";
  }
}

} // namespace
