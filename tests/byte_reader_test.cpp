#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>

#include "byte_reader.h"
#include "in_process.h"

namespace {

TEST(IsSpace, MatchesTheCLocale) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(is_space(static_cast<unsigned char>(c)), std::isspace(c) != 0) << c;
}

std::vector<std::string> all_tokens(std::string const &input, std::size_t buffer_size) {
  byte_reader r = reader_over(input, buffer_size, "input");
  std::vector<std::string> tokens;
  token t;
  while (read_token(r, t)) tokens.emplace_back(t.text, t.size);
  release(r);
  return tokens;
}

TEST(ReadToken, SplitsAtWhitespaceWhateverTheBufferSize) {
  using namespace std::string_literals;
  std::string const input = "  ab\tc\r\n\v\fdef \0x\xff "s + std::string(300, 'z');
  std::vector<std::string> const expected = {"ab", "c", "def", std::string("\0x\xff", 3),
                                             std::string(300, 'z')};
  for (std::size_t size : {1, 2, 3, 7, 64, 1 << 16})
    EXPECT_EQ(all_tokens(input, size), expected) << size;
}

TEST(ReadToken, LeavesTheEndingWhitespaceUnread) {
  for (std::size_t size : {1, 4, 1 << 16}) {
    byte_reader r = reader_over("ab\n c", size, "input");
    token t;
    ASSERT_TRUE(read_token(r, t));
    EXPECT_EQ(get_byte(r), '\n');
    EXPECT_EQ(peek_byte(r), ' ');
    ASSERT_TRUE(read_token(r, t));
    EXPECT_EQ(std::string(t.text, t.size), "c");
    EXPECT_FALSE(read_token(r, t));
    EXPECT_EQ(peek_byte(r), EOF);
    EXPECT_EQ(get_byte(r), EOF);
    release(r);
  }
}

TEST(ReadToken, KeepsAFreeByteAfterTheToken) {
  // The comparison terminates tokens in place; the byte after a token that
  // ends the input must still be inside the buffer.
  for (std::size_t size : {1, 3, 4}) {
    byte_reader r = reader_over("abc", size, "input");
    token t;
    ASSERT_TRUE(read_token(r, t));
    EXPECT_LT(static_cast<std::size_t>(t.text + t.size - r.buf), r.capacity);
    release(r);
  }
}

TEST(ByteReader, ReadErrorIsAJudgeErrorNotTheEnd) {
  byte_reader r = reader_on(open("/", O_RDONLY | O_DIRECTORY), 64, "judge.ans");
  run_outcome outcome = capture_run([&] {
    token t;
    read_token(r, t);
  });
  EXPECT_EQ(outcome.status, judge_error_status);
  EXPECT_EQ(outcome.feedback, "validator: failed to read judge.ans\n");
  release(r);
}

} // namespace
