#include "core/curvegeometry.h"

#include <cmath>

#include "core/angles.h"

namespace platrix {

double CourseArea(double eastBefore, double dN, double dE) {
  return (2 * eastBefore + dE) * dN / 2;
}

double SegmentArea(double deltaDegrees, double radius) {
  const double half = DegToRad(deltaDegrees / 2);
  return radius * radius * (kPi * deltaDegrees / 360 - std::sin(half) * std::cos(half));
}

double NormalAzimuth(double azimuth) {
  if (!std::isfinite(azimuth)) return azimuth;
  // A typed delta can be any size; one fmod keeps the loops below to a turn or two.
  if (std::fabs(azimuth) > 720) azimuth = std::fmod(azimuth, 360.0);
  while (azimuth < 0) azimuth += 360;
  while (azimuth > 360) azimuth -= 360;
  return azimuth;
}

TraverseCurve SolveTraverseCurve(double pcNorth, double pcEast, double backAzimuth,
                                 double deltaDegrees, double radius, int lastSide) {
  TraverseCurve c;
  c.side = deltaDegrees > 0 ? 1 : deltaDegrees < 0 ? -1 : lastSide;
  c.delta = c.side * std::fabs(deltaDegrees);
  const double half = c.delta / 2;

  c.chordAzimuth = backAzimuth + half;
  c.chord = std::fabs(std::sin(DegToRad(half)) * radius * 2);
  const Displacement chord = CourseOffset(c.chordAzimuth, c.chord);
  c.courseArea = CourseArea(pcEast, chord.dN, chord.dE);
  c.segmentArea = SegmentArea(c.delta, radius);
  c.ecNorth = pcNorth + chord.dN;
  c.ecEast = pcEast + chord.dE;
  c.forwardAzimuth = NormalAzimuth(c.chordAzimuth + half);

  const Displacement toCentre = CourseOffset(backAzimuth + 90.0 * c.side, radius);
  c.rpNorth = pcNorth + toCentre.dN;
  c.rpEast = pcEast + toCentre.dE;
  return c;
}

}  // namespace platrix
