// Verdicts: the three ways a run ends, and the feedback stream that explains it.
//
// Every run ends in one of these routines, and each writes exactly one message.
// The exit status carries the verdict: a message lost to a full disk or cut
// by a file-size limit does not change it, and is reported on standard error.
//
// The feedback file is for the judging system and keeps its fixed messages.
// People look at standard error first, so a judge error also explains itself
// there in one line, and a wrong answer says there where the inputs differ.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "run/feedback.h"
#include "support/compiler.h"
#include "system/platform.h"

constexpr int accepted_status = 42;
constexpr int wrong_answer_status = 43;
// Anything but 42 and 43 tells the judging system that no verdict was reached.
constexpr int judge_error_status = 1;
// What a judge error leaves with: the setter's check, which gives no verdict,
// reports such trouble (a read error, say) with a status of its own.
inline int judge_error_leaves_with = judge_error_status;

// Where the lines for people go: standard error, unless a test catches them.
inline FILE *explanation_stream = nullptr;

inline FILE *explanations() {
  return explanation_stream != nullptr ? explanation_stream : stderr;
}

// Standard error is unbuffered, and the C library formats into an unbuffered
// stream through a buffer of its own on the stack, of kilobytes: too much
// for the small stacks some judging hosts give. With a buffer here it formats
// in place; the run's end flushes it. Set only when the run ends, before
// anything is written there: a run that says nothing (most accepted runs)
// does not even load the C library's stream code.
inline char standard_error_buffer[4096];

inline void buffer_standard_error() {
  std::setvbuf(stderr, standard_error_buffer, _IOFBF, sizeof standard_error_buffer);
}

// The line that explains a judge error, given as pieces written one after the
// other: nothing is cut short (a long path, say) and nothing is allocated, so
// it is written even when memory has run out.
using explanation = std::initializer_list<char const *>;

// The program's name as people see it in the lines on standard error: the
// last component of the path it was started by, so that a line starts with
// "default_validator:", not with a judging host's long path. The feedback
// file's messages keep the name as given.
inline char const *name_for_people(char const *program) {
  char const *name = program;
  for (char const *p = program; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return *name != '\0' ? name : program;
}

// Every line for people starts with the program's name, its first piece,
// which it shows as name_for_people.
inline void explain(explanation pieces) {
  FILE *out = explanations();
  bool first = true;
  for (char const *piece : pieces) {
    std::fputs(first ? name_for_people(piece) : piece, out);
    first = false;
  }
  std::fputc('\n', out);
}

// What a comparison has to say to people (where the inputs differ, and why),
// kept until the message is complete: standard error comes after the
// feedback file, so that nothing written for people, nor its failure, can
// keep the message from its file. Its room is fixed and ample for the few
// lines it holds; what would not fit is left out. The program name, which
// starts it, is kept apart.
struct later_explanation {
  char const *program = nullptr; // null: nothing to say
  char text[4096] = {};
  std::size_t size = 0;
};

inline later_explanation explanation_after_message;

inline void begin_explanation(char const *program) {
  explanation_after_message.program = program;
  explanation_after_message.size = 0;
  explanation_after_message.text[0] = '\0';
}

PRINTF_STYLE(1, 2) inline void add_to_explanation(char const *format, ...) {
  later_explanation &e = explanation_after_message;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(e.text + e.size, sizeof e.text - e.size, format, args);
  va_end(args);
  if (n > 0) e.size = std::min(e.size + static_cast<std::size_t>(n), sizeof e.text - 1);
}

// Adds p[0, n) as it is, without formatting.
inline void add_bytes_to_explanation(char const *p, std::size_t n) {
  later_explanation &e = explanation_after_message;
  n = std::min(n, sizeof e.text - 1 - e.size);
  std::memcpy(e.text + e.size, p, n);
  e.size += n;
  e.text[e.size] = '\0';
}

// Notes on how the run was set up (where the message went, a tolerance that
// is not in force), each a line of pieces that live as long as the run, the
// program's name first: said after the message too, whatever the verdict.
struct setup_note {
  char const *pieces[6] = {};
};

inline setup_note setup_notes[3];
inline int setup_note_count = 0;

inline void note_after_message(explanation pieces) {
  if (setup_note_count == 3 || pieces.size() > 6) return;
  setup_note &note = setup_notes[setup_note_count++];
  int i = 0;
  for (char const *piece : pieces) note.pieces[i++] = piece;
}

// How a finished run leaves. By default the process exits with the status.
// In-process tests and fuzz targets install a handler that unwinds instead,
// so that one process can judge many runs.
inline void (*run_end_handler)(int status) = nullptr;

[[noreturn]] inline void leave(int status) {
  if (run_end_handler != nullptr) run_end_handler(status);
  // Everything is written: nothing is left for exit's handlers to do.
  std::_Exit(status);
}

// Ends the run: the message is written out first and is then whole; then
// the lines for people, `why` last. A message that could not be written is
// said on standard error; the status carries the verdict all the same.
[[noreturn]] inline void end_run(int status, explanation why = {}) {
  judgemessage.started_early = false; // the message, if any, is whole
  flush_feedback();
  bool later_explanation = explanation_after_message.program != nullptr;
  bool write_failed = judgemessage.failure != 0 && judgemessage.path != nullptr;
  if (setup_note_count == 0 && !later_explanation && !write_failed && why.size() == 0)
    leave(status); // nothing to say on standard error
  if (explanation_stream == nullptr) buffer_standard_error();
  FILE *out = explanations();
  for (int i = 0; i < setup_note_count; ++i) {
    setup_note const &note = setup_notes[i];
    std::fputs(name_for_people(note.pieces[0]), out);
    for (int k = 1; k < 6; ++k)
      if (note.pieces[k] != nullptr) std::fputs(note.pieces[k], out);
    std::fputc('\n', out);
  }
  setup_note_count = 0;
  if (later_explanation) {
    explain({explanation_after_message.program, explanation_after_message.text});
    explanation_after_message.program = nullptr;
  }
  if (write_failed) {
    errno = judgemessage.failure;
    explain({judgemessage.program, ": cannot write feedback file '", judgemessage.path,
             "': ", failure_reason()});
  }
  if (why.size() > 0) explain(why);
  std::fflush(out);
  leave(status);
}

// Writes the message and the newline that every message but the accepted one
// ends with, whatever the format already ends in.
inline void write_message(char const *format, va_list args) {
  feedback_format(format, args);
  feedback_bytes("\n", 1);
}

[[noreturn]] PRINTF_STYLE(1, 2) inline void wrong_answer(char const *format, ...) {
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
  end_run(wrong_answer_status);
}

// The message goes to the feedback file, or to standard error while that is
// not open yet; either way the explaining line follows it on standard error.
// A difference found before (a read error while its message was being
// written) is no verdict: neither its message nor its explanation stays.
[[noreturn]] PRINTF_STYLE(2, 3) inline void judge_error(explanation why, char const *format, ...) {
  if (judgemessage.path == nullptr) judgemessage = feedback_to(standard_error_file(), nullptr, "");
  if (judgemessage.started_early) take_back_message();
  explanation_after_message.program = nullptr;
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
  end_run(judge_error_leaves_with, why);
}

[[noreturn]] inline void accepted() {
  feedback_bytes("Correct output\n", 15);
  end_run(accepted_status);
}
