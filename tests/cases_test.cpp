// The table helper: a failing row is named in the failure, by its name or its index.
#include "cases.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

namespace platrix {
namespace {

TEST(ForEachCase, AFailingRowSaysWhichItIs) {
  const test::Case<int, int> named[] = {{"one", 1, 1}, {"two", 2, 3}};
  EXPECT_NONFATAL_FAILURE(
      test::ForEachCase(named, [](const auto& c) { EXPECT_EQ(c.input, c.want); }), "case 1: two");
  const test::Row<int, int> unnamed[] = {{1, 1}, {2, 2}, {3, 4}};
  EXPECT_NONFATAL_FAILURE(
      test::ForEachCase(unnamed, [](const auto& c) { EXPECT_EQ(c.input, c.want); }), "case 2");
}

TEST(ForEachCase, EveryRowInOrderWithItsIndex) {
  const std::vector<test::Case<int, int>> cases = {{"", 10, 0}, {"b", 20, 1}, {"c", 30, 2}};
  std::vector<int> seen;
  test::ForEachCase(cases, [&](const auto& c, size_t index) {
    EXPECT_EQ(static_cast<size_t>(c.want), index);
    seen.push_back(c.input);
  });
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(test::CaseTrace(cases[0], 0), "case 0");
  EXPECT_EQ(test::CaseTrace(cases[1], 1), "case 1: b");
}

}  // namespace
}  // namespace platrix
