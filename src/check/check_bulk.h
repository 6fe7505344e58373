// The setter's check over the usual long answer: tokens that hold nothing new
// to report, and the whitespace between them, are counted 64 bytes at a time
// from byte masks, where the token walk would take each byte alone. They are
// words of printable ASCII that are no number, plain decimals whose findings
// the decade tables settle or whose kinds are already named, and under
// space_change_sensitive whitespace whose findings' kinds are (see
// count_tokens). A window is taken at once where its masks show it all
// regular, else token by token; the first token of any other kind stops the
// count, for the walk to take. Answers compared as text, with whitespace
// free, go by fixed blocks first, each byte looked at once. The file's
// parts: the decade tables, the masks in two widths, a token read from the
// masks, whole windows at once, runs of whitespace, fixed blocks, and the
// count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "check/findings.h"
#include "fast/approximate_value.h"
#include "fast/wide_blocks.h"
#include "input/byte_reader.h"
#include "numbers/digit_blocks.h"
#include "numbers/plain_decimal.h"
#include "run/settings.h"
#include "system/platform.h"

// Whether a tolerance in force is no less than the spacing of doubles
// anywhere in the decade of 10^leading_exponent (within 300 of 0), at most
// 2^-52 of its top: a neighbouring double is accepted for any value there.
inline bool spacing_settled_by_decade(comparison_settings const &s, int leading_exponent) {
  double low = power_of_ten(leading_exponent), spacing = low * 10 * 0x1p-51;
  return s.float_absolute_tolerance >= spacing || s.float_relative_tolerance * low >= spacing;
}

// Whether a decimal whose last digit has the unit 10^unit_exponent and whose
// first significant one the unit 10^leading_exponent (both within 300 of 0)
// has digits enough: a tolerance in force exceeds that unit, the relative
// one taken at the lowest value of the decade, 10^leading_exponent. An
// output printed to the same digits but rounded the other way is then
// accepted. Each test is false for a tolerance not in force. And the spacing
// of doubles there is settled too.
inline bool settled_by_decade(comparison_settings const &s, int unit_exponent,
                              int leading_exponent) {
  double unit = power_of_ten(unit_exponent), low = power_of_ten(leading_exponent);
  return (s.float_absolute_tolerance > unit || s.float_relative_tolerance * low > unit) &&
         spacing_settled_by_decade(s, leading_exponent);
}

// Whether such a decimal (its leading exponent below 300) has too few digits
// whatever its value in the decade: no tolerance in force exceeds its unit,
// the relative one taken even at the top of the decade, 10^(leading + 1).
// (Rounding is monotone, so that bounds it at every value there.) The walk
// finds it coarse, once the spacing of doubles is settled.
inline bool coarse_by_decade(comparison_settings const &s, int unit_exponent,
                             int leading_exponent) {
  double unit = power_of_ten(unit_exponent);
  double relative = s.float_relative_tolerance;
  return !(s.float_absolute_tolerance > unit) &&
         !(relative > 0 && relative * power_of_ten(leading_exponent + 1) > unit) &&
         spacing_settled_by_decade(s, leading_exponent);
}

// The steps that find where a mask has k ones in a row (k from 1 to 64),
// worked out once for the run: each ANDs the mask with itself shifted
// right, which doubles the ones each bit stands for (or adds those still
// missing); a shift of 0 changes nothing. Four steps reach 16 ones, the
// most that any tolerance from 1e-15 to 0.1 asks for; the last two are taken
// only for longer runs. (Fewer instructions than a loop over k's powers of
// two, a tenth fewer for short_scientific under a tolerance: see
// docs/benchmark.md.)
struct run_steps {
  int shift[6];
  bool beyond_four; // k above 16
};

constexpr run_steps steps_for_runs(int k) {
  run_steps steps = {};
  int have = 1;
  for (int &shift : steps.shift) {
    shift = std::min(have, k - have);
    have += shift;
  }
  steps.beyond_four = k > 16;
  return steps;
}

// Bit i set where `mask` has k ones from bit i on: `steps` for k.
inline std::uint64_t runs_of_at_least(std::uint64_t mask, run_steps const &steps) {
  for (int i = 0; i < 4; ++i) mask &= mask >> steps.shift[i];
  if (steps.beyond_four)
    for (int i = 4; i < 6; ++i) mask &= mask >> steps.shift[i];
  return mask;
}

// settled_by_decade and coarse_by_decade for the usual decimals: bit k of
// fine[leading_exponent + 64] (and of coarse[...]) for the unit 10^-k, k
// from 0 to 63. Beside them, for the integers under a tolerance: bit L of
// spaced_leads for 10^L, L from 0 to 63, where spacing_settled_by_decade
// holds. Beside the tables, the kinds of finding whose places are named
// (bit k for finding_kind k): decimals of too few digits, integers under a
// tolerance, decimals with none and whitespace under space_change_sensitive
// are counted in bulk only then (the walk sets them before each count).
struct decade_table {
  comparison_settings const *settings;
  std::uint64_t fine[128], coarse[128];
  std::uint64_t spaced_leads;
  // For windows of numbers at once: whether the spacing of doubles is
  // settled for every decade from 10^-64 to 10^63, and the fewest fraction
  // digits whose unit is below the absolute tolerance (64 where none is).
  bool spaced_everywhere;
  int fine_fraction_digits;
  // And the fewest bytes from a decimal's first significant digit to its
  // end (its point included) that give it digits enough in every decade from
  // 10^-64 to 10^63 (65 where no number of them does): the relative tolerance's
  // part.
  int fine_span;
  // And the most such bytes that leave a decimal too few digits in every
  // decade, where its fraction digits are fewer than fine_fraction_digits
  // (0 where one byte does not).
  int coarse_span;
  // The steps for runs of fine_fraction_digits, fine_span and coarse_span + 1.
  run_steps fraction_steps, fine_span_steps, coarse_span_steps;
  std::uint32_t named;
};

inline bool is_named(decade_table const &t, finding_kind kind) {
  return (t.named >> kind & 1) != 0;
}

