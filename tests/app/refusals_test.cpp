// The tables that map a pure solution's codes to what the commands show, and the angle-limit
// messages every angle field shares.
#include "app/refusals.h"

#include <gtest/gtest.h>

#include <string_view>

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
  struct Case {
    int code;
    double angle;
    std::string_view message;
  } cases[] = {
      {1, 360, ""},
      {1, 360.0001, " ANGLE > 360, PLEASE RE-ENTER "},
      {2, 90, ""},
      {3, 90.0001, " ANGLE > 90, PLEASE RE-ENTER "},
      {4, 400, " ANGLE > 360, PLEASE RE-ENTER "},
      {8, 180, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AngleLimitMessage(c.code, c.angle), c.message) << c.code << " " << c.angle;
}

}  // namespace
}  // namespace platrix
