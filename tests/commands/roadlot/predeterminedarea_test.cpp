// Predetermined areas: the rotation and the slide figures checked by the shoelace formula and
// against positions worked out by hand, their refusals, then both commands from the Road/lot
// menu with the walk round the figure and the area line.
#include "commands/roadlot/predeterminedarea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cases.h"
#include "commands/roadlot/predeterminedareacalc.h"
#include "roadlot_fixture.h"

namespace platrix {
namespace {

using test::kRoadLot;
using test::LayoutRun;
using test::Put;

constexpr double kTol = 1e-6;

double Shoelace(const std::vector<Position>& ring) {
  double twice = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Position& a = ring[i];
    const Position& b = ring[(i + 1) % ring.size()];
    twice += a.east * b.north - b.east * a.north;
  }
  return std::fabs(twice) / 2;
}

// ---- Rotation

TEST(RotateForArea, TheTriangleHasTheDesiredArea) {
  struct Given {
    Position pivot, end;
    double azimuth, area;
  };
  // The want: worked out by hand where given (north 0: not given)
  const test::Case<Given, Position> cases[] = {
      // Pivot 100 ft west of the bearing end, the new line due north: L = 2 * 2500 / 100.
      {"north from the east end", {{1000, 1000}, {1000, 1100}, 0, 2500}, {1050, 1100}},
      {"south-east from the east end", {{1000, 1000}, {1000, 1100}, 150, 2500}, {}},
      {"oblique lot line", {{1000, 1000}, {1080, 1060}, 200, 4321.5}, {}},
      {"bearing past the pivot line", {{1000, 1000}, {1000, 1100}, 300, 1234}, {}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const RotationResult r =
        RotateForArea({c.input.pivot, c.input.end, c.input.azimuth, c.input.area});
    ASSERT_TRUE(r.solved);
    if (c.want.north != 0) {
      EXPECT_NEAR(r.newPoint.north, c.want.north, kTol);
      EXPECT_NEAR(r.newPoint.east, c.want.east, kTol);
    }
    // Azimuths go to degrees and back with the program's pi, not the true one: a few parts in
    // a billion.
    EXPECT_NEAR(Shoelace({c.input.pivot, c.input.end, r.newPoint}), c.input.area,
                c.input.area * 1e-8);
    EXPECT_NEAR(AzimuthTo(c.input.end, r.newPoint), c.input.azimuth, 1e-6);
  });
}

TEST(RotateForArea, BearingAlongThePivotLineIsRefused) {
  // The line from the bearing end to the pivot runs west (270); either way along it, no
  // triangle.
  for (double azimuth : {270.0, 90.0}) {
    EXPECT_FALSE(RotateForArea({{1000, 1000}, {1000, 1100}, azimuth, 2500}).solved) << azimuth;
  }
}

// ---- Sliding

TEST(SlideForArea, TheTrapezoidHasTheDesiredArea) {
  const Position a{1000, 1000}, b{1000, 1100};
  // (100 - h) h = 2000 for sides closing in at 45 degrees: h = 50 - sqrt(500).
  const double h = 50 - std::sqrt(500.0);
  struct Given {
    double a1, a2, area;
  };
  struct Want {
    // worked out by hand where given
    Position want1, want2;
  };
  const test::Case<Given, Want> cases[] = {
      {"both sides north", {0, 0, 5000}, {{1050, 1000}, {1050, 1100}}},
      {"sides closing in", {45, 315, 2000}, {{1000 + h, 1000 + h}, {1000 + h, 1100 - h}}},
      {"sides opening out", {330, 30, 3000}, {{}, {}}},
      {"both sides south", {180, 160, 4200}, {{}, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const SlideResult r = SlideForArea({a, b, c.input.a1, c.input.a2, c.input.area});
    ASSERT_TRUE(r.solved);
    if (c.want.want1.north != 0) {
      EXPECT_NEAR(r.new1.north, c.want.want1.north, 1e-3);
      EXPECT_NEAR(r.new1.east, c.want.want1.east, 1e-3);
      EXPECT_NEAR(r.new2.north, c.want.want2.north, 1e-3);
      EXPECT_NEAR(r.new2.east, c.want.want2.east, 1e-3);
    }
    EXPECT_NEAR(Shoelace({a, b, r.new2, r.new1}), c.input.area, kSlideTolerance);
    EXPECT_NEAR(DistanceTo(r.new1, r.new2), r.newBase, 1e-6);
    EXPECT_NEAR(DistanceTo(a, r.new1), r.side1, 1e-6);
    EXPECT_NEAR(DistanceTo(b, r.new2), r.side2, 1e-6);
  });
}

TEST(SlideForArea, FiguresThatCannotHoldTheAreaAreRefused) {
  const Position a{1000, 1000}, b{1000, 1100};
  struct Given {
    double a1, a2, area;
  };
  const test::Case<Given> cases[] = {
      // Closing in at 45 degrees the figure holds at most 2500 square feet.
      {"sides converge too fast", {45, 315, 5000}},
      {"first side along the base", {90, 0, 5000}},
      {"second side along the base", {0, 270, 5000}},
      {"sides on opposite sides of the base", {0, 180, 5000}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const SlideResult r = SlideForArea({a, b, c.input.a1, c.input.a2, c.input.area});
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(std::isfinite(r.new1.north) && std::isfinite(r.slide));
  });
}

// ---- The commands

// 1 at N 1000 E 1000 (current), 2 at N 1000 E 1100.
void Base(App& app) {
  Put(app, 2, 1000, 1100);
  Put(app, 1, 1000, 1000);
}
const std::string kRotate = kRoadLot + "R<Enter>";
const std::string kSlide = kRoadLot + "S<Enter>";

TEST(AreaRotate, StoresTheNewPointWalksTheTriangleAndShowsTheArea) {
  LayoutRun r(kRotate + "<Enter>2<Enter>1<Enter>0<Enter>2500<Enter><Enter>", [](App& app) {
    Base(app);
    app.settings.LinesToggle = true;
    app.settings.PrToggle = true;
  });
  EXPECT_NEAR(r.pt(3).Northing(), 1050, kTol);
  EXPECT_NEAR(r.pt(3).Easting(), 1100, kTol);
  EXPECT_TRUE(r.store().HasLine(3, 1));
  const std::vector<std::string> lines = r.workLines();
  ASSERT_GE(lines.size(), 9u);
  const size_t t = lines.size() - 9;
  EXPECT_EQ(lines[t], "PREDETERMINED AREA - ROTATE ABOUT PIVOT END");
  EXPECT_EQ(lines[t + 1].substr(0, 27), "   1 Pivot End             ");
  EXPECT_EQ(lines[t + 2], "    NE  90.0000    100.000");
  EXPECT_EQ(lines[t + 3].substr(0, 27), "   2 Bearing End           ");
  EXPECT_EQ(lines[t + 4], "    NE   0.0000     50.000");
  EXPECT_EQ(lines[t + 5].substr(0, 27), "   3 New Point             ");
  // Back to the pivot: 50 south, 100 west, S 63 26 06 W, 111.803.
  EXPECT_EQ(lines[t + 6], "    SW  63.2606    111.803");
  EXPECT_EQ(lines[t + 7].substr(0, 27), "   1 Pivot End             ");
  EXPECT_EQ(lines[t + 8], "AREA =     2500.0 S.F.,    0.057 ACRES");
  EXPECT_EQ(r.cogo().CurCode, 3);
  EXPECT_NEAR(r.cogo().CurAzimuth, 180 + std::atan(2.0) * 180 / 3.141592654, 1e-9);
  EXPECT_EQ(r.cogo().AreaSum, 0);
  EXPECT_EQ(r.store().CurPt, 1);
  EXPECT_EQ(r.row(21).substr(0, 15), "Select Function");
  EXPECT_NE(r.printed().find(" PREDETERMINED AREA - ROTATE ABOUT PIVOT END\n    1 Pivot End"),
            std::string::npos)
      << r.printed();
}

TEST(AreaWalk, TheBaseWalkedBackKeepsTheOppositeQuadrantOfItsInverse) {
  // The second point due south of the first: the inverse from it runs N 0 E, so the walk from
  // the first point reads S 0 W (the quadrant across with the same bearing), not S 0 E.
  const test::Case<std::string> cases[] = {
      {"rotation", kRotate + "1<Enter>2<Enter>1<Enter>90<Enter>2500<Enter><Enter>"},
      {"slide",
       kSlide + "1<Enter>2<Enter>1<Enter>90<Enter><Enter>1<Enter>90<Enter><Enter>" + "5000<Enter>"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    LayoutRun r(c.input, [](App& app) {
      Put(app, 1, 1100, 1000);
      Put(app, 2, 1000, 1000);
      app.settings.PrToggle = true;
    });
    const std::vector<std::string> lines = r.workLines();
    size_t first = 0;
    while (first < lines.size() && lines[first].substr(0, 5) != "   1 ") ++first;
    ASSERT_LT(first + 1, lines.size());
    EXPECT_EQ(lines[first + 1], "    SW   0.0000    100.000");
    EXPECT_NE(r.printed().find("\n     SW   0.0000    100.000\n"), std::string::npos);
  });
}

TEST(AreaRotate, RecalledBearingFromTheBearingEnd) {
  // Code 5: the recall starts from the bearing end (2) and runs to 4, due north of it.
  LayoutRun r(kRotate + "<Enter>2<Enter>5<Enter><Snap recall><Enter>4<Enter><Snap recalled>" +
                  "<Esc><Snap back><Enter><Enter>4<Enter>2500<Enter><Enter>",
              [](App& app) {
                Base(app);
                Put(app, 4, 1100, 1100);
                app.store.CurPt = 1;
              });
  EXPECT_EQ(r.snapRow("recall", 23).substr(0, 31), "Recall Bearing FROM Point #: 2 ");
  EXPECT_EQ(r.snapRow("recalled", 22).substr(0, 36), "Angle Code: 1        Angle:   0.0000");
  EXPECT_EQ(r.snapRow("back", 22), "Enter Angle Code: 5" + std::string(61, ' '));
  EXPECT_NEAR(r.pt(3).Northing(), 1050, kTol);
  EXPECT_NEAR(r.pt(3).Easting(), 1100, kTol);
  EXPECT_EQ(r.store().CurPt, 1);
}

TEST(AreaRotate, BearingAlongThePivotLineAsksTheBearingAgain) {
  LayoutRun r(kRotate + "<Enter>2<Enter>4<Enter>90<Enter><Snap refused>", Base);
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 13), " NO SOLUTION ");
  EXPECT_EQ(r.row(22).substr(0, 18), "Enter Angle Code: ");
  EXPECT_EQ(r.cursorRow(), 22);
  EXPECT_EQ(r.cursorCol(), 19);
  EXPECT_EQ(r.store().HighPt, 2);
}

