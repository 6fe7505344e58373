// The platform interface (platform.h) on POSIX systems: file descriptors,
// read(2) and pread(2). Included by platform.h only.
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

inline bool read_input_at(input_file file, char *into, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    // Where off_t is 32 bits, offsets past 2 GiB cannot be asked for.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
      errno = EOVERFLOW;
      return false;
    }
    ssize_t got = pread(file.descriptor, into, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) errno = EIO; // the file was cut short since it was first read
    if (got <= 0) return false;
    into += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

inline bool is_regular_file(input_file file) {
  struct stat status;
  return fstat(file.descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

inline void close_input(input_file &file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
}

inline std::FILE *open_output_file(char const *path) {
  return std::fopen(path, "wb");
}

// The C libraries of POSIX systems share these words for the errors met here.
inline char const *failure_reason() {
  return std::strerror(errno);
}
