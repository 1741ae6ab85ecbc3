// The elements of a simple circular curve from two of them. Pure.
#pragma once

namespace platrix {

// Why the elements are not solved.
enum class CurveSolutionRefusal {
  None,
  DeltaOrRadius,  // neither the delta nor the radius is given
  TwoKnowns,      // only one element is given
  // A delta whose tangent (whole half circles), external (a half circle, or whole pairs of full
  // circles) or chord (a full circle or more) leaves the radius without a value.
  NoRadius,
  // A delta above 360, typed or solved from an arc: the curve would run round its circle again.
  PastFullCircle,
};

// The six elements; delta in decimal degrees, lengths in feet. 0 means not given.
struct CurveElements {
  double delta = 0;
  double radius = 0;
  double arc = 0;
  double tangent = 0;
  double chord = 0;
  double external = 0;
};

struct CurveElementSolution {
  CurveSolutionRefusal refusal = CurveSolutionRefusal::None;
  CurveElements curve;
  bool Solved() const { return refusal == CurveSolutionRefusal::None; }
};

// Solves from the delta or radius and the first other element given, in the order radius,
// arc, tangent, chord, external. Tangent and external of a half circle are 99999.9999.
CurveElementSolution SolveCurveElements(const CurveElements& given);

// Every element from delta and radius; the other lengths are replaced.
CurveElements CurveFromDeltaRadius(double delta, double radius);

}  // namespace platrix
