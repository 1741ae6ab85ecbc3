// What a road or lot layout computes before anything is stored: its new points in the order
// they are stored, with the curve blocks reported between them, or the reason it cannot be
// laid out. Pure.
#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "core/angles.h"

namespace platrix {

struct Position {
  double north = 0.0;
  double east = 0.0;
};

// Closer than this, two positions give no direction (the inverse's own limit).
inline constexpr double kSameSpot = 1e-6;

// The point `distance` from `from` along `azimuth` (decimal degrees, with the program's pi).
Position PointFrom(Position from, double azimuth, double distance);
// The azimuth from one position to another, as the inverse gives it.
double AzimuthTo(Position from, Position to);
double DistanceTo(Position from, Position to);

// A corner curve reversing against a bulb of radius rb: its radius point rc + rb from the
// bulb centre and `across` from the line through that centre along the street; the curve
// starts on the street edge, `edge` from that line. y is the corner's delta, x and v the
// direction (off the street line) and distance of its start from the bulb centre, degrees.
struct ReverseCorner {
  double y = 0;
  double x = 0;
  double v = 0;
};
ReverseCorner ReverseCornerFor(double rc, double rb, double across, double edge);

// The note a layout point's coordinate line is shown with; None: the line is not shown.
enum class PlanNote { None, BcCorner, BcOppositeCorner, CurvePoint };

// A point of the layout: the new number first + offset.
struct PlanPoint {
  int offset = 0;
  Position at;
  std::string_view description;  // written while the description toggle is on
  PlanNote note = PlanNote::None;
};

// Offsets name the layout's new numbers; this one names the point the layout is built round
// (the centre of a cul-de-sac's bulb, the P.I. of a knuckle).
inline constexpr int kDefiningPoint = -1;

// A curve block: delta in decimal degrees, the radius and three points by offset.
struct PlanCurve {
  double delta = 0.0;
  double radius = 0.0;
  int start = 0;
  int radiusPoint = 0;
  int end = 0;
};

using PlanStep = std::variant<PlanPoint, PlanCurve>;

// Why a layout is refused.
enum class LayoutRefusal {
  None,
  StraightLine,  // the tangents or the streets give no corner to lay out
};

struct LayoutPlan {
  std::vector<PlanStep> steps;
  LayoutRefusal refusal = LayoutRefusal::None;

  bool solved() const { return refusal == LayoutRefusal::None; }
  // The stored point of an offset (the last one stored under it).
  const PlanPoint* point(int offset) const;
  void Add(int offset, Position at, std::string_view description, PlanNote note = PlanNote::None) {
    steps.emplace_back(PlanPoint{offset, at, description, note});
  }
  void Curve(double delta, double radius, int start, int radiusPoint, int end) {
    steps.emplace_back(PlanCurve{delta, radius, start, radiusPoint, end});
  }
};

// The descriptions the layouts write.
inline constexpr std::string_view kPcDescription = "PC";
inline constexpr std::string_view kRpDescription = "RP";
inline constexpr std::string_view kHalfBulbDescription = "1/2Bulb";

}  // namespace platrix
