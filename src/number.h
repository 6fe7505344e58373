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

inline bool isfloat(char const *text, double &value) {
  double scanned;
  char rest[11];
  if (std::sscanf(text, "%lf%10s", &scanned, rest) != 1) return false;
  value = scanned;
  return true;
}

// The fast path: plain decimal texts whose value is exact in a double.
//
// It reads only  [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]
// with at most 19 significant digits. The scan reads every such text whole,
// so it is a number; and when the digits fit in 53 bits and the power of ten
// is at most 22, both the digits and the power are exact doubles, so one
// multiplication or division rounds correctly, as the scan does.
//
// Returns the end of the number that starts at `p`, or null when no such
// number starts there or its value is not exact this way; the text is then
// left to isfloat. The caller checks that the token ends where the number does.
inline char const *scan_plain_decimal(char const *p, char const *end, double &value) {
  static double const powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t digits = 0;
  int significant = 0; // digits from the first non-zero one on
  char const *first_digit = p;
  for (; p < end && unsigned(*p - '0') < 10; ++p) {
    digits = digits * 10 + unsigned(*p - '0');
    significant += digits != 0;
  }
  int exponent = 0; // value = digits * 10^exponent
  bool any_digit = p != first_digit;
  if (p < end && *p == '.') {
    char const *point = p++;
    for (; p < end && unsigned(*p - '0') < 10; ++p) {
      digits = digits * 10 + unsigned(*p - '0');
      significant += digits != 0;
    }
    exponent = -static_cast<int>(p - point - 1);
    any_digit = any_digit || exponent != 0;
  }
  if (!any_digit || significant > 19) return nullptr;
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
  value = negative ? -magnitude : magnitude;
  return p;
}

// The fast path over a whole text: true only when the number is all of it.
inline bool read_plain_decimal(char const *text, std::size_t size, double &value) {
  double v = 0;
  if (scan_plain_decimal(text, text + size, v) != text + size) return false;
  value = v;
  return true;
}
