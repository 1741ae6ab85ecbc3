// Profile design: elevations on a grade line, the symmetric parabolic vertical curve, and the
// intersection of two grade lines. Stations and elevations in feet, grades in feet per foot in
// the direction of increasing stations. Pure.
#pragma once

namespace platrix {

// The elevation at station s on the grade through (s0, e0).
double GradeElevation(double s0, double e0, double grade, double s);

// The first station of a listing: the next multiple of the interval above `from` (a station
// that is itself a multiple is followed by the next one). The k-th station after it is
// first + k x interval, so that no sum of steps can drift.
double FirstListedStation(double from, double interval);
inline double ListedStation(double first, double interval, long k) {
  return first + static_cast<double>(k) * interval;
}

// What defines a vertical curve: a BVC station of 0 means the curve is given by its PVI, and
// a BVC elevation of 0 means its elevations are found from the PVI elevation.
struct VerticalCurveInput {
  double pviStation = 0, pviElevation = 0;
  double bvcStation = 0, bvcElevation = 0;
  double length = 0;  // above 0
  double gradeIn = 0, gradeOut = 0;
};

struct VerticalCurveSolution {
  double bvcStation = 0, bvcElevation = 0;
  double pviStation = 0, pviElevation = 0;
  double evcStation = 0, evcElevation = 0;
  double length = 0, gradeIn = 0, gradeOut = 0;
  bool hasPeak = false;  // a high or low point on the curve
  double peakStation = 0, peakElevation = 0;
};

VerticalCurveSolution SolveVerticalCurve(const VerticalCurveInput& in);

// The elevation on the curve at station s (not checked to lie on the curve).
double CurveElevation(const VerticalCurveSolution& curve, double s);

struct GradeIntersection {
  double station = 0;
  double elevation = 0;
};
// The intersection of the grade g1 through (s1, e1) and the grade g2 through (s2, e2); the
// grades must differ.
GradeIntersection IntersectGrades(double s1, double e1, double g1, double s2, double e2, double g2);

}  // namespace platrix
