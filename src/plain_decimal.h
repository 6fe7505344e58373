// Plain decimals at speed: most number tokens are [+-] digits [. digits]
// [(e|E) [+-] digits] and end within a few dozen bytes. They are laid out
// from the digit masks of their first bytes, valued exactly when the
// arithmetic allows (and left to the scanner otherwise), or approximately
// for the fast engine, within a bound that tolerance.h relies on.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>
#include <system_error>

#include "digit_blocks.h"
#include "invariant.h"
#include "number_grammar.h"
#include "text.h"

// A plain decimal, [+-] digits [. digits] [(e|E) [+-] digits], as the grammar
// pass lays it out: where its digits are, and its written exponent. The
// value stages below read the digits from there.
struct plain_decimal {
  char const *digits; // the first mantissa byte, after the sign
  int integer_digits; // digits before the point; the point follows
  int fraction_digits;
  std::int64_t exponent; // capped (see add_exponent_digits)
  bool negative;
};

// Bytes of a text that the grammar pass reads at once. A number that does
// not end within them goes to the scanner.
constexpr int plain_decimal_window = 64;

// What lay_out_plain_decimal finds when it finds no number's end.
enum : int {
  no_plain_decimal = -1, // the text is no plain decimal ending at whitespace
  past_the_width = -2,   // the number may go on past the bytes looked at
};

// Lays out the plain decimal at the start of `text`, looking at its first
// `width` bytes (32 or 63), of which `digits` marks the decimal digits; 16
// bytes after them are read too. Returns the offset of the number's end, or
// no_plain_decimal, or past_the_width.
inline int lay_out_plain_decimal(char const *text, std::uint64_t digits, int width,
                                 plain_decimal &d) {
  // Bit i is set when byte i ends a run of digits. The bit at `width` is
  // always set, so every run ends; one that ends there may go on.
  std::uint64_t run_ends = ~digits | std::uint64_t{1} << width;
  auto run_end = [run_ends](int from) { // from <= width
    return count_trailing_zeros(run_ends & ~std::uint64_t{0} << from);
  };
  d.exponent = 0;
  d.negative = text[0] == '-';
  int sign = d.negative | (text[0] == '+');
  d.digits = text + sign;
  int i = run_end(sign);
  d.integer_digits = i - sign;
  d.fraction_digits = 0;
  // A point or none, with no branch: numbers with and without one alternate
  // in many outputs. text[i] is readable, as i <= width.
  bool point = (i < width) & (text[i] == '.');
  int fraction_end = run_end(std::min(i + 1, width));
  d.fraction_digits = point ? fraction_end - i - 1 : 0;
  i = point ? fraction_end : i;
  if (i >= width) return past_the_width;
  if (d.integer_digits + d.fraction_digits == 0) return no_plain_decimal;
  if ((text[i] | 0x20) == 'e') {
    int first = i + 1;
    bool negative_exponent = text[first] == '-';
    first += negative_exponent | (text[first] == '+');
    if (first >= width) return past_the_width;
    i = run_end(first);
    if (i >= width) return past_the_width;
    int length = i - first;
    if (length == 0) return no_plain_decimal;
    std::int64_t exponent;
    if (length <= 8) {
      exponent = short_digits_value(text + first, length);
    } else {
      exponent = 0;
      add_exponent_digits(exponent, text + first, text + i);
    }
    d.exponent = negative_exponent ? -exponent : exponent;
  }
  return is_space(static_cast<unsigned char>(text[i])) ? i : no_plain_decimal;
}

// The grammar pass: takes a plain decimal that ends at whitespace or at
// `end`, and returns the end of the number, or null to leave the text to the
// scanner. Most numbers are laid out from the digits among their first 32
// bytes, the rest from the first 63.
inline char const *parse_plain_decimal(char const *p, char const *end, plain_decimal &d) {
  // Near `end`, the bytes are read from a copy that goes on with spaces: a
  // number that reaches `end` ends there.
  char copy[plain_decimal_window + 16];
  char const *text = p;
  if (end - p < static_cast<std::ptrdiff_t>(sizeof copy)) {
    std::memset(copy, ' ', sizeof copy);
    if (end != p) std::memcpy(copy, p, static_cast<std::size_t>(end - p)); // p may be null
    text = copy;
  }
  std::uint64_t digits = digit_bits(text) | std::uint64_t{digit_bits(text + 16)} << 16;
  int stop = lay_out_plain_decimal(text, digits, 32, d);
  if (stop == past_the_width) {
    digits |= std::uint64_t{digit_bits(text + 32)} << 32 | std::uint64_t{digit_bits(text + 48)}
                                                               << 48;
    stop = lay_out_plain_decimal(text, digits, plain_decimal_window - 1, d);
  }
  if (stop == no_plain_decimal || stop == past_the_width) return nullptr;
  INVARIANT(stop < plain_decimal_window && d.integer_digits + d.fraction_digits <= stop);
  d.digits = p + (d.digits - text);
  return p + stop;
}

