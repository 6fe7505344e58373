// The setter's check: `--check judge_ans [options]` reads a judge answer once,
// as a comparison reads it (the same tokens, the same number reader), and
// names what in it, under those options, can turn a correct team output into
// a wrong answer or a wrong one into an accepted one.
//
// Findings go to standard output one a line, as compilers write theirs
// (judge_ans:LINE:COLUMN: what and why), then a summary. Findings of one kind
// are grouped, with their count and first places, so that an answer of a
// million lines gives a few lines. The exit status is diff's: 0 nothing
// found, 1 findings, 2 trouble (a bad command line, a file that cannot be
// read), which standard error explains.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "check/check_bulk.h"
#include "input/byte_reader.h"
#include "numbers/digit_blocks.h"
#include "numbers/number.h"
#include "run/verdict.h"
#include "start/help.h"
#include "start/options.h"
#include "support/byte_classes.h"
#include "support/compiler.h"
#include "system/platform.h"

constexpr int check_clean_status = 0;
constexpr int check_findings_status = 1;
constexpr int check_trouble_status = 2;

inline char const *const CHECK_USAGE = "Usage: %s --check judge_ans [options]";

// Listed in the order their lines come when several share a place.
enum finding_kind {
  no_token,
  long_token,
  zero_byte,
  byte_outside_ascii,
  non_finite_number,
  hexadecimal_number,       // numbers only in the C library's forms:
  dangling_exponent_number, // each its own group, named by its own words
  integer_number,
  coarse_number,
  carriage_return,
  trailing_space,
  blank_lines,
  no_final_newline,
  finding_kinds
};

struct text_place {
  std::uint64_t line, column;
};

// The places named for each kind; the others are only counted.
constexpr int named_places = 3;

struct finding_group {
  std::uint64_t count;
  text_place places[named_places];
  // The first finding in words, with what a correct output gets and what to
  // do: written once, so that counting the others costs nothing.
  char what[512];
};

// Off the stack, which judging hosts may keep small.
inline finding_group finding_groups[finding_kinds];
inline char tolerance_words[160];
inline char quoted_token[32 * 4 + 8];

// Counts a finding; true for the first of its kind, which the caller then
// describes.
inline bool first_of_kind(finding_kind kind, text_place place) {
  finding_group &g = finding_groups[kind];
  if (g.count < named_places) g.places[g.count] = place;
  return g.count++ == 0;
}

PRINTF_STYLE(2, 3) inline void describe(finding_kind kind, char const *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(finding_groups[kind].what, sizeof finding_groups[kind].what, format, args);
  va_end(args);
}

// A token for a message: at most 32 bytes of it, control bytes as \xHH, and
// "..." where it goes on. Bytes outside ASCII pass as they are, so that
// UTF-8 text reads as written.
inline char const *quote(char const *p, std::size_t n) {
  std::size_t shown = n > 32 ? 32 : n;
  while (shown < n && shown > 0 && (static_cast<unsigned char>(p[shown]) & 0xC0) == 0x80) --shown;
  char *out = quoted_token;
  for (std::size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == 0x7F)
      out += std::snprintf(out, 5, "\\x%02X", c);
    else
      *out++ = static_cast<char>(c);
  }
  std::strcpy(out, shown < n ? "..." : "");
  return quoted_token;
}

// Where the check is in the judge answer, and what it has seen so far.
struct answer_walk {
  comparison_settings settings;
  std::uint64_t line = 1;
  std::uint64_t line_start = 0; // the offset of the current line's first byte
  std::uint64_t tokens = 0;
  std::uint64_t numbers = 0;
  bool ends_with_newline = false;
  // For space_change_sensitive: whitespace since the last token on this line,
  // and blank lines since the last line that had a token.
  bool line_has_token = false;
  bool space_pending = false;
  text_place space_place = {0, 0};
  std::uint64_t blank_run = 0;
  std::uint64_t blank_run_line = 0;
};

