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

// One run of the check, inside the test process, on an answer read `read_size`
// bytes at a time.
check_outcome check_in_process(std::string const &answer, std::vector<std::string> const &options,
                               std::size_t read_size, bool in_bulk, bool wide) {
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
  byte_reader r = reader_over(answer, read_size, "judge.ans");
  wire_wide_blocks(r);
  check_outcome outcome;
  outcome.run = capture_run(
      [&] { check_answer("validator", "judge.ans", r, settings, argc, argv.data(), 3); });
  std::fclose(check_output_stream);
  outcome.printed.assign(printed, printed_size);
  std::free(printed);
  check_output_stream = nullptr;
  check_counts_in_bulk = true;
  wide_blocks.avx2 = false;
  judge_error_leaves_with = judge_error_status;
  release(r);
  return outcome;
}

// Every path against the bulk count with reads of 64 KiB in the 16-byte form.
testing::AssertionResult
check_paths_agree(std::string const &answer, std::vector<std::string> const &options,
                  std::vector<std::size_t> const &read_sizes = every_read_size) {
  check_outcome reference = check_in_process(answer, options, std::size_t{1} << 16, true, false);
  if (reference.run.status < 0 || reference.printed.empty())
    return testing::AssertionFailure()
           << "the check did not end as a run: " << testing::PrintToString(reference);
  for (bool wide : {false, true}) {
    if (wide && !processor_has_avx2()) continue;
    for (bool in_bulk : {true, false})
      for (std::size_t read_size : read_sizes) {
        check_outcome outcome = check_in_process(answer, options, read_size, in_bulk, wide);
        if (outcome == reference) continue;
        return testing::AssertionFailure()
               << "bulk count " << (in_bulk ? "on" : "off") << ", " << (wide ? 32 : 16)
               << "-byte loops, reads of " << read_size << " bytes:\n  got "
               << testing::PrintToString(outcome) << "\n  expected "
               << testing::PrintToString(reference)
               << "\n  answer: " << testing::PrintToString(answer.substr(0, 200));
      }
  }
  return testing::AssertionSuccess();
}

class CheckAgreement : public testing::TestWithParam<check_case> {};

TEST_P(CheckAgreement, EveryPathPrintsTheSame) {
  check_case const &c = GetParam();
  EXPECT_TRUE(check_paths_agree(c.answer, c.options));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckAgreement, testing::ValuesIn(check_cases),
                         [](auto const &info) { return std::string(info.param.name); });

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
    ASSERT_TRUE(check_paths_agree(answer, options, sizes)) << "round " << round;
  }
}

} // namespace
