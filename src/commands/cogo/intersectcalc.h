// The three intersections: a new point P between known points A and B from a bearing at A and
// one from P to B, a bearing at A and the distance P-B, or the distances A-P and P-B. Pure.
#pragma once

#include "core/gridpoint.h"
#include "core/tolerances.h"

namespace platrix {

// Why an intersection is refused.
enum class IntersectRefusal {
  None,
  BearingsParallel,  // the two bearings are one line
  BearingsApart,     // the point the triangle gives lies off the second line
  DistanceTooShort,  // the circle round B does not reach the bearing from A
  DistancesApart,    // the two circles do not meet
};

// A-P on az1, then P-B on az2. refusal is None when P was found.
struct BearingBearing {
  IntersectRefusal refusal = IntersectRefusal::None;
  GridPoint p;
  double dAP = 0.0;
  double dPB = 0.0;
};
BearingBearing IntersectBearings(GridPoint a, GridPoint b, double az1, double az2);

// A-P on az1 and a circle of the distance P-B round B: the two distances from A along az1
// where the circle meets the line (near = m - t, far = m + t; either may be negative, behind A).
struct BearingDistance {
  IntersectRefusal refusal = IntersectRefusal::None;
  double nearDistance = 0.0;
  double farDistance = 0.0;
};
BearingDistance IntersectBearingDistance(GridPoint a, GridPoint b, double az1, double distPB);

// A-P of length h and P-B of length l: the angle at A between A-B and A-P. The point lies on
// one side or the other (DistancePoint).
struct DistanceDistance {
  IntersectRefusal refusal = IntersectRefusal::None;
  double azAB = 0.0;
  double angleAtA = 0.0;  // decimal degrees
};
DistanceDistance IntersectDistances(GridPoint a, GridPoint b, double h, double l);
// The point of a distance-distance intersection; turnRight: the walk A-P-B turns right at P.
GridPoint DistancePoint(GridPoint a, const DistanceDistance& d, double h, bool turnRight);

}  // namespace platrix
