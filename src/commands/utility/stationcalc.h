// Stationing along a straight line or a circular curve: the point at a station and offset,
// the curve set up from its BC, radius point and EC, the count of an autostationing block
// and the descriptions of the points. Pure.
#pragma once

#include <string>

namespace platrix {

// Below this a radius is a point typed twice, not a curve.
inline constexpr double kShortestRadius = 0.01;

struct PlanePoint {
  double north = 0;
  double east = 0;
};

// The point at station s and offset (positive to the right) on the line through the base
// point (n0, e0) at station s0 along azimuth (decimal degrees).
PlanePoint LineStationPoint(double n0, double e0, double s0, double azimuth, double s,
                            double offset);

// Why three points make no curve.
enum class StationArcRefusal {
  None,
  RadiusTooShort,  // the BC or the EC lies on the radius point
  RadiiUnequal,    // the BC and the EC lie at different distances from it
  NoCurve,         // the EC lies on the BC's own radius
};

// A curve from its three points, as the inverse's curve course finds it.
struct StationArc {
  StationArcRefusal refusal = StationArcRefusal::None;  // None when the points make a curve
  double centreNorth = 0, centreEast = 0;
  double radius = 0;     // the mean of the two radius distances
  double bcAzimuth = 0;  // from the centre to the BC
  double delta = 0;      // decimal degrees, above 0 and at most 180
  int side = 1;          // +1 to the right, -1 to the left
  double length = 0;     // along the arc
  bool Usable() const { return refusal == StationArcRefusal::None; }
};
// A half circle turns to the right.
StationArc SetUpStationCurve(double bcN, double bcE, double rpN, double rpE, double ecN,
                             double ecE);

// The point at station s of the curve whose BC is at bcStation; a right offset moves toward
// the centre on a curve to the right and away from it on a curve to the left.
PlanePoint CurveStationPoint(const StationArc& curve, double bcStation, double s,
                             double rightOffset);

// The stations of an autostationing block from first to last every interval: none when the
// last lies before the first, else the whole number of intervals that fit, plus one. Station
// k of the block is first + k x interval.
long StationCount(double first, double last, double interval);

// A number in its shortest form without the leading blank ("1250", "1234.5", ".5").
std::string ShortNumber(double value);
// The same for a single-precision value: the shortest text that gives the float back.
std::string ShortNumber(float value);

// The description of a station point: the station, then "CL" on the centerline (offset 0),
// or "L" / "R" and the offset's size; at most 12 characters.
std::string StationDescription(double station, float offset);

}  // namespace platrix
