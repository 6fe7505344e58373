// The number reader against the C library's scan: edge texts, every short
// text over the bytes that matter to numbers, and generated texts of every
// shape, each also fed to the reader one byte at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "explanation/number_explanation.h"
#include "fast/approximate_value.h"
#include "fast/fast_compare.h"
#include "number_classes.h"
#include "numbers/number.h"
#include "scan_reference.h"

using std::string_literals::operator""s;

namespace {

number_reading scanned(std::string const &text) {
  number_reading r{false, 0};
  r.is_number = scanned_isfloat(text.c_str(), r.value);
  return r;
}

number_reading ours(std::string const &text) {
  number_reading r{false, 0};
  r.is_number = isfloat(text.c_str(), r.value);
  return r;
}

// A token (no whitespace in it) fed in one-byte pieces.
number_reading ours_bytewise(std::string const &token) {
  number_scanner s;
  for (char const &c : token) scan_number(s, &c, &c + 1);
  number_reading r{false, 0};
  r.is_number = number_value(s, r.value);
  return r;
}

// A token inside a larger buffer, followed by whitespace and more bytes, as
// the comparison finds tokens: the reader may look past the token's end.
number_reading ours_in_buffer(std::string const &token) {
  std::string buffer = token + " 1e9 " + std::string(100, '7');
  number_reading r{false, 0};
  char const *stop =
      read_token_number(buffer.data(), buffer.data() + buffer.size(), r.is_number, r.value);
  EXPECT_EQ(stop - buffer.data(), static_cast<std::ptrdiff_t>(token.size()))
      << testing::PrintToString(token);
  return r;
}

std::string show(number_reading r) {
  if (!r.is_number) return "no number";
  char text[64];
  std::snprintf(text, sizeof text, "%a (%.17g)", r.value, r.value);
  return text;
}

// Where the reader's entry points part from the scan on `text`, or empty.
std::string disagreement(std::string const &text, number_reading expected) {
  auto differs = [&](char const *how, number_reading got) {
    if (got == expected) return std::string();
    return how + (" " + testing::PrintToString(text)) + ": " + show(got) + ", scan " +
           show(expected);
  };
  std::string found = differs("text", ours(text));
  if (found.empty() && text.find_first_of(" \t\n\v\f\r") == std::string::npos) {
    found = differs("fed bytewise", ours_bytewise(text));
    if (found.empty()) found = differs("in a buffer", ours_in_buffer(text));
  }
  return found;
}

// Where the pair loop's narrow reading (narrow_decimal_value) parts from the
// longer way of the same stage, on `text` at the start of a buffer that goes
// on, or empty. It must take exactly the texts that the longer way values
// from their whole mantissa (parse_plain_decimal, then whole_mantissa_value)
// and that end within 31 bytes with an exponent of 4 digits at most, with
// the same end and the same double.
std::string narrow_reading_fault(std::string const &text) {
  std::string buffer = text + "\n" + std::string(80, '5');
  char const *end = buffer.data() + buffer.size();
  plain_decimal d;
  double longer = 0, short_value = 0;
  char const *longer_stop = parse_plain_decimal(buffer.data(), end, d);
  bool longer_takes = longer_stop != nullptr && longer_stop - buffer.data() < 32 &&
                      whole_mantissa_value(d, end, longer);
  std::size_t marker = text.find_first_of("eE");
  if (marker != std::string::npos) {
    std::size_t first = marker + 1 + (text[marker + 1] == '-' || text[marker + 1] == '+');
    longer_takes = longer_takes && text.size() - first <= 4;
  }
  char const *short_stop = narrow_decimal_value(buffer.data(), short_value);
  if ((short_stop != nullptr) != longer_takes)
    return testing::PrintToString(text) + (longer_takes ? " declined" : " taken") +
           " by the narrow reading alone";
  if (short_stop != nullptr && (short_stop != longer_stop || !(short_value == longer)))
    return testing::PrintToString(text) + ": narrow reading " + show({true, short_value}) +
           " against " + show({true, longer});
  return {};
}

// Checks one text, and returns whether the scan took it as a number.
bool agrees(std::string const &text) {
  number_reading expected = scanned(text);
  std::string found = disagreement(text, expected);
  EXPECT_TRUE(found.empty()) << found;
  return expected.is_number;
}

struct number_case {
  char const *text;
  bool is_number;
  double value;
};

// What the scan makes of texts at the edges of the syntax. The table is the
// reader's documentation; the scan checks it on this platform.
number_case const number_cases[] = {
    {"1", true, 1},
    {"-.5", true, -0.5},
    {"+7.", true, 7},
    {"1e", true, 1},
    {"1e+", true, 1},
    {"0x1p3", true, 8},
    {"0x1p", true, 1},
    {"0x.", true, 0},
    {"0x1e", true, 30},
    {"1e5000", true, HUGE_VAL},
    {"-1e-400", true, -0.0},
    {"INFINITY", true, HUGE_VAL},
    {"-inf", true, -HUGE_VAL},
    {"  3 ", true, 3},
    {"", false, 0},
    {" ", false, 0},
    {".", false, 0},
    {".e1", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"0x", false, 0},
    {"0xp1", false, 0},
    {"00x1", false, 0},
    {"infin", false, 0},
    {"infx", false, 0},
    {"nan(1)", false, 0},
    {"1e+-", false, 0},
    {"1.5x", false, 0},
    {"1,5", false, 0},
    {"1 2", false, 0},
};

TEST(NumberReader, EdgeTexts) {
  for (auto const &c : number_cases) {
    SCOPED_TRACE(c.text);
    double value = 42;
    ASSERT_EQ(agrees(c.text), c.is_number);
    EXPECT_EQ(isfloat(c.text, value), c.is_number);
    if (c.is_number) {
      EXPECT_TRUE(same_bits(value, c.value)) << value;
    } else {
      EXPECT_EQ(value, 42) << "left unchanged";
    }
  }
}

TEST(NumberReader, NanKeepsItsSign) {
  double value = 0;
  ASSERT_TRUE(isfloat("NaN", value));
  EXPECT_TRUE(std::isnan(value) && !std::signbit(value));
  ASSERT_TRUE(isfloat("-nan", value));
  EXPECT_TRUE(std::isnan(value) && std::signbit(value));
  agrees("-nan");
}

// Bytes after a zero byte take no part: the text ends there.
TEST(NumberReader, ZeroByteEndsTheText) {
  for (std::string token : {"1\0x"s, "12\0"s, "inf\0inity"s,
                            "\0"s
                            "1",
                            "0x\0"
                            "1"s,
                            "1e\0"
                            "5"s}) {
    std::string text = token.substr(0, token.find('\0'));
    double value = 0;
    bool is_number = read_number(token.data(), token.size(), value);
    number_reading expected = scanned(text);
    EXPECT_EQ((number_reading{is_number, value}), expected) << testing::PrintToString(token);
    EXPECT_EQ(ours_bytewise(token), expected) << testing::PrintToString(token);
  }
}

// Every text up to a length over an alphabet, in order.
template <class Check> void every_text(std::string const &alphabet, int longest, Check check) {
  std::string text;
  for (int length = 0; length <= longest; ++length) {
    std::vector<std::size_t> digit(static_cast<std::size_t>(length), 0);
    for (;;) {
      text.resize(digit.size());
      for (std::size_t i = 0; i < digit.size(); ++i) text[i] = alphabet[digit[i]];
      check(text);
      std::size_t i = digit.size();
      while (i > 0 && ++digit[i - 1] == alphabet.size()) digit[--i] = 0;
      if (i == 0) break;
    }
  }
}

TEST(NumberReader, EveryShortText) {
  int numbers = 0;
  // Signs, digits, points, both exponent markers, the hexadecimal prefix and
  // a hexadecimal letter, and whitespace around and inside.
  every_text("0 9.eEpPxX+-a", 6, [&](std::string const &text) {
    numbers += agrees(text);
    if (text.find(' ') == std::string::npos) {
      std::string fault = narrow_reading_fault(text);
      EXPECT_TRUE(fault.empty()) << fault;
    }
  });
  // The words, in both letter cases, cut short or run on.
  every_text("nNaAiIfFty-(", 5, [&](std::string const &text) { numbers += agrees(text); });
  EXPECT_GT(numbers, 10000);
}

TEST(NumberReader, WholeWordsOnly) {
  for (std::string word : {"nan", "inf", "infinity"}) {
    for (unsigned cases = 0; cases < 1u << word.size(); ++cases) {
      std::string mixed = word;
      for (std::size_t i = 0; i < word.size(); ++i)
        if (cases >> i & 1) mixed[i] = static_cast<char>(std::toupper(mixed[i]));
      for (std::size_t length = 1; length <= mixed.size(); ++length)
        for (std::string sign : {"", "-", "+"})
          for (std::string after : {"", "i", "x", "(", " "})
            agrees(sign + mixed.substr(0, length) + after);
    }
  }
}

using random_engine = std::mt19937_64;

std::string random_digits(random_engine &r, std::size_t n, char const *set = "0123456789") {
  std::string s;
  std::size_t size = std::strlen(set);
  for (std::size_t i = 0; i < n; ++i) s += set[r() % size];
  return s;
}

// The exact decimal text of the point halfway between two neighbouring
// doubles, or between the largest and the first power of two past it. A long
// double holds it exactly, and the C library prints it exactly.
std::string halfway_after(double d) {
  long double next = std::nextafter(d, HUGE_VAL);
  if (std::isinf(next)) next = std::ldexp(1.0L, 1024);
  long double middle = (static_cast<long double>(d) + next) / 2;
  char text[1400];
  std::snprintf(text, sizeof text, "%.1200Le", middle);
  std::string s = text;
  // Trailing zeros of the mantissa say nothing; dropping them keeps the
  // digit count realistic.
  std::size_t e = s.find('e');
  std::size_t last = s.find_last_not_of('0', e - 1);
  return s.substr(0, last + 1) + s.substr(e);
}

double random_double(random_engine &r) {
  double d;
  do {
    std::uint64_t bits = r() & 0x7FFFFFFFFFFFFFFF;
    std::memcpy(&d, &bits, sizeof d);
  } while (std::isnan(d) || std::isinf(d));
  return d;
}

// Halfway points are where rounding is decided; just above and below them, a
// digit far out decides it.
TEST(NumberReader, HalfwayBetweenDoubles) {
  random_engine r(11);
  std::vector<double> points = {
      0.0, DBL_TRUE_MIN,       2 * DBL_TRUE_MIN, DBL_MIN, DBL_MIN - DBL_TRUE_MIN,
      1.0, 9007199254740992.0, DBL_MAX,          1e23,    5e-324};
  for (int i = 0; i < 300; ++i) points.push_back(random_double(r));
  for (int i = 0; i < 100; ++i)
    points.push_back(std::ldexp(1.0, static_cast<int>(r() % 2098) - 1074));
  for (double d : points) {
    std::string half = halfway_after(d);
    std::size_t e = half.find('e');
    std::string mantissa = half.substr(0, e), exponent = half.substr(e);
    agrees(half);
    agrees(mantissa + "000000000000000000001" + exponent);
    agrees("-" + mantissa + std::string(1000, '0') + "1" + exponent);
    // One unit less in the last place.
    std::string below = mantissa;
    std::size_t i = below.size() - 1;
    while (below[i] == '0') below[i--] = '9';
    if (below[i] != '.') --below[i];
    agrees(below + exponent);
  }
}

// Decimal texts of every length and exponent range, with leading and
// trailing zeros, points anywhere, and exponents past any double.
TEST(NumberReader, GeneratedDecimals) {
  random_engine r(12);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (r() % 3 == 0) text += "-+"[r() % 2];
    if (r() % 4 == 0) text += std::string(r() % 30, '0');
    // Lengths around 32 and 64 too: the reader looks at the first 32 bytes
    // of a number, then at the first 63.
    static std::size_t const lengths[] = {1,  5,  17, 19, 20, 25, 29,  30,  31,  32,  40,
                                          59, 60, 61, 62, 63, 64, 100, 770, 800, 2000};
    std::string digits = random_digits(r, lengths[r() % std::size(lengths)]);
    if (r() % 2 == 0) digits.insert(r() % (digits.size() + 1), ".");
    if (r() % 5 == 0) digits.insert(0, "0." + std::string(r() % 400, '0'));
    text += digits;
    if (r() % 6 == 0) text += std::string(r() % 50, '0');
    if (r() % 3 != 0) {
      text += "eE"[r() % 2];
      if (r() % 2 == 0) text += "-+"[r() % 2];
      static long const exponents[] = {0, 5, 22, 23, 300, 308, 309, 324, 330, 400, 1200, 99999999};
      long exponent = exponents[r() % std::size(exponents)] + static_cast<long>(r() % 21) - 10;
      if (r() % 4 == 0) text += std::string(r() % 20, '0');
      text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    agrees(text);
  }
}

// Every shape of plain decimal whose end falls near the 32nd or the 64th
// byte, where the reader looks further or leaves the text to the scanner.
TEST(NumberReader, TextsAroundTheWindowEdges) {
  random_engine r(15);
  for (std::size_t n = 26; n <= 68; ++n) {
    std::string digits = random_digits(r, n);
    for (std::string const &text :
         {digits, digits + ".", "-" + digits + ".", "." + digits, digits + "e5", digits + "e",
          digits.substr(0, n / 2) + "." + digits.substr(n / 2) + "e-12", "+" + digits + "E+1",
          digits + "e" + std::string(10, '0') + "7"})
      agrees(text);
  }
}

// A plain decimal's layout as the grammar defines it, read byte by byte from
// the start of `text`: [+-] digits [. digits] [(e|E) [+-] digits], then
// whitespace or the text's end.
struct reference_layout {
  bool is_plain_decimal = false;
  bool negative = false;
  int sign = 0, integer_digits = 0, fraction_digits = 0;
  long long exponent = 0; // capped as the readers cap it
  std::size_t mantissa_end = 0, end = 0;
};

reference_layout reference_layout_of(std::string const &text) {
  reference_layout r;
  std::size_t i = 0, n = text.size();
  auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    r.negative = text[i++] == '-';
    r.sign = 1;
  }
  for (; digit(i); ++i) ++r.integer_digits;
  if (i < n && text[i] == '.')
    for (++i; digit(i); ++i) ++r.fraction_digits;
  if (r.integer_digits + r.fraction_digits == 0) return r;
  r.mantissa_end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    bool negative = ++i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t first = i;
    for (; digit(i); ++i)
      if (r.exponent < exponent_cap) r.exponent = r.exponent * 10 + (text[i] - '0');
    if (i == first) return r;
    if (negative) r.exponent = -r.exponent;
  }
  if (i < n && std::strchr(" \t\n\v\f\r", text[i]) == nullptr) return r;
  r.is_plain_decimal = true;
  r.end = i;
  return r;
}

