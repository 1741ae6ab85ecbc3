// The cul-de-sac: its figure alone, checked against positions worked out by hand and against
// the geometry itself (every curve end on its circle, each delta the angle between its radii,
// the street-edge points on their edges), then the command run from the Road/lot menu.
#include "commands/roadlot/culdesac.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "cases.h"
#include "commands/roadlot/culdesaccalc.h"
#include "roadlot_fixture.h"

namespace platrix {
namespace {

using test::ExpectCurvesSound;
using test::kRoadLot;
using test::LayoutRun;
using test::Put;

constexpr double kTol = 1e-6;

struct PlanCase {
  const char* name;
  double rc, rb, w;
  BulbShape shape;
  std::map<int, Position> expected;  // by offset, worked out by hand
};

// Centre at N 1000 E 1000, the street running north to the P.O.T. at N 1100. A driver coming
// from the P.O.T. heads south, so the left edge is the east one (E 1000 + w).
const PlanCase kPlanCases[] = {
    // d = sqrt(75^2 - 45^2) = 60: F is (d, w) from the centre, the corner radius point
    // (d, w + Rc), the reverse point the radius point brought in to Rb (2/3 of the way).
    {"centered",
     25,
     50,
     20,
     BulbShape::Centered,
     {{0, {1060, 1020}},
      {1, {1060, 1045}},
      {2, {1040, 1030}},
      {3, {950, 1000}},
      {4, {1040, 970}},
      {5, {1060, 955}},
      {6, {1060, 980}}}},
    // The bulb centre 30 ft to the left; d = sqrt(75^2 - 15^2) = sqrt(5400) north of it.
    {"left offset",
     25,
     50,
     20,
     BulbShape::Left,
     {{3, {1000, 1030}},
      {0, {1000 + std::sqrt(5400.0), 1020}},
      {1, {1000 + std::sqrt(5400.0), 1045}},
      {2, {1000 + std::sqrt(5400.0) * 50 / 75, 1030 + 15.0 * 50 / 75}},
      {5, {1000, 980}}}},
    {"right offset",
     25,
     50,
     20,
     BulbShape::Right,
     {{3, {1000, 970}},
      {0, {1000 + std::sqrt(5400.0), 980}},
      {1, {1000 + std::sqrt(5400.0), 955}},
      {5, {1000, 1020}}}},
    // A 20-ft street with a 50-ft bulb: the bulb centre 40 ft left, the corner radius point
    // 25 ft beyond the edge at E 1010 and sqrt(75^2 - 5^2) north, outside the bulb.
    {"offset bulb wider than corner and street",
     25,
     50,
     10,
     BulbShape::Left,
     {{3, {1000, 1040}},
      {0, {1000 + std::sqrt(5600.0), 1010}},
      {1, {1000 + std::sqrt(5600.0), 1035}},
      {5, {1000, 990}}}},
};

TEST(CulDeSacPlan, PointsWhereTheyWereWorkedOutAndCurvesOnTheirCircles) {
  const Position centre{1000, 1000}, pot{1100, 1000};
  for (const PlanCase& c : kPlanCases) {
    const LayoutPlan plan = CulDeSacPlan({centre, pot, c.rc, c.rb, c.w, c.shape});
    ASSERT_TRUE(plan.solved()) << c.name;
    for (const auto& [offset, want] : c.expected) {
      const PlanPoint* p = plan.point(offset);
      ASSERT_NE(p, nullptr) << c.name << " offset " << offset;
      EXPECT_NEAR(p->at.north, want.north, kTol) << c.name << " offset " << offset;
      EXPECT_NEAR(p->at.east, want.east, kTol) << c.name << " offset " << offset;
    }
    ExpectCurvesSound(plan, centre, c.name);
    // The street-edge points (both PCs, and the offset bulb's touching point) lie w from the
    // centerline, which runs along E 1000.
    const int last = CulDeSacLastOffset(c.shape);
    for (int edge : {0, last}) {
      EXPECT_NEAR(std::fabs(plan.point(edge)->at.east - 1000), c.w, kTol) << c.name << edge;
    }
  }
}

TEST(CulDeSacPlan, StoringOrderNotesAndDescriptions) {
  const Position centre{1000, 1000}, pot{1100, 1000};
  struct Want {
    std::vector<int> order;
    std::vector<std::string_view> descriptions;
  };
  const test::Row<BulbShape, Want> cases[] = {
      {BulbShape::Centered,
       {{0, 2, 1, 3, 4, 6, 5}, {"PC", "PC", "RP", "1/2Bulb", "PC", "PC", "RP"}}},
      {BulbShape::Left, {{3, 0, 2, 1, 4, 5}, {"RP", "PC", "PC", "RP", "1/2Bulb", "PC"}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const LayoutPlan plan = CulDeSacPlan({centre, pot, 25, 50, 20, c.input});
    std::vector<int> order;
    std::vector<std::string_view> descriptions;
    for (const PlanStep& s : plan.steps) {
      if (const auto* p = std::get_if<PlanPoint>(&s)) {
        order.push_back(p->offset);
        descriptions.push_back(p->description);
        EXPECT_EQ(p->note, p->offset == 0 ? PlanNote::BcCorner : PlanNote::None) << p->offset;
      }
    }
    EXPECT_EQ(order, c.want.order);
    EXPECT_EQ(descriptions, c.want.descriptions);
  });
}

// ---- The command

// Centre 1 at N 1000 E 1000 (current), P.O.T. 2 due north at N 1100.
void TwoPoints(App& app) {
  Put(app, 2, 1100, 1000);
  Put(app, 1, 1000, 1000);
}
const std::string kOpen = kRoadLot + "D<Enter>";
const std::string kToFirst = kOpen + "<Enter>2<Enter>";
const std::string kFigures = "25<Enter>50<Enter>20<Enter>";

TEST(CulDeSac, CenteredLayoutStoresReportsAndLeaves) {
  LayoutRun r(kToFirst + "<Enter>" + kFigures + "C<Enter>", [](App& app) {
    TwoPoints(app);
    app.settings.DescToggle = true;
    app.settings.LinesToggle = true;
    app.settings.PrToggle = true;
    app.cogo.CurAzimuth = 77;
  });
  // F is offered from the P.O.T.: 3.
  const std::map<int, Position> want = {{3, {1060, 1020}}, {4, {1060, 1045}}, {5, {1040, 1030}},
                                        {6, {950, 1000}},  {7, {1040, 970}},  {8, {1060, 955}},
                                        {9, {1060, 980}}};
  for (const auto& [n, at] : want) {
    EXPECT_NEAR(r.pt(n).Northing(), at.north, kTol) << n;
    EXPECT_NEAR(r.pt(n).Easting(), at.east, kTol) << n;
  }
  EXPECT_EQ(r.pt(3).Description, "PC          ");
  EXPECT_EQ(r.pt(4).Description, "RP          ");
  EXPECT_EQ(r.pt(6).Description, "1/2Bulb     ");
  EXPECT_EQ(r.store().HighPt, 9);
  EXPECT_FALSE(r.store().PointExists(10));
  // Four curves: the corners round their radius points, the bulb halves round the centre.
  EXPECT_TRUE(r.store().HasCurve(3, 4, 5));
  EXPECT_TRUE(r.store().HasCurve(5, 1, 6));
  EXPECT_TRUE(r.store().HasCurve(6, 1, 7));
  EXPECT_TRUE(r.store().HasCurve(7, 8, 9));
  EXPECT_EQ(r.store().CurveList.NextCurve, 5);
  EXPECT_EQ(r.store().CurPt, 1);
  EXPECT_EQ(r.cogo().CurCode, 1);
  EXPECT_EQ(r.cogo().CurBearing, 0);
  EXPECT_EQ(r.cogo().CurAzimuth, 0);
  for (int row = 21; row <= 24; ++row)
    EXPECT_EQ(r.row(row).substr(0, 15), row == 21 ? "Select Function" : std::string(15, ' '))
        << row;

  // The title, F with its note, then each curve block with its radius point and end; the
  // work area keeps the last 17 of those 18 lines, the report all of them.
  const std::vector<std::string> lines = r.workLines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0].substr(0, 27), "   3 BC Corner             ");
  EXPECT_EQ(lines[1].substr(0, 28), "    CURVE: DELTA =  53.0748,");  // Y = 53.1301 degrees
  EXPECT_EQ(lines[3].substr(0, 17), "   4 Radius Point");
  EXPECT_EQ(lines[4].substr(0, 14), "   5 End Curve");
  EXPECT_EQ(lines[5].substr(0, 28), "    CURVE: DELTA = 143.0748,");  // 90 + Y
  EXPECT_EQ(lines[7].substr(0, 17), "   1 Radius Point");
  EXPECT_EQ(lines[16].substr(0, 14), "   9 End Curve");
  const std::string paper = r.printed();
  const size_t title = paper.find(" CENTERED CUL DE SAC");
  ASSERT_NE(title, std::string::npos) << paper;
  EXPECT_NE(paper.find("    3 BC Corner", title), std::string::npos) << paper;
}

TEST(CulDeSac, OffsetLayoutAddsTheLineToTheBulbCentre) {
  LayoutRun r(kToFirst + "<Enter>" + kFigures + "l<Enter>", [](App& app) {
    TwoPoints(app);
    app.settings.LinesToggle = true;
  });
  EXPECT_NEAR(r.pt(6).Northing(), 1000, kTol);  // F + 3, the bulb's radius point
  EXPECT_NEAR(r.pt(6).Easting(), 1030, kTol);
  EXPECT_NEAR(r.pt(8).Easting(), 980, kTol);  // F + 5 on the other edge
  EXPECT_FALSE(r.store().PointExists(9));
  EXPECT_TRUE(r.store().HasLine(1, 6));
  EXPECT_TRUE(r.store().HasCurve(5, 6, 7));
  EXPECT_TRUE(r.store().HasCurve(7, 6, 8));
  EXPECT_NE(r.workLines().size(), 0u);
  bool titled = false;
  for (const std::string& l : r.workLines()) titled = titled || l == "LEFT OFFSET CUL DE SAC";
  EXPECT_TRUE(titled);
}

TEST(CulDeSac, PointInTheBlockAsksBeforeAnythingIsLost) {
  // A point at F + 4 alone: the question names the whole block; "N" asks F again.
  LayoutRun r(kToFirst + "3<Enter><Snap asked>N<Snap again>", [](App& app) {
    TwoPoints(app);
    Put(app, 7, 500, 500);
    app.store.CurPt = 1;
  });
  EXPECT_EQ(r.snapRow("asked", 25).substr(0, 48),
            " POINTS BETWEEN 3 AND 9 WILL BE LOST, CONTINUE? ");
  // The answer field sits at len1 + len2 + 45 = 49: its "Y" there.
  EXPECT_EQ(r.snapRow("asked", 25).substr(48, 1), "Y");
  EXPECT_EQ(r.snapRow("again", 22).substr(0, 19), "First New Point #: ");
  EXPECT_EQ(r.cursorRow(), 22);
  EXPECT_EQ(r.cursorCol(), 20);
  EXPECT_NEAR(r.pt(7).Northing(), 500, kTol);
}

TEST(CulDeSac, YesToTheQuestionWritesOverTheBlock) {
  LayoutRun r(kToFirst + "3<Enter>Y<Enter>" + kFigures + "C<Enter>", [](App& app) {
    TwoPoints(app);
    Put(app, 7, 500, 500);
    app.store.CurPt = 1;
  });
  EXPECT_NEAR(r.pt(7).Northing(), 1040, kTol);
}

TEST(CulDeSac, BlocksThatCannotBeUsedAreRefusedAtTheFirstNumber) {
  // The want, message: on row 25, or empty for a beep alone
  const test::Case<std::string, std::string> cases[] = {
      // MaxPts is 100 here: 95 would write up to 101.
      {"past the capacity", "95", " CANNOT USE POINT # > 100 "},
      // The centre is point 1; a block from 1 would write over it while it is still read.
      {"holds the centre", "1", ""},
      {"holds the P.O.T.", "96", ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    LayoutRun r(
        kOpen + "<Enter>96<Enter>" + c.input + "<Enter><Snap refused>" + kFigures,
        [](App& app) {
          Put(app, 96, 1100, 1000);
          Put(app, 1, 1000, 1000);
        },
        100);
    if (!c.want.empty()) {
      EXPECT_EQ(r.snapRow("refused", 25).substr(0, c.want.size()), c.want);
    }
    // Still at the first number: the figures typed afterwards land in it, nothing is stored.
    EXPECT_EQ(r.row(22).substr(0, 19), "First New Point #: ");
    EXPECT_EQ(r.store().HighPt, 96);
  });
}

TEST(CulDeSac, HalfWidthMustStayBelowTheBulbRadius) {
  LayoutRun r(kToFirst + "<Enter>25<Enter>50<Enter>50<Enter><Snap refused>", TwoPoints);
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 27), " CANNOT BE > = BULB RADIUS ");
  EXPECT_EQ(r.cursorRow(), 23);
  EXPECT_EQ(r.cursorCol(), 51);
}

