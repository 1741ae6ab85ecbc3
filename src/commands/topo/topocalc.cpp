#include "commands/topo/topocalc.h"

#include <charconv>
#include <cmath>

#include "core/numtext.h"

namespace platrix {

std::optional<double> TypedDeltaElev(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  const double value = ReadNumber(text);
  if (value == kNoDeltaElev) return std::nullopt;
  return value;
}

float ShotElevation(float groundElev, float instHeight, std::optional<double> deltaElev,
                    float rodHeight) {
  // A setup without an elevation would give every shot a made-up one (HI + dE - rod).
  if (!deltaElev || groundElev == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(instHeight) + groundElev +
                            (*deltaElev - rodHeight));
}

double ZenithDeltaElev(PackedDms zenith, double slopeDistance) {
  return std::cos(DegToRad(DmsToDegrees(zenith))) * slopeDistance;
}

double StadiaVerticalAngle(PackedDms reading, bool zenith) {
  const double a = DmsToDegrees(reading);
  if (!zenith) return a;
  return a > 0 && a < 180 ? 90 - a : a - 270;
}

StadiaShot ReduceStadia(double verticalAngle, double stadiaDistance) {
  const double a = DegToRad(verticalAngle);
  const double c = std::cos(a);
  return {std::fabs(c * c * stadiaDistance), 0.5 * std::sin(2 * a) * stadiaDistance};
}

std::optional<float> BootedElevation(float elevation, float amount) {
  if (elevation == 0) return std::nullopt;
  return elevation + amount;
}

std::string SingleText(float value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  double shortest = 0;
  if (ec == std::errc()) std::from_chars(digits, end, shortest);
  std::string text = FreeNumber(shortest);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

}  // namespace platrix
