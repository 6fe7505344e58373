// Parameterized suites over the case tables, each test given its case by
// address. GoogleTest copies a suite's parameters as it registers the tests,
// once for the suite and once for each test, and every test process
// registers them all at its start, whatever test it runs: copying the
// tables' tokens of 100 KB and 1 MB took a tenth of a second of each start,
// more than most tests take. The tables live as long as the process.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// A case of a table, for a suite's parameter.
template <class Case> struct case_at {
  Case const *at;
  Case const &operator*() const { return *at; }
  Case const *operator->() const { return at; }
};

// Shown by its name where GoogleTest shows a parameter.
template <class Case> void PrintTo(case_at<Case> const &c, std::ostream *out) {
  *out << c->name;
}

// The cases of a table (an array or a container), for INSTANTIATE_TEST_SUITE_P.
template <class Table> auto cases_of(Table const &table) {
  using Case = std::remove_const_t<std::remove_reference_t<decltype(*std::begin(table))>>;
  std::vector<case_at<Case>> cases;
  for (Case const &c : table) cases.push_back({&c});
  return testing::ValuesIn(cases);
}

// A test's name: its case's.
struct name_of_case {
  template <class Info> std::string operator()(Info const &info) const {
    return std::string(info.param->name);
  }
};
