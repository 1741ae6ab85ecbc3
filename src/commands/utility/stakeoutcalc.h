// Staking data: the deflection and tangent-offset tables of a circular curve, and the angle
// right from a backsight of the radial stakeout. Angles in decimal degrees. Pure.
#pragma once

namespace platrix {

// One row of a staking table for a point `arc` feet along the curve from the PC, on the line
// at offset o (positive outside the curve) from the centerline of radius r.
struct StakeRow {
  double first = 0;   // deflection (degrees) or tangent distance
  double second = 0;  // chord or tangent offset
};
StakeRow DeflectionRow(double r, double o, double arc);
StakeRow TangentRow(double r, double o, double arc);
// The rows of the EC, from the curve's delta.
StakeRow DeflectionEcRow(double r, double o, double delta);
StakeRow TangentEcRow(double r, double o, double delta);

// The stations of a table: a negative interval runs the table backwards, which is the same
// table with the PC station's sign reversed and the interval made positive.
struct StakeStations {
  double pc = 0;        // the PC station the table counts from (sign reversed when backwards)
  double interval = 0;  // above 0
  double first = 0;     // the first multiple of the interval past the PC
};
StakeStations StakeStationsFor(double pcStation, double interval);

// The back azimuth of the backsight direction, and the angle turned right from it to a point
// at the given azimuth, each in 0..360.
double BackAzimuth(double azimuthToBacksight);
double AngleRight(double azimuth, double backAzimuth);

}  // namespace platrix
