// Platform: the few things that differ between operating systems, behind one
// small interface. The rest of the program is portable C++17 and reaches the
// system only through the functions declared here. platform_posix.h (Linux,
// macOS, the BSDs) and platform_windows.h implement them; one of the two is
// chosen below, once.
//
// Every input is read as raw bytes and the feedback file is written as raw
// bytes, on every system: no carriage return is added or dropped and no byte
// ends an input early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// An input open for reading: a judge file, or the team output on standard
// input. Defined by the implementation; a default-made one is not open.
struct input_file;

// Run first in main: readies the process (standard output and standard error
// write raw bytes) and returns its arguments, argv[argc] being null, as UTF-8 text where the
// system keeps them in another form.
inline char **prepare_process(int argc, char **argv);

// Opens the file at `path` for reading, closed to child processes. A
// directory opens too; reading it then fails.
inline bool open_input(char const *path, input_file &file);

inline input_file standard_input_file();

// Reads up to n bytes, n at least 1, into `into`. Returns how many, 0 at the
// end of input, or -1 on a read error.
inline std::ptrdiff_t read_input(input_file file, char *into, std::size_t n);

inline void close_input(input_file &file);

// Creates (or empties) the file at `path` for writing raw bytes; null when it
// cannot be opened.
inline std::FILE *open_output_file(char const *path);

// Takes back everything written through `file`: the file is emptied and
// writing goes on from its start. A stream with no file behind it (one in
// memory) only goes back to its start, which for a stream in memory is the
// same, its content ending where writing stopped. Failure is not reported: a
// file that cannot be emptied keeps its bytes after what is written next.
inline void empty_output_file(std::FILE *file);

// Memory for a buffer of megabytes, which a long token needs: null when the
// system has none to give. Where the system offers huge pages they back it, so
// that touching it costs a page fault every 2 MiB rather than every 4 KiB, and
// growing it moves no bytes. `n` is a whole number of 2 MiB.
inline char *allocate_large_buffer(std::size_t n);

// Grows a large buffer of `size` bytes to n, a whole number of 2 MiB, keeping
// its bytes. Null, the buffer left as it was, when the system has no memory to
// give.
inline char *grow_large_buffer(char *buffer, std::size_t size, std::size_t n);

inline void free_large_buffer(char *buffer, std::size_t size);

// Why the last of the calls above that failed did, for people: the words the
// GNU C library gives its errno value ("No such file or directory"), on every
// system. Each failing call leaves errno set.
inline char const *failure_reason();

#if defined(_WIN32)
#include "platform_windows.h"
#else
#include "platform_posix.h"
#endif
