// The fast engine: the plain walk, minus the work it can prove unneeded.
//
// Two shortcuts, each giving exactly the plain path's verdict and message:
// - Stretches of the two inputs that are equal byte for byte, after folding
//   what the mode ignores, are consumed in bulk up to a token boundary. They
//   hold equal tokens with matching whitespace, which the plain walk accepts.
//   That holds unless numbers are compared by value: there equal texts can be
//   rejected (NaN, infinities, an infinite relative tolerance against 0).
// - Under a tolerance, a pair of number tokens within it is accepted straight
//   from the buffers.
// Everything else, and every difference, goes through the plain turn's
// verdicts, with the team token judged as it streams (team_stream.h) so that
// no team output costs more memory than the judge answer's tokens.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "comparison/compare.h"
#include "comparison/team_stream.h"
#include "fast/alike_layout.h"
#include "fast/shortcut_rules.h"
#include "fast/wide_blocks.h"
#include "input/byte_reader.h"
#include "numbers/number.h"
#include "support/compiler.h"
#include "support/invariant.h"

inline bool equal_stretches_are_accepted(comparison_settings const &s) {
  return !s.use_floats;
}

// Maps each byte to what the mode compares: letters to lower case unless case
// matters, every whitespace byte to a space unless whitespace must match.
using byte_map = std::array<unsigned char, 256>;

inline byte_map folding_for(comparison_settings const &s) {
  byte_map fold;
  for (int c = 0; c < 256; ++c) {
    unsigned char b = static_cast<unsigned char>(c);
    if (!s.case_sensitive) b = ascii_lower_case(b);
    if (!s.space_change_sensitive && is_space(b)) b = ' ';
    fold[c] = b;
  }
  return fold;
}

// The length of the longest common prefix of a and b under `fold`.
inline std::size_t equal_prefix(unsigned char const *a, unsigned char const *b, std::size_t n,
                                byte_map const &fold, bool fold_case) {
  auto const *x = reinterpret_cast<char const *>(a);
  auto const *y = reinterpret_cast<char const *>(b);
  std::size_t i = 0;
  for (;;) {
    // Thirty-two or sixteen bytes at a time first, equal as they are, or
    // once their capitals are lowered, up to the first byte that is not.
#if WIDE_BLOCKS_AVX2
    if (wide_blocks.avx2) i += equal_blocks_avx2(x + i, y + i, n - i, fold_case);
#endif
    for (; i + 16 <= n; i += 16) {
      unsigned equal = fold_case ? equal_folded_bits(x + i, y + i) : equal_bits(x + i, y + i);
      if (equal != 0xFFFF) {
        i += static_cast<std::size_t>(count_trailing_zeros(~equal));
        break;
      }
    }
    // Then one byte through the map, which also equates whitespace bytes.
    if (i == n || fold[a[i]] != fold[b[i]]) return i;
    ++i;
  }
}

// The offset just past the last whitespace byte in p[from, to), or 0 when
// there is none there.
inline std::size_t after_last_space(unsigned char const *p, std::size_t from, std::size_t to) {
  std::size_t i = to;
  // Sixteen bytes at a time, back to the last block that holds whitespace.
  for (; i >= from + 16; i -= 16) {
    unsigned spaces = space_bits(reinterpret_cast<char const *>(p + i - 16));
    if (spaces != 0) return i - 16 + static_cast<std::size_t>(64 - count_leading_zeros(spaces));
  }
  for (; i > from; --i)
    if (is_space(p[i - 1])) return i;
  return 0;
}

