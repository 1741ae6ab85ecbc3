// The circles fitted to stored points: the circle through three points, the curve of a given
// radius between two tangents meeting at a P.I., and the tangent from an outside point to a
// circle. Pure.
#pragma once

#include "core/gridpoint.h"
#include "core/tolerances.h"

namespace platrix {

// Why a circle is refused.
enum class CircleRefusal {
  None,
  CardinalPoints,  // point 1 shares a northing or an easting with point 2 or 3
  PointsLineUp,    // the three points lie on one line
  DeltaStraight,   // the tangents deflect by 0 or 180 degrees
  RadiusTooLarge,  // the outside point lies within the radius
};

struct Circle {
  CircleRefusal refusal = CircleRefusal::None;
  GridPoint centre;
  double radius = 0.0;
};
// The centre is where the perpendicular bisectors of 1-2 and 1-3 cross, each written as
// northing = a - b * easting: point 1 may share neither its northing nor its easting with
// point 2 or point 3.
Circle CircleThrough(GridPoint p1, GridPoint p2, GridPoint p3);

struct TangentCurve {
  CircleRefusal refusal = CircleRefusal::None;
  double backAzimuth = 0.0;  // P.I. to the back tangent point
  Course fore;               // P.I. to the forward tangent point
  double delta = 0.0;        // the deflection of the tangents, decimal degrees
  double tangent = 0.0;
  GridPoint bc, ec, rp;
};
// A deflection that rounds to 0 or 180 degrees is refused.
TangentCurve InscribeBetween(GridPoint pi, GridPoint back, GridPoint fore, double radius);

struct Tangent {
  CircleRefusal refusal = CircleRefusal::None;
  Course toX;             // the centre to the outside point
  double length = 0.0;    // of the tangent, from the tangent point to the outside point
  double angleAtC = 0.0;  // between C-X and C-T, decimal degrees
};
// The outside point must lie beyond the radius.
Tangent TangentFrom(GridPoint c, GridPoint x, double radius);
// toRight: seen from the centre, the outside point lies to the right of the tangent point
// (which is then on the left of C-X).
GridPoint TangentPoint(GridPoint c, const Tangent& t, double radius, bool toRight);

}  // namespace platrix
