// The tables that map a pure solution's codes to what the commands show, and the angle-limit
// messages every angle field shares.
#include "app/refusals.h"

#include <gtest/gtest.h>

#include <string_view>

#include "cases.h"

namespace platrix {
namespace {

TEST(TextOf, TheRowOfTheCodeOrNothing) {
  enum class Code { None, First, Second, Unlisted };
  static constexpr CodeText<Code> kTable[] = {{Code::First, "FIRST"}, {Code::Second, "SECOND"}};
  EXPECT_EQ(TextOf(kTable, Code::First), "FIRST");
  EXPECT_EQ(TextOf(kTable, Code::Second), "SECOND");
  EXPECT_EQ(TextOf(kTable, Code::None), "");
  EXPECT_EQ(TextOf(kTable, Code::Unlisted), "");
}

TEST(AngleLimitMessage, TheMessageOfEachLimit) {
  struct Given {
    int code;
    double angle;
  };
  const test::Row<Given, std::string_view> cases[] = {
      {{1, 360}, ""},
      {{1, 360.0001}, " ANGLE > 360, PLEASE RE-ENTER "},
      {{2, 90}, ""},
      {{3, 90.0001}, " ANGLE > 90, PLEASE RE-ENTER "},
      {{4, 400}, " ANGLE > 360, PLEASE RE-ENTER "},
      {{8, 180}, ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(AngleLimitMessage(c.input.code, c.input.angle), c.want)
        << c.input.code << " " << c.input.angle;
  });
}

}  // namespace
}  // namespace platrix
