// Every path against the plain walk on generated input, through the
// agreement harness. Seeded, so a failure repeats; set DIFFERENTIAL_ROUNDS
// for a longer run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <random>
#include <vector>

#include "agreement.h"
#include "comparison/compare.h"
#include "fast/fast_compare.h"
#include "in_process.h"
#include "number_classes.h"
#include "numbers/number.h"
#include "scan_reference.h"

namespace {

int rounds(int usual) {
  char const *asked = std::getenv("DIFFERENTIAL_ROUNDS");
  return asked != nullptr ? std::atoi(asked) : usual;
}

using random_engine = std::mt19937_64;

std::size_t pick(random_engine &r, std::size_t n) {
  return r() % n;
}

// Number texts the scan treats in every way it can: plain, exact or not,
// partial, hexadecimal, words, out of range, with junk after them.
std::string number_text(random_engine &r) {
  static char const *const specials[] = {"inf",
                                         "-INF",
                                         "infinity",
                                         "nan",
                                         "NaN",
                                         "nan(1)",
                                         "1e",
                                         "2e+",
                                         "3.",
                                         ".5",
                                         "-.5e-3",
                                         "0x1p3",
                                         "0x1.8",
                                         "0x",
                                         "1e400",
                                         "-1e-400",
                                         "1e22",
                                         "1e23",
                                         "9007199254740993",
                                         "1.5x",
                                         "-0",
                                         "+0",
                                         "00012",
                                         ".",
                                         "-",
                                         "1e+5",
                                         "12345678901234567890",
                                         "0.1",
                                         "4.35",
                                         "1,5",
                                         "1..2"};
  if (pick(r, 4) == 0) return specials[pick(r, std::size(specials))];
  if (pick(r, 24) == 0) {
    // Longer than the reads: digits, or zeros before one.
    std::string run(100 + pick(r, 3000), "09"[pick(r, 2)]);
    return pick(r, 2) == 0 ? run : "0." + run + "1";
  }
  std::string s;
  if (pick(r, 3) == 0) s += "-+"[pick(r, 2)];
  for (std::size_t n = pick(r, 12); n > 0; --n) s += static_cast<char>('0' + pick(r, 10));
  if (pick(r, 2) == 0) {
    s += '.';
    for (std::size_t n = pick(r, 12); n > 0; --n) s += static_cast<char>('0' + pick(r, 10));
  }
  if (pick(r, 4) == 0) {
    s += "eE"[pick(r, 2)];
    if (pick(r, 2) == 0) s += "-+"[pick(r, 2)];
    for (std::size_t n = pick(r, 4); n > 0; --n) s += static_cast<char>('0' + pick(r, 10));
  }
  return s;
}

std::string word(random_engine &r) {
  static char const *const words[] = {"yes", "No", "IMPOSSIBLE", "a", "Zz"};
  std::string s = words[pick(r, std::size(words))];
  if (pick(r, 8) == 0)
    s += std::string(1, static_cast<char>(pick(r, 2) == 0 ? 0 : 128 + pick(r, 128)));
  if (pick(r, 16) == 0) s += std::string(100 + pick(r, 200), 'L');
  return s;
}

std::string whitespace(random_engine &r) {
  static char const spaces[] = " \t\n\v\f\r";
  std::string s(1, spaces[pick(r, 6)]);
  while (pick(r, 3) == 0) s += spaces[pick(r, 6)];
  return s;
}

// A change that some mode may or may not notice.
std::string mutated(random_engine &r, std::string s) {
  switch (pick(r, 8)) {
  case 0:
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  case 1:
    return number_text(r);
  case 2:
    if (!s.empty()) s[pick(r, s.size())] = static_cast<char>(pick(r, 256));
    return s;
  case 3:
    return s + whitespace(r);
  case 4:
    return s.empty() ? s : s.substr(0, pick(r, s.size()));
  case 5:
    // Run on far: still a number, no longer one, or text that goes on.
    if (pick(r, 2) == 0) return s + std::string(100 + pick(r, 3000), "0179xX.e\0"[pick(r, 9)]);
    return s;
  default:
    return s;
  }
}

struct generated_pair {
  std::string judge, team;
};

generated_pair generate_pair(random_engine &r) {
  generated_pair p;
  if (pick(r, 2) == 0) p.judge += whitespace(r);
  for (std::size_t n = pick(r, 12); n > 0; --n) {
    std::string token = pick(r, 2) == 0 ? number_text(r) : word(r);
    std::string gap = whitespace(r);
    p.judge += token + gap;
    bool change = pick(r, 6) == 0;
    p.team += change ? mutated(r, token) : token;
    p.team += change && pick(r, 2) == 0 ? whitespace(r) : gap;
  }
  if (pick(r, 8) == 0) p.team += number_text(r);
  if (pick(r, 8) == 0 && !p.judge.empty()) p.judge.pop_back();
  return p;
}

comparison_settings generate_settings(random_engine &r) {
  static double const tolerances[] = {-1, -1, 0, 1e-6, 0.5, HUGE_VAL, NAN};
  comparison_settings s;
  s.case_sensitive = pick(r, 2) == 0;
  s.space_change_sensitive = pick(r, 2) == 0;
  s.float_absolute_tolerance = tolerances[pick(r, std::size(tolerances))];
  s.float_relative_tolerance = tolerances[pick(r, std::size(tolerances))];
  s.use_floats = s.float_absolute_tolerance >= 0 || s.float_relative_tolerance >= 0;
  return s;
}

std::string describe(comparison_settings const &s, generated_pair const &p) {
  return "case_sensitive=" + std::to_string(s.case_sensitive) +
         " space_change_sensitive=" + std::to_string(s.space_change_sensitive) +
         " abs=" + std::to_string(s.float_absolute_tolerance) +
         " rel=" + std::to_string(s.float_relative_tolerance) +
         "\njudge: " + testing::PrintToString(p.judge) +
         "\nteam:  " + testing::PrintToString(p.team);
}

// A generated case: the settings and both inputs.
struct generated_case {
  comparison_settings settings;
  generated_pair pair;
};

// The least share of the rounds that each verdict must reach, as 1 in n: a
// generator that seldom reaches one of them would make the agreement mean
// little.
struct verdict_shares {
  int accepted, refused;
};

// The differential loop: each round's case (a generator may return none, to
// skip a round) through every path, which must agree with the plain walk and
// give a verdict; then each verdict must have come up often enough.
template <class Generate>
void every_round_agrees(int usual_rounds, verdict_shares least, Generate generate) {
  int const n = rounds(usual_rounds);
  int verdicts[2] = {0, 0};
  for (int round = 0; round < n; ++round) {
    std::optional<generated_case> c = generate();
    if (!c) continue;
    run_outcome expected;
    ASSERT_TRUE(paths_agree(c->settings, c->pair.judge, c->pair.team, expected));
    ASSERT_TRUE(expected.status == 42 || expected.status == 43) << describe(c->settings, c->pair);
    ++verdicts[expected.status - 42];
  }
  EXPECT_GT(verdicts[0], n / least.accepted);
  EXPECT_GT(verdicts[1], n / least.refused);
}

TEST(FastEngine, AgreesWithThePlainPath) {
  random_engine r(20261213);
  every_round_agrees(3000, {5, 5}, [&]() -> std::optional<generated_case> {
    comparison_settings s = generate_settings(r);
    generated_pair p = generate_pair(r);
    if (pick(r, 4) == 0) p.team = p.judge; // equal inputs run the bulk skip
    if (pick(r, 2) == 0) {
      // Bytes after the tokens, in both buffers, as the pair loop's
      // shortcuts need them.
      std::string filler = "\n" + std::string(80, '7') + "\n";
      p.judge += filler;
      p.team += filler;
    }
    return generated_case{s, p};
  });
}

// Under a tolerance, pairs are accepted from approximate values only when the
// exact test surely accepts: pairs a hair inside, on and a hair outside the
// bound must still get the plain path's verdict.
TEST(FastEngine, NumberPairsAtTheToleranceEdge) {
  random_engine r(17);
  every_round_agrees(3000, {10, 10}, [&]() -> std::optional<generated_case> {
    // Judge value m * 10^e and tolerance k * 10^e (or relative k / 8), with
    // the team at m - k, printed in digits, so the difference sits on the
    // bound; a tail of digits then moves it a hair either way.
    long m = static_cast<long>(pick(r, 1000000)) + 1;
    long k = static_cast<long>(pick(r, 1000)) + 1;
    int e = static_cast<int>(pick(r, 41)) - 20;
    std::string exponent = "e" + std::to_string(e);
    // The team's digits scaled differently, so that its power of ten is
    // another one and its rounding independent of the judge's.
    std::size_t shift = pick(r, 6);
    std::string tail = pick(r, 3) == 0 ? "" : "." + std::string(pick(r, 25), '0') + "1";
    std::string judge = std::to_string(m) + exponent;
    std::string team = std::to_string(m - k) + std::string(shift, '0') + tail + "e" +
                       std::to_string(e - static_cast<int>(shift));
    if (pick(r, 2) == 0) std::swap(judge, team);
    if (pick(r, 4) == 0) {
      judge = "-" + judge;
      team = "-" + team;
    }
    comparison_settings s;
    if (pick(r, 2) == 0)
      s.float_absolute_tolerance = std::stod(std::to_string(k) + exponent);
    else
      s.float_relative_tolerance = static_cast<double>(k) / static_cast<double>(m);
    s.use_floats = true;
    // The pair follows an equal one, so that the fast engine meets it in
    // its buffers rather than in a plain turn.
    return generated_case{s, {"0\n" + judge + "\n", "0\n" + team + "\n"}};
  });
}

// A judge number printed plainly, and a team number that shares a prefix of
// it of any length and then goes its own way, sometimes far off, sometimes a
// hair: where the shared digits settle a pair, the exact values must agree.
generated_pair shared_digit_pair(random_engine &r) {
  std::string digits;
  static std::size_t const integer_lengths[] = {0, 1, 1, 2, 6, 9, 15, 20, 30};
  for (std::size_t n = integer_lengths[pick(r, std::size(integer_lengths))]; n > 0; --n)
    digits += static_cast<char>('0' + pick(r, 10));
  if (pick(r, 4) == 0) { // an integer
    if (digits.empty()) digits = "0";
  } else {
    digits += '.';
    for (std::size_t n = 1 + pick(r, 20); n > 0; --n)
      digits += static_cast<char>('0' + pick(r, 10));
  }
  std::string sign = pick(r, 3) == 0 ? "" : pick(r, 4) == 0 ? "+" : "-";
  static char const *const exponents[] = {"",      "",     "",    "e-13", "E+05", "e7",
                                          "e-300", "e290", "e-0", "e99",  "E-99", "e100"};
  std::string exponent = exponents[pick(r, std::size(exponents))];
  std::string judge = sign + digits + exponent;
  if (pick(r, 12) == 0) { // now and then no number at all, or one with a long exponent
    static char const *const spoilers[] = {"x", "e", "E+", ".", "e123456789", "-", "e-9999999"};
    judge += spoilers[pick(r, std::size(spoilers))];
  }
  std::size_t shared = pick(r, sign.size() + digits.size() + 1);
  std::string team = judge.substr(0, shared);
  for (std::size_t n = pick(r, 12); n > 0; --n) team += static_cast<char>('0' + pick(r, 10));
  team += pick(r, 10) == 0 ? exponents[pick(r, std::size(exponents))] : exponent;
  if (pick(r, 20) == 0) team += "x";
  if (pick(r, 4) == 0) team = judge; // the same text
  if (digits.find('.') == std::string::npos && exponent.empty() && pick(r, 3) == 0) {
    // An integer written with a point and zeros after it, or then a digit.
    team = judge + "." + std::string(pick(r, 40), '0');
    if (pick(r, 4) == 0) team += "1";
  }
  return {judge, team};
}

// A tolerance out of force, 0, a power of ten or infinite.
double some_tolerance(random_engine &r) {
  switch (pick(r, 8)) {
  case 0:
    return -1;
  case 1:
    return 0;
  case 2:
    return HUGE_VAL;
  default:
    return std::pow(10.0, -static_cast<int>(pick(r, 16)));
  }
}

TEST(FastEngine, SharedDigitsSettleOnlyPairsWithinTolerance) {
  random_engine r(19);
  int settled = 0;
  for (int round = 0, n = rounds(50000); round < n; ++round) {
    comparison_settings s;
    s.use_floats = true;
    s.float_absolute_tolerance = some_tolerance(r);
    s.float_relative_tolerance = some_tolerance(r);
    if (s.float_absolute_tolerance < 0 && s.float_relative_tolerance < 0) continue;
    generated_pair p = shared_digit_pair(r);
    // Inside buffers that go on, as the fast engine meets numbers.
    std::string judge = p.judge + "\n" + std::string(64, '5');
    std::string team = p.team + "\n" + std::string(64, '5');
    char const *j_stop = nullptr;
    char const *t_stop =
        settle_by_shared_digits(shared_digit_rule_for(s), judge.data(), team.data(), j_stop);
    if (t_stop == nullptr) continue;
    ++settled;
    ASSERT_EQ(j_stop, judge.data() + p.judge.size()) << p.judge << " " << p.team;
    ASSERT_EQ(t_stop, team.data() + p.team.size()) << p.judge << " " << p.team;
    double judge_value, team_value;
    ASSERT_TRUE(read_number(p.judge.data(), p.judge.size(), judge_value));
    ASSERT_TRUE(read_number(p.team.data(), p.team.size(), team_value)) << p.team;
    ASSERT_TRUE(within_tolerance(s, judge_value, team_value))
        << p.judge << " " << p.team << " abs " << s.float_absolute_tolerance << " rel "
        << s.float_relative_tolerance;
  }
  EXPECT_GT(settled, rounds(50000) / 20);
}

// Half the time, a long line after the output's pairs, so that the last
// pair is not at the end of the output, where the fast readers read from a
// copy.
void go_on_now_and_then(random_engine &r, generated_pair &p) {
  if (pick(r, 2) == 0) {
    p.judge += std::string(80, '7') + "\n";
    p.team += std::string(80, '7') + "\n";
  }
}

// The same pairs through the whole engine, a few to an output.
// An output of 1 to `most` lines, each a pair from `make`, going on after
// them now and then with `tail`.
template <class Make>
generated_pair lines_of_pairs(random_engine &r, std::size_t most, bool tail, Make make) {
  generated_pair p;
  for (std::size_t k = 1 + pick(r, most); k > 0; --k) {
    generated_pair pair = make();
    p.judge += pair.judge + "\n";
    p.team += pair.team + "\n";
  }
  if (tail) go_on_now_and_then(r, p);
  return p;
}

TEST(FastEngine, SharedDigitPairsAgreeWithThePlainPath) {
  random_engine r(20);
  every_round_agrees(3000, {10, 10}, [&]() -> std::optional<generated_case> {
    comparison_settings s;
    s.use_floats = true;
    s.space_change_sensitive = pick(r, 2) == 0;
    s.float_absolute_tolerance = some_tolerance(r);
    s.float_relative_tolerance = some_tolerance(r);
    if (s.float_absolute_tolerance < 0 && s.float_relative_tolerance < 0) return std::nullopt;
    return generated_case{s, lines_of_pairs(r, 8, false, [&] { return shared_digit_pair(r); })};
  });
}

// A team that prints its doubles in hexadecimal (%a) against a judge that
// prints decimals: values of every size, subnormals and the largest doubles
// among them, the team's on the tolerance's edge (the double there and its
// neighbours), equal, or far; the hexadecimal text in either case, with a
// sign, leading zeros, a long mantissa, or spoilt.
generated_pair hex_team_pair(random_engine &r, comparison_settings const &s) {
  static int const scales[] = {-1074, -1060, -1022, -300, -40, -20, -3, 0, 10, 40, 300, 1000, 1023};
  double value = std::ldexp(static_cast<double>(r() >> 11) / 9007199254740992.0 + 0.5,
                            scales[pick(r, std::size(scales))] + static_cast<int>(pick(r, 5)) - 2);
  if (pick(r, 4) == 0) value = std::round(value * 1e6) / 1e6;
  if (pick(r, 3) == 0) value = -value;
  static char const *const judge_formats[] = {"%.9f", "%.17g", "%.6e", "%.3f", "%.20e"};
  char judge[2000];
  std::snprintf(judge, sizeof judge, judge_formats[pick(r, std::size(judge_formats))], value);
  double exact_judge = 0;
  scanned_isfloat(judge, exact_judge);
  double team_value = exact_judge;
  double bound =
      std::max(s.float_absolute_tolerance, std::fabs(exact_judge) * s.float_relative_tolerance);
  switch (pick(r, 4)) {
  case 0: // on the edge, or a double or two either side
    if (std::isfinite(bound)) {
      team_value = exact_judge + (pick(r, 2) == 0 ? bound : -bound);
      for (std::size_t steps = pick(r, 5); steps > 0; --steps)
        team_value = std::nextafter(team_value, pick(r, 2) == 0 ? HUGE_VAL : -HUGE_VAL);
    }
    break;
  case 1: // far
    team_value = exact_judge * 1.5 + 1;
    break;
  default: // a hair off
    team_value = exact_judge * (1 + (static_cast<double>(pick(r, 2001)) - 1000) * 1e-15);
  }
  char team[64];
  std::snprintf(team, sizeof team, pick(r, 4) == 0 ? "%A" : "%a", team_value);
  std::string t = team;
  std::size_t x = t.find_first_of("xX");
  switch (pick(r, 10)) {
  case 0:
    if (t[0] != '-') t = "+" + t;
    break;
  case 1:
    if (x != std::string::npos) t.insert(x + 1, std::string(pick(r, 4), '0'));
    break;
  case 2: // past the 16 digits the fast reader takes
    if (t.find('p') != std::string::npos && t.find('.') != std::string::npos)
      t.insert(t.find('p'), std::string(pick(r, 6), '0') + (pick(r, 2) == 0 ? "1" : ""));
    break;
  case 3:
    t += pick(r, 2) == 0 ? "x" : "p";
    break;
  case 4:
    t = t.substr(0, pick(r, t.size() + 1));
    break;
  default:
    break;
  }
  return {judge, t};
}

// Settings that compare numbers under tolerances drawn from `tolerances`,
// each side its own, a relative one of 1e-6 where neither is in force, and
// whitespace exact one time in four.
comparison_settings drawn_tolerances(random_engine &r, std::initializer_list<double> tolerances) {
  auto draw = [&] { return tolerances.begin()[pick(r, tolerances.size())]; };
  comparison_settings s;
  s.use_floats = true;
  s.space_change_sensitive = pick(r, 4) == 0;
  s.float_absolute_tolerance = draw();
  s.float_relative_tolerance = draw();
  if (s.float_absolute_tolerance < 0 && s.float_relative_tolerance < 0)
    s.float_relative_tolerance = 1e-6;
  return s;
}

TEST(FastEngine, HexadecimalTeamNumbersAgreeWithThePlainPath) {
  random_engine r(32);
  every_round_agrees(1000, {10, 10}, [&]() -> std::optional<generated_case> {
    comparison_settings s = drawn_tolerances(r, {-1, 1e-6, 1e-9, 0.5, 1e-300});
    return generated_case{s, lines_of_pairs(r, 6, true, [&] { return hex_team_pair(r, s); })};
  });
}

// One decimal value written two ways: plainly, with leading and trailing
// zeros or not, or in scientific notation with the point anywhere, any
// exponent padding and letter case; 1 to 19 significant digits, so that some
// have more than the 16 that the leading digits hold. Then, often, the team's
// is moved a little: its last digit, a 17th digit, its sign, its exponent.
std::string written_value(random_engine &r, std::string const &digits, long exponent,
                          bool negative) {
  // The value is 0.d1d2... * 10^exponent.
  std::string sign = negative ? "-" : pick(r, 6) == 0 ? "+" : "";
  if (pick(r, 2) == 0 && exponent >= -25 && exponent <= 25) {
    std::string integer, fraction;
    if (exponent <= 0) {
      integer = "0";
      fraction = std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) >= digits.size()) {
      integer = digits + std::string(static_cast<std::size_t>(exponent) - digits.size(), '0');
    } else {
      integer = digits.substr(0, static_cast<std::size_t>(exponent));
      fraction = digits.substr(static_cast<std::size_t>(exponent));
    }
    if (pick(r, 4) == 0) integer = std::string(pick(r, 12), '0') + integer;
    if (pick(r, 3) == 0) fraction += std::string(pick(r, 6), '0');
    if (integer == "0" && !fraction.empty() && pick(r, 4) == 0) integer.clear();
    return sign + integer + (fraction.empty() && pick(r, 2) == 0 ? "" : "." + fraction);
  }
  // d1...dk . d(k+1)... e(exponent - k)
  std::size_t point = pick(r, digits.size() + 1);
  std::string mantissa = digits;
  mantissa.insert(point, ".");
  if (point == 0 && pick(r, 2) == 0) mantissa = "0" + mantissa;
  if (pick(r, 3) == 0) mantissa += std::string(pick(r, 5), '0');
  long written = exponent - static_cast<long>(point);
  std::string exponent_text = std::to_string(written < 0 ? -written : written);
  if (pick(r, 3) == 0) exponent_text = std::string(pick(r, 3), '0') + exponent_text;
  std::string exponent_sign = written < 0 ? "-" : pick(r, 2) == 0 ? "+" : "";
  return sign + mantissa + "eE"[pick(r, 2)] + exponent_sign + exponent_text;
}

