// Plain decimals at speed: most number tokens are [+-] digits [. digits]
// [(e|E) [+-] digits] and end within a few dozen bytes. They are laid out
// from the digit masks of their first bytes and valued exactly when the
// arithmetic allows (and left to the scanner otherwise); approximate_value.h
// values them approximately for the fast engine.
#pragma once

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>
#include <system_error>

#include "numbers/digit_blocks.h"
#include "numbers/number_grammar.h"
#include "support/byte_classes.h"
#include "support/compiler.h"
#include "support/invariant.h"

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

// The bytes readable at a number token's start wherever the number readers
// of the pair loop look (the buffers keep them): the digit masks of four
// blocks of 16, and a look one byte past a run that ends at the last.
constexpr int plain_decimal_window = 64;
// The furthest look: a number that does not end before byte 63 goes to the
// scanner (byte 63 shows whether it ended).
constexpr int wide_width = plain_decimal_window - 1;

// The first bytes of a text seen through their digit mask: bit i of
// `run_ends` is set where byte i is no digit, and bits are set up to bit 63
// past the bytes looked at, so that every run ends by then. A run may be
// looked for from bit 64 too, where it ends at once, past every width (the
// shift takes its count modulo 64, which the processor does anyway). Two
// bytes past the width are read.
struct masked_text {
  char const *p;
  std::uint64_t run_ends;
  IN_LINE char at(int i) const { return p[i]; }
  IN_LINE int run_end(int from) const {
    return count_trailing_zeros(run_ends >> (from & 63)) + from;
  }
};

// The first narrow_width bytes at p through their digit mask, for the pair
// loop's readers, which have plain_decimal_window bytes readable at p.
IN_LINE inline masked_text narrow_text(char const *p) {
  return {p, digit_run_ends(p)};
}

// Where the parts of a plain decimal lie, as offsets from its first byte:
// [sign] integer digits [point fraction digits] [marker [sign] exponent
// digits]. The one reading of a number's parts that every stage takes: the
// grammar pass, the approximate values, the shared digits, the explanation.
// `text.at(i)` is byte i, and `text.run_end(from)` is where the run of
// decimal digits from byte `from` ends: they say how far the bytes go (a
// window through a digit mask, or a whole text).
//
// Nothing is checked here: a part that is missing is empty, and each stage
// tests what it needs (digits in the mantissa, an exponent digit after a
// marker, whitespace at the end, its own limits). The exponent's parts are
// worked out where they are asked for, after a marker: each stage, inlined,
// does the work of its own tests alone.
template <class Text> struct decimal_layout {
  Text text;
  bool negative;
  int sign;  // 1 after a sign, else 0: where the mantissa starts
  int point; // where the integer digits end, at the point if any
  bool has_point;
  int mantissa_end; // where the fraction digits end (the point's place without one)

  IN_LINE explicit decimal_layout(Text const &t) : text(t) {
    char first = text.at(0);
    negative = first == '-';
    sign = negative | (first == '+');
    point = text.run_end(sign);
    has_point = text.at(point) == '.';
    mantissa_end = text.run_end(point + has_point);
  }
  IN_LINE int integer_digits() const { return point - sign; }
  IN_LINE int fraction_digits() const { return mantissa_end - point - has_point; }
  IN_LINE int mantissa_digits() const { return mantissa_end - sign - has_point; }
  IN_LINE bool has_exponent() const { return (text.at(mantissa_end) | 0x20) == 'e'; }
  // After a marker: the exponent's sign and digits.
  IN_LINE bool negative_exponent() const { return text.at(mantissa_end + 1) == '-'; }
  IN_LINE int exponent_first() const {
    return mantissa_end + 1 +
           (static_cast<int>(negative_exponent()) | (text.at(mantissa_end + 1) == '+'));
  }
  IN_LINE int exponent_end() const { return text.run_end(exponent_first()); }
  IN_LINE int exponent_digits() const { return exponent_end() - exponent_first(); }
  // Where the number ends: after its exponent, or its mantissa.
  IN_LINE int end() const { return has_exponent() ? exponent_end() : mantissa_end; }
};

