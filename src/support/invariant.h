// Invariants of the buffers and of the number reader, stated where they must
// hold. The debug, sanitizer and fuzz builds check them (the build defines
// DEFAULT_VALIDATOR_CHECK_INVARIANTS); the release build compiles them out,
// since they sit on paths that every byte takes.
#pragma once

#if defined(DEFAULT_VALIDATOR_CHECK_INVARIANTS)
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void invariant_broken(char const *condition, char const *file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

#define INVARIANT(condition)                                                                       \
  ((condition) ? static_cast<void>(0) : invariant_broken(#condition, __FILE__, __LINE__))
#else
#define INVARIANT(condition) static_cast<void>(0)
#endif