generated_pair same_value_pair(random_engine &r) {
  std::size_t length = 1 + pick(r, 19);
  std::string digits(1, static_cast<char>('1' + pick(r, 9)));
  for (std::size_t i = 1; i < length; ++i) digits += static_cast<char>('0' + pick(r, 10));
  if (pick(r, 8) == 0) digits = "0"; // zero, of either sign
  static long const exponents[] = {-300, -290, -40, -20, -8, -3, -1, 0, 1, 2, 5, 17, 25, 280, 296};
  long exponent = exponents[pick(r, std::size(exponents))] + static_cast<long>(pick(r, 5)) - 2;
  bool negative = pick(r, 3) == 0;
  std::string judge = written_value(r, digits, exponent, negative);
  std::string team_digits = digits;
  long team_exponent = exponent;
  bool team_negative = negative;
  switch (pick(r, 8)) {
  case 0: // the last digit one up or down
    if (team_digits.back() < '9')
      ++team_digits.back();
    else if (team_digits.back() > '0')
      --team_digits.back();
    break;
  case 1: // a digit past the 16th
    team_digits += std::string(16 - std::min<std::size_t>(16, team_digits.size()), '0') +
                   static_cast<char>('1' + pick(r, 9));
    break;
  case 2:
    team_negative = !team_negative;
    break;
  case 3:
    team_exponent += pick(r, 2) == 0 ? 1 : -1;
    break;
  default:
    break;
  }
  return {judge, written_value(r, team_digits, team_exponent, team_negative)};
}

