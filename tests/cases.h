// Tables of cases: one row per case, run one by one under a trace that names the row, so a
// failing expectation says which row it came from.
//
//   struct Given {
//     double delta, radius;
//   };
//   const test::Case<Given, double> cases[] = {
//       {"quarter circle", {90, 100}, 157.0796327},
//       {"half circle", {180, 50}, 157.0796327},
//   };
//   test::ForEachCase(cases, [](const auto& c) {
//     EXPECT_NEAR(Arc(c.input.delta, c.input.radius), c.want, 1e-6);
//   });
//
// Input and Want are a plain value, or a small struct whose fields name the parts of a row
// that has several; a table whose check holds for every input alike leaves Want out. A Row has
// no name and is traced by its index, as is a Case with an empty name. A fatal assertion in the
// check ends its row; the rows after it still run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platrix::test {

// The want of a row whose check holds for every input alike.
struct NoWant {};

// One row: what the case is called, what it gives, what it should come to.
template <typename Input, typename Want = NoWant>
struct Case {
  const char* name;
  Input input;
  Want want = {};
};

// A row whose index is name enough.
template <typename Input, typename Want = NoWant>
struct Row {
  Input input;
  Want want = {};
};

inline std::string_view NameOf(const char* name) {
  return name ? std::string_view(name) : std::string_view();
}
inline std::string_view NameOf(std::string_view name) {
  return name;
}

// The trace of row index: "case 3: name", or "case 3" for a row with no name.
template <typename Row>
std::string CaseTrace(const Row& row, size_t index) {
  std::string trace = "case " + std::to_string(index);
  if constexpr (requires { std::string_view(row.name); }) {
    const std::string_view name = NameOf(row.name);
    if (!name.empty()) trace.append(": ").append(name);
  }
  return trace;
}

// Runs check on each row of cases, in order, each under a SCOPED_TRACE naming the row: its
// name when it has one (any row type with a `name` member), else its index. check takes the
// row, or the row and its index.
template <typename Rows, typename Check>
void ForEachCase(const Rows& cases, Check&& check) {
  size_t index = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(CaseTrace(row, index));
    if constexpr (std::is_invocable_v<Check&, decltype(row), size_t>) {
      check(row, index);
    } else {
      check(row);
    }
    ++index;
  }
}

}  // namespace platrix::test
