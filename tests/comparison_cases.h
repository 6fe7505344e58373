// Comparison cases shared by the in-process and the end-to-end tests: a judge
// answer, a team output and the options, with the exit status and the exact
// feedback bytes they must give.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// One comparison case: both inputs as bytes, the options as given on the command line, and the
// outcome that every path must report for them.
struct comparison_case {
  // Printed as the case's label by PrintTo, so it must be a string that lives as long as the
  // table, such as a literal.
  char const *name;
  // Held as std::string so that zero bytes inside survive. Cases that hold one build it with the
  // ""s literal (for example "ab\0cd"s), because a plain char const * literal would stop at the
  // first zero.
  std::string judge;
  // The team output, under the same rule as the judge answer: any byte value, zero bytes included,
  // and possibly empty.
  std::string team;
  // A flat list of words: a flag alone ("case_sensitive", "space_change_sensitive") or a tolerance
  // name followed by its value ("float_tolerance", "1e-6"). Several may appear; in
  // last_tolerance_wins a later absolute tolerance of 0.1 follows a general one of 1, and the pair
  // 1 against 1.5 still passes.
  std::vector<std::string> options;
  // Every case in the table expects 42 when the output is accepted or 43 when it is refused.
  int status;
  // The exact bytes expected in the feedback, compared whole, trailing newlines included.
  std::string feedback;
};

// Test names carry the case's name; its bytes would only clutter the listing.
inline void PrintTo(comparison_case const &c, std::ostream *out) { *out << c.name; }

// The feedback of every accepted case, newline included.
inline std::string const correct = "Correct output\n";

// Quotes both tokens as they are read. For example, mismatch("yes", "YES") gives String tokens
// mismatch, then Judge: "yes" and Team: "YES" on their own lines, then a blank line. Where a token
// holds a zero byte, the cases pass only the part before it, as in mismatch("ab", "x").
inline std::string mismatch(std::string const &judge, std::string const &team) {
  return "String tokens mismatch\nJudge: \"" + judge + "\"\nTeam: \"" + team + "\"\n\n";
}

inline std::string too_large(char const *judge, char const *team, char const *difference,
                             char const *tolerances) {
  // Starting from std::string makes each + a concatenation; adding two char const * values
  // directly would not compile.
  return std::string("Too large difference.\n Judge: ") + judge + "\n Team: " + team +
         "\n Difference: " + difference + "\n (abs tol " + tolerances + ")\n";
}

using std::string_literals::operator""s;