// The leading digits take a pair for one value only when the scan reads the
// two texts to one double; and through the engine, such pairs and their near
// misses get the plain walk's verdicts under tolerances that accept one value
// and under those that do not (an infinite relative one, NaN).
TEST(FastEngine, TextsOfOneValue) {
  random_engine r(33);
  int same = 0;
  for (int round = 0; round < 200000; ++round) {
    generated_pair p = same_value_pair(r);
    std::string judge = p.judge + "\n" + std::string(64, '5');
    std::string team = p.team + "\n" + std::string(64, '5');
    plain_decimal judge_digits, team_digits;
    leading_digits judge_lead, team_lead;
    char const *judge_end = judge.data() + judge.size(), *team_end = team.data() + team.size();
    if (parse_plain_decimal(judge.data(), judge_end, judge_digits) == nullptr ||
        parse_plain_decimal(team.data(), team_end, team_digits) == nullptr ||
        !read_leading_digits(judge_digits, judge_end, judge_lead) ||
        !read_leading_digits(team_digits, team_end, team_lead) ||
        !same_value(judge_lead, team_lead))
      continue;
    ++same;
    double judge_value = 0, team_value = 1;
    ASSERT_TRUE(scanned_isfloat(p.judge.c_str(), judge_value)) << p.judge;
    ASSERT_TRUE(scanned_isfloat(p.team.c_str(), team_value)) << p.team;
    ASSERT_TRUE(judge_value == team_value && std::isfinite(judge_value))
        << p.judge << " " << p.team;
  }
  EXPECT_GT(same, 200000 / 4);

  every_round_agrees(1000, {10, 10}, [&]() -> std::optional<generated_case> {
    comparison_settings s;
    s.use_floats = true;
    s.space_change_sensitive = pick(r, 4) == 0;
    double const tolerances[] = {-1, 0, 1e-15, 1e-6, HUGE_VAL, NAN};
    s.float_absolute_tolerance = tolerances[pick(r, std::size(tolerances))];
    s.float_relative_tolerance = tolerances[pick(r, std::size(tolerances))];
    if (s.float_absolute_tolerance < 0 && s.float_relative_tolerance < 0)
      s.float_absolute_tolerance = 0;
    return generated_case{s, lines_of_pairs(r, 6, true, [&] { return same_value_pair(r); })};
  });
}

