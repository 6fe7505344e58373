// Writes one benchmark workload: judge.ans and team.out in a directory. The
// same workload name and size always give the same bytes.
//
//   generate <ints|words|floats|longtok|spaces|mismatch> <dir> [megabytes]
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

void floats(pair_writer &out, long bytes, random_bits &r) {
  while (out.size() < bytes) {
    for (int i = 0; i < 5; ++i) {
      double value = (static_cast<double>(r.below(2000000000000001)) - 1e15) / 1e9;
      double off = (static_cast<double>(r.below(2001)) - 1000) * 1e-12; // within 1e-9 relative
      char const *sep = i < 4 ? " " : "\n";
      char judge[64], team[64];
      std::snprintf(judge, sizeof judge, "%.9f%s", value, sep);
      std::snprintf(team, sizeof team, "%.9f%s", value * (1 + off), sep);
      out.each(judge, team);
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
    std::fprintf(stderr, "usage: %s <ints|words|floats|longtok|spaces|mismatch> <dir> [MB]\n",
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
