// Number reader: which texts are numbers, and their values.
//
// The C library's formatted scan is the definition, quirks included: "1e"
// reads as 1, "nan(x)" is not a whole number, "0x1p3" is 8. A text is a
// number when the floating-point conversion succeeds and nothing but
// whitespace follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

inline bool isfloat(char const *text, double &value) {
  double scanned;
  char rest[11];
  if (std::sscanf(text, "%lf%10s", &scanned, rest) != 1) return false;
  value = scanned;
  return true;
}

// Eight bytes as one little-endian word, whatever the machine's order.
inline std::uint64_t load_little_endian(void const *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

// The value of eight decimal digits, the first in the lowest byte: pairs,
// then quadruples, then the whole, each step one multiplication.
inline std::uint64_t eight_digits_value(std::uint64_t word) {
  word -= 0x3030303030303030;
  word = word * 10 + (word >> 8);
  constexpr std::uint64_t low_bytes = 0x000000FF000000FF;
  return ((word & low_bytes) * (100 + (1000000ULL << 32)) +
          ((word >> 16) & low_bytes) * (1 + (10000ULL << 32))) >>
         32;
}

// Appends the run of digits at p to `digits` and returns its end. Past 19
// digits the sum wraps, which the caller's digit count rules out.
inline char const *read_digits(char const *p, char const *end, std::uint64_t &digits) {
  static std::uint64_t const powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  constexpr std::uint64_t high_nibbles = 0xF0F0F0F0F0F0F0F0, zeros = 0x3030303030303030;
  while (end - p >= 8) {
    std::uint64_t word = load_little_endian(p);
    // Non-zero in each byte that is not a digit: a digit's high nibble is 3,
    // and stays 3 after adding 6. A carry out of a byte only reaches bytes
    // after a non-digit, which are not looked at.
    std::uint64_t not_digit =
        ((word & high_nibbles) ^ zeros) | (((word + 0x0606060606060606) & high_nibbles) ^ zeros);
    if (not_digit == 0) {
      digits = digits * 100000000 + eight_digits_value(word);
      p += 8;
      continue;
    }
    int run = __builtin_ctzll(not_digit) / 8;
    if (run <= 2) break; // a short run costs less a byte at a time
    // The run's digits moved to the top, behind leading '0's.
    word = word << (64 - 8 * run) | zeros >> (8 * run);
    digits = digits * powers_of_ten[run] + eight_digits_value(word);
    return p + run;
  }
  for (; p < end && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + unsigned(*p - '0');
  return p;
}

// The fast path: plain decimal texts whose value is exact in a double.
//
// It reads only  [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]
// with at most 19 digits after the integer part's leading zeros. The scan
// reads every such text whole, so it is a number; and when the digits fit in
// 53 bits and the power of ten is at most 22, both the digits and the power
// are exact doubles, so one multiplication or division rounds correctly, as
// the scan does.
//
// Returns the end of the number that starts at `p`, or null when no such
// number starts there or its value is not exact this way; the text is then
// left to isfloat. The caller checks that the token ends where the number does.
inline char const *scan_plain_decimal(char const *p, char const *end, double &value) {
  static double const powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Signs are random in real data: no branches on them.
  bool negative = p < end && *p == '-';
  p += p < end && (*p == '-' || *p == '+');
  char const *integer_part = p;
  while (p < end && *p == '0') ++p;
  char const *first_counted = p;
  std::uint64_t digits = 0;
  p = read_digits(p, end, digits);
  bool any_digit = p != integer_part;
  std::ptrdiff_t counted = p - first_counted;
  std::ptrdiff_t fraction_digits = 0;
  if (p < end && *p == '.') {
    char const *fraction = ++p;
    p = read_digits(p, end, digits);
    fraction_digits = p - fraction;
    any_digit = any_digit || fraction_digits > 0;
    counted += fraction_digits;
  }
  if (!any_digit || counted > 19) return nullptr;
  int exponent = -static_cast<int>(fraction_digits); // value = digits * 10^exponent
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative_exponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    char const *first_exponent_digit = p;
    int written = 0;
    for (; p < end && unsigned(*p - '0') < 10; ++p) {
      if (written > 100000) return nullptr;
      written = written * 10 + (*p - '0');
    }
    if (p == first_exponent_digit) return nullptr;
    exponent += negative_exponent ? -written : written;
  }
  if (digits > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return nullptr;
  double magnitude = static_cast<double>(digits);
  magnitude =
      exponent < 0 ? magnitude / powers_of_ten[-exponent] : magnitude * powers_of_ten[exponent];
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits ^= std::uint64_t{negative} << 63;
  std::memcpy(&value, &bits, sizeof value);
  return p;
}

// The fast path over a whole text: true only when the number is all of it.
inline bool read_plain_decimal(char const *text, std::size_t size, double &value) {
  double v = 0;
  char const *stop = scan_plain_decimal(text, text + size, v);
  if (stop == nullptr || stop != text + size) return false;
  value = v;
  return true;
}