inline void fill_decade_table(comparison_settings const &s, decade_table &t) {
  t.settings = &s;
  for (int lead = -64; lead < 64; ++lead) {
    t.fine[lead + 64] = t.coarse[lead + 64] = 0;
    for (int k = 0; k < 64; ++k) {
      if (settled_by_decade(s, -k, lead)) t.fine[lead + 64] |= std::uint64_t{1} << k;
      if (coarse_by_decade(s, -k, lead)) t.coarse[lead + 64] |= std::uint64_t{1} << k;
    }
  }
  t.spaced_leads = 0;
  for (int lead = 0; lead < 64; ++lead)
    if (spacing_settled_by_decade(s, lead)) t.spaced_leads |= std::uint64_t{1} << lead;
  t.spaced_everywhere = true;
  for (int lead = -64; lead < 64; ++lead)
    t.spaced_everywhere = t.spaced_everywhere && spacing_settled_by_decade(s, lead);
  t.fine_fraction_digits = 0;
  while (t.fine_fraction_digits < 64 &&
         !(s.float_absolute_tolerance > power_of_ten(-t.fine_fraction_digits)))
    ++t.fine_fraction_digits;
  // Digits enough for a decade come from some number of fraction digits on
  // (more digits, a smaller unit). With the leading digit's exponent L and k
  // fraction digits, L + k no less than the largest L + (the fewest k for
  // L) over the decades that need a fraction digit gives digits enough; the
  // bytes from the leading digit to the end are L + k + 2 at most (the
  // digits and a point).
  int most = -1;
  for (int lead = -64; lead < 64 && most < 1000; ++lead) {
    std::uint64_t fine = t.fine[lead + 64];
    if ((fine & 1) == 0)
      most = fine == 0 ? 1000 : std::max(most, lead + count_trailing_zeros(fine));
  }
  t.fine_span = most >= 63 ? 65 : std::max(most + 2, 1);
  // A decimal with a point and `span` bytes from its leading digit (of
  // exponent L) to its end has span - L - 1 fraction digits where L < 0
  // (no point among those bytes), span - L - 2 where L >= 0.
  t.coarse_span = 0;
  for (bool coarse_everywhere = true; coarse_everywhere && t.coarse_span < 64;) {
    int span = t.coarse_span + 1;
    for (int lead = -64; lead < 64; ++lead) {
      int fraction = span - lead - 1 - (lead >= 0);
      if (fraction >= 0 && fraction < t.fine_fraction_digits)
        coarse_everywhere = coarse_everywhere && (t.coarse[lead + 64] >> fraction & 1) != 0;
    }
    if (coarse_everywhere) t.coarse_span = span;
  }
  t.fraction_steps = steps_for_runs(std::min(std::max(t.fine_fraction_digits, 1), 64));
  t.fine_span_steps = steps_for_runs(std::min(t.fine_span, 64));
  t.coarse_span_steps = steps_for_runs(std::min(t.coarse_span + 1, 64));
  t.named = 0;
}

// What one count took, from the start of the bytes it was given. (The
// newlines among them are counted apart, in one pass over them all.)
struct tokens_in_bulk {
  std::size_t length;    // bytes, up to the first token not taken
  std::uint64_t tokens;  // all of them
  std::uint64_t numbers; // of those, the numbers
  std::uint64_t fine;    // under a tolerance: decimals with digits enough
  // Findings of the kinds named: integers and decimals of too few digits
  // under a tolerance, decimals with none, whitespace under
  // space_change_sensitive.
  std::uint64_t found[finding_kinds];
};

// The bytes that the count looks at, of the 64 at q: bit i for q[i]. The
// number masks come first; the word masks only for a block with bytes of
// other kinds. A number start is a byte from '+' to '9' (which holds the
// signs, the point and the digits, and ',' and '/' that start no number), or
// i or n in either case, which start the words that are numbers (inf,
// infinity, nan).
struct number_masks {
  std::uint64_t spaces, digits, non_zero, points, minus;
};
struct word_masks {
  std::uint64_t printable, number_starts;
  std::uint64_t markers, plus; // e or E, and '+': of exponents
  std::uint64_t parens;        // '(': of nan(...)
};
// And under space_change_sensitive, the whitespace it keeps.
struct space_masks {
  std::uint64_t blanks, tabs, newlines, returns; // ' ', '\t', '\n', '\r'
};

// Both with 16 bytes at a time (SSE2 where the processor has it).
struct sixteen_byte_masks {
  static number_masks numbers(char const *q) {
    number_masks m = {0, 0, 0, 0, 0};
    for (int i = 0; i < 64; i += 16) {
      m.spaces |= std::uint64_t{space_bits(q + i)} << i;
      m.digits |= std::uint64_t{digit_bits(q + i)} << i;
      m.non_zero |= std::uint64_t{non_zero_digit_bits(q + i)} << i;
      m.points |= std::uint64_t{byte_bits(q + i, '.')} << i;
      m.minus |= std::uint64_t{byte_bits(q + i, '-')} << i;
    }
    return m;
  }
  static word_masks words(char const *q) {
    word_masks m = {0, 0, 0, 0, 0};
    for (int i = 0; i < 64; i += 8) {
      std::uint64_t word = load_little_endian(q + i), lower = word | 0x20 * byte_ones;
      m.printable |= std::uint64_t{gather_high_bits(bytes_in_range(word, 0x21, 0x7E))} << i;
      m.number_starts |=
          std::uint64_t{gather_high_bits(bytes_in_range(word, '+', '9') |
                                         bytes_equal_to(lower, 'i') | bytes_equal_to(lower, 'n'))}
          << i;
      m.markers |= std::uint64_t{gather_high_bits(bytes_equal_to(lower, 'e'))} << i;
      m.plus |= std::uint64_t{gather_high_bits(bytes_equal_to(word, '+'))} << i;
      m.parens |= std::uint64_t{gather_high_bits(bytes_equal_to(word, '('))} << i;
    }
    return m;
  }
  static space_masks spaces(char const *q) {
    space_masks s = {0, 0, 0, 0};
    for (int i = 0; i < 64; i += 16) {
      s.blanks |= std::uint64_t{byte_bits(q + i, ' ')} << i;
      s.tabs |= std::uint64_t{byte_bits(q + i, '\t')} << i;
      s.newlines |= std::uint64_t{byte_bits(q + i, '\n')} << i;
      s.returns |= std::uint64_t{byte_bits(q + i, '\r')} << i;
    }
    return s;
  }
};

#if WIDE_BLOCKS_AVX2
// The same, 32 bytes at a time: the masks are most of the count's work.
// (With their constants read from memory, a window of words takes a sixth
// fewer instructions: see docs/benchmark.md.)
struct avx2_masks {
  AVX2_FUNCTION static number_masks numbers(char const *q) {
    wide_mask_bytes const *k = constants_in_memory(wide_mask_constants);
    number_masks m = {0, 0, 0, 0, 0};
    for (int i = 0; i < 64; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(q + i));
      __m256i digit = digit_bytes_avx2(x, k);
      __m256i zero = bytes_equal_to_avx2(x, k->zero);
      m.spaces |= bits_of_avx2(space_bytes_avx2(x, k)) << i;
      m.digits |= bits_of_avx2(digit) << i;
      m.non_zero |= bits_of_avx2(_mm256_andnot_si256(zero, digit)) << i;
      m.points |= equal_bits_avx2(x, k->point) << i;
      m.minus |= equal_bits_avx2(x, k->minus) << i;
    }
    return m;
  }
  AVX2_FUNCTION static word_masks words(char const *q) {
    wide_mask_bytes const *k = constants_in_memory(wide_mask_constants);
    word_masks m = {0, 0, 0, 0, 0};
    for (int i = 0; i < 64; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(q + i));
      __m256i lower = _mm256_or_si256(x, load_bytes32(k->case_bit));
      __m256i starts = _mm256_or_si256(
          bytes_in_range_avx2(x, k->start_offset, k->start_bound),
          _mm256_or_si256(bytes_equal_to_avx2(lower, k->i), bytes_equal_to_avx2(lower, k->n)));
      m.printable |= bits_of_avx2(bytes_in_range_avx2(x, k->printable_offset, k->printable_bound))
                     << i;
      m.number_starts |= bits_of_avx2(starts) << i;
      m.markers |= equal_bits_avx2(lower, k->e) << i;
      m.plus |= equal_bits_avx2(x, k->plus) << i;
      m.parens |= equal_bits_avx2(x, k->paren) << i;
    }
    return m;
  }
  AVX2_FUNCTION static space_masks spaces(char const *q) {
    space_masks s = {0, 0, 0, 0};
    for (int i = 0; i < 64; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(q + i));
      s.blanks |= bits_of_avx2(bytes_equal_to_avx2(x, ' ')) << i;
      s.tabs |= bits_of_avx2(bytes_equal_to_avx2(x, '\t')) << i;
      s.newlines |= bits_of_avx2(bytes_equal_to_avx2(x, '\n')) << i;
      s.returns |= bits_of_avx2(bytes_equal_to_avx2(x, '\r')) << i;
    }
    return s;
  }
};
#endif

