// Number texts by class, enumerated rather than sampled at random: for every
// binary exponent from half the smallest subnormal to past the largest
// double, mantissas exact as doubles and mantissas at, just below and just
// above a halfway point between two doubles (with a non-zero bit far to the
// right too), of 1 to 80 bits. Each is then written as hexadecimal texts with
// the point in several places and as decimal texts of 17, 20 and 40
// significant digits, and in full.
//
// The exponents are always all enumerated; the mantissa bit lengths and the
// kinds of leading bits are sampled, except near the ends of the subnormal
// range and of the doubles. Set NUMBER_CLASSES_SWEEP=1 to enumerate every bit
// length and every kind of leading bits at every exponent: some 9.6 million
// texts against 0.5 million, 20 to 30 seconds against 2.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using wide_bits = unsigned __int128;

// A value m * 2^b, or its negative, written with a non-zero digit far past
// m's last one when `far_sticky`.
struct class_number {
  wide_bits m;
  int b;
  bool far_sticky;
  bool negative;
};

// The binary exponents enumerated: 2^e <= value < 2^(e + 1) for each e
// from half the smallest subnormal (which rounds to it or to 0) to the first
// power of two past the largest double.
constexpr int first_class_exponent = -1075, last_class_exponent = 1024;

inline bool sweep_every_class() {
  char const *asked = std::getenv("NUMBER_CLASSES_SWEEP");
  return asked != nullptr && std::atoi(asked) != 0;
}

// Bits a double keeps of a value at exponent e: fewer for a subnormal.
inline int bits_kept_at(int e) {
  return e >= -1022 ? 53 : e + 1075 > 0 ? e + 1075 : 0;
}

// Where the rounding is hard: across the normal/subnormal boundary, at the
// smallest subnormals and at the largest doubles.
inline bool near_an_end(int e) {
  return (e >= -1025 && e <= -1020) || e <= -1070 || e >= 1021;
}

// The numbers of class exponent e. The random choices are seeded by e, so a
// failure repeats on its own.
inline std::vector<class_number> numbers_at_exponent(int e, bool sweep) {
  std::mt19937_64 r(static_cast<std::uint64_t>(e + 5000));
  bool every = sweep || near_an_end(e);
  int kept = bits_kept_at(e);
  std::vector<int> lengths;
  if (every) {
    for (int k = 1; k <= 80; ++k) lengths.push_back(k);
  } else {
    // One bit and two past the rounding point; 54, where the bit after a
    // double's 53 ends; 64 and 65 around the 16 hexadecimal digits the reader
    // keeps; 80; and one at random, shorter or longer.
    for (int k : {kept + 1, kept + 2, 54, 64 + static_cast<int>(r() % 2), 80,
                  1 + static_cast<int>(r() % 80)})
      if (k >= 1 && k <= 80) lengths.push_back(k);
    if (kept >= 1) lengths.push_back(1 + static_cast<int>(r() % static_cast<unsigned>(kept)));
  }
  auto random_bits = [&r](int n) -> wide_bits {
    wide_bits bits = (wide_bits{r()} << 64 | r());
    return n >= 128 ? bits : bits & ((wide_bits{1} << n) - 1);
  };
  std::vector<class_number> numbers;
  auto add = [&](wide_bits m, int bits, bool far_sticky) {
    numbers.push_back({m, e - (bits - 1), far_sticky, r() % 4 == 0});
  };
  for (int k : lengths) {
    if (k <= kept) { // exact as a double
      add(random_bits(k - 1) | wide_bits{1} << (k - 1), k, false);
      continue;
    }
    // The kept bits (the head), then the rest (the tail) against the half
    // unit of the head's last bit.
    int t = k - kept;
    wide_bits half = wide_bits{1} << (t - 1);
    enum { below, at, above, far_above };
    for (int tail : {below, at, above, far_above}) {
      if (tail == above && t < 2) continue; // no bit left past the half
      // Random with either last bit (ties go to even), all ones (rounding up
      // carries into the next power of two), or a power of two.
      int heads = every ? 4 : 1, first = every ? 0 : static_cast<int>(r() % 4);
      for (int h = first; h < first + heads; ++h) {
        wide_bits head = 0;
        if (kept > 0) {
          wide_bits top = wide_bits{1} << (kept - 1);
          switch (h) {
          case 0:
          case 1:
            head = (random_bits(kept) | top) & ~wide_bits{1};
            if (kept == 1 || h == 1) head |= 1;
            break;
          case 2:
            head = 2 * top - 1;
            break;
          default:
            head = top;
          }
        }
        wide_bits m = head << t | (tail == below ? half - 1 : tail == above ? half | 1 : half);
        if (m != 0) add(m, k, tail == far_above); // below half the smallest subnormal, 0
      }
    }
  }
  return numbers;
}

inline std::string hex_digits(wide_bits m) {
  std::string reversed;
  do {
    reversed += "0123456789abcdef"[static_cast<unsigned>(m & 15)];
    m >>= 4;
  } while (m != 0);
  return std::string(reversed.rbegin(), reversed.rend());
}

