// The surface, its contours and its volumes against answers worked out by hand from the shapes'
// equations (each derivation is beside its test), never from the code.
#include "cont/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cases.h"
#include "cont/contourfiles.h"
#include "cont/contours.h"
#include "cont/triangulation.h"
#include "cont/volume.h"
#include "core/store.h"

namespace platrix {
namespace {

class SurfaceTest : public ::testing::Test {
 protected:
  Store job{kMaxPtsLimit};
  int next = 1;

  // The shapes are drawn about (0, 0); the job holds them 1000 feet north and east, since a
  // northing of 0 is no point.
  static constexpr double kOrigin = 1000;

  int Add(double x, double y, float z, int layer = 2) {
    const int n = next++;
    job.StorePoint(n, y + kOrigin, x + kOrigin, false, "");
    job.PointTable[static_cast<size_t>(n)].Elevation = z;
    job.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(layer);
    job.HighPt = std::max(job.HighPt, n);
    return n;
  }

  // The grid 0..100 by 10 on the plane z = 100 + 0.1x + 0.05y (every elevation a whole or a
  // half, so the job holds it exactly).
  void TiltedPlane() {
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 10; ++j) Add(10.0 * i, 10.0 * j, static_cast<float>(100 + i + 0.5 * j));
  }

  // A gable roof 100 wide and 200 long: the eaves x = 0 and x = 100 at 100 (shots every 50),
  // the ridge x = 50 at 110 with shots at its two ends only. Returns the ridge's ends.
  std::pair<int, int> Roof(int ridgeLayer = 3) {
    for (int y = 0; y <= 200; y += 50) {
      Add(0, y, 100);
      Add(100, y, 100);
    }
    const int a = Add(50, 0, 110, ridgeLayer), b = Add(50, 200, 110, ridgeLayer);
    job.AddLine(a, b);
    return {a, b};
  }

  // The surface moved back to the shapes' origin.
  Surface Build(const SurfaceOptions& o = {}) {
    Surface s = BuildSurface(job, o);
    for (SurfaceVertex& v : s.vertices) v.x -= kOrigin, v.y -= kOrigin;
    return s;
  }

  static SurfaceOptions WithBreaklines(int layer) {
    SurfaceOptions o;
    o.breaklineLayers[static_cast<size_t>(layer)] = true;
    return o;
  }
};

// z = 100 + 0.1x + 0.05y: the contour at L is the line 0.1x + 0.05y = L - 100, crossing the
// square's sides where one of x, y is 0 or 100. L = 105: (50, 0) and (0, 100); L = 112:
// (100, 40) and (70, 100). The levels are 101..114 (100 and 115 only touch a corner).
TEST_F(SurfaceTest, TiltedPlaneContoursAreTheStraightLinesOfThePlane) {
  TiltedPlane();
  const Surface s = Build();
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  EXPECT_EQ(s.pointsUsed, 121);
  EXPECT_EQ(s.triangles.size(), 200u);
  EXPECT_DOUBLE_EQ(s.lowest, 100);
  EXPECT_DOUBLE_EQ(s.highest, 115);
  EXPECT_NEAR(s.planArea, 10000, 1e-6);
  // The slope area of a plane is its plan area times sqrt(1 + 0.1^2 + 0.05^2).
  EXPECT_NEAR(s.slopeArea, 10000 * std::sqrt(1.0125), 1e-6);

  const std::vector<Contour> c = TraceContours(s, {});
  ASSERT_EQ(c.size(), 14u);
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_DOUBLE_EQ(c[i].elevation, 101.0 + static_cast<double>(i));
    EXPECT_FALSE(c[i].closed);
    EXPECT_EQ(c[i].index, static_cast<long>(101 + i) % 5 == 0);
    for (const ContourPoint& p : c[i].points)
      EXPECT_NEAR(0.1 * p.x + 0.05 * p.y, c[i].elevation - 100, 1e-9);
  }
  auto ends = [](const Contour& k) {
    std::vector<std::pair<double, double>> e = {{k.points.front().x, k.points.front().y},
                                                {k.points.back().x, k.points.back().y}};
    std::sort(e.begin(), e.end());
    return e;
  };
  const auto e105 = ends(c[4]), e112 = ends(c[11]);
  EXPECT_NEAR(e105[0].first, 0, 1e-9);
  EXPECT_NEAR(e105[0].second, 100, 1e-9);
  EXPECT_NEAR(e105[1].first, 50, 1e-9);
  EXPECT_NEAR(e105[1].second, 0, 1e-9);
  EXPECT_NEAR(e112[0].first, 70, 1e-9);
  EXPECT_NEAR(e112[0].second, 100, 1e-9);
  EXPECT_NEAR(e112[1].first, 100, 1e-9);
  EXPECT_NEAR(e112[1].second, 40, 1e-9);

