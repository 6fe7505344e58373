// Writes one benchmark workload: judge.ans and team.out in a directory. The
// same workload name and size always give the same bytes.
//
//   generate <workload> <dir> [megabytes]
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// splitmix64: small, fast and the same everywhere.
struct random_bits {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
};

struct pair_writer {
  FILE *judge;
  FILE *team;
  long judge_bytes = 0; // what has been written to the judge answer so far
  void both(std::string const &s) {
    std::fwrite(s.data(), 1, s.size(), judge);
    std::fwrite(s.data(), 1, s.size(), team);
    judge_bytes += static_cast<long>(s.size());
  }
  void each(std::string const &for_judge, std::string const &for_team) {
    std::fwrite(for_judge.data(), 1, for_judge.size(), judge);
    std::fwrite(for_team.data(), 1, for_team.size(), team);
    judge_bytes += static_cast<long>(for_judge.size());
  }
  long size() const { return judge_bytes; }
};

std::string integer(random_bits &r) {
  return std::to_string(static_cast<std::int64_t>(r.below(2000000001)) - 1000000000);
}

void ints(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) out.both(integer(r) + "\n");
}

void words(pair_writer &out, long bytes, random_bits &r) {
  std::string line, upper;
  while (out.size() < bytes) {
    line.clear();
    for (int w = 0; w < 10; ++w) {
      if (w > 0) line += ' ';
      for (std::uint64_t n = 1 + r.below(12); n > 0; --n)
        line += static_cast<char>('a' + r.below(26));
    }
    line += '\n';
    upper = line;
    for (char &c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    out.each(line, upper);
  }
}

// Values with 9 decimals, 5 a line, in the judge answer; the team's each
// within 1000 * `off_unit` relative of the judge's, printed by `team_format`
// (a value, then the separator).
void nine_decimal_values(pair_writer &out, long bytes, random_bits &r, double off_unit,
                         char const *team_format) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      double value = (static_cast<double>(r.below(2000000000000001)) - 1e15) / 1e9;
      double off = (static_cast<double>(r.below(2001)) - 1000) * off_unit;
      char const *sep = i < 4 ? " " : "\n";
      char judge[64], team[64];
      std::snprintf(judge, sizeof judge, "%.9f%s", value, sep);
      std::snprintf(team, sizeof team, team_format, value * (1 + off), sep);
      out.each(judge, team);
    }
  }
}

// The team's values within 1e-9 relative, printed like the judge's.
void floats(pair_writer &out, long bytes, random_bits &r) {
  nine_decimal_values(out, bytes, r, 1e-12, "%.9f%s");
}

// "Case #i: value" lines, as many problems ask: the words written alike,
// the team's value within 1e-9 relative of the judge's.
void cases(pair_writer &out, long bytes, random_bits &r) {
  for (long i = 1; out.size() < bytes; ++i) {
    double value = (static_cast<double>(r.below(2000000000001)) - 1e12) / 1e6;
    double off = (static_cast<double>(r.below(2001)) - 1000) * 1e-12;
    char judge[64], team[64];
    std::snprintf(judge, sizeof judge, "Case #%ld: %.6f\n", i, value);
    std::snprintf(team, sizeof team, "Case #%ld: %.6f\n", i, value * (1 + off));
    out.each(judge, team);
  }
}

// Writes five values a line, each printed for the judge and for the team
// with the two formats.
template <class Value>
void number_lines(pair_writer &out, long bytes, random_bits &r, char const *judge_format,
                  char const *team_format, Value value) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      double v = value(r);
      char const *sep = i < 4 ? " " : "\n";
      char judge[64], team[64];
      std::snprintf(judge, sizeof judge, judge_format, v, sep);
      std::snprintf(team, sizeof team, team_format, v, sep);
      out.each(judge, team);
    }
  }
}

// Six decimals for the judge, twenty for the team: the team's text runs on
// into the binary value's exact expansion.
void digits20(pair_writer &out, long bytes, random_bits &r) {
  number_lines(out, bytes, r, "%.6f%s", "%.20f%s", [](random_bits &r) {
    return (static_cast<double>(r.below(2000000000001)) - 1e12) / 1e6;
  });
}

void scientific(pair_writer &out, long bytes, random_bits &r) {
  number_lines(out, bytes, r, "%.9e%s", "%.12e%s", [](random_bits &r) {
    double mantissa = (static_cast<double>(r.below(2000000000001)) - 1e12) / 1e11;
    return mantissa * std::pow(10.0, static_cast<double>(r.below(81)) - 40);
  });
}

// The judge prints the shortest text that reads back to the same double, the
// team all 17 significant digits.
void roundtrip(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      double v = (static_cast<double>(r.next() >> 11) / 9007199254740992.0 - 0.5) *
                 std::pow(10.0, static_cast<double>(r.below(13)) - 6);
      char judge[64], team[64];
      *std::to_chars(judge, judge + sizeof judge - 1, v).ptr = '\0';
      std::snprintf(team, sizeof team, "%.17g", v);
      char const *sep = i < 4 ? " " : "\n";
      out.each(std::string(judge) + sep, std::string(team) + sep);
    }
  }
}

// The same values in another notation: the judge's and the team's texts share
// no more than a sign and a first digit, so every pair is read to its value.
void reformatted(pair_writer &out, long bytes, random_bits &r) {
  number_lines(out, bytes, r, "%.9f%s", "%.15e%s", [](random_bits &r) {
    return (static_cast<double>(r.below(2000000000000001)) - 1e15) / 1e9;
  });
}

