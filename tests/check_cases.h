// The setter's check's cases: small judge answers, each with its options, the
// lines the check prints and, for each finding, team outputs that show the
// trap is real. The end-to-end tests run the built program on them; the
// agreement test runs them through every path of the walk.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// A team output and the verdict the comparison gives it under the same
// options: a correct output rejected, or a wrong one accepted.
struct demonstration {
  // The team output's bytes exactly as run_on gives them to the program beside the case's answer.
  // Several omit the final newline. The one with a zero byte is built with an explicit length, as
  // in ZeroByteInAToken, where seven bytes keep the '\0' and the letters after it.
  std::string team;
  // The exit status run_on must report: 42 where the comparison accepts the output and 43 where it
  // rejects it, as CheckProblem's comments pair them. Examples are 42 for "0x2a" against the
  // integer answer "42", and 43 for "0.5" against "0.50".
  int status;
};

// One judge answer run through "--check". The Check test writes answer to judge.ans and runs the
// program with options after the path. It expects exit 0 when findings is empty and 1 otherwise,
// the findings then the summary line on standard output, and nothing on standard error.
struct check_case {
  // PrintTo prints this in place of the whole case when gtest reports a parameter.
  char const *name;
  // Written byte for byte as judge.ans. Cases with a zero byte use std::string's
  // pointer-and-length constructor; built from the literal alone, the string would stop at the
  // '\0' and lose the rest.
  std::string answer;
  // Passed in this order after the answer's path, and handed unchanged to run_on for every
  // demonstration, so the finding and its team verdicts share one set of options. An empty list
  // runs both with none.
  std::vector<std::string> options;
  // Lines before the summary; "@" stands for the judge answer's path.
  std::vector<std::string> findings;
  // The test puts "summary: 1 answer, " before it and a newline after. The parenthesised counts
  // are of places per kind, while the finding count is of lines.
  // IntegersGroupedWithTheirFirstPlaces prints one line for five integers, hence "1 finding
  // (integers 5)". The kinds are not in alphabetical order, as "(zero-relative 1, few-digits 2)"
  // shows.
  std::string summary; // after "summary: 1 answer, "
  // Defaulted to empty so a case without a demonstration may end its initialiser at the summary.
  // Each entry is run after the check's own output has been compared.
  std::vector<demonstration> shown = {};
};

// The text the program prints after an integer's quoted token, so it begins with a space. It is
// shared with check_test's problem-level expectation, so a change in the program's wording is made
// once here. A finding with more places appends " [N in all; also at ...]" after it: five integers
// list 2:1 and 3:2, then "...".
inline std::string const integer_advice =
    " is compared by value under float_tolerance 1e-6, and every number of the problem is an "
    "integer: a team number within the tolerance is accepted for it, also one with a fraction, an "
    "exponent or in hexadecimal; drop the tolerance if integers must be exact";
// Follows "under <option> <value>", hence the leading colon. It serves both literal infinities and
// NaN and a decimal too large for a double.
inline std::string const non_finite_advice =
    ": infinities and NaN never compare equal, so no team output is accepted for it; write the "
    "answer as a word that is no number, or drop the tolerance";
// Follows "allows for it", hence the leading comma. DigitsCoarserThanTheRelativeTolerance, with
// two of three decimals coarse, gets this finding. WholeAndShortValuesAmongLongOnes, where 8.75 is
// one short value among long ones, gets none.
inline std::string const coarse_advice =
    ", and so have most of the problem's decimals: the judge's value is itself rounded, up to "
    "half a unit of that digit off the exact one, so a correct output with more digits may be a "
    "wrong answer, and so may one rounded the other way; print more digits or loosen the "
    "tolerance";
// Follows "it reads as <value>", the C library's reading of a hexadecimal or dangling-exponent
// token. '0x1A' reads as 26 and '1e' as 1, so "26 1 -2" and "0x1a 1.0000001 -2" are both accepted
// for "0x1A 1e -0x1p1".
inline std::string const library_advice =
    ", and a team number within the tolerance of that is accepted for it; drop the tolerance if "
    "it is meant as text";
// Follows the quoted token and names no option. It serves both where no tolerance is given and
// where the given one is never in force, as in NaNTolerance.
inline std::string const as_text_advice =
    " is compared as text, as no tolerance is given: a correct output that prints its value with "
    "other digits ('0.5' for '0.50', '1e2' for '100.0') is a wrong answer; give a tolerance "
    "(float_tolerance 1e-6, say) unless the problem asks for exactly these digits";
