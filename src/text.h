// Bytes as the comparison sees them: the C locale's whitespace, and words of
// eight bytes for the loops that look at several bytes at once.
#pragma once

#include <cstdint>
#include <cstring>

// Whitespace of the C locale: space, and tab to carriage return.
inline bool is_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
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
