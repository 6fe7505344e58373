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

// An input open for reading: a judge file, or the team output on standard
// input. Defined by the implementation; a default-made one is not open.
struct input_file;

// Run first in main: readies the process and returns its arguments,
// argv[argc] being null, as UTF-8 text where the system keeps them in another
// form. Judging hosts start validators with odd plumbing, so it also makes
// sure that:
// - the three standard streams are open (an absent one on the null device),
//   so that no file the program opens takes one's place: the feedback file
//   as standard error would receive the lines meant for people;
// - a write that fails (a pipe nobody reads, a file-size limit) is an error
//   the caller sees, never a signal that ends the process before its verdict;
// - standard output and standard error write raw bytes.
inline char **prepare_process(int argc, char **argv);

inline bool open_input(char const *path, input_file &file);

inline input_file standard_input_file();

// Reads up to n bytes, n at least 1, into `into`. Returns how many, 0 at the
// end of input, or -1 on a read error.
inline std::ptrdiff_t read_input(input_file file, char *into, std::size_t n);

inline void close_input(input_file &file);

// The size in bytes of an open regular file, or -1 for anything else: a pipe,
// a terminal, a directory, a device, a file that cannot be asked.
inline std::int64_t input_size(input_file file);

// A file open for writing: the feedback file, or standard error. Defined by
// the implementation; a default-made one is not open.
struct output_file;

// Creates (or empties) the file at `path` for writing raw bytes. False, with
// errno set, when it cannot be opened.
inline bool open_output(char const *path, output_file &file);

inline output_file standard_error_file();

// Whether `path` names a directory (false where it names nothing).
inline bool is_directory(char const *path);

// Writes p[0, n). Returns how many bytes were written: n, or fewer when a
// write failed, errno then saying why (a full disk, a file-size limit, a pipe
// whose reader has gone).
inline std::size_t write_output(output_file file, char const *p, std::size_t n);

// Takes back everything written: the file is emptied and writing goes on
// from its start. False, with errno set, where that cannot be done (a pipe,
// a device).
inline bool empty_output(output_file file);

inline void close_output(output_file &file);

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
#include "system/platform_windows.h"
#else
#include "system/platform_posix.h"
#endif
