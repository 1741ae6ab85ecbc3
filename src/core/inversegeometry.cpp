#include "core/inversegeometry.h"

#include <cmath>

namespace platrix {

CurveTurn CurveDelta(double az1, double az2, int previousSide) {
  const double d = az1 - az2;
  // The radius turns clockwise (az2 > az1) on a curve to the right; past 180 the short way
  // round crosses north.
  if (d > 180) return {360 - d, kRightSide};
  if (d < -180) return {d + 360, kLeftSide};
  if (d < 0 && d > -180) return {-d, kRightSide};
  if (d > 0 && d < 180) return {d, kLeftSide};
  return {std::fabs(d), previousSide < 0 ? kLeftSide : kRightSide};
}

CurveCourse SolveCurveCourse(double startN, double startE, double centreN, double centreE,
                             double endN, double endE, int previousSide) {
  CurveCourse c;
  c.toStart = InverseCourse(centreN, centreE, startN, startE);
  c.toEnd = InverseCourse(centreN, centreE, endN, endE);
  c.radiiEqual = std::fabs(c.toStart.distance - c.toEnd.distance) <= kRadiusTolerance;
  c.radius = (c.toStart.distance + c.toEnd.distance) / 2;
  c.turn = CurveDelta(c.toStart.azimuth, c.toEnd.azimuth, previousSide);
  c.area = CourseArea(startE, endN - startN, endE - startE) -
           SegmentArea(c.turn.side * c.turn.delta, c.radius);
  double forward = c.toEnd.azimuth + 90.0 * c.turn.side;
  if (forward < 0) forward += 360;
  if (forward > 360) forward -= 360;
  c.forwardAzimuth = forward;
  return c;
}

}  // namespace platrix
