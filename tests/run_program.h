// Runs the validator as a judging system does: arguments, a team output on
// standard input, and the exit status, standard output and standard error to
// look at.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The program under test: the one built beside the tests, unless the
// environment names another build of it.
inline std::string validator_path() {
  char const *other = std::getenv("VALIDATOR_UNDER_TEST");
  return other != nullptr ? other : BUILT_VALIDATOR;
}

struct process_result {
  bool exited; // ended by exit, not by a signal
  int status;  // exit status, or the signal number
  std::string standard_output;
  std::string standard_error;
  bool verdict() const { return exited && (status == 42 || status == 43); }
};

inline std::string read_file(std::string const &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(std::string const &path, std::string const &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool file_exists(std::string const &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A fresh directory for one test's files.
inline std::string scratch_directory() {
  char pattern[] = "/tmp/validator-test-XXXXXX";
  return std::string(mkdtemp(pattern)) + "/";
}

// Runs argv with standard input from `input_fd` (closed when -1), and an
// optional step run in the child before exec (resource limits, say).
template <class ChildSetup>
process_result run_program(std::vector<std::string> const &args, int input_fd,
                           std::string const &dir, ChildSetup setup) {
  std::string output_path = dir + "stdout", error_path = dir + "stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (input_fd >= 0) {
      dup2(input_fd, 0);
    } else {
      close(0);
    }
    int output_fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output_fd, 1);
    int error_fd = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(error_fd, 2);
    setup();
    std::vector<char *> argv;
    for (auto const &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  process_result result;
  result.exited = WIFEXITED(wstatus);
  result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
  result.standard_output = read_file(output_path);
  result.standard_error = read_file(error_path);
  return result;
}

inline process_result run_program(std::vector<std::string> const &args, int input_fd,
                                  std::string const &dir) {
  return run_program(args, input_fd, dir, [] {});
}

// The usual run: judge files and team output written into `dir`, feedback
// prefix `dir`, then the options.
inline process_result run_on(std::string const &dir, std::string const &judge_answer,
                             std::string const &team_output,
                             std::vector<std::string> const &options = {}) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judge.ans", judge_answer);
  write_file(dir + "team.out", team_output);
  std::vector<std::string> args = {validator_path(), dir + "judge.in", dir + "judge.ans", dir};
  args.insert(args.end(), options.begin(), options.end());
  int input = open((dir + "team.out").c_str(), O_RDONLY);
  process_result result = run_program(args, input, dir);
  close(input);
  return result;
}