template <class Text> IN_LINE inline decimal_layout<Text> lay_out_decimal(Text const &text) {
  return decimal_layout<Text>(text);
}

// What lay_out_plain_decimal finds when it finds no number's end.
enum : int {
  no_plain_decimal = -1, // the text is no plain decimal ending at whitespace
  past_the_width = -2,   // the number may go on past the bytes looked at
};

// The plain decimal at the start of `text`, looking at its first `width`
// bytes (narrow_width or wide_width), of which `digits` marks the decimal
// digits; 16 bytes after them are read too. Returns the offset of the
// number's end, or no_plain_decimal, or past_the_width.
inline int lay_out_plain_decimal(char const *text, std::uint64_t digits, int width,
                                 plain_decimal &d) {
  auto l = lay_out_decimal(masked_text{text, ~digits | std::uint64_t{1} << width});
  d.negative = l.negative;
  d.digits = text + l.sign;
  d.integer_digits = l.integer_digits();
  int i = l.mantissa_end;
  d.fraction_digits = i - l.point - l.has_point;
  d.exponent = 0;
  if (i >= width) return past_the_width;
  if (d.integer_digits + d.fraction_digits == 0) return no_plain_decimal;
  if (l.has_exponent()) {
    int first = l.exponent_first();
    i = l.exponent_end();
    if (i >= width) return past_the_width;
    int length = i - first;
    if (length == 0) return no_plain_decimal;
    std::int64_t exponent = 0;
    if (length <= 8)
      exponent = short_digits_value(text + first, length);
    else
      add_exponent_digits(exponent, text + first, text + i);
    d.exponent = l.negative_exponent() ? -exponent : exponent;
  }
  return is_space(static_cast<unsigned char>(text[i])) ? i : no_plain_decimal;
}

// The grammar pass: takes a plain decimal that ends at whitespace or at
// `end`, and returns the end of the number, or null to leave the text to the
// scanner. Most numbers are laid out from the digits among their first
// narrow_width bytes, the rest from the first wide_width.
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
  int stop = lay_out_plain_decimal(text, digits, narrow_width, d);
  if (stop == past_the_width) {
    digits |= std::uint64_t{digit_bits(text + 32)} << 32 | std::uint64_t{digit_bits(text + 48)}
                                                               << 48;
    stop = lay_out_plain_decimal(text, digits, wide_width, d);
  }
  if (stop == no_plain_decimal || stop == past_the_width) return nullptr;
  INVARIANT(stop < wide_width && d.integer_digits + d.fraction_digits <= stop);
  d.digits = p + (d.digits - text);
  return p + stop;
}

// A whole text of any length, p[0, n), seen as lay_out_decimal sees a text:
// a byte past the end reads as whitespace.
struct whole_text {
  char const *p;
  int n;
  char at(int i) const { return i < n ? p[i] : ' '; }
  int run_end(int from) const {
    return from >= n ? from : static_cast<int>(decimal_run_end(p + from, p + n) - p);
  }
};

// The whole text p[0, n) as a plain decimal, when it is one: the same layout
// as parse_plain_decimal's, for texts of any length (the explanation's).
inline bool lay_out_whole_decimal(char const *p, std::size_t n, plain_decimal &d) {
  // Offsets are ints; such a text is far past any that is explained.
  if (n > static_cast<std::size_t>(INT_MAX / 2)) return false;
  int length = static_cast<int>(n);
  auto l = lay_out_decimal(whole_text{p, length});
  if (l.end() != length || l.mantissa_digits() == 0 ||
      (l.has_exponent() && l.exponent_digits() == 0))
    return false;
  d.negative = l.negative;
  d.digits = p + l.sign;
  d.integer_digits = l.integer_digits();
  d.fraction_digits = l.fraction_digits();
  d.exponent = 0;
  if (l.has_exponent()) {
    add_exponent_digits(d.exponent, p + l.exponent_first(), p + l.exponent_end());
    if (l.negative_exponent()) d.exponent = -d.exponent;
  }
  return true;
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
