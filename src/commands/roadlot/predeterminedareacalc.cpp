#include "commands/roadlot/predeterminedareacalc.h"

#include <cmath>

namespace platrix {
namespace {

// A sine below this is a parallel line: the sine of 180 degrees with the program's pi is
// -4.1E-10, never 0.
constexpr double kParallelSine = 1e-6;
constexpr double kShortestBase = 0.00001;

}  // namespace

RotationResult RotateForArea(const RotationInput& in) {
  RotationResult r;
  r.toPivot = InverseCourse(in.bearingEnd.north, in.bearingEnd.east, in.pivot.north, in.pivot.east);
  const double sine = std::fabs(std::sin(DegToRad(in.azimuth - r.toPivot.azimuth)));
  if (sine < kParallelSine || r.toPivot.distance < kSameSpot) return r;
  r.length = 2 * in.area / (sine * r.toPivot.distance);
  r.newPoint = PointFrom(in.bearingEnd, in.azimuth, r.length);
  r.solved = true;
  return r;
}

SlideResult SlideForArea(const SlideInput& in) {
  SlideResult r;
  r.base = InverseCourse(in.second.north, in.second.east, in.first.north, in.first.east);
  const double d = r.base.distance == 0 ? kShortestBase : r.base.distance;
  const double u = r.base.azimuth - in.azimuth1, v = r.base.azimuth - in.azimuth2;
  const double sinU = std::sin(DegToRad(u)), sinV = std::sin(DegToRad(v));
  if (std::fabs(sinU) < kParallelSine || std::fabs(sinV) < kParallelSine) return r;
  // Both side lines must leave the base toward the same side, or no figure encloses the area.
  if ((sinU < 0) != (sinV < 0)) return r;
  const double s = ((u > -180 && u < 0) || u > 180) ? -1 : 1;
  // h / tan, written with the cosine so that a side square to the base (tan infinite) is the
  // ordinary case it is.
  const double cotU = std::cos(DegToRad(u)) / sinU, cotV = std::cos(DegToRad(v)) / sinV;
  const double a0 = in.area;
  double h = a0 / d;
  for (int step = 1; step <= kSlideSteps; ++step) {
    const double t = (h * cotU - h * cotV) * s + d;
    const double q = (d + t) * h / 2;
    if (std::fabs(q - a0) < kSlideTolerance) {
      if (t <= 0 || h <= 0) return r;
      r.solved = true;
      r.slide = h;
      r.newBase = t;
      break;
    }
    if (step == kSlideSteps || t * q == 0) return r;
    h -= a0 * (q - a0) / (t * q);
    if (!std::isfinite(h)) return r;
  }
  r.side1 = h / std::fabs(sinU);
  r.side2 = h / std::fabs(sinV);
  r.new1 = PointFrom(in.first, in.azimuth1, r.side1);
  r.new2 = PointFrom(in.second, in.azimuth2, r.side2);
  return r;
}

}  // namespace platrix
