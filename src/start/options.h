// Options: the words after the three fixed arguments, and the settings they
// give the comparison.
#pragma once

#include <cstring>

#include "numbers/number.h"
#include "run/settings.h"
#include "run/verdict.h"

inline char const *const USAGE = "Usage: %s judge_in judge_ans feedback_file [options] < team_out";

// What is wrong with the options, for the line that explains it: the word at
// fault, and for a value that is no number, that value (null when the value
// is missing).
struct option_fault {
  enum class kind { none, unknown_word, missing_value, not_a_number };
  kind what = kind::none;
  char const *word = nullptr;
  char const *value = nullptr;
};

// The option words: a word alone sets a flag; a word with a value sets the
// tolerances it names. The parser and the setter's check read this one table.
struct option_word {
  char const *word;
  bool comparison_settings::*flag; // or null
  bool absolute, relative;         // the tolerances that the value sets
};

inline constexpr option_word option_words[] = {
    {"case_sensitive", &comparison_settings::case_sensitive, false, false},
    {"space_change_sensitive", &comparison_settings::space_change_sensitive, false, false},
    {"float_absolute_tolerance", nullptr, true, false},
    {"float_relative_tolerance", nullptr, false, true},
    {"float_tolerance", nullptr, true, true},
};

// The table's entry for `word`, or null.
inline option_word const *find_option_word(char const *word) {
  for (option_word const &o : option_words)
    if (std::strcmp(word, o.word) == 0) return &o;
  return nullptr;
}

// Reads the options argv[first, argc) into `s`. Values are not
// range-checked, so a negative tolerance simply stays out of force. False at
// the first fault (an unknown word, a missing value, a value that is not a
// number from end to end), which `fault` describes.
inline bool parse_options(int argc, char **argv, int first, comparison_settings &s,
                          option_fault &fault) {
  s = comparison_settings{};
  for (int i = first; i < argc; ++i) {
    char const *word = argv[i];
    option_word const *o = find_option_word(word);
    if (o == nullptr) {
      fault = {option_fault::kind::unknown_word, word, nullptr};
      return false;
    }
    if (o->flag != nullptr) s.*(o->flag) = true;
    if (!o->absolute && !o->relative) continue;
    double value;
    if (i + 1 >= argc) {
      fault = {option_fault::kind::missing_value, word, nullptr};
      return false;
    }
    if (!isfloat(argv[i + 1], value)) {
      fault = {option_fault::kind::not_a_number, word, argv[i + 1]};
      return false;
    }
    if (o->absolute) s.float_absolute_tolerance = value;
    if (o->relative) s.float_relative_tolerance = value;
    ++i;
  }
  // A NaN tolerance is not at least 0, so it is not in force.
  s.use_floats = s.float_absolute_tolerance >= 0 || s.float_relative_tolerance >= 0;
  return true;
}

// The option word for a person who runs the program by hand on a wrong
// answer: the whole picture after the explanation (explanation/
// whole_picture.h). Not for judging systems. Taken out of the options, so
// that it changes nothing else: true when it was there.
inline char const *const WHOLE_PICTURE_WORD = "all_differences";

inline bool take_whole_picture_word(int &argc, char **argv) {
  bool found = false;
  int kept = 4;
  for (int i = 4; i < argc; ++i) {
    bool word = std::strcmp(argv[i], WHOLE_PICTURE_WORD) == 0;
    if (!word) argv[kept++] = argv[i];
    found = found || word;
    // A tolerance's value stays as it is, whatever it says.
    if (std::strstr(argv[i], "_tolerance") != nullptr && i + 1 < argc) argv[kept++] = argv[++i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

// Reads the options from argv[4] on; any fault is a usage error, whose
// explaining line names the word at fault.
inline comparison_settings read_options(int argc, char **argv) {
  comparison_settings s;
  option_fault fault;
  if (parse_options(argc, argv, 4, s, fault)) return s;
  char const *program = argv[0];
  switch (fault.what) {
  case option_fault::kind::missing_value:
    judge_error({program, ": ", fault.word, " needs a number, got nothing"}, USAGE, program);
  case option_fault::kind::not_a_number:
    judge_error({program, ": ", fault.word, " needs a number, got '", fault.value, "'"}, USAGE,
                program);
  default:
    judge_error({program, ": unknown option '", fault.word, "'"}, USAGE, program);
  }
}

// A tolerance given as "nan", or below 0, is not in force: allowed, but
// seldom meant, so the run says so, and for a negative one what it does to
// the verdict. The words after argv[4] were read without fault.
inline void note_tolerances_not_in_force(comparison_settings const &s, int argc, char **argv) {
  char const *program = argv[0];
  if (s.float_absolute_tolerance != s.float_absolute_tolerance)
    note_after_message(
        {program, ": note: float_absolute_tolerance is NaN, so no absolute tolerance is in force"});
  if (s.float_relative_tolerance != s.float_relative_tolerance)
    note_after_message(
        {program, ": note: float_relative_tolerance is NaN, so no relative tolerance is in force"});
  // The last word that set each tolerance, with its value.
  char const *words[2] = {}, *values[2] = {};
  for (int i = 4; i + 1 < argc; ++i) {
    bool both = std::strcmp(argv[i], "float_tolerance") == 0;
    bool absolute = both || std::strcmp(argv[i], "float_absolute_tolerance") == 0;
    bool relative = both || std::strcmp(argv[i], "float_relative_tolerance") == 0;
    if (absolute) words[0] = argv[i], values[0] = argv[i + 1];
    if (relative) words[1] = argv[i], values[1] = argv[i + 1];
    i += absolute || relative;
  }
  static char const *const lines[][2] = {
      // For each tolerance: with no other in force, and with the other in force.
      {" is negative, so no absolute tolerance is in force, nor any other: numbers are compared "
       "as text, and '1.0' against '1' is a wrong answer",
       " is negative, so no absolute tolerance is in force: numbers are compared under the "
       "relative one alone"},
      {" is negative, so no relative tolerance is in force, nor any other: numbers are compared "
       "as text, and '1.0' against '1' is a wrong answer",
       " is negative, so no relative tolerance is in force: numbers are compared under the "
       "absolute one alone"}};
  double const tolerance[2] = {s.float_absolute_tolerance, s.float_relative_tolerance};
  bool one_word = words[0] != nullptr && words[0] == words[1];
  for (int k = 0; k < 2; ++k) {
    if (!(tolerance[k] < 0) || words[k] == nullptr || (k == 1 && one_word)) continue;
    char const *line = lines[k][s.use_floats];
    if (one_word)
      line = " is negative, so no tolerance is in force: numbers are compared as text, and '1.0' "
             "against '1' is a wrong answer";
    note_after_message({program, ": note: ", words[k], " ", values[k], line});
  }
}