// Every shape of plain decimal, and texts that are nearly one, with their
// ends at every byte from 0 to past the 64th, where each reader of the
// layout looks at most: parse_plain_decimal (up to its 63rd byte), the whole
// text's layout of the explanation (any length), its exact decimal (64
// significant digits and exponents within 1000 at most), the shared digits
// (a judge's fraction within 32 bytes) and the pair loop's narrow reading.
// Each is held to the grammar read byte by byte.
TEST(PlainDecimalLayout, EveryShapeAtEveryWindowEdge) {
  char const *const signs[] = {"", "-", "+"};
  char const *const exponents[] = {"",      "e",     "E+",    "e-5",        "E07",
                                   "e+123", "e-999", "e1001", "e123456789", "e00000000000012"};
  char const *const after[] = {"", " ", "\n", "x", ".", "e5", "-"};
  comparison_settings s;
  s.float_absolute_tolerance = 1e-6;
  s.float_relative_tolerance = 1e-6;
  shared_digit_rule const rule = shared_digit_rule_for(s);
  int laid_out = 0, narrow_values = 0, settled = 0;
  for (int sign = 0; sign < 3; ++sign)
    for (int digits = 0; digits <= 67; ++digits)
      for (int point : {-1, 0, 1, digits / 2, digits - 1, digits})
        for (char const *exponent : exponents)
          for (char const *tail : after) {
            if (point > digits) continue;
            std::string mantissa;
            for (int k = 0; k < digits; ++k) mantissa += static_cast<char>('0' + (k + sign) % 10);
            if (point >= 0) mantissa.insert(static_cast<std::size_t>(point), ".");
            std::string token = signs[sign] + mantissa + exponent;
            std::string text = token + tail;
            reference_layout want = reference_layout_of(text);
            SCOPED_TRACE(testing::PrintToString(text));

            // The grammar pass, with the text ending at the buffer's end.
            plain_decimal d;
            char const *stop = parse_plain_decimal(text.data(), text.data() + text.size(), d);
            bool within = want.is_plain_decimal && want.end < static_cast<std::size_t>(wide_width);
            ASSERT_EQ(stop != nullptr, within);
            if (stop != nullptr) {
              ++laid_out;
              EXPECT_EQ(static_cast<std::size_t>(stop - text.data()), want.end);
              EXPECT_EQ(d.digits - text.data(), want.sign);
              EXPECT_EQ(d.integer_digits, want.integer_digits);
              EXPECT_EQ(d.fraction_digits, want.fraction_digits);
              EXPECT_EQ(d.exponent, want.exponent);
              EXPECT_EQ(d.negative, want.negative);
            }

            // The whole token, as the explanation lays it out.
            reference_layout whole = reference_layout_of(token);
            bool is_whole = whole.is_plain_decimal && whole.end == token.size();
            plain_decimal w;
            ASSERT_EQ(lay_out_whole_decimal(token.data(), token.size(), w), is_whole);
            if (is_whole) {
              EXPECT_EQ(w.digits - token.data(), whole.sign);
              EXPECT_EQ(w.integer_digits, whole.integer_digits);
              EXPECT_EQ(w.fraction_digits, whole.fraction_digits);
              EXPECT_EQ(w.exponent, whole.exponent);
              EXPECT_EQ(w.negative, whole.negative);
              std::string significant = mantissa;
              significant.erase(std::remove(significant.begin(), significant.end(), '.'),
                                significant.end());
              significant.erase(0, significant.find_first_not_of('0'));
              bool explained =
                  significant.size() <= 64 && whole.exponent >= -1000 && whole.exponent <= 1000;
              decimal_number x;
              ASSERT_EQ(read_decimal_number(token.data(), token.size(), x), explained);
              if (explained) {
                EXPECT_EQ(x.size, static_cast<int>(significant.size()));
                EXPECT_EQ(x.exponent, whole.exponent - whole.fraction_digits);
                EXPECT_EQ(x.negative, whole.negative);
                for (int k = 0; k < x.size; ++k)
                  EXPECT_EQ(x.digit[k], significant[significant.size() - 1 - k] - '0');
              }
            }

            // The readers of the pair loop, with their 64 bytes readable.
            std::string buffer = text + "\n" + std::string(80, '5');
            reference_layout in_buffer = reference_layout_of(buffer);
            std::string fault = narrow_reading_fault(text);
            EXPECT_TRUE(fault.empty()) << fault;
            double value;
            narrow_values += narrow_decimal_value(buffer.data(), value) != nullptr;
            // The judge's text against itself: settled exactly when it is a
            // fraction that ends within 32 bytes, with an exponent text of 8
            // bytes at most, far from the ends of the doubles, and with the
            // fraction digits that the rule needs (an integer settles only
            // against a point and zeros).
            std::size_t exponent_text = in_buffer.end - in_buffer.mantissa_end;
            char first_digit = buffer[static_cast<std::size_t>(in_buffer.sign)];
            int needed = in_buffer.integer_digits < 32
                             ? rule.needed[exponent_text != 0][in_buffer.integer_digits]
                                          [first_digit >= '1' && first_digit <= '9']
                             : 0;
            bool settles = in_buffer.is_plain_decimal && in_buffer.fraction_digits > 0 &&
                           in_buffer.end < 32 && exponent_text <= 8 && in_buffer.exponent >= -290 &&
                           in_buffer.exponent + in_buffer.integer_digits <= 290 &&
                           in_buffer.fraction_digits >= needed;
            char const *j_stop = nullptr;
            char const *t_stop =
                settle_by_shared_digits(rule, buffer.data(), buffer.data(), j_stop);
            EXPECT_EQ(t_stop != nullptr, settles);
            if (t_stop != nullptr) {
              ++settled;
              EXPECT_EQ(static_cast<std::size_t>(j_stop - buffer.data()), in_buffer.end);
              EXPECT_EQ(t_stop, j_stop);
            }
          }
  // Every reader took many of the texts.
  EXPECT_GT(laid_out, 5000);
  EXPECT_GT(narrow_values, 1000);
  EXPECT_GT(settled, 1000);
}

