// cont's contour drawing read back by the reader plot draws contours from: the same contours,
// at their elevations, minor and index, open and closed, with their points.
#include <gtest/gtest.h>

#include <cmath>

#include "cont/contourfiles.h"
#include "cont/contours.h"
#include "cont/surface.h"
#include "formats/dxfcontours.h"

namespace platrix {
namespace {

TEST(ContourDrawing, ReadsBackAsTheContoursItWasMadeOf) {
  // A cone of shots round a summit at 112.4: closed rings inside, open lines cut by the hull.
  std::vector<SurfaceVertex> shots;
  int n = 1;
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j)
      shots.push_back(
          {5000.0 + 10 * i, 5000.0 + 10 * j, 112.4 - 0.25 * std::hypot(i, j) * 10, n++});
  const Surface s = BuildSurfaceFromShots(shots, SurfaceOptions{});
  ASSERT_EQ(s.refusal, SurfaceRefusal::None);
  ContourOptions o;
  o.interval = 1;
  o.indexEvery = 5;
  const std::vector<Contour> contours = TraceContours(s, o);
  const DxfContourRead back = ReadDxfContours(ContourDrawing(s, contours, DrawingOptions{}));
  ASSERT_EQ(back.refusal, DxfContourRefusal::None) << "line " << back.line;
  ASSERT_EQ(back.contours.size(), contours.size());
  bool closed = false, open = false, index = false;
  for (size_t k = 0; k < contours.size(); ++k) {
    const Contour& c = contours[k];
    const DxfContour& d = back.contours[k];
    EXPECT_EQ(d.elevation, c.elevation) << k;
    EXPECT_EQ(d.index, c.index) << k;
    EXPECT_EQ(d.closed, c.closed) << k;
    ASSERT_EQ(d.points.size(), c.points.size()) << k;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(d.points[i][0], c.points[i].x, 1e-8);
      EXPECT_NEAR(d.points[i][1], c.points[i].y, 1e-8);
    }
    (c.closed ? closed : open) = true;
    index = index || c.index;
  }
  EXPECT_TRUE(closed && open && index) << "the cone gives every kind of contour";
}

}  // namespace
}  // namespace platrix
