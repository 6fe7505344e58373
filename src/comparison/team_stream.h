// The team token judged as it is read.
//
// The plain turn (compare.h) holds both tokens whole. The judge answer is the
// judge's own file, so its tokens may cost memory; a team token may be of any
// length, so here it is never held beyond what its verdict needs:
// - compared as text, it is held only while it matches the judge token, so
//   never beyond the judge token's length and one read;
// - read as a number, it is held only as far as the buffer already holds it;
// - a message that quotes it takes its bytes as they are read.
// Verdicts and messages are the plain turn's, byte for byte.
#pragma once

#include <cstddef>
#include <cstring>

#include "comparison/compare.h"
#include "comparison/report.h"
#include "comparison/tolerance.h"
#include "input/byte_reader.h"
#include "numbers/number.h"
#include "support/byte_classes.h"
#include "support/invariant.h"

// Quotes, in a message begun in report.h, the team token's text from
// team.begin: its first `held` bytes buffered, the rest read as it comes, up
// to the token's end or its first zero byte. The bytes after a zero byte are
// read too: the message stands only once the token has ended, and a read
// error before its end is a judge error, as in the plain walk.
inline void quote_team_token(byte_reader &team, std::size_t held) {
  bool ended = quote_bytes(team.buf + team.begin, held);
  team.begin += held;
  while (!ended) {
    char const *p = team.buf + team.begin;
    char const *stop = text_end(p, team.buf + team.end);
    feedback_bytes(p, static_cast<std::size_t>(stop - p));
    team.begin += static_cast<std::size_t>(stop - p);
    ended = team.begin < team.end || !refill(team);
  }
  skip_rest_of_token(team);
}

// How the team token's text compares with the judge text: its first `matched`
// bytes (from team.begin, still buffered) equal the judge text's first ones,
// and then it either ends or goes on differently (`diverged`): a byte that
// differs, or one more than the judge text has.
struct text_match {
  std::size_t matched;
  bool diverged;
};

// Reads the team token only as far as it matches the judge text, so the bytes
// it holds never outnumber the judge text's.
inline text_match match_team_text(char const *judge_text, std::size_t judge_length, bool fold_case,
                                  byte_reader &team) {
  std::size_t matched = 0;
  for (;;) {
    char const *end = team.buf + team.end;
    for (char const *p = team.buf + team.begin + matched; p < end; ++p, ++matched) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c == '\0' || is_space(c)) return {matched, false};
      unsigned char j = static_cast<unsigned char>(judge_text[matched]);
      if (matched == judge_length ||
          (fold_case ? ascii_lower_case(c) != ascii_lower_case(j) : c != j))
        return {matched, true};
    }
    if (!refill(team)) return {matched, false};
  }
}

// The team token against the judge token as text: equal up to their first
// zero bytes, letter case folded unless it matters. The team token's first
// `begun` bytes may have been consumed already, as identical to the judge
// token's first ones (see skip_equal_stretch); the rest follows from
// team.begin.
inline void compare_text_streamed(comparison_settings const &s, byte_reader &judge_input,
                                  token judge, std::size_t begun, byte_reader &team) {
  char judge_saved;
  char const *judge_text = terminate(judge, judge_saved);
  std::size_t judge_length = std::strlen(judge_text);
  // A zero byte among the identical ones ends both texts there, equal.
  if (judge_length >= begun) {
    text_match m =
        match_team_text(judge_text + begun, judge_length - begun, !s.case_sensitive, team);
    if (m.diverged || m.matched != judge_length - begun) {
      // The lines shown around the difference have the judge's own byte
      // after the token.
      restore_byte_after(judge, judge_saved);
      std::size_t lead = begun + m.matched;
      report_difference(judge_input, token_mark(judge.text + lead, lead), team,
                        token_mark(next_byte(team) + m.matched, lead));
      terminate(judge, judge_saved);
      begin_string_tokens_mismatch(judge_text);
      feedback_bytes(judge_text, begun); // the team's first bytes, consumed as equal
      quote_team_token(team, m.matched);
      end_string_tokens_mismatch();
    }
    team.begin += m.matched;
  }
  restore_byte_after(judge, judge_saved);
  skip_rest_of_token(team); // bytes after a zero byte take no part
}

// What was kept of a team token drafted into the message, off the stack,
// which judging hosts may keep small: its window holds a line's worth of
// bytes.
inline streamed_token drafted_team_token{};

