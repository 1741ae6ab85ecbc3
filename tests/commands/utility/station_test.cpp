// Station line and Station curve: the geometry alone, then the commands on a headless console
// with points put straight into the store.
#include "commands/utility/station.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "commands/utility/stationcalc.h"
#include "core/inversegeometry.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

// ---- The geometry (expected figures by hand with pi 3.141592654)

TEST(StationGeometry, LinePoints) {
  struct Given {
    double azimuth, s, offset;
  };
  struct Want {
    double north, east;
  };
  const test::Case<Given, Want> cases[] = {
      {"east, centerline", {90, 100, 0}, {1000, 1100}},
      {"east, left", {90, 0, -20}, {1020, 1000}},
      {"east, right", {90, 0, 20}, {980, 1000}},
      {"north, behind the base", {0, -50, 10}, {950, 1010}},
      {"north-west, offset direction past 360", {315, 100, 10}, {1077.781746, 936.3603897}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const PlanePoint p =
        LineStationPoint(1000, 1000, 0, c.input.azimuth, c.input.s, c.input.offset);
    EXPECT_NEAR(p.north, c.want.north, 1e-6);
    EXPECT_NEAR(p.east, c.want.east, 1e-6);
  });
}

TEST(StationGeometry, CurveSetUpAndRefusals) {
  struct Chord {
    double bcN, bcE, ecN, ecE;
  };
  struct Want {
    StationArcRefusal refusal;
    double delta;
    int side;
  };
  const test::Case<Chord, Want> cases[] = {
      {"quarter to the right", {1100, 1000, 1000, 1100}, {StationArcRefusal::None, 90, kRightSide}},
      {"quarter to the left", {1000, 1100, 1100, 1000}, {StationArcRefusal::None, 90, kLeftSide}},
      {"half circle turns right",
       {1100, 1000, 900, 1000},
       {StationArcRefusal::None, 180, kRightSide}},
      {"half circle the other way turns right too",
       {900, 1000, 1100, 1000},
       {StationArcRefusal::None, 180, kRightSide}},
      {"radii unequal", {1100, 1000, 1000, 1100.02}, {StationArcRefusal::RadiiUnequal, 0, 0}},
      {"EC on the BC", {1100, 1000, 1100, 1000}, {StationArcRefusal::NoCurve, 0, 0}},
      {"BC on the radius point",
       {1000, 1000, 1000, 1000.005},
       {StationArcRefusal::RadiusTooShort, 0, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const StationArc a =
        SetUpStationCurve(c.input.bcN, c.input.bcE, 1000, 1000, c.input.ecN, c.input.ecE);
    EXPECT_EQ(a.refusal, c.want.refusal);
    if (c.want.refusal != StationArcRefusal::None) return;
    EXPECT_NEAR(a.radius, 100, 1e-9);
    EXPECT_NEAR(a.delta, c.want.delta, 1e-9);
    EXPECT_EQ(a.side, c.want.side);
    EXPECT_NEAR(a.length, 100 * 3.141592654 * c.want.delta / 180, 1e-6);
  });
}

TEST(StationGeometry, CurvePoints) {
  const StationArc right = SetUpStationCurve(1100, 1000, 1000, 1000, 1000, 1100);
  const StationArc left = SetUpStationCurve(1000, 1100, 1000, 1000, 1100, 1000);
  const StationArc half = SetUpStationCurve(1100, 1000, 1000, 1000, 900, 1000);
  struct Given {
    const StationArc& arc;
    double s, offset;
  };
  struct Want {
    double north, east;
  };
  const test::Case<Given, Want> cases[] = {
      // 50 ft along a radius of 100 is 28.64788975 degrees.
      {"right turn, centerline", {right, 1050, 0}, {1087.758256, 1047.942554}},
      {"right turn, right offset toward the centre", {right, 1050, 10}, {1078.982431, 1043.148298}},
      {"right turn, left offset away", {right, 1050, -10}, {1096.534082, 1052.736809}},
      {"left turn, right offset away from the centre",
       {left, 1050, 10},
       {1052.736809, 1096.534082}},
      {"the EC", {right, 1000 + 157.0796327, 0}, {1000, 1100}},
      {"half circle at its middle", {half, 1000 + 157.0796327, 0}, {1000, 1100}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const PlanePoint p = CurveStationPoint(c.input.arc, 1000, c.input.s, c.input.offset);
    EXPECT_NEAR(p.north, c.want.north, 1e-5);
    EXPECT_NEAR(p.east, c.want.east, 1e-5);
  });
}

TEST(StationGeometry, BlockCountsAndDescriptions) {
  EXPECT_EQ(StationCount(0, 100, 50), 3);
  EXPECT_EQ(StationCount(0, 120, 50), 3) << "2.4 intervals fit twice";
  EXPECT_EQ(StationCount(0, 149.9, 50), 3) << "2.998 rounds to 3 but fits twice";
  EXPECT_EQ(StationCount(1000.1, 1100.1, 50), 3) << "a quotient a hair below 2";
  EXPECT_EQ(StationCount(100, 100, 50), 1);
  EXPECT_EQ(StationCount(100, 0, 50), 0);
  struct Given {
    double station;
    float offset;
  };
  const test::Row<Given, const char*> cases[] = {
      {{1250, 0}, "1250CL"},
      {{1250, -25}, "1250L25"},
      {{1250, 12.5f}, "1250R12.5"},
      {{1234.5, 0.1f}, "1234.5R.1"},
      {{-50, -3}, "-50L3"},
      {{0.5, 0}, ".5CL"},
      {{123456.789, 1234.5f}, "123456.789R1"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(StationDescription(c.input.station, c.input.offset), c.want);
  });
}

// ---- The commands

struct StationRun : test::UtilityRun {
  std::string Descr(int n) const {
    std::string d = app->store.PointTable[static_cast<size_t>(n)].Description;
    return d.substr(0, d.find_last_not_of(' ') + 1);
  }
  void ExpectAt(int n, double north, double east) const {
    ASSERT_TRUE(app->store.PointExists(n)) << n;
    EXPECT_NEAR(app->store.PointTable[static_cast<size_t>(n)].Northing(), north, 1e-6) << n;
    EXPECT_NEAR(app->store.PointTable[static_cast<size_t>(n)].Easting(), east, 1e-6) << n;
  }
  // A quarter circle to the right of radius 100 from 1 (north of the centre 2) to 3 (east).
  void Quarter() {
    Point(1, 1100, 1000);
    Point(2, 1000, 1000);
    Point(3, 1000, 1100);
  }
};

constexpr const char* kLineEast = "1<Enter><Enter>1<Enter>90<Enter>";

TEST_F(StationRun, LineBlockWithBothOffsets) {
  Start(std::string(kLineEast) +
        "A<Enter><Enter>100<Enter>20<Enter><Enter>50<Enter>10<Enter><Esc>");
  Point(1, 1000, 1000);
  app->settings.DescToggle = true;
  Printer();
  Run(8);
  ASSERT_TRUE(returned);
  for (int n = 10; n <= 18; ++n) EXPECT_TRUE(app->store.PointExists(n)) << n;
  EXPECT_FALSE(app->store.PointExists(19));
  ExpectAt(10, 1000, 1000);
  ExpectAt(11, 1020, 1000);
  ExpectAt(12, 980, 1000);
  ExpectAt(16, 1000, 1100);
  EXPECT_EQ(Descr(10), "0CL");
  EXPECT_EQ(Descr(11), "0L20");
  EXPECT_EQ(Descr(12), "0R20");
  EXPECT_EQ(Descr(16), "100CL");
  EXPECT_EQ(app->store.CurPt, 1) << "the base point stays current";
  EXPECT_EQ(Work(14), "   Station:   100.00, Centerline");
  EXPECT_EQ(Work(15).substr(0, 5), "  16 ");
  EXPECT_EQ(Work(16), "   Station:   100.00, Offset:  20.00 Left");
  EXPECT_EQ(Work(17).substr(0, 5), "  17 ");
  EXPECT_EQ(Work(18), "   Station:   100.00, Offset:  20.00 Right");
  EXPECT_EQ(Work(19).substr(0, 5), "  18 ");
  const std::string printed = Printed();
  EXPECT_EQ(printed.substr(0, 65),
            "\n STATION LINE\n    Base Point #: 1, Station:  0, Base Bearing: NE");
  EXPECT_NE(printed.find("\n   Station:     0.00, Centerline\n"), std::string::npos);
  EXPECT_NE(printed.find("\n    Station:     0.00, Offset:  20.00 Left\n"), std::string::npos);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(StationRun, LineSummary) {
  Start(std::string(kLineEast) + "<Esc>");
  Point(1, 1000, 1000);
  Run(8);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(17), "STATION LINE");
  EXPECT_EQ(Work(18), "   Base Point #: 1, Station:  0, Base Bearing: NE  90.0000");
  EXPECT_EQ(Work(19).substr(0, 5), "   1 ");
  EXPECT_EQ(app->cogo.CurCode, 1);
  EXPECT_DOUBLE_EQ(app->cogo.CurAzimuth, 90);
}

TEST_F(StationRun, BlocksOfEachShape) {
  struct Want {
    const char* last;
    int lastPoint;
  };
  const test::Row<const char*, Want> cases[] = {
      {"<Enter>20<Enter>", {"100", 15}},  // right only: 2 per station, 6 in all
      {"<Enter><Enter>", {"120", 12}},    // 0, 50, 100
      {"<Enter><Enter>", {"149.9", 12}},  // 2.998 intervals: still three stations
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string(kLineEast) + "A<Enter><Enter>" + c.want.last + "<Enter>" + c.input +
          "50<Enter>10<Enter><Esc>");
    Point(1, 1000, 1000);
    Run(8);
    ASSERT_TRUE(returned) << c.want.last;
    EXPECT_TRUE(app->store.PointExists(c.want.lastPoint)) << c.want.last;
    EXPECT_FALSE(app->store.PointExists(c.want.lastPoint + 1)) << c.want.last;
  });
}

