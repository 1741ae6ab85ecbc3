// The solution of a plane triangle from three of its parts. Pure.
#pragma once

namespace platrix {

// Why a triangle is refused.
enum class TriangleRefusal {
  None,
  ThreeAngles,   // three angles and no side
  AngleSum,      // the known angles leave nothing for the third
  ThreeKnowns,   // not three parts with a side among them
  NoSideAngle,   // two sides and an angle that make no triangle
  NoThreeSides,  // three sides that make no triangle
};

// Angles A, B, C in decimal degrees and sides a, b, c (a opposite A), each with a flag that
// says it was given. What was given decides the case, never a value compared with 0, so that
// an angle computed on the way is not mistaken for a known one.
struct Triangle {
  double A = 0, B = 0, C = 0;
  double a = 0, b = 0, c = 0;
};
struct TriangleKnowns {
  bool A = false, B = false, C = false;
  bool a = false, b = false, c = false;
  int Count() const { return A + B + C + a + b + c; }
};

struct TriangleSolution {
  TriangleRefusal refusal = TriangleRefusal::None;
  Triangle parts;
  bool Solved() const { return refusal == TriangleRefusal::None; }
};

// Solves from the given parts; the values of parts not given are ignored.
TriangleSolution SolveTriangle(const Triangle& typed, const TriangleKnowns& known);

// The three-side solution on its own: the angles of sides a, b, c.
TriangleSolution SolveThreeSides(double a, double b, double c);

}  // namespace platrix