TEST(CulDeSac, EscWalksBackThroughThePrompts) {
  // Esc at the shape returns to the half width; Esc there to the bulb radius, and so on.
  LayoutRun r(kToFirst + "<Enter>" + kFigures + "<Esc><Snap width><Esc><Snap bulb>" +
                  "<Esc><Esc><Snap first><Esc><Esc><Snap centre><Esc>",
              TwoPoints);
  EXPECT_EQ(r.snapRow("width", 24), std::string(80, ' '));
  EXPECT_EQ(r.snapRow("width", 23).substr(29, 21), "Street (half) Width: ");
  EXPECT_EQ(r.snapRow("bulb", 23).substr(29), std::string(51, ' '));
  EXPECT_EQ(r.snapRow("first", 22).substr(0, 19), "First New Point #: ");
  EXPECT_EQ(r.snapRow("first", 22).substr(29), std::string(51, ' '));
  EXPECT_EQ(r.snapRow("centre", 21).substr(0, 16), "Center Point #: ");
  EXPECT_EQ(r.snapRow("centre", 21).substr(29), std::string(51, ' '));
  EXPECT_EQ(r.row(21).substr(0, 15), "Select Function");
  EXPECT_EQ(r.store().HighPt, 2);
}

TEST(CulDeSac, PotOnTheCentreIsRefused) {
  LayoutRun r(kOpen + "<Enter>3<Enter><Snap refused>", [](App& app) {
    TwoPoints(app);
    Put(app, 3, 1000, 1000);
    app.store.CurPt = 1;
  });
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 29), " POINTS AT THE SAME POSITION ");
  EXPECT_EQ(r.cursorRow(), 21);
  EXPECT_EQ(r.cursorCol(), 38);
}

TEST(CulDeSac, NothingStoredWhenAPointWouldFallOnNorthingZero) {
  // The bulb's middle falls at N 0 (Rb 50 south of a centre at N 50).
  LayoutRun r(kOpen + "<Enter>2<Enter><Enter>" + kFigures + "C<Enter><Snap refused>", [](App& app) {
    Put(app, 2, 150, 1000);
    Put(app, 1, 50, 1000);
  });
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 37), " POINT AT NORTHING 0, NOTHING STORED ");
  EXPECT_EQ(r.store().HighPt, 2);
  EXPECT_EQ(r.row(21).substr(0, 16), "Center Point #: ");
}

}  // namespace
}  // namespace platrix
