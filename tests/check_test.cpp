// The setter's check, run as a setter runs it: each finding on a small judge
// answer, line for line, and beside it a team output that shows the trap is
// real, judged by the same program.
#include <gtest/gtest.h>

#include "check_cases.h"
#include "run_program.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string with_paths(std::string line, std::string const &path, std::string const &program) {
  if (line[0] == '@') return path + line.substr(1);
  if (line[0] == '%') return program + line.substr(1);
  return line;
}

std::vector<std::string> check_command(std::string const &path,
                                       std::vector<std::string> const &options) {
  std::vector<std::string> args = {validator_path(), "--check", path};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

class Check : public testing::TestWithParam<check_case> {};

TEST_P(Check, NamesEachTrapAndShowsItIsReal) {
  check_case const &c = GetParam();
  std::string dir = scratch_directory();
  std::string path = dir + "judge.ans";
  write_file(path, c.answer);
  process_result r = run_program(check_command(path, c.options), no_standard_input(), dir);
  std::string expected;
  for (std::string const &line : c.findings)
    expected += with_paths(line, path, validator_path()) + "\n";
  expected += path + ": " + c.summary + "\n";
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.findings.empty() ? 0 : 1);
  EXPECT_EQ(r.standard_output, expected);
  EXPECT_EQ(r.standard_error, "");
  for (demonstration const &d : c.shown) {
    process_result verdict = run_on(dir, c.answer, d.team, c.options);
    EXPECT_EQ(verdict.status, d.status) << "team output '" << d.team << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Findings, Check, testing::ValuesIn(check_cases),
                         [](auto const &info) { return std::string(info.param.name); });

// Trouble is no finding: exit 2, nothing on standard output, the reason on
// standard error.
TEST(CheckTrouble, BadCommandLinesAndUnreadableFiles) {
  std::string dir = scratch_directory();
  std::string program = validator_path();
  // Lines on standard error start with the program's base name; a message
  // on standard error, and the word in parentheses, keep its path.
  std::string name = validator_name();
  write_file(dir + "judge.ans", "1\n");
  struct trouble {
    std::vector<std::string> args;
    std::string explanation;
  };
  std::vector<trouble> const troubles = {
      {{}, name + ": --check needs judge_ans (see " + program + " --help)\n"},
      {{dir + "judge.ans", "case_sensitve"}, name + ": unknown option 'case_sensitve'\n"},
      {{dir + "judge.ans", "float_tolerance"},
       name + ": float_tolerance needs a number, got nothing\n"},
      {{dir + "judge.ans", "float_tolerance", "1e-6x"},
       name + ": float_tolerance needs a number, got '1e-6x'\n"},
      {{dir + "missing.ans"},
       name + ": cannot open judge answer '" + dir + "missing.ans': No such file or directory\n"},
      {{dir},
       program + ": failed to read " + dir + "\n" + name + ": cannot read judge answer (" + dir +
           "): Is a directory\n"},
  };
  for (trouble const &t : troubles) {
    std::vector<std::string> args = {program, "--check"};
    args.insert(args.end(), t.args.begin(), t.args.end());
    process_result r = run_program(args, no_standard_input(), dir);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2) << t.explanation;
    EXPECT_EQ(r.standard_output, "");
    EXPECT_EQ(r.standard_error, t.explanation);
  }
}

#if defined(__linux__)
// Findings that cannot be written must not read as a clean answer.
TEST(CheckTrouble, OutputThatCannotBeWritten) {
  std::string dir = scratch_directory();
  std::string program = validator_path();
  std::string path = dir + "judge.ans";
  for (std::string answer : {"1\n", "1\r\n"}) {
    write_file(path, answer);
    int full = open("/dev/full", O_WRONLY);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(full, 1);
      execl(program.c_str(), program.c_str(), "--check", path.c_str(), "space_change_sensitive",
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(full);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 2) << answer;
  }
}
#endif

} // namespace
