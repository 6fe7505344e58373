// Comparison: the token-by-token walk over the judge answer and the team output.
//
// This is the plain path, the definition of every verdict: it reads one token
// from each side at a time and compares them as zero-terminated texts, so
// bytes after a zero byte inside a token take no part.
#pragma once

#include <cmath>
#include <cstring>
#include <strings.h>

#include "byte_reader.h"
#include "number.h"
#include "verdict.h"

struct comparison_settings {
  bool case_sensitive = false;
  bool space_change_sensitive = false;
  // A negative (or NaN) tolerance is not in force.
  double float_absolute_tolerance = -1.0;
  double float_relative_tolerance = -1.0;
  // Derived once the options are read: some tolerance is in force, so judge
  // tokens that read as numbers are compared by value.
  bool use_floats = false;
};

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

// In whitespace-exact mode the whitespace leading up to each judge token (or
// to the end of the judge answer) must be matched byte for byte. Bytes print
// as signed 8-bit values, so the team's end of input prints as -1.
inline void compare_whitespace(byte_reader &judge, byte_reader &team) {
  int j;
  while ((j = peek_byte(judge)) != EOF && is_space(static_cast<unsigned char>(j))) {
    get_byte(judge);
    int t = get_byte(team);
    if (t != j)
      wrong_answer("Space change error: got %d expected %d", static_cast<signed char>(t),
                   static_cast<signed char>(j));
  }
  int t = peek_byte(team);
  if (t != EOF && is_space(static_cast<unsigned char>(t))) {
    get_byte(team);
    wrong_answer("Space change error: judge out of space, got %d from team", t);
  }
}

// Both tests are inclusive; the relative one scales with the judge value
// alone. Every comparison with a NaN is false, so a NaN on either side (or
// infinities of one sign, whose difference is NaN) is rejected.
inline bool within_tolerance(comparison_settings const &s, double judge, double team) {
  double difference = std::fabs(judge - team);
  return s.float_absolute_tolerance >= difference ||
         std::fabs(judge) * s.float_relative_tolerance >= difference;
}

// A token as a number: true with its value, or false when it is none.
inline bool token_number(token t, double &value) {
  return read_number(t.text, t.size, value);
}

inline void compare_numbers(comparison_settings const &s, double judge, token team_token) {
  double team;
  if (!token_number(team_token, team))
    wrong_answer("Expected float, got: %s", terminated(team_token));
  if (!within_tolerance(s, judge, team))
    wrong_answer("Too large difference.\n Judge: %lf\n Team: %lf\n Difference: %lf\n (abs tol %lf "
                 "rel tol %lf)",
                 judge, team, judge - team, s.float_absolute_tolerance, s.float_relative_tolerance);
}

inline bool texts_equal(comparison_settings const &s, char const *judge, char const *team) {
  return (s.case_sensitive ? std::strcmp(judge, team) : strcasecmp(judge, team)) == 0;
}

// The judge answer has no more tokens: any team token is one too many.
[[noreturn]] inline void compare_end(byte_reader &team) {
  token extra;
  if (read_token(team, extra)) wrong_answer("Trailing output");
  accepted();
}

inline void compare_texts(comparison_settings const &s, token judge, token team) {
  char judge_saved, team_saved;
  char const *judge_text = terminate(judge, judge_saved);
  char const *team_text = terminate(team, team_saved);
  if (!texts_equal(s, judge_text, team_text))
    wrong_answer("String tokens mismatch\nJudge: \"%s\"\nTeam: \"%s\"\n", judge_text, team_text);
  restore_byte_after(judge, judge_saved);
  restore_byte_after(team, team_saved);
}

// One turn of the walk: returns when the pair is accepted, ends the run
// otherwise. The judge token alone decides whether a pair is numeric.
inline void compare_turn(comparison_settings const &s, byte_reader &judge, byte_reader &team) {
  if (s.space_change_sensitive) compare_whitespace(judge, team);
  token j, t;
  if (!read_token(judge, j)) compare_end(team);
  if (!read_token(team, t))
    wrong_answer("User EOF while judge had more output\n(Next judge token: %s)", terminated(j));
  double judge_value;
  if (s.use_floats && token_number(j, judge_value))
    compare_numbers(s, judge_value, t);
  else
    compare_texts(s, j, t);
}

[[noreturn]] inline void compare_plain(comparison_settings const &s, byte_reader &judge,
                                       byte_reader &team) {
  for (;;) compare_turn(s, judge, team);
}
