// Lines for people: what a run says on standard error, after its message,
// for a person reading it rather than for the judging system. The notes on
// how the run was set up, the explanation of a difference, kept until the
// message is complete, and the lines that explain a judge error.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "support/compiler.h"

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

// Says what waits (the setup notes, then the explanation of a difference) and
// forgets it.
inline void say_waiting_lines(FILE *out) {
  for (int i = 0; i < setup_note_count; ++i) {
    setup_note const &note = setup_notes[i];
    std::fputs(name_for_people(note.pieces[0]), out);
    for (int k = 1; k < 6; ++k)
      if (note.pieces[k] != nullptr) std::fputs(note.pieces[k], out);
    std::fputc('\n', out);
  }
  setup_note_count = 0;
  if (explanation_after_message.program != nullptr) {
    explain({explanation_after_message.program, explanation_after_message.text});
    explanation_after_message.program = nullptr;
  }
}