inline std::uint64_t offset_of(byte_reader const &r, char const *p) {
  return r.end_offset - static_cast<std::uint64_t>(r.buf + r.end - p);
}

inline text_place place_of(answer_walk const &w, std::uint64_t offset) {
  return {w.line, offset - w.line_start + 1};
}

inline void end_space_run(answer_walk &w) {
  if (!w.space_pending) return;
  w.space_pending = false;
  if (first_of_kind(trailing_space, w.space_place))
    describe(trailing_space,
             "space or tab at the end of a line: under space_change_sensitive a correct output "
             "without it is a wrong answer; strip trailing spaces and tabs from the answer");
}

inline void end_blank_run(answer_walk &w, char const *where) {
  if (first_of_kind(blank_lines, {w.blank_run_line, 1}))
    describe(blank_lines,
             "%llu blank line%s %s: under space_change_sensitive a correct output without %s is a "
             "wrong answer; remove %s unless the problem asks for %s",
             static_cast<unsigned long long>(w.blank_run), w.blank_run == 1 ? "" : "s", where,
             w.blank_run == 1 ? "it" : "them", w.blank_run == 1 ? "it" : "them",
             w.blank_run == 1 ? "it" : "them");
  w.blank_run = 0;
}

// Whitespace under space_change_sensitive, which a correct output must match
// byte for byte: what a program that prints the usual way does not write.
inline void check_space(answer_walk &w, unsigned char b, text_place place) {
  switch (b) {
  case '\n':
    end_space_run(w);
    if (!w.line_has_token && w.blank_run++ == 0) w.blank_run_line = place.line;
    w.line_has_token = false;
    break;
  case '\r':
    end_space_run(w);
    if (first_of_kind(carriage_return, place))
      describe(carriage_return,
               "carriage return: under space_change_sensitive a correct output with plain "
               "newlines is a wrong answer; strip carriage returns from the answer");
    break;
  case ' ':
  case '\t':
    if (!w.space_pending) w.space_place = place;
    w.space_pending = true;
    break;
  default:
    break;
  }
}

inline void take_newline(answer_walk &w, std::uint64_t offset) {
  ++w.line;
  w.line_start = offset + 1;
}

inline void take_space(answer_walk &w, byte_reader const &r, char const *p) {
  unsigned char b = static_cast<unsigned char>(*p);
  std::uint64_t offset = offset_of(r, p);
  w.ends_with_newline = b == '\n';
  check_space(w, b, place_of(w, offset));
  if (b == '\n') take_newline(w, offset);
}

inline bool is_digit_byte(char c) {
  return is_decimal_digit(static_cast<unsigned char>(c));
}

// The shape of a plain decimal, [+-] digits [. digits] [(e|E) [+-] digits],
// which is all the check needs of most numbers: their values are read only
// where the shape leaves the answer open.
struct decimal_shape {
  char const *end; // the byte after the decimal, or where it stopped fitting
  bool integer;    // digits alone
  bool zero;       // every digit 0
  // Written exponents are saturated far beyond any a double has.
  std::int64_t unit_exponent;    // the unit of the last digit is 10^unit_exponent
  std::int64_t leading_exponent; // 10^leading_exponent <= |value| < 10^(leading_exponent + 1)
};

// The end of the run of digits at q. Where the 48 bytes from `base` are in
// the buffer, `non_digits` marks those that are no digit (and every bit from
// 48 on), and sixteen bytes are looked at in one step; elsewhere it is 0.
inline char const *digits_end(char const *q, char const *base, std::uint64_t non_digits) {
  std::ptrdiff_t at = q - base;
  if (non_digits != 0 && at < 48) {
    std::ptrdiff_t end = count_trailing_zeros(non_digits & ~std::uint64_t{0} << at);
    if (end < 48) return base + end;
    q = base + 48;
  }
  while (is_digit_byte(*q)) ++q;
  return q;
}

