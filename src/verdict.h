// Verdicts: the three ways a run ends, and the feedback stream that explains it.
//
// Every run ends in one of these routines, and each writes exactly one message.
// The exit status carries the verdict; writes to the feedback stream are not
// checked, because a message lost to a full disk must not change the verdict.
//
// The feedback file is for the judging system and keeps its fixed messages.
// People look at standard error first, so a judge error also explains itself
// there in one line, and a wrong answer says there where the inputs differ.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// The feedback file, once start-up has opened it; until then judge errors go to
// standard error.
inline FILE *judgemessage = nullptr;

constexpr int accepted_status = 42;
constexpr int wrong_answer_status = 43;
// Anything but 42 and 43 tells the judging system that no verdict was reached.
constexpr int judge_error_status = 1;

// Where the lines for people go: standard error, unless a test catches them.
inline FILE *explanation_stream = nullptr;

inline FILE *explanations() {
  return explanation_stream != nullptr ? explanation_stream : stderr;
}

// The line that explains a judge error, given as pieces written one after the
// other: nothing is cut short (a long path, say) and nothing is allocated, so
// it is written even when memory has run out.
using explanation = std::initializer_list<char const *>;

inline void explain(explanation pieces) {
  FILE *out = explanations();
  for (char const *piece : pieces) std::fputs(piece, out);
  std::fputc('\n', out);
}

// How a finished run leaves. By default the process exits with the status,
// which flushes the feedback stream. In-process tests and fuzz targets install
// a handler that unwinds instead, so that one process can judge many runs.
inline void (*run_end_handler)(int status) = nullptr;

// Lets the compiler check the arguments of a printf-style format against it,
// where it can.
#if defined(__GNUC__)
#define PRINTF_STYLE(format_index, first_argument)                                                 \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define PRINTF_STYLE(format_index, first_argument)
#endif

// A message that quotes a long team token is written while the token is read
// (see team_stream.h), so the feedback file may hold the start of a message
// before the run's end is known. While it does, this is set to what takes
// the start back, and a judge error calls it first: the file must hold the
// judge error's message alone.
inline void (*take_back_message)() = nullptr;

[[noreturn]] inline void end_run(int status) {
  take_back_message = nullptr; // the message, if any, is whole
  if (run_end_handler != nullptr) run_end_handler(status);
  std::exit(status);
}

// Writes the message and the newline that every message but the accepted one
// ends with, whatever the format already ends in.
inline void write_message(char const *format, va_list args) {
  std::vfprintf(judgemessage, format, args);
  std::fputc('\n', judgemessage);
}

[[noreturn]] PRINTF_STYLE(1, 2) inline void wrong_answer(char const *format, ...) {
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
  end_run(wrong_answer_status);
}

// The message goes to the feedback file, or to standard error while that is not
// open yet; either way the explaining line follows it on standard error.
[[noreturn]] PRINTF_STYLE(2, 3) inline void judge_error(explanation why, char const *format, ...) {
  if (judgemessage == nullptr) judgemessage = stderr;
  if (take_back_message != nullptr) take_back_message();
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
  std::fflush(judgemessage);
  explain(why);
  end_run(judge_error_status);
}

// Bytes of a message written in parts (see team_stream.h), which
// wrong_answer then ends.
inline void message_bytes(char const *bytes, std::size_t n) {
  std::fwrite(bytes, 1, n, judgemessage);
}

[[noreturn]] inline void accepted() {
  std::fputs("Correct output\n", judgemessage);
  end_run(accepted_status);
}
