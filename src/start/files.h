// Files: the feedback file, the two judge files and the team output, opened
// once at start-up.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input/byte_reader.h"
#include "run/verdict.h"
#include "system/platform.h"

// The judge input is opened, as the judging system expects, but never read.
inline byte_reader judgein;
inline byte_reader judgeans;

// The feedback path is the prefix followed directly by the file name, so a
// directory prefix needs its trailing slash. It is kept for the whole run,
// out of the stack, which judging hosts may keep small.
inline char feedback_path[10000];

// A prefix that names a directory but lacks the separator after it writes
// the message beside the directory, not into it: the run says where it went.
inline void note_directory_prefix(char const *prefix, char const *program) {
  std::size_t length = std::strlen(prefix);
  if (length == 0 || prefix[length - 1] == '/' || prefix[length - 1] == '\\' ||
      !is_directory(prefix))
    return;
  note_after_message({program, ": note: feedback prefix '", prefix,
                      "' is a directory, but the file name is joined to it as it stands; the "
                      "message went to '",
                      feedback_path, "' (end the prefix with '/' to write into the directory)"});
}

inline feedback_stream openfeedback(char const *prefix, char const *name, char const *program) {
  std::size_t prefix_length = std::strlen(prefix), name_length = std::strlen(name);
  bool fits = prefix_length + name_length < sizeof feedback_path;
  if (fits) {
    std::memcpy(feedback_path, prefix, prefix_length);
    std::memcpy(feedback_path + prefix_length, name, name_length + 1);
  }
  output_file file;
  errno = ENAMETOOLONG;
  bool opened = fits && open_output(feedback_path, file);
  // A joined path too long for the buffer is reported in full, not cut short.
  if (!opened)
    judge_error({program, ": cannot open feedback file '", prefix, name,
                 "' for writing: ", failure_reason()},
                "%s: failed to open %s%s for writing", program, prefix, name);
  note_directory_prefix(prefix, program);
  return feedback_to(file, feedback_path, program);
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

// The team output arrives on standard input. Its reader lives here, off the
// stack, which judging hosts may keep small.
inline byte_reader team_output;

inline void open_standard_input(byte_reader &r, char const *program) {
  r.file = standard_input_file();
  r.program = program;
  r.source = "standard input";
  r.role = "team output";
}
