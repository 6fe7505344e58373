// Number reader: which texts are numbers, and their values.
//
// A text is a number exactly when the C library's formatted scan with the
// pattern "%lf%10s" reports one conversion; number_grammar.h says which texts
// those are, quirks included.
//
// The reader has three parts: the grammar, resumable so that a token may
// arrive in pieces (number_grammar.h); the exact values (number_value.h); and
// plain decimals and hexadecimal numbers read at speed from the digit masks of
// their first bytes (plain_decimal.h, number_hex.h). This is its front door.
#pragma once

#include <cstddef>
#include <cstring>

#include "numbers/number_grammar.h"
#include "numbers/number_hex.h"
#include "numbers/number_value.h"
#include "numbers/plain_decimal.h"
#include "support/byte_classes.h"

// Reads the token that starts at p and ends at the first whitespace byte or
// at `end`, and returns the token's end: the fast paths for plain decimals
// and hexadecimal numbers, the scanner for every other text.
inline char const *read_token_number(char const *p, char const *end, bool &is_number,
                                     double &value) {
  char const *stop = read_plain_decimal(p, end, value);
  if (stop == nullptr) stop = read_hex_number(p, end, value);
  if (stop != nullptr) {
    is_number = true;
    return stop;
  }
  number_scanner &s = fresh_scanner(scanner_use::whole_token);
  stop = scan_number(s, p, end);
  is_number = number_value(s, value);
  return stop;
}

// Reads a whole token, which holds no whitespace.
inline bool read_number(char const *text, std::size_t size, double &value) {
  bool is_number;
  read_token_number(text, text + size, is_number, value);
  return is_number;
}

// Reads a zero-terminated text as the scan does: whitespace may come before
// and after the number, nothing else.
inline bool isfloat(char const *text, double &value) {
  char const *end = text + std::strlen(text);
  while (text < end && is_space(static_cast<unsigned char>(*text))) ++text;
  bool is_number;
  double read;
  char const *stop = read_token_number(text, end, is_number, read);
  for (; stop < end; ++stop)
    if (!is_space(static_cast<unsigned char>(*stop))) return false;
  if (is_number) value = read;
  return is_number;
}
