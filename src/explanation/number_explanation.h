// Why a number pair is refused, for people: both values, the differences,
// each tolerance with its verdict, and, where the decimal texts are within a
// tolerance but the doubles they are read to are not, that in words.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "explanation/explanation.h"
#include "numbers/number.h"
#include "run/settings.h"

// The shortest text that reads back to the same double: "0.1", "1e-13",
// "0.10000000000000009". It names the double exactly, as the judge wrote it
// where the judge wrote it with no more than 17 digits. Read back by the
// program's own reader, so that it is the same text on every system.
struct number_text {
  char text[32];
};

inline number_text shortest_text(double v) {
  number_text t;
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(t.text, sizeof t.text, "%.*g", digits, v);
    double read;
    if (std::isnan(v) || (read_number(t.text, std::strlen(t.text), read) && read == v)) break;
  }
  return t;
}

// A decimal number held exactly: its digits, least significant first, times
// 10^exponent, with no leading zero digit (0 has none). Room for the texts a
// judge or team prints, not for every number text: what does not fit is not
// explained this way.
struct decimal_number {
  unsigned char digit[192] = {};
  int size = 0;
  int exponent = 0;
  bool negative = false;
};

// The numbers of an explanation, in static storage: it runs at the deepest
// point of a run, where a stack held to 16 KiB has least room left.
struct decimal_workspace {
  decimal_number judge, team, tolerance, limit;
  decimal_number judge_aligned, team_aligned, limit_aligned, gap; // texts_within's
  int column[sizeof decimal_number::digit] = {};                  // product's
};
inline decimal_workspace decimal_work;

// Exponents of the texts explained: within this of 0. Past it, the
// difference's digits would not fit.
constexpr int explained_exponent_reach = 1000;
// Significant digits of a text explained, counted from the first other than
// 0 to the last written.
constexpr int explained_significant_digits = 64;

// Reads a decimal text, [+-]digits[.digits][(e|E)[+-]digits], whole, laid out
// as the number readers lay it out (plain_decimal.h).
inline bool read_decimal_number(char const *p, std::size_t n, decimal_number &d) {
  d = decimal_number{};
  plain_decimal layout;
  if (!lay_out_whole_decimal(p, n, layout) || layout.exponent > explained_exponent_reach ||
      layout.exponent < -explained_exponent_reach)
    return false;
  // The mantissa's digits in order, the point stepped over; leading zeros
  // are not kept.
  char const *integer = layout.digits, *fraction = integer + layout.integer_digits + 1;
  int count = 0, digits = layout.integer_digits + layout.fraction_digits;
  unsigned char mantissa[explained_significant_digits];
  for (int i = 0; i < digits; ++i) {
    char c = i < layout.integer_digits ? integer[i] : fraction[i - layout.integer_digits];
    if (count == 0 && c == '0') continue;
    if (count == explained_significant_digits) return false;
    mantissa[count++] = static_cast<unsigned char>(c - '0');
  }
  // Digits dropped from the low end when zero shift the exponent instead.
  for (int i = 0; i < count; ++i) d.digit[i] = mantissa[count - 1 - i];
  d.size = count;
  d.negative = layout.negative;
  d.exponent = static_cast<int>(layout.exponent) - layout.fraction_digits;
  return true;
}

// Writes a with the exponent lowered to `exponent` (at most a's), as more
// low digits of zero. False when they do not fit.
inline bool lower_exponent(decimal_number &a, int exponent) {
  int by = a.exponent - exponent;
  if (a.size == 0) {
    a.exponent = exponent;
    return true;
  }
  if (by < 0 || a.size + by > static_cast<int>(sizeof a.digit)) return false;
  std::memmove(a.digit + by, a.digit, static_cast<std::size_t>(a.size));
  std::memset(a.digit, 0, static_cast<std::size_t>(by));
  a.size += by;
  a.exponent = exponent;
  return true;
}

inline bool same_exponent(decimal_number &a, decimal_number &b) {
  int low = std::min(a.exponent, b.exponent);
  return lower_exponent(a, low) && lower_exponent(b, low);
}

// Compares the magnitudes of two numbers of the same exponent.
inline int compare_magnitudes(decimal_number const &a, decimal_number const &b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.digit[i] != b.digit[i]) return a.digit[i] < b.digit[i] ? -1 : 1;
  return 0;
}

inline void drop_leading_zeros(decimal_number &a) {
  while (a.size > 0 && a.digit[a.size - 1] == 0) --a.size;
}

// |a - b|, both of the same exponent. False when it does not fit.
inline bool distance(decimal_number const &a, decimal_number const &b, decimal_number &out) {
  bool add = a.negative != b.negative;
  bool a_larger = compare_magnitudes(a, b) >= 0;
  decimal_number const &big = a_larger || add ? a : b;
  decimal_number const &small = a_larger || add ? b : a;
  out = decimal_number{};
  out.exponent = a.exponent;
  int carry = 0, size = std::max(big.size, small.size) + 1;
  if (size > static_cast<int>(sizeof out.digit)) return false;
  for (int i = 0; i < size; ++i) {
    int x = (i < big.size ? big.digit[i] : 0), y = (i < small.size ? small.digit[i] : 0);
    int v = add ? x + y + carry : x - y - carry;
    carry = add ? v / 10 : v < 0;
    out.digit[i] = static_cast<unsigned char>(add ? v % 10 : v + 10 * carry);
  }
  out.size = size;
  drop_leading_zeros(out);
  return true;
}