// The team token, from team.begin, against the judge's number, as
// compare_numbers compares them: read by value, and within tolerance.
//
// Mostly the token ends among the buffered bytes and is read there, as the
// plain turn reads a whole token. One that goes on is fed to the number
// scanner as it is read, held only as far as the buffer already holds it. If
// it fills the buffer while it may still turn out a number (a million digits,
// say, and then perhaps an 'x'), its bytes go into the feedback file as they
// are read, as the start of the message that says it is no number: a draft,
// taken back if the token turns out a number after all.
inline void compare_number_streamed(comparison_settings const &s, byte_reader &judge_input,
                                    token judge_token, double judge, byte_reader &team) {
  double value = 0;
  bool is_number;
  char const *start = next_byte(team);
  // A plain decimal that ends among the buffered bytes is read at once; any
  // other token goes to the scanner.
  char const *stop = read_plain_decimal(start, team.buf + team.end, value);
  is_number = stop != nullptr;
  // Bytes of the token read and still buffered, from team.begin.
  std::size_t scanned = is_number ? static_cast<std::size_t>(stop - start) : 0;
  // The token's first bytes went into the feedback file and left the buffer.
  bool drafted = false;
  // Where the token starts and the line before it, with its first bytes, for
  // the report of a difference: noted as they leave the buffer.
  streamed_token &drafted_token = drafted_team_token;
  if (!is_number || (stop == team.buf + team.end && !team.at_eof)) {
    number_scanner &scanner = fresh_scanner(scanner_use::streamed_token);
    scanned = 0;
    for (;;) {
      char const *end = team.buf + team.end;
      stop = scan_number(scanner, next_byte(team) + scanned, end);
      scanned = static_cast<std::size_t>(stop - next_byte(team));
      // Done at the token's end, or once later bytes cannot change the
      // verdict: the token is no number, or a zero byte has ended its text.
      if (stop < end || scanner.step == number_step::rejected || scanner.text_ended) break;
      if (team.end - team.begin + 1 >= team.capacity) {
        // The token fills the buffer, and reading on would grow it. Its bytes
        // hold no zero byte yet (the scanner would have seen it).
        if (!drafted) {
          drafted_token.start = position_of(team, team.begin);
          window_before(team, team.begin, drafted_token.window);
          begin_expected_float();
          drafted = true;
        }
        add_after(drafted_token.window, next_byte(team), scanned);
        feedback_bytes(next_byte(team), scanned);
        team.begin += scanned;
        scanned = 0;
      }
      if (!refill(team)) break;
    }
    is_number = number_value(scanner, value);
  }
  INVARIANT(team.begin + scanned <= team.end);
  bool accepted_pair = is_number && within_tolerance(s, judge, value);
  if (!accepted_pair) {
    if (drafted)
      report_streamed_difference(judge_input, token_mark(judge_token.text), team, drafted_token);
    else
      report_difference(judge_input, token_mark(judge_token.text), team,
                        token_mark(next_byte(team)));
  }
  if (!is_number) {
    if (!drafted) begin_expected_float();
    quote_team_token(team, scanned);
    end_expected_float();
  }
  // After a zero byte the rest takes no part, but it is read before any
  // verdict, as the plain walk reads it: a read error there is a judge error.
  team.begin += scanned;
  skip_rest_of_token(team);
  if (drafted) take_back_message();
  if (!accepted_pair) too_large_difference(s, judge, value, judge_token);
}

// One turn of the walk with the team token streamed: the plain turn's
// verdicts, with the team output held only as far as the judge token goes.
inline void compare_turn_streamed(comparison_settings const &s, byte_reader &judge,
                                  byte_reader &team) {
  if (s.space_change_sensitive) compare_whitespace(judge, team);
  token j;
  if (!read_token(judge, j)) compare_end(judge, team);
  if (!skip_whitespace(team)) team_ended_early(judge, j, team);
  double judge_value;
  if (s.use_floats && token_number(j, judge_value))
    compare_number_streamed(s, judge, j, judge_value, team);
  else
    compare_text_streamed(s, judge, j, 0, team);
}

// The rest of a turn that the bulk skip left inside a pair of tokens
// compared as text, with `begun` team bytes consumed as identical to the
// judge's (see skip_equal_stretch). The whitespace before them matched, and
// the judge token is buffered from its first byte at judge.begin.
inline void compare_begun_texts(comparison_settings const &s, byte_reader &judge, byte_reader &team,
                                std::size_t begun) {
  token j{};
  read_token(judge, j); // finds the token that starts at judge.begin
  compare_text_streamed(s, judge, j, begun, team);
}

// The walk with every team token streamed and no shortcut: the fast engine's
// turns alone. The tests run it on its own too, so that each verdict it gives
// is held to the plain walk, not only those the shortcuts leave to it.
[[noreturn]] inline void compare_streamed(comparison_settings const &s, byte_reader &judge,
                                          byte_reader &team) {
  for (;;) compare_turn_streamed(s, judge, team);
}
