#include "commands/roadlot/rightofwaycalc.h"

#include <cmath>
#include <utility>

namespace platrix {
namespace {

// The sine of half the turn: below this the foresight runs back along the backsight and the
// offset lines never meet (with the program's pi the sine of 0 or 180 is never exactly 0).
constexpr double kNoTurn = 1e-6;

}  // namespace

RowOffsetPoints RightOfWayPoints(Position bs, Position cl, Position fs, double leftOffset,
                                 double rightOffset) {
  const double z1 = AzimuthTo(cl, bs), z2 = AzimuthTo(cl, fs);
  double m = (z1 + z2) / 2;
  double m2 = m + 180 > 360 ? m - 180 : m + 180;
  if (z1 > z2) std::swap(m, m2);
  const double k = std::sin(std::fabs(z1 - z2) * kPi / 360);
  RowOffsetPoints p;
  if (std::fabs(k) < kNoTurn) return p;
  p.solved = true;
  p.left = PointFrom(cl, m, leftOffset / k);
  p.right = PointFrom(cl, m2, rightOffset / k);
  return p;
}

}  // namespace platrix
