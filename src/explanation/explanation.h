// Explanations: the lines for people that follow a wrong answer's message on
// standard error. Where the inputs differ (line, column, byte offset), the
// line of each input around the difference with a marker under it, and why
// the pair is refused.
//
// They cost nothing on the way to a verdict: each input keeps the last bytes
// of its current line as they leave its buffer (byte_reader.h), and the bytes
// after a difference are read ahead only once it is found, into a small store
// that the input's next reads hand out first, so each input is still read
// once and memory stays bounded whatever a line's length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "input/byte_reader.h"
#include "run/verdict.h"
#include "support/byte_classes.h"

// One input at a difference: the byte `at`, or where the input ends, marked
// with a caret; with `in_token`, the token around it is underlined, `lead`
// bytes of it before `at` and the rest after it.
struct difference_mark {
  char const *at;
  bool in_token;
  std::size_t lead;
};

inline difference_mark byte_mark(char const *at) {
  return {at, false, 0};
}

// `lead`: the bytes of the token before `at`, which need not be held any more.
inline difference_mark token_mark(char const *at, std::size_t lead = 0) {
  return {at, true, lead};
}

// A byte as it is shown: printable ASCII as itself, a backslash doubled, the
// usual escapes for tab, carriage return, newline and zero, \xNN for the rest.
// Returns the shown width, at most 4.
inline int shown_byte(unsigned char c, char out[4]) {
  char escape = c == '\t'   ? 't'
                : c == '\r' ? 'r'
                : c == '\n' ? 'n'
                : c == '\0' ? '0'
                : c == '\\' ? '\\'
                            : 0;
  out[0] = '\\';
  if (escape != 0) {
    out[1] = escape;
    return 2;
  }
  if (c >= 0x20 && c < 0x7f) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  char const *hex = "0123456789abcdef";
  out[1] = 'x';
  out[2] = hex[c >> 4];
  out[3] = hex[c & 15];
  return 4;
}

// Adds the bytes p[0, n) to the explanation as shown, with "..." after them
// when `cut`.
inline void add_shown_bytes(char const *p, std::size_t n, bool cut) {
  char shown[4];
  for (std::size_t i = 0; i < n; ++i)
    add_bytes_to_explanation(shown, shown_byte(static_cast<unsigned char>(p[i]), shown));
  if (cut) add_bytes_to_explanation("...", 3);
}

// A token quoted in an explanation: its first bytes, up to context_after.
inline void add_quoted_token(char const *p, std::size_t n) {
  add_to_explanation("\"");
  add_shown_bytes(p, std::min(n, context_after), n > context_after);
  add_to_explanation("\"");
}

// The bytes of one input's line around a difference, as shown.
struct line_window {
  char bytes[context_before + context_after] = {};
  std::size_t size = 0;
  std::size_t at = 0; // index of the difference's byte in `bytes`
  bool cut_before = false, cut_after = false;
};

// Starts the window at buf[index] with the line's bytes before it, from the
// buffer and from the kept tail.
inline line_window window_before(byte_reader const &r, std::size_t index) {
  line_window w;
  newline_count c = count_newlines(r.count_newline_blocks, r.buf, index);
  std::size_t before_in_buffer = index - c.after_last;
  std::size_t from_buffer = std::min(before_in_buffer, context_before);
  std::size_t from_tail =
      c.newlines > 0 ? 0 : std::min(r.line_tail_size, context_before - from_buffer);
  std::uint64_t before_total = before_in_buffer + (c.newlines > 0 ? 0 : r.line_bytes_before_buf);
  w.cut_before = before_total > from_buffer + from_tail;
  std::memcpy(w.bytes, r.line_tail + r.line_tail_size - from_tail, from_tail);
  std::memcpy(w.bytes + from_tail, r.buf + index - from_buffer, from_buffer);
  w.at = w.size = from_tail + from_buffer;
  return w;
}

// Adds bytes from the difference on, up to context_after of them and the end
// of the line; the newline is shown only where it is the difference's byte.
// Returns false once the window is complete.
inline bool add_after(line_window &w, char const *p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (w.cut_after || (p[i] == '\n' && w.size > w.at)) return false;
    if (w.size - w.at == context_after) {
      w.cut_after = true;
      return false;
    }
    w.bytes[w.size++] = p[i];
    if (p[i] == '\n') return false;
  }
  return true;
}

