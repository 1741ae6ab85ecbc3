// The angle vocabulary every computation shares: packed degrees-minutes-seconds, the angle
// codes, bearings and azimuths, turned angles, the inverse of two coordinates, slope reduction
// and the next free point number. Pure functions; the prompt sequences build on them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platrix {

// DDD.MMSSs: degrees, then two digits of minutes, two of whole seconds, then fractions of a
// second. Negative means the same angle with a minus sign.
using PackedDms = double;

// The program's own value of pi, used in every conversion between degrees and radians so that
// computed coordinates agree with those the program has always produced.
inline constexpr double kPi = 3.141592654;

inline double DegToRad(double degrees) {
  return degrees * kPi / 180.0;
}
inline double RadToDeg(double radians) {
  return radians * 180.0 / kPi;
}

// The direction and position carried from one command to the next.
struct CogoState {
  int16_t CurCode = 0;         // quadrant 1..4 of the current bearing, 0 after a reset
  PackedDms CurBearing = 0.0;  // angle of the current bearing within its quadrant
  double CurAzimuth = 0.0;     // decimal degrees clockwise from north
  std::string LastCodeText;    // default of the next angle-code field
  std::string LastDescr;       // default of the next description field
  double CurNorth = 0.0;       // the running position
  double CurEast = 0.0;
  double AreaSum = 0.0;  // signed square feet of the walked courses
};

double DmsToDegrees(PackedDms x);
// Sign-symmetric: a negative d gives the negative of DegreesToDms(-d). Seconds are not rounded.
PackedDms DegreesToDms(double degrees);
// For display: seconds that would show as 60 carry into the minutes, 60 minutes into the
// degrees. anglPrec 2 means tenths of a second, anything else whole seconds.
PackedDms RoundDms(PackedDms x, int anglPrec);

// Quadrant bearing (codes 1..4) to azimuth; any other code gives `otherwise` back.
double BearingToAzimuth(int code, PackedDms bearing, double otherwise);

struct Bearing {
  int16_t code = 1;      // 1 NE, 2 SE, 3 SW, 4 NW
  double degrees = 0.0;  // decimal degrees within the quadrant
};
// Exact quadrant limits go to the lower quadrant: 90 is N 90 E, 180 is S 0 E, 270 is S 90 W.
Bearing AzimuthToBearing(double azimuth);

// The azimuth after turning `angle` with code 6 (angle left), 7 (angle right), 8 (deflection
// left) or 9 (deflection right) from `azimuth`, brought into 0..360 (360 itself stays).
// Other codes leave the azimuth as it is.
double TurnedAzimuth(double azimuth, int code, PackedDms angle);

// Makes CurAzimuth the given direction and CurCode, CurBearing the same direction as a bearing.
void SetDirection(CogoState& state, double azimuth);
// Turns CurAzimuth by a code 6..9 angle and sets CurCode and CurBearing to match.
void TurnAzimuth(CogoState& state, int code, PackedDms angle);

struct Course {
  int16_t code = 1;
  double bearing = 0.0;  // decimal degrees within the quadrant
  double azimuth = 0.0;
  double distance = 0.0;
};
// dN, dE: to-point minus from-point. Coincident points give code 1, bearing 0, distance 0.
Course InverseCourse(double dN, double dE);
inline Course InverseCourse(double fromNorth, double fromEast, double toNorth, double toEast) {
  return InverseCourse(toNorth - fromNorth, toEast - fromEast);
}

// What a bearing recall from one point to another yields.
struct RecalledBearing {
  int16_t code = 1;
  PackedDms bearing = 0.0;
  double azimuth = 0.0;
};
RecalledBearing BearingBetween(double fromNorth, double fromEast, double toNorth, double toEast);

// Horizontal distance from a zenith angle and a slope distance.
double SlopeToHorizontal(PackedDms zenith, double slopeDistance);

// The northing and easting change of a course along an azimuth.
struct Displacement {
  double dN = 0.0;
  double dE = 0.0;
};
Displacement CourseOffset(double azimuth, double distance);

// Angle limits of the traverse and the sideshot angle fields: any code refuses more than 360
// degrees, the quadrant bearings (codes 2 to 4) more than 90.
enum class AngleLimit { None, Over360, Over90 };
// The limit an angle breaks under the code, or None when the code accepts it.
AngleLimit AngleLimitOf(int code, double angle);
inline bool AngleAccepted(int code, double angle) {
  return AngleLimitOf(code, angle) == AngleLimit::None;
}

// The number offered as the next free point from `start`: the first number from there that
// holds no point, or 0 when the search reaches maxPts (which is then not offered even if free).
int NextFreePointNumber(int start, int maxPts, const std::function<bool(int)>& exists);
// The same as the default text of a point-number field: the digits, or empty when none.
std::string NextFreePoint(int start, int maxPts, const std::function<bool(int)>& exists);

}  // namespace platrix
