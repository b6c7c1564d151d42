#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A row of a parameterised test's table, known by its name: CaseName makes it the test's name,
// and the operator below is what gtest prints for the parameter of a failing test, which is the
// row's raw bytes otherwise.
struct NamedCase {
  const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row) {
  return out << row.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table of named rows.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
