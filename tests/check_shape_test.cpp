// The setter's check lays out most number tokens from digit masks: the same
// shape as its general reader gives, for every combination of sign, leading
// zeros, point, fraction, exponent and what follows, at every length up to
// the masks' edge.
#include <gtest/gtest.h>

#include <string>

#include "check/check.h"

namespace {

TEST(CheckShape, MaskLayoutAgreesWithTheGeneralReader) {
  char const *const signs[] = {"", "-", "+"};
  char const *const integers[] = {"",         "0",
                                  "00",       "7",
                                  "0012",     "123456789",
                                  "9000",     "0000000000000000000001",
                                  "10000000", "1234567890123456789012345678"};
  char const *const fractions[] = {nullptr, "",     "0",      "000",
                                   "5",     "0005", "123456", "00000000000000012345"};
  char const *const exponents[] = {"",  "e5", "E-07", "e+1234", "e12345",
                                   "e", "e+", "e-0",  "E0009",  "e-99999"};
  // What follows the number; the last, a zero byte.
  char const *const after[] = {" ", "\n", "\t", "x", ".", "e5 ", ""};
  int accepted = 0;
  for (char const *sign : signs)
    for (char const *integer : integers)
      for (char const *fraction : fractions)
        for (char const *exponent : exponents)
          for (std::size_t a = 0; a < std::size(after); ++a) {
            std::string number = std::string(sign) + integer +
                                 (fraction != nullptr ? std::string(".") + fraction : "") +
                                 exponent;
            std::string text =
                number + (a == std::size(after) - 1 ? std::string(1, '\0') : std::string(after[a]));
            text.resize(96, ' ');
            decimal_shape fast{}, general{};
            bool fast_read = read_short_shape(text.data(), fast);
            bool general_read = read_shape(text.data(), text.data() + text.size(), general) &&
                                is_space(static_cast<unsigned char>(*general.end));
            std::size_t exponent_digits = 0;
            for (char const *e = exponent; *e != '\0'; ++e)
              exponent_digits += *e >= '0' && *e <= '9';
            bool fits = general_read && general.end - text.data() < 32 && exponent_digits <= 4;
            ASSERT_EQ(fast_read, fits) << testing::PrintToString(text.substr(0, 40));
            if (!fast_read) continue;
            ++accepted;
            ASSERT_EQ(fast.end, general.end) << number;
            ASSERT_EQ(fast.integer, general.integer) << number;
            ASSERT_EQ(fast.zero, general.zero) << number;
            ASSERT_EQ(fast.unit_exponent, general.unit_exponent) << number;
            ASSERT_EQ(fast.leading_exponent, general.leading_exponent) << number;
          }
  EXPECT_GT(accepted, 1000);
}

} // namespace
