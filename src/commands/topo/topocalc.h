// The reductions of the topography commands: the elevation of a foresight, a stadia shot's
// horizontal distance and vertical difference, and an elevation boot. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/angles.h"

namespace platrix {

// A typed "Delta Elev" of 999 (or none at all) means that the shot has no vertical difference.
inline constexpr double kNoDeltaElev = 999;

// The vertical difference a "Delta Elev" text gives: none when it is empty or reads 999.
std::optional<double> TypedDeltaElev(std::string_view text);

// The elevation of a shot: HI + ground + (vertical difference - rod). A shot without a
// vertical difference, or from a setup without an elevation (ground 0), has none: 0.
float ShotElevation(float groundElev, float instHeight, std::optional<double> deltaElev,
                    float rodHeight);

// The vertical difference of a zenith angle and slope distance: cos(zenith) x slope.
double ZenithDeltaElev(PackedDms zenith, double slopeDistance);

// The vertical angle (decimal degrees above the horizon) of a stadia reading: a vertical angle
// as it stands, or a zenith angle z, 90 - z when 0 < z < 180, and z - 270 otherwise (a reading
// taken with the telescope reversed).
double StadiaVerticalAngle(PackedDms reading, bool zenith);

struct StadiaShot {
  double horizontal = 0.0;  // H = |cos^2(a) K s|
  double vertical = 0.0;    // V = 1/2 sin(2a) K s
};
// verticalAngle in decimal degrees; stadiaDistance the interval read off the rod times the
// instrument's constant (K s).
StadiaShot ReduceStadia(double verticalAngle, double stadiaDistance);

// A point's elevation after a boot by amount; a point without an elevation (0) keeps none.
std::optional<float> BootedElevation(float elevation, float amount);

// A single-precision value in free form without blanks, in its shortest digits ("5.2", not
// "5.19999980926514"): the default texts of the rod and the boot amount.
std::string SingleText(float value);

}  // namespace platrix