// The shape of a decimal from its parts: its significant integer digits (after
// leading zeros), its fraction's digits and the zeros that start them, and
// its written exponent.
inline void set_shape(decimal_shape &d, bool integer, std::int64_t significant_digits,
                      std::int64_t fraction_digits, std::int64_t fraction_zeros,
                      std::int64_t exponent) {
  d.integer = integer;
  d.zero = significant_digits == 0 && fraction_zeros == fraction_digits;
  d.unit_exponent = exponent - fraction_digits;
  d.leading_exponent =
      significant_digits > 0 ? exponent + significant_digits - 1 : exponent - fraction_zeros - 1;
}

// Lays out the plain decimal at p, reading up to the first byte that does not
// fit it, which must come before `limit`, the buffer's end. False when no
// decimal starts there or its exponent has no digit; `end` then says where it
// stopped.
inline bool read_shape(char const *p, char const *limit, decimal_shape &d) {
  char const *base = p;
  std::uint64_t non_digits = 0;
  if (limit - p >= 48)
    non_digits = ~(digit_bits(p) | std::uint64_t{digit_bits(p + 16)} << 16 |
                   std::uint64_t{digit_bits(p + 32)} << 32);
  if (*p == '+' || *p == '-') ++p;
  char const *integer = p;
  while (*p == '0') ++p;
  char const *significant = p;
  p = digits_end(p, base, non_digits);
  std::int64_t integer_digits = p - integer, significant_digits = p - significant;
  std::int64_t fraction_digits = 0, fraction_zeros = 0;
  bool point = *p == '.';
  if (point) {
    char const *fraction = ++p;
    while (*p == '0') ++p;
    fraction_zeros = p - fraction;
    p = digits_end(p, base, non_digits);
    fraction_digits = p - fraction;
  }
  d.end = p;
  if (integer_digits + fraction_digits == 0) return false;
  std::int64_t exponent = 0;
  bool has_exponent = (*p | 0x20) == 'e';
  if (has_exponent) {
    ++p;
    bool negative = *p == '-';
    p += *p == '-' || *p == '+';
    if (!is_digit_byte(*p)) return false;
    char const *exponent_digits = p;
    while (is_digit_byte(*p)) ++p;
    add_exponent_digits(exponent, exponent_digits, p);
    if (negative) exponent = -exponent;
    d.end = p;
  }
  set_shape(d, !point && !has_exponent, significant_digits, fraction_digits, fraction_zeros,
            exponent);
  return true;
}

// read_shape for the usual token of a long answer: a plain decimal that ends
// at whitespace within its first 32 bytes, with an exponent of 4 digits at
// most, laid out from the digit masks of those bytes in one pass with few
// branches (the signs, points and leading zeros of an answer's numbers vary
// from one to the next). The same shape as read_shape gives; false for any
// other text, which read_shape then takes. 64 bytes at p are readable.
inline bool read_short_shape(char const *p, decimal_shape &d) {
  std::uint64_t run_ends = digit_run_ends(p);
  auto run_end = [run_ends](int from) { return run_end_at(run_ends, from); };
  // Digits other than 0, and a stop after the last of the 32 bytes.
  std::uint64_t non_zero = non_zero_digit_bits(p) | std::uint64_t{non_zero_digit_bits(p + 16)}
                                                        << 16;
  int sign = (p[0] == '-') | (p[0] == '+');
  int point = run_end(sign); // at most 32: p[point] is readable
  bool has_point = p[point] == '.';
  int mantissa_end = run_end(point + has_point);
  int fraction_digits = mantissa_end - point - has_point;
  // The integer part's first digit other than 0, or the point's place; the
  // fraction's, or the mantissa's end.
  int first = count_trailing_zeros((non_zero | std::uint64_t{1} << point) >> sign) + sign;
  // (Without a point, mantissa_end is the point's place, and the stop goes
  // one further, so that the mask is not empty.)
  int fraction_stop = std::max(mantissa_end, point + 1);
  int fraction_first =
      count_trailing_zeros((non_zero | std::uint64_t{1} << fraction_stop) >> (point + 1)) + point +
      1;
  int significant_digits = point - first;
  int fraction_zeros = has_point ? fraction_first - point - 1 : 0;
  int end = mantissa_end;
  std::int64_t exponent = 0;
  bool has_exponent = (p[mantissa_end] | 0x20) == 'e';
  if (has_exponent) {
    int exponent_first = mantissa_end + 1;
    bool negative = p[exponent_first] == '-';
    exponent_first += negative | (p[exponent_first] == '+');
    end = run_end(exponent_first);
    int length = end - exponent_first;
    if (length == 0 || length > 4) return false;
    exponent = four_digits_value(p + exponent_first, length);
    if (negative) exponent = -exponent;
  }
  if (end >= 32 || point - sign + fraction_digits == 0 ||
      !is_space(static_cast<unsigned char>(p[end])))
    return false;
  d.end = p + end;
  set_shape(d, !has_point && !has_exponent, significant_digits, fraction_digits, fraction_zeros,
            exponent);
  return true;
}

