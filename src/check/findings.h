// The setter's check: its findings, stored and printed. Findings of one kind
// are grouped over all the answers of a problem, with their count and first
// places, so that a million lines give a few; each group is described in
// words once, at its first finding, and printed as compilers print theirs
// (judge_ans:LINE:COLUMN: what and why). Findings about the options, which
// have no place, start with "options: "; the summary starts with "summary: ".
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/compiler.h"

// Listed in the order their lines come when several share a place.
enum finding_kind {
  no_token,
  byte_order_mark,
  long_token,
  zero_byte,
  control_byte,
  byte_outside_ascii,
  non_finite_number,
  hexadecimal_number,       // numbers only in the C library's forms:
  dangling_exponent_number, // each its own group, named by its own words
  comma_or_percent,
  zero_under_relative,
  below_double_spacing,
  integer_number,
  coarse_number,
  decimal_as_text,
  negative_zero_as_text,
  carriage_return,
  leading_space,
  space_run,
  tab_between_tokens,
  trailing_space,
  blank_lines,
  no_final_newline,
  finding_kinds
};

// Each kind's name in the summary.
inline char const *const finding_names[finding_kinds] = {
    "no-token",          "byte-order-mark",  "long-token",      "zero-byte",
    "control-byte",      "outside-ascii",    "non-finite",      "hexadecimal",
    "dangling-exponent", "comma-or-percent", "zero-relative",   "below-double-spacing",
    "integers",          "few-digits",       "decimal-as-text", "negative-zero",
    "carriage-return",   "leading-space",    "space-run",       "tab",
    "trailing-space",    "blank-lines",      "no-final-newline"};

// A place in one of the problem's answers (an index into answer_paths).
struct text_place {
  std::uint64_t line, column;
  std::uint32_t file;
};

// The paths of the answers checked, for the places.
inline char const *const *answer_paths = nullptr;

// The places named for each kind; the others are only counted.
constexpr int named_places = 3;

struct finding_group {
  std::uint64_t count;
  text_place places[named_places];
  // The first finding in words, with what a correct output gets and what to
  // do: written once, so that counting the others costs nothing.
  char what[512];
};

// finding_kinds of them, from the heap when a check starts (forget_findings):
// off the stack, which judging hosts may keep small, and out of the static
// storage, where a judging run, which never uses them, would find the statics
// it does use spread over more pages.
inline finding_group *finding_groups = nullptr;
inline char quoted_token[32 * 4 + 8];

// Where the findings and the summary go: standard output, unless a test
// catches them.
inline FILE *check_output_stream = nullptr;

inline FILE *check_output() {
  return check_output_stream != nullptr ? check_output_stream : stdout;
}

// Counts a finding; true for the first of its kind, which the caller then
// describes.
inline bool first_of_kind(finding_kind kind, text_place place) {
  finding_group &g = finding_groups[kind];
  if (g.count < named_places) g.places[g.count] = place;
  return g.count++ == 0;
}

PRINTF_STYLE(2, 3) inline void describe(finding_kind kind, char const *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(finding_groups[kind].what, sizeof finding_groups[kind].what, format, args);
  va_end(args);
}

// A token for a message: at most 32 bytes of it, control bytes as \xHH, and
// "..." where it goes on. Bytes outside ASCII pass as they are, so that
// UTF-8 text reads as written.
inline char const *quote(char const *p, std::size_t n) {
  std::size_t shown = n > 32 ? 32 : n;
  while (shown < n && shown > 0 && (static_cast<unsigned char>(p[shown]) & 0xC0) == 0x80) --shown;
  char *out = quoted_token;
  for (std::size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == 0x7F)
      out += std::snprintf(out, 5, "\\x%02X", c);
    else
      *out++ = static_cast<char>(c);
  }
  std::strcpy(out, shown < n ? "..." : "");
  return quoted_token;
}

inline void print_place(FILE *out, text_place p, bool with_path) {
  if (with_path) std::fprintf(out, "%s:", answer_paths[p.file]);
  std::fprintf(out, "%llu:%llu", static_cast<unsigned long long>(p.line),
               static_cast<unsigned long long>(p.column));
}

// The group's first place, its words, and the count and later places where
// it has more; a later place in another answer is named with its path.
inline void print_group(finding_group const &g) {
  FILE *out = check_output();
  print_place(out, g.places[0], true);
  std::fprintf(out, ": %s", g.what);
  if (g.count > 1) {
    std::fprintf(out, " [%llu in all; also at", static_cast<unsigned long long>(g.count));
    for (std::uint64_t i = 1; i < g.count && i < named_places; ++i) {
      std::fputs(i == 1 ? " " : ", ", out);
      print_place(out, g.places[i], g.places[i].file != g.places[0].file);
    }
    std::fputs(g.count > named_places ? ", ...]" : "]", out);
  }
  std::fputc('\n', out);
}

inline bool comes_before(text_place a, text_place b) {
  if (a.file != b.file) return a.file < b.file;
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Prints the groups in the order of their first places, and returns how many.
inline int print_groups() {
  bool printed[finding_kinds] = {};
  int lines = 0;
  for (;;) {
    int next = -1;
    for (int k = 0; k < finding_kinds; ++k)
      if (finding_groups[k].count > 0 && !printed[k] &&
          (next < 0 || comes_before(finding_groups[k].places[0], finding_groups[next].places[0])))
        next = k;
    if (next < 0) return lines;
    print_group(finding_groups[next]);
    printed[next] = true;
    ++lines;
  }
}

// Forgets the findings of an earlier check (a test runs many in one
// process); false when memory has run out.
inline bool forget_findings() {
  if (finding_groups == nullptr)
    finding_groups =
        static_cast<finding_group *>(std::malloc(finding_kinds * sizeof *finding_groups));
  if (finding_groups == nullptr) return false;
  std::memset(finding_groups, 0, finding_kinds * sizeof *finding_groups);
  return true;
}
