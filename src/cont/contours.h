// Contours of a triangulated surface: straight lines through the crossings of the triangle
// edges at each multiple of the interval, chained into closed rings and open lines that end on
// the outside of the surface.
#pragma once

#include <limits>
#include <vector>

#include "cont/surface.h"

namespace platrix {

inline constexpr double kLeastInterval = 0.1;
inline constexpr double kGreatestInterval = 100.0;

struct ContourOptions {
  double interval = 1.0;
  int indexEvery = 5;  // every Nth contour (by elevation / interval) is an index contour
  double lowest = -std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();
};

struct ContourPoint {
  double x = 0, y = 0;
};

struct Contour {
  double elevation = 0;
  long step = 0;  // elevation = step * interval
  bool index = false;
  bool closed = false;  // a closed ring: its last point joins its first (not repeated)
  std::vector<ContourPoint> points;
};

// The contours at every multiple of the interval within the options' range, lowest first.
// A vertex exactly at a contour's elevation counts as lying above it, so a contour through a
// shot passes once, through the shot itself. An interval outside 0.1..100 gives none.
std::vector<Contour> TraceContours(const Surface& surface, const ContourOptions& options);

}  // namespace platrix
