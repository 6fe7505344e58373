// Digits sixteen bytes at a time: which bytes are digits (decimal or
// hexadecimal), whitespace or the letters that make a number infinite, the
// value of sixteen digits (or eight hexadecimal ones), and which bytes two
// texts share. The number reader and the number pairs spend most of their
// time here.
//
// Each operation has a portable form, on words of eight bytes, and on x86-64
// one in SSE2 (which every x86-64 processor has), some three times faster.
// Both give the same result for every input, and the tests hold them to it.
#pragma once

#include <cstdint>
#include <fast_float/fast_float.h>

#include "support/byte_classes.h"
#include "support/compiler.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define DIGIT_BLOCKS_SSE2 1
#endif

// The first k bytes of a word, for k from 0 to 8.
inline std::uint64_t first_bytes_of_word(int k) {
  static std::uint64_t const first_bytes[9] = {0,
                                               0xFF,
                                               0xFFFF,
                                               0xFFFFFF,
                                               0xFFFFFFFF,
                                               0xFFFFFFFFFF,
                                               0xFFFFFFFFFFFF,
                                               0xFFFFFFFFFFFFFF,
                                               ~std::uint64_t{0}};
  return first_bytes[k < 0 ? 0 : k > 8 ? 8 : k];
}

// The value of eight decimal digits, the first in the lowest byte: pairs,
// then quadruples, then the whole, each step one multiplication. The method
// and the function are fast_float's.
inline std::uint64_t eight_digits_value(std::uint64_t word) {
  return fast_float::parse_eight_digits_unrolled(word);
}

// The bytes of a word in the other order.
inline std::uint64_t byte_swap(std::uint64_t word) {
#if defined(__GNUC__)
  return __builtin_bswap64(word);
#else
  word = (word & 0x00FF00FF00FF00FF) << 8 | (word >> 8 & 0x00FF00FF00FF00FF);
  word = (word & 0x0000FFFF0000FFFF) << 16 | (word >> 16 & 0x0000FFFF0000FFFF);
  return word << 32 | word >> 32;
#endif
}

// The value of eight hexadecimal digits, the first in the lowest byte. Each
// byte's low four bits are a digit's value, or for a letter (bit 6 set) its
// value less 9; then the nibbles are packed, the first byte's on top, by
// halving the number of lanes three times.
inline std::uint32_t eight_hex_digits_value(std::uint64_t word) {
  std::uint64_t nibbles = byte_swap((word & 0x0F0F0F0F0F0F0F0F) + 9 * (word >> 6 & byte_ones));
  nibbles = (nibbles | nibbles >> 4) & 0x00FF00FF00FF00FF;
  nibbles = (nibbles | nibbles >> 8) & 0x0000FFFF0000FFFF;
  return static_cast<std::uint32_t>(nibbles | nibbles >> 16);
}

// The value of the decimal digits p[0, length), for length from 1 to 4; 8
// bytes at p are read. The digits move to the top of the low half of a
// word, behind '0's, and are valued in two steps: pairs in 16-bit lanes, then
// the two pairs.
IN_LINE inline std::uint32_t four_digits_value(char const *p, int length) {
  // The digits' bytes are '0' or more: no byte borrows.
  auto digits = static_cast<std::uint32_t>(load_little_endian(p) << (8 * (4 - length))) -
                static_cast<std::uint32_t>(0x30303030 & ~first_bytes_of_word(4 - length));
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF;
  return (digits * 100 + (digits >> 16)) & 0xFFFF;
}

// The value of the decimal digits p[0, length), for length from 1 to 8; 8
// bytes at p are read. Up to four of them (an exponent, mostly) are valued on
// the low half of a word alone.
inline std::uint32_t short_digits_value(char const *p, int length) {
  if (length <= 4) return four_digits_value(p, length);
  std::uint64_t word = load_little_endian(p);
  return static_cast<std::uint32_t>(eight_digits_value(
      word << (8 * (8 - length)) | (0x3030303030303030 & first_bytes_of_word(8 - length))));
}

// Bit i is set when the high bit of byte i of `flags` is, for i from 0 to 7:
// the eight flags gathered into the top byte, byte i to bit 56 + i.
inline unsigned gather_high_bits(std::uint64_t flags) {
  return static_cast<unsigned>(((flags >> 7) * 0x0102040810204080) >> 56);
}

