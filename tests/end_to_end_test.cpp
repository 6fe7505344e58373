// Runs the built program on whole files, as a judging system does.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "case_tables.h"
#include "comparison_cases.h"
#include "run_program.h"

namespace {

void expect_outcome(comparison_case const &c, standard_input::kind team_through) {
#if !defined(__linux__)
  if (c.team_read_fails) GTEST_SKIP() << "a socket that fails to read is staged on Linux alone";
#endif
  if (c.team_read_fails) team_through = standard_input::kind::failing_socket;
  std::string dir = scratch_directory();
  process_result result = run_on(dir, c.judge, c.team, c.options, team_through);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), expected_feedback(validator_path(), c));
  std::string notes;
  for (std::string const &note : c.setup_notes) notes += validator_name() + note + "\n";
  EXPECT_EQ(result.standard_error.substr(0, notes.size()), notes);
  std::string explanation =
      result.standard_error.substr(std::min(notes.size(), result.standard_error.size()));
  EXPECT_EQ(first_line(explanation), expected_first_line(validator_name(), c));
  // A wrong answer goes on to show the lines around the difference.
  EXPECT_EQ(explanation.size() > first_line(explanation).size(), c.status == 43);
  EXPECT_EQ(result.standard_output, "");
}

class EndToEnd : public testing::TestWithParam<case_at<comparison_case>> {};

TEST_P(EndToEnd, GivesVerdictAndMessage) {
  expect_outcome(*GetParam(), standard_input::kind::file);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, cases_of(comparison_cases), name_of_case());

std::string every_byte() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

std::string changed_at_200() {
  std::string s = every_byte();
  s[200] = static_cast<char>(201);
  return s;
}

std::string one_line() {
  return repeated("12 ", 1000000) + "end";
}

std::string lines() {
  return repeated("12\n", 1000000) + "end";
}

std::string empty_lines() {
  return "1" + std::string(1000000, '\n') + "2";
}

// A judge answer long enough that start-up chooses the 32-byte loops, where
// the processor has them: 1.5 million lines.
int const long_answer_lines = 1500000;

std::string long_answer() {
  return repeated("12\n", long_answer_lines - 1) + "end";
}

// Team outputs of every shape: all byte values, long lines, many empty lines.
// Too big to run through one-byte reads in process, so only end to end. Each
// is made when its test runs: every test runs in a process of its own, which
// would otherwise make them all before running one.
struct shape {
  char const *name;
  comparison_case (*make)();
};

shape const team_output_shapes[] = {
    {"every_byte_value",
     [] { return comparison_case{"", every_byte(), every_byte(), {}, 42, correct}; }},
    {"every_byte_value_exact",
     [] {
       return comparison_case{"",           every_byte(),
                              every_byte(), {"case_sensitive", "space_change_sensitive"},
                              42,           correct};
     }},
    {"every_byte_value_one_changed",
     [] {
       return comparison_case{"",
                              every_byte(),
                              changed_at_200(),
                              {},
                              43,
                              mismatch(every_byte().substr(33), changed_at_200().substr(33)),
                              {2, 200, 2, 200}};
     }},
    {"long_line_against_lines",
     [] { return comparison_case{"", one_line(), lines(), {}, 42, correct}; }},
    {"long_line_against_lines_exact",
     [] {
       return comparison_case{"",          one_line(),
                              lines(),     {"space_change_sensitive"},
                              43,          "Space change error: got 10 expected 32\n",
                              {1, 2, 1, 2}};
     }},
    {"million_empty_lines",
     [] {
       return comparison_case{"", empty_lines(), empty_lines(), {"space_change_sensitive"},
                              42, correct};
     }},
    {"million_empty_lines_against_one",
     [] { return comparison_case{"", empty_lines(), "1\n2", {}, 42, correct}; }},
    {"long_answer_changed_near_its_end",
     [] {
       std::string team = repeated("12\n", long_answer_lines - 2) + "12 end";
       int const offset = 3 * (long_answer_lines - 2) + 2;
       return comparison_case{"",
                              long_answer(),
                              team,
                              {"space_change_sensitive"},
                              43,
                              "Space change error: got 32 expected 10\n",
                              {long_answer_lines - 1, offset, long_answer_lines - 1, offset}};
     }},
    {"million_empty_lines_against_one_exact",
     [] {
       return comparison_case{"",          empty_lines(),
                              "1\n2",      {"space_change_sensitive"},
                              43,          "Space change error: got 50 expected 10\n",
                              {2, 2, 2, 2}};
     }},
};

class Shapes : public testing::TestWithParam<case_at<shape>> {};

