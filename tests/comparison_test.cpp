// The comparison cases run in process through every path (agreement.h): the
// plain walk gives the expected verdict, feedback and reported position, and
// the streamed turn and the fast engine give the same at every read size,
// from memory files and from pipes, holding no more of the team output than
// the judge answer's tokens justify.
#include <gtest/gtest.h>

#include "agreement.h"
#include "case_tables.h"
#include "comparison/compare.h"
#include "comparison_cases.h"
#include "fast/fast_compare.h"
#include "in_process.h"

namespace {

class InProcess : public testing::TestWithParam<case_at<comparison_case>> {};

TEST_P(InProcess, GivesVerdictAndMessage) {
  comparison_case const &c = *GetParam();
  // Long cases go a byte at a time and in 64 KiB reads: the sizes between
  // add only time there, every token already crossing a refill.
  bool long_case = c.judge.size() + c.team.size() > 4096;
  std::vector<std::size_t> const long_case_reads = {1, std::size_t{1} << 16};
  run_outcome plain;
  EXPECT_TRUE(paths_agree(settings_for(c.options), c.judge, c.team, plain,
                          long_case ? long_case_reads : every_read_size,
                          c.team_read_fails ? read_failure::team : read_failure::none));
  EXPECT_EQ(plain.status, c.status);
  EXPECT_EQ(plain.feedback, expected_feedback("validator", c));
  EXPECT_EQ(first_line(plain.explanation), expected_first_line("validator", c));
  // A wrong answer goes on to show the lines around the difference.
  EXPECT_EQ(plain.explanation.size() > first_line(plain.explanation).size(), c.status == 43);
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcess, cases_of(comparison_cases), name_of_case());

// Every path meets a read error at every position of the small cases, in
// either input: each gives the judge error, or the verdict and message that
// the whole inputs give. Nothing in the feedback file or the status may go
// ahead of the bytes read.
class ReadErrorAnywhere : public testing::TestWithParam<case_at<comparison_case>> {};

TEST_P(ReadErrorAnywhere, IsAJudgeErrorUnlessTheMessageStands) {
  comparison_case const &c = *GetParam();
  comparison_settings const s = settings_for(c.options);
  std::size_t team_buffer;
  run_outcome const whole = run_path(compare_plain, s, c.judge, c.team, std::size_t{1} << 16,
                                     input_source::memory_file, false, team_buffer);
  for (read_failure side : {read_failure::judge, read_failure::team}) {
    bool judge_fails = side == read_failure::judge;
    std::string const &failing = judge_fails ? c.judge : c.team;
    std::string const failed = std::string("validator: failed to read ") +
                               (judge_fails ? "judge.ans" : "standard input") + "\n";
    for (std::size_t k = 0; k <= failing.size(); ++k) {
      SCOPED_TRACE(std::string(judge_fails ? "judge answer" : "team output") + " failing after " +
                   std::to_string(k) + " bytes");
      std::string const judge = judge_fails ? c.judge.substr(0, k) : c.judge;
      std::string const team = judge_fails ? c.team : c.team.substr(0, k);
      run_outcome cut;
      EXPECT_TRUE(paths_agree(s, judge, team, cut, every_read_size, side));
      bool stands = cut.status == whole.status && cut.feedback == whole.feedback;
      bool judge_error = cut.status == judge_error_status && cut.feedback == failed;
      EXPECT_TRUE(stands || judge_error) << testing::PrintToString(cut);
    }
  }
}

// The cases short enough to cut at every byte, whose inputs read to their end.
std::vector<case_at<comparison_case>> cases_to_cut() {
  std::vector<case_at<comparison_case>> cut;
  for (comparison_case const &c : comparison_cases)
    if (!c.team_read_fails && c.judge.size() + c.team.size() <= 256) cut.push_back({&c});
  return cut;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadErrorAnywhere, testing::ValuesIn(cases_to_cut()),
                         name_of_case());

// A message quoting a team token is written while the token is read; when the
// team output then fails to read, the judge error's message stands alone.
TEST(TeamStream, ReadErrorWhileQuotingLeavesTheJudgeErrorAlone) {
  struct quoting_case {
    char const *what;
    std::string judge, team;
    std::vector<std::string> options;
  };
  std::vector<std::string> const tolerance = {"float_tolerance", "1"};
  for (auto const &c : {quoting_case{"mismatch", "abc", std::string(5000, 'x'), {}},
                        quoting_case{"number drafted", "1", std::string(5000, '1'), tolerance},
                        quoting_case{"no number", "1", "1x" + std::string(5000, 'y'), tolerance}}) {
    for (std::size_t read_size : {std::size_t{1}, std::size_t{7}, byte_reader{}.read_size}) {
      SCOPED_TRACE(std::string(c.what) + ", reads of " + std::to_string(read_size) + " bytes");
      comparison_settings s = settings_for(c.options);
      byte_reader judge = reader_over(c.judge, read_size, "judge.ans");
      byte_reader team = reader_on(failing_socket(c.team), read_size, "standard input");
      run_outcome outcome = capture_run([&] { compare_fast(s, judge, team); });
      release(judge);
      release(team);
      EXPECT_EQ(outcome.status, judge_error_status);
      EXPECT_EQ(outcome.feedback, "validator: failed to read standard input\n");
    }
  }
}

} // namespace