// Long outputs of numbers that the team writes otherwise than the judge: the
// shortcuts for texts written alike miss pair after pair and rest, and the
// pairs go through the loop that runs while they rest. One pair, anywhere or
// nowhere, is moved as same_value_pair moves it or given the other sign, so
// that the loop meets a pair it must leave to the rest of the engine at every
// place.
TEST(FastEngine, LongRunsOfNumbersWrittenOtherwise) {
  random_engine r(34);
  every_round_agrees(100, {10, 10}, [&]() -> std::optional<generated_case> {
    comparison_settings s = drawn_tolerances(r, {-1, 0, 1e-15, 1e-6, HUGE_VAL});
    std::size_t pairs = 20 + pick(r, 80);
    std::size_t moved = pick(r, pairs + pairs / 4); // past the last pair: none
    generated_pair p;
    for (std::size_t i = 0; i < pairs; ++i) {
      generated_pair pair;
      if (i == moved) {
        pair = same_value_pair(r);
        // Or the other sign, which only an infinite tolerance accepts.
        if (pick(r, 2) == 0)
          pair.team = pair.team[0] == '-' ? pair.team.substr(1) : "-" + pair.team;
      } else {
        std::string digits(1, static_cast<char>('1' + pick(r, 9)));
        for (std::size_t k = 1 + pick(r, 16); k > 1; --k)
          digits += static_cast<char>('0' + pick(r, 10));
        long exponent = static_cast<long>(pick(r, 41)) - 20;
        bool negative = pick(r, 2) == 0;
        pair = {written_value(r, digits, exponent, negative),
                written_value(r, digits, exponent, negative)};
      }
      char const *separator = pick(r, 5) == 0 ? "\n" : " ";
      p.judge += pair.judge + separator;
      p.team += pair.team + separator;
    }
    go_on_now_and_then(r, p);
    return generated_case{s, p};
  });
}

