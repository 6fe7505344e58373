// The check's count of tokens in bulk against the token walk, which it stands
// in for: over the bytes it took, the walk (in bulk off) must come to the same
// counts of tokens, numbers and each kind of finding, so the count takes no
// token that the walk would name or weigh otherwise; it stops at a token's
// start; and over an answer of tokens that it takes one by one it stops only
// within its last window. Each text goes through the 16-byte masks and, where
// the processor has AVX2, the 32-byte ones, with the findings that the count
// may add (integers, too few digits, decimals as text) named before or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "check/walk.h"
#include "start/options.h"

namespace {

std::vector<std::string> const tokens = {
    // Words, and words that are numbers or start as they do.
    "abc", "Case", "#1:", "x=5", "ab-0", "e-5", "x.5.5", "Ee+1e", ",5", "/2", "no", "in", "inf",
    "INF", "info", "nan", "NaN", "nan(1)", "infinity", "Infinity", "infinite", "nano", "e5", "1,5",
    "50%",
    "a\x01"
    "b",
    "\xc3\xa9",
    "\xef\xbb\xbf"
    "1",
    // Integers, zeros and near misses.
    "0", "7", "-12", "123456789", "00", "-0", "-00", "+0", "+5", "-", ".", "-.", "--1", "1-2",
    "0x1A", "98765432101234567890",
    // Decimals, with digits enough for some tolerances below and not others.
    "0.5", "-0.25", "123.456789", "-972601.503221", "0.000000123", "1.", ".5", "-.5", "0.0",
    "-0.000", "1.2.3", "1.5x", "0.0001", "31415.9265", "-0.000000000000001", "100000000.0001",
    // Exponents.
    "1e5", "1.5e-3", "2.5E+3", "-7.4127494e-13", "5.193209159e+39", "1e", "1e+", "5.e3", ".5e1",
    "-0.0e5", "1e1234", "1e0005", "9.99e299", "1e-400", "1e12.5", "2e10x",
    // Long enough to cross a window.
    "1" + std::string(70, '0') + ".5", std::string(40, '7') + "." + std::string(20, '1')};
// clang-format off
char const *const simple_numbers[] = {
    "7", "-12", "0", "-0", "-00", "00", "0.5", "-0.", ".5", "-0.25", "1.", "123456",
    "3.14159265358979", "-0.0000000012345", "-271828.1828459045", "0.000000000", "12.3456789",
    "0.123456", "-0.123", "0.1234567", "1.000000", "-1.00000", "3.000", "0.0100000",
    // A byte short of digits enough in some decades, enough in others.
    "5.000000", "-25.00000", "0.5000000000", "0.9999999999"};
// clang-format on
// Tokens of one kind each, for long answers made of runs of one kind: the
// count takes 64-byte blocks by stretches of numbers alone (with exponents
// or not), of words alone, or of both, and goes from one to the next
// within a token or between two.
char const *const exponent_numbers[] = {
    "1e5",  "1.5e-3", "2.5E+3", "-7.4127494e-13", "5.193209159e+39",
    "5.e3", ".5e1",   "-0.0e5", "1e1234",         "12345678901234567890e-5",
    "1.2"};
char const *const words_alone[] = {"abc",
                                   "Case",
                                   "#1:",
                                   "x=5",
                                   "e-5",
                                   "Ee+1e",
                                   ",5",
                                   "/2",
                                   "no",
                                   "in",
                                   "info",
                                   "nano",
                                   "infinite",
                                   "word_long_enough_"
                                   "to_go_on_across_a_whole_block_of_sixty_four_bytes"};
char const *const gaps[] = {" ",       "\n",        "  ",   "\t",           "\r\n",
                            " \n\n ",  "\f",        "\v",   " \n",          "\n\n\n",
                            "\t \t",   " \r ",      "\n  ", "\n\t",         " \v\n",
                            "\f\t\v ", "\n \n\n\n", " \f ", "\r\n\r\n\r\n", "\n\r "};

struct count_form {
  char const *name;
  tokens_in_bulk (*count)(char const *, std::size_t, decade_table const &, bool, bool);
};

std::vector<count_form> count_forms() {
  std::vector<count_form> forms = {
      {"16-byte masks",
       [](char const *p, std::size_t n, decade_table const &t, bool as_text, bool exact) {
         if (exact)
           return as_text ? count_tokens<true, true, sixteen_byte_masks>(p, n, t)
                          : count_tokens<false, true, sixteen_byte_masks>(p, n, t);
         return as_text ? count_tokens<true, false, sixteen_byte_masks>(p, n, t)
                        : count_tokens<false, false, sixteen_byte_masks>(p, n, t);
       }}};
#if WIDE_BLOCKS_AVX2
  if (processor_has_avx2())
    forms.push_back({"32-byte masks", [](char const *p, std::size_t n, decade_table const &t,
                                         bool as_text, bool exact) {
                       if (exact)
                         return as_text ? count_tokens_avx2<true, true>(p, n, t)
                                        : count_tokens_avx2<false, true>(p, n, t);
                       return as_text ? count_tokens_avx2<true, false>(p, n, t)
                                      : count_tokens_avx2<false, false>(p, n, t);
                     }});
#endif
  return forms;
}

// The findings that the count may add, named (3 places each) or not.
finding_kind const bulk_kinds[] = {integer_number,  coarse_number,      decimal_as_text,
                                   carriage_return, trailing_space,     leading_space,
                                   space_run,       tab_between_tokens, blank_lines};

void start_findings(bool named) {
  forget_findings();
  if (named)
    for (finding_kind k : bulk_kinds) finding_groups[k].count = named_places;
}

// What a walk counts: its tokens and numbers, and findings of each kind.
struct walk_counts {
  std::uint64_t tokens, numbers, fractions, fine, coarse, integers;
  std::uint64_t findings[finding_kinds];
};

// The walk over `text` alone, whole, in bulk off, from start_findings(named).
walk_counts walk_over(std::string text, comparison_settings const &s, bool named) {
  start_findings(named);
  answer_walk w;
  w.settings = s;
  start_answer(w, 0);
  byte_reader r;
  text += ' '; // the byte after the buffer's bytes, which the walk writes
  r.buf = text.data();
  r.capacity = text.size();
  r.end = text.size() - 1;
  r.end_offset = r.end;
  r.at_eof = true;
  check_counts_in_bulk = false;
  bulk_schedule bulk = {};
  walk_answer(w, r, bulk);
  check_counts_in_bulk = true;
  walk_counts c = {w.tokens, w.numbers, w.fractions, w.fine, w.coarse, w.integers, {}};
  for (int k = 0; k < finding_kinds; ++k) c.findings[k] = finding_groups[k].count;
  c.findings[no_token] = 0; // of the whole answer, which the count never takes
  return c;
}

// What the walk counts in text[from, to) after text[0, from).
walk_counts walk_between(std::string const &text, std::size_t from, std::size_t to,
                         comparison_settings const &s, bool named) {
  walk_counts before = walk_over(text.substr(0, from), s, named);
  walk_counts c = walk_over(text.substr(0, to), s, named);
  std::uint64_t *after = &c.tokens, *first = &before.tokens;
  for (std::size_t i = 0; i < sizeof c / sizeof c.tokens; ++i) after[i] -= first[i];
  return c;
}

walk_counts bulk_counts(tokens_in_bulk const &done) {
  walk_counts c = {done.tokens,
                   done.numbers,
                   done.fine + done.found[coarse_number],
                   done.fine,
                   done.found[coarse_number],
                   done.found[integer_number],
                   {}};
  for (int k = 0; k < finding_kinds; ++k) c.findings[k] = done.found[k];
  return c;
}

testing::AssertionResult same_counts(walk_counts const &bulk, walk_counts const &walk) {
  char const *names[] = {"tokens", "numbers", "fractions", "fine", "coarse", "integers"};
  std::uint64_t const b[] = {bulk.tokens, bulk.numbers, bulk.fractions,
                             bulk.fine,   bulk.coarse,  bulk.integers};
  std::uint64_t const v[] = {walk.tokens, walk.numbers, walk.fractions,
                             walk.fine,   walk.coarse,  walk.integers};
  for (int i = 0; i < 6; ++i)
    if (b[i] != v[i])
      return testing::AssertionFailure() << names[i] << ": bulk " << b[i] << ", walk " << v[i];
  for (int k = 0; k < finding_kinds; ++k)
    if (bulk.findings[k] != walk.findings[k])
      return testing::AssertionFailure() << finding_names[k] << " findings: bulk "
                                         << bulk.findings[k] << ", walk " << walk.findings[k];
  return testing::AssertionSuccess();
}

// The decade tables for the settings, with the kinds that the count may
// add named or not.
decade_table table_for(comparison_settings const &s, bool named) {
  decade_table table;
  fill_decade_table(s, table);
  table.named = 0;
  if (named)
    for (finding_kind k : bulk_kinds) table.named |= std::uint32_t{1} << k;
  return table;
}

// A finding whose kind has no places yet is the walk's to take, which
// names its place.
testing::AssertionResult takes_no_finding(tokens_in_bulk const &done) {
  for (finding_kind k : bulk_kinds)
    if (done.found[k] != 0)
      return testing::AssertionFailure() << "took " << done.found[k] << " " << finding_names[k]
                                         << " findings with no places yet";
  return testing::AssertionSuccess();
}

comparison_settings settings_for(std::vector<std::string> const &options) {
  std::vector<char *> argv = {const_cast<char *>("validator"), const_cast<char *>("--check"),
                              const_cast<char *>("judge.ans")};
  for (std::string const &o : options) argv.push_back(const_cast<char *>(o.c_str()));
  comparison_settings settings;
  option_fault fault;
  EXPECT_TRUE(parse_options(static_cast<int>(argv.size()), argv.data(), 3, settings, fault));
  return settings;
}

std::vector<std::vector<std::string>> const option_sets = {
    {},
    {"float_tolerance", "1e-6"},
    {"float_absolute_tolerance", "1e-3"},
    {"float_relative_tolerance", "1e-9"},
    {"float_relative_tolerance", "1e-300"},
    // Runs of more than 16 bytes: decimals too coarse for an absolute
    // tolerance of 0.5 in every decade, fraction digits enough for 1e-17.
    {"float_absolute_tolerance", "0.5"},
    {"float_tolerance", "1e-17"},
    {"case_sensitive", "float_absolute_tolerance", "1e-8"},
    {"space_change_sensitive"},
    {"space_change_sensitive", "float_tolerance", "1e-6"}};

// Where the count starts in `text`: at its start where whitespace is free;
// under space_change_sensitive after its first token.
std::size_t count_start(std::string const &text, comparison_settings const &s) {
  if (!s.space_change_sensitive) return 0;
  std::size_t i = 0;
  while (i < text.size() && !is_space(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

TEST(CheckBulk, CountsAsTheWalkDoesOverWhatItTakes) {
  std::mt19937_64 r(31);
  tokens_in_bulk taken = {};
  for (auto const &options : option_sets) {
    comparison_settings s = settings_for(options);
    for (bool named : {false, true}) {
      decade_table table = table_for(s, named);
      for (int round = 0; round < 600; ++round) {
        // Every other answer holds numbers of few kinds alone, apart by a
        // space or a newline mostly, so that whole windows of them are
        // common.
        bool simple = round % 2 == 1, long_runs = round % 10 == 0;
        std::string text = "x";
        std::size_t length = long_runs ? 1500 + r() % 2500 : 64 + r() % 300;
        while (text.size() < length) {
          if (long_runs) {
            // A run of 50 to 1000 bytes of one kind.
            std::size_t run_end = text.size() + 50 + r() % 950;
            int kind = static_cast<int>(r() % 4);
            while (text.size() < run_end) {
              text += r() % 4 == 0 ? "\n" : " ";
              text += kind == 0   ? simple_numbers[r() % std::size(simple_numbers)]
                      : kind == 1 ? exponent_numbers[r() % std::size(exponent_numbers)]
                      : kind == 2 ? words_alone[r() % std::size(words_alone)]
                                  : tokens[r() % tokens.size()];
            }
            continue;
          }
          text +=
              simple && r() % 8 != 0 ? (r() % 4 == 0 ? "\n" : " ") : gaps[r() % std::size(gaps)];
          text += simple ? simple_numbers[r() % std::size(simple_numbers)]
                         : tokens[r() % tokens.size()];
        }
        text += gaps[r() % std::size(gaps)];
        std::size_t from = count_start(text, s);
        for (count_form const &form : count_forms()) {
          tokens_in_bulk done = form.count(text.data() + from, text.size() - from, table,
                                           !s.use_floats, s.space_change_sensitive);
          std::size_t to = from + done.length;
          ASSERT_LE(to, text.size());
          // It stops after whitespace, or under space_change_sensitive right
          // after a token.
          if (done.length > 0) {
            auto space = [&](std::size_t i) {
              return is_space(static_cast<unsigned char>(text[i]));
            };
            ASSERT_TRUE(s.space_change_sensitive ? !space(to - 1) && space(to) : space(to - 1))
                << form.name << ": stopped inside a token or whitespace";
          }
          ASSERT_TRUE(same_counts(bulk_counts(done), walk_between(text, from, to, s, named)))
              << form.name << ", options " << testing::PrintToString(options) << ", named " << named
              << ", took " << testing::PrintToString(text.substr(from, done.length));
          ASSERT_TRUE(named || takes_no_finding(done)) << form.name;
          taken.tokens += done.tokens;
          taken.numbers += done.numbers;
          taken.fine += done.fine;
          for (int k = 0; k < finding_kinds; ++k) taken.found[k] += done.found[k];
        }
      }
    }
  }
  // Each kind of token and finding was taken, many times.
  EXPECT_GT(taken.tokens - taken.numbers, 1000u);
  EXPECT_GT(taken.fine, 100u);
  for (finding_kind k : bulk_kinds) EXPECT_GT(taken.found[k], 20u) << finding_names[k];
}

// Where the count's k-th stretch of blocks ends.
std::size_t stretch_edge(int k) {
  std::size_t blocks = 0;
  for (int i = 0, size = first_stretch_blocks; i < k;
       ++i, size = std::min(2 * size, stretch_blocks))
    blocks += static_cast<std::size_t>(size);
  return 64 * blocks;
}

// Every token at every place across the edge of a 64-byte block within a
// stretch of blocks, and of a stretch, after and before tokens that the
// count takes of each kind: numbers alone (with exponents or not), words
// alone, or both, the same on both sides or not. What the count finds in a
// block goes on into the next by the carries alone, and a stretch of one
// kind hands another the tokens that go on into it.
TEST(CheckBulk, CountsEveryTokenAcrossEveryEdge) {
  std::vector<std::string> cases = tokens;
  for (char const *t : exponent_numbers) cases.push_back(t);
  for (char const *t : words_alone) cases.push_back(t);
  for (char const *gap : gaps) cases.push_back(std::string("5") + gap + "5");
  // Runs of tokens of one kind: numbers, numbers with exponents, words, all.
  char const *const numbers = "7 12.5 -3 0.25", *const exponents = "1e5 -2.5E+3 7";
  char const *const words = "abc Case x=5", *const all = "abc 7 1e5 12.5";
  char const *const sides[][2] = {{numbers, numbers},  {exponents, exponents}, {words, words},
                                  {all, all},          {numbers, words},       {words, numbers},
                                  {exponents, numbers}};
  comparison_settings s = settings_for({}); // compared as text, where blocks are taken
  for (bool named : {false, true}) {
    decade_table table = table_for(s, named);
    for (auto const &side : sides)
      for (std::size_t edge : {std::size_t{128}, stretch_edge(4)})
        for (std::string const &token : cases)
          for (std::size_t before = 0; before <= token.size() + 1 && before + 4 <= edge; ++before) {
            // A token of the kind before first, as at the start of an answer.
            char const *filler = side[0];
            std::string text = std::string(filler, std::strcspn(filler, " ")) + ' ';
            while (text.size() + std::strlen(filler) + 1 < edge - before) (text += filler) += ' ';
            text.append(edge - before - text.size(), ' ');
            text += token;
            while (text.size() < edge + 400) (text += ' ') += side[1];
            text += '\n';
            for (count_form const &form : count_forms()) {
              tokens_in_bulk done = form.count(text.data(), text.size(), table, true, false);
              ASSERT_TRUE(
                  same_counts(bulk_counts(done), walk_between(text, 0, done.length, s, named)))
                  << form.name << ", named " << named << ", " << testing::PrintToString(token)
                  << " at " << edge - before << ", took " << done.length << " of "
                  << testing::PrintToString(text);
              ASSERT_TRUE(named || takes_no_finding(done)) << form.name;
            }
          }
  }
}

// Over tokens that the count takes each alone, it takes an answer of them to
// its last window: it goes from one window to the next at whole tokens. (Of
// fewer than 32 bytes: a window holds a token and, where whitespace is kept,
// the whitespace before it.)
TEST(CheckBulk, TakesAnAnswerOfTakenTokensToItsLastWindow) {
  std::mt19937_64 r(32);
  for (auto const &options : option_sets) {
    comparison_settings s = settings_for(options);
    decade_table table = table_for(s, true);
    for (count_form const &form : count_forms()) {
      auto count = [&](std::string const &text) {
        std::size_t from = count_start(text, s);
        return form.count(text.data() + from, text.size() - from, table, !s.use_floats,
                          s.space_change_sensitive);
      };
      std::vector<std::string> alone;
      // After a word, which is always taken where the count starts at it.
      std::uint64_t before = s.space_change_sensitive ? 0 : 1;
      for (std::string const &token : tokens)
        if (token.size() < 32 && count("x " + token + std::string(80, ' ')).tokens == before + 1)
          alone.push_back(token);
      ASSERT_GE(alone.size(), 10u) << form.name;
      for (int round = 0; round < 200; ++round) {
        std::string text = "x";
        std::size_t length = 64 + r() % 400;
        while (text.size() < length) {
          text += gaps[r() % std::size(gaps)];
          text += alone[r() % alone.size()];
        }
        text += std::string(80, ' ');
        tokens_in_bulk done = count(text);
        ASSERT_LT(text.size() - done.length, 64u + 80u + 10u)
            << form.name << ": stopped early in " << testing::PrintToString(text);
      }
    }
  }
}

// The runs of ones that the count's spans are found by, for every length
// and masks dense and sparse, against their definition bit by bit.
TEST(CheckBulk, FindsRunsOfOnesOfEveryLength) {
  std::mt19937_64 r(33);
  for (int k = 1; k <= 64; ++k) {
    run_steps steps = steps_for_runs(k);
    for (int round = 0; round < 3000; ++round) {
      std::uint64_t mask = r();
      for (int more = round % 5; more > 0; --more) mask |= r();
      if (round % 7 == 0) mask = ~std::uint64_t{0} >> (round % 64) << (r() % 8);
      std::uint64_t expected = 0;
      for (int i = 0; i + k <= 64; ++i) {
        bool all = true;
        for (int j = i; j < i + k; ++j) all = all && (mask >> j & 1) != 0;
        expected |= std::uint64_t{all} << i;
      }
      ASSERT_EQ(runs_of_at_least(mask, steps), expected) << "k " << k << ", mask " << mask;
    }
  }
}

} // namespace
