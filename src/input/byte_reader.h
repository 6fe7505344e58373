// Byte reader: a buffered reader over the platform's raw reads that tells a
// read error from the end of input, which the standard streams cannot. A read
// error is a judge error, never an early end: a judge answer that fails to
// read must not be taken for an empty one.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/line_counts.h"
#include "run/verdict.h"
#include "support/byte_classes.h"
#include "support/compiler.h"
#include "support/invariant.h"
#include "system/platform.h"

// How much of a line a report of a difference keeps around it: bytes before
// the difference, and from it on. It shows about 40 columns each side
// (explanation.h), which UTF-8 text of four bytes a character fills.
constexpr std::size_t context_before = 160;
constexpr std::size_t context_after = 160;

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
  // Of the line that buf[0] is on, the bytes that have left the buffer: how
  // many, for the column of a difference, and the last of them, up to
  // context_before, for the line shown around it.
  std::uint64_t line_bytes_before_buf = 0;
  // The characters of those bytes (see count_characters), and the UTF-8
  // continuation bytes still due after them, for the column of a difference.
  std::uint64_t line_characters_before_buf = 0;
  unsigned line_continuations_due = 0;
  char line_tail[context_before] = {};
  std::size_t line_tail_size = 0;
  // Bytes read past buf[end] to show after a difference (see read_ahead);
  // the next refill hands them out before it reads anything more.
  char ahead[context_after] = {};
  std::size_t ahead_size = 0;
  // A read after buf[end] and the ahead bytes reported the end of input.
  bool ahead_at_eof = false;
  // A read after the ahead bytes failed, with this errno value (0: none). A
  // socket reports a reset once and its end after that, so the failure is
  // kept for the refill that needs those bytes: taken for an end, it would
  // let a message quote a token whose end was never read.
  int ahead_error = 0;
  // Bytes asked of each read, at least 1; the first buffer holds this many
  // and the free byte. Reading no more at a time keeps a buffer that grew for
  // a long token from being filled, and its memory touched, beyond the token.
  // Tests make it 1 so that every token crosses a refill.
  std::size_t read_size = 64 * 1024;
  // The newline count's loop for long stretches, which start-up sets where
  // the processor has a faster one than the portable loop (null).
  newline_block_counter count_newline_blocks = nullptr;
  // The same for the characters of a line (count_characters).
  ascii_block_skipper skip_ascii_blocks = nullptr;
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
// takes, more than reading it.
constexpr std::size_t large_buffer_size = std::size_t{2} << 20;

inline bool is_large_buffer(std::size_t capacity) {
  return capacity >= large_buffer_size;
}

// The first buffer of each of the two inputs a run reads comes from here, not
// from the heap: a run whose inputs fit in one read then never starts the C
// library's allocator, whose start-up costs system calls that a small run
// would notice. Static storage costs nothing until it is touched. Each starts
// on a cache line, as a buffer from the heap would start on 16 bytes at
// least: the loops that read 16 bytes at a time slow down when every load
// straddles two lines.
constexpr std::size_t first_buffer_size = 64 * 1024 + 1;
struct alignas(64) first_buffer {
  char bytes[first_buffer_size];
};
inline first_buffer first_buffers[2];
inline bool first_buffer_taken[2] = {false, false};

// A first buffer of at least n bytes, or null when both are taken or n is
// too many.
inline char *take_first_buffer(std::size_t n) {
  for (int i = 0; i < 2; ++i)
    if (!first_buffer_taken[i] && n <= first_buffer_size) {
      first_buffer_taken[i] = true;
      return first_buffers[i].bytes;
    }
  return nullptr;
}

inline int first_buffer_index(char const *buf) {
  for (int i = 0; i < 2; ++i)
    if (buf == first_buffers[i].bytes) return i;
  return -1;
}

