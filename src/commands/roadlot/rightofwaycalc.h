// The right-of-way points at one centerline point: on the bisector of the angle between the
// back and the forward course, at the distance that keeps each on both offset lines. Pure.
#pragma once

#include "commands/roadlot/layoutplan.h"

namespace platrix {

struct RowOffsetPoints {
  bool solved = false;  // false when the foresight lies in the backsight's direction
  Position left;        // of the direction of travel BS -> CL -> FS
  Position right;
};

RowOffsetPoints RightOfWayPoints(Position bs, Position cl, Position fs, double leftOffset,
                                 double rightOffset);

}  // namespace platrix
