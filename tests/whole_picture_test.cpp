// The whole picture (the option word all_differences), run as a person runs
// it by hand: the same exit status and feedback bytes as without the word,
// the same lines on standard error first, then the picture of the whole
// output.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "case_tables.h"
#include "comparison_cases.h"
#include "run_program.h"

namespace {

// 3000 numbers, ten a line: pair p (from 1) holds (p - 1) + 0.25, but for
// pair 701, which holds 0.5. The team's differ at pairs 18 (by 0.5), 701 (by
// 1, twice the judge value), 1501 (by 2), 2001 (the same value written with
// one more digit) and 3000 (by 1), scattered through the output.
constexpr int pair_count = 3000;

std::string judge_text(int pair) {
  return pair == 701 ? "0.5" : std::to_string(pair - 1) + ".25";
}

std::map<int, std::pair<std::string, std::string>> const team_changes = {{18, {"17.75", "0.5"}},
                                                                         {701, {"1.5", "1"}},
                                                                         {1501, {"1502.25", "2"}},
                                                                         {2001, {"2000.250", "0"}},
                                                                         {3000, {"3000.25", "1"}}};

std::string team_text(int pair) {
  auto change = team_changes.find(pair);
  return change != team_changes.end() ? change->second.first : judge_text(pair);
}

int line_of(int pair) {
  return (pair - 1) / 10 + 1;
}

// Pairs [1, pairs] of one side, ten a line; `spaces` says what goes before
// each pair after the first of its line.
std::string output(std::string (*text)(int), int pairs,
                   std::map<int, std::string> const &spaces = {}) {
  std::string out;
  for (int pair = 1; pair <= pairs; ++pair) {
    if (pair % 10 != 1) {
      auto s = spaces.find(pair);
      out += s != spaces.end() ? s->second : " ";
    }
    out += text(pair);
    if (pair % 10 == 0 || pair == pairs) out += "\n";
  }
  return out;
}

std::string place(int pair) {
  return "pair " + std::to_string(pair) + " (judge line " + std::to_string(line_of(pair)) +
         ", team line " + std::to_string(line_of(pair)) + ")";
}

struct picture_case {
  char const *name;
  std::vector<std::string> options;
  std::vector<int> differing; // the pairs that differ under the options
  std::string in_force;       // the line on the tolerance in force
  int team_pairs = pair_count;
  std::string team_after = ""; // more team output after the last pair
  std::map<int, std::string> team_spaces = {};
  std::string ends = ""; // the lines on where an output ends early or goes on
};

std::string const both_tolerances =
    "  in force: float_absolute_tolerance 1e-06, float_relative_tolerance 1e-06\n";

picture_case const picture_cases[] = {
    {"no_tolerance",
     {},
     {18, 701, 1501, 2001, 3000},
     "  no tolerance in force: numbers are compared as text\n"},
    {"both_tolerances", {"float_tolerance", "1e-6"}, {18, 701, 1501, 3000}, both_tolerances},
    {"absolute_tolerance",
     {"float_absolute_tolerance", "0.75"},
     {701, 1501, 3000},
     "  in force: float_absolute_tolerance 0.75\n"},
    {"relative_tolerance",
     {"float_relative_tolerance", "0.01"},
     {18, 701},
     "  in force: float_relative_tolerance 0.01\n"},
    {"negative_tolerance_compares_text",
     {"float_tolerance", "-1"},
     {18, 701, 1501, 2001, 3000},
     "  no tolerance in force: numbers are compared as text\n"},
    {"whitespace_too",
     {"space_change_sensitive", "float_tolerance", "1e-6"},
     {18, 701, 1501, 3000},
     both_tolerances + "  whitespace differs in 2 places, first before " + place(402) + "\n",
     pair_count,
     "",
     {{402, "  "}, {1203, "\t"}}},
    // The first difference is whitespace, the later ones both.
    {"whitespace_first",
     {"space_change_sensitive"},
     {18, 701, 1501, 2001, 3000},
     "  no tolerance in force: numbers are compared as text\n"
     "  whitespace differs in 2 places, first before " +
         place(5) + "\n",
     pair_count,
     "",
     {{5, "  "}, {1203, "\t"}}},
    {"team_ends_early",
     {"float_tolerance", "1e-6"},
     {18, 701, 1501},
     both_tolerances,
     2900,
     "",
     {},
     "  the team output ends early: 100 judge tokens left over, from judge line 291\n"},
    {"team_goes_on",
     {"float_tolerance", "1e-6"},
     {18, 701, 1501, 3000},
     both_tolerances,
     pair_count,
     "more 1 2\n",
     {},
     "  the team output goes on after the judge answer ends: 3 more tokens, from team line 301\n"},
};

class WholePicture : public testing::TestWithParam<case_at<picture_case>> {};

TEST_P(WholePicture, SaysEveryDifferenceAfterTheSameVerdict) {
  picture_case const &c = *GetParam();
  std::string judge = output(judge_text, pair_count);
  std::string team = output(team_text, c.team_pairs, c.team_spaces) + c.team_after;
  std::string dir = scratch_directory();
  process_result usual = run_on(dir, judge, team, c.options);
  std::string usual_feedback = read_file(dir + "judgemessage.txt");
  std::vector<std::string> options = c.options;
  options.push_back("all_differences");
  process_result whole = run_on(dir, judge, team, options);
  EXPECT_EQ(usual.status, 43);
  EXPECT_EQ(whole.status, usual.status);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), usual_feedback);
  ASSERT_EQ(whole.standard_error.substr(0, usual.standard_error.size()), usual.standard_error);

  int compared = c.team_pairs;
  std::string expected = validator_name() + ": the whole picture (all_differences): " +
                         std::to_string(c.differing.size()) + " of " + std::to_string(compared) +
                         " token pairs differ\n";
  for (std::size_t i = 0; i < c.differing.size() && i < 5; ++i) {
    int pair = c.differing[i];
    expected += "  " + place(pair) + ": judge \"" + judge_text(pair) + "\", team \"" +
                team_text(pair) + "\", difference " + team_changes.at(pair).second + "\n";
  }
  // The largest differences are those of all numbers compared, whatever the
  // tolerance, so the same in every case.
  expected += "  " + std::to_string(compared) +
              " pairs of numbers; largest absolute difference 2 at " + place(1501) +
              "; largest relative difference 2 at " + place(701) + "\n";
  expected += c.in_force + c.ends;
  EXPECT_EQ(whole.standard_error.substr(usual.standard_error.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, WholePicture, cases_of(picture_cases), name_of_case());

TEST(WholePicture, AcceptedRunSaysHowCloseItCame) {
  std::string dir = scratch_directory();
  process_result r =
      run_on(dir, "1 2.5\n", "1.0000001 2.5\n", {"all_differences", "float_tolerance", "1e-6"});
  EXPECT_EQ(r.status, 42);
  EXPECT_EQ(read_file(dir + "judgemessage.txt"), "Correct output\n");
  EXPECT_EQ(r.standard_error,
            validator_name() +
                ": the whole picture (all_differences): all 2 token pairs match\n"
                "  2 pairs of numbers; largest absolute difference 1.0000000005838672e-07 at "
                "pair 1 (judge line 1, team line 1); largest relative difference "
                "1.0000000005838672e-07 at pair 1 (judge line 1, team line 1)\n"
                "  in force: float_absolute_tolerance 1e-06, float_relative_tolerance 1e-06\n");
}

// Every case of the table, with the word first among the options: the same
// exit status and feedback bytes, and the same lines on standard error
// before the picture.
TEST(WholePicture, ChangesNoVerdictNorFeedbackOnTheCaseTable) {
  for (comparison_case const &c : comparison_cases) {
    if (c.team_read_fails) continue; // staged through a socket, in the end-to-end table
    SCOPED_TRACE(c.name);
    std::string dir = scratch_directory();
    process_result usual = run_on(dir, c.judge, c.team, c.options);
    std::vector<std::string> options = {"all_differences"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    process_result whole = run_on(dir, c.judge, c.team, options);
    EXPECT_EQ(whole.status, c.status);
    EXPECT_EQ(read_file(dir + "judgemessage.txt"), expected_feedback(validator_path(), c));
    EXPECT_EQ(whole.standard_error.substr(0, usual.standard_error.size()), usual.standard_error);
    bool pictured = whole.standard_error.find(": the whole picture (all_differences): ",
                                              usual.standard_error.size()) != std::string::npos;
    EXPECT_EQ(pictured, c.status == 42 || c.status == 43);
  }
}

} // namespace
