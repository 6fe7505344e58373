// Comparison: the token-by-token walk over the judge answer and the team output.
//
// This is the plain path, the definition of every verdict: it reads one token
// from each side at a time and compares them as zero-terminated texts, so
// bytes after a zero byte inside a token take no part.
#pragma once

#include <cstring>

#include "comparison/report.h"
#include "comparison/tolerance.h"
#include "input/byte_reader.h"
#include "numbers/number.h"
#include "run/settings.h"
#include "run/verdict.h"
#include "support/byte_classes.h"

// Zero-terminates a token in place, in the byte after it that its reader keeps
// free; `saved` receives that byte for restore_byte_after.
inline char const *terminate(token t, char &saved) {
  saved = t.text[t.size];
  t.text[t.size] = '\0';
  return t.text;
}

inline void restore_byte_after(token t, char saved) {
  t.text[t.size] = saved;
}

// For messages only: the run ends, so the byte after the token is not needed.
inline char const *terminated(token t) {
  char saved;
  return terminate(t, saved);
}

inline char const *next_byte(byte_reader const &r) {
  return r.buf + r.begin;
}

// In whitespace-exact mode the whitespace leading up to each judge token (or
// to the end of the judge answer) must be matched byte for byte.
inline void compare_whitespace(byte_reader &judge, byte_reader &team) {
  int j;
  while ((j = peek_byte(judge)) != EOF && is_space(static_cast<unsigned char>(j))) {
    int t = peek_byte(team);
    if (t != j) {
      report_difference(judge, byte_mark(next_byte(judge)), team, byte_mark(next_byte(team)));
      space_change_error(t, j);
    }
    get_byte(judge);
    get_byte(team);
  }
  int t = peek_byte(team);
  if (t != EOF && is_space(static_cast<unsigned char>(t))) {
    report_difference(judge, byte_mark(next_byte(judge)), team, byte_mark(next_byte(team)));
    judge_out_of_space(t, j);
  }
}

// A token as a number: true with its value, or false when it is none.
inline bool token_number(token t, double &value) {
  return read_number(t.text, t.size, value);
}

inline void compare_numbers(comparison_settings const &s, byte_reader &judge_input,
                            token judge_token, double judge, byte_reader &team_input,
                            token team_token) {
  double team;
  if (!token_number(team_token, team)) {
    report_difference(judge_input, token_mark(judge_token.text), team_input,
                      token_mark(team_token.text));
    begin_expected_float();
    quote_bytes(team_token.text, team_token.size);
    end_expected_float();
  }
  if (!within_tolerance(s, judge, team)) {
    report_difference(judge_input, token_mark(judge_token.text), team_input,
                      token_mark(team_token.text));
    too_large_difference(s, judge, team, judge_token);
  }
}

// Equal once the ASCII capitals A to Z are taken as a to z; every other byte
// must match as it is, whatever the locale.
inline bool equal_ignoring_case(char const *a, char const *b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (ascii_lower_case(x) != ascii_lower_case(y)) return false;
    if (x == '\0') return true;
  }
}

inline bool texts_equal(comparison_settings const &s, char const *judge, char const *team) {
  return s.case_sensitive ? std::strcmp(judge, team) == 0 : equal_ignoring_case(judge, team);
}

// Where two texts that texts_equal rejects first differ: the index of the
// first byte that differs, or where the shorter one ends.
inline std::size_t first_difference(comparison_settings const &s, char const *judge,
                                    char const *team) {
  auto folded = [&](char c) {
    auto byte = static_cast<unsigned char>(c);
    return s.case_sensitive ? byte : ascii_lower_case(byte);
  };
  std::size_t i = 0;
  while (judge[i] != '\0' && folded(judge[i]) == folded(team[i])) ++i;
  return i;
}

// The judge answer has no more tokens: any team token is one too many. A
// byte that is not whitespace starts one; it need not be read to its end.
[[noreturn]] inline void compare_end(byte_reader &judge, byte_reader &team) {
  if (skip_whitespace(team)) {
    report_difference(judge, byte_mark(next_byte(judge)), team, token_mark(next_byte(team)));
    trailing_output();
  }
  accepted();
}

[[noreturn]] inline void team_ended_early(byte_reader &judge, token judge_token,
                                          byte_reader &team) {
  report_difference(judge, token_mark(judge_token.text), team, byte_mark(next_byte(team)));
  user_eof(terminated(judge_token), judge_token.size);
}

inline void compare_texts(comparison_settings const &s, byte_reader &judge_input, token judge,
                          byte_reader &team_input, token team) {
  char judge_saved, team_saved;
  char const *judge_text = terminate(judge, judge_saved);
  char const *team_text = terminate(team, team_saved);
  if (!texts_equal(s, judge_text, team_text)) {
    std::size_t at = first_difference(s, judge_text, team_text);
    // The lines shown around the difference have their own bytes after the
    // tokens.
    restore_byte_after(judge, judge_saved);
    restore_byte_after(team, team_saved);
    report_difference(judge_input, token_mark(judge.text + at, at), team_input,
                      token_mark(team.text + at, at));
    terminate(judge, judge_saved);
    terminate(team, team_saved);
    begin_string_tokens_mismatch(judge_text);
    quote_bytes(team_text, team.size);
    end_string_tokens_mismatch();
  }
  restore_byte_after(judge, judge_saved);
  restore_byte_after(team, team_saved);
}

// One turn of the walk: returns when the pair is accepted, ends the run
// otherwise. The judge token alone decides whether a pair is numeric.
inline void compare_turn(comparison_settings const &s, byte_reader &judge, byte_reader &team) {
  if (s.space_change_sensitive) compare_whitespace(judge, team);
  token j, t;
  if (!read_token(judge, j)) compare_end(judge, team);
  if (!read_token(team, t)) team_ended_early(judge, j, team);
  double judge_value;
  if (s.use_floats && token_number(j, judge_value))
    compare_numbers(s, judge, j, judge_value, team, t);
  else
    compare_texts(s, judge, j, team, t);
}

[[noreturn]] inline void compare_plain(comparison_settings const &s, byte_reader &judge,
                                       byte_reader &team) {
  for (;;) compare_turn(s, judge, team);
}
