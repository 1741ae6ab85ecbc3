// The curve of a traverse and the area rule, checked against figures worked out by hand (with
// the program's pi of 3.141592654).
#include "core/curvegeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cases.h"

namespace platrix {
namespace {

constexpr double kTol = 1e-6;

TEST(CourseArea, SquareSumsToItsAreaWithTheSenseOfTheWalk) {
  // A 100 x 100 square from E 5000: each course (east before, dN, dE).
  struct Course {
    double east, dN, dE;
  };
  const std::vector<Course> clockwise = {
      {5000, 100, 0}, {5000, 0, 100}, {5100, -100, 0}, {5100, 0, -100}};
  const std::vector<Course> counter = {
      {5000, 0, 100}, {5100, 100, 0}, {5100, 0, -100}, {5000, -100, 0}};
  double cw = 0, ccw = 0;
  for (const Course& c : clockwise) cw += CourseArea(c.east, c.dN, c.dE);
  for (const Course& c : counter) ccw += CourseArea(c.east, c.dN, c.dE);
  EXPECT_NEAR(cw, -10000, kTol);
  EXPECT_NEAR(ccw, 10000, kTol);
  EXPECT_DOUBLE_EQ(CourseArea(5000, 100, 0), 500000);
  EXPECT_DOUBLE_EQ(CourseArea(0, 10, 4), 20);  // the triangle under a slanted course
}

TEST(SegmentArea, SignedWithDelta) {
  struct Curve {
    double delta, radius;
  };
  // The curve and its segment's area.
  const test::Row<Curve, double> cases[] = {
      {{90, 100}, 2853.981635},        // 100^2 (pi/4 - 1/2)
      {{-90, 100}, -2853.981635},      // a curve to the left takes area the other way
      {{180, 50}, 3926.990818012759},  // half a disc: pi R^2 / 2
      {{360, 10}, 314.1592654},        // a whole circle: the sine term vanishes
      {{0, 100}, 0},
      {{37.5, 250}, 1429.2825158379042},
  };
  test::ForEachCase(cases, [](const auto& c) {
    EXPECT_NEAR(SegmentArea(c.input.delta, c.input.radius), c.want, kTol)
        << c.input.delta << " R " << c.input.radius;
  });
}

TEST(NormalAzimuth, IntoOneTurnKeeping360) {
  const test::Row<double, double> cases[] = {{-90, 270}, {370, 10}, {360, 360},
                                             {0, 0},     {725, 5},  {-1e12 - 30, 50}};
  test::ForEachCase(
      cases, [](const auto& c) { EXPECT_NEAR(NormalAzimuth(c.input), c.want, 1e-3) << c.input; });
  EXPECT_TRUE(std::isnan(NormalAzimuth(NAN)));
}

struct CurveCase {
  std::string name;
  double pcN, pcE, backAz, delta, radius;
  int lastSide;
  int side;
  double chord, ecN, ecE, rpN, rpE, forward, trapezoid, segment;
};

TEST(SolveTraverseCurve, EndRadiusPointTangentAndArea) {
  const std::vector<CurveCase> cases = {
      {"quarter right from north", 5000, 5000, 0, 90, 100, 0, 1, 141.4213562518125, 5100, 5100,
       5000, 5100, 90, 505000, 2853.981635},
      {"quarter left from north", 5000, 5000, 0, -90, 100, 0, -1, 141.4213562518125, 5100, 4900,
       5000, 4900, 270, 495000, -2853.981635},
      {"general, south-east", 1000, 2000, 123.4, 37.5, 250, 0, 1, 160.7197326718119,
       873.0925088810026, 2098.617042989436, 791.2880342510762, 1862.3798148772496, 160.9,
       -260072.60299167671, 1429.2825158379042},
      {"right through north, earlier left", 1000, 2000, 350, 30, 100, -1, 1, 51.763809027107975,
       1051.566832102086, 2004.5115132660992, 1017.3648176679436, 2098.480775318633, 20,
       103249.9864277314, 117.99387803729189},
      {"half circle", 0, 0, 90, 180, 50, 0, 1, 100, -100, 0, -50, 0, 270, 0, 3926.990818012759},
      // A delta of 0 computes as it stands: a zero chord, no division anywhere.
      {"zero, no earlier curve", 5000, 5000, 30, 0, 100, 0, 0, 0, 5000, 5000, 5086.6025403750255,
       5050, 30, 0, 0},
      {"zero after a left curve", 5000, 5000, 30, 0, 100, -1, -1, 0, 5000, 5000, 5049.999999988158,
       4913.397459614719, 30, 0, 0},
      {"zero after a right curve", 5000, 5000, 0, 0, 100, 1, 1, 0, 5000, 5000, 5000, 5100, 0, 0, 0},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TraverseCurve t =
        SolveTraverseCurve(c.pcN, c.pcE, c.backAz, c.delta, c.radius, c.lastSide);
    EXPECT_EQ(t.side, c.side);
    EXPECT_NEAR(t.delta, c.side * std::fabs(c.delta), 1e-12);
    EXPECT_NEAR(t.chord, c.chord, kTol);
    EXPECT_NEAR(t.ecNorth, c.ecN, kTol);
    EXPECT_NEAR(t.ecEast, c.ecE, kTol);
    EXPECT_NEAR(t.rpNorth, c.rpN, kTol);
    EXPECT_NEAR(t.rpEast, c.rpE, kTol);
    EXPECT_NEAR(t.forwardAzimuth, c.forward, 1e-9);
    EXPECT_NEAR(t.courseArea, c.trapezoid, 1e-5);
    EXPECT_NEAR(t.segmentArea, c.segment, kTol);
    EXPECT_TRUE(std::isfinite(t.ecNorth) && std::isfinite(t.rpEast));
  }
}

TEST(SolveTraverseCurve, ChordAzimuthIsNotWrapped) {
  // The chord runs half-way round; only the forward tangent is brought into one turn.
  const TraverseCurve t = SolveTraverseCurve(0, 0, 350, 40, 100, 0);
  EXPECT_NEAR(t.chordAzimuth, 370, 1e-12);
  EXPECT_NEAR(t.forwardAzimuth, 30, 1e-12);
}

}  // namespace
}  // namespace platrix
