// The circle commands of the Cogo menu: the circle through three points, the curve inscribed
// between two tangents, and the tangent from a point to a circle (CmdMode 314).
#pragma once

#include <string_view>

#include "app/refusals.h"
#include "commands/cogo/circlecalc.h"

namespace platrix {

class App;

inline constexpr std::string_view kCardinalPoints = " 2 POINTS ON CARDINAL DIRECTION ";
inline constexpr std::string_view kPointsLineUp = " THREE POINTS LINE UP ";
inline constexpr std::string_view kDeltaStraight = " DELTA=180 OR 0, PLEASE RE-ENTER ";
inline constexpr std::string_view kRadiusTooLarge = " RADIUS TOO LARGE ";
inline constexpr CodeText<CircleRefusal> kCircleRefusals[] = {
    {CircleRefusal::CardinalPoints, kCardinalPoints},
    {CircleRefusal::PointsLineUp, kPointsLineUp},
    {CircleRefusal::DeltaStraight, kDeltaStraight},
    {CircleRefusal::RadiusTooLarge, kRadiusTooLarge},
};

void ThreePointCircle(App& app);
void InscribeCurve(App& app);
void TangentToCurve(App& app);

}  // namespace platrix
