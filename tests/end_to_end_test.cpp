// Runs the built program on whole files, as a judging system does.
#include <gtest/gtest.h>

#include "comparison_cases.h"
#include "run_program.h"

namespace {

class EndToEnd : public testing::TestWithParam<comparison_case> {};

TEST_P(EndToEnd, GivesVerdictAndMessage) {
  comparison_case const &c = GetParam();
  std::string dir = scratch_directory();
  process_result result = run_on(dir, c.judge, c.team, c.options);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), c.feedback);
  EXPECT_EQ(result.standard_error, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(comparison_cases),
                         [](auto const &info) { return std::string(info.param.name); });

std::string every_byte() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

std::string repeated(std::string const &s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// Team outputs of every shape: all byte values, long lines, many empty lines.
// Too big to run through one-byte reads in process, so only end to end.
std::vector<comparison_case> team_output_shapes() {
  std::string bytes = every_byte();
  std::string changed = bytes;
  changed[200] = static_cast<char>(201);
  std::string one_line = repeated("12 ", 1000000) + "end";
  std::string lines = repeated("12\n", 1000000) + "end";
  std::string empty_lines = "1" + std::string(1000000, '\n') + "2";
  return {
      {"every_byte_value", bytes, bytes, {}, 42, "Correct output\n"},
      {"every_byte_value_exact",
       bytes,
       bytes,
       {"case_sensitive", "space_change_sensitive"},
       42,
       "Correct output\n"},
      {"every_byte_value_one_changed",
       bytes,
       changed,
       {},
       43,
       "String tokens mismatch\nJudge: \"" + bytes.substr(33) + "\"\nTeam: \"" +
           changed.substr(33) + "\"\n\n"},
      {"long_line_against_lines", one_line, lines, {}, 42, "Correct output\n"},
      {"long_line_against_lines_exact",
       one_line,
       lines,
       {"space_change_sensitive"},
       43,
       "Space change error: got 10 expected 32\n"},
      {"million_empty_lines",
       empty_lines,
       empty_lines,
       {"space_change_sensitive"},
       42,
       "Correct output\n"},
      {"million_empty_lines_against_one", empty_lines, "1\n2", {}, 42, "Correct output\n"},
      {"million_empty_lines_against_one_exact",
       empty_lines,
       "1\n2",
       {"space_change_sensitive"},
       43,
       "Space change error: got 50 expected 10\n"},
  };
}

INSTANTIATE_TEST_SUITE_P(Shapes, EndToEnd, testing::ValuesIn(team_output_shapes()),
                         [](auto const &info) { return std::string(info.param.name); });

std::string usage(std::string const &program) {
  return "Usage: " + program + " judge_in judge_ans feedback_file [options] < team_out\n";
}

// Judge errors: no verdict status, and the message where it belongs.
class JudgeError : public testing::Test {
protected:
  std::string dir = scratch_directory();
  std::string program = validator_path();

  void expect_judge_error(process_result const &r) {
    EXPECT_FALSE(r.verdict()) << "status " << r.status;
  }
};

TEST_F(JudgeError, TooFewArgumentsGoToStandardError) {
  for (int count : {0, 1, 2}) {
    std::vector<std::string> args = {program, dir + "in", dir + "ans"};
    args.resize(1 + count);
    process_result r = run_program(args, -1, dir);
    expect_judge_error(r);
    EXPECT_EQ(r.standard_error, usage(program));
  }
  EXPECT_FALSE(file_exists(dir + "judgemessage.txt"));
}

TEST_F(JudgeError, FeedbackFileThatCannotBeMade) {
  write_file(dir + "judge.in", "");
  process_result r =
      run_program({program, dir + "judge.in", dir + "judge.in", dir + "missing/"}, -1, dir);
  expect_judge_error(r);
  EXPECT_EQ(r.standard_error,
            program + ": failed to open " + dir + "missing/judgemessage.txt for writing\n");
}

TEST_F(JudgeError, FeedbackPathTooLongForItsBuffer) {
  std::string prefix = dir + std::string(10000, 'p');
  process_result r = run_program({program, dir + "in", dir + "ans", prefix}, -1, dir);
  expect_judge_error(r);
  EXPECT_EQ(r.standard_error,
            program + ": failed to open " + prefix + "judgemessage.txt for writing\n");
}

TEST_F(JudgeError, FeedbackPrefixIsJoinedWithoutSeparator) {
  write_file(dir + "judge.ans", "x");
  write_file(dir + "team", "x");
  int input = open((dir + "team").c_str(), O_RDONLY);
  process_result r =
      run_program({program, dir + "judge.ans", dir + "judge.ans", dir + "out"}, input, dir);
  EXPECT_EQ(r.status, 42);
  EXPECT_EQ(read_file(dir + "outjudgemessage.txt"), "Correct output\n");
}

TEST_F(JudgeError, MissingJudgeFilesAreReportedInTheFeedbackFile) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judgemessage.txt", "an older message that must go");
  for (auto files : {std::pair{dir + "nothing.in", dir + "judge.in"},
                     std::pair{dir + "judge.in", dir + "nothing.ans"}}) {
    process_result r = run_program({program, files.first, files.second, dir}, -1, dir);
    expect_judge_error(r);
    std::string missing = file_exists(files.first) ? files.second : files.first;
    EXPECT_EQ(read_file(dir + "judgemessage.txt"),
              program + ": failed to open " + missing + "\n\n");
    EXPECT_EQ(r.standard_error, "");
  }
}

TEST_F(JudgeError, OptionFaultsGiveUsageInTheFeedbackFile) {
  std::vector<std::vector<std::string>> faults = {
      {"Case_Sensitive"},
      {"case_sensitive=1"},
      {"float_tolerance"},
      {"float_relative_tolerance", "1e-6x"},
      {"float_absolute_tolerance", "abc"},
      {"case_sensitive", "float_tolerance", "1", "bogus"},
      {""}};
  for (auto const &options : faults) {
    process_result r = run_on(dir, "1", "1", options);
    expect_judge_error(r);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"), usage(program)) << options[0];
  }
}

// A read error is not an end of input: taking it for one would accept an
// empty team output against an answer that could not be read.
TEST_F(JudgeError, JudgeAnswerThatCannotBeRead) {
  write_file(dir + "judge.in", "");
  process_result r = run_program({program, dir + "judge.in", dir, dir}, -1, dir);
  expect_judge_error(r);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), program + ": failed to read " + dir + "\n");
}

TEST_F(JudgeError, TeamOutputThatCannotBeRead) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judge.ans", "");
  std::vector<std::string> args = {program, dir + "judge.in", dir + "judge.ans", dir};
  int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  for (int input : {directory, -1}) {
    process_result r = run_program(args, input, dir);
    expect_judge_error(r);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"), program + ": failed to read standard input\n");
  }
  close(directory);
}

TEST(StartUp, JudgeInputIsOnlyOpened) {
  std::string dir = scratch_directory();
  write_file(dir + "judge.ans", "1");
  write_file(dir + "team", "1");
  int input = open((dir + "team").c_str(), O_RDONLY);
  // A directory opens for reading; its content is never read.
  process_result r = run_program({validator_path(), dir, dir + "judge.ans", dir}, input, dir);
  EXPECT_EQ(r.status, 42);
}

} // namespace
