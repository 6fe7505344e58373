// Faults from outside: unreadable inputs, a feedback file that cannot be made
// or written, memory running out, a judge answer changed while it is read, and
// team outputs of every shape and any length. None may end in a verdict the
// program could not reach, and each says why where it can.
#include <gtest/gtest.h>

#include "case_tables.h"
#include "run_program.h"

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#if defined(__linux__)
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/personality.h>

#include "comparison/compare.h"
#include "in_process.h"

using std::string_literals::operator""s;
#endif

namespace {

std::string const program = validator_path();
// Lines on standard error name the program by its base name.
std::string const program_name = validator_name();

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
            program_name + ": cannot read team output (standard input): Bad file descriptor\n");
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
  EXPECT_EQ(r.standard_error, program_name + ": cannot open judge answer '" + dir +
                                  "judge.ans': Permission denied\n");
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
    EXPECT_EQ(r.standard_error, program + ": failed to open " + path + " for writing\n" +
                                    program_name + ": cannot open feedback file '" + path +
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

// The address sanitizer reserves far more address space than any limit would
// allow, so under it runs go without the limit, on smaller inputs.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef UNDER_ADDRESS_SANITIZER
constexpr bool address_space_limited = false;
constexpr std::size_t long_team_token_bytes = std::size_t{8} << 20;
#else
constexpr bool address_space_limited = true;
constexpr std::size_t long_team_token_bytes = std::size_t{300} << 20;
#endif

// Far below the team outputs, far above what the program needs: a judging
// system's limit on its validators, in miniature.
constexpr rlim_t address_space_limit = rlim_t{64} << 20;

void limit_address_space() {
  if (!address_space_limited) return;
  rlimit limit{address_space_limit, address_space_limit};
  setrlimit(RLIMIT_AS, &limit);
}

// A pipe whose ends are not inherited across exec, so that the program never
// holds the writing end and sees the end of input when the test closes it.
void make_pipe(int ends[2]) {
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
}

void write_all(int fd, char const *p, std::size_t n) {
  while (n > 0) {
    ssize_t done = write(fd, p, n);
    if (done <= 0) return; // the reader is gone: it has its verdict
    p += done;
    n -= static_cast<std::size_t>(done);
  }
}

// A team output with one long token: `before`, `filler` repeated, `after`.
struct long_token_shape {
  char const *name;
  std::string judge;
  std::string before, filler, after;
  std::vector<std::string> options;
};

std::string team_output(long_token_shape const &shape, std::size_t repeats) {
  std::string team = shape.before;
  for (std::size_t i = 0; i < repeats; ++i) team += shape.filler;
  return team + shape.after;
}

// Writes the team output into the pipe from a child process and returns the
// child, which ends when all is written or the reader has gone.
pid_t write_team_output(long_token_shape const &shape, std::size_t repeats, int const ends[2]) {
  pid_t writer = fork();
  if (writer != 0) return writer;
  close(ends[0]);
  signal(SIGPIPE, SIG_DFL);
  int into = ends[1];
  std::size_t per_block = std::max<std::size_t>(1, (1 << 20) / shape.filler.size());
  std::string block;
  for (std::size_t i = 0; i < per_block; ++i) block += shape.filler;
  write_all(into, shape.before.data(), shape.before.size());
  for (std::size_t left = repeats; left > 0;) {
    std::size_t now = std::min(left, per_block);
    write_all(into, block.data(), now * shape.filler.size());
    left -= now;
  }
  write_all(into, shape.after.data(), shape.after.size());
  _exit(0);
}

// What the plain path gives for the shape at a small size, in process.
run_outcome plain_outcome(long_token_shape const &shape, std::size_t repeats) {
  comparison_settings s = settings_for(shape.options);
  byte_reader judge = reader_over(shape.judge, 1 << 16, "judge.ans");
  byte_reader team = reader_over(team_output(shape, repeats), 1 << 16, "standard input");
  run_outcome outcome = capture_run([&] { compare_plain(s, judge, team); });
  release(judge);
  release(team);
  return outcome;
}

// The message at any size, from the plain path's at two small sizes: its
// length grows by the same amount with each repeat (by the filler's length
// when it quotes the token, not at all otherwise), and it starts and ends with
// what the two have in common at their start and at their end. The line on
// standard error, where the first difference is, comes before the filler in
// every shape, so it is the same at any size.
struct expected_message {
  int status;
  std::size_t size;
  std::string start, end;
  std::string explanation;
};

expected_message expected_at(long_token_shape const &shape, std::size_t repeats) {
  constexpr std::size_t fewer = 1000, more = 2000;
  run_outcome a = plain_outcome(shape, fewer), b = plain_outcome(shape, more);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.explanation, b.explanation);
  // In process the program is named "validator".
  std::string explanation = a.explanation.empty() ? "" : program_name + a.explanation.substr(9);
  EXPECT_EQ((b.feedback.size() - a.feedback.size()) % (more - fewer), 0u);
  std::size_t growth = (b.feedback.size() - a.feedback.size()) / (more - fewer);
  std::size_t common_start = 0;
  while (common_start < a.feedback.size() && a.feedback[common_start] == b.feedback[common_start])
    ++common_start;
  std::size_t common_end = 0;
  while (common_start + common_end < a.feedback.size() &&
         a.feedback.rbegin()[common_end] == b.feedback.rbegin()[common_end])
    ++common_end;
  return {a.status, a.feedback.size() + growth * (repeats - fewer),
          a.feedback.substr(0, common_start), a.feedback.substr(a.feedback.size() - common_end),
          explanation};
}

