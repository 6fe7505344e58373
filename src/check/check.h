// The setter's check: `--check judge_ans [options]` reads a judge answer once,
// as a comparison reads it (the same tokens, the same number reader), and
// names what in it, under those options, can turn a correct team output into
// a wrong answer or a wrong one into an accepted one.
//
// This file holds its command line and its run: the options read by the
// parser that the comparison uses, the walk (walk.h) under the rules
// (rules.h), and the findings printed (findings.h), then a summary. The exit
// status is diff's: 0 nothing found, 1 findings, 2 trouble (a bad command
// line, a file that cannot be read), which standard error explains. The run
// ends through the run's one exit (end_run), as a comparison does.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>

#include "check/findings.h"
#include "check/rules.h"
#include "check/walk.h"
#include "input/byte_reader.h"
#include "run/verdict.h"
#include "start/options.h"
#include "system/platform.h"

constexpr int check_clean_status = 0;
constexpr int check_findings_status = 1;
constexpr int check_trouble_status = 2;

// The options as the words that gave them, for messages: which option and
// value set each tolerance (the last one given wins), or null.
struct tolerance_source {
  char const *absolute_word = nullptr, *absolute_value = nullptr;
  char const *relative_word = nullptr, *relative_value = nullptr;
};

// The options argv[first, argc), which the parser has read without fault.
inline tolerance_source tolerance_sources(int argc, char **argv, int first) {
  tolerance_source t;
  for (int i = first; i + 1 < argc; ++i) {
    option_word const *o = find_option_word(argv[i]);
    if (o == nullptr || (!o->absolute && !o->relative)) continue;
    if (o->absolute) t.absolute_word = argv[i], t.absolute_value = argv[i + 1];
    if (o->relative) t.relative_word = argv[i], t.relative_value = argv[i + 1];
    ++i;
  }
  return t;
}

// "float_tolerance 1e-6", or each tolerance in force with its value.
inline void describe_tolerances(comparison_settings const &s, tolerance_source const &t) {
  bool absolute = s.float_absolute_tolerance >= 0, relative = s.float_relative_tolerance >= 0;
  if (absolute && relative && t.absolute_value == t.relative_value)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s", t.absolute_word,
                  t.absolute_value);
  else if (absolute && relative)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s and %s %.40s", t.absolute_word,
                  t.absolute_value, t.relative_word, t.relative_value);
  else if (absolute || relative)
    std::snprintf(tolerance_words, sizeof tolerance_words, "%s %.40s",
                  absolute ? t.absolute_word : t.relative_word,
                  absolute ? t.absolute_value : t.relative_value);
}

// A tolerance given as NaN, negative or zero: not what the setter meant.
// Returns whether it said so.
inline bool check_tolerance(char const *program, comparison_settings const &s, char const *word,
                            char const *value_text, double value) {
  if (value > 0) return false;
  if (value == 0) {
    // Beside a positive tolerance, a zero one changes nothing.
    if (s.float_absolute_tolerance > 0 || s.float_relative_tolerance > 0) return false;
    std::fprintf(check_output(),
                 "%s: %s %s is zero: only the same value is accepted, so an output one unit off "
                 "in its last printed digit is a wrong answer; give the tolerance meant\n",
                 program, word, value_text);
    return true;
  }
  char const *consequence = s.use_floats ? "numbers are compared under " : "";
  std::fprintf(check_output(),
               "%s: %s %s is %s, which is never in force: %s%s; give the tolerance meant\n",
               program, word, value_text, std::isnan(value) ? "NaN" : "negative", consequence,
               s.use_floats ? tolerance_words
                            : "numbers are compared as text, so '1.0' against '1' is a wrong "
                              "answer");
  return true;
}

// Trouble ends the check at once, explained on standard error.
[[noreturn]] inline void check_trouble(explanation why) {
  end_run(check_trouble_status, why);
}

inline bool asks_for_check(int argc, char **argv) {
  return argc >= 2 && std::strcmp(argv[1], "--check") == 0;
}

// Checks the judge answer that `r` reads, named `path`, under `settings`,
// which the options argv[first, argc) gave; prints the findings and the
// summary, and ends the run.
[[noreturn]] inline void check_answer(char const *program, char const *path, byte_reader &r,
                                      comparison_settings const &settings, int argc, char **argv,
                                      int first) {
  // A read error or a token too large for memory ends the run as a judge
  // error would, explained on standard error, but with the check's status.
  judge_error_leaves_with = check_trouble_status;
  forget_findings();
  tolerance_source sources = tolerance_sources(argc, argv, first);
  describe_tolerances(settings, sources);
  answer_walk walk;
  walk.settings = settings;
  walk_answer(walk, r);

  int findings = 0;
  if (sources.absolute_word != nullptr)
    findings += check_tolerance(program, settings, sources.absolute_word, sources.absolute_value,
                                settings.float_absolute_tolerance);
  if (sources.relative_word != nullptr && sources.relative_value != sources.absolute_value)
    findings += check_tolerance(program, settings, sources.relative_word, sources.relative_value,
                                settings.float_relative_tolerance);
  findings += print_groups(path);
  FILE *out = check_output();
  std::fprintf(out, "%s: %llu token%s, %llu number%s, %d finding%s\n", path,
               static_cast<unsigned long long>(walk.tokens), walk.tokens == 1 ? "" : "s",
               static_cast<unsigned long long>(walk.numbers), walk.numbers == 1 ? "" : "s",
               findings, findings == 1 ? "" : "s");
  if (std::fflush(out) != 0 || std::ferror(out))
    check_trouble({program, ": cannot write to standard output"});
  end_run(findings > 0 ? check_findings_status : check_clean_status);
}

inline byte_reader checked_answer;

[[noreturn]] inline void run_check(int argc, char **argv) {
  char const *program = argv[0];
  if (argc < 3) check_trouble({program, ": --check needs judge_ans (see ", program, " --help)"});
  char const *path = argv[2];
  comparison_settings settings;
  option_fault fault;
  if (!parse_options(argc, argv, 3, settings, fault)) {
    if (fault.what == option_fault::kind::unknown_word)
      check_trouble({program, ": unknown option '", fault.word, "'"});
    check_trouble({program, ": ", fault.word, " needs a number, got ",
                   fault.value != nullptr ? "'" : "nothing",
                   fault.value != nullptr ? fault.value : "", fault.value != nullptr ? "'" : ""});
  }
  if (!open_input(path, checked_answer.file))
    check_trouble({program, ": cannot open judge answer '", path, "': ", failure_reason()});
  checked_answer.program = program;
  checked_answer.source = path;
  checked_answer.role = "judge answer";
  choose_bulk_form(checked_answer);
  check_answer(program, path, checked_answer, settings, argc, argv, 3);
}
