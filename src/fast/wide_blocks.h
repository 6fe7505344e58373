// The loops that every byte of a long input passes through, 32 bytes at a
// time on x86-64 processors that have AVX2: the equal stretch of the two
// inputs (under a tolerance, the stretch of tokens written alike), and the
// newlines of the bytes that leave a buffer. Elsewhere they run 16 bytes at
// a time (fast_compare.h, byte_reader.h), and each form gives the same
// result for every input; the tests hold them to it.
//
// The form is chosen once, at start-up, from the judge answer's size: only
// for a judge answer of a few megabytes is the processor asked what it has.
// The question takes three cpuid instructions, each of which a virtual
// machine may trap, a cost a small run would notice, while the wide loops
// save about as much on every half megabyte read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "input/byte_reader.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define WIDE_BLOCKS_AVX2 1
// With the bit instructions that every processor with AVX2 has (BMI1 and
// BMI2: shifts by a register, the lowest set bit cleared in one step), which
// the loops over token masks use on each token.
#define AVX2_FUNCTION __attribute__((target("avx2,bmi,bmi2")))
#endif

// The judge answer's size from which the wide loops are considered.
constexpr std::int64_t wide_blocks_from = std::int64_t{4} << 20;

struct wide_blocks_choice {
  bool avx2 = false; // the wide loops run
};
inline wide_blocks_choice wide_blocks;

#if WIDE_BLOCKS_AVX2

// The processor's answer to cpuid for a leaf and subleaf: eax, ebx, ecx, edx.
// (Not through <cpuid.h>, whose macro __cpuid clashes with a function of
// that name in the Windows headers.)
struct cpuid_answer {
  unsigned eax, ebx, ecx, edx;
};

inline cpuid_answer ask_processor(unsigned leaf, unsigned subleaf) {
  cpuid_answer a;
  __asm__("cpuid" : "=a"(a.eax), "=b"(a.ebx), "=c"(a.ecx), "=d"(a.edx) : "a"(leaf), "c"(subleaf));
  return a;
}

// Whether the processor has AVX2, BMI1 and BMI2 (leaf 7, ebx bits 5, 3 and
// 8) and the system saves the vector registers' upper halves (leaf 1, ecx
// bits 27 and 28: xgetbv is there and the processor has AVX; then bits 1 and
// 2 of register 0).
inline bool processor_has_avx2() {
  if (ask_processor(0, 0).eax < 7) return false;
  unsigned features = ask_processor(1, 0).ecx;
  if ((features >> 27 & 3) != 3) return false;
  unsigned saved, high;
  __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
  if ((saved & 6) != 6) return false;
  unsigned extended = ask_processor(7, 0).ebx;
  return (extended >> 5 & 1) != 0 && (extended >> 3 & 1) != 0 && (extended >> 8 & 1) != 0;
}

// 32 copies of one byte: a constant of the loops, kept in a table that they
// read from memory.
struct bytes32 {
  alignas(32) char bytes[32];
};

constexpr bytes32 all_bytes(int c) {
  bytes32 b{};
  for (char &byte : b.bytes) byte = static_cast<char>(c);
  return b;
}

AVX2_FUNCTION inline __m256i load_bytes32(bytes32 const &b) {
  return _mm256_load_si256(reinterpret_cast<__m256i const *>(b.bytes));
}

// A table of constants through a pointer that the compiler cannot follow.
// Where a loop uses more constants than the vector registers hold, GCC
// builds each anew on every pass, in three instructions (an immediate to a
// register, to a vector register, broadcast); read from the table, each is
// an operand of the instruction that uses it.
template <class Table> inline Table const *constants_in_memory(Table const &table) {
  Table const *at = &table;
  __asm__("" : "+r"(at));
  return at;
}

// The bytes that the masks of 64-byte windows compare with (the check's
// bulk count, the alike layouts), read through constants_in_memory. A range
// of bytes from `least` to `most`, both below 0x80, is tested as the bytes
// that its offset moves to the lowest signed bytes, below its bound.
struct wide_mask_bytes {
  bytes32 space_offset, space_bound, blank, digit_offset, digit_bound, zero, point, minus;
  bytes32 case_bit, printable_offset, printable_bound, start_offset, start_bound;
  bytes32 i, n, e, p, plus, paren;
};