std::string bytes_of_file(std::string const &path, std::streamoff from, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(from);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Compares message bytes that may run to megabytes, showing only where they
// first differ.
testing::AssertionResult same_bytes(std::string const &actual, std::string const &expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::size_t from = at < 40 ? 0 : at - 40;
  return testing::AssertionFailure()
         << "first difference at byte " << at << " of " << actual.size() << " (expected "
         << expected.size() << "): got " << testing::PrintToString(actual.substr(from, 80))
         << ", expected " << testing::PrintToString(expected.substr(from, 80));
}

std::string upper_case(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A judge token of a megabyte, whose team copy the program must hold while it
// matches: twice that stays far below the address-space limit.
std::string const megabyte_token = [] {
  std::string token(1 << 20, 'a');
  for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<char>('a' + i * 7 % 26);
  return token;
}();

std::vector<std::string> const tolerance = {"float_tolerance", "1e-6"};
std::vector<std::string> const exact_tolerance = {"space_change_sensitive", "float_tolerance",
                                                  "1e-6"};

long_token_shape const long_token_shapes[] = {
    // As text: the verdict is known early, the message quotes the whole token.
    {"letters_against_a_short_judge_token", "abc\n", "", "x", "", {}},
    {"letters_case_sensitive", "abc\n", "abc", "x", "", {"case_sensitive"}},
    {"other_case_after_a_partial_match", "HelloThere\n", "hELLOtHERE", "e", "", {}},
    {"other_case_after_a_long_judge_token",
     megabyte_token + "\n",
     upper_case(megabyte_token),
     "q",
     "",
     {}},
    {"zero_byte_then_letters", "ab 1\n", "AB\0"s, "x", " 1", {}},
    {"trailing_token", "a\n", "a\n", "x", "", {}},
    // As numbers: read by value, whatever their length.
    {"digits_under_a_tolerance", "1\n", "", "7", "", tolerance},
    {"tiny_number_under_a_tolerance", "0 5\n", "0.", "0", "1 5", tolerance},
    {"long_hexadecimal_mantissa", "0 1\n", "0x0.", "0", "1p0 1", tolerance},
    {"exponent_of_many_digits", "0 1\n", "1e-", "9", " 1", tolerance},
    {"zero_byte_in_a_number", "1 2\n", "1\0"s, "x", " 2", tolerance},
    // No number after all, once the token has outgrown any buffer.
    {"digits_then_a_letter_under_a_tolerance", "1\n", "", "1", "x", tolerance},
    {"letters_under_a_tolerance", "1\n", "", "y", "", tolerance},
    // The same with whitespace compared byte for byte.
    {"letters_exact_whitespace", "abc\n", "", "x", "\n", {"space_change_sensitive"}},
    {"other_case_exact_whitespace",
     "HelloThere\n",
     "hELLOtHERE",
     "e",
     "\n",
     {"space_change_sensitive"}},
    {"digits_exact_whitespace", "1\n", "", "7", "\n", exact_tolerance},
    {"tiny_number_exact_whitespace", "0 5\n", "0.", "0", "1 5\n", exact_tolerance},
    {"digits_then_a_letter_exact_whitespace", "1\n", "", "1", "x\n", exact_tolerance},
};

// A judging host's cap on the size of the files a validator writes, in
// miniature: far below the longest messages, far above the others.
constexpr rlim_t feedback_size_limit = rlim_t{1} << 20;

void limit_file_size() {
  rlimit limit{feedback_size_limit, feedback_size_limit};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// What standard error says when the feedback file could not take the whole
// message.
std::string feedback_cut_short(std::string const &dir) {
  return program_name + ": cannot write feedback file '" + dir +
         "judgemessage.txt': File too large\n";
}

// A team output with a token of hundreds of megabytes, through a pipe, under
// an address-space limit far below it: the program must reach the verdict and
// message that the plain path gives for the same shape at a small size. Under
// a file-size limit too, the verdict stands and the file holds as much of that
// message as fits: never a draft, so a long number that is accepted leaves
// "Correct output".
class LongTeamToken : public testing::TestWithParam<case_at<long_token_shape>> {
protected:
  std::string dir = scratch_directory();
  void TearDown() override { std::remove((dir + "judgemessage.txt").c_str()); }

  // `token_bytes`: the long token's size, far above the memory the program
  // needs or the file-size limit that the test sets.
  void expect_plain_verdict(bool feedback_limited, std::size_t token_bytes) {
    long_token_shape const &shape = *GetParam();
    std::size_t repeats = token_bytes / shape.filler.size();
    expected_message expected = expected_at(shape, repeats);
    std::size_t kept = expected.size;
    if (feedback_limited && kept > feedback_size_limit) {
      kept = feedback_size_limit;
      expected.explanation += feedback_cut_short(dir);
      expected.start = expected.start.substr(0, std::min(expected.start.size(), kept));
      expected.end = "";
    }

    write_file(dir + "judge.in", "");
    write_file(dir + "judge.ans", shape.judge);
    std::vector<std::string> args = {program, dir + "judge.in", dir + "judge.ans", dir};
    args.insert(args.end(), shape.options.begin(), shape.options.end());
    int ends[2];
    make_pipe(ends);
    pid_t writer = write_team_output(shape, repeats, ends);
    close(ends[1]);
    process_result r = run_program_on_descriptor(args, ends[0], dir, [&] {
      limit_address_space();
      if (feedback_limited) limit_file_size();
    });
    close(ends[0]);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);

    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, expected.status);
    EXPECT_EQ(r.standard_error, expected.explanation);
    std::string feedback = dir + "judgemessage.txt";
    struct stat st;
    ASSERT_EQ(stat(feedback.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), kept);
    EXPECT_TRUE(same_bytes(bytes_of_file(feedback, 0, expected.start.size()), expected.start));
    std::streamoff end_offset = st.st_size - static_cast<std::streamoff>(expected.end.size());
    EXPECT_TRUE(same_bytes(
        bytes_of_file(feedback, std::max<std::streamoff>(end_offset, 0), expected.end.size()),
        expected.end));
  }
};

TEST_P(LongTeamToken, GetsThePlainVerdictInBoundedMemory) {
  expect_plain_verdict(false, long_team_token_bytes);
}

// Eight times the limit is as telling as hundreds of megabytes here.
TEST_P(LongTeamToken, KeepsTheVerdictUnderAFileSizeLimit) {
  expect_plain_verdict(true, 8 * feedback_size_limit);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LongTeamToken, cases_of(long_token_shapes), name_of_case());

// The plumbing of judging hosts: standard error a pipe that nobody reads, or
// closed, and standard output closed. The message is whole in its file and
// the verdict stands: what is written for people can neither end the run nor
// land in the feedback file.
TEST_F(Fault, StandardErrorThatCannotBeWritten) {
  std::vector<std::pair<char const *, void (*)()>> plumbing = {
      {"standard error a pipe nobody reads",
       [] {
         int ends[2];
         if (pipe(ends) != 0) _exit(126);
         close(ends[0]);
         dup2(ends[1], 2);
         close(ends[1]);
       }},
      {"standard error closed", [] { close(2); }},
      {"standard output and standard error closed", [] {
         close(1);
         close(2);
       }}};
  std::string const long_digits(200000, '1');
  struct run {
    std::string answer, team;
    std::vector<std::string> options;
    int status;
    std::string feedback;
  };
  std::vector<run> const runs = {
      {"abc\n", "abd\n", {}, 43, "String tokens mismatch\nJudge: \"abc\"\nTeam: \"abd\"\n\n"},
      // A team number long enough to be quoted as it is read.
      {"1\n",
       long_digits + "x\n",
       {"float_tolerance", "1e-6"},
       43,
       "Expected float, got: " + long_digits + "x\n"},
      {"1\n",
       "1\n",
       {"float_tolerance", "abc"},
       1,
       program + ": failed to open " + dir + "nowhere\n\n"},
      {"1\n", "1\n", {}, 42, "Correct output\n"},
  };
  for (auto [name, setup] : plumbing) {
    for (run const &each : runs) {
      SCOPED_TRACE(name +
                   (" with feedback " + testing::PrintToString(each.feedback.substr(0, 30))));
      write_file(dir + "judge.ans", each.answer);
      write_file(dir + "team", each.team);
      // The judge error names a judge answer that does not exist.
      std::string answer = each.status == 1 ? dir + "nowhere" : dir + "judge.ans";
      std::vector<std::string> command = args(answer, dir);
      command.insert(command.end(), each.options.begin(), each.options.end());
      int input = open((dir + "team").c_str(), O_RDONLY);
      process_result r = run_program_on_descriptor(command, input, dir, setup);
      close(input);
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.status, each.status);
      EXPECT_EQ(feedback(), each.feedback);
    }
  }
}

