#include "commands/utility/curvesolutioncalc.h"

#include <cmath>

#include "core/angles.h"

namespace platrix {
namespace {

constexpr double kInfinite = 99999.9999;
constexpr double kChordTolerance = 0.001;
constexpr double kHalfCircleTolerance = 1e-8;

double Half(double delta) {
  return DegToRad(delta / 2);
}

// The solution from delta and radius, unless the curve would run round its circle again.
CurveElementSolution Solution(double delta, double radius) {
  if (delta > 360 + kHalfCircleTolerance) return {CurveSolutionRefusal::PastFullCircle, {}};
  return {CurveSolutionRefusal::None, CurveFromDeltaRadius(delta, radius)};
}

}  // namespace

CurveElements CurveFromDeltaRadius(double delta, double radius) {
  CurveElements c;
  c.delta = delta;
  c.radius = radius;
  c.chord = std::fabs(std::sin(Half(delta)) * radius * 2);
  c.arc = radius * kPi * delta * 2 / 360;
  if (delta == 180) {
    c.tangent = c.external = kInfinite;
  } else {
    c.tangent = std::tan(Half(delta)) * radius;
    c.external = (1 / std::cos(Half(delta)) - 1) * radius;
  }
  return c;
}

CurveElementSolution SolveCurveElements(const CurveElements& g) {
  if (g.delta == 0 && g.radius == 0) return {CurveSolutionRefusal::DeltaOrRadius, {}};
  if (g.delta != 0 && g.radius != 0) return Solution(g.delta, g.radius);
  const double d = g.delta, r = g.radius;
  const bool halfCircle = std::fabs(std::fmod(d, 360) - 180) <= kHalfCircleTolerance;
  // On whole half circles the tangent is endless or, on full circles, nil; on whole pairs of
  // full circles the external is nil: neither length then gives a radius.
  const bool noTangent = std::fabs(std::remainder(d, 180)) <= kHalfCircleTolerance;
  const bool noExternal = halfCircle || std::fabs(std::remainder(d, 720)) <= kHalfCircleTolerance;
  double delta = d, radius = r;
  if (g.arc != 0) {
    if (d != 0) {
      radius = g.arc / (d * kPi * 2) * 360;
    } else {
      delta = g.arc / (r * kPi * 2) * 360;
    }
  } else if (g.tangent != 0) {
    if (d != 0) {
      if (noTangent) return {CurveSolutionRefusal::NoRadius, {}};
      radius = std::fabs(g.tangent / std::tan(Half(d)));
    } else {
      delta = RadToDeg(2 * std::atan(g.tangent / r));
    }
  } else if (g.chord != 0) {
    if (d != 0) {
      if (d >= 360) return {CurveSolutionRefusal::NoRadius, {}};
      radius = g.chord / (std::sin(Half(d)) * 2);
    } else if (2 * r - g.chord >= kChordTolerance) {
      const double leg = std::sqrt(r * r - (g.chord / 2) * (g.chord / 2));
      delta = RadToDeg(2 * std::atan(g.chord / (2 * leg)));
    } else {
      delta = 180;  // a chord as long as the diameter, or longer: the half circle
    }
  } else if (g.external != 0) {
    if (d != 0) {
      if (noExternal) return {CurveSolutionRefusal::NoRadius, {}};
      radius = std::fabs(g.external / (1 / std::cos(Half(d)) - 1));
    } else {
      const double tangent = std::sqrt((r + g.external) * (r + g.external) - r * r);
      delta = RadToDeg(2 * std::atan(tangent / r));
    }
  } else {
    return {CurveSolutionRefusal::TwoKnowns, {}};
  }
  return Solution(delta, radius);
}

}  // namespace platrix