constexpr bytes32 range_offset(char least) {
  return all_bytes(-128 - least);
}
constexpr bytes32 range_bound(char least, char most) {
  return all_bytes(-128 + (most - least) + 1);
}

inline constexpr wide_mask_bytes wide_mask_constants = {
    range_offset('\t'),    range_bound('\t', '\r'), all_bytes(' '),          range_offset('0'),
    range_bound('0', '9'), all_bytes('0'),          all_bytes('.'),          all_bytes('-'),
    all_bytes(0x20),       range_offset(0x21),      range_bound(0x21, 0x7E), range_offset('+'),
    range_bound('+', '9'), all_bytes('i'),          all_bytes('n'),          all_bytes('e'),
    all_bytes('p'),        all_bytes('+'),          all_bytes('(')};

AVX2_FUNCTION inline __m256i bytes_in_range_avx2(__m256i x, bytes32 const &offset,
                                                 bytes32 const &bound) {
  return _mm256_cmpgt_epi8(load_bytes32(bound), _mm256_add_epi8(x, load_bytes32(offset)));
}

AVX2_FUNCTION inline __m256i bytes_equal_to_avx2(__m256i x, bytes32 const &c) {
  return _mm256_cmpeq_epi8(x, load_bytes32(c));
}

AVX2_FUNCTION inline std::uint64_t equal_bits_avx2(__m256i x, bytes32 const &c) {
  return static_cast<unsigned>(_mm256_movemask_epi8(bytes_equal_to_avx2(x, c)));
}

// Digits, whitespace and exponent letters (as in digit_blocks.h), from the
// table.
AVX2_FUNCTION inline __m256i digit_bytes_avx2(__m256i x, wide_mask_bytes const *k) {
  return bytes_in_range_avx2(x, k->digit_offset, k->digit_bound);
}

AVX2_FUNCTION inline __m256i space_bytes_avx2(__m256i x, wide_mask_bytes const *k) {
  return _mm256_or_si256(bytes_in_range_avx2(x, k->space_offset, k->space_bound),
                         bytes_equal_to_avx2(x, k->blank));
}

// n, e or p in either case: the letters of a number's exponent, and of nan.
AVX2_FUNCTION inline __m256i exponent_or_n_bytes_avx2(__m256i x, wide_mask_bytes const *k) {
  __m256i lower = _mm256_or_si256(x, load_bytes32(k->case_bit));
  return _mm256_or_si256(
      bytes_equal_to_avx2(lower, k->n),
      _mm256_or_si256(bytes_equal_to_avx2(lower, k->e), bytes_equal_to_avx2(lower, k->p)));
}

// Byte tests on 32 bytes, as their 16-byte forms in digit_blocks.h: all ones
// in each byte that passes, and the bits of those bytes, byte i to bit i.
AVX2_FUNCTION inline std::uint64_t bits_of_avx2(__m256i found) {
  return static_cast<unsigned>(_mm256_movemask_epi8(found));
}

AVX2_FUNCTION inline __m256i bytes_equal_to_avx2(__m256i x, char c) {
  return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(c));
}

// The same tests where the compiler sees the table's values: loops with
// vector registers to spare keep them there.
AVX2_FUNCTION inline __m256i space_bytes_avx2(__m256i x) {
  return space_bytes_avx2(x, &wide_mask_constants);
}

AVX2_FUNCTION inline __m256i exponent_or_n_bytes_avx2(__m256i x) {
  return exponent_or_n_bytes_avx2(x, &wide_mask_constants);
}

// As lower_case_sse2 (digit_blocks.h), 32 bytes.
AVX2_FUNCTION inline __m256i lower_case_avx2(__m256i bytes) {
  __m256i moved = _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80 - 'A')));
  __m256i capital = _mm256_cmpgt_epi8(_mm256_set1_epi8(-128 + 26), moved);
  return _mm256_or_si256(bytes, _mm256_and_si256(capital, _mm256_set1_epi8(0x20)));
}

