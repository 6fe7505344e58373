// Faults from outside: unreadable inputs, a feedback file that cannot be made
// or written, memory running out, and team outputs of every shape. None may end
// in a verdict the program could not reach, and each says why where it can.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "run_program.h"

namespace {

std::string const program = validator_path();

bool running_as_root() {
  return geteuid() == 0;
}

class Fault : public testing::Test {
protected:
  std::string dir = scratch_directory();

  void SetUp() override {
    write_file(dir + "judge.in", "");
    write_file(dir + "judge.ans", "1 2\n");
  }

  std::vector<std::string> args(std::string const &answer, std::string const &prefix) const {
    return {program, dir + "judge.in", answer, prefix};
  }

  std::string feedback() const { return read_file(dir + "judgemessage.txt"); }
};

TEST_F(Fault, JudgeAnswerWithoutReadPermission) {
  if (running_as_root()) GTEST_SKIP() << "root reads files whatever their permissions";
  chmod((dir + "judge.ans").c_str(), 0);
  process_result r = run_program(args(dir + "judge.ans", dir), -1, dir);
  EXPECT_FALSE(r.verdict());
  EXPECT_EQ(feedback(), program + ": failed to open " + dir + "judge.ans\n\n");
}

TEST_F(Fault, TeamOutputWithAReadError) {
  // A descriptor open for writing only fails every read.
  int write_only = open((dir + "sink").c_str(), O_WRONLY | O_CREAT, 0644);
  process_result r = run_program(args(dir + "judge.ans", dir), write_only, dir);
  close(write_only);
  EXPECT_FALSE(r.verdict());
  EXPECT_EQ(feedback(), program + ": failed to read standard input\n");
}

TEST_F(Fault, FeedbackDirectoryThatCannotBeWritten) {
  std::vector<std::string> prefixes = {"/proc/"}; // not writable, even by root
  if (!running_as_root()) {
    mkdir((dir + "locked").c_str(), 0555);
    prefixes.push_back(dir + "locked/");
  }
  for (auto const &prefix : prefixes) {
    process_result r = run_program(args(dir + "judge.ans", prefix), -1, dir);
    EXPECT_FALSE(r.verdict());
    EXPECT_EQ(r.standard_error,
              program + ": failed to open " + prefix + "judgemessage.txt for writing\n");
  }
}

// Writes to the feedback file fail (the disk is full); the exit status still
// carries the verdict, which is all the judging system needs.
TEST_F(Fault, FeedbackFileOnAFullDisk) {
  ASSERT_EQ(symlink("/dev/full", (dir + "judgemessage.txt").c_str()), 0);
  for (auto [team, status] : {std::pair{"1 2", 42}, {"1 3", 43}}) {
    write_file(dir + "team", team);
    int input = open((dir + "team").c_str(), O_RDONLY);
    process_result r = run_program(args(dir + "judge.ans", dir), input, dir);
    close(input);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, status);
  }
}

// A team token that does not fit in the memory allowed: no verdict, no hang.
TEST_F(Fault, TeamTokenLargerThanMemoryAllows) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
#endif
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  pid_t writer = fork();
  if (writer == 0) {
    close(ends[0]);
    std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 4096; ++i) // 4 GiB at most, far past the limit
      if (write(ends[1], chunk.data(), chunk.size()) < 0) break;
    _exit(0);
  }
  close(ends[1]);
  process_result r = run_program(args(dir + "judge.ans", dir), ends[0], dir, [] {
    rlimit limit{256 << 20, 256 << 20};
    setrlimit(RLIMIT_AS, &limit);
  });
  close(ends[0]);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_FALSE(r.verdict()) << "status " << r.status;
  EXPECT_EQ(feedback(), program + ": out of memory reading standard input\n");
}

std::string every_byte() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

struct shape_case {
  char const *name;
  std::string judge, team;
  std::vector<std::string> options;
  int status;
  std::string feedback;
};

void PrintTo(shape_case const &c, std::ostream *out) {
  *out << c.name;
}

std::string repeated(std::string const &s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

std::vector<shape_case> shape_cases() {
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

class TeamOutputShape : public testing::TestWithParam<shape_case> {};

TEST_P(TeamOutputShape, IsJudgedExactly) {
  shape_case const &c = GetParam();
  std::string dir = scratch_directory();
  process_result r = run_on(dir, c.judge, c.team, c.options);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), c.feedback);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TeamOutputShape, testing::ValuesIn(shape_cases()),
                         [](auto const &info) { return std::string(info.param.name); });

} // namespace
