// Tolerance: whether a number pair is within tolerance, decided by one
// function, within_tolerance, on the values the C library's scan gives. The
// fast engine's rules that settle pairs earlier are stated against it in
// fast/shortcut_rules.h.
#pragma once

#include <cmath>

#include "run/settings.h"

// Both tests are inclusive; the relative one scales with the judge value
// alone. Every comparison with a NaN is false, so a NaN on either side (or
// infinities of one sign, whose difference is NaN) is rejected.
inline bool within_tolerance(comparison_settings const &s, double judge, double team) {
  double difference = std::fabs(judge - team);
  return s.float_absolute_tolerance >= difference ||
         std::fabs(judge) * s.float_relative_tolerance >= difference;
}
