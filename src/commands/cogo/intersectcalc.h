// The three intersections: a new point P between known points A and B from a bearing at A and
// one from P to B, a bearing at A and the distance P-B, or the distances A-P and P-B. Pure.
#pragma once

#include <string_view>

#include "core/gridpoint.h"

#include "core/tolerances.h"

namespace platrix {

inline constexpr std::string_view kBearingsParallel = " BEARINGS CANNOT BE PARALLEL ";
inline constexpr std::string_view kBearingsApart = " BEARINGS DO NOT INTERSECT ";
inline constexpr std::string_view kDistanceTooShort = " DISTANCE TOO SHORT ";
inline constexpr std::string_view kDistancesApart = " DISTANCES DON'T INTERSECT ";

// A-P on az1, then P-B on az2. failure is empty when P was found.
struct BearingBearing {
  std::string_view failure;
  GridPoint p;
  double dAP = 0.0;
  double dPB = 0.0;
};
BearingBearing IntersectBearings(GridPoint a, GridPoint b, double az1, double az2);

// A-P on az1 and a circle of the distance P-B round B: the two distances from A along az1
// where the circle meets the line (near = m - t, far = m + t; either may be negative, behind A).
struct BearingDistance {
  std::string_view failure;
  double nearDistance = 0.0;
  double farDistance = 0.0;
};
BearingDistance IntersectBearingDistance(GridPoint a, GridPoint b, double az1, double distPB);

// A-P of length h and P-B of length l: the angle at A between A-B and A-P. The point lies on
// one side or the other (DistancePoint).
struct DistanceDistance {
  std::string_view failure;
  double azAB = 0.0;
  double angleAtA = 0.0;  // decimal degrees
};
DistanceDistance IntersectDistances(GridPoint a, GridPoint b, double h, double l);
// The point of a distance-distance intersection; turnRight: the walk A-P-B turns right at P.
GridPoint DistancePoint(GridPoint a, const DistanceDistance& d, double h, bool turnRight);

}  // namespace platrix
