// The linework editor in the viewer on a headless console: the store it leaves, the prompt row
// and messages it showed, and the plot it changed.
#include "viewer/linework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "viewer_fixture.h"

namespace platrix {
namespace {

using Line = std::pair<int, int>;
struct Curve {
  int start, radius, end;
  bool operator==(const Curve&) const = default;
};

// A prompt row: texts at their columns, blanks elsewhere.
std::string Row(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string row(80, ' ');
  for (const auto& [col, text] : parts)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

struct Editor : test::ViewerTest {
  // Points 5..8, 10..12 and 40 around N 5000, E 5000; 20 is the centre of a circle of 500
  // feet through 10 and 30. HighPt is 40.
  void Job() {
    Point(5, 5000, 5000, 2);
    Point(6, 5000, 5400, 1);
    Point(7, 5400, 5400);
    Point(8, 5400, 5000);
    Point(10, 4500, 6000, 3);
    Point(11, 4500, 6300);
    Point(12, 4500, 6600);
    Point(20, 4500, 5500);
    Point(30, 5000, 5500);
    Point(40, 4000, 4000);
  }
  void Edit(const std::string& keys, PlotMode mode = PlotMode::Draw) {
    Start("<Wait 1>" + keys);
    Job();
    Run(mode);
  }
  std::vector<Line> Lines() const {
    std::vector<Line> out;
    const LineTable& l = app->store.LineList;
    for (int i = 1; i < l.NextLine; ++i)
      if (l.FromPt[static_cast<size_t>(i)] > 0)
        out.emplace_back(l.FromPt[static_cast<size_t>(i)], l.ToPt[static_cast<size_t>(i)]);
    return out;
  }
  std::vector<Curve> Curves() const {
    std::vector<Curve> out;
    const CurveTable& c = app->store.CurveList;
    for (int i = 1; i < c.NextCurve; ++i)
      if (c.RadiusPt[static_cast<size_t>(i)] > 0)
        out.push_back({c.StartPt[static_cast<size_t>(i)], c.RadiusPt[static_cast<size_t>(i)],
                       c.EndPt[static_cast<size_t>(i)]});
    return out;
  }
  bool Showed(const std::string& row) const {
    return std::find(fe->rows.begin(), fe->rows.end(), row) != fe->rows.end();
  }
  // A message seen at its column, with anything before it.
  bool ShowedAt(const std::string& text, int col) const {
    return std::any_of(fe->rows.begin(), fe->rows.end(), [&](const std::string& r) {
      return r.compare(static_cast<size_t>(col - 1), std::string::npos,
                       text + std::string(static_cast<size_t>(81 - col) - text.size(), ' ')) == 0;
    });
  }
};

TEST_F(Editor, ChainOfPointsDrawsLineAfterLine) {
  Edit("5<Enter>6<Enter>7<Enter>8<Enter><Wait 1><Esc><Esc>");
  EXPECT_EQ(Lines(), (std::vector<Line>{{5, 6}, {6, 7}, {7, 8}}));
  EXPECT_EQ(app->store.LineList.NextLine, 4);
  EXPECT_EQ(app->store.CurPt, 8);
  EXPECT_TRUE(
      Showed(Row({{1, "  Draw Line From Point: "}, {25, "5"}, {35, "To Point: "}, {45, "6"}})));
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "8"}, {35, "To Point: "}})));
  // Each line at once, in the colour and linetype of its from point's layer.
  EXPECT_EQ(ColourAt(5000, 5200), 2);
  EXPECT_EQ(ColourAt(5200, 5400), 1);
}

TEST_F(Editor, DuplicateLineIsRefusedAndTheChainGoesOn) {
  Start("<Wait 1>5<Enter>6<Enter>7<Enter><Esc><Esc>");
  Job();
  app->store.AppendLine(6, 5);
  Run(PlotMode::Draw);
  EXPECT_TRUE(ShowedAt("DUPLICATE LINE", 67));
  EXPECT_EQ(Lines(), (std::vector<Line>{{6, 5}, {6, 7}}));
  EXPECT_EQ(app->store.CurPt, 7);
  EXPECT_GE(con->ToneCount(), 1);
  EXPECT_GE(con->Ticks(), 9);  // the message stays for its pause
}

