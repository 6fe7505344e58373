// default_validator: compares a team's output with the judge answer, token by
// token, and gives the verdict in the exit status (42 accepted, 43 wrong
// answer) with one message in the feedback file.
//
//   default_validator judge_in judge_ans feedback_file [options] < team_out
//   default_validator --check judge_ans [options]
//   default_validator --help | --version

#include "check/check.h"
#include "comparison/compare.h"
#include "comparison/whole_picture.h"
#include "fast/fast_compare.h"
#include "run/verdict.h"
#include "start/files.h"
#include "start/help.h"
#include "start/options.h"
#include "system/platform.h"

// The explaining line for a command line too short to run: what is missing.
inline char const *missing_arguments(int argc) {
  if (argc <= 1) return "judge_in, judge_ans and feedback_file";
  if (argc == 2) return "judge_ans and feedback_file";
  return "feedback_file";
}

int main(int argc, char **argv) {
  argv = prepare_process(argc, argv);
  if (asks_for_help(argc, argv)) return print_help(argv[0]);
  if (asks_for_version(argc, argv)) return print_version(argv[0]);
  if (asks_for_check(argc, argv)) run_check(argc, argv);
  char const *program = argc > 0 ? argv[0] : "default_validator";
  if (argc < 4)
    judge_error({program, ": missing ", missing_arguments(argc), " (see ", name_for_people(program),
                 " --help)"},
                USAGE, program);
  // The feedback file comes first, so that every later judge error lands in it.
  judgemessage = openfeedback(argv[3], "judgemessage.txt", argv[0]);
  openfile(judgein, argv[1], argv[0], "judge input");
  openfile(judgeans, argv[2], argv[0], "judge answer");
  bool whole_picture = take_whole_picture_word(argc, argv);
  comparison_settings settings = read_options(argc, argv);
  note_tolerances_not_in_force(settings, argc, argv);

  open_standard_input(team_output, argv[0]);
  choose_wide_blocks(input_size(judgeans.file));
  wire_wide_blocks(judgeans);
  wire_wide_blocks(team_output);
  if (whole_picture) compare_with_whole_picture(settings, judgeans, team_output);
  compare_fast(settings, judgeans, team_output);
}
