// The whole picture of a run, for a person at a terminal rather than for a
// judging system: with the option word all_differences, after the usual
// message and explanation, standard error says how many token pairs differ
// of how many compared, the first few differences with their places and
// both texts, for numbers the largest absolute and relative differences
// with their places and the tolerance in force, and where either output
// ends early or goes on.
//
// The verdict is the streamed walk's (team_stream.h), which the tests hold
// to the plain walk's, so the exit status and the feedback bytes are those
// of a run without the word. Before it each turn looks at the team token
// where the buffer already holds it, for the numbers' differences; once the
// run has its verdict, the walk goes on to both inputs' ends for the rest
// of the picture, with the feedback file done. Each input is read once, and
// a team token is held only up to a bound. Judging systems never pass the
// word, and without it none of this runs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "comparison/compare.h"
#include "comparison/team_stream.h"
#include "comparison/tolerance.h"
#include "explanation/explanation.h"
#include "explanation/number_explanation.h"
#include "input/byte_reader.h"
#include "run/settings.h"
#include "run/verdict.h"

// The line of a byte of an input, counted on from the last one asked: each
// byte's newlines are counted once, those that left the buffer by the
// reader.
struct line_cursor {
  std::uint64_t offset = 0;
  std::uint64_t line = 1;
};

inline std::uint64_t line_at(line_cursor &c, byte_reader const &r, char const *p) {
  std::uint64_t buffer_start = r.end_offset - r.end;
  std::uint64_t offset = buffer_start + static_cast<std::uint64_t>(p - r.buf);
  if (c.offset < buffer_start) {
    c.line = r.newlines_before_buf + 1;
    c.offset = buffer_start;
  }
  c.line +=
      count_newlines(r.count_newline_blocks, r.buf + (c.offset - buffer_start), offset - c.offset)
          .newlines;
  c.offset = offset;
  return c.line;
}

// Where a pair is: its number from 1 and each token's line.
struct pair_place {
  std::uint64_t pair, judge_line, team_line;
};

// The first bytes of a token, enough to show it.
struct token_start {
  char bytes[64] = {};
  std::size_t size = 0;
  bool more = false;
};

inline void keep_start(token_start &k, char const *p, std::size_t n, bool more) {
  k.size = std::min(n, sizeof k.bytes);
  std::memcpy(k.bytes, p, k.size);
  k.more = more || n > k.size;
}

struct shown_difference {
  pair_place place{};
  token_start judge, team;
  bool numbers = false;
  double difference = 0;
};

// A team token is held up to this many bytes, or the judge token's length
// and one more: enough to compare any text exactly. A longer team token is
// read by value only where it fits.
constexpr std::size_t whole_picture_token_bound = std::size_t{1} << 20;
constexpr int differences_shown = 5;

struct whole_picture_state {
  comparison_settings settings;
  byte_reader *judge = nullptr, *team = nullptr;
  line_cursor judge_lines, team_lines;
  bool verdict_given = false; // the walk goes on after the verdict
  int verdict = 0;
  std::uint64_t pairs = 0, differing = 0;
  shown_difference shown[differences_shown];
  int shown_count = 0;
  // The pair of the turn in progress, until its verdict.
  shown_difference current;
  bool current_numbers = false;
  double current_judge_value = 0, current_team_value = 0;
  // Numbers: pairs where both tokens read as numbers, whether or not a
  // tolerance is in force.
  std::uint64_t number_pairs = 0, no_number_difference = 0;
  double largest_absolute = -1, largest_relative = -1;
  pair_place largest_absolute_at{}, largest_relative_at{};
  // Whitespace, under space_change_sensitive.
  std::uint64_t whitespace_differences = 0;
  pair_place first_whitespace_difference{};
  // Tokens of one input past the other's end, and the line of the first.
  std::uint64_t judge_tokens_left = 0, team_tokens_extra = 0;
  std::uint64_t judge_left_line = 0, team_extra_line = 0;
  bool stopped = false; // a judge error ended the walk after the verdict
  // The byte after the judge token of the turn in progress, which the
  // comparison may have overwritten with a zero to end the token's text.
  char *judge_byte_after = nullptr;
  char judge_byte_after_was = 0;
};

inline whole_picture_state picture;

inline void count_number_pair(double judge, double team, pair_place place) {
  whole_picture_state &p = picture;
  ++p.number_pairs;
  double absolute = std::fabs(judge - team);
  if (std::isnan(absolute)) {
    ++p.no_number_difference;
    return;
  }
  if (absolute > p.largest_absolute) p.largest_absolute = absolute, p.largest_absolute_at = place;
  double relative = absolute / std::fabs(judge);
  if (!std::isnan(relative) && relative > p.largest_relative)
    p.largest_relative = relative, p.largest_relative_at = place;
}

