// The knuckle: its figure against positions worked out by hand and against the geometry (every
// curve end on its circle, each delta the turn between its radii), the ordering of the two
// tangents, the straight and same-direction refusals, then the command from the Road/lot menu.
#include "commands/roadlot/knuckle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "cases.h"
#include "commands/roadlot/knucklecalc.h"
#include "roadlot_fixture.h"

namespace platrix {
namespace {

using test::ExpectCurvesSound;
using test::kRoadLot;
using test::LayoutRun;
using test::Put;

constexpr double kTol = 1e-6;

// P.I. at N 1000 E 1000, tangents due north and due west, Rc 25, Rb 50, w 20: the bend turns
// 90 degrees; d = sqrt(75^2 - 45^2) = 60 and the inside tangent t = tan 45 * 45 = 45.
const Position kPi{1000, 1000}, kNorth{1100, 1000}, kWest{1000, 900};
const std::map<int, Position> kBend = {
    {0, {1060, 1020}},  // on the back street's outer edge, E 1020
    {1, {1060, 1045}},
    {2, {1040, 1030}},
    {3, {1000 - 25 * std::sqrt(2.0), 1000 + 25 * std::sqrt(2.0)}},
    {4, {970, 960}},  // (-30, -40): the radius at 233.13 degrees
    {5, {955, 940}},
    {6, {980, 940}},  // on the fore street's outer edge, N 980
    {7, {1020, 955}},
    {8, {1045, 955}},
    {9, {1045, 980}},
};

TEST(KnucklePlan, EitherTangentTypedFirstGivesTheSameFigure) {
  for (bool northFirst : {true, false}) {
    const LayoutPlan plan = northFirst ? KnucklePlan({kPi, kNorth, kWest, 25, 50, 20})
                                       : KnucklePlan({kPi, kWest, kNorth, 25, 50, 20});
    ASSERT_TRUE(plan.solved());
    for (const auto& [offset, want] : kBend) {
      const PlanPoint* p = plan.point(offset);
      ASSERT_NE(p, nullptr) << offset;
      EXPECT_NEAR(p->at.north, want.north, kTol) << northFirst << " offset " << offset;
      EXPECT_NEAR(p->at.east, want.east, kTol) << northFirst << " offset " << offset;
    }
    ExpectCurvesSound(plan, kPi, northFirst ? "north first" : "west first");
  }
}

TEST(KnucklePlan, CurvesStaySoundOnOtherBends) {
  struct Bend {
    Position back, fore;
    double rc, rb, w;
  };
  const test::Case<Bend> cases[] = {
      {"gentle bend",
       {{1100, 1000}, {1000 - 100 * std::cos(0.3), 1000 - 100 * std::sin(0.3)}, 30, 60, 15}},
      {"sharp bend", {{1100, 1000}, {1100, 1030}, 20, 45, 12}},
      {"bend across north", {{1050, 1100}, {1050, 900}, 25, 50, 20}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const LayoutPlan plan =
        KnucklePlan({kPi, c.input.back, c.input.fore, c.input.rc, c.input.rb, c.input.w});
    ASSERT_TRUE(plan.solved());
    ExpectCurvesSound(plan, kPi, c.name);
    // The two outer PCs lie w from their tangents, and the inside corner's PCs too.
    const double b = AzimuthTo(kPi, c.input.back), f = AzimuthTo(kPi, c.input.fore);
    const auto off = [](double az, Position q) {
      const double r = az * 3.141592654 / 180;
      return std::fabs((q.north - 1000) * std::sin(r) - (q.east - 1000) * std::cos(r));
    };
    const auto at = [&](int o) { return plan.point(o)->at; };
    const bool swapped = std::fmod(b - f + 720, 360) > 180;
    const double back = swapped ? f : b, fore = swapped ? b : f;
    EXPECT_NEAR(off(back, at(0)), c.input.w, 1e-6);
    EXPECT_NEAR(off(fore, at(6)), c.input.w, 1e-6);
    EXPECT_NEAR(off(fore, at(7)), c.input.w, 1e-6);
    EXPECT_NEAR(off(back, at(9)), c.input.w, 1e-6);
  });
}

TEST(KnucklePlan, StraightOrSameDirectionTangentsAreRefused) {
  const Position cases[] = {{900, 1000}, {1200, 1000}};  // opposite north, beyond north
  for (const Position& fore : cases) {
    const LayoutPlan plan = KnucklePlan({kPi, kNorth, fore, 25, 50, 20});
    EXPECT_EQ(plan.refusal, LayoutRefusal::StraightLine) << fore.north;
    EXPECT_TRUE(plan.steps.empty());
  }
}

// ---- The command

void Bend(App& app) {
  Put(app, 2, 1100, 1000);
  Put(app, 3, 1000, 900);
  Put(app, 1, 1000, 1000);
}
const std::string kOpen = kRoadLot + "K<Enter>";

TEST(Knuckle, StoresTenPointsWithTheirNotesAndLeavesNorth) {
  LayoutRun r(kOpen + "<Enter>3<Enter>2<Enter><Enter>25<Enter>50<Enter>20<Enter>", [](App& app) {
    Bend(app);
    app.settings.DescToggle = true;
    app.settings.LinesToggle = true;
    app.settings.PrToggle = true;
    app.cogo.CurAzimuth = 123;
  });
  // F is offered from the P.O.T. fore (2): 4. The west point was typed as back.
  for (const auto& [offset, at] : kBend) {
    EXPECT_NEAR(r.pt(4 + offset).Northing(), at.north, kTol) << offset;
    EXPECT_NEAR(r.pt(4 + offset).Easting(), at.east, kTol) << offset;
  }
  EXPECT_EQ(r.pt(7).Description, "1/2Bulb     ");
  EXPECT_EQ(r.pt(12).Description, "RP          ");
  EXPECT_EQ(r.store().HighPt, 13);
  EXPECT_TRUE(r.store().HasCurve(6, 1, 7));
  EXPECT_TRUE(r.store().HasCurve(11, 12, 13));
  EXPECT_EQ(r.store().CurveList.NextCurve, 6);
  EXPECT_EQ(r.store().LineList.NextLine, 1);
  EXPECT_EQ(r.store().CurPt, 1);
  EXPECT_EQ(r.cogo().CurCode, 1);
  EXPECT_EQ(r.cogo().CurAzimuth, 0);
  const std::string paper = r.printed();
  const size_t title = paper.find(" KNUCKLE\n    4 BC Corner ");
  ASSERT_NE(title, std::string::npos) << paper;
  EXPECT_NE(paper.find("   11 BC Opposite Corner", title), std::string::npos) << paper;
  EXPECT_NE(paper.find("DELTA =  90.0000", title), std::string::npos) << paper;  // inside
}

TEST(Knuckle, StraightTangentsStartTheCommandAgainWithNothingStored) {
  LayoutRun r(kOpen + "<Enter>2<Enter>3<Enter><Enter>25<Enter>50<Enter>20<Enter><Snap refused>",
              [](App& app) {
                Put(app, 2, 1100, 1000);
                Put(app, 3, 900, 1000);
                Put(app, 1, 1000, 1000);
              });
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 29), " STRAIGHT LINE - NO SOLUTION ");
  EXPECT_EQ(r.store().HighPt, 3);
  EXPECT_EQ(r.row(21).substr(0, 14), "P.I. Point #: ");
  EXPECT_EQ(r.row(23), std::string(80, ' '));
}

TEST(Knuckle, EscFromTheForePointBlanksItsPart) {
  LayoutRun r(kOpen + "<Enter>2<Enter>3<Enter><Esc><Esc><Snap fore>", Bend);
  EXPECT_EQ(r.snapRow("fore", 22), std::string(80, ' '));
  EXPECT_EQ(r.snapRow("fore", 21).substr(19, 18), "P.O.T. Back: 2    ");
  EXPECT_EQ(r.snapRow("fore", 21).substr(37), std::string(43, ' '));
}

}  // namespace
}  // namespace platrix
