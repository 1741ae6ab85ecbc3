#include "commands/cogo/intersectcalc.h"

#include <algorithm>
#include <cmath>

namespace platrix {

BearingBearing IntersectBearings(GridPoint a, GridPoint b, double az1, double az2) {
  BearingBearing r;
  const double angP = std::fabs(180.0 - std::fabs(az1 - az2));
  if (OnOneLine(angP)) {
    r.refusal = IntersectRefusal::BearingsParallel;
    return r;
  }
  const Course ba = CourseBetween(b, a);
  const double angB = std::fabs(180.0 - std::fabs(az2 - ba.azimuth));
  const double angA = 180.0 - angP - angB;
  const double sinP = std::sin(DegToRad(angP));
  r.dAP = std::sin(DegToRad(angB)) / sinP * ba.distance;
  r.dPB = std::sin(DegToRad(angA)) / sinP * ba.distance;
  r.p = Along(a, az1, r.dAP);
  // The triangle alone cannot tell a crossing from a layout whose angles merely add up (a
  // crossing behind A, nearly straight lines): the point must lie on the second line too.
  const double q = CourseBetween(b, r.p).distance;
  if (std::fabs(OffsetFromLine(b, az2, r.p)) > kOnLineTolerance ||
      std::fabs(q - r.dPB) > kOnLineTolerance)
    r.refusal = IntersectRefusal::BearingsApart;
  return r;
}

BearingDistance IntersectBearingDistance(GridPoint a, GridPoint b, double az1, double distPB) {
  BearingDistance r;
  const Course ba = CourseBetween(b, a);
  const double g = DegToRad(std::fabs(180.0 - std::fabs(az1 - ba.azimuth)));
  const double h = std::sin(g) * ba.distance;
  if (h > distPB + kTouchTolerance) {
    r.refusal = IntersectRefusal::DistanceTooShort;
    return r;
  }
  const double m = std::cos(g) * ba.distance;
  const double t = std::sqrt(std::max(0.0, distPB * distPB - h * h));
  r.nearDistance = m - t;
  r.farDistance = m + t;
  return r;
}

DistanceDistance IntersectDistances(GridPoint a, GridPoint b, double h, double l) {
  DistanceDistance r;
  const Course ab = CourseBetween(a, b);
  const double m = ab.distance;
  r.azAB = ab.azimuth;
  // l < h + m keeps s - l above 0; the half-angle term also refuses h beyond l + m.
  if (!(h + l > m && l < h + m)) {
    r.refusal = IntersectRefusal::DistancesApart;
    return r;
  }
  const double s = (h + l + m) / 2.0;
  const double f = (s - h) * (s - m) / (s * (s - l));
  if (f < 0) {
    r.refusal = IntersectRefusal::DistancesApart;
    return r;
  }
  r.angleAtA = std::atan(std::sqrt(f)) * 360.0 / kPi;
  return r;
}

GridPoint DistancePoint(GridPoint a, const DistanceDistance& d, double h, bool turnRight) {
  return Along(a, WrappedOnce(turnRight ? d.azAB - d.angleAtA : d.azAB + d.angleAtA), h);
}

}  // namespace platrix
