// The setter's check through every path of its walk: the bulk count on and
// off, reads of 1, 2, 3, 7 and 65536 bytes, and the 32-byte loops on and off
// where the processor has AVX2. Every run must print the same findings and
// summary, say the same on standard error and end with the same status, over
// the check's cases and over generated answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "agreement.h"
#include "case_tables.h"
#include "check/check.h"
#include "check_cases.h"
#include "in_process.h"

namespace {

struct check_outcome {
  run_outcome run;
  std::string printed; // standard output
  bool operator==(check_outcome const &o) const { return run == o.run && printed == o.printed; }
};

void PrintTo(check_outcome const &o, std::ostream *out) {
  PrintTo(o.run, out);
  *out << ", printed \"" << o.printed << "\"";
}

// One run of the check, inside the test process, on the answers of a problem,
// each read `read_size` bytes at a time; with `failing`, each fails to read
// after its bytes.
check_outcome check_in_process(std::vector<std::string> const &answers,
                               std::vector<std::string> const &options, std::size_t read_size,
                               bool in_bulk, bool wide, bool failing = false) {
  std::vector<char *> argv = {const_cast<char *>("validator"), const_cast<char *>("--check"),
                              const_cast<char *>("judge.ans")};
  for (std::string const &o : options) argv.push_back(const_cast<char *>(o.c_str()));
  int argc = static_cast<int>(argv.size());
  comparison_settings settings;
  option_fault fault;
  if (!parse_options(argc, argv.data(), 3, settings, fault)) throw std::runtime_error("options");
  wide_blocks.avx2 = wide;
  check_counts_in_bulk = in_bulk;
  char *printed = nullptr;
  std::size_t printed_size = 0;
  check_output_stream = open_memstream(&printed, &printed_size);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < answers.size(); ++i) names.push_back(std::to_string(i) + ".ans");
  std::vector<char const *> paths;
  for (std::string const &name : names) paths.push_back(name.c_str());
  check_outcome outcome;
  outcome.run = capture_run([&] {
    check_problem("validator", paths.data(), static_cast<std::uint32_t>(paths.size()), settings,
                  argc, argv.data(), 3, [&](std::uint32_t i, byte_reader &r) {
                    r = failing ? reader_on(failing_socket(answers[i]), read_size, paths[i])
                                : reader_over(answers[i], read_size, paths[i]);
                    wire_wide_blocks(r);
                  });
  });
  if (checked_answer.buf != nullptr) release(checked_answer); // a run ended by a read error
  std::fclose(check_output_stream);
  outcome.printed.assign(printed, printed_size);
  std::free(printed);
  check_output_stream = nullptr;
  check_counts_in_bulk = true;
  wide_blocks.avx2 = false;
  judge_error_leaves_with = judge_error_status;
  return outcome;
}

// Every path against the bulk count with reads of 64 KiB in the 16-byte form.
testing::AssertionResult
check_paths_agree(std::vector<std::string> const &answers, std::vector<std::string> const &options,
                  std::vector<std::size_t> const &read_sizes = every_read_size) {
  check_outcome reference = check_in_process(answers, options, std::size_t{1} << 16, true, false);
  if (reference.run.status < 0 || reference.printed.empty())
    return testing::AssertionFailure()
           << "the check did not end as a run: " << testing::PrintToString(reference);
  for (bool wide : {false, true}) {
    if (wide && !processor_has_avx2()) continue;
    for (bool in_bulk : {true, false})
      for (std::size_t read_size : read_sizes) {
        check_outcome outcome = check_in_process(answers, options, read_size, in_bulk, wide);
        if (outcome == reference) continue;
        return testing::AssertionFailure()
               << "bulk count " << (in_bulk ? "on" : "off") << ", " << (wide ? 32 : 16)
               << "-byte loops, reads of " << read_size << " bytes:\n  got "
               << testing::PrintToString(outcome) << "\n  expected "
               << testing::PrintToString(reference)
               << "\n  first answer: " << testing::PrintToString(answers[0].substr(0, 200));
      }
  }
  return testing::AssertionSuccess();
}

class CheckAgreement : public testing::TestWithParam<case_at<check_case>> {};

