// Files for the tests to read and write. Paths are UTF-8 text on every
// system, as the program takes them.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

inline std::filesystem::path native_path(std::string const &utf8) {
  return std::filesystem::u8path(utf8);
}

inline std::string read_file(std::string const &path) {
  std::ifstream in(native_path(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(std::string const &path, std::string const &bytes) {
  std::ofstream(native_path(path), std::ios::binary) << bytes;
}

inline bool file_exists(std::string const &path) {
  std::error_code error;
  return std::filesystem::exists(native_path(path), error);
}

// A fresh directory for one test's files, its path ending in a separator.
inline std::string scratch_directory() {
  static std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path dir = temporary / ("validator-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(dir)) return dir.u8string() + "/";
  }
}
