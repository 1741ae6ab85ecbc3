#include "viewer/canvas.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "cases.h"
#include "platform/png.h"
#include "png_reader.h"

namespace platrix {
namespace {

constexpr double kPi = std::numbers::pi;

// The lit pixels of a canvas row between x0 and x1 (inclusive) as '#' and '.'.
std::string RowPicture(const Canvas& c, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x) s += c.Pixel(x, y) ? '#' : '.';
  return s;
}

// The rectangle of the canvas with its top left at (x0, y0), one string a row.
std::vector<std::string> Picture(const Canvas& c, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) rows.push_back(RowPicture(c, y, x0, x0 + w - 1));
  return rows;
}

void ExpectPoint(CanvasPoint got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

int LitCount(const Canvas& c) {
  int n = 0;
  for (uint8_t p : c.Data()) n += p != 0;
  return n;
}

struct MaskCase {
  const char* name;
  uint16_t mask;
  const char* pixels;  // x = 0..39 of the line drawn left to right from x = 0
};

class LineMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(LineMaskTest, HorizontalLineFollowsTheMaskFromItsFirstPixel) {
  Canvas c(64, 28);
  c.Line(0, 5, 39, 5, 14, GetParam().mask);
  EXPECT_EQ(RowPicture(c, 5, 0, 39), GetParam().pixels);
  EXPECT_EQ(c.Pixel(0, 5), GetParam().mask & 0x8000 ? 14 : 0);
  EXPECT_EQ(RowPicture(c, 4, 0, 63), std::string(64, '.'));
  EXPECT_EQ(RowPicture(c, 6, 0, 63), std::string(64, '.'));
}

INSTANTIATE_TEST_SUITE_P(
    Linetypes, LineMaskTest,
    testing::Values(MaskCase{"Solid", 0xFFFF, "########################################"},
                    MaskCase{"Dashed", 0xFFFC, "##############..##############..########"},
                    MaskCase{"Dotted", 0xAAAA, "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#."},
                    MaskCase{"ShortDash", 0xEEEE, "###.###.###.###.###.###.###.###.###.###."},
                    MaskCase{"DashDot", 0xFFB6, "#########.##.##.#########.##.##.########"}),
    [](const testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST(CanvasLine, MaskStartsAtTheFirstPointWhicheverWayTheLineRuns) {
  Canvas c(64, 28);
  c.Line(17, 3, 0, 3, 1, 0xFFFC);
  // From x = 17 leftward: 14 on, 2 off, then on again.
  EXPECT_EQ(RowPicture(c, 3, 0, 17), "##..##############");
}

TEST(CanvasLine, SamePixelsWhicheverEndComesFirst) {
  // Slopes where the two stepping directions round differently, fractional ends, a line
  // clipped at both edges, and a steep one.
  struct Given {
    double x1, y1, x2, y2;
  };
  const test::Case<Given> cases[] = {
      {"shallow", {0, 0, 40, 15}},
      {"half", {3, 20, 43, 0}},
      {"fractional", {1.5, 2.5, 37.5, 19.5}},
      {"steep", {5, 1, 12, 26}},
      {"clipped", {-20, 3, 90, 21}},
      {"two thirds", {60, 2, 0, 27}},
  };
  test::ForEachCase(cases, [&](const auto& k) {
    Canvas forward(64, 28), backward(64, 28);
    forward.Line(k.input.x1, k.input.y1, k.input.x2, k.input.y2, 5);
    backward.Line(k.input.x2, k.input.y2, k.input.x1, k.input.y1, 5);
    EXPECT_TRUE(std::equal(forward.Data().begin(), forward.Data().end(), backward.Data().begin()));
    // Drawn one way and wiped the other, nothing is left.
    forward.Line(k.input.x2, k.input.y2, k.input.x1, k.input.y1, 0);
    EXPECT_EQ(LitCount(forward), 0);
  });
  // The dash pattern still runs from the first end, over the same pixels.
  Canvas c(64, 28);
  c.Line(40, 15, 0, 0, 1, 0xFF00);
  Canvas solid(64, 28);
  solid.Line(0, 0, 40, 15, 1);
  for (int x = 0; x <= 40; ++x)
    for (int y = 0; y < 28; ++y)
      if (c.Pixel(x, y)) {
        EXPECT_TRUE(solid.Pixel(x, y) && (40 - x) % 16 < 8) << x << "," << y;
      }
  EXPECT_EQ(c.Pixel(40, 15), 1);
  EXPECT_EQ(LitCount(c), 8 + 8 + 8);
}

TEST(CanvasLine, ClippedStartKeepsThePhaseOfTheWholeLine) {
  Canvas c(64, 28);
  c.Line(-5, 3, 30, 3, 1, 0xFFFC);
  // Pixel x is the line's pixel x + 5: the gap falls on 14 + 16k - 5.
  EXPECT_EQ(RowPicture(c, 3, 0, 30), "#########..##############..####");
}

TEST(CanvasLine, VerticalAndDiagonalLinesLightEveryStep) {
  Canvas c(64, 28);
  c.Line(2, 2, 2, 9, 3);
  c.Line(10, 0, 20, 10, 4);
  for (int y = 2; y <= 9; ++y) EXPECT_EQ(c.Pixel(2, y), 3) << y;
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(c.Pixel(10 + k, k), 4) << k;
  EXPECT_EQ(LitCount(c), 8 + 11);
}

TEST(CanvasLine, LinesOffTheCanvasDrawNothing) {
  Canvas c(64, 28);
  c.Line(-100, -50, 200, -1, 15);
  c.Line(70, 0, 90, 27, 15);
  c.Line(-1e300, 40, 1e300, 1e300, 15);
  EXPECT_EQ(LitCount(c), 0);
}

TEST(CanvasLine, HugeCoordinatesAreClippedWithoutOverflow) {
  Canvas c(64, 28);
  c.Line(-1e300, 7, 1e300, 7, 2);
  EXPECT_EQ(RowPicture(c, 7, 0, 63), std::string(64, '#'));
  EXPECT_EQ(LitCount(c), 64);

  Canvas d(64, 28);
  d.Line(-1e9, -1e9, 1e9, 1e9, 2);
  for (int k = 0; k < 28; ++k) EXPECT_EQ(d.Pixel(k, k), 2) << k;
  EXPECT_EQ(LitCount(d), 28);

  Canvas e(64, 28);
  e.Line(-1e300, -1e300, 1e300, 1e300, 2, 0xAAAA);  // only has to end, inside the canvas
  EXPECT_LE(LitCount(e), 64);
}

TEST(CanvasLine, NonFiniteCoordinatesDrawNothing) {
  Canvas c(64, 28);
  c.Line(0, 0, std::nan(""), 5, 2);
  c.Line(0, 0, INFINITY, 5, 2);
  c.PSet(-INFINITY, 3, 2);
  EXPECT_EQ(LitCount(c), 0);
}

TEST(CanvasLine, PenEndsAtTheLastPoint) {
  Canvas c(64, 28);
  c.Line(1, 2, 30, 20, 5);
  EXPECT_EQ(c.Pen(), (CanvasPoint{30, 20}));
}

TEST(CanvasPixels, PSetAndClearStayInsideTheCanvas) {
  Canvas c(64, 28);
  c.PSet(0, 0, 9);
  c.PSet(63, 27, 9);
  c.PSet(64, 0, 9);
  c.PSet(-1, 5, 9);
  c.PSet(5, 28, 9);
  c.PSet(3, 3, 0x1F);  // only the low four bits are a colour
  EXPECT_EQ(c.Pixel(0, 0), 9);
  EXPECT_EQ(c.Pixel(63, 27), 9);
  EXPECT_EQ(c.Pixel(3, 3), 15);
  EXPECT_EQ(c.Pixel(64, 0), 0);
  EXPECT_EQ(c.Pixel(-1, -1), 0);
  EXPECT_EQ(LitCount(c), 3);
  c.Clear(1);
  EXPECT_EQ(c.Pixel(10, 10), 1);
  EXPECT_EQ(c.Pixel(63, 27), 1);
}

TEST(CanvasWindow, CornersMapToTheCornerPixelsWithYUpward) {
  Canvas c(kEgaWidth, kEgaHeight);
  ASSERT_TRUE(c.SetWindow(30, 200, -10, 100));  // either order
  ExpectPoint(c.ToPixel(-10, 100), 0, 349);
  ExpectPoint(c.ToPixel(30, 200), 639, 0);
  ExpectPoint(c.ToPixel(10, 150), 319.5, 174.5);
  c.PSet(-10, 100, 1);
  c.PSet(30, 100, 2);
  c.PSet(-10, 200, 3);
  c.PSet(30, 200, 4);
  EXPECT_EQ(c.Pixel(0, 349), 1);
  EXPECT_EQ(c.Pixel(639, 349), 2);
  EXPECT_EQ(c.Pixel(0, 0), 3);
  EXPECT_EQ(c.Pixel(639, 0), 4);
  ExpectPoint(c.ToWorld(639, 0), 30, 200);
}

TEST(CanvasWindow, WindowWithoutAreaIsRefused) {
  Canvas c(kVgaWidth, kVgaHeight);
  ASSERT_TRUE(c.SetWindow(0, 0, 10, 10));
  EXPECT_FALSE(c.SetWindow(5, 0, 5, 10));
  EXPECT_FALSE(c.SetWindow(0, 1, 10, 1));
  EXPECT_FALSE(c.SetWindow(0, 0, INFINITY, 10));
  ExpectPoint(c.ToPixel(10, 0), 639, 479);  // the old window stays
  c.ResetWindow();
  ExpectPoint(c.ToPixel(10, 0), 10, 0);
}

TEST(CanvasWindow, LinesUseTheWindow) {
  Canvas c(kEgaWidth, kEgaHeight);
  c.SetWindow(0, 0, 639, 349);
  c.Line(0, 0, 639, 0, 7);  // world y 0 is the bottom row
  EXPECT_EQ(RowPicture(c, 349, 0, 639), std::string(640, '#'));
}

// Angle of a pixel about a centre, counter-clockwise from east in 0..2pi.
double PixelAngle(int x, int y, double cx, double cy) {
  double a = std::atan2(cy - y, x - cx);
  return a < 0 ? a + 2 * kPi : a;
}

struct ArcCase {
  const char* name;
  double start;
  double end;
  double from;  // the span the pixels must lie in, counter-clockwise from..to
  double to;
};

class CircleArcTest : public testing::TestWithParam<ArcCase> {};

TEST_P(CircleArcTest, PixelsLieOnTheRadiusWithinTheSpan) {
  const ArcCase& k = GetParam();
  Canvas c(200, 200);
  const double r = 40;
  c.Circle(100, 100, r, 11, k.start, k.end);
  const double slack = 1.0 / r;
  const double span = std::fmod(k.to - k.from + 4 * kPi, 2 * kPi);
  int lit = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (!c.Pixel(x, y)) continue;
      ++lit;
      EXPECT_NEAR(std::hypot(x - 100.0, y - 100.0), r, 0.75) << x << "," << y;
      double along = std::fmod(PixelAngle(x, y, 100, 100) - k.from + slack + 4 * kPi, 2 * kPi);
      EXPECT_LE(along, span + 2 * slack) << x << "," << y;
    }
  }
  // Both ends are drawn, and the pixel count matches the arc length.
  EXPECT_EQ(c.Pixel(static_cast<int>(std::lround(100 + r * std::cos(k.from))),
                    static_cast<int>(std::lround(100 - r * std::sin(k.from)))),
            11);
  EXPECT_EQ(c.Pixel(static_cast<int>(std::lround(100 + r * std::cos(k.to))),
                    static_cast<int>(std::lround(100 - r * std::sin(k.to)))),
            11);
  EXPECT_NEAR(lit, span * r, 0.25 * span * r + 2);
  EXPECT_EQ(c.Pen(), (CanvasPoint{100, 100}));
}

INSTANTIATE_TEST_SUITE_P(
    Spans, CircleArcTest,
    testing::Values(ArcCase{"QuarterNorthEast", 0, kPi / 2, 0, kPi / 2},
                    ArcCase{"AcrossEast", 7 * kPi / 4, kPi / 4, 7 * kPi / 4, kPi / 4},
                    ArcCase{"WestToSouth", kPi, 3 * kPi / 2, kPi, 3 * kPi / 2},
                    ArcCase{"NearlyAll", 0.5, 0.3, 0.5, 0.3}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST(CanvasCircle, ArcAcrossEastLeavesTheRestBlank) {
  Canvas c(200, 200);
  c.Circle(100, 100, 40, 11, 7 * kPi / 4, kPi / 4);
  EXPECT_EQ(c.Pixel(140, 100), 11);  // east
  EXPECT_EQ(c.Pixel(100, 60), 0);    // north
  EXPECT_EQ(c.Pixel(60, 100), 0);    // west
  EXPECT_EQ(c.Pixel(100, 140), 0);   // south
}

TEST(CanvasCircle, FullCircleIsClosedAndRoundInWorldUnits) {
  Canvas c(kEgaWidth, kEgaHeight);
  // 6.39 pixels a unit across and 6.98 up: the centre is at pixel (287.55, 209.4).
  c.SetWindow(0, 0, 100, 50);
  c.Circle(45, 20, 10, 12);
  EXPECT_EQ(c.Pixel(351, 209), 12);  // east: x 55
  EXPECT_EQ(c.Pixel(224, 209), 12);  // west: x 35
  EXPECT_EQ(c.Pixel(288, 140), 12);  // north: y 30, not the 145.5 of a circle round in pixels
  EXPECT_EQ(c.Pixel(288, 279), 12);  // south: y 10
  EXPECT_EQ(c.Pixel(288, 146), 0);
  EXPECT_EQ(c.Pixel(288, 209), 0);
}

TEST(CanvasCircle, HugeRadiusDrawsOnlyWhatIsOnTheCanvas) {
  Canvas c(64, 28);
  // The top of a circle a billion pixels across, flat over the canvas's 64 pixels.
  c.Circle(32, 14 + 1e9, 1e9, 6);
  EXPECT_EQ(RowPicture(c, 14, 0, 63), std::string(64, '#'));
  EXPECT_EQ(LitCount(c), 64);
  c.Circle(32, 14, 1e15, 6);  // wholly around the canvas
  c.Circle(1e300, 1e300, 5, 6);
  EXPECT_EQ(LitCount(c), 64);
}

struct PenCase {
  const char* name;
  const char* pen;
  std::vector<std::string> picture;  // pixels from (pen.x, pen.y - 3), 10 wide
  CanvasPoint end;                   // the pen afterwards, relative to the start
};

class PenStringTest : public testing::TestWithParam<PenCase> {};

TEST_P(PenStringTest, DrawsThePlotSymbols) {
  const PenCase& k = GetParam();
  Canvas c(64, 28);
  c.MoveTo(20, 10);
  EXPECT_TRUE(c.Draw(k.pen, 13));
  EXPECT_EQ(Picture(c, 20, 7, 10, 6), k.picture);
  EXPECT_EQ(c.Pen(), (CanvasPoint{20 + k.end.x, 10 + k.end.y}));
}

INSTANTIATE_TEST_SUITE_P(Symbols, PenStringTest,
                         testing::Values(PenCase{"Digit0",
                                                 "br5 u2 e1 r2 f1 d3 g1 l2 h1 u1 br3",
                                                 {"......###.", ".....#...#", ".....#...#",
                                                  ".....#...#", ".....#...#", "......###."},
                                                 {8, 0}},
                                         PenCase{"Digit1",
                                                 "br6 u3 nl1 d5 nl1 nr1 u2",
                                                 {".....##...", "......#...", "......#...",
                                                  "......#...", "......#...", ".....###.."},
                                                 {6, 0}},
                                         PenCase{"Digit4",
                                                 "br8 l4 e3 d5 bu2",
                                                 {".......#..", "......##..", ".....#.#..",
                                                  "....#####.", ".......#..", ".......#.."},
                                                 {7, 0}},
                                         PenCase{"CrossUpperCase",
                                                 "NU2 ND2 NR2 NL2",
                                                 {"..........", "#.........", "#.........",
                                                  "###.......", "#.........", "#........."},
                                                 {0, 0}}),
                         [](const testing::TestParamInfo<PenCase>& info) {
                           return info.param.name;
                         });

TEST(CanvasPen, PointCrossIsFourArmsOfTwoPixels) {
  Canvas c(64, 28);
  c.MoveTo(10, 10);
  EXPECT_TRUE(c.Draw("nu2 nd2 nr2 nl2", 9));
  EXPECT_EQ(Picture(c, 8, 8, 5, 5),
            (std::vector<std::string>{"..#..", "..#..", "#####", "..#..", "..#.."}));
  EXPECT_EQ(LitCount(c), 9);
  EXPECT_EQ(c.Pen(), (CanvasPoint{10, 10}));
}

TEST(CanvasPen, MovesArePixelsFromThePenUnderAWindow) {
  Canvas c(kVgaWidth, kVgaHeight);
  c.SetWindow(-5, -5, 5, 5);
  c.MoveTo(1, 1);
  CanvasPoint p = c.ToPixel(1, 1);
  const int px = static_cast<int>(std::floor(p.x + 0.5));
  const int py = static_cast<int>(std::floor(p.y + 0.5));
  EXPECT_TRUE(c.Draw("br5 bu2 r1", 2));
  EXPECT_EQ(c.Pixel(px + 5, py - 2), 2);
  EXPECT_EQ(c.Pixel(px + 6, py - 2), 2);
  CanvasPoint end = c.ToPixel(c.Pen().x, c.Pen().y);
  EXPECT_NEAR(end.x, px + 6, 1e-9);
  EXPECT_NEAR(end.y, py - 2, 1e-9);
  EXPECT_EQ(LitCount(c), 2);
}

TEST(CanvasPen, OtherCommands) {
  struct Want {
    bool ok;
    // pixels (0..5, 0..2), the pen starting at (1, 1)
    std::vector<std::string> picture;
    // of the lit pixels
    int colour;
  };
  const test::Row<const char*, Want> cases[] = {
      {"bm3,0 m5,2", {true, {"...#..", "....#.", ".....#"}, 7}},
      {"m-1,+1", {true, {"......", ".#....", "#....."}, 7}},
      {"s8 br1 r1", {true, {"......", "...###", "......"}, 7}},
      {"c4 r2", {true, {"......", ".###..", "......"}, 4}},
      {"r 2;d", {true, {"......", ".###..", "...#.."}, 7}},
      {"r2 z9 r3", {false, {"......", ".###..", "......"}, 7}},
      {"m4", {false, {"......", "......", "......"}, 7}},
  };
  test::ForEachCase(cases, [&](const auto& k) {
    Canvas c(16, 14);
    c.MoveTo(1, 1);
    EXPECT_EQ(c.Draw(k.input, 7), k.want.ok) << k.input;
    EXPECT_EQ(Picture(c, 0, 0, 6, 3), k.want.picture) << k.input;
    for (uint8_t v : c.Data()) {
      if (v) {
        EXPECT_EQ(v, k.want.colour) << k.input;
      }
    }
  });
}

TEST(CanvasPen, HugeLengthsAreClipped) {
  Canvas c(64, 28);
  c.MoveTo(0, 3);
  EXPECT_TRUE(c.Draw("r99999999999999999999 l99999999999999999999", 1));
  EXPECT_EQ(RowPicture(c, 3, 0, 63), std::string(64, '#'));
}

// The EGA 8x14 "A".
const std::vector<std::string> kEgaA = {
    "........", "........", "........", "...#....", "..###...", ".##.##..", "##...##.",
    "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........", "........",
};

TEST(CanvasText, HelpRowShowsGlyphsAndRemembersTheCells) {
  Canvas c(kEgaWidth, kEgaHeight);
  c.Clear(0);
  c.Line(0, 340, 639, 340, 9);  // under the text: the glyph cells paint their background
  c.PutText(25, 2, "A\x1b", 15);
  EXPECT_EQ(Picture(c, 8, 336, 8, 14), kEgaA);
  for (int y = 336; y < 350; ++y) {
    for (int x = 8; x < 16; ++x) {
      if (c.Pixel(x, y)) {
        EXPECT_EQ(c.Pixel(x, y), 15);
      }
    }
  }
  EXPECT_EQ(c.Pixel(0, 340), 9);  // column 1 untouched
  ASSERT_EQ(c.TextRows(), 25);
  EXPECT_EQ(c.TextRow(25), " A\x1b" + std::string(77, ' '));
  std::string attrs(80, '\0');
  attrs[1] = attrs[2] = 15;
  EXPECT_EQ(c.AttrRow(25), attrs);
  EXPECT_EQ(c.TextRow(24), std::string(80, ' '));
  EXPECT_EQ(c.TextRow(26), "");
}

TEST(CanvasText, VgaRowsAreSixteenPixels) {
  Canvas c(kVgaWidth, kVgaHeight);
  ASSERT_EQ(c.TextRows(), 30);
  c.PutText(30, 1, "\xdb", 4);  // full block
  for (int y = 464; y < 480; ++y) EXPECT_EQ(RowPicture(c, y, 0, 7), "########") << y;
  EXPECT_EQ(c.Pixel(0, 463), 0);
  EXPECT_EQ(c.Pixel(8, 470), 0);
}

TEST(CanvasText, TextPastTheEdgesIsLeftOff) {
  Canvas c(kEgaWidth, kEgaHeight);
  c.PutText(1, 79, "XYZ", 7);
  c.PutText(2, -1, "abc", 7);
  c.PutText(0, 1, "no", 7);
  c.PutText(26, 1, "no", 7);
  EXPECT_EQ(c.TextRow(1).substr(78), "XY");
  EXPECT_EQ(c.TextRow(2).substr(0, 2), "c ");
  EXPECT_EQ(c.TextRow(3), std::string(80, ' '));
  c.Clear();
  EXPECT_EQ(c.TextRow(1), std::string(80, ' '));
  EXPECT_EQ(c.AttrRow(1), std::string(80, '\0'));
}

using testpng::PngImage;
using testpng::ReadPng;

class CanvasPng : public testing::Test {
 protected:
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_ = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("platrix_canvas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
};

TEST_F(CanvasPng, SnapshotReadsBackWithSizePaletteAndPixels) {
  Canvas c(kEgaWidth, kEgaHeight);
  c.Clear(1);
  c.PSet(5, 7, 14);
  c.PSet(639, 349, 6);
  CanvasView view(c);
  ASSERT_TRUE(view.WritePng(Path("shot.png")));
  PngImage img = ReadPng(Path("shot.png"));
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 350u);
  EXPECT_EQ(img.bitDepth, 8);
  EXPECT_EQ(img.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(img.palette.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(img.palette[static_cast<size_t>(k)], StandardColourRgb(k));
  EXPECT_EQ(img.pixels[7 * 640 + 5], 14);
  EXPECT_EQ(img.pixels[349 * 640 + 639], 6);
  EXPECT_EQ(img.pixels[0], 1);
}

TEST_F(CanvasPng, RefusesWhatIsNotAPicture) {
  const std::vector<uint8_t> pixels = {0, 1, 2, 3};
  const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
  EXPECT_FALSE(WriteIndexedPng(Path("a.png"), 2, 2, pixels, palette));  // index 2 has no colour
  EXPECT_FALSE(std::filesystem::exists(Path("a.png")));
  EXPECT_FALSE(WriteIndexedPng(Path("b.png"), 3, 2, pixels, palette));  // too few pixels
  EXPECT_FALSE(WriteIndexedPng(Path("c.png"), 0, 2, pixels, palette));
  EXPECT_FALSE(WriteIndexedPng(Path("no/such/dir.png"), 1, 1, pixels, palette));
  EXPECT_TRUE(WriteIndexedPng(Path("d.png"), 2, 1, pixels, palette));
}

TEST(CanvasViewTest, ShowsTheCanvasAsAGraphicsView) {
  Canvas c(kVgaWidth, kVgaHeight);
  c.PSet(3, 4, 5);
  c.PutText(30, 1, "Esc", 7);
  CanvasView view(c);
  const GraphicsView& g = view;
  EXPECT_EQ(g.TextRowCount(), 30);
  EXPECT_EQ(g.TextRow(30).substr(0, 4), "Esc ");
  EXPECT_EQ(g.AttrRow(30)[0], 7);
  EXPECT_EQ(g.Pixels().Width(), 640);
  EXPECT_EQ(g.Pixels().Height(), 480);
  EXPECT_EQ(g.Pixels().Pixel(3, 4), 5);
  EXPECT_EQ(Canvas(kEgaWidth, kEgaHeight).TextRows(), 25);
}

}  // namespace
}  // namespace platrix
