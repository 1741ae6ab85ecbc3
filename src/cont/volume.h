// The volume between a triangulated surface and a level datum, exact for the surface: each
// triangle's prism split where the surface passes through the datum.
#pragma once

#include "cont/surface.h"

namespace platrix {

inline constexpr double kCubicFeetPerYard = 27.0;

enum class VolumeRefusal { None, DatumOutside };

struct DatumVolume {
  VolumeRefusal refusal = VolumeRefusal::None;
  double cut = 0;        // cubic feet of surface above the datum
  double fill = 0;       // cubic feet below it
  double areaAbove = 0;  // plan square feet where the surface is above the datum
  double areaBelow = 0;  // and below it: the area at the datum of a pond
};

// The cut and fill against datum; a datum below the surface's lowest elevation or above its
// highest is refused (at either one the answer is real, with one side 0).
DatumVolume VolumeToDatum(const Surface& surface, double datum);

}  // namespace platrix