  // A range and a coarser interval: multiples of 2.5 from 103 to 111 are 105, 107.5 and 110.
  ContourOptions o;
  o.interval = 2.5;
  o.indexEvery = 2;
  o.lowest = 103;
  o.highest = 111;
  const std::vector<Contour> r = TraceContours(s, o);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_DOUBLE_EQ(r[1].elevation, 107.5);
  EXPECT_TRUE(r[0].index);  // 105 = 42 x 2.5
  EXPECT_FALSE(r[1].index);
}

// A cone: apex (0, 0) at 110, rings of 12 shots at radius 10k and elevation 110 - k. Each
// contour 101..109 runs through the shots of one ring, since a shot at a contour's elevation
// counts as above it: one closed ring of exactly 12 points, each at radius (110 - L) x 10.
TEST_F(SurfaceTest, ConeContoursAreRingsThroughTheShotsOnThem) {
  Add(0, 0, 110);
  for (int k = 1; k <= 10; ++k)
    for (int i = 0; i < 12; ++i) {
      const double a = i * std::numbers::pi / 6;
      Add(10.0 * k * std::cos(a), 10.0 * k * std::sin(a), static_cast<float>(110 - k));
    }
  const Surface s = Build();
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  const std::vector<Contour> c = TraceContours(s, {});
  ASSERT_EQ(c.size(), 9u);
  for (const Contour& k : c) {
    EXPECT_TRUE(k.closed) << k.elevation;
    ASSERT_EQ(k.points.size(), 12u) << k.elevation;
    for (const ContourPoint& p : k.points)
      EXPECT_NEAR(std::hypot(p.x, p.y), (110 - k.elevation) * 10, 1e-9);
  }
  // Between the rings, at 104.5 (radius 55), the polygon's corners on the spokes lie on the
  // circle and none lies outside it.
  ContourOptions half;
  half.interval = 0.5;
  half.lowest = half.highest = 104.5;
  const std::vector<Contour> h = TraceContours(s, half);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(h[0].closed);
  int onCircle = 0;
  for (const ContourPoint& p : h[0].points) {
    EXPECT_LE(std::hypot(p.x, p.y), 55 + 1e-9);
    onCircle += std::fabs(std::hypot(p.x, p.y) - 55) < 1e-9;
  }
  EXPECT_GE(onCircle, 12);
}

