// The circles fitted to stored points: the circle through three points, the curve of a given
// radius between two tangents meeting at a P.I., and the tangent from an outside point to a
// circle. Pure.
#pragma once

#include <string_view>

#include "core/gridpoint.h"

#include "core/tolerances.h"

namespace platrix {

inline constexpr std::string_view kCardinalPoints = " 2 POINTS ON CARDINAL DIRECTION ";
inline constexpr std::string_view kPointsLineUp = " THREE POINTS LINE UP ";
inline constexpr std::string_view kDeltaStraight = " DELTA=180 OR 0, PLEASE RE-ENTER ";
inline constexpr std::string_view kRadiusTooLarge = " RADIUS TOO LARGE ";

struct Circle {
  std::string_view failure;  // empty when the circle was found
  GridPoint centre;
  double radius = 0.0;
};
// The centre is where the perpendicular bisectors of 1-2 and 1-3 cross, each written as
// northing = a - b * easting: point 1 may share neither its northing nor its easting with
// point 2 or point 3.
Circle CircleThrough(GridPoint p1, GridPoint p2, GridPoint p3);

struct TangentCurve {
  std::string_view failure;
  double backAzimuth = 0.0;  // P.I. to the back tangent point
  Course fore;               // P.I. to the forward tangent point
  double delta = 0.0;        // the deflection of the tangents, decimal degrees
  double tangent = 0.0;
  GridPoint bc, ec, rp;
};
// A deflection that rounds to 0 or 180 degrees is refused.
TangentCurve InscribeBetween(GridPoint pi, GridPoint back, GridPoint fore, double radius);

struct Tangent {
  std::string_view failure;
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
