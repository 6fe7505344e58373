// Numbers in the messages: fixed notation with six decimals, made here rather
// than by the C library, whose printf differs between systems (the spellings
// of infinity and NaN, the sign of a NaN, the digits of large values). The
// text is the one the GNU C library's "%f" gives, on every system.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A non-negative whole number in base 10^9, least significant limb first.
using decimal_limbs = std::vector<std::uint32_t>;

constexpr std::uint32_t limb_base = 1000000000;

// factor must stay below 2^32, so that each step fits in 64 bits.
inline void multiply(decimal_limbs &number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t &limb : number) {
    std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % limb_base);
    carry = product / limb_base;
  }
  for (; carry > 0; carry /= limb_base)
    number.push_back(static_cast<std::uint32_t>(carry % limb_base));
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

inline std::string decimal_digits(decimal_limbs const &number) {
  std::string digits = std::to_string(number.back());
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(number[i]);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  return digits;
}

// The exact value of a finite, non-negative double: its decimal digits, of
// which the last `fraction_digits` come after the point. A double is a whole
// number times a power of two, and 2^-k = 5^k / 10^k, so the digits of
// whole * 5^k with k fraction digits are the value exactly.
inline std::string exact_decimal(double magnitude, int &fraction_digits) {
  int exponent = 0;
  double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent
  auto whole = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53; // magnitude = whole * 2^exponent, whole below 2^53 < 10^18
  decimal_limbs number = {static_cast<std::uint32_t>(whole % limb_base),
                          static_cast<std::uint32_t>(whole / limb_base)};
  fraction_digits = 0;
  if (exponent >= 0) {
    multiply_by_power(number, 2, exponent);
  } else {
    multiply_by_power(number, 5, -exponent);
    fraction_digits = -exponent;
  }
  while (number.size() > 1 && number.back() == 0) number.pop_back();
  return decimal_digits(number);
}

// Adds one to a string of decimal digits, carrying leftwards.
inline void increment(std::string &digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// As printf's "%f": six decimals, rounded to the nearest and a tie to the even
// last digit; "inf", "nan" and a minus sign whenever the sign bit is set,
// negative zero and NaN included.
inline std::string six_decimals(double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  constexpr int kept_fraction_digits = 6;
  int fraction_digits = 0;
  std::string digits = exact_decimal(std::fabs(value), fraction_digits);
  if (fraction_digits < kept_fraction_digits) {
    digits.append(static_cast<std::size_t>(kept_fraction_digits - fraction_digits), '0');
    fraction_digits = kept_fraction_digits;
  }
  // At least one digit before the point.
  if (digits.size() <= static_cast<std::size_t>(fraction_digits))
    digits.insert(0, static_cast<std::size_t>(fraction_digits) + 1 - digits.size(), '0');
  std::size_t kept =
      digits.size() - static_cast<std::size_t>(fraction_digits - kept_fraction_digits);
  std::string dropped = digits.substr(kept);
  digits.resize(kept);
  if (!dropped.empty()) {
    bool above_half = dropped[0] > '5' ||
                      (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
    bool tie = dropped[0] == '5' && !above_half;
    bool last_odd = (digits.back() - '0') % 2 == 1;
    if (above_half || (tie && last_odd)) increment(digits);
  }
  std::size_t point = digits.size() - kept_fraction_digits;
  std::size_t first = digits.find_first_not_of('0');
  std::size_t start = first == std::string::npos || first >= point ? point - 1 : first;
  return sign + digits.substr(start, point - start) + "." + digits.substr(point);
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
