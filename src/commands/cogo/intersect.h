// The intersection commands of the Cogo menu: a new point between two known points from two
// bearings (CmdMode 311), a bearing and a distance (312) or two distances (313).
#pragma once

#include <string_view>

#include "app/refusals.h"
#include "commands/cogo/intersectcalc.h"

namespace platrix {

class App;

inline constexpr std::string_view kBearingsParallel = " BEARINGS CANNOT BE PARALLEL ";
inline constexpr std::string_view kBearingsApart = " BEARINGS DO NOT INTERSECT ";
inline constexpr std::string_view kDistanceTooShort = " DISTANCE TOO SHORT ";
inline constexpr std::string_view kDistancesApart = " DISTANCES DON'T INTERSECT ";
inline constexpr CodeText<IntersectRefusal> kIntersectRefusals[] = {
    {IntersectRefusal::BearingsParallel, kBearingsParallel},
    {IntersectRefusal::BearingsApart, kBearingsApart},
    {IntersectRefusal::DistanceTooShort, kDistanceTooShort},
    {IntersectRefusal::DistancesApart, kDistancesApart},
};

void BearingBearingInter(App& app);
void BearingDistanceInter(App& app);
void DistanceDistanceInter(App& app);

}  // namespace platrix
