// Inverse, radial inverse and lot summary: the curve figures alone, then the commands run on a
// headless console with points put straight into the store.
#include "commands/cogo/inverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app_fixture.h"
#include "cases.h"
#include "core/inversegeometry.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix {
namespace {

// ---- The figures

TEST(CurveDelta, ShortWayRoundAndItsSide) {
  struct Given {
    double az1, az2;
    int previous;
  };
  struct Want {
    double delta;
    int side;
  };
  const test::Case<Given, Want> cases[] = {
      {"radius turns clockwise", {0, 90, kLeftSide}, {90, kRightSide}},
      {"radius turns anticlockwise", {90, 0, kRightSide}, {90, kLeftSide}},
      {"clockwise across north", {350, 10, kLeftSide}, {20, kRightSide}},
      {"anticlockwise across north", {10, 350, kRightSide}, {20, kLeftSide}},
      {"half circle keeps a left side", {0, 180, kLeftSide}, {180, kLeftSide}},
      {"half circle keeps a right side", {180, 0, kRightSide}, {180, kRightSide}},
      {"no turn keeps the side", {45, 45, kLeftSide}, {0, kLeftSide}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const CurveTurn t = CurveDelta(c.input.az1, c.input.az2, c.input.previous);
    EXPECT_DOUBLE_EQ(t.delta, c.want.delta);
    EXPECT_EQ(t.side, c.want.side);
  });
}

TEST(CurveCourse, RadiiWithinTheToleranceMakeOneCurve) {
  // The input, endEast: the end point lies east of the centre at this easting
  const test::Row<double, bool> cases[] = {
      {1100.00, true}, {1100.01, true}, {1100.014, true}, {1100.016, false}, {1100.02, false}};
  test::ForEachCase(cases, [&](const auto& c) {
    // Start 100 ft north of the centre, end about 100 ft east: a quarter circle to the right.
    const CurveCourse k = SolveCurveCourse(1100, 1000, 1000, 1000, 1000, c.input, kLeftSide);
    EXPECT_EQ(k.radiiEqual, c.want) << c.input;
    EXPECT_NEAR(k.radius, (100 + c.input - 1000) / 2, 1e-9) << c.input;
    EXPECT_DOUBLE_EQ(k.turn.delta, 90) << c.input;
    EXPECT_EQ(k.turn.side, kRightSide) << c.input;
    EXPECT_DOUBLE_EQ(k.forwardAzimuth, 180) << "heading south at the end";
  });
}

TEST(CurveCourse, AreaIsTheChordTrapezoidLessTheSegment) {
  // Quarter circle of radius 100 to the right from (1100, 1000) to (1000, 1100) round
  // (1000, 1000): chord trapezoid (2*1000 + 100) * -100 / 2 = -105000, and the segment
  // 100^2 * (pi/4 - 1/2) = 2853.981635 with the program's pi.
  const CurveCourse k = SolveCurveCourse(1100, 1000, 1000, 1000, 1000, 1100, kRightSide);
  EXPECT_NEAR(k.area, -105000 - 2853.981635, 1e-6);
  EXPECT_EQ(k.toStart.code, 1);
  EXPECT_NEAR(k.toStart.bearing, 0, 1e-12);
  // The same arc walked back is a curve to the left and gives the segment back.
  const CurveCourse back = SolveCurveCourse(1000, 1100, 1000, 1000, 1100, 1000, kRightSide);
  EXPECT_EQ(back.turn.side, kLeftSide);
  EXPECT_NEAR(back.area, 105000 + 2853.981635, 1e-6);
  EXPECT_DOUBLE_EQ(back.forwardAzimuth, 270);
}

TEST(CurveCourse, CoincidentPointsGiveNoTurnAndNoNumbersOutOfNothing) {
  const CurveCourse same = SolveCurveCourse(1100, 1000, 1000, 1000, 1100, 1000, kLeftSide);
  EXPECT_TRUE(same.radiiEqual);
  EXPECT_EQ(same.turn.delta, 0);
  EXPECT_EQ(same.turn.side, kLeftSide);
  EXPECT_EQ(same.area, 0);
  const CurveCourse centre = SolveCurveCourse(1000, 1000, 1000, 1000, 1000, 1000, kRightSide);
  EXPECT_TRUE(std::isfinite(centre.area));
  EXPECT_EQ(centre.radius, 0);
}

// ---- The commands

// An App on a headless console whose printer is a file in a scratch directory; row 25 is
// noted each time the status line is redrawn, so that messages can be seen after they went.
struct InverseRun : ::testing::Test, test::AppOnScript<> {
  std::vector<std::string> row25;
  bool returned = false;  // the command came back by itself, not by the script running out

