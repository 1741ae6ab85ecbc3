#include "commands/roadlot/culdesaccalc.h"

#include <cmath>

namespace platrix {
namespace {

LayoutPlan Centered(const CulDeSacInput& in, double a) {
  const double rc = in.cornerRadius, rb = in.bulbRadius, w = in.halfWidth;
  const auto [y, x, v] = ReverseCornerFor(rc, rb, rc + w, w);
  const Position c = in.centre;
  LayoutPlan p;
  p.Add(0, PointFrom(c, a + x, v), kPcDescription, PlanNote::BcCorner);
  p.Add(2, PointFrom(c, a + (90 - y), rb), kPcDescription);
  p.Add(1, PointFrom(c, a + (90 - y), rb + rc), kRpDescription);
  p.Curve(y, rc, 0, 1, 2);
  p.Add(3, PointFrom(c, a - 180, rb), kHalfBulbDescription);
  p.Curve(90 + y, rb, 2, kDefiningPoint, 3);
  p.Add(4, PointFrom(c, a - 90 + y, rb), kPcDescription);
  p.Curve(90 + y, rb, 3, kDefiningPoint, 4);
  p.Add(6, PointFrom(c, a - x, v), kPcDescription);
  p.Add(5, PointFrom(c, a - 90 + y, rb + rc), kRpDescription);
  p.Curve(y, rc, 4, 5, 6);
  return p;
}

LayoutPlan Offset(const CulDeSacInput& in, double a, double sigma) {
  const double rc = in.cornerRadius, rb = in.bulbRadius, w = in.halfWidth;
  const auto [y, x, v] = ReverseCornerFor(rc, rb, rc - rb + 2 * w, 2 * w - rb);
  const Position centre = PointFrom(in.centre, a + sigma * 90, rb - w);
  const double half = (y + 180) / 2;
  LayoutPlan p;
  p.Add(3, centre, kRpDescription);
  p.Add(0, PointFrom(centre, a + sigma * x, v), kPcDescription, PlanNote::BcCorner);
  p.Add(2, PointFrom(centre, a + sigma * (90 - y), rb), kPcDescription);
  p.Add(1, PointFrom(centre, a + sigma * (90 - y), rb + rc), kRpDescription);
  p.Curve(y, rc, 0, 1, 2);
  p.Add(4, PointFrom(centre, a - sigma * (half + 90), rb), kHalfBulbDescription);
  p.Curve(half, rb, 2, 3, 4);
  p.Add(5, PointFrom(in.centre, a - sigma * 90, w), kPcDescription);
  p.Curve(half, rb, 4, 3, 5);
  return p;
}

}  // namespace

int CulDeSacLastOffset(BulbShape shape) {
  return shape == BulbShape::Centered ? 6 : 5;
}

LayoutPlan CulDeSacPlan(const CulDeSacInput& in) {
  const double a = AzimuthTo(in.centre, in.pot);
  switch (in.shape) {
    case BulbShape::Left:
      return Offset(in, a, 1);
    case BulbShape::Right:
      return Offset(in, a, -1);
    case BulbShape::Centered:
      break;
  }
  return Centered(in, a);
}

}  // namespace platrix
