// Hexadecimal numbers at speed: [+-] 0x hexdigits [. hexdigits] [p [+-] digits]
// with 1 to 16 mantissa digits, as printf's %a writes them, read in one pass
// over the digit masks of their first bytes. Every other text goes to the
// scanner (number_grammar.h), which reads any hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/digit_blocks.h"
#include "numbers/number_value.h"
#include "support/byte_classes.h"
#include "support/compiler.h"

// Whether the text at p starts as a hexadecimal number does, with "0x" after
// a sign if any. 3 bytes at p are read.
inline bool starts_hexadecimal(char const *p) {
  int sign = (p[0] == '-') | (p[0] == '+');
  return (p[sign] == '0') & ((p[sign + 1] | 0x20) == 'x');
}

// Bytes of a text that read_hex_number looks at: the number must end within
// its first 32, and 16 more are read.
constexpr int hex_number_window = 48;

// The hexadecimal number at `text`, which starts as one (starts_hexadecimal)
// and has hex_number_window bytes readable: as read_hex_number, whose work it
// is once the bytes are buffered.
IN_LINE inline char const *read_buffered_hex_number(char const *text, double &value) {
  int sign = (text[0] == '-') | (text[0] == '+');
  // Bit i is set where a run of hexadecimal digits ends: at every other byte
  // of the first 32, and at all bytes past them.
  std::uint64_t run_ends =
      ~(std::uint64_t{hex_digit_bits(text)} | std::uint64_t{hex_digit_bits(text + 16)} << 16);
  auto run_end = [run_ends](int from) { return run_end_at(run_ends, from); };
  int first = sign + 2;
  int i = run_end(first);
  int integer_digits = i - first, fraction_digits = 0;
  if (text[i] == '.') {
    int fraction_end = run_end(i + 1);
    fraction_digits = fraction_end - i - 1;
    i = fraction_end;
  }
  // At most 3 + 16 + 1 bytes so far: i is below 32, where the runs are known.
  int count = integer_digits + fraction_digits;
  if (count == 0 || count > 16) return nullptr;
  std::int64_t exponent = 0;
  if ((text[i] | 0x20) == 'p') {
    int exponent_first = i + 1;
    bool negative_exponent = text[exponent_first] == '-';
    exponent_first += negative_exponent | (text[exponent_first] == '+');
    // Bytes up to 38 read; at most 4 digits, ending by byte 26.
    int length = count_trailing_zeros(~std::uint64_t{digit_bits(text + exponent_first)});
    if (length == 0 || length > 4) return nullptr;
    exponent = four_digits_value(text + exponent_first, length);
    if (negative_exponent) exponent = -exponent;
    i = exponent_first + length;
  }
  if (!is_space(static_cast<unsigned char>(text[i]))) return nullptr;
  std::uint64_t m = hex_mantissa_value(text + first, integer_digits, count);
  value = hex_value_of(m, exponent - 4 * fraction_digits, false, text[0] == '-');
  return text + i;
}

// The hexadecimal number at p, ended by whitespace or by `end`: its end, with
// its value, or null to leave the text to the scanner (more than 16 mantissa
// digits, an exponent of more than 4 digits, an exponent marker with no digit
// after it, "0x." and every text that is not a number).
//
// Exact because: such a text is one the scanner takes whole as a number (a
// digit after "0x", a point at most, then "p" and digits, then the token's
// end), and it keeps every one of its at most 16 digits, so its mantissa is
// their value m < 2^64 with nothing dropped, and its exponent the written one
// (below 10^4, under the scanner's cap) less 4 for each digit after the
// point. hex_value_of, the scanner's own rounding, gets the same m, exponent,
// no sticky digit and sign here, so the value is the scanner's.
inline char const *read_hex_number(char const *p, char const *end, double &value) {
  std::ptrdiff_t size = end - p;
  if (size < 3 || !starts_hexadecimal(p)) return nullptr;
  // Near `end`, the bytes are read from a copy that goes on with spaces: a
  // number that reaches `end` ends there.
  char copy[hex_number_window];
  char const *text = p;
  if (size < hex_number_window) {
    std::memset(copy, ' ', sizeof copy);
    std::memcpy(copy, p, static_cast<std::size_t>(size));
    text = copy;
  }
  char const *stop = read_buffered_hex_number(text, value);
  return stop == nullptr ? nullptr : p + (stop - text);
}
