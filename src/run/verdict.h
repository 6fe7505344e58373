// Verdicts: the three ways a run ends, each with its one message in the
// feedback stream, then the lines for people (lines_for_people.h).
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
#include "run/lines_for_people.h"
#include "support/compiler.h"
#include "system/platform.h"

constexpr int accepted_status = 42;
constexpr int wrong_answer_status = 43;
// Anything but 42 and 43 tells the judging system that no verdict was reached.
constexpr int judge_error_status = 1;
// What a judge error leaves with: the setter's check, which gives no verdict,
// reports such trouble (a read error, say) with a status of its own.
inline int judge_error_leaves_with = judge_error_status;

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
  bool waiting = setup_note_count > 0 || explanation_after_message.program != nullptr;
  bool write_failed = judgemessage.failure != 0 && judgemessage.path != nullptr;
  if (!waiting && !write_failed && why.size() == 0) leave(status); // nothing to say
  if (explanation_stream == nullptr) buffer_standard_error();
  FILE *out = explanations();
  say_waiting_lines(out);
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
