#include "commands/cogo/offsetcalc.h"

#include <cmath>

namespace platrix {

StationOffset StationAndOffset(GridPoint base, double baseStation, double baseAzimuth,
                               GridPoint p) {
  const Course c = CourseBetween(base, p);
  const double w = DegToRad(baseAzimuth - c.azimuth);
  return {baseStation + std::cos(w) * c.distance, std::sin(w) * c.distance};
}

OffsetCorner SolveOffsetIntersection(GridPoint bs, GridPoint pi, GridPoint fs, double firstOffset,
                                     double secondOffset) {
  OffsetCorner r;
  const double az1 = CourseBetween(bs, pi).azimuth;
  const double az2 = CourseBetween(pi, fs).azimuth;
  if (RoundsToStraight(std::fabs(180.0 - std::fabs(az1 - az2)))) {
    r.refusal = OffsetRefusal::StraightLegs;
    return r;
  }
  // A point of each offset line, and where the two lines cross.
  const GridPoint p1 = Along(bs, az1 + 90.0, firstOffset);
  const GridPoint p2 = Along(fs, az2 + 90.0, secondOffset);
  const Displacement u1 = CourseOffset(az1, 1.0), u2 = CourseOffset(az2, 1.0);
  const double cross = u1.dN * u2.dE - u1.dE * u2.dN;
  const double s = ((p2.north - p1.north) * u2.dE - (p2.east - p1.east) * u2.dN) / cross;
  r.x = Along(p1, az1, s);
  if (std::fabs(OffsetFromLine(p1, az1, r.x)) > kOnLineTolerance ||
      std::fabs(OffsetFromLine(p2, az2, r.x)) > kOnLineTolerance)
    r.refusal = OffsetRefusal::NoIntersection;
  return r;
}

}  // namespace platrix
