// Tee and cross intersections: the corner figures against positions worked out by hand and
// against the geometry itself (each curve end on its circle and on its street edge, the radius
// point the corner radius clear of both edges), then the commands from the Road/lot menu.
#include "commands/roadlot/teecross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "cases.h"
#include "commands/roadlot/teecrosscalc.h"
#include "roadlot_fixture.h"

namespace platrix {
namespace {

using test::kRoadLot;
using test::LayoutRun;
using test::Put;

constexpr double kTol = 1e-6;

// The distance of q from the line through p along azimuth az.
double OffLine(Position p, double az, Position q) {
  const double r = az * 3.141592654 / 180;
  return std::fabs((q.north - p.north) * std::sin(r) - (q.east - p.east) * std::cos(r));
}

struct PlanCase {
  const char* name;
  Position thru, side;
  double rc, wt, ws;
  int corners;
  std::map<int, Position> expected;  // by offset, worked out by hand
};

// The P.I. at N 1000 E 1000 in every case.
const PlanCase kPlanCases[] = {
    // Thru street north-south, side street east: the edges meet 15 ft out on each, the
    // tangents are Rc tan 45 = 20.
    {"tee, square",
     {1100, 1000},
     {1000, 1100},
     20,
     15,
     15,
     2,
     {{0, {1035, 1015}},
      {1, {1035, 1035}},
      {2, {1015, 1035}},
      {3, {965, 1015}},
      {4, {965, 1035}},
      {5, {985, 1035}}}},
    {"cross, square",
     {1100, 1000},
     {1000, 1100},
     20,
     15,
     15,
     4,
     {{6, {965, 985}},
      {7, {965, 965}},
      {8, {985, 965}},
      {9, {1035, 985}},
      {10, {1035, 965}},
      {11, {1015, 965}}}},
    // Side street at azimuth 60 with unequal widths: no hand figures, the geometry checks.
    {"tee, oblique", {1100, 1000}, {1050, 1000 + 50 * std::sqrt(3.0)}, 30, 20, 12, 2, {}},
    // Side street at azimuth 150 with a narrow through street: the first corner's edges meet
    // behind the P.I. along the side street (k < 0).
    {"cross, obtuse corner behind the P.I.",
     {1100, 1000},
     {1000 - 50 * std::sqrt(3.0), 1050},
     25,
     5,
     15,
     4,
     {}},
};

TEST(IntersectionPlan, CornersWhereTheyWereWorkedOutAndOnTheStreetEdges) {
  const Position pi{1000, 1000};
  for (const PlanCase& c : kPlanCases) {
    const LayoutPlan plan = IntersectionPlan({pi, c.thru, c.side, c.rc, c.wt, c.ws, c.corners});
    ASSERT_TRUE(plan.solved()) << c.name;
    for (const auto& [offset, want] : c.expected) {
      const PlanPoint* p = plan.point(offset);
      ASSERT_NE(p, nullptr) << c.name << " offset " << offset;
      EXPECT_NEAR(p->at.north, want.north, kTol) << c.name << " offset " << offset;
      EXPECT_NEAR(p->at.east, want.east, kTol) << c.name << " offset " << offset;
    }
    const double t = AzimuthTo(pi, c.thru), s = AzimuthTo(pi, c.side);
    int curves = 0;
    for (const PlanStep& step : plan.steps) {
      const auto* k = std::get_if<PlanCurve>(&step);
      if (!k) continue;
      ++curves;
      const Position g = plan.point(k->start)->at, rp = plan.point(k->radiusPoint)->at,
                     g2 = plan.point(k->end)->at;
      const std::string where = std::string(c.name) + " corner " + std::to_string(curves);
      EXPECT_NEAR(DistanceTo(rp, g), c.rc, 1e-6) << where;
      EXPECT_NEAR(DistanceTo(rp, g2), c.rc, 1e-6) << where;
      EXPECT_NEAR(OffLine(pi, t, g), c.wt, 1e-6) << where;
      EXPECT_NEAR(OffLine(pi, s, g2), c.ws, 1e-6) << where;
      EXPECT_NEAR(OffLine(pi, t, rp), c.wt + c.rc, 1e-6) << where;
      EXPECT_NEAR(OffLine(pi, s, rp), c.ws + c.rc, 1e-6) << where;
      // The delta is the turn between the radii to the two curve ends.
      double turn = std::fabs(AzimuthTo(rp, g) - AzimuthTo(rp, g2));
      if (turn > 180) turn = 360 - turn;
      EXPECT_NEAR(turn, k->delta, 1e-6) << where;
      EXPECT_EQ(plan.point(k->start)->note, PlanNote::CurvePoint) << where;
    }
    EXPECT_EQ(curves, c.corners) << c.name;
  }
}

TEST(IntersectionPlan, StraightStreetsAndCornersWithNoDirectionAreRefused) {
  const Position pi{1000, 1000}, north{1100, 1000};
  struct Given {
    Position side;
    double wt, ws;
  };
  const test::Case<Given> cases[] = {
      {"side street continuing the through street", {{900, 1000}, 15, 15}},
      {"side street along the through street", {{1200, 1000}, 15, 15}},
      // Side at azimuth 120 (W = 60): wt = ws cos 60 puts the edge corner square across from
      // the P.I. (k = 0), whatever the program's pi makes of cos 60.
      {"edge corner square across the side street",
       {{1000 - 50, 1000 + 50 * std::sqrt(3.0)}, 7.5, 15}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const LayoutPlan plan =
        IntersectionPlan({pi, north, c.input.side, 20, c.input.wt, c.input.ws, 4});
    EXPECT_EQ(plan.refusal, LayoutRefusal::StraightLine);
    EXPECT_TRUE(plan.steps.empty());
  });
}

// ---- The commands

// P.I. 1 at N 1000 E 1000 (current), P.O.T. Thru 2 due north, P.O.T. Side 3 due east.
void ThreePoints(App& app) {
  Put(app, 2, 1100, 1000);
  Put(app, 3, 1000, 1100);
  Put(app, 1, 1000, 1000);
}
const std::string kTee = kRoadLot + "T<Enter>";
const std::string kCross = kRoadLot + "C<Enter>";
const std::string kInputs = "<Enter>2<Enter>3<Enter>";
const std::string kFigures = "20<Enter>15<Enter>15<Enter>";

TEST(TeeCross, TeeStoresTwoCornersAndPutsThePointAndAzimuthBack) {
  LayoutRun r(kTee + kInputs + "<Enter>" + kFigures, [](App& app) {
    ThreePoints(app);
    app.settings.DescToggle = true;
    app.settings.LinesToggle = true;
    app.cogo.CurCode = 2;
    app.cogo.CurBearing = 10;
    app.cogo.CurAzimuth = 170;
  });
  // F is offered from the P.O.T. Side: 4.
  const std::map<int, Position> want = {{4, {1035, 1015}}, {5, {1035, 1035}}, {6, {1015, 1035}},
                                        {7, {965, 1015}},  {8, {965, 1035}},  {9, {985, 1035}}};
  for (const auto& [n, at] : want) {
    EXPECT_NEAR(r.pt(n).Northing(), at.north, kTol) << n;
    EXPECT_NEAR(r.pt(n).Easting(), at.east, kTol) << n;
  }
  EXPECT_EQ(r.pt(4).Description, "PC          ");
  EXPECT_EQ(r.pt(5).Description, "RP          ");
  EXPECT_FALSE(r.store().PointExists(10));
  EXPECT_TRUE(r.store().HasCurve(4, 5, 6));
  EXPECT_TRUE(r.store().HasCurve(7, 8, 9));
  EXPECT_EQ(r.store().CurPt, 1);
  EXPECT_EQ(r.cogo().CurAzimuth, 170);
  EXPECT_EQ(r.cogo().CurCode, 2);
  EXPECT_EQ(r.cogo().CurBearing, 10);
  const std::vector<std::string> lines = r.workLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "TEE INTERSECTION");
  EXPECT_EQ(lines[1].substr(0, 27), "   4 Curve Point           ");
  EXPECT_EQ(lines[2].substr(0, 28), "    CURVE: DELTA =  90.0000,");
  EXPECT_EQ(lines[5].substr(0, 14), "   6 End Curve");
  EXPECT_EQ(lines[6].substr(0, 16), "   7 Curve Point");
  EXPECT_EQ(r.row(21).substr(0, 15), "Select Function");
}

TEST(TeeCross, CrossStoresTwelvePoints) {
  LayoutRun r(kCross + kInputs + "<Enter>" + kFigures, [](App& app) {
    ThreePoints(app);
    app.settings.PrToggle = true;
  });
  EXPECT_EQ(r.store().HighPt, 15);
  EXPECT_NEAR(r.pt(10).Northing(), 965, kTol);  // corner 3, on the west side
  EXPECT_NEAR(r.pt(10).Easting(), 985, kTol);
  EXPECT_NEAR(r.pt(15).Easting(), 965, kTol);  // corner 4
  // Four corners of five lines each: the title has scrolled away on the screen, not on paper.
  EXPECT_NE(r.printed().find(" CROSS INTERSECTION\n    4 Curve Point"), std::string::npos)
      << r.printed();
}

TEST(TeeCross, PointAtTheLastNumberOfTheTeeAsksTheQuestion) {
  LayoutRun r(kTee + kInputs + "<Enter><Snap asked><Esc><Snap again>", [](App& app) {
    ThreePoints(app);
    Put(app, 9, 500, 500);
    app.store.CurPt = 1;
  });
  EXPECT_EQ(r.snapRow("asked", 25).substr(0, 48),
            " POINTS BETWEEN 4 AND 9 WILL BE LOST, CONTINUE? ");
  EXPECT_EQ(r.snapRow("again", 22).substr(0, 19), "First New Point #: ");
  EXPECT_EQ(r.store().HighPt, 9);
  EXPECT_NEAR(r.pt(9).Northing(), 500, kTol);
}

TEST(TeeCross, CollinearStreetsAreRefusedAndTheCommandStartsAgain) {
  LayoutRun r(kTee + "<Enter>2<Enter>3<Enter><Enter>" + kFigures + "<Snap refused>", [](App& app) {
    Put(app, 2, 1100, 1000);
    Put(app, 3, 900, 1000);
    Put(app, 1, 1000, 1000);
  });
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 29), " STRAIGHT LINE - NO SOLUTION ");
  EXPECT_EQ(r.store().HighPt, 3);
  EXPECT_EQ(r.row(21).substr(0, 14), "P.I. Point #: ");
  EXPECT_EQ(r.cursorRow(), 21);
  EXPECT_EQ(r.cursorCol(), 15);
}

TEST(TeeCross, CrossTooCloseToTheCapacityIsRefused) {
  // MaxPts 100: twelve numbers from 90 would end at 101.
  LayoutRun r(kCross + kInputs + "90<Enter><Snap refused>", ThreePoints, 100);
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 26), " CANNOT USE POINT # > 100 ");
  EXPECT_EQ(r.row(22).substr(0, 19), "First New Point #: ");
}

}  // namespace
}  // namespace platrix
