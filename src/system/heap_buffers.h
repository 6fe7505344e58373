// Large buffers from the C library's heap, for systems where the program has
// no better way to get memory that grows in place. Included by a platform
// file, in place of its own.
#pragma once

#include <cstddef>
#include <cstdlib>

inline char *allocate_large_buffer(std::size_t n) {
  return static_cast<char *>(std::malloc(n));
}

inline char *grow_large_buffer(char *buffer, std::size_t, std::size_t n) {
  return static_cast<char *>(std::realloc(buffer, n));
}

inline void free_large_buffer(char *buffer, std::size_t) {
  std::free(buffer);
}
