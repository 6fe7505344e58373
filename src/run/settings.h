// The comparison settings: what the options ask of the comparison, set once
// at start-up and read by every stage after it.
#pragma once

struct comparison_settings {
  bool case_sensitive = false;
  bool space_change_sensitive = false;
  // A negative (or NaN) tolerance is not in force.
  double float_absolute_tolerance = -1.0;
  double float_relative_tolerance = -1.0;
  // Derived once the options are read: some tolerance is in force, so judge
  // tokens that read as numbers are compared by value.
  bool use_floats = false;
};