TEST_P(CheckAgreement, EveryPathPrintsTheSame) {
  check_case const &c = *GetParam();
  EXPECT_TRUE(check_paths_agree({c.answer}, c.options));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckAgreement, cases_of(check_cases), name_of_case());

// Answers of decimals (most with digits enough, for the bulk count), now and
// then another token, in lines and gaps of every kind.
TEST(CheckAgreementGenerated, AnswersOfMixedTokens) {
  std::vector<std::string> const tokens = {"0.5",
                                           "-0.25",
                                           "123.456789",
                                           "7",
                                           "-0",
                                           "0.000",
                                           "1e5",
                                           "1.5e-3",
                                           "1e",
                                           "0x1A",
                                           "inf",
                                           "abc",
                                           ".5",
                                           "5.",
                                           "+3.25",
                                           "\xc3\x89",
                                           "1.2.3",
                                           "1,5",
                                           "50%",
                                           "-0.000001",
                                           "2.5E+3",
                                           "00012.500",
                                           "1234.5678901",
                                           "-0.00012345678",
                                           std::string("a\0b", 3),
                                           "1" + std::string(70, '0') + ".5"};
  std::vector<std::string> const gaps = {" ", "\n", "  ", "\t", "\r\n", "\n\n", " \n"};
  std::vector<std::vector<std::string>> const option_sets = {
      {},
      {"float_tolerance", "1e-6"},
      {"float_absolute_tolerance", "1e-3"},
      {"float_relative_tolerance", "1e-9"},
      {"space_change_sensitive"},
      {"case_sensitive", "float_tolerance", "1e-4"}};
  std::mt19937_64 r(36);
  for (int round = 0; round < 60; ++round) {
    std::string answer;
    std::size_t length = round % 6 == 0 ? 20000 : 50 + r() % 800;
    while (answer.size() < length) {
      answer += r() % 4 != 0 ? tokens[r() % 14 % 3 == 0 ? 22 + r() % 2 : r() % tokens.size()]
                             : tokens[r() % tokens.size()];
      answer += gaps[r() % gaps.size()];
    }
    if (r() % 3 == 0) answer.pop_back();
    std::vector<std::string> const &options = option_sets[round % option_sets.size()];
    // Reads of a byte over the long answers would take long; 7 bytes is as
    // unlike a 64-byte window.
    std::vector<std::size_t> sizes =
        length > 1000 ? std::vector<std::size_t>{7, 65536} : every_read_size;
    // Every third problem has a second, short answer.
    std::vector<std::string> answers = {answer};
    if (round % 3 == 1) answers.push_back(tokens[r() % tokens.size()] + "\n 7\n");
    ASSERT_TRUE(check_paths_agree(answers, options, sizes)) << "round " << round;
  }
}

// Answers of integers, which the bulk count takes with no tolerance, and
// under one once their finding has its places (where the spacing of doubles
// is no trap), now and then a token it leaves to the walk (-0, a sign alone,
// a decimal, a word, an integer too large for an absolute tolerance).
TEST(CheckAgreementGenerated, AnswersOfIntegers) {
  std::vector<std::string> const integers = {"0",        "7",  "-12", "123456789",
                                             "-1000000", "00", "42",  "98765432101234"};
  std::vector<std::string> const others = {"-0",  "-00", "-",    "+5",       "1.5",
                                           "abc", "1e5", "-0x1", "2.5000000"};
  std::vector<std::string> const gaps = {" ", "\n", "\t", "\r\n", "  \n"};
  std::mt19937_64 r(360);
  for (int round = 0; round < 16; ++round) {
    std::string answer;
    std::size_t length = round % 2 == 0 ? 20000 : 100 + r() % 500;
    while (answer.size() < length) {
      answer += r() % 40 == 0 ? others[r() % others.size()] : integers[r() % integers.size()];
      answer += gaps[r() % gaps.size()];
    }
    std::vector<std::size_t> sizes =
        length > 1000 ? std::vector<std::size_t>{7, 65536} : every_read_size;
    std::vector<std::vector<std::string>> const option_sets = {
        {}, {"case_sensitive"}, {"float_tolerance", "1e-6"}, {"float_absolute_tolerance", "1e-6"}};
    std::vector<std::string> const &options = option_sets[round / 2 % option_sets.size()];
    ASSERT_TRUE(check_paths_agree({answer}, options, sizes)) << "round " << round;
  }
}

