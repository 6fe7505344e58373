// The check's count of decimals in bulk against the token walk's own rule,
// token by token: it takes only tokens that the walk's rule settles silently
// (decimals with a fraction, not 0, with digits enough for the tolerance); it counts
// them, and stops at a token's start; and over an answer of such tokens
// alone it stops only within its last window. Each text goes through
// the 16-byte masks and, where the processor has AVX2, the 32-byte ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/rules.h"

namespace {

// What the walk makes of one token: true when its rule settles it silently
// as a plain decimal by its decade.
bool walk_settles(comparison_settings const &s, std::string const &token) {
  std::string text = token + ' ';
  decimal_shape d;
  return shape_of_token(text.data(), text.data() + token.size(), d) && settled_silently(s, d);
}

// Decimals with a fraction, each settled under some of the tolerances below
// and not under others, and near misses of every rule.
std::vector<std::string> const decimals = {
    "0.5",    "-0.25",   "123.456789", "-972601.503221", "7.0000001",      "0.000000123",
    "00.5",   "007.125", "1.5",        "-1.50000000",    "99999.9",        "0.1234567890123",
    "0.0001", "-0.0005", "31415.9265", "2.7182818284",   "100000000.0001", "-0.000000000000001"};
std::vector<std::string> const others = {
    "12", "-7", "0.0", "-0.000", "1.", ".5", "-.5", "1.2.3", "1-2", "--1", "+1.5", "1e5", "1.5e3",
    "abc", "1.5x", "-", ".", "0.1", "12.3", "5.000", "1.5\x01", "\xc3\xa9", "0x1.8p1", "inf",
    "123456.7", "1.2-", "-0.5-",
    // Near misses with digits enough, were they decimals; zeros with digits
    // enough under an absolute tolerance, which the walk weighs apart.
    "123456.789-", "-98765.4321-0", "123456.789.1", "1.0000001.5", "0.00000000", "-0.0000000"};
char const *const gaps[] = {" ", "\n", "  ", "\t", "\r\n", " \n\n ", "\f", "\v"};

struct count_form {
  char const *name;
  decimals_in_bulk (*count)(char const *, std::size_t, decade_table const &);
};

std::vector<count_form> count_forms() {
  std::vector<count_form> forms = {
      {"16-byte masks", [](char const *p, std::size_t n, decade_table const &t) {
         return count_decimals(p, n, t, decimal_masks_of);
       }}};
#if WIDE_BLOCKS_AVX2
  if (processor_has_avx2()) forms.push_back({"32-byte masks", count_decimals_avx2});
#endif
  return forms;
}

TEST(CheckBulk, TakesWhatTheWalkSettlesAndCountsAsItDoes) {
  comparison_settings tolerances[3];
  tolerances[0].use_floats = true;
  tolerances[0].float_absolute_tolerance = tolerances[0].float_relative_tolerance = 1e-6;
  tolerances[1].use_floats = true;
  tolerances[1].float_absolute_tolerance = 1e-3;
  tolerances[2].use_floats = true;
  tolerances[2].float_relative_tolerance = 1e-9;
  std::mt19937_64 r(31);
  long taken = 0;
  for (comparison_settings const &s : tolerances) {
    decade_table table;
    fill_decade_table(s, table);
    std::vector<std::string> settled;
    for (std::string const &token : decimals)
      if (walk_settles(s, token)) settled.push_back(token);
    ASSERT_GE(settled.size(), 4u);
    for (int round = 0; round < 4000; ++round) {
      // Decimals, now and then another token; every tenth answer has
      // settled decimals alone.
      bool all_settled = round % 10 == 0;
      std::string text;
      std::vector<std::size_t> starts;
      std::size_t length = 64 + r() % 200;
      while (text.size() < length) {
        starts.push_back(text.size());
        if (all_settled)
          text += settled[r() % settled.size()];
        else if (r() % 12 == 0)
          text += others[r() % others.size()];
        else
          text += decimals[r() % decimals.size()];
        text += gaps[r() % std::size(gaps)];
      }
      for (count_form const &form : count_forms()) {
        decimals_in_bulk done = form.count(text.data(), text.size(), table);
        ASSERT_LE(done.length, text.size());
        // It stops at a token's start, or after whitespace.
        ASSERT_TRUE(done.length == 0 || is_space(static_cast<unsigned char>(text[done.length - 1])))
            << form.name;
        std::uint64_t tokens = 0;
        for (std::size_t start : starts) {
          if (start >= done.length) break;
          std::size_t end = start;
          while (!is_space(static_cast<unsigned char>(text[end]))) ++end;
          ASSERT_TRUE(walk_settles(s, text.substr(start, end - start)))
              << form.name << ": took " << testing::PrintToString(text.substr(start, end - start));
          ++tokens;
        }
        ASSERT_EQ(done.tokens, tokens) << form.name;
        if (all_settled) {
          ASSERT_LT(text.size() - done.length, 64u + 20u) << form.name << ": stopped early";
        }
        taken += static_cast<long>(tokens);
      }
    }
  }
  EXPECT_GT(taken, 20000);
}

} // namespace
