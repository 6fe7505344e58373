// The platform interface (platform.h) on Windows: file handles and the
// system's own reads, so that no C runtime text mode stands between the bytes
// and the program, and UTF-16 paths, so that any file name opens. Included by
// platform.h only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <string>
#include <vector>

struct input_file {
  HANDLE handle = nullptr;
};

// Largest count asked of one ReadFile, whose count is 32 bits.
constexpr DWORD largest_windows_read = DWORD{1} << 30;

inline std::wstring utf16_from_utf8(char const *text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], size);
  wide.resize(static_cast<std::size_t>(size) - 1);
  return wide;
}

inline std::string utf8_from_utf16(wchar_t const *text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], size, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(size) - 1);
  return narrow;
}

// A path as Windows opens it. A full path of MAX_PATH characters or more
// opens only in the \\?\ form, which is taken as it is: absolute, with
// backslashes alone, no "." or "..". GetFullPathNameW makes it so.
inline std::wstring windows_path(char const *utf8) {
  std::wstring path = utf16_from_utf8(utf8);
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  // Room for the 12 characters a directory's file names must leave.
  if (length == 0 || length >= size || length < MAX_PATH - 12) return path;
  full.resize(length);
  if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// The C runtime's argv holds the arguments in the ANSI code page, which
// cannot name every file; the UTF-16 command line can. Standard output and
// standard error write raw bytes, so that a line ends in "\n" as on every
// other system, and no failure waits on a dialog box that nobody on a judging
// host would close.
inline char **prepare_process(int argc, char **argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  // A stream started without a handle has no descriptor to set.
  for (std::FILE *stream : {stdout, stderr})
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
  static std::vector<std::string> texts;
  static std::vector<char *> pointers;
  int count = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return argv;
  }
  for (int i = 0; i < count; ++i) texts.push_back(utf8_from_utf16(wide[i]));
  LocalFree(wide);
  for (std::string &text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers.data();
}

// errno for a file that did not open, as a POSIX system would set it.
inline int open_error(DWORD error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
  case ERROR_INVALID_NAME:
  case ERROR_BAD_NETPATH:
  case ERROR_BAD_NET_NAME:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
  case ERROR_WRITE_PROTECT:
    return EACCES;
  case ERROR_FILENAME_EXCED_RANGE:
    return ENAMETOOLONG;
  case ERROR_TOO_MANY_OPEN_FILES:
    return EMFILE;
  case ERROR_NOT_ENOUGH_MEMORY:
  case ERROR_OUTOFMEMORY:
    return ENOMEM;
  case ERROR_DISK_FULL:
    return ENOSPC;
  default:
    return EINVAL;
  }
}

inline bool is_directory(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// errno for a read that failed, as a POSIX system would set it: reading a
// directory, or a handle not open for reading, or none at all.
inline int read_error(HANDLE handle, DWORD error) {
  if (handle != nullptr && is_directory(handle)) return EISDIR;
  if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE) return EBADF;
  return EIO;
}

inline bool open_input(char const *path, input_file &file) {
  // Backup semantics let a directory open, as it does on POSIX systems;
  // reading it then fails. Handles made without security attributes are not
  // inherited by child processes.
  file.handle =
      CreateFileW(windows_path(path).c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file.handle != INVALID_HANDLE_VALUE) return true;
  errno = open_error(GetLastError());
  file.handle = nullptr;
  return false;
}

inline input_file standard_input_file() {
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  return {handle == INVALID_HANDLE_VALUE ? nullptr : handle};
}

inline std::ptrdiff_t read_input(input_file file, char *into, std::size_t n) {
  // A process started without a standard input handle reads an empty one,
  // as a POSIX process reads the null device in place of a closed one.
  if (file.handle == nullptr) return 0;
  DWORD asked = n < largest_windows_read ? static_cast<DWORD>(n) : largest_windows_read;
  DWORD got = 0;
  if (ReadFile(file.handle, into, asked, &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
  DWORD error = GetLastError();
  // A pipe whose writer has closed its end reports the end of input this way.
  if (error == ERROR_BROKEN_PIPE) return 0;
  errno = read_error(file.handle, error);
  return -1;
}

// A file on disk other than a directory; pipes and consoles have no size.
inline std::int64_t input_size(input_file file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (file.handle == nullptr || GetFileType(file.handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return -1;
  return static_cast<std::int64_t>(std::uint64_t{information.nFileSizeHigh} << 32 |
                                   information.nFileSizeLow);
}

inline void close_input(input_file &file) {
  if (file.handle != nullptr) CloseHandle(file.handle);
  file.handle = nullptr;
}

struct output_file {
  HANDLE handle = nullptr;
};

inline bool open_output(char const *path, output_file &file) {
  file.handle = CreateFileW(windows_path(path).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.handle != INVALID_HANDLE_VALUE) return true;
  errno = open_error(GetLastError());
  file.handle = nullptr;
  return false;
}

inline bool is_directory(char const *path) {
  DWORD attributes = GetFileAttributesW(windows_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A process started without a standard error handle writes nothing there.
inline output_file standard_error_file() {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  return {handle == INVALID_HANDLE_VALUE ? nullptr : handle};
}

// errno for a write that failed, as a POSIX system would set it.
inline int write_error(DWORD error) {
  switch (error) {
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  case ERROR_BROKEN_PIPE:
  case ERROR_NO_DATA:
    return EPIPE;
  case ERROR_ACCESS_DENIED:
  case ERROR_INVALID_HANDLE:
    return EBADF;
  default:
    return EIO;
  }
}

inline std::size_t write_output(output_file file, char const *p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    std::size_t left = n - done;
    DWORD asked = left < largest_windows_read ? static_cast<DWORD>(left) : largest_windows_read;
    DWORD wrote = 0;
    if (file.handle == nullptr) {
      errno = EBADF;
      break;
    }
    if (!WriteFile(file.handle, p + done, asked, &wrote, nullptr) || wrote == 0) {
      errno = write_error(GetLastError());
      break;
    }
    done += wrote;
  }
  return done;
}

inline bool empty_output(output_file file) {
  LARGE_INTEGER start = {};
  if (file.handle != nullptr && SetFilePointerEx(file.handle, start, nullptr, FILE_BEGIN) &&
      SetEndOfFile(file.handle))
    return true;
  errno = ESPIPE;
  return false;
}

inline void close_output(output_file &file) {
  if (file.handle != nullptr) CloseHandle(file.handle);
  file.handle = nullptr;
}

// The C runtime's heap: Windows gives huge pages only to processes granted
// the right to lock memory, which a validator is not.
#include "system/heap_buffers.h"

// The C runtime's words differ for some (ENAMETOOLONG, say), so the errors
// the calls above report are worded here, as the GNU C library words them.
inline char const *failure_reason() {
  switch (errno) {
  case ENOENT:
    return "No such file or directory";
  case EACCES:
    return "Permission denied";
  case EBADF:
    return "Bad file descriptor";
  case EISDIR:
    return "Is a directory";
  case ENOTDIR:
    return "Not a directory";
  case ENAMETOOLONG:
    return "File name too long";
  case EIO:
    return "Input/output error";
  case ENOMEM:
    return "Cannot allocate memory";
  case EMFILE:
    return "Too many open files";
  case ENOSPC:
    return "No space left on device";
  case EINVAL:
    return "Invalid argument";
  case EPIPE:
    return "Broken pipe";
  case ESPIPE:
    return "Illegal seek";
  default:
    return std::strerror(errno);
  }
}
