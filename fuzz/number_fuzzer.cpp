// Fuzz target: the number reader against the C library's scan. On any text
// the reader must decide as the scan does, to the same bits; a token fed in
// pieces, or read where more bytes follow it, must read as the whole token;
// an approximate value must be as close as it claims; and the reader must
// never read outside the bytes it is given.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fast/approximate_value.h"
#include "numbers/number.h"
#include "scan_reference.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size) {
  // An exact-size copy, so that the address sanitizer sees any read past it.
  std::vector<char> bytes(data, data + size);
  std::string text(bytes.begin(), bytes.end());
  number_reading scanned{false, 0}, ours{false, 0};
  scanned.is_number = scanned_isfloat(text.c_str(), scanned.value);
  ours.is_number = isfloat(text.c_str(), ours.value);
  if (!(ours == scanned)) std::abort();

  // As a token: up to the first whitespace byte, in pieces of 1, 2, 3, ...
  std::size_t token_size = 0;
  while (token_size < size && !is_space(static_cast<unsigned char>(bytes[token_size])))
    ++token_size;
  number_reading whole{false, 0}, pieces{false, 0};
  whole.is_number = read_number(bytes.data(), token_size, whole.value);
  number_scanner s;
  for (std::size_t at = 0, piece = 1; at < token_size; at += piece, ++piece) {
    char const *stop =
        scan_number(s, bytes.data() + at, bytes.data() + std::min(token_size, at + piece));
    if (stop != bytes.data() + std::min(token_size, at + piece)) std::abort();
  }
  pieces.is_number = number_value(s, pieces.value);
  std::string token(bytes.data(), token_size);
  number_reading expected{false, 0};
  expected.is_number = scanned_isfloat(token.c_str(), expected.value);
  if (!(whole == expected) || !(pieces == expected)) std::abort();

  // As a token at the start of a buffer that goes on: the reader may look
  // past the token, at the bytes that follow it.
  number_reading in_buffer{false, 0};
  char const *end = bytes.data() + size;
  if (read_token_number(bytes.data(), end, in_buffer.is_number, in_buffer.value) !=
          bytes.data() + token_size ||
      !(in_buffer == expected))
    std::abort();
  // Its approximate value, where there is one, is as close as it claims.
  plain_decimal d;
  double approximate;
  if (parse_plain_decimal(bytes.data(), end, d) != nullptr &&
      approximate_value(d, end, approximate) &&
      !(std::fabs(approximate - expected.value) <= approximation_error * std::fabs(expected.value)))
    std::abort();
  // So is the pair loop's short reading, given the 64 bytes it reads.
  if (size >= 64) {
    char const *stop = narrow_decimal_value(bytes.data(), approximate);
    if (stop != nullptr &&
        (stop != bytes.data() + token_size || !(std::fabs(approximate - expected.value) <=
                                                approximation_error * std::fabs(expected.value))))
      std::abort();
  }
  return 0;
}