// Appends the first `room` digits of the run of decimal digits [p, end) to w.
inline void append_digits_up_to(char const *p, char const *end, std::uint64_t &w, int &room) {
  for (; end - p >= 8 && room >= 8; p += 8, room -= 8)
    w = w * 100000000 + eight_digits_value(load_little_endian(p));
  for (; p < end && room > 0; ++p, --room) w = w * 10 + static_cast<unsigned>(*p - '0');
}

// Whether each floating-point operation rounds its exact result once, to a
// double. Where the compiler evaluates in a wider format (the x87), a second
// rounding to double can land one unit off the correctly rounded result.
#if FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1
constexpr bool operations_round_once_to_double = true;
#else
constexpr bool operations_round_once_to_double = false;
#endif

// The exact value stage: the value of a plain decimal, rounded as the scan
// rounds the whole text. With w its first 19 significant digits and 10^q
// their weight, it is Clinger's exact case or fast_float's Eisel-Lemire step.
// False when digits past the 19th could change the result, or Eisel-Lemire
// cannot decide.
//
// Exact because, in Clinger's case: nothing was dropped, w <= 2^53 and
// 10^|q| <= 10^22 = 5^22 * 2^22 with 5^22 < 2^53 are exact doubles, and the
// result lies between 10^-22 and 2^53 * 10^22, far from the subnormals and
// from overflow. One multiplication or division, rounded once to nearest,
// gives the correctly rounded w * 10^q, which is the scan's value. In the
// Eisel-Lemire step: compute_float, integer arithmetic only, rounds w * 10^q
// correctly (subnormals included) or says it cannot. When digits past the
// 19th were dropped and are not all 0, the value lies strictly between
// w * 10^q and (w + 1) * 10^q, w + 1 <= 10^19 < 2^64; rounding is monotone,
// so if both ends round alike, the value rounds so too.
//
// compute_float and to_float are stages inside fast_float, not its documented
// from_chars: w and q are already at hand here, and from_chars would find
// and read the digits again, on the path that most number tokens take. A test
// holds the two stages to from_chars, so that a fast_float that changes them
// fails there rather than in a verdict.
inline bool plain_decimal_value(plain_decimal const &d, double &value) {
  static double const powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  char const *integer = d.digits, *integer_end = integer + d.integer_digits;
  char const *fraction = integer_end + 1, *fraction_end = fraction + d.fraction_digits;
  // Leading zeros add nothing to w; zeros after the point before the first
  // significant digit only scale the value.
  char const *first = integer;
  while (first < integer_end && *first == '0') ++first;
  char const *first_in_fraction = fraction;
  if (first == integer_end)
    while (first_in_fraction < fraction_end && *first_in_fraction == '0') ++first_in_fraction;
  // Integer digits past the 19th scale w up; fraction digits taken, down.
  std::int64_t integer_significant = integer_end - first;
  std::int64_t integer_taken = std::min<std::int64_t>(integer_significant, 19);
  std::int64_t fraction_taken =
      std::min<std::int64_t>(fraction_end - first_in_fraction, 19 - integer_taken);
  std::int64_t q = d.exponent - (first_in_fraction - fraction) +
                   (integer_significant - integer_taken) - fraction_taken;
  std::uint64_t w = 0;
  int room = 19;
  append_digits_up_to(first, integer_end, w, room);
  append_digits_up_to(first_in_fraction, fraction_end, w, room);
  bool truncated = has_non_zero_digit(first + integer_taken, integer_end) ||
                   has_non_zero_digit(first_in_fraction + fraction_taken, fraction_end);

  double magnitude;
  if (operations_round_once_to_double && !truncated && w <= std::uint64_t{1} << 53 && q >= -22 &&
      q <= 22) {
    magnitude = q < 0 ? static_cast<double>(w) / powers_of_ten[-q]
                      : static_cast<double>(w) * powers_of_ten[q];
  } else {
    using double_format = fast_float::binary_format<double>;
    fast_float::adjusted_mantissa rounded = fast_float::compute_float<double_format>(q, w);
    if (rounded.power2 < 0) return false;
    if (truncated && rounded != fast_float::compute_float<double_format>(q, w + 1)) return false;
    fast_float::to_float(false, rounded, magnitude);
  }
  value = d.negative ? -magnitude : magnitude;
  return true;
}

