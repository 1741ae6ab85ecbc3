// The predetermined-area figures: a triangle cut off by turning a lot line about its pivot
// end, and a trapezoid cut off by sliding a base line along two side lines. Pure.
#pragma once

#include "commands/roadlot/layoutplan.h"
#include "core/angles.h"

#include "core/tolerances.h"

namespace platrix {

struct RotationInput {
  Position pivot;       // P, the fixed end of the new lot line
  Position bearingEnd;  // B, where the line of the typed bearing starts
  double azimuth = 0;   // of the line from B to the new point
  double area = 0;      // square feet
};

struct RotationResult {
  bool solved = false;  // false when the bearing runs parallel to the line from B to P
  Course toPivot;       // B to P
  double length = 0;    // B to the new point
  Position newPoint;
};

RotationResult RotateForArea(const RotationInput& in);

struct SlideInput {
  Position first;       // A, the first end of the base line
  Position second;      // B
  double azimuth1 = 0;  // of the side line from A
  double azimuth2 = 0;  // of the side line from B
  double area = 0;      // square feet
};

struct SlideResult {
  bool solved = false;
  Course base;          // B to A; a zero length is taken as 0.00001
  double slide = 0;     // h, between the old and the new base line
  double newBase = 0;   // T, the length of the new base line
  double side1 = 0;     // A to the first new point
  double side2 = 0;     // B to the second new point
  Position new1, new2;  // on the side lines from A and from B
};

// The slide is found by iteration to within 0.05 square feet in at most 200 steps. Refused:
// a side line parallel to the base, side lines on opposite sides of it, no convergence, or a
// figure that crosses itself (new base or slide not positive).
SlideResult SlideForArea(const SlideInput& in);

}  // namespace platrix