inline void count_difference(shown_difference const &d) {
  if (picture.shown_count < differences_shown) picture.shown[picture.shown_count++] = d;
  ++picture.differing;
}

// Starts a pair: its place, and the first bytes of the judge token.
inline void start_pair(byte_reader &judge, token j, byte_reader &team, char const *team_token) {
  whole_picture_state &p = picture;
  ++p.pairs;
  p.current = shown_difference{};
  p.current.place = {p.pairs, line_at(p.judge_lines, judge, j.text),
                     line_at(p.team_lines, team, team_token)};
  keep_start(p.current.judge, j.text, j.size, false);
  p.current_numbers = false;
}

// Both tokens of the current pair read as numbers.
inline void pair_of_numbers(double judge, double team) {
  whole_picture_state &p = picture;
  p.current_numbers = p.current.numbers = true;
  p.current_judge_value = judge;
  p.current_team_value = team;
  p.current.difference = std::fabs(judge - team);
}

// The team token at team.begin, where it ends within what the buffer holds
// or takes without growing: false when it does not.
inline bool peek_team_token(byte_reader &team, token &t) {
  std::size_t size = 0;
  for (;;) {
    char *p = team.buf + team.begin;
    char const *stop = token_end(p + size, team.buf + team.end);
    size = static_cast<std::size_t>(stop - p);
    if (stop < team.buf + team.end || team.at_eof) break;
    if (team.end - team.begin + 2 >= team.capacity) return false; // reading on would grow it
    if (!refill(team)) break;
  }
  t = {team.buf + team.begin, size};
  return true;
}

// The bytes shown of a token in the picture.
inline void add_token_start(token_start const &k) {
  add_to_explanation("\"");
  add_shown_bytes(k.bytes, k.size, k.more);
  add_to_explanation("\"");
}

inline void add_place(pair_place const &at) {
  add_to_explanation("pair %llu (judge line %llu, team line %llu)",
                     static_cast<unsigned long long>(at.pair),
                     static_cast<unsigned long long>(at.judge_line),
                     static_cast<unsigned long long>(at.team_line));
}

// Says the picture, after everything else on standard error.
[[noreturn]] inline void say_whole_picture(int status) {
  whole_picture_state &p = picture;
  comparison_settings const &s = p.settings;
  begin_explanation(p.judge->program);
  add_to_explanation(": the whole picture (all_differences): ");
  if (p.differing == 0)
    add_to_explanation("all %llu token pair%s match", static_cast<unsigned long long>(p.pairs),
                       p.pairs == 1 ? "" : "s");
  else
    add_to_explanation("%llu of %llu token pairs differ",
                       static_cast<unsigned long long>(p.differing),
                       static_cast<unsigned long long>(p.pairs));
  for (int i = 0; i < p.shown_count; ++i) {
    shown_difference const &d = p.shown[i];
    add_to_explanation("\n  ");
    add_place(d.place);
    add_to_explanation(": judge ");
    add_token_start(d.judge);
    add_to_explanation(", team ");
    add_token_start(d.team);
    if (d.numbers) add_to_explanation(", difference %s", shortest_text(d.difference).text);
  }
  if (p.differing > static_cast<std::uint64_t>(p.shown_count))
    add_to_explanation("\n  and %llu more",
                       static_cast<unsigned long long>(p.differing - p.shown_count));
  if (p.number_pairs > 0) {
    add_to_explanation("\n  %llu pair%s of numbers",
                       static_cast<unsigned long long>(p.number_pairs),
                       p.number_pairs == 1 ? "" : "s");
    if (p.largest_absolute >= 0) {
      add_to_explanation("; largest absolute difference %s at ",
                         shortest_text(p.largest_absolute).text);
      add_place(p.largest_absolute_at);
    }
    if (p.largest_relative >= 0) {
      add_to_explanation("; largest relative difference %s at ",
                         shortest_text(p.largest_relative).text);
      add_place(p.largest_relative_at);
    }
    if (p.no_number_difference > 0)
      add_to_explanation("; %llu with a difference that is no number (NaN or infinities)",
                         static_cast<unsigned long long>(p.no_number_difference));
  }
  bool absolute = s.float_absolute_tolerance >= 0, relative = s.float_relative_tolerance >= 0;
  if (!s.use_floats)
    add_to_explanation("\n  no tolerance in force: numbers are compared as text");
  else
    add_to_explanation("\n  in force: %s%s%s%s%s", absolute ? "float_absolute_tolerance " : "",
                       absolute ? shortest_text(s.float_absolute_tolerance).text : "",
                       absolute && relative ? ", " : "",
                       relative ? "float_relative_tolerance " : "",
                       relative ? shortest_text(s.float_relative_tolerance).text : "");
  if (p.whitespace_differences > 0) {
    add_to_explanation("\n  whitespace differs in %llu place%s, first before ",
                       static_cast<unsigned long long>(p.whitespace_differences),
                       p.whitespace_differences == 1 ? "" : "s");
    add_place(p.first_whitespace_difference);
  }
  if (p.judge_tokens_left > 0)
    add_to_explanation("\n  the team output ends early: %llu judge token%s left over, from judge "
                       "line %llu",
                       static_cast<unsigned long long>(p.judge_tokens_left),
                       p.judge_tokens_left == 1 ? "" : "s",
                       static_cast<unsigned long long>(p.judge_left_line));
  if (p.team_tokens_extra > 0)
    add_to_explanation("\n  the team output goes on after the judge answer ends: %llu more "
                       "token%s, from team line %llu",
                       static_cast<unsigned long long>(p.team_tokens_extra),
                       p.team_tokens_extra == 1 ? "" : "s",
                       static_cast<unsigned long long>(p.team_extra_line));
  if (p.stopped)
    add_to_explanation("\n  (the walk stopped at the judge error above: the picture is of the "
                       "inputs up to there)");
  later_explanation &e = explanation_after_message;
  explain({e.program, e.text});
  std::fflush(explanations());
  std::_Exit(status);
}