// 10^k as the reader reads "1e<k>", so that a unit compares exactly with a
// tolerance written the same way: the reader rounds it correctly, as the
// number reader's own table of powers is rounded, which serves the usual ones.
constexpr int tabled_powers = 300;

inline double power_of_ten_read(std::int64_t k) {
  if (k >= -tabled_powers && k <= tabled_powers) return power_of_ten(static_cast<int>(k));
  char text[32];
  int n = std::snprintf(text, sizeof text, "1e%lld", static_cast<long long>(k));
  double value = 0;
  read_number(text, static_cast<std::size_t>(n), value);
  return value;
}

inline void describe_non_finite(text_place place, char const *text, std::size_t n, double value,
                                char const *why) {
  if (first_of_kind(non_finite_number, place))
    describe(non_finite_number,
             "'%s' reads as %s%s under %s: infinities and NaN never compare equal, so no team "
             "output is accepted for it; write the answer as a word that is no number, or drop "
             "the tolerance",
             quote(text, n),
             std::isnan(value) ? "NaN"
             : value < 0       ? "-infinity"
                               : "infinity",
             why, tolerance_words);
}

// A judge number of plain shape under a tolerance: compared by value. Its
// value is read (by the reader, from `text` to the buffer's end) only where
// the shape does not settle the question; `read` says whether it already was.
inline void check_plain_number(answer_walk &w, byte_reader const &r, char const *text,
                               std::size_t n, decimal_shape const &d, bool read, double value) {
  text_place place = place_of(w, offset_of(r, text));
  auto exact_value = [&] {
    if (!read) {
      bool is_number;
      read_token_number(text, r.buf + r.end, is_number, value);
      read = true;
    }
    return value;
  };
  // Below 10^308 every value is finite.
  if (!d.zero && d.leading_exponent >= 308 && !std::isfinite(exact_value())) {
    describe_non_finite(place, text, n, value, " (beyond any double)");
    return;
  }
  if (d.integer) {
    if (first_of_kind(integer_number, place))
      describe(integer_number,
               "integer '%s' is compared by value under %s: a team number within the tolerance "
               "is accepted for it, also one with a fraction, an exponent or in hexadecimal; drop "
               "the tolerance if integers must be exact",
               quote(text, n), tolerance_words);
    return;
  }
  // An output printed to the same digits but rounded the other way is one
  // unit off; a tolerance no larger than that unit may reject it. Each test
  // is false for a tolerance not in force. The decade of the value bounds the
  // relative one: rounding is monotone, so 10^k <= |value| gives
  // tolerance * 10^k <= tolerance * |value| once rounded too.
  comparison_settings const &s = w.settings;
  double unit = power_of_ten_read(d.unit_exponent);
  if (s.float_absolute_tolerance > unit) return;
  double relative = s.float_relative_tolerance;
  if (relative > 0 && !d.zero) {
    if (relative * power_of_ten_read(d.leading_exponent) > unit) return;
    if (relative * power_of_ten_read(d.leading_exponent + 1) > unit &&
        relative * std::fabs(exact_value()) > unit)
      return;
  }
  if (first_of_kind(coarse_number, place))
    describe(coarse_number,
             "'%s' has its last digit in units of 1e%lld, not below what %s allows for it: an "
             "output printed to the same digits but rounded the other way may be a wrong answer; "
             "print more digits or loosen the tolerance",
             quote(text, n), static_cast<long long>(d.unit_exponent), tolerance_words);
}

