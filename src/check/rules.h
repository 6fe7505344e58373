// The setter's check: the rules. Where the walk over the answer is (its line,
// its counts), and what each token and each whitespace byte of the judge
// answer says under the options: the findings they give, each described in
// words that say what a correct output gets and what to do.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "check/check_bulk.h"
#include "check/findings.h"
#include "check/number_shape.h"
#include "input/byte_reader.h"
#include "numbers/number.h"
#include "run/settings.h"
#include "support/byte_classes.h"

// The tolerances in force, in the words of the options that gave them.
inline char tolerance_words[160];

// Where the check is in the problem's answers, and what it has seen so far.
// The counts go on from one answer to the next; the rest starts again with
// each (start_answer).
struct answer_walk {
  comparison_settings settings;
  std::uint32_t file = 0;
  std::uint64_t line = 1;
  std::uint64_t line_start = 0; // the offset of the current line's first byte
  std::uint64_t answer_tokens = 0;
  bool ends_with_newline = false;
  // For space_change_sensitive: whitespace since the last token on this line
  // (where it starts, how long it is, its first tab), and blank lines since
  // the last line that had a token.
  bool line_has_token = false;
  bool space_pending = false;
  text_place space_place = {0, 0, 0};
  std::uint64_t space_run = 0;
  bool space_has_tab = false;
  text_place tab_place = {0, 0, 0};
  std::uint64_t blank_run = 0;
  std::uint64_t blank_run_line = 0;

  // Over the whole problem.
  std::uint64_t tokens = 0;
  std::uint64_t numbers = 0;
  // Of the numbers compared by value: integers, and decimals with a point or
  // an exponent, of which those with digits enough for the tolerance (fine)
  // and those without (coarse).
  std::uint64_t integers = 0, fractions = 0, fine = 0, coarse = 0;
};

// The walk at the start of the answer `file`.
inline void start_answer(answer_walk &w, std::uint32_t file) {
  w.file = file;
  w.line = 1;
  w.line_start = 0;
  w.answer_tokens = 0;
  w.ends_with_newline = w.line_has_token = w.space_pending = false;
  w.blank_run = 0;
}

inline std::uint64_t offset_of(byte_reader const &r, char const *p) {
  return r.end_offset - static_cast<std::uint64_t>(r.buf + r.end - p);
}

inline text_place place_of(answer_walk const &w, std::uint64_t offset) {
  return {w.line, offset - w.line_start + 1, w.file};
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
  if (first_of_kind(blank_lines, {w.blank_run_line, 1, w.file}))
    describe(blank_lines,
             "%llu blank line%s %s: under space_change_sensitive a correct output without %s is a "
             "wrong answer; remove %s unless the problem asks for %s",
             static_cast<unsigned long long>(w.blank_run), w.blank_run == 1 ? "" : "s", where,
             w.blank_run == 1 ? "it" : "them", w.blank_run == 1 ? "it" : "them",
             w.blank_run == 1 ? "it" : "them");
  w.blank_run = 0;
}

