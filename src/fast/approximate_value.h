// The approximate value stage, for the fast engine alone: a plain decimal's
// value within approximation_error of the scan's, from its mantissa and a
// table of powers of ten, where the exact stage (plain_decimal.h) would take
// longer. tolerance.h states what it settles from such values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/digit_blocks.h"
#include "numbers/plain_decimal.h"
#include "support/byte_classes.h"
#include "support/compiler.h"

// The powers of ten the approximate values multiply by: 10^q for q from
// -power_table_reach to power_table_reach.
constexpr int power_table_reach = 300;
// The widest powers the approximate values take: their products then lie
// between 10^-285 and 10^296, normal doubles, for w of 16 digits (or w at
// least 1 from the whole mantissa, which takes powers from
// whole_mantissa_lowest_q).
constexpr int lowest_q = -power_table_reach;
constexpr int whole_mantissa_lowest_q = -285;
constexpr int highest_q = 280;

// The decade of powers 10^-d9 up to 10^-d0, and that of 10^d0 up to 10^d9,
// as literals: the compiler reads "1e-299" as the scan reads that text,
// correctly rounded.
#define BELOW_ONE(d)                                                                               \
  1e-##d##9, 1e-##d##8, 1e-##d##7, 1e-##d##6, 1e-##d##5, 1e-##d##4, 1e-##d##3, 1e-##d##2,          \
      1e-##d##1, 1e-##d##0
#define FROM_ONE(d)                                                                                \
  1e##d##0, 1e##d##1, 1e##d##2, 1e##d##3, 1e##d##4, 1e##d##5, 1e##d##6, 1e##d##7, 1e##d##8, 1e##d##9

// 10^q, correctly rounded, at [q + power_table_reach] for q within
// power_table_reach of 0. Written out, not worked out at a run's first
// number, which took a small run more instructions than its numbers did
// (tests hold every entry to the scan of "1e<q>").
// clang-format off
inline constexpr double power_table[] = {
    1e-300,
    BELOW_ONE(29), BELOW_ONE(28), BELOW_ONE(27), BELOW_ONE(26), BELOW_ONE(25), BELOW_ONE(24),
    BELOW_ONE(23), BELOW_ONE(22), BELOW_ONE(21), BELOW_ONE(20), BELOW_ONE(19), BELOW_ONE(18),
    BELOW_ONE(17), BELOW_ONE(16), BELOW_ONE(15), BELOW_ONE(14), BELOW_ONE(13), BELOW_ONE(12),
    BELOW_ONE(11), BELOW_ONE(10), BELOW_ONE(9), BELOW_ONE(8), BELOW_ONE(7), BELOW_ONE(6),
    BELOW_ONE(5), BELOW_ONE(4), BELOW_ONE(3), BELOW_ONE(2), BELOW_ONE(1),
    1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
    FROM_ONE(), FROM_ONE(1), FROM_ONE(2), FROM_ONE(3), FROM_ONE(4), FROM_ONE(5),
    FROM_ONE(6), FROM_ONE(7), FROM_ONE(8), FROM_ONE(9), FROM_ONE(10), FROM_ONE(11),
    FROM_ONE(12), FROM_ONE(13), FROM_ONE(14), FROM_ONE(15), FROM_ONE(16), FROM_ONE(17),
    FROM_ONE(18), FROM_ONE(19), FROM_ONE(20), FROM_ONE(21), FROM_ONE(22), FROM_ONE(23),
    FROM_ONE(24), FROM_ONE(25), FROM_ONE(26), FROM_ONE(27), FROM_ONE(28), FROM_ONE(29),
    1e300};
// clang-format on
static_assert(sizeof power_table / sizeof power_table[0] == 2 * power_table_reach + 1,
              "a power for every q within reach");

#undef BELOW_ONE
#undef FROM_ONE

// The powers as the approximate values read them: a copy of power_table in
// static storage, made at the first use, not the literals themselves. Read
// at the literals' fixed address, the pair loops come out of the compiler
// longer and slower (docs/benchmark.md). (Plain statics, not a guarded one,
// so that no C++ runtime is needed.)
struct powers_of_ten_table {
  double of_ten[2 * power_table_reach + 1];
  bool filled;
};

inline powers_of_ten_table &powers_of_ten() {
  static powers_of_ten_table table;
  return table;
}

// Out of line, so that each use of power_of_ten is a load and a test.
OUT_OF_LINE inline void fill_powers_of_ten(powers_of_ten_table &table) {
  std::memcpy(table.of_ten, power_table, sizeof table.of_ten);
  table.filled = true;
}

inline double power_of_ten(int q) {
  powers_of_ten_table &table = powers_of_ten();
  if (!table.filled) fill_powers_of_ten(table);
  return table.of_ten[q + power_table_reach];
}