// The approximate value stage, for plain decimals of every shape wherever
// they lie in the buffer: declined, or within approximation_error of the
// exact value. The texts that programs print are never declined.
TEST(NumberReader, ApproximateValues) {
  random_engine r(14);
  auto check = [](std::string const &text, bool must_accept) {
    std::string fault = narrow_reading_fault(text);
    ASSERT_TRUE(fault.empty()) << fault;
    for (bool at_buffer_end : {false, true}) {
      std::string buffer = at_buffer_end ? text : text + "\n" + std::string(80, '5');
      char const *end = buffer.data() + buffer.size();
      plain_decimal d;
      char const *stop = parse_plain_decimal(buffer.data(), end, d);
      // Only numbers longer than the bytes the grammar pass looks at are
      // left to the scanner.
      if (stop == nullptr && text.size() >= plain_decimal_window - 1) continue;
      ASSERT_EQ(stop, buffer.data() + text.size()) << text;
      double approximate, exact = scanned(text).value;
      bool accepted = approximate_value(d, end, approximate);
      ASSERT_TRUE(accepted || !must_accept) << text;
      if (accepted) {
        ASSERT_LE(std::fabs(approximate - exact), approximation_error * std::fabs(exact)) << text;
      }
    }
  };
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    if (r() % 3 == 0) text += "-+"[r() % 2];
    if (r() % 4 == 0) text += std::string(r() % 20, '0');
    std::string digits = random_digits(r, 1 + r() % (r() % 8 == 0 ? 300 : 40));
    if (r() % 5 == 0)
      digits.insert(0, "0." + std::string(r() % 30, '0'));
    else if (r() % 4 != 0)
      digits.insert(r() % (digits.size() + 1), ".");
    text += digits;
    if (r() % 2 == 0) text += "e" + std::to_string(static_cast<long>(r() % 701) - 350);
    check(text, false);
  }
  for (int i = 0; i < 20000; ++i) {
    double value = std::ldexp(static_cast<double>(r() % (std::uint64_t{1} << 53)), -53) *
                   std::pow(10.0, static_cast<double>(r() % 61) - 30);
    if (r() % 2 == 0) value = -value;
    for (char const *format : {"%.17g", "%.6f", "%.20f", "%.9e", "%.12e", "%.3f"}) {
      char text[400];
      std::snprintf(text, sizeof text, format, value);
      check(text, true);
    }
  }
}

