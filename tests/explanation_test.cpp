// What a wrong answer says to people on standard error, after the feedback
// file is written: where the inputs differ, their lines around it, and why
// the pair differs, one case for each kind of difference. The feedback file
// is the case table's business; here it is only checked to be unchanged by
// what is said.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_tables.h"
#include "comparison_cases.h"
#include "run_program.h"

namespace {

// One wrong-answer case: the judge answer, the team output, the option words after the three
// paths, and the whole of standard error after the program's base name, which the test puts in
// front.
struct explained_case {
  char const *name;
  // Strings, not C strings, so that a case can hold zero bytes; the zero-byte cases build theirs
  // with an explicit length, such as "1\0" "2\n" with length 4.
  std::string judge, team;
  // Option words as the program takes them; a single "float_tolerance" sets both the absolute and
  // the relative tolerance, as the tolerance lines of those cases show.
  std::vector<std::string> options;
  // Each marker line starts with 16 spaces, the width of "  judge answer: " and of "  team output:
  // ". In string_in_a_line the bytes differ at offset 6, inside "abc" at offsets 4 to 6, so the
  // marker is "~~^" starting under offset 4: tildes from the token's start, and a caret on the
  // differing byte.
  std::string explanation; // every line after the program's name
};

// Sixty letters put the difference past the 40-column window: "case " takes offsets 0 to 4, the
// letters 5 to 64, then \t, b and \r take 65 to 67, é starts at 68, and its second byte differs at
// 69. Column 69 is that character, which shows as "..." before the window.
std::string const aaa(60, 'a');

// One case for each kind of difference. The first line gives both positions, then each text with
// its marker line, then the reason; zero-byte notes and the decimal-text note come after the
// reason. In long_utf8_line, 300 two-byte letters put the difference at column 301 but byte offset
// 600, and the window shows 40 letters before it and 39 after it.
explained_case const explained_cases[] = {
    {"string_in_a_line",
     "1 2 abc 4\n",
     "1 2 abd 4\n",
     {},
     ": first difference: judge answer line 1, column 7, byte offset 6; team output line 1, column "
     "7, byte offset 6\n"
     "  judge answer: 1 2 abc 4\n"
     "                    ~~^\n"
     "  team output:  1 2 abd 4\n"
     "                    ~~^\n"
     "  the tokens' texts differ at the marked byte\n"},
    {"team_token_ends_early",
     "x\nabc\n",
     "x\nab\n",
     {},
     ": first difference: judge answer line 2, column 3, byte offset 4; team output line 2, column "
     "3, byte offset 4\n"
     "  judge answer: abc\n"
     "                ~~^\n"
     "  team output:  ab\\n\n"
     "                ~~^\n"
     "  the team token's text ends before the judge's\n"},
    // A long line is cut to a window of about 40 columns each side of the
    // difference; bytes that do not print are escaped, UTF-8 shows as it is,
    // and the column counts characters.
    {"long_line_with_bytes_that_do_not_print",
     "case " + aaa + "\tb\r\xc3\xa9 and the rest of this line goes on and on\n",
     "case " + aaa + "\tb\r\xc3\xa8 and the rest of this line goes on and on\n",
     {"case_sensitive"},
     ": first difference: judge answer line 1, column 69, byte offset 69; team output line 1, "
     "column 69, byte offset 69\n"
     "  judge answer: ...aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\tb\\r\xc3\xa9 and the rest of this "
     "line goes on and ...\n"
     "                                                           ^\n"
     "  team output:  ...aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\tb\\r\xc3\xa8 and the rest of this "
     "line goes on and ...\n"
     "                                                           ^\n"
     "  the tokens' texts differ at the marked byte\n"},
    {"utf8_text_as_it_is",
     "\xc3\x89lan vital\n",
     "\xc3\x89lan vitaL\n",
     {"case_sensitive"},
     ": first difference: judge answer line 1, column 10, byte offset 10; team output line 1, "
     "column 10, byte offset 10\n"
     "  judge answer: \xc3\x89lan vital\n"
     "                     ~~~~^\n"
     "  team output:  \xc3\x89lan vitaL\n"
     "                     ~~~~^\n"
     "  the tokens' texts differ at the marked byte\n"},
    // A line of 600 two-byte letters: 40 columns each side, the column in
    // characters, the byte offset in bytes.
    {"long_utf8_line",
     repeated("\xc3\xa9", 300) + "a" + repeated("\xc3\xa9", 300) + "\n",
     repeated("\xc3\xa9", 300) + "b" + repeated("\xc3\xa9", 300) + "\n",
     {},
     ": first difference: judge answer line 1, column 301, byte offset 600; team output line 1, "
     "column 301, byte offset 600\n"
     "  judge answer: ..." +
         repeated("\xc3\xa9", 40) + "a" + repeated("\xc3\xa9", 39) +
         "...\n"
         "                   " +
         std::string(40, '~') + "^" + std::string(39, '~') +
         "\n"
         "  team output:  ..." +
         repeated("\xc3\xa9", 40) + "b" + repeated("\xc3\xa9", 39) +
         "...\n"
         "                   " +
         std::string(40, '~') + "^" + std::string(39, '~') +
         "\n"
         "  the tokens' texts differ at the marked byte\n"},
    // Wide characters take two columns, and so does their marker; bytes that
    // are no UTF-8 (a lone continuation byte, a cut sequence) and control
    // characters (C1 U+0085) stay escaped.
    {"wide_characters_and_bytes_that_are_no_utf8",
     "\xe6\xbc\xa2\xe5\xad\x97 \x80x\xc2\x85 \xe2\x82 end\n",
     "\xe6\xbc\xa2\xe5\xae\x87 \x80x\xc2\x85 \xe2\x82 end\n",
     {},
     ": first difference: judge answer line 1, column 2, byte offset 4; team output line 1, "
     "column 2, byte offset 4\n"
     "  judge answer: \xe6\xbc\xa2\xe5\xad\x97 \\x80x\\xc2\\x85 \\xe2\\x82 end\n"
     "                ~~^\n"
     "  team output:  \xe6\xbc\xa2\xe5\xae\x87 \\x80x\\xc2\\x85 \\xe2\\x82 end\n"
     "                ~~^\n"
     "  the tokens' texts differ at the marked byte\n"},
    // A zero byte ends a token's text: the team's "1\02" is "1" to the
    // comparison.
    {"zero_byte_ends_team_text",
     "12\n",
     std::string("1\0"
                 "2\n",
                 4),
     {},
     ": first difference: judge answer line 1, column 2, byte offset 1; team output line 1, "
     "column 2, byte offset 1\n"
     "  judge answer: 12\n"
     "                ~^\n"
     "  team output:  1\\02\n"
     "                ~^~~\n"
     "  the team token's text ends before the judge's\n"
     "  a zero byte ends the team token's text: the comparison stops there, and \"2\" after it "
     "was left uncompared\n"},
    {"zero_byte_ends_judge_text",
     std::string("ab\0"
                 "cd ef\n",
                 8),
     "abx ef\n",
     {},
     ": first difference: judge answer line 1, column 3, byte offset 2; team output line 1, "
     "column 3, byte offset 2\n"
     "  judge answer: ab\\0cd ef\n"
     "                ~~^~~~\n"
     "  team output:  abx ef\n"
     "                ~~^\n"
     "  the team token's text goes on after the judge's\n"
     "  a zero byte ends the judge token's text: the comparison stops there, and \"cd\" after it "
     "was left uncompared\n"},
    {"zero_byte_in_a_team_number",
     "2.5\n",
     std::string("2.4\0"
                 "9\n",
                 6),
     {"float_tolerance", "1e-6"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, "
     "column 1, byte offset 0\n"
     "  judge answer: 2.5\n"
     "                ^~~\n"
     "  team output:  2.4\\09\n"
     "                ^~~~~~\n"
     "  judge value 2.5, team value 2.3999999999999999\n"
     "  absolute difference 0.10000000000000009 exceeds float_absolute_tolerance 1e-06; relative "
     "difference 0.040000000000000036 (to the judge value) exceeds float_relative_tolerance "
     "1e-06\n"
     "  a zero byte ends the team token's text: the comparison stops there, and \"9\" after it "
     "was left uncompared\n"},
    {"absolute_tolerance_alone",
     "1e-12\n",
     "3e-12\n",
     {"float_absolute_tolerance", "1e-13"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 1e-12\n"
     "                ^~~~~\n"
     "  team output:  3e-12\n"
     "                ^~~~~\n"
     "  judge value 9.9999999999999998e-13, team value 3.0000000000000001e-12\n"
     "  absolute difference 2.0000000000000004e-12 exceeds float_absolute_tolerance 1e-13; "
     "relative difference 2.0000000000000004 (to the judge value), no relative tolerance set\n"},
    {"relative_tolerance_alone",
     "100\n",
     "101\n",
     {"float_relative_tolerance", "1e-3"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 100\n"
     "                ^~~\n"
     "  team output:  101\n"
     "                ^~~\n"
     "  judge value 100, team value 101\n"
     "  absolute difference 1, no absolute tolerance set; relative difference 0.01 (to the "
     "judge value) exceeds float_relative_tolerance 0.001\n"},
    {"both_tolerances",
     "1 2\n",
     "1 2.1\n",
     {"float_tolerance", "1e-6"},
     ": first difference: judge answer line 1, column 3, byte offset 2; team output line 1, column "
     "3, byte offset 2\n"
     "  judge answer: 1 2\n"
     "                  ^\n"
     "  team output:  1 2.1\n"
     "                  ^~~\n"
     "  judge value 2, team value 2.1000000000000001\n"
     "  absolute difference 0.10000000000000009 exceeds float_absolute_tolerance 1e-06; relative "
     "difference 0.050000000000000044 (to the judge value) exceeds float_relative_tolerance "
     "1e-06\n"},
    // The texts differ by exactly the tolerance, the doubles by more.
    {"texts_within_tolerance_doubles_not",
     "1.1\n",
     "1.0\n",
     {"float_absolute_tolerance", "0.1"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 1.1\n"
     "                ^~~\n"
     "  team output:  1.0\n"
     "                ^~~\n"
     "  judge value 1.1000000000000001, team value 1\n"
     "  absolute difference 0.10000000000000009 exceeds float_absolute_tolerance 0.1; relative "
     "difference 0.09090909090909098 (to the judge value), no relative tolerance set\n"
     "  as decimal texts the two are within float_absolute_tolerance, but they are compared as "
     "the doubles they read to, which differ by more; print more digits than the tolerance "
     "needs, or allow a little more\n"},
    {"six_decimals_rounded_the_other_way",
     "2.345678\n",
     "2.345679\n",
     {"float_relative_tolerance", "1e-9", "float_absolute_tolerance", "1e-6"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 2.345678\n"
     "                ^~~~~~~~\n"
     "  team output:  2.345679\n"
     "                ^~~~~~~~\n"
     "  judge value 2.3456779999999999, team value 2.3456790000000001\n"
     "  absolute difference 1.000000000139778e-06 exceeds float_absolute_tolerance 1e-06; "
     "relative difference 4.2631597352227286e-07 (to the judge value) exceeds "
     "float_relative_tolerance 1e-09\n"
     "  as decimal texts the two are within float_absolute_tolerance, but they are compared as "
     "the doubles they read to, which differ by more; print more digits than the tolerance "
     "needs, or allow a little more\n"},
    {"infinite_relative_tolerance_against_zero",
     "0\n",
     "0\n",
     {"float_relative_tolerance", "inf"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 0\n"
     "                ^\n"
     "  team output:  0\n"
     "                ^\n"
     "  judge value 0, team value 0\n"
     "  absolute difference 0, no absolute tolerance set; float_relative_tolerance inf times the "
     "judge value 0 is no number, which no difference is within\n"},
    {"no_number_value",
     "nan\n",
     "nan\n",
     {"float_tolerance", "1"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: nan\n"
     "                ^~~\n"
     "  team output:  nan\n"
     "                ^~~\n"
     "  judge value nan, team value nan\n"
     "  the judge value is no number (NaN), which no tolerance accepts\n"},
    {"team_token_no_number",
     "2.5\n",
     "2,5\n",
     {"float_tolerance", "1e-6"},
     ": first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column "
     "1, byte offset 0\n"
     "  judge answer: 2.5\n"
     "                ^~~\n"
     "  team output:  2,5\n"
     "                ^~~\n"
     "  the judge token is a number, compared by value under a tolerance; the team token is no "
     "number\n"},
    {"carriage_return_expected",
     "a\r\nb\n",
     "a\nb\n",
     {"space_change_sensitive"},
     ": first difference: judge answer line 1, column 2, byte offset 1; team output line 1, column "
     "2, byte offset 1\n"
     "  judge answer: a\\r\n"
     "                 ^\n"
     "  team output:  a\\n\n"
     "                 ^\n"
     "  expected a carriage return, found a newline\n"},
    // A team program that writes text mode on Windows.
    {"carriage_return_found",
     "a\nb\n",
     "a\r\nb\r\n",
     {"space_change_sensitive"},
     ": first difference: judge answer line 1, column 2, byte offset 1; team output line 1, column "
     "2, byte offset 1\n"
     "  judge answer: a\\n\n"
     "                 ^\n"
     "  team output:  a\\r\n"
     "                 ^\n"
     "  expected a newline, found a carriage return\n"},
    {"newline_expected_at_end_of_output",
     "1 2\n",
     "1 2",
     {"space_change_sensitive"},
     ": first difference: judge answer line 1, column 4, byte offset 3; team output line 1, column "
     "4, byte offset 3\n"
     "  judge answer: 1 2\\n\n"
     "                   ^\n"
     "  team output:  1 2\n"
     "                   ^\n"
     "  expected a newline, found the end of the output\n"},
    {"judge_out_of_space",
     "1 2\n",
     "1 2\n\n",
     {"space_change_sensitive"},
     ": first difference: judge answer line 2, column 1, byte offset 4; team output line 2, column "
     "1, byte offset 4\n"
     "  judge answer: \n"
     "                ^\n"
     "  team output:  \\n\n"
     "                ^\n"
     "  expected the end of the output, found a newline\n"},
    {"trailing_output",
     "word\n",
     "word\nmore and more\n",
     {},
     ": first difference: judge answer line 2, column 1, byte offset 5; team output line 2, column "
     "1, byte offset 5\n"
     "  judge answer: \n"
     "                ^\n"
     "  team output:  more and more\n"
     "                ^~~~\n"
     "  the team output goes on after the judge answer ends, with \"more\"\n"},
    {"team_output_ends_early",
     "one two\n",
     "one\n",
     {},
     ": first difference: judge answer line 1, column 5, byte offset 4; team output line 2, column "
     "1, byte offset 4\n"
     "  judge answer: one two\n"
     "                    ^~~\n"
     "  team output:  \n"
     "                ^\n"
     "  the team output ends where the judge answer goes on with \"two\"\n"},
};

// Parameterised over the rows of explained_cases; GetParam() is dereferenced to reach the row
// itself.
class Explanation : public testing::TestWithParam<case_at<explained_case>> {};

// The same lines whether the team output is a file or a pipe, whose bytes
// after the difference are read ahead only to show them.
TEST_P(Explanation, SaysWhereAndWhy) {
  // A reference into the static table, so each run reads the same texts.
  explained_case const &c = *GetParam();
  // Each case is run twice, and its output must match in both runs. A scratch directory for each
  // run keeps the two feedback files apart.
  for (auto through : {standard_input::kind::file, standard_input::kind::pipe}) {
    std::string dir = scratch_directory();
    process_result r = run_on(dir, c.judge, c.team, c.options, through);
    // Every row is a wrong answer, and 43 is the only status after which the explanation goes on
    // past its first line.
    EXPECT_EQ(r.status, 43);
    // The whole of standard error is compared, so no setup note may come with these options; the
    // name in front is the base name and not the invoked path.
    EXPECT_EQ(r.standard_error, validator_name() + c.explanation);
  }
}

// Instances take the prefix Kinds and are named from each row's name.
INSTANTIATE_TEST_SUITE_P(Kinds, Explanation, cases_of(explained_cases), name_of_case());

// Notes on the run's setup come whatever the verdict, after the message.
TEST(SetupNote, FeedbackPrefixThatIsADirectoryWithoutItsSlash) {
  std::string dir = scratch_directory();
  // No trailing slash, so the prefix names the directory itself and not a place inside it.
  std::string prefix = dir + "feedback";
  // Makes the prefix an existing directory, which is what brings on the note.
  std::filesystem::create_directory(native_path(prefix));
  write_file(dir + "judge.ans", "1\n");
  std::string program = validator_path();
  // judge.ans is passed as the judge input as well, since the judge input is only opened. The team
  // output "1\n" comes through a pipe.
  process_result r = run_program({program, dir + "judge.ans", dir + "judge.ans", prefix},
                                 {standard_input::kind::pipe, "1\n"}, dir);
  // The note does not change the verdict: the outputs match, so the status is 42.
  EXPECT_EQ(r.status, 42);
  // Joined as it stands, the file is dir + "feedbackjudgemessage.txt", beside the directory and
  // not inside it.
  EXPECT_EQ(read_file(prefix + "judgemessage.txt"), "Correct output\n");
  // The note goes to standard error alone; the feedback file holds only the verdict message.
  EXPECT_EQ(r.standard_error, validator_name() + ": note: feedback prefix '" + prefix +
                                  "' is a directory, but the file name is joined to it as it "
                                  "stands; the message went to '" +
                                  prefix +
                                  "judgemessage.txt' (end the prefix with '/' to write into the "
                                  "directory)\n");
}

// A tolerance given as "nan" is accepted as a number, unlike "abc", which is a judge error.
TEST(SetupNote, ToleranceThatIsNoNumber) {
  std::string dir = scratch_directory();
  // One float_tolerance word sets both tolerances, so both of them are NaN here.
  process_result r = run_on(dir, "1.5\n", "1.5\n", {"float_tolerance", "nan"});
  // No tolerance is in force, so the tokens are compared as text.
  EXPECT_EQ(r.status, 42);
  // The notes name the program by its base name, as the explaining lines do.
  std::string program = validator_name();
  // Two notes, the absolute one first, one for each tolerance that the single word set.
  EXPECT_EQ(r.standard_error,
            program +
                ": note: float_absolute_tolerance is NaN, so no absolute tolerance is in "
                "force\n" +
                program +
                ": note: float_relative_tolerance is NaN, so no relative tolerance "
                "is in force\n");
}

} // namespace

namespace {

// The example in --help is what the program says for its case.
TEST(HelpExample, IsWhatTheProgramSays) {
  // A fresh directory, used for both the --help run and the run of the example case.
  std::string dir = scratch_directory();
  std::string program = validator_path();
  process_result help = run_program({program, "--help"}, no_standard_input(), dir);
  // The example in the help text starts right after this lead-in line, which names the option of
  // the case it shows.
  std::string const lead_in = "float_absolute_tolerance 0.1:\n";
  std::size_t from = help.standard_output.find(lead_in);
  // The help text goes on to judge errors at this phrase, which ends the example.
  std::size_t to = help.standard_output.find("On a judge error");
  // Both markers must be found before the substr below is worked out from them; npos would make
  // its length meaningless.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string example;
  // The text between the two markers: the example's lines, each with its indent.
  std::istringstream lines(
      help.standard_output.substr(from + lead_in.size(), to - from - lead_in.size()));
  // Each example line is indented by two spaces in the help; dropping them gives what the program
  // writes, line for line.
  for (std::string line; std::getline(lines, line);) example += line.substr(2) + "\n";
  // The same case as texts_within_tolerance_doubles_not: 1.1 against 1.0 with an absolute
  // tolerance of 0.1, a wrong answer with the decimal-text note.
  process_result r = run_on(dir, "1.1\n", "1.0\n", {"float_absolute_tolerance", "0.1"});
  // The help writes the program as "default_validator", the name that --version prints. Standard
  // error starts with the base name, and only there, since every later line starts with two
  // spaces, so the swap is needed only at the front.
  EXPECT_EQ("default_validator" + r.standard_error.substr(validator_name().size()), example);
}

} // namespace