// Consumes from both inputs the longest stretch equal under `fold` that ends
// at a token boundary, just after a whitespace byte. It stops at a difference
// or at the end of either input, where the turn takes over from the last
// boundary. Stopping inside a run of whitespace is safe in whitespace-exact
// mode too: the runs matched up to there.
//
// Where whitespace is free, a difference at a token boundary with whitespace
// on one side (a carriage return before each newline, say) is only a
// difference in whitespace: both runs are skipped, as reading the next tokens
// would, and the stretch goes on.
//
// A token that goes on past the buffered bytes is kept from its start, in
// case it turns out to differ: the judge's bytes in the judge's buffer, which
// grows for them, and the team's only where they differ from the judge's (in
// letter case). Team bytes identical to the judge's are consumed as they are
// found equal, so a long equal token costs the team's buffer nothing. Returns
// how many such bytes of the token in progress were consumed from the team
// output: they equal the judge's bytes from judge.begin on.
//
// Out of line: inlined into compare_fast's loop, equal_prefix's loop runs
// out of registers and the bulk skip slows down.
OUT_OF_LINE inline std::size_t skip_equal_stretch(byte_reader &judge, byte_reader &team,
                                                  byte_map const &fold, bool fold_case,
                                                  bool whitespace_free) {
  // Team bytes of the token in progress consumed as identical to the judge's
  // buf[judge.begin, judge.begin + shared); 0 at a token boundary.
  std::size_t shared = 0;
  // Bytes after judge.begin + shared and after team.begin known to be equal
  // under `fold`: the rest of the token compared so far, kept on both sides.
  std::size_t equal = 0;
  for (;;) {
    bool judge_used_up = judge.end - judge.begin - shared == equal;
    bool team_used_up = team.end - team.begin == equal;
    if (team_used_up && equal > 0 &&
        std::memcmp(judge.buf + judge.begin + shared, team.buf + team.begin, equal) == 0) {
      shared += equal;
      team.begin += equal;
      equal = 0;
    }
    if ((judge_used_up && !refill(judge)) || (team_used_up && !refill(team))) break;
    auto const *j = reinterpret_cast<unsigned char const *>(judge.buf + judge.begin + shared);
    auto const *t = reinterpret_cast<unsigned char const *>(team.buf + team.begin);
    std::size_t n = std::min(judge.end - judge.begin - shared, team.end - team.begin);
    std::size_t checked = equal;
    INVARIANT(checked <= n); // the bytes known equal are buffered on both sides
    equal += equal_prefix(j + checked, t + checked, n - checked, fold, fold_case);
    std::size_t boundary = after_last_space(j, checked, equal);
    if (boundary > 0) {
      // The token in progress ended equal.
      judge.begin += shared + boundary;
      team.begin += boundary;
      j += boundary;
      t += boundary;
      equal -= boundary;
      n -= boundary;
      shared = 0;
    }
    if (equal == n) continue;
    // The difference is at *j and *t. Bytes before it of the token in progress
    // would make it lie inside a token.
    bool at_boundary = equal == 0 && shared == 0;
    if (!whitespace_free || !at_boundary || !(is_space(*j) || is_space(*t))) break;
    if (!skip_whitespace(judge) || !skip_whitespace(team)) break;
  }
  return shared;
}

// The number token at p, ended by whitespace inside the buffered bytes, read
// exactly: its end, or null when it is no number or may go on past `end`.
inline char const *read_pair_number(char const *p, char const *end, double &value) {
  bool is_number;
  char const *stop = read_token_number(p, end, is_number, value);
  return is_number && stop != end ? stop : nullptr;
}

// The judge's integer text j[0, judge_length), with no point, against the
// team's at t: the end of the team token when it is the same text with a
// point and zeros after it ("12" and "12.0"), the same value, and the rule
// accepts one value; else null. Both texts have plain_decimal_window bytes
// readable; the judge's ends within narrow_width, the team's zeros are
// looked at up to wide_width.
inline char const *same_integer_with_zero_fraction(shared_digit_rule const &rule, char const *j,
                                                   std::ptrdiff_t judge_length, char const *t) {
  if (!rule.same_text_accepted || judge_length >= narrow_width) return nullptr;
  std::uint32_t equal = equal_bits(j, t) | equal_bits(j + 16, t + 16) << 16;
  std::uint32_t integer = (std::uint32_t{1} << judge_length) - 1;
  if ((equal & integer) != integer || t[judge_length] != '.') return nullptr;
  std::ptrdiff_t end = judge_length + 1;
  while (end < wide_width && t[end] == '0') ++end;
  return is_space(static_cast<unsigned char>(t[end])) ? t + end : nullptr;
}

// Exponents that keep a number of fewer than narrow_width bytes far from
// the ends of the doubles (below 32 integer digits): within this of 0, with
// its integer digits added, both texts are normal doubles or 0 (tolerance.h).
constexpr int shared_digits_exponent_reach = 290;