// Bit i is set when p[i] is from `least` to `most` (both below 0x80), for i
// from 0 to 15.
inline unsigned bits_in_range_portable(char const *p, unsigned char least, unsigned char most) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half)
    bits |= gather_high_bits(bytes_in_range(load_little_endian(p + 8 * half), least, most))
            << (8 * half);
  return bits;
}

// Bit i is set when p[i] is a decimal digit, for i from 0 to 15.
inline unsigned digit_bits_portable(char const *p) {
  return bits_in_range_portable(p, '0', '9');
}

// Bit i is set when p[i] is a hexadecimal digit, for i from 0 to 15: a
// decimal digit, or a to f in either case. Setting bit 5 takes A to F to a to
// f and no other byte there; the decimal digits are tested as they are.
inline unsigned hex_digit_bits_portable(char const *p) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t word = load_little_endian(p + 8 * half);
    bits |= gather_high_bits(bytes_in_range(word, '0', '9') |
                             bytes_in_range(word | 0x2020202020202020, 'a', 'f'))
            << (8 * half);
  }
  return bits;
}

// Bit i is set when p[i] is a decimal digit other than 0, for i from 0 to 15.
inline unsigned non_zero_digit_bits_portable(char const *p) {
  return bits_in_range_portable(p, '1', '9');
}

// The first 16 digits of a mantissa, one value (0 to 9) a byte, digit i in
// byte i % 8 of `first` (i < 8) or of `second`.
struct sixteen_digits {
  std::uint64_t first, second;
};

inline bool operator==(sixteen_digits a, sixteen_digits b) {
  return a.first == b.first && a.second == b.second;
}

// Digits i to i + 7 of a mantissa at p whose point, if any, is at p[point]:
// digit k is p[k] before the point and p[k + 1] from it on. 9 bytes at p + i
// are read.
inline std::uint64_t eight_mantissa_bytes(char const *p, int i, int point) {
  std::uint64_t before_point = first_bytes_of_word(point - i);
  return (load_little_endian(p + i) & before_point) |
         (load_little_endian(p + i + 1) & ~before_point);
}

// The first 16 digits of a mantissa: digit i is p[i] before the point,
// p[i + 1] from the point on, and digits from `count` on are zeros. `point`
// and `count` are at most 16; 17 bytes at p are read.
inline sixteen_digits read_sixteen_digits_portable(char const *p, int point, int count) {
  constexpr std::uint64_t zeros = 0x3030303030303030;
  std::uint64_t eights[2];
  for (int i = 0; i < 16; i += 8) {
    std::uint64_t word = eight_mantissa_bytes(p, i, point);
    std::uint64_t digits = first_bytes_of_word(count - i);
    // Digits are '0' or more: no byte borrows.
    eights[i / 8] = (word & digits) - (zeros & digits);
  }
  return {eights[0], eights[1]};
}

// The value of a hexadecimal mantissa's first `count` digits (1 to 16): digit
// i is p[i] before the point, p[i + 1] from the point on. `point` is at most
// 16; 17 bytes at p are read.
inline std::uint64_t hex_mantissa_value_portable(char const *p, int point, int count) {
  constexpr std::uint64_t zeros = 0x3030303030303030;
  std::uint64_t halves[2];
  for (int i = 0; i < 16; i += 8) {
    std::uint64_t word = eight_mantissa_bytes(p, i, point);
    std::uint64_t digits = first_bytes_of_word(count - i);
    halves[i / 8] = eight_hex_digits_value((word & digits) | (zeros & ~digits));
  }
  // The digits past `count` were read as zeros at the bottom.
  return (halves[0] << 32 | halves[1]) >> (4 * (16 - count));
}

// The value of the 16 digits, below 10^16: each eight as fast_float values
// eight digits.
inline std::uint64_t sixteen_digits_value_portable(sixteen_digits d) {
  constexpr std::uint64_t zeros = 0x3030303030303030;
  return eight_digits_value(d.first | zeros) * 100000000 + eight_digits_value(d.second | zeros);
}

// The value of a mantissa's first 16 digits, read as read_sixteen_digits
// reads them: below 10^16.
inline std::uint64_t mantissa_value_portable(char const *p, int point, int count) {
  return sixteen_digits_value_portable(read_sixteen_digits_portable(p, point, count));
}