TEST(AreaRotate, NewNumberOnAnInputPointIsRefused) {
  for (const std::string n : {"1", "2"}) {
    LayoutRun r(kRotate + "<Enter>2<Enter>1<Enter>0<Enter>2500<Enter>" + n + "<Enter>", Base);
    EXPECT_EQ(r.cursorRow(), 23) << n;
    EXPECT_EQ(r.cursorCol(), 43) << n;
    EXPECT_EQ(r.store().HighPt, 2) << n;
    EXPECT_NEAR(r.pt(2).Northing(), 1000, kTol) << n;
  }
}

TEST(AreaRotate, AngleBeyondTheCodesLimitIsAskedAgain) {
  const test::Row<std::string, std::string> cases[] = {
      {"2<Enter>95<Enter>", " ANGLE > 90, PLEASE RE-ENTER "},
      {"1<Enter>361<Enter>", " ANGLE > 360, PLEASE RE-ENTER "}};
  test::ForEachCase(cases, [&](const auto& c) {
    LayoutRun r(kRotate + "<Enter>2<Enter>" + c.input + "<Snap refused>", Base);
    EXPECT_EQ(r.snapRow("refused", 25).substr(0, c.want.size()), c.want);
    EXPECT_EQ(r.cursorRow(), 22);
    EXPECT_EQ(r.cursorCol(), 29);
  });
}

