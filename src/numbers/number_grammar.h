// Number grammar: which texts are numbers, byte by byte.
//
// A text is a number exactly when the C library's formatted scan with the
// pattern "%lf%10s" reports one conversion: a floating-point number that the
// scan accepts, followed by nothing but whitespace. The scanner here follows
// that scan byte for byte, quirks included, so that verdicts do not depend on
// the platform's C library:
// - the scan takes bytes greedily and converts what it took, so a dangling
//   exponent marker still reads: "1e" and "1e+" are 1, "0x1p" is 1;
// - it takes "0x" only with something after it: "0x" is no number, "0x." is 0;
// - a word must be whole: "inf", "infinity" and "nan" in any letter case,
//   while "infinit" fails; "nan(1)" leaves "(1)" behind, so it is no number.
//
// The scanner is resumable: a token can be fed in pieces, so that a team
// token of any length is read in bounded memory. It keeps what the value
// needs (number_value.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "numbers/digit_blocks.h"
#include "support/byte_classes.h"
#include "support/invariant.h"

// Where the scan is in a number text. Each step names what has been taken.
enum class number_step : std::uint8_t {
  start,           // nothing
  after_sign,      // a sign
  in_word,         // part of "nan" or "infinity"
  after_zero,      // a leading 0, which may begin "0x"
  mantissa,        // digits and at most one point
  exponent_marker, // the mantissa and 'e' (or 'p' after "0x")
  exponent,        // the marker, a sign or digits: only digits may follow
  number_ended,    // a whole number: nothing but the token's end may follow
  rejected,        // not a number, whatever follows
};

// Significant decimal digits kept. A double's value is decided by at most
// 768 of them; past those, only whether any later digit is non-zero matters.
constexpr std::size_t kept_decimal_digits = 800;

struct number_scanner {
  number_step step = number_step::start;
  bool negative = false;
  bool hexadecimal = false;
  bool got_digit = false; // a mantissa digit, leading zeros included
  bool got_point = false;
  // Set at a zero byte: the text ends there, and the token's later bytes
  // take no part.
  bool text_ended = false;
  // The word being matched ("nan" or "infinity") and how much of it is taken.
  char const *word = nullptr;
  std::uint8_t word_taken = 0;

  // The mantissa's value is (the kept digits) * base^scale, plus a little
  // more when `sticky`: a non-zero digit came after the kept ones. Leading
  // zeros are not kept; the base is 10 or, after "0x", 2 with 4 bits a digit.
  bool significant = false;
  bool sticky = false;
  std::int64_t scale = 0;
  // Decimal: the kept digits as text, with room for the sticky digit and the
  // exponent that the value stage appends.
  std::size_t kept = 0;
  char digits[kept_decimal_digits + 32];
  // Hexadecimal: up to 16 kept digits.
  std::uint64_t hex_mantissa = 0;
  int hex_kept = 0;

  // The written exponent, capped (see add_exponent_digits).
  bool negative_exponent = false;
  std::int64_t written_exponent = 0;
};

// The scanners of a run, in static storage: a scanner's digits, some 800
// bytes, stay off the stack, which a judging host may hold to 16 KiB, of
// which the system's random placement of the stack may take half. A whole
// token's scanner and a streamed team token's are apart, as the second is
// in use while a judge token may be read.
enum class scanner_use { whole_token, streamed_token };
alignas(number_scanner) inline unsigned char scanner_storage[2][sizeof(number_scanner)];

// A scanner made new, at the start of a text.
inline number_scanner &fresh_scanner(scanner_use use) {
  return *::new (static_cast<void *>(scanner_storage[static_cast<int>(use)])) number_scanner;
}

// Exponents are read up to this cap, far beyond any that could matter: a
// double's decimal exponents lie within 400 of 0, and a mantissa's digits
// move the exponent by at most their count, which for any input of less than
// a terabyte stays far below the cap.
constexpr std::int64_t exponent_cap = 1000000000000;

// Adds the decimal digits [p, end) to a written exponent. Once the exponent
// reaches the cap, later digits are only stepped over.
inline void add_exponent_digits(std::int64_t &exponent, char const *p, char const *end) {
  for (; p < end && exponent < exponent_cap; ++p) exponent = exponent * 10 + (*p - '0');
}

