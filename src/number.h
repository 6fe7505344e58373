// Number reader: which texts are numbers, and their values.
//
// A text is a number exactly when the C library's formatted scan with the
// pattern "%lf%10s" reports one conversion: a floating-point number that the
// scan accepts, followed by nothing but whitespace. The reader follows that
// scan byte for byte, quirks included, so that verdicts do not depend on the
// platform's C library:
// - the scan takes bytes greedily and converts what it took, so a dangling
//   exponent marker still reads: "1e" and "1e+" are 1, "0x1p" is 1;
// - it takes "0x" only with something after it: "0x" is no number, "0x." is 0;
// - a word must be whole: "inf", "infinity" and "nan" in any letter case,
//   while "infinit" fails; "nan(1)" leaves "(1)" behind, so it is no number.
//
// The reader is resumable: a token can be fed in pieces, so that a team
// token of any length is read in bounded memory. Decimal values are rounded
// by fast_float, correctly, as the C library rounds them; hexadecimal values
// are rounded here.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>
#include <limits>

#include "digit_blocks.h"
#include "text.h"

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

  // The written exponent, saturated far beyond any that could matter.
  bool negative_exponent = false;
  std::int64_t written_exponent = 0;
};

inline bool is_decimal_digit(unsigned char c) {
  return static_cast<unsigned>(c - '0') < 10;
}

// Whether all eight bytes of the word are hexadecimal digits: each in '0'
// to '9', or in 'a' to 'f' once lowered. No sum carries out of a byte.
inline bool are_hex_digits(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101, high = 0x8080808080808080;
  // The high bit of each byte of `bytes` in [first, last].
  auto in_range = [](std::uint64_t bytes, unsigned first, unsigned last) {
    std::uint64_t low_seven = bytes & ~high;
    return (low_seven + (0x80 - first) * ones) & ~(low_seven + (0x80 - last - 1) * ones) & ~bytes &
           high;
  };
  // Lowering maps no other byte into 'a' to 'f', but it would map bytes
  // 0x10 to 0x19 onto the digits: those are tested as they are.
  return (in_range(word, '0', '9') | in_range(word | 0x20 * ones, 'a', 'f')) == high;
}