TEST(AreaSlide, StoresBothPointsWalksTheFigureAndShowsTheArea) {
  LayoutRun r(kSlide + "<Enter>2<Enter>1<Enter>0<Enter><Enter>1<Enter>0<Enter><Enter>5000<Enter>",
              [](App& app) {
                Base(app);
                app.settings.LinesToggle = true;
              });
  EXPECT_NEAR(r.pt(3).Northing(), 1050, kTol);
  EXPECT_NEAR(r.pt(3).Easting(), 1000, kTol);
  EXPECT_NEAR(r.pt(4).Northing(), 1050, kTol);
  EXPECT_NEAR(r.pt(4).Easting(), 1100, kTol);
  EXPECT_TRUE(r.store().HasLine(3, 4));
  const std::vector<std::string> lines = r.workLines();
  ASSERT_GE(lines.size(), 11u);
  const size_t t = lines.size() - 11;
  EXPECT_EQ(lines[t], "PREDETERMINED AREA - SLIDE BASE LINE");
  EXPECT_EQ(lines[t + 1].substr(0, 27), "   1 First End             ");
  EXPECT_EQ(lines[t + 2], "    NE  90.0000    100.000");
  EXPECT_EQ(lines[t + 3].substr(0, 27), "   2 Second End            ");
  EXPECT_EQ(lines[t + 4], "    NE   0.0000     50.000");
  EXPECT_EQ(lines[t + 5].substr(0, 27), "   4 Second New Point      ");
  EXPECT_EQ(lines[t + 6], "    SW  90.0000    100.000");
  EXPECT_EQ(lines[t + 7].substr(0, 27), "   3 First New Point       ");
  EXPECT_EQ(lines[t + 8], "    SE   0.0000     50.000");
  EXPECT_EQ(lines[t + 9].substr(0, 27), "   1 First End             ");
  EXPECT_EQ(lines[t + 10], "AREA =     5000.0 S.F.,    0.115 ACRES");
  EXPECT_EQ(r.cogo().CurCode, 2);
  EXPECT_EQ(r.cogo().CurAzimuth, 180);
  EXPECT_EQ(r.store().CurPt, 1);
}

