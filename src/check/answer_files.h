// The setter's check: the answers of a problem, as the command line names
// them: files, and folders, each standing for every `*.ans` file under it
// (in its subfolders too), in the byte order of their paths. The list lives
// in the C library's heap for the rest of the run.
#pragma once

#include <cstdlib>
#include <cstring>

#include "system/platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

struct answer_list {
  char **paths = nullptr;
  std::size_t count = 0, room = 0;
};

// Keeps a copy of `path`; false when memory has run out.
inline bool add_answer(answer_list &list, char const *path, std::size_t length) {
  if (list.count == list.room) {
    std::size_t room = list.room == 0 ? 16 : 2 * list.room;
    void *grown = std::realloc(list.paths, room * sizeof(char *));
    if (grown == nullptr) return false;
    list.paths = static_cast<char **>(grown);
    list.room = room;
  }
  char *copy = static_cast<char *>(std::malloc(length + 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, path, length);
  copy[length] = '\0';
  list.paths[list.count++] = copy;
  return true;
}

inline bool ends_with_ans(char const *name) {
  std::size_t n = std::strlen(name);
  return n > 4 && std::strcmp(name + n - 4, ".ans") == 0;
}

// folder/name, in memory that the caller frees; null when memory has run out.
inline char *joined_path(char const *folder, char const *name) {
  std::size_t f = std::strlen(folder), n = std::strlen(name);
  bool separator = f > 0 && folder[f - 1] != '/' && folder[f - 1] != '\\';
  char *path = static_cast<char *>(std::malloc(f + separator + n + 1));
  if (path == nullptr) return nullptr;
  std::memcpy(path, folder, f);
  if (separator) path[f] = '/';
  std::memcpy(path + f + separator, name, n + 1);
  return path;
}

// Adds every *.ans under `folder`; false when it cannot be listed (errno,
// or the system's last error, says why) or memory has run out.
inline bool add_answers_under(answer_list &list, char const *folder) {
#if defined(_WIN32)
  char *pattern = joined_path(folder, "*");
  if (pattern == nullptr) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  std::free(pattern);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool fine = true;
  do {
    char const *name = found.cFileName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    char *path = joined_path(folder, name);
    if (path == nullptr) {
      fine = false;
      break;
    }
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      fine = add_answers_under(list, path);
    else if (ends_with_ans(name))
      fine = add_answer(list, path, std::strlen(path));
    std::free(path);
  } while (fine && FindNextFileA(search, &found));
  FindClose(search);
  return fine;
#else
  DIR *listing = opendir(folder);
  if (listing == nullptr) return false;
  bool fine = true;
  while (dirent *entry = readdir(listing)) {
    char const *name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    char *path = joined_path(folder, name);
    if (path == nullptr) {
      fine = false;
      break;
    }
    struct stat status;
    if (stat(path, &status) == 0 && S_ISDIR(status.st_mode))
      fine = add_answers_under(list, path);
    else if (ends_with_ans(name))
      fine = add_answer(list, path, std::strlen(path));
    std::free(path);
    if (!fine) break;
  }
  closedir(listing);
  return fine;
#endif
}

inline int compare_paths(void const *a, void const *b) {
  return std::strcmp(*static_cast<char *const *>(a), *static_cast<char *const *>(b));
}

// Adds `path`: a file as it is, a folder as the *.ans files under it in
// sorted order. False when a folder cannot be listed.
inline bool add_answers(answer_list &list, char const *path) {
  if (!is_directory(path)) return add_answer(list, path, std::strlen(path));
  std::size_t first = list.count;
  if (!add_answers_under(list, path)) return false;
  if (list.count > first)
    std::qsort(list.paths + first, list.count - first, sizeof(char *), compare_paths);
  return true;
}
