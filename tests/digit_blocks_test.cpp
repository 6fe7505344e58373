// The block operations against plain loops over the same bytes, in their
// portable form and in the one this machine uses, on bytes that are digits,
// near digits in the code table, or anything at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "numbers/digit_blocks.h"

namespace {

std::string random_bytes(std::mt19937_64 &r, std::size_t n) {
  // Mostly the bytes around the digits, where a range test goes wrong.
  static char const near_digits[] = "0123456789/:.eE-+ \t\x80\xb0\xb9\xff"
                                    "\n\r\x08\x0e\x0b\x0c\x1f!nNpPdDoOqQ\x89\x8d\xa0"
                                    "aAfFgG`@\x10\x19\xc1\xe6";
  std::string bytes(n, '\0');
  for (char &c : bytes)
    c = r() % 4 == 0 ? static_cast<char>(r()) : near_digits[r() % (sizeof near_digits - 1)];
  return bytes;
}

// A byte test in both forms against a plain loop over the same bytes.
template <class Portable, class Chosen, class Test>
void expect_bits(int seed, Portable portable, Chosen chosen, Test test) {
  std::mt19937_64 r(static_cast<std::uint64_t>(seed));
  for (int round = 0; round < 100000; ++round) {
    std::string bytes = random_bytes(r, 16);
    unsigned expected = 0;
    for (int i = 0; i < 16; ++i)
      if (test(static_cast<unsigned char>(bytes[i]))) expected |= 1u << i;
    ASSERT_EQ(portable(bytes.data()), expected) << testing::PrintToString(bytes);
    ASSERT_EQ(chosen(bytes.data()), expected) << testing::PrintToString(bytes);
  }
}

TEST(DigitBlocks, DigitBits) {
  expect_bits(21, digit_bits_portable, digit_bits,
              [](unsigned char c) { return c >= '0' && c <= '9'; });
}

TEST(DigitBlocks, NonZeroDigitBits) {
  expect_bits(29, non_zero_digit_bits_portable, non_zero_digit_bits,
              [](unsigned char c) { return c >= '1' && c <= '9'; });
}

TEST(DigitBlocks, HexDigitBits) {
  expect_bits(27, hex_digit_bits_portable, hex_digit_bits, [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// Eight hexadecimal digits of either case: every digit value at every
// position, among random neighbours.
TEST(DigitBlocks, EightHexDigits) {
  static char const hex[] = "0123456789abcdefABCDEF";
  std::mt19937_64 r(28);
  for (int round = 0; round < 20000; ++round) {
    char digits[8];
    for (char &d : digits) d = hex[r() % 22];
    digits[round % 8] = hex[round / 8 % 22];
    std::uint32_t expected = 0;
    for (char d : digits)
      expected =
          expected * 16 + static_cast<std::uint32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
    ASSERT_EQ(eight_hex_digits_value(load_little_endian(digits)), expected)
        << std::string(digits, 8);
  }
}

TEST(DigitBlocks, SpaceBits) {
  expect_bits(25, space_bits_portable, space_bits, [](unsigned char c) { return is_space(c); });
}

TEST(DigitBlocks, ExponentOrNBits) {
  expect_bits(26, exponent_or_n_bits_portable, exponent_or_n_bits, [](unsigned char c) {
    return c == 'n' || c == 'N' || c == 'e' || c == 'E' || c == 'p' || c == 'P';
  });
}

// Every length from 1 to 8, with digits of every value at every place, and
// bytes after them that are not to count.
TEST(DigitBlocks, ShortDigits) {
  std::mt19937_64 r(30);
  for (int round = 0; round < 100000; ++round) {
    int length = 1 + round % 8;
    std::string text = random_bytes(r, 8);
    std::uint32_t expected = 0;
    for (int i = 0; i < length; ++i) {
      text[i] = static_cast<char>('0' + (i == round / 8 % 8 ? round / 64 % 10 : r() % 10));
      expected = expected * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    ASSERT_EQ(short_digits_value(text.data(), length), expected) << text << " " << length;
    if (length <= 4) {
      ASSERT_EQ(four_digits_value(text.data(), length), expected) << text;
    }
  }
}

TEST(DigitBlocks, EqualBits) {
  std::mt19937_64 r(24);
  for (int round = 0; round < 100000; ++round) {
    std::string a = random_bytes(r, 16), b = a;
    for (int changes = static_cast<int>(r() % 4); changes > 0; --changes)
      b[r() % 16] = static_cast<char>(r());
    unsigned expected = 0;
    for (int i = 0; i < 16; ++i)
      if (a[i] == b[i]) expected |= 1u << i;
    ASSERT_EQ(equal_bits_portable(a.data(), b.data()), expected) << testing::PrintToString(b);
    ASSERT_EQ(equal_bits(a.data(), b.data()), expected) << testing::PrintToString(b);
  }
}

// Every pair of bytes, each in a lane that moves with the first byte: only
// the ASCII capitals and their small letters are equal once folded.
TEST(DigitBlocks, EqualFoldedBits) {
  for (int x = 0; x < 256; ++x) {
    for (int first = 0; first < 256; first += 16) {
      std::string a(16, static_cast<char>(x)), b(16, '\0');
      unsigned expected = 0;
      for (int i = 0; i < 16; ++i) {
        int y = first + (i + x) % 16;
        b[i] = static_cast<char>(y);
        if (ascii_lower_case(static_cast<unsigned char>(x)) ==
            ascii_lower_case(static_cast<unsigned char>(y)))
          expected |= 1u << i;
      }
      ASSERT_EQ(equal_folded_bits_portable(a.data(), b.data()), expected) << x << " " << first;
      ASSERT_EQ(equal_folded_bits(a.data(), b.data()), expected) << x << " " << first;
    }
  }
}

TEST(DigitBlocks, SixteenDigits) {
  std::mt19937_64 r(22);
  for (int round = 0; round < 100000; ++round) {
    // Seventeen digits with a point somewhere among them, or none.
    int point = static_cast<int>(r() % 17);
    int count = static_cast<int>(r() % 17);
    std::string text(17, '0');
    for (int i = 0; i < 17; ++i) text[i] = static_cast<char>('0' + r() % 10);
    if (r() % 4 != 0)
      text[point] = '.';
    else
      point = 16;
    sixteen_digits expected{0, 0};
    std::uint64_t value = 0;
    for (int i = 0; i < 16; ++i) {
      std::uint64_t &half = i < 8 ? expected.first : expected.second;
      auto digit = static_cast<std::uint64_t>(i < count ? text[i < point ? i : i + 1] - '0' : 0);
      half |= digit << (8 * (i % 8));
      value = value * 10 + digit;
    }
    ASSERT_EQ(sixteen_digits_value_portable(expected), value) << text;
    ASSERT_EQ(sixteen_digits_value(expected), value) << text;
    ASSERT_EQ(read_sixteen_digits_portable(text.data(), point, count), expected)
        << text << " " << point << " " << count;
    ASSERT_EQ(read_sixteen_digits(text.data(), point, count), expected)
        << text << " " << point << " " << count;
    ASSERT_EQ(mantissa_value_portable(text.data(), point, count), value) << text;
    ASSERT_EQ(mantissa_value(text.data(), point, count), value) << text;
  }
}

// A hexadecimal mantissa of 1 to 16 digits of either case, with a point
// anywhere among them or none.
TEST(DigitBlocks, HexMantissa) {
  static char const hex[] = "0123456789abcdefABCDEF";
  std::mt19937_64 r(23);
  for (int round = 0; round < 100000; ++round) {
    int point = static_cast<int>(r() % 17);
    int count = 1 + static_cast<int>(r() % 16);
    std::string text(17, '0');
    for (char &c : text) c = hex[r() % 22];
    if (r() % 4 != 0)
      text[point] = '.';
    else
      point = 16;
    std::uint64_t expected = 0;
    for (int i = 0; i < count; ++i) {
      char d = text[i < point ? i : i + 1];
      expected =
          expected * 16 + static_cast<std::uint64_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
    }
    ASSERT_EQ(hex_mantissa_value_portable(text.data(), point, count), expected)
        << text << " " << point << " " << count;
    ASSERT_EQ(hex_mantissa_value(text.data(), point, count), expected)
        << text << " " << point << " " << count;
  }
}

TEST(DigitBlocks, DecimalRunEnd) {
  std::mt19937_64 r(23);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = std::string(r() % 40, '7') + random_bytes(r, r() % 40);
    char const *end = bytes.data() + bytes.size();
    char const *expected = bytes.data();
    while (expected < end && *expected >= '0' && *expected <= '9') ++expected;
    ASSERT_EQ(decimal_run_end(bytes.data(), end), expected) << testing::PrintToString(bytes);
  }
}

} // namespace
