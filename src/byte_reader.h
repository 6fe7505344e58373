// Byte reader: a buffered reader over the platform's raw reads that tells a
// read error from the end of input, which the standard streams cannot. A read
// error is a judge error, never an early end: a judge answer that fails to
// read must not be taken for an empty one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "invariant.h"
#include "platform.h"
#include "text.h"
#include "verdict.h"

struct byte_reader {
  input_file file;
  // For the read-error message: the program name, and the input as the judge
  // knows it (its path, or "standard input").
  char const *program = "";
  char const *source = "";
  // What the input is to the run ("judge answer", "team output"), for the
  // line that explains a judge error to people.
  char const *role = "input";
  // Storage of `capacity` bytes, allocated at the first refill so that an
  // input that is only opened costs nothing; from the C library's heap, or,
  // from 2 MiB on, a large buffer (see grow). free_buffer releases it.
  char *buf = nullptr;
  std::size_t capacity = 0;
  // Bytes [begin, end) are read but not yet consumed. end < capacity always
  // holds, so the byte after a token is inside the buffer and the token can be
  // zero-terminated in place for the C library.
  std::size_t begin = 0;
  std::size_t end = 0;
  // The input has reported its end; no byte follows buf[end - 1].
  bool at_eof = false;
  // Bytes read from the input so far: the input offset of buf[end].
  std::uint64_t end_offset = 0;
  // Newlines in the bytes that have left the buffer, all before buf[0]. Each
  // byte is counted once, as it leaves, so that the line of a difference is
  // known without keeping or reading again what came before it.
  std::uint64_t newlines_before_buf = 0;
  // Bytes asked of each read, at least 1; the first buffer holds this many
  // and the free byte. Reading no more at a time keeps a buffer that grew for
  // a long token from being filled, and its memory touched, beyond the token.
  // Tests make it 1 so that every token crosses a refill.
  std::size_t read_size = 64 * 1024;
};

// A token is a view into its reader's buffer, valid until the next read from
// that reader.
struct token {
  char *text;
  std::size_t size;
};

[[noreturn]] inline void out_of_memory(byte_reader const &r) {
  judge_error({r.program, ": a token in ", r.role, " (", r.source, ") does not fit in memory"},
              "%s: out of memory reading %s", r.program, r.source);
}

[[noreturn]] inline void read_failed(byte_reader const &r) {
  judge_error({r.program, ": cannot read ", r.role, " (", r.source, "): ", failure_reason()},
              "%s: failed to read %s", r.program, r.source);
}

// A buffer grows only for a long token. From 2 MiB on it is a large buffer
// from the platform (platform.h), in a whole number of huge pages where the
// system offers them: a buffer of megabytes is then touched with one page
// fault every 2 MiB instead of one every 4 KiB. On virtual machines where a
// page fault is dear, those faults would be most of the time a long token
// takes (some 70 ms for 10 MB on the benchmark machine, more than reading it).
constexpr std::size_t large_buffer_size = std::size_t{2} << 20;

inline bool is_large_buffer(std::size_t capacity) {
  return capacity >= large_buffer_size;
}

inline void free_buffer(char *buf, std::size_t capacity) {
  if (is_large_buffer(capacity))
    free_large_buffer(buf, capacity);
  else
    std::free(buf);
}

// Doubles the buffer (a large one to a whole number of huge pages), keeping
// its first `end` bytes.
inline void grow(byte_reader &r) {
  std::size_t wanted = r.capacity == 0 ? r.read_size + 1 : 2 * r.capacity;
  if (is_large_buffer(wanted)) wanted = (wanted + large_buffer_size - 1) & ~(large_buffer_size - 1);
  char *bigger = nullptr;
  if (wanted <= r.capacity) {
    // The size overflowed: far past any memory there is.
  } else if (!is_large_buffer(wanted)) {
    bigger = static_cast<char *>(std::realloc(r.buf, wanted));
  } else if (is_large_buffer(r.capacity)) {
    bigger = grow_large_buffer(r.buf, r.capacity, wanted);
  } else if ((bigger = allocate_large_buffer(wanted)) != nullptr) {
    std::memcpy(bigger, r.buf, r.end);
    free_buffer(r.buf, r.capacity);
  }
  if (bigger == nullptr) out_of_memory(r);
  r.buf = bigger;
  r.capacity = wanted;
}