// Bit i set for the first i bytes, i from 0 to 64 (none for i below 0).
inline std::uint64_t below_bit(int i) {
  if (i <= 0) return 0;
  return i >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << i) - 1;
}

// A plain decimal in the count, at `text`: offsets from its first byte.
struct bulk_decimal {
  bool negative;
  bool integer; // digits alone: no point, no exponent
  int point;    // where the integer digits end
  int fraction_digits;
  int exponent;              // as written, 0 without one
  std::uint64_t significant; // bit i for a mantissa digit other than 0 at text[i]
};

// The bytes of the masks that make a token of digits, points and minus signs
// no [-] digits [. digits] with a digit: a sign inside it, a second point,
// or a point or sign with nothing else ("-", ".", "-."). A carry from a
// byte's bit runs through the bits of a run of digits after it and lands on
// the byte that ends the run.
inline std::uint64_t malformed_numbers(number_masks const &m, std::uint64_t starts) {
  std::uint64_t before_space = m.spaces >> 1;
  std::uint64_t inner_sign = m.minus & ~starts;
  std::uint64_t second_point = ((m.points << 1) + m.digits) & ~m.digits & m.points;
  std::uint64_t lone =
      (m.minus & before_space) | (m.points & before_space & (starts | m.minus << 1));
  return inner_sign | second_point | lone;
}

// The decimal that the token [start, end) of the masks (its bits `token`)
// is, where it is [-] digits [. digits] with a digit.
inline void decimal_from_masks(number_masks const &m, std::uint64_t token, int start, int end,
                               bulk_decimal &d) {
  // (No branch on whether it has a point: integers and decimals come mixed.)
  int point = count_trailing_zeros((m.points & token) | std::uint64_t{1} << end);
  d.negative = (m.minus & token) != 0;
  d.integer = point == end;
  d.point = point - start;
  d.fraction_digits = end - point - (point < end);
  d.exponent = 0;
  d.significant = (m.non_zero & token) >> start;
}

// The decimal that the token [start, end) at `text` (its bits `token`) is,
// where it is [+-] digits [. digits] (e|E) [+-] digits with a digit before
// the marker and 1 to 3 after it: read from the masks as the layout reads it,
// the exponent's value only where it is `Valued`.
template <bool Valued>
IN_LINE inline bool exponent_from_masks(number_masks const &m, word_masks const &w,
                                        std::uint64_t token, std::uint64_t others, char const *text,
                                        int start, int end, bulk_decimal &d) {
  std::uint64_t marker = w.markers & token;
  if (marker == 0 || (marker & (marker - 1)) != 0 || (token & others & ~(marker | w.plus)) != 0)
    return false;
  std::uint64_t mantissa = token & (marker - 1), exponent = token & ~(mantissa | marker);
  std::uint64_t signs = (m.minus | w.plus) & token, point = m.points & token;
  std::uint64_t exponent_digits = m.digits & exponent;
  if ((signs & ~((std::uint64_t{1} << start) | marker << 1)) != 0 || (point & ~mantissa) != 0 ||
      (point & (point - 1)) != 0 || (m.digits & mantissa) == 0 ||
      (exponent & ~(exponent_digits | marker << 1)) != 0 || exponent_digits == 0)
    return false;
  int first = count_trailing_zeros(exponent_digits), at = count_trailing_zeros(marker);
  if (Valued && end - first > 3) return false;
  d.exponent = 0;
  if (Valued) { // compared as text, a decimal is a decimal whatever its value
    for (int i = first; i < end; ++i) d.exponent = d.exponent * 10 + (text[i - start] - '0');
    d.exponent = (m.minus & marker << 1) != 0 ? -d.exponent : d.exponent;
  }
  d.negative = (m.minus >> start & 1) != 0;
  d.integer = false;
  d.point = (point == 0 ? at : count_trailing_zeros(point)) - start;
  d.fraction_digits = point == 0 ? 0 : at - count_trailing_zeros(point) - 1;
  d.significant = (m.non_zero & mantissa) >> start;
  return true;
}

// The same for any other token of the masks at `text`, laid out as the walk
// lays out a plain decimal: one with an exponent (of up to 3 digits), mostly.
inline bool decimal_from_layout(number_masks const &m, char const *text, int start, int end,
                                bulk_decimal &d) {
  auto l = lay_out_decimal(masked_text{text, ~(m.digits >> start)});
  if (l.end() != end - start || l.mantissa_digits() == 0) return false;
  d.exponent = 0;
  if (l.has_exponent()) {
    int digits = l.exponent_digits();
    if (digits == 0 || digits > 3) return false;
    for (char const *e = text + l.exponent_first(); digits > 0; --digits)
      d.exponent = d.exponent * 10 + (*e++ - '0');
    d.exponent = l.negative_exponent() ? -d.exponent : d.exponent;
  }
  d.negative = l.negative;
  d.integer = !l.has_point && !l.has_exponent();
  d.point = l.point;
  d.fraction_digits = l.fraction_digits();
  d.significant = m.non_zero >> start & below_bit(l.mantissa_end);
  return true;
}

// Whether the check counts the decimal `d` under a tolerance: one with a
// point or an exponent, not 0, whose digits the decade tables settle, or an
// integer, not 0, once the integers' finding has its places and the spacing
// of doubles is settled for its decade. (Without branches on the usual
// decimals: long answers mix integers, decimals with digits enough and
// decimals with too few in no order a processor foresees.)
IN_LINE inline bool count_decimal_under_tolerance(decade_table const &t, tokens_in_bulk &done,
                                                  bulk_decimal const &d) {
  // Significant integer digits give 10^(digits - 1); else the zeros after
  // the point give 10^-(zeros + 1). 0 is weighed by the absolute tolerance
  // alone: it is not taken.
  int first = count_trailing_zeros(d.significant | std::uint64_t{1} << 63);
  int lead = d.point - first - (first < d.point) + d.exponent;
  int unit = d.exponent - d.fraction_digits; // 0 for an integer
  bool fine, coarse;
  if ((static_cast<unsigned>(lead + 64) < 128) & (static_cast<unsigned>(-unit) < 64)) {
    fine = (t.fine[lead + 64] >> -unit & 1) != 0;
    coarse = (t.coarse[lead + 64] >> -unit & 1) != 0;
  } else if (!d.integer && lead > -300 && lead < 300 && unit > -300 && unit < 300) {
    fine = settled_by_decade(*t.settings, unit, lead);
    coarse = coarse_by_decade(*t.settings, unit, lead);
  } else {
    return false;
  }
  // (In integers of 0 and 1, which compilers keep free of branches.)
  std::uint64_t some = d.significant != 0, integer = d.integer;
  std::uint64_t integer_taken =
      some & integer & t.named >> integer_number & t.spaced_leads >> (lead & 63);
  std::uint64_t coarse_taken = some & (integer ^ 1) & !fine & coarse & t.named >> coarse_number;
  std::uint64_t fine_taken = some & (integer ^ 1) & fine;
  done.fine += fine_taken;
  done.found[coarse_number] += coarse_taken;
  done.found[integer_number] += integer_taken;
  return (integer_taken | coarse_taken | fine_taken) != 0;
}

