// The curb returns of a tee or cross intersection: at each corner a circular curve of the
// common radius tangent to the edges of the through and the side street. Pure.
#pragma once

#include "commands/roadlot/layoutplan.h"

namespace platrix {

struct IntersectionInput {
  Position pi;    // where the two centerlines cross
  Position thru;  // a point on the through street
  Position side;  // a point on the side street
  double cornerRadius = 0.0;
  double thruHalfWidth = 0.0;
  double sideHalfWidth = 0.0;
  int corners = 2;  // 2 for a tee, 4 for a cross
};

// Three points per corner (offsets 3c, 3c + 1, 3c + 2: the curve end on the through street
// edge, the radius point, the end on the side street edge), stored in the order 3c, 3c + 2,
// 3c + 1, each corner's curve after its points. Refused (LayoutRefusal::StraightLine) when the
// streets are collinear, or when a corner's edges meet square across from the P.I. along the side
// street (no direction can be taken to it).
LayoutPlan IntersectionPlan(const IntersectionInput& in);

}  // namespace platrix
