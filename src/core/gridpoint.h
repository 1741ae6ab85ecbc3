// A position on the grid and the few steps every construction takes with it: along an
// azimuth, the course between two positions, the side of a line. Pure.
#pragma once

#include <cmath>

#include "core/angles.h"

#include "core/tolerances.h"

namespace platrix {

struct GridPoint {
  double north = 0.0;
  double east = 0.0;
};

// The position `distance` from `from` along `azimuth` (decimal degrees).
inline GridPoint Along(GridPoint from, double azimuth, double distance) {
  const Displacement d = CourseOffset(azimuth, distance);
  return {from.north + d.dN, from.east + d.dE};
}

inline Course CourseBetween(GridPoint from, GridPoint to) {
  return InverseCourse(from.north, from.east, to.north, to.east);
}

// An azimuth turned by less than a full circle, brought back into 0..360 by one correction.
inline double WrappedOnce(double azimuth) {
  if (azimuth < 0) return azimuth + 360.0;
  if (azimuth > 360.0) return azimuth - 360.0;
  return azimuth;
}

// How far p lies off the line through `on` along `azimuth`: positive to the left of the
// direction of the line, negative to the right.
inline double OffsetFromLine(GridPoint on, double azimuth, GridPoint p) {
  const double a = DegToRad(azimuth);
  return (p.north - on.north) * std::sin(a) - (p.east - on.east) * std::cos(a);
}

inline bool OnOneLine(double angleDegrees) {
  return std::fabs(std::remainder(angleDegrees, 180.0)) < kStraightTolerance;
}

// An angle that rounds to a whole multiple of 180 degrees: the legs are taken for a straight
// line (a deflection of under half a degree).
inline bool RoundsToStraight(double angleDegrees) {
  return std::lround(angleDegrees) % 180 == 0;
}

}  // namespace platrix