// The table of powers that the approximate values multiply by, written as
// literals that the compiler reads: each entry as the scan reads "1e<q>".
TEST(NumberReader, PowersOfTenAsTheScanReadsThem) {
  for (int q = -300; q <= 300; ++q)
    ASSERT_EQ(power_of_ten(q), scanned("1e" + std::to_string(q)).value) << q;
}

// Hexadecimal texts: any mantissa length, the point anywhere, exponents
// around the subnormal range and the largest double.
TEST(NumberReader, GeneratedHexadecimals) {
  random_engine r(13);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (r() % 3 == 0) text += "-+"[r() % 2];
    text += r() % 2 == 0 ? "0x" : "0X";
    if (r() % 4 == 0) text += std::string(r() % 20, '0');
    static std::size_t const lengths[] = {0, 1, 2, 13, 14, 15, 16, 17, 20, 40, 300};
    std::string digits =
        random_digits(r, lengths[r() % std::size(lengths)], "0123456789abcdefABCDEF");
    // Runs of 0 and f put the rounding exactly halfway or next to it.
    if (r() % 3 == 0)
      digits += std::string(r() % 30, "08f"[r() % 3]) + random_digits(r, r() % 3, "01");
    if (r() % 2 == 0) digits.insert(r() % (digits.size() + 1), ".");
    text += digits;
    if (r() % 4 != 0) {
      text += "pP"[r() % 2];
      if (r() % 2 == 0) text += "-+"[r() % 2];
      static long const exponents[] = {0, 1, 52, 1020, 1024, 1070, 1074, 1080, 1130, 99999999};
      text += std::to_string(exponents[r() % std::size(exponents)] + static_cast<long>(r() % 9));
    }
    agrees(text);
  }
}

