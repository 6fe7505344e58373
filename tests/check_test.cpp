// The setter's check, run as a setter runs it: each finding on a small judge
// answer, line for line, and beside it a team output that shows the trap is
// real, judged by the same program.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_tables.h"
#include "check_cases.h"
#include "run_program.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string with_path(std::string line, std::string const &path) {
  return line[0] == '@' ? path + line.substr(1) : line;
}

std::vector<std::string> check_command(std::string const &path,
                                       std::vector<std::string> const &options) {
  std::vector<std::string> args = {validator_path(), "--check", path};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

class Check : public testing::TestWithParam<case_at<check_case>> {};

TEST_P(Check, NamesEachTrapAndShowsItIsReal) {
  check_case const &c = *GetParam();
  std::string dir = scratch_directory();
  std::string path = dir + "judge.ans";
  write_file(path, c.answer);
  process_result r = run_program(check_command(path, c.options), no_standard_input(), dir);
  std::string expected;
  for (std::string const &line : c.findings) expected += with_path(line, path) + "\n";
  expected += "summary: 1 answer, " + c.summary + "\n";
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.findings.empty() ? 0 : 1);
  EXPECT_EQ(r.standard_output, expected);
  EXPECT_EQ(r.standard_error, "");
  for (demonstration const &d : c.shown) {
    process_result verdict = run_on(dir, c.answer, d.team, c.options);
    EXPECT_EQ(verdict.status, d.status) << "team output '" << d.team << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Findings, Check, cases_of(check_cases), name_of_case());

// Trouble is no finding: exit 2, nothing on standard output, the reason on
// standard error.
TEST(CheckTrouble, BadCommandLinesAndUnreadableFiles) {
  std::string dir = scratch_directory();
  std::string program = validator_path();
  // Lines on standard error start with the program's base name; a message
  // on standard error, and the word in parentheses, keep its path.
  std::string name = validator_name();
  write_file(dir + "judge.ans", "1\n");
  std::filesystem::create_directory(native_path(dir + "empty"));
  write_file(dir + "empty/notes.txt", "1\n");
  struct trouble {
    std::vector<std::string> args;
    std::string explanation;
  };
  std::vector<trouble> const troubles = {
      {{}, name + ": --check needs judge_ans (see " + name + " --help)\n"},
      {{dir + "judge.ans", "case_sensitve"}, name + ": unknown option 'case_sensitve'\n"},
      {{dir + "judge.ans", "float_tolerance"},
       name + ": float_tolerance needs a number, got nothing\n"},
      {{dir + "judge.ans", "float_tolerance", "1e-6x"},
       name + ": float_tolerance needs a number, got '1e-6x'\n"},
      {{dir + "missing.ans"},
       name + ": cannot open judge answer '" + dir + "missing.ans': No such file or directory\n"},
      {{"float_tolerance", "1e-6"}, name + ": --check needs judge_ans (see " + name + " --help)\n"},
      {{dir + "judge.ans", dir + "missing.ans"},
       name + ": cannot open judge answer '" + dir + "missing.ans': No such file or directory\n"},
      {{dir + "empty"}, name + ": no judge answer (*.ans) under '" + dir + "empty'\n"},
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

// A problem's answers, files and folders, checked as one: the problem-level
// findings are weighed over all of them, each place names its answer, and
// the summary counts them all. "@" stands for the folder of the files.
TEST(CheckProblem, AnswersOfOneProblem) {
  std::string dir = scratch_directory();
  std::filesystem::create_directories(native_path(dir + "ints/sub"));
  write_file(dir + "ints/1.ans", "1 2\n");
  write_file(dir + "ints/2.ans", "3\n");
  write_file(dir + "ints/sub/0.ans", "4 5\n");
  write_file(dir + "ints/notes.txt", "0.5\n");
  write_file(dir + "real.ans", "0.3333333333\n");
  write_file(dir + "short.ans", "8.75\n");
  write_file(dir + "long.ans", "0.1234567890 2.5000000000\n");
  struct problem_case {
    std::vector<std::string> args; // before "@" is put for the folder
    std::vector<std::string> lines;
    int status;
  };
  std::string const integers = "@ints/1.ans:1:1: integer '1'" + integer_advice +
                               " [5 in all; also at 1:3, @ints/2.ans:1:1, ...]";
  std::vector<problem_case> const cases = {
      // Integers alone: the finding names the first places in all answers.
      {{"@ints", "float_tolerance", "1e-6"},
       {integers, "summary: 3 answers, 5 tokens, 5 numbers, 1 finding (integers 5)"},
       1},
      // A real-valued answer beside them: whole numbers are no trap.
      {{"@ints", "@real.ans", "float_tolerance", "1e-6"},
       {"summary: 4 answers, 6 tokens, 6 numbers, 0 findings"},
       0},
      // A short value among long ones is most likely exact; alone, it is
      // the problem's usual number of digits.
      {{"@short.ans", "@long.ans", "float_tolerance", "1e-4"},
       {"summary: 2 answers, 3 tokens, 3 numbers, 0 findings"},
       0},
      {{"@short.ans", "float_tolerance", "1e-4"},
       {"@short.ans:1:1: '8.75' has its last digit in units of 1e-2, not below what "
        "float_tolerance 1e-4 allows for it" +
            coarse_advice,
        "summary: 1 answer, 1 token, 1 number, 1 finding (few-digits 1)"},
       1},
  };
  auto with_folder = [&dir](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
    return text;
  };
  for (problem_case const &c : cases) {
    std::vector<std::string> args = {validator_path(), "--check"};
    for (std::string const &a : c.args) args.push_back(with_folder(a));
    process_result r = run_program(args, no_standard_input(), dir);
    std::string expected;
    for (std::string const &line : c.lines) expected += with_folder(line) + "\n";
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.standard_output, expected);
    EXPECT_EQ(r.standard_error, "");
  }
  // The integers are compared by value: a fraction is accepted for them.
  EXPECT_EQ(run_on(dir, "1 2\n", "1.0000004 2e0", {"float_tolerance", "1e-6"}).status, 42);
  // The short value: the judge's 8.75 stands for values up to 0.005 off,
  // beyond the tolerance; a correct output with more digits is rejected.
  EXPECT_EQ(run_on(dir, "8.75\n", "8.7462", {"float_tolerance", "1e-4"}).status, 43);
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