// Integer parts of 26 digits: three decimals for the judge, one for the team.
void wide(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      std::string integer_part = std::to_string(1 + r.below(9));
      while (integer_part.size() < 26) integer_part += static_cast<char>('0' + r.below(10));
      std::string decimals = std::to_string(100 + r.below(900));
      char const *sep = i < 4 ? " " : "\n";
      out.each(integer_part + "." + decimals + sep,
               integer_part + "." + decimals.substr(0, 1) + sep);
    }
  }
}

// The judge's values in decimal, the team's in hexadecimal (`%a`), each
// within 1e-12 relative of the judge's: a team that prints its doubles
// exactly.
void hex(pair_writer &out, long bytes, random_bits &r) {
  nine_decimal_values(out, bytes, r, 1e-15, "%a%s");
}

// Integers in the judge answer, the same values with a decimal point and a
// zero from the team (`1` against `1.0`): a team that computes in doubles.
void dotted_ints(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) {
    std::string value = integer(r);
    out.each(value + "\n", value + ".0\n");
  }
}

// Values of one to six significant digits and magnitudes from 1e-8 to 1e4:
// the judge prints the shortest plain decimal (`0.00001`), the team the
// shortest scientific form (`1e-05`) of the same double.
void short_scientific(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      // Made from its decimal text, so that the shortest forms are that text.
      std::uint64_t digits = 1 + r.below(6);
      std::uint64_t first = 1;
      for (std::uint64_t d = 1; d < digits; ++d) first *= 10;
      std::string text =
          std::to_string(first + r.below(9 * first)) + "e" +
          std::to_string(static_cast<int>(r.below(12)) - 7 - static_cast<int>(digits));
      double v = std::strtod(text.c_str(), nullptr);
      if (r.below(2) == 0) v = -v;
      char judge[64], team[64];
      *std::to_chars(judge, judge + sizeof judge - 1, v, std::chars_format::fixed).ptr = '\0';
      *std::to_chars(team, team + sizeof team - 1, v, std::chars_format::scientific).ptr = '\0';
      char const *sep = i < 4 ? " " : "\n";
      out.each(std::string(judge) + sep, std::string(team) + sep);
    }
  }
}

void longtok(pair_writer &out, long bytes, random_bits &r) {
  std::string token(10000000, ' ');
  while (out.size() < bytes) {
    for (char &c : token) c = static_cast<char>('a' + r.below(26));
    out.both(token + "\n");
  }
}

void spaces(pair_writer &out, long bytes, random_bits &r) {
  static char const *const gaps[] = {" ", "  ", "\t", " \t ", "   "};
  while (out.size() < bytes) {
    std::string line;
    for (std::uint64_t n = 1 + r.below(8); n > 0; --n) line += integer(r) + gaps[r.below(5)];
    if (r.below(4) == 0) line += "  ";
    line += r.below(10) == 0 ? "\n\n" : "\n";
    out.both(line);
  }
}

void mismatch(pair_writer &out, long bytes, random_bits &r) {
  out.each("1\n", "2\n");
  ints(out, bytes, r);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s "
                 "<ints|words|floats|cases|digits20|scientific|roundtrip|reformatted|wide|longtok|"
                 "hex|dotted_ints|short_scientific|spaces|mismatch> <dir> [MB]\n",
                 argv[0]);
    return 2;
  }
  std::string name = argv[1], dir = argv[2];
  long bytes = (argc > 3 ? std::atol(argv[3]) : 100) * 1000000L;
  pair_writer out{std::fopen((dir + "/judge.ans").c_str(), "w"),
                  std::fopen((dir + "/team.out").c_str(), "w")};
  if (out.judge == nullptr || out.team == nullptr) {
    std::perror(dir.c_str());
    return 1;
  }
  std::uint64_t seed = 20261213; // FNV-1a over the name: a seed of its own per workload
  for (unsigned char c : name) seed = (seed ^ c) * 0x100000001b3;
  random_bits r{seed};
  if (name == "ints")
    ints(out, bytes, r);
  else if (name == "words")
    words(out, bytes, r);
  else if (name == "floats")
    floats(out, bytes, r);
  else if (name == "cases")
    cases(out, bytes, r);
  else if (name == "digits20")
    digits20(out, bytes, r);
  else if (name == "scientific")
    scientific(out, bytes, r);
  else if (name == "roundtrip")
    roundtrip(out, bytes, r);
  else if (name == "reformatted")
    reformatted(out, bytes, r);
  else if (name == "wide")
    wide(out, bytes, r);
  else if (name == "hex")
    hex(out, bytes, r);
  else if (name == "dotted_ints")
    dotted_ints(out, bytes, r);
  else if (name == "short_scientific")
    short_scientific(out, bytes, r);
  else if (name == "longtok")
    longtok(out, bytes, r);
  else if (name == "spaces")
    spaces(out, bytes, r);
  else if (name == "mismatch")
    mismatch(out, bytes, r);
  else {
    std::fprintf(stderr, "unknown workload %s\n", name.c_str());
    return 2;
  }
  return std::fclose(out.judge) == 0 && std::fclose(out.team) == 0 ? 0 : 1;
}
