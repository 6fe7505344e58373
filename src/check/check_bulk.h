// The setter's check over the usual long answer: plain decimals with a point,
// [-] digits . digits, apart by whitespace, each with digits enough for the
// tolerance. They hold nothing to report, so they are counted 64 bytes at a
// time from byte masks, where the token walk would lay out each alone. The
// first token of any other kind stops the count, for the walk to take.
// Its own reading of decimals from masks: a layout of each token through
// parse_plain_decimal costs far more (the figure is on docs/benchmark.md).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fast/approximate_value.h"
#include "fast/wide_blocks.h"
#include "input/byte_reader.h"
#include "numbers/digit_blocks.h"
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

// settled_by_decade for the decimals of fewer than 64 bytes: bit k of
// fine[leading_exponent + 64] for the unit 10^-k, k from 0 to 63.
// Beside it, for the integers under a tolerance: bit L of spaced_leads for
// 10^L, L from 0 to 63, where spacing_settled_by_decade holds; the walk
// copies it to integer_leads while the integers' finding has its places, so
// that only its count goes on, and leaves that 0 otherwise.
struct decade_table {
  std::uint64_t fine[128];
  std::uint64_t spaced_leads, integer_leads;
};

inline void fill_decade_table(comparison_settings const &s, decade_table &t) {
  for (int lead = -64; lead < 64; ++lead) {
    t.fine[lead + 64] = 0;
    for (int k = 0; k < 64; ++k)
      if (settled_by_decade(s, -k, lead)) t.fine[lead + 64] |= std::uint64_t{1} << k;
  }
  t.spaced_leads = t.integer_leads = 0;
  for (int lead = 0; lead < 64; ++lead)
    if (spacing_settled_by_decade(s, lead)) t.spaced_leads |= std::uint64_t{1} << lead;
}

// What one count took, from the start of the bytes it was given. (The
// newlines among them are counted apart, in one pass over them all.)
struct decimals_in_bulk {
  std::size_t length;     // bytes, up to the first token not taken
  std::uint64_t tokens;   // the numbers among them
  std::uint64_t integers; // of those, integers under a tolerance
};

// The bytes that the count looks at, of the 64 at q: bit i for q[i].
struct decimal_masks {
  std::uint64_t digits, non_zero, points, minus, spaces;
};

inline decimal_masks decimal_masks_of(char const *q) {
  decimal_masks m = {0, 0, 0, 0, 0};
  for (int i = 0; i < 64; i += 16) {
    m.digits |= std::uint64_t{digit_bits(q + i)} << i;
    m.non_zero |= std::uint64_t{non_zero_digit_bits(q + i)} << i;
    m.points |= std::uint64_t{byte_bits(q + i, '.')} << i;
    m.minus |= std::uint64_t{byte_bits(q + i, '-')} << i;
    m.spaces |= std::uint64_t{space_bits(q + i)} << i;
  }
  return m;
}

#if WIDE_BLOCKS_AVX2
// The same, 32 bytes at a time: the masks are most of the count's work
// (docs/benchmark.md).
AVX2_FUNCTION inline decimal_masks decimal_masks_avx2(char const *q) {
  decimal_masks m = {0, 0, 0, 0, 0};
  for (int i = 0; i < 64; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(q + i));
    __m256i digit = digit_bytes_avx2(x);
    m.digits |= bits_of_avx2(digit) << i;
    m.non_zero |= bits_of_avx2(_mm256_andnot_si256(bytes_equal_to_avx2(x, '0'), digit)) << i;
    m.points |= bits_of_avx2(bytes_equal_to_avx2(x, '.')) << i;
    m.minus |= bits_of_avx2(bytes_equal_to_avx2(x, '-')) << i;
    m.spaces |= bits_of_avx2(space_bytes_avx2(x)) << i;
  }
  return m;
}
#endif

// Bit i set for the first i bytes, i from 0 to 64.
inline std::uint64_t below_bit(int i) {
  return i >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << i) - 1;
}