inline bool is_decimal_digit(unsigned char c) {
  return static_cast<unsigned>(c - '0') < 10;
}

// The C library's scan starts a number with a sign, a digit, a point, or the
// words inf and nan.
inline bool may_start_number(char c) {
  return is_decimal_digit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
         (c | 0x20) == 'i' || (c | 0x20) == 'n';
}

// Whether the token at p starts as a number text may, after its sign.
inline bool starts_as_number(char const *p) {
  return may_start_number(p[(p[0] == '+') | (p[0] == '-')]);
}

// Whether all eight bytes of the word are hexadecimal digits: each in '0'
// to '9', or in 'a' to 'f' once lowered. No sum carries out of a byte.
inline bool are_hex_digits(std::uint64_t word) {
  // Lowering maps no other byte into 'a' to 'f', but it would map bytes
  // 0x10 to 0x19 onto the digits: those are tested as they are.
  return (bytes_in_range(word, '0', '9') | bytes_in_range(word | 0x20 * byte_ones, 'a', 'f')) ==
         byte_highs;
}

constexpr int not_a_hex_digit = -1;

// The value of a hexadecimal digit, or not_a_hex_digit.
inline int hex_digit_value(unsigned char c) {
  if (is_decimal_digit(c)) return c - '0';
  unsigned char lower = c | 0x20;
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return not_a_hex_digit;
}

inline bool has_non_zero_digit(char const *p, char const *end) {
  for (; p < end; ++p)
    if (*p != '0') return true;
  return false;
}

// Takes a run of decimal mantissa digits.
inline void take_decimal_digits(number_scanner &s, char const *p, char const *end) {
  s.got_digit = true;
  if (!s.significant) {
    char const *first = p;
    while (end - p >= 8 && load_little_endian(p) == 0x3030303030303030) p += 8;
    while (p < end && *p == '0') ++p;
    if (s.got_point) s.scale -= p - first;
    if (p == end) return;
    s.significant = true;
  }
  std::size_t n = static_cast<std::size_t>(end - p);
  std::size_t taken = std::min(n, kept_decimal_digits - s.kept);
  std::memcpy(s.digits + s.kept, p, taken);
  s.kept += taken;
  INVARIANT(s.kept <= kept_decimal_digits);
  if (s.got_point) s.scale -= static_cast<std::int64_t>(taken);
  if (taken == n) return;
  // Integer digits past the kept ones still count for the magnitude.
  if (!s.got_point) s.scale += static_cast<std::int64_t>(n - taken);
  for (char const *q = p + taken; q < end && !s.sticky; ++q) s.sticky = *q != '0';
}

inline void take_hex_digit(number_scanner &s, int value) {
  s.got_digit = true;
  if (!s.significant && value == 0) {
    if (s.got_point) s.scale -= 4;
    return;
  }
  s.significant = true;
  if (s.hex_kept < 16) {
    s.hex_mantissa = s.hex_mantissa << 4 | static_cast<unsigned>(value);
    ++s.hex_kept;
    INVARIANT(s.hex_kept <= 16);
    if (s.got_point) s.scale -= 4;
  } else {
    if (!s.got_point) s.scale += 4;
    s.sticky = s.sticky || value != 0;
  }
}

// The scan has taken everything it will of the number: did it convert?
// A sign alone, "0x" alone or a decimal without a digit does not.
inline number_step conversion_end(number_scanner const &s) {
  bool converted = s.hexadecimal ? s.got_digit || s.got_point : s.got_digit;
  return converted ? number_step::number_ended : number_step::rejected;
}

// Where the scan stands once the text ends.
inline bool ends_as_number(number_scanner const &s) {
  switch (s.step) {
  case number_step::in_word:
    // "inf" is whole, and so are "nan" and "infinity".
    return s.word_taken == std::strlen(s.word) || (s.word[0] == 'i' && s.word_taken == 3);
  case number_step::after_zero:
  case number_step::exponent_marker:
  case number_step::exponent:
  case number_step::number_ended:
    return true;
  case number_step::mantissa:
    return conversion_end(s) == number_step::number_ended;
  default:
    return false;
  }
}

