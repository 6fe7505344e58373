// The agreement harness: one case through every path that gives verdicts,
// the plain walk (the definition), the streamed turn on its own and the fast
// engine, with reads of 1, 2, 3, 7 and 65536 bytes, the inputs from memory
// files and, where that can differ (pipes_read_otherwise), from pipes, or
// with one input failing to read after its bytes (a socket reset). Every run
// must give the plain walk's verdict, feedback and lines for people, and the
// streaming paths must hold no more of the team output than the judge
// answer's tokens justify. The case table and every differential generator
// go through it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "comparison/compare.h"
#include "comparison/team_stream.h"
#include "fast/fast_compare.h"
#include "in_process.h"

inline std::vector<std::size_t> const every_read_size = {1, 2, 3, 7, std::size_t{1} << 16};

enum class input_source { memory_file, pipe };

// Which input, if any, fails to read once its bytes are read (failing_socket).
enum class read_failure { none, judge, team };

// A pipe whose writer thread writes `bytes` and closes its end; the reader
// may stop early, which ends the writer's writes with EPIPE.
struct piped_input {
  int read_end = -1;
  std::thread writer;
};

// What a new pipe holds before its writer must wait for the reader.
inline std::size_t pipe_capacity() {
  static std::size_t const capacity = [] {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    int bytes = fcntl(ends[1], F_GETPIPE_SZ);
    close(ends[0]);
    close(ends[1]);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : std::size_t{0};
  }();
  return capacity;
}

inline piped_input pipe_of(std::string const &bytes) {
  static bool const broken_pipes_are_errors = [] {
    return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  }();
  (void)broken_pipes_are_errors;
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  piped_input p;
  p.read_end = ends[0];
  int write_end = ends[1];
  auto write_all = [write_end, &bytes] {
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = write(write_end, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(write_end);
  };
  // What the pipe holds is written at once; more, by a thread as it is read.
  if (bytes.size() <= pipe_capacity())
    write_all();
  else
    p.writer = std::thread(write_all);
  return p;
}

// Whether reading the inputs from pipes can go otherwise than from memory
// files. A pipe that holds all its bytes before the first read answers every
// read as a file does: as many bytes as were asked for and remain, then the
// end. Only a pipe that its writer fills while it is read can answer a read
// with fewer.
inline bool pipes_read_otherwise(std::string const &judge, std::string const &team) {
  return judge.size() > pipe_capacity() || team.size() > pipe_capacity();
}

// One run of `compare` on the inputs; `team_buffer` receives how large the
// team output's buffer grew.
template <class Compare>
run_outcome run_path(Compare compare, comparison_settings const &s, std::string const &judge_bytes,
                     std::string const &team_bytes, std::size_t read_size, input_source source,
                     bool wide, std::size_t &team_buffer,
                     read_failure failing = read_failure::none) {
  piped_input judge_pipe, team_pipe;
  byte_reader judge, team;
  if (source == input_source::pipe) {
    judge_pipe = pipe_of(judge_bytes);
    team_pipe = pipe_of(team_bytes);
    judge = reader_on({judge_pipe.read_end}, read_size, "judge.ans");
    team = reader_on({team_pipe.read_end}, read_size, "standard input");
  } else {
    judge = failing == read_failure::judge
                ? reader_on(failing_socket(judge_bytes), read_size, "judge.ans")
                : reader_over(judge_bytes, read_size, "judge.ans");
    team = failing == read_failure::team
               ? reader_on(failing_socket(team_bytes), read_size, "standard input")
               : reader_over(team_bytes, read_size, "standard input");
  }
  // The form chosen for the run and both readers wired to it, as start-up
  // does, whatever the inputs' sizes.
  wide_blocks.avx2 = wide;
  wire_wide_blocks(judge);
  wire_wide_blocks(team);
  run_outcome outcome = capture_run([&] { compare(s, judge, team); });
  team_buffer = team.capacity;
  release(judge); // closing the read ends lets the writers finish
  release(team);
  if (judge_pipe.writer.joinable()) judge_pipe.writer.join();
  if (team_pipe.writer.joinable()) team_pipe.writer.join();
  return outcome;
}

inline std::string settings_text(comparison_settings const &s) {
  return "case_sensitive=" + std::to_string(s.case_sensitive) +
         " space_change_sensitive=" + std::to_string(s.space_change_sensitive) +
         " abs=" + testing::PrintToString(s.float_absolute_tolerance) +
         " rel=" + testing::PrintToString(s.float_relative_tolerance);
}

// Runs the case everywhere; `reference` receives the plain walk's outcome
// with reads of 64 KiB from memory files. `read_sizes` narrows the reads for
// generators whose outputs are too large to read a byte at a time in bulk.
// With `failing`, that input fails to read after its bytes on every run,
// the plain walk's included.
inline testing::AssertionResult
paths_agree(comparison_settings const &s, std::string const &judge, std::string const &team,
            run_outcome &reference, std::vector<std::size_t> const &read_sizes = every_read_size,
            read_failure failing = read_failure::none) {
  using compare_function = void (*)(comparison_settings const &, byte_reader &, byte_reader &);
  struct path {
    char const *name;
    compare_function compare;
    bool streams; // holds the team output only as far as the judge's tokens
    bool wide;    // with the loops of 32 bytes (wide_blocks.h)
  };
  path const paths[] = {{"plain walk", compare_plain, false, false},
                        {"streamed turn", compare_streamed, true, false},
                        {"fast engine", compare_fast, true, false},
                        {"fast engine in 32-byte blocks", compare_fast, true, true}};
  // Each run chooses its form of the long loops; after the last, the
  // portable one is left in force for the tests after.
  struct portable_after {
    ~portable_after() { wide_blocks.avx2 = false; }
  } leave_portable_form;
  std::size_t team_buffer;
  std::size_t const reference_read = std::size_t{1} << 16;
  reference = run_path(compare_plain, s, judge, team, reference_read, input_source::memory_file,
                       false, team_buffer, failing);
  bool with_pipes = failing == read_failure::none && pipes_read_otherwise(judge, team);
  for (path const &p : paths) {
    static bool const wide_blocks_run_here = processor_has_avx2();
    if (p.wide && !wide_blocks_run_here) continue;
    for (std::size_t read_size : read_sizes) {
      for (input_source source : {input_source::memory_file, input_source::pipe}) {
        if (source == input_source::pipe && !with_pipes) continue;
        bool is_reference = p.compare == compare_plain && read_size == reference_read &&
                            source == input_source::memory_file;
        if (is_reference) continue;
        run_outcome outcome =
            run_path(p.compare, s, judge, team, read_size, source, p.wide, team_buffer, failing);
        bool within_bound = !p.streams || team_buffer <= team_buffer_bound(judge, read_size);
        if (outcome == reference && within_bound) continue;
        return testing::AssertionFailure()
               << p.name << ", reads of " << read_size << " bytes from "
               << (source == input_source::pipe ? "pipes" : "memory files")
               << (failing == read_failure::judge  ? ", the judge answer failing after its bytes"
                   : failing == read_failure::team ? ", the team output failing after its bytes"
                                                   : "")
               << ":\n  got " << testing::PrintToString(outcome) << "\n  the plain walk gives "
               << testing::PrintToString(reference)
               << (within_bound ? ""
                                : "\n  and the team buffer grew to " + std::to_string(team_buffer))
               << "\n  " << settings_text(s) << "\n  judge: " << testing::PrintToString(judge)
               << "\n  team:  " << testing::PrintToString(team);
      }
    }
  }
  return testing::AssertionSuccess();
}
