// Runs the comparison inside the test process: the feedback goes to memory and
// the end of the run unwinds back to the test instead of exiting.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "byte_reader.h"
#include "verdict.h"

struct run_outcome {
  int status;
  std::string feedback;
  bool operator==(run_outcome const &o) const {
    return status == o.status && feedback == o.feedback;
  }
};

struct run_ended {
  int status;
};

inline void unwind_run_end(int status) {
  throw run_ended{status};
}

// Runs `body`, which must end the run through the verdict routines.
template <class Body> run_outcome capture_run(Body body) {
  char *data = nullptr;
  std::size_t size = 0;
  FILE *stream = open_memstream(&data, &size);
  judgemessage = stream;
  run_end_handler = unwind_run_end;
  int status = -1; // the body returned, which a run never does
  try {
    body();
  } catch (run_ended const &end) {
    status = end.status;
  }
  std::fclose(stream);
  std::string feedback(data, size);
  std::free(data);
  judgemessage = nullptr;
  run_end_handler = nullptr;
  return {status, feedback};
}

// An in-memory file holding `bytes`, positioned at its start.
inline int memory_file(std::string const &bytes) {
  int fd = memfd_create("input", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write failed");
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

inline byte_reader reader_on(int fd, std::size_t read_size, char const *source) {
  byte_reader r;
  r.fd = fd;
  r.program = "validator";
  r.source = source;
  r.read_size = read_size;
  return r;
}

inline byte_reader reader_over(std::string const &bytes, std::size_t read_size,
                               char const *source) {
  return reader_on(memory_file(bytes), read_size, source);
}

inline void release(byte_reader &r) {
  close(r.fd);
  std::free(r.buf);
  r = byte_reader{};
}
