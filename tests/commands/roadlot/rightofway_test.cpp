// Right-of-way offsets: the offset points at one centerline point, checked against positions
// worked out by hand and against both offset lines they must lie on, then the walk from the
// Road/lot menu.
#include "commands/roadlot/rightofway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cases.h"
#include "commands/roadlot/rightofwaycalc.h"
#include "roadlot_fixture.h"

namespace platrix {
namespace {

using test::kRoadLot;
using test::LayoutRun;
using test::Put;

constexpr double kTol = 1e-6;

// How far q lies to the right of the line through p heading along az (negative: left).
double RightOf(Position p, double az, Position q) {
  const double r = az * 3.141592654 / 180;
  return (q.east - p.east) * std::cos(r) - (q.north - p.north) * std::sin(r);
}

TEST(RightOfWayPoints, OnBothOffsetLinesOnTheirSides) {
  const Position cl{1000, 1000};
  struct Given {
    Position bs, fs;
    double left, right;
  };
  struct Want {
    // worked out by hand where given (north 0: not given)
    Position wantLeft, wantRight;
  };
  const test::Case<Given, Want> cases[] = {
      {"straight north", {{900, 1000}, {1100, 1000}, 30, 40}, {{1000, 970}, {1000, 1040}}},
      // The offset lines E 970 and N 1030 meet north-west, E 1030 and N 970 south-east.
      {"right turn", {{900, 1000}, {1000, 1100}, 30, 30}, {{1030, 970}, {970, 1030}}},
      {"left turn", {{900, 1000}, {1000, 900}, 30, 30}, {{970, 970}, {1030, 1030}}},
      {"turn to azimuth 60", {{900, 1000}, {1050, 1000 + 50 * std::sqrt(3.0)}, 20, 10}, {{}, {}}},
      // Backsight at azimuth 300 from CL, foresight at 10: the two straddle north.
      {"sharp turn across north",
       {{1000 + 50, 1000 - 50 * std::sqrt(3.0)},
        {1000 + 100 * std::cos(0.1745329252), 1000 + 100 * std::sin(0.1745329252)},
        25,
        15},
       {{}, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const RowOffsetPoints p =
        RightOfWayPoints(c.input.bs, cl, c.input.fs, c.input.left, c.input.right);
    ASSERT_TRUE(p.solved);
    if (c.want.wantLeft.north != 0) {
      EXPECT_NEAR(p.left.north, c.want.wantLeft.north, kTol);
      EXPECT_NEAR(p.left.east, c.want.wantLeft.east, kTol);
      EXPECT_NEAR(p.right.north, c.want.wantRight.north, kTol);
      EXPECT_NEAR(p.right.east, c.want.wantRight.east, kTol);
    }
    const double back = AzimuthTo(c.input.bs, cl), ahead = AzimuthTo(cl, c.input.fs);
    EXPECT_NEAR(RightOf(cl, back, p.left), -c.input.left, kTol);
    EXPECT_NEAR(RightOf(cl, ahead, p.left), -c.input.left, kTol);
    EXPECT_NEAR(RightOf(cl, back, p.right), c.input.right, kTol);
    EXPECT_NEAR(RightOf(cl, ahead, p.right), c.input.right, kTol);
  });
}

TEST(RightOfWayPoints, ForesightInTheBacksightsDirectionIsRefused) {
  const RowOffsetPoints p = RightOfWayPoints({900, 1000}, {1000, 1000}, {800, 1000}, 30, 30);
  EXPECT_FALSE(p.solved);
}

// ---- The walk

// A centerline 1 - 2 - 3 - 4 - 5 due north from N 900, 100 ft apart; 6 lies east of 3.
void Centerline(App& app) {
  for (int n = 1; n <= 5; ++n) Put(app, n, 800 + 100 * n, 1000);
  Put(app, 6, 1100, 1100);
  app.store.CurPt = 1;
}
const std::string kOpen = kRoadLot + "W<Enter>";

TEST(RightOfWay, OneForesightMakesBothPointsAndTheWalkEndsOnTheForesight) {
  LayoutRun r(kOpen + "30<Enter>40<Enter><Enter>2<Enter>3<Enter><Enter><Enter><Snap made><Esc>",
              [](App& app) {
                Centerline(app);
                app.settings.DescToggle = true;
                app.settings.PrToggle = true;
              });
  // Left from the FS number: 7; right from left + 1: 8.
  EXPECT_NEAR(r.pt(7).Northing(), 1000, kTol);
  EXPECT_NEAR(r.pt(7).Easting(), 970, kTol);
  EXPECT_NEAR(r.pt(8).Northing(), 1000, kTol);
  EXPECT_NEAR(r.pt(8).Easting(), 1040, kTol);
  EXPECT_EQ(r.pt(7).Description, "R/W         ");
  EXPECT_EQ(r.pt(8).Description, "R/W         ");
  EXPECT_EQ(r.snapRow("made", 22).substr(0, 39), "BS Point #: 2      CL Point #: 3       ");
  const std::vector<std::string> lines = r.workLines();
  ASSERT_GE(lines.size(), 7u);
  const size_t t = lines.size() - 7;
  EXPECT_EQ(lines[t], "RIGHT OF WAY  OFFSETS");
  EXPECT_EQ(lines[t + 1], "Left Offset:  30, Right Offset:  40");
  EXPECT_EQ(lines[t + 2].substr(0, 27), "   1 BackSight             ");
  EXPECT_EQ(lines[t + 3].substr(0, 27), "   2 CenterLine            ");
  EXPECT_EQ(lines[t + 4].substr(0, 27), "   7 Left Offset           ");
  EXPECT_EQ(lines[t + 5].substr(0, 27), "   8 Right Offset          ");
  EXPECT_EQ(lines[t + 6].substr(0, 27), "   3 ForeSight             ");
  EXPECT_EQ(r.store().CurPt, 3);
  EXPECT_EQ(r.cogo().CurNorth, 1100);
  EXPECT_EQ(r.cogo().CurEast, 1000);
  EXPECT_EQ(r.row(21).substr(0, 15), "Select Function");
  const std::string paper = r.printed();
  EXPECT_NE(
      paper.find(" RIGHT OF WAY  OFFSETS\n Left Offset:  30, Right Offset:  40\n    1 BackSight"),
      std::string::npos)
      << paper;
}

TEST(RightOfWay, ThreeForesightsWalkThreeCentrelinePoints) {
  // Foresights 3, 4 and 6: points are made at 2, 3 and 4, where the line turns south-east.
  LayoutRun r(kOpen + "30<Enter><Enter>1<Enter>2<Enter>" + "3<Enter><Enter><Enter>" +
                  "4<Enter><Enter><Enter>" + "6<Enter><Enter><Enter><Snap third><Esc>",
              Centerline);
  EXPECT_EQ(r.snapRow("third", 22).substr(0, 39), "BS Point #: 4      CL Point #: 6       ");
  EXPECT_EQ(r.snapRow("third", 23).substr(0, 13), "<Esc> to exit");
  // At 2 and 3 square to the line (7, 8 and 9, 10); at 4 on both offset lines (11, 12).
  EXPECT_NEAR(r.pt(7).Easting(), 970, kTol);
  EXPECT_NEAR(r.pt(10).Easting(), 1030, kTol);
  EXPECT_TRUE(r.store().PointExists(11));
  EXPECT_TRUE(r.store().PointExists(12));
  EXPECT_FALSE(r.store().PointExists(13));
  const double back = 0, ahead = AzimuthTo({1200, 1000}, {1100, 1100});
  const Position cl{1200, 1000}, left{r.pt(11).Northing(), r.pt(11).Easting()};
  EXPECT_NEAR(RightOf(cl, back, left), -30, kTol);
  EXPECT_NEAR(RightOf(cl, ahead, left), -30, kTol);
  EXPECT_EQ(r.workLines().back().substr(0, 27), "   6 ForeSight             ");
}

TEST(RightOfWay, LeftOffsetZeroAsksOnlyTheRightPointFromOne) {
  // Points 1 to 6 are used: the right point is offered 7, found from 1.
  LayoutRun r(kOpen + "0<Enter>25<Enter><Enter>2<Enter>3<Enter><Snap right>", Centerline);
  EXPECT_EQ(r.snapRow("right", 23).substr(0, 29), std::string(29, ' '));
  EXPECT_EQ(r.snapRow("right", 23).substr(29, 19), "Right Point #: 7   ");
}

TEST(RightOfWay, ForesightBackAlongTheBacksightIsRefusedAndAskedAgain) {
  LayoutRun r(kOpen + "30<Enter><Enter>2<Enter>3<Enter>1<Enter><Snap refused>", Centerline);
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 32), " FS IN THE SAME DIRECTION AS BS ");
  EXPECT_EQ(r.cursorRow(), 22);
  EXPECT_EQ(r.cursorCol(), 52);
  EXPECT_EQ(r.store().HighPt, 6);
}

TEST(RightOfWay, OffsetNumbersThatWouldOverwriteTheWalkAreRefused) {
  struct Want {
    // where the field still waits
    int row;
    int col;
  };
  // The input, keys: after the FS, at the left and right point numbers
  const test::Case<std::string, Want> cases[] = {
      {"left on the backsight", "1<Enter>", {23, 15}},
      {"left on the foresight", "3<Enter>", {23, 15}},
      {"right on the centerline point", "7<Enter>2<Enter>", {23, 45}},
      {"right on the left number", "7<Enter>7<Enter>", {23, 45}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    LayoutRun r(kOpen + "30<Enter><Enter>1<Enter>2<Enter>3<Enter>" + c.input, Centerline);
    EXPECT_EQ(r.cursorRow(), c.want.row);
    EXPECT_EQ(r.cursorCol(), c.want.col);
    EXPECT_EQ(r.store().HighPt, 6);
  });
}

TEST(RightOfWay, EscAtTheLeftOffsetLeavesWithThePositionOfTheCurrentPoint) {
  LayoutRun r(kOpen + "<Esc>", Centerline);
  EXPECT_EQ(r.cogo().CurNorth, 900);
  EXPECT_EQ(r.row(21).substr(0, 15), "Select Function");
}

}  // namespace
}  // namespace platrix
