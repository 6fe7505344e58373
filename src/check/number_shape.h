// The setter's check: the shape of a number token, which is all the check
// needs of most numbers (their values are read only where the shape leaves
// the question open). Plain decimals are laid out by the program's own
// layout of them (parse_plain_decimal); the rare one too long for its window
// is laid out by the number scanner, which every other text goes through.
#pragma once

#include <cstdint>
#include <cstring>

#include "numbers/number_grammar.h"
#include "numbers/plain_decimal.h"

// A plain decimal, [+-] digits [. digits] [(e|E) [+-] digits], as the check
// weighs it. Written exponents are saturated far beyond any a double has.
struct decimal_shape {
  char const *end;               // the byte after the decimal
  bool integer;                  // digits alone
  bool zero;                     // every digit 0
  std::int64_t unit_exponent;    // the unit of the last digit is 10^unit_exponent
  std::int64_t leading_exponent; // 10^leading_exponent <= |value| < 10^(leading_exponent + 1)
};

// The check's shape of a decimal that the layout took, ending at `end`.
inline void shape_of_layout(plain_decimal const &p, char const *end, decimal_shape &d) {
  char const *integer = p.digits, *integer_end = integer + p.integer_digits;
  bool point = integer_end < end && *integer_end == '.';
  char const *fraction = integer_end + point, *fraction_end = fraction + p.fraction_digits;
  bool exponent = fraction_end < end && (*fraction_end | 0x20) == 'e';
  char const *first = integer;
  while (first < integer_end && *first == '0') ++first;
  char const *fraction_first = fraction;
  if (first == integer_end)
    while (fraction_first < fraction_end && *fraction_first == '0') ++fraction_first;
  d.end = end;
  d.integer = !point && !exponent;
  d.zero = first == integer_end && fraction_first == fraction_end;
  d.unit_exponent = p.exponent - p.fraction_digits;
  d.leading_exponent = first < integer_end ? p.exponent + (integer_end - first) - 1
                                           : p.exponent - (fraction_first - fraction) - 1;
}

// The same for a token [text, end) longer than the layout's window, from
// what the scanner kept: the magnitude of its digits, and where its point
// and exponent are. False when the token is no plain decimal.
inline bool shape_of_long_token(char const *text, char const *end, decimal_shape &d) {
  number_scanner &s = fresh_scanner(scanner_use::whole_token);
  if (scan_number(s, text, end) != end || s.hexadecimal) return false;
  bool exponent = s.step == number_step::exponent && is_decimal_digit(end[-1]);
  bool plain = s.step == number_step::after_zero ||
               (s.step == number_step::mantissa && s.got_digit) || exponent;
  if (!plain) return false;
  std::int64_t written = s.negative_exponent ? -s.written_exponent : s.written_exponent;
  char const *mantissa_end = end;
  if (exponent)
    while ((*--mantissa_end | 0x20) != 'e') {
    }
  auto size = static_cast<std::size_t>(mantissa_end - text);
  char const *point = static_cast<char const *>(std::memchr(text, '.', size));
  std::int64_t fraction_digits = point != nullptr ? mantissa_end - point - 1 : 0;
  d.end = end;
  d.integer = point == nullptr && !exponent;
  d.zero = !s.significant;
  d.unit_exponent = written - fraction_digits;
  d.leading_exponent = s.significant ? static_cast<std::int64_t>(s.kept) - 1 + s.scale + written
                                     : written - fraction_digits - 1;
  return true;
}

// The shape of the token [text, end), which holds no whitespace; false when
// it is no plain decimal. The byte at `end` is readable.
inline bool shape_of_token(char const *text, char const *end, decimal_shape &d) {
  plain_decimal p;
  if (char const *stop = parse_plain_decimal(text, end, p)) {
    if (stop != end) return false;
    shape_of_layout(p, end, d);
    return true;
  }
  // (A long word is no number: the scanner would go through all of it.)
  return end - text >= plain_decimal_window - 1 && starts_as_number(text) &&
         shape_of_long_token(text, end, d);
}
