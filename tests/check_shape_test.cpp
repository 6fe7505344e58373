// The setter's check takes the shape of a plain decimal from the program's
// layout of it, and of a token too long for the layout's window from the
// number scanner. The two must give the same shape for every combination of
// sign, leading zeros, point, fraction, exponent and what follows, at every
// length the layout takes; and the long tokens, which the scanner alone
// lays out, must come out as written.
#include <gtest/gtest.h>

#include <string>

#include "check/number_shape.h"

// Where gtest looks for them: beside decimal_shape.
inline void PrintTo(decimal_shape const &d, std::ostream *out) {
  *out << "integer " << d.integer << ", zero " << d.zero << ", unit 1e" << d.unit_exponent
       << ", leading 1e" << d.leading_exponent;
}

inline bool operator==(decimal_shape const &a, decimal_shape const &b) {
  return a.end == b.end && a.integer == b.integer && a.zero == b.zero &&
         a.unit_exponent == b.unit_exponent && a.leading_exponent == b.leading_exponent;
}

namespace {

TEST(CheckShape, LayoutAndScannerAgree) {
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
  // What ends the token; the last, a zero byte, which ends a number's text.
  char const *const after[] = {"", "x", ".", "e5", nullptr};
  int laid_out = 0, refused = 0;
  for (char const *sign : signs)
    for (char const *integer : integers)
      for (char const *fraction : fractions)
        for (char const *exponent : exponents)
          for (std::size_t a = 0; a < std::size(after); ++a) {
            std::string token =
                std::string(sign) + integer +
                (fraction != nullptr ? std::string(".") + fraction : "") + exponent +
                (after[a] == nullptr ? std::string(1, '\0') : std::string(after[a]));
            if (token.size() >= plain_decimal_window - 1) continue;
            std::string text = token + ' ';
            char const *end = text.data() + token.size();
            decimal_shape layout{}, scanner{};
            bool by_layout = shape_of_token(text.data(), end, layout);
            bool by_scanner = shape_of_long_token(text.data(), end, scanner);
            ASSERT_EQ(by_layout, by_scanner) << testing::PrintToString(token);
            if (!by_layout) {
              ++refused;
              continue;
            }
            ++laid_out;
            ASSERT_EQ(layout, scanner) << testing::PrintToString(token);
          }
  EXPECT_GT(laid_out, 1000);
  EXPECT_GT(refused, 1000);
}

TEST(CheckShape, LongTokensAsWritten) {
  struct long_token {
    std::string text;
    bool plain;
    bool integer = false, zero = false;
    std::int64_t unit = 0, leading = 0;
  };
  std::string const zeros(70, '0'), nines(900, '9');
  long_token const cases[] = {
      {"-1" + zeros, true, true, false, 0, 70},
      {"1." + zeros, true, false, false, -70, 0},
      {"0." + zeros + "1", true, false, false, -71, -71},
      {"-0." + zeros, true, false, true, -70, -71},
      {"1" + zeros + "e-60", true, false, false, -60, 10},
      // Digits past those the scanner keeps still count.
      {nines, true, true, false, 0, 899},
      {"0." + nines, true, false, false, -900, -1},
      {nines + "." + nines + "e5", true, false, false, -895, 904},
      {"1" + zeros + "e", false},
      {"1" + zeros + "e+", false},
      {"0x1" + zeros, false},
      {"1" + zeros + "x", false},
      {"." + zeros + ".", false},
  };
  for (long_token const &c : cases) {
    std::string text = c.text + ' ';
    decimal_shape d{};
    ASSERT_EQ(shape_of_token(text.data(), text.data() + c.text.size(), d), c.plain) << c.text;
    if (!c.plain) continue;
    EXPECT_EQ(d.end, text.data() + c.text.size()) << c.text;
    EXPECT_EQ(d.integer, c.integer) << c.text;
    EXPECT_EQ(d.zero, c.zero) << c.text;
    EXPECT_EQ(d.unit_exponent, c.unit) << c.text;
    EXPECT_EQ(d.leading_exponent, c.leading) << c.text;
  }
}

} // namespace
