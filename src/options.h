// Options: the words after the three fixed arguments.
#pragma once

#include <cstring>

#include "compare.h"
#include "number.h"
#include "verdict.h"

inline char const *const USAGE = "Usage: %s judge_in judge_ans feedback_file [options] < team_out";

// Reads options from argv[4] on. Any fault (an unknown word, a missing value,
// a value that is not a number from end to end) is a usage error, whose
// explaining line names the word at fault; values are not range-checked, so a
// negative tolerance simply stays out of force.
inline comparison_settings read_options(int argc, char **argv) {
  comparison_settings s;
  auto value_of = [&](int i) {
    double value;
    if (i + 1 >= argc)
      judge_error({argv[0], ": ", argv[i], " needs a number, got nothing"}, USAGE, argv[0]);
    if (!isfloat(argv[i + 1], value))
      judge_error({argv[0], ": ", argv[i], " needs a number, got '", argv[i + 1], "'"}, USAGE,
                  argv[0]);
    return value;
  };
  for (int i = 4; i < argc; ++i) {
    char const *word = argv[i];
    if (std::strcmp(word, "case_sensitive") == 0) {
      s.case_sensitive = true;
    } else if (std::strcmp(word, "space_change_sensitive") == 0) {
      s.space_change_sensitive = true;
    } else if (std::strcmp(word, "float_absolute_tolerance") == 0) {
      s.float_absolute_tolerance = value_of(i++);
    } else if (std::strcmp(word, "float_relative_tolerance") == 0) {
      s.float_relative_tolerance = value_of(i++);
    } else if (std::strcmp(word, "float_tolerance") == 0) {
      s.float_absolute_tolerance = s.float_relative_tolerance = value_of(i++);
    } else {
      judge_error({argv[0], ": unknown option '", word, "'"}, USAGE, argv[0]);
    }
  }
  // A NaN tolerance is not at least 0, so it is not in force.
  s.use_floats = s.float_absolute_tolerance >= 0 || s.float_relative_tolerance >= 0;
  return s;
}
