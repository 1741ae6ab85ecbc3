#include "core/angles.h"

#include <cmath>

namespace platrix {
namespace {

// The program's tolerances were single-precision constants; keeping their single values keeps
// the boundary cases where they have always been.
constexpr double kNearZero = 1e-6f;
constexpr double kDegreeGuard = 1e-6f;
constexpr double kMinuteGuard = 1e-5f;
constexpr double kSecondGuard = 1e-10f;

}  // namespace

double DmsToDegrees(PackedDms x) {
  const double sign = x < 0 ? -1.0 : 1.0;
  x = std::fabs(x);
  const double d = std::floor(x);
  // The 0.01 keeps a value a hair below a whole number of minutes from losing a minute.
  const double m = std::floor((x - d) * 100.0 + 0.01);
  const double s = ((x - d) - m / 100.0) * 10000.0;
  return sign * (d + m / 60.0 + s / 3600.0);
}

PackedDms DegreesToDms(double degrees) {
  if (degrees < 0) return -DegreesToDms(-degrees);
  const double d = std::floor(degrees);
  const double m = std::floor((degrees - d) * 60.0);
  const double s = ((degrees - d) - m / 60.0) * 3600.0;
  return d + m / 100.0 + s / 10000.0;
}

PackedDms RoundDms(PackedDms x, int anglPrec) {
  if (!(std::fabs(x) > 0)) return 0.0;
  const double sign = x < 0 ? -1.0 : 1.0;
  x = std::fabs(x);
  float d = static_cast<float>(std::floor(x + kDegreeGuard));
  float m = static_cast<float>(std::floor((x - d) * 100.0 + kMinuteGuard));
  double s = (x - d - m / 100.0) * 10000.0 + kSecondGuard;
  if (s < 0) s = 0;
  // Seconds that the mask would round up to 60 become the next minute instead.
  const double carry = anglPrec == 2 ? 59.95 : 59.5;
  if (s >= carry) {
    s = 0;
    m += 1;
  }
  if (m >= 60) {
    m = 0;
    d += 1;
  }
  return sign * (d + m / 100.0 + s / 10000.0);
}

double BearingToAzimuth(int code, PackedDms bearing, double otherwise) {
  const double a = DmsToDegrees(bearing);
  switch (code) {
    case 1:
      return a;
    case 2:
      return 180.0 - a;
    case 3:
      return 180.0 + a;
    case 4:
      return 360.0 - a;
    default:
      return otherwise;
  }
}

Bearing AzimuthToBearing(double azimuth) {
  if (azimuth > 270) return {4, 360.0 - azimuth};
  if (azimuth > 180) return {3, azimuth - 180.0};
  if (azimuth > 90) return {2, 180.0 - azimuth};
  return {1, azimuth};
}

double TurnedAzimuth(double azimuth, int code, PackedDms angle) {
  const double a = DmsToDegrees(angle);
  double turn = 0;
  switch (code) {
    case 6:
      turn = 180.0 - a;
      break;
    case 7:
      turn = a - 180.0;
      break;
    case 8:
      turn = -a;
      break;
    case 9:
      turn = a;
      break;
    default:
      return azimuth;
  }
  double az = azimuth + turn;
  if (!std::isfinite(az)) return az;
  if (std::fabs(az) > 1e9) az = std::fmod(az, 360.0);  // keeps the loops below short
  while (az < 0) az += 360.0;
  while (az > 360) az -= 360.0;
  return az;
}

void SetDirection(CogoState& state, double azimuth) {
  state.CurAzimuth = azimuth;
  const Bearing b = AzimuthToBearing(azimuth);
  state.CurCode = b.code;
  state.CurBearing = DegreesToDms(b.degrees);
}

void TurnAzimuth(CogoState& state, int code, PackedDms angle) {
  if (code < 6 || code > 9) return;
  SetDirection(state, TurnedAzimuth(state.CurAzimuth, code, angle));
}

Course InverseCourse(double dN, double dE) {
  const double eps = kNearZero;
  const bool northZero = std::fabs(dN) < eps;
  const bool eastZero = std::fabs(dE) < eps;
  if (northZero && dE > eps) return {1, 90.0, 90.0, std::fabs(dE)};
  if (northZero && dE < -eps) return {3, 90.0, 270.0, std::fabs(dE)};
  if ((dN > eps || northZero) && eastZero) return {1, 0.0, 0.0, dN};
  if (dN < -eps && eastZero) return {2, 0.0, 180.0, std::fabs(dN)};

  // A difference of exactly eps passes none of the tests above; such a course still gets a
  // quadrant (the non-negative side taking the boundary) instead of dividing by zero.
  Course c;
  c.distance = std::sqrt(dN * dN + dE * dE);
  c.bearing = dN == 0 ? 90.0 : RadToDeg(std::atan(std::fabs(dE / dN)));
  if (dN >= 0 && dE >= 0) {
    c.code = 1;
    c.azimuth = c.bearing;
  } else if (dN < 0 && dE >= 0) {
    c.code = 2;
    c.azimuth = 180.0 - c.bearing;
  } else if (dN < 0) {
    c.code = 3;
    c.azimuth = 180.0 + c.bearing;
  } else {
    c.code = 4;
    c.azimuth = 360.0 - c.bearing;
  }
  return c;
}

RecalledBearing BearingBetween(double fromNorth, double fromEast, double toNorth, double toEast) {
  const Course c = InverseCourse(fromNorth, fromEast, toNorth, toEast);
  return {c.code, DegreesToDms(c.bearing), c.azimuth};
}

double SlopeToHorizontal(PackedDms zenith, double slopeDistance) {
  return std::fabs(std::sin(DegToRad(DmsToDegrees(zenith))) * slopeDistance);
}

Displacement CourseOffset(double azimuth, double distance) {
  const double r = DegToRad(azimuth);
  return {std::cos(r) * distance, std::sin(r) * distance};
}

AngleLimit AngleLimitOf(int code, double angle) {
  if (angle > 360) return AngleLimit::Over360;
  if ((code == 2 || code == 3 || code == 4) && angle > 90) return AngleLimit::Over90;
  return AngleLimit::None;
}

int NextFreePointNumber(int start, int maxPts, const std::function<bool(int)>& exists) {
  int i = (start > 0 && start < maxPts) ? start : 1;
  while (i < maxPts && exists(i)) ++i;
  return i >= maxPts ? 0 : i;
}

std::string NextFreePoint(int start, int maxPts, const std::function<bool(int)>& exists) {
  const int n = NextFreePointNumber(start, maxPts, exists);
  return n == 0 ? std::string() : std::to_string(n);
}

}  // namespace platrix