// How close approximate_value comes: within this relative distance of the
// exact stage's value, for every text it accepts.
constexpr double approximation_error = 0x1p-45;

// The first 16 significant digits of a plain decimal's mantissa, w, its sign
// and the power of ten q that weighs them: the value is w * 10^q when the
// mantissa holds no more than 16 significant digits (`significant`, counted
// from the first digit other than 0 to the last digit written), and within
// 10^-15 of it otherwise. w is below 10^16, and from 10^15 on unless the
// mantissa is all zeros. False when q lies out of [lowest_q, highest_q]. `end` bounds
// the bytes that may be read: the number's and after.
struct leading_digits {
  sixteen_digits digits; // w, digit by digit
  std::int64_t q;
  int significant;
  bool negative;
};

IN_LINE inline bool read_leading_digits(plain_decimal const &d, char const *end,
                                        leading_digits &l) {
  // Leading zeros only scale the value: the digits read start at the first
  // other digit, so that they are all significant.
  char const *first = d.digits;
  int integer_digits = d.integer_digits, n = d.integer_digits + d.fraction_digits;
  bool past_point = false;
  // The mantissa's bytes, the point's place included (a byte that is no
  // digit when there is no point).
  int mantissa_bytes = d.integer_digits + 1 + d.fraction_digits;
  if (end - first >= 49 && mantissa_bytes <= 32) {
    // The first digit other than 0 found from a mask, for every number alike:
    // no branch on whether there are leading zeros, nor a loop whose length
    // varies from number to number. When all the digits are 0, f is
    // mantissa_bytes, which leaves n at 0.
    std::uint64_t non_zero = (non_zero_digit_bits(first) | non_zero_digit_bits(first + 16) << 16) &
                             ((std::uint64_t{1} << mantissa_bytes) - 1);
    int f = count_trailing_zeros(non_zero | std::uint64_t{1} << mantissa_bytes);
    // Whether the first such digit is past the point varies from number to
    // number: masks, not branches.
    past_point = f > integer_digits;
    n -= f - past_point;
    integer_digits = (integer_digits - f) & -static_cast<int>(!past_point);
    first += f;
  } else if ((integer_digits == 0) | (*first == '0')) {
    for (; integer_digits > 0 && *first == '0'; --integer_digits, --n) ++first;
    if (integer_digits == 0 && n > 0) {
      past_point = true;
      for (++first; n > 0 && *first == '0'; --n) ++first;
    }
  }
  // Digit i is at first[i], or one byte further once past the point: 17
  // bytes at most are read. Near `end`, they are read from a copy.
  char copy[17];
  if (end - first < static_cast<std::ptrdiff_t>(sizeof copy)) {
    std::memset(copy, '0', sizeof copy);
    std::memcpy(copy, first, static_cast<std::size_t>(end - first));
    first = copy;
  }
  // Past the point, integer_digits is 0 and no point lies among the digits.
  l.digits =
      read_sixteen_digits(first, std::min(integer_digits + 16 * past_point, 16), std::min(n, 16));
  // The sixteen digits are the mantissa times 10^(16 - n).
  l.q = d.exponent - d.fraction_digits + (n - 16);
  if (l.q < lowest_q || l.q > highest_q) return false;
  l.negative = d.negative;
  l.significant = n;
  return true;
}

// The digits' value w (below 10^16) with its sign, times 10^q from the table.
// The sign goes on the digits, below 2^63, before they convert, negated
// without a branch, as two's complement does: signs vary from number to
// number.
IN_LINE inline double signed_times_power_of_ten(std::uint64_t w, bool negative, int q) {
  auto digits = static_cast<std::int64_t>(w);
  std::int64_t minus = negative;
  return static_cast<double>((digits ^ -minus) + minus) * power_of_ten(q);
}

// The value of the leading digits, approximately (see approximate_value).
inline double leading_digits_value(leading_digits const &l) {
  return signed_times_power_of_ten(sixteen_digits_value(l.digits), l.negative,
                                   static_cast<int>(l.q));
}

