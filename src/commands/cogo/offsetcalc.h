// Perpendicular offsets: the station and offset of a point from a base line, and the corner
// where two lines parallel to the legs of an angle meet. Pure.
#pragma once

#include "core/gridpoint.h"

namespace platrix {

struct StationOffset {
  double station = 0.0;
  double offset = 0.0;  // positive to the left of the base line, looking along it
};
// The base line runs from `base`, which stands at `baseStation`, on `baseAzimuth`.
StationOffset StationAndOffset(GridPoint base, double baseStation, double baseAzimuth, GridPoint p);

// Why an offset corner is refused.
enum class OffsetRefusal {
  None,
  StraightLegs,    // the legs are one line
  NoIntersection,  // the crossing found lies off an offset line
};

struct OffsetCorner {
  OffsetRefusal refusal = OffsetRefusal::None;  // None when the offset lines meet
  GridPoint x;
};
// The legs run back-sight to P.I. and P.I. to fore-sight; each offset line lies its offset to
// the right of its leg (left when negative). Legs that meet at an angle rounding to 0 or 180
// degrees are one line.
OffsetCorner SolveOffsetIntersection(GridPoint bs, GridPoint pi, GridPoint fs, double firstOffset,
                                     double secondOffset);

}  // namespace platrix
