// Compiler hints, where the compiler takes them; elsewhere they do nothing.
#pragma once

// Keeps a function out of the loop that calls it, or puts it in, where the
// compiler allows. A function ON_WAY_OUT runs at most once, as a run ends:
// kept apart from the code that runs for every token, so that it takes none
// of the room the compiler gives that code to inline into.
//
// KEEP_APART(pointer) makes the compiler forget where a pointer came from, so
// that reads through it are not merged with the same reads made elsewhere
// and moved ahead of the branch that needs them.
#if defined(__GNUC__)
#define OUT_OF_LINE __attribute__((noinline))
#define IN_LINE __attribute__((always_inline))
#define ON_WAY_OUT __attribute__((noinline, cold))
#define KEEP_APART(pointer) __asm__("" : "+r"(pointer))
#else
#define OUT_OF_LINE
#define IN_LINE
#define ON_WAY_OUT
#define KEEP_APART(pointer) static_cast<void>(pointer)
#endif

// Lets the compiler check the arguments of a printf-style format against it,
// where it can.
#if defined(__GNUC__)
#define PRINTF_STYLE(format_index, first_argument)                                                 \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define PRINTF_STYLE(format_index, first_argument)
#endif
