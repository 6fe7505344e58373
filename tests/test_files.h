// Files for the tests to read and write. Paths are UTF-8 text on every
// system, as the program takes them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// The scratch directories a test process made, removed once its tests are
// over if they all passed; a failure leaves them to be looked at.
struct scratch_directories : testing::Environment {
  std::vector<std::filesystem::path> made;
  void TearDown() override {
    if (!testing::UnitTest::GetInstance()->Passed()) return;
    for (std::filesystem::path const &dir : made) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};

inline scratch_directories *const made_scratch_directories =
    static_cast<scratch_directories *>(testing::AddGlobalTestEnvironment(new scratch_directories));

// A fresh directory for one test's files, its path ending in a separator.
inline std::string scratch_directory() {
  static std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path dir = temporary / ("validator-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(dir)) {
      made_scratch_directories->made.push_back(dir);
      return dir.u8string() + "/";
    }
  }
}