TEST_P(Shapes, GivesVerdictAndMessage) {
  expect_outcome(GetParam()->make(), standard_input::kind::file);
}

INSTANTIATE_TEST_SUITE_P(TeamOutput, Shapes, cases_of(team_output_shapes), name_of_case());

// Many judging systems pass the team output through a pipe. Its writer's
// close is the end of the input, not a read error, also after many reads.
comparison_case const &table_case(std::string const &name) {
  for (auto const &c : comparison_cases)
    if (c.name == name) return c;
  throw std::invalid_argument("no case " + name);
}

class ThroughAPipe : public testing::TestWithParam<char const *> {};

TEST_P(ThroughAPipe, GivesVerdictAndMessage) {
  expect_outcome(table_case(GetParam()), standard_input::kind::pipe);
}

INSTANTIATE_TEST_SUITE_P(TeamOutput, ThroughAPipe,
                         testing::Values("both_empty", "trailing_token", "team_ends_early",
                                         "space_missing_newline", "long_token"),
                         [](auto const &info) { return std::string(info.param); });

TEST(TeamOutputThroughAPipe, FarLargerThanThePipeHolds) {
  std::string text = lines();
  expect_outcome({"", text, text, {"space_change_sensitive"}, 42, correct},
                 standard_input::kind::pipe);
}

std::string usage(std::string const &program) {
  return "Usage: " + program + " judge_in judge_ans feedback_file [options] < team_out\n";
}

// Judge errors: no verdict status, the message where it belongs, and on
// standard error the line that explains it, after the message when that is
// there too.
class JudgeError : public testing::Test {
protected:
  std::string dir = scratch_directory();
  std::string program = validator_path();
  // Lines on standard error name the program by its base name.
  std::string name = validator_name();

  void expect_judge_error(process_result const &r) {
    EXPECT_FALSE(r.verdict()) << "status " << r.status;
    EXPECT_EQ(r.standard_output, "");
  }
};

// The usage text and the feedback file's failure to open are the program's
// own messages, which name it as it was invoked; the explaining line after
// each is for people, and names it by its base name.
TEST_F(JudgeError, TooFewArgumentsGoToStandardError) {
  std::vector<std::string> const missing = {"judge_in, judge_ans and feedback_file",
                                            "judge_ans and feedback_file", "feedback_file"};
  for (int count : {0, 1, 2}) {
    std::vector<std::string> args = {program, dir + "in", dir + "ans"};
    args.resize(1 + count);
    process_result r = run_program(args, no_standard_input(), dir);
    expect_judge_error(r);
    EXPECT_EQ(r.standard_error, usage(program) + name + ": missing " + missing[count] + " (see " +
                                    name + " --help)\n");
  }
  EXPECT_FALSE(file_exists(dir + "judgemessage.txt"));
}

TEST_F(JudgeError, FeedbackFileThatCannotBeMade) {
  write_file(dir + "judge.in", "");
  process_result r = run_program({program, dir + "judge.in", dir + "judge.in", dir + "missing/"},
                                 no_standard_input(), dir);
  expect_judge_error(r);
  std::string path = dir + "missing/judgemessage.txt";
  EXPECT_EQ(r.standard_error, program + ": failed to open " + path + " for writing\n" + name +
                                  ": cannot open feedback file '" + path +
                                  "' for writing: No such file or directory\n");
}

TEST_F(JudgeError, FeedbackPathTooLongForItsBuffer) {
  std::string prefix = dir + std::string(10000, 'p');
  process_result r =
      run_program({program, dir + "in", dir + "ans", prefix}, no_standard_input(), dir);
  expect_judge_error(r);
  std::string path = prefix + "judgemessage.txt";
  EXPECT_EQ(r.standard_error, program + ": failed to open " + path + " for writing\n" + name +
                                  ": cannot open feedback file '" + path +
                                  "' for writing: File name too long\n");
}

TEST_F(JudgeError, FeedbackPrefixIsJoinedWithoutSeparator) {
  write_file(dir + "judge.ans", "x");
  write_file(dir + "team", "x");
  process_result r = run_program({program, dir + "judge.ans", dir + "judge.ans", dir + "out"},
                                 from_file(dir + "team"), dir);
  EXPECT_EQ(r.status, 42);
  EXPECT_EQ(read_file(dir + "outjudgemessage.txt"), "Correct output\n");
}