bool ProperlyCrosses(const SurfaceVertex& p, const SurfaceVertex& q, double ax, double ay,
                     double bx, double by) {
  auto side = [](double x1, double y1, double x2, double y2, double x, double y) {
    return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
  };
  const double d1 = side(ax, ay, bx, by, p.x, p.y), d2 = side(ax, ay, bx, by, q.x, q.y);
  const double d3 = side(p.x, p.y, q.x, q.y, ax, ay), d4 = side(p.x, p.y, q.x, q.y, bx, by);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The roof: left of the ridge z = 100 + x/5, right of it z = 100 + (100 - x)/5, so the contour
// at L is the pair of lines x = 5(L - 100) and x = 100 - 5(L - 100), meeting on the ridge at
// 110, where the contour is the ridge itself, drawn once (not once from each roof plane). Without
// the ridge as a breakline the triangles cut across it and the contours with them.
TEST_F(SurfaceTest, RidgeBreaklineKeepsTheContoursOnTheRoofPlanes) {
  Roof();
  auto offPlane = [](const std::vector<Contour>& contours) {
    double worst = 0;
    for (const Contour& k : contours)
      for (const ContourPoint& p : k.points) {
        const double x = p.x <= 50 ? 5 * (k.elevation - 100) : 100 - 5 * (k.elevation - 100);
        worst = std::max(worst, std::fabs(p.x - x));
      }
    return worst;
  };
  // A contour below the ridge with points on both roof planes has cut across the ridge.
  auto across = [](const std::vector<Contour>& contours) {
    int count = 0;
    for (const Contour& k : contours) {
      bool west = false, east = false;
      for (const ContourPoint& p : k.points)
        west = west || p.x < 50 - 1e-9, east = east || p.x > 50 + 1e-9;
      count += west && east;
    }
    return count;
  };
  const Surface with = Build(WithBreaklines(3));
  ASSERT_EQ(with.refusal, SurfaceRefusal::None);
  ASSERT_EQ(with.breaklines.size(), 1u);
  EXPECT_EQ(with.breaklines[0].refusal, BreaklineRefusal::None);
  for (const auto& tri : with.triangles)
    for (int e = 0; e < 3; ++e)
      EXPECT_FALSE(ProperlyCrosses(with.vertices[static_cast<size_t>(tri[e])],
                                   with.vertices[static_cast<size_t>(tri[(e + 1) % 3])], 50, 0, 50,
                                   200));
  const std::vector<Contour> c = TraceContours(with, {});
  // 101..109 once on each side, and 110 once along the ridge.
  ASSERT_EQ(c.size(), 19u);
  EXPECT_EQ(c.back().elevation, 110);
  EXPECT_LT(offPlane(c), 1e-9);
  EXPECT_EQ(across(c), 0);
  ASSERT_EQ(with.breaklineEdges.size(), 1u);

  const Surface without = Build();
  EXPECT_GT(across(TraceContours(without, {})), 0);
}

// A breakline crossing another at a different elevation is refused, naming the other; one
// crossing at the same elevation is taken, with the crossing a vertex of both.
TEST_F(SurfaceTest, CrossingBreaklines) {
  Roof();                                                        // ridge 11-12 on layer 3, at 110
  const int p = Add(25, 100, 105, 4), q = Add(75, 100, 105, 4);  // across the ridge, at 105
  job.AddLine(p, q);
  const int r = Add(40, 150, 102, 5), t = Add(60, 150, 102, 5);  // low eaves of a dormer
  job.AddLine(r, t);
  SurfaceOptions o = WithBreaklines(3);
  o.breaklineLayers[4] = true;
  const Surface s = Build(o);
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  ASSERT_EQ(s.breaklines.size(), 2u);
  EXPECT_EQ(s.breaklines[1].refusal, BreaklineRefusal::Crossing);
  EXPECT_EQ(s.breaklines[1].otherFrom, 11);
  EXPECT_EQ(s.breaklines[1].otherTo, 12);
  EXPECT_EQ(s.breaklines[1].otherCentre, 0);

  // The ridge at 110 crossed by a line whose elevation at x = 50 is 110 too.
  Store& j = job;
  j.PointTable[static_cast<size_t>(p)].Elevation = 110;
  j.PointTable[static_cast<size_t>(q)].Elevation = 110;
  const Surface agreed = Build(o);
  ASSERT_EQ(agreed.refusal, SurfaceRefusal::None);
  EXPECT_EQ(agreed.breaklines[1].refusal, BreaklineRefusal::None);
  bool crossingVertex = false;
  for (const SurfaceVertex& v : agreed.vertices)
    crossingVertex = crossingVertex || (std::fabs(v.x - 50) < 1e-9 && std::fabs(v.y - 100) < 1e-9 &&
                                        std::fabs(v.z - 110) < 1e-9);
  EXPECT_TRUE(crossingVertex);
  for (const auto& tri : agreed.triangles)
    for (int e = 0; e < 3; ++e) {
      const SurfaceVertex& m = agreed.vertices[static_cast<size_t>(tri[e])];
      const SurfaceVertex& n = agreed.vertices[static_cast<size_t>(tri[(e + 1) % 3])];
      EXPECT_FALSE(ProperlyCrosses(m, n, 50, 0, 50, 200));
      EXPECT_FALSE(ProperlyCrosses(m, n, 25, 100, 75, 100));
    }
  (void)r, (void)t;
}

// A curve as a breakline: its chords, each within the chord tolerance of the arc, are edges of
// the triangulation, and the elevation runs evenly along the arc between its ends. A quarter
// circle of radius 100 at 0.1 ft: chords of at most 2 acos(1 - 0.1/100) = 0.08945 rad, so
// ceil(1.5708 / 0.08945) = 18 of them.
TEST_F(SurfaceTest, CurveBreaklinesAsChords) {
  const int centre = Add(0, 0, 90, 1);
  const int start = Add(100, 0, 100, 4), end = Add(0, 100, 118, 4);
  Add(150, 150, 95);
  Add(-50, 150, 95);
  Add(150, -50, 95);
  ASSERT_TRUE(job.AddCurve(start, centre, end));
  const Surface s = Build(WithBreaklines(4));
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  ASSERT_EQ(s.breaklines.size(), 1u);
  EXPECT_EQ(s.breaklines[0].centre, centre);
  ASSERT_EQ(s.breaklineEdges.size(), 18u);
  for (const auto& [a, b] : s.breaklineEdges) {
    const SurfaceVertex& p = s.vertices[static_cast<size_t>(a)];
    const SurfaceVertex& q = s.vertices[static_cast<size_t>(b)];
    for (const SurfaceVertex* v : {&p, &q}) {
      EXPECT_NEAR(std::hypot(v->x, v->y), 100, 1e-9);
      // 100 at east, 118 at north: 100 + 18 x (angle / 90 degrees).
      EXPECT_NEAR(v->z, 100 + 18 * std::atan2(v->y, v->x) / (std::numbers::pi / 2), 1e-9);
    }
    const double mid = std::hypot((p.x + q.x) / 2, (p.y + q.y) / 2);
    EXPECT_LE(100 - mid, 0.1 + 1e-12);
  }
}

// A point given twice to the triangulation (a chord's point falling on a shot) is one vertex,
// and a constraint to either index holds.
TEST(Triangulation, APointGivenTwiceIsOneVertex) {
  const std::vector<PlanPoint> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}};
  const Triangulation t = Triangulate(points, {{0, 4}, {4, 2}, {1, 4}});
  ASSERT_EQ(t.status, TriangulationStatus::Ok);
  EXPECT_EQ(t.triangles.size(), 2u);
  EXPECT_EQ(t.constrainedEdges.size(), 2u);
  for (const auto& tri : t.triangles)
    for (int v : tri) EXPECT_NE(v, 4);
}

