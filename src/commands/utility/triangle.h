// "Triangles": a plane triangle solved from three of its parts.
#pragma once

#include <string_view>

#include "app/refusals.h"
#include "commands/utility/trianglecalc.h"

namespace platrix {

class App;

inline constexpr std::string_view kThreeAngles = " NO SOLUTION FOR THREE KNOWN ANGLES ";
inline constexpr std::string_view kAngleSum = " SUM OF TWO ANGLES > 180\xF8 ";
inline constexpr std::string_view kThreeKnowns = " THREE KNOWNS MUST BE ENTERED ";
inline constexpr std::string_view kNoSideAngle = " NO SOLUTION FOR THESE 2 SIDES AND ANGLE ";
inline constexpr std::string_view kNoThreeSides = " NO SOLUTION FOR THESE THREE SIDES ";
inline constexpr CodeText<TriangleRefusal> kTriangleRefusals[] = {
    {TriangleRefusal::ThreeAngles, kThreeAngles},   {TriangleRefusal::AngleSum, kAngleSum},
    {TriangleRefusal::ThreeKnowns, kThreeKnowns},   {TriangleRefusal::NoSideAngle, kNoSideAngle},
    {TriangleRefusal::NoThreeSides, kNoThreeSides},
};

void Triangles(App& app);

}  // namespace platrix
