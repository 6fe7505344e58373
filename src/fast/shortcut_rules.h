// The fast engine's rules for number pairs, each beside the argument that it
// accepts only pairs that within_tolerance (comparison/tolerance.h) accepts:
// from approximate values, and from the digits two texts share.
#pragma once

#include <cmath>
#include <cstdint>

#include "comparison/tolerance.h"
#include "fast/approximate_value.h"
#include "run/settings.h"
#include "support/compiler.h"

// Decides a pair from values known only to within a relative
// approximation_error e of the exact ones: true only when within_tolerance
// on the exact values accepts. With u = 2^-53 the unit roundoff and m the
// margin, 2^-37, far above e and u:
// - exact values v, w lie within e|v|, e|w| of the approximations a, b, so
//   |v - w| <= |a - b| + e(|v| + |w|) <= |a - b| + 2e(|a| + |b|); the
//   approximations are 0 or between 10^-286 and 10^297, so `error` neither
//   underflows nor overflows, and `most`, rounded a few times by u each but
//   raised by m, is at least (1 + u)|v - w|, at least the difference that
//   within_tolerance computes;
// - |a|(1 - m) <= |v|, so the relative side's product is, by the monotony of
//   rounding, at most the bound within_tolerance computes from v, underflow
//   and overflow included (0 times an infinite tolerance is no number and
//   fails both).
// So whichever side passes here passes there too. An exact value may stand
// for either approximation, whatever its size: its own error is 0, so what
// it adds to `error` (which may underflow) is only slack, and if it
// overflows, `most` is infinite and both sides fail.
// Inlined: it runs on every pair that the approximate values settle.
IN_LINE inline bool surely_within_tolerance(comparison_settings const &s, double judge,
                                            double team) {
  constexpr double margin = approximation_error * 0x1p8;
  double error = (std::fabs(judge) + std::fabs(team)) * 2 * approximation_error;
  double most = (std::fabs(judge - team) + error) * (1 + margin);
  bool absolute = s.float_absolute_tolerance >= most;
  bool relative =
      std::fabs(judge) * (1 - margin) * s.float_relative_tolerance * (1 - margin) >= most;
  // A bitwise or: which test passes varies from pair to pair, and a branch on
  // it would be mispredicted half the time.
  return std::isfinite(judge) && std::isfinite(team) && (absolute | relative);
}

// Two plain decimals that agree byte for byte from the sign through the point
// and f digits after it, and have the same exponent text or none, differ by
// less than 10^(e - f) at exponent e, however their digits go on. That settles
// most pairs of an output printed like the judge's without reading either
// value. For a judge number of I integer digits (I < 32), `needed[0][I][lead]`
// is the least f that makes a pair without exponent surely within
// tolerance, `lead` telling whether the judge's first digit is other than 0
// (so that the number is at least 10^(I - 1)); `needed[1][I][lead]` is the
// same for a pair with exponent, by the relative tolerance alone, and so
// only where the first digit is not 0. 127 when no f does.
// `same_text_accepted`: two texts of one finite value (alike to the last
// byte, or an integer and the same digits with a point and zeros after it,
// "12" and "12.00") are within tolerance, which the test accepts unless only
// an infinite relative tolerance is in force (0 times infinity is no number).
struct shared_digit_rule {
  std::int8_t needed[2][32][2]; // [with an exponent][integer digits][lead]
  bool same_text_accepted;
};

// Why the rule is exact: the texts' values differ by less than 10^-f (times
// 10^e), both are below 10^I (times 10^e), and the judge's is at least
// 10^(I - 1) (times 10^e) when it leads with a digit other than 0. Both are
// normal doubles or 0 (at most 31 bytes without an exponent, exponents within
// 290), so each double is within 2^-53 of its text's value, and the
// difference within_tolerance computes is at most
// (1 + 2^-53)(10^-f + 2^-52 * 10^I). The absolute side asks for a tolerance
// of at least 8 * 10^-f and 8 * 2^-52 * 10^I, more than twice that; the
// relative side for rel * 10^(I - 1) >= 8 * 10^-f with rel >= 2^-45, so
// 2^-52 * 10^I <= rel * 10^(I - 1) * 10/128, and the sum stays under a third
// of rel * 10^(I - 1), which bounds rel * |judge| from below even rounded.
// The powers of ten here are correctly rounded; the factors leave room for
// their error many times over.
inline shared_digit_rule shared_digit_rule_for(comparison_settings const &s) {
  shared_digit_rule rule;
  rule.same_text_accepted =
      s.float_absolute_tolerance >= 0 ||
      (s.float_relative_tolerance >= 0 && std::isfinite(s.float_relative_tolerance));
  auto least_digits = [](auto suffices) {
    for (int f = 0; f <= 40; ++f)
      if (suffices(8 * power_of_ten(-f))) return static_cast<std::int8_t>(f);
    return std::int8_t{127};
  };
  bool relative = s.float_relative_tolerance >= 0x1p-45;
  for (int integer_digits = 0; integer_digits < 32; ++integer_digits) {
    double below = power_of_ten(integer_digits), least = below / 10;
    bool absolute = 8 * 0x1p-52 * below <= s.float_absolute_tolerance;
    for (int lead = 0; lead < 2; ++lead) {
      bool lead_bounds = lead == 1 && integer_digits > 0;
      rule.needed[0][integer_digits][lead] = least_digits([&](double bound) {
        return (absolute && bound <= s.float_absolute_tolerance) ||
               (relative && lead_bounds && bound <= least * s.float_relative_tolerance);
      });
      rule.needed[1][integer_digits][lead] = least_digits([&](double bound) {
        return relative && lead_bounds && bound <= least * s.float_relative_tolerance;
      });
    }
  }
  return rule;
}
