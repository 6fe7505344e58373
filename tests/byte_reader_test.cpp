#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

#include "fast/wide_blocks.h"
#include "in_process.h"
#include "input/byte_reader.h"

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

// A token of megabytes grows the buffer past the size from which it is
// mapped, and on by remapping; the bytes must come through all of that.
TEST(ReadToken, TokensOfMegabytes) {
  std::string big(5 << 20, 'a');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i * 7 % 26);
  std::string const input = "x " + big + "\n" + big.substr(0, 3 << 20) + " y";
  std::vector<std::string> const expected = {"x", big, big.substr(0, 3 << 20), "y"};
  for (std::size_t size : {std::size_t{1} << 16, std::size_t{1} << 20})
    EXPECT_TRUE(all_tokens(input, size) == expected) << size;
}

TEST(ByteReader, ReadErrorIsAJudgeErrorNotTheEnd) {
  // A directory opens for reading, but every read of it fails.
  input_file directory;
  ASSERT_TRUE(open_input("/", directory));
  byte_reader r = reader_on(directory, 64, "judge.ans");
  r.role = "judge answer";
  run_outcome outcome = capture_run([&] {
    token t;
    read_token(r, t);
  });
  EXPECT_EQ(outcome.status, judge_error_status);
  EXPECT_EQ(outcome.feedback, "validator: failed to read judge.ans\n");
  EXPECT_EQ(outcome.explanation,
            "validator: cannot read judge answer (judge.ans): Is a directory\n");
  release(r);
}

// A newline_block_counter of blocks of 5 bytes, as the wide one counts in
// blocks of its own: a block count that stops short of n, which the portable
// loop must take on from there.
std::size_t count_newline_blocks_of_5(char const *p, std::size_t n, std::uint64_t &newlines,
                                      std::size_t &after_block) {
  std::size_t start = 0;
  for (; start + 5 <= n; start += 5) {
    auto in_block = static_cast<std::uint64_t>(std::count(p + start, p + start + 5, '\n'));
    newlines += in_block;
    if (in_block != 0) after_block = start + 5;
  }
  return start;
}

// Every token's line, column and byte offset, and the end of input's, as the
// input itself gives them, whatever the buffer size and whichever newline
// block counter the reader has: bytes that left the buffer are counted once,
// and a line longer than a block of the newline count or than the buffer
// keeps its column.
TEST(ByteReader, PositionsCountLinesAcrossRefills) {
  std::string const input = "a\n\nbb cc\r\n\n ddd\n" + std::string(300, 'e') + "\n\v\nf\n" +
                            std::string(500, 'g') + " h " + std::string(241, 'i') + "\nj";
  auto position_in_input = [&](std::size_t offset) {
    auto lines = std::count(input.begin(), input.begin() + static_cast<long>(offset), '\n');
    std::size_t newline = offset == 0 ? std::string::npos : input.rfind('\n', offset - 1);
    std::uint64_t column = newline == std::string::npos ? offset + 1 : offset - newline;
    return std::make_tuple(static_cast<std::uint64_t>(lines) + 1, column,
                           static_cast<std::uint64_t>(offset));
  };
  std::vector<std::size_t> token_starts;
  for (std::size_t i = 0; i < input.size(); ++i)
    if (!is_space(input[i]) && (i == 0 || is_space(input[i - 1]))) token_starts.push_back(i);
  // Newlines counted 16 bytes at a time, in blocks of 5 ahead of that, and 32
  // where the processor can, as start-up wires a reader for the wide form.
  enum class counter { portable, blocks_of_5, wide };
  for (auto [size, form] : {std::pair{1, counter::portable},
                            {2, counter::portable},
                            {3, counter::portable},
                            {7, counter::portable},
                            {64, counter::portable},
                            {1 << 16, counter::portable},
                            {1, counter::blocks_of_5},
                            {7, counter::blocks_of_5},
                            {1 << 16, counter::blocks_of_5},
                            {1, counter::wide},
                            {7, counter::wide},
                            {300, counter::wide},
                            {1 << 16, counter::wide}}) {
    if (form == counter::wide && !processor_has_avx2()) continue;
    byte_reader r = reader_over(input, static_cast<std::size_t>(size), "input");
    if (form == counter::blocks_of_5) r.count_newline_blocks = count_newline_blocks_of_5;
    if (form == counter::wide) {
      wide_blocks.avx2 = true;
      wire_wide_blocks(r);
      // The reader keeps its counter whatever the choice becomes.
      wide_blocks.avx2 = false;
      ASSERT_NE(r.count_newline_blocks, nullptr);
    }
    token t;
    std::size_t index = 0;
    while (read_token(r, t)) {
      ASSERT_LT(index, token_starts.size());
      input_position p = position_of(r, static_cast<std::size_t>(t.text - r.buf));
      EXPECT_EQ(std::make_tuple(p.line, p.column, p.offset), position_in_input(token_starts[index]))
          << "token " << index << ", reads of " << size << ", counter " << static_cast<int>(form);
      ++index;
    }
    EXPECT_EQ(index, token_starts.size());
    input_position end = position_of(r, r.begin);
    EXPECT_EQ(std::make_tuple(end.line, end.column, end.offset), position_in_input(input.size()))
        << size << ", counter " << static_cast<int>(form);
    release(r);
  }
}

} // namespace