// A judge token and the team's in its layout: mostly a decimal printed to
// the same places from a value a little apart (its digits differ from some
// place on, in the fraction or before it), or a word written alike; now and
// then a token that the bulk must leave to the pair loop, written alike or
// not: one that may read as infinite or no number, a sign, an exponent, a
// length of its own, a letter among the digits.
generated_pair layout_pair(random_engine &r, bool odd_kinds = true) {
  static char const *const words[] = {"Case", "#12:", "x", "a-b", "--", "0x", "-", "."};
  static char const *const spoilers[] = {"inf",  "-nan",  "1e999",    "1e5",  "0x1p3", "1e",
                                         "+1.5", "1.5e3", "INFINITY", "0x1e", "12",    "-0"};
  std::size_t kind = pick(r, 24);
  if (kind < 3) {
    std::string word = words[pick(r, std::size(words))];
    return {word, word};
  }
  if (kind == 3 && odd_kinds) {
    std::string spoiler = spoilers[pick(r, std::size(spoilers))];
    return {spoiler, pick(r, 2) == 0 ? spoiler : spoiler + "0"};
  }
  std::string judge = pick(r, 3) == 0 ? "-" : "";
  std::size_t integer_digits = pick(r, 4) == 0 ? pick(r, 36) : pick(r, 10);
  for (std::size_t i = 0; i < integer_digits; ++i)
    judge += static_cast<char>((i == 0 && integer_digits > 1 ? '1' : '0') + pick(r, 9));
  if (integer_digits == 0 && pick(r, 2) == 0) judge += '0';
  judge += '.';
  for (std::size_t n = 1 + pick(r, pick(r, 4) == 0 ? 30 : 14); n > 0; --n)
    judge += static_cast<char>('0' + pick(r, 10));
  std::string team = judge;
  // The digits differ from some place on, or not at all.
  std::size_t from = pick(r, team.size() + 4);
  for (std::size_t i = from; i < team.size(); ++i)
    if (team[i] >= '0' && team[i] <= '9' && pick(r, 2) == 0)
      team[i] = static_cast<char>('0' + pick(r, 10));
  switch (odd_kinds ? pick(r, 30) : 30) {
  case 0:
    team += static_cast<char>('0' + pick(r, 10)); // a carry made it longer
    break;
  case 1:
    team.pop_back();
    break;
  case 2:
    team = team[0] == '-' ? team.substr(1) : "-" + team;
    break;
  case 3:
    team[pick(r, team.size())] = 'x';
    break;
  case 4: {
    static char const *const exponents[] = {"e-5", "e5", "E+12", "e0"};
    std::string exponent = exponents[pick(r, std::size(exponents))];
    judge += exponent;
    team += exponent;
    break;
  }
  default:
    break;
  }
  return {judge, team};
}

// An output of pairs in the judge's layout: `pairs` of them, a space or a
// newline after each. Pairs of every kind, and whitespace that differs one
// time in 40; or, with `one_odd`, the usual kinds and the same whitespace
// but for one place, anywhere or nowhere, which may hold anything.
generated_pair layout_output(random_engine &r, std::size_t pairs, bool one_odd = false) {
  generated_pair p;
  std::size_t odd = pick(r, pairs + pairs / 4); // past the last pair: none
  for (std::size_t i = 0; i < pairs; ++i) {
    bool odd_here = !one_odd || i == odd;
    generated_pair pair = layout_pair(r, odd_here);
    char const *separator = pick(r, 5) == 0 ? "\n" : " ";
    p.judge += pair.judge + separator;
    p.team +=
        pair.team + (odd_here && pick(r, 40) == 0 ? (separator[0] == ' ' ? "\n" : " ") : separator);
  }
  return p;
}

