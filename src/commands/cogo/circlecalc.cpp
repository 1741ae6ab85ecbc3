#include "commands/cogo/circlecalc.h"

#include <cmath>

namespace platrix {

Circle CircleThrough(GridPoint p1, GridPoint p2, GridPoint p3) {
  Circle c;
  const double n1 = p1.north, e1 = p1.east, n2 = p2.north, e2 = p2.east;
  const double n3 = p3.north, e3 = p3.east;
  if (n1 == n2 || e1 == e2 || n1 == n3 || e1 == e3) {
    c.refusal = CircleRefusal::CardinalPoints;
    return c;
  }
  const double f = (n1 - n2) / (e1 - e2);
  const double h = (n1 - n3) / (e1 - e3);
  if (std::fabs(f - h) < kSlopeTolerance) {
    c.refusal = CircleRefusal::PointsLineUp;
    return c;
  }
  const double i = ((n2 - n1) * (n1 + n2) + (e2 - e1) * (e1 + e2)) / ((n2 - n1) * 2);
  const double j = ((n3 - n1) * (n1 + n3) + (e3 - e1) * (e1 + e3)) / ((n3 - n1) * 2);
  const double k = (e2 - e1) / (n2 - n1);
  const double l = (e3 - e1) / (n3 - n1);
  c.centre.east = (j - i) / (l - k);
  c.centre.north = j - l * c.centre.east;
  c.radius = std::hypot(n3 - c.centre.north, e3 - c.centre.east);
  return c;
}

TangentCurve InscribeBetween(GridPoint pi, GridPoint back, GridPoint fore, double radius) {
  TangentCurve r;
  r.backAzimuth = CourseBetween(pi, back).azimuth;
  r.fore = CourseBetween(pi, fore);
  const double between = std::fabs(r.backAzimuth - r.fore.azimuth);
  r.delta = std::fabs(180.0 - between);
  if (RoundsToStraight(r.delta)) {
    r.refusal = CircleRefusal::DeltaStraight;
    return r;
  }
  r.tangent = std::tan(DegToRad(r.delta / 2)) * radius;
  r.bc = Along(pi, r.backAzimuth, r.tangent);
  r.ec = Along(pi, r.fore.azimuth, r.tangent);
  double bisector = (r.backAzimuth + r.fore.azimuth) / 2;
  if (between > 180.0) bisector -= 180.0;
  r.rp = Along(pi, bisector, std::hypot(r.tangent, radius));
  return r;
}

Tangent TangentFrom(GridPoint c, GridPoint x, double radius) {
  Tangent t;
  t.toX = CourseBetween(c, x);
  if (t.toX.distance <= radius) {
    t.refusal = CircleRefusal::RadiusTooLarge;
    return t;
  }
  t.length = std::sqrt(t.toX.distance * t.toX.distance - radius * radius);
  t.angleAtC = RadToDeg(std::atan(t.length / radius));
  return t;
}

GridPoint TangentPoint(GridPoint c, const Tangent& t, double radius, bool toRight) {
  return Along(c, WrappedOnce(toRight ? t.toX.azimuth - t.angleAtC : t.toX.azimuth + t.angleAtC),
               radius);
}

}  // namespace platrix
