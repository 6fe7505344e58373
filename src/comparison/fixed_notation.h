// Numbers in the messages: fixed notation with six decimals, made here rather
// than by the C library, whose printf differs between systems (the spellings
// of infinity and NaN, the sign of a NaN, the digits of large values). The
// text is the one the GNU C library's "%f" gives, on every system.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// A non-negative whole number in base 10^9, least significant limb first,
// with room for any that exact_decimal makes: whole * 2^k below 2^1024 (309
// digits), or whole * 5^k with whole below 2^53 and k at most 1074 (767
// digits, 86 limbs).
struct decimal_limbs {
  std::uint32_t limb[100];
  int size;
};

constexpr std::uint32_t limb_base = 1000000000;

// factor must stay below 2^32, so that each step fits in 64 bits.
inline void multiply(decimal_limbs &number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < number.size; ++i) {
    std::uint64_t product = std::uint64_t{number.limb[i]} * factor + carry;
    number.limb[i] = static_cast<std::uint32_t>(product % limb_base);
    carry = product / limb_base;
  }
  for (; carry > 0; carry /= limb_base)
    number.limb[number.size++] = static_cast<std::uint32_t>(carry % limb_base);
}

inline void multiply_by_power(decimal_limbs &number, std::uint32_t base, int exponent) {
  // The largest power of 2 and of 5 below 2^31, applied while they fit.
  std::uint32_t const chunk = base == 2 ? std::uint32_t{1} << 30 : 1220703125; // 5^13
  int const chunk_exponent = base == 2 ? 30 : 13;
  for (; exponent >= chunk_exponent; exponent -= chunk_exponent) multiply(number, chunk);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= base;
  multiply(number, rest);
}

// Decimal digits, with room for those of exact_decimal (767 at most), the
// zeros that put the point among them (1075 digits in all at most) and the
// carry of rounding.
struct decimal_text {
  char digit[1200];
  int size;
};

inline void append_limb(decimal_text &digits, std::uint32_t limb, int width) {
  for (int i = width; i-- > 0; limb /= 10) digits.digit[digits.size + i] = char('0' + limb % 10);
  digits.size += width;
}

inline void decimal_digits(decimal_limbs const &number, decimal_text &digits) {
  digits.size = 0;
  std::uint32_t top = number.limb[number.size - 1];
  int width = 1;
  for (std::uint32_t t = top; t >= 10; t /= 10) ++width;
  append_limb(digits, top, width);
  for (int i = number.size - 1; i-- > 0;) append_limb(digits, number.limb[i], 9);
}

// The exact value of a finite, non-negative double: its decimal digits, of
// which the last `fraction_digits` come after the point. A double is a whole
// number times a power of two, and 2^-k = 5^k / 10^k, so the digits of
// whole * 5^k with k fraction digits are the value exactly. The whole number
// and the power come from the double's bits.
inline void exact_decimal(double magnitude, decimal_text &digits, int &fraction_digits) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  auto biased_exponent = static_cast<int>(bits >> 52);
  std::uint64_t whole = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074; // subnormals and zero: whole * 2^-1074
  if (biased_exponent > 0) {
    whole |= std::uint64_t{1} << 52;
    exponent = biased_exponent - 1075;
  }
  static decimal_limbs number; // off the stack, which judging hosts may keep small
  number.limb[0] = static_cast<std::uint32_t>(whole % limb_base);
  number.limb[1] = static_cast<std::uint32_t>(whole / limb_base);
  number.size = 2;
  fraction_digits = 0;
  if (exponent >= 0) {
    multiply_by_power(number, 2, exponent);
  } else {
    multiply_by_power(number, 5, -exponent);
    fraction_digits = -exponent;
  }
  while (number.size > 1 && number.limb[number.size - 1] == 0) --number.size;
  decimal_digits(number, digits);
}

// Adds one to a run of decimal digits, carrying leftwards.
inline void increment(decimal_text &digits) {
  for (int i = digits.size; i-- > 0;) {
    if (digits.digit[i] != '9') {
      ++digits.digit[i];
      return;
    }
    digits.digit[i] = '0';
  }
  std::memmove(digits.digit + 1, digits.digit, static_cast<std::size_t>(digits.size));
  digits.digit[0] = '1';
  ++digits.size;
}

// A number in fixed notation: a sign, at most 309 digits before the point
// and 6 after it, and the terminating zero.
struct fixed_text {
  char text[320];
};

// As printf's "%f": six decimals, rounded to the nearest and a tie to the even
// last digit; "inf", "nan" and a minus sign whenever the sign bit is set,
// negative zero and NaN included.
inline fixed_text six_decimals(double value) {
  fixed_text out{};
  char *p = out.text;
  if (std::signbit(value)) *p++ = '-';
  if (std::isnan(value) || std::isinf(value)) {
    std::memcpy(p, std::isnan(value) ? "nan" : "inf", 4);
    return out;
  }
  constexpr int kept_fraction_digits = 6;
  int fraction_digits = 0;
  static decimal_text digits; // off the stack, which judging hosts may keep small
  exact_decimal(std::fabs(value), digits, fraction_digits);
  for (; fraction_digits < kept_fraction_digits; ++fraction_digits)
    digits.digit[digits.size++] = '0';
  // At least one digit before the point.
  if (digits.size <= fraction_digits) {
    int zeros = fraction_digits + 1 - digits.size;
    std::memmove(digits.digit + zeros, digits.digit, static_cast<std::size_t>(digits.size));
    std::memset(digits.digit, '0', static_cast<std::size_t>(zeros));
    digits.size += zeros;
  }
  // The digits past the sixth decimal are dropped, rounding the rest.
  int kept = digits.size - (fraction_digits - kept_fraction_digits);
  if (kept < digits.size) {
    char const *dropped = digits.digit + kept;
    int dropped_size = digits.size - kept;
    bool beyond_first = false;
    for (int i = 1; i < dropped_size; ++i) beyond_first |= dropped[i] != '0';
    bool above_half = dropped[0] > '5' || (dropped[0] == '5' && beyond_first);
    bool tie = dropped[0] == '5' && !beyond_first;
    bool last_odd = (digits.digit[kept - 1] - '0') % 2 == 1;
    digits.size = kept;
    if (above_half || (tie && last_odd)) increment(digits);
  }
  int point = digits.size - kept_fraction_digits;
  int start = 0;
  while (start < point - 1 && digits.digit[start] == '0') ++start;
  std::memcpy(p, digits.digit + start, static_cast<std::size_t>(point - start));
  p += point - start;
  *p++ = '.';
  std::memcpy(p, digits.digit + point, kept_fraction_digits);
  return out;
}

// judge - team, as shown in the too-large-difference message. A NaN's sign is
// not fixed by IEEE 754 arithmetic, so it is fixed here as x86-64 hardware
// gives it, whose messages are the reference: a NaN operand passes through,
// the judge value's first, and infinities of one sign give the default NaN,
// which has its sign bit set there (and clear on ARM, for one).
inline double reported_difference(double judge, double team) {
  if (std::isnan(judge)) return judge;
  if (std::isnan(team)) return team;
  double difference = judge - team;
  if (std::isnan(difference)) return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
  return difference;
}
