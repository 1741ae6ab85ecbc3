#include "roadlot/layoutplan.h"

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

const PlanPoint* LayoutPlan::point(int offset) const {
  const PlanPoint* found = nullptr;
  for (const PlanStep& s : steps)
    if (const auto* p = std::get_if<PlanPoint>(&s); p && p->offset == offset) found = p;
  return found;
}

}  // namespace platrix
