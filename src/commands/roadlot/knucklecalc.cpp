#include "commands/roadlot/knucklecalc.h"

#include <cmath>
#include <utility>

namespace platrix {
namespace {

// Angles are compared with a tolerance: the sine of 180 degrees with the program's pi is not 0.
constexpr double kStraightDegrees = 1e-8;

}  // namespace

LayoutPlan KnucklePlan(const KnuckleInput& in) {
  double b = AzimuthTo(in.pi, in.back), f = AzimuthTo(in.pi, in.fore);
  // The clockwise angle from the fore tangent to the back one is the interior angle.
  double interior = std::fmod(b - f + 720, 360);
  if (interior > 180) {
    std::swap(b, f);
    interior = 360 - interior;
  }
  if (std::fabs(interior - 180) < kStraightDegrees || interior < kStraightDegrees ||
      interior > 360 - kStraightDegrees)
    return {{}, LayoutRefusal::StraightLine};
  const double deflection = 180 - interior;

  const double rc = in.cornerRadius, rb = in.bulbRadius, w = in.halfWidth;
  const auto [y, x, v] = ReverseCornerFor(rc, rb, rc + w, w);
  const double t = std::tan(DegToRad(deflection / 2)) * (rc + w);
  const double x2 = RadToDeg(std::atan2(w, t));
  const double v2 = std::hypot(t, w);
  const double half = deflection / 2;
  const Position p = in.pi;

  LayoutPlan plan;
  plan.Add(0, PointFrom(p, b + x, v), kPcDescription, PlanNote::BcCorner);
  plan.Add(2, PointFrom(p, b + 90 - y, rb), kPcDescription);
  plan.Add(1, PointFrom(p, b + 90 - y, rb + rc), kRpDescription);
  plan.Curve(y, rc, 0, 1, 2);
  plan.Add(3, PointFrom(p, f - 90 - half, rb), kHalfBulbDescription);
  plan.Curve(y + half, rb, 2, kDefiningPoint, 3);
  plan.Add(4, PointFrom(p, f - 90 + y, rb), kPcDescription);
  plan.Curve(y + half, rb, 3, kDefiningPoint, 4);
  plan.Add(6, PointFrom(p, f - x, v), kPcDescription);
  plan.Add(5, PointFrom(p, f - 90 + y, rb + rc), kRpDescription);
  plan.Curve(y, rc, 4, 5, 6);
  plan.Add(7, PointFrom(p, f + x2, v2), kPcDescription, PlanNote::BcOppositeCorner);
  plan.Add(9, PointFrom(p, b - x2, v2), kPcDescription);
  plan.Add(8, PointFrom(p, f + 90 - half, std::hypot(t, rc + w)), kRpDescription);
  plan.Curve(deflection, rc, 7, 8, 9);
  return plan;
}

}  // namespace platrix