TEST_F(Editor, PlusTakesTheNextNumber) {
  Edit("10<Enter>+<Esc><Esc>");
  EXPECT_EQ(Lines(), (std::vector<Line>{{10, 11}}));
  EXPECT_EQ(app->store.CurPt, 11);
}

TEST_F(Editor, NegativeToPointIsARadiusPointAndTheCurveIsStored) {
  Edit("10<Enter>-20<Enter>30<Enter><Wait 1><Esc><Esc>");
  EXPECT_EQ(Curves(), (std::vector<Curve>{{10, 20, 30}}));
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(app->store.CurveList.NextCurve, 2);
  EXPECT_EQ(app->store.CurPt, 30);
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "},
                          {25, "10"},
                          {35, "Radius Pt: 20"},
                          {55, "EC: "},
                          {59, "30"}})));
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "30"}, {35, "To Point: "}})));
  // The quarter from east to north of the centre, in the colour of layer 3.
  const double a = std::numbers::pi / 4;
  EXPECT_EQ(ColourAt(4500 + 500 * std::sin(a), 5500 + 500 * std::cos(a)), 3);
}

TEST_F(Editor, LineOrCurveBackToItsOwnPointIsRefusedWithABeep) {
  struct Want {
    std::vector<Line> lines;
    std::vector<Curve> curves;
  };
  const test::Row<const char*, Want> cases[] = {
      // The from point stays; the next number goes on from it.
      {"5<Enter>5<Enter>6<Enter><Wait 1><Esc><Esc>", {{{5, 6}}, {}}},
      // The end number stays in its field to be corrected.
      {"10<Enter>-20<Enter>10<Enter><BS><BS>30<Enter><Wait 1><Esc><Esc>", {{}, {{10, 20, 30}}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Edit(c.input);
    EXPECT_EQ(Lines(), c.want.lines) << c.input;
    EXPECT_EQ(Curves(), c.want.curves) << c.input;
    EXPECT_EQ(con->ToneCount(), 1) << c.input;
  });
}

TEST_F(Editor, PlusInRadiusModeTakesTheNumberAfterTheRadiusPoint) {
  Start("<Wait 1>10<Enter>-11<Enter>+<Esc><Esc>");
  Job();
  Point(12, 4800, 6300);  // 300 feet from 11, as 10 is
  Run(PlotMode::Draw);
  EXPECT_EQ(Curves(), (std::vector<Curve>{{10, 11, 12}}));
}

struct RadiusCase {
  const char* name;
  double offset;  // feet 30 lies off the circle through 10
  bool stored;
};

class EditorRadii : public Editor, public testing::WithParamInterface<RadiusCase> {};

TEST_P(EditorRadii, EndMustLieOnTheCircleWithinATenthOfAFoot) {
  Start("<Wait 1>10<Enter>-20<Enter>30<Enter><Esc><Esc><Esc>");
  Job();
  Point(30, 5000 + GetParam().offset, 5500);
  Run(PlotMode::Draw);
  EXPECT_EQ(Curves().size(), GetParam().stored ? 1u : 0u);
  EXPECT_EQ(ShowedAt("RADII NOT EQUAL", 66), !GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Offsets, EditorRadii,
                         testing::Values(RadiusCase{"OnTheCircle", 0, true},
                                         RadiusCase{"FiveHundredthsOff", 0.05, true},
                                         RadiusCase{"TwoTenthsOut", 0.2, false},
                                         RadiusCase{"TwoTenthsIn", -0.2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, DuplicateCurveInEitherOrderIsRefused) {
  Start("<Wait 1>10<Enter>-20<Enter>30<Enter><Esc><Esc>");
  Job();
  app->store.AppendCurve(30, 20, 10);
  Run(PlotMode::Draw);
  EXPECT_TRUE(ShowedAt("DUPLICATE CURVE", 66));
  EXPECT_EQ(Curves(), (std::vector<Curve>{{30, 20, 10}}));
  EXPECT_EQ(app->store.CurPt, 30);
}

TEST_F(Editor, ErasingTakesEveryCopyOfTheLineOffThePlot) {
  Start("<Wait 1>5<Enter>6<Enter><Wait 1><Esc><Esc>");
  Job();
  app->store.AppendLine(5, 6);
  app->store.AppendLine(6, 5);
  app->store.AppendLine(5, 6);
  app->store.AppendLine(6, 7);
  Run(PlotMode::Erase);
  EXPECT_EQ(Lines(), (std::vector<Line>{{6, 7}}));
  EXPECT_EQ(app->store.LineList.FromPt[1], -1);
  EXPECT_EQ(app->store.LineList.ToPt[3], -1);
  EXPECT_EQ(app->store.LineList.NextLine, 5);
  EXPECT_EQ(app->store.CurPt, 6);
  EXPECT_EQ(ColourAt(5000, 5200), 0);
  EXPECT_EQ(ColourAt(5200, 5400), 1);
}

TEST_F(Editor, ErasingFromTheOtherEndLeavesNoGhost) {
  // Drawn from a point on layer 3 (colour 3) to one on another layer, erased the other way.
  struct Given {
    int from, to;
  };
  const test::Row<Given> cases[] = {{{10, 5}}, {{11, 8}}, {{12, 7}}, {{10, 8}}};
  test::ForEachCase(cases, [&](const auto& c) {
    const std::string from = std::to_string(c.input.from), to = std::to_string(c.input.to);
    Start("<Wait 1>" + from + "<Enter>" + to + "<Enter><Wait 1><Esc><Esc>" + "<Wait 1>" + to +
          "<Enter>" + from + "<Enter><Wait 1><Esc><Esc>");
    Job();
    Point(11, 4500, 6300, 3);
    Point(12, 4500, 6600, 3);
    const PointRecord& a = app->store.PointTable[static_cast<size_t>(c.input.from)];
    const PointRecord& b = app->store.PointTable[static_cast<size_t>(c.input.to)];
    // The pixels along the line, away from the point marks and labels at its ends.
    auto lineColourPixels = [&] {
      const CanvasPoint p = PixelOf(a.Northing(), a.Easting());
      const CanvasPoint q = PixelOf(b.Northing(), b.Easting());
      const double len = std::hypot(q.x - p.x, q.y - p.y);
      int count = 0;
      for (int y = 0; y < fe->height; ++y) {
        for (int x = 0; x < fe->width; ++x) {
          const double t = ((x - p.x) * (q.x - p.x) + (y - p.y) * (q.y - p.y)) / (len * len);
          if (t * len < 16 || (1 - t) * len < 16) continue;
          const double off = std::fabs((x - p.x) * (q.y - p.y) - (y - p.y) * (q.x - p.x)) / len;
          if (off <= 1.5 && fe->Pixel(x, y) == 3) ++count;
        }
      }
      return count;
    };
    Run(PlotMode::Draw);
    ASSERT_EQ(Lines(), (std::vector<Line>{{c.input.from, c.input.to}})) << from << "-" << to;
    EXPECT_GT(lineColourPixels(), 20) << from << "-" << to << ": drawn";
    Run(PlotMode::Erase);
    EXPECT_TRUE(Lines().empty()) << from << "-" << to;
    EXPECT_EQ(lineColourPixels(), 0) << from << "-" << to << ": erased as " << to << "-" << from;
  });
}

TEST_F(Editor, LineNotFoundKeepsTheFromPoint) {
  Start("<Wait 1>5<Enter>7<Enter>6<Enter><Esc><Esc>");
  Job();
  app->store.AppendLine(5, 6);
  app->store.CurPt = 40;
  Run(PlotMode::Erase);
  EXPECT_TRUE(ShowedAt("LINE NOT FOUND", 67));
  EXPECT_TRUE(Lines().empty());  // 5-6 went with the same from point
  EXPECT_EQ(app->store.CurPt, 6);
}

TEST_F(Editor, ErasingACurveAndACurveNotFound) {
  Start("<Wait 1>30<Enter>-20<Enter>10<Enter>-20<Enter>30<Enter><Esc><Esc><Esc>");
  Job();
  app->store.AppendCurve(10, 20, 30);
  Run(PlotMode::Erase);
  EXPECT_TRUE(Curves().empty());
  EXPECT_EQ(app->store.CurveList.RadiusPt[1], -1);
  EXPECT_TRUE(ShowedAt("CURVE NOT FOUND", 66));  // the second time
  const double a = std::numbers::pi / 4;
  EXPECT_EQ(ColourAt(4500 + 500 * std::sin(a), 5500 + 500 * std::cos(a)), 0);
}

struct MessageCase {
  const char* name;
  const char* keys;
  PlotMode mode;
  bool lineStored, curveStored;  // 5-6 and (10, 20, 30) are in the store beforehand
  const char* text;
  int col;
};

class EditorMessages : public Editor, public testing::WithParamInterface<MessageCase> {};

TEST_P(EditorMessages, MessageBeepsStaysNineTicksAndIsWiped) {
  const MessageCase& c = GetParam();
  Start(std::string("<Wait 1>") + c.keys + "<Esc><Esc><Esc>");
  Job();
  if (c.lineStored) app->store.AppendLine(5, 6);
  if (c.curveStored) app->store.AppendCurve(10, 20, 30);
  const int lines = app->store.LineList.NextLine;
  const int curves = app->store.CurveList.NextCurve;
  Run(c.mode);
  EXPECT_EQ(con->ToneCount(), 1);
  EXPECT_EQ(con->Ticks(), 1 + 9);
  // The row at the pause holds the message at its column; the next one has it wiped.
  const std::string text = c.text;
  auto shown = std::find_if(fe->rows.begin(), fe->rows.end(), [&](const std::string& r) {
    return r.compare(static_cast<size_t>(c.col - 1), text.size(), text) == 0;
  });
  ASSERT_NE(shown, fe->rows.end());
  ASSERT_NE(shown + 1, fe->rows.end());
  EXPECT_EQ(shown[1].substr(61), std::string(19, ' '));
  EXPECT_EQ(app->store.LineList.NextLine, lines) << "a refusal changes nothing";
  EXPECT_EQ(app->store.CurveList.NextCurve, curves);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EditorMessages,
    testing::Values(MessageCase{"NoPointThatHigh", "41", PlotMode::Draw, false, false,
                                "NO POINT THAT HIGH", 63},
                    MessageCase{"NoSuchFromPoint", "9<Enter>", PlotMode::Draw, false, false,
                                "POINT DOESN'T EXIST", 62},
                    MessageCase{"NoSuchEndPoint", "10<Enter>-20<Enter>9<Enter>", PlotMode::Draw,
                                false, false, "POINT DOESN'T EXIST", 62},
                    MessageCase{"DuplicateLine", "6<Enter>5<Enter>", PlotMode::Draw, true, false,
                                "DUPLICATE LINE", 67},
                    MessageCase{"LineNotFound", "5<Enter>7<Enter>", PlotMode::Erase, true, false,
                                "LINE NOT FOUND", 67},
                    MessageCase{"RadiiNotEqual", "10<Enter>-20<Enter>11<Enter>", PlotMode::Draw,
                                false, false, "RADII NOT EQUAL", 66},
                    MessageCase{"DuplicateCurve", "30<Enter>-20<Enter>10<Enter>", PlotMode::Draw,
                                false, true, "DUPLICATE CURVE", 66},
                    MessageCase{"CurveNotFound", "10<Enter>-20<Enter>30<Enter>", PlotMode::Erase,
                                false, false, "CURVE NOT FOUND", 66}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, EndOfCurveRefusalsLeaveTheNumberToCorrect) {
  Edit("10<Enter>-20<Enter>9<Enter><BS>30<Enter><Esc><Esc>");
  // After the message the number is still there, and Backspace takes it away.
  const auto message = std::find_if(fe->rows.begin(), fe->rows.end(), [](const std::string& r) {
    return r.find("POINT DOESN'T EXIST") != std::string::npos;
  });
  ASSERT_NE(message, fe->rows.end());
  ASSERT_NE(message + 1, fe->rows.end());
  EXPECT_EQ(message[1], Row({{1, "  Draw Line From Point: "},
                             {25, "10"},
                             {35, "Radius Pt: 20"},
                             {55, "EC: "},
                             {59, "9"}}));
  EXPECT_EQ(Curves(), (std::vector<Curve>{{10, 20, 30}}));
}

struct EscCase {
  const char* name;
  const char* keys;
  std::vector<Line> lines;
};

class EditorEsc : public Editor, public testing::WithParamInterface<EscCase> {};

TEST_P(EditorEsc, EscBacksUpOneStep) {
  Edit(std::string(GetParam().keys) + "<Esc><Esc>");
  EXPECT_EQ(Lines(), GetParam().lines);
  EXPECT_TRUE(Curves().empty());
  EXPECT_EQ(con->ScreenState().graphics, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, EditorEsc,
    testing::Values(
        // Radius mode: the curve is given up and the to point is asked from the same point.
        EscCase{"InRadiusMode", "10<Enter>-20<Enter>3<Esc>11<Enter>", {{10, 11}}},
        // To field: the from point is dropped.
        EscCase{"InTheToField", "10<Enter>1<Esc>11<Enter>12<Enter>", {{11, 12}}},
        // No from point: the viewer closes at once.
        EscCase{"WithNoFromPoint", "<Esc>5<Enter>6<Enter>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, EscRowsBlankTheStepsGivenUp) {
  Edit("10<Enter>-20<Enter><Esc><Esc><Esc>");
  const std::string word = "  Draw Line From Point: ";
  EXPECT_TRUE(Showed(Row({{1, word}, {25, "10"}, {35, "To Point: "}})));
  EXPECT_TRUE(Showed(Row({{1, word}})));
}

TEST_F(Editor, DigitsAboveHighPtAreRefused) {
  Edit("4<Wait 1>1<Enter>5<Enter><Esc><Esc>");
  EXPECT_TRUE(ShowedAt("NO POINT THAT HIGH", 63));
  // "41" never came: the from point is 4... which does not exist; 5 then starts.
  EXPECT_TRUE(ShowedAt("POINT DOESN'T EXIST", 62));
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "4"}})));
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "5"}, {35, "To Point: "}})));
}

