// The offset commands: the figures alone, then the commands from the Cogo menu. Expected
// figures worked out by hand; the layouts sit 1000 ft off the origin.
#include "commands/cogo/offsets.h"

#include <gtest/gtest.h>

#include <string>

#include "app/storedialogs.h"
#include "cases.h"
#include "command_fixture.h"
#include "commands/cogo/offsetcalc.h"

namespace platrix {
namespace {

constexpr GridPoint kBase{1000, 1000};

TEST(StationAndOffset, AlongAndOffTheBaseLine) {
  struct Given {
    double azimuth;
    GridPoint p;
  };
  struct Want {
    double station, offset;
  };
  const test::Case<Given, Want> cases[] = {
      {"left of a line due north", {0, {1050, 990}}, {150, 10}},
      {"right of a line due north", {0, {1020, 1005}}, {120, -5}},
      {"left of a line due east", {90, {1010, 1030}}, {130, 10}},
      {"behind the base point", {90, {990, 950}}, {50, -10}},
      {"the base point itself", {45, kBase}, {100, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const StationOffset so = StationAndOffset(kBase, 100, c.input.azimuth, c.input.p);
    EXPECT_NEAR(so.station, c.want.station, 1e-6);
    EXPECT_NEAR(so.offset, c.want.offset, 1e-6);
  });
}

TEST(SolveOffsetIntersection, CornerOfTheOffsetLines) {
  // Back-sight 1000 ft off the origin, P.I. 100 ft north of it, the legs turning east.
  constexpr GridPoint bs{1000, 1000}, pi{1100, 1000};
  struct Given {
    GridPoint fs;
    double o1, o2;
  };
  struct Want {
    OffsetRefusal refusal;
    GridPoint x;
  };
  const test::Case<Given, Want> cases[] = {
      {"both 10 to the right", {{1100, 1100}, 10, 10}, {OffsetRefusal::None, {1090, 1010}}},
      {"both 10 to the left", {{1100, 1100}, -10, -10}, {OffsetRefusal::None, {1110, 990}}},
      {"offsets of their own", {{1100, 1100}, 10, 20}, {OffsetRefusal::None, {1080, 1010}}},
      // The corner lies 30 ft beyond the fore-sight's offset point, on along the leg.
      {"beyond the fore-sight", {{1100, 1050}, 80, 10}, {OffsetRefusal::None, {1090, 1080}}},
      {"a turn of 0.29 degrees", {{1200, 1000.5}, 10, 10}, {OffsetRefusal::StraightLegs, {}}},
      {"back on itself", {{1000, 1000}, 10, 10}, {OffsetRefusal::StraightLegs, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const OffsetCorner k = SolveOffsetIntersection(bs, pi, c.input.fs, c.input.o1, c.input.o2);
    EXPECT_EQ(k.refusal, c.want.refusal);
    if (c.want.refusal != OffsetRefusal::None) return;
    EXPECT_NEAR(k.x.north, c.want.x.north, 1e-6);
    EXPECT_NEAR(k.x.east, c.want.x.east, 1e-6);
  });
}

// ---- The commands

// What each refused offset corner shows.
TEST(OffsetRefusals, TheMessageOfEachCode) {
  const CodeText<OffsetRefusal> cases[] = {
      {OffsetRefusal::None, ""},
      {OffsetRefusal::StraightLegs, " ERROR - THREE POINTS ARE ON STRAIGHT LINE "},
      {OffsetRefusal::NoIntersection, " NO INTERSECTION "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextOf(kOffsetRefusals, c.code), c.text) << static_cast<int>(c.code);
}

struct Offsets : test::CommandRun {
  void Base() {
    Point(1, 1000, 1000, "BASE");
    Point(2, 1050, 990);
    Point(3, 1020, 1005);
    Point(4, 1010, 1030);
    Point(5, 1000, 1100);
  }
};

TEST_F(Offsets, NinetyOffsetsFromANorthBaseLine) {
  Start("1<Enter>100<Enter>1<Enter>0<Enter>2<Enter>3<Enter><Esc>");
  Base();
  app->settings.PrToggle = true;
  app->cogo.CurCode = 3;
  app->cogo.CurBearing = 12;
  Run(3, 15);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(15), Pad78("OFFSETS FROM A LINE, BASE POINT:"));
  EXPECT_EQ(Work(16).substr(0, 27), "   1 Station = 100         ");
  EXPECT_EQ(Work(17), Pad78("     Base Bearing: NE   0.0000"));
  EXPECT_EQ(Work(18), Pad78("     Point #:    2, Station:    150.00, Offset:     10.00 L"));
  EXPECT_EQ(Work(19), Pad78("     Point #:    3, Station:    120.00, Offset:      5.00 R"));
  EXPECT_EQ(app->cogo.CurCode, 1) << "the base line is the current bearing";
  EXPECT_EQ(app->cogo.CurBearing, 0);
  EXPECT_EQ(app->cogo.CurAzimuth, 0);
  EXPECT_EQ(app->store.CurPt, 1);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
  const std::string printed = Printed();
  EXPECT_EQ(printed.find(" OFFSETS FROM A LINE, BASE POINT:\n    1 Station = 100"), 0u) << printed;
  EXPECT_NE(printed.find("\n      Base Bearing: NE   0.0000\n"), std::string::npos);
  EXPECT_NE(printed.find("\n      Point #:    3, Station:    120.00, Offset:      5.00 R\n"),
            std::string::npos);
}

TEST_F(Offsets, BaseLineBearingEachWay) {
  const test::Case<const char*> cases[] = {
      {"current bearing, code 0 taken as 1", "0<Enter>"},
      {"recalled", "5<Enter>1<Enter>5<Enter>"},
      {"typed", "1<Enter>90<Enter>"},
      {"typed after Esc at the angle and a refused 7", "2<Enter><Esc>71<Enter>90<Enter>"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("1<Enter>100<Enter>") + c.input + "4<Enter><Esc>");
    Base();
    app->cogo.CurCode = 0;
    app->cogo.CurBearing = 90;
    Run(3, 15);
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(18), Pad78("     Base Bearing: NE  90.0000"));
    EXPECT_EQ(Work(19), Pad78("     Point #:    4, Station:    130.00, Offset:     10.00 L"));
    EXPECT_EQ(app->cogo.CurAzimuth, 90);
  });
}

TEST_F(Offsets, NinetyOffsetsLeftBeforeABaseLineKeepsTheBearing) {
  Start("1<Enter>100<Enter>1<Enter><Esc><Esc><Esc><Esc>");
  Base();
  app->cogo.CurCode = 3;
  app->cogo.CurBearing = 12;
  app->cogo.CurAzimuth = 192;
  Run(3, 15);
  ASSERT_TRUE(returned);
  EXPECT_EQ(app->cogo.CurCode, 3);
  EXPECT_EQ(app->cogo.CurBearing, 12);
  EXPECT_EQ(app->cogo.CurAzimuth, 192);
}

TEST_F(Offsets, OffsetIntersectionBothWays) {
  struct Want {
    const char* shown;
    GridPoint x;
  };
  const test::Row<const char*, Want> cases[] = {
      {"10<Enter><Enter>", {"   First Offset:  10, Second Offset:  10", {1090, 1010}}},
      {"-10.1<Enter><Enter>",
       {"   First Offset: -10.1, Second Offset: -10.1", {1110.1000003814697, 989.8999996185303}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    // The intersection number 2 (the P.I.) beeps; 4 is offered.
    Start(std::string(c.input) + "1<Enter>2<Enter>3<Enter>2<Enter><Enter>");
    Point(1, 1000, 1000);
    Point(2, 1100, 1000);
    Point(3, 1100, 1100);
    app->settings.DescToggle = true;
    app->settings.PrToggle = true;
    Run(3, 16);
    ASSERT_TRUE(returned);
    EXPECT_NEAR(Pt(4).Northing(), c.want.x.north, 1e-6);
    EXPECT_NEAR(Pt(4).Easting(), c.want.x.east, 1e-6);
    EXPECT_EQ(Pt(4).Description, "OFFSET      ");
    EXPECT_EQ(Pt(2).Northing(), 1100);
    EXPECT_EQ(Work(14), Pad78("OFFSET INTERSECTION"));
    EXPECT_EQ(Work(15), Pad78(c.want.shown));
    EXPECT_EQ(Work(16).substr(0, 14), "   1 BackSight");
    EXPECT_EQ(Work(17).substr(0, 7), "   2 PI");
    EXPECT_EQ(Work(18).substr(0, 17), "   4 Right Offset");
    EXPECT_EQ(Work(19).substr(0, 14), "   3 Foresight");
    EXPECT_EQ(app->store.CurPt, 4);
    EXPECT_EQ(app->cogo.CurCode, 1);
    EXPECT_EQ(app->cogo.CurBearing, 0);
    EXPECT_EQ(app->cogo.CurAzimuth, 0);
    EXPECT_NE(
        Printed().find(" OFFSET INTERSECTION\n    " + std::string(c.want.shown).substr(3) + "\n"),
        std::string::npos);
  });
}

TEST_F(Offsets, OffsetIntersectionOnAStraightLineStartsAgain) {
  Start("10<Enter><Enter>1<Enter>2<Enter>3<Enter><Enter>");
  Point(1, 1000, 1000);
  Point(2, 1100, 1000);
  Point(3, 1200, 1000.5);
  app->store.CurPt = 2;
  Run(3, 16);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(Noted(kStraightLegs));
  EXPECT_FALSE(app->store.PointExists(4));
  EXPECT_EQ(app->store.CurPt, 2);
  EXPECT_EQ(Row(21).substr(0, 15), "First Offset: 0");
}

}  // namespace
}  // namespace platrix