  // Each test starts the App with its key script, then puts its points and settings in.
  void Start(const std::string& keys) {
    row25.clear();
    StartApp(keys, test::AppSetup::Sized(4000, 212000));
    app->settings.AnglPrec = 1;
    app->settings.DistPrec = 2;
    app->ui.showStatus = [this] {
      row25.push_back(con->RowText(25));
      app->ShowStatus();
    };
  }

  void Point(int n, double north, double east) {
    app->store.StorePoint(n, north, east, false, "");
    app->store.CurPt = 0;
  }
  // The square 1-2-3-4 of 100 ft sides, and centres 5 (inside, for an arc bulging out of the
  // north side 2-3) and 6 (outside, for one bulging in).
  void Lot() {
    Point(1, 1000, 1000);
    Point(2, 1100, 1000);
    Point(3, 1100, 1100);
    Point(4, 1000, 1100);
    Point(5, 1050, 1050);
    Point(6, 1150, 1050);
  }

  // Runs the mode's menu item through the dispatch table, as the command loop does.
  void Run(int mode) {
    const int menu = mode == kLotSummaryMode ? 4 : 3;
    const int item = mode == kLotSummaryMode ? 11 : mode % 10;
    returned = false;
    try {
      Dispatch(*app, menu, item);
      returned = true;
    } catch (const ScriptEnded&) {
    }
  }

  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
  static std::string Pad78(const std::string& s) { return s + std::string(78 - s.size(), ' '); }
  std::string Printed() {
    con->PrinterPort().Flush();
    return tmp.Read("REPORT.PRN");
  }
  bool Noted(const std::string& text) const {
    for (const auto& r : row25)
      if (r.compare(0, text.size(), text) == 0) return true;
    return false;
  }
};

TEST_F(InverseRun, CourseLinesAtEachPrecision) {
  // 1 to 2: dN 123.45, dE 67.89; bearing atan(67.89/123.45) = 28.808121 degrees =
  // 28 48' 29.236", distance 140.886318.
  struct Given {
    int anglPrec, distPrec;
  };
  const test::Row<Given, const char*> cases[] = {
      {{1, 2}, "    NE  28.4829    140.89"},
      {{2, 3}, "    NE  28.48292    140.886"},
      {{1, 4}, "    NE  28.4829    140.8863"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start("1<Enter>2<Enter><Esc><Esc>");
    Point(1, 5000, 5000);
    Point(2, 5123.45, 5067.89);
    app->settings.AnglPrec = static_cast<int16_t>(c.input.anglPrec);
    app->settings.DistPrec = static_cast<int16_t>(c.input.distPrec);
    app->settings.PrToggle = true;
    Run(kInverseMode);
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(16), Pad78("INVERSE"));
    EXPECT_EQ(Work(17).substr(0, 5), "   1 ");
    EXPECT_EQ(Work(18), Pad78(c.want)) << c.input.anglPrec << c.input.distPrec;
    EXPECT_EQ(Work(19).substr(0, 5), "   2 ");
    const std::string printed = Printed();
    EXPECT_EQ(printed.substr(0, 9), " INVERSE\n");
    EXPECT_NE(printed.find("\n " + std::string(c.want) + "\n"), std::string::npos) << printed;
  });
}

TEST_F(InverseRun, WalkCarriesOnFromTheLastPointAndLeavesItsDirection) {
  Start("1<Enter>2<Enter>3<Enter><Esc><Esc>");
  Lot();
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(16), Pad78("    NE   0.0000    100.00"));
  EXPECT_EQ(Work(18), Pad78("    NE  90.0000    100.00"));
  EXPECT_EQ(app->store.CurPt, 3);
  EXPECT_EQ(app->cogo.CurCode, 1);
  EXPECT_NEAR(app->cogo.CurBearing, 90, 1e-9);
  EXPECT_NEAR(app->cogo.CurAzimuth, 90, 1e-9);
  EXPECT_DOUBLE_EQ(app->cogo.CurNorth, 1100);
  EXPECT_DOUBLE_EQ(app->cogo.CurEast, 1100);
  // 1-2 adds 1000 * 100, 2-3 runs east and adds nothing.
  EXPECT_DOUBLE_EQ(app->cogo.AreaSum, 100000);
  EXPECT_EQ(con->RowText(21), std::string(80, ' '));
  EXPECT_EQ(con->RowText(22), std::string(80, ' '));
  EXPECT_EQ(con->RowText(25).substr(0, 59),
            " <F4=Area> <F10=ViewPlot>       Toggles:      Mode:INVERSE ");
}

