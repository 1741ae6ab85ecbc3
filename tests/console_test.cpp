#include <gtest/gtest.h>

#include "platform/headless.h"
#include "ui/console.h"
#include "ui/cp437.h"

namespace platrix {
namespace {

// The front end has to stay declared above the console: members are built in declaration order,
// and the console is constructed from it.
struct ConsoleFixture : ::testing::Test {
  HeadlessFrontend fe{{}, {}};
  Console con{fe, {"/dev/null", 100000}};
  std::string Row(int r) { return Cp437ToUtf8(con.RowText(r)); }
};

TEST_F(ConsoleFixture, DrawBoxStyles) {
  struct Case {
    int style;
    const char* top;
    const char* mid;
    const char* bottom;
  } cases[] = {
      {1, "┌──┐", "│  │", "└──┘"},
      {2, "╔══╗", "║  ║", "╚══╝"},
      {3, "╒══╕", "│  │", "╘══╛"},
      {4, "╓──╖", "║  ║", "╙──╜"},
      {'*', "****", "*  *", "****"},
  };
  for (const auto& c : cases) {
    con.ClearScreen();
    con.DrawBox(2, 3, 4, 6, 0x1F, c.style);
    EXPECT_EQ(Row(2).substr(2, std::string(c.top).size()), c.top) << c.style;
    EXPECT_EQ(Row(3).substr(2, std::string(c.mid).size()), c.mid) << c.style;
    EXPECT_EQ(Row(4).substr(2, std::string(c.bottom).size()), c.bottom) << c.style;
    EXPECT_EQ(con.At(2, 3).attr, 0x1F);
    EXPECT_EQ(con.At(3, 4).attr, 7) << "the inside is left alone";
  }
}

TEST_F(ConsoleFixture, SaveRestoreAndScroll) {
  con.PutTextAt("ABCDEF", 3, 2, 0x13);
  con.PutTextAt("GHIJKL", 4, 2, 0x14);
  con.PutTextAt("MNOPQR", 5, 2, 0x15);
  RectBuffer saved = con.SaveRect(3, 2, 5, 7);
  ASSERT_EQ(saved.size(), 18u);
  con.FillRect(3, 2, 5, 7, 0x70);
  EXPECT_EQ(con.RowText(4).substr(1, 6), "      ");
  con.RestoreRect(3, 2, 5, 7, saved);
  EXPECT_EQ(con.RowText(4).substr(1, 6), "GHIJKL");
  EXPECT_EQ(con.At(4, 2).attr, 0x14);

  // Scrolling moves characters only; the attributes stay where they were.
  con.ScrollUp(3, 2, 5, 7, 1);
  EXPECT_EQ(con.RowText(3).substr(1, 6), "GHIJKL");
  EXPECT_EQ(con.RowText(4).substr(1, 6), "MNOPQR");
  EXPECT_EQ(con.RowText(5).substr(1, 6), "      ");
  EXPECT_EQ(con.At(3, 2).attr, 0x13);
  EXPECT_EQ(con.At(5, 2).attr, 0x15);
  // Cells outside the rectangle are untouched.
  EXPECT_EQ(con.RowText(3)[0], ' ');
}

TEST_F(ConsoleFixture, PaintKeepsCharactersAndPutListPads) {
  con.PutTextAt("XYZ", 1, 1, 7);
  con.PaintRect(1, 1, 1, 2, 0x4F);
  EXPECT_EQ(con.RowText(1).substr(0, 3), "XYZ");
  EXPECT_EQ(con.At(1, 2).attr, 0x4F);
  EXPECT_EQ(con.At(1, 3).attr, 7);

  std::vector<std::string> list = {"first", "second line", "x"};
  con.Locate(10, 5, false);
  // Three rows from index 1, each cut to 6 cells from its first character. Index 3 is past the end
  // of the list, so the third row comes out blank.
  con.PutList(list, 1, 3, 1, 6);
  EXPECT_EQ(con.RowText(10).substr(4, 7), "second ");
  EXPECT_EQ(con.RowText(11).substr(4, 7), "x      ");
  EXPECT_EQ(con.RowText(12).substr(4, 7), "       ");
  EXPECT_EQ(con.CursorRow(), 10) << "writes never move the cursor";
}

TEST_F(ConsoleFixture, WritesOffTheGridAreClipped) {
  con.PutTextAt("overflowing", 25, 75, 7);
  // Column 75 leaves room for 80 - 75 + 1 = 6 characters; the rest is dropped, not wrapped.
  EXPECT_EQ(con.RowText(25).substr(74), "overfl");
  con.FillRect(24, 79, 30, 90, 0x11);
  EXPECT_EQ(con.At(25, 80).attr, 0x11);
  con.ScrollUp(20, 70, 40, 100, 3);  // must not touch memory past the grid
}

TEST(Cp437, RoundTripsEveryGlyph) {
  // Code 0 is left out. For the others the trip to Unicode and back must return the same code, so
  // no two of them may share a Unicode character.
  for (int c = 1; c < 256; ++c) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_EQ(UnicodeToCp437(u), c == 255 ? 255 : c) << c;
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xFB\xB2\x18\x19"), "╔═╗√▓↑↓");
  // The check mark lands on FB, the code of the square root sign above, so this direction can map
  // several characters to one code. A character without a code becomes "?".
  EXPECT_EQ(Utf8ToCp437("╔═╗✓▓é"), "\xC9\xCD\xBB\xFB\xB2\x82");
  EXPECT_EQ(Utf8ToCp437("€"), "?");
}

}  // namespace
}  // namespace platrix