// The bytes of the words that start at `word_starts`: a carry from a word's
// first byte runs through its bytes and lands on the whitespace after it.
inline std::uint64_t word_bytes(number_masks const &m, std::uint64_t word_starts) {
  return ~m.spaces & ~(~m.spaces + word_starts);
}

// The decimals with no tolerance in the bytes `taken` (whole tokens and the
// whitespace after each), where every token there is a word (of
// `word_starts`) or a plain decimal, [+-] digits [. digits] [(e|E) [+-]
// digits] with a digit before the marker, and none is -0 with no point nor
// exponent: the count of decimals with a point or an exponent, the
// findings, and of numbers; or false. The words' bytes are left out of the
// masks first. A carry from a byte's bit runs through the bits of a run of
// digits (or of zeros) after it and lands on the byte that ends the run:
// after a fraction, a point would be a second one; after an exponent, only
// whitespace may come; after a minus sign and zeros, whitespace makes -0.
// (Inlined in the count, which the compiler would call otherwise, at a cost
// to the windows of words: see docs/benchmark.md.)
IN_LINE inline bool text_decimals(number_masks const &m, word_masks const &w, std::uint64_t starts,
                                  std::uint64_t word_starts, std::uint64_t taken,
                                  std::uint64_t others, int &decimals, int &numbers) {
  decimals = numbers = 0;
  if ((starts & ~word_starts & taken) == 0) return true; // words alone
  std::uint64_t in_numbers = ~word_bytes(m, word_starts);
  std::uint64_t digits = m.digits & in_numbers, points = m.points & in_numbers;
  std::uint64_t minus = m.minus & in_numbers, plus = w.plus & in_numbers;
  std::uint64_t markers = w.markers & in_numbers;
  std::uint64_t signs = minus | plus;
  std::uint64_t before_space = m.spaces >> 1, zeros = digits & ~m.non_zero;
  std::uint64_t after_marker = markers << 1;
  std::uint64_t exponent_digits = (after_marker & digits) | (after_marker & signs) << 1;
  std::uint64_t after_fraction = ((points << 1) + digits) & ~digits;
  std::uint64_t after_exponent = (exponent_digits + digits) & ~digits;
  std::uint64_t bad = (others & in_numbers & ~(markers | plus)) | (markers & starts) |
                      (signs & ~(starts | after_marker)) | (after_fraction & points) |
                      (markers & ~(digits << 1 | (points & digits << 1) << 1)) |
                      (after_marker & ~(digits | signs)) | ((after_marker & signs) << 1 & ~digits) |
                      (after_exponent & ~m.spaces) | (signs & before_space) |
                      (points & before_space & (starts | signs << 1)) |
                      (((minus << 1) + zeros) & ~zeros & m.spaces);
  if ((bad & taken) != 0) return false;
  decimals = count_set_bits(points & taken) + count_set_bits(markers & taken) -
             count_set_bits(after_fraction & markers & taken);
  numbers = count_set_bits(starts & ~word_starts & taken);
  return true;
}

// text_decimals for a window of digits, points, minus signs and whitespace
// alone (no word, sign or exponent marker among them): every token there is
// a plain decimal unless it is malformed or -0 with no point.
inline bool text_decimals_of_digits(number_masks const &m, std::uint64_t starts,
                                    std::uint64_t taken, int &decimals, int &numbers) {
  std::uint64_t zeros = m.digits & ~m.non_zero;
  std::uint64_t minus_zero = ((m.minus << 1) + zeros) & ~zeros & m.spaces;
  if (((malformed_numbers(m, starts) | minus_zero) & taken) != 0) return false;
  decimals = count_set_bits(m.points & taken);
  numbers = count_set_bits(starts & taken);
  return true;
}

// The decimals under a tolerance in the bytes `taken` (whole tokens and the
// whitespace after each), where every token there is [-] digits [. digits]
// with a digit other than 0 (no byte malformed, none of `others`) and the
// spacing of doubles is settled everywhere: in `fine` the decimals with a
// point that have digits enough whatever their decade, by the digits of
// their fraction or the bytes from their leading digit; in `coarse` the
// others, where those bytes are too few in every decade; and the integers
// are the rest. False where a decimal is neither, or a kind of finding met
// is not named. A carry from a byte's bit runs through the bits of a run
// after it and lands on the whitespace that ends its token, where what each
// token's point and leading digit show meets. In line, as the count's other
// window rules are: left to the compiler it went out of line once the
// program grew, and the check under a tolerance took a third more
// instructions (docs/benchmark.md).
IN_LINE inline bool decimals_under_tolerance(number_masks const &m, decade_table const &t,
                                             std::uint64_t starts, std::uint64_t word_starts,
                                             std::uint64_t malformed, std::uint64_t taken,
                                             std::uint64_t others, int &fine, int &coarse) {
  fine = coarse = 0;
  std::uint64_t number_starts = starts & ~word_starts & taken;
  if (number_starts == 0) return true; // words alone
  std::uint64_t in_numbers = ~word_bytes(m, word_starts);
  std::uint64_t points = m.points & in_numbers & taken, digits = m.digits & in_numbers;
  std::uint64_t non_significant = (m.points | m.minus | (m.digits & ~m.non_zero)) & in_numbers;
  std::uint64_t leading = (number_starts + non_significant) & ~non_significant; // or the end
  if (!t.spaced_everywhere || ((malformed | others) & in_numbers & taken) != 0 ||
      (leading & m.spaces & taken) != 0)
    return false;
  // Where the fraction of every decimal, or the bytes from the leading digit
  // of every number, are enough, all the decimals are fine at once. (Tried
  // in turn, the dearer tests last.)
  int numbers = count_set_bits(number_starts), f = t.fine_fraction_digits;
  std::uint64_t fine_ends = points, coarse_ends = 0;
  std::uint64_t fine_fractions = points == 0 || f == 0 ? points
                                 : f >= 64
                                     ? 0
                                     : points & runs_of_at_least(digits, t.fraction_steps) >> 1;
  if (fine_fractions != points) {
    std::uint64_t token_bytes = ~m.spaces;
    std::uint64_t fine_spans =
        t.fine_span > 64 ? 0 : runs_of_at_least(token_bytes, t.fine_span_steps);
    if (count_set_bits(points) != numbers || (leading & ~fine_spans & taken) != 0) {
      std::uint64_t coarse_spans = t.coarse_span >= 64
                                       ? ~std::uint64_t{0}
                                       : ~runs_of_at_least(token_bytes, t.coarse_span_steps);
      std::uint64_t decimals = ((points << 1) + digits) & m.spaces & taken;
      fine_ends = decimals & ((((fine_fractions << 1) + digits) & m.spaces) |
                              (((leading & fine_spans) + token_bytes) & m.spaces));
      coarse_ends = decimals & ~fine_ends & ((leading & coarse_spans) + token_bytes) & m.spaces;
      if ((decimals & ~(fine_ends | coarse_ends)) != 0) return false;
    }
  }
  int integers = numbers - count_set_bits(fine_ends) - count_set_bits(coarse_ends);
  if ((coarse_ends != 0 && !is_named(t, coarse_number)) ||
      (integers > 0 && !is_named(t, integer_number)))
    return false;
  fine = count_set_bits(fine_ends);
  coarse = count_set_bits(coarse_ends);
  return true;
}