// Counts the tokens left in `r` after its counterpart ended, with the line
// of the first.
inline std::uint64_t count_tokens_left(byte_reader &r, line_cursor &lines, std::uint64_t &line) {
  std::uint64_t count = 0;
  while (skip_whitespace(r)) {
    if (count++ == 0) line = line_at(lines, r, r.buf + r.begin);
    skip_rest_of_token(r);
  }
  return count;
}

// Whitespace under space_change_sensitive, after the verdict: the runs
// before each judge token must match byte for byte. Says whether they do.
inline bool whitespace_runs_match(byte_reader &judge, byte_reader &team) {
  bool match = true;
  int j;
  while ((j = peek_byte(judge)) != EOF && is_space(static_cast<unsigned char>(j))) {
    if (peek_byte(team) != j) match = false;
    get_byte(judge);
    if (match) get_byte(team);
  }
  int t = peek_byte(team);
  if (t != EOF && is_space(static_cast<unsigned char>(t))) match = false;
  skip_whitespace(team);
  return match;
}

// The judge text (zero-terminated) against the team token as text, letter
// case folded unless it matters; a zero byte ends either text. `cut`: the
// team token goes on past t.
inline bool texts_match(comparison_settings const &s, char const *judge, token t, bool cut) {
  char const *zero = static_cast<char const *>(std::memchr(t.text, '\0', t.size));
  std::size_t team_length = zero != nullptr ? static_cast<std::size_t>(zero - t.text) : t.size;
  if (zero == nullptr && cut) return false; // longer than the judge token
  if (std::strlen(judge) != team_length) return false;
  for (std::size_t i = 0; i < team_length; ++i) {
    unsigned char a = static_cast<unsigned char>(judge[i]),
                  b = static_cast<unsigned char>(t.text[i]);
    if (s.case_sensitive ? a != b : ascii_lower_case(a) != ascii_lower_case(b)) return false;
  }
  return true;
}

// The walk after the verdict, to both inputs' ends: each pair judged as the
// comparison judges it, with the team token held up to a bound.
[[noreturn]] inline void walk_on_after_verdict() {
  whole_picture_state &p = picture;
  comparison_settings const &s = p.settings;
  byte_reader &judge = *p.judge, &team = *p.team;
  for (;;) {
    if (s.space_change_sensitive && !whitespace_runs_match(judge, team)) {
      if (p.whitespace_differences++ == 0)
        p.first_whitespace_difference = {p.pairs + 1,
                                         line_at(p.judge_lines, judge, judge.buf + judge.begin),
                                         line_at(p.team_lines, team, team.buf + team.begin)};
    }
    token j;
    if (!read_token(judge, j)) {
      p.team_tokens_extra += count_tokens_left(team, p.team_lines, p.team_extra_line);
      say_whole_picture(p.verdict);
    }
    if (!skip_whitespace(team)) {
      if (p.judge_tokens_left == 0) p.judge_left_line = line_at(p.judge_lines, judge, j.text);
      std::uint64_t line;
      p.judge_tokens_left += 1 + count_tokens_left(judge, p.judge_lines, line);
      say_whole_picture(p.verdict);
    }
    // Held up to the bound; the judge token stays valid, since only the team
    // reader reads on.
    std::size_t bound = std::max(whole_picture_token_bound, j.size + 1);
    std::size_t size = 0;
    bool cut = false;
    for (;;) {
      char const *stop = token_end(team.buf + team.begin + size, team.buf + team.end);
      size = static_cast<std::size_t>(stop - (team.buf + team.begin));
      if (stop < team.buf + team.end) break;
      if (size >= bound) {
        cut = true;
        break;
      }
      if (!refill(team)) break;
    }
    token t{team.buf + team.begin, size};
    start_pair(judge, j, team, t.text);
    keep_start(p.current.team, t.text, t.size, cut);
    char saved;
    char const *judge_text = terminate(j, saved);
    double judge_value = 0, team_value = 0;
    bool judge_number = read_number(j.text, j.size, judge_value);
    bool team_number = !cut && read_number(t.text, t.size, team_value);
    if (judge_number && team_number) pair_of_numbers(judge_value, team_value);
    bool match = s.use_floats && judge_number
                     ? team_number && within_tolerance(s, judge_value, team_value)
                     : texts_match(s, judge_text, t, cut);
    restore_byte_after(j, saved);
    if (p.current_numbers) count_number_pair(judge_value, team_value, p.current.place);
    if (!match) count_difference(p.current);
    team.begin += size;
    if (cut) skip_rest_of_token(team);
  }
}

