// The platform interface (platform.h) on POSIX systems: file descriptors and
// read(2). Included by platform.h only.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

struct input_file {
  int descriptor = -1;
};

// Arguments are bytes already, and so are the standard streams. Descriptors
// are taken lowest first, so opening the null device fills the gap each
// closed standard descriptor leaves, in turn.
inline char **prepare_process(int, char **argv) {
  // One poll tells which are closed: it marks those POLLNVAL.
  pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (poll(standard, 3, 0) >= 0)
    for (pollfd const &stream : standard)
      if ((stream.revents & POLLNVAL) != 0) open("/dev/null", stream.fd == 0 ? O_RDONLY : O_WRONLY);
  // A write to a pipe that nobody reads, or past a file-size limit, then
  // fails (EPIPE, EFBIG) rather than ending the process: a blocked signal
  // stays pending and is never delivered. One call for both.
  sigset_t write_signals;
  sigemptyset(&write_signals);
  sigaddset(&write_signals, SIGPIPE);
  sigaddset(&write_signals, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &write_signals, nullptr);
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

inline std::int64_t input_size(input_file file) {
  struct stat status;
  if (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

inline void close_input(input_file &file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
}

struct output_file {
  int descriptor = -1;
};

inline bool open_output(char const *path, output_file &file) {
  file.descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return file.descriptor >= 0;
}

inline output_file standard_error_file() {
  return {STDERR_FILENO};
}

inline bool is_directory(char const *path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

inline std::size_t write_output(output_file file, char const *p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t wrote = write(file.descriptor, p + done, n - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote == 0 || errno != EINTR) {
      if (wrote == 0) errno = EIO;
      break;
    }
  }
  return done;
}

inline bool empty_output(output_file file) {
  return ftruncate(file.descriptor, 0) == 0 && lseek(file.descriptor, 0, SEEK_SET) == 0;
}

inline void close_output(output_file &file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
}

#if defined(__linux__)
// Mapped from the system directly, with the advice to use huge pages (only
// advice: without them, nothing changes), and grown by remapping.
inline char *allocate_large_buffer(std::size_t n) {
  void *p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  madvise(p, n, MADV_HUGEPAGE);
  return static_cast<char *>(p);
}

inline char *grow_large_buffer(char *buffer, std::size_t size, std::size_t n) {
  void *p = mremap(buffer, size, n, MREMAP_MAYMOVE);
  return p == MAP_FAILED ? nullptr : static_cast<char *>(p);
}

inline void free_large_buffer(char *buffer, std::size_t size) {
  munmap(buffer, size);
}
#else
// Other systems have no way to grow a mapping in place: the C library's heap.
#include "system/heap_buffers.h"
#endif

// The C libraries of POSIX systems share these words for the errors met here.
inline char const *failure_reason() {
  return std::strerror(errno);
}