// Refusals: fewer than three usable points, points on one line, and two points at one
// position with different elevations (both named). Points without an elevation, or outside
// the layers, the description or the elevation range chosen, are left out with the reason.
TEST_F(SurfaceTest, RefusalsAndPointsLeftOut) {
  Add(0, 0, 100);
  Add(10, 0, 101);
  Add(5, 5, 0);  // no elevation
  EXPECT_EQ(Build().refusal, SurfaceRefusal::TooFewPoints);
  Add(20, 0, 102);
  Add(30, 0, 103);
  EXPECT_EQ(Build().refusal, SurfaceRefusal::Collinear);
  Add(10, 10, 104);          // 6: the surface now has area
  Add(10.0004, 10, 104.0f);  // 7: the same shot again
  Add(10, 20, 105, 5);       // 8: on layer 5
  job.SetDescription(8, "TREE");
  const Surface s = Build();
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  EXPECT_EQ(s.pointsUsed, 6);
  ASSERT_EQ(s.leftOut.size(), 2u);
  EXPECT_EQ(s.leftOut[0].number, 3);
  EXPECT_EQ(s.leftOut[0].why, LeftOutReason::NoElevation);
  EXPECT_EQ(s.leftOut[1].number, 7);
  EXPECT_EQ(s.leftOut[1].why, LeftOutReason::SamePosition);
  EXPECT_EQ(s.leftOut[1].twin, 6);

  SurfaceOptions o;
  o.pointLayers[5] = false;
  o.highest = 103.5;
  const Surface narrowed = Build(o);
  EXPECT_EQ(narrowed.refusal, SurfaceRefusal::Collinear);  // 1, 2, 4, 5 on one line
  o.pointLayers[5] = true;
  o.highest = 200;
  o.pattern = ParsePattern("TR,");
  const Surface described = Build(o);
  EXPECT_EQ(described.refusal, SurfaceRefusal::TooFewPoints);

  Add(30, 0, 99);  // 9: where 5 is, lower
  const Surface twins = Build();
  EXPECT_EQ(twins.refusal, SurfaceRefusal::SameXyOtherZ);
  EXPECT_EQ(twins.pointA, 5);
  EXPECT_EQ(twins.pointB, 9);
  EXPECT_TRUE(twins.triangles.empty());
}

