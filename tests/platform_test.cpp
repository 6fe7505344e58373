// The platform layer on the system the tests run on: raw bytes in and out,
// emptying the output, directories, and paths in UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "system/platform.h"
#include "test_files.h"

namespace {

std::string read_all(input_file file, std::size_t chunk) {
  std::string bytes, buffer(chunk, '\0');
  for (;;) {
    std::ptrdiff_t n = read_input(file, &buffer[0], chunk);
    if (n < 0) return "read error";
    if (n == 0) return bytes;
    bytes.append(buffer, 0, static_cast<std::size_t>(n));
  }
}

// Carriage returns and byte 26 are bytes like any other, in both directions.
TEST(Platform, RawBytesInAndOut) {
  std::string dir = scratch_directory();
  using namespace std::string_literals;
  std::string const bytes = "a\r\nb\n\x1a"
                            "c\r\r\n\0d\xff\n"s;
  output_file out;
  ASSERT_TRUE(open_output((dir + "raw").c_str(), out));
  EXPECT_EQ(write_output(out, bytes.data(), bytes.size()), bytes.size());
  EXPECT_EQ(write_output(out, "\ntext\n", 6), 6u);
  close_output(out);
  std::string const expected = bytes + "\ntext\n";
  EXPECT_EQ(read_file(dir + "raw"), expected);

  for (std::size_t chunk : {1, 3, 4096}) {
    input_file in;
    ASSERT_TRUE(open_input((dir + "raw").c_str(), in));
    EXPECT_EQ(read_all(in, chunk), expected) << chunk;
    close_input(in);
  }
}

TEST(Platform, OpenOutputEmptiesAnOldFile) {
  std::string dir = scratch_directory();
  write_file(dir + "old", "an older, longer content");
  output_file out;
  ASSERT_TRUE(open_output((dir + "old").c_str(), out));
  write_output(out, "new", 3);
  close_output(out);
  EXPECT_EQ(read_file(dir + "old"), "new");
}

TEST(Platform, WhatDoesNotOpen) {
  std::string dir = scratch_directory();
  input_file in;
  EXPECT_FALSE(open_input((dir + "missing").c_str(), in));
  output_file out;
  EXPECT_FALSE(open_output((dir + "missing/file").c_str(), out));
}

// A directory opens for reading, as the judge input may be one, but reading
// it is an error, never an empty input.
TEST(Platform, DirectoryOpensButDoesNotRead) {
  std::string dir = scratch_directory();
  input_file in;
  ASSERT_TRUE(open_input(dir.c_str(), in));
  char byte;
  EXPECT_EQ(read_input(in, &byte, 1), -1);
  close_input(in);
}

// A message written while a long token is read may turn out not to be the
// run's: the file is emptied and the next message starts it again.
TEST(Platform, EmptyOutputTakesBackWhatWasWritten) {
  std::string dir = scratch_directory();
  output_file out;
  ASSERT_TRUE(open_output((dir + "feedback").c_str(), out));
  std::string draft(100000, 'd');
  EXPECT_EQ(write_output(out, draft.data(), draft.size()), draft.size());
  EXPECT_TRUE(empty_output(out));
  write_output(out, "final\n", 6);
  close_output(out);
  EXPECT_EQ(read_file(dir + "feedback"), "final\n");
}

// A buffer of megabytes keeps its bytes as it grows, and all of it can be
// written.
TEST(Platform, LargeBuffersGrowKeepingTheirBytes) {
  std::size_t const size = std::size_t{4} << 20, grown = std::size_t{16} << 20;
  char *buffer = allocate_large_buffer(size);
  ASSERT_NE(buffer, nullptr);
  for (std::size_t i = 0; i < size; ++i) buffer[i] = static_cast<char>(i * 7 % 251);
  buffer = grow_large_buffer(buffer, size, grown);
  ASSERT_NE(buffer, nullptr);
  std::size_t kept = 0;
  while (kept < size && buffer[kept] == static_cast<char>(kept * 7 % 251)) ++kept;
  EXPECT_EQ(kept, size);
  std::memset(buffer + size, 'x', grown - size);
  EXPECT_EQ(buffer[grown - 1], 'x');
  free_large_buffer(buffer, grown);
}

// The size of a regular file, read or not, and none for what has no size
// to give (a directory, a pipe), on which the wide loops' choice rests.
TEST(Platform, InputSizeOfRegularFilesAlone) {
  std::string dir = scratch_directory();
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{70000}}) {
    write_file(dir + "sized", std::string(size, '7'));
    input_file in;
    ASSERT_TRUE(open_input((dir + "sized").c_str(), in));
    EXPECT_EQ(input_size(in), static_cast<std::int64_t>(size));
    char byte;
    if (size > 0) {
      EXPECT_EQ(read_input(in, &byte, 1), 1);
    }
    EXPECT_EQ(input_size(in), static_cast<std::int64_t>(size)) << "after a read";
    close_input(in);
  }
  input_file directory;
  ASSERT_TRUE(open_input(dir.c_str(), directory));
  EXPECT_EQ(input_size(directory), -1);
  close_input(directory);
#if defined(_WIN32)
  HANDLE read_end, write_end;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  input_file piped{read_end};
  EXPECT_EQ(input_size(piped), -1);
  CloseHandle(write_end);
#else
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  input_file piped{ends[0]};
  EXPECT_EQ(input_size(piped), -1);
  close(ends[1]);
#endif
  close_input(piped);
}

TEST(Platform, PathsInUtf8) {
  std::string dir = scratch_directory();
  std::string path = dir + "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82";
  output_file out;
  ASSERT_TRUE(open_output(path.c_str(), out));
  write_output(out, "x", 1);
  close_output(out);
  EXPECT_EQ(read_file(path), "x") << "the tests and the program name the file alike";
  input_file in;
  ASSERT_TRUE(open_input(path.c_str(), in));
  EXPECT_EQ(read_all(in, 16), "x");
  close_input(in);
}

} // namespace
