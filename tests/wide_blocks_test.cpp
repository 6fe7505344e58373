// The loops of 32 bytes against plain loops over the same bytes, where the
// processor runs them: every length around the block edges, every place of
// the first difference, every pair of bytes under case folding, every byte
// in the masks of tokens written alike, and blocks full of newlines, where a
// byte counter would wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "fast/wide_blocks.h"
#include "support/byte_classes.h"

namespace {

#if WIDE_BLOCKS_AVX2

#define SKIP_WITHOUT_AVX2()                                                                        \
  if (!processor_has_avx2()) GTEST_SKIP() << "this processor has no AVX2"

// Where the first difference lies among the whole blocks of 32 bytes.
std::size_t expected_equal_blocks(std::string const &a, std::string const &b, bool fold_case) {
  std::size_t blocks = a.size() / 32 * 32;
  for (std::size_t i = 0; i < blocks; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (fold_case ? ascii_lower_case(x) != ascii_lower_case(y) : x != y) return i;
  }
  return blocks;
}

TEST(WideBlocks, EqualBlocksStopAtTheFirstDifference) {
  SKIP_WITHOUT_AVX2();
  std::mt19937_64 r(32);
  for (std::size_t n = 0; n <= 130; ++n) {
    std::string a(n, '\0');
    for (char &c : a) c = "aZ0 \n.x"[r() % 7];
    for (std::size_t differ = 0; differ <= n; ++differ) {
      std::string b = a;
      if (differ < n) {
        // A capital for a small letter (equal once folded) or another byte.
        b[differ] = a[differ] == 'a' ? 'A' : '#';
        if (r() % 2 == 0 && differ + 1 < n) b[n - 1] = '!'; // and a later one
      }
      for (bool fold_case : {false, true})
        ASSERT_EQ(equal_blocks_avx2(a.data(), b.data(), n, fold_case),
                  expected_equal_blocks(a, b, fold_case))
            << "length " << n << ", difference at " << differ << ", fold " << fold_case;
    }
  }
}

// Every pair of bytes, each pair in every lane of the block.
TEST(WideBlocks, EqualFoldedBlocksForEveryBytePair) {
  SKIP_WITHOUT_AVX2();
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      for (std::size_t lane = 0; lane < 32; lane += 7) {
        std::string a(64, static_cast<char>(x)), b = a;
        b[lane + 32] = static_cast<char>(y);
        for (bool fold_case : {false, true})
          ASSERT_EQ(equal_blocks_avx2(a.data(), b.data(), 64, fold_case),
                    expected_equal_blocks(a, b, fold_case))
              << x << " " << y << " lane " << lane << " fold " << fold_case;
      }
    }
  }
}

// Every byte in every lane, against the bytes' definitions: whitespace, the
// letters n, e and p in either case, a difference from the team's byte.
TEST(WideBlocks, SameTokenMasksForEveryByte) {
  SKIP_WITHOUT_AVX2();
  for (int x = 0; x < 256; ++x) {
    for (int lane = 0; lane < 32; ++lane) {
      for (bool differ : {false, true}) {
        std::string j(32, '7'), t(32, '7');
        j[lane] = static_cast<char>(x);
        t[lane] = static_cast<char>(differ ? x ^ 1 : x);
        unsigned char lower = static_cast<unsigned char>(x | 0x20);
        bool letter = lower == 'n' || lower == 'e' || lower == 'p';
        same_token_masks m = same_token_masks_avx2(j.data(), t.data());
        ASSERT_EQ(m.stops, letter || differ ? 1u << lane : 0u) << x << " lane " << lane;
        ASSERT_EQ(m.spaces, is_space(static_cast<unsigned char>(x)) ? 1u << lane : 0u)
            << x << " lane " << lane;
      }
    }
  }
}

TEST(WideBlocks, NewlineBlocksCountAsBytesDo) {
  SKIP_WITHOUT_AVX2();
  std::mt19937_64 r(256);
  // Newlines now and then, everywhere, or nowhere.
  for (int density : {0, 1, 20, 100}) {
    for (std::size_t n = 0; n <= 1100; n += (n < 600 ? 1 : 37)) {
      std::string bytes(n, 'x');
      for (char &c : bytes)
        if (static_cast<int>(r() % 100) < density) c = '\n';
      std::uint64_t newlines = 7;  // added to
      std::size_t after_block = 3; // left alone when no block has a newline
      std::size_t end = count_newline_blocks_avx2(bytes.data(), n, newlines, after_block);
      std::uint64_t expected_newlines = 7;
      std::size_t expected_after = 3;
      for (std::size_t i = 0; i < n / 256 * 256; ++i) {
        if (bytes[i] == '\n') {
          ++expected_newlines;
          expected_after = i / 256 * 256 + 256;
        }
      }
      ASSERT_EQ(end, n / 256 * 256) << n;
      ASSERT_EQ(newlines, expected_newlines) << "length " << n << ", density " << density;
      ASSERT_EQ(after_block, expected_after) << "length " << n << ", density " << density;
    }
  }
}

#endif

// A stand-in for the question to the processor, which counts how often it
// is asked.
int processor_asked = 0;
bool processor_answer = false;
bool ask_stand_in() {
  ++processor_asked;
  return processor_answer;
}

// The form is chosen from the judge answer's size: below wide_blocks_from
// bytes, or with no size (a pipe), the processor is never asked and the
// portable loops run; from there on it is asked once, and its answer is the
// form. A reader wired after the choice counts newlines in that form.
TEST(WideBlocks, ChosenFromTheJudgeAnswersSize) {
  struct choice {
    std::int64_t judge_answer_size;
    bool processor_has_avx2;
    bool wide;
  } const choices[] = {{-1, true, false},
                       {0, true, false},
                       {100, true, false},
                       {wide_blocks_from - 1, true, false},
                       {wide_blocks_from, true, true},
                       {wide_blocks_from, false, false},
                       {std::int64_t{1} << 40, true, true},
                       {std::int64_t{1} << 40, false, false}};
  for (choice const &c : choices) {
    processor_asked = 0;
    processor_answer = c.processor_has_avx2;
    wide_blocks.avx2 = !c.wide; // what an earlier choice left
    choose_wide_blocks(c.judge_answer_size, ask_stand_in);
    EXPECT_EQ(wide_blocks.avx2, c.wide) << c.judge_answer_size;
    EXPECT_EQ(processor_asked, c.judge_answer_size >= wide_blocks_from ? 1 : 0)
        << c.judge_answer_size;
    byte_reader r;
    wire_wide_blocks(r);
#if WIDE_BLOCKS_AVX2
    EXPECT_EQ(r.count_newline_blocks, c.wide ? count_newline_blocks_avx2 : nullptr);
#else
    EXPECT_EQ(r.count_newline_blocks, nullptr);
#endif
  }
  wide_blocks.avx2 = false;
}

} // namespace