// The fast hexadecimal reader (number_hex.h) on every shape it must take or
// leave: 1 to 20 mantissa digits, the point at every place or none, either
// letter case, signs, exponents of every length and at the edges of the
// doubles (subnormals, the largest, past it), and texts that are no number
// or not the reader's to take. Each text goes through agrees() (read whole,
// byte by byte and in a buffer), and the fast reader alone, inside a buffer
// and ending at the buffer's end, must give the scan's value wherever it
// takes the text, and take every text it is there for.
TEST(NumberReader, HexadecimalShapes) {
  random_engine r(31);
  auto fast = [](std::string const &text, bool at_end, number_reading &got) {
    std::string buffer = at_end ? text : text + "\n" + std::string(60, 'f');
    got = {false, 0};
    char const *stop = read_hex_number(buffer.data(), buffer.data() + buffer.size(), got.value);
    if (stop == nullptr) return false;
    got.is_number = true;
    EXPECT_EQ(stop - buffer.data(), static_cast<std::ptrdiff_t>(text.size()))
        << testing::PrintToString(text);
    return true;
  };
  int taken = 0;
  auto check = [&](std::string const &text, bool must_take) {
    number_reading expected = scanned(text);
    std::string found = disagreement(text, expected);
    EXPECT_TRUE(found.empty()) << found;
    for (bool at_end : {false, true}) {
      number_reading got;
      bool took = fast(text, at_end, got);
      taken += took;
      EXPECT_TRUE(took || !must_take) << "left to the scanner: " << text;
      if (took) {
        EXPECT_EQ(got, expected) << text << ": " << show(got) << ", scan " << show(expected);
      }
    }
  };
  static long const exponents[] = {0,    1,    3,    52,   53,   1019, 1020, 1021, 1022, 1023,
                                   1024, 1025, 1071, 1072, 1073, 1074, 1075, 1076, 1080, 1130};
  for (int length = 1; length <= 20; ++length) {
    for (int round = 0; round < 40; ++round) {
      // Random digits, all f (rounding carries), or a 1 and then zeros or
      // an 8 (exactly halfway when cut).
      std::string digits =
          random_digits(r, static_cast<std::size_t>(length), "0123456789abcdefABCDEF");
      if (round % 4 == 1) digits = std::string(static_cast<std::size_t>(length), 'f');
      if (round % 4 == 2)
        digits = "1" + std::string(static_cast<std::size_t>(length - 1), "08"[r() % 2]);
      // The point before every digit, after the last, or nowhere.
      std::size_t point = r() % (digits.size() + 2);
      std::string mantissa = digits;
      if (point <= digits.size()) mantissa.insert(point, ".");
      std::string sign = round % 3 == 0 ? "" : round % 3 == 1 ? "-" : "+";
      bool capitals = r() % 2 == 0;
      std::string text = sign + (capitals ? "0X" : "0x") + mantissa;
      std::string marker = capitals ? "P" : "p";
      long exponent = exponents[r() % std::size(exponents)] + (r() % 3 == 0 ? 4L * length : 0);
      std::string exponent_sign = r() % 2 == 0 ? "-" : r() % 2 == 0 ? "+" : "";
      bool within = length <= 16;
      check(text, within);
      check(text + marker + exponent_sign + std::to_string(exponent), within);
      // Exponent digits 1 to 10, leading zeros among them.
      std::string written = std::to_string(exponent);
      for (std::size_t zeros = 0; zeros + written.size() <= 10; zeros += 3)
        check(text + marker + exponent_sign + std::string(zeros, '0') + written,
              within && zeros + written.size() <= 4);
    }
  }
  EXPECT_GT(taken, 2000);
  // No number, or not the fast reader's: each must still read as the scan
  // reads it, the fast reader leaving it or agreeing.
  for (std::string text :
       {"0x",     "-0x",     "0X",      "0xp1",   "0x.",     "0x.p1",   "0x1p",     "0x1p+",
        "0x1P-",  "0x1.p",   "0x1g",    "0x1p1x", "0x1p+-1", "0x1.2.3", "0x1.8p3.", "00x1",
        "0xx1",   "+-0x1",   "0x 1",    "x1",     "0x1e",    "0x1e+5",  "0x.8",     "-0x.8p1",
        "0x1p3e", "0x1p0x1", "0x1\x80", "0x1pp3", "0xg"})
    check(text, false);
  // A zero byte ends the text; the fast reader leaves such tokens.
  number_reading got;
  for (std::string token : {"0x1\0"s,
                            "0x1p\0"s
                            "3",
                            "0x\0"s
                            "1",
                            "0x1.8p3\0"s})
    EXPECT_TRUE(!fast(token, false, got) && !fast(token, true, got))
        << testing::PrintToString(token);
  // Texts of 47 to 49 bytes and near the 32 bytes looked at: the copy at the
  // buffer's end and the window's edge.
  for (std::size_t zeros = 0; zeros <= 40; ++zeros) {
    std::string text =
        "-0x" + std::string(zeros, '0') + "1.8p-" + std::string(zeros % 9, '0') + "7";
    check(text, zeros + 2 <= 16 && zeros % 9 + 1 <= 4);
  }
}