TEST_F(Editor, PointNeedsBothPlotCopies) {
  Start("<Wait 1>9<Enter>5<Enter>9<Enter><Esc><Esc>");
  Job();
  Point(9, 5000, 0);  // a point on easting 0 cannot be drawn to
  Run(PlotMode::Draw);
  EXPECT_TRUE(ShowedAt("POINT DOESN'T EXIST", 62));
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {35, "To Point: "}, {25, "5"}})));
}

TEST_F(Editor, BackspaceAndModeSwitch) {
  Start("<Wait 1>12<BS>0<Enter>11<Enter>e10<Enter><Esc><Esc>");
  Job();
  Run(PlotMode::Draw);
  // Drawn 10-11, then erased again going back from 11 to 10.
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(app->store.LineList.NextLine, 2);
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "1"}})));
  EXPECT_TRUE(Showed(Row({{1, " Erase Line From Point: "}, {25, "11"}, {35, "To Point: "}})));
}

TEST_F(Editor, PanningKeepsWhatIsBeingTyped) {
  Edit("10<Enter><PgDn><Wait 1>11<Enter><Esc><Esc>");
  EXPECT_EQ(Lines(), (std::vector<Line>{{10, 11}}));
  EXPECT_TRUE(Showed(Row({{1, "  Draw Line From Point: "}, {25, "10"}, {35, "To Point: "}})));
}

TEST_F(Editor, FullLineListTakesNothingAndDrawsNothing) {
  Start("<Wait 1>5<Enter>6<Enter><Wait 1><Esc><Esc>");
  Job();
  for (int i = 0; i < app->store.MaxPts; ++i) app->store.AppendLine(40, 40);
  ASSERT_TRUE(app->store.LineListFull());
  Run(PlotMode::Draw);
  EXPECT_FALSE(app->store.HasLine(5, 6));
  EXPECT_EQ(ColourAt(5000, 5200), 0);
  EXPECT_EQ(app->store.CurPt, 6);
}

}  // namespace
}  // namespace platrix
