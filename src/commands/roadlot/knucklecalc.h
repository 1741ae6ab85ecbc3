// The knuckle at the bend of a street: a bulb centered on the P.I. outside the bend, joined to
// both outer street edges by reversing corner curves, and a simple curve at the inside corner.
// Pure.
#pragma once

#include "commands/roadlot/layoutplan.h"

namespace platrix {

struct KnuckleInput {
  Position pi;
  Position back;  // a point on one tangent
  Position fore;  // a point on the other
  double cornerRadius = 0.0;
  double bulbRadius = 0.0;
  double halfWidth = 0.0;  // below the bulb radius
};

// Offsets 0..9 in their storing order with the five curve blocks (the knuckle's halves turn
// round the P.I., kDefiningPoint). The tangents are first put in order so that the back one
// lies clockwise from the fore one by the interior angle. Refused (LayoutRefusal::StraightLine)
// when the tangents run on in one straight line or lie in the same direction.
LayoutPlan KnucklePlan(const KnuckleInput& in);

}  // namespace platrix