TEST_F(JudgeError, MissingJudgeFilesAreReportedInTheFeedbackFile) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judgemessage.txt", "an older message that must go");
  struct fault {
    std::string judge_in, judge_ans, missing, role;
  };
  for (auto const &f :
       {fault{dir + "nothing.in", dir + "judge.in", dir + "nothing.in", "judge input"},
        fault{dir + "judge.in", dir + "nothing.ans", dir + "nothing.ans", "judge answer"}}) {
    process_result r =
        run_program({program, f.judge_in, f.judge_ans, dir}, no_standard_input(), dir);
    expect_judge_error(r);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"),
              program + ": failed to open " + f.missing + "\n\n");
    EXPECT_EQ(r.standard_error, name + ": cannot open " + f.role + " '" + f.missing +
                                    "': No such file or directory\n");
  }
}

TEST_F(JudgeError, OptionFaultsGiveUsageInTheFeedbackFile) {
  struct fault {
    std::vector<std::string> options;
    std::string explanation;
  };
  std::vector<fault> const faults = {
      {{"Case_Sensitive"}, "unknown option 'Case_Sensitive'"},
      {{"case_sensitve"}, "unknown option 'case_sensitve'"},
      {{"case_sensitive=1"}, "unknown option 'case_sensitive=1'"},
      {{"float_tolerance"}, "float_tolerance needs a number, got nothing"},
      {{"float_relative_tolerance", "1e-6x"},
       "float_relative_tolerance needs a number, got '1e-6x'"},
      {{"float_absolute_tolerance", "abc"}, "float_absolute_tolerance needs a number, got 'abc'"},
      {{"float_tolerance", "abc"}, "float_tolerance needs a number, got 'abc'"},
      {{"case_sensitive", "float_tolerance", "1", "bogus"}, "unknown option 'bogus'"},
      // The first fault ends the run: the later ones are not named.
      {{"first", "float_tolerance"}, "unknown option 'first'"},
      {{"--help"}, "unknown option '--help'"},
      {{""}, "unknown option ''"}};
  for (auto const &f : faults) {
    process_result r = run_on(dir, "1", "1", f.options);
    expect_judge_error(r);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"), usage(program)) << f.options[0];
    EXPECT_EQ(r.standard_error, name + ": " + f.explanation + "\n");
  }
}

// A read error is not an end of input: taking it for one would accept an
// empty team output against an answer that could not be read.
TEST_F(JudgeError, JudgeAnswerThatCannotBeRead) {
  write_file(dir + "judge.in", "");
  process_result r = run_program({program, dir + "judge.in", dir, dir}, no_standard_input(), dir);
  expect_judge_error(r);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), program + ": failed to read " + dir + "\n");
  EXPECT_EQ(r.standard_error, name + ": cannot read judge answer (" + dir + "): Is a directory\n");
}

TEST_F(JudgeError, TeamOutputThatCannotBeRead) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judge.ans", "");
  std::vector<std::string> args = {program, dir + "judge.in", dir + "judge.ans", dir};
  standard_input const directory = {standard_input::kind::directory, dir};
  process_result r = run_program(args, directory, dir);
  expect_judge_error(r);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), program + ": failed to read standard input\n");
  EXPECT_EQ(r.standard_error,
            name + ": cannot read team output (standard input): Is a directory\n");
}

// A judging host may start the program with no standard input at all: that is
// an empty team output, not a judge error, and no file of the program's takes
// its place.
TEST(StartUp, NoStandardInputIsAnEmptyTeamOutput) {
  std::string dir = scratch_directory();
  std::string program = validator_path();
  write_file(dir + "judge.in", "");
  for (auto [answer, status, feedback] :
       {std::tuple{"1 abc 2.5\n", 43,
                   "User EOF while judge had more output\n(Next judge token: 1)\n"},
        {"\n", 42, "Correct output\n"}}) {
    write_file(dir + "judge.ans", answer);
    process_result r =
        run_program({program, dir + "judge.in", dir + "judge.ans", dir}, no_standard_input(), dir);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"), feedback);
  }
}

// --help and --version, each alone, are for people: standard output, exit 0.
class ForPeople : public testing::Test {
protected:
  std::string dir = scratch_directory();
  std::string program = validator_path();
};

TEST_F(ForPeople, HelpNamesEveryOptionStatusAndTheFeedback) {
  process_result r = run_program({program, "--help"}, no_standard_input(), dir);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.standard_error, "");
  EXPECT_EQ(r.standard_output.rfind(usage(validator_name()), 0), 0u) << r.standard_output;
  for (char const *word : {"case_sensitive", "space_change_sensitive", "float_absolute_tolerance E",
                           "float_relative_tolerance E", "float_tolerance E", "42  accepted",
                           "43  wrong answer", "1   judge error", "judgemessage.txt",
                           "Standard error", "--version", "-h", "all_differences"})
    EXPECT_NE(r.standard_output.find(word), std::string::npos) << word;
  EXPECT_FALSE(file_exists(dir + "judgemessage.txt"));
}

