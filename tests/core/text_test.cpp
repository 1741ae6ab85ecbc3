// Trailing blanks and letter case of the blank-padded texts the job keeps.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace platrix {
namespace {

TEST(TextTest, TrimRightCutsOnlyTrailingBlanks) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {"    ", ""},
      {"IRON PIN   ", "IRON PIN"},
      {"  LEAD", "  LEAD"},
      {"TAB\t", "TAB\t"},
      {std::string("NUL\0  ", 6), std::string("NUL\0", 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(TrimRight(c.text)), c.trimmed) << c.text;
}

TEST(TextTest, UpperRaisesOnlyAsciiLetters) {
  // Code page 437 letters (0x81 u-umlaut, 0xA4 n-tilde) keep their bytes: the file layouts and
  // the screen read them as they are, whatever the host's locale says.
  EXPECT_EQ(Upper("pt-12 az\x81\xA4{}`@"), "PT-12 AZ\x81\xA4{}`@");
}

}  // namespace
}  // namespace platrix