// Whether a word of n bytes at `text` that starts with i or n may be a number:
// inf, infinity or nan in any case, or nan(...).
inline bool may_be_infinity_or_nan(char const *text, int n) {
  auto lower = [text](int i) { return static_cast<char>(text[i] | 0x20); };
  if (n == 3)
    return (lower(0) == 'i' && lower(1) == 'n' && lower(2) == 'f') ||
           (lower(0) == 'n' && lower(1) == 'a' && lower(2) == 'n');
  if (n == 8)
    return (load_little_endian(text) | 0x20 * byte_ones) == load_little_endian("infinity");
  return n > 4 && text[3] == '(';
}

// Of the tokens of the 64 bytes of `spaces` that start at `letter_starts`
// (with i or n, or ',' or '/'), those that may be infinity or NaN by their
// length alone: of 3 or 8 bytes, or with '(' (`parens`) after 3. Each is
// looked at alone (may_be_infinity_or_nan, where it starts with i or n);
// the rest are words. (The bits from 56 on see no byte after the 64.)
IN_LINE inline std::uint64_t may_be_number_words(std::uint64_t spaces, std::uint64_t parens,
                                                 std::uint64_t letter_starts) {
  std::uint64_t inner = ~spaces;
  std::uint64_t three_bytes = inner >> 1 & inner >> 2 & spaces >> 3;
  std::uint64_t eight_bytes = runs_of_at_least(inner, steps_for_runs(8)) & spaces >> 8;
  return letter_starts & (three_bytes | eight_bytes | parens >> 3);
}

// Whether the count takes the token [start, end) at `text`, with the masks
// of its window, and counts it in `done` (all but its place among the
// tokens): see count_tokens.
template <bool AsText>
IN_LINE inline bool count_token(number_masks const &m, word_masks const &w, std::uint64_t others,
                                std::uint64_t malformed, char const *text, int start, int end,
                                decade_table const &t, tokens_in_bulk &done) {
  std::uint64_t token = (std::uint64_t{1} << end) - (std::uint64_t{1} << start); // end < 64
  bulk_decimal d;
  if ((token & (others | malformed)) == 0) {
    decimal_from_masks(m, token, start, end, d);
  } else if ((token & others) == 0 || (w.number_starts >> start & 1) == 0) {
    return (token & others) != 0; // a malformed number, or a word
  } else if ((*text | 0x20) == 'i' || (*text | 0x20) == 'n') {
    return !may_be_infinity_or_nan(text, end - start);
  } else if (!exponent_from_masks<!AsText>(m, w, token, others, text, start, end, d)) {
    if (!may_start_number(*text)) return true; // a word from ',' or '/'
    if (!decimal_from_layout(m, text, start, end, d)) return false;
  }
  if (AsText) {
    if (d.integer) {
      if (d.negative && d.significant == 0) return false; // -0 is a finding of its own
    } else {
      if (!is_named(t, decimal_as_text)) return false;
      ++done.found[decimal_as_text];
    }
  } else if (!count_decimal_under_tolerance(t, done, d)) {
    return false;
  }
  ++done.numbers;
  return true;
}

// The findings of the runs of whitespace between tokens under
// space_change_sensitive, as the walk finds them byte by byte: those runs
// that end where a token of `ends` starts, below `below` (each run lies
// wholly there), added to `done` (`sign` 1) or taken back from it (-1);
// false, and nothing added, where a kind among them is not named. A newline
// or carriage return ends the spaces and tabs before it (trailing space);
// each carriage return is one; the spaces and tabs after the last are
// leading space after a newline, else a tab or a run of spaces; three
// newlines make blank lines in a row. (Vertical tabs and form feeds are
// whitespace of no finding.) Each finding is learnt by a carry: a bit added
// one place on from the bytes it starts at runs through the bytes of a
// class and lands on the first byte after them, which so learns what came
// last before it. (No carry meets another on its way: it runs through no
// byte it starts from.)
IN_LINE inline bool count_space_runs(space_masks const &s, std::uint64_t spaces, std::uint64_t ends,
                                     std::uint64_t below, decade_table const &t, std::uint64_t sign,
                                     tokens_in_bulk &done) {
  spaces &= below;
  std::uint64_t tabs = s.tabs & below, blanks = (s.blanks & below) | tabs;
  std::uint64_t newlines = s.newlines & below, returns = s.returns & below;
  std::uint64_t breaks = newlines | returns, quiet = spaces & ~(blanks | breaks);
  std::uint64_t after_blank = (blanks << 1) + quiet; // on the next blank, break or token
  std::uint64_t after_second_blank = ((after_blank & blanks) << 1) + quiet;
  std::uint64_t after_tab = (tabs << 1) + ((blanks & ~tabs) | quiet); // up to a break
  std::uint64_t no_newline = spaces & ~newlines;
  std::uint64_t after_newline = (newlines << 1) + no_newline;
  std::uint64_t third_newlines = ((((after_newline & newlines) << 1) + no_newline) & newlines);
  std::uint64_t trailing = after_blank & breaks;
  std::uint64_t leading = after_blank & after_newline & ends;
  std::uint64_t tab = after_tab & ends & ~leading;
  std::uint64_t space_runs = after_second_blank & ends & ~leading & ~after_tab;
  std::uint64_t blank_runs = ((third_newlines << 1) + (spaces & ~third_newlines)) & ends;
  std::uint32_t kinds = (returns != 0) << carriage_return | (trailing != 0) << trailing_space |
                        (leading != 0) << leading_space | (tab != 0) << tab_between_tokens |
                        (space_runs != 0) << space_run | (blank_runs != 0) << ::blank_lines;
  if ((kinds & ~t.named) != 0) return false;
  done.found[carriage_return] += sign * static_cast<std::uint64_t>(count_set_bits(returns));
  done.found[trailing_space] += sign * static_cast<std::uint64_t>(count_set_bits(trailing));
  done.found[leading_space] += sign * static_cast<std::uint64_t>(count_set_bits(leading));
  done.found[tab_between_tokens] += sign * static_cast<std::uint64_t>(count_set_bits(tab));
  done.found[space_run] += sign * static_cast<std::uint64_t>(count_set_bits(space_runs));
  done.found[::blank_lines] += sign * static_cast<std::uint64_t>(count_set_bits(blank_runs));
  return true;
}

