// The geometry of a circular curve walked in a traverse, and the area rule of walked courses.
// Pure functions: numbers in, numbers out.
#pragma once

namespace platrix {

// The trapezoid a course adds to the area accumulator: the course against the north axis,
// with the easting before the course. Courses walked clockwise around a figure add up to its
// area with a minus sign.
double CourseArea(double eastBefore, double dN, double dE);

// The circular segment between chord and arc of a curve of `deltaDegrees` (decimal degrees)
// and `radius`: R^2 (pi delta / 360 - sin(delta/2) cos(delta/2)). It has the sign of delta, so
// a curve to the right (positive delta) gives a positive segment.
double SegmentArea(double deltaDegrees, double radius);

// An azimuth brought into 0..360 the way turned angles are (360 itself stays).
double NormalAzimuth(double azimuth);

struct TraverseCurve {
  int side = 0;      // +1 right, -1 left; 0 for a delta of 0 with no earlier side
  double delta = 0;  // decimal degrees, signed by side
  double chordAzimuth = 0;
  double chord = 0;
  double ecNorth = 0, ecEast = 0;  // the end of the curve
  double rpNorth = 0, rpEast = 0;  // the radius point
  double forwardAzimuth = 0;       // the tangent at the end of the curve, 0..360
  double courseArea = 0;           // the chord's trapezoid, added to the accumulator
  double segmentArea = 0;          // then taken off it, so the sum follows the arc
};

// A curve from the PC (pcNorth, pcEast), tangent there to backAzimuth, turning by
// deltaDegrees (negative to the left) on `radius`. A delta of 0 keeps lastSide (+1, -1, or 0
// when no curve was computed before): the chord is then 0, the end of the curve is the PC and
// the radius point lies off the PC on that side (straight ahead for side 0).
TraverseCurve SolveTraverseCurve(double pcNorth, double pcEast, double backAzimuth,
                                 double deltaDegrees, double radius, int lastSide);

}  // namespace platrix