// The number pair at j and t settled by the digits the two texts share, as
// shared_digit_rule states: the end of the team token, with the judge's in
// j_stop, or null. The judge token must be a plain decimal with a fraction,
// [+-] digits . digits [(e|E) [+-] digits], ending at whitespace within its
// first narrow_width bytes, with an exponent text of 8 bytes at most within
// shared_digits_exponent_reach; or an integer, which settles against the
// same digits with a point and zeros. The tests hold what it takes for a
// number to the scan. Both texts have plain_decimal_window bytes readable.
IN_LINE inline char const *settle_by_shared_digits(shared_digit_rule const &rule, char const *j,
                                                   char const *t, char const *&j_stop) {
  auto l = lay_out_decimal(narrow_text(j));
  int point = l.point;
  if (!l.has_point) {
    if (l.integer_digits() == 0 || !is_space(static_cast<unsigned char>(j[point]))) return nullptr;
    j_stop = j + point;
    return same_integer_with_zero_fraction(rule, j, point, t);
  }
  int mantissa = l.mantissa_end;
  int exponent_length = 0; // the exponent's text
  std::int64_t exponent = 0;
  if (l.has_exponent()) {
    int first = l.exponent_first();
    int length = l.exponent_end() - first;
    exponent_length = first + length - mantissa;
    if (length == 0 || exponent_length > 8) return nullptr;
    // One or two digits keep both numbers far from the ends of the doubles
    // (below 32 integer digits): only longer exponents need their value.
    if (length > 2) {
      exponent = short_digits_value(j + first, length);
      if (l.negative_exponent()) exponent = -exponent;
    }
  }
  int integer_digits = l.integer_digits();
  int judge_length = mantissa + exponent_length;
  // A fraction, within the bytes compared, and an exponent that keeps both
  // numbers far from the ends of the doubles.
  if (mantissa == point + 1 || judge_length >= narrow_width ||
      !is_space(static_cast<unsigned char>(j[judge_length])) ||
      exponent < -shared_digits_exponent_reach ||
      exponent + integer_digits > shared_digits_exponent_reach)
    return nullptr;
  j_stop = j + judge_length;
  std::uint64_t equal = equal_bits(j, t) | std::uint64_t{equal_bits(j + 16, t + 16)} << 16;
  int shared = std::min(count_trailing_zeros(~equal), mantissa);
  // A digit 1 to 9 first (the point is none): one test, not a branch on
  // whether there are integer digits, as values below 1 and above alternate.
  bool lead = static_cast<unsigned char>(j[l.sign] - '1') < 9;
  int needed = rule.needed[exponent_length != 0][integer_digits][lead];
  // Without integer digits, the team's text needs a fraction digit to be a
  // number at all: "." is none.
  if (shared - point - 1 < std::max(needed, integer_digits == 0 ? 1 : 0)) return nullptr;
  // The team's text goes on with digits alone, if any, then the judge's
  // exponent text, then whitespace.
  std::uint64_t digits = digit_bits(t) | std::uint64_t{digit_bits(t + 16)} << 16;
  int end = count_trailing_zeros(~digits & ~std::uint64_t{0} << shared);
  std::uint64_t exponent_bytes = first_bytes_of_word(exponent_length);
  if (end >= narrow_width ||
      ((load_little_endian(t + end) ^ load_little_endian(j + mantissa)) & exponent_bytes) != 0)
    return nullptr;
  end += exponent_length;
  return is_space(static_cast<unsigned char>(t[end])) ? t + end : nullptr;
}

// Whether p holds an e (either case) and after it, and its sign if any, two
// digits at most: the exponent of a number that stays finite.
inline bool is_two_digit_exponent(char const *p) {
  auto digit = [p](int i) { return is_decimal_digit(static_cast<unsigned char>(p[i])); };
  int sign = (p[1] == '+') | (p[1] == '-');
  return (p[0] | 0x20) == 'e' && !(digit(1 + sign) && digit(2 + sign) && digit(3 + sign));
}

// A mask of 32 bytes from a mask of 16: `mask(i)` has a bit for each of the
// 16 bytes from byte i, and the result one for each of the 32 from `from`.
template <class Mask> std::uint64_t mask_of_32_bytes(Mask mask, int from) {
  return std::uint64_t{mask(from)} | std::uint64_t{mask(from + 16)} << 16;
}