TEST_F(ForPeople, VersionIsTheOneTheBuildWasGiven) {
  process_result r = run_program({program, "--version"}, no_standard_input(), dir);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.standard_output, std::string("default_validator ") + EXPECTED_VERSION + "\n");
  EXPECT_EQ(r.standard_error, "");
}

// As the first word, whatever follows it: -h is --help, and more words after
// --help or --version change nothing. Any other spelling is a judge error.
TEST_F(ForPeople, FirstWordWhateverFollows) {
  std::string help = run_program({program, "--help"}, no_standard_input(), dir).standard_output;
  std::string version =
      run_program({program, "--version"}, no_standard_input(), dir).standard_output;
  for (std::vector<std::string> words :
       {std::vector<std::string>{"-h"}, {"-h", "x"}, {"--help", "x"}, {"--help", "--version"}}) {
    words.insert(words.begin(), program);
    process_result r = run_program(words, no_standard_input(), dir);
    EXPECT_EQ(r.status, 0) << words[1];
    EXPECT_EQ(r.standard_output, help) << words[1];
    EXPECT_EQ(r.standard_error, "");
  }
  process_result r = run_program({program, "--version", "x", "y"}, no_standard_input(), dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.standard_output, version);
  for (std::string word : {"--Help", "help", "-V", "-help"}) {
    process_result r = run_program({program, word}, no_standard_input(), dir);
    EXPECT_FALSE(r.verdict());
    EXPECT_NE(r.status, 0) << word;
    EXPECT_EQ(r.standard_output, "") << word;
  }
}

#if defined(__linux__)
TEST_F(ForPeople, TextThatCannotBeWrittenIsNoSuccess) {
  for (std::string word : {"--help", "--version"}) {
    int full = open("/dev/full", O_WRONLY);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(full, 1);
      execl(program.c_str(), program.c_str(), word.c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    close(full);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus));
    EXPECT_NE(WEXITSTATUS(wstatus), 0) << word;
  }
}
#endif

// A path names its file whatever its characters, and a message shows it as
// given: the program takes its arguments as UTF-8 text on every system.
TEST(StartUp, PathsWithAnyCharacters) {
  std::string dir =
      scratch_directory() + "r\xc3\xa9ponse \xd0\xbe\xd1\x82\xd0\xb2\xd0\xb5\xd1\x82/";
  std::filesystem::create_directory(native_path(dir));
  write_file(dir + "judge.ans", "1");
  write_file(dir + "team", "1");
  process_result r = run_program({validator_path(), dir + "judge.ans", dir + "judge.ans", dir},
                                 from_file(dir + "team"), dir);
  EXPECT_EQ(r.status, 42);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), "Correct output\n");
  std::string missing = dir + "\xe2\x82\xac \xf0\x9f\x99\x82.ans"; // a euro sign, a smile
  r = run_program({validator_path(), dir + "judge.ans", missing, dir}, no_standard_input(), dir);
  EXPECT_FALSE(r.verdict());
  EXPECT_EQ(read_file(dir + "judgemessage.txt"),
            validator_path() + ": failed to open " + missing + "\n\n");
  EXPECT_EQ(r.standard_error, validator_name() + ": cannot open judge answer '" + missing +
                                  "': No such file or directory\n");
}

// Longer than Windows' MAX_PATH (260), which needs the \\?\ form there.
TEST(StartUp, PathsLongerThanWindowsMaxPath) {
  std::string dir = scratch_directory();
  for (char c : {'a', 'b', 'c', 'd', 'e'}) {
    dir += std::string(60, c) + "/";
    std::filesystem::create_directory(native_path(dir));
  }
  ASSERT_GT(dir.size(), 300u);
  write_file(dir + "judge.ans", "1 2");
  write_file(dir + "team", "1 3");
  process_result r = run_program({validator_path(), dir + "judge.ans", dir + "judge.ans", dir},
                                 from_file(dir + "team"), dir);
  EXPECT_EQ(r.status, 43);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), mismatch("2", "3"));
}

TEST(StartUp, JudgeInputIsOnlyOpened) {
  std::string dir = scratch_directory();
  write_file(dir + "judge.ans", "1");
  write_file(dir + "team", "1");
  // A directory opens for reading; its content is never read.
  process_result r =
      run_program({validator_path(), dir, dir + "judge.ans", dir}, from_file(dir + "team"), dir);
  EXPECT_EQ(r.status, 42);
}

} // namespace
