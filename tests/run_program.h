// Runs the validator as a judging system does: arguments, a team output on
// standard input, and the exit status, standard output and standard error to
// look at.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "test_files.h"

// The program under test: the one built beside the tests, unless the
// environment names another build of it.
inline std::string validator_path() {
  char const *other = std::getenv("VALIDATOR_UNDER_TEST");
  return other != nullptr ? other : BUILT_VALIDATOR;
}

// The program's name as its lines for people show it: the last component of its
// path.
inline std::string validator_name() {
  std::string path = validator_path();
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct process_result {
  bool exited; // ended by exit, not by a signal
  int status;  // exit status, or the signal number
  std::string standard_output;
  std::string standard_error;
  bool verdict() const { return exited && (status == 42 || status == 43); }
};

// What the program finds on standard input.
struct standard_input {
  enum class kind {
    none,       // no standard input at all: every read fails
    file,       // the file at `text`, opened for reading
    pipe,       // a pipe that holds the bytes `text`, then ends
    write_only, // the file at `text`, opened for writing only: every read fails
    directory,  // the directory at `text`: every read fails
    // a socket that holds the bytes `text`, then fails to read: its peer reset
    // the connection (Linux alone reports that so)
    failing_socket,
  };
  kind from;
  std::string text;
};

inline standard_input no_standard_input() {
  return {standard_input::kind::none, ""};
}

inline standard_input from_file(std::string const &path) {
  return {standard_input::kind::file, path};
}

// Runs args (the program first) with `input` on standard input, and standard
// output and standard error into dir's files "stdout" and "stderr".
inline process_result run_program(std::vector<std::string> const &args, standard_input const &input,
                                  std::string const &dir);

#if defined(_WIN32)
#include "process_windows.h"
#else
#include "process_posix.h"
#endif

// The usual run: judge files written into `dir`, feedback prefix `dir`, then
// the options; the team output through a file there, or as `team_through`
// says.
inline process_result run_on(std::string const &dir, std::string const &judge_answer,
                             std::string const &team_output,
                             std::vector<std::string> const &options = {},
                             standard_input::kind team_through = standard_input::kind::file) {
  write_file(dir + "judge.in", "");
  write_file(dir + "judge.ans", judge_answer);
  std::vector<std::string> args = {validator_path(), dir + "judge.in", dir + "judge.ans", dir};
  args.insert(args.end(), options.begin(), options.end());
  if (team_through != standard_input::kind::file)
    return run_program(args, {team_through, team_output}, dir);
  write_file(dir + "team.out", team_output);
  return run_program(args, from_file(dir + "team.out"), dir);
}
