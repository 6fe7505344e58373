// The setter's check, run as a setter runs it: each finding on a small judge
// answer, line for line, and beside it a team output that shows the trap is
// real, judged by the same program.
#include <gtest/gtest.h>

#include "run_program.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A team output and the verdict the comparison gives it under the same
// options: a correct output rejected, or a wrong one accepted.
struct demonstration {
  std::string team;
  int status;
};

struct check_case {
  char const *name;
  std::string answer;
  std::vector<std::string> options;
  // Lines before the summary; "@" stands for the judge answer's path, "%" for
  // the program's.
  std::vector<std::string> findings;
  std::string summary; // after "<path>: "
  std::vector<demonstration> shown = {};
};

std::string const integer_advice =
    " is compared by value under float_tolerance 1e-6: a team number within the tolerance is "
    "accepted for it, also one with a fraction, an exponent or in hexadecimal; drop the tolerance "
    "if integers must be exact";
std::string const non_finite_advice =
    ": infinities and NaN never compare equal, so no team output is accepted for it; write the "
    "answer as a word that is no number, or drop the tolerance";
std::string const coarse_advice =
    ": an output printed to the same digits but rounded the other way may be a wrong answer; "
    "print more digits or loosen the tolerance";
std::string const library_advice =
    ", and a team number within the tolerance of that is accepted for it; drop the tolerance if "
    "it is meant as text";
std::string const never_in_force = ", which is never in force: numbers are compared ";