// The outside: the hull trimmed of outside triangles with an edge over the maximum, or the
// closed chain of a boundary layer's lines.
TEST_F(SurfaceTest, BoundaryAndTrimmedHull) {
  TiltedPlane();
  // A far shot makes long thin triangles along the square's east side.
  Add(400, 50, 100);
  SurfaceOptions o;
  EXPECT_GT(Build(o).planArea, 10000 + 1);
  o.maxEdge = 50;
  EXPECT_NEAR(Build(o).planArea, 10000, 1e-6);

  // The boundary: the square 20..80 drawn on layer 3 (its corners are shots of the grid).
  auto at = [](int i, int j) { return 1 + i * 11 + j; };
  for (const auto& [m, n] : {std::pair{at(2, 2), at(8, 2)}, std::pair{at(8, 2), at(8, 8)},
                             std::pair{at(8, 8), at(2, 8)}})
    job.AddLine(m, n);
  for (int n : {at(2, 2), at(8, 2), at(8, 8), at(2, 8)})
    job.PointTable[static_cast<size_t>(n)].Layer = 3;
  SurfaceOptions b;
  b.boundaryLayer = 3;
  EXPECT_EQ(Build(b).refusal, SurfaceRefusal::BoundaryNotClosed);
  job.AddLine(at(2, 8), at(2, 2));
  const Surface inside = Build(b);
  ASSERT_EQ(inside.refusal, SurfaceRefusal::None);
  EXPECT_NEAR(inside.planArea, 3600, 1e-6);
  for (const Contour& c : TraceContours(inside, {}))
    for (const ContourPoint& p : c.points) {
      EXPECT_GE(p.x, 20 - 1e-9);
      EXPECT_LE(p.x, 80 + 1e-9);
    }
}