// The length of the longest stretch at j of whole tokens that t holds alike,
// up to a whitespace byte that both hold, shorter than 60 bytes, whose
// tokens are each surely no number or a finite one; else 0. The tokens are
// accepted whatever they are: the same text, or the same finite value where
// the rule accepts that; the whitespace between them is alike byte for byte.
// A number text that is infinite or no number (inf, nan) or reaches past the
// doubles starts as a number and holds an n or a p, or an e with an exponent
// of three digits or more: the stretch ends before the first such token.
// Both texts have 64 bytes readable.
//
// Why that is exact: the same text reads to the same value v; without n and
// p, and with exponents of two digits at most, a number of 59 bytes is below
// 10^(59 + 99) (or 16^57 in hexadecimal, which needs a p for an exponent),
// so v is finite, |v - v| = 0, and 0 <= tolerance passes for any absolute
// one and for any finite relative one (|v| * rel is a number, at least 0).
inline std::ptrdiff_t same_tokens_in_window(char const *j, char const *t) {
  auto space = [j](int i) { return space_bits(j + i); };
  auto alike = [j, t](int i) { return equal_bits(j + i, t + i); };
  auto letter = [j](int i) { return exponent_or_n_bits(j + i); };
  // The first 32 bytes, and the next 32 where the first are all alike (an
  // output printed like the judge's); bytes not looked at count as unlike.
  std::uint64_t spaces = mask_of_32_bytes(space, 0);
  std::uint64_t equal = mask_of_32_bytes(alike, 0);
  if (equal == 0xFFFFFFFF) {
    spaces |= mask_of_32_bytes(space, 32) << 32;
    equal |= mask_of_32_bytes(alike, 32) << 32;
  }
  // Whitespace up to byte 59, so that a look past a letter at an exponent
  // stays within the 64 bytes.
  spaces &= (std::uint64_t{1} << 60) - 1;
  // Tokens end where both hold whitespace: before the first difference, and
  // at it when both hold whitespace there ("1\n" against "1 ").
  std::uint64_t ends = spaces;
  if (equal != ~std::uint64_t{0}) {
    int differ = count_trailing_zeros(~equal); // below 64
    bool team_space_there = is_space(static_cast<unsigned char>(t[differ]));
    ends &= ((std::uint64_t{1} << differ) - 1) | std::uint64_t{team_space_there} << differ;
  }
  if (ends == 0) return 0;
  int length = 63 - count_leading_zeros(ends);
  std::uint64_t letters = mask_of_32_bytes(letter, 0);
  if (length >= 32) letters |= mask_of_32_bytes(letter, 32) << 32;
  letters &= (std::uint64_t{1} << length) - 1;
  while (letters != 0) {
    int at = count_trailing_zeros(letters);
    std::uint64_t spaces_before = spaces & ((std::uint64_t{1} << at) - 1);
    int start = spaces_before == 0 ? 0 : 64 - count_leading_zeros(spaces_before);
    if (!starts_as_number(j + start)) {
      // The token's other letters need no look.
      letters &= ~std::uint64_t{0} << (at + count_trailing_zeros(spaces >> at));
    } else if (is_two_digit_exponent(j + at)) {
      letters &= letters - 1;
    } else {
      // The stretch ends on the whitespace byte before this token.
      return start == 0 ? 0 : start - 1;
    }
  }
  return length;
}

// Past same_tokens_in_window's 60 bytes, for an output printed like the judge's:
// the length of the longest stretch at j of whole tokens that t holds alike
// byte for byte, each shorter than 200 bytes and holding no n, e or p in
// either case, up to a whitespace byte that both hold; 0 when there is none.
// Read sixteen bytes at a time (or 32, each half taken as 16) within the
// first `room` bytes at j and at t.
//
// Why that is exact: as in same_tokens_in_window, each token is accepted as the
// same text, or as the same value v where it is a number, with |v - v| = 0
// within any tolerance the rule accepts one value under, as long as v is
// finite. Without n there is no inf or nan, without e or p no exponent, so
// a number of fewer than 216 bytes (a token may run 15 bytes past the test
// of its length) is below 16^216 = 2^864 (or 10^216 in decimal): finite.
//
// One step: the 16 bytes at i, from their masks (same_token_masks). False
// when the stretch ends there, at last_space.
inline bool extend_same_tokens(unsigned stops, unsigned spaces, std::ptrdiff_t i,
                               std::ptrdiff_t &last_space) {
  if (stops != 0) {
    // The tokens end at the whitespace before the first byte that stops
    // them: a difference there may carry on a token on the team's side.
    spaces &= (1u << count_trailing_zeros(stops)) - 1;
    if (spaces != 0) last_space = i + 63 - count_leading_zeros(spaces);
    return false;
  }
  if (spaces != 0) {
    last_space = i + 63 - count_leading_zeros(spaces);
    return true;
  }
  return i + 16 - last_space <= 200; // else a token of 200 bytes or more
}