TEST_F(StationRun, LastStationBeforeTheFirstMakesNothingAndAsksNothing) {
  Start(std::string(kLineEast) + "A<Enter>100<Enter>0<Enter><Enter><Enter>50<Enter>10<Enter>");
  Point(1, 1000, 1000);
  Point(10, 500, 500);
  Run(8);
  EXPECT_FALSE(returned);
  EXPECT_FALSE(app->store.PointExists(11));
  EXPECT_EQ(Row(22), "Autostationing or Specified station & offset (A/S)?");
  EXPECT_FALSE(Noted(" PTS BETWEEN"));
}

TEST_F(StationRun, BlockOverExistingPointsAsksFirst) {
  // "N" asks the number again with nothing stored; "Y" then lays the block out.
  Start(std::string(kLineEast) + "A<Enter><Enter>100<Enter><Enter><Enter>50<Enter>10<Enter>N");
  Point(1, 1000, 1000);
  Point(11, 500, 500);
  Run(8);
  EXPECT_FALSE(returned);
  EXPECT_FALSE(app->store.PointExists(10));
  EXPECT_EQ(con->RowText(24).substr(26, 19), "First New Point #: ");
  // The answer field sits in the blanks after the question, at column 3 + 3 + 42.
  ASSERT_FALSE(row25.empty());
  EXPECT_EQ(row25.back().substr(0, 49), " PTS BETWEEN 10 AND 12 WILL BE LOST, CONTINUE? N ");

  Start(std::string(kLineEast) + "A<Enter><Enter>100<Enter><Enter><Enter>50<Enter>10<Enter>Y");
  Point(1, 1000, 1000);
  Point(11, 500, 500);
  Run(8);
  ExpectAt(11, 1000, 1050);
}

