// Fuzz target: the number fast path against the C library's scan. Whenever the
// fast path reads a text, the scan must read it too, to the same bits; and the
// fast path must never read outside the bytes it is given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "number.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size) {
  // An exact-size copy, so that the address sanitizer sees any read past it.
  std::vector<char> bytes(data, data + size);
  double fast = 0;
  if (!read_plain_decimal(bytes.data(), bytes.size(), fast)) return 0;
  std::string text(bytes.begin(), bytes.end());
  double scanned = 0;
  if (!isfloat(text.c_str(), scanned) || std::memcmp(&fast, &scanned, sizeof fast) != 0)
    std::abort();
  return 0;
}