// A plain decimal that ends at whitespace or at `end`, with its value: its
// end, or null to leave the text to the scanner. When the value stage cannot
// decide, fast_float reads the same text in full, correctly rounded as the
// scan rounds it: the number's text after its sign is one that from_chars
// takes whole.
inline char const *read_plain_decimal(char const *p, char const *end, double &value) {
  plain_decimal d;
  char const *stop = parse_plain_decimal(p, end, d);
  if (stop == nullptr || plain_decimal_value(d, value)) return stop;
  double magnitude;
  fast_float::from_chars_result read = fast_float::from_chars(d.digits, stop, magnitude);
  bool whole =
      read.ptr == stop && (read.ec == std::errc() || read.ec == std::errc::result_out_of_range);
  if (!whole) return nullptr;
  value = d.negative ? -magnitude : magnitude;
  return stop;
}

// 10^q, correctly rounded, for q from -300 to 300. The table is filled at its
// first use, not before main: most runs never need it. (Plain statics, not a
// guarded one, so that no C++ runtime is needed.)
struct powers_of_ten_table {
  double of_ten[601]; // 10^(q + 300)
  bool filled;
};

inline powers_of_ten_table &powers_of_ten() {
  static powers_of_ten_table table;
  return table;
}

// Out of line, so that each use of power_of_ten is a load and a test.
OUT_OF_LINE inline void fill_powers_of_ten(powers_of_ten_table &table) {
  for (int k = -300; k <= 300; ++k) {
    char text[8] = {'1', 'e', k < 0 ? '-' : '+'};
    int magnitude = k < 0 ? -k : k;
    text[3] = static_cast<char>('0' + magnitude / 100);
    text[4] = static_cast<char>('0' + magnitude / 10 % 10);
    text[5] = static_cast<char>('0' + magnitude % 10);
    fast_float::from_chars(text, text + 6, table.of_ten[k + 300]);
  }
  table.filled = true;
}

inline double power_of_ten(int q) {
  powers_of_ten_table &table = powers_of_ten();
  if (!table.filled) fill_powers_of_ten(table);
  return table.of_ten[q + 300];
}

// How close approximate_value comes: within this relative distance of the
// exact stage's value, for every text it accepts.
constexpr double approximation_error = 0x1p-45;

// The first 16 significant digits of a plain decimal's mantissa, w, its sign
// and the power of ten q that weighs them: the value is w * 10^q when the
// mantissa holds no more than 16 significant digits (`significant`, counted
// from the first digit other than 0 to the last digit written), and within
// 10^-15 of it otherwise. w is below 10^16, and from 10^15 on unless the
// mantissa is all zeros. False when q lies out of [-300, 280]. `end` bounds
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
  if (l.q < -300 || l.q > 280) return false;
  l.negative = d.negative;
  l.significant = n;
  return true;
}

// The value of the leading digits, approximately (see approximate_value).
inline double leading_digits_value(leading_digits const &l) {
  // The sign goes on the digits, below 2^63, before they convert.
  // Negated without a branch, as two's complement does: signs vary from
  // number to number.
  auto w = static_cast<std::int64_t>(sixteen_digits_value(l.digits));
  std::int64_t negative = l.negative;
  return static_cast<double>((w ^ -negative) + negative) * power_of_ten(static_cast<int>(l.q));
}

// The value of a mantissa of 16 digits at most, approximately: its digits,
// then zeros up to 16, as an integer W, times a power of ten 10^q from a
// table. False for more digits, near `end` (17 bytes from the first digit are
// read), or when q lies out of [-285, 280]. No leading zero is skipped: below
// 17 digits none needs to be, and most numbers a program prints have no more.
//
// Within approximation_error because: nothing is dropped, so the value is
// exactly W * 10^q, W below 10^16. Three roundings to nearest follow, each
// within 2^-53: W to a double, the table's power of ten, and the product; a
// wider evaluation format only makes them closer. With W at least 1 (or 0,
// and the value exactly 0) and q in [-285, 280], the product lies between
// 10^-285 and 10^296, normal doubles: no rounding is a subnormal's or an
// overflow. That is within 2^-51 of the value, and the exact stage's within
// 2^-53: the two are within 2^-45 of each other.
IN_LINE inline bool whole_mantissa_value(plain_decimal const &d, char const *end, double &value) {
  int n = d.integer_digits + d.fraction_digits;
  std::int64_t q = d.exponent - d.fraction_digits - (16 - n);
  if (n > 16 || end - d.digits < 17 || q < -285 || q > 280) return false;
  auto w = static_cast<std::int64_t>(
      sixteen_digits_value(read_sixteen_digits(d.digits, d.integer_digits, n)));
  // Negated without a branch, as two's complement does: signs vary from
  // number to number.
  std::int64_t negative = d.negative;
  value = static_cast<double>((w ^ -negative) + negative) * power_of_ten(static_cast<int>(q));
  return true;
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
// to nearest follow, as above, and with q in [-300, 280], the product lies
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

inline bool approximate_value(plain_decimal const &d, char const *end, double &value) {
  return whole_mantissa_value(d, end, value) || leading_digits_approximately(d, end, value);
}
