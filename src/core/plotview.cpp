#include "core/plotview.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/keys.h"
#include "core/store.h"

namespace platrix {
namespace {

constexpr float kPlotPi = 3.1415927f;
constexpr float kAngleTolerance = 0.0001f;

// One point alone (or all points on one spot) is shown 1200 feet high and 1600 feet wide.
constexpr float kSinglePadNorth = 0.6f;
constexpr float kSinglePadEast = 0.8f;
constexpr float kExtentStart = 9999999.0f;
constexpr float kMinHeightDivisor = 13;
constexpr float kReuseFactor = 0.8f;

constexpr float kPanStep = 0.1f;
constexpr float kZoomOut = 1.125f;
constexpr float kZoomIn = 0.9f;

constexpr float kMarginEast = 1.1f;
constexpr float kMarginBelow = 1.15f;
constexpr float kMarginAbove = 1.05f;

constexpr float kZoomGuard = 20000;
constexpr float kPanGuard = 32000;
// Points far out can need many steps; beyond this the window is drawn as it stands.
constexpr int kMaxGuardSteps = 100000;

struct DisplayMode {
  int kind;
  PlotDisplay display;
};
constexpr std::array<DisplayMode, 2> kDisplayModes = {{
    {5, {kEgaWidth, kEgaHeight, 1.33735f, 25, 23}},
    {7, {kVgaWidth, kVgaHeight, 1.334f, 30, 28}},
}};

PlotRect Panned(const PlotRect& v, float dN, float dE) {
  return PlotRect::FromCentre(v.centreN + dN, v.centreE + dE, v.height, v.width);
}

PlotRect Zoomed(const PlotRect& v, float factor) {
  return PlotRect::FromCentre(v.centreN, v.centreE, v.height * factor, v.width * factor);
}

float NorthStep(const PlotRect& v) {
  return kPanStep * v.height;
}
float EastStep(const PlotRect& v, float aspect) {
  return kPanStep * v.height * aspect;
}


}  // namespace

std::optional<PlotDisplay> PlotDisplayFor(int displayKind) {
  for (const DisplayMode& m : kDisplayModes)
    if (m.kind == displayKind) return m.display;
  return std::nullopt;
}

PlotRect PlotRect::FromRange(float lowN, float highN, float lowE, float highE) {
  PlotRect r;
  r.lowN = lowN;
  r.highN = highN;
  r.lowE = lowE;
  r.highE = highE;
  r.height = highN - lowN;
  r.width = highE - lowE;
  r.centreN = (lowN + highN) / 2;
  r.centreE = (lowE + highE) / 2;
  return r;
}

PlotRect PlotRect::FromCentre(float centreN, float centreE, float height, float width) {
  PlotRect r;
  r.centreN = centreN;
  r.centreE = centreE;
  r.height = height;
  r.width = width;
  r.lowN = centreN - height / 2;
  r.highN = centreN + height / 2;
  r.lowE = centreE - width / 2;
  r.highE = centreE + width / 2;
  return r;
}

PlotExtents ComputeExtents(const Store& store, float aspect) {
  float lowN = kExtentStart, highN = -kExtentStart;
  float lowE = kExtentStart, highE = -kExtentStart;
  bool any = false;
  const int last = std::min(store.HighPt, store.MaxPts);
  for (int n = 1; n <= last; ++n) {
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    const float pn = p.PlotNorthing();
    const float pe = p.PlotEasting();
    if (pn == 0 || !std::isfinite(pn) || !std::isfinite(pe)) continue;
    lowN = std::min(lowN, pn);
    highN = std::max(highN, pn);
    lowE = std::min(lowE, pe);
    highE = std::max(highE, pe);
    any = true;
  }
  if (!any) lowN = highN = lowE = highE = 0;
  if (highN - lowN == 0 && highE - lowE == 0) {
    lowN -= kSinglePadNorth;
    highN += kSinglePadNorth;
    lowE -= kSinglePadEast;
    highE += kSinglePadEast;
  }
  const float spanN = highN - lowN;
  const float spanE = highE - lowE;
  if (aspect * spanN >= spanE) {
    const float grow = (aspect * spanN - spanE) / 2;
    lowE -= grow;
    highE += grow;
  } else {
    const float grow = (spanE / aspect - spanN) / 2;
    lowN -= grow;
    highN += grow;
  }
  PlotExtents e;
  e.rect = PlotRect::FromRange(lowN, highN, lowE, highE);
  e.minHeight = e.rect.height / kMinHeightDivisor;
  return e;
}

void ChooseView(PlotView& pv, const PlotExtents& extents, bool& plotRescale) {
  pv.full = extents;
  if (!plotRescale && pv.view.height > kReuseFactor * extents.minHeight) return;
  pv.view = extents.rect;
  plotRescale = false;
}

PlotWindow WindowFor(const PlotRect& v) {
  PlotWindow w;
  w.left = v.centreE - kMarginEast * v.width / 2;
  w.right = v.centreE + kMarginEast * v.width / 2;
  w.bottom = v.centreN - kMarginBelow * v.height / 2;
  w.top = v.centreN + kMarginAbove * v.height / 2;
  return w;
}

void GuardRange(PlotRect& v, float aspect) {
  for (int step = 0; step < kMaxGuardSteps; ++step) {
    const PlotWindow w = WindowFor(v);
    const PlotRect before = v;
    if (w.right > kZoomGuard && w.left < -kZoomGuard) {
      v = Zoomed(v, kZoomIn);
    } else if (w.right > kPanGuard) {
      v = Panned(v, 0, -EastStep(v, aspect));
    } else if (w.top > kPanGuard) {
      v = Panned(v, -NorthStep(v), 0);
    } else if (w.left < -kPanGuard) {
      v = Panned(v, 0, EastStep(v, aspect));
    } else if (w.bottom < -kPanGuard) {
      v = Panned(v, NorthStep(v), 0);
    } else {
      return;
    }
    // A step too small for single precision at this distance would never arrive.
    if (v == before) return;
  }
}

ViewKey ClassifyViewKey(std::string_view key) {
  if (key == keys::kEsc || key == " ") return ViewKey::Close;
  switch (keys::ScanOf(key)) {
    case keys::kUp:
      return ViewKey::North;
    case keys::kDown:
      return ViewKey::South;
    case keys::kLeft:
      return ViewKey::West;
    case keys::kRight:
      return ViewKey::East;
    case keys::kPgDn:
      return ViewKey::ZoomOut;
    case keys::kPgUp:
      return ViewKey::ZoomIn;
    case keys::kHome:
      return ViewKey::ZoomAll;
    default:
      return ViewKey::None;
  }
}

void ApplyViewKey(PlotView& pv, ViewKey key, float aspect) {
  PlotRect& v = pv.view;
  switch (key) {
    case ViewKey::North:
      v = Panned(v, NorthStep(v), 0);
      break;
    case ViewKey::South:
      v = Panned(v, -NorthStep(v), 0);
      break;
    case ViewKey::West:
      v = Panned(v, 0, -EastStep(v, aspect));
      break;
    case ViewKey::East:
      v = Panned(v, 0, EastStep(v, aspect));
      break;
    case ViewKey::ZoomOut:
      v = Zoomed(v, kZoomOut);
      break;
    case ViewKey::ZoomIn:
      if (v.height >= pv.full.minHeight) v = Zoomed(v, kZoomIn);
      break;
    case ViewKey::ZoomAll:
      v.height = 0;
      break;
    case ViewKey::None:
    case ViewKey::Close:
      break;
  }
}

float ArcAngle(float dN, float dE) {
  const float t = kAngleTolerance;
  const float aN = std::fabs(dN);
  const float aE = std::fabs(dE);
  if (aN < t && dE > t) return 0;
  if (aN < t && dE < -t) return kPlotPi;
  if (dN > t && aE < t) return kPlotPi / 2;
  if (dN < -t && aE < t) return 3 * kPlotPi / 2;
  // Only an end point on the centre itself is left without an east offset: it has no
  // direction, and the quotient below would divide by zero.
  if (aE == 0) return 0;
  const float a = std::atan(aN / aE);
  if (dN >= 0 && dE > 0) return a;
  if (dN > 0 && dE < 0) return kPlotPi - a;
  if (dN < 0 && dE < 0) return kPlotPi + a;
  if (dN < 0 && dE > 0) return 2 * kPlotPi - a;
  return 0;
}

ArcSpan ShortArc(float a1, float a2) {
  const float d = std::fabs(a1 - a2);
  if ((d > kPlotPi && a2 > a1) || (d < kPlotPi && a2 < a1)) std::swap(a1, a2);
  return {a1, a2};
}

int LayerOfPoint(const Store& store, int n) {
  if (!store.ValidNumber(n)) return 0;
  const int layer = store.PointTable[static_cast<size_t>(n)].Layer;
  return layer >= 1 && layer <= kUserLayers ? layer : 0;
}

uint16_t LayerDashMask(const Store& store, int layer) {
  if (layer < 1 || layer > kLayerSlots) return LinetypeMask[1];
  const int type = store.LayerLinetype[static_cast<size_t>(layer)];
  return type >= 1 && type <= kLinetypes ? LinetypeMask[static_cast<size_t>(type)]
                                         : LinetypeMask[1];
}

}  // namespace platrix
