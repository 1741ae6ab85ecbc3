// The output masks chosen by the precision settings, and the labels printed before angles.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/angles.h"

namespace platrix {

// Precisions outside their range fall back to the defaults (angle 1, distance 3), so a
// hand-edited configuration file cannot leave a command without a mask.
std::string_view AngleMask(int anglPrec);  // 1..2
std::string_view DistMask(int distPrec);   // 1..4
std::string_view CoordMask(int distPrec);  // 29 characters: northing and easting
std::string_view ElevMask(int distPrec);   // 10 characters

// The figures the job's files write, whatever the precision settings: coordinates to eight
// decimals, elevations to three.
inline constexpr std::string_view kFileCoordMask = "#######.########";
inline constexpr std::string_view kFileElevMask = "####.###";

// An angle as every result line shows it: rounded to the angle precision, through its mask.
std::string ShownAngle(PackedDms angle, int anglPrec);

// Indexed by angle code; codes 0 and 5 have no label.
inline constexpr std::array<std::string_view, 10> kAngleLabels = {"", "NE", "SE", "SW", "NW",
                                                                  "", "AL", "AR", "DL", "DR"};
// The label of a code; code 1 reads "NA" (north azimuth) with the azimuth toggle on.
std::string_view AngleLabel(int code, bool azToggle);

}  // namespace platrix