TEST_F(InverseRun, ToPointEqualToFromPoint) {
  Start("2<Enter>2<Enter><Esc><Esc>");
  Lot();
  app->cogo.AreaSum = 7;
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), Pad78("    NE   0.0000      0.00"));
  EXPECT_EQ(app->cogo.CurCode, 1);
  EXPECT_EQ(app->cogo.CurBearing, 0);
  EXPECT_EQ(app->cogo.AreaSum, 7);
}

TEST_F(InverseRun, WithTheLinesToggleACourseToItsOwnPointAddsNothing) {
  struct Want {
    int nextLine, nextCurve;
  };
  const test::Row<const char*, Want> cases[] = {
      {"2<Enter>2<Enter>3<Enter><Esc><Esc>", {2, 1}},  // 2-2 skipped, 2-3 added
      {"2<Enter>-5<Enter>2<Enter><Esc><Esc>", {1, 1}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Lot();
    app->settings.LinesToggle = true;
    Run(kInverseMode);
    ASSERT_TRUE(returned) << c.input;
    EXPECT_FALSE(app->store.HasLine(2, 2)) << c.input;
    EXPECT_EQ(app->store.LineList.NextLine, c.want.nextLine) << c.input;
    EXPECT_EQ(app->store.CurveList.NextCurve, c.want.nextCurve) << c.input;
  });
}

TEST_F(InverseRun, CurveEndingWhereItStartsHasNoDelta) {
  Start("2<Enter>-5<Enter>2<Enter><Esc><Esc>");
  Lot();
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(16), Pad78("    CURVE: DELTA =   0.0000 TO THE RIGHT, RADIUS =     70.71"));
  EXPECT_EQ(Work(17), Pad78("           ARC =      0.00, TAN =      0.00, CHORD =      0.00"));
  EXPECT_EQ(app->store.CurPt, 2);
}

TEST_F(InverseRun, RadialInverseMeasuresFromTheFixedPoint) {
  // 1 to 2 north 100, to 3 north-east 141.42, then "+" gives 1 + 1 = 2 again.
  Start("1<Enter>2<Enter>3<Enter>+<Esc><Esc>");
  Lot();
  app->cogo.AreaSum = 123;
  app->settings.PrToggle = true;
  Run(kRadialInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(12), Pad78("RADIAL INVERSE"));
  EXPECT_EQ(Work(14), Pad78("RAD NE   0.0000    100.00"));
  EXPECT_EQ(Work(16), Pad78("RAD NE  45.0000    141.42"));
  EXPECT_EQ(Work(18), Pad78("RAD NE   0.0000    100.00"));
  EXPECT_EQ(Work(19).substr(0, 5), "   2 ");
  EXPECT_EQ(app->cogo.AreaSum, 123);
  EXPECT_EQ(app->store.CurPt, 1);
  EXPECT_NE(Printed().find("\n RAD NE  45.0000    141.42\n"), std::string::npos);
  EXPECT_EQ(con->RowText(25).substr(0, 65),
            " <F10=ViewPlot>                 Toggles:P     Mode:RADIAL INVERSE");
}

TEST_F(InverseRun, RadialInverseRefusesCurves) {
  Start("1<Enter>-5<Enter><Esc><Esc>");
  Lot();
  Run(kRadialInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(19).substr(0, 5), "   5 ") << "the minus was refused, 5 taken";
}

TEST_F(InverseRun, MissingAndOutOfRangeToPointsAskAgain) {
  Start("1<Enter>9<Enter>-9<Enter>4001<Enter>2<Enter><Esc><Esc>");
  Lot();
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  int missing = 0;
  for (const auto& r : row25) missing += r.compare(0, 22, " POINT DOES NOT EXIST ") == 0;
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(Work(18), Pad78("    NE   0.0000    100.00"));
}

