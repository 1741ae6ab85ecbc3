// "Curve solution": a simple circular curve solved from two of its elements.
#pragma once

#include <string_view>

#include "app/refusals.h"
#include "commands/utility/curvesolutioncalc.h"

namespace platrix {

class App;

inline constexpr std::string_view kDeltaOrRadius = " DELTA AND/OR RADIUS MUST BE ENTERED ";
inline constexpr std::string_view kTwoKnowns = " TWO KNOWNS MUST BE ENTERED ";
inline constexpr std::string_view kNoRadius = " NO RADIUS FOR THIS DELTA AND LENGTH ";
inline constexpr std::string_view kPastFullCircle = " ARC LONGER THAN ITS CIRCLE ";
inline constexpr CodeText<CurveSolutionRefusal> kCurveSolutionRefusals[] = {
    {CurveSolutionRefusal::DeltaOrRadius, kDeltaOrRadius},
    {CurveSolutionRefusal::TwoKnowns, kTwoKnowns},
    {CurveSolutionRefusal::NoRadius, kNoRadius},
    {CurveSolutionRefusal::PastFullCircle, kPastFullCircle},
};

void CurveSolution(App& app);

}  // namespace platrix
