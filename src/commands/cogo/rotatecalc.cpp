#include "commands/cogo/rotatecalc.h"

namespace platrix {

Rotation RotationFor(int code, PackedDms angle, double refAzimuth) {
  if (code == 6) return {-DmsToDegrees(angle), -angle};
  if (code == 7) return {DmsToDegrees(angle), angle};
  const double degrees = BearingToAzimuth(code, angle, refAzimuth) - refAzimuth;
  return {degrees, DegreesToDms(degrees)};
}

GridPoint Moved(const RigidMove& move, GridPoint p) {
  const Course c = CourseBetween(move.axis, p);
  return Along(move.target, c.azimuth + move.rotation, c.distance * move.scale);
}

}  // namespace platrix