// Follows "where doubles lie <spacing>", the gap between adjacent doubles at the value.
// 123456789012.5 lies between 2^36 and 2^37, so that gap is 2^-16, about 1.53e-05, over 15000
// times the 1e-9 tolerance. "123456789012.50002" reads as a different double and is rejected.
// "123456789012.500000001" rounds to the same double and is accepted.
inline std::string const spacing_advice =
    " apart, more than float_absolute_tolerance 1e-9 allows: only a team number that reads as the "
    "very same double is accepted, so printing more digits cannot help; loosen the tolerance";
// Sits between the option's stated fault and how numbers are then compared. That is "as text, ..."
// when no tolerance remains, or "under float_relative_tolerance 1e-6" when another one is given.
inline std::string const never_in_force = ", which is never in force: numbers are compared ";

inline std::string repeated(std::string const &line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Each element becomes one parameter of the Check suite through cases_of(check_cases) in
// check_test. In BeyondTheLargestDouble, "-1" and 309 zeros is -10^309, below the lowest double
// (about -1.8e308), hence "-infinity". The finding quotes that token only up to "-1" and 30 zeros
// before "...".
inline check_case const check_cases[] = {
    {"CleanWithoutOptions", "1 -25 abc\n", {}, {}, "3 tokens, 2 numbers, 0 findings"},
    {"CleanUnderATolerance",
     "3.14159265 abc\n",
     {"float_tolerance", "1e-6"},
     {},
     "2 tokens, 1 number, 0 findings"},
    {"CleanWhitespaceExact",
     "a b\nc\n",
     {"space_change_sensitive"},
     {},
     "3 tokens, 0 numbers, 0 findings"},
    {"IntegerUnderATolerance",
     "42\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '42'" + integer_advice},
     "1 token, 1 number, 1 finding (integers 1)",
     {{"42.0000004", 42}, {"4.2e1", 42}, {"0x2a", 42}}},
    {"IntegersGroupedWithTheirFirstPlaces",
     "1\n2\n 3 4\n5\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '1'" + integer_advice + " [5 in all; also at 2:1, 3:2, ...]"},
     "5 tokens, 5 numbers, 1 finding (integers 5)"},
    // Each form in a group of its own, named in its own words.
    {"HexadecimalAndDanglingExponent",
     "0x1A 1e -0x1p1\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: '0x1A' is a number only in the C library's hexadecimal form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 26" +
          library_advice + " [2 in all; also at 1:9]",
      "@:1:6: '1e' is a number only in the C library's dangling exponent form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 1" +
          library_advice},
     "3 tokens, 3 numbers, 2 findings (hexadecimal 2, dangling-exponent 1)",
     {{"26 1 -2", 42}, {"0x1a 1.0000001 -2", 42}}},
    {"DanglingExponent",
     "x 1e+\n",
     {"float_tolerance", "1e-6"},
     {"@:1:3: '1e+' is a number only in the C library's dangling exponent form, so under "
      "float_tolerance 1e-6 it is compared by value: it reads as 1" +
      library_advice},
     "2 tokens, 1 number, 1 finding (dangling-exponent 1)",
     {{"x 1", 42}}},
    {"InfinityAndNaN",
     "inf -Infinity NAN\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: 'inf' reads as infinity under float_tolerance 1e-6" + non_finite_advice +
      " [3 in all; also at 1:5, 1:15]"},
     "3 tokens, 3 numbers, 1 finding (non-finite 3)",
     {{"inf -Infinity NAN", 43}}},
    {"BeyondTheLargestDouble",
     "-1" + std::string(309, '0') + "\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: '-1" + std::string(30, '0') +
      "...' "
      "reads as -infinity (beyond any double) "
      "under float_tolerance 1e-6" +
      non_finite_advice},
     "1 token, 1 number, 1 finding (non-finite 1)",
     {{"-1" + std::string(309, '0'), 43}}},
    // The unit of the last digit equals the tolerance in decimal; some pairs
    // one unit apart differ by more in binary.
    {"DigitsAtTheAbsoluteTolerance",
     "0.100000 0.1000000\n",
     {"float_absolute_tolerance", "1e-6"},
     {"@:1:1: '0.100000' has its last digit in units of 1e-6, not below what "
      "float_absolute_tolerance 1e-6 allows for it" +
      coarse_advice},
     "2 tokens, 2 numbers, 1 finding (few-digits 1)"},
    // Two of the three decimals have too few digits: the usual number of
    // digits is too few. A judge 0 under a relative tolerance alone accepts
    // only 0.
    {"DigitsCoarserThanTheRelativeTolerance",
     "123.5 123.45678 -0.0 1.5e3\n",
     {"float_relative_tolerance", "1e-4"},
     {"@:1:1: '123.5' has its last digit in units of 1e-1, not below what "
      "float_relative_tolerance 1e-4 allows for it" +
          coarse_advice + " [2 in all; also at 1:22]",
      "@:1:17: judge value '-0.0' is 0 under float_relative_tolerance 1e-4 alone: the tolerance "
      "is relative to 0, so only an exact 0 is accepted and a team's 1e-12 is a wrong answer; add "
      "float_absolute_tolerance (or give float_tolerance) if values near 0 are correct"},
     "4 tokens, 4 numbers, 2 findings (zero-relative 1, few-digits 2)",
     {{"123.6 123.45678 0.0 1.6e3", 43}, {"123.5 123.45678 1e-12 1.5e3", 43}}},
    // Long runs of decimals with digits enough are counted in bulk: the
    // findings after them keep their lines and columns.
    {"FindingsPlacedAfterLongRunsOfDecimals",
     repeated("1234.5678901 -0.00012345678 98765.4321\n", 40) + "  inf 1,5\n" +
         repeated("-0.5000000 7.25000000\t31415.9265\n", 20) + "\nnan\n",
     {"float_tolerance", "1e-6"},
     {"@:41:3: 'inf' reads as infinity under float_tolerance 1e-6" + non_finite_advice +
          " [2 in all; also at 63:1]",
      "@:41:7: '1,5' is no number, so under float_tolerance 1e-6 it is compared as text: a "
      "correct output that writes its value another way ('1.5' for '1,5', '0.5' for '50%') is a "
      "wrong answer; write numbers with a point and nothing after them"},
     "183 tokens, 182 numbers, 2 findings (non-finite 2, comma-or-percent 1)"},
    // In the decade where the shape cannot tell, the value decides: 0.1 * 1.0
    // does not exceed the unit 0.1, 0.1 * 1.5 does.
    {"DigitsAtTheRelativeToleranceExactly",
     "1.0 1.5\n",
     {"float_relative_tolerance", "0.1"},
     {"@:1:1: '1.0' has its last digit in units of 1e-1, not below what "
      "float_relative_tolerance 0.1 allows for it" +
      coarse_advice},
     "2 tokens, 2 numbers, 1 finding (few-digits 1)"},
    {"NaNTolerance",
     "1.0\n",
     {"float_tolerance", "nan"},
     {"options: float_tolerance nan is NaN" + never_in_force +
          "as text, so '1.0' against '1' is a wrong answer; give the tolerance meant",
      "@:1:1: '1.0'" + as_text_advice},
     "1 token, 1 number, 2 findings (decimal-as-text 1, options 1)",
     {{"1", 43}}},
    {"NegativeToleranceBesideAnother",
     "x\n",
     {"float_absolute_tolerance", "-1e-6", "float_relative_tolerance", "1e-6"},
     {"options: float_absolute_tolerance -1e-6 is negative" + never_in_force +
      "under float_relative_tolerance 1e-6; give the tolerance meant"},
     "1 token, 0 numbers, 1 finding (options 1)"},
    {"ZeroTolerance",
     "x\n",
     {"float_tolerance", "0"},
     {"options: float_tolerance 0 is zero: only the same value is accepted, so an output one unit "
      "off "
      "in its last printed digit is a wrong answer; give the tolerance meant"},
     "1 token, 0 numbers, 1 finding (options 1)"},
    {"ZeroToleranceBesideAPositiveOneIsNoFinding",
     "x\n",
     {"float_absolute_tolerance", "0", "float_relative_tolerance", "1e-6"},
     {},
     "1 token, 0 numbers, 0 findings"},
    {"CarriageReturns",
     "1\r\n2\r\n",
     {"space_change_sensitive"},
     {"@:1:2: carriage return: under space_change_sensitive a correct output with plain newlines "
      "is a wrong answer; strip carriage returns from the answer [2 in all; also at 2:2]"},
     "2 tokens, 2 numbers, 1 finding (carriage-return 2)",
     {{"1\n2\n", 43}}},
    {"TrailingSpacesAndTabs",
     "1 \n2\t\n",
     {"space_change_sensitive"},
     {"@:1:2: space or tab at the end of a line: under space_change_sensitive a correct output "
      "without it is a wrong answer; strip trailing spaces and tabs from the answer [2 in all; "
      "also at 2:2]"},
     "2 tokens, 2 numbers, 1 finding (trailing-space 2)",
     {{"1\n2\n", 43}}},
    {"NoFinalNewline",
     "1\n2",
     {"space_change_sensitive"},
     {"@:2:2: no newline at the end of the answer: under space_change_sensitive a correct output "
      "that ends its last line is a wrong answer; end the answer with a newline"},
     "2 tokens, 2 numbers, 1 finding (no-final-newline 1)",
     {{"1\n2\n", 43}}},
    // One blank line between tokens may be the format asked for; more in a
    // row, or any before the first token or after the last, rarely are.
    {"BlankLines",
     "1\n\n2\n\n\n3\n\n",
     {"space_change_sensitive"},
     {"@:4:1: 2 blank lines in a row: under space_change_sensitive a correct output without them "
      "is a wrong answer; remove them unless the problem asks for them [2 in all; also at 7:1]"},
     "3 tokens, 3 numbers, 1 finding (blank-lines 2)",
     {{"1\n\n2\n3\n", 43}}},
    {"BlankLineBeforeTheFirstToken",
     "\n1\n",
     {"space_change_sensitive"},
     {"@:1:1: 1 blank line before the first token: under space_change_sensitive a correct output "
      "without it is a wrong answer; remove it unless the problem asks for it"},
     "1 token, 1 number, 1 finding (blank-lines 1)"},
    {"ZeroByteInAToken",
     std::string("ab\0cd x\n", 8),
     {},
     {"@:1:3: zero byte in a token after 'ab': the comparison ends the token there, so a team "
      "token that differs after it is accepted; remove the zero byte"},
     "2 tokens, 0 numbers, 1 finding (zero-byte 1)",
     {{std::string("ab\0zz x", 7), 42}}},
    {"ZeroByteAfterANumber",
     std::string("7\0 8\n", 5),
     {"float_tolerance", "1e-6"},
     {"@:1:1: integer '7'" + integer_advice + " [2 in all; also at 1:4]",
      "@:1:2: zero byte in a token after '7': the comparison ends the token there, so a team "
      "token that differs after it is accepted; remove the zero byte"},
     "2 tokens, 2 numbers, 2 findings (zero-byte 1, integers 2)"},
    {"BytesOutsideAscii",
     "x \xc3\x89lan\n",
     {},
     {"@:1:3: byte 0xC3 in '\xc3\x89lan' is outside ASCII: letter case is ignored for A to Z "
      "alone, so an output with such a letter in the other case is a wrong answer; write the "
      "answer in ASCII, or give case_sensitive if case matters everywhere"},
     "2 tokens, 0 numbers, 1 finding (outside-ascii 1)",
     {{"x \xc3\xa9lan", 43}}},
    {"BytesOutsideAsciiWithCaseSensitive",
     "x \xc3\x89lan\n",
     {"case_sensitive"},
     {},
     "2 tokens, 0 numbers, 0 findings"},
    {"LongToken",
     std::string(1000001, 'a') + "\n",
     {},
     {"@:1:1: token of 1000001 bytes: a comparison holds a judge token whole, in up to twice its "
      "size of memory, which a judging host's memory limit may refuse (a judge error, no "
      "verdict); break it up with whitespace if the problem allows"},
     "1 token, 0 numbers, 1 finding (long-token 1)"},
    {"NoToken",
     " \n",
     {},
     {"@:1:1: the answer has no token: only a team output with no token is accepted, any other "
      "gets 'Trailing output'; check that the answer was written"},
     "0 tokens, 0 numbers, 1 finding (no-token 1)",
     {{"0", 43}}},
    // Numbers compared as text: the same value printed otherwise is rejected.
    {"DecimalsWithoutATolerance",
     "0.50 1.25 -0.000000\n",
     {},
     {"@:1:1: '0.50'" + as_text_advice + " [3 in all; also at 1:6, 1:11]"},
     "3 tokens, 3 numbers, 1 finding (decimal-as-text 3)",
     {{"0.5 1.25 -0.000000", 43}, {"0.50 1.25 0.000000", 43}}},
    {"NegativeZeroWithoutATolerance",
     "-0 7\n",
     {},
     {"@:1:1: '-0' is compared as text, as no tolerance is given: a correct output that prints 0 "
      "is a wrong answer; write 0, or give a tolerance"},
     "2 tokens, 2 numbers, 1 finding (negative-zero 1)",
     {{"0 7", 43}}},
    // Whole numbers among fractional ones, and a short value among long ones
    // (most likely exact), in a real-valued problem: no finding.
    {"WholeAndShortValuesAmongLongOnes",
     "60 0.3333333333\n8.75 1.2345678901 2.5000000000\n",
     {"float_tolerance", "1e-6"},
     {},
     "5 tokens, 5 numbers, 0 findings"},
    {"ZeroUnderARelativeToleranceAlone",
     "0 1.5000000\n",
     {"float_relative_tolerance", "1e-6"},
     {"@:1:1: judge value '0' is 0 under float_relative_tolerance 1e-6 alone: the tolerance is "
      "relative to 0, so only an exact 0 is accepted and a team's 1e-12 is a wrong answer; add "
      "float_absolute_tolerance (or give float_tolerance) if values near 0 are correct"},
     "2 tokens, 2 numbers, 1 finding (zero-relative 1)",
     {{"1e-12 1.5000000", 43}}},
    // Digits enough, but doubles at that size lie further apart than the
    // tolerance: a team value one double off is rejected.
    {"ToleranceBelowTheSpacingOfDoubles",
     "123456789012.5000000000 7.2500000000\n",
     {"float_absolute_tolerance", "1e-9"},
     {"@:1:1: '123456789012.5000000000' reads as 123456789012.5, where doubles lie 1.53e-05" +
      spacing_advice},
     "2 tokens, 2 numbers, 1 finding (below-double-spacing 1)",
     {{"123456789012.50002 7.25", 43}, {"123456789012.500000001 7.25", 42}}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "1 2\n",
     {},
     {"@:1:1: byte-order mark at the start of the answer: the comparison takes it as part of the "
      "first token, so a correct output without it is a wrong answer; save the answer without it"},
     "2 tokens, 2 numbers, 1 finding (byte-order-mark 1)",
     {{"1 2", 43}}},
    {"ControlBytes",
     "a\x01"
     "b c\x7F\n",
     {},
     {"@:1:2: control byte 0x01 in 'a\\x01b': most editors do not show it, and a correct output "
      "without it is a wrong answer; remove it [2 in all; also at 1:6]"},
     "2 tokens, 0 numbers, 1 finding (control-byte 2)",
     {{"ab c", 43}}},
    {"CommaAndPercentUnderATolerance",
     "1,5 50% 2.5000000\n",
     {"float_tolerance", "1e-6"},
     {"@:1:1: '1,5' is no number, so under float_tolerance 1e-6 it is compared as text: a "
      "correct output that writes its value another way ('1.5' for '1,5', '0.5' for '50%') is a "
      "wrong answer; write numbers with a point and nothing after them [2 in all; also at 1:5]"},
     "3 tokens, 1 number, 1 finding (comma-or-percent 2)",
     {{"1.5 50% 2.5000000", 43}, {"1,5 0.5 2.5000000", 43}}},
    {"SpacesUnderSpaceChangeSensitive",
     " 1  2\t3\n  4 5\n",
     {"space_change_sensitive"},
     {"@:1:1: space or tab at the start of a line: under space_change_sensitive a correct output "
      "without it is a wrong answer; remove it unless the problem asks for it [2 in all; also at "
      "2:1]",
      "@:1:3: 2 spaces between tokens: under space_change_sensitive a correct output with one "
      "space there is a wrong answer; write one space unless the problem asks for more",
      "@:1:6: tab between tokens: under space_change_sensitive a correct output with a space "
      "there is a wrong answer; write a space unless the problem asks for a tab"},
     "5 tokens, 5 numbers, 3 findings (leading-space 2, space-run 1, tab 1)",
     {{"1 2 3\n4 5\n", 43}, {" 1  2 3\n  4 5\n", 43}}},
};

// gtest finds this through argument-dependent lookup, since check_case is in the global namespace.
// With it, a failing parameter is shown by name instead of as raw bytes, which keeps answers such
// as LongToken's million bytes out of the report.
inline void PrintTo(check_case const &c, std::ostream *out) {
  *out << c.name;
}
