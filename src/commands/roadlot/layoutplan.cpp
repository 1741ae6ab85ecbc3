#include "commands/roadlot/layoutplan.h"

#include <cmath>

namespace platrix {

Position PointFrom(Position from, double azimuth, double distance) {
  const Displacement d = CourseOffset(azimuth, distance);
  return {from.north + d.dN, from.east + d.dE};
}

double AzimuthTo(Position from, Position to) {
  return InverseCourse(from.north, from.east, to.north, to.east).azimuth;
}

double DistanceTo(Position from, Position to) {
  return std::hypot(to.north - from.north, to.east - from.east);
}

ReverseCorner ReverseCornerFor(double rc, double rb, double across, double edge) {
  const double d = std::sqrt((rc + rb) * (rc + rb) - across * across);
  // Two arguments: `across` turns negative for a bulb wider than the corner and the street,
  // and the angle must then pass 90 degrees rather than flip to the other side.
  return {RadToDeg(std::atan2(d, across)), RadToDeg(std::atan2(edge, d)), std::hypot(edge, d)};
}

const PlanPoint* LayoutPlan::point(int offset) const {
  const PlanPoint* found = nullptr;
  for (const PlanStep& s : steps)
    if (const auto* p = std::get_if<PlanPoint>(&s); p && p->offset == offset) found = p;
  return found;
}

}  // namespace platrix