// Counts the decimals from p, a token boundary (p[-1] is whitespace, or p is
// where the answer starts), while 64 bytes are left of the n at p.
//
// A token is taken when its bytes are digits and one point, after a minus
// sign if any, with a digit other than 0 among them: then the walk lays it
// out as a decimal with a point, not 0 (".5" and "5." included), and its
// layout is read here from the masks as there (the first digit other than 0
// gives the leading unit, the last digit the unit of its place), so that the
// decade table answers for it as settled_silently would. A value of 0 is
// left to the walk, which weighs it by the absolute tolerance alone.
//
// Integers are taken too where `integer_leads` holds their decade: digits,
// after a minus sign if any, not all 0; the walk would only count them.
//
// With no tolerance (`Integers`), a token is taken when its bytes are digits,
// after a minus sign if any, and a minus sign comes with a digit other than
// 0: an integer, compared as text, has nothing to report but a -0.
template <bool Integers = false, class Masks>
inline decimals_in_bulk count_decimals(char const *p, std::size_t n, decade_table const &t,
                                       Masks masks_of) {
  decimals_in_bulk done = {0, 0, 0};
  while (n - done.length >= 64) {
    auto [digits, non_zero, points, minus, spaces] = masks_of(p + done.length);
    // Token starts: bytes that are no whitespace after one that is, or the
    // first. Where a byte breaks the rules above, the tokens from the one
    // that holds it on are left.
    std::uint64_t starts = ~spaces & (spaces << 1 | 1);
    std::uint64_t broken = ~(digits | (Integers ? 0 : points) | minus | spaces) | (minus & ~starts);
    std::uint64_t spaces_before =
        spaces & below_bit(broken == 0 ? 64 : count_trailing_zeros(broken));
    if (spaces_before == 0) return done;
    // Whole tokens end at the last whitespace byte before that.
    int last_space = 63 - count_leading_zeros(spaces_before);
    int length = last_space + 1;
    for (std::uint64_t left = starts & below_bit(last_space); left != 0; left &= left - 1) {
      int start = count_trailing_zeros(left);
      int end = start + count_trailing_zeros(spaces >> start);
      std::uint64_t token = (std::uint64_t{1} << end) - (std::uint64_t{1} << start); // end < 64
      std::uint64_t point = points & token, significant = non_zero & token;
      if (Integers) {
        if ((digits & token) == 0 || ((minus & token) != 0 && significant == 0)) {
          length = start;
          break;
        }
        ++done.tokens;
        continue;
      }
      if (point == 0 && significant != 0) {
        // An integer, not 0, whose decade integer_leads holds.
        int lead = end - count_trailing_zeros(significant) - 1;
        if ((t.integer_leads >> lead & 1) == 0) {
          length = start;
          break;
        }
        ++done.tokens;
        ++done.integers;
        continue;
      }
      if (point == 0 || (point & (point - 1)) != 0 || significant == 0) {
        length = start;
        break;
      }
      int at = count_trailing_zeros(point), first = count_trailing_zeros(significant);
      // Significant integer digits give 10^(digits - 1); else the zeros after
      // the point give 10^-(zeros + 1).
      int lead = first < at ? at - first - 1 : at - first;
      int fraction_digits = end - at - 1;
      if ((t.fine[lead + 64] >> fraction_digits & 1) == 0) {
        length = start;
        break;
      }
      ++done.tokens;
    }
    done.length += static_cast<std::size_t>(length);
    if (length <= last_space) return done;
  }
  return done;
}

#if WIDE_BLOCKS_AVX2
template <bool Integers = false>
AVX2_FUNCTION inline decimals_in_bulk count_decimals_avx2(char const *p, std::size_t n,
                                                          decade_table const &t) {
  return count_decimals<Integers>(p, n, t, decimal_masks_avx2);
}
#endif

// The form of the bulk count for the run, chosen as the comparison chooses
// it: from the answer's size, asking the processor only for a long one; the
// reader's newline and character counts follow it.
inline void choose_bulk_form(byte_reader &answer) {
  choose_wide_blocks(input_size(answer.file));
  wire_wide_blocks(answer);
}

// The decimals under a tolerance, or with none the integers.
inline decimals_in_bulk count_decimals_in_bulk(char const *p, std::size_t n, decade_table const &t,
                                               bool integers) {
#if WIDE_BLOCKS_AVX2
  if (wide_blocks.avx2)
    return integers ? count_decimals_avx2<true>(p, n, t) : count_decimals_avx2<false>(p, n, t);
#endif
  return integers ? count_decimals<true>(p, n, t, decimal_masks_of)
                  : count_decimals<false>(p, n, t, decimal_masks_of);
}