// Completes the window with the input's bytes from buf[index] on: the
// buffered ones, then as many as it still needs read ahead.
inline void window_after(byte_reader &r, std::size_t index, line_window &w) {
  std::size_t buffered = r.end - index;
  if (!add_after(w, r.buf + index, buffered)) return;
  read_ahead(r, context_after + 1 - (w.size - w.at));
  add_after(w, r.ahead, r.ahead_size);
}

inline line_window window_at(byte_reader &r, std::size_t index) {
  line_window w = window_before(r, index);
  window_after(r, index, w);
  return w;
}

// The windows of the last difference explained, which the lines on why it
// is one quote from.
struct shown_windows {
  line_window judge, team;
};

inline shown_windows shown;

// The label before each input's line; both are as wide.
inline char const *const judge_label = "  judge answer: ";
inline char const *const team_label = "  team output:  ";

// Adds the window's line, and under it the marker: a caret under the
// difference's byte and, for a token, a tilde under each other byte of it.
inline void add_window(char const *label, line_window const &w, difference_mark const &m) {
  add_to_explanation("\n%s", label);
  if (w.cut_before) add_to_explanation("...");
  add_shown_bytes(w.bytes, w.size, w.cut_after);
  add_to_explanation("\n%*s%s", static_cast<int>(std::strlen(label)), "",
                     w.cut_before ? "   " : "");
  std::size_t first = w.at - (m.in_token ? std::min(m.lead, w.at) : 0);
  std::size_t last = w.at; // the last byte marked
  auto in_token = [&](std::size_t i) {
    return i < w.size && !is_space(static_cast<unsigned char>(w.bytes[i]));
  };
  if (m.in_token && in_token(w.at))
    while (in_token(last + 1)) ++last;
  char shown[4];
  for (std::size_t i = 0; i <= last; ++i) {
    int width = i < w.size ? shown_byte(static_cast<unsigned char>(w.bytes[i]), shown) : 1;
    for (int k = 0; k < width; ++k) {
      char mark = i < first ? ' ' : i != w.at ? '~' : k == 0 ? '^' : last > w.at ? '~' : ' ';
      if (mark != ' ' || i < w.at) add_bytes_to_explanation(&mark, 1);
    }
  }
}

// Starts the explanation of a difference: where it is in each input, and
// each input's line around it, from the windows in `shown`, with its marker.
inline void explain_windows(char const *program, input_position jp, difference_mark const &j,
                            input_position tp, difference_mark const &t) {
  begin_explanation(program);
  add_to_explanation(
      ": first difference: judge answer line %llu, column %llu, byte offset %llu; "
      "team output line %llu, column %llu, byte offset %llu",
      static_cast<unsigned long long>(jp.line), static_cast<unsigned long long>(jp.column),
      static_cast<unsigned long long>(jp.offset), static_cast<unsigned long long>(tp.line),
      static_cast<unsigned long long>(tp.column), static_cast<unsigned long long>(tp.offset));
  add_window(judge_label, shown.judge, j);
  add_window(team_label, shown.team, t);
}

// A team token whose first bytes went on as they were read, with what was
// kept of them: where it starts, and its window up to those bytes. The rest
// of the window comes from team.begin on.
struct streamed_token {
  input_position start;
  line_window window;
};

// The bytes of the window from the difference on, up to whitespace: the
// token there as shown, its first context_after bytes.
inline token shown_token(line_window &w) {
  std::size_t end = w.at;
  while (end < w.size && !is_space(static_cast<unsigned char>(w.bytes[end]))) ++end;
  return {w.bytes + w.at, end - w.at};
}

// What a whitespace byte is called, or the end of an input (EOF).
inline char const *whitespace_name(int c, char const *end_name) {
  switch (c) {
  case EOF:
    return end_name;
  case ' ':
    return "a space";
  case '\n':
    return "a newline";
  case '\r':
    return "a carriage return";
  case '\t':
    return "a tab";
  case '\v':
    return "a vertical tab";
  case '\f':
    return "a form feed";
  default:
    return "a token";
  }
}
