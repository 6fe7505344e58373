// The platform interface (platform.h) on POSIX systems: file descriptors and
// read(2). Included by platform.h only.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

struct input_file {
  int descriptor = -1;
};

// Arguments are bytes already, and so are the standard streams.
inline char **prepare_process(int, char **argv) {
  return argv;
}

inline bool open_input(char const *path, input_file &file) {
  file.descriptor = open(path, O_RDONLY | O_CLOEXEC);
  return file.descriptor >= 0;
}

inline input_file standard_input_file() {
  return {STDIN_FILENO};
}

inline std::ptrdiff_t read_input(input_file file, char *into, std::size_t n) {
  for (;;) {
    ssize_t got = read(file.descriptor, into, n);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

inline void close_input(input_file &file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
}

inline std::FILE *open_output_file(char const *path) {
  return std::fopen(path, "wb");
}

inline void empty_output_file(std::FILE *file) {
  std::fflush(file);
  std::rewind(file);
  int descriptor = fileno(file);
  if (descriptor >= 0 && ftruncate(descriptor, 0) != 0) return;
}

// The C libraries of POSIX systems share these words for the errors met here.
inline char const *failure_reason() {
  return std::strerror(errno);
}