// Every pair that settle_alike_layout takes, in either form of its masks,
// is one the plain walk accepts: the same text where the judge's is no
// number, else a number within tolerance of the judge's.
TEST(FastEngine, AlikeLayoutSettlesOnlyPairsWithinTolerance) {
  random_engine r(41);
  using form = std::size_t (*)(shared_digit_rule const &, char const *, std::size_t, char const *,
                               std::size_t);
  std::vector<form> forms = {
      [](shared_digit_rule const &rule, char const *j, std::size_t jn, char const *t,
         std::size_t tn) { return settle_alike_layout(rule, j, jn, t, tn, layout_masks_of); }};
#if WIDE_BLOCKS_AVX2
  if (processor_has_avx2()) forms.push_back(settle_alike_layout_avx2);
#endif
  long settled_pairs = 0;
  for (int round = 0, n = rounds(20000); round < n; ++round) {
    comparison_settings s = drawn_tolerances(r, {-1, 0, 1e-15, 1e-9, 1e-6, 1e-3, 1, HUGE_VAL});
    shared_digit_rule rule = shared_digit_rule_for(s);
    if (!rule.same_text_accepted) continue;
    generated_pair p = layout_output(r, 4 + pick(r, 30));
    for (form settle : forms) {
      std::size_t settled =
          settle(rule, p.judge.data(), p.judge.size(), p.team.data(), p.team.size());
      ASSERT_TRUE(settled == 0 || is_space(static_cast<unsigned char>(p.judge[settled - 1])));
      // Both sides alike in layout up to there: the tokens are paired by place.
      std::size_t start = 0;
      while (start < settled) {
        std::size_t end = start;
        while (!is_space(static_cast<unsigned char>(p.judge[end]))) ++end;
        std::string judge = p.judge.substr(start, end - start);
        std::string team = p.team.substr(start, end - start);
        ASSERT_TRUE(is_space(static_cast<unsigned char>(p.team[end]))) << judge << " " << team;
        double judge_value, team_value;
        if (read_number(judge.data(), judge.size(), judge_value)) {
          ASSERT_TRUE(read_number(team.data(), team.size(), team_value)) << team;
          ASSERT_TRUE(within_tolerance(s, judge_value, team_value))
              << judge << " " << team << " abs " << s.float_absolute_tolerance << " rel "
              << s.float_relative_tolerance;
        } else {
          ASSERT_EQ(judge, team);
        }
        ++settled_pairs;
        start = end;
        while (start < settled && is_space(static_cast<unsigned char>(p.judge[start]))) ++start;
      }
    }
  }
  EXPECT_GT(settled_pairs, rounds(20000));
}

// Long outputs in the judge's layout through the whole engine, so that runs
// of them are settled in bulk and the pairs between runs by the pair loop.
TEST(FastEngine, OutputsInTheJudgesLayout) {
  random_engine r(42);
  every_round_agrees(300, {20, 10}, [&]() -> std::optional<generated_case> {
    comparison_settings s = drawn_tolerances(r, {-1, 0, 1e-9, 1e-6, 1e-3, HUGE_VAL});
    generated_pair p = layout_output(r, 20 + pick(r, 200), true);
    go_on_now_and_then(r, p);
    return generated_case{s, p};
  });
}

// The number classes of number_classes.h as outputs, one for each binary
// exponent: the judge writes each number one way and the team another way or
// alike, so that the pair loop's shortcuts and approximate stage meet every
// class, under no tolerance and under relative ones. The team's text is one
// that the scan's values accept, or the judge's own, until a last pair of any
// two texts.
TEST(FastEngine, NumberClassesAgreeWithThePlainPath) {
  std::vector<std::size_t> const only_64_kib_reads = {std::size_t{1} << 16};
  bool sweep = sweep_every_class();
  double const relative_tolerances[] = {-1, 1e-12, 1e-9};
  int accepted = 0;
  for (int e = first_class_exponent; e <= last_class_exponent; ++e) {
    random_engine r(static_cast<std::uint64_t>(e + 9000));
    std::vector<std::vector<std::string>> texts;
    for (class_number const &n : numbers_at_exponent(e, sweep)) {
      texts.push_back(decimal_texts(n, r));
      for (std::string &text : hex_texts(n, r)) texts.back().push_back(std::move(text));
    }
    for (double relative : relative_tolerances) {
      comparison_settings s;
      s.use_floats = true;
      if (relative < 0)
        s.float_absolute_tolerance = 0;
      else
        s.float_relative_tolerance = relative;
      generated_pair p;
      for (auto const &written : texts) {
        std::string const &judge = written[pick(r, written.size())];
        double judge_value = 0, team_value = 0;
        scanned_isfloat(judge.c_str(), judge_value);
        // Infinite values are within no tolerance, not even of themselves.
        std::vector<std::string const *> accepted_texts = {&judge};
        for (std::string const &team : written)
          if (scanned_isfloat(team.c_str(), team_value) && &team != &judge &&
              within_tolerance(s, judge_value, team_value))
            accepted_texts.push_back(&team);
        p.judge += judge + "\n";
        p.team += *accepted_texts[pick(r, accepted_texts.size())] + "\n";
      }
      auto const &last = texts[pick(r, texts.size())];
      p.judge += last[pick(r, last.size())] + "\n" + std::string(80, '7') + "\n";
      p.team += last[pick(r, last.size())] + "\n" + std::string(80, '7') + "\n";
      // Outputs of thousands of bytes: every 64th exponent is read at every
      // size, the others in 64 KiB reads.
      run_outcome expected;
      ASSERT_TRUE(paths_agree(s, p.judge, p.team, expected,
                              e % 64 == 0 ? every_read_size : only_64_kib_reads));
      accepted += expected.status == 42;
    }
  }
  // A text with its own value is within every tolerance here: unless the
  // readers disagree with the scan, most outputs get through to the last pair.
  EXPECT_GT(accepted, (last_class_exponent - first_class_exponent) * 3 / 4);
}

