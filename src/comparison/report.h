// Differences: every wrong-answer message, each text written here alone, and
// the report of where the inputs differ. The plain walk, the streamed turn
// and the fast engine end every wrong answer through these.
#pragma once

#include <cstddef>
#include <cstring>

#include "comparison/fixed_notation.h"
#include "explanation/explanation.h"
#include "explanation/number_explanation.h"
#include "input/byte_reader.h"
#include "run/feedback.h"
#include "run/settings.h"
#include "run/verdict.h"
#include "support/compiler.h"

// Says on standard error, after the message, where the first difference
// is: the line, column and byte offset in each input, and each input's line
// around it with a marker.
ON_WAY_OUT inline void report_difference(byte_reader &judge, difference_mark judge_mark,
                                         byte_reader &team, difference_mark team_mark) {
  std::size_t judge_index = static_cast<std::size_t>(judge_mark.at - judge.buf);
  std::size_t team_index = static_cast<std::size_t>(team_mark.at - team.buf);
  window_at(judge, judge_index, shown.judge);
  window_at(team, team_index, shown.team);
  explain_windows(judge.program, position_of(judge, judge_index), judge_mark,
                  position_of(team, team_index), team_mark);
}

// The same for a team token whose first bytes are no longer held, from what
// was kept of them.
ON_WAY_OUT inline void report_streamed_difference(byte_reader &judge, difference_mark judge_mark,
                                                  byte_reader &team,
                                                  streamed_token const &team_token) {
  std::size_t judge_index = static_cast<std::size_t>(judge_mark.at - judge.buf);
  window_at(judge, judge_index, shown.judge);
  shown.team = team_token.window;
  window_after(team, team.begin, shown.team);
  explain_windows(judge.program, position_of(judge, judge_index), judge_mark, team_token.start,
                  token_mark(nullptr));
}

// Bytes print as signed 8-bit values, so the team's end of input prints as -1.
[[noreturn]] ON_WAY_OUT inline void space_change_error(int team_byte, int judge_byte) {
  add_to_explanation("\n  expected %s, found %s", whitespace_name(judge_byte, ""),
                     whitespace_name(team_byte, "the end of the output"));
  wrong_answer("Space change error: got %d expected %d", static_cast<signed char>(team_byte),
               static_cast<signed char>(judge_byte));
}

// The judge answer's whitespace ended (at `judge_byte`, a token's first byte
// or EOF) where the team's goes on.
[[noreturn]] ON_WAY_OUT inline void judge_out_of_space(int team_byte, int judge_byte) {
  add_to_explanation("\n  expected %s, found %s",
                     judge_byte == EOF ? "the end of the output" : "the next token",
                     whitespace_name(team_byte, ""));
  wrong_answer("Space change error: judge out of space, got %d from team", team_byte);
}

[[noreturn]] ON_WAY_OUT inline void trailing_output() {
  token extra = shown_token(shown.team);
  add_to_explanation("\n  the team output goes on after the judge answer ends, with \"");
  add_shown_bytes(extra.text, extra.size,
                  shown.team.cut_after &&
                      extra.text + extra.size == shown.team.bytes + shown.team.size);
  add_to_explanation("\"");
  wrong_answer("Trailing output");
}

// `next_judge_text` is the judge token, zero-terminated, of `size` bytes.
[[noreturn]] ON_WAY_OUT inline void user_eof(char const *next_judge_text, std::size_t size) {
  add_to_explanation("\n  the team output ends where the judge answer goes on with ");
  add_quoted_token(next_judge_text, size);
  wrong_answer("User EOF while judge had more output\n(Next judge token: %s)", next_judge_text);
}

[[noreturn]] ON_WAY_OUT inline void too_large_difference(comparison_settings const &s, double judge,
                                                         double team, token judge_text) {
  explain_number_pair(s, judge, team, judge_text);
  explain_zero_bytes();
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

ON_WAY_OUT inline void begin_string_tokens_mismatch(char const *judge_text) {
  start_message_early();
  feedback_text("String tokens mismatch\nJudge: \"");
  feedback_text(judge_text);
  feedback_text("\"\nTeam: \"");
}

// Why two text tokens differ, from the windows shown: one ends first, or a
// byte differs. A zero byte ends a token's text.
inline void explain_text_difference() {
  auto ends_at = [](line_window const &w) {
    return w.at == w.size || w.bytes[w.at] == '\0' ||
           is_space(static_cast<unsigned char>(w.bytes[w.at]));
  };
  bool judge_ends = ends_at(shown.judge), team_ends = ends_at(shown.team);
  add_to_explanation("\n  %s", team_ends    ? "the team token's text ends before the judge's"
                               : judge_ends ? "the team token's text goes on after the judge's"
                                            : "the tokens' texts differ at the marked byte");
  explain_zero_bytes();
}

[[noreturn]] ON_WAY_OUT inline void end_string_tokens_mismatch() {
  explain_text_difference();
  wrong_answer("\"\n");
}

ON_WAY_OUT inline void begin_expected_float() {
  start_message_early();
  feedback_text("Expected float, got: ");
}

[[noreturn]] ON_WAY_OUT inline void end_expected_float() {
  add_to_explanation("\n  the judge token is a number, compared by value under a tolerance; the "
                     "team token is no number");
  explain_zero_bytes();
  wrong_answer("%s", "");
}

// Writes bytes of the team token into the message, up to the first zero byte,
// where the quoted text ends. Returns whether it ended there.
inline bool quote_bytes(char const *p, std::size_t n) {
  char const *zero = static_cast<char const *>(std::memchr(p, '\0', n));
  feedback_bytes(p, zero != nullptr ? static_cast<std::size_t>(zero - p) : n);
  return zero != nullptr;
}