// |a| * |b|. False when it does not fit.
inline bool product(decimal_number const &a, decimal_number const &b, decimal_number &out) {
  out = decimal_number{};
  if (a.size + b.size > static_cast<int>(sizeof out.digit)) return false;
  int *column = decimal_work.column;
  std::fill(column, column + sizeof out.digit, 0);
  for (int i = 0; i < a.size; ++i)
    for (int k = 0; k < b.size; ++k) column[i + k] += a.digit[i] * b.digit[k];
  int carry = 0;
  out.size = a.size + b.size;
  for (int i = 0; i < out.size; ++i) {
    int v = column[i] + carry;
    out.digit[i] = static_cast<unsigned char>(v % 10);
    carry = v / 10;
  }
  out.exponent = a.exponent + b.exponent;
  drop_leading_zeros(out);
  return true;
}

// Whether the texts' exact decimal difference is within `limit` (which the
// relative test scales by the judge's text): -1 when that is unknown (a text
// of another form, or too long to hold), else 0 or 1.
inline int texts_within(decimal_number const &judge_text, decimal_number const &team_text,
                        decimal_number const &limit_text) {
  decimal_number &judge = decimal_work.judge_aligned, &team = decimal_work.team_aligned;
  decimal_number &limit = decimal_work.limit_aligned, &gap = decimal_work.gap;
  judge = judge_text;
  team = team_text;
  limit = limit_text;
  if (!same_exponent(judge, team) || !distance(judge, team, gap) || !same_exponent(gap, limit))
    return -1;
  return compare_magnitudes(gap, limit) <= 0;
}

// A pair refused only because the doubles differ by more than the decimal
// texts: 1.1 and 1.0 differ by exactly 0.1, their doubles by
// 0.10000000000000009, over float_absolute_tolerance 0.1. Said in words.
inline void explain_texts_within_tolerance(comparison_settings const &s, token judge_text,
                                           token team_text) {
  decimal_number &judge = decimal_work.judge, &team = decimal_work.team;
  decimal_number &tolerance = decimal_work.tolerance, &limit = decimal_work.limit;
  if (!read_decimal_number(judge_text.text, judge_text.size, judge) ||
      !read_decimal_number(team_text.text, team_text.size, team))
    return;
  auto tolerance_of = [&](double value) {
    number_text t = shortest_text(value);
    return read_decimal_number(t.text, std::strlen(t.text), tolerance);
  };
  char const *within = nullptr;
  if (s.float_absolute_tolerance >= 0 && tolerance_of(s.float_absolute_tolerance) &&
      texts_within(judge, team, tolerance) == 1)
    within = "float_absolute_tolerance";
  else if (s.float_relative_tolerance >= 0 && tolerance_of(s.float_relative_tolerance) &&
           product(tolerance, judge, limit) && texts_within(judge, team, limit) == 1)
    within = "float_relative_tolerance";
  if (within == nullptr) return;
  add_to_explanation("\n  as decimal texts the two are within %s, but they are compared as the "
                     "doubles they read to, which differ by more; print more digits than the "
                     "tolerance needs, or allow a little more",
                     within);
}

// The lines on a number pair that within_tolerance refused, the team token
// shown last (explanation.h). The texts are read from the judge token and
// from the team token as shown, where it is shown whole.
inline void explain_number_pair(comparison_settings const &s, double judge, double team,
                                token judge_text) {
  add_to_explanation("\n  judge value %.17g, team value %.17g", judge, team);
  double difference = std::fabs(judge - team);
  if (std::isnan(judge) || std::isnan(team)) {
    add_to_explanation("\n  the %s value is no number (NaN), which no tolerance accepts",
                       std::isnan(judge) ? "judge" : "team");
    return;
  }
  if (std::isnan(difference)) {
    add_to_explanation("\n  both values are infinite, of one sign: their difference is no "
                       "number, which no tolerance accepts");
    return;
  }
  add_to_explanation("\n  absolute difference %s", shortest_text(difference).text);
  if (s.float_absolute_tolerance >= 0)
    add_to_explanation(" exceeds float_absolute_tolerance %s",
                       shortest_text(s.float_absolute_tolerance).text);
  else
    add_to_explanation(", no absolute tolerance set");
  if (s.float_relative_tolerance >= 0 &&
      std::isnan(std::fabs(judge) * s.float_relative_tolerance)) {
    add_to_explanation("; float_relative_tolerance %s times the judge value 0 is no number, "
                       "which no difference is within",
                       shortest_text(s.float_relative_tolerance).text);
  } else {
    add_to_explanation("; relative difference %s (to the judge value)",
                       shortest_text(difference / std::fabs(judge)).text);
    if (s.float_relative_tolerance >= 0)
      add_to_explanation(" exceeds float_relative_tolerance %s",
                         shortest_text(s.float_relative_tolerance).text);
    else
      add_to_explanation(", no relative tolerance set");
  }
  token team_text = shown_token(shown.team);
  bool team_shown_whole =
      !shown.team.cut_after || team_text.text + team_text.size < shown.team.bytes + shown.team.size;
  if (team_shown_whole) explain_texts_within_tolerance(s, judge_text, team_text);
}
