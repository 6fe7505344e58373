// The feedback stream: where the run's one message goes, the feedback file or,
// until that is open, standard error.
//
// It is written through a buffer of the program's own rather than the C
// library's streams, so that:
// - a write that fails (a full disk, a file-size limit, a pipe nobody reads)
//   is seen where it happens, with its reason, and the verdict stands; the
//   file keeps the start of the message, as far as it went;
// - the start of a message written while a long team token is still read (a
//   draft) can be taken back whole, whatever became of its bytes;
// - a short message leaves in one write when the run ends.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "support/invariant.h"
#include "system/platform.h"

struct feedback_stream {
  output_file file;
  // Null while the stream is standard error, whose own failures nobody can
  // be told of; otherwise the feedback file's path, for the line that says a
  // write failed.
  char const *path = nullptr;
  // Bytes [0, used) of feedback_buffer are the message's latest, not written
  // yet.
  std::size_t used = 0;
  // errno of the first write that failed, 0 while none has. The bytes after
  // a failure are dropped: the file holds the message's start, unbroken.
  int failure = 0;
  // The program name, for that line.
  char const *program = "";
  // The file holds the start of a message written before the run's end was
  // known (see team_stream.h): a judge error, or a verdict that needs another
  // message, takes it back.
  bool started_early = false;
};

// The feedback stream, once start-up has opened the file; until then it has
// no path, and judge errors go to standard error (see judge_error).
inline feedback_stream judgemessage;

// Large enough for every message that quotes no long token, so that one
// write takes it.
inline char feedback_buffer[4096];

inline feedback_stream feedback_to(output_file file, char const *path, char const *program) {
  feedback_stream f;
  f.file = file;
  f.path = path;
  f.program = program;
  return f;
}

inline void write_feedback_now(char const *p, std::size_t n) {
  if (judgemessage.failure != 0 || n == 0) return;
  if (write_output(judgemessage.file, p, n) < n) judgemessage.failure = errno != 0 ? errno : EIO;
}

inline void flush_feedback() {
  write_feedback_now(feedback_buffer, judgemessage.used);
  judgemessage.used = 0;
}

inline void feedback_bytes(char const *p, std::size_t n) {
  if (judgemessage.used + n > sizeof feedback_buffer) flush_feedback();
  if (n >= sizeof feedback_buffer) {
    write_feedback_now(p, n);
    return;
  }
  std::memcpy(feedback_buffer + judgemessage.used, p, n);
  judgemessage.used += n;
  INVARIANT(judgemessage.used <= sizeof feedback_buffer);
}

inline void feedback_text(char const *text) {
  feedback_bytes(text, std::strlen(text));
}

// Writes a message format with its arguments. The messages use the
// conversions %s and %d alone; a %s text goes out from where it is, whatever
// its length, so a message quoting a judge token of megabytes needs no copy.
inline void feedback_format(char const *format, va_list args) {
  for (char const *p = format;;) {
    char const *percent = std::strchr(p, '%');
    if (percent == nullptr) {
      feedback_text(p);
      return;
    }
    feedback_bytes(p, static_cast<std::size_t>(percent - p));
    char conversion = percent[1];
    if (conversion == 's') {
      feedback_text(va_arg(args, char const *));
    } else if (conversion == 'd') {
      char digits[16];
      int n = std::snprintf(digits, sizeof digits, "%d", va_arg(args, int));
      feedback_bytes(digits, static_cast<std::size_t>(n));
    } else {
      feedback_bytes(percent + 1, conversion == '\0' ? 0 : 1); // "%%" is "%"
    }
    p = percent + (conversion == '\0' ? 1 : 2);
  }
}

// From here until the run ends, the message's bytes go out before its end is
// known.
inline void start_message_early() {
  judgemessage.started_early = true;
}

// Empties the feedback file: the message that follows starts it again. Where
// the file cannot be emptied (a pipe), what was written stays, and the
// failure keeps the message that follows from being written after it.
inline void take_back_message() {
  judgemessage.used = 0;
  judgemessage.started_early = false;
  judgemessage.failure = empty_output(judgemessage.file) ? 0 : errno;
}
