#include "commands/utility/trianglecalc.h"

#include <cmath>

#include "core/angles.h"

namespace platrix {
namespace {

// Three sides whose half perimeter equals one of them lie on a line; the comparison is
// relative so that 0.1, 0.2, 0.3 is caught although its sum is not exact in binary.
constexpr double kFlatTolerance = 1e-9;

double Sin(double degrees) {
  return std::sin(DegToRad(degrees));
}
double Cos(double degrees) {
  return std::cos(DegToRad(degrees));
}
double Asin(double s) {
  return RadToDeg(std::asin(s));
}

TriangleSolution Refused(TriangleRefusal refusal) {
  return {refusal, {}};
}

// The third side by the law of cosines between sides p and q round the angle between them;
// the result is finished by the three-side solution, whose angles replace those found before.
TriangleSolution ByCosines(double p, double q, double between, double& side) {
  const double square = p * p + q * q - 2 * p * q * Cos(between);
  if (!(square > 0)) return Refused(TriangleRefusal::NoSideAngle);
  side = std::sqrt(square);
  return {};
}

// Two sides and the angle opposite the first: the angle opposite the second by the sines (the
// acute one of two possible triangles), and the third angle, which must be left over.
bool OppositeAngle(double opposite, double sideOpposite, double other, double& otherAngle,
                   double& third) {
  const double s = Sin(opposite) * other / sideOpposite;
  if (!(s > 0) || s >= 1) return false;
  otherAngle = Asin(s);
  third = 180 - opposite - otherAngle;
  return third > 0;
}

// Side c with two angles: the angles complete, then a and b by the sines.
TriangleSolution SideAndAngles(Triangle t) {
  t.a = Sin(t.A) / Sin(t.C) * t.c;
  t.b = Sin(t.B) / Sin(t.A) * t.a;
  return {{}, t};
}

TriangleSolution TwoAnglesAndA(Triangle t, const TriangleKnowns& k) {
  const double sum = (k.A ? t.A : 0) + (k.B ? t.B : 0) + (k.C ? t.C : 0);
  if (sum >= 180) return Refused(TriangleRefusal::AngleSum);
  if (!k.A) {
    t.A = 180 - t.B - t.C;
  } else if (!k.B) {
    t.B = 180 - t.A - t.C;
  } else {
    t.C = 180 - t.A - t.B;
  }
  t.b = Sin(t.B) / Sin(t.A) * t.a;
  t.c = Sin(t.C) / Sin(t.A) * t.a;
  return {{}, t};
}

TriangleSolution TwoAnglesAndB(Triangle t, const TriangleKnowns& k) {
  double& missing = k.A && k.B ? t.C : (k.B && k.C ? t.A : t.B);
  missing = 180 - (k.A ? t.A : 0) - (k.B ? t.B : 0) - (k.C ? t.C : 0);
  if (!(missing > 0)) return Refused(TriangleRefusal::AngleSum);
  t.a = Sin(t.A) / Sin(t.B) * t.b;
  t.c = Sin(t.C) / Sin(t.A) * t.a;
  return {{}, t};
}

TriangleSolution SidesAAndB(Triangle t, const TriangleKnowns& k) {
  if (!k.C) {
    const bool fits =
        k.A ? OppositeAngle(t.A, t.a, t.b, t.B, t.C) : OppositeAngle(t.B, t.b, t.a, t.A, t.C);
    if (!fits) return Refused(TriangleRefusal::NoSideAngle);
  }
  const TriangleSolution s = ByCosines(t.a, t.b, t.C, t.c);
  if (!s.Solved()) return s;
  return SolveThreeSides(t.a, t.b, t.c);
}

TriangleSolution SideCAndTwo(Triangle t, const TriangleKnowns& k) {
  if (k.a && k.b) return SolveThreeSides(t.a, t.b, t.c);
  if (k.A && k.B) {
    t.C = 180 - t.A - t.B;
    if (!(t.C > 0)) return Refused(TriangleRefusal::AngleSum);
    return SideAndAngles(t);
  }
  if (k.B && k.C) {
    t.A = 180 - t.B - t.C;
    if (!(t.A > 0)) return Refused(TriangleRefusal::AngleSum);
    return SideAndAngles(t);
  }
  if (k.A && k.C) {
    // A sum of exactly 180 is reported as the flat triangle it is: B and b of 0.
    t.B = 180 - t.A - t.C;
    if (!(t.B >= 0)) return Refused(TriangleRefusal::AngleSum);
    return SideAndAngles(t);
  }
  TriangleSolution s;
  if (k.a && k.B) {
    s = ByCosines(t.a, t.c, t.B, t.b);
  } else if (k.b && k.A) {
    s = ByCosines(t.b, t.c, t.A, t.a);
  } else if (k.C && k.b) {
    if (!OppositeAngle(t.C, t.c, t.b, t.B, t.A)) return Refused(TriangleRefusal::NoSideAngle);
    s = ByCosines(t.c, t.b, t.A, t.a);
  } else if (k.C && k.a) {
    if (!OppositeAngle(t.C, t.c, t.a, t.A, t.B)) return Refused(TriangleRefusal::NoSideAngle);
    s = ByCosines(t.c, t.a, t.B, t.b);
  } else if (k.B && k.b) {
    if (!OppositeAngle(t.B, t.b, t.c, t.C, t.A)) return Refused(TriangleRefusal::NoSideAngle);
    s = ByCosines(t.c, t.b, t.A, t.a);
  } else if (k.A && k.a) {
    if (!OppositeAngle(t.A, t.a, t.c, t.C, t.B)) return Refused(TriangleRefusal::NoSideAngle);
    s = ByCosines(t.c, t.a, t.B, t.b);
  } else {
    return Refused(TriangleRefusal::ThreeKnowns);
  }
  if (!s.Solved()) return s;
  return SolveThreeSides(t.a, t.b, t.c);
}

}  // namespace

TriangleSolution SolveThreeSides(double a, double b, double c) {
  const double s = (a + b + c) * 0.5;
  const double tolerance = kFlatTolerance * std::fabs(s);
  if (std::fabs(s - a) <= tolerance || std::fabs(s - b) <= tolerance ||
      std::fabs(s - c) <= tolerance)
    return Refused(TriangleRefusal::NoThreeSides);
  const double x = (s - b) * (s - c) / ((s - a) * s);
  if (!(x > 0)) return Refused(TriangleRefusal::NoThreeSides);
  const double y = (s - a) * (s - c) / ((s - b) * s);
  if (!(y > 0)) return Refused(TriangleRefusal::NoThreeSides);
  Triangle t{0, 0, 0, a, b, c};
  t.A = RadToDeg(2 * std::atan(std::sqrt(x)));
  t.B = RadToDeg(2 * std::atan(std::sqrt(y)));
  t.C = 180 - t.A - t.B;
  if (!(t.C > 0)) return Refused(TriangleRefusal::NoThreeSides);
  return {{}, t};
}

TriangleSolution SolveTriangle(const Triangle& typed, const TriangleKnowns& known) {
  Triangle t;
  if (known.A) t.A = typed.A;
  if (known.B) t.B = typed.B;
  if (known.C) t.C = typed.C;
  if (known.a) t.a = typed.a;
  if (known.b) t.b = typed.b;
  if (known.c) t.c = typed.c;
  const bool anySide = known.a || known.b || known.c;
  if (!anySide && known.A && known.B && known.C) return Refused(TriangleRefusal::ThreeAngles);
  if (known.Count() != 3 || !anySide) return Refused(TriangleRefusal::ThreeKnowns);
  if (known.c) return SideCAndTwo(t, known);
  if (known.a && known.b) return SidesAAndB(t, known);
  if (known.b) return TwoAnglesAndB(t, known);
  return TwoAnglesAndA(t, known);
}

}  // namespace platrix