// Tokens longer than this are named: the comparison holds a judge token whole.
constexpr std::size_t long_token_size = 1000000;

// What every token counts for, whatever it holds.
inline void start_token(answer_walk &w, byte_reader const &r, char const *text, std::size_t size) {
  if (w.settings.space_change_sensitive) {
    w.space_pending = false;
    if (w.blank_run > 0 && (w.blank_run >= 2 || w.tokens == 0))
      end_blank_run(w, w.tokens == 0 ? "before the first token" : "in a row");
    w.blank_run = 0;
    w.line_has_token = true;
    w.ends_with_newline = false;
  }
  ++w.tokens;
  if (size > long_token_size && first_of_kind(long_token, place_of(w, offset_of(r, text))))
    describe(long_token,
             "token of %llu bytes: a comparison holds a judge token whole, in up to twice its "
             "size of memory, which a judging host's memory limit may refuse (a judge error, no "
             "verdict); break it up with whitespace if the problem allows",
             static_cast<unsigned long long>(size));
}

// A token that is a plain decimal: a number, of ASCII bytes, with no zero byte.
inline void check_plain_token(answer_walk &w, byte_reader const &r, char const *text,
                              decimal_shape const &d) {
  std::size_t size = static_cast<std::size_t>(d.end - text);
  start_token(w, r, text, size);
  ++w.numbers;
  if (!w.settings.use_floats) return;
  // Most numbers of an answer are settled here: a decimal whose last digit's
  // unit is below the tolerance for its decade. The rest are looked at whole.
  bool tabled = d.unit_exponent >= -tabled_powers && d.leading_exponent >= -tabled_powers &&
                d.leading_exponent <= tabled_powers && d.unit_exponent <= tabled_powers;
  if (tabled && !d.integer && !d.zero &&
      settled_by_decade(w.settings, static_cast<int>(d.unit_exponent),
                        static_cast<int>(d.leading_exponent)))
    return;
  check_plain_number(w, r, text, size, d, false, 0.0);
}

