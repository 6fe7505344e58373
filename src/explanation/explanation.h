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
#include <cstdint>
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

// How many columns each side of a difference a line shows, and a quoted
// token at most: with the labels, a line of about 100 columns.
constexpr int shown_columns_before = 40;
constexpr int shown_columns_after = 40;

// A byte as it is shown escaped: a backslash doubled, the usual escapes for
// tab, carriage return, newline and zero, \xNN for the rest. Printable ASCII
// shows as itself. Returns the shown width, at most 4.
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

// The columns a terminal gives a character outside ASCII: 2 for the wide
// characters of East Asian scripts and for emoji, 0 for combining marks, 1
// for the rest. A table of the main blocks, the same on every system,
// rather than the C library's, which depends on the locale.
inline int character_columns(std::uint32_t c) {
  if ((c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
      (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f))
    return 0;
  if ((c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0x303e) ||
      (c >= 0x3041 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3) ||
      (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
      (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) ||
      (c >= 0x1f300 && c <= 0x1f64f) || (c >= 0x1f900 && c <= 0x1f9ff) ||
      (c >= 0x20000 && c <= 0x3fffd))
    return 2;
  return 1;
}

// One character of an input as shown: a valid UTF-8 sequence of a character
// that prints shows as it is; any other byte (one that is not valid UTF-8, a
// control character, a character that reorders or hides text) is shown
// escaped, alone.
struct shown_character {
  int size;     // bytes of the input it takes
  int columns;  // columns it is shown in
  bool escaped; // shown as escapes of its bytes, not as it is
};

// The character at p, of the n bytes there.
inline shown_character character_at(char const *p, std::size_t n) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  shown_character escaped{1, 0, true};
  char out[4];
  escaped.columns = shown_byte(c, out);
  if (c < 0x80) return c >= 0x20 && c < 0x7f && c != '\\' ? shown_character{1, 1, false} : escaped;
  int size = c >= 0xc2 && c <= 0xdf   ? 2
             : c >= 0xe0 && c <= 0xef ? 3
             : c >= 0xf0 && c <= 0xf4 ? 4
                                      : 0;
  if (size == 0 || n < static_cast<std::size_t>(size)) return escaped;
  std::uint32_t code = c & (0x7f >> size);
  for (int i = 1; i < size; ++i) {
    if (!is_continuation_byte(p[i])) return escaped;
    code = code << 6 | (static_cast<unsigned char>(p[i]) & 0x3f);
  }
  bool overlong = (size == 3 && code < 0x800) || (size == 4 && code < 0x10000);
  bool surrogate = code >= 0xd800 && code <= 0xdfff;
  bool control = code < 0xa0; // C1 controls
  bool hides = (code >= 0x200b && code <= 0x200f) || (code >= 0x2028 && code <= 0x202e) ||
               (code >= 0x2060 && code <= 0x206f) || code == 0xfeff || code > 0x10ffff;
  if (overlong || surrogate || control || hides) return escaped;
  return {size, character_columns(code), false};
}

// Whether p[0, n), at the end of bytes cut short, is the start of a UTF-8
// sequence that the cut broke: left out rather than shown escaped.
inline bool broken_by_cut(char const *p, std::size_t n) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  std::size_t size = c >= 0xc2 && c <= 0xdf   ? 2
                     : c >= 0xe0 && c <= 0xef ? 3
                     : c >= 0xf0 && c <= 0xf4 ? 4
                                              : 0;
  if (n >= size) return false;
  for (std::size_t i = 1; i < n; ++i)
    if (!is_continuation_byte(p[i])) return false;
  return true;
}

// Adds the character at p as shown.
inline void add_character(char const *p, shown_character const &c) {
  if (!c.escaped) {
    add_bytes_to_explanation(p, static_cast<std::size_t>(c.size));
    return;
  }
  char shown[4];
  add_bytes_to_explanation(shown, shown_byte(static_cast<unsigned char>(*p), shown));
}

// Adds the bytes p[0, n) to the explanation as shown, up to
// shown_columns_after columns, with "..." after them when they go on or
// `cut`.
inline void add_shown_bytes(char const *p, std::size_t n, bool cut) {
  int columns = 0;
  std::size_t i = 0;
  while (i < n) {
    if (cut && broken_by_cut(p + i, n - i)) break;
    shown_character c = character_at(p + i, n - i);
    if (columns + c.columns > shown_columns_after) {
      cut = true;
      break;
    }
    add_character(p + i, c);
    columns += c.columns;
    i += static_cast<std::size_t>(c.size);
  }
  if (cut) add_bytes_to_explanation("...", 3);
}

