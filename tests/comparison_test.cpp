// The comparison cases run in process through every path (agreement.h): the
// plain walk gives the expected verdict, feedback and reported position, and
// the streamed turn and the fast engine give the same at every read size,
// from memory files and from pipes, holding no more of the team output than
// the judge answer's tokens justify.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "agreement.h"
#include "compare.h"
#include "comparison_cases.h"
#include "fast_compare.h"
#include "in_process.h"

namespace {

class InProcess : public testing::TestWithParam<comparison_case> {};

TEST_P(InProcess, GivesVerdictAndMessage) {
  comparison_case const &c = GetParam();
  // Long cases go a byte at a time and in 64 KiB reads: the sizes between
  // add only time there, every token already crossing a refill.
  bool long_case = c.judge.size() + c.team.size() > 4096;
  std::vector<std::size_t> const long_case_reads = {1, std::size_t{1} << 16};
  run_outcome plain;
  EXPECT_TRUE(paths_agree(settings_for(c.options), c.judge, c.team, plain,
                          long_case ? long_case_reads : every_read_size));
  EXPECT_EQ(plain.status, c.status);
  EXPECT_EQ(plain.feedback, c.feedback);
  EXPECT_EQ(first_line(plain.explanation), expected_first_line("validator", c));
  // A wrong answer goes on to show the lines around the difference.
  EXPECT_EQ(plain.explanation.size() > first_line(plain.explanation).size(), c.status == 43);
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcess, testing::ValuesIn(comparison_cases),
                         [](auto const &info) { return std::string(info.param.name); });

// A team output that fails to read after `bytes`: a socket whose peer closed
// with data left unread reports the reset once the sent bytes are read.
int failing_after(std::string const &bytes) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  bool written = write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 write(ends[1], "unread", 6) == 6;
  close(ends[0]);
  if (!written) {
    close(ends[1]);
    return -1;
  }
  return ends[1];
}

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
      int team_fd = failing_after(c.team);
      ASSERT_GE(team_fd, 0);
      byte_reader team = reader_on({team_fd}, read_size, "standard input");
      run_outcome outcome = capture_run([&] { compare_fast(s, judge, team); });
      release(judge);
      release(team);
      EXPECT_EQ(outcome.status, judge_error_status);
      EXPECT_EQ(outcome.feedback, "validator: failed to read standard input\n");
    }
  }
}

} // namespace