// Volumes, each worked by integration:
// plane z = 100 + 0.1x + 0.05y over 100 x 100: to datum 100 the cut is
//   0.1 * 100 * 100^2/2 + 0.05 * 100 * 100^2/2 = 75000; to 115 the fill is 15 * 10^4 - 75000;
//   to 107.5, with y0 = 150 - 2x where the plane meets the datum, the cut is
//   int_25^75 0.025 (2x - 50)^2 dx + int_75^100 (10x - 500) dx = 12500/3 + 9375 = 40625/3,
//   the fill the same by symmetry, each over half the plan area;
// pyramid base 100 x 100 at 100, apex 130: base x height / 3 = 100000 to datum 100; to 115 the
//   cut is the top pyramid of half the size, 100000/8 = 12500, over 50 x 50, and the fill
//   15 x 10^4 - 100000 + 12500 = 62500;
// prism (the roof, ridge 10 over the eaves, 100 wide, 200 long): 100 x 10 / 2 x 200 = 100000 to
//   datum 100; to 105 the cut is 50 x 5 / 2 x 200 = 25000.
TEST_F(SurfaceTest, VolumesToADatum) {
  struct Want {
    double cut, fill, areaAbove;
  };
  // The shape and the datum, and the volumes.
  const test::Case<double, Want> cases[] = {
      {"plane", 100, {75000, 0, 10000}},
      {"plane", 115, {0, 75000, 0}},
      {"plane", 107.5, {40625.0 / 3, 40625.0 / 3, 5000}},
      {"pyramid", 100, {100000, 0, 10000}},
      {"pyramid", 115, {12500, 62500, 2500}},
      {"prism", 100, {100000, 0, 20000}},
      {"prism", 105, {25000, 25000, 10000}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    job.Reset();
    next = 1;
    job.HighPt = 0;
    SurfaceOptions o;
    if (std::string(c.name) == "plane") {
      TiltedPlane();
    } else if (std::string(c.name) == "pyramid") {
      for (const auto& [x, y] :
           {std::pair{0, 0}, std::pair{100, 0}, std::pair{100, 100}, std::pair{0, 100}})
        Add(x, y, 100);
      Add(50, 50, 130);
    } else {
      Roof();
      o = WithBreaklines(3);
    }
    const Surface s = Build(o);
    ASSERT_EQ(s.refusal, SurfaceRefusal::None);
    const DatumVolume v = VolumeToDatum(s, c.input);
    EXPECT_EQ(v.refusal, VolumeRefusal::None);
    EXPECT_NEAR(v.cut, c.want.cut, 1e-6);
    EXPECT_NEAR(v.fill, c.want.fill, 1e-6);
    EXPECT_NEAR(v.areaAbove, c.want.areaAbove, 1e-6);
    EXPECT_NEAR(v.areaAbove + v.areaBelow, s.planArea, 1e-6);
    EXPECT_EQ(VolumeToDatum(s, s.lowest - 0.01).refusal, VolumeRefusal::DatumOutside);
    EXPECT_EQ(VolumeToDatum(s, s.highest + 0.01).refusal, VolumeRefusal::DatumOutside);
  });
}

// Labels: along the contour at the spacing, upright.
TEST(ContourLabels, PlacedAlongAndUpright) {
  Contour c;
  c.points = {{100, 0}, {0, 0}};  // drawn westward: the text must not stand on its head
  // Half a spacing in, then every spacing short of the end: 20 and 60 along, at x 80 and 40.
  const std::vector<LabelPlace> p = LabelPlaces(c, 40);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].x, 80, 1e-9);
  EXPECT_NEAR(p[1].x, 40, 1e-9);
  EXPECT_NEAR(p[0].degrees, 0, 1e-9);
  // Northward reads upward at 90 degrees; southward is turned to read the same way.
  c.points = {{0, 100}, {0, 0}};
  EXPECT_NEAR(LabelPlaces(c, 40)[0].degrees, 90, 1e-9);
  c.points = {{0, 0}, {10, 0}};  // shorter than a spacing: one label at its middle
  ASSERT_EQ(LabelPlaces(c, 40).size(), 1u);
  EXPECT_NEAR(LabelPlaces(c, 40)[0].x, 5, 1e-9);
  EXPECT_EQ(ElevationText(105), "105");
  EXPECT_EQ(ElevationText(102.5), "102.5");
  EXPECT_EQ(ElevationText(-0.001), "0");
}

}  // namespace
}  // namespace platrix