// Settings with numbers compared by value: a tolerance below 0 is none.
comparison_settings under_tolerance(bool space_change_sensitive, double absolute, double relative) {
  comparison_settings s;
  s.space_change_sensitive = space_change_sensitive;
  s.float_absolute_tolerance = absolute;
  s.float_relative_tolerance = relative;
  s.use_floats = true;
  return s;
}

// Lines of short tokens written alike are taken several at a time, up to the
// first token that may be infinite or no number (one that holds an n or a p,
// or an exponent of three digits or more, as some finite ones do too): such a
// token at every place of the line must still get the plain walk's verdict
// (NaN and infinities are rejected under a finite tolerance, even against
// themselves), and so must a line whose whitespace differs after the last
// token written alike.
TEST(FastEngine, TokensWrittenAlikeStopBeforeInfinities) {
  // Words with n, e or p before the trap too; the output's first token is
  // read by the turn, before any buffered pair.
  std::vector<std::string> const line = {"Case", "#12:", "7", "Yes", "-0.25", "open", "+3"};
  struct trap {
    char const *text;
    bool rejected; // against itself, under a finite tolerance
  };
  trap const traps[] = {{"nan", true},        {"-inf", true},      {"INF", true},
                        {"1e999", true},      {"0x1p99999", true}, {"+nan", true},
                        {"infinity", true},   {"1e+999", true},    {"2E308", true},
                        {"0x1e5p9999", true}, {"7e2", false},      {"Nope", false},
                        {"1E-5", false},      {"1e-999", false},   {"9e+99", false},
                        {"0x1p3", false},     {"0xE", false}};
  // Room after the line, as the pair loop's shortcuts need it.
  std::string const filler = "\n" + std::string(80, '7') + "\n";
  for (trap const &t : traps) {
    for (std::size_t at = 0; at <= line.size(); ++at) {
      std::string text = "= ";
      for (std::size_t i = 0; i < line.size(); ++i)
        text += (i == at ? std::string(t.text) + " " : "") + line[i] + " ";
      if (at == line.size()) text += t.text;
      for (char const *team_end : {"\n", " \n", "\r\n"}) {
        for (bool space : {false, true}) {
          comparison_settings s = under_tolerance(space, -1, 1e-6);
          run_outcome expected;
          EXPECT_TRUE(paths_agree(s, text + "\n" + filler, text + team_end + filler, expected))
              << t.text << " at " << at;
          bool whitespace_differs = space && std::string(team_end) != "\n";
          EXPECT_EQ(expected.status, t.rejected || whitespace_differs ? 43 : 42)
              << t.text << " at " << at << " team line end " << testing::PrintToString(team_end);
        }
      }
    }
  }
}

// A long stretch written alike under a tolerance, with a token that must
// stop it (a value that is no finite number, or a token too long to tell)
// or a difference at each of many places: the bulk step over such stretches
// gives the plain walk's verdict, in both of its forms.
TEST(FastEngine, LongStretchesWrittenAlike) {
  random_engine r(2026);
  std::string line;
  for (int i = 0; i < 60; ++i) line += std::to_string(pick(r, 2000000)) + (i % 5 == 4 ? "\n" : " ");
  std::string const filler = "\n" + std::string(80, '7') + "\n";
  struct trap {
    std::string text;
    bool rejected; // against itself, under a finite tolerance
  };
  std::string const ten_to_309 = "1" + std::string(309, '0');
  trap const traps[] = {{"inf", true},
                        {"-nan", true},
                        {"1e999", true},
                        {"0x1p9999", true},
                        {ten_to_309, true},                     // past the doubles
                        {"0x" + std::string(256, 'F'), true},   // 16^256: past the doubles
                        {"-0x" + std::string(255, 'f'), false}, // just below 2^1020
                        {std::string(250, '9'), false},
                        {"Open", false},
                        {"0x" + std::string(8, 'E'), false}};
  std::vector<std::size_t> token_starts;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\n' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\n'))
      token_starts.push_back(i);
  token_starts.push_back(line.size());
  for (trap const &t : traps) {
    for (std::size_t k :
         {std::size_t{0}, std::size_t{9}, std::size_t{30}, token_starts.size() - 1}) {
      std::size_t at = token_starts[k];
      std::string judge = line.substr(0, at) + t.text + " " + line.substr(at) + filler;
      for (bool space : {false, true}) {
        comparison_settings s = under_tolerance(space, 1e-9, -1);
        run_outcome expected;
        EXPECT_TRUE(paths_agree(s, judge, judge, expected, {3, std::size_t{1} << 16}))
            << t.text.substr(0, 12) << " at " << at;
        EXPECT_EQ(expected.status, t.rejected ? 43 : 42) << t.text.substr(0, 12) << " at " << at;
      }
    }
  }
  // One byte changed anywhere: to another digit, to whitespace of another
  // kind, to a capital, or run on by a digit.
  for (std::size_t at = 0; at < line.size(); at += 1 + pick(r, 9)) {
    std::string team = line;
    char &c = team[at];
    c = c == ' ' ? '\n' : c == '\n' ? '\t' : c == '9' ? '0' : static_cast<char>(c + 1);
    if (pick(r, 4) == 0) team.insert(at, "5");
    for (bool space : {false, true}) {
      comparison_settings s = under_tolerance(space, -1, 1e-6);
      run_outcome expected;
      EXPECT_TRUE(paths_agree(s, line + filler, team + filler, expected, {std::size_t{1} << 16}))
          << "changed at " << at;
    }
  }
}