// count_space_runs for the one run of whitespace that starts at bit `at` of
// the window's whitespace `spaces` (and ends before bit 63).
inline bool count_space_run(space_masks const &s, std::uint64_t spaces, int at,
                            decade_table const &t, std::uint64_t sign, tokens_in_bulk &done) {
  int end = at + count_trailing_zeros(~spaces >> at);
  return count_space_runs(s, spaces, std::uint64_t{1} << end, below_bit(end) & ~below_bit(at), t,
                          sign, done);
}

// Answers compared as text, with whitespace free, go through fixed blocks of
// 64 bytes first: each byte is looked at once, and no block waits for where
// the one before ended. The rules are text_decimals', over the whole stream:
// a mask one or two bytes on takes its first bits from the block before, one
// byte back its last bit from the block after, and a sum carries into the
// next block. The rules look at every token as if it were a number, and what
// they find counts only in numbers (in them, or at the whitespace right after
// one). Every count is made where a token ends, at the whitespace after it,
// so that a token across two blocks counts once.
//
// The masks are made for a stretch of blocks before any rule looks at them:
// the vector work and the work on the masks each keep their own registers.
struct block_bits {
  number_masks m;
  word_masks w;
  std::uint64_t others;
};
// A count's first stretch is of 1 block, and each next one twice the last,
// up to 32: a count that stops soon (at a token of its own every few tokens)
// makes few masks it does not use.
constexpr int first_stretch_blocks = 1, stretch_blocks = 32;

// The carries out of each sum, into the next block.
struct block_carries {
  bool word = false, number = false, decimal = false;
  bool fraction = false, exponent = false, minus_zero = false;
};

// a + b + carry, the carry out kept for the next block.
inline std::uint64_t add_on(std::uint64_t a, std::uint64_t b, bool &carry) {
#if WIDE_BLOCKS_AVX2 // one add-with-carry instruction
  unsigned long long total;
  carry = _addcarry_u64(carry, a, b, &total) != 0;
  return total;
#else
  std::uint64_t sum = a + b, total = sum + carry;
  carry = (sum < a) | (total < sum);
  return total;
#endif
}

// The state of the count by blocks, from one stretch to the next.
struct block_count {
  block_carries carries;
  std::size_t at = 0;    // where the next block starts
  std::size_t taken = 0; // after the last whitespace of the blocks taken
  std::uint64_t tokens = 0, numbers = 0, decimals = 0;
  bool stopped = false;
};

// What a stretch holds, which spares the rules for it some work: no token
// that starts as a number (`Numbers` false, and none going on into it), no
// word (`Words` false, and none going on into it), no exponent marker nor
// plus sign (`Exponents` false).
template <bool Numbers, bool Words, bool Exponents>
IN_LINE inline void count_stretch(char const *p, block_bits const *bits, int blocks,
                                  std::uint64_t unnamed_decimals, block_count &k) {
  block_carries &c = k.carries;
  for (int b = 1; b <= blocks; ++b, k.at += 64) {
    number_masks const &m = bits[b].m, &before = bits[b - 1].m;
    word_masks const &w = bits[b].w, &words_before = bits[b - 1].w;
    std::uint64_t others = bits[b].others;
    auto on = [](std::uint64_t x, std::uint64_t x_before) { return x << 1 | x_before >> 63; };
    auto two_on = [](std::uint64_t x, std::uint64_t x_before) { return x << 2 | x_before >> 62; };
    std::uint64_t spaces = m.spaces, token_bytes = ~spaces;
    std::uint64_t spaces_on = on(spaces, before.spaces);
    std::uint64_t starts = token_bytes & spaces_on;
    std::uint64_t token_ends = spaces & ~spaces_on;
    std::uint64_t bad = Words ? ~(w.printable | spaces) : 0;
    // Words, as count_tokens finds them; those that may be infinity or NaN
    // stop the count. (Near the block's end every token of a letter is
    // looked at alone, its length from the next block's whitespace.)
    std::uint64_t word_starts = 0, number_ends = 0, word_bytes = 0;
    if (Words) {
      word_starts = starts & ~w.number_starts;
      std::uint64_t letter_starts = starts & w.number_starts & others & ~w.plus;
      if (letter_starts != 0) {
        std::uint64_t uncertain =
            may_be_number_words(spaces, w.parens, letter_starts) | (letter_starts & ~below_bit(56));
        word_starts |= letter_starts & ~uncertain;
        for (; uncertain != 0; uncertain &= uncertain - 1) {
          int i = count_trailing_zeros(uncertain);
          char const *text = p + k.at + i;
          std::uint64_t ahead = spaces >> i | (i == 0 ? 0 : bits[b + 1].m.spaces << (64 - i));
          std::uint64_t bit = uncertain & (~uncertain + 1);
          if (((*text | 0x20) == 'i' || (*text | 0x20) == 'n') &&
              may_be_infinity_or_nan(text, ahead == 0 ? 64 : count_trailing_zeros(ahead)))
            bad |= bit;
          else
            word_starts |= bit;
        }
      }
      word_bytes = token_bytes & ~add_on(token_bytes, word_starts, c.word);
    }
    if (Numbers)
      number_ends =
          Words ? add_on(starts & ~word_starts, token_bytes, c.number) & spaces : token_ends;
    std::uint64_t decimal_ends = 0;
    if (Numbers) {
      // The rules, over every token; they count in numbers alone.
      std::uint64_t digits = m.digits, points = m.points;
      std::uint64_t markers = Exponents ? w.markers : 0, plus = Exponents ? w.plus : 0;
      std::uint64_t markers_before = Exponents ? words_before.markers : 0;
      std::uint64_t signs = m.minus | plus;
      std::uint64_t zeros = digits & ~m.non_zero;
      std::uint64_t points_on = on(points, before.points);
      std::uint64_t markers_on = on(markers, markers_before);
      std::uint64_t signs_on = on(signs, before.minus | (Exponents ? words_before.plus : 0));
      std::uint64_t signs_after_marker = two_on(markers, markers_before) & signs_on;
      std::uint64_t before_space = spaces >> 1 | bits[b + 1].m.spaces << 63;
      std::uint64_t after_fraction = add_on(points_on, digits, c.fraction) & ~digits;
      std::uint64_t minus_zero =
          add_on(on(m.minus, before.minus), zeros, c.minus_zero) & ~zeros & spaces;
      std::uint64_t bad_in_numbers = (Words ? others & ~(markers | plus) : 0) |
                                     (signs & ~(spaces_on | markers_on)) |
                                     (after_fraction & points) | (signs & before_space) |
                                     (points & before_space & (spaces_on | signs_on)) | minus_zero;
      if (Exponents) {
        std::uint64_t exponent_digits = (markers_on | signs_after_marker) & digits;
        std::uint64_t after_exponent = add_on(exponent_digits, digits, c.exponent) & ~digits;
        bad_in_numbers |=
            (markers & starts) |
            (markers & ~(on(digits, before.digits) | (points_on & two_on(digits, before.digits)))) |
            (markers_on & ~(digits | signs)) | (signs_after_marker & ~digits) |
            (after_exponent & token_bytes);
      }
      decimal_ends = add_on(points | markers, token_bytes, c.decimal) & number_ends;
      bad |= (bad_in_numbers & ((token_bytes & ~word_bytes) | number_ends)) |
             (decimal_ends & unnamed_decimals);
    }
    if (bad != 0) {
      // Up to the start of the token that holds the first such byte (or
      // that it follows), where that token starts in this block.
      std::uint64_t first = starts & below_bit(count_trailing_zeros(bad) + 1);
      if (first != 0) {
        std::uint64_t counted = below_bit(63 - count_leading_zeros(first));
        k.tokens += static_cast<std::uint64_t>(count_set_bits(token_ends & counted));
        k.numbers += static_cast<std::uint64_t>(count_set_bits(number_ends & counted));
        k.decimals += static_cast<std::uint64_t>(count_set_bits(decimal_ends & counted));
        k.taken = k.at + static_cast<std::size_t>(63 - count_leading_zeros(first));
      }
      k.stopped = true;
      return;
    }
    k.tokens += static_cast<std::uint64_t>(count_set_bits(token_ends));
    k.numbers += static_cast<std::uint64_t>(count_set_bits(number_ends));
    k.decimals += static_cast<std::uint64_t>(count_set_bits(decimal_ends));
    if (spaces != 0) k.taken = k.at + static_cast<std::size_t>(64 - count_leading_zeros(spaces));
  }
  // A token that goes on into the next stretch, as the rules there expect
  // it: the carries of a stretch without numbers or words are those of the
  // tokens it has. (The sums in words carry only into the same word, where
  // nothing they find counts.)
  std::uint64_t last_byte = ~bits[blocks].m.spaces >> 63;
  if (!Numbers) c = {c.word, false, false, false, false, false};
  if (!Words) c.word = false, c.number = last_byte != 0;
}

