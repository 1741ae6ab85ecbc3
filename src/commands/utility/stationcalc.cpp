#include "commands/utility/stationcalc.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/inversegeometry.h"
#include "core/numtext.h"

namespace platrix {
namespace {

constexpr size_t kDescriptionWidth = 12;
// A turn smaller than this is the EC lying on the BC's own radius.
constexpr double kLeastDelta = 1e-8;
// The quotient of typed stations by a whole interval may come out a hair below a whole number.
constexpr double kCountTolerance = 1e-9;

}  // namespace

PlanePoint LineStationPoint(double n0, double e0, double s0, double azimuth, double s,
                            double offset) {
  const Displacement along = CourseOffset(azimuth, s - s0);
  double across = azimuth + 90;
  if (across > 360) across -= 360;
  const Displacement side = CourseOffset(across, offset);
  return {n0 + along.dN + side.dN, e0 + along.dE + side.dE};
}

StationArc SetUpStationCurve(double bcN, double bcE, double rpN, double rpE, double ecN,
                             double ecE) {
  StationArc c;
  const CurveCourse k = SolveCurveCourse(bcN, bcE, rpN, rpE, ecN, ecE, kRightSide);
  c.centreNorth = rpN;
  c.centreEast = rpE;
  c.radius = k.radius;
  c.bcAzimuth = k.toStart.azimuth;
  c.delta = k.turn.delta;
  c.side = k.turn.side;
  c.length = c.radius * kPi * c.delta * 2 / 360;
  if (k.toStart.distance < kShortestRadius || k.toEnd.distance < kShortestRadius) {
    c.refusal = StationArcRefusal::RadiusTooShort;
  } else if (!k.radiiEqual) {
    c.refusal = StationArcRefusal::RadiiUnequal;
  } else if (c.delta < kLeastDelta) {
    c.refusal = StationArcRefusal::NoCurve;
  }
  return c;
}

PlanePoint CurveStationPoint(const StationArc& c, double bcStation, double s, double rightOffset) {
  const double turned = (s - bcStation) * 180 / (c.radius * kPi) * c.side;
  const double towardCentre = c.side > 0 ? rightOffset : -rightOffset;
  const Displacement d = CourseOffset(c.bcAzimuth + turned, c.radius - towardCentre);
  return {c.centreNorth + d.dN, c.centreEast + d.dE};
}

long StationCount(double first, double last, double interval) {
  if (last < first || !(interval > 0)) return 0;
  return static_cast<long>(std::floor((last - first) / interval + kCountTolerance)) + 1;
}

std::string ShortNumber(double value) {
  std::string text = FreeNumber(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string ShortNumber(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return ShortNumber(std::strtod(std::string(buffer, end).c_str(), nullptr));
}

std::string StationDescription(double station, float offset) {
  std::string text = ShortNumber(station);
  if (offset == 0) {
    text += "CL";
  } else {
    text += offset < 0 ? "L" : "R";
    text += ShortNumber(std::fabs(offset));
  }
  return text.substr(0, kDescriptionWidth);
}

}  // namespace platrix