TEST(AreaSlide, FirstSideTypedAsAnAzimuthIsWalkedBackInItsOwnQuadrant) {
  // Code 1 with 330 (an azimuth): back from the first new point is S 30 E, not "SW 330".
  LayoutRun r(
      kSlide + "<Enter>2<Enter>1<Enter>330<Enter><Enter>1<Enter>30<Enter><Enter>3000<Enter>", Base);
  const std::vector<std::string> lines = r.workLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3].substr(0, 17), "    SE  30.0000  ");
  EXPECT_EQ(r.cogo().CurCode, 2);
  EXPECT_NEAR(r.cogo().CurBearing, 30, 1e-9);
  EXPECT_NEAR(r.cogo().CurAzimuth, 150, 1e-9);
}

TEST(AreaSlide, NoSolutionStartsTheDialogueAgainWithNothingStored) {
  LayoutRun r(kSlide +
                  "<Enter>2<Enter>1<Enter>45<Enter><Enter>4<Enter>45<Enter><Enter>5000<Enter>" +
                  "<Snap refused>",
              Base);
  EXPECT_EQ(r.snapRow("refused", 25).substr(0, 13), " NO SOLUTION ");
  EXPECT_EQ(r.store().HighPt, 2);
  EXPECT_EQ(r.row(21).substr(0, 19), "First End Point #: ");
  EXPECT_EQ(r.row(22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(r.row(24), std::string(80, ' '));
}

TEST(AreaSlide, NewNumbersThatWouldOverwriteEachOtherOrTheBaseAreRefused) {
  struct Want {
    int row, col;
  };
  // The input, keys: from the first new number on
  const test::Case<std::string, Want> cases[] = {
      {"first new on the first end", "1<Enter>", {22, 59}},
      {"first new on the second end", "2<Enter>", {22, 59}},
      {"second new on the first new", "<Enter>1<Enter>0<Enter>3<Enter>", {23, 59}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    LayoutRun r(kSlide + "<Enter>2<Enter>1<Enter>0<Enter>" + c.input, Base);
    EXPECT_EQ(r.cursorRow(), c.want.row);
    EXPECT_EQ(r.cursorCol(), c.want.col);
    EXPECT_EQ(r.store().HighPt, 2);
  });
}

TEST(AreaSlide, EscWalksBackOnePromptAtATime) {
  LayoutRun r(kSlide + "<Enter>2<Enter>1<Enter>0<Enter><Enter>1<Enter>0<Enter><Enter>" +
                  "<Esc><Snap new2><Esc><Esc><Snap code2><Esc><Snap new1><Esc><Esc><Esc>" +
                  "<Snap second>",
              Base);
  EXPECT_EQ(r.snapRow("new2", 24), std::string(80, ' '));
  EXPECT_EQ(r.snapRow("new2", 23).substr(45, 13), "New Point #: ");
  EXPECT_EQ(r.snapRow("code2", 23).substr(0, 18), "Second Angle Code:");
  EXPECT_EQ(r.snapRow("code2", 23).substr(21), std::string(59, ' '));
  EXPECT_EQ(r.snapRow("new1", 23), std::string(80, ' '));
  EXPECT_EQ(r.snapRow("second", 22), std::string(80, ' '));
  EXPECT_EQ(r.snapRow("second", 21).substr(29, 20), "Second End Point #: ");
}

}  // namespace
}  // namespace platrix
