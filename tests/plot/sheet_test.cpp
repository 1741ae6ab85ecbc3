// The sheet without drawing it: sizes, scales and the fit, the course and curve texts as the
// program rounds them, the placement of labels, the tables and the refusals.
#include "plot/sheet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cases.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "core/store.h"
#include "formats/configfile.h"

namespace platrix {
namespace {

// The lot of the README's worked example: a rectangle under a gable.
struct Lot {
  Store store{100};
  Settings settings;
  Lot() {
    const double pts[][2] = {{5000, 5000}, {5000, 5200}, {5150, 5200}, {5250, 5100}, {5150, 5000}};
    for (int n = 1; n <= 5; ++n) store.StorePoint(n, pts[n - 1][0], pts[n - 1][1], false, "");
    for (int n = 1; n <= 5; ++n) store.AddLine(n, n % 5 + 1);
    store.BuildPlotList();
  }
};

SheetSettings At(const char* sheet, double feetPerInch) {
  SheetSettings s;
  s.sheet = sheet;
  s.feetPerInch = feetPerInch;
  return s;
}

const SheetText* FindText(const Sheet& sheet, const std::string& prefix) {
  for (const SheetText& t : sheet.job.texts)
    if (t.text.rfind(prefix, 0) == 0) return &t;
  return nullptr;
}

TEST(Sheet, SizesAndScalesAsEngineersWriteThem) {
  struct SizeCase {
    const char* name;
    double shortSide, longSide;
  };
  for (const SizeCase& c :
       {SizeCase{"ANSI-B", 11, 17}, SizeCase{"ansi a", 8.5, 11}, SizeCase{"ARCH-D", 24, 36},
        SizeCase{"A4", 210 / 25.4, 297 / 25.4}, SizeCase{"a0", 841 / 25.4, 1189 / 25.4}}) {
    const auto s = FindSheet(c.name);
    ASSERT_TRUE(s) << c.name;
    EXPECT_DOUBLE_EQ(s->shortSide, c.shortSide) << c.name;
    EXPECT_DOUBLE_EQ(s->longSide, c.longSide) << c.name;
  }
  EXPECT_FALSE(FindSheet("ANSI-F"));
  EXPECT_FALSE(FindSheet("A5"));

  struct ScaleCase {
    const char* text;
    double feetPerInch;  // 0: refused
  };
  for (const ScaleCase& c :
       {ScaleCase{"50", 50}, ScaleCase{"1\"=50'", 50}, ScaleCase{"1\" = 20'", 20},
        ScaleCase{"1 in = 100 ft", 100}, ScaleCase{"1:600", 50}, ScaleCase{"1:2400", 200},
        ScaleCase{"37.5", 37.5}, ScaleCase{"0", 0}, ScaleCase{"-10", 0}, ScaleCase{"1:0", 0},
        ScaleCase{"fifty", 0}, ScaleCase{"", 0}}) {
    const auto s = ParseScale(c.text);
    if (c.feetPerInch == 0) {
      EXPECT_FALSE(s) << c.text;
    } else {
      ASSERT_TRUE(s) << c.text;
      EXPECT_DOUBLE_EQ(*s, c.feetPerInch) << c.text;
    }
  }
  EXPECT_EQ(ScaleText(50), "1\" = 50'");
  EXPECT_EQ(ScaleText(37.5), "1:450");
}

TEST(Sheet, FitChoosesTheLargestStandardScaleThatHoldsTheJob) {
  // The lot spans 200' by 250'; an ANSI A drawing area 9.5" by 5.75" holds it at 1" = 50'.
  Lot lot;
  const SheetResult fit = LayOutSheet(lot.store, lot.settings, At("ANSI-A", 0));
  ASSERT_EQ(fit.refusal, SheetRefusal::None);
  EXPECT_EQ(fit.sheet.feetPerInch, 50);
  EXPECT_EQ(fit.sheet.width, 792);
  EXPECT_EQ(fit.sheet.height, 612);
  // At 1" = 40' it would need 6.25" of height.
  const SheetResult tight = LayOutSheet(lot.store, lot.settings, At("ANSI-A", 40));
  EXPECT_EQ(tight.refusal, SheetRefusal::ScaleTooSmall);
  EXPECT_EQ(tight.largestFit, 50);
  // Portrait swaps the sides; a larger sheet fits a larger scale.
  SheetSettings portrait = At("ANSI-A", 0);
  portrait.portrait = true;
  EXPECT_EQ(LayOutSheet(lot.store, lot.settings, portrait).sheet.width, 612);
  EXPECT_EQ(LayOutSheet(lot.store, lot.settings, At("ANSI-D", 0)).sheet.feetPerInch, 20);
  EXPECT_EQ(FitScale(1e9, 1e9, 10, 10), 0);
}

TEST(Sheet, RefusesAnUnknownSheetAndAJobWithNothingToDraw) {
  Lot lot;
  EXPECT_EQ(LayOutSheet(lot.store, lot.settings, At("LEDGER", 50)).refusal,
            SheetRefusal::UnknownSheet);
  Store empty(10);
  empty.BuildPlotList();
  EXPECT_EQ(LayOutSheet(empty, lot.settings, At("ANSI-A", 50)).refusal,
            SheetRefusal::NothingToDraw);
}

TEST(Sheet, ASinglePointIsCentredAtTheScaleGiven) {
  Store store(10);
  store.StorePoint(7, 1234.5, 678.9, false, "");
  store.BuildPlotList();
  const SheetResult r = LayOutSheet(store, Settings{}, At("ANSI-B", 30));
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  EXPECT_EQ(r.sheet.feetPerInch, 30);
  ASSERT_EQ(r.sheet.job.marks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.sheet.job.marks[0].x, (r.sheet.drawing.left + r.sheet.drawing.right) / 2);
  EXPECT_DOUBLE_EQ(r.sheet.job.marks[0].y, (r.sheet.drawing.top + r.sheet.drawing.bottom) / 2);
}

TEST(Sheet, CourseTextsCarryTheFiguresTheProgramPrints) {
  Settings s;
  // 45°30'59.6" is printed by the program's inverse as 45.3100 at whole seconds.
  const double dE = 100.0 * std::tan(DegToRad(45 + 30.0 / 60 + 59.6 / 3600));
  const std::string printed =
      FormatUsing(AngleMask(1), RoundDms(DegreesToDms(InverseCourse(100, dE).bearing), 1));
  ASSERT_NE(printed.find("45.3100"), std::string::npos) << printed;
  EXPECT_EQ(CourseLabel(100, dE, s).bearing,
            "N 45\xC2\xB0"
            "31'00\" E");
  s.AnglPrec = 2;
  EXPECT_EQ(CourseLabel(100, dE, s).bearing,
            "N 45\xC2\xB0"
            "30'59.6\" E");
  s = Settings{};
  struct Case {
    double dN, dE;
    const char* bearing;
    const char* distance;
  };
  for (const Case& k : {Case{0, 200,
                             "N 90\xC2\xB0"
                             "00'00\" E",
                             "200.000'"},
                        Case{-100, -100,
                             "S 45\xC2\xB0"
                             "00'00\" W",
                             "141.421'"},
                        Case{100, -100,
                             "N 45\xC2\xB0"
                             "00'00\" W",
                             "141.421'"},
                        Case{-150, 0,
                             "S 0\xC2\xB0"
                             "00'00\" E",
                             "150.000'"}}) {
    const CourseText t = CourseLabel(k.dN, k.dE, s);
    EXPECT_EQ(t.bearing, k.bearing);
    EXPECT_EQ(t.distance, k.distance);
  }
  s.AzToggle = true;
  s.DistPrec = 2;
  const CourseText az = CourseLabel(100, -100, s);
  EXPECT_EQ(az.bearing,
            "AZ 315\xC2\xB0"
            "00'00\"");
  EXPECT_EQ(az.distance, "141.42'");
}

TEST(Sheet, CurveDataComeFromTheProgramsCurveGeometry) {
  // A quarter circle of radius 100 to the right, from north of the centre round to its east.
  const CurveText t = CurveLabel(1100, 1000, 1000, 1000, 1000, 1100, Settings{});
  EXPECT_EQ(t.delta,
            "90\xC2\xB0"
            "00'00\"");
  EXPECT_EQ(t.radius, "100.000'");
  EXPECT_EQ(t.length, "157.080'");
  EXPECT_EQ(t.chordBearing,
            "S 45\xC2\xB0"
            "00'00\" E");
  EXPECT_EQ(t.chord, "141.421'");
}

TEST(Sheet, CourseTextsReadUprightAboveTheMidpointOfTheirLines) {
  // Lines in eight directions from a centre; each text reads left to right, or bottom to top
  // on a vertical line, and stands near the line's midpoint.
  Store store(20);
  store.StorePoint(1, 5000, 5000, false, "");
  const double dirs[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int k = 0; k < 8; ++k) {
    store.StorePoint(k + 2, 5000 + 400 * dirs[k][0], 5000 + 400 * dirs[k][1] + 1e-9, false, "");
    store.AddLine(1, k + 2);
  }
  store.BuildPlotList();
  const SheetResult r = LayOutSheet(store, Settings{}, At("ANSI-D", 100));
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  const Sheet& sh = r.sheet;
  int courses = 0;
  for (const SheetText& t : sh.job.texts) {
    if (t.text.find('\'') == std::string::npos) continue;
    ++courses;
    EXPECT_GT(std::cos(t.angle), -1e-9) << t.text;
    if (std::abs(std::cos(t.angle)) < 1e-6) {
      EXPECT_LT(std::sin(t.angle), 0) << t.text;
    }
    // The text's middle lies within a few points of one line's midpoint.
    const double w = EstimatedTextWidth(t.text, t.size);
    const double mx = t.x + std::cos(t.angle) * w / 2, my = t.y + std::sin(t.angle) * w / 2;
    double best = 1e9;
    for (int k = 0; k < 8; ++k)
      best = std::min(
          best, std::hypot(mx - sh.X(5000 + 200 * dirs[k][1]), my - sh.Y(5000 + 200 * dirs[k][0])));
    EXPECT_LT(best, 4) << t.text;
  }
  EXPECT_EQ(courses, 8);
}

TEST(Sheet, TextsLongerThanTheirLinesGoToTheTableOrBesideWithALeader) {
  Store store(10);
  store.StorePoint(1, 5000, 5000, false, "");
  store.StorePoint(2, 5000, 5030, false, "");  // 30' at 1" = 50': 0.6", shorter than its text
  store.StorePoint(3, 5300, 5000, false, "");  // and a long line whose text fits
  store.AddLine(1, 2);
  store.AddLine(1, 3);
  store.BuildPlotList();
  const SheetResult table = LayOutSheet(store, Settings{}, At("ANSI-B", 50));
  ASSERT_EQ(table.refusal, SheetRefusal::None);
  EXPECT_EQ(table.sheet.lineTableRows, 1);
  EXPECT_TRUE(FindText(table.sheet, "L1"));
  bool row = false;
  for (const SheetText& t : table.sheet.texts) row = row || t.text == "30.000'";
  EXPECT_TRUE(row);
  EXPECT_TRUE(FindText(table.sheet, "N 0\xC2\xB0"));  // the long line keeps its text

  SheetSettings leaders = At("ANSI-B", 50);
  leaders.longText = LongText::Leader;
  const SheetResult beside = LayOutSheet(store, Settings{}, leaders);
  EXPECT_EQ(beside.sheet.lineTableRows, 0);
  const SheetText* t = FindText(beside.sheet, "N 90\xC2\xB0");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->angle, 0);
  // The leader runs from the line's midpoint.
  const double mx = beside.sheet.X(5015), my = beside.sheet.Y(5000);
  bool leader = false;
  for (const SheetLine& l : beside.sheet.job.lines)
    leader = leader || (std::abs(l.x1 - mx) < 1e-6 && std::abs(l.y1 - my) < 1e-6);
  EXPECT_TRUE(leader);
}

TEST(Sheet, CurvesGoToTheCurveTableOrBesideTheArc) {
  Store store(10);
  store.StorePoint(1, 1100, 1000, false, "");
  store.StorePoint(2, 1000, 1000, false, "");
  store.StorePoint(3, 1000, 1100, false, "");
  store.AddCurve(1, 2, 3);
  store.BuildPlotList();
  const SheetResult r = LayOutSheet(store, Settings{}, At("ANSI-B", 50));
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  EXPECT_EQ(r.sheet.curveTableRows, 1);
  ASSERT_EQ(r.sheet.job.arcs.size(), 1u);
  EXPECT_TRUE(r.sheet.job.arcs[0].clockwise);
  EXPECT_NEAR(r.sheet.job.arcs[0].radius, 100.0 / 50 * 72, 1e-9);
  SheetSettings beside = At("ANSI-B", 50);
  beside.curvesInTable = false;
  const SheetResult b = LayOutSheet(store, Settings{}, beside);
  EXPECT_EQ(b.sheet.curveTableRows, 0);
  EXPECT_TRUE(FindText(b.sheet, "R=100.000'"));
  EXPECT_TRUE(FindText(b.sheet, "L=157.080'"));
}

TEST(Sheet, LabelsOfClosePointsDoNotCoverEachOther) {
  // Three points a foot apart at 1" = 50' (1.4 points on paper), each with three label rows.
  Store store(10);
  for (int n = 1; n <= 3; ++n) {
    store.StorePoint(n, 5000 + n, 5000 + n, false, "");
    store.PointTable[static_cast<size_t>(n)].Elevation = 100.5f + n;
    store.SetDescription(n, "IRON PIN");
  }
  store.BuildPlotList();
  const SheetResult r = LayOutSheet(store, Settings{}, At("ANSI-A", 50));
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  std::vector<Box> boxes;
  for (const SheetText& t : r.sheet.job.texts)
    boxes.push_back({t.x, t.y - t.size * 0.8, t.x + EstimatedTextWidth(t.text, t.size), t.y});
  ASSERT_EQ(boxes.size(), 9u);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
          << r.sheet.job.texts[i].text << " / " << r.sheet.job.texts[j].text;
}

// The box of a level text as the tests see it.
Box LevelBox(const SheetText& t) {
  return {t.x, t.y - t.size * 0.8, t.x + EstimatedTextWidth(t.text, t.size), t.y};
}

// Contours at the lot: a level minor one, a level index one through the lot's middle with a
// point on it, and an index one drawn westward.
TEST(SheetContours, IndexHeavierLabelledUprightTheLineBrokenClearOfPointLabels) {
  Lot lot;
  lot.store.StorePoint(6, 5075, 5100, false, "");
  lot.store.SetDescription(6, "MONUMENT");
  lot.store.BuildPlotList();
  std::vector<DxfContour> contours(3);
  contours[0] = {101, false, false, {{5000, 5050}, {5200, 5050}}};
  contours[1] = {102.5, true, false, {{5000, 5075}, {5100, 5075}, {5200, 5075}}};
  contours[2] = {105, true, false, {{5190, 5120}, {5010, 5120}}};
  SheetSettings s = At("ANSI-A", 50);
  const SheetResult r = LayOutSheet(lot.store, lot.settings, s, EstimatedTextWidth, contours);
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  const Sheet& sheet = r.sheet;

  // The pens: index heavier than minor, both as the settings give them in mm.
  double minorWidth = 0, indexWidth = 0;
  for (const SheetPath& p : sheet.job.contours) {
    ASSERT_GE(p.xy.size(), 4u);
    (std::abs(p.xy[1] - sheet.Y(5050)) < 1e-9 ? minorWidth : indexWidth) = p.width;
  }
  EXPECT_NEAR(minorWidth, s.minorPen * 72 / 25.4, 1e-9);
  EXPECT_NEAR(indexWidth, s.indexPen * 72 / 25.4, 1e-9);

  struct Want {
    const char* text;
    double north;  // the contour's
  };
  for (const Want& w : {Want{"102.5", 5075}, Want{"105", 5120}}) {
    SCOPED_TRACE(w.text);
    const SheetText* label = nullptr;
    for (const SheetText& t : sheet.job.texts)
      if (t.text == w.text) label = &t;
    ASSERT_TRUE(label);
    // Upright on the level contour, the figures' middle on its line, within the lot.
    EXPECT_NEAR(label->angle, 0, 1e-9);
    const Box box = LevelBox(*label);
    EXPECT_NEAR((box.top + box.bottom) / 2 + label->size * 0.1, sheet.Y(w.north), 1);
    EXPECT_GT(box.left, sheet.X(5000));
    EXPECT_LT(box.right, sheet.X(5200));
    // The contour stops short of it on both sides.
    for (const SheetPath& p : sheet.job.contours)
      for (size_t k = 0; k + 3 < p.xy.size(); k += 2) {
        if (std::abs(p.xy[k + 1] - sheet.Y(w.north)) > 1e-9) continue;
        const double a = std::min(p.xy[k], p.xy[k + 2]), b = std::max(p.xy[k], p.xy[k + 2]);
        EXPECT_TRUE(b <= box.left || a >= box.right) << a << " " << b;
      }
    // It covers no other text: not the point's label, not a course's figures.
    for (const SheetText& t : sheet.job.texts)
      if (&t != label && std::abs(t.angle) < 1e-9) {
        EXPECT_FALSE(LevelBox(t).Overlaps(box)) << t.text;
      }
  }
  // The minor contour has no label.
  for (const SheetText& t : sheet.job.texts) EXPECT_NE(t.text, "101");

  // Turned off, none of it.
  s.contours = false;
  const SheetResult off = LayOutSheet(lot.store, lot.settings, s, EstimatedTextWidth, contours);
  EXPECT_TRUE(off.sheet.job.contours.empty());
  for (const SheetText& t : off.sheet.job.texts) EXPECT_NE(t.text, "102.5");
}

// A label reads upright whichever way its contour was drawn, and sits only on a stretch
// straight enough to carry it.
TEST(SheetContours, LabelsReadUprightOnStraightStretches) {
  Lot lot;
  const test::Case<std::vector<std::array<double, 2>>, double> cases[] = {
      {"drawn westward", {{5190, 5100}, {5010, 5100}}, 0},
      {"drawn southward", {{5100, 5240}, {5100, 5010}}, -kPi / 2},
      {"drawn northward", {{5100, 5010}, {5100, 5240}}, -kPi / 2},
      {"drawn south-west", {{5190, 5190}, {5010, 5010}}, -kPi / 4},
      // A zigzag of 2-foot teeth (under 3 points on paper) has no stretch to carry a label.
      {"a zigzag",
       {{5010, 5100},
        {5012, 5102},
        {5014, 5100},
        {5016, 5102},
        {5018, 5100},
        {5020, 5102},
        {5022, 5100},
        {5024, 5102},
        {5026, 5100}},
       99},
  };
  test::ForEachCase(cases, [&lot](const auto& c) {
    const std::vector<DxfContour> contours = {{110, true, false, c.input}};
    const SheetResult r =
        LayOutSheet(lot.store, lot.settings, At("ANSI-A", 50), EstimatedTextWidth, contours);
    const SheetText* label = nullptr;
    for (const SheetText& t : r.sheet.job.texts)
      if (t.text == "110") label = &t;
    if (c.want == 99) {
      EXPECT_FALSE(label);
      return;
    }
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->angle, c.want, 1e-9);
  });
}

