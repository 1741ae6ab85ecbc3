// The circle commands: the figures alone, then the commands from the Cogo menu. Expected
// figures worked out separately (by hand, or python with the program's pi of 3.141592654);
// the layouts sit 1000 ft off the origin, where every point can be stored.
#include "commands/cogo/circles.h"

#include <gtest/gtest.h>

#include <string>

#include "app/storedialogs.h"
#include "cases.h"
#include "command_fixture.h"
#include "commands/cogo/circlecalc.h"

namespace platrix {
namespace {

constexpr GridPoint kOrigin{1000, 1000};

void ExpectAt(GridPoint p, GridPoint expected, double tol = 1e-6) {
  EXPECT_NEAR(p.north, expected.north, tol);
  EXPECT_NEAR(p.east, expected.east, tol);
}

TEST(CircleThrough, CentreAndRadiusOrRefusal) {
  struct Given {
    GridPoint p1, p2, p3;
  };
  struct Want {
    CircleRefusal refusal;
    GridPoint centre;
    double radius;
  };
  const test::Case<Given, Want> cases[] = {
      {"quarter points of a circle of 100",
       {{1100, 1000}, {1000, 1100}, {929.289322, 929.289322}},
       {CircleRefusal::None, kOrigin, 100}},
      // Solved independently as two linear equations of equal distances.
      {"any three",
       {{1000, 1000}, {1100, 1050}, {1030, 1200}},
       {CircleRefusal::None, {1012.2972972972973, 1100.4054054054054}, 101.1556669467506}},
      {"on one circle, but 1 and 3 share a northing",
       {{1000, 1100}, {1100, 1000}, {1000, 900}},
       {CircleRefusal::CardinalPoints, {}, 0}},
      {"1 and 2 share an easting",
       {{1000, 1100}, {1050, 1100}, {1070, 900}},
       {CircleRefusal::CardinalPoints, {}, 0}},
      {"in line", {{1000, 1000}, {1010, 1020}, {1025, 1050}}, {CircleRefusal::PointsLineUp, {}, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const Circle k = CircleThrough(c.input.p1, c.input.p2, c.input.p3);
    EXPECT_EQ(k.refusal, c.want.refusal);
    if (c.want.refusal != CircleRefusal::None) return;
    ExpectAt(k.centre, c.want.centre);
    EXPECT_NEAR(k.radius, c.want.radius, 1e-6);
  });
}

TEST(InscribeBetween, CurvePointsOrRefusal) {
  struct Given {
    GridPoint back, fore;
    double radius;
  };
  struct Want {
    CircleRefusal refusal;
    double delta;
    GridPoint bc, ec, rp;
  };
  const test::Case<Given, Want> cases[] = {
      {"back due south, forward due east",
       {{900, 1000}, {1000, 1100}, 100},
       {CircleRefusal::None, 90, {900, 1000}, {1000, 1100}, {900, 1100}}},
      // Back on azimuth 10, forward on 300: the bisector is 155 - 180 = -25.
      {"across north",
       {{1098.4807753008251, 1017.3648177689373}, {1050.0000000592083, 913.39745965574}, 50},
       {CircleRefusal::None,
        110,
        {1070.3225614929056, 1012.3997649453819},
        {1035.7037002203567, 938.1593772977735},
        {1079.0049703698182, 963.1593772787651}}},
      {"deflection of 0.4 degrees",
       {{900, 1000}, {1099.997563070539, 1000.6981260298874}, 100},
       {CircleRefusal::DeltaStraight, 0, {}, {}, {}}},
      {"turning back on itself",
       {{900, 1000}, {800, 1000}, 100},
       {CircleRefusal::DeltaStraight, 0, {}, {}, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const TangentCurve k = InscribeBetween(kOrigin, c.input.back, c.input.fore, c.input.radius);
    EXPECT_EQ(k.refusal, c.want.refusal);
    if (c.want.refusal != CircleRefusal::None) return;
    EXPECT_NEAR(k.delta, c.want.delta, 1e-6);
    ExpectAt(k.bc, c.want.bc);
    ExpectAt(k.ec, c.want.ec);
    ExpectAt(k.rp, c.want.rp);
  });
}

TEST(TangentFrom, TangentPointOnEitherSide) {
  // X 100 ft north of C, R 60: t = 80, 53.13 degrees at C; R puts T on azimuth 306.87.
  const GridPoint x{1100, 1000};
  const Tangent t = TangentFrom(kOrigin, x, 60);
  ASSERT_EQ(t.refusal, CircleRefusal::None);
  EXPECT_NEAR(t.length, 80, 1e-9);
  EXPECT_NEAR(t.angleAtC, 53.13010235, 1e-6);
  ExpectAt(TangentPoint(kOrigin, t, 60, true), {1036, 952});
  ExpectAt(TangentPoint(kOrigin, t, 60, false), {1036, 1048});
  for (double r : {100.0, 120.0})
    EXPECT_EQ(TangentFrom(kOrigin, x, r).refusal, CircleRefusal::RadiusTooLarge) << r;
}

// ---- The commands

// What each refused circle shows.
TEST(CircleRefusals, TheMessageOfEachCode) {
  const CodeText<CircleRefusal> cases[] = {
      {CircleRefusal::None, ""},
      {CircleRefusal::CardinalPoints, " 2 POINTS ON CARDINAL DIRECTION "},
      {CircleRefusal::PointsLineUp, " THREE POINTS LINE UP "},
      {CircleRefusal::DeltaStraight, " DELTA=180 OR 0, PLEASE RE-ENTER "},
      {CircleRefusal::RadiusTooLarge, " RADIUS TOO LARGE "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextOf(kCircleRefusals, c.code), c.text) << static_cast<int>(c.code);
}

using Circles = test::CommandRun;

TEST_F(Circles, ThreePointCircleStoresTheCentre) {
  // 1 as the centre beeps; then the offered 4. Points 5, 6, 7 are on cardinal lines first.
  Start("5<Enter>6<Enter>7<Enter><Enter>1<Enter>2<Enter>3<Enter>1<Enter><Enter>");
  Point(1, 1100, 1000);
  Point(2, 1000, 1100);
  Point(3, 929.289322, 929.289322);
  Point(5, 1000, 1100);
  Point(6, 1100, 1000);
  Point(7, 1000, 900);
  app->settings.DescToggle = true;
  app->settings.PrToggle = true;
  Run(3, 8);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(Noted(kCardinalPoints));
  EXPECT_NEAR(Pt(4).Northing(), 1000, 1e-6);
  EXPECT_NEAR(Pt(4).Easting(), 1000, 1e-6);
  EXPECT_EQ(Pt(4).Description, "RP          ");
  EXPECT_EQ(app->store.CurPt, 4);
  EXPECT_EQ(Work(17), Pad78("3 PT CIRCLE, Points on arc are:  1  2  3 "));
  EXPECT_EQ(Work(18).substr(0, 27), "   4 Center of circle      ");
  EXPECT_EQ(Work(19), Pad78("     Radius:    100.00"));
  const std::string printed = Printed();
  EXPECT_EQ(printed.find(" 3 PT CIRCLE, Points on arc are:  1  2  3 \n    4 Center of circle"), 0u)
      << printed;
  EXPECT_NE(printed.find("\n      Radius:    100.00\n"), std::string::npos);
}

TEST_F(Circles, InscribedCurveStoresItsThreePoints) {
  // The first try deflects 0.4 degrees and is refused; then south and east tangents.
  Start(
      "1<Enter>2<Enter>9<Enter><Enter><Enter><Enter>100<Enter>"
      "1<Enter>2<Enter>3<Enter><Enter><Enter><Enter>100<Enter>");
  Point(1, 1000, 1000, "PI");
  Point(2, 900, 1000);
  Point(3, 1000, 1100);
  Point(9, 1099.997563070539, 1000.6981260298874);
  app->settings.DescToggle = true;
  app->settings.LinesToggle = true;
  app->cogo.CurCode = 3;
  Run(3, 9);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(Noted(kDeltaStraight));
  // 4, 5 and 6 are offered.
  EXPECT_EQ(Pt(4).Description, "BC          ");
  EXPECT_EQ(Pt(5).Description, "RP          ");
  EXPECT_EQ(Pt(6).Description, "EC          ");
  ExpectAt({Pt(4).Northing(), Pt(4).Easting()}, {900, 1000});
  ExpectAt({Pt(5).Northing(), Pt(5).Easting()}, {900, 1100});
  ExpectAt({Pt(6).Northing(), Pt(6).Easting()}, {1000, 1100});
  EXPECT_EQ(Pt(1).Description, "PI          ");
  EXPECT_EQ(Work(13), Pad78("INSCRIBE CURVE"));
  EXPECT_EQ(Work(14).substr(0, 10), "   1 P.I. ");
  EXPECT_EQ(Work(15).substr(0, 16), "   4 Begin Curve");
  EXPECT_EQ(Work(16), Pad78("    CURVE: DELTA =  90.0000            , RADIUS =    100.00"));
  EXPECT_EQ(Work(19).substr(0, 14), "   6 End Curve");
  EXPECT_TRUE(app->store.HasCurve(4, 5, 6));
  EXPECT_EQ(app->store.CurPt, 6);
  EXPECT_EQ(app->cogo.CurCode, 1);
  EXPECT_NEAR(app->cogo.CurBearing, 90, 1e-9);
  EXPECT_NEAR(app->cogo.CurAzimuth, 90, 1e-9);
  EXPECT_NEAR(app->cogo.CurNorth, 1000, 1e-6);
  EXPECT_NEAR(app->cogo.CurEast, 1100, 1e-6);
}

TEST_F(Circles, InscribedCurveRefusesItsOwnPointsAsNewNumbers) {
  // B.C. 2 (the back point) beeps, then 4; radius point 4 beeps, then 5; E.C. 5 and 3 beep.
  Start(
      "1<Enter>2<Enter>3<Enter>2<Enter>4<Enter>4<Enter>5<Enter>5<Enter>3<Enter>7<Enter>"
      "0<Enter>100<Enter>");
  Point(1, 1000, 1000);
  Point(2, 900, 1000);
  Point(3, 1000, 1100);
  Run(3, 9);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(app->store.PointExists(4));
  EXPECT_TRUE(app->store.PointExists(5));
  EXPECT_TRUE(app->store.PointExists(7));
  EXPECT_EQ(Pt(2).Northing(), 900);
  EXPECT_EQ(Pt(3).Northing(), 1000);
  EXPECT_NEAR(Pt(7).Easting(), 1100, 1e-6);
}

TEST_F(Circles, TangentToCurve) {
  // R 120 is too large and asked again; 0 is no radius.
  Start("1<Enter><Enter>2<Enter>120<Enter>0<Enter>60<Enter>r<Enter>");
  Point(1, 1000, 1000, "C");
  Point(2, 1100, 1000, "X");
  Point(3, 5, 5, "OLD");  // 3 is taken, so T is offered 4
  app->settings.DescToggle = true;
  Run(3, 14);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(Noted(kRadiusTooLarge));
  ExpectAt({Pt(4).Northing(), Pt(4).Easting()}, {1036, 952});
  EXPECT_EQ(Work(14), Pad78("TANGENT TO CURVE"));
  EXPECT_EQ(Work(16), Pad78("    NW  53.0748     60.00"));
  EXPECT_EQ(Work(18), Pad78("    NE  36.5212     80.00"));
  EXPECT_EQ(app->store.CurPt, 2);
  EXPECT_EQ(app->cogo.CurCode, 1);
  EXPECT_NEAR(app->cogo.CurAzimuth, 36.86989765, 1e-6);
  EXPECT_EQ(app->cogo.CurNorth, 1100);
  for (int r = 21; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
}

}  // namespace
}  // namespace platrix