// Under a file-size limit, a message too long for it is cut, and standard
// error says so; the verdict stands. One long team token, through a file.
TEST_F(Fault, FeedbackCutByAFileSizeLimit) {
  std::string const token(10 << 20, 'x');
  write_file(dir + "judge.ans", "abc\n");
  write_file(dir + "team", token);
  int input = open((dir + "team").c_str(), O_RDONLY);
  process_result r =
      run_program_on_descriptor(args(dir + "judge.ans", dir), input, dir, limit_file_size);
  close(input);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 43);
  std::string message = "String tokens mismatch\nJudge: \"abc\"\nTeam: \"" + token + "\"\n\n";
  EXPECT_TRUE(same_bytes(feedback(), message.substr(0, feedback_size_limit)));
  EXPECT_EQ(r.standard_error,
            program_name +
                ": first difference: judge answer line 1, column 1, byte offset 0; "
                "team output line 1, column 1, byte offset 0\n"
                "  judge answer: abc\n"
                "                ^~~\n"
                "  team output:  " +
                std::string(40, 'x') + "...\n                ^" + std::string(39, '~') +
                "\n  the tokens' texts differ at the marked byte\n" + feedback_cut_short(dir));
}

// A judging host may give a validator a small stack: no buffer of the
// program's lives there. Every kind of run, under a stack of 16 KiB. The
// system places the stack's top at random, up to 8 KiB below where it
// would be, and that much of the limit is lost: the placement is turned off
// here, and 8 KiB of environment take its room, so that each run meets the
// worst placement, not one by chance.
TEST_F(Fault, SmallStack) {
  if (!address_space_limited) GTEST_SKIP() << "the address sanitizer needs a larger stack";
  // Just above the point halfway between 1 + 2^-52 and 1 + 2^-51, in 797
  // digits: only the exact value stage, on big numbers, decides it.
  std::string const halfway_decimal =
      "1.00000000000000033306690738754696212708950042724609375" + std::string(740, '0') + "1\n";
  struct run {
    std::string answer, team;
    std::vector<std::string> options;
    int status;
  };
  std::vector<run> const runs = {
      {"1 2.5 abc\n", "1 2.5 ABC\n", {}, 42},
      {"abc\n", "abd\n", {"case_sensitive"}, 43},
      {"0.5 1e-300 7\n", "0x1p-1 0 7.0000001\n", {"float_tolerance", "1e-6"}, 42},
      {"1e300\n", "-1e300\n", {"float_absolute_tolerance", "1"}, 43},
      // Numbers that take the exact value stages' longest paths: a decimal of
      // hundreds of digits at a halfway point, a hexadecimal mantissa past
      // what a double keeps.
      {"1\n", halfway_decimal, {"float_tolerance", "0"}, 43},
      {"1\n", "0x1.fffffffffffff7fffffffffffffffffffffffp1023\n", {"float_tolerance", "0"}, 43},
      {"1 \n", "1\n", {"space_change_sensitive"}, 43},
      // The explanation's exact decimal arithmetic on the texts.
      {"1.1\n", "1.0\n", {"float_absolute_tolerance", "0.1"}, 43},
      {"1\n", "1\n", {"float_tolerance"}, 1},
  };
  std::string const placement(8 << 10, 'x');
  for (run const &each : runs) {
    SCOPED_TRACE(each.answer);
    write_file(dir + "judge.ans", each.answer);
    write_file(dir + "team", each.team);
    std::vector<std::string> command = args(dir + "judge.ans", dir);
    command.insert(command.end(), each.options.begin(), each.options.end());
    int input = open((dir + "team").c_str(), O_RDONLY);
    process_result r = run_program_on_descriptor(command, input, dir, [&placement] {
      rlimit limit{16 << 10, 16 << 10};
      setrlimit(RLIMIT_STACK, &limit);
      personality(ADDR_NO_RANDOMIZE);
      clearenv();
      setenv("STACK_PLACEMENT", placement.c_str(), 1);
    });
    close(input);
    EXPECT_TRUE(r.exited) << "signal " << r.status;
    EXPECT_EQ(r.status, each.status);
    EXPECT_FALSE(feedback().empty());
  }
}

