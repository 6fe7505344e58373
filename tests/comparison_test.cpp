// The comparison cases run in process through the plain path and the fast
// engine, each with reads of one byte (every token crosses a refill) and with
// the default reads: the same verdict, feedback and reported position.
#include <gtest/gtest.h>

#include "compare.h"
#include "comparison_cases.h"
#include "fast_compare.h"
#include "in_process.h"
#include "options.h"

namespace {

comparison_settings settings_for(std::vector<std::string> const &options) {
  std::vector<char *> argv = {const_cast<char *>("validator"), const_cast<char *>("in"),
                              const_cast<char *>("ans"), const_cast<char *>("feedback/")};
  for (auto const &o : options) argv.push_back(const_cast<char *>(o.c_str()));
  return read_options(static_cast<int>(argv.size()), argv.data());
}

template <class Compare>
run_outcome run_case(Compare compare, comparison_case const &c, std::size_t buffer_size) {
  comparison_settings s = settings_for(c.options);
  byte_reader judge = reader_over(c.judge, buffer_size, "judge.ans");
  byte_reader team = reader_over(c.team, buffer_size, "standard input");
  run_outcome outcome = capture_run([&] { compare(s, judge, team); });
  release(judge);
  release(team);
  return outcome;
}

class InProcess : public testing::TestWithParam<comparison_case> {};

TEST_P(InProcess, GivesVerdictAndMessage) {
  comparison_case const &c = GetParam();
  for (std::size_t buffer_size : {std::size_t{1}, byte_reader{}.read_size}) {
    for (auto [name, compare] : {std::pair{"plain", &compare_plain}, {"fast", &compare_fast}}) {
      SCOPED_TRACE(std::string(name) + ", reads of " + std::to_string(buffer_size) + " bytes");
      run_outcome outcome = run_case(compare, c, buffer_size);
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_EQ(outcome.feedback, c.feedback);
      EXPECT_EQ(outcome.explanation, expected_explanation("validator", c));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcess, testing::ValuesIn(comparison_cases),
                         [](auto const &info) { return std::string(info.param.name); });

} // namespace
