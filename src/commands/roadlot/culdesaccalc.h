// The cul-de-sac's figure: a bulb at the end of a street, centered on the centerline or
// offset to one side so that it runs tangent to the opposite edge, joined to the street edges
// by corner curves reversing against it. Pure.
#pragma once

#include "commands/roadlot/layoutplan.h"

namespace platrix {

enum class BulbShape { Centered, Left, Right };

struct CulDeSacInput {
  Position centre;  // the bulb centre as designed on the centerline
  Position pot;     // a point on the centerline toward the street's entrance
  double cornerRadius = 0.0;
  double bulbRadius = 0.0;
  double halfWidth = 0.0;  // below the bulb radius
  BulbShape shape = BulbShape::Centered;
};

// Offsets 0..6 (centered) or 0..5 (offset) in their storing order, with the curve blocks; the
// centered bulb's curves turn round the centre point (kDefiningPoint).
LayoutPlan CulDeSacPlan(const CulDeSacInput& in);
// The highest offset the shape writes.
int CulDeSacLastOffset(BulbShape shape);

}  // namespace platrix