// A judge token that does not fit in the memory allowed: no verdict, no hang.
// The judge answer is a named pipe, so nothing large lands on disk.
TEST_F(Fault, JudgeTokenLargerThanMemoryAllows) {
  if (!address_space_limited) GTEST_SKIP() << "no address-space limit under the sanitizer";
  std::string answer = dir + "answer.fifo";
  ASSERT_EQ(mkfifo(answer.c_str(), 0644), 0);
  pid_t writer = fork();
  if (writer == 0) {
    int fd = open(answer.c_str(), O_WRONLY);
    std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 4096; ++i) write_all(fd, chunk.data(), chunk.size()); // 4 GiB at most
    _exit(0);
  }
  write_file(dir + "team", "x");
  int input = open((dir + "team").c_str(), O_RDONLY);
  process_result r = run_program_on_descriptor(args(answer, dir), input, dir, limit_address_space);
  close(input);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_FALSE(r.verdict()) << "status " << r.status;
  EXPECT_EQ(feedback(), program + ": out of memory reading " + answer + "\n");
  EXPECT_EQ(r.standard_error,
            program_name + ": a token in judge answer (" + answer + ") does not fit in memory\n");
}

// The descriptor on which a running program has `path` open, or -1.
int descriptor_of(pid_t pid, std::string const &path) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  DIR *listing = opendir(fds.c_str());
  if (listing == nullptr) return -1;
  int found = -1;
  while (dirent *entry = readdir(listing)) {
    char target[4096];
    ssize_t n = readlink((fds + entry->d_name).c_str(), target, sizeof target);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path)
      found = std::atoi(entry->d_name);
  }
  closedir(listing);
  return found;
}