// The newlines in p[0, n). Every byte of both inputs passes through here once,
// so it counts in blocks of at most 255 bytes into an 8-bit counter, a loop
// that compilers turn into vector compares and byte adds.
inline std::uint64_t count_newlines(char const *p, std::size_t n) {
  std::uint64_t total = 0;
  while (n > 0) {
    std::size_t block = std::min<std::size_t>(n, 255);
    unsigned char in_block = 0;
    for (std::size_t i = 0; i < block; ++i) in_block += p[i] == '\n';
    total += in_block;
    p += block;
    n -= block;
  }
  return total;
}

// Counts the newlines in the consumed bytes buf[0, begin), which are about to
// leave the buffer.
inline void count_consumed_newlines(byte_reader &r) {
  r.newlines_before_buf += count_newlines(r.buf, r.begin);
}

// Where buf[index] is in the input: its byte offset from 0 and its line from 1.
// At the end of input, index `end` gives the position just after the last byte.
struct input_position {
  std::uint64_t line;
  std::uint64_t offset;
};

inline input_position position_of(byte_reader const &r, std::size_t index) {
  INVARIANT(index <= r.end);
  return {r.newlines_before_buf + count_newlines(r.buf, index) + 1, r.end_offset - (r.end - index)};
}

// Moves the unconsumed bytes to the buffer's start, growing it when they fill
// it, and reads more after them. Returns false, reading nothing, at the end of
// input. Offsets into the buffer are invalid afterwards; offsets from `begin`
// stay valid. The buffer grows only for bytes kept unconsumed, so a caller
// that consumes as it goes reads in bounded memory.
inline bool refill(byte_reader &r) {
  INVARIANT(r.begin <= r.end && (r.buf == nullptr || r.end < r.capacity));
  if (r.at_eof) return false;
  if (r.begin > 0) {
    count_consumed_newlines(r);
    std::memmove(r.buf, r.buf + r.begin, r.end - r.begin);
    r.end -= r.begin;
    r.begin = 0;
  }
  if (r.end + 1 >= r.capacity) grow(r);
  std::ptrdiff_t n =
      read_input(r.file, r.buf + r.end, std::min(r.capacity - 1 - r.end, r.read_size));
  if (n < 0) read_failed(r);
  if (n == 0) {
    r.at_eof = true;
    return false;
  }
  r.end += static_cast<std::size_t>(n);
  r.end_offset += static_cast<std::uint64_t>(n);
  INVARIANT(r.end < r.capacity); // the byte after a token is in the buffer
  return true;
}

// The next byte (0 to 255) without taking it, or EOF at the end of input.
inline int peek_byte(byte_reader &r) {
  if (r.begin == r.end && !refill(r)) return EOF;
  return static_cast<unsigned char>(r.buf[r.begin]);
}

inline int get_byte(byte_reader &r) {
  int c = peek_byte(r);
  if (c != EOF) ++r.begin;
  return c;
}

// Skips whitespace. Returns false when the input ends in it.
inline bool skip_whitespace(byte_reader &r) {
  for (;;) {
    while (r.begin < r.end && is_space(static_cast<unsigned char>(r.buf[r.begin]))) ++r.begin;
    if (r.begin < r.end) return true;
    if (!refill(r)) return false;
  }
}

// Skips whitespace and takes the token after it, leaving the whitespace byte
// that ends it unread. Returns false at the end of input.
inline bool read_token(byte_reader &r, token &t) {
  if (!skip_whitespace(r)) return false;
  std::size_t size = 0;
  for (;;) {
    char const *p = r.buf + r.begin + size;
    char const *stop = r.buf + r.end;
    while (p < stop && !is_space(static_cast<unsigned char>(*p))) ++p;
    size = static_cast<std::size_t>(p - (r.buf + r.begin));
    if (p < stop || !refill(r)) break;
  }
  t = {r.buf + r.begin, size};
  r.begin += size;
  INVARIANT(r.begin <= r.end && r.end < r.capacity);
  return true;
}

// Takes the rest of the token in progress, up to the whitespace byte that ends
// it, without keeping any of it.
inline void skip_rest_of_token(byte_reader &r) {
  for (;;) {
    char const *stop = token_end(r.buf + r.begin, r.buf + r.end);
    r.begin = static_cast<std::size_t>(stop - r.buf);
    if (r.begin < r.end || !refill(r)) return;
  }
}