// Whitespace before a token under space_change_sensitive: at the start of a
// line, more than one space, or a tab.
inline void end_space_before_token(answer_walk &w) {
  if (!w.space_pending) return;
  w.space_pending = false;
  if (!w.line_has_token) {
    if (first_of_kind(leading_space, w.space_place))
      describe(leading_space,
               "space or tab at the start of a line: under space_change_sensitive a correct "
               "output without it is a wrong answer; remove it unless the problem asks for it");
  } else if (w.space_has_tab) {
    if (first_of_kind(tab_between_tokens, w.tab_place))
      describe(tab_between_tokens,
               "tab between tokens: under space_change_sensitive a correct output with a space "
               "there is a wrong answer; write a space unless the problem asks for a tab");
  } else if (w.space_run >= 2 && first_of_kind(space_run, w.space_place)) {
    describe(space_run,
             "%llu spaces between tokens: under space_change_sensitive a correct output with one "
             "space there is a wrong answer; write one space unless the problem asks for more",
             static_cast<unsigned long long>(w.space_run));
  }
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
    if (!w.space_pending) {
      w.space_place = place;
      w.space_run = 0;
      w.space_has_tab = false;
    }
    ++w.space_run;
    if (b == '\t' && !w.space_has_tab) w.space_has_tab = true, w.tab_place = place;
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

// The double next to the finite `value`, above it or below it. (By its bits,
// which count up with the magnitude: the program takes nothing from the
// mathematics library.)
inline double next_double(double value, bool above) {
  if (value == 0) return above ? 0x1p-1074 : -0x1p-1074;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits += (value > 0) == above ? 1 : -1;
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

// The largest difference that the tolerances in force allow from a judge
// value of magnitude `size` (0 where none is in force).
inline double allowed_at(comparison_settings const &s, double size) {
  double allowed = 0;
  if (s.float_absolute_tolerance > allowed) allowed = s.float_absolute_tolerance;
  if (s.float_relative_tolerance * size > allowed) allowed = s.float_relative_tolerance * size;
  return allowed;
}

// Whether a tolerance in force accepts a neighbour of `value` among the
// doubles: where none does, only the very same double is accepted. The
// comparison tests the difference of the two values against each tolerance
// (inclusive, the relative one scaled by the judge value), and the
// difference between neighbours is exact.
inline bool accepts_a_neighbour(comparison_settings const &s, double value) {
  double up = next_double(value, true) - value, down = value - next_double(value, false);
  return allowed_at(s, std::fabs(value)) >= (up < down ? up : down);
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
  comparison_settings const &s = w.settings;
  ++(d.integer ? w.integers : w.fractions);
  if (d.zero && !(s.float_absolute_tolerance >= 0)) {
    if (first_of_kind(zero_under_relative, place))
      describe(zero_under_relative,
               "judge value '%s' is 0 under %s alone: the tolerance is relative to 0, so only an "
               "exact 0 is accepted and a team's 1e-12 is a wrong answer; add "
               "float_absolute_tolerance (or give float_tolerance) if values near 0 are correct",
               quote(text, n), tolerance_words);
    return;
  }
  // Where the decade does not settle the spacing of doubles, the value does.
  // (A tolerance of 0 is named among the options.)
  bool tabled = d.leading_exponent >= -tabled_powers && d.leading_exponent < tabled_powers;
  if (!d.zero && !(tabled && spacing_settled_by_decade(s, static_cast<int>(d.leading_exponent))) &&
      allowed_at(s, std::fabs(exact_value())) > 0 && !accepts_a_neighbour(s, value)) {
    if (first_of_kind(below_double_spacing, place))
      describe(below_double_spacing,
               "'%s' reads as %.17g, where doubles lie %.3g apart, more than %s allows: only a "
               "team number that reads as the very same double is accepted, so printing more "
               "digits cannot help; loosen the tolerance",
               quote(text, n), value, next_double(std::fabs(value), true) - std::fabs(value),
               tolerance_words);
    return;
  }
  if (d.integer) {
    if (first_of_kind(integer_number, place))
      describe(integer_number,
               "integer '%s' is compared by value under %s, and every number of the problem is "
               "an integer: a team number within the tolerance is accepted for it, also one with "
               "a fraction, an exponent or in hexadecimal; drop the tolerance if integers must "
               "be exact",
               quote(text, n), tolerance_words);
    return;
  }
  // An output printed to the same digits but rounded the other way is one
  // unit off; a tolerance no larger than that unit may reject it. Each test
  // is false for a tolerance not in force. The decade of the value bounds the
  // relative one: rounding is monotone, so 10^k <= |value| gives
  // tolerance * 10^k <= tolerance * |value| once rounded too.
  double unit = power_of_ten_read(d.unit_exponent);
  double relative = s.float_relative_tolerance;
  bool fine = s.float_absolute_tolerance > unit;
  if (!fine && relative > 0 && !d.zero)
    fine = relative * power_of_ten_read(d.leading_exponent) > unit ||
           (relative * power_of_ten_read(d.leading_exponent + 1) > unit &&
            relative * std::fabs(exact_value()) > unit);
  if (fine) {
    ++w.fine;
    return;
  }
  ++w.coarse;
  if (first_of_kind(coarse_number, place))
    describe(coarse_number,
             "'%s' has its last digit in units of 1e%lld, not below what %s allows for it, and "
             "so have most of the problem's decimals: the judge's value is itself rounded, up "
             "to half a unit of that digit off the exact one, so a correct output with more "
             "digits may be a wrong answer, and so may one rounded the other way; print more "
             "digits or loosen the tolerance",
             quote(text, n), static_cast<long long>(d.unit_exponent), tolerance_words);
}

// Tokens longer than this are named: the comparison holds a judge token whole.
constexpr std::size_t long_token_size = 1000000;

// What every token counts for, whatever it holds.
inline void start_token(answer_walk &w, byte_reader const &r, char const *text, std::size_t size) {
  if (w.settings.space_change_sensitive) {
    end_space_before_token(w);
    if (w.blank_run > 0 && (w.blank_run >= 2 || w.answer_tokens == 0))
      end_blank_run(w, w.answer_tokens == 0 ? "before the first token" : "in a row");
    w.blank_run = 0;
    w.line_has_token = true;
    w.ends_with_newline = false;
  }
  ++w.tokens;
  ++w.answer_tokens;
  if (size > long_token_size && first_of_kind(long_token, place_of(w, offset_of(r, text))))
    describe(long_token,
             "token of %llu bytes: a comparison holds a judge token whole, in up to twice its "
             "size of memory, which a judging host's memory limit may refuse (a judge error, no "
             "verdict); break it up with whitespace if the problem allows",
             static_cast<unsigned long long>(size));
}

// Most numbers of an answer are settled by their shape alone, with nothing to
// report: a decimal with a fraction, not 0, whose last digit's unit is below
// the tolerance for its decade. The rest are looked at whole. (The bulk
// count takes only tokens that this settles.)
inline bool settled_silently(comparison_settings const &s, decimal_shape const &d) {
  bool tabled = d.unit_exponent >= -tabled_powers && d.leading_exponent >= -tabled_powers &&
                d.leading_exponent <= tabled_powers && d.unit_exponent <= tabled_powers;
  return tabled && !d.integer && !d.zero &&
         settled_by_decade(s, static_cast<int>(d.unit_exponent),
                           static_cast<int>(d.leading_exponent));
}

// A token that is a plain decimal, [text, end): a number, of ASCII bytes,
// with no zero byte, written as an integer or not. Its shape, which
// `shape_of` gives, is needed only under a tolerance, or for a minus sign.
template <class Shape>
inline void check_plain_token(answer_walk &w, byte_reader const &r, char const *text,
                              char const *end, bool integer, Shape shape_of) {
  std::size_t size = static_cast<std::size_t>(end - text);
  start_token(w, r, text, size);
  ++w.numbers;
  decimal_shape d;
  if (!w.settings.use_floats) {
    // Compared as text: another way to print the same value is rejected.
    if (!integer) {
      if (first_of_kind(decimal_as_text, place_of(w, offset_of(r, text))))
        describe(decimal_as_text,
                 "'%s' is compared as text, as no tolerance is given: a correct output that "
                 "prints its value with other digits ('0.5' for '0.50', '1e2' for '100.0') is a "
                 "wrong answer; give a tolerance (float_tolerance 1e-6, say) unless the problem "
                 "asks for exactly these digits",
                 quote(text, size));
    } else if (*text == '-' && (shape_of(d), d.zero)) {
      if (first_of_kind(negative_zero_as_text, place_of(w, offset_of(r, text))))
        describe(negative_zero_as_text,
                 "'%s' is compared as text, as no tolerance is given: a correct output that "
                 "prints 0 is a wrong answer; write 0, or give a tolerance",
                 quote(text, size));
    }
    return;
  }
  shape_of(d);
  if (settled_silently(w.settings, d)) {
    ++w.fractions;
    ++w.fine;
    return;
  }
  check_plain_number(w, r, text, size, d, false, 0.0);
}

// The first byte at or above 0x80 in [p, end), or end.
inline char const *first_byte_outside_ascii(char const *p, char const *end) {
  while (end - p >= 8 && (load_little_endian(p) & byte_highs) == 0) p += 8;
  while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

// The first control byte (below 0x20, or 0x7F) in [p, end), or end. A word
// with none has no byte that borrows when 0x20 is taken from it or carries
// into its top bit when 1 is added, nor any with its top bit set; where one
// does, a borrow or carry may mark a later byte too, never an earlier one.
inline char const *first_control_byte(char const *p, char const *end) {
  constexpr std::uint64_t spaces = 0x2020202020202020, ones = 0x0101010101010101;
  while (end - p >= 8) {
    std::uint64_t x = load_little_endian(p);
    if ((((x - spaces) | (x + ones)) & ~x & byte_highs) != 0) break;
    p += 8;
  }
  for (; p < end; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) break;
  }
  return p;
}

// Any other token, whole in the buffer and followed there by whitespace or
// by the input's end.
inline void check_token(answer_walk &w, byte_reader const &r, char const *text, std::size_t size) {
  decimal_shape d;
  if (shape_of_token(text, text + size, d))
    return check_plain_token(w, r, text, d.end, d.integer,
                             [&d](decimal_shape &shape) { shape = d; });
  start_token(w, r, text, size);
  std::uint64_t offset = offset_of(r, text);
  // A byte-order mark, which some editors write and hide, is part of the
  // first token for the comparison; the rules look at what follows it.
  if (offset == 0 && size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    if (first_of_kind(byte_order_mark, place_of(w, 0)))
      describe(byte_order_mark,
               "byte-order mark at the start of the answer: the comparison takes it as part of "
               "the first token, so a correct output without it is a wrong answer; save the "
               "answer without it");
    text += 3, size -= 3, offset += 3;
    if (size == 0) return;
  }
  // The comparison takes tokens as zero-terminated texts: its text ends at a
  // zero byte, and nothing after that takes part.
  char const *text_stop = text_end(text, text + size);
  std::size_t n = static_cast<std::size_t>(text_stop - text);
  if (n < size && first_of_kind(zero_byte, place_of(w, offset + n)))
    describe(zero_byte,
             "zero byte in a token after '%s': the comparison ends the token there, so a team "
             "token that differs after it is accepted; remove the zero byte",
             quote(text, n));
  char const *control = first_control_byte(text, text_stop);
  if (control < text_stop && first_of_kind(control_byte, place_of(w, offset_of(r, control))))
    describe(control_byte,
             "control byte 0x%02X in '%s': most editors do not show it, and a correct output "
             "without it is a wrong answer; remove it",
             static_cast<unsigned char>(*control), quote(text, n));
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
  if (!is_number) {
    // A number as people write it, which the reader does not take.
    char const *digits = text + (*text == '+' || *text == '-');
    bool number_like = is_decimal_digit(static_cast<unsigned char>(*digits)) ||
                       (*digits == '.' && is_decimal_digit(static_cast<unsigned char>(digits[1])));
    if (w.settings.use_floats && number_like &&
        (std::memchr(text, ',', n) != nullptr || std::memchr(text, '%', n) != nullptr) &&
        first_of_kind(comma_or_percent, place_of(w, offset)))
      describe(comma_or_percent,
               "'%s' is no number, so under %s it is compared as text: a correct output that "
               "writes its value another way ('1.5' for '1,5', '0.5' for '50%%') is a wrong "
               "answer; write numbers with a point and nothing after them",
               quote(text, n), tolerance_words);
    return;
  }
  ++w.numbers;
  if (!w.settings.use_floats) return;
  text_place place = place_of(w, offset);
  if (!std::isfinite(value)) return describe_non_finite(place, text, n, value, "");
  // A plain decimal that a zero byte ends.
  if (shape_of_token(text, text_stop, d)) return check_plain_number(w, r, text, n, d, true, value);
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