// How far a running program has read the file on a descriptor, or -1.
long long offset_of(pid_t pid, int fd) {
  std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
  std::string key;
  long long value;
  while (info >> key >> value)
    if (key == "pos:") return value;
  return -1;
}

// The judge answer changes on disk after the program has read it, while the
// team output is still arriving. The verdict and the message are those of
// what was read: nothing is read twice, so nothing read can differ.
TEST_F(Fault, JudgeAnswerChangedWhileTheTeamOutputArrives) {
  std::string answer = dir + "judge.ans";
  std::vector<std::pair<char const *, void (*)(std::string const &)>> changes = {
      {"truncated", [](std::string const &path) { ASSERT_EQ(truncate(path.c_str(), 0), 0); }},
      {"zero byte over the first",
       [](std::string const &path) {
         int fd = open(path.c_str(), O_WRONLY);
         ASSERT_EQ(pwrite(fd, "\0", 1, 0), 1);
         close(fd);
       }},
      {"x over the first", [](std::string const &path) {
         int fd = open(path.c_str(), O_WRONLY);
         ASSERT_EQ(pwrite(fd, "x", 1, 0), 1);
         close(fd);
       }}};
  for (auto [name, change] : changes) {
    SCOPED_TRACE(name);
    write_file(answer, "ab");
    int ends[2];
    make_pipe(ends);
    write_all(ends[1], "a", 1);
    started_program started = start_program_on_descriptor(args(answer, dir), ends[0], dir, [] {});
    close(ends[0]);
    // Waits for the program to have read the whole judge answer.
    int fd = -1;
    for (int tries = 0; tries < 10000 && (fd < 0 || offset_of(started.pid, fd) < 2); ++tries) {
      if (fd < 0) fd = descriptor_of(started.pid, answer);
      usleep(1000);
    }
    EXPECT_GE(offset_of(started.pid, fd), 2) << "the program never read the judge answer";
    change(answer);
    write_all(ends[1], "c", 1);
    close(ends[1]);
    process_result r = finish_program(started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 43);
    EXPECT_EQ(feedback(), "String tokens mismatch\nJudge: \"ab\"\nTeam: \"ac\"\n\n");
    EXPECT_EQ(r.standard_error, program_name + ": first difference: judge answer line 1, column 2, "
                                               "byte offset 1; team output line 1, column 2, byte "
                                               "offset 1\n"
                                               "  judge answer: ab\n"
                                               "                ~^\n"
                                               "  team output:  ac\n"
                                               "                ~^\n"
                                               "  the tokens' texts differ at the marked byte\n");
  }
}

#endif

#endif

} // namespace
