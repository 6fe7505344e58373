// Starting the program on POSIX systems: fork and exec. Included by
// run_program.h only.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// A started run of the program, to be finished by finish_program.
struct started_program {
  pid_t pid;
  std::string output_path, error_path;
};

// Starts args with standard input from `input_fd` (none when -1), and an
// optional step run in the child before exec (resource limits, say).
template <class ChildSetup>
started_program start_program_on_descriptor(std::vector<std::string> const &args, int input_fd,
                                            std::string const &dir, ChildSetup setup) {
  std::string output_path = dir + "stdout", error_path = dir + "stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (input_fd >= 0) dup2(input_fd, 0);
    int output_fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(output_fd, 1);
    int error_fd = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(error_fd, 2);
    if (input_fd < 0) close(0); // last, so that no file opened here takes its place
    setup();
    std::vector<char *> argv;
    for (auto const &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return {pid, output_path, error_path};
}

inline process_result finish_program(started_program const &started) {
  int wstatus = 0;
  waitpid(started.pid, &wstatus, 0);
  process_result result;
  result.exited = WIFEXITED(wstatus);
  result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
  result.standard_output = read_file(started.output_path);
  result.standard_error = read_file(started.error_path);
  return result;
}

// Runs args with standard input from `input_fd` (none when -1), and an
// optional step run in the child before exec (resource limits, say).
template <class ChildSetup>
process_result run_program_on_descriptor(std::vector<std::string> const &args, int input_fd,
                                         std::string const &dir, ChildSetup setup) {
  return finish_program(start_program_on_descriptor(args, input_fd, dir, setup));
}

// The read end of a pipe that a writer process fills with `bytes`, then
// closes. A reader that stops early ends the writer by SIGPIPE.
inline int pipe_holding(std::string const &bytes, pid_t &writer) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  writer = fork();
  if (writer == 0) {
    close(ends[0]);
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(ends[1]);
  return ends[0];
}

// A socket that holds `bytes` (at most what its buffer takes), then fails to
// read: its peer closed with data of its own left unread, so that reading past
// the bytes reports a reset.
inline int failing_socket_holding(std::string const &bytes) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
  bool written = write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 write(ends[1], "unread", 6) == 6;
  close(ends[0]);
  if (written) return ends[1];
  close(ends[1]);
  return -1;
}

inline int open_standard_input(standard_input const &input, pid_t &writer) {
  switch (input.from) {
  case standard_input::kind::none:
    return -1;
  case standard_input::kind::file:
    return open(input.text.c_str(), O_RDONLY);
  case standard_input::kind::pipe:
    return pipe_holding(input.text, writer);
  case standard_input::kind::write_only:
    return open(input.text.c_str(), O_WRONLY | O_CREAT, 0644);
  case standard_input::kind::directory:
    return open(input.text.c_str(), O_RDONLY | O_DIRECTORY);
  case standard_input::kind::failing_socket:
    return failing_socket_holding(input.text);
  }
  return -1;
}

inline process_result run_program(std::vector<std::string> const &args, standard_input const &input,
                                  std::string const &dir) {
  pid_t writer = -1;
  int input_fd = open_standard_input(input, writer);
  process_result result = run_program_on_descriptor(args, input_fd, dir, [] {});
  if (input_fd >= 0) close(input_fd);
  if (writer > 0) waitpid(writer, nullptr, 0);
  return result;
}
