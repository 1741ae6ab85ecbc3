#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cases.h"
#include "png_reader.h"
#include "scenario.h"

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
  struct Given {
    int x, y;
  };
  struct Want {
    int cellCol, cellRow;
    // UTF-8
    const char* glyph;
  };
  // An 8 x 8 picture as 4 x 2 cells: each cell is 2 x 4 pixels, one a dot.
  const test::Row<Given, Want> cases[] = {
      {{0, 0}, {0, 0, "\u2801"}},  // dot 1
      {{0, 3}, {0, 0, "\u2840"}},  // dot 7
      {{1, 0}, {0, 0, "\u2808"}},  // dot 4
      {{3, 5}, {1, 1, "\u2810"}},  // dot 5
      {{7, 7}, {3, 1, "\u2880"}},  // dot 8
      {{4, 2}, {2, 0, "\u2804"}},  // dot 3
  };
  test::ForEachCase(cases, [&](const auto& k) {
    TestPicture p(8, 8);
    p.Set(k.input.x, k.input.y, 12);
    std::vector<std::string> rows;
    ASSERT_TRUE(BrailleRows(EncodeBraille(p, 4, 2, 3), 3, 2, rows))
        << k.input.x << "," << k.input.y;
    for (int r = 0; r < 2; ++r) {
      std::string expected = r == k.want.cellRow
                                 ? std::string(static_cast<size_t>(k.want.cellCol), ' ') +
                                       "\x1b[91m" + k.want.glyph +
                                       std::string(static_cast<size_t>(3 - k.want.cellCol), ' ')
                                 : std::string(4, ' ');
      EXPECT_EQ(rows[static_cast<size_t>(r)], expected)
          << k.input.x << "," << k.input.y << " row " << r;
    }
  });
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

TEST(Fit, KeepsTheShapeAndCentres) {
  struct Given {
    double aspect;
    int w, h;
    double unit;
  };
  const test::Case<Given, PictureFit> cases[] = {
      {"4:3 in 80 x 24 cells twice as tall as wide: height-limited",
       {4.0 / 3, 80, 24, 0.5},
       {8, 0, 64, 24}},
      {"4:3 in 40 x 40 cells: width-limited, centred down",
       {4.0 / 3, 40, 40, 0.5},
       {0, 12, 40, 15}},
      {"square pixels, a wide area", {2.0, 1000, 400, 1.0}, {100, 0, 800, 400}},
      {"square pixels, the exact shape", {1.5, 300, 200, 1.0}, {0, 0, 300, 200}},
      {"no area", {1.0, 0, 10, 1.0}, {0, 0, 0, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const PictureFit f = FitPicture(c.input.aspect, c.input.w, c.input.h, c.input.unit);
    EXPECT_EQ(f.left, c.want.left);
    EXPECT_EQ(f.top, c.want.top);
    EXPECT_EQ(f.width, c.want.width);
    EXPECT_EQ(f.height, c.want.height);
  });
}

// Labels go right of the cell their pixel falls in, in their colour; one that would run out of
// the picture or touch an earlier one (the blank between two included) is left off.
TEST(Labels, WrittenBesideTheirPixelUnlessTheyCollide) {
  const std::vector<PictureLabel> labels = {
      {0, 0, "12", 9},     // cell (0, 0): written from column 1
      {30, 0, "7", 9},     // cell (0, 3): column 4 touches the blank after "12": left off
      {50, 0, "8", 12},    // cell (0, 5): column 6, another colour
      {95, 30, "999", 9},  // cell (3, 9): would run past the last column
      {-1, 0, "5", 9},     // outside the picture
      {10, 39, "41", 9},   // the last row
  };
  EXPECT_EQ(EncodeLabels(labels, 100, 40, 10, 4, 5, 3),
            "\x1b[94m\x1b[5;4H12\x1b[91m\x1b[5;9H8\x1b[94m\x1b[8;5H41\x1b[0m");
  EXPECT_EQ(EncodeLabels({}, 100, 40, 10, 4, 5, 3), "");
}

// The kitty picture: chunks of at most 4096 base64 bytes, the first with the keys, all but the
// last marked as followed by more; together a PNG of the scaled picture.
TEST(Kitty, ChunksOfAPngOfTheScaledPicture) {
  // Noise, so that even the compressed picture needs many chunks; shown at twice its size.
  TestPicture p(320, 240);
  uint32_t seed = 7;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      seed = seed * 1103515245 + 12345;
      p.Set(x, y, static_cast<uint8_t>((seed >> 16) & 15));
    }
  const std::string out = EncodeKitty(p, 640, 480);
  ASSERT_EQ(out.rfind("\x1b_Ga=T,f=100,q=2,C=1,m=", 0), 0u);
  std::string data;
  size_t chunks = 0;
  for (size_t at = 0; at < out.size();) {
    ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0);
    const size_t semi = out.find(';', at), end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string keys = out.substr(at + 3, semi - at - 3);
    const bool last = end + 2 == out.size();
    EXPECT_NE(keys.find(last ? "m=0" : "m=1"), std::string::npos) << keys;
    EXPECT_LE(end - semi - 1, 4096u);
    data += out.substr(semi + 1, end - semi - 1);
    at = end + 2;
    ++chunks;
  }
  EXPECT_GT(chunks, 1u) << "a picture of this size takes more than one chunk";
  test::TempDir tmp;
  tmp.Write("k.png", testpng::Base64Decode(data));
  const testpng::PngImage img = testpng::ReadPng(tmp.file("k.png"));
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 480u);
  for (auto [x, y] : {std::pair{0, 0}, {201, 77}, {319, 239}}) {
    EXPECT_EQ(img.At(2 * x, 2 * y), p.Pixel(x, y));
    EXPECT_EQ(img.At(2 * x + 1, 2 * y + 1), p.Pixel(x, y));
  }
  EXPECT_EQ(img.palette.at(12), StandardColourRgb(12));
  EXPECT_EQ(EncodeKitty(p, 0, 10), "");
}

}  // namespace
}  // namespace platrix
