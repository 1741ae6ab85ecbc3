// The offset commands of the Cogo menu: stations and offsets of points from a base line, and
// the corner where lines parallel to the two legs of an angle meet.
#pragma once

#include <string_view>

#include "app/refusals.h"
#include "commands/cogo/offsetcalc.h"

namespace platrix {

class App;

inline constexpr std::string_view kStraightLegs = " ERROR - THREE POINTS ARE ON STRAIGHT LINE ";
inline constexpr std::string_view kNoIntersection = " NO INTERSECTION ";
inline constexpr CodeText<OffsetRefusal> kOffsetRefusals[] = {
    {OffsetRefusal::StraightLegs, kStraightLegs},
    {OffsetRefusal::NoIntersection, kNoIntersection},
};

void NinetyOffsets(App& app);
void OffsetIntersection(App& app);

}  // namespace platrix