// Counts tokens into `done` from p (a token boundary) by blocks while 128
// bytes are left, as count_tokens takes them, and stops at the first token
// that it does not take: at its start, or where it starts before the block,
// after the last whitespace before it. Each stretch goes the way that its
// tokens allow (and the tokens that go on into it). True where it stopped
// at such a token, which the windows would not take either; else the
// windows of count_tokens go on, to take the bytes left.
template <class Masks>
IN_LINE inline bool count_text_blocks(char const *p, std::size_t n, decade_table const &t,
                                      tokens_in_bulk &done) {
  block_count k;
  std::uint64_t unnamed_decimals = is_named(t, decimal_as_text) ? 0 : ~std::uint64_t{0};
  // bits[0] is the block before the stretch (whitespace before the first),
  // bits[blocks + 1] the block after it.
  block_bits bits[stretch_blocks + 2];
  bits[0] = {{~std::uint64_t{0}, 0, 0, 0, 0}, {~std::uint64_t{0}, 0, 0, 0, 0}, 0};
  int made = 0; // blocks of the stretch whose masks are made: the one after the last
  for (int stretch = first_stretch_blocks; !k.stopped && n - k.at >= 128;
       stretch = std::min(2 * stretch, stretch_blocks)) {
    int blocks = static_cast<int>(std::min<std::size_t>((n - k.at) / 64 - 1, stretch));
    std::uint64_t number_starts = 0, word_starts = 0, exponents = 0;
    std::uint64_t spaces_before = bits[0].m.spaces;
    // (The rules one and two bytes on look at the block before.)
    exponents |= (bits[0].w.markers | bits[0].w.plus) >> 62;
    for (int b = 1; b <= blocks + 1; ++b) {
      if (b > made) {
        char const *q = p + k.at + 64 * static_cast<std::size_t>(b - 1);
        number_masks m = Masks::numbers(q);
        std::uint64_t others = ~(m.digits | m.points | m.minus | m.spaces);
        word_masks w = {~std::uint64_t{0}, ~std::uint64_t{0}, 0, 0, 0};
        if (others != 0) w = Masks::words(q);
        bits[b] = {m, w, others};
      }
      number_masks const &m = bits[b].m;
      word_masks const &w = bits[b].w;
      std::uint64_t others = bits[b].others;
      if (b <= blocks) { // (letters that may start a number count as words here)
        std::uint64_t starts = ~m.spaces & (m.spaces << 1 | spaces_before >> 63);
        number_starts |= starts & w.number_starts & (~others | w.plus);
        word_starts |= (starts & ~w.number_starts) | (others & ~(w.markers | w.plus));
        exponents |= w.markers | w.plus;
        spaces_before = m.spaces;
      }
    }
    block_carries const &c = k.carries;
    bool numbers = number_starts != 0 || c.number, words = word_starts != 0 || c.word;
    if (!numbers)
      count_stretch<false, true, true>(p, bits, blocks, unnamed_decimals, k);
    else if (!words)
      exponents != 0 || c.exponent
          ? count_stretch<true, false, true>(p, bits, blocks, unnamed_decimals, k)
          : count_stretch<true, false, false>(p, bits, blocks, unnamed_decimals, k);
    else
      count_stretch<true, true, true>(p, bits, blocks, unnamed_decimals, k);
    bits[0] = bits[blocks];
    bits[1] = bits[blocks + 1];
    made = 1;
  }
  done.length = k.taken;
  done.tokens = k.tokens;
  done.numbers = k.numbers;
  done.found[decimal_as_text] = k.decimals;
  return k.stopped;
}

