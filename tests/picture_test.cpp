#include "platform/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platrix {
namespace {

// A picture of the given size, blank until pixels are set.
class TestPicture : public PixelSource {
 public:
  TestPicture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  uint8_t Pixel(int x, int y) const override { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, uint8_t c) { px_[static_cast<size_t>(y) * w_ + x] = c; }
  void Row(int y, uint8_t c) {
    for (int x = 0; x < w_; ++x) Set(x, y, c);
  }

 private:
  int w_;
  int h_;
  std::vector<uint8_t> px_;
};

const char* const kSixelPalette =
    "#0;2;0;0;0#1;2;0;0;67#2;2;0;67;0#3;2;0;67;67#4;2;67;0;0#5;2;67;0;67#6;2;67;33;0"
    "#7;2;67;67;67#8;2;33;33;33#9;2;33;33;100#10;2;33;100;33#11;2;33;100;100#12;2;100;33;33"
    "#13;2;100;33;100#14;2;100;100;33#15;2;100;100;100";

std::string SixelHeader(int w, int h) {
  return "\x1bPq\"1;1;" + std::to_string(w) + ";" + std::to_string(h) + kSixelPalette;
}

TEST(StandardColours, AreTheVgaPalette) {
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(StandardColourRgb(c), expected[c]) << c;
}

TEST(Sixel, TinyPictureEncodesExactly) {
  TestPicture p(3, 2);
  p.Set(0, 0, 1);
  p.Set(2, 0, 1);
  p.Set(2, 1, 1);
  // Colour 0: column 0 row 1, column 1 rows 0 and 1; colour 1: the rest. Blank tails are left
  // off.
  EXPECT_EQ(EncodeSixel(p, 3, 2), SixelHeader(3, 2) + "#0AB$#1@?B\x1b\\");
}

TEST(Sixel, RunsAreCountedAndBandsSeparated) {
  TestPicture p(10, 7);
  for (int y = 0; y < 7; ++y) p.Row(y, 2);
  EXPECT_EQ(EncodeSixel(p, 10, 7), SixelHeader(10, 7) + "#2!10~-#2!10@\x1b\\");
}

TEST(Sixel, EnlargingRepeatsPixels) {
  TestPicture p(2, 1);
  p.Set(1, 0, 4);
  EXPECT_EQ(EncodeSixel(p, 4, 2), SixelHeader(4, 2) + "#0BB$#4??BB\x1b\\");
}

TEST(Sixel, ShrinkingKeepsOnePixelLines) {
  TestPicture p(640, 480);
  p.Row(101, 14);  // halved: target row 50, the third row of the ninth band
  std::string s = EncodeSixel(p, 320, 240);
  EXPECT_EQ(s.rfind(SixelHeader(320, 240), 0), 0u);
  EXPECT_NE(s.find("-#0!320~-#0!320z$#14!320C-"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
}

TEST(Sixel, ColoursPastFifteenUseTheirLowBits) {
  TestPicture p(1, 1);
  p.Set(0, 0, 0x1F);
  EXPECT_EQ(EncodeSixel(p, 1, 1), SixelHeader(1, 1) + "#15@\x1b\\");
}

TEST(Sixel, NoPictureForNoSizeOrAnAbsurdOne) {
  TestPicture p(4, 4);
  EXPECT_EQ(EncodeSixel(p, 0, 10), "");
  EXPECT_EQ(EncodeSixel(p, 10, -1), "");
  EXPECT_EQ(EncodeSixel(p, 1 << 30, 1), "");
  TestPicture empty(0, 0);
  EXPECT_EQ(EncodeSixel(empty, 10, 10), "");
}

// The braille output split into its rows, the cursor moves taken off; false when a row does not
// start with the move to its own line.
bool BrailleRows(const std::string& out, int top, int rows, std::vector<std::string>& result) {
  size_t pos = 0;
  for (int r = 0; r < rows; ++r) {
    const std::string move = "\x1b[" + std::to_string(top + r) + ";1H";
    if (out.compare(pos, move.size(), move) != 0) return false;
    pos += move.size();
    size_t next = r + 1 < rows ? out.find("\x1b[" + std::to_string(top + r + 1) + ";1H", pos)
                               : out.size() - 4;
    if (next == std::string::npos) return false;
    result.push_back(out.substr(pos, next - pos));
    pos = next;
  }
  return out.substr(pos) == "\x1b[0m";
}

TEST(Braille, OneLitPixelLightsOneDotOfItsCell) {
  struct Case {
    int x, y;
    int cellCol, cellRow;
    const char* glyph;  // UTF-8
  };
  // An 8 x 8 picture as 4 x 2 cells: each cell is 2 x 4 pixels, one a dot.
  const Case cases[] = {
      {0, 0, 0, 0, "\u2801"},  // dot 1
      {0, 3, 0, 0, "\u2840"},  // dot 7
      {1, 0, 0, 0, "\u2808"},  // dot 4
      {3, 5, 1, 1, "\u2810"},  // dot 5
      {7, 7, 3, 1, "\u2880"},  // dot 8
      {4, 2, 2, 0, "\u2804"},  // dot 3
  };
  for (const Case& k : cases) {
    TestPicture p(8, 8);
    p.Set(k.x, k.y, 12);
    std::vector<std::string> rows;
    ASSERT_TRUE(BrailleRows(EncodeBraille(p, 4, 2, 3), 3, 2, rows)) << k.x << "," << k.y;
    for (int r = 0; r < 2; ++r) {
      std::string expected =
          r == k.cellRow ? std::string(static_cast<size_t>(k.cellCol), ' ') + "\x1b[91m" + k.glyph +
                               std::string(static_cast<size_t>(3 - k.cellCol), ' ')
                         : std::string(4, ' ');
      EXPECT_EQ(rows[static_cast<size_t>(r)], expected) << k.x << "," << k.y << " row " << r;
    }
  }
}

TEST(Braille, CellTakesTheColourOfMostOfItsLitPixels) {
  TestPicture p(4, 4);  // one cell, each dot a 2 x 1 block
  p.Set(0, 0, 2);
  p.Set(1, 0, 2);
  p.Set(0, 1, 2);
  p.Set(1, 3, 4);
  p.Set(0, 3, 9);
  // Colour 2 (green) has three pixels against one of red and one of light blue.
  EXPECT_EQ(EncodeBraille(p, 1, 1, 1), "\x1b[1;1H\x1b[32m\u2843\x1b[0m");
}

TEST(Braille, ColoursChangeOnlyWhenTheyDiffer) {
  TestPicture p(6, 4);
  p.Set(0, 0, 6);  // brown: dark yellow
  p.Set(2, 0, 6);
  p.Set(4, 0, 15);
  EXPECT_EQ(EncodeBraille(p, 3, 1, 5), "\x1b[5;1H\x1b[33m\u2801\u2801\x1b[97m\u2801\x1b[0m");
}

TEST(Braille, ShrunkPictureKeepsOnePixelLines) {
  TestPicture p(640, 480);
  p.Row(100, 3);  // 80 x 24 cells of 8 x 20 pixels: row 5, the top dots
  for (int y = 0; y < 480; ++y) p.Set(317, y, 3);  // column 39, the right dots
  std::vector<std::string> rows;
  ASSERT_TRUE(BrailleRows(EncodeBraille(p, 80, 24, 2), 2, 24, rows));
  std::string line;  // the colour was set on row 0 already
  for (int c = 0; c < 80; ++c) line += c == 39 ? "\u28B9" : "\u2809";
  EXPECT_EQ(rows[5], line);
  EXPECT_EQ(rows[4], std::string(39, ' ') + "\u28B8" + std::string(40, ' '));
  EXPECT_EQ(rows[0], std::string(39, ' ') + "\x1b[36m\u28B8" + std::string(40, ' '));
}

TEST(Braille, NoOutputForNoCellsOrAnAbsurdNumber) {
  TestPicture p(4, 4);
  EXPECT_EQ(EncodeBraille(p, 0, 5, 1), "");
  EXPECT_EQ(EncodeBraille(p, 5, 0, 1), "");
  EXPECT_EQ(EncodeBraille(p, 1 << 30, 1 << 30, 1), "");
}

}  // namespace
}  // namespace platrix