// How the run ends with the word: the verdict's message and explanation are
// out; the picture follows.
inline void whole_picture_end(int status) {
  whole_picture_state &p = picture;
  if (p.verdict_given) {
    // A judge error after the verdict (a read error, say): the verdict
    // stands, and the picture is of what was read.
    p.stopped = true;
    say_whole_picture(p.verdict);
  }
  if (status != accepted_status && status != wrong_answer_status) return;
  p.verdict_given = true;
  p.verdict = status;
  if (p.judge_byte_after != nullptr) *p.judge_byte_after = p.judge_byte_after_was;
  if (status == accepted_status) say_whole_picture(status);
  // The first difference: the pair in progress, or its whitespace, or one
  // output's end.
  if (p.current.place.pair != 0) {
    if (p.current_numbers)
      count_number_pair(p.current_judge_value, p.current_team_value, p.current.place);
    count_difference(p.current);
  } else if (p.whitespace_differences > 0) {
    // Counted: the walk goes on after it.
    skip_whitespace(*p.judge);
    skip_whitespace(*p.team);
  }
  // Its message is written: judge errors from here on go to standard error.
  judgemessage = feedback_to(standard_error_file(), nullptr, judgemessage.program);
  walk_on_after_verdict();
}

// The walk with the word: the streamed turn, with each pair noted first.
[[noreturn]] inline void compare_with_whole_picture(comparison_settings const &s,
                                                    byte_reader &judge, byte_reader &team) {
  whole_picture_state &p = picture;
  p.settings = s;
  p.judge = &judge;
  p.team = &team;
  run_end_handler = whole_picture_end;
  for (;;) {
    p.current.place.pair = 0;
    p.judge_byte_after = nullptr;
    if (s.space_change_sensitive) {
      std::uint64_t judge_line = line_at(p.judge_lines, judge, judge.buf + judge.begin);
      std::uint64_t team_line = line_at(p.team_lines, team, team.buf + team.begin);
      // A difference here is the first, and a whitespace one.
      p.first_whitespace_difference = {p.pairs + 1, judge_line, team_line};
      p.whitespace_differences = 1;
      compare_whitespace(judge, team);
      p.whitespace_differences = 0;
    }
    token j;
    if (!read_token(judge, j)) {
      compare_end(judge, team); // the walk after the verdict counts the team's tokens left
    }
    p.judge_byte_after = j.text + j.size;
    p.judge_byte_after_was = j.text[j.size];
    if (!skip_whitespace(team)) {
      p.judge_left_line = line_at(p.judge_lines, judge, j.text);
      p.judge_tokens_left = 1;
      team_ended_early(judge, j, team);
    }
    start_pair(judge, j, team, team.buf + team.begin);
    token t;
    bool whole = peek_team_token(team, t);
    if (!whole) t = {team.buf + team.begin, team.end - team.begin};
    keep_start(p.current.team, t.text, t.size, !whole);
    double judge_value = 0, team_value = 0;
    bool judge_number = read_number(j.text, j.size, judge_value);
    if (judge_number && whole && read_number(t.text, t.size, team_value))
      pair_of_numbers(judge_value, team_value);
    if (s.use_floats && judge_number)
      compare_number_streamed(s, judge, j, judge_value, team);
    else
      compare_text_streamed(s, judge, j, 0, team);
    if (p.current_numbers) count_number_pair(judge_value, team_value, p.current.place);
  }
}