// Bit i is set when a[i] == b[i], for i from 0 to 15.
inline unsigned equal_bits_portable(char const *a, char const *b) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t differ = load_little_endian(a + 8 * half) ^ load_little_endian(b + 8 * half);
    bits |= gather_high_bits(bytes_equal_to(differ, 0)) << (8 * half);
  }
  return bits;
}

// Bit i is set when a[i] and b[i] are equal once their ASCII capitals are
// lowered, for i from 0 to 15.
inline unsigned equal_folded_bits_portable(char const *a, char const *b) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t differ = lower_case_word(load_little_endian(a + 8 * half)) ^
                           lower_case_word(load_little_endian(b + 8 * half));
    bits |= gather_high_bits(bytes_equal_to(differ, 0)) << (8 * half);
  }
  return bits;
}

// Bit i is set when p[i] is whitespace, for i from 0 to 15.
inline unsigned space_bits_portable(char const *p) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t word = load_little_endian(p + 8 * half);
    bits |= gather_high_bits(bytes_in_range(word, '\t', '\r') | bytes_equal_to(word, ' '))
            << (8 * half);
  }
  return bits;
}

// Bit i is set when p[i] == c, for i from 0 to 15.
inline unsigned byte_bits_portable(char const *p, unsigned char c) {
  return gather_high_bits(bytes_equal_to(load_little_endian(p), c)) |
         gather_high_bits(bytes_equal_to(load_little_endian(p + 8), c)) << 8;
}

// Bit i is set when p[i] is n, e or p in either case: the letters that a
// number text of a few dozen bytes needs to be infinite or no number (inf, nan) or to
// reach past the doubles (an exponent), for i from 0 to 15.
inline unsigned exponent_or_n_bits_portable(char const *p) {
  unsigned bits = 0;
  for (int half = 0; half < 2; ++half) {
    // Setting bit 5 takes capitals to small letters, and no other byte to
    // n, e or p.
    std::uint64_t lower = load_little_endian(p + 8 * half) | 0x2020202020202020;
    bits |= gather_high_bits(bytes_equal_to(lower, 'n') | bytes_equal_to(lower, 'e') |
                             bytes_equal_to(lower, 'p'))
            << (8 * half);
  }
  return bits;
}

#if DIGIT_BLOCKS_SSE2

inline unsigned space_bits_sse2(char const *p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
  // Tab to carriage return move to the five lowest signed bytes.
  __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '\t')));
  __m128i space = _mm_or_si128(_mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 5)),
                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  return static_cast<unsigned>(_mm_movemask_epi8(space));
}

inline unsigned byte_bits_sse2(char const *p, unsigned char c) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(c)))));
}

inline unsigned exponent_or_n_bits_sse2(char const *p) {
  __m128i lower =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<__m128i const *>(p)), _mm_set1_epi8(0x20));
  __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(lower, _mm_set1_epi8('n')),
                                            _mm_cmpeq_epi8(lower, _mm_set1_epi8('e'))),
                               _mm_cmpeq_epi8(lower, _mm_set1_epi8('p')));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

inline unsigned equal_bits_sse2(char const *a, char const *b) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<__m128i const *>(a));
  __m128i y = _mm_loadu_si128(reinterpret_cast<__m128i const *>(b));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
}

inline __m128i lower_case_sse2(__m128i bytes) {
  // 'A' to 'Z' move to the 26 lowest signed bytes, -128 to -103.
  __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 'A')));
  __m128i capital = _mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 26));
  return _mm_or_si128(bytes, _mm_and_si128(capital, _mm_set1_epi8(0x20)));
}

inline unsigned equal_folded_bits_sse2(char const *a, char const *b) {
  __m128i x = lower_case_sse2(_mm_loadu_si128(reinterpret_cast<__m128i const *>(a)));
  __m128i y = lower_case_sse2(_mm_loadu_si128(reinterpret_cast<__m128i const *>(b)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
}

inline unsigned digit_bits_sse2(char const *p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
  // '0' to '9' move to the ten lowest signed bytes, -128 to -119.
  __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(moved, _mm_set1_epi8(-118))));
}

inline unsigned non_zero_digit_bits_sse2(char const *p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
  // '1' to '9' move to the nine lowest signed bytes.
  __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '1')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 9))));
}

