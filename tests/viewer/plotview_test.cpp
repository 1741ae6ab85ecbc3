// The plot viewer: extents, view choice, keys and range guard as arithmetic; the drawing as
// canvas pixels; the viewer itself on a headless console; and --plot-png.
#include "viewer/plotview.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "main/cli.h"
#include "png_reader.h"
#include "viewer/canvas.h"
#include "viewer_fixture.h"

namespace platrix {
namespace {

constexpr float kVga = 1.334f;
constexpr float kEga = 1.33735f;

const std::string kHelp = std::string(" <Esc=Exit>         <") + "\x1B\x12\x1A" +
                          " to Pan>         <PgUp/Dn=Zoom>         <Home=Zoom All> ";
const std::string kBlankRow(80, ' ');

void AddPoint(Store& s, int n, double north, double east, int layer = 1) {
  s.SetCoordinates(n, north, east);
  s.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(layer);
  s.HighPt = std::max(s.HighPt, n);
}

// ---- Extents and the aspect fit

TEST(Extents, EmptyStoreIsPaddedAroundTheOrigin) {
  Store s(10);
  const PlotExtents e = ComputeExtents(s, kVga);
  EXPECT_FLOAT_EQ(e.rect.lowN, -0.6f);
  EXPECT_FLOAT_EQ(e.rect.highN, 0.6f);
  EXPECT_FLOAT_EQ(e.rect.width, 1.2f * kVga);  // 1.6 widened to the aspect
  EXPECT_FLOAT_EQ(e.rect.centreE, 0);
  EXPECT_FLOAT_EQ(e.minHeight, 1.2f / 13);
}

TEST(Extents, SinglePointIsCentredWith1200FeetOfNorthing) {
  Store s(10);
  AddPoint(s, 7, 5000, 3000);
  AddPoint(s, 3, 5000, 3000);  // a second point on the same spot changes nothing
  const PlotExtents e = ComputeExtents(s, kVga);
  EXPECT_NEAR(e.rect.centreN, 5, 1e-6);
  EXPECT_NEAR(e.rect.centreE, 3, 1e-6);
  EXPECT_NEAR(e.rect.height, 1.2, 1e-5);
  EXPECT_NEAR(e.rect.width, 1.2 * kVga, 1e-5);
}

struct FitCase {
  const char* name;
  double n1, e1, n2, e2;  // two points in feet
  float aspect;
  float lowN, highN, lowE, highE;
};

class AspectFit : public testing::TestWithParam<FitCase> {};

TEST_P(AspectFit, WidensTheShortSideSymmetrically) {
  const FitCase& c = GetParam();
  Store s(10);
  AddPoint(s, 1, c.n1, c.e1);
  AddPoint(s, 2, c.n2, c.e2);
  s.SetCoordinates(5, 0, 9000);  // northing 0: no point, not in the extents
  s.HighPt = 5;
  const PlotExtents e = ComputeExtents(s, c.aspect);
  EXPECT_NEAR(e.rect.lowN, c.lowN, 1e-5);
  EXPECT_NEAR(e.rect.highN, c.highN, 1e-5);
  EXPECT_NEAR(e.rect.lowE, c.lowE, 1e-5);
  EXPECT_NEAR(e.rect.highE, c.highE, 1e-5);
  EXPECT_NEAR(e.minHeight, (c.highN - c.lowN) / 13, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, AspectFit,
    testing::Values(
        // 4000 feet wide, 1000 high: the northing grows to 4 / aspect.
        FitCase{"Wide", 1000, 1000, 2000, 5000, kVga, 1.5f - 2 / kVga, 1.5f + 2 / kVga, 1, 5},
        // 4000 feet high, 1000 wide: the easting grows to 4 x aspect.
        FitCase{"Tall", 1000, 1000, 5000, 2000, kVga, 1, 5, 1.5f - 2 * kVga, 1.5f + 2 * kVga},
        FitCase{"TallOnEga", 1000, 1000, 5000, 2000, kEga, 1, 5, 1.5f - 2 * kEga, 1.5f + 2 * kEga},
        // Points due north of each other: no easting span at all.
        FitCase{"DueNorth", 1000, 2000, 3000, 2000, kVga, 1, 3, 2 - kVga, 2 + kVga}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Choosing the view

TEST(ChooseView, RescaleOrNoPreviousViewGivesTheFullExtents) {
  Store s(10);
  AddPoint(s, 1, 1000, 1000);
  AddPoint(s, 2, 5000, 2000);
  const PlotExtents e = ComputeExtents(s, kVga);
  PlotView pv;
  bool rescale = false;
  ChooseView(pv, e, rescale);  // height 0
  EXPECT_EQ(pv.view, e.rect);

  pv.view = PlotRect::FromCentre(3, 1.5f, 1, kVga);
  rescale = true;
  ChooseView(pv, e, rescale);
  EXPECT_EQ(pv.view, e.rect);
  EXPECT_FALSE(rescale);
}

TEST(ChooseView, PreviousViewIsKeptUnlessItIsTooSmallForTheExtents) {
  Store s(10);
  AddPoint(s, 1, 1000, 1000);
  AddPoint(s, 2, 14000, 2000);  // 13 high: the minimum view height is 1
  const PlotExtents e = ComputeExtents(s, kVga);
  PlotView pv;
  bool rescale = false;
  const PlotRect kept = PlotRect::FromCentre(3, 1.5f, 0.81f, 0.81f * kVga);
  pv.view = kept;
  ChooseView(pv, e, rescale);
  EXPECT_EQ(pv.view, kept);

  pv.view = PlotRect::FromCentre(3, 1.5f, 0.79f, 0.79f * kVga);
  ChooseView(pv, e, rescale);
  EXPECT_EQ(pv.view, e.rect);
}

// ---- Keys

struct KeyCase {
  const char* name;
  ViewKey key;
  float centreN, centreE, height;  // the view after the key
};

class ViewKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ViewKeys, MoveOrScaleTheView) {
  const KeyCase& c = GetParam();
  PlotView pv;
  pv.view = PlotRect::FromCentre(5, 3, 2, 2 * kVga);
  pv.full.minHeight = 0.1f;
  ApplyViewKey(pv, c.key, kVga);
  EXPECT_NEAR(pv.view.centreN, c.centreN, 1e-5);
  EXPECT_NEAR(pv.view.centreE, c.centreE, 1e-5);
  EXPECT_NEAR(pv.view.height, c.height, 1e-5);
  if (c.height > 0) {
    EXPECT_NEAR(pv.view.width, c.height * kVga, 1e-5);
    EXPECT_NEAR(pv.view.highN - pv.view.lowN, c.height, 1e-5);
    EXPECT_NEAR(pv.view.lowE, c.centreE - c.height * kVga / 2, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewKeys,
                         testing::Values(KeyCase{"Up", ViewKey::North, 5.2f, 3, 2},
                                         KeyCase{"Down", ViewKey::South, 4.8f, 3, 2},
                                         KeyCase{"Left", ViewKey::West, 5, 3 - 0.2f * kVga, 2},
                                         KeyCase{"Right", ViewKey::East, 5, 3 + 0.2f * kVga, 2},
                                         KeyCase{"PgDn", ViewKey::ZoomOut, 5, 3, 2.25f},
                                         KeyCase{"PgUp", ViewKey::ZoomIn, 5, 3, 1.8f},
                                         KeyCase{"Home", ViewKey::ZoomAll, 5, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewKeysTest, PgUpStopsBelowTheMinimumViewHeight) {
  PlotView pv;
  pv.view = PlotRect::FromCentre(5, 3, 13, 13 * kVga);
  pv.full.minHeight = 1;
  for (int i = 0; i < 100; ++i) ApplyViewKey(pv, ViewKey::ZoomIn, kVga);
  EXPECT_LT(pv.view.height, 1);
  EXPECT_GE(pv.view.height, 0.9f);
}

TEST(ViewKeysTest, TheKeysThatStopADrawing) {
  EXPECT_EQ(ClassifyViewKey(keys::kEsc), ViewKey::Close);
  EXPECT_EQ(ClassifyViewKey(" "), ViewKey::Close);
  EXPECT_EQ(ClassifyViewKey(keys::Ext(keys::kHome)), ViewKey::ZoomAll);
  EXPECT_EQ(ClassifyViewKey(keys::Ext(keys::kEnd)), ViewKey::None);
  EXPECT_EQ(ClassifyViewKey("5"), ViewKey::None);
}

// ---- Window and range guard

TEST(Window, MarginsAroundTheViewAreLargerBelow) {
  const PlotWindow w = WindowFor(PlotRect::FromCentre(5, 3, 2, 2 * kVga));
  EXPECT_NEAR(w.left, 3 - 1.1 * kVga, 1e-5);
  EXPECT_NEAR(w.right, 3 + 1.1 * kVga, 1e-5);
  EXPECT_NEAR(w.bottom, 5 - 1.15, 1e-5);
  EXPECT_NEAR(w.top, 5 + 1.05, 1e-5);
}

TEST(RangeGuard, PansAViewFarEastBackInsideByWholeSteps) {
  PlotRect v = PlotRect::FromCentre(100, 32100, 10, 10 * kVga);
  GuardRange(v, kVga);
  const PlotWindow w = WindowFor(v);
  EXPECT_LE(w.right, 32000);
  EXPECT_GT(w.right, 32000 - 1.0f * kVga - 0.01f);  // one step of 0.1 x 10 x aspect
  EXPECT_FLOAT_EQ(v.centreN, 100);
  EXPECT_FLOAT_EQ(v.height, 10);
}

TEST(RangeGuard, PansBackFromTheSouthAndZoomsInAHugeView) {
  PlotRect south = PlotRect::FromCentre(-32005, 0, 10, 10 * kVga);
  GuardRange(south, kVga);
  EXPECT_GE(WindowFor(south).bottom, -32000);

  PlotRect huge = PlotRect::FromCentre(0, 0, 40000, 40000 * kVga);
  GuardRange(huge, kVga);
  const PlotWindow w = WindowFor(huge);
  EXPECT_FALSE(w.right > 20000 && w.left < -20000);
  EXPECT_GT(w.right, 20000 * 0.9f - 1);
}

TEST(RangeGuard, EndsForAViewBeyondWhatSinglePrecisionCanStep) {
  PlotRect v = PlotRect::FromCentre(1e30f, 0, 1.2f, 1.6f);
  GuardRange(v, kVga);  // must return
  EXPECT_FLOAT_EQ(v.height, 1.2f);
}

// ---- Arc angles

struct AngleCase {
  const char* name;
  float dN, dE, angle;
};

class ArcAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(ArcAngles, CounterClockwiseFromEast) {
  EXPECT_NEAR(ArcAngle(GetParam().dN, GetParam().dE), GetParam().angle, 1e-5);
}

constexpr float kP = 3.1415927f;
constexpr float kA30 = 0.5235988f;

INSTANTIATE_TEST_SUITE_P(Directions, ArcAngles,
                         testing::Values(AngleCase{"East", 0, 1, 0}, AngleCase{"West", 0, -1, kP},
                                         AngleCase{"North", 1, 0, kP / 2},
                                         AngleCase{"South", -1, 0, 3 * kP / 2},
                                         AngleCase{"NorthEast", 0.5f, 0.8660254f, kA30},
                                         AngleCase{"NorthWest", 0.5f, -0.8660254f, kP - kA30},
                                         AngleCase{"SouthWest", -0.5f, -0.8660254f, kP + kA30},
                                         AngleCase{"SouthEast", -0.5f, 0.8660254f, 2 * kP - kA30},
                                         AngleCase{"WithinToleranceOfEast", 0.00005f, 1, 0},
                                         AngleCase{"TheCentreItself", 0, 0, 0},
                                         AngleCase{"AHairSouthOfTheCentre", -0.00005f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortArcTest, EndsAreOrderedForTheArcShorterThanAHalfCircle) {
  struct Ends {
    float a1, a2;
  };
  // The angles given, and the span from start to end.
  const test::Row<Ends, Ends> cases[] = {{{0.1f, 0.5f}, {0.1f, 0.5f}},
                                         {{0.5f, 0.1f}, {0.1f, 0.5f}},
                                         {{0.1f, 6.0f}, {6.0f, 0.1f}},
                                         {{6.0f, 0.1f}, {6.0f, 0.1f}}};
  test::ForEachCase(cases, [](const auto& c) {
    const ArcSpan s = ShortArc(c.input.a1, c.input.a2);
    EXPECT_FLOAT_EQ(s.start, c.want.a1) << c.input.a1 << " " << c.input.a2;
    EXPECT_FLOAT_EQ(s.end, c.want.a2) << c.input.a1 << " " << c.input.a2;
  });
}

// ---- Drawing

// A store drawn on the VGA canvas with the view 2000 feet high centred on N 5000, E 5000.
struct Drawing : testing::Test {
  Store store{100};
  PlotDisplay vga = *PlotDisplayFor(7);
  Canvas canvas{kVgaWidth, kVgaHeight};
  PlotRect view = PlotRect::FromCentre(5, 5, 2, 2 * kVga);

  void Point(int n, double north, double east, int layer = 1) {
    AddPoint(store, n, north, east, layer);
  }
  // Lines and curves alone: no crosses or numbers in the way.
  void OnlyLinework() { store.PlotShow[1] = store.PlotShow[2] = false; }
  DrawOutcome Draw(const KeyPoll& poll = nullptr, HelpLine help = HelpLine::Keys) {
    return DrawPlot(canvas, store, view, vga, 3, help, poll);
  }
  CanvasPoint At(double north, double east) const {
    return canvas.ToPixel(east / 1000, north / 1000);
  }
  int ColourAt(double north, double east) const {
    const CanvasPoint p = At(north, east);
    return canvas.Pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }
  // The drawing colour within a pixel of the spot (grid dots left aside), 0 when none.
  int ColourNear(double north, double east) const {
    const CanvasPoint p = At(north, east);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int c = canvas.Pixel(static_cast<int>(std::lround(p.x)) + dx,
                             static_cast<int>(std::lround(p.y)) + dy);
        if (c != 0 && c != 8) return c;
      }
    return 0;
  }
};

struct ArcCase {
  const char* name;
  double startDeg, endDeg;  // of the curve's ends seen from its centre
  double litDeg, darkDeg;   // on the short arc, and on the rest of the circle
};

class ArcDrawing : public Drawing, public testing::WithParamInterface<ArcCase> {};

TEST_P(ArcDrawing, CurveIsTheArcShorterThanAHalfCircle) {
  const ArcCase& c = GetParam();
  auto onCircle = [](double deg, double& n, double& e) {
    n = 5000 + 500 * std::sin(deg * std::numbers::pi / 180);
    e = 5000 + 500 * std::cos(deg * std::numbers::pi / 180);
  };
  double n = 0, e = 0;
  onCircle(c.startDeg, n, e);
  Point(1, n, e, 2);
  onCircle(c.endDeg, n, e);
  Point(2, n, e, 2);
  Point(3, 5000, 5000, 2);
  store.AppendCurve(1, 3, 2);
  OnlyLinework();
  ASSERT_EQ(Draw().kind, DrawOutcome::Kind::Done);
  onCircle(c.litDeg, n, e);
  EXPECT_EQ(ColourNear(n, e), 2);
  onCircle(c.darkDeg, n, e);
  EXPECT_EQ(ColourNear(n, e), 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ArcDrawing,
                         testing::Values(ArcCase{"QuarterCounterClockwise", 0, 90, 45, 225},
                                         ArcCase{"QuarterGivenClockwise", 90, 0, 45, 225},
                                         ArcCase{"AcrossEastGivenTheLongWay", 20, 300, 340, 160},
                                         ArcCase{"AcrossEastGivenTheShortWay", 300, 20, 340, 160},
                                         ArcCase{"AcrossWest", 170, 200, 185, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DashCase {
  int linetype;
  int lit;  // pixels lit of 32 along the line
};

class DashDrawing : public Drawing, public testing::WithParamInterface<DashCase> {};

TEST_P(DashDrawing, LayerLinetypeGivesTheDashMask) {
  store.LayerLinetype[2] = static_cast<int16_t>(GetParam().linetype);
  Point(1, 5000, 4100, 2);
  Point(2, 5000, 5900, 1);  // the far end's layer does not count
  store.AppendLine(1, 2);
  OnlyLinework();
  Draw();
  const CanvasPoint p = At(5000, 4300);
  const int y = static_cast<int>(std::lround(p.y));
  const int x0 = static_cast<int>(std::lround(p.x));
  int lit = 0;
  for (int x = x0; x < x0 + 32; ++x) {
    const int c = canvas.Pixel(x, y);
    EXPECT_TRUE(c == 0 || c == 2) << x;
    lit += c == 2;
  }
  EXPECT_EQ(lit, GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Linetypes, DashDrawing,
                         testing::Values(DashCase{1, 32}, DashCase{2, 28}, DashCase{3, 24},
                                         DashCase{4, 28}, DashCase{5, 26}, DashCase{6, 16}),
                         [](const auto& info) {
                           return "Linetype" + std::to_string(info.param.linetype);
                         });

TEST_F(Drawing, HiddenLayerLosesItsPointsAndTheLinesAndCurvesStartingOnIt) {
  store.LayerVisible[4] = false;
  Point(1, 5000, 4500, 4);  // hidden
  Point(2, 5000, 5500, 1);
  Point(3, 5500, 4500, 1);
  Point(4, 4500, 4500, 1);  // the centre of both curves
  Point(5, 4500, 5000, 1);
  Point(6, 4500, 4000, 1);
  store.AppendLine(1, 2);      // from the hidden layer
  store.AppendLine(3, 1);      // to it
  store.AppendCurve(1, 4, 6);  // starting on it: the north-west quarter
  store.AppendCurve(5, 4, 1);  // ending on it: the north-east quarter
  store.PlotShow[2] = false;
  Draw();
  EXPECT_EQ(ColourNear(5000, 4800), 0);
  EXPECT_EQ(ColourNear(5250, 4500), 1);
  auto onCircle = [&](double deg) {
    const double a = deg * std::numbers::pi / 180;
    return ColourNear(4500 + 500 * std::sin(a), 4500 + 500 * std::cos(a));
  };
  EXPECT_EQ(onCircle(22.5), 1);
  EXPECT_EQ(onCircle(157.5), 0);
  const CanvasPoint hidden = At(5000, 4500);
  const CanvasPoint shown = At(5000, 5500);
  EXPECT_EQ(canvas.Pixel(static_cast<int>(std::lround(hidden.x)) - 2,
                         static_cast<int>(std::lround(hidden.y))),
            0);
  EXPECT_EQ(canvas.Pixel(static_cast<int>(std::lround(shown.x)),
                         static_cast<int>(std::lround(shown.y)) - 2),
            9);
}

TEST_F(Drawing, LineCurveSwitchOffLeavesOnlyThePoints) {
  Point(1, 5000, 4100, 1);
  Point(2, 5000, 5900, 1);
  Point(3, 5000, 5000, 1);
  store.AppendLine(1, 2);
  store.AppendCurve(1, 3, 2);
  store.PlotShow[5] = false;
  Draw();
  EXPECT_EQ(ColourNear(5000, 4500), 0);
  EXPECT_EQ(ColourNear(5900, 5000), 0);
}

TEST_F(Drawing, PointCrossAndNumberInLayerColourPlusEight) {
  Point(12, 5000, 4500, 3);
  Draw();
  const CanvasPoint p = At(5000, 4500);
  const int x = static_cast<int>(std::lround(p.x));
  const int y = static_cast<int>(std::lround(p.y));
  // The cross: two pixels each way.
  for (auto [dx, dy] :
       std::initializer_list<std::pair<int, int>>{{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}})
    EXPECT_EQ(canvas.Pixel(x + dx, y + dy), 11) << dx << "," << dy;
  EXPECT_EQ(canvas.Pixel(x + 3, y), 0);
  EXPECT_EQ(canvas.Pixel(x + 1, y + 1), 0);
  // "1" stands 6 to the right, "2" begins where the "1" ends.
  EXPECT_EQ(canvas.Pixel(x + 6, y - 1), 11);
  EXPECT_EQ(canvas.Pixel(x + 13, y - 3), 11);
  EXPECT_EQ(canvas.Pixel(x + 15, y + 2), 11);  // the foot of the "2"

  store.PlotShow[2] = false;
  Draw();
  EXPECT_EQ(canvas.Pixel(x + 6, y - 1), 0);
  EXPECT_EQ(canvas.Pixel(x, y - 2), 11);
  store.PlotShow[2] = true;
  store.PlotShow[1] = false;
  Draw();
  EXPECT_EQ(canvas.Pixel(x, y - 2), 0);
  EXPECT_EQ(canvas.Pixel(x + 6, y - 1), 11);
}

TEST_F(Drawing, GridDotsAtEveryThousandFeetAndTheHelpLine) {
  Draw();
  EXPECT_EQ(ColourAt(4000, 4000), 8);
  EXPECT_EQ(ColourAt(6000, 6000), 8);
  EXPECT_EQ(ColourAt(4500, 4500), 0);
  EXPECT_EQ(canvas.TextRow(30), kHelp);
  EXPECT_EQ(canvas.AttrRow(30)[1], 3);
  // The rule sits just above the help row, across the whole canvas.
  const PlotWindow w = WindowFor(view);
  const int ruleY = static_cast<int>(std::lround(canvas.ToPixel(0, w.bottom + view.height / 28).y));
  EXPECT_LT(ruleY, 29 * 16);
  EXPECT_GT(ruleY, 28 * 16);
  for (int x : {0, 320, 639}) EXPECT_EQ(canvas.Pixel(x, ruleY), 3) << x;

  Draw(nullptr, HelpLine::Prompt);  // the editor's row is left blank for its prompt
  EXPECT_EQ(canvas.TextRow(30), kBlankRow);
}

TEST_F(Drawing, FarZoomedOutGridFillsTheViewInsteadOfDrawingMillionsOfDots) {
  view = PlotRect::FromCentre(0, 0, 6000, 6000 * kVga);
  Draw();
  EXPECT_EQ(ColourAt(0, 0), 8);
  EXPECT_EQ(ColourAt(2000000, -3000000), 8);
}

TEST_F(Drawing, ViewerKeyStopsTheDrawingAndOtherKeysAreDropped) {
  Point(1, 5000, 4500, 1);
  int calls = 0;
  const DrawOutcome r = Draw([&]() -> std::string {
    ++calls;
    if (calls == 3) return "x";
    if (calls == 5) return keys::Ext(keys::kPgDn);
    return "";
  });
  EXPECT_EQ(r.kind, DrawOutcome::Kind::Stopped);
  EXPECT_EQ(r.key, keys::Ext(keys::kPgDn));
  EXPECT_EQ(calls, 5);
  // Stopped in the grid: the point and the help line never came.
  EXPECT_EQ(ColourNear(5000, 4500), 0);
  EXPECT_EQ(canvas.TextRow(30), kBlankRow);
}

// Six lines, six curves or six points, one above the other; a key typed once the third is on
// the canvas stops the drawing before the fourth.
enum class Items { Lines, Curves, Points };

class DrawingStop : public Drawing, public testing::WithParamInterface<Items> {
 protected:
  static double North(int i) { return 4400 + 200 * i; }
  void Build() {
    OnlyLinework();
    for (int i = 0; i < 6; ++i) {
      const int n = 3 * i + 1;
      switch (GetParam()) {
        case Items::Lines:
          Point(n, North(i), 4300);
          Point(n + 1, North(i), 4700);
          store.AppendLine(n, n + 1);
          break;
        case Items::Curves:  // the quarter east to north of a centre, 80 feet round
          Point(n, North(i), 4780);
          Point(n + 1, North(i), 4700);
          Point(n + 2, North(i) + 80, 4700);
          store.AppendCurve(n, n + 1, n + 2);
          break;
        case Items::Points:
          Point(n, North(i), 5600);
          store.PlotShow[1] = true;
          break;
      }
    }
  }
  bool Drawn(int i) const {
    switch (GetParam()) {
      case Items::Lines:
        return ColourNear(North(i), 4500) != 0;
      case Items::Curves:
        return ColourNear(North(i) + 80 * std::sin(std::numbers::pi / 4),
                          4700 + 80 * std::cos(std::numbers::pi / 4)) != 0;
      case Items::Points:
        break;
    }
    return ColourNear(North(i), 5600) != 0;
  }
};

TEST_P(DrawingStop, KeyBetweenItemsStopsTheDrawingAtOnce) {
  Build();
  bool typed = false;
  const DrawOutcome r = Draw([&]() -> std::string {
    if (typed || !Drawn(2)) return "";
    typed = true;
    return keys::Ext(keys::kPgUp);
  });
  ASSERT_EQ(r.kind, DrawOutcome::Kind::Stopped);
  EXPECT_EQ(r.key, keys::Ext(keys::kPgUp));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Drawn(i), i <= 2) << i;
  EXPECT_EQ(canvas.TextRow(30), kBlankRow);
}

INSTANTIATE_TEST_SUITE_P(Loops, DrawingStop,
                         testing::Values(Items::Lines, Items::Curves, Items::Points),
                         [](const auto& info) {
                           switch (info.param) {
                             case Items::Lines:
                               return "Lines";
                             case Items::Curves:
                               return "Curves";
                             case Items::Points:
                               break;
                           }
                           return "Points";
                         });

TEST_F(Drawing, EscWaitingWhenTheDrawingBeginsIsPending) {
  Point(1, 5000, 4500, 1);
  const DrawOutcome r = Draw([] { return keys::kEsc; });
  EXPECT_EQ(r.kind, DrawOutcome::Kind::PendingEsc);
  for (uint8_t p : canvas.Data()) ASSERT_EQ(p, 0);
}

// ---- The viewer on a headless console

using Viewer = test::ViewerTest;

struct ModeCase {
  int kind;
  int height;
  int rows;
};

class ViewerModes : public test::ViewerTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ViewerModes, CanvasOfTheDisplayWithTheHelpLineAndASnapshot) {
  Start("<Snap plot><Esc>", GetParam().kind);
  Point(1, 5000, 5000);
  Run();
  EXPECT_EQ(fe->width, 640);
  EXPECT_EQ(fe->height, GetParam().height);
  EXPECT_EQ(LastRow(), kHelp);
  EXPECT_TRUE(std::filesystem::exists(tmp.file("plot.png")));
  const std::string txt = tmp.Read("plot.txt");
  EXPECT_NE(txt.find(Cp437ToUtf8(kHelp)), std::string::npos);
  EXPECT_EQ(std::count(txt.begin(), txt.end(), '\n'), GetParam().rows);
  EXPECT_EQ(con->ScreenState().graphics, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Displays, ViewerModes,
                         testing::Values(ModeCase{5, 350, 25}, ModeCase{7, 480, 30}),
                         [](const auto& info) { return info.param.kind == 5 ? "Ega" : "Vga"; });

TEST_F(Viewer, ClosingPutsBackExactlyTheTextScreen) {
  Start("<PgDn><Wait 1><Right><Wait 1><Esc>");
  Point(1, 5000, 5000);
  con->PutTextAt("TRAVERSE", 3, 10, 0x1E);
  con->PutTextAt(" POINT ", 25, 1, 79);
  con->Locate(21, 7, true);
  con->MouseShow();
  const RectBuffer before = con->SaveRect(1, 1, 25, 80);
  Run();
  EXPECT_GE(fe->presented, 1);
  EXPECT_EQ(con->SaveRect(1, 1, 25, 80), before);
  EXPECT_EQ(con->ScreenState().graphics, nullptr);
  EXPECT_EQ(con->CursorRow(), 21);
  EXPECT_EQ(con->CursorCol(), 7);
  EXPECT_TRUE(con->CursorVisible());
  EXPECT_TRUE(con->MouseShown());
}

// The picture carries each shown point's number as a label at its cross, for the braille
// presenter; with the numbers switched off there are none.
TEST_F(Viewer, PointNumbersAreLabelsAtTheirCrosses) {
  for (bool numbers : {true, false}) {
    SCOPED_TRACE(numbers ? "numbers shown" : "numbers off");
    Start("<Wait 1><Esc>");
    Point(1, 5000, 5000);
    Point(12, 5100, 5150);
    app->store.PlotShow[2] = numbers;
    Run();
    ASSERT_EQ(fe->labels.size(), numbers ? 2u : 0u);
    if (!numbers) continue;
    const std::pair<int, CanvasPoint> want[] = {{1, PixelOf(5000, 5000)},
                                                {12, PixelOf(5100, 5150)}};
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(fe->labels[i].text, std::to_string(want[i].first));
      EXPECT_NEAR(fe->labels[i].x, want[i].second.x, 1.0);
      EXPECT_NEAR(fe->labels[i].y, want[i].second.y, 1.0);
      EXPECT_EQ(fe->labels[i].colour, 9) << "the layer's colour";
    }
  }
}

TEST_F(Viewer, EmptyStoreShowsTheGridDotAtTheOriginAndTheHelpLine) {
  Start("<Wait 1><Esc>");
  Run();
  const PlotRect& v = app->plotView.view;
  EXPECT_FLOAT_EQ(v.lowN, -0.6f);
  EXPECT_FLOAT_EQ(v.highN, 0.6f);
  EXPECT_EQ(LastRow(), kHelp);
  EXPECT_EQ(ColourAt(0, 0), 8);
  // Nothing but that dot above the rule: the help line and its rule lie below row 28.
  int lit = 0;
  for (int y = 0; y < 28 * 16; ++y)
    for (int x = 0; x < fe->width; ++x) lit += fe->Pixel(x, y) != 0;
  EXPECT_EQ(lit, 1);
}

TEST_F(Viewer, PgUpStopsOnceTheViewIsBelowAThirteenthOfTheFullHeight) {
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "<PgUp><Wait 1>";
  Start(keys + "<Esc><Wait 1><Esc>");
  Point(1, 5000, 5000);
  Point(2, 6000, 5500);
  const float full = ComputeExtents(app->store, kVga).rect.height;
  Run();
  const float h = app->plotView.view.height;
  EXPECT_LT(h, full / 13);
  EXPECT_GE(h, 0.9f * full / 13 - 1e-6f);
  // The next opening keeps that view: it is more than 0.8 of the minimum.
  Run();
  EXPECT_FLOAT_EQ(app->plotView.view.height, h);
}

TEST_F(Viewer, KeyTypedDuringALongRedrawStopsItAndTakesEffect) {
  auto job = [this] {
    for (int n = 1; n <= 4000; ++n) Point(n, 5000 + 10 * (n % 64), 5000 + 10 * (n / 64));
  };
  // How many looks one whole drawing of the job takes.
  Start("<Wait 1><Esc>", 7, 4000);
  job();
  Run();
  const long whole = fe->keyLooks;
  ASSERT_GT(whole, 100);

  // The PgDn comes 20 looks into the first drawing: the drawing stops there and the one
  // drawing after it shows the zoomed view.
  Start("<PgDn><Wait 1><Esc>", 7, 4000);
  job();
  fe->keysHeldFor = 20;
  Run();
  const PlotRect full = ComputeExtents(app->store, kVga).rect;
  EXPECT_NEAR(app->plotView.view.height, full.height * 1.125f, 1e-5);
  EXPECT_LE(fe->keyLooks, 21 + whole);
  EXPECT_EQ(LastRow(), kHelp);
}

struct CloseCase {
  const char* name;
  const char* keys;
  PlotMode mode;
};

class ViewerCloses : public test::ViewerTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(ViewerCloses, EveryWayOutPutsBackTheTextScreen) {
  Start(GetParam().keys);
  Point(1, 5000, 5000);
  Point(2, 5400, 5000, 3);
  con->PutTextAt("TRAVERSE", 3, 10, 0x1E);
  con->PutTextAt(" POINT DOES NOT EXIST ", 25, 1, 79);
  con->Locate(21, 14, true);
  con->MouseShow();
  con->NumLockOn();
  const RectBuffer before = con->SaveRect(1, 1, 25, 80);
  Run(GetParam().mode);
  EXPECT_EQ(con->SaveRect(1, 1, 25, 80), before);
  EXPECT_EQ(con->ScreenState().graphics, nullptr);
  EXPECT_EQ(con->CursorRow(), 21);
  EXPECT_EQ(con->CursorCol(), 14);
  EXPECT_TRUE(con->CursorVisible());
  EXPECT_TRUE(con->MouseShown());
  EXPECT_TRUE(con->NumLockState());
  EXPECT_TRUE(fe->QueueEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ViewerCloses,
    testing::Values(CloseCase{"Space", "<Wait 1><Space>", PlotMode::View},
                    CloseCase{"EscWaitingAtADrawing", "<PgDn><Esc>", PlotMode::View},
                    CloseCase{"EscInTheEditor", "<Wait 1>1<Enter>-<Esc><Esc>", PlotMode::Draw},
                    CloseCase{"SpaceInTheEditor", "<Wait 1>1<Enter>2<Enter><Space>",
                              PlotMode::Draw},
                    CloseCase{"AfterAMessage", "<Wait 1>7<Esc>", PlotMode::Erase},
                    CloseCase{"AfterSwitchingToErase", "<Wait 1>E<Esc>", PlotMode::View}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Viewer, DisplayWithoutGraphicsChangesNothing) {
  // View plot, Draw lines and Erase lines alike.
  for (int kind : {0, 3}) {
    for (int item : {1, 3, 4}) {
      Start("x", kind);
      Point(1, 5000, 5000);
      con->NumLockOn();
      const RectBuffer before = con->SaveRect(1, 1, 25, 80);
      Dispatch(*app, 2, item);
      EXPECT_EQ(con->SaveRect(1, 1, 25, 80), before) << kind << " " << item;
      EXPECT_FALSE(fe->QueueEmpty()) << "no key is read";
      EXPECT_EQ(fe->presented, 0);
      EXPECT_TRUE(con->NumLockState());
      EXPECT_TRUE(app->store.PlotRescale);
    }
  }
}

struct KeyScriptCase {
  const char* name;
  const char* keys;
  float dN, dE, factor;  // of the full extents' height
};

class ViewerKeys : public test::ViewerTest, public testing::WithParamInterface<KeyScriptCase> {};

TEST_P(ViewerKeys, KeyChangesTheViewFromTheFullExtents) {
  const KeyScriptCase& c = GetParam();
  Start(std::string(c.keys) + "<Wait 1><Esc>");
  Point(1, 5000, 5000);
  Point(2, 6000, 5500);
  Run();
  const PlotRect full = ComputeExtents(app->store, kVga).rect;
  const PlotRect& v = app->plotView.view;
  EXPECT_NEAR(v.centreN, full.centreN + c.dN * full.height, 1e-5);
  EXPECT_NEAR(v.centreE, full.centreE + c.dE * full.height, 1e-5);
  EXPECT_NEAR(v.height, full.height * c.factor, 1e-5);
  EXPECT_FALSE(app->store.PlotRescale);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerKeys,
    testing::Values(KeyScriptCase{"None", "", 0, 0, 1}, KeyScriptCase{"Up", "<Up>", 0.1f, 0, 1},
                    KeyScriptCase{"Down", "<Down>", -0.1f, 0, 1},
                    KeyScriptCase{"Left", "<Left>", 0, -0.1f * kVga, 1},
                    KeyScriptCase{"Right", "<Right>", 0, 0.1f * kVga, 1},
                    KeyScriptCase{"PgDn", "<PgDn>", 0, 0, 1.125f},
                    KeyScriptCase{"PgUp", "<PgUp>", 0, 0, 0.9f},
                    KeyScriptCase{"Home", "<PgUp><Wait 1><Up><Wait 1><Home>", 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Viewer, KeysTypedWhileDrawingAreAnsweredAtOnce) {
  Start("<PgDn><PgDn><Snap s><Esc>");
  for (int n = 1; n <= 100; ++n) Point(n, 5000 + 10 * n, 5000 + 7 * n);
  Run();
  // Both PgDn were read before any drawing could finish; the one picture drawn is the last view.
  ASSERT_EQ(fe->rows.size(), 3u);
  EXPECT_EQ(fe->rows[0], kBlankRow);
  EXPECT_EQ(fe->rows[1], kBlankRow);
  EXPECT_EQ(fe->rows[2], kHelp);
  const PlotRect full = ComputeExtents(app->store, kVga).rect;
  EXPECT_NEAR(app->plotView.view.height, full.height * 1.125f * 1.125f, 1e-5);
}

TEST_F(Viewer, PendingEscClosesAndTheNextOpeningShowsTheFullExtents) {
  Start("<PgDn><Esc><Wait 1><PgDn><Wait 1><Esc><Wait 1><Esc>");
  Point(1, 5000, 5000);
  Point(2, 6000, 5500);
  const PlotRect full = ComputeExtents(app->store, kVga).rect;
  Run();
  EXPECT_EQ(app->plotView.view.height, 0);
  Run();
  EXPECT_NEAR(app->plotView.view.height, full.height * 1.125f, 1e-5);
  app->store.PlotRescale = true;  // as a reset leaves it
  Run();
  EXPECT_EQ(app->plotView.view, full);
}

TEST_F(Viewer, NumLockIsOffWhileViewingAndBackOnForTheEditorAndAtClosing) {
  Start("<Wait 1>d<Esc><Wait 1><Esc>");
  Point(1, 5000, 5000);
  con->NumLockOn();
  std::vector<bool> seen;
  fe->onLook = [&] { seen.push_back(con->NumLockState()); };
  Run();
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(con->NumLockState());
  seen.clear();
  Run(PlotMode::Draw);  // the editor from the menu leaves it alone
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));

  Start("<Wait 1><Esc>");  // a console starts with it off
  Run();
  EXPECT_FALSE(con->NumLockState());
}

TEST_F(Viewer, MenuItemsOpenTheViewerInTheirModes) {
  // The menu item and the row it opens the viewer with.
  const test::Row<int, std::string> cases[] = {
      {1, kHelp}, {3, "  Draw Line From Point: "}, {4, " Erase Line From Point: "}};
  test::ForEachCase(cases, [&](const auto& c) {
    Start("<Wait 1><Esc>");
    Point(1, 5000, 5000);
    Dispatch(*app, 2, c.input);
    EXPECT_EQ(LastRow().substr(0, c.want.size()), c.want) << c.input;
    EXPECT_EQ(con->ScreenState().graphics, nullptr);
  });
}

TEST_F(Viewer, DOrESwitchesPlainViewingToTheEditor) {
  for (std::string key : {"d", "E"}) {
    Start("<Wait 1>" + key + "<Esc>");
    Point(1, 5000, 5000);
    Run();
    const std::string word = key == "d" ? "  Draw " : " Erase ";
    EXPECT_EQ(LastRow(), word + "Line From Point: " + std::string(56, ' ')) << key;
  }
}

// ---- --plot-png

using testpng::PngImage;
using testpng::ReadPng;

int RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "platrix");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return RunPlatrix(static_cast<int>(argv.size()), argv.data());
}

struct PlotPng : testing::Test {
  test::TempDir tmp;
  Store job{4000};

  void SetUp() override {
    AddPoint(job, 1, 5000, 5000);
    AddPoint(job, 2, 5000, 6000);
    AddPoint(job, 3, 6000, 5000);
    job.AppendLine(1, 2);
    tmp.Write("JOB.QPF", WriteQpf(job));
  }
  // The pixel run along the line 1-2, 32 long from its middle.
  std::vector<int> AlongTheLine(const PngImage& img) const {
    const PlotDisplay vga = *PlotDisplayFor(7);
    PlotView pv;
    bool rescale = true;
    ChooseView(pv, ComputeExtents(job, vga.aspect), rescale);
    Canvas c(vga.width, vga.height);
    const PlotWindow w = WindowFor(pv.view);
    c.SetWindow(w.left, w.bottom, w.right, w.top);
    const CanvasPoint p = c.ToPixel(5.4f, 5.0f);
    std::vector<int> run;
    for (int x = 0; x < 32; ++x)
      run.push_back(
          img.At(static_cast<int>(std::lround(p.x)) + x, static_cast<int>(std::lround(p.y))));
    return run;
  }
};

TEST_F(PlotPng, DrawsTheFileAtFullExtentsOnTheVgaCanvas) {
  ASSERT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.file("JOB.QPF")}), 0);
  const PngImage img = ReadPng(tmp.file("out.png"));
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 480u);
  EXPECT_EQ(AlongTheLine(img), std::vector<int>(32, 1));
}

TEST_F(PlotPng, ThePictureIsThePlotAloneWithoutTheViewersHelpLine) {
  ASSERT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.file("JOB.QPF")}), 0);
  const PngImage img = ReadPng(tmp.file("out.png"));
  ASSERT_TRUE(img.ok);
  // The help line (its rule and its key text) is all the viewer draws in the text colour; the
  // job's layer and the grid have colours of their own.
  const int text = ColourSet::Colour().TextColour;
  int inTextColour = 0;
  for (int y = 0; y < static_cast<int>(img.height); ++y)
    for (int x = 0; x < static_cast<int>(img.width); ++x) inTextColour += img.At(x, y) == text;
  EXPECT_EQ(inTextColour, 0);
  EXPECT_EQ(AlongTheLine(img), std::vector<int>(32, 1)) << "the plot itself is all there";
}

TEST_F(PlotPng, TakesTheLinetypesOfTheLayerFileNextToIt) {
  job.LayerLinetype[1] = 6;
  tmp.Write("job.lay", WriteLay(job));
  ASSERT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.file("JOB.QPF")}), 0);
  const PngImage img = ReadPng(tmp.file("out.png"));
  ASSERT_TRUE(img.ok);
  const std::vector<int> run = AlongTheLine(img);
  EXPECT_EQ(std::count(run.begin(), run.end(), 1), 16);
}

TEST_F(PlotPng, FileThatCannotBeReadGivesStatusTwo) {
  EXPECT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.file("NONE.QPF")}), 2);
  EXPECT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.path()}), 2);
  EXPECT_EQ(RunWith({"--plot-png", tmp.file("out.png")}), 2);
  EXPECT_FALSE(std::filesystem::exists(tmp.file("out.png")));
}

TEST_F(PlotPng, WhatTheOpenCommandRefusesIsRefusedWithStatusTwo) {
  tmp.Write("BIN.QPF", std::string("4,0,0\r\n 7 5000 4000\r\n\0\x01", 24));
  const test::Case<std::string> cases[] = {{"NUL bytes", tmp.file("BIN.QPF")},
                                           {"a device", "/dev/null"}};
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(RunWith({"--plot-png", tmp.file("out.png"), c.input}), 2);
    EXPECT_FALSE(std::filesystem::exists(tmp.file("out.png")));
  });
}

TEST_F(PlotPng, OnlyTheTwoWordsAfterItAreItsArguments) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"/E", "--plot-png", "out.png", "JOB.QPF", "/V"}, cl, error));
  EXPECT_EQ(cl.plotPng, "out.png");
  EXPECT_EQ(cl.plotQpf, "JOB.QPF");
  EXPECT_EQ(cl.tail, "/E /V");
  ASSERT_EQ(RunWith({"--plot-png", tmp.file("out.png"), tmp.file("JOB.QPF"), "/E"}), 0);
  const PngImage img = ReadPng(tmp.file("out.png"));
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(AlongTheLine(img), std::vector<int>(32, 1));
}

}  // namespace
}  // namespace platrix
