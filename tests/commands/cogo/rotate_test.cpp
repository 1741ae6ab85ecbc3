// Rotate/translate from the Edit menu: the rotation and the move alone, then the command.
// Expected coordinates worked out by hand or with python (the program's pi of 3.141592654).
#include "commands/cogo/rotate.h"

#include <gtest/gtest.h>

#include <string>

#include "app/storedialogs.h"
#include "cases.h"
#include "command_fixture.h"
#include "commands/cogo/rotatecalc.h"

namespace platrix {
namespace {

TEST(RotationFor, TurnedOrFromTheNewBearing) {
  struct Given {
    int code;
    PackedDms angle;
    double refAzimuth;
  };
  struct Want {
    double degrees;
    PackedDms shown;
  };
  const test::Case<Given, Want> cases[] = {
      {"new bearing N 90 E of a line due north", {1, 90, 0}, {90, 90}},
      {"angle right", {7, 90, 0}, {90, 90}},
      {"angle left", {6, 90.3, 0}, {-90.5, -90.3}},
      {"new bearing N 10 E of a line on 350, not reduced", {1, 10, 350}, {-340, -340}},
      {"new bearing S 45 E of a line due south", {2, 45, 180}, {-45, -45}},
      {"new bearing S 30 W of a line on 200.5", {3, 30, 200.5}, {9.5, 9.3}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const Rotation r = RotationFor(c.input.code, c.input.angle, c.input.refAzimuth);
    EXPECT_NEAR(r.degrees, c.want.degrees, 1e-12);
    EXPECT_NEAR(r.shown, c.want.shown, 1e-12);
  });
}

TEST(RigidMove, RotatesScalesAndPlaces) {
  struct Given {
    RigidMove move;
    GridPoint from;
  };
  const test::Case<Given, GridPoint> cases[] = {
      {"quarter turn clockwise", {{{1000, 1000}, 90, {1000, 1000}, 1}, {1100, 1000}}, {1000, 1100}},
      {"quarter turn back", {{{1000, 1000}, -90, {1000, 1000}, 1}, {1100, 1000}}, {1000, 900}},
      {"the axis lands on the target",
       {{{1500, 1200}, 33, {1000, 1000}, 3}, {1500, 1200}},
       {1000, 1000}},
      {"shift", {{{1500, 1200}, 0, {1000, 1000}, 1}, {1600, 1300}}, {1100, 1100}},
      {"scale 2", {{{1000, 1000}, 0, {1000, 1000}, 2}, {1100, 1000}}, {1200, 1000}},
      {"-340 turns 20 clockwise",
       {{{1000, 1000}, -340, {1000, 1000}, 1}, {1098.4807753150715, 982.6351823118576}},
       {1098.4807753008251, 1017.3648177689373}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const GridPoint p = Moved(c.input.move, c.input.from);
    EXPECT_NEAR(p.north, c.want.north, 1e-6);
    EXPECT_NEAR(p.east, c.want.east, 1e-6);
  });
}

// ---- The command

struct RotateRun : test::CommandRun {
  // Axis 1, reference 2 due north of it, point 3 north-east; 4 due east, 6 on azimuth 350.
  void Layout() {
    Point(1, 1000, 1000, "AXIS");
    Point(2, 1100, 1000, "REF");
    Point(3, 1050, 1050, "KEEP");
    app->store.PointTable[3].Elevation = 5.5f;
    Point(4, 1000, 1100);
    Point(6, 1098.4807753150715, 982.6351823118576);
  }
  void Run() { CommandRun::Run(2, 9); }
};

TEST_F(RotateRun, QuarterTurnAboutTheAxisWithItsReport) {
  Start("1<Enter>2<Enter>1<Enter>90<Enter><Enter><Enter>1<Enter>3<Enter><Enter>");
  Layout();
  app->store.CurLayer = 5;
  app->settings.PrToggle = true;
  app->store.PlotRescale = false;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_NEAR(Pt(1).Northing(), 1000, 1e-9);
  EXPECT_NEAR(Pt(2).Northing(), 1000, 1e-6);
  EXPECT_NEAR(Pt(2).Easting(), 1100, 1e-6);
  EXPECT_NEAR(Pt(3).Northing(), 950, 1e-6);
  EXPECT_NEAR(Pt(3).Easting(), 1050, 1e-6);
  EXPECT_EQ(Pt(3).Description, "KEEP        ");
  EXPECT_EQ(Pt(3).Elevation, 5.5f);
  EXPECT_EQ(Pt(3).Layer, 1) << "the layer stays";
  EXPECT_TRUE(app->store.PlotRescale);
  const std::string report[] = {
      "ROTATE/TRANSLATE Points 1 thru 3 ",
      "   Axis Point = 1, Reference Point = 2",
      "   Reference Bearing = NE   0.0000,  Rotation =  90.0000",
      "   Translate Axis Point  1 to N   1000.00, E   1000.00",
      "   Scale Factor =  1.0000000",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Work(12 + i), Pad78(report[i]));
  EXPECT_EQ(Work(19).substr(0, 27), "   3 New Coordinates =     ");
  EXPECT_EQ(app->report.PointNote, kRestingNote);
  EXPECT_EQ(app->store.CurPt, 0);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
  const std::string printed = Printed();
  EXPECT_EQ(printed.find(" ROTATE/TRANSLATE Points 1 thru 3 \n   Axis Point = 1,"), 0u) << printed;
  EXPECT_NE(printed.find("\n    3 New Coordinates =     N    950.00,"), std::string::npos);
  EXPECT_NE(printed.find("\n   Translate Axis Point  1 to N   1000.00, E   1000.00\n"),
            std::string::npos)
      << printed;
}

TEST_F(RotateRun, Transformations) {
  struct Want {
    const char* rotation;
    int n;
    GridPoint to;
  };
  // The input, keys: after the axis 1 and reference 2, up to the range 2 to 2
  const test::Case<const char*, Want> cases[] = {
      {"angle right",
       "7<Enter>90<Enter><Enter><Enter>",
       {",  Rotation =  90.0000", 2, {1000, 1100}}},
      {"angle left", "6<Enter>90<Enter><Enter><Enter>", {",  Rotation = -90.0000", 2, {1000, 900}}},
      {"recalled new bearing",
       "5<Enter>1<Enter>4<Enter><Enter><Enter>",
       {",  Rotation =  90.0000", 2, {1000, 1100}}},
      {"typed target",
       "1<Enter>0<Enter>9<Enter>500<Enter>600<Enter><Enter>",
       {",  Rotation =   0.0000", 2, {600, 600}}},
      {"typed target northing 0 is no answer",
       "1<Enter>0<Enter>9<Enter>0<Enter>500<Enter>600<Enter><Enter>",
       {",  Rotation =   0.0000", 2, {600, 600}}},
      {"scale 0 is no answer",
       "1<Enter>0<Enter><Enter>0<Enter>1.5<Enter>",
       {",  Rotation =   0.0000", 2, {1150, 1000}}},
      {"scale above 2 refused, then taken",
       "1<Enter>0<Enter><Enter>3<Enter>n2.5<Enter>y",
       {",  Rotation =   0.0000", 2, {1250, 1000}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("1<Enter>2<Enter>") + c.input + "2<Enter>2<Enter><Enter>");
    Layout();
    Run();
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(16).substr(34), Pad78(c.want.rotation).substr(0, 44));
    EXPECT_NEAR(Pt(c.want.n).Northing(), c.want.to.north, 1e-6);
    EXPECT_NEAR(Pt(c.want.n).Easting(), c.want.to.east, 1e-6);
    EXPECT_EQ(Pt(3).Northing(), 1050) << "outside the range";
  });
}

TEST_F(RotateRun, NegativeRotationShownUnreduced) {
  Start("1<Enter>6<Enter>1<Enter>10<Enter><Enter><Enter>6<Enter>6<Enter><Enter>");
  Layout();
  Run();
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(16), Pad78("   Reference Bearing = NW  10.0000,  Rotation =-340.0000"));
  EXPECT_NEAR(Pt(6).Northing(), 1098.4807753008251, 1e-6);
  EXPECT_NEAR(Pt(6).Easting(), 1017.3648177689373, 1e-6);
}