TEST_F(InverseRun, RadiiToleranceAtTheEndPoint) {
  // Start 100 ft north of centre 9; the end 100.02 ft east of it (point 8) is refused and
  // asked again, 100.01 ft (point 7) is taken with the mean radius.
  Start("1<Enter>-9<Enter>8<Enter>7<Enter><Esc><Esc>");
  Point(1, 1100, 1000);
  Point(9, 1000, 1000);
  Point(7, 1000, 1100.01);
  Point(8, 1000, 1100.02);
  app->settings.DistPrec = 3;
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  int unequal = 0;
  for (const auto& r : row25) unequal += r.compare(0, 19, " RADII ARE UNEQUAL ") == 0;
  EXPECT_EQ(unequal, 1);
  EXPECT_EQ(Work(15), Pad78("    RADIAL BEARING: NE   0.0000"));
  EXPECT_EQ(Work(16), Pad78("    CURVE: DELTA =  90.0000 TO THE RIGHT, RADIUS =    100.005"));
  EXPECT_EQ(Work(18).substr(0, 27), "   9 Radius Point          ");
  EXPECT_EQ(Work(19).substr(0, 27), "   7 End Curve             ");
  EXPECT_EQ(app->store.CurPt, 7);
  EXPECT_NEAR(app->cogo.CurAzimuth, 180, 1e-9);
  EXPECT_EQ(app->cogo.CurCode, 2);
}

TEST_F(InverseRun, RadialBearingLineOnPaperAndTheCurveInTheLinework) {
  Start("2<Enter>-5<Enter>3<Enter><Esc><Esc>");
  Lot();
  app->settings.PrToggle = true;
  app->settings.LinesToggle = true;
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  // From centre 5 to 2 the bearing is N 45 W.
  EXPECT_EQ(Work(15), Pad78("    RADIAL BEARING: NW  45.0000"));
  const std::string printed = Printed();
  EXPECT_NE(printed.find("\n     RADIAL BEARING: NW  45.0000\n"), std::string::npos) << printed;
  EXPECT_TRUE(app->store.HasCurve(2, 5, 3));
  EXPECT_FALSE(app->store.HasLine(2, 3)) << "a curve course draws no straight line";
  // The forward tangent at 3 on a right curve round 5 runs south-east.
  EXPECT_NEAR(app->cogo.CurAzimuth, 135, 1e-6);
}

TEST_F(InverseRun, EscAtTheEndPointAsksTheToPointAgain) {
  Start("1<Enter>-5<Enter><Esc>2<Enter><Esc><Esc>");
  Lot();
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), Pad78("    NE   0.0000    100.00"));
  EXPECT_DOUBLE_EQ(app->cogo.AreaSum, 100000);
}

TEST_F(InverseRun, F4InTheToFieldShowsTheAreaAndComesBack) {
  Start("1<Enter><F4>2<Enter><Esc><Esc>");
  Lot();
  app->cogo.AreaSum = -10000;
  Run(kInverseMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(17), Pad78("AREA =    10000.0 S.F.,    0.230 ACRES"));
  EXPECT_EQ(Work(18), Pad78("    NE   0.0000    100.00"));
  // Cleared by F4, then the course 1-2.
  EXPECT_DOUBLE_EQ(app->cogo.AreaSum, 100000);
  EXPECT_EQ(app->loop.ModeTitle, "INVERSE");
  EXPECT_EQ(app->loop.KeyHint, " <F4=Area> <F10=ViewPlot>");
}

TEST_F(InverseRun, LotSummaryHeadingAndAutomaticArea) {
  Start("LOT 12 BLOCK A<Enter>1<Enter>2<Enter>3<Enter>4<Enter>1<Enter>");
  Lot();
  app->cogo.AreaSum = 555;  // a lot summary starts from nothing
  app->settings.PrToggle = true;
  Run(kLotSummaryMode);
  ASSERT_TRUE(returned) << "closing on point 1 ends the command";
  EXPECT_EQ(Work(7), Pad78("LOT 12 BLOCK A"));
  EXPECT_EQ(Work(8), Pad78("PT#  BEARING        DIST   COORDINATES"));
  EXPECT_EQ(Work(9), Pad78("---- -----------  -------- ---------------------------"));
  EXPECT_EQ(Work(10).substr(0, 5), "   1 ");
  EXPECT_EQ(Work(18).substr(0, 5), "   1 ");
  EXPECT_EQ(Work(19), Pad78("AREA =    10000.0 S.F.,    0.230 ACRES"));
  EXPECT_EQ(app->cogo.AreaSum, 0);
  EXPECT_EQ(con->RowText(21), std::string(80, ' '));
  EXPECT_EQ(con->RowText(22), std::string(80, ' '));
  EXPECT_EQ(con->RowText(25).substr(0, 62),
            " <F10=ViewPlot>                 Toggles:P     Mode:LOT SUMMARY");
  const std::string printed = Printed();
  // The heading as the field gives it back: with the blank after the last key typed.
  const std::string head =
      " LOT 12 BLOCK A \n\n PT#  BEARING        DIST   COORDINATES\n"
      " ---- -----------  -------- ---------------------------\n";
  EXPECT_EQ(printed.substr(0, head.size()), head);
  EXPECT_NE(printed.find("\n\n AREA =    10000.0 S.F.,    0.230 ACRES\n\n"), std::string::npos);
}