inline unsigned hex_digit_bits_sse2(char const *p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
  __m128i digits = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  __m128i letters = _mm_add_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)),
                                 _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
  __m128i found = _mm_or_si128(_mm_cmplt_epi8(digits, _mm_set1_epi8(-128 + 10)),
                               _mm_cmplt_epi8(letters, _mm_set1_epi8(-128 + 6)));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

// A mask of the first k bytes, k from 0 to 16.
inline __m128i first_bytes_sse2(int k) {
  // Sixteen bytes of all ones and then sixteen zeros: read from 16 - k on.
  static signed char const ones_then_zeros[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0,
                                                  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
  return _mm_loadu_si128(reinterpret_cast<__m128i const *>(ones_then_zeros + 16 - k));
}

// The 16 bytes of a mantissa at p from which its point at p[point] is taken
// out: p[i] before it, p[i + 1] from it on. 17 bytes at p are read.
inline __m128i mantissa_bytes_sse2(char const *p, int point) {
  auto load = [](char const *q) { return _mm_loadu_si128(reinterpret_cast<__m128i const *>(q)); };
  __m128i before_point = first_bytes_sse2(point);
  return _mm_or_si128(_mm_and_si128(before_point, load(p)),
                      _mm_andnot_si128(before_point, load(p + 1)));
}

// The low 8 bytes of a vector, byte 0 lowest.
inline std::uint64_t low_word_sse2(__m128i v) {
#if defined(__x86_64__) || defined(_M_X64)
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
#else
  unsigned char bytes[16];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes), v);
  return load_little_endian(bytes);
#endif
}

inline sixteen_digits read_sixteen_digits_sse2(char const *p, int point, int count) {
  __m128i digits = _mm_and_si128(_mm_sub_epi8(mantissa_bytes_sse2(p, point), _mm_set1_epi8('0')),
                                 first_bytes_sse2(count));
  return {low_word_sse2(digits), low_word_sse2(_mm_unpackhi_epi64(digits, digits))};
}

IN_LINE inline std::uint64_t hex_mantissa_value_sse2(char const *p, int point, int count) {
  __m128i digits = first_bytes_sse2(count);
  __m128i bytes = _mm_or_si128(_mm_and_si128(digits, mantissa_bytes_sse2(p, point)),
                               _mm_andnot_si128(digits, _mm_set1_epi8('0')));
  // A digit's value is its low four bits, and 9 more for a letter: a to f
  // and A to F are above '9', the decimal digits are not.
  __m128i values =
      _mm_add_epi8(_mm_and_si128(bytes, _mm_set1_epi8(0x0F)),
                   _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('9')), _mm_set1_epi8(9)));
  // Two digits to a byte, the first on top: in each 16-bit lane, the first
  // digit is the low byte.
  __m128i pairs = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(values, 4), _mm_srli_epi16(values, 8)),
                                _mm_set1_epi16(0xFF));
  // The first pair is the lowest byte: swapped, the highest. The digits past
  // `count` were zeros at the bottom.
  return byte_swap(low_word_sse2(_mm_packus_epi16(pairs, pairs))) >> (4 * (16 - count));
}

// The value of 16 digits held one to a byte, the first digit in byte 0.
inline std::uint64_t digit_vector_value_sse2(__m128i digits) {
  // Pairs in 16-bit lanes, quadruples in 32-bit lanes, eights in 64-bit lanes.
  __m128i pairs = _mm_add_epi16(
      _mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
      _mm_srli_epi16(digits, 8));
  __m128i quadruples = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | 1 << 16));
  __m128i eights = _mm_add_epi64(_mm_mul_epu32(quadruples, _mm_set1_epi64x(10000)),
                                 _mm_srli_epi64(quadruples, 32));
  auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
  auto second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(eights, eights)));
  return std::uint64_t{first} * 100000000 + second;
}

inline std::uint64_t sixteen_digits_value_sse2(sixteen_digits d) {
  return digit_vector_value_sse2(
      _mm_set_epi64x(static_cast<long long>(d.second), static_cast<long long>(d.first)));
}

// Inlined, as the pair loops that read a mantissa per pair need it to be.
IN_LINE inline std::uint64_t mantissa_value_sse2(char const *p, int point, int count) {
  return digit_vector_value_sse2(_mm_and_si128(
      _mm_sub_epi8(mantissa_bytes_sse2(p, point), _mm_set1_epi8('0')), first_bytes_sse2(count)));
}

