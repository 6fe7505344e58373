// Byte classes: bytes as the comparison sees them, the C locale's whitespace
// and the ASCII letters, and words of eight bytes for the loops that look at
// several bytes at once.
#pragma once

#include <cstdint>
#include <cstring>

// Whitespace of the C locale: space, and tab to carriage return. A bit of a
// constant for each byte up to the space: one test, where two comparisons
// would be two branches in the loops that skip whitespace.
inline bool is_space(unsigned char c) {
  constexpr std::uint64_t spaces = std::uint64_t{1} << ' ' | std::uint64_t{0x1F} << '\t';
  return c <= ' ' && (spaces >> c & 1) != 0;
}

// Letter case folded for the ASCII letters alone, whatever the locale.
inline unsigned char ascii_lower_case(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Eight bytes as one little-endian word, whatever the machine's order.
inline std::uint64_t load_little_endian(void const *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

// Tests on the eight bytes of a word at once, with no carry from one byte
// into the next (the word tests of Bit Twiddling Hacks). A byte's "high bit"
// is its bit 7.
constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;

// True when some byte of the word is below 33, as every whitespace byte and
// the zero byte are.
inline bool has_byte_below_33(std::uint64_t word) {
  return ((word - 33 * byte_ones) & ~word & byte_highs) != 0;
}

// The high bit of each byte of `word` that equals c, and no other bit.
inline std::uint64_t bytes_equal_to(std::uint64_t word, unsigned char c) {
  std::uint64_t differ = word ^ (c * byte_ones);
  return ~(((differ & ~byte_highs) + ~byte_highs) | differ) & byte_highs;
}

// The high bit of each byte of `word` from `least` to `most` (both below
// 0x80), and no other bit: its low seven bits reach `least`, stay below
// `most` + 1, and its own high bit is clear. No sum carries out of a byte.
inline std::uint64_t bytes_in_range(std::uint64_t word, unsigned char least, unsigned char most) {
  std::uint64_t low_seven = word & ~byte_highs;
  return (low_seven + (0x80 - least) * byte_ones) & ~(low_seven + (0x80 - most - 1) * byte_ones) &
         ~word & byte_highs;
}

// Lowers the ASCII capitals in each byte of a word at once.
inline std::uint64_t lower_case_word(std::uint64_t word) {
  return word | (bytes_in_range(word, 'A', 'Z') >> 2);
}

// The first whitespace byte in [p, end), or `end`: where a token ends.
inline char const *token_end(char const *p, char const *end) {
  for (;;) {
    while (end - p >= 8 && !has_byte_below_33(load_little_endian(p))) p += 8;
    if (p == end || is_space(static_cast<unsigned char>(*p))) return p;
    ++p;
  }
}

// The first whitespace or zero byte in [p, end), or `end`: where a token's
// text ends, since the comparison takes tokens as zero-terminated texts.
inline char const *text_end(char const *p, char const *end) {
  for (;;) {
    while (end - p >= 8 && !has_byte_below_33(load_little_endian(p))) p += 8;
    if (p == end || *p == '\0' || is_space(static_cast<unsigned char>(*p))) return p;
    ++p;
  }
}
