// The solution of a plane triangle from three of its parts. Pure.
#pragma once

#include <string_view>

namespace platrix {

inline constexpr std::string_view kThreeAngles = " NO SOLUTION FOR THREE KNOWN ANGLES ";
inline constexpr std::string_view kAngleSum = " SUM OF TWO ANGLES > 180\xF8 ";
inline constexpr std::string_view kThreeKnowns = " THREE KNOWNS MUST BE ENTERED ";
inline constexpr std::string_view kNoSideAngle = " NO SOLUTION FOR THESE 2 SIDES AND ANGLE ";
inline constexpr std::string_view kNoThreeSides = " NO SOLUTION FOR THESE THREE SIDES ";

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
  std::string_view message;  // empty when solved
  Triangle parts;
  bool Solved() const { return message.empty(); }
};

// Solves from the given parts; the values of parts not given are ignored.
TriangleSolution SolveTriangle(const Triangle& typed, const TriangleKnowns& known);

// The three-side solution on its own: the angles of sides a, b, c.
TriangleSolution SolveThreeSides(double a, double b, double c);

}  // namespace platrix
