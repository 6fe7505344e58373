// Faults from outside: unreadable inputs, a feedback file that cannot be made
// or written, memory running out, and team outputs of every shape. None may end
// in a verdict the program could not reach, and each says why where it can.
#include <gtest/gtest.h>

#include "run_program.h"

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

std::string const program = validator_path();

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

TEST_F(Fault, TeamOutputWithAReadError) {
  // A file open for writing only fails every read.
  standard_input write_only = {standard_input::kind::write_only, dir + "sink"};
  process_result r = run_program(args(dir + "judge.ans", dir), write_only, dir);
  EXPECT_FALSE(r.verdict());
  EXPECT_EQ(feedback(), program + ": failed to read standard input\n");
  EXPECT_EQ(r.standard_error,
            program + ": cannot read team output (standard input): Bad file descriptor\n");
}

// Faults that only POSIX systems let a test stage: file modes and /proc, and on
// Linux /dev/full and a limit on the address space.
#if !defined(_WIN32)

bool running_as_root() {
  return geteuid() == 0;
}

TEST_F(Fault, JudgeAnswerWithoutReadPermission) {
  if (running_as_root()) GTEST_SKIP() << "root reads files whatever their permissions";
  chmod((dir + "judge.ans").c_str(), 0);
  process_result r = run_program(args(dir + "judge.ans", dir), no_standard_input(), dir);
  EXPECT_FALSE(r.verdict());
  EXPECT_EQ(feedback(), program + ": failed to open " + dir + "judge.ans\n\n");
  EXPECT_EQ(r.standard_error,
            program + ": cannot open judge answer '" + dir + "judge.ans': Permission denied\n");
}

TEST_F(Fault, FeedbackDirectoryThatCannotBeWritten) {
  // /proc/ takes no new files, even from root.
  std::vector<std::pair<std::string, std::string>> prefixes = {
      {"/proc/", "No such file or directory"}};
  if (!running_as_root()) {
    mkdir((dir + "locked").c_str(), 0555);
    prefixes.push_back({dir + "locked/", "Permission denied"});
  }
  for (auto const &[prefix, reason] : prefixes) {
    process_result r = run_program(args(dir + "judge.ans", prefix), no_standard_input(), dir);
    EXPECT_FALSE(r.verdict());
    std::string path = prefix + "judgemessage.txt";
    EXPECT_EQ(r.standard_error, program + ": failed to open " + path + " for writing\n" + program +
                                    ": cannot open feedback file '" + path +
                                    "' for writing: " + reason + "\n");
  }
}

#if defined(__linux__)
// Writes to the feedback file fail (the disk is full); the exit status still
// carries the verdict, which is all the judging system needs.
TEST_F(Fault, FeedbackFileOnAFullDisk) {
  ASSERT_EQ(symlink("/dev/full", (dir + "judgemessage.txt").c_str()), 0);
  for (auto [team, status] : {std::pair{"1 2", 42}, {"1 3", 43}}) {
    write_file(dir + "team", team);
    process_result r = run_program(args(dir + "judge.ans", dir), from_file(dir + "team"), dir);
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
  process_result r = run_program_on_descriptor(args(dir + "judge.ans", dir), ends[0], dir, [] {
    rlimit limit{256 << 20, 256 << 20};
    setrlimit(RLIMIT_AS, &limit);
  });
  close(ends[0]);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_FALSE(r.verdict()) << "status " << r.status;
  EXPECT_EQ(feedback(), program + ": out of memory reading standard input\n");
  EXPECT_EQ(r.standard_error,
            program + ": a token in team output (standard input) does not fit in memory\n");
}
#endif

#endif

} // namespace