// Counts the tokens from p while 64 bytes are left of the n at p; p[n] is
// readable. Where whitespace is free, p is a token boundary (p[-1] is
// whitespace, or p is where the answer starts) and the count takes the
// whitespace after its last token. Under space_change_sensitive
// (`ExactSpaces`) p is the whitespace right after a token, and the count
// ends after a token too, so that the walk's state for whitespace is as
// before it; it takes the whitespace between its tokens where that has no
// finding, or only findings of kinds named.
//
// A token is taken when its bytes are printable ASCII (no control byte, no
// byte-order mark) and it is
// - a word that is no number: its first byte starts no number, or it starts
//   with i or n and is no inf, infinity, nan or nan(...) (of 3 or 8 bytes,
//   or with '(' after 3);
// - a plain decimal, read from the masks as the walk lays it out, that the
//   walk counts with nothing new to report: with no tolerance (`AsText`),
//   an integer other than -0, or a decimal once that finding has its places;
//   under a tolerance, as count_decimal_under_tolerance says.
// Whatever else a number start begins (a sign alone, 1e, 0x1A, inf...) stops
// the count. (Inlined in its callers, so that the 32-byte masks inline in it.)
template <bool AsText, bool ExactSpaces, class Masks>
IN_LINE inline tokens_in_bulk count_tokens(char const *p, std::size_t n, decade_table const &t) {
  tokens_in_bulk done = {};
  if (AsText && !ExactSpaces && count_text_blocks<Masks>(p, n, t, done)) return done;
  while (n - done.length >= 64) {
    char const *q = p + done.length;
    number_masks m = Masks::numbers(q);
    std::uint64_t starts = ~m.spaces & (m.spaces << 1 | 1);
    std::uint64_t others = ~(m.digits | m.points | m.minus | m.spaces);
    word_masks w = {~std::uint64_t{0}, ~std::uint64_t{0}, 0, 0, 0};
    if (others != 0) w = Masks::words(q);
    // The bytes before the first that is neither printable nor whitespace
    // hold whole tokens up to `limit`, the whitespace after the last of them:
    // the last whitespace there, or under space_change_sensitive the last
    // that follows a token byte.
    std::uint64_t broken = ~(w.printable | m.spaces);
    std::uint64_t token_ends = m.spaces & ~(m.spaces << 1);
    std::uint64_t limits = (ExactSpaces ? token_ends : m.spaces) &
                           below_bit(broken == 0 ? 64 : count_trailing_zeros(broken));
    if (ExactSpaces ? limits <= 1 : limits == 0) return done;
    int limit = 63 - count_leading_zeros(limits);
    std::uint64_t whole = below_bit(limit);
    space_masks s = {};
    std::uint64_t odd_runs = 0; // whitespace that is no single space or newline
    if (ExactSpaces) {
      s = Masks::spaces(q);
      odd_runs = token_ends & (~(s.blanks | s.newlines) | m.spaces >> 1) & whole;
    }
    // The runs of whitespace first, up to the first whose findings are not
    // named; then the tokens before that, up to the first not taken.
    int stop = limit; // the whitespace after the last token taken
    // (All at once where every kind they hold is named, else run by run.)
    bool runs_counted = odd_runs == 0 || count_space_runs(s, m.spaces, starts, whole, t, 1, done);
    for (std::uint64_t left = runs_counted ? 0 : odd_runs; left != 0; left &= left - 1) {
      int at = count_trailing_zeros(left);
      if (count_space_run(s, m.spaces, at, t, 1, done)) continue;
      stop = at;
      break;
    }
    // Words: tokens that start no number, or start with i or n (or ',' or
    // '/') and are no infinity or NaN: those of 3 or 8 bytes, or with '('
    // after 3, are looked at alone.
    std::uint64_t word_starts = starts & ~w.number_starts;
    std::uint64_t letter_starts = starts & w.number_starts & others & ~w.plus & below_bit(stop);
    std::uint64_t uncertain =
        letter_starts == 0 ? 0 : may_be_number_words(m.spaces, w.parens, letter_starts);
    word_starts |= letter_starts & ~uncertain;
    for (std::uint64_t left = uncertain; left != 0; left &= left - 1) {
      int at = count_trailing_zeros(left);
      char const *text = q + at;
      bool infinity_or_nan = ((*text | 0x20) == 'i' || (*text | 0x20) == 'n') &&
                             may_be_infinity_or_nan(text, count_trailing_zeros(m.spaces >> at));
      word_starts |= infinity_or_nan ? 0 : left & (~left + 1);
    }
    int decimals = 0, coarse = 0, numbers = count_set_bits(starts & ~word_starts & below_bit(stop));
    bool whole_window =
        AsText ? (others == 0
                      ? text_decimals_of_digits(m, starts, below_bit(stop + 1), decimals, numbers)
                      : text_decimals(m, w, starts, word_starts, below_bit(stop + 1), others,
                                      decimals, numbers)) &&
                     (decimals == 0 || is_named(t, decimal_as_text))
               : decimals_under_tolerance(m, t, starts, word_starts, malformed_numbers(m, starts),
                                          below_bit(stop + 1), others, decimals, coarse);
    if (whole_window) {
      done.numbers += static_cast<std::uint64_t>(numbers);
      if (AsText) {
        done.found[decimal_as_text] += static_cast<std::uint64_t>(decimals);
      } else {
        done.fine += static_cast<std::uint64_t>(decimals);
        done.found[coarse_number] += static_cast<std::uint64_t>(coarse);
        done.found[integer_number] += static_cast<std::uint64_t>(numbers - decimals - coarse);
      }
    } else {
      // (Worked out here, not for every window: windows of words need none.)
      std::uint64_t malformed = malformed_numbers(m, starts);
      std::uint64_t token_events =
          starts & below_bit(stop) & (others == 0 ? ~std::uint64_t{0} : w.number_starts);
      for (std::uint64_t left = token_events; left != 0; left &= left - 1) {
        int at = count_trailing_zeros(left);
        int end = at + count_trailing_zeros(m.spaces >> at);
        if (count_token<AsText>(m, w, others, malformed, q + at, at, end, t, done)) continue;
        // Stop before the token: at its start, or at the whitespace before
        // it, whose runs counted are taken back.
        int before = ExactSpaces ? 63 - count_leading_zeros(token_ends & below_bit(at)) : at - 1;
        for (std::uint64_t back = odd_runs & below_bit(stop) & ~below_bit(before); back != 0;
             back &= back - 1) {
          count_space_run(s, m.spaces, count_trailing_zeros(back), t, ~std::uint64_t{0}, done);
        }
        stop = before;
        break;
      }
    }
    int length = ExactSpaces ? stop : stop + 1;
    done.tokens += static_cast<std::uint64_t>(count_set_bits(starts & below_bit(length)));
    done.length += static_cast<std::size_t>(length);
    if (stop < limit) return done;
  }
  return done;
}

#if WIDE_BLOCKS_AVX2
template <bool AsText, bool ExactSpaces>
AVX2_FUNCTION inline tokens_in_bulk count_tokens_avx2(char const *p, std::size_t n,
                                                      decade_table const &t) {
  return count_tokens<AsText, ExactSpaces, avx2_masks>(p, n, t);
}
#endif

// The form of the bulk count for the run, chosen as the comparison chooses
// it: from the answer's size, asking the processor only for a long one; the
// reader's newline and character counts follow it.
inline void choose_bulk_form(byte_reader &answer) {
  choose_wide_blocks(input_size(answer.file));
  wire_wide_blocks(answer);
}

// The tokens of an answer compared as text (`as_text`) or under a
// tolerance, with whitespace free or kept (`exact_spaces`).
inline tokens_in_bulk count_tokens_in_bulk(char const *p, std::size_t n, decade_table const &t,
                                           bool as_text, bool exact_spaces) {
#if WIDE_BLOCKS_AVX2
  if (wide_blocks.avx2) {
    if (exact_spaces)
      return as_text ? count_tokens_avx2<true, true>(p, n, t)
                     : count_tokens_avx2<false, true>(p, n, t);
    return as_text ? count_tokens_avx2<true, false>(p, n, t)
                   : count_tokens_avx2<false, false>(p, n, t);
  }
#endif
  if (exact_spaces)
    return as_text ? count_tokens<true, true, sixteen_byte_masks>(p, n, t)
                   : count_tokens<false, true, sixteen_byte_masks>(p, n, t);
  return as_text ? count_tokens<true, false, sixteen_byte_masks>(p, n, t)
                 : count_tokens<false, false, sixteen_byte_masks>(p, n, t);
}