// The eight-byte test that lets long hexadecimal runs go by in words.
TEST(NumberReader, HexDigitWords) {
  random_engine r(16);
  // Around the ranges, and bytes that lowering would move into them.
  static char const near_hex[] = "09afAF/:`g@G.xX \x10\x16\x19\x41\x80\xb0\xc6\xe1";
  for (int round = 0; round < 100000; ++round) {
    char bytes[8];
    bool expected = true;
    for (char &c : bytes) {
      c = r() % 3 == 0 ? near_hex[r() % (sizeof near_hex - 1)] : "0123456789abcdefABCDEF"[r() % 22];
      expected = expected && hex_digit_value(static_cast<unsigned char>(c)) >= 0;
    }
    ASSERT_EQ(are_hex_digits(load_little_endian(bytes)), expected)
        << testing::PrintToString(std::string(bytes, 8));
  }
}

// Texts far past what a buffer holds still read to the scan's value.
TEST(NumberReader, VeryLongTexts) {
  for (std::string text :
       {std::string(1000000, '9'), "0." + std::string(1000000, '0') + "1",
        "0." + std::string(1000000, '0') + "1e1000020",
        std::string(400000, '1') + "." + std::string(400000, '7') + "e-400100",
        "0x" + std::string(1000000, 'f') + "p-4000000",
        "0x0." + std::string(1000000, '0') + "8p4000000", "1e" + std::string(1000000, '9'),
        "1e-" + std::string(1000000, '9'), "7e" + std::string(1000000, '0') + "5",
        "-7.5e-" + std::string(30, '0') + "300"})
    agrees(text);
}