TEST(Sheet, TheGridIsDrawnAtItsIntervalAndLabelled) {
  Lot lot;
  SheetSettings s = At("ANSI-A", 50);
  s.grid = 100;
  const SheetResult r = LayOutSheet(lot.store, lot.settings, s);
  ASSERT_EQ(r.refusal, SheetRefusal::None);
  std::vector<std::string> labels;
  for (const SheetText& t : r.sheet.texts)
    if (t.text.rfind("N ", 0) == 0 || t.text.rfind("E ", 0) == 0) labels.push_back(t.text);
  // The drawing area spans 9.5" by 5.75" at 50' to the inch round the lot's centre
  // (5125 N, 5100 E): eastings 4862.5 to 5337.5, northings 4981.25 to 5268.75.
  EXPECT_EQ(labels, (std::vector<std::string>{"E 4900", "E 5000", "E 5100", "E 5200", "E 5300",
                                              "N 5000", "N 5100", "N 5200"}));
  // Each grid line stands where its coordinate falls at the scale.
  bool line5100 = false;
  for (const SheetLine& l : r.sheet.lines)
    line5100 = line5100 || (l.x1 == l.x2 && std::abs(l.x1 - r.sheet.X(5100)) < 1e-9);
  EXPECT_TRUE(line5100);
}

