// Number reader: which texts are numbers, and their values.
//
// The C library's formatted scan is the definition, quirks included: "1e"
// reads as 1, "nan(x)" is not a whole number, "0x1p3" is 8. A text is a
// number when the floating-point conversion succeeds and nothing but
// whitespace follows it.
#pragma once

#include <cstdio>

inline bool isfloat(char const *text, double &value) {
  double scanned;
  char rest[11];
  if (std::sscanf(text, "%lf%10s", &scanned, rest) != 1) return false;
  value = scanned;
  return true;
}