// Scans bytes of one token from p, up to the first whitespace byte (the
// token's end) or to `end`, and returns where it stopped. The scanner keeps
// its place, so the token may be fed in pieces.
inline char const *scan_number(number_scanner &s, char const *p, char const *end) {
  while (p < end) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (is_space(c)) return p;
    if (c == '\0' && !s.text_ended) {
      s.step = ends_as_number(s) ? number_step::number_ended : number_step::rejected;
      s.text_ended = true;
    }
    switch (s.text_ended ? number_step::rejected : s.step) {
    case number_step::start:
      s.step = number_step::after_sign;
      if (c == '-' || c == '+') {
        s.negative = c == '-';
        ++p;
      }
      break;
    case number_step::after_sign:
      if ((c | 0x20) == 'n' || (c | 0x20) == 'i') {
        s.word = (c | 0x20) == 'n' ? "nan" : "infinity";
        s.word_taken = 1;
        s.step = number_step::in_word;
        ++p;
      } else if (c == '0') {
        s.step = number_step::after_zero;
        ++p;
      } else {
        s.step = number_step::mantissa;
      }
      break;
    case number_step::in_word:
      if (s.word[s.word_taken] != '\0' && (c | 0x20) == s.word[s.word_taken]) {
        ++s.word_taken;
        ++p;
      } else {
        s.step = ends_as_number(s) ? number_step::number_ended : number_step::rejected;
      }
      break;
    case number_step::after_zero:
      s.step = number_step::mantissa;
      if ((c | 0x20) == 'x') {
        s.hexadecimal = true;
        ++p;
      } else {
        s.got_digit = true;
      }
      break;
    case number_step::mantissa:
      if (!s.hexadecimal && is_decimal_digit(c)) {
        char const *run_end = decimal_run_end(p, end);
        take_decimal_digits(s, p, run_end);
        p = run_end;
      } else if (s.hexadecimal && hex_digit_value(c) != not_a_hex_digit) {
        // The whole run here, not a turn of the outer loop for each digit.
        // Leading zeros and digits past the kept ones go eight at a time:
        // they only scale the value, and the latter tell whether any is not 0.
        constexpr std::uint64_t zeros = 0x3030303030303030;
        for (; !s.significant && end - p >= 8 && load_little_endian(p) == zeros; p += 8) {
          s.got_digit = true;
          if (s.got_point) s.scale -= 32;
        }
        for (; s.hex_kept == 16 && end - p >= 8 && are_hex_digits(load_little_endian(p)); p += 8) {
          if (!s.got_point) s.scale += 32;
          s.sticky = s.sticky || load_little_endian(p) != zeros;
        }
        for (int value; p < end && (value = hex_digit_value(static_cast<unsigned char>(*p))) !=
                                       not_a_hex_digit;
             ++p)
          take_hex_digit(s, value);
      } else if (c == '.' && !s.got_point) {
        s.got_point = true;
        ++p;
      } else if (s.got_digit && (c | 0x20) == (s.hexadecimal ? 'p' : 'e')) {
        s.step = number_step::exponent_marker;
        ++p;
      } else {
        s.step = conversion_end(s);
      }
      break;
    case number_step::exponent_marker:
      s.step = number_step::exponent;
      if (c == '-' || c == '+') {
        s.negative_exponent = c == '-';
        ++p;
      }
      break;
    case number_step::exponent:
      if (is_decimal_digit(c)) {
        // The whole run here.
        char const *run_end = decimal_run_end(p, end);
        add_exponent_digits(s.written_exponent, p, run_end);
        p = run_end;
      } else {
        s.step = number_step::number_ended;
      }
      break;
    case number_step::number_ended:
      s.step = number_step::rejected;
      break;
    case number_step::rejected:
      // The token's other bytes no longer matter: step to its end.
      while (p < end && !is_space(static_cast<unsigned char>(*p))) ++p;
      return p;
    }
  }
  return p;
}

// The mantissa's power (of ten, or of two) with the written exponent.
inline std::int64_t total_exponent(number_scanner const &s) {
  return s.scale + (s.negative_exponent ? -s.written_exponent : s.written_exponent);
}

inline double with_sign(number_scanner const &s, double magnitude) {
  return s.negative ? -magnitude : magnitude;
}
