#include "cont/volume.h"

#include <algorithm>
#include <cmath>

namespace platrix {
namespace {

// The part of a triangle (plan area `area`, heights h over the datum at its corners) where
// the heights are above 0: its volume and plan area. The heights are linear over the triangle,
// so the part is the triangle whole, or a corner cut off by the line where the height is 0.
struct Part {
  double volume = 0, area = 0;
};

// One corner above (h0 > 0), the others at or below: the small triangle at that corner.
Part Corner(double area, double h0, double h1, double h2) {
  const double t1 = h0 / (h0 - h1), t2 = h0 / (h0 - h2);
  const double a = area * t1 * t2;
  return {a * h0 / 3, a};
}

Part Above(double area, double h0, double h1, double h2) {
  const int up = (h0 > 0) + (h1 > 0) + (h2 > 0);
  if (up == 0) return {};
  if (up == 3 || (h0 >= 0 && h1 >= 0 && h2 >= 0)) return {area * (h0 + h1 + h2) / 3, area};
  if (up == 1) {
    if (h0 > 0) return Corner(area, h0, h1, h2);
    if (h1 > 0) return Corner(area, h1, h0, h2);
    return Corner(area, h2, h0, h1);
  }
  // Two corners above: the whole less the corner below.
  Part below;
  if (h0 < 0)
    below = Corner(area, -h0, -h1, -h2);
  else if (h1 < 0)
    below = Corner(area, -h1, -h0, -h2);
  else
    below = Corner(area, -h2, -h0, -h1);
  return {area * (h0 + h1 + h2) / 3 + below.volume, area - below.area};
}

}  // namespace

DatumVolume VolumeToDatum(const Surface& s, double datum) {
  DatumVolume out;
  if (s.triangles.empty() || datum < s.lowest || datum > s.highest) {
    out.refusal = VolumeRefusal::DatumOutside;
    return out;
  }
  for (const auto& tri : s.triangles) {
    const SurfaceVertex& a = s.vertices[static_cast<size_t>(tri[0])];
    const SurfaceVertex& b = s.vertices[static_cast<size_t>(tri[1])];
    const SurfaceVertex& c = s.vertices[static_cast<size_t>(tri[2])];
    const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    const double h0 = a.z - datum, h1 = b.z - datum, h2 = c.z - datum;
    const Part up = Above(area, h0, h1, h2);
    const Part down = Above(area, -h0, -h1, -h2);
    out.cut += up.volume;
    out.areaAbove += up.area;
    out.fill += down.volume;
    out.areaBelow += down.area;
  }
  return out;
}

}  // namespace platrix
