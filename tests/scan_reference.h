// The definition of a number: the C library's formatted scan with the pattern
// "%lf%10s" reports exactly one conversion. The program never calls the scan;
// the tests hold its reader to it on this platform.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

inline bool scanned_isfloat(char const *text, double &value) {
  double scanned;
  char rest[11];
  if (std::sscanf(text, "%lf%10s", &scanned, rest) != 1) return false;
  value = scanned;
  return true;
}

inline bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the scan or the reader makes of one text.
struct number_reading {
  bool is_number;
  double value;
  bool operator==(number_reading const &o) const {
    return is_number == o.is_number && (!is_number || same_bits(value, o.value));
  }
};