// The first byte at or above 0x80 in [p, end), or end.
inline char const *first_byte_outside_ascii(char const *p, char const *end) {
  while (end - p >= 8 && (load_little_endian(p) & byte_highs) == 0) p += 8;
  while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

// Any other token, whole in the buffer and followed there by whitespace or
// by the input's end.
inline void check_token(answer_walk &w, byte_reader const &r, char const *text, std::size_t size) {
  decimal_shape d;
  if (read_shape(text, r.buf + r.end, d) && d.end == text + size)
    return check_plain_token(w, r, text, d);
  start_token(w, r, text, size);
  // The comparison takes tokens as zero-terminated texts: its text ends at a
  // zero byte, and nothing after that takes part.
  std::uint64_t offset = offset_of(r, text);
  char const *text_stop = text_end(text, text + size);
  std::size_t n = static_cast<std::size_t>(text_stop - text);
  if (n < size && first_of_kind(zero_byte, place_of(w, offset + n)))
    describe(zero_byte,
             "zero byte in a token after '%s': the comparison ends the token there, so a team "
             "token that differs after it is accepted; remove the zero byte",
             quote(text, n));
  if (!w.settings.case_sensitive) {
    char const *outside = first_byte_outside_ascii(text, text_stop);
    if (outside < text_stop &&
        first_of_kind(byte_outside_ascii, place_of(w, offset_of(r, outside))))
      describe(byte_outside_ascii,
               "byte 0x%02X in '%s' is outside ASCII: letter case is ignored for A to Z alone, "
               "so an output with such a letter in the other case is a wrong answer; write the "
               "answer in ASCII, or give case_sensitive if case matters everywhere",
               static_cast<unsigned char>(*outside), quote(text, n));
  }
  if (!may_start_number(*text)) return;
  double value;
  bool is_number;
  read_token_number(text, r.buf + r.end, is_number, value);
  if (!is_number) return;
  ++w.numbers;
  if (!w.settings.use_floats) return;
  text_place place = place_of(w, offset);
  if (!std::isfinite(value)) return describe_non_finite(place, text, n, value, "");
  // A plain decimal cut short by a zero byte.
  if (read_shape(text, r.buf + r.end, d) && d.end == text_stop)
    return check_plain_number(w, r, text, n, d, true, value);
  char const *sign_free = text + (*text == '+' || *text == '-');
  bool hexadecimal = sign_free[0] == '0' && (sign_free[1] | 0x20) == 'x';
  finding_kind kind = hexadecimal ? hexadecimal_number : dangling_exponent_number;
  if (first_of_kind(kind, place)) {
    describe(kind,
             "'%s' is a number only in the C library's %s form, so under %s it is compared by "
             "value: it reads as %.17g, and a team number within the tolerance of that is "
             "accepted for it; drop the tolerance if it is meant as text",
             quote(text, n), hexadecimal ? "hexadecimal" : "dangling exponent", tolerance_words,
             value);
  }
}

// The byte after the buffer's bytes is free (see byte_reader): a space there
// stops every scan of a token at the buffer's end.
inline bool refill_with_stop(byte_reader &r) {
  bool more = refill(r);
  if (r.buf != nullptr) r.buf[r.end] = ' ';
  return more;
}

// The decimals that count_decimals_in_bulk took, counted as the walk counts
// each token and newline.
inline void take_decimals_in_bulk(answer_walk &w, byte_reader &r, decimals_in_bulk const &done) {
  newline_count c = count_newlines(r.count_newline_blocks, r.buf + r.begin, done.length);
  if (c.newlines > 0) {
    w.line += c.newlines;
    w.line_start = offset_of(r, r.buf + r.begin + c.after_last);
  }
  w.tokens += done.tokens;
  w.numbers += done.tokens;
  r.begin += done.length;
}

inline decade_table check_decades;

// Reads the judge answer to its end, as a comparison reads it: tokens of any
// length in a buffer that grows for them alone.
inline void walk_answer(answer_walk &w, byte_reader &r) {
  bool spaces_matter = w.settings.space_change_sensitive;
  // Under a tolerance, where whitespace is free, runs of decimals are counted
  // in bulk. After a try that took none, the next 64 tokens go one by one: an
  // answer of other tokens pays little for the tries.
  bool const in_bulk = w.settings.use_floats && !spaces_matter;
  bool decades_filled = false;
  int bulk_rest = 0;
  for (;;) {
    if (spaces_matter) {
      for (; r.begin < r.end && is_space(static_cast<unsigned char>(r.buf[r.begin])); ++r.begin)
        take_space(w, r, r.buf + r.begin);
    } else {
      for (; r.begin < r.end && is_space(static_cast<unsigned char>(r.buf[r.begin])); ++r.begin)
        if (r.buf[r.begin] == '\n') take_newline(w, offset_of(r, r.buf + r.begin));
    }
    if (r.begin == r.end) {
      if (!refill_with_stop(r)) break;
      continue;
    }
    if (in_bulk && r.end - r.begin >= 64 && bulk_rest-- <= 0) {
      if (!decades_filled) fill_decade_table(w.settings, check_decades);
      decades_filled = true;
      decimals_in_bulk done =
          count_decimals_in_bulk(r.buf + r.begin, r.end - r.begin, check_decades);
      take_decimals_in_bulk(w, r, done);
      if (done.tokens > 0) {
        bulk_rest = 0;
        continue;
      }
      bulk_rest = 64;
    }
    // Most tokens of long answers are numbers, whose shape gives their end.
    char *text = r.buf + r.begin;
    decimal_shape d;
    bool room = r.end - r.begin >= 64;
    if ((room && read_short_shape(text, d)) ||
        (read_shape(text, r.buf + r.end, d) && is_space(static_cast<unsigned char>(*d.end)) &&
         (d.end < r.buf + r.end || r.at_eof))) {
      check_plain_token(w, r, text, d);
      r.begin = static_cast<std::size_t>(d.end - r.buf);
      continue;
    }
    std::size_t size = 0;
    for (;;) {
      char const *stop = token_end(r.buf + r.begin + size, r.buf + r.end);
      size = static_cast<std::size_t>(stop - (r.buf + r.begin));
      if (stop < r.buf + r.end || !refill_with_stop(r)) break;
    }
    check_token(w, r, r.buf + r.begin, size);
    r.begin += size;
  }
  text_place end = place_of(w, r.end_offset);
  if (w.tokens == 0) {
    if (first_of_kind(no_token, {1, 1}))
      describe(no_token, "the answer has no token: only a team output with no token is accepted, "
                         "any other gets 'Trailing output'; check that the answer was written");
    return;
  }
  if (!spaces_matter) return;
  end_space_run(w);
  if (w.blank_run > 0) end_blank_run(w, "after the last token");
  if (!w.ends_with_newline && first_of_kind(no_final_newline, end))
    describe(no_final_newline,
             "no newline at the end of the answer: under space_change_sensitive a correct output "
             "that ends its last line is a wrong answer; end the answer with a newline");
}

// The options as the words that gave them, for messages: which option and
// value set each tolerance (the last one given wins), or null.
struct tolerance_source {
  char const *absolute_word = nullptr, *absolute_value = nullptr;
  char const *relative_word = nullptr, *relative_value = nullptr;
};

inline tolerance_source tolerance_sources(int argc, char **argv, int first) {
  tolerance_source t;
  for (int i = first; i + 1 < argc; ++i) {
    char const *word = argv[i];
    bool absolute = std::strcmp(word, "float_absolute_tolerance") == 0;
    bool relative = std::strcmp(word, "float_relative_tolerance") == 0;
    if (std::strcmp(word, "float_tolerance") == 0) absolute = relative = true;
    if (absolute) t.absolute_word = word, t.absolute_value = argv[i + 1];
    if (relative) t.relative_word = word, t.relative_value = argv[i + 1];
    if (absolute || relative) ++i;
  }
  return t;
}

// "float_tolerance 1e-6", or each tolerance in force with its value.
inline void describe_tolerances(comparison_settings const &s, tolerance_source const &t) {
  bool absolute = s.float_absolute_tolerance >= 0, relative = s.float_relative_tolerance >= 0;
  if (absolute && relative && t.absolute_value == t.relative_value)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s", t.absolute_word,
                  t.absolute_value);
  else if (absolute && relative)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s and %s %.40s", t.absolute_word,
                  t.absolute_value, t.relative_word, t.relative_value);
  else if (absolute || relative)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s",
                  absolute ? t.absolute_word : t.relative_word,
                  absolute ? t.absolute_value : t.relative_value);
}