// Texts of number classes checked against the scan: how many, and the first
// few that differ.
struct class_tally {
  int texts = 0, faults = 0;
  std::string examples;
};

void count_disagreement(class_tally &tally, std::string const &found) {
  if (found.empty()) return;
  if (++tally.faults <= 10) tally.examples += found + "\n";
}

// Every class of number_classes.h, each text read whole, byte by byte and
// inside a buffer; plain decimals also through the approximate stage, which
// must stay within its bound wherever it gives a value. Split by exponent
// range, so that each part stays well inside a test's time.
template <class Texts> void check_classes(int first, int last, Texts texts) {
  bool sweep = sweep_every_class();
  class_tally tally;
  for (int e = first; e <= last; ++e) {
    random_engine r(static_cast<std::uint64_t>(e + 7000));
    for (class_number const &n : numbers_at_exponent(e, sweep)) {
      for (std::string const &text : texts(n, r)) {
        ++tally.texts;
        number_reading expected = scanned(text);
        count_disagreement(tally, disagreement(text, expected));
        std::string buffer = text + "\n" + std::string(80, '5');
        char const *end = buffer.data() + buffer.size();
        plain_decimal d;
        double approximate;
        if (parse_plain_decimal(buffer.data(), end, d) != nullptr &&
            approximate_value(d, end, approximate) &&
            !(std::fabs(approximate - expected.value) <=
              approximation_error * std::fabs(expected.value)))
          count_disagreement(tally,
                             "approximate value of " + text + " off: " + show({true, approximate}));
        count_disagreement(tally, narrow_reading_fault(text));
      }
    }
  }
  testing::Test::RecordProperty("texts", tally.texts);
  EXPECT_EQ(tally.faults, 0) << "of " << tally.texts << " texts, for example:\n" << tally.examples;
}

