#include "commands/roadlot/teecrosscalc.h"

#include <cmath>

namespace platrix {
namespace {

// Within these the streets are taken as one straight line, or a corner as unsolvable: the
// sine of 180 degrees with the program's pi is -4.1E-10, never 0.
constexpr double kStraightDegrees = 1e-8;
constexpr double kNoCornerDistance = 1e-6;

struct Corner {
  bool solved = false;
  Position curveThru, radiusPoint, curveSide;
  double delta = 0.0;
};

Corner SolveCorner(const IntersectionInput& in, double t, double s) {
  Corner c;
  const double apart = std::fabs(t - s);
  const double w = std::fabs(180 - apart);
  if (w < kStraightDegrees || std::fabs(w - 180) < kStraightDegrees) return c;
  const double ws = in.sideHalfWidth, wt = in.thruHalfWidth;
  const double k = (wt - ws * std::cos(DegToRad(w))) / std::sin(DegToRad(w));
  if (std::fabs(k) < kNoCornerDistance) return c;
  // Turned from s toward t the short way; two arguments, so that an edge corner behind the
  // P.I. (k < 0) is turned past 90 degrees rather than flipped to the other side.
  const bool tLeftOfS = (t < s && s - t <= 180) || (t > s && t - s >= 180);
  const double turn = RadToDeg(std::atan2(ws, k));
  const Position edge = PointFrom(in.pi, tLeftOfS ? s - turn : s + turn, std::hypot(ws, k));
  const double tangent = in.cornerRadius * std::tan(DegToRad(w / 2));
  double bisector = (t + s) / 2;
  if (apart > 180) bisector -= 180;
  c.solved = true;
  c.delta = w;
  c.curveThru = PointFrom(edge, t, tangent);
  c.curveSide = PointFrom(edge, s, tangent);
  c.radiusPoint = PointFrom(edge, bisector, std::hypot(tangent, in.cornerRadius));
  return c;
}

double Turned(double azimuth) {
  return azimuth + 180 >= 360 ? azimuth - 180 : azimuth + 180;
}

}  // namespace

LayoutPlan IntersectionPlan(const IntersectionInput& in) {
  const double t = AzimuthTo(in.pi, in.thru), s = AzimuthTo(in.pi, in.side);
  const double pairs[4][2] = {{t, s}, {Turned(t), s}, {Turned(t), Turned(s)}, {t, Turned(s)}};
  LayoutPlan plan;
  for (int i = 0; i < in.corners && i < 4; ++i) {
    const Corner c = SolveCorner(in, pairs[i][0], pairs[i][1]);
    if (!c.solved) return {{}, LayoutRefusal::StraightLine};
    const int g = 3 * i;
    plan.Add(g, c.curveThru, kPcDescription, PlanNote::CurvePoint);
    plan.Add(g + 2, c.curveSide, kPcDescription);
    plan.Add(g + 1, c.radiusPoint, kRpDescription);
    plan.Curve(c.delta, in.cornerRadius, g, g + 1, g + 2);
  }
  return plan;
}

}  // namespace platrix
