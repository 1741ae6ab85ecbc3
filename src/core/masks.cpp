#include "core/masks.h"

#include "core/numtext.h"

namespace platrix {
namespace {

constexpr int kDefaultAnglPrec = 1;
constexpr int kDefaultDistPrec = 3;

constexpr std::array<std::string_view, 2> kAngleMasks = {"####.####", "####.#####"};

struct DistMasks {
  std::string_view dist;
  std::string_view coord;
  std::string_view elev;
};
constexpr std::array<DistMasks, 4> kDistMasks = {{
    {"#######.#", "N#######.#,    E#######.#    ", "####.#    "},
    {"#######.##", "N#######.##,   E#######.##   ", "####.##   "},
    {"#######.###", "N#######.###,  E#######.###  ", "####.###  "},
    {"#######.####", "N#######.####, E#######.#### ", "####.#### "},
}};

const DistMasks& ForDistPrec(int distPrec) {
  if (distPrec < 1 || distPrec > 4) distPrec = kDefaultDistPrec;
  return kDistMasks[distPrec - 1];
}

}  // namespace

std::string_view AngleMask(int anglPrec) {
  if (anglPrec < 1 || anglPrec > 2) anglPrec = kDefaultAnglPrec;
  return kAngleMasks[anglPrec - 1];
}

std::string_view DistMask(int distPrec) {
  return ForDistPrec(distPrec).dist;
}
std::string_view CoordMask(int distPrec) {
  return ForDistPrec(distPrec).coord;
}
std::string_view ElevMask(int distPrec) {
  return ForDistPrec(distPrec).elev;
}

std::string ShownAngle(PackedDms angle, int anglPrec) {
  return FormatUsing(AngleMask(anglPrec), RoundDms(angle, anglPrec));
}

std::string_view AngleLabel(int code, bool azToggle) {
  if (code < 0 || code >= static_cast<int>(kAngleLabels.size())) return {};
  if (code == 1 && azToggle) return "NA";
  return kAngleLabels[code];
}

}  // namespace platrix
