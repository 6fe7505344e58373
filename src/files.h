// Files: the feedback file, the two judge files and the team output, opened
// once at start-up.
#pragma once

#include <cerrno>
#include <cstdio>

#include "byte_reader.h"
#include "platform.h"
#include "verdict.h"

// The judge input is opened, as the judging system expects, but never read.
inline byte_reader judgein;
inline byte_reader judgeans;

// The feedback path is the prefix followed directly by the file name, so a
// directory prefix needs its trailing slash.
inline FILE *openfeedback(char const *prefix, char const *name, char const *program) {
  char path[10000];
  int length = std::snprintf(path, sizeof path, "%s%s", prefix, name);
  FILE *file = nullptr;
  errno = ENAMETOOLONG;
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof path) file = open_output_file(path);
  // A joined path too long for the buffer is reported in full, not cut short.
  if (file == nullptr)
    judge_error({program, ": cannot open feedback file '", prefix, name,
                 "' for writing: ", failure_reason()},
                "%s: failed to open %s%s for writing", program, prefix, name);
  return file;
}

// Takes back everything written to the feedback file, which then starts again
// from its beginning. As with every write to the feedback file, failure is not
// checked: a file that cannot be emptied keeps the bytes after the next
// message.
inline void empty_feedback_file() {
  empty_output_file(judgemessage);
}

// `role` names the file in the explaining line: "judge input", "judge answer".
inline void openfile(byte_reader &r, char const *path, char const *program, char const *role) {
  if (!open_input(path, r.file))
    judge_error({program, ": cannot open ", role, " '", path, "': ", failure_reason()},
                "%s: failed to open %s\n", program, path);
  r.program = program;
  r.source = path;
  r.role = role;
}

// The team output arrives on standard input.
inline byte_reader standard_input(char const *program) {
  byte_reader r;
  r.file = standard_input_file();
  r.program = program;
  r.source = "standard input";
  r.role = "team output";
  return r;
}