TEST_F(StationRun, BlockNumbersRefused) {
  // Beyond the capacity; over the base point itself.
  Start(std::string(kLineEast) + "A<Enter><Enter>100<Enter><Enter><Enter>50<Enter>98<Enter>", 99);
  Point(1, 1000, 1000);
  Run(8);
  EXPECT_TRUE(Noted(" CANNOT USE POINT # > 99 "));
  EXPECT_FALSE(app->store.PointExists(98));

  Start(std::string(kLineEast) + "A<Enter><Enter>100<Enter><Enter><Enter>50<Enter>1<Enter>");
  Point(1, 1000, 1000);
  const int tones = con->ToneCount();
  Run(8);
  EXPECT_GT(con->ToneCount(), tones);
  ExpectAt(1, 1000, 1000);
  EXPECT_FALSE(app->store.PointExists(2));
}

TEST_F(StationRun, BlockThatWouldPutAPointAtNorthingZeroStoresNothing) {
  // Due south from N 50: station 50 lands on northing 0.
  Start(
      "1<Enter><Enter>2<Enter>0<Enter>A<Enter><Enter>100<Enter><Enter><Enter>50<Enter>"
      "10<Enter>");
  Point(1, 50, 1000);
  Run(8);
  EXPECT_TRUE(Noted(" POINT AT NORTHING 0, NOTHING STORED "));
  EXPECT_FALSE(app->store.PointExists(10));
}

TEST_F(StationRun, SpecifiedStationsOnTheLine) {
  Start(std::string(kLineEast) +
        "S<Enter>1250<Enter>0<Enter>20<Enter>1250<Enter>-12.5<Enter>21<Enter><Esc><Esc>");
  Point(1, 1000, 1000);
  app->settings.DescToggle = true;
  Run(8);
  ASSERT_TRUE(returned);
  ExpectAt(20, 1000, 2250);
  ExpectAt(21, 1012.5, 2250);
  EXPECT_EQ(Descr(20), "1250CL");
  EXPECT_EQ(Descr(21), "1250L12.5");
  EXPECT_EQ(Work(16), "   Station:  1250.00, Offset:   0.00 Centerline");
  EXPECT_EQ(Work(18), "   Station:  1250.00, Offset:  12.50 Left");
}

