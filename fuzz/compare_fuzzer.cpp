// Fuzz target: the whole comparison. The first byte chooses the settings and
// the read size, the rest is the judge answer and the team output split at the
// first 0xFF byte; an input of odd length runs the fast engine in the 32-byte
// form (wide_blocks.h) where the processor has it. The fast engine must give
// exactly the plain path's verdict, message and reported position; the
// sanitizers catch any bad access on the way.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comparison/compare.h"
#include "fast/fast_compare.h"
#include "fast/wide_blocks.h"
#include "in_process.h"

namespace {

comparison_settings settings_from(unsigned char bits) {
  static double const tolerances[] = {-1, 0, 1e-6, HUGE_VAL};
  comparison_settings s;
  s.case_sensitive = bits & 1;
  s.space_change_sensitive = bits & 2;
  s.float_absolute_tolerance = tolerances[(bits >> 2) & 3];
  s.float_relative_tolerance = tolerances[(bits >> 4) & 3];
  s.use_floats = s.float_absolute_tolerance >= 0 || s.float_relative_tolerance >= 0;
  return s;
}

// With `wide`, the form chosen for the run and both readers wired to it, as
// start-up does for a long judge answer.
template <class Compare>
run_outcome run(Compare compare, comparison_settings const &s, std::string const &judge_bytes,
                std::string const &team_bytes, std::size_t read_size, bool wide) {
  byte_reader judge = reader_over(judge_bytes, read_size, "judge.ans");
  byte_reader team = reader_over(team_bytes, read_size, "standard input");
  wide_blocks.avx2 = wide;
  wire_wide_blocks(judge);
  wire_wide_blocks(team);
  run_outcome outcome = capture_run([&] { compare(s, judge, team); });
  release(judge);
  release(team);
  return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size) {
  if (size == 0) return 0;
  comparison_settings s = settings_from(data[0]);
  static std::size_t const read_sizes[] = {1, 3, 64 * 1024, 7};
  std::size_t read_size = read_sizes[data[0] >> 6];
  std::string rest(reinterpret_cast<char const *>(data + 1), size - 1);
  std::size_t split = rest.find('\xff');
  std::string judge = rest.substr(0, split);
  std::string team = split == std::string::npos ? judge : rest.substr(split + 1);

  static bool const wide_blocks_run_here = processor_has_avx2();
  bool wide = size % 2 == 1 && wide_blocks_run_here;

  run_outcome plain = run(compare_plain, s, judge, team, 64 * 1024, false);
  run_outcome fast = run(compare_fast, s, judge, team, read_size, wide);
  if (!(plain == fast) || (plain.status != 42 && plain.status != 43)) {
    std::fprintf(stderr, "plain: %d %s%s\nfast%s: %d %s%s\n", plain.status, plain.feedback.c_str(),
                 plain.explanation.c_str(), wide ? " (32-byte form)" : "", fast.status,
                 fast.feedback.c_str(), fast.explanation.c_str());
    std::abort();
  }
  return 0;
}
