// The intersections: the figures alone, then the three commands from the Cogo menu. Expected
// figures were worked out separately (python, with the program's pi of 3.141592654); the
// layouts sit 1000 ft off the origin, where a point can be stored.
#include "commands/cogo/intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/storedialogs.h"
#include "cases.h"
#include "command_fixture.h"
#include "commands/cogo/intersectcalc.h"

namespace platrix {
namespace {

constexpr GridPoint kA{1000, 1000};
constexpr GridPoint kEastOfA{1000, 1100};  // B, 100 ft east of A

TEST(IntersectBearings, CrossingOrRefusal) {
  struct Given {
    GridPoint b;
    double az1, az2;
  };
  struct Want {
    IntersectRefusal refusal;
    GridPoint p;
    double dAP, dPB;
  };
  const test::Case<Given, Want> cases[] = {
      {"N 45 E then S 45 E",
       {kEastOfA, 45, 135},
       {IntersectRefusal::None, {1050, 1050}, 70.71067812590626, 70.71067812590626}},
      {"parallel", {kEastOfA, 45, 45}, {IntersectRefusal::BearingsParallel, {}, 0, 0}},
      {"opposite ways", {kEastOfA, 45, 225}, {IntersectRefusal::BearingsParallel, {}, 0, 0}},
      {"beyond the tolerance of parallel",
       {kEastOfA, 45, 45.001},
       {IntersectRefusal::BearingsApart, {}, 0, 0}},
      // The angles add up to a triangle whose P lies 1.75 ft off the second line, 100 ft
      // west of A; the lines really meet at B, behind A.
      {"nearly straight, crossing behind A",
       {kEastOfA, 270, 89.5},
       {IntersectRefusal::BearingsApart, {}, 0, 0}},
      {"crossing behind A", {kEastOfA, 0, 45}, {IntersectRefusal::BearingsApart, {}, 0, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const BearingBearing x = IntersectBearings(kA, c.input.b, c.input.az1, c.input.az2);
    EXPECT_EQ(x.refusal, c.want.refusal);
    if (c.want.refusal != IntersectRefusal::None) return;
    EXPECT_NEAR(x.p.north, c.want.p.north, 1e-6);
    EXPECT_NEAR(x.p.east, c.want.p.east, 1e-6);
    EXPECT_NEAR(x.dAP, c.want.dAP, 1e-8);
    EXPECT_NEAR(x.dPB, c.want.dPB, 1e-8);
  });
}

TEST(IntersectBearingDistance, SolutionsAlongTheBearing) {
  struct Given {
    GridPoint b;
    double az1, dist;
  };
  struct Want {
    IntersectRefusal refusal;
    double nearD, farD;
  };
  const test::Case<Given, Want> cases[] = {
      // B 100 ft east: on a bearing N 45 E the circle of 80 meets the line at
      // 70.7107 -+ sqrt(80^2 - 70.7107^2) = 33.2941 and 108.1273.
      {"two solutions", {kEastOfA, 45, 80}, {IntersectRefusal::None, 33.29410426, 108.12725197}},
      {"behind A", {kEastOfA, 315, 80}, {IntersectRefusal::None, -108.12725205, -33.29410423}},
      // With the program's pi the offset comes out 2.05E-8 ft above the distance.
      {"touching, the offset computed just over",
       {{1100, 1100}, 90, 100},
       {IntersectRefusal::None, 100, 100}},
      {"touching, 7E-15 over", {{1030, 1040}, 0, 40}, {IntersectRefusal::None, 30, 30}},
      {"short by more than the tolerance",
       {kEastOfA, 45, 70.70967},
       {IntersectRefusal::DistanceTooShort, 0, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const BearingDistance x = IntersectBearingDistance(kA, c.input.b, c.input.az1, c.input.dist);
    EXPECT_EQ(x.refusal, c.want.refusal);
    if (c.want.refusal != IntersectRefusal::None) return;
    EXPECT_NEAR(x.nearDistance, c.want.nearD, 1e-6);
    EXPECT_NEAR(x.farDistance, c.want.farD, 1e-6);
  });
}

TEST(IntersectDistances, TriangleOrRefusal) {
  struct Given {
    double h, l;
  };
  struct Want {
    IntersectRefusal refusal;
    GridPoint right, left;
  };
  const test::Case<Given, Want> cases[] = {
      // A-B 100 on azimuth 90, angle at A 53.1301 degrees: R turns right at P, so P lies to
      // the left of A-B (north of it).
      {"60, 80 on 100",
       {60, 80},
       {IntersectRefusal::None,
        {1047.9999999926163, 1036.000000009845},
        {951.9999999926163, 1035.999999990155}}},
      {"200, 50 on 100 passes the side tests, not the half angle",
       {200, 50},
       {IntersectRefusal::DistancesApart, {}, {}}},
      {"too short together", {40, 50}, {IntersectRefusal::DistancesApart, {}, {}}},
      {"l longer than h + m", {10, 120}, {IntersectRefusal::DistancesApart, {}, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const DistanceDistance x = IntersectDistances(kA, kEastOfA, c.input.h, c.input.l);
    EXPECT_EQ(x.refusal, c.want.refusal);
    if (c.want.refusal != IntersectRefusal::None) return;
    EXPECT_NEAR(x.angleAtA, 53.13010234721863, 1e-9);
    const GridPoint r = DistancePoint(kA, x, c.input.h, true);
    const GridPoint l = DistancePoint(kA, x, c.input.h, false);
    EXPECT_NEAR(r.north, c.want.right.north, 1e-6);
    EXPECT_NEAR(r.east, c.want.right.east, 1e-6);
    EXPECT_NEAR(l.north, c.want.left.north, 1e-6);
    EXPECT_NEAR(l.east, c.want.left.east, 1e-6);
  });
}

// ---- The commands

// What each refused intersection shows.
TEST(IntersectRefusals, TheMessageOfEachCode) {
  const CodeText<IntersectRefusal> cases[] = {
      {IntersectRefusal::None, ""},
      {IntersectRefusal::BearingsParallel, " BEARINGS CANNOT BE PARALLEL "},
      {IntersectRefusal::BearingsApart, " BEARINGS DO NOT INTERSECT "},
      {IntersectRefusal::DistanceTooShort, " DISTANCE TOO SHORT "},
      {IntersectRefusal::DistancesApart, " DISTANCES DON'T INTERSECT "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextOf(kIntersectRefusals, c.code), c.text) << static_cast<int>(c.code);
}

struct Intersect : test::CommandRun {
  // A at 1, B at 2 (100 ft east); P is offered 3.
  void Layout(double north = 1000) {
    Point(1, north, 1000, "A");
    Point(2, north, 1100, "B");
  }
};

TEST_F(Intersect, BearingBearingKeepsWhatPHeldAndLeavesTheSecondCourse) {
  struct Want {
    const char* first;
    const char* second;
  };
  const test::Row<bool, Want> cases[] = {
      {false, {"    NE  45.0000     70.71", "    SE  45.0000     70.71"}},
      {true, {"    NA  45.0000     70.71", "    NA 135.0000     70.71"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    // P is 3, which holds a point whose description and elevation stay.
    Start("1<Enter>3<Enter><Enter>2<Enter>1<Enter>45<Enter>2<Enter>45<Enter>");
    Layout();
    Point(3, 1, 1, "OLD");
    app->store.PointTable[3].Elevation = 12.5f;
    app->store.CurLayer = 4;
    app->settings.PrToggle = true;
    app->settings.DescToggle = true;
    app->settings.AzToggle = c.input;
    app->cogo.LastDescr = "TYPED";
    Run(3, 11);
    ASSERT_TRUE(returned);
    EXPECT_NEAR(Pt(3).Northing(), 1050, 1e-6);
    EXPECT_NEAR(Pt(3).Easting(), 1050, 1e-6);
    EXPECT_EQ(Pt(3).Description, "OLD         ");
    EXPECT_EQ(Pt(3).Elevation, 12.5f);
    EXPECT_EQ(Pt(3).Layer, 4);
    EXPECT_EQ(Work(14), Pad78("BRG-BRG INTER"));
    EXPECT_EQ(Work(15).substr(0, 5), "   1 ");
    EXPECT_EQ(Work(16), Pad78(c.want.first));
    EXPECT_EQ(Work(17).substr(0, 5), "   3 ");
    EXPECT_EQ(Work(18), Pad78(c.want.second));
    EXPECT_EQ(Work(19).substr(0, 5), "   2 ");
    EXPECT_EQ(app->store.CurPt, 2);
    EXPECT_EQ(app->cogo.CurCode, 2);
    EXPECT_EQ(app->cogo.CurBearing, 45);
    EXPECT_EQ(app->cogo.CurAzimuth, 135);
    EXPECT_EQ(app->cogo.CurNorth, 1000);
    EXPECT_EQ(app->cogo.CurEast, 1100);
    for (int r = 21; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
    const std::string printed = Printed();
    EXPECT_EQ(printed.find(" BRG-BRG INTER\n"), 0u) << printed;
    EXPECT_NE(printed.find("\n " + std::string(c.want.second) + "\n"), std::string::npos)
        << printed;
  });
}

TEST_F(Intersect, RefusalsAskTheObservationsAgain) {
  struct Given {
    int item;
    // after the three points 1, 3 (offered), 2
    const char* keys;
  };
  struct Want {
    std::string_view message;
    GridPoint p;
  };
  const test::Case<Given, Want> cases[] = {
      {"parallel bearings, then from bearing 1",
       {11, "1<Enter>45<Enter>1<Enter>45<Enter>1<Enter>45<Enter>2<Enter>45<Enter>"},
       {kBearingsParallel, {1050, 1050}}},
      {"bearings that do not meet",
       {11, "4<Enter>90<Enter>1<Enter>89.3<Enter>1<Enter>45<Enter>2<Enter>45<Enter>"},
       {kBearingsApart, {1050, 1050}}},
      {"distance too short, then the distance",
       {12, "1<Enter>45<Enter>70<Enter>80<Enter>1<Enter>"},
       {kDistanceTooShort, {1023.54248690, 1023.54248689}}},
      {"distances apart, then the second distance",
       {13, "60<Enter>30<Enter>80<Enter>L<Enter>"},
       {kDistancesApart, {951.9999999926163, 1035.999999990155}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("1<Enter><Enter>2<Enter>") + c.input.keys);
    Layout();
    Run(3, c.input.item);
    ASSERT_TRUE(returned);
    EXPECT_TRUE(Noted(c.want.message));
    EXPECT_NEAR(Pt(3).Northing(), c.want.p.north, 1e-6);
    EXPECT_NEAR(Pt(3).Easting(), c.want.p.east, 1e-6);
  });
}

TEST_F(Intersect, BearingDistanceOffersBothSolutions) {
  // N 45 E from A and 80 ft to B: 33.294 or 108.127 ft along the bearing.
  const std::string keys = "1<Enter><Enter>2<Enter>1<Enter>45<Enter>80<Enter>";
  Start(keys);
  Layout();
  Run(3, 12);
  ASSERT_FALSE(returned);
  EXPECT_EQ(Row(24).substr(0, 50), "Choose Dist.(1)=   33.294 or Dist.(2)=  108.127 : ");
  const test::Row<const char*, double> cases[] = {
      {"1", 33.29410426}, {"2", 108.12725197}, {"", 108.12725197}, {"51", 33.29410426}};
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    Start(keys + c.input + "<Enter>");
    Layout();
    Run(3, 12);
    ASSERT_TRUE(returned);
    const double leg = c.want * std::sin(45 * kPi / 180);
    EXPECT_NEAR(Pt(3).Northing(), 1000 + leg, 1e-6);
    EXPECT_NEAR(Pt(3).Easting(), 1000 + leg, 1e-6);
    EXPECT_EQ(Row(24), std::string(80, ' '));
    // P-B is the current direction: from P to B (1000, 1100).
    EXPECT_NEAR(app->cogo.CurAzimuth, std::fmod(std::atan2(100 - leg, -leg) * 180 / kPi + 360, 360),
                1e-6);
  });
}

TEST_F(Intersect, DistanceDistanceAsksTheTurnAtP) {
  Start("1<Enter><Enter>2<Enter>60<Enter>80<Enter>7");
  Layout();
  Run(3, 13);
  ASSERT_FALSE(returned);
  EXPECT_EQ(Row(24).substr(0, 43), "Defl. at point 3 is Right or Left (R/L):   ")
      << "digits refused";
  Start("1<Enter><Enter>2<Enter>60<Enter>80<Enter>r<Enter>");
  Layout();
  Run(3, 13);
  ASSERT_TRUE(returned);
  EXPECT_NEAR(Pt(3).Northing(), 1047.9999999926163, 1e-6);
  EXPECT_NEAR(Pt(3).Easting(), 1036.000000009845, 1e-6);
  EXPECT_EQ(Work(14), Pad78("DIST-DIST INTER"));
  EXPECT_EQ(Work(16), Pad78("    NE  36.5212     60.00"));  // 36 deg 52' 11.6"
  EXPECT_EQ(Work(18), Pad78("    SE  53.0748     80.00"));  // 53 deg 07' 48.4"
}

TEST_F(Intersect, EscWalksBackToThePointsAndOut) {
  Start("1<Enter><Enter>2<Enter>1<Enter>45<Enter><Esc><Esc><Esc><Esc>");
  Layout();
  app->store.CurPt = 2;
  Run(3, 11);
  ASSERT_TRUE(returned);
  EXPECT_EQ(app->store.CurPt, 2);
  EXPECT_FALSE(app->store.PointExists(3));
  for (int r = 21; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
}

TEST_F(Intersect, PointAtNorthingZeroIsNotStored) {
  Start("1<Enter><Enter>2<Enter>1<Enter>45<Enter>2<Enter>45<Enter>");
  Layout(-50);
  Run(3, 11);
  EXPECT_FALSE(returned) << "the bearings are asked again";
  EXPECT_TRUE(Noted(kUnstorableMessage));
  EXPECT_FALSE(app->store.PointExists(3));
  EXPECT_EQ(app->store.HighPt, 2);
}

}  // namespace
}  // namespace platrix