TEST_F(StationRun, SpecifiedPointNumberOfTheBaseIsRefused) {
  Start(std::string(kLineEast) + "S<Enter>100<Enter>0<Enter>1<Enter>");
  Point(1, 1000, 1000);
  Run(8);
  EXPECT_FALSE(returned);
  ExpectAt(1, 1000, 1000);
  EXPECT_EQ(Row(23).substr(0, 16), "Offset Point #: ");
}

constexpr const char* kQuarter = "1<Enter>1000<Enter>2<Enter>3<Enter>";

TEST_F(StationRun, CurveSetUpLines) {
  Start(std::string(kQuarter) + "<Esc>");
  Quarter();
  Printer();
  Run(9);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(13), "STATION CURVE, BC = STA.   1000.00");
  EXPECT_EQ(Work(14).substr(0, 24), "   1 Begin Curve        ");
  EXPECT_EQ(Work(15), "    CURVE: DELTA =  90.0000 TO THE RIGHT, RADIUS =    100.00");
  EXPECT_EQ(Work(19), "   EC = STA.   1157.08");
  EXPECT_EQ(app->store.CurPt, 3) << "the curve block leaves the EC current";
  EXPECT_EQ(Printed().find("\n STATION CURVE, BC = STA.   1000.00\n"), 0u);
}

TEST_F(StationRun, CurveBlockWithARightOffset) {
  Start(std::string(kQuarter) +
        "A<Enter>1050<Enter>1100<Enter><Enter>10<Enter>50<Enter>10<Enter><Esc>");
  Quarter();
  app->settings.DescToggle = true;
  Run(9);
  ASSERT_TRUE(returned);
  ExpectAt(10, 1087.758256, 1047.942554);
  ExpectAt(11, 1078.982431, 1043.148298);
  EXPECT_TRUE(app->store.PointExists(13));
  EXPECT_FALSE(app->store.PointExists(14));
  EXPECT_EQ(Descr(11), "1050R10");
  EXPECT_EQ(Work(18), "   Station:  1100.00, Offset:  10.00 Right");
}

TEST_F(StationRun, CurveStationsMustLieOnTheCurve) {
  Start(std::string(kQuarter) + "A<Enter>900<Enter>1100<Enter>1200<Enter>");
  Quarter();
  Run(9);
  EXPECT_TRUE(Noted(" STATION MUST BE >= 1000 "));
  EXPECT_TRUE(Noted(" STATION MUST BE =< EC STA.  1157.080 "));
}

TEST_F(StationRun, CurveStationsSwappedAndTheEcOffered) {
  // Last station offered as the EC's, cut to 8 characters; first above last is swapped.
  Start(std::string(kQuarter) + "A<Enter>1100<Enter>1050<Enter><Enter><Enter>50<Enter>10<Enter>");
  Quarter();
  Run(9);
  ExpectAt(10, 1087.758256, 1047.942554);
  EXPECT_TRUE(app->store.PointExists(11));
  EXPECT_FALSE(app->store.PointExists(12));
}

TEST_F(StationRun, CurveOffersTheEcStationAsLast) {
  Start(std::string(kQuarter) + "A<Enter><Enter>");
  Quarter();
  Run(9);
  EXPECT_EQ(Row(22), "First Station: 1000       Last Station: 1157.079");
}

TEST_F(StationRun, OfferedEcStationIsTakenAsTheEc) {
  // The offered text is cut, which moves a negative station past the EC.
  const test::Row<const char*, const char*> cases[] = {
      {"1000", "First Station: 1000       Last Station: 1157.079"},
      {"-1000", "First Station: -1000      Last Station: -842.920"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("1<Enter>") + c.input + "<Enter>2<Enter>3<Enter>A<Enter><Enter><Enter>");
    Quarter();
    Run(9);
    EXPECT_EQ(Row(22), c.want) << c.input;
    EXPECT_FALSE(Noted(" STATION MUST BE")) << c.input;
    EXPECT_EQ(Row(23).substr(0, 12), "Left Offset:") << c.input;
  });
}

TEST_F(StationRun, CurvePointsRefused) {
  struct Given {
    double ecN, ecE;
  };
  const test::Row<Given, const char*> cases[] = {
      {{1000, 1100.02}, " RADII ARE UNEQUAL "},
      {{1100, 1000}, " EC ON THE BC'S RADIUS, NO CURVE "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string(kQuarter));
    Quarter();
    Point(3, c.input.ecN, c.input.ecE);
    Run(9);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(Noted(c.want)) << c.want;
    EXPECT_EQ(Row(22).substr(0, 22), "Enter Radius Point #: ");
  });
  Start("2<Enter>1000<Enter>2<Enter>3<Enter>");
  Quarter();
  Run(9);
  EXPECT_TRUE(Noted(" BC OR EC ON THE RADIUS POINT "));
}

}  // namespace
}  // namespace platrix
