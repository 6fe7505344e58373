// Differences: every wrong-answer message, each text written here alone, and
// the report of where the inputs differ. The plain walk, the streamed turn
// and the fast engine end every wrong answer through these.
#pragma once

#include <cstddef>
#include <cstring>

#include "byte_reader.h"
#include "feedback.h"
#include "fixed_notation.h"
#include "options.h"
#include "verdict.h"

inline input_position position_at(byte_reader const &r, char const *p) {
  return position_of(r, static_cast<std::size_t>(p - r.buf));
}

// Says on standard error where the first difference is, for a person about to
// look at a large output: the line and byte offset in each input.
inline void report_positions(char const *program, input_position j, input_position t) {
  explain_after_message(
      program,
      ": first difference: judge answer line %llu, byte offset %llu; "
      "team output line %llu, byte offset %llu",
      static_cast<unsigned long long>(j.line), static_cast<unsigned long long>(j.offset),
      static_cast<unsigned long long>(t.line), static_cast<unsigned long long>(t.offset));
}

// `judge_at` and `team_at` point at the bytes that differ, or where an input
// ended.
inline void report_difference(byte_reader const &judge, char const *judge_at,
                              byte_reader const &team, char const *team_at) {
  report_positions(judge.program, position_at(judge, judge_at), position_at(team, team_at));
}

// Bytes print as signed 8-bit values, so the team's end of input prints as -1.
[[noreturn]] inline void space_change_error(int team_byte, int judge_byte) {
  wrong_answer("Space change error: got %d expected %d", static_cast<signed char>(team_byte),
               static_cast<signed char>(judge_byte));
}

[[noreturn]] inline void judge_out_of_space(int team_byte) {
  wrong_answer("Space change error: judge out of space, got %d from team", team_byte);
}

[[noreturn]] inline void trailing_output() {
  wrong_answer("Trailing output");
}

[[noreturn]] inline void user_eof(char const *next_judge_text) {
  wrong_answer("User EOF while judge had more output\n(Next judge token: %s)", next_judge_text);
}

[[noreturn]] inline void too_large_difference(comparison_settings const &s, double judge,
                                              double team) {
  // Off the stack, which judging hosts may keep small.
  static fixed_text numbers[5];
  numbers[0] = six_decimals(judge);
  numbers[1] = six_decimals(team);
  numbers[2] = six_decimals(reported_difference(judge, team));
  numbers[3] = six_decimals(s.float_absolute_tolerance);
  numbers[4] = six_decimals(s.float_relative_tolerance);
  wrong_answer("Too large difference.\n Judge: %s\n Team: %s\n Difference: %s\n (abs tol %s "
               "rel tol %s)",
               numbers[0].text, numbers[1].text, numbers[2].text, numbers[3].text, numbers[4].text);
}

// The two messages that quote the team token go out in three parts: the text
// up to the token, the token's text, and the rest. The streamed turn writes
// the token's bytes as it reads them, a team token being of any length, so
// the parts are apart; from the first part on, a judge error takes the
// message back.

inline void begin_string_tokens_mismatch(char const *judge_text) {
  start_message_early();
  feedback_text("String tokens mismatch\nJudge: \"");
  feedback_text(judge_text);
  feedback_text("\"\nTeam: \"");
}

[[noreturn]] inline void end_string_tokens_mismatch() {
  wrong_answer("\"\n");
}

inline void begin_expected_float() {
  start_message_early();
  feedback_text("Expected float, got: ");
}

[[noreturn]] inline void end_expected_float() {
  wrong_answer("%s", "");
}

// Writes bytes of the team token into the message, up to the first zero byte,
// where the quoted text ends. Returns whether it ended there.
inline bool quote_bytes(char const *p, std::size_t n) {
  char const *zero = static_cast<char const *>(std::memchr(p, '\0', n));
  feedback_bytes(p, zero != nullptr ? static_cast<std::size_t>(zero - p) : n);
  return zero != nullptr;
}