// The value of a hexadecimal digit, or -1.
inline int hex_digit_value(unsigned char c) {
  if (is_decimal_digit(c)) return c - '0';
  unsigned char lower = c | 0x20;
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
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
      } else if (s.hexadecimal && hex_digit_value(c) >= 0) {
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
        for (int value; p < end && (value = hex_digit_value(static_cast<unsigned char>(*p))) >= 0;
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
        // The whole run here; once saturated, digits are only stepped over.
        for (; p < end && is_decimal_digit(static_cast<unsigned char>(*p)) &&
               s.written_exponent < 1000000000000;
             ++p)
          s.written_exponent = s.written_exponent * 10 + (*p - '0');
        p = decimal_run_end(p, end);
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

// The kept hexadecimal digits m and the exponent b give m * 2^b, plus a little
// when `sticky`. The C library rounds it to nearest, ties to even, from the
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
inline double hex_value(number_scanner const &s) {
  std::uint64_t m = s.hex_mantissa;
  if (m == 0) return with_sign(s, 0.0);
  int top = 63;
  while ((m >> top) == 0) --top;
  std::int64_t e = top + total_exponent(s); // 2^e <= value < 2^(e + 1)
  if (e > 1023) return with_sign(s, HUGE_VAL);
  if (e < -1075) return with_sign(s, 0.0); // below half the smallest subnormal
  std::uint64_t head = m, round_bit = 0;
  bool later_bits = s.sticky;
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
  return with_sign(s, value * power_of_two(static_cast<int>(last)));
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

// A plain decimal, [+-] digits [. digits] [(e|E) [+-] digits], as the grammar
// pass lays it out: where its digits are, and its written exponent. The
// value stages below read the digits from there.
struct plain_decimal {
  char const *digits; // the first mantissa byte, after the sign
  int integer_digits; // digits before the point; the point follows
  int fraction_digits;
  std::int64_t exponent; // saturated far beyond any that could matter
  bool negative;
};

// Bytes of a text that the grammar pass reads at once. A number that does
// not end within them goes to the scanner.
constexpr int plain_decimal_window = 64;

// Lays out the plain decimal at the start of `text`, looking at its first
// `width` bytes (32 or 63), of which `digits` marks the decimal digits; 16
// bytes after them are read too. Returns the offset of the number's end,
// -1 when the text is no plain decimal ending at whitespace, or -2 when the
// number may go on past `width`.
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
  if (i < width && text[i] == '.') {
    int fraction_end = run_end(i + 1);
    d.fraction_digits = fraction_end - i - 1;
    i = fraction_end;
  }
  if (i >= width) return -2;
  if (d.integer_digits + d.fraction_digits == 0) return -1;
  if ((text[i] | 0x20) == 'e') {
    int first = i + 1;
    bool negative_exponent = text[first] == '-';
    first += negative_exponent | (text[first] == '+');
    if (first >= width) return -2;
    i = run_end(first);
    if (i >= width) return -2;
    int length = i - first;
    if (length == 0) return -1;
    std::int64_t exponent;
    if (length <= 8) {
      // In one step: the digits moved to the top of a word, behind '0's.
      exponent = static_cast<std::int64_t>(
          eight_digits_value(load_little_endian(text + first) << (8 * (8 - length)) |
                             (0x3030303030303030 & first_bytes_of_word(8 - length))));
    } else {
      // Saturated far beyond any exponent that could matter.
      while (text[first] == '0') ++first;
      exponent = i - first > 12 ? 1000000000000 : 0;
      for (; exponent < 1000000000000 && first < i; ++first)
        exponent = exponent * 10 + (text[first] - '0');
    }
    d.exponent = negative_exponent ? -exponent : exponent;
  }
  return is_space(static_cast<unsigned char>(text[i])) ? i : -1;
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
  if (stop == -2) {
    digits |= std::uint64_t{digit_bits(text + 32)} << 32 | std::uint64_t{digit_bits(text + 48)}
                                                               << 48;
    stop = lay_out_plain_decimal(text, digits, plain_decimal_window - 1, d);
  }
  if (stop < 0) return nullptr;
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

inline char const *read_plain_decimal(char const *p, char const *end, double &value) {
  plain_decimal d;
  char const *stop = parse_plain_decimal(p, end, d);
  return stop != nullptr && plain_decimal_value(d, value) ? stop : nullptr;
}

// 10^q, correctly rounded, for q from -300 to 300. The table is filled at its
// first use, not before main: most runs never need it. (Plain statics, not a
// guarded one, so that no C++ runtime is needed.)
inline double power_of_ten(int q) {
  static double of_ten[601]; // 10^(q + 300)
  static bool filled = false;
  if (!filled) {
    for (int k = -300; k <= 300; ++k) {
      char text[8] = {'1', 'e', k < 0 ? '-' : '+'};
      int magnitude = k < 0 ? -k : k;
      text[3] = static_cast<char>('0' + magnitude / 100);
      text[4] = static_cast<char>('0' + magnitude / 10 % 10);
      text[5] = static_cast<char>('0' + magnitude % 10);
      fast_float::from_chars(text, text + 6, of_ten[k + 300]);
    }
    filled = true;
  }
  return of_ten[q + 300];
}

// How close approximate_value comes: within this relative distance of the
// exact stage's value, for every text it accepts.
constexpr double approximation_error = 0x1p-45;

// The approximate value stage: the first 16 significant digits of the
// mantissa as an integer, times a power of ten from a table. False out of the
// range where its bound holds. `end` bounds the bytes that may be read: the
// number's and after.
//
// Within approximation_error because: the 16 digits w are at least 10^15 (or
// all 0, and the value is exactly 0), so the dropped digits are less than
// 10^-15 < 2^-49.8 of the value. Three roundings to nearest follow, each
// within 2^-53: w (below 10^16 < 2^54) to a double, the table's power of ten,
// and the product; a wider evaluation format only makes them closer. With
// q in [-300, 280], the product lies between 10^-285 and 10^296, normal
// doubles, so no rounding is a subnormal's or an overflow. That is
// 1.0e-15 + 3.4e-16 of the value, below 2^-49; the exact stage's value is
// within 2^-53 of the value too, so the two are within 2^-45 of each other.
inline bool approximate_value(plain_decimal const &d, char const *end, double &value) {

  // Leading zeros only scale the value: the digits read start at the first
  // other digit, so that they are all significant.
  char const *first = d.digits;
  int integer_digits = d.integer_digits, n = d.integer_digits + d.fraction_digits;
  bool past_point = false;
  if ((integer_digits == 0) | (*first == '0')) {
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
  sixteen_digits w =
      read_sixteen_digits(first, past_point ? 16 : std::min(integer_digits, 16), std::min(n, 16));
  // The sixteen digits are the mantissa times 10^(16 - n). They are below
  // 10^16, and from 10^15 on when they are not all 0: within these powers,
  // the value lies between 2^-1000 and 2^1000.
  std::int64_t q = d.exponent - d.fraction_digits + (n - 16);
  if (q < -300 || q > 280) return false;
  // The sign goes on the digits, below 2^63, before they convert.
  auto digits = static_cast<std::int64_t>(w.first) * 100000000 + w.second;
  value = static_cast<double>(d.negative ? -digits : digits) * power_of_ten(static_cast<int>(q));
  return true;
}

// Reads the token that starts at p and ends at the first whitespace byte or
// at `end`, and returns the token's end: the fast path for plain decimals,
// the scanner for every other text.
inline char const *read_token_number(char const *p, char const *end, bool &is_number,
                                     double &value) {
  if (char const *stop = read_plain_decimal(p, end, value)) {
    is_number = true;
    return stop;
  }
  number_scanner s;
  char const *stop = scan_number(s, p, end);
  is_number = number_value(s, value);
  return stop;
}

// Reads a whole token, which holds no whitespace.
inline bool read_number(char const *text, std::size_t size, double &value) {
  bool is_number;
  read_token_number(text, text + size, is_number, value);
  return is_number;
}

// Reads a zero-terminated text as the scan does: whitespace may come before
// and after the number, nothing else.
inline bool isfloat(char const *text, double &value) {
  char const *end = text + std::strlen(text);
  while (text < end && is_space(static_cast<unsigned char>(*text))) ++text;
  bool is_number;
  double read;
  char const *stop = read_token_number(text, end, is_number, read);
  for (; stop < end; ++stop)
    if (!is_space(static_cast<unsigned char>(*stop))) return false;
  if (is_number) value = read;
  return is_number;
}