TEST_F(InverseRun, LotWithACurveSideHasOneAreaEitherWay) {
  // The square with its north side 2-3 an arc of radius 70.71 and delta 90: its segment
  // 5000 * (pi/4 - 1/2) = 1426.990818 is added when the arc bulges out (centre 5) and taken
  // off when it bulges in (centre 6).
  const test::Case<const char*, const char*> cases[] = {
      {"out, clockwise", "1<Enter>2<Enter>-5<Enter>3<Enter>4<Enter>1<Enter>",
       "AREA =    11427.0 S.F.,    0.262 ACRES"},
      {"out, anticlockwise", "1<Enter>4<Enter>3<Enter>-5<Enter>2<Enter>1<Enter>",
       "AREA =    11427.0 S.F.,    0.262 ACRES"},
      {"in, clockwise", "1<Enter>2<Enter>-6<Enter>3<Enter>4<Enter>1<Enter>",
       "AREA =     8573.0 S.F.,    0.197 ACRES"},
      {"in, anticlockwise", "1<Enter>4<Enter>3<Enter>-6<Enter>2<Enter>1<Enter>",
       "AREA =     8573.0 S.F.,    0.197 ACRES"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("<Enter>") + c.input);
    Lot();
    Run(kLotSummaryMode);
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(19), Pad78(c.want));
  });
}

TEST_F(InverseRun, LotSummaryEscAtTheHeadingEndsAtOnce) {
  Start("<Esc>");
  Lot();
  Run(kLotSummaryMode);
  ASSERT_TRUE(returned);
  EXPECT_EQ(con->RowText(21), std::string(80, ' '));
  EXPECT_EQ(con->RowText(22), std::string(80, ' '));
  EXPECT_EQ(Work(19), std::string(78, ' '));
}

// ---- Through the whole program, with the points keyed in on the Edit menu

std::string KeyedSquare() {
  std::string keys = "<Right>P<Enter>";  // from File to Edit, edit/enter Points
  const char* points[] = {"1<Enter>1000<Enter>1000", "2<Enter>1100<Enter>1000",
                          "3<Enter>1100<Enter>1100", "4<Enter>1000<Enter>1100"};
  for (const char* p : points) keys += std::string(p) + "<Enter><Enter><Enter>";
  return keys + "<Esc>";
}

TEST(InverseProgram, LotSummaryFromTheRoadLotMenu) {
  // After a command the bar opens on COGO; four menus to the right is Road/lot.
  test::Scenario s(KeyedSquare() + "<Right><Right><Right><Right>L<Enter>" +
                   "<Enter>1<Enter>4<Enter>3<Enter>2<Enter>1<Enter>");
  EXPECT_EQ(s.cells(19, 2, 38), "AREA =    10000.0 S.F.,    0.230 ACRES");
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
}

TEST(InverseProgram, F4InTheFromFieldShowsTheAreaAndTheFieldGoesOn) {
  test::Scenario s(KeyedSquare() + "<Right><Right><Right>I<Enter>" +
                   "<F4><Snap back>1<Enter>2<Enter>");
  const std::string back = s.dir().Read("back.txt");
  EXPECT_NE(back.find("AREA =        0.0 S.F.,    0.000 ACRES"), std::string::npos) << back;
  EXPECT_NE(back.find("Inverse FROM Point #: 4   "), std::string::npos) << back;
  EXPECT_EQ(s.cells(18, 2, 26), "    NE   0.0000    100.000");
  // The walk goes on from 2, its number written over the from field.
  EXPECT_EQ(s.cells(21, 1, 40), "Inverse FROM Point #: 2     TO Point #: ");
  EXPECT_EQ(s.cells(25, 52, 7), "INVERSE");
}

}  // namespace
}  // namespace platrix