TEST(Sheet, SettingsAndLayersSurviveTheirWayThroughPlotIni) {
  SheetSettings s;
  s.sheet = "ARCH-D";
  s.portrait = true;
  s.feetPerInch = 40;
  s.placed = true;
  s.centreN = 5100.25;
  s.centreE = -20;
  s.longText = LongText::Leader;
  s.curvesInTable = false;
  s.annotateLines[3] = false;
  s.labelPoints[6] = false;
  s.pen[2] = 0.7;
  s.colour[4] = 0xC00000;
  s.showElevations = false;
  s.grid = 100;
  s.contours = false;
  s.indexPen = 0.7;
  s.contourColour = 0x00A000;
  s.project = "LOT 12, BLOCK \"A\"";
  s.licence = "LS 4567";
  Store layers(10);
  layers.SetLayerName(3, "BNDRY");
  layers.LayerLinetype[3] = 4;
  layers.LayerLinetype[8] = 2;
  const std::string ini = FormatPlotIni(layers, FormatSheetSettings(s));

  // PLATRIX's reader finds the names and line types.
  Store read(10);
  ParsePlotIni(ini, read);
  EXPECT_EQ(read.LayerName[3], "BNDRY    ");
  EXPECT_EQ(read.LayerName[1], "CONTROL  ");
  EXPECT_EQ(read.LayerLinetype[3], 4);
  EXPECT_EQ(ini.substr(0, 11), "NET, 2 \r\nCO");

  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(ini), back);
  EXPECT_EQ(FormatSheetSettings(back), FormatSheetSettings(s));
  EXPECT_EQ(back.project, "LOT 12, BLOCK 'A'");
  EXPECT_EQ(back.colour[4], 0xC00000u);
  EXPECT_FALSE(back.contours);
  EXPECT_EQ(back.contourColour, 0x00A000u);

  // A file in the reader's form, written by hand: the layers arrive; no sheet lines, defaults.
  const std::string hand = "NET, 1\r\nCONTOUR, 1\r\nL1,CTRL,2\r\nL2,TOPO,3\r\nL3,LOT LINES,4\r\n";
  Store h(10);
  ParsePlotIni(hand, h);
  EXPECT_EQ(h.LayerName[3], "LOT LINES");
  EXPECT_EQ(h.LayerLinetype[2], 3);
  EXPECT_EQ(h.LayerName[4], "EASEMENT ");  // the damaged file was read as far as it goes
  EXPECT_EQ(PlotIniTrailer(hand), "");
  SheetSettings d;
  ParseSheetSettings(PlotIniTrailer(hand + "L4,X,1\r\nL5,X,1\r\nL6,X,1\r\nL7,X,1\r\n"
                                           "Scale, nonsense\r\nSheet, A2\r\n"),
                     d);
  EXPECT_EQ(d.feetPerInch, 0);
  EXPECT_EQ(d.sheet, "A2");
}

}  // namespace
}  // namespace platrix