std::string repeated(std::string const &line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

std::vector<check_case> const check_cases = {
    {"CleanWithoutOptions", "1 2.5 abc\n", {}, {}, "3 tokens, 2 numbers, 0 findings"},
    {"CleanUnderATolerance",
     "3.14159265 abc\n",
     {"float_tolerance", "1e-6"},
     {},
     "2 tokens, 1 number, 0 findings"},
    {"CleanWhitespaceExact",
     "a b\nc\n",
     {"space_change_sensitive"},
     {},
     "3 tokens, 0 numbers, 0 findings"},
    {"IntegerUnderATolerance",
     "42\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '42'" + integer_advice},
     "1 token, 1 number, 1 finding",
     {{"42.0000004", 42}, {"4.2e1", 42}, {"0x2a", 42}}},
    {"IntegersGroupedWithTheirFirstPlaces",
     "1\n2\n 3 4\n5\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '1'" + integer_advice + " [5 in all; also at 2:1, 3:2, ...]"},
     "5 tokens, 5 numbers, 1 finding"},
    // Each form in a group of its own, named in its own words.
    {"HexadecimalAndDanglingExponent",
     "0x1A 1e -0x1p1\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: '0x1A' is a number only in the C library's hexadecimal form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 26" +
          library_advice + " [2 in all; also at 1:9]",
      "@:1:6: '1e' is a number only in the C library's dangling exponent form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 1" +
          library_advice},
     "3 tokens, 3 numbers, 2 findings",
     {{"26 1 -2", 42}, {"0x1a 1.0000001 -2", 42}}},
    {"DanglingExponent",
     "x 1e+\n",
     {"float_tolerance", "1e-6"},
     {"@:1:3: '1e+' is a number only in the C library's dangling exponent form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 1" +
      library_advice},
     "2 tokens, 1 number, 1 finding",
     {{"x 1", 42}}},
    {"InfinityAndNaN",
     "inf -Infinity NAN\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: 'inf' reads as infinity under float_tolerance 1e-6" + non_finite_advice +
      " [3 in all; also at 1:5, 1:15]"},
     "3 tokens, 3 numbers, 1 finding",
     {{"inf -Infinity NAN", 43}}},
    {"BeyondTheLargestDouble",
     "-1" + std::string(309, '0') + "\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: '-1" + std::string(30, '0') +
      "...' "
      "reads as -infinity (beyond any double) "
      "under float_tolerance 1e-6" +
      non_finite_advice},
     "1 token, 1 number, 1 finding",
     {{"-1" + std::string(309, '0'), 43}}},
    // The unit of the last digit equals the tolerance in decimal; some pairs
    // one unit apart differ by more in binary.
    {"DigitsAtTheAbsoluteTolerance",
     "0.100000 0.1000000\n",
     {"float_absolute_tolerance", "1e-6"},
     {"@:1:1: '0.100000' has its last digit in units of 1e-6, not below what "
      "float_absolute_tolerance 1e-6 allows for it" +
      coarse_advice},
     "2 tokens, 2 numbers, 1 finding"},
    {"DigitsCoarserThanTheRelativeTolerance",
     "123.5 123.45678 -0.0 1.5e3\n",
     {"float_relative_tolerance", "1e-4"},
     {"@:1:1: '123.5' has its last digit in units of 1e-1, not below what "
      "float_relative_tolerance 1e-4 allows for it" +
      coarse_advice + " [3 in all; also at 1:17, 1:22]"},
     "4 tokens, 4 numbers, 1 finding",
     {{"123.6 123.45678 0.0 1.6e3", 43}}},
    // Long runs of decimals with digits enough are counted in bulk: the
    // findings after them keep their lines and columns.
    {"FindingsPlacedAfterLongRunsOfDecimals",
     repeated("1234.5678901 -0.00012345678 98765.4321\n", 40) + "  3.14 42\n" +
         repeated("-0.5000000 7.25000000\t31415.9265\n", 20) + "\n7\n",
     {"float_tolerance", "1e-6"},
     {"@:41:3: '3.14' has its last digit in units of 1e-2, not below what float_tolerance 1e-6 "
      "allows for it" +
          coarse_advice,
      "@:41:8: integer '42'" + integer_advice + " [2 in all; also at 63:1]"},
     "183 tokens, 183 numbers, 2 findings"},
    // In the decade where the shape cannot tell, the value decides: 0.1 * 1.0
    // does not exceed the unit 0.1, 0.1 * 1.5 does.
    {"DigitsAtTheRelativeToleranceExactly",
     "1.0 1.5\n",
     {"float_relative_tolerance", "0.1"},
     {"@:1:1: '1.0' has its last digit in units of 1e-1, not below what "
      "float_relative_tolerance 0.1 allows for it" +
      coarse_advice},
     "2 tokens, 2 numbers, 1 finding"},
    {"NaNTolerance",
     "1.0\n",
     {"float_tolerance", "nan"},
     {"%: float_tolerance nan is NaN" + never_in_force +
      "as text, so '1.0' against '1' is a wrong answer; give the tolerance meant"},
     "1 token, 1 number, 1 finding",
     {{"1", 43}}},
    {"NegativeToleranceBesideAnother",
     "x\n",
     {"float_absolute_tolerance", "-1e-6", "float_relative_tolerance", "1e-6"},
     {"%: float_absolute_tolerance -1e-6 is negative" + never_in_force +
      "under float_relative_tolerance 1e-6; give the tolerance meant"},
     "1 token, 0 numbers, 1 finding"},
    {"ZeroTolerance",
     "x\n",
     {"float_tolerance", "0"},
     {"%: float_tolerance 0 is zero: only the same value is accepted, so an output one unit off "
      "in its last printed digit is a wrong answer; give the tolerance meant"},
     "1 token, 0 numbers, 1 finding"},
    {"ZeroToleranceBesideAPositiveOneIsNoFinding",
     "x\n",
     {"float_absolute_tolerance", "0", "float_relative_tolerance", "1e-6"},
     {},
     "1 token, 0 numbers, 0 findings"},
    {"CarriageReturns",
     "1\r\n2\r\n",
     {"space_change_sensitive"},
     {"@:1:2: carriage return: under space_change_sensitive a correct output with plain newlines "
      "is a wrong answer; strip carriage returns from the answer [2 in all; also at 2:2]"},
     "2 tokens, 2 numbers, 1 finding",
     {{"1\n2\n", 43}}},
    {"TrailingSpacesAndTabs",
     "1 \n2\t\n",
     {"space_change_sensitive"},
     {"@:1:2: space or tab at the end of a line: under space_change_sensitive a correct output "
      "without it is a wrong answer; strip trailing spaces and tabs from the answer [2 in all; "
      "also at 2:2]"},
     "2 tokens, 2 numbers, 1 finding",
     {{"1\n2\n", 43}}},
    {"NoFinalNewline",
     "1\n2",
     {"space_change_sensitive"},
     {"@:2:2: no newline at the end of the answer: under space_change_sensitive a correct output "
      "that ends its last line is a wrong answer; end the answer with a newline"},
     "2 tokens, 2 numbers, 1 finding",
     {{"1\n2\n", 43}}},
    // One blank line between tokens may be the format asked for; more in a
    // row, or any before the first token or after the last, rarely are.
    {"BlankLines",
     "1\n\n2\n\n\n3\n\n",
     {"space_change_sensitive"},
     {"@:4:1: 2 blank lines in a row: under space_change_sensitive a correct output without them "
      "is a wrong answer; remove them unless the problem asks for them [2 in all; also at 7:1]"},
     "3 tokens, 3 numbers, 1 finding",
     {{"1\n\n2\n3\n", 43}}},
    {"BlankLineBeforeTheFirstToken",
     "\n1\n",
     {"space_change_sensitive"},
     {"@:1:1: 1 blank line before the first token: under space_change_sensitive a correct output "
      "without it is a wrong answer; remove it unless the problem asks for it"},
     "1 token, 1 number, 1 finding"},
    {"ZeroByteInAToken",
     std::string("ab\0cd x\n", 8),
     {},
     {"@:1:3: zero byte in a token after 'ab': the comparison ends the token there, so a team "
      "token that differs after it is accepted; remove the zero byte"},
     "2 tokens, 0 numbers, 1 finding",
     {{std::string("ab\0zz x", 7), 42}}},
    {"ZeroByteAfterANumber",
     std::string("7\0 8\n", 5),
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '7'" + integer_advice + " [2 in all; also at 1:4]",
      "@:1:2: zero byte in a token after '7': the comparison ends the token there, so a team "
      "token that differs after it is accepted; remove the zero byte"},
     "2 tokens, 2 numbers, 2 findings"},
    {"BytesOutsideAscii",
     "x \xc3\x89lan\n",
     {},
     {"@:1:3: byte 0xC3 in '\xc3\x89lan' is outside ASCII: letter case is ignored for A to Z "
      "alone, so an output with such a letter in the other case is a wrong answer; write the "
      "answer in ASCII, or give case_sensitive if case matters everywhere"},
     "2 tokens, 0 numbers, 1 finding",
     {{"x \xc3\xa9lan", 43}}},
    {"BytesOutsideAsciiWithCaseSensitive",
     "x \xc3\x89lan\n",
     {"case_sensitive"},
     {},
     "2 tokens, 0 numbers, 0 findings"},
    {"LongToken",
     std::string(1000001, 'a') + "\n",
     {},
     {"@:1:1: token of 1000001 bytes: a comparison holds a judge token whole, in up to twice its "
      "size of memory, which a judging host's memory limit may refuse (a judge error, no "
      "verdict); break it up with whitespace if the problem allows"},
     "1 token, 0 numbers, 1 finding"},
    {"NoToken",
     " \n",
     {},
     {"@:1:1: the answer has no token: only a team output with no token is accepted, any other "
      "gets 'Trailing output'; check that the answer was written"},
     "0 tokens, 0 numbers, 1 finding",
     {{"0", 43}}},
};

void PrintTo(check_case const &c, std::ostream *out) {
  *out << c.name;
}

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
