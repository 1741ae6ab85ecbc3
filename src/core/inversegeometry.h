// The figures of the inverse walk: the delta and side of a curve course between two radii, and
// what the course adds to the area accumulator (by the rule of curvecalc.h). Pure.
#pragma once

#include "core/angles.h"
#include "core/curvegeometry.h"
#include "core/tolerances.h"

namespace platrix {

inline constexpr double kSquareFeetPerAcre = 43560.0;

// Curve sides: +1 to the right (clockwise), -1 to the left.
inline constexpr int kRightSide = 1;
inline constexpr int kLeftSide = -1;

struct CurveTurn {
  double delta = 0.0;  // decimal degrees, 0..180
  int side = kRightSide;
};
// The delta and side of the arc from the radius at azimuth az1 (centre to start) to the radius
// at az2 (centre to end). The shorter way round is taken; a half circle, or no turn at all,
// keeps previousSide, since the radii alone cannot tell the side then.
CurveTurn CurveDelta(double az1, double az2, int previousSide);

// A curve course of the inverse walk, from the start point round the radius point to the end.
struct CurveCourse {
  bool radiiEqual = false;  // the two radius distances agree within kRadiusTolerance
  Course toStart;           // radius point to start: the radial bearing and R1
  Course toEnd;             // radius point to end: R2
  double radius = 0.0;      // the mean of R1 and R2
  CurveTurn turn;
  double area = 0.0;            // what the course adds to the accumulator
  double forwardAzimuth = 0.0;  // the tangent at the end point, 0..360
};
CurveCourse SolveCurveCourse(double startN, double startE, double centreN, double centreE,
                             double endN, double endE, int previousSide);

}  // namespace platrix