constexpr int last_subnormal_exponent = -1023;

TEST(NumberClasses, HexadecimalSubnormals) {
  check_classes(first_class_exponent, last_subnormal_exponent, hex_texts);
}

TEST(NumberClasses, HexadecimalNormals) {
  check_classes(last_subnormal_exponent + 1, last_class_exponent, hex_texts);
}

TEST(NumberClasses, DecimalSubnormals) {
  check_classes(first_class_exponent, last_subnormal_exponent, decimal_texts);
}

TEST(NumberClasses, DecimalNormals) {
  check_classes(last_subnormal_exponent + 1, last_class_exponent, decimal_texts);
}

// The exact value stage uses two stages inside fast_float (compute_float, its
// Eisel-Lemire step, and to_float) and its eight-digit parse. They are held
// here to from_chars and to plain arithmetic, over every power of ten a
// double can reach and beyond, so that a fast_float whose stages change
// fails here and not in a verdict.
TEST(FastFloatStages, AgreeWithFromChars) {
  std::mt19937_64 random(29);
  using double_format = fast_float::binary_format<double>;
  int decided = 0, tried = 0;
  for (int q = -360; q <= 320; ++q) {
    std::uint64_t const fixed[] = {1,
                                   9,
                                   (std::uint64_t{1} << 53) - 1,
                                   std::uint64_t{1} << 53,
                                   (std::uint64_t{1} << 53) + 1,
                                   9999999999999999999u};
    std::vector<std::uint64_t> mantissas(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 24; ++i) mantissas.push_back(random() % 10000000000000000000u);
    for (std::uint64_t w : mantissas) {
      ++tried;
      fast_float::adjusted_mantissa rounded = fast_float::compute_float<double_format>(q, w);
      if (rounded.power2 < 0) continue; // undecided, as the stage may say
      ++decided;
      double staged;
      fast_float::to_float(false, rounded, staged);
      std::string text = std::to_string(w) + "e" + std::to_string(q);
      double read = 0;
      fast_float::from_chars(text.data(), text.data() + text.size(), read);
      ASSERT_TRUE(same_bits(staged, read)) << text;
    }
  }
  EXPECT_GT(decided, tried * 9 / 10);

  for (int i = 0; i < 100000; ++i) {
    char digits[8];
    std::uint32_t expected = 0;
    for (char &d : digits) {
      d = static_cast<char>('0' + random() % 10);
      expected = expected * 10 + static_cast<std::uint32_t>(d - '0');
    }
    ASSERT_EQ(eight_digits_value(load_little_endian(digits)), expected) << std::string(digits, 8);
  }
}

} // namespace
