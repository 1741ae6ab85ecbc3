// The rigid move of rotate/translate: a rotation about an axis point, a scale of the distances
// from it, and the axis placed on a target. Pure.
#pragma once

#include "core/gridpoint.h"

namespace platrix {

struct Rotation {
  double degrees = 0.0;   // clockwise positive, not reduced
  PackedDms shown = 0.0;  // as reported, signed
};

// Code 6 (angle left) and 7 (angle right) turn by the angle; codes 1-4 give the new bearing of
// the reference line, whose azimuth is now refAzimuth (the difference is not reduced: an old
// azimuth of 350 and a new bearing of N 10 E are a rotation of -340).
Rotation RotationFor(int code, PackedDms angle, double refAzimuth);

struct RigidMove {
  GridPoint axis;         // where the axis point was when it was entered
  double rotation = 0.0;  // decimal degrees, clockwise positive
  GridPoint target;       // where the axis point goes
  double scale = 1.0;
};

GridPoint Moved(const RigidMove& move, GridPoint p);

}  // namespace platrix