#if WIDE_BLOCKS_AVX2
// The steps of same_tokens_in_bulk 32 bytes at a time, from i on, while 32
// bytes remain: false when the stretch ends; else i is where they stopped.
AVX2_FUNCTION inline bool extend_same_tokens_avx2(char const *j, char const *t, std::ptrdiff_t room,
                                                  std::ptrdiff_t &i, std::ptrdiff_t &last_space) {
  for (; i + 32 <= room; i += 32) {
    same_token_masks m = same_token_masks_avx2(j + i, t + i);
    // The usual block, whitespace in each half and nothing that stops: the
    // two steps below in one.
    if (m.stops == 0 && (m.spaces & 0xFFFF) != 0 && (m.spaces >> 16) != 0) {
      last_space = i + 63 - count_leading_zeros(m.spaces);
      continue;
    }
    if (!extend_same_tokens(m.stops & 0xFFFF, m.spaces & 0xFFFF, i, last_space) ||
        !extend_same_tokens(m.stops >> 16, m.spaces >> 16, i + 16, last_space))
      return false;
  }
  return true;
}
#endif

inline std::ptrdiff_t same_tokens_in_bulk(char const *j, char const *t, std::ptrdiff_t room) {
  std::ptrdiff_t last_space = -1; // j[-1] is whitespace, or the input's start
  std::ptrdiff_t i = 0;
  bool going_on = true;
#if WIDE_BLOCKS_AVX2
  if (wide_blocks.avx2) going_on = extend_same_tokens_avx2(j, t, room, i, last_space);
#endif
  for (; going_on && i + 16 <= room; i += 16) {
    unsigned stops = (~equal_bits(j + i, t + i) & 0xFFFF) | exponent_or_n_bits(j + i);
    going_on = extend_same_tokens(stops, space_bits(j + i), i, last_space);
  }
  return last_space < 0 ? 0 : last_space;
}

// Whether two plain decimals' leading digits (read_leading_digits) say that
// they have one value, written alike or not ("0.00002084" and "2.084e-05").
// With no more than 16 significant digits each, the leading digits are the
// whole mantissa, normalised to 16 digits with the first other than 0 (or all
// 0): equal digits, signs and powers mean equal values, which read to one
// double, finite (below 10^296). Such a pair is within tolerance where
// the rule accepts one value (see same_tokens_in_window).
inline bool same_value(leading_digits const &a, leading_digits const &b) {
  return a.digits == b.digits && a.negative == b.negative && a.q == b.q && a.significant <= 16 &&
         b.significant <= 16;
}

// The usual pair that no shortcut settles: two narrow decimals, which end at
// whitespace within their first 32 bytes with 16 mantissa digits at most
// (short_decimal_value reads them in one pass), or a team that prints its
// doubles in hexadecimal, whose value, exact, stands for an approximate one
// (see surely_within_tolerance), both ending at whitespace within the 64
// bytes readable at j and at t. The end of the team's number, with the
// judge's in j_stop, when the values are surely within tolerance; else null.
IN_LINE inline char const *settle_narrow_decimal_pair(comparison_settings const &s, char const *j,
                                                      char const *t, char const *&j_stop) {
  double judge_value, team_value;
  if ((j_stop = narrow_decimal_value(j, judge_value)) == nullptr) return nullptr;
  char const *t_stop = starts_hexadecimal(t) ? read_buffered_hex_number(t, team_value)
                                             : narrow_decimal_value(t, team_value);
  return t_stop != nullptr && surely_within_tolerance(s, judge_value, team_value) ? t_stop
                                                                                  : nullptr;
}

// Where the pairs settled in a row leave each input: past the whitespace
// byte that ends each one's last number.
struct settled_pairs {
  char const *judge_next, *team_next;
  int count;
};