// The value of a mantissa of 16 digits at most, approximately: its digits,
// then zeros up to 16, as an integer W, times a power of ten 10^q from a
// table. False for more digits, near `end` (17 bytes from the first digit are
// read), or when q lies out of [whole_mantissa_lowest_q, highest_q]. No leading zero is skipped:
// below 17 digits none needs to be, and most numbers a program prints have no more.
//
// Within approximation_error because: nothing is dropped, so the value is
// exactly W * 10^q, W below 10^16. Three roundings to nearest follow, each
// within 2^-53: W to a double, the table's power of ten, and the product; a
// wider evaluation format only makes them closer. With W at least 1 (or 0,
// and the value exactly 0) and q in [whole_mantissa_lowest_q, highest_q], the product lies between
// 10^-285 and 10^296, normal doubles: no rounding is a subnormal's or an
// overflow. That is within 2^-51 of the value, and the exact stage's within
// 2^-53: the two are within 2^-45 of each other.
IN_LINE inline bool whole_mantissa_value(plain_decimal const &d, char const *end, double &value) {
  int n = d.integer_digits + d.fraction_digits;
  std::int64_t q = d.exponent - d.fraction_digits - (16 - n);
  if (n > 16 || end - d.digits < 17 || q < whole_mantissa_lowest_q || q > highest_q) return false;
  value = signed_times_power_of_ten(mantissa_value(d.digits, d.integer_digits, n), d.negative,
                                    static_cast<int>(q));
  return true;
}

// The approximate value of the plain decimal at p, as whole_mantissa_value
// gives it (the same W and q, so the same double and the same bound), for
// the common form: a number that ends at whitespace within its first
// narrow_width bytes, with 16 mantissa digits at most and an exponent of 4
// digits at most. Its end, or null for any other text, which
// parse_plain_decimal and approximate_value then take. 64 bytes at p are
// readable.
//
// Its own reading of the layout, from one digit mask in a single pass whose
// tests all wait for the end: most number pairs that are not written alike
// take this path, and through decimal_layout it costs more (docs/benchmark.md).
IN_LINE inline char const *narrow_decimal_value(char const *p, double &value) {
  std::uint64_t run_ends = digit_run_ends(p);
  auto run_end = [run_ends](int from) { return run_end_at(run_ends, from); };
  bool negative = p[0] == '-';
  int sign = negative | (p[0] == '+');
  int point = run_end(sign); // at most 32: p[point] is readable
  bool has_point = p[point] == '.';
  int mantissa_end = run_end(point + has_point);
  int n = mantissa_end - sign - has_point; // the mantissa's digits
  int end = mantissa_end;
  int exponent = 0;
  if ((p[mantissa_end] | 0x20) == 'e') {
    int first = mantissa_end + 1;
    bool negative_exponent = p[first] == '-';
    first += negative_exponent | (p[first] == '+');
    end = run_end(first);
    int length = end - first;
    if (length == 0 || length > 4) return nullptr;
    // Most programs print two exponent digits at least, and the same number
    // of them throughout: a predicted branch to the two-digit sum.
    exponent = length == 2 ? (p[first] - '0') * 10 + (p[first + 1] - '0')
                           : static_cast<int>(four_digits_value(p + first, length));
    exponent = negative_exponent ? -exponent : exponent;
  }
  // As in whole_mantissa_value: the digits then zeros up to 16, times 10^q.
  int q = exponent - (n - (point - sign)) - (16 - n);
  if (end >= narrow_width || static_cast<unsigned>(n - 1) > 15 || q < whole_mantissa_lowest_q ||
      q > highest_q || !is_space(static_cast<unsigned char>(p[end])))
    return nullptr;
  value = signed_times_power_of_ten(mantissa_value(p + sign, point - sign, n), negative, q);
  return p + end;
}

// The approximate value stage: a plain decimal's value within
// approximation_error, from its whole mantissa when it has 16 digits at most,
// else from its first 16 significant digits (read_leading_digits). False out
// of the range where that bound holds. `end` bounds the bytes that may be
// read: the number's and after.
//
// The leading digits' value is within approximation_error because: the 16
// digits w are at least 10^15 (or all 0, and the value is exactly 0), so the
// dropped digits are less than 10^-15 < 2^-49.8 of the value. Three roundings
// to nearest follow, as above, and with q in [lowest_q, highest_q], the product lies
// between 10^-285 and 10^296. That is 1.0e-15 + 3.4e-16 of the value, below
// 2^-49; the exact stage's value is within 2^-53 of the value too, so the two
// are within 2^-45 of each other.
//
// Only the leading digits' stage is out of line: inlined, its registers would
// be saved and restored on every call, which most numbers pay for nothing.
OUT_OF_LINE inline bool leading_digits_approximately(plain_decimal const &d, char const *end,
                                                     double &value) {
  leading_digits l;
  if (!read_leading_digits(d, end, l)) return false;
  value = leading_digits_value(l);
  return true;
}

// Out of line too: inlined into the pair loop, it takes registers from the
// pairs that the shortcuts settle.
OUT_OF_LINE inline bool approximate_value(plain_decimal const &d, char const *end, double &value) {
  return whole_mantissa_value(d, end, value) || leading_digits_approximately(d, end, value);
}
