#include "commands/utility/gradecalc.h"

#include <cmath>

namespace platrix {

double GradeElevation(double s0, double e0, double grade, double s) {
  return e0 + (s - s0) * grade;
}

double FirstListedStation(double from, double interval) {
  return std::floor(from / interval) * interval + interval;
}

VerticalCurveSolution SolveVerticalCurve(const VerticalCurveInput& in) {
  VerticalCurveSolution v;
  const double l = in.length, g1 = in.gradeIn, g2 = in.gradeOut;
  v.length = l;
  v.gradeIn = g1;
  v.gradeOut = g2;
  if (in.bvcStation != 0) {
    v.bvcStation = in.bvcStation;
    v.pviStation = in.bvcStation + l / 2;
  } else {
    v.pviStation = in.pviStation;
    v.bvcStation = in.pviStation - l / 2;
  }
  v.evcStation = v.bvcStation + l;
  if (in.bvcElevation != 0) {
    v.bvcElevation = in.bvcElevation;
    v.pviElevation = in.bvcElevation + g1 * l / 2;
  } else {
    v.pviElevation = in.pviElevation;
    v.bvcElevation = in.pviElevation - g1 * l / 2;
  }
  v.evcElevation = v.pviElevation + g2 * l / 2;
  if (g1 != g2) {
    const double x = l * g1 / (g1 - g2);
    if (x >= 0 && x <= l) {
      v.hasPeak = true;
      v.peakStation = v.bvcStation + x;
      v.peakElevation = v.bvcElevation + g1 * g1 / ((g1 - g2) * 2) * l;
    }
  }
  return v;
}

double CurveElevation(const VerticalCurveSolution& v, double s) {
  const double x = s - v.bvcStation;
  return v.bvcElevation + v.gradeIn * x - x * x * (v.gradeIn - v.gradeOut) / (v.length * 2);
}

GradeIntersection IntersectGrades(double s1, double e1, double g1, double s2, double e2,
                                  double g2) {
  GradeIntersection p;
  p.station = (e2 - s2 * g2 - e1 + s1 * g1) / (g1 - g2);
  p.elevation = e1 + g1 * (p.station - s1);
  return p;
}

}  // namespace platrix
