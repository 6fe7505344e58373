// Runs the comparison inside the test process: the feedback and the lines for
// people go to memory, and the end of the run unwinds back to the test instead
// of exiting. Inputs are Linux memory files (memfd_create), so the in-process
// tests build on Linux; other systems run the built program through the
// end-to-end tests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "comparison/compare.h"
#include "input/byte_reader.h"
#include "run/verdict.h"
#include "start/options.h"
#include "system/platform.h"

struct run_outcome {
  int status;
  std::string feedback;
  std::string explanation; // what the run wrote to standard error
  bool operator==(run_outcome const &o) const {
    return status == o.status && feedback == o.feedback && explanation == o.explanation;
  }
};

struct run_ended {
  int status;
};

inline void unwind_run_end(int status) {
  throw run_ended{status};
}

// The bytes of a memory file, from its start.
inline std::string memory_file_bytes(int fd) {
  std::string bytes;
  char chunk[4096];
  ssize_t n;
  lseek(fd, 0, SEEK_SET);
  while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

// Runs `body`, which must end the run through the verdict routines.
template <class Body> run_outcome capture_run(Body body) {
  int feedback_fd = memfd_create("feedback", MFD_CLOEXEC);
  if (feedback_fd < 0) throw std::runtime_error("memfd_create failed");
  char *explanation_data = nullptr;
  std::size_t explanation_size = 0;
  judgemessage = feedback_to({feedback_fd}, "feedback/judgemessage.txt", "validator");
  explanation_stream = open_memstream(&explanation_data, &explanation_size);
  run_end_handler = unwind_run_end;
  int status = -1; // the body returned, which a run never does
  try {
    body();
  } catch (run_ended const &end) {
    status = end.status;
  }
  std::fclose(explanation_stream);
  run_outcome outcome{status, memory_file_bytes(feedback_fd),
                      std::string(explanation_data, explanation_size)};
  close(feedback_fd);
  std::free(explanation_data);
  judgemessage = feedback_stream{};
  explanation_stream = nullptr;
  run_end_handler = nullptr;
  return outcome;
}

// For failure messages: the outcome in readable form.
inline void PrintTo(run_outcome const &o, std::ostream *out) {
  *out << "status " << o.status << ", feedback \"" << o.feedback << "\", explanation \""
       << o.explanation << "\"";
}

// An in-memory file holding `bytes`, positioned at its start.
inline input_file memory_file(std::string const &bytes) {
  int fd = memfd_create("input", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write failed");
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return {fd};
}

// A reader as the program makes one: the team output is "standard input".
inline byte_reader reader_on(input_file file, std::size_t read_size, char const *source) {
  byte_reader r;
  r.file = file;
  r.program = "validator";
  r.source = source;
  r.role = std::strcmp(source, "standard input") == 0 ? "team output" : "judge answer";
  r.read_size = read_size;
  return r;
}

// An input that holds `bytes` and then fails to read: a socket whose peer
// closed with data left unread reports the reset (ECONNRESET) once the sent
// bytes are read, and the end of input after that, as a judging host's
// socket does when the other side dies. The bytes must fit in the socket's
// buffer, some hundred kilobytes.
inline input_file failing_socket(std::string const &bytes) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    throw std::runtime_error("socketpair failed");
  bool written = write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 write(ends[1], "unread", 6) == 6;
  close(ends[0]);
  if (!written) {
    close(ends[1]);
    throw std::runtime_error("write to a socket failed");
  }
  return {ends[1]};
}

inline byte_reader reader_over(std::string const &bytes, std::size_t read_size,
                               char const *source) {
  return reader_on(memory_file(bytes), read_size, source);
}

inline void release(byte_reader &r) {
  close_input(r.file);
  free_buffer(r.buf, r.capacity);
  r = byte_reader{};
}

// The settings that the options give, read as the program reads them.
inline comparison_settings settings_for(std::vector<std::string> const &options) {
  std::vector<char *> argv = {const_cast<char *>("validator"), const_cast<char *>("in"),
                              const_cast<char *>("ans"), const_cast<char *>("feedback/")};
  for (auto const &o : options) argv.push_back(const_cast<char *>(o.c_str()));
  return read_options(static_cast<int>(argv.size()), argv.data());
}

inline std::size_t longest_token(std::string const &bytes) {
  std::size_t longest = 0, length = 0;
  for (char c : bytes) {
    length = is_space(static_cast<unsigned char>(c)) ? 0 : length + 1;
    longest = std::max(longest, length);
  }
  return longest;
}

// The largest buffer the fast engine may grow for the team output: one read,
// or twice what holds the longest judge token, since the team's bytes are
// held only while they match a judge token, and a buffer grows by doubling
// (to whole huge pages once it is large).
inline std::size_t team_buffer_bound(std::string const &judge, std::size_t read_size) {
  std::size_t doubled = 2 * (longest_token(judge) + 1);
  if (is_large_buffer(doubled))
    doubled = (doubled + large_buffer_size - 1) / large_buffer_size * large_buffer_size;
  return std::max(read_size + 1, doubled);
}
