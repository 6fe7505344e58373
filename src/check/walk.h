// The setter's check: the walk over the judge answer. It reads the answer
// once, as a comparison reads it (the same buffer, the same tokens), and
// hands each token and each whitespace byte to the rules; where whitespace is
// free, long runs of tokens with nothing new to report go to the bulk count.
#pragma once

#include <cstddef>

#include "check/check_bulk.h"
#include "check/number_shape.h"
#include "check/rules.h"
#include "input/byte_reader.h"
#include "numbers/plain_decimal.h"
#include "support/byte_classes.h"

// Whether the walk hands runs of tokens to the bulk count; off, it takes
// each token alone, which must come to the same findings (tests turn it off).
inline bool check_counts_in_bulk = true;

// The byte after the buffer's bytes is free (see byte_reader): a space there
// stops every scan of a token at the buffer's end.
inline bool refill_with_stop(byte_reader &r) {
  bool more = refill(r);
  if (r.buf != nullptr) r.buf[r.end] = ' ';
  return more;
}

// The tokens that count_tokens_in_bulk took, counted as the walk counts each
// token, newline and finding.
inline void take_tokens_in_bulk(answer_walk &w, byte_reader &r, tokens_in_bulk const &done) {
  newline_count c = count_newlines(r.count_newline_blocks, r.buf + r.begin, done.length);
  if (c.newlines > 0) {
    w.line += c.newlines;
    w.line_start = offset_of(r, r.buf + r.begin + c.after_last);
  }
  w.tokens += done.tokens;
  w.answer_tokens += done.tokens;
  w.numbers += done.numbers;
  w.fractions += done.fine + done.found[coarse_number];
  w.fine += done.fine;
  w.coarse += done.found[coarse_number];
  w.integers += done.found[integer_number];
  for (int k = 0; k < finding_kinds; ++k) finding_groups[k].count += done.found[k];
  r.begin += done.length;
}

// When the walk hands tokens to the bulk count: where whitespace is free, at
// a token's start; under space_change_sensitive, at the whitespace right
// after a token. After two tries in a row that took none, the next 64 tokens
// go one by one: an answer of other tokens pays little for the tries. The
// decade tables serve every answer of a problem: its options are the same.
struct bulk_schedule {
  decade_table decades;
  bool decades_filled;
  int rest;    // tokens to take one by one before the next try
  bool missed; // the last try took none
};

// Hands the tokens at r.begin to the bulk count where the schedule says so;
// true when it took some.
inline bool take_in_bulk(answer_walk &w, byte_reader &r, bulk_schedule &b) {
  if (!check_counts_in_bulk || r.end - r.begin < 64 || b.rest-- > 0) return false;
  if (!b.decades_filled) fill_decade_table(w.settings, b.decades);
  b.decades_filled = true;
  // Findings are counted in bulk once their kind has its places.
  b.decades.named = 0;
  for (int k = 0; k < finding_kinds; ++k)
    if (finding_groups[k].count >= named_places) b.decades.named |= std::uint32_t{1} << k;
  tokens_in_bulk done =
      count_tokens_in_bulk(r.buf + r.begin, r.end - r.begin, b.decades, !w.settings.use_floats,
                           w.settings.space_change_sensitive);
  take_tokens_in_bulk(w, r, done);
  if (done.tokens > 0) {
    b.rest = 0;
    b.missed = false;
    return true;
  }
  // The walk takes the token that stopped a count, and the next count starts
  // after it; a second miss in a row rests the count.
  b.rest = b.missed ? 64 : 0;
  b.missed = true;
  return false;
}

// Reads the judge answer to its end, as a comparison reads it: tokens of any
// length in a buffer that grows for them alone. `bulk` starts all zeros for
// a problem, and goes on from one of its answers to the next.
inline void walk_answer(answer_walk &w, byte_reader &r, bulk_schedule &bulk) {
  bool spaces_matter = w.settings.space_change_sensitive;
  bulk.rest = 0;
  bulk.missed = false;
  bool after_token = false;
  for (;;) {
    if (spaces_matter) {
      if (after_token && take_in_bulk(w, r, bulk)) continue;
      for (; r.begin < r.end && is_space(static_cast<unsigned char>(r.buf[r.begin])); ++r.begin)
        take_space(w, r, r.buf + r.begin), after_token = false;
    } else {
      for (; r.begin < r.end && is_space(static_cast<unsigned char>(r.buf[r.begin])); ++r.begin)
        if (r.buf[r.begin] == '\n') take_newline(w, offset_of(r, r.buf + r.begin));
    }
    if (r.begin == r.end) {
      if (!refill_with_stop(r)) break;
      continue;
    }
    if (!spaces_matter && take_in_bulk(w, r, bulk)) continue;
    after_token = true;
    // Most tokens of long answers are numbers, whose layout gives their end.
    char *text = r.buf + r.begin;
    plain_decimal layout;
    char const *stop = parse_plain_decimal(text, r.buf + r.end, layout);
    if (stop != nullptr && (stop < r.buf + r.end || r.at_eof)) {
      bool integer = stop == layout.digits + layout.integer_digits;
      check_plain_token(w, r, text, stop, integer,
                        [&](decimal_shape &d) { shape_of_layout(layout, stop, d); });
      r.begin = static_cast<std::size_t>(stop - r.buf);
      continue;
    }
    std::size_t size = 0;
    for (;;) {
      char const *stop = token_end(r.buf + r.begin + size, r.buf + r.end);
      size = static_cast<std::size_t>(stop - (r.buf + r.begin));
      if (stop < r.buf + r.end || !refill_with_stop(r)) break;
    }
    check_token(w, r, r.buf + r.begin, size);
    r.begin += size;
  }
  text_place end = place_of(w, r.end_offset);
  if (w.answer_tokens == 0) {
    if (first_of_kind(no_token, {1, 1, w.file}))
      describe(no_token, "the answer has no token: only a team output with no token is accepted, "
                         "any other gets 'Trailing output'; check that the answer was written");
    return;
  }
  if (!spaces_matter) return;
  end_space_run(w);
  if (w.blank_run > 0) end_blank_run(w, "after the last token");
  if (!w.ends_with_newline && first_of_kind(no_final_newline, end))
    describe(no_final_newline,
             "no newline at the end of the answer: under space_change_sensitive a correct output "
             "that ends its last line is a wrong answer; end the answer with a newline");
}