#endif

// The form this machine uses.
#if DIGIT_BLOCKS_SSE2
#define DIGIT_BLOCKS_FORM(operation) operation##_sse2
#else
#define DIGIT_BLOCKS_FORM(operation) operation##_portable
#endif

inline unsigned digit_bits(char const *p) {
  return DIGIT_BLOCKS_FORM(digit_bits)(p);
}
inline std::uint64_t sixteen_digits_value(sixteen_digits d) {
  return DIGIT_BLOCKS_FORM(sixteen_digits_value)(d);
}
inline unsigned non_zero_digit_bits(char const *p) {
  return DIGIT_BLOCKS_FORM(non_zero_digit_bits)(p);
}
inline unsigned hex_digit_bits(char const *p) {
  return DIGIT_BLOCKS_FORM(hex_digit_bits)(p);
}
inline unsigned equal_bits(char const *a, char const *b) {
  return DIGIT_BLOCKS_FORM(equal_bits)(a, b);
}
inline unsigned equal_folded_bits(char const *a, char const *b) {
  return DIGIT_BLOCKS_FORM(equal_folded_bits)(a, b);
}
inline unsigned space_bits(char const *p) {
  return DIGIT_BLOCKS_FORM(space_bits)(p);
}
inline unsigned byte_bits(char const *p, unsigned char c) {
  return DIGIT_BLOCKS_FORM(byte_bits)(p, c);
}
inline unsigned exponent_or_n_bits(char const *p) {
  return DIGIT_BLOCKS_FORM(exponent_or_n_bits)(p);
}
inline sixteen_digits read_sixteen_digits(char const *p, int point, int count) {
  return DIGIT_BLOCKS_FORM(read_sixteen_digits)(p, point, count);
}
IN_LINE inline std::uint64_t mantissa_value(char const *p, int point, int count) {
  return DIGIT_BLOCKS_FORM(mantissa_value)(p, point, count);
}
IN_LINE inline std::uint64_t hex_mantissa_value(char const *p, int point, int count) {
  return DIGIT_BLOCKS_FORM(hex_mantissa_value)(p, point, count);
}

inline int count_trailing_zeros(std::uint64_t word) { // word != 0
#if defined(__GNUC__)
  return __builtin_ctzll(word);
#else
  int n = 0;
  for (; (word & 1) == 0; word >>= 1) ++n;
  return n;
#endif
}

inline int count_leading_zeros(std::uint64_t word) { // word != 0
#if defined(__GNUC__)
  return __builtin_clzll(word);
#else
  int n = 0;
  for (; (word >> 63) == 0; word <<= 1) ++n;
  return n;
#endif
}

// By halves of ever wider fields: the compiler's own count would call the
// compiler's support library on processors of x86-64's first level, and the
// program links the C library alone.
inline int count_set_bits(std::uint64_t word) {
  word -= (word >> 1) & 0x5555555555555555;
  word = (word & 0x3333333333333333) + ((word >> 2) & 0x3333333333333333);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((word * 0x0101010101010101) >> 56);
}

// The first look at a number: most numbers end within their first 32 bytes,
// laid out from the digit mask of those alone.
constexpr int narrow_width = 32;

// The ends of the runs of decimal digits among the first narrow_width bytes
// at p: bit i is set where p[i] is no digit, and every bit from narrow_width
// on, so that every run ends by then.
inline std::uint64_t digit_run_ends(char const *p) {
  static_assert(narrow_width == 32, "two blocks of 16");
  return ~(std::uint64_t{digit_bits(p)} | std::uint64_t{digit_bits(p + 16)} << 16);
}

// Where the run that starts at bit `from` (below 64) of such a mask ends.
inline int run_end_at(std::uint64_t run_ends, int from) {
  return count_trailing_zeros(run_ends >> from) + from;
}

// The end of the run of decimal digits that starts at p.
IN_LINE inline char const *decimal_run_end(char const *p, char const *end) {
  while (end - p >= 16) {
    unsigned bits = digit_bits(p);
    if (bits != 0xFFFF) return p + count_trailing_zeros(~bits);
    p += 16;
  }
  while (p < end && static_cast<unsigned>(*p - '0') < 10) ++p;
  return p;
}
