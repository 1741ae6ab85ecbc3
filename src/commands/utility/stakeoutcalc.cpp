#include "commands/utility/stakeoutcalc.h"

#include <cmath>

#include "core/angles.h"

namespace platrix {
namespace {

// The central angle of an arc, in degrees.
double Central(double r, double arc) {
  return arc / (r * kPi * 2) * 360;
}

}  // namespace

StakeRow DeflectionRow(double r, double o, double arc) {
  const double f = Central(r, arc) / 2;
  return {f, std::fabs((r + o) * std::sin(DegToRad(f)) * 2)};
}

StakeRow TangentRow(double r, double o, double arc) {
  const double g = Central(r, arc);
  return {(r + o) * std::sin(DegToRad(g)), (r + o) * (1 - std::cos(DegToRad(g)))};
}

StakeRow DeflectionEcRow(double r, double o, double delta) {
  return {std::fabs(delta / 2), std::fabs((r + o) * std::sin(DegToRad(delta / 2)) * 2)};
}

StakeRow TangentEcRow(double r, double o, double delta) {
  return {(r + o) * std::sin(DegToRad(delta)), (r + o) * (1 - std::cos(DegToRad(delta)))};
}

StakeStations StakeStationsFor(double pcStation, double interval) {
  StakeStations s;
  s.pc = interval < 0 ? -pcStation : pcStation;
  s.interval = std::fabs(interval);
  s.first = std::floor(s.pc / s.interval) * s.interval + s.interval;
  return s;
}

double BackAzimuth(double azimuthToBacksight) {
  double z = azimuthToBacksight + 180;
  if (z > 360) z -= 360;
  return z;
}

double AngleRight(double azimuth, double backAzimuth) {
  double a = azimuth - backAzimuth + 180;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

}  // namespace platrix