// Answers of words and numbers with exponents, which the bulk count takes
// too (words that are no number, and exponents it can weigh), now and then a
// word that is a number (inf, nan...) or an exponent it leaves to the walk.
TEST(CheckAgreementGenerated, AnswersOfWordsAndExponents) {
  std::vector<std::string> const common = {
      "Case", "#1:",      "impossible", "YES", "-7.412749e-13", "5.193209159e+39", "2.5E+3",
      "1e5",  "0.000409", "-2",         "90",  "8.893"};
  std::vector<std::string> const rare = {"inf",    "NaN",  "nan(1)", "Infinity", "info",
                                         "infini", "no",   "1e",     "1e0005",   "9.99e299",
                                         "1e-400", "-0e5", "0x1p3",  "+.5e-2",   ",5"};
  std::vector<std::string> const gaps = {" ", "\n", "  \n", "\t"};
  std::vector<std::vector<std::string>> const option_sets = {
      {}, {"float_tolerance", "1e-6"}, {"float_relative_tolerance", "1e-4"}};
  std::mt19937_64 r(361);
  for (int round = 0; round < 12; ++round) {
    std::string answer;
    std::size_t length = round % 2 == 0 ? 20000 : 100 + r() % 500;
    while (answer.size() < length) {
      answer += r() % 30 == 0 ? rare[r() % rare.size()] : common[r() % common.size()];
      answer += gaps[r() % gaps.size()];
    }
    std::vector<std::size_t> sizes =
        length > 1000 ? std::vector<std::size_t>{7, 65536} : every_read_size;
    std::vector<std::string> const &options = option_sets[round / 2 % option_sets.size()];
    ASSERT_TRUE(check_paths_agree({answer}, options, sizes)) << "round " << round;
  }
}

// Answers whose whitespace counts (space_change_sensitive), which the bulk
// count takes between tokens, and with its findings once their kinds have
// their places: runs of spaces, tabs, trailing and leading spaces, carriage
// returns and blank lines, now and then a form feed.
TEST(CheckAgreementGenerated, AnswersWithWhitespaceKept) {
  std::vector<std::string> const tokens = {"439861460", "-12", "7", "abc", "0.5", "-0", "1e5"};
  std::vector<std::string> const gaps = {" ",   " ",    " ",   "\n",  "\n",     "  ", "\t",
                                         " \t", "\r\n", " \n", "\n ", "\n\n\n", "\f", "   \n\n"};
  std::vector<std::vector<std::string>> const option_sets = {
      {"space_change_sensitive"}, {"space_change_sensitive", "float_tolerance", "1e-6"}};
  std::mt19937_64 r(362);
  for (int round = 0; round < 8; ++round) {
    std::string answer;
    std::size_t length = round % 2 == 0 ? 20000 : 100 + r() % 500;
    // Mostly regular whitespace in some answers, mostly irregular in others.
    std::size_t regular = round % 4 < 2 ? 3 : 1;
    while (answer.size() < length) {
      answer += tokens[r() % tokens.size()];
      answer += gaps[r() % 2 == 0 ? r() % regular : r() % gaps.size()];
    }
    std::vector<std::size_t> sizes =
        length > 1000 ? std::vector<std::size_t>{7, 65536} : every_read_size;
    std::vector<std::string> const &options = option_sets[round / 4 % option_sets.size()];
    ASSERT_TRUE(check_paths_agree({answer}, options, sizes)) << "round " << round;
  }
}

// A read error ends the check with its trouble status, at every read size,
// the findings unprinted.
TEST(CheckAgreementTrouble, ReadErrorIsTrouble) {
  for (std::size_t read_size : every_read_size) {
    check_outcome o = check_in_process({"1.5 2\n", "3\n"}, {"float_tolerance", "1e-6"}, read_size,
                                       true, false, true);
    EXPECT_EQ(o.run.status, check_trouble_status) << read_size;
    EXPECT_EQ(o.printed, "") << read_size;
    EXPECT_NE(o.run.explanation.find("cannot read judge answer (0.ans)"), std::string::npos)
        << o.run.explanation;
  }
}

} // namespace