// The first i below n rounded down to 32 where a[i] and b[i] differ (once
// their capitals are lowered, with fold_case), or n rounded down to 32 when
// those bytes are all equal.
AVX2_FUNCTION inline std::size_t equal_blocks_avx2(char const *a, char const *b, std::size_t n,
                                                   bool fold_case) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(a + i));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(b + i));
    if (fold_case) {
      x = lower_case_avx2(x);
      y = lower_case_avx2(y);
    }
    auto equal = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
    if (equal != 0xFFFFFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~equal));
  }
  return i;
}

// For 32 bytes at j and t, a bit for each byte where they differ or j holds
// n, e or p in either case (as exponent_or_n_bits, digit_blocks.h), and one
// for each byte where j holds whitespace.
struct same_token_masks {
  unsigned stops, spaces;
};

AVX2_FUNCTION inline same_token_masks same_token_masks_avx2(char const *j, char const *t) {
  __m256i x = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(j));
  __m256i y = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(t));
  __m256i differ = _mm256_xor_si256(_mm256_cmpeq_epi8(x, y), _mm256_set1_epi8(-1));
  return {static_cast<unsigned>(bits_of_avx2(_mm256_or_si256(exponent_or_n_bytes_avx2(x), differ))),
          static_cast<unsigned>(bits_of_avx2(space_bytes_avx2(x)))};
}

// A newline_block_counter (byte_reader.h) in whole blocks of 256 bytes. Each
// byte lane of the sum counts 8 bytes of a block at most, so it cannot wrap.
AVX2_FUNCTION inline std::size_t count_newline_blocks_avx2(char const *p, std::size_t n,
                                                           std::uint64_t &newlines,
                                                           std::size_t &after_block) {
  __m256i const newline = _mm256_set1_epi8('\n');
  std::size_t start = 0;
  for (; start + 256 <= n; start += 256) {
    __m256i in_lanes = _mm256_setzero_si256();
    for (int k = 0; k < 8; ++k) {
      __m256i bytes = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(p + start + 32 * k));
      in_lanes = _mm256_sub_epi8(in_lanes, _mm256_cmpeq_epi8(bytes, newline));
    }
    __m256i sums = _mm256_sad_epu8(in_lanes, _mm256_setzero_si256());
    auto in_block =
        static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                   _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    newlines += in_block;
    if (in_block != 0) after_block = start + 256;
  }
  return start;
}

// Where the whole blocks of 256 bytes of ASCII from p on end, with AVX2.
AVX2_FUNCTION inline std::size_t ascii_blocks_avx2(char const *p, std::size_t n) {
  std::size_t start = 0;
  for (; start + 256 <= n; start += 256) {
    __m256i high = _mm256_setzero_si256();
    for (int k = 0; k < 8; ++k)
      high = _mm256_or_si256(
          high, _mm256_loadu_si256(reinterpret_cast<__m256i const *>(p + start + 32 * k)));
    if (_mm256_movemask_epi8(high) != 0) break;
  }
  return start;
}

#else

inline bool processor_has_avx2() {
  return false;
}

#endif

// Chooses the form for the run, from the judge answer's size in bytes (-1
// where it has none: a pipe, say), which bounds what a run reads: the team
// output is read as far as the judge's tokens go, and a token past them.
// `has_avx2` is the question to the processor.
inline void choose_wide_blocks(std::int64_t judge_answer_size,
                               bool (*has_avx2)() = processor_has_avx2) {
  wide_blocks.avx2 = judge_answer_size >= wide_blocks_from && has_avx2();
}

// Gives a reader the newline and character counts of the chosen form (byte_reader.h, which
// knows nothing of the forms): the wide loop, or none, the portable one.
inline void wire_wide_blocks(byte_reader &r) {
#if WIDE_BLOCKS_AVX2
  r.count_newline_blocks = wide_blocks.avx2 ? count_newline_blocks_avx2 : nullptr;
  r.skip_ascii_blocks = wide_blocks.avx2 ? ascii_blocks_avx2 : nullptr;
#else
  r.count_newline_blocks = nullptr;
  r.skip_ascii_blocks = nullptr;
#endif
}