// A token quoted in an explanation: its first characters, as many as
// shown_columns_after columns hold.
inline void add_quoted_token(char const *p, std::size_t n) {
  add_to_explanation("\"");
  add_shown_bytes(p, n, false);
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
// buffer and from the kept tail. Windows are filled where they live, never
// on the stack, which judging hosts may keep small.
inline void window_before(byte_reader const &r, std::size_t index, line_window &w) {
  w = line_window{};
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

inline void window_at(byte_reader &r, std::size_t index, line_window &w) {
  window_before(r, index, w);
  window_after(r, index, w);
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

// The characters of a window, as shown: where each starts in the window's
// bytes and how it is shown. At most one a byte.
struct window_characters {
  std::uint16_t start[context_before + context_after + 1] = {};
  shown_character character[context_before + context_after] = {};
  int count = 0;
};

inline window_characters characters_shown;

// Adds the window's line, and under it the marker: a caret under the
// difference's character and, for a token, a tilde under each other column
// of it. Of the line it shows about shown_columns_before columns before the
// difference and shown_columns_after from it on; a character that a cut of
// the window broke is left out.
inline void add_window(char const *label, line_window const &w, difference_mark const &m) {
  window_characters &cs = characters_shown;
  cs.count = 0;
  std::size_t i = 0;
  if (w.cut_before)
    while (i < w.at && i < 3 && is_continuation_byte(w.bytes[i])) ++i;
  int difference = -1; // the character that holds byte `at`
  while (i < w.size) {
    if (w.cut_after && i > w.at && broken_by_cut(w.bytes + i, w.size - i)) break;
    shown_character c = character_at(w.bytes + i, w.size - i);
    if (i <= w.at && w.at < i + static_cast<std::size_t>(c.size)) difference = cs.count;
    cs.start[cs.count] = static_cast<std::uint16_t>(i);
    cs.character[cs.count++] = c;
    i += static_cast<std::size_t>(c.size);
  }
  cs.start[cs.count] = static_cast<std::uint16_t>(i);
  // The end of the input, or of the line, gets a column of its own for the
  // caret.
  if (difference < 0) difference = cs.count;
  int first = difference, columns = 0;
  while (first > 0 && columns + cs.character[first - 1].columns <= shown_columns_before)
    columns += cs.character[--first].columns;
  int last = difference; // one past the last character shown
  columns = 0;
  while (last < cs.count &&
         (last == difference || columns + cs.character[last].columns <= shown_columns_after))
    columns += cs.character[last++].columns;
  bool cut_before = w.cut_before || first > 0;
  bool cut_after = w.cut_after || last < cs.count;

  add_to_explanation("\n%s", label);
  if (cut_before) add_to_explanation("...");
  for (int k = first; k < last; ++k) add_character(w.bytes + cs.start[k], cs.character[k]);
  if (cut_after) add_bytes_to_explanation("...", 3);
  add_to_explanation("\n%*s%s", static_cast<int>(std::strlen(label)), "", cut_before ? "   " : "");
  // The token marked: from its first byte (or the first shown) to the
  // whitespace after it (or the last shown).
  auto is_token = [&](int k) {
    return k < last && !is_space(static_cast<unsigned char>(w.bytes[cs.start[k]]));
  };
  int token_first = difference, token_last = difference;
  if (m.in_token) {
    std::size_t token_start = w.at - std::min(m.lead, w.at);
    while (token_first > first && cs.start[token_first] > token_start) --token_first;
    if (is_token(difference))
      while (is_token(token_last + 1)) ++token_last;
  }
  for (int k = first; k <= token_last; ++k) {
    // The end of the input has a column for the caret; a combining mark has
    // none, but for the caret when it is the one that differs.
    int width = k < cs.count ? cs.character[k].columns : 1;
    if (k == difference) width = std::max(width, 1);
    for (int column = 0; column < width; ++column) {
      char mark = k < token_first           ? ' '
                  : k != difference         ? '~'
                  : column == 0             ? '^'
                  : token_last > difference ? '~'
                                            : ' ';
      if (mark != ' ' || k < difference) add_bytes_to_explanation(&mark, 1);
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

// A zero byte in the token shown from the marked byte on ends the token's
// text there: the comparison ignores what follows it. Says so, for
// each input whose token has one, with the bytes left out.
inline void explain_zero_byte(char const *whose, line_window &w) {
  token t = shown_token(w);
  char const *zero = static_cast<char const *>(std::memchr(t.text, '\0', t.size));
  if (zero == nullptr) return;
  char const *after = zero + 1;
  std::size_t left = static_cast<std::size_t>(t.text + t.size - after);
  bool cut = w.cut_after && t.text + t.size == w.bytes + w.size;
  add_to_explanation("\n  a zero byte ends the %s token's text: the comparison stops there", whose);
  if (left == 0 && !cut) return;
  add_to_explanation(", and \"");
  add_shown_bytes(after, left, cut);
  add_to_explanation("\" after it was left uncompared");
}

inline void explain_zero_bytes() {
  explain_zero_byte("judge", shown.judge);
  explain_zero_byte("team", shown.team);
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