// A tolerance given as NaN, negative or zero: not what the setter meant.
// Returns whether it said so.
inline bool check_tolerance(char const *program, comparison_settings const &s, char const *word,
                            char const *value_text, double value) {
  if (value > 0) return false;
  if (value == 0) {
    // Beside a positive tolerance, a zero one changes nothing.
    if (s.float_absolute_tolerance > 0 || s.float_relative_tolerance > 0) return false;
    std::printf("%s: %s %s is zero: only the same value is accepted, so an output one unit off "
                "in its last printed digit is a wrong answer; give the tolerance meant\n",
                program, word, value_text);
    return true;
  }
  char const *consequence = s.use_floats ? "numbers are compared under " : "";
  std::printf("%s: %s %s is %s, which is never in force: %s%s; give the tolerance meant\n", program,
              word, value_text, std::isnan(value) ? "NaN" : "negative", consequence,
              s.use_floats ? tolerance_words
                           : "numbers are compared as text, so '1.0' against '1' is a wrong "
                             "answer");
  return true;
}

inline void print_group(char const *path, finding_group const &g) {
  std::printf("%s:%llu:%llu: %s", path, static_cast<unsigned long long>(g.places[0].line),
              static_cast<unsigned long long>(g.places[0].column), g.what);
  if (g.count > 1) {
    std::printf(" [%llu in all; also at", static_cast<unsigned long long>(g.count));
    for (std::uint64_t i = 1; i < g.count && i < named_places; ++i)
      std::printf("%s %llu:%llu", i == 1 ? "" : ",",
                  static_cast<unsigned long long>(g.places[i].line),
                  static_cast<unsigned long long>(g.places[i].column));
    std::fputs(g.count > named_places ? ", ...]" : "]", stdout);
  }
  std::putchar('\n');
}