TEST_F(RotateRun, RangesOneAfterAnother) {
  // 1 to 9 with empty numbers, 5 to 2 (nothing), then 2 to 2 again: 2 turns twice.
  Start(
      "1<Enter>2<Enter>7<Enter>90<Enter><Enter><Enter>1<Enter>9<Enter>y5<Enter>2<Enter>y"
      "2<Enter>2<Enter>n");
  Layout();
  app->store.CurPt = 4;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_NEAR(Pt(2).Northing(), 900, 1e-6);
  EXPECT_NEAR(Pt(2).Easting(), 1000, 1e-6);
  EXPECT_NEAR(Pt(4).Northing(), 900, 1e-6);
  EXPECT_FALSE(app->store.PointExists(5));
  EXPECT_TRUE(Noted(" ENTER ANOTHER RANGE OF POINTS?"));
  EXPECT_EQ(app->store.CurPt, 4);
  EXPECT_NEAR(app->cogo.CurNorth, 900, 1e-6) << "the remembered point where it now is";
}

TEST_F(RotateRun, RangeThatWouldPutAPointAtNorthingZeroIsNotMoved) {
  // The axis goes to N 1, E 5: point 7, 1 ft south of the axis, would land on northing 0.
  Start("1<Enter>2<Enter>1<Enter>0<Enter>9<Enter>1<Enter>5<Enter><Enter>1<Enter>7<Enter>");
  Layout();
  Point(7, 999, 1000);
  Run();
  EXPECT_FALSE(returned) << "the range is asked again";
  EXPECT_TRUE(Noted(kUnstorableMessage));
  EXPECT_EQ(Pt(1).Northing(), 1000);
  EXPECT_EQ(Pt(7).Northing(), 999);
  EXPECT_EQ(Row(24).substr(0, 27), "First Point to be rotated: ");
}

TEST_F(RotateRun, EscWalksBackAndOut) {
  Start("1<Enter>2<Enter>7<Enter>90<Enter><Esc><Esc><Esc><Esc><Esc>");
  Layout();
  app->store.CurPt = 3;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_EQ(Pt(2).Northing(), 1100);
  EXPECT_EQ(app->store.CurPt, 3);
  EXPECT_EQ(app->cogo.CurNorth, 1050);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
}

}  // namespace
}  // namespace platrix