inline void free_buffer(char *buf, std::size_t capacity) {
  if (int first = first_buffer_index(buf); first >= 0)
    first_buffer_taken[first] = false;
  else if (is_large_buffer(capacity))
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
  } else if (r.capacity == 0 && (bigger = take_first_buffer(wanted)) != nullptr) {
    // The first buffer, static.
  } else if (first_buffer_index(r.buf) >= 0) {
    if ((bigger = is_large_buffer(wanted) ? allocate_large_buffer(wanted)
                                          : static_cast<char *>(std::malloc(wanted))) != nullptr) {
      std::memcpy(bigger, r.buf, r.end);
      free_buffer(r.buf, r.capacity);
    }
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

// Keeps the last bytes of p[0, n), which go on the line of line_tail, in it.
inline void add_to_line_tail(byte_reader &r, char const *p, std::size_t n) {
  std::size_t keep = std::min(r.line_tail_size, context_before - std::min(n, context_before));
  std::memmove(r.line_tail, r.line_tail + r.line_tail_size - keep, keep);
  std::size_t added = std::min(n, context_before);
  std::memcpy(r.line_tail + keep, p + n - added, added);
  r.line_tail_size = keep + added;
}

// The consumed bytes buf[0, begin) are about to leave the buffer: counts
// their newlines, and keeps what a report needs of the line they end on.
inline void retire_consumed(byte_reader &r) {
  newline_count c = count_newlines(r.count_newline_blocks, r.buf, r.begin);
  r.newlines_before_buf += c.newlines;
  if (c.newlines > 0) {
    r.line_bytes_before_buf = 0;
    r.line_characters_before_buf = 0;
    r.line_continuations_due = 0;
    r.line_tail_size = 0;
  }
  r.line_bytes_before_buf += r.begin - c.after_last;
  r.line_characters_before_buf += count_characters(
      r.skip_ascii_blocks, r.buf + c.after_last, r.begin - c.after_last, r.line_continuations_due);
  add_to_line_tail(r, r.buf + c.after_last, r.begin - c.after_last);
}

// Where buf[index] is in the input: its byte offset from 0, its line and its
// column from 1. The column counts characters (see count_characters): a
// continuation byte of a character is in that character's column. At the
// end of input, index `end` gives the position just after the last byte.
struct input_position {
  std::uint64_t line;
  std::uint64_t column;
  std::uint64_t offset;
};

inline input_position position_of(byte_reader const &r, std::size_t index) {
  INVARIANT(index <= r.end);
  newline_count c = count_newlines(r.count_newline_blocks, r.buf, index);
  std::size_t line_start = c.newlines > 0 ? c.after_last : 0;
  unsigned due = c.newlines > 0 ? 0 : r.line_continuations_due;
  std::uint64_t characters =
      count_characters(r.skip_ascii_blocks, r.buf + line_start, index - line_start, due);
  if (c.newlines == 0) characters += r.line_characters_before_buf;
  bool continues = index < r.end && due > 0 && is_continuation_byte(r.buf[index]);
  return {r.newlines_before_buf + c.newlines + 1, characters + (continues ? 0 : 1),
          r.end_offset - (r.end - index)};
}

// Reads into `to` up to n bytes that follow buf[end]: those read ahead
// first. 0 at the end of input, negative on a read error.
inline std::ptrdiff_t read_more(byte_reader &r, char *to, std::size_t n) {
  if (r.ahead_size == 0 && r.ahead_error != 0) {
    errno = r.ahead_error;
    return -1;
  }
  if (r.ahead_size == 0) return r.ahead_at_eof ? 0 : read_input(r.file, to, n);
  n = std::min(n, r.ahead_size);
  std::memcpy(to, r.ahead, n);
  std::memmove(r.ahead, r.ahead + n, r.ahead_size - n);
  r.ahead_size -= n;
  return static_cast<std::ptrdiff_t>(n);
}

// For a report of a difference: reads the bytes after buf[end] into `ahead`,
// up to `wanted` of them or the end of input, without moving the buffer, so
// that what the report shows after the difference does not depend on how
// much the reads happened to bring. A read error stops it quietly and is
// kept: the refill that needs the bytes after those read ahead meets it.
inline void read_ahead(byte_reader &r, std::size_t wanted) {
  wanted = std::min(wanted, sizeof r.ahead);
  while (r.ahead_size < wanted && !r.ahead_at_eof && !r.at_eof && r.ahead_error == 0) {
    std::ptrdiff_t n = read_input(r.file, r.ahead + r.ahead_size, wanted - r.ahead_size);
    if (n < 0) {
      r.ahead_error = errno != 0 ? errno : EIO;
      return;
    }
    if (n == 0) r.ahead_at_eof = true;
    r.ahead_size += static_cast<std::size_t>(n);
  }
}

// Moves the unconsumed bytes to the buffer's start, growing it when they fill
// it, and reads more after them. Returns false, reading nothing, at the end of
// input. Offsets into the buffer are invalid afterwards; offsets from `begin`
// stay valid. The buffer grows only for bytes kept unconsumed, so a caller
// that consumes as it goes reads in bounded memory.
//
// Out of line: it runs once a read, and inlined into the loops that call it
// it would take registers from them.
OUT_OF_LINE inline bool refill(byte_reader &r) {
  INVARIANT(r.begin <= r.end && (r.buf == nullptr || r.end < r.capacity));
  if (r.at_eof) return false;
  if (r.begin > 0) {
    retire_consumed(r);
    std::memmove(r.buf, r.buf + r.begin, r.end - r.begin);
    r.end -= r.begin;
    r.begin = 0;
  }
  if (r.end + 1 >= r.capacity) grow(r);
  std::ptrdiff_t n = read_more(r, r.buf + r.end, std::min(r.capacity - 1 - r.end, r.read_size));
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