inline bool comes_before(text_place a, text_place b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// The groups in the order of their first places.
inline int print_groups(char const *path) {
  bool printed[finding_kinds] = {};
  int lines = 0;
  for (;;) {
    int next = -1;
    for (int k = 0; k < finding_kinds; ++k)
      if (finding_groups[k].count > 0 && !printed[k] &&
          (next < 0 || comes_before(finding_groups[k].places[0], finding_groups[next].places[0])))
        next = k;
    if (next < 0) return lines;
    print_group(path, finding_groups[next]);
    printed[next] = true;
    ++lines;
  }
}

[[noreturn]] inline void check_trouble(explanation why) {
  explain(why);
  std::fflush(explanations());
  std::exit(check_trouble_status);
}

inline bool asks_for_check(int argc, char **argv) {
  return argc >= 2 && std::strcmp(argv[1], "--check") == 0;
}

inline byte_reader checked_answer;

inline int run_check(int argc, char **argv) {
  char const *program = argv[0];
  if (argc < 3) check_trouble({program, ": --check needs judge_ans (see ", program, " --help)"});
  char const *path = argv[2];
  comparison_settings settings;
  option_fault fault;
  if (!parse_options(argc, argv, 3, settings, fault)) {
    if (fault.what == option_fault::kind::unknown_word)
      check_trouble({program, ": unknown option '", fault.word, "'"});
    check_trouble({program, ": ", fault.word, " needs a number, got ",
                   fault.value != nullptr ? "'" : "nothing",
                   fault.value != nullptr ? fault.value : "", fault.value != nullptr ? "'" : ""});
  }
  if (!open_input(path, checked_answer.file))
    check_trouble({program, ": cannot open judge answer '", path, "': ", failure_reason()});
  checked_answer.program = program;
  checked_answer.source = path;
  checked_answer.role = "judge answer";
  choose_wide_blocks(input_size(checked_answer.file));
  wire_wide_blocks(checked_answer);
  // A read error or a token too large for memory ends the run as a judge
  // error would, explained on standard error, but with the check's status.
  run_end_handler = [](int) { std::exit(check_trouble_status); };

  tolerance_source sources = tolerance_sources(argc, argv, 3);
  describe_tolerances(settings, sources);
  answer_walk walk;
  walk.settings = settings;
  walk_answer(walk, checked_answer);

  int findings = 0;
  if (sources.absolute_word != nullptr)
    findings += check_tolerance(program, settings, sources.absolute_word, sources.absolute_value,
                                settings.float_absolute_tolerance);
  if (sources.relative_word != nullptr && sources.relative_value != sources.absolute_value)
    findings += check_tolerance(program, settings, sources.relative_word, sources.relative_value,
                                settings.float_relative_tolerance);
  findings += print_groups(path);
  std::printf("%s: %llu token%s, %llu number%s, %d finding%s\n", path,
              static_cast<unsigned long long>(walk.tokens), walk.tokens == 1 ? "" : "s",
              static_cast<unsigned long long>(walk.numbers), walk.numbers == 1 ? "" : "s", findings,
              findings == 1 ? "" : "s");
  if (finish_writing(program) != 0) return check_trouble_status;
  return findings > 0 ? check_findings_status : check_clean_status;
}