// Up to `most` pairs in a row that settle_narrow_decimal_pair settles,
// whitespace being free: what accept_number_pairs does with them while its
// shortcuts rest, in a loop of its own, where a pair costs fewer
// instructions than there (no shortcut's bookkeeping, fewer values held
// across the turn).
// The positions come back in a struct, not through references: a reference
// to its position variables makes the compiler keep them in memory for every
// pair of accept_number_pairs, which costs the pairs of outputs printed like
// the judge's.
OUT_OF_LINE inline settled_pairs settle_narrow_decimal_pairs(comparison_settings const &s,
                                                             char const *j, char const *j_end,
                                                             char const *t, char const *t_end,
                                                             int most) {
  settled_pairs done = {j, t, 0};
  while (done.count < most) {
    // The whitespace skip and the room test of accept_number_pairs, written
    // out again: through helpers shared with it, the compiler lays out this
    // loop otherwise, and it takes longer.
    while (j < j_end && is_space(*j)) ++j;
    while (t < t_end && is_space(*t)) ++t;
    if (j_end - j < 64 || t_end - t < 64) break;
    char const *j_stop;
    char const *t_stop = settle_narrow_decimal_pair(s, j, t, j_stop);
    if (t_stop == nullptr) break;
    done.judge_next = j = j_stop + 1;
    done.team_next = t = t_stop + 1;
    ++done.count;
  }
  return done;
}

// The shortcuts of accept_number_pairs, in the order a pair tries them.
// Each settles a pair (or a run of pairs) when it applies, and costs its try
// when it does not.
enum class shortcut {
  // Tokens written alike (same_tokens_in_window), tried apart for tokens
  // that start as numbers do (a digit, a sign or a point, among a few other
  // bytes) and for the others: in lines such as "Case #3: 0.25", the words
  // are written alike and the numbers seldom are, and a shared record of
  // misses would never rest.
  same_text_other,
  same_text_number,
  // Runs of pairs in the judge's layout (alike_layout.h), settled in bulk.
  alike_layout,
  // Numbers settled by the digits they share (settle_by_shared_digits).
  shared_digits,
};

// Which shortcuts a pair tries, and when each rests: the policy of
// accept_number_pairs in one place.
//
// The texts written alike and the judge's layout are tried only where the
// rule accepts one text; the loop of narrow decimal pairs only where
// whitespace is free, as it skips whitespace. An output printed otherwise
// than the judge's seldom takes a shortcut, so that one missed four times in
// a row rests: it is tried only once in 64 pairs, and such an output pays
// little for it. The judge's layout, whose tries cost a pair's work or more,
// rests twice as long after each further miss, up to 4096 pairs. While both
// shortcuts that a number would try rest, pairs go through a loop of their
// own (settle_narrow_decimal_pairs), which rests 64 pairs after a try that
// took none: an output whose numbers are not narrow decimals pays for it now
// and then only.
class shortcut_schedule {
public:
  shortcut_schedule(bool same_text_accepted, bool whitespace_free)
      : same_text_accepted_(same_text_accepted), whitespace_free_(whitespace_free) {}

  // The texts-alike shortcut of a token that starts as a number does, or of
  // another.
  static shortcut same_text_for(bool starts_as_number) {
    return starts_as_number ? shortcut::same_text_number : shortcut::same_text_other;
  }

  // Whether the pair at hand tries `s`. A resting shortcut counts the pair
  // towards its rest.
  bool tries(shortcut s) {
    if (s != shortcut::shared_digits && !same_text_accepted_) return false;
    record &r = of(s);
    if (r.pause == 0) return true;
    --r.pause;
    return false;
  }

  // After a try of `s`: whether it settled the pair.
  void tried(shortcut s, bool taken) {
    record &r = of(s);
    // Counted up to a bound: an output of hundreds of gigabytes must not
    // wrap it.
    r.misses_in_a_row = taken ? 0 : std::min(r.misses_in_a_row + 1, 1 << 20);
    if (r.misses_in_a_row >= 4)
      r.pause = s == shortcut::alike_layout ? 64 << std::min(r.misses_in_a_row - 4, 6) : 64;
  }

  // After a try of the judge's layout that settled `bytes` of each input.
  void alike_layout_tried(std::size_t bytes) {
    // A pair or two is no run: they would pay for a window each.
    tried(shortcut::alike_layout, bytes >= 48);
    // A run counts for the shared digits too, whose rule it applies in bulk:
    // they are left the pairs it could not settle, and would rest for them.
    if (bytes > 0) tried(shortcut::shared_digits, true);
  }

