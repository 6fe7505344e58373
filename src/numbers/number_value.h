// Exact values of scanned numbers: the value the C library's scan gives a
// number text, from what the scanner kept. Decimal values are rounded by
// fast_float, correctly, as the C library rounds them; hexadecimal values are
// rounded here, as the C library rounds them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>

#include "numbers/digit_blocks.h"
#include "numbers/number_grammar.h"
#include "support/compiler.h"

// The kept decimal digits d, the sticky digit and the exponent make the text
// "d[1]e<exponent>", which has the value the scan gives the whole mantissa.
// fast_float rounds it correctly, as the C library does.
//
// Exact because: when a non-zero digit was dropped, the 800 kept digits D put
// the whole mantissa strictly between D and D + 1 units of the last kept
// digit. Every point where the rounding changes (halfway between two doubles,
// half the smallest subnormal, halfway past the largest double) is written in
// at most 768 significant digits, so none lies strictly inside that interval:
// all its values round alike, D followed by 1 among them.
inline double decimal_value(number_scanner &s) {
  if (s.kept == 0) return with_sign(s, 0.0);
  std::size_t length = s.kept;
  std::int64_t exponent = total_exponent(s);
  if (s.sticky) {
    s.digits[length++] = '1';
    --exponent;
  }
  // The first digit is not 0 and there are at most 801: past an exponent of
  // 400 the value is at least 10^400, beyond the largest double; under -1200
  // it is below 10^-399, under half the smallest subnormal. Either way the
  // clamped exponent rounds alike.
  if (exponent > 400) exponent = 400;
  if (exponent < -1200) exponent = -1200;
  char *text = s.digits;
  text[length++] = 'e';
  if (exponent < 0) text[length++] = '-';
  std::uint64_t magnitude_of_exponent =
      static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + magnitude_of_exponent % 10);
    magnitude_of_exponent /= 10;
  } while (magnitude_of_exponent > 0);
  while (n > 0) text[length++] = reversed[--n];
  double magnitude = 0;
  fast_float::from_chars(text, text + length, magnitude);
  return with_sign(s, magnitude);
}

// 2^k, for k from -1022 to 1023, made from its bits (no C math library).
inline double power_of_two(int k) {
  std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
  double power;
  std::memcpy(&power, &bits, sizeof power);
  return power;
}

// The magnitude with the sign bit set when `negative`, without a branch:
// signs vary from number to number, and a branch on them is mispredicted
// half the time.
inline double with_sign_bit(double magnitude, bool negative) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits |= std::uint64_t{negative} << 63;
  std::memcpy(&magnitude, &bits, sizeof bits);
  return magnitude;
}

// The kept hexadecimal digits m and the exponent b give m * 2^b, plus a little
// when `sticky`: the value of the scanner's texts and of the fast reader's
// (number_hex.h). The C library rounds it to nearest, ties to even, from the
// first 53 significant bits (the head), the bit after them (the round bit) and
// whether any later bit is set. For a subnormal it then shifts the head right
// until the exponent fits: the last bit shifted out becomes the round bit and
// the others join the later bits, but the first round bit is dropped. So a
// subnormal whose dropped bits are exactly half a unit and then that one bit
// (0x20000000000001p-1128, say) rounds as a tie, to even. This follows that
// rounding, not the correctly rounded value.
//
// Exact because: the head holds at most 53 bits and the 16 kept digits at
// least 61, so head, round bit and later bits come from m and `sticky` alone;
// once rounded, the head is at most 2^53 and converts exactly; it is then
// multiplied by powers of two, whose product is a double (a subnormal result
// has its last bit at 2^-1074), or overflows to infinity as the scan does.
// Below 2^-1022 that takes two steps, the first exact in the normal range.
OUT_OF_LINE inline double rounded_hex_value(std::uint64_t m, std::int64_t exponent, bool sticky,
                                            bool negative) {
  auto with_sign = [negative](double magnitude) { return with_sign_bit(magnitude, negative); };
  if (m == 0) return with_sign(0.0);
  int top = 63 - count_leading_zeros(m);
  std::int64_t e = top + exponent; // 2^e <= value < 2^(e + 1)
  if (e > 1023) return with_sign(HUGE_VAL);
  if (e < -1075) return with_sign(0.0); // below half the smallest subnormal
  std::uint64_t head = m, round_bit = 0;
  bool later_bits = sticky;
  if (top <= 52) {
    head = m << (52 - top);
  } else {
    int cut = top - 52;
    head = m >> cut;
    round_bit = m >> (cut - 1) & 1;
    later_bits = later_bits || (m & ((std::uint64_t{1} << (cut - 1)) - 1)) != 0;
  }
  std::int64_t last = e - 52; // the weight of the head's last bit
  if (e < -1022) {
    int shift = static_cast<int>(-1022 - e); // 1 to 53
    round_bit = head >> (shift - 1) & 1;
    later_bits = later_bits || (head & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    head >>= shift;
    last += shift;
  }
  if (round_bit != 0 && (later_bits || (head & 1) != 0)) ++head;
  double value = static_cast<double>(head);
  if (last < -1022) {
    value *= power_of_two(static_cast<int>(last) + 1022);
    last = -1022;
  }
  return with_sign(value * power_of_two(static_cast<int>(last)));
}

// The same value, the common case here and the rest out of line: the fast
// paths that read a number per pair inline this function.
IN_LINE inline double hex_value_of(std::uint64_t m, std::int64_t exponent, bool sticky,
                                   bool negative) {
  // Most values need no rounding: m from 1 to 2^53 - 1 converts exactly, and
  // with the exponent in [-1022, 971], m * 2^exponent lies in
  // [2^-1022, 2^1024) with at most 53 significant bits, a normal double, so
  // the product is exact too.
  if (m - 1 < (std::uint64_t{1} << 53) - 1 && exponent >= -1022 && exponent <= 971)
    return with_sign_bit(static_cast<double>(m) * power_of_two(static_cast<int>(exponent)),
                         negative);
  return rounded_hex_value(m, exponent, sticky, negative);
}

inline double hex_value(number_scanner const &s) {
  return hex_value_of(s.hex_mantissa, total_exponent(s), s.sticky, s.negative);
}

// After a token's last byte: true when the token is a number, with its value.
inline bool number_value(number_scanner &s, double &value) {
  bool whole = s.text_ended ? s.step == number_step::number_ended : ends_as_number(s);
  if (!whole) return false;
  if (s.word != nullptr)
    value = s.word[0] == 'n'
                ? std::copysign(std::numeric_limits<double>::quiet_NaN(), s.negative ? -1.0 : 1.0)
                : with_sign(s, HUGE_VAL);
  else
    value = s.hexadecimal ? hex_value(s) : decimal_value(s);
  return true;
}
