// The two command lines for people rather than judging systems: --help (or
// -h) and --version. They write to standard output and exit 0.
#pragma once

#include <cstdio>
#include <cstring>

#include "start/options.h"

// The version comes from CHANGELOG.md alone: the build passes it in, and the
// single source file defines it at its head.
#ifndef DEFAULT_VALIDATOR_VERSION
#error "DEFAULT_VALIDATOR_VERSION is set by the build from CHANGELOG.md"
#endif

// Printed with fputs rather than as a format, so the '%' in "',' or '%' in numbers" needs no
// doubling and stands as written; the raw string keeps its quotes and line breaks, and it ends in
// a newline of its own.
inline char const *const HELP =
    R"(Compares the team output (standard input) with the judge answer judge_ans,
token by token, and gives the verdict in the exit status. A token is a run of
bytes that are not whitespace (space, tab, newline, vertical tab, form feed,
carriage return). By default ASCII letter case is ignored, and so are the
amount and kind of whitespace between tokens. judge_in must open for reading;
it is never read.

Options:
  case_sensitive              tokens must match byte for byte, letter case
                              included
  space_change_sensitive      whitespace must match byte for byte: before,
                              between and after tokens
  float_absolute_tolerance E  a judge token that is a number accepts a team
                              number within E of it
  float_relative_tolerance E  ... within E times the judge value's magnitude
  float_tolerance E           both of the above, with the same E
  all_differences             for a person running it by hand, not for
                              judging systems: after the explanation, the
                              whole picture on standard error (how many
                              token pairs differ, the first few, the largest
                              number differences and where, where an output
                              ends early or goes on); the same verdict and
                              feedback as without it
With a tolerance, a number within either tolerance in force is accepted; a
negative tolerance is not in force.

Exit status:
  42  accepted
  43  wrong answer
  1   judge error: a bad command line, a file that cannot be opened or read,
      a judge answer token too large for memory; no verdict was reached

Check: --check judge_ans... [options], with the options a judging system
would pass, reads the judge answers of a problem (files, or folders standing
for every *.ans under them) as the comparison reads them and names what can
turn a correct output into a wrong answer or a wrong one into accepted:
under a tolerance, integers (where all the problem's numbers are), too few
digits (where most of its decimals have too few), hexadecimal and infinite
numbers, a judge 0 under a relative tolerance alone, a tolerance below the
spacing of doubles, and ',' or '%' in numbers; with no tolerance, decimals
and -0 (compared as text); under space_change_sensitive, carriage returns,
leading, repeated and trailing spaces, tabs, blank lines and a missing final
newline; always, a byte-order mark, zero and control bytes, bytes outside
ASCII, very long tokens and an empty answer. Each finding is one line on
standard output (judge_ans:LINE:COLUMN: what, what a correct output gets,
what to do; "options: " for one about the options), then a line "summary: "
with the counts; exit status 0 no finding, 1 findings, 2 trouble. For
example:
  default_validator --check test.ans float_tolerance 1e-6

Feedback: one message explaining the verdict goes to the file named by
feedback_file followed directly by judgemessage.txt (give a directory with its
trailing slash). Judge errors found before that file is open go to standard
error instead.

Standard error, once the feedback file is complete, explains for people. On
a wrong answer: where the inputs first differ (line and column from 1, the
column in UTF-8 characters, byte offset from 0 at the start of the file),
each input's line around it, about 40 columns each side, with a marker, and
why. For example, judge 1.1, team 1.0, float_absolute_tolerance 0.1:
  default_validator: first difference: judge answer line 1, column 1, byte offset 0; team output line 1, column 1, byte offset 0
    judge answer: 1.1
                  ^~~
    team output:  1.0
                  ^~~
    judge value 1.1000000000000001, team value 1
    absolute difference 0.10000000000000009 exceeds float_absolute_tolerance 0.1; relative difference 0.09090909090909098 (to the judge value), no relative tolerance set
    as decimal texts the two are within float_absolute_tolerance, but they are compared as the doubles they read to, which differ by more; print more digits than the tolerance needs, or allow a little more
On a judge error: its reason. Whatever the verdict: a note on a feedback_file
prefix that is a directory without its slash, or on a tolerance that is nan
or negative. An accepted run writes nothing else there.

-h is --help. Words after --help or --version change nothing.
)";

// Text that cannot be written (standard output closed, a full disk) must not
// look like success.
inline int finish_writing(char const *program) {
  // Both tests are needed: fflush reports only the last write, while ferror also catches a write
  // that failed earlier, during printf or fputs, even when the final flush went through.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  // Standard output has failed, so the complaint goes to standard error, under the name that
  // print_help already chose for people.
  std::fprintf(stderr, "%s: cannot write to standard output\n", program);
  // A status of 1 rather than 0 tells a calling script that the text did not arrive; it is the
  // same number a judge error leaves with.
  return judge_error_status;
}

inline int print_help(char const *program) {
  // From here on the program name in every line, the failure line of finish_writing included, is
  // the one name_for_people returns.
  program = name_for_people(program);
  // USAGE has exactly one %s and no trailing newline, so the next printf goes on from the end of
  // its line.
  std::printf(USAGE, program);
  // "Usage: " is seven characters, so the seven spaces after the newline line each further form up
  // under the first form's program name.
  std::printf("\n       %s --check judge_ans... [options]", program);
  // Two newlines close the usage block with a blank line before the help text.
  std::printf("\n       %s --help | -h | --version\n\n", program);
  // The usage lines above are printed first, so the help reads as usage, then options.
  std::fputs(HELP, stdout);
  return finish_writing(program);
}

inline int print_version(char const *program) {
  // The version must be a string literal: it is joined to the text at compile time, and puts adds
  // the newline.
  std::puts("default_validator " DEFAULT_VALIDATOR_VERSION);
  return finish_writing(program);
}

// --help (or -h) and --version as the first word, whatever follows: a person
// who types more after them still wants the text, never a judge error.
inline bool asks_for_help(int argc, char **argv) {
  // argc >= 2 makes sure argv[1] exists before it is read. Only the first word counts, and it must
  // match exactly: "judge_in --help" or "--helpme" is not a request for help.
  return argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

inline bool asks_for_version(int argc, char **argv) {
  // As with help, only an exact "--version" in the first place counts; any words after it are
  // never looked at.
  return argc >= 2 && std::strcmp(argv[1], "--version") == 0;
}