  // How many pairs in a row the loop of narrow decimal pairs may take now, the pair
  // at hand first; 0 when the pair goes on alone. The pair at hand has
  // counted towards the shortcuts' rests already; each pair after it counts
  // towards them too (narrow_pairs_took), as it would have one by one.
  int narrow_pairs_due() {
    if (!whitespace_free_) return 0;
    int resting = std::min(of(shortcut::same_text_number).pause, of(shortcut::shared_digits).pause);
    if (resting == 0) return 0;
    if (narrow_pairs_rest_ > 0) {
      --narrow_pairs_rest_;
      return 0;
    }
    return 1 + resting;
  }

  // After the loop of narrow decimal pairs took `count` pairs.
  void narrow_pairs_took(int count) {
    if (count == 0) {
      narrow_pairs_rest_ = 64;
      return;
    }
    of(shortcut::same_text_number).pause -= count - 1;
    of(shortcut::shared_digits).pause -= count - 1;
  }

private:
  struct record {
    int pause = 0, misses_in_a_row = 0;
  };

  record &of(shortcut s) { return records_[static_cast<int>(s)]; }

  // Settings kept here, read once: the calls of accept_number_pairs could
  // change them, for all the compiler knows, so that it would read them
  // again on every pair.
  bool const same_text_accepted_, whitespace_free_;
  record records_[4]; // by shortcut
  int narrow_pairs_rest_ = 0;
};