// The number as hexadecimal texts: its digits with the point before them
// (after leading zeros), after the first, at a random place and nowhere, its
// leading digit holding 1 to 4 bits. The exponent makes up for the point.
inline std::vector<std::string> hex_texts(class_number const &n, std::mt19937_64 &r) {
  int shift = static_cast<int>(r() % 4);
  std::string digits = hex_digits(n.m << shift);
  int b = n.b - shift;
  if (n.far_sticky) {
    digits += std::string(30, '0') + "1";
    b -= 31 * 4;
  }
  bool capitals = r() % 4 == 0;
  std::string sign = n.negative ? "-" : "";
  auto text = [&](std::string const &mantissa, long exponent) {
    return sign + (capitals ? "0X" : "0x") + mantissa + (capitals ? "P" : "p") +
           std::to_string(exponent);
  };
  long size = static_cast<long>(digits.size());
  std::size_t point = 1 + r() % digits.size();
  return {text(digits, b), text(digits.substr(0, 1) + "." + digits.substr(1), b + 4 * (size - 1)),
          text("0.00" + digits, b + 4 * (size + 2)),
          text(digits.substr(0, point) + "." + digits.substr(point),
               b + 4 * (size - static_cast<long>(point)))};
}

// The exact decimal digits of m * 2^b, without trailing zeros, and the
// decimal exponent of the first: the value is d.ddd * 10^exponent.
inline std::string exact_decimal(wide_bits m, int b, long &exponent) {
  constexpr std::uint64_t base = 1000000000;
  std::vector<std::uint64_t> limbs; // base 10^9, lowest first
  for (; m != 0; m /= base) limbs.push_back(static_cast<std::uint64_t>(m % base));
  auto multiply = [&limbs](std::uint64_t factor) { // factor < 2^31
    std::uint64_t carry = 0;
    for (auto &limb : limbs) {
      std::uint64_t x = limb * factor + carry;
      limb = x % base;
      carry = x / base;
    }
    for (; carry != 0; carry /= base) limbs.push_back(carry % base);
  };
  // m * 2^b is m * 2^b exactly, or m * 5^-b * 10^b.
  long scale = b < 0 ? b : 0;
  for (int left = b; left > 0; left -= 29) multiply(std::uint64_t{1} << std::min(left, 29));
  for (int left = -b; left > 0; left -= 13) {
    std::uint64_t power = 1;
    for (int i = 0; i < std::min(left, 13); ++i) power *= 5;
    multiply(power);
  }
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(limbs[i]);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  std::size_t last = digits.find_last_not_of('0');
  scale += static_cast<long>(digits.size() - 1 - last);
  digits.resize(last + 1);
  exponent = scale + static_cast<long>(digits.size()) - 1;
  return digits;
}

// Digits d1 d2 ... with value d1.d2... * 10^exponent, written with the point
// after `point` of them (none when all).
inline std::string decimal_text(std::string const &digits, long exponent, std::size_t point) {
  std::string mantissa = digits;
  if (point < digits.size()) mantissa.insert(point, ".");
  return mantissa + "e" + std::to_string(exponent - static_cast<long>(point) + 1);
}

// The same without an exponent: the point where the value puts it.
inline std::string plain_decimal_text(std::string digits, long exponent) {
  if (exponent < 0)
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  auto integer_digits = static_cast<std::size_t>(exponent + 1);
  if (digits.size() <= integer_digits)
    return digits + std::string(integer_digits - digits.size(), '0');
  return digits.insert(integer_digits, ".");
}

// The number as decimal texts: cut to 17, 20 and 40 significant digits and
// one unit up in the last of them, so that the two bracket it, all with the
// point after the same digit, and near 1 also without an exponent; a number
// with a far non-zero digit, in full, and with that digit after a run of
// zeros.
inline std::vector<std::string> decimal_texts(class_number const &n, std::mt19937_64 &r) {
  long exponent;
  std::string digits = exact_decimal(n.m, n.b, exponent);
  std::string sign = n.negative ? "-" : "";
  std::vector<std::string> texts;
  if (n.far_sticky) {
    texts.push_back(sign + decimal_text(digits, exponent, 1));
    texts.push_back(sign + decimal_text(digits + std::string(40, '0') + "1", exponent, 1));
    return texts;
  }
  std::size_t point = r() % 18;
  for (std::size_t length : {17, 20, 40}) {
    std::string cut = digits.substr(0, length);
    cut.resize(length, '0');
    std::string up = cut;
    long up_exponent = exponent;
    std::size_t i = length;
    while (i > 0 && up[i - 1] == '9') up[--i] = '0';
    if (i > 0) {
      ++up[i - 1];
    } else {
      up = "1" + up.substr(0, length - 1);
      ++up_exponent;
    }
    texts.push_back(sign + decimal_text(cut, exponent, point));
    texts.push_back(sign + decimal_text(up, up_exponent, point));
    if (length < 40 && exponent >= -25 && exponent <= 25) {
      texts.push_back(sign + plain_decimal_text(cut, exponent));
      texts.push_back(sign + plain_decimal_text(up, up_exponent));
    }
  }
  return texts;
}
