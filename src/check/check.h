// The setter's check: `--check judge_ans... [options]` reads the judge answers
// of a problem (files, or folders of *.ans files) once each, as a comparison
// reads them (the same tokens, the same number reader), and names what in
// them, under those options, can turn a correct team output into a wrong
// answer or a wrong one into an accepted one. Findings that concern the
// problem as a whole (are its numbers all integers? do its decimals have
// digits enough?) are weighed over all its answers.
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
#include <cstdlib>
#include <cstring>

#include "check/answer_files.h"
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
inline bool check_tolerance(comparison_settings const &s, char const *word, char const *value_text,
                            double value) {
  if (value > 0) return false;
  if (value == 0) {
    // Beside a positive tolerance, a zero one changes nothing.
    if (s.float_absolute_tolerance > 0 || s.float_relative_tolerance > 0) return false;
    std::fprintf(
        check_output(),
        "options: %s %s is zero: only the same value is accepted, so an output one unit off "
        "in its last printed digit is a wrong answer; give the tolerance meant\n",
        word, value_text);
    return true;
  }
  char const *consequence = s.use_floats ? "numbers are compared under " : "";
  std::fprintf(check_output(),
               "options: %s %s is %s, which is never in force: %s%s; give the tolerance meant\n",
               word, value_text, std::isnan(value) ? "NaN" : "negative", consequence,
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

// The problem-level findings: integers under a tolerance only where every
// number compared by value is one, and digits too few for the tolerance only
// where most of the problem's decimals have too few, not for a short value
// among long ones (most likely exact).
inline void weigh_problem(answer_walk const &w) {
  if (w.fractions > 0) finding_groups[integer_number].count = 0;
  if (w.coarse < w.fine) finding_groups[coarse_number].count = 0;
}

// "summary: 2 answers, 10 tokens, 8 numbers, 2 findings (integers 5, options 1)".
inline void print_summary(answer_walk const &w, std::uint32_t answers, int findings,
                          int option_findings) {
  FILE *out = check_output();
  std::fprintf(out, "summary: %lu answer%s, %llu token%s, %llu number%s, %d finding%s",
               static_cast<unsigned long>(answers), answers == 1 ? "" : "s",
               static_cast<unsigned long long>(w.tokens), w.tokens == 1 ? "" : "s",
               static_cast<unsigned long long>(w.numbers), w.numbers == 1 ? "" : "s", findings,
               findings == 1 ? "" : "s");
  char const *separator = " (";
  for (int k = 0; k < finding_kinds; ++k) {
    if (finding_groups[k].count == 0) continue;
    std::fprintf(out, "%s%s %llu", separator, finding_names[k],
                 static_cast<unsigned long long>(finding_groups[k].count));
    separator = ", ";
  }
  if (option_findings > 0) std::fprintf(out, "%soptions %d", separator, option_findings);
  std::fputs(findings > 0 ? ")\n" : "\n", out);
}

// The answer being read. (A test that ends a run in the middle of an answer
// releases it.)
inline byte_reader checked_answer;

// The bulk count's schedule and tables for the problem, from the heap when a
// check starts, as the findings are (forget_findings says why).
inline bulk_schedule *checked_bulk = nullptr;

// Checks the problem's answers, paths[0, count), under `settings`, which
// the options argv[first, argc) gave; `reader_for(i, r)` makes `r` read the
// answer i. Prints the findings and the summary, and ends the run.
template <class Reader>
[[noreturn]] inline void check_problem(char const *program, char const *const *paths,
                                       std::uint32_t count, comparison_settings const &settings,
                                       int argc, char **argv, int first, Reader reader_for) {
  // A read error or a token too large for memory ends the run as a judge
  // error would, explained on standard error, but with the check's status.
  judge_error_leaves_with = check_trouble_status;
  if (checked_bulk == nullptr)
    checked_bulk = static_cast<bulk_schedule *>(std::malloc(sizeof *checked_bulk));
  if (!forget_findings() || checked_bulk == nullptr) check_trouble({program, ": out of memory"});
  answer_paths = paths;
  tolerance_source sources = tolerance_sources(argc, argv, first);
  describe_tolerances(settings, sources);
  answer_walk walk;
  walk.settings = settings;
  *checked_bulk = bulk_schedule{};
  for (std::uint32_t i = 0; i < count; ++i) {
    byte_reader &r = checked_answer;
    r = byte_reader{};
    reader_for(i, r);
    start_answer(walk, i);
    walk_answer(walk, r, *checked_bulk);
    close_input(r.file);
    free_buffer(r.buf, r.capacity);
    r = byte_reader{};
  }
  weigh_problem(walk);

  int option_findings = 0;
  if (sources.absolute_word != nullptr)
    option_findings += check_tolerance(settings, sources.absolute_word, sources.absolute_value,
                                       settings.float_absolute_tolerance);
  if (sources.relative_word != nullptr && sources.relative_value != sources.absolute_value)
    option_findings += check_tolerance(settings, sources.relative_word, sources.relative_value,
                                       settings.float_relative_tolerance);
  int findings = option_findings + print_groups();
  print_summary(walk, count, findings, option_findings);
  FILE *out = check_output();
  if (std::fflush(out) != 0 || std::ferror(out))
    check_trouble({program, ": cannot write to standard output"});
  end_run(findings > 0 ? check_findings_status : check_clean_status);
}

// Whether a command-line word that names no file was meant as an option:
// lower-case letters and underscores alone.
inline bool looks_like_option(char const *word) {
  for (char const *p = word; *p != '\0'; ++p)
    if (!((*p >= 'a' && *p <= 'z') || *p == '_')) return false;
  return *word != '\0';
}

inline answer_list checked_answers;

// --check judge_ans... [options]: the answers are the words before the first
// option word.
[[noreturn]] inline void run_check(int argc, char **argv) {
  char const *program = argv[0];
  int first = 2;
  while (first < argc && find_option_word(argv[first]) == nullptr) ++first;
  if (first == 2)
    check_trouble(
        {program, ": --check needs judge_ans (see ", name_for_people(program), " --help)"});
  comparison_settings settings;
  option_fault fault;
  if (!parse_options(argc, argv, first, settings, fault)) {
    if (fault.what == option_fault::kind::unknown_word)
      check_trouble({program, ": unknown option '", fault.word, "'"});
    check_trouble({program, ": ", fault.word, " needs a number, got ",
                   fault.value != nullptr ? "'" : "nothing",
                   fault.value != nullptr ? fault.value : "", fault.value != nullptr ? "'" : ""});
  }
  for (int i = 2; i < first; ++i) {
    char const *path = argv[i];
    std::size_t before = checked_answers.count;
    input_file probe;
    bool folder = is_directory(path);
    if (!folder && !open_input(path, probe)) {
      if (i > 2 && looks_like_option(path))
        check_trouble({program, ": unknown option '", path, "'"});
      check_trouble({program, ": cannot open judge answer '", path, "': ", failure_reason()});
    }
    if (!folder) close_input(probe);
    if (!add_answers(checked_answers, path))
      check_trouble({program, ": cannot list folder '", path, "': ", failure_reason()});
    if (checked_answers.count == before)
      check_trouble({program, ": no judge answer (*.ans) under '", path, "'"});
  }
  check_problem(
      program, checked_answers.paths, static_cast<std::uint32_t>(checked_answers.count), settings,
      argc, argv, first, [program](std::uint32_t i, byte_reader &r) {
        char const *path = checked_answers.paths[i];
        if (!open_input(path, r.file))
          check_trouble({program, ": cannot open judge answer '", path, "': ", failure_reason()});
        r.program = program;
        r.source = path;
        r.role = "judge answer";
        choose_bulk_form(r);
      });
}