// An inline variable, so every test file that includes this header shares one table. Where a hex
// escape is followed by a letter that is also a hex digit, as in high_bytes_not_whitespace, the
// literal is split ("a\xa0" "b") because \xa0b would otherwise be read as one escape. The long
// cases build 100000 and 5000 byte tokens at run time, so that tokens span many reads.
inline std::vector<comparison_case> const comparison_cases = {
    // Tokens as text: whitespace of any amount and kind is skipped.
    {"both_empty", "", "", {}, 42, correct},
    {"empty_judge_whitespace_team", "", " \n\t\r\v\f", {}, 42, correct},
    {"empty_judge_token_team", "", "\n x", {}, 43, "Trailing output\n"},
    {"trailing_token", "1 2\n", "1 2\n3\n", {}, 43, "Trailing output\n"},
    {"lines_against_spaces", "1\n2\n", "1   2", {}, 42, correct},
    {"crlf_against_lf", "a\nb\n", "a\r\nb\r\n", {}, 42, correct},
    {"every_whitespace_byte", "a\tb\nc\vd\fe\rf g", "a b c d e f\t\ng", {}, 42, correct},
    {"last_token_without_newline", "a bc", "a\nbc\n", {}, 42, correct},
    {"team_ends_early", "a b c\n", "a b\n", {}, 43,
     "User EOF while judge had more output\n(Next judge token: c)\n"},
    {"team_empty", "x\n", "", {}, 43, "User EOF while judge had more output\n(Next judge token: x)\n"},
    {"case_folded", "yes Hello", "YES hELLO", {}, 42, correct},
    {"case_sensitive", "yes", "YES", {"case_sensitive"}, 43, mismatch("yes", "YES")},
    {"case_sensitive_equal", "Yes", "Yes", {"case_sensitive"}, 42, correct},
    {"number_as_text", "1.0", "1", {}, 43, mismatch("1.0", "1")},
    {"prefix_is_not_equal", "abc", "ab", {}, 43, mismatch("abc", "ab")},
    {"longer_is_not_equal", "ab", "abc", {}, 43, mismatch("ab", "abc")},
    {"only_ascii_letters_fold", "\xc3\xa9", "\xc3\x89", {}, 43, mismatch("\xc3\xa9", "\xc3\x89")},
    {"high_bytes_equal", "\x80\xff \xa0", "\x80\xff \xa0", {}, 42, correct},
    {"high_bytes_not_whitespace", "a b", "a\xa0"
                                         "b",
     {}, 43, mismatch("a", "a\xa0"
                           "b")},
    {"bytes_after_zero_ignored", "ab\0cd"s, "AB\0xy"s, {}, 42, correct},
    {"message_stops_at_zero", "ab\0cd"s, "x\0yz"s, {}, 43, mismatch("ab", "x")},
    {"zero_byte_token_is_empty", "\0"s, "\0abc"s, {}, 42, correct},
    {"control_bytes_in_tokens", "\x01\x02\x1f", "\x01\x02\x1f", {}, 42, correct},
    {"long_token", std::string(100000, 'q') + "\n", std::string(100000, 'Q'), {}, 42, correct},
    {"long_token_differs_at_end", std::string(5000, 'q') + "a", std::string(5000, 'q') + "b", {},
     43, mismatch(std::string(5000, 'q') + "a", std::string(5000, 'q') + "b")},

    // Numbers under a tolerance, decided by the judge token.
    {"within_tolerance", "3 0.5000001\n", "3 0.5\n", {"float_tolerance", "1e-6"}, 42, correct},
    {"absolute_tolerance_inclusive", "1.5", "1", {"float_absolute_tolerance", "0.5"}, 42, correct},
    {"relative_accepts_range", "8 8 8 10.5", "6 10 8 8", {"float_relative_tolerance", "0.25"}, 42,
     correct},
    {"relative_scales_with_judge", "8", "10.5", {"float_relative_tolerance", "0.25"}, 43,
     too_large("8.000000", "10.500000", "-2.500000", "-1.000000 rel tol 0.250000")},
    {"relative_zero_judge", "0 0", "0 -0", {"float_relative_tolerance", "0.5"}, 42, correct},
    {"relative_zero_judge_rejects", "0", "1e-300", {"float_relative_tolerance", "0.5"}, 43,
     too_large("0.000000", "0.000000", "-0.000000", "-1.000000 rel tol 0.500000")},
    {"infinite_relative_zero_judge", "0", "0", {"float_relative_tolerance", "inf"}, 43,
     too_large("0.000000", "0.000000", "0.000000", "-1.000000 rel tol inf")},
    {"infinite_absolute", "1", "-1e300", {"float_absolute_tolerance", "inf"}, 42, correct},
    {"notations_by_value", "1e3 3 0x10 -0", "1000 3.0 16 0", {"float_tolerance", "0"}, 42, correct},
    {"scan_quirks_are_numbers", "1e 2e+ 3.", "1 2 3", {"float_absolute_tolerance", "0"}, 42, correct},
    {"team_junk_after_number", "1.5", "1.5x", {"float_tolerance", "1"}, 43,
     "Expected float, got: 1.5x\n"},
    {"team_word", "1.5", "one", {"float_tolerance", "1"}, 43, "Expected float, got: one\n"},
    {"judge_word_is_text", "impossible", "IMPOSSIBLE", {"float_tolerance", "1"}, 42, correct},
    {"judge_word_against_number", "impossible", "1", {"float_tolerance", "1"}, 43,
     mismatch("impossible", "1")},
    {"judge_partial_number_is_text", "nan(1) 1x", "NAN(1) 1X", {"float_tolerance", "1"}, 42,
     correct},
    {"infinities_rejected", "inf", "inf", {"float_tolerance", "1"}, 43,
     too_large("inf", "inf", "-nan", "1.000000 rel tol 1.000000")},
    {"nan_rejected", "nan", "nan", {"float_tolerance", "1"}, 43,
     too_large("nan", "nan", "nan", "1.000000 rel tol 1.000000")},
    {"small_tolerance_prints_zero", "1", "2", {"float_tolerance", "1e-9"}, 43,
     too_large("1.000000", "2.000000", "-1.000000", "0.000000 rel tol 0.000000")},
    {"only_absolute_in_force", "1000000", "1000000.5",
     {"float_tolerance", "1e-6", "float_relative_tolerance", "-1"}, 43,
     too_large("1000000.000000", "1000000.500000", "-0.500000", "0.000001 rel tol -1.000000")},
    {"negative_tolerance_keeps_text", "1.0", "1", {"float_tolerance", "-0.5"}, 43,
     mismatch("1.0", "1")},
    {"last_tolerance_wins", "1", "1.5", {"float_tolerance", "1", "float_absolute_tolerance", "0.1"},
     42, correct},
    {"number_token_with_zero_byte", "1\0x"s, "1.0"s, {"float_tolerance", "0"}, 42, correct},

    // Whitespace-exact mode.
    {"space_identical", " 1  2\t\n3 \n\n", " 1  2\t\n3 \n\n", {"space_change_sensitive"}, 42,
     correct},
    {"space_missing_newline", "1\n", "1", {"space_change_sensitive"}, 43,
     "Space change error: got -1 expected 10\n"},
    {"space_extra_newline", "1\n", "1\n\n", {"space_change_sensitive"}, 43,
     "Space change error: judge out of space, got 10 from team\n"},
    {"space_crlf", "1\n", "1\r\n", {"space_change_sensitive"}, 43,
     "Space change error: got 13 expected 10\n"},
    {"space_doubled", "1 2", "1  2", {"space_change_sensitive"}, 43,
     "Space change error: judge out of space, got 32 from team\n"},
    {"space_leading_judge", " 1", "1", {"space_change_sensitive"}, 43,
     "Space change error: got 49 expected 32\n"},
    {"space_high_byte_negative", " x", "\xe9", {"space_change_sensitive"}, 43,
     "Space change error: got -23 expected 32\n"},
    {"space_trailing_team", "1", "1 ", {"space_change_sensitive"}, 43,
     "Space change error: judge out of space, got 32 from team\n"},
    {"space_leading_team", "1", "\t1", {"space_change_sensitive"}, 43,
     "Space change error: judge out of space, got 9 from team\n"},
    {"space_empty_judge_whitespace_team", "", "\n", {"space_change_sensitive"}, 43,
     "Space change error: judge out of space, got 10 from team\n"},
    {"space_then_trailing_token", "1\n", "1\n2", {"space_change_sensitive"}, 43,
     "Trailing output\n"},
    {"space_with_case_rule", "a B\n", "A b\n", {"space_change_sensitive"}, 42, correct},
    {"space_with_case_sensitive", "a B\n", "A b\n", {"space_change_sensitive", "case_sensitive"},
     43, mismatch("a", "A")},
    {"space_with_numbers", "1.0 2\n", "1 2.0\n", {"space_change_sensitive", "float_tolerance", "0"},
     42, correct},
    {"space_identical_nan", "nan\n", "nan\n", {"space_change_sensitive", "float_tolerance", "1"},
     43, too_large("nan", "nan", "nan", "1.000000 rel tol 1.000000")},
};
