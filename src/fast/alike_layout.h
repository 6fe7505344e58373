// Under a tolerance, an output printed in the judge's layout: the same
// tokens at the same places, the numbers' last digits differing now and then
// (a team that prints as the judge did, from values a little apart). Runs of
// such pairs are settled 64 bytes at a time, from byte masks of both inputs,
// by the two rules the pair loop applies to them one at a time: texts
// written alike (same_tokens_in_window) and digits shared through the point and
// enough after it (settle_by_shared_digits, by shared_digit_rule). The first
// pair of any other kind ends the run, for the pair loop to take.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fast/shortcut_rules.h"
#include "fast/wide_blocks.h"
#include "numbers/digit_blocks.h"
#include "numbers/number_grammar.h"
#include "support/compiler.h"

// The bytes of 64 at j (the judge's) and at t (the team's) that the count
// looks at: bit i for j[i] and t[i].
struct layout_masks {
  std::uint64_t digits, points, minus, spaces, letters; // of the judge's bytes
  std::uint64_t team_digits, equal;
};

inline layout_masks layout_masks_of(char const *j, char const *t) {
  layout_masks m = {0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 64; i += 16) {
    m.digits |= std::uint64_t{digit_bits(j + i)} << i;
    m.points |= std::uint64_t{byte_bits(j + i, '.')} << i;
    m.minus |= std::uint64_t{byte_bits(j + i, '-')} << i;
    m.spaces |= std::uint64_t{space_bits(j + i)} << i;
    m.letters |= std::uint64_t{exponent_or_n_bits(j + i)} << i;
    m.team_digits |= std::uint64_t{digit_bits(t + i)} << i;
    m.equal |= std::uint64_t{equal_bits(j + i, t + i)} << i;
  }
  return m;
}

#if WIDE_BLOCKS_AVX2
// The same, 32 bytes at a time.
AVX2_FUNCTION inline layout_masks layout_masks_avx2(char const *j, char const *t) {
  wide_mask_bytes const *k = constants_in_memory(wide_mask_constants);
  layout_masks m = {0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 64; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(j + i));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(t + i));
    m.digits |= bits_of_avx2(digit_bytes_avx2(x, k)) << i;
    m.points |= equal_bits_avx2(x, k->point) << i;
    m.minus |= equal_bits_avx2(x, k->minus) << i;
    m.spaces |= bits_of_avx2(space_bytes_avx2(x, k)) << i;
    m.letters |= bits_of_avx2(exponent_or_n_bytes_avx2(x, k)) << i;
    m.team_digits |= bits_of_avx2(digit_bytes_avx2(y, k)) << i;
    m.equal |= bits_of_avx2(_mm256_cmpeq_epi8(x, y)) << i;
  }
  return m;
}
#endif

// Bytes from j and from t up to the first pair not settled; 0 when the first
// is not. Both start at a token's first byte, or at whitespace after a
// token's end.
//
// Its own reading of each token's layout, from the window's masks of points
// and signs: every token of 64 bytes is laid out at once, not one by one.
//
// A window's tokens are taken up to its last whitespace byte before the first
// byte where the layouts part: a byte other than a digit that differs, or a
// digit of either's where the other has none. So the team's tokens are the
// judge's, at the same places, with the same bytes but for digits in place of
// digits. Each pair of them is then settled
// - when the two are alike and the judge's starts as no number does, or holds
//   no n, e or p: the same text, or the same value, finite (fewer than 64
//   bytes with no exponent, infinity or NaN), as in same_tokens_in_window;
// - when the judge's is [-] digits . digits, below 32 bytes, and the two
//   share its digits through the point and as many after it as the rule
//   needs, at least one where it has no integer digit, as in
//   settle_by_shared_digits: the team's is then the shared digits and more
//   digits, which is what that function asks of it.
// The rule must accept one value (rule.same_text_accepted).
template <class Masks>
inline std::size_t settle_alike_layout(shared_digit_rule const &rule, char const *j,
                                       std::size_t j_room, char const *t, std::size_t t_room,
                                       Masks masks_of) {
  std::size_t done = 0;
  while (j_room - done >= 64 && t_room - done >= 64) {
    char const *p = j + done;
    auto [digits, points, minus, spaces, letters, team_digits, equal] = masks_of(p, t + done);
    std::uint64_t parted = ~equal & (~digits | ~team_digits);
    std::uint64_t spaces_before =
        spaces & (parted == 0 ? ~std::uint64_t{0} : (parted & -parted) - 1);
    if (spaces_before == 0) return done;
    int last_space = 63 - count_leading_zeros(spaces_before);
    std::uint64_t starts = ~spaces & (spaces << 1 | 1) & ((std::uint64_t{1} << last_space) - 1);
    for (; starts != 0; starts &= starts - 1) {
      int start = count_trailing_zeros(starts);
      int end = start + count_trailing_zeros(spaces >> start);
      std::uint64_t token = (std::uint64_t{1} << end) - (std::uint64_t{1} << start); // end < 64
      std::uint64_t differ = ~equal & token;
      bool settled;
      if (differ == 0) {
        settled = (letters & token) == 0 || !starts_as_number(p + start);
      } else {
        std::uint64_t point = points & token;
        std::uint64_t sign_bit = minus & std::uint64_t{1} << start;
        int sign = sign_bit != 0;
        int at = count_trailing_zeros(point | std::uint64_t{1} << 63);
        int integer_digits = at - start - sign;
        int lead = static_cast<unsigned char>(p[start + sign] - '1') < 9;
        // A decimal with one point and a minus sign first if any, below 32
        // bytes. (With no digit after the point, or a difference before it,
        // no fraction digit is shared.)
        settled = (token & ~(digits | points | sign_bit)) == 0 && point != 0 &&
                  (point & (point - 1)) == 0 && end - start < narrow_width;
        if (settled) {
          int needed = rule.needed[0][integer_digits][lead];
          int shared = count_trailing_zeros(differ) - at - 1;
          settled = shared >= needed && shared >= (integer_digits == 0 ? 1 : 0);
        }
      }
      if (!settled) return done + static_cast<std::size_t>(start);
    }
    done += static_cast<std::size_t>(last_space) + 1;
  }
  return done;
}

#if WIDE_BLOCKS_AVX2
AVX2_FUNCTION inline std::size_t settle_alike_layout_avx2(shared_digit_rule const &rule,
                                                          char const *j, std::size_t j_room,
                                                          char const *t, std::size_t t_room) {
  return settle_alike_layout(rule, j, j_room, t, t_room, layout_masks_avx2);
}
#endif

// Out of line: inlined, it takes registers from the pair loop around it,
// whose pairs of other shapes then cost more.
OUT_OF_LINE inline std::size_t settle_alike_layout(shared_digit_rule const &rule, char const *j,
                                                   std::size_t j_room, char const *t,
                                                   std::size_t t_room) {
#if WIDE_BLOCKS_AVX2
  if (wide_blocks.avx2) return settle_alike_layout_avx2(rule, j, j_room, t, t_room);
#endif
  return settle_alike_layout(rule, j, j_room, t, t_room, layout_masks_of);
}