// Whatever the shortcuts and the loop of narrow decimal pairs settle or
// miss, each shortcut rests at most its longest rest, 64 pairs (4096 for the
// judge's layout): no record of misses, nor a run of pairs taken by the
// loop, leaves one resting for good, which would cost an output every pair
// after it.
TEST(FastEngine, ShortcutsRestForBoundedStretches) {
  random_engine r(64);
  int const longest_rest[4] = {64, 64, 4096, 64}; // by shortcut
  for (int round = 0; round < 200; ++round) {
    shortcut_schedule schedule(true, true);
    int resting[4] = {0, 0, 0, 0}; // pairs each shortcut has refused in a row
    // Each round settles, or misses, mostly one way, as outputs do.
    std::size_t settled_in_100 = pick(r, 101);
    auto settles = [&] { return pick(r, 100) < settled_in_100; };
    for (int pair = 0; pair < 20000; ++pair) {
      auto tries = [&](shortcut s) {
        int i = static_cast<int>(s);
        bool tried = schedule.tries(s);
        resting[i] = tried ? 0 : resting[i] + 1;
        EXPECT_LE(resting[i], longest_rest[i]) << "shortcut " << i << ", pair " << pair;
        return tried;
      };
      shortcut same_text = shortcut_schedule::same_text_for(pick(r, 2) == 0);
      if (tries(same_text)) schedule.tried(same_text, settles());
      if (tries(shortcut::alike_layout))
        schedule.alike_layout_tried(settles() ? 48 + pick(r, 200) : pick(r, 2) * pick(r, 48));
      if (tries(shortcut::shared_digits)) schedule.tried(shortcut::shared_digits, settles());
      if (int most = schedule.narrow_pairs_due(); most > 0)
        schedule.narrow_pairs_took(
            settles() ? static_cast<int>(pick(r, static_cast<std::size_t>(most)) + 1) : 0);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// The bulk step's stretch against what it promises, in both forms: whole
// tokens alike, none with n, e or p nor of 216 bytes or more, up to a
// whitespace byte both hold; and as far as the 16-byte form goes.
TEST(FastEngine, BulkStretchKeepsItsPromise) {
  random_engine r(216);
  static char const bytes[] = "0123456789 \n\t\r-+.xXaAnNeEpP";
  for (int round = 0; round < 20000; ++round) {
    std::size_t room = 16 + pick(r, 600);
    std::string j(room + 64, ' ');
    // Tokens of a few bytes, now and then a long one, among a few letters.
    std::size_t token_room = pick(r, 3) == 0 ? 260 : 12;
    for (std::size_t i = 0; i < j.size();) {
      std::size_t length = 1 + pick(r, token_room);
      for (std::size_t k = 0; k < length && i < j.size(); ++k, ++i)
        j[i] = pick(r, 40) == 0 ? bytes[10 + pick(r, sizeof bytes - 11)] : bytes[pick(r, 10)];
      if (i < j.size()) j[i++] = " \n\t"[pick(r, 3)];
    }
    std::string t = j;
    if (pick(r, 2) == 0) t[pick(r, t.size())] = bytes[pick(r, sizeof bytes - 1)];
    auto room_bytes = static_cast<std::ptrdiff_t>(room);
    wide_blocks.avx2 = false;
    std::ptrdiff_t by_16 = same_tokens_in_bulk(j.data(), t.data(), room_bytes);
    std::ptrdiff_t by_32 = by_16;
    static bool const wide_blocks_run_here = processor_has_avx2();
    if (wide_blocks_run_here) {
      wide_blocks.avx2 = true;
      by_32 = same_tokens_in_bulk(j.data(), t.data(), room_bytes);
    }
    wide_blocks.avx2 = false;
    ASSERT_EQ(by_32, by_16) << testing::PrintToString(j) << "\n" << testing::PrintToString(t);
    if (by_16 == 0) continue;
    auto length = static_cast<std::size_t>(by_16);
    ASSERT_LT(length, room);
    ASSERT_TRUE(is_space(static_cast<unsigned char>(j[length])) && t[length] == j[length]);
    ASSERT_EQ(j.substr(0, length), t.substr(0, length));
    std::size_t token = 0;
    for (std::size_t i = 0; i < length; ++i) {
      unsigned char c = static_cast<unsigned char>(j[i]) | 0x20;
      ASSERT_TRUE(c != 'n' && c != 'e' && c != 'p') << testing::PrintToString(j.substr(0, length));
      token = is_space(static_cast<unsigned char>(j[i])) ? 0 : token + 1;
      ASSERT_LT(token, 216u);
    }
  }
}

// Long tokens equal for a long stretch and then different, at any position
// relative to the buffer's end: the judge answer is read once, and the team
// token held only as far as it matches.
TEST(FastEngine, LongTokensThatDifferLate) {
  for (std::size_t length : {std::size_t{5000}, std::size_t{70000}, std::size_t{200000}}) {
    std::string token(length, 'x');
    for (std::size_t i = 0; i < length; ++i) token[i] = static_cast<char>('a' + i * 7 % 26);
    for (std::string const &team : {token + "Q", token.substr(0, length - 1), token + " more"}) {
      for (std::string const &judge : {token + "q", token, "1 " + token + "\n"}) {
        generated_pair p{judge, team};
        for (bool space : {false, true}) {
          comparison_settings s;
          s.space_change_sensitive = space;
          // Reads of a few bytes would take long over tokens this size; a
          // read of 1000 bytes ends inside each of them.
          run_outcome expected;
          EXPECT_TRUE(paths_agree(s, p.judge, p.team, expected, {1000, std::size_t{1} << 16}))
              << length;
        }
      }
    }
  }
}

// The word-at-a-time helpers against their byte-at-a-time definitions: every
// byte value at every position of a word, among random neighbours.
TEST(FastEngine, WordHelpersMatchBytes) {
  random_engine r(3);
  byte_map const fold = folding_for(comparison_settings{});
  for (int c = 0; c < 256; ++c) {
    for (int position = 0; position < 8; ++position) {
      unsigned char bytes[8];
      for (auto &b : bytes) b = static_cast<unsigned char>(pick(r, 256));
      bytes[position] = static_cast<unsigned char>(c);
      std::uint64_t lowered = lower_case_word(load_little_endian(bytes));
      bool any_below_33 = false;
      for (int i = 0; i < 8; ++i) {
        unsigned char expected = bytes[i] >= 'A' && bytes[i] <= 'Z' ? fold[bytes[i]] : bytes[i];
        EXPECT_EQ(static_cast<unsigned char>(lowered >> (8 * i)), expected) << c;
        any_below_33 = any_below_33 || bytes[i] < 33;
      }
      EXPECT_EQ(has_byte_below_33(load_little_endian(bytes)), any_below_33) << c;
    }
  }
}

} // namespace