// Under a tolerance, the common pairs: two tokens written alike, or two
// number tokens within tolerance, all ending inside the buffered bytes. The
// plain turn accepts such a pair, so pairs are consumed here while they are
// of that kind; the first that is not is left untouched for the plain turn to
// decide.
//
// Most number pairs are plain decimals, settled by the digits they share or
// else accepted from their approximate values; a team number in hexadecimal
// is read exactly, at speed, against the judge's approximate value.
inline void accept_number_pairs(comparison_settings const &s, shared_digit_rule const &rule,
                                byte_reader &judge, byte_reader &team) {
  char const *const j_end = judge.buf + judge.end;
  char const *const t_end = team.buf + team.end;
  // Where the next pair starts, whitespace before it included. The readers
  // take these on leaving: no pair after them is accepted.
  char const *j_next = judge.buf + judge.begin;
  char const *t_next = team.buf + team.begin;
  auto leave = [&] {
    judge.begin = static_cast<std::size_t>(j_next - judge.buf);
    team.begin = static_cast<std::size_t>(t_next - team.buf);
  };
  // Settings read once: the calls below could change them, for all the
  // compiler knows, so that it would read them again on every pair.
  bool const whitespace_exact = s.space_change_sensitive;
  bool const same_text_accepted = rule.same_text_accepted;
  shortcut_schedule schedule(same_text_accepted, !whitespace_exact);
  for (;;) {
    char const *j = j_next;
    char const *t = t_next;
    if (whitespace_exact) {
      // Whitespace runs must match byte for byte. A team run that goes on
      // further fails the number read below, which starts on its next byte.
      for (; j < j_end && is_space(*j); ++j, ++t)
        if (t == t_end || *t != *j) return leave();
    } else {
      while (j < j_end && is_space(*j)) ++j;
      while (t < t_end && is_space(*t)) ++t;
    }
    char const *j_stop = nullptr, *t_stop = nullptr;
    bool room = j_end - j >= 64 && t_end - t >= 64;
    // Starts as numbers do: a byte from '+' to '9'. *j is read only with room.
    shortcut same_text =
        shortcut_schedule::same_text_for(room && static_cast<unsigned char>(*j - '+') <= '9' - '+');
    if (room && schedule.tries(same_text)) {
      std::ptrdiff_t length = same_tokens_in_window(j, t);
      // Nearly all 60 bytes alike: the output may be printed like the judge's
      // for long.
      if (length >= 48)
        length = std::max(length, same_tokens_in_bulk(j, t, std::min(j_end - j, t_end - t) - 64));
      schedule.tried(same_text, length > 0);
      if (length > 0) {
        j_stop = j + length;
        t_stop = t + length;
      }
    }
    // Texts not alike, perhaps in the judge's layout.
    if (t_stop == nullptr && room && schedule.tries(shortcut::alike_layout)) {
      std::size_t settled = settle_alike_layout(rule, j, static_cast<std::size_t>(j_end - j), t,
                                                static_cast<std::size_t>(t_end - t));
      schedule.alike_layout_tried(settled);
      if (settled > 0) {
        j_next = j + settled;
        t_next = t + settled;
        continue;
      }
    }
    if (t_stop == nullptr && room && schedule.tries(shortcut::shared_digits)) {
      t_stop = settle_by_shared_digits(rule, j, t, j_stop);
      schedule.tried(shortcut::shared_digits, t_stop != nullptr);
    }
    // While the shortcuts rest, this pair and the next go through a loop
    // without them, as long as it settles them (settle_narrow_decimal_pairs).
    bool narrow_pair_tried = false;
    if (t_stop == nullptr && room) {
      if (int most = schedule.narrow_pairs_due(); most > 0) {
        settled_pairs done = settle_narrow_decimal_pairs(s, j, j_end, t, t_end, most);
        schedule.narrow_pairs_took(done.count);
        if (done.count > 0) {
          j_next = done.judge_next;
          t_next = done.team_next;
          continue;
        }
        narrow_pair_tried = true;
      }
    }
    if (t_stop == nullptr) {
      double judge_value, team_value;
      bool settled = false;
      // The usual pair (settle_narrow_decimal_pair), unless the loop above
      // just found that it is not one. The judge's bytes are read afresh
      // here: shared with the shortcuts above, their digit mask would be
      // computed ahead of them for every pair, and the pairs that the
      // shortcuts settle would take longer.
      char const *judge_text = j;
      KEEP_APART(judge_text);
      settled = room && !narrow_pair_tried &&
                (t_stop = settle_narrow_decimal_pair(s, judge_text, t, j_stop)) != nullptr;
      plain_decimal judge_digits;
      if (!settled && (j_stop = parse_plain_decimal(j, j_end, judge_digits)) != nullptr &&
          j_stop != j_end && approximate_value(judge_digits, j_end, judge_value)) {
        if (room && starts_hexadecimal(t)) {
          t_stop = read_hex_number(t, t_end, team_value);
          settled = t_stop != nullptr && t_stop != t_end &&
                    surely_within_tolerance(s, judge_value, team_value);
        } else {
          plain_decimal team_digits;
          t_stop = parse_plain_decimal(t, t_end, team_digits);
          bool team_ends_inside = t_stop != nullptr && t_stop != t_end;
          settled = team_ends_inside && approximate_value(team_digits, t_end, team_value) &&
                    surely_within_tolerance(s, judge_value, team_value);
          // Under a tolerance too fine for the approximate values, two texts
          // of one value ("0.00002084" and "2.084e-05") are still within it.
          leading_digits judge_lead, team_lead;
          settled = settled || (team_ends_inside && same_text_accepted &&
                                read_leading_digits(judge_digits, j_end, judge_lead) &&
                                read_leading_digits(team_digits, t_end, team_lead) &&
                                same_value(judge_lead, team_lead));
        }
      }
      if (!settled) {
        // Not two plain decimals, or rounding may matter: the exact values
        // decide.
        if ((j_stop = read_pair_number(j, j_end, judge_value)) == nullptr ||
            (t_stop = read_pair_number(t, t_end, team_value)) == nullptr ||
            !within_tolerance(s, judge_value, team_value))
          return leave();
      }
    }
    // Each number ended at a whitespace byte, which the next turn would skip
    // where whitespace is free.
    std::size_t ending = whitespace_exact ? 0 : 1;
    j_next = j_stop + ending;
    t_next = t_stop + ending;
  }
}

[[noreturn]] inline void compare_fast(comparison_settings const &s, byte_reader &judge,
                                      byte_reader &team) {
  if (equal_stretches_are_accepted(s)) {
    byte_map const fold = folding_for(s);
    for (;;) {
      std::size_t begun =
          skip_equal_stretch(judge, team, fold, !s.case_sensitive, !s.space_change_sensitive);
      if (begun > 0)
        compare_begun_texts(s, judge, team, begun);
      else
        compare_turn_streamed(s, judge, team);
    }
  }
  shared_digit_rule const rule = shared_digit_rule_for(s);
  for (;;) {
    accept_number_pairs(s, rule, judge, team);
    compare_turn_streamed(s, judge, team);
  }
}
