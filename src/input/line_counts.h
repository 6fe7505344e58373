// Line counts: what the bytes of an input say about its lines, for the
// place of a difference: newlines, and characters of UTF-8 text. Every byte
// of both inputs passes through the newline count once, as it leaves its
// reader's buffer, so the loops here are written for speed; a reader may
// hold a wider loop for the long stretches, which start-up gives it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A loop that counts the newlines of p[0, n) in whole blocks of its own size,
// ahead of count_newlines' portable loop: adds them to `newlines`, sets
// after_block to the end of the last block that has one (if any), and returns
// where the blocks end.
using newline_block_counter = std::size_t (*)(char const *p, std::size_t n, std::uint64_t &newlines,
                                              std::size_t &after_block);

// A loop that passes the whole blocks of ASCII at the start of p[0, n) in a
// size of its own, ahead of count_characters' portable loop, and returns
// where they end.
using ascii_block_skipper = std::size_t (*)(char const *p, std::size_t n);

// The newlines in p[0, n), and the index just after the last of them (0 when
// there is none). Every byte of both inputs passes through here once, so it
// counts in blocks of 240 bytes into an 8-bit counter, a loop that compilers
// turn into vector compares and byte adds: 240 is below 256, so the counter
// cannot wrap, and a whole number of 16-byte vectors, so that no block ends
// in bytes taken one at a time (or, where `blocks` is set, in its blocks
// first, then 240 for the rest). The last newline is then looked for in the
// last block that has one.
struct newline_count {
  std::uint64_t newlines;
  std::size_t after_last;
};

inline newline_count count_newlines(newline_block_counter blocks, char const *p, std::size_t n) {
  newline_count c{0, 0};
  std::size_t start = 0;
  if (blocks != nullptr) start = blocks(p, n, c.newlines, c.after_last);
  for (; start < n; start += 240) {
    std::size_t block = std::min<std::size_t>(n - start, 240);
    unsigned char in_block = 0;
    // A whole block is a loop of known length, which the compiler unrolls
    // with no test between the vectors.
    if (block == 240)
      for (std::size_t i = 0; i < 240; ++i) in_block += p[start + i] == '\n';
    else
      for (std::size_t i = 0; i < block; ++i) in_block += p[start + i] == '\n';
    c.newlines += in_block;
    if (in_block != 0) c.after_last = start + block;
  }
  while (c.after_last > 0 && p[c.after_last - 1] != '\n') --c.after_last;
  return c;
}

inline bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The characters in p[0, n), for the column of a difference: each byte starts
// one, but for the continuation bytes (0x80 to 0xBF) that a UTF-8 lead byte
// announced. `due` is how many of those are still due from the bytes before
// p, and is updated. Blocks of up to 256 bytes of ASCII pass whole, through
// the reader's wider loop where start-up gave it one (`skip`), elsewhere in
// loops that compilers turn into vector ORs. It runs on the bytes after a
// buffer's last newline alone, so it passes over all the bytes only on lines
// longer than a buffer.
inline std::uint64_t count_characters(ascii_block_skipper skip, char const *p, std::size_t n,
                                      unsigned &due) {
  std::uint64_t characters = 0;
  std::size_t start = 0;
  while (start < n) {
    if (due == 0 && skip != nullptr) {
      std::size_t ascii = skip(p + start, n - start);
      characters += ascii;
      start += ascii;
      if (start == n) break;
    }
    std::size_t block = std::min<std::size_t>(n - start, 256);
    unsigned char high = 0;
    if (due == 0) {
      if (block == 256)
        for (std::size_t i = 0; i < 256; ++i) high |= static_cast<unsigned char>(p[start + i]);
      else
        for (std::size_t i = 0; i < block; ++i) high |= static_cast<unsigned char>(p[start + i]);
    }
    if (due == 0 && high < 0x80) {
      characters += block;
      start += block;
      continue;
    }
    for (std::size_t i = start; i < start + block; ++i) {
      unsigned char c = static_cast<unsigned char>(p[i]);
      if (due > 0 && (c & 0xC0) == 0x80) {
        --due;
        continue;
      }
      ++characters;
      due = c >= 0xc2 && c <= 0xdf   ? 1
            : c >= 0xe0 && c <= 0xef ? 2
            : c >= 0xf0 && c <= 0xf4 ? 3
                                     : 0;
    }
    start += block;
  }
  return characters;
}
