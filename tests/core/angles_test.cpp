#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "cases.h"

namespace platrix {
namespace {

constexpr double kTight = 1e-9;

TEST(DmsToDegrees, UnpacksMinutesAndSeconds) {
  const std::vector<std::pair<PackedDms, double>> cases = {
      {45.3015, 45.50416666666667},    // 45 30' 15"
      {45.30155, 45.504305555555554},  // 15.5 seconds
      {-10.3, -10.5},
      {90, 90},
      {0, 0},
      {0.0001, 1.0 / 3600},
      {359.5959, 359.99972222222226},
      {10.6, 11.0},                   // 60 minutes are accepted and simply add up
      {45.30597, 45.51658333333334},  // 59.7 seconds
  };
  for (const auto& [dms, deg] : cases) EXPECT_NEAR(DmsToDegrees(dms), deg, kTight) << dms;
}

TEST(DegreesToDms, PacksWithoutRounding) {
  const std::vector<std::pair<double, PackedDms>> cases = {
      {45.504166666, 45.3015},
      {10.5, 10.3},
      {0, 0},
      {-10.5, -10.3},
      {10 + 59.0 / 60 + 59.9999 / 3600, 10.59599999},  // 59.9999 seconds stay
  };
  for (const auto& [deg, dms] : cases) EXPECT_NEAR(DegreesToDms(deg), dms, kTight) << deg;
}

TEST(DegreesToDms, RoundTripsThroughDegrees) {
  for (PackedDms p : {45.3015, 0.0001, 12.0559, 89.5959, 179.0001, 359.59599, 123.45067})
    EXPECT_NEAR(DegreesToDms(DmsToDegrees(p)), p, kTight) << p;
}

struct RoundCase {
  PackedDms value;
  int precision;
  PackedDms expected;
};

TEST(RoundDms, CarriesSecondsTheMaskWouldShowAsSixty) {
  const RoundCase cases[] = {
      {45.305970, 1, 45.31},                             // 59.7" becomes the next minute
      {45.305970, 2, 45.30597},                          // but shows as 59.7" in tenths
      {45.305949, 1, 45.305949},                         // 59.49" still prints as 59"
      {45.30595, 1, 45.31},      {45.305995, 2, 45.31},  // 59.95" reaches the tenths threshold
      {45.305994, 2, 45.305994}, {45.595996, 1, 46},     // 59' 59.96" carries into the degrees
      {45.595996, 2, 46},        {45.5959, 2, 45.5959},  // 59" stay
      {89.595960, 1, 90},        {359.59597, 1, 360},    // degrees are never wrapped
      {-45.305970, 1, -45.31},   {45.3015, 1, 45.3015}, {0, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RoundDms(c.value, c.precision), c.expected, kTight)
        << c.value << " at " << c.precision;
}

TEST(BearingToAzimuth, EachQuadrant) {
  const double a = 45.50416666666667;  // 45 30' 15"
  EXPECT_NEAR(BearingToAzimuth(1, 45.3015, -1), a, kTight);
  EXPECT_NEAR(BearingToAzimuth(2, 45.3015, -1), 180 - a, kTight);
  EXPECT_NEAR(BearingToAzimuth(3, 45.3015, -1), 180 + a, kTight);
  EXPECT_NEAR(BearingToAzimuth(4, 45.3015, -1), 360 - a, kTight);
  EXPECT_NEAR(BearingToAzimuth(1, 250, -1), 250, kTight);  // code 1 doubles as an azimuth
  for (int code : {0, 5, 6, 9}) EXPECT_EQ(BearingToAzimuth(code, 45.3015, 77.5), 77.5) << code;
}

TEST(AzimuthToBearing, QuadrantLimitsGoToTheLowerQuadrant) {
  struct Want {
    int code;
    double bearing;
  };
  // The azimuth and its bearing.
  const test::Row<double, Want> cases[] = {
      {45, {1, 45}},      {134.5, {2, 45.5}},  {225.5, {3, 45.5}},  {314.5, {4, 45.5}},
      {0, {1, 0}},        {90, {1, 90}},       {180, {2, 0}},       {270, {3, 90}},
      {360, {4, 0}},      {90.25, {2, 89.75}}, {89.75, {1, 89.75}}, {180.5, {3, 0.5}},
      {270.5, {4, 89.5}}, {179.5, {2, 0.5}},   {269.5, {3, 89.5}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    const Bearing b = AzimuthToBearing(c.input);
    EXPECT_EQ(b.code, c.want.code) << c.input;
    EXPECT_NEAR(b.degrees, c.want.bearing, kTight) << c.input;
  });
}

TEST(AzimuthToBearing, RoundTripsThroughBearingToAzimuth) {
  for (double az : {12.34, 95.5, 181.25, 269.99, 300.125}) {
    const Bearing b = AzimuthToBearing(az);
    EXPECT_NEAR(BearingToAzimuth(b.code, DegreesToDms(b.degrees), -1), az, kTight) << az;
  }
}

// An angle turned from an azimuth.
struct Turn {
  double from;
  int code;
  PackedDms angle;
};

TEST(TurnedAzimuth, EveryCodeWithWrapping) {
  const test::Case<Turn, double> cases[] = {
      {"angle left", {0, 6, 90}, 90},
      {"angle left below zero", {45, 6, 270}, 315},
      {"angle right", {0, 7, 90}, 270},
      {"angle right past 360", {200, 7, 359.5959}, 19.99972222222211},
      {"angle right straight on", {180, 7, 180}, 180},
      {"deflection left", {10, 8, 20}, 350},
      {"deflection left to zero", {10, 8, 10}, 0},
      {"deflection right", {100, 9, 45.3015}, 145.50416666666667},
      {"deflection right past 360", {350, 9, 20}, 10},
      {"exactly 360 stays", {300, 9, 60}, 360},
      {"other codes leave it", {123, 5, 20}, 123},
  };
  test::ForEachCase(cases, [](const auto& c) {
    EXPECT_NEAR(TurnedAzimuth(c.input.from, c.input.code, c.input.angle), c.want, kTight);
  });
}

TEST(TurnAzimuth, SetsCodeAndBearingToMatch) {
  CogoState s;
  s.CurAzimuth = 10;
  TurnAzimuth(s, 8, 20);
  EXPECT_NEAR(s.CurAzimuth, 350, kTight);
  EXPECT_EQ(s.CurCode, 4);
  EXPECT_NEAR(s.CurBearing, 10, kTight);

  TurnAzimuth(s, 7, 90.3);  // 350 + 90.5 - 180 = 260.5: S 80 30' W
  EXPECT_NEAR(s.CurAzimuth, 260.5, kTight);
  EXPECT_EQ(s.CurCode, 3);
  EXPECT_NEAR(s.CurBearing, 80.3, kTight);

  const CogoState before = s;
  TurnAzimuth(s, 1, 45);  // not a turned angle
  EXPECT_EQ(s.CurAzimuth, before.CurAzimuth);
  EXPECT_EQ(s.CurCode, before.CurCode);
}

// The turned azimuth decides the bearing the next course is shown with, limits included.
TEST(TurnAzimuth, BearingAtTheQuadrantLimits) {
  struct Want {
    double azimuth;
    int curCode;
    PackedDms bearing;
  };
  const test::Case<Turn, Want> cases[] = {
      {"onto due east", {45, 9, 45}, {90, 1, 90}},
      {"onto due south", {90, 9, 90}, {180, 2, 0}},
      {"onto due west", {0, 7, 90}, {270, 3, 90}},
      {"onto 360", {270, 9, 90}, {360, 4, 0}},
      {"angle left onto due east", {10, 6, 100}, {90, 1, 90}},
      {"59.7 seconds kept unrounded", {0, 9, 45.30597}, {45.51658333333334, 1, 45.30597}},
      {"angle left into the south-west", {100, 6, 45.3015}, {234.49583333333334, 3, 54.2945}},
      {"deflection left below zero", {350, 8, 350.3}, {359.5, 4, 0.3}},
      {"angle right of zero turns back", {5, 7, 0}, {185, 3, 5}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    CogoState s;
    s.CurAzimuth = c.input.from;
    TurnAzimuth(s, c.input.code, c.input.angle);
    EXPECT_NEAR(s.CurAzimuth, c.want.azimuth, kTight);
    EXPECT_EQ(s.CurCode, c.want.curCode);
    EXPECT_NEAR(s.CurBearing, c.want.bearing, kTight);
  });
}

TEST(InverseCourse, QuadrantsAndCardinalDirections) {
  // The bearing of a 3-4-5 triangle with the program's pi: atan(4/3) * 180 / 3.141592654.
  const double b = 53.13010234721863;
  // The differences in northing and easting, and the course they make.
  const test::Case<Displacement, Course> cases[] = {
      {"north-east", {3, 4}, {1, b, b, 5}},
      {"south-east", {-3, 4}, {2, b, 180 - b, 5}},
      {"south-west", {-3, -4}, {3, b, 180 + b, 5}},
      {"north-west", {3, -4}, {4, b, 360 - b, 5}},
      {"due north", {5, 0}, {1, 0, 0, 5}},
      {"due south", {-5, 0}, {2, 0, 180, 5}},
      {"due east", {0, 5}, {1, 90, 90, 5}},
      {"due west", {0, -5}, {3, 90, 270, 5}},
      {"coincident", {0, 0}, {1, 0, 0, 0}},
      {"nearly due east", {1e-7, 5}, {1, 90, 90, 5}},
      {"nearly due south", {-5, -1e-7}, {2, 0, 180, 5}},
      {"nearly due north", {5, 1e-7}, {1, 0, 0, 5}},
      {"nearly due west", {-1e-7, -5}, {3, 90, 270, 5}},
      // Just beyond the tolerance the quadrant comes from the signs.
      {"just north of due west", {2e-6, -5}, {4, 89.99997706993663, 270.0000229300634, 5}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    const Course r = InverseCourse(c.input.dN, c.input.dE);
    EXPECT_EQ(r.code, c.want.code);
    EXPECT_NEAR(r.bearing, c.want.bearing, kTight);
    EXPECT_NEAR(r.azimuth, c.want.azimuth, kTight);
    EXPECT_NEAR(r.distance, c.want.distance, kTight);
  });
}

TEST(InverseCourse, DifferenceOfExactlyTheToleranceStillHasADirection) {
  const double eps = 1e-6f;
  const Course north = InverseCourse(eps, 0);
  EXPECT_EQ(north.code, 1);
  EXPECT_EQ(north.azimuth, 0);
  EXPECT_NEAR(north.distance, eps, 1e-15);

  const Course east = InverseCourse(0, eps);
  EXPECT_EQ(east.code, 1);
  EXPECT_EQ(east.azimuth, 90);
  EXPECT_TRUE(std::isfinite(east.bearing));

  const Course south = InverseCourse(-eps, 0);
  EXPECT_EQ(south.code, 2);
  EXPECT_EQ(south.azimuth, 180);
}

TEST(InverseCourse, BetweenTwoPoints) {
  const Course c = InverseCourse(1000, 1000, 997, 1004);
  EXPECT_EQ(c.code, 2);
  EXPECT_NEAR(c.azimuth, 126.86989765278136, kTight);
  EXPECT_NEAR(c.distance, 5, kTight);

  const RecalledBearing r = BearingBetween(1000, 1000, 997, 1004);
  EXPECT_EQ(r.code, 2);
  EXPECT_NEAR(r.bearing, 53.07483684499871, kTight);  // S 53 07' 48.4" E
  EXPECT_NEAR(r.azimuth, 126.86989765278136, kTight);
}

TEST(SetDirection, KeepsAllThreeInStep) {
  CogoState s;
  SetDirection(s, 126.86989765278136);
  EXPECT_EQ(s.CurCode, 2);
  EXPECT_NEAR(s.CurBearing, 53.07483684499871, kTight);
  EXPECT_EQ(s.CurAzimuth, 126.86989765278136);
}

TEST(SlopeToHorizontal, ReducesByTheZenithAngle) {
  EXPECT_NEAR(SlopeToHorizontal(90, 123.45), 123.45, 1e-12);
  EXPECT_NEAR(SlopeToHorizontal(45, 100), 70.71067812590626, kTight);
  EXPECT_NEAR(SlopeToHorizontal(89.3, 200), 199.99238461319024, kTight);  // 89 30'
  EXPECT_NEAR(SlopeToHorizontal(270, 10), 10, kTight);                    // never negative
  EXPECT_NEAR(SlopeToHorizontal(0, 10), 0, kTight);
}

TEST(CourseOffset, UsesTheProgramsPi) {
  const Displacement east = CourseOffset(90, 10);
  EXPECT_NEAR(east.dN, -2.0510342851533114e-09, 1e-15);  // cos of 3.141592654 / 2, not 0
  EXPECT_NEAR(east.dE, 10, kTight);
  const Displacement se = CourseOffset(135, 10);
  EXPECT_NEAR(se.dN, -7.0710678140409255, kTight);
  EXPECT_NEAR(se.dE, 7.071067809690025, kTight);
}

TEST(AngleLimitOf, WhichAnglesEachCodeAccepts) {
  struct Angle {
    int code;
    double angle;
  };
  const test::Row<Angle, AngleLimit> cases[] = {
      {{1, 250}, AngleLimit::None},         {{1, 360}, AngleLimit::None},
      {{1, 360.0001}, AngleLimit::Over360}, {{2, 90}, AngleLimit::None},
      {{2, 95}, AngleLimit::Over90},        {{3, 90.0001}, AngleLimit::Over90},
      {{4, 45}, AngleLimit::None},          {{4, 400}, AngleLimit::Over360},
      {{6, 300}, AngleLimit::None},         {{9, 361}, AngleLimit::Over360},
      {{8, 180}, AngleLimit::None},
  };
  test::ForEachCase(cases, [](const auto& c) {
    const auto [code, angle] = c.input;
    EXPECT_EQ(AngleLimitOf(code, angle), c.want) << code << " " << angle;
    EXPECT_EQ(AngleAccepted(code, angle), c.want == AngleLimit::None);
  });
}

TEST(NextFreePoint, FirstFreeNumberBelowCapacity) {
  const std::set<int> used = {1, 2, 5, 6, 7};
  const auto exists = [&](int n) { return used.count(n) > 0; };
  struct Search {
    int start, maxPts;
  };
  const test::Case<Search, std::string> cases[] = {
      {"skips used numbers", {5, 100}, "8"},
      {"start itself when free", {3, 100}, "3"},
      {"zero starts at one", {0, 100}, "3"},
      {"negative starts at one", {-4, 100}, "3"},
      {"start at capacity starts at one", {100, 100}, "3"},
      {"reaching capacity offers nothing", {5, 8}, ""},
      {"capacity one", {1, 1}, ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(NextFreePoint(c.input.start, c.input.maxPts, exists), c.want);
  });
  EXPECT_EQ(NextFreePointNumber(5, 100, exists), 8);
  EXPECT_EQ(NextFreePointNumber(5, 8, exists), 0);
}

}  // namespace
}  // namespace platrix
